#pragma once

#include <QObject>

class QLineEdit;

namespace markora {

// Drops typed blanks in a line edit; blanks in pasted text are removed too.
class NoBlankFilter : public QObject
{
    Q_OBJECT
public:
    // Installs itself on the edit and lives as its child.
    static void install(QLineEdit* edit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit NoBlankFilter(QLineEdit* edit);
};

} // namespace markora
