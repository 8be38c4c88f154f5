#pragma once

#include <QWidget>

namespace markora {

// The program icon beside "Markora for Windows", "(Sekolah Rendah)" and the version line, as
// the splash window and the about box show them.
class IdentityPanel : public QWidget
{
    Q_OBJECT
public:
    explicit IdentityPanel(QWidget* parent = nullptr);
};

} // namespace markora
