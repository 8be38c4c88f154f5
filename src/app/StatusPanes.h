#pragma once

#include <memory>
#include <QDateTime>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

class QLabel;
class QStatusBar;
class QTimer;

namespace markora {

class KeyboardState;

// The main window's status bar: a clock, the Insert and Caps Lock key states, the bold
// hint of whatever is under the mouse, and the state of the current test's results
// ("PPT2026: Diproses 04/01/2027 10:15"). The key panes show what the keyboard state
// says at start, whenever the program becomes the active one, and after a lock key.
class StatusPanes : public QObject
{
    Q_OBJECT
public:
    explicit StatusPanes(QStatusBar* bar);
    ~StatusPanes() override;

    static QString clockText(const QDateTime& when); // "d/m/yyyy      h:mm:ss am/pm"
    void setHint(const QString& hint);
    QString hint() const;
    void setTestState(const QString& text);
    QString testState() const;
    QString clock() const;
    QString insertText() const; // "INS" or "OVR"
    QString capsText() const;   // "CAPS" or empty

    // Where the key states come from (tests give their own); the panes are shown again.
    void setKeyboardState(std::unique_ptr<KeyboardState> keys);
    KeyboardState& keyboardState() const { return *m_keys; }
    void showKeys(); // reads the state again

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void tick();

    QLabel* m_clock;
    QLabel* m_insertPane;
    QLabel* m_capsPane;
    QLabel* m_hint;
    QLabel* m_testState;
    QTimer* m_timer;
    std::unique_ptr<KeyboardState> m_keys;
    const void* m_lastKey = nullptr;
    QPointer<QWidget> m_lastKeyWidget;
};

} // namespace markora
