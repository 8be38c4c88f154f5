#pragma once

#include <QObject>

namespace markora {

// The key filter of the test name field: of the characters typed it lets through only the
// ASCII letters, the digits, the underscore and backspace; every other character key is
// dropped. Keys that type nothing (arrows, Delete, Enter, shortcuts such as paste) pass, so
// a pasted name can hold anything and is checked as a whole by the test name rule later.
class TestNameKeyFilter : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;

    // Whether a key that types `text` is let through.
    static bool allows(const QString& text);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
};

} // namespace markora
