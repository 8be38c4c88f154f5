#pragma once

#include <QWidget>

namespace markora {

// The borderless window shown while the program starts.
class TfrmSplash : public QWidget
{
    Q_OBJECT
public:
    explicit TfrmSplash(QWidget* parent = nullptr);
    void showAndPaint();
};

} // namespace markora
