#pragma once

#include <QDateTime>
#include <QObject>
#include <QString>

class QLabel;
class QStatusBar;
class QTimer;

namespace markora {

// The main window's status bar: a clock, the Insert and Caps Lock key states, and the
// bold hint of whatever is under the mouse.
class StatusPanes : public QObject
{
    Q_OBJECT
public:
    explicit StatusPanes(QStatusBar* bar);

    static QString clockText(const QDateTime& when); // "d/m/yyyy      h:mm:ss am/pm"
    void setHint(const QString& hint);
    QString hint() const;
    QString clock() const;
    bool insertOn() const { return m_insert; }
    bool capsOn() const { return m_caps; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void tick();
    void showKeys();

    QLabel* m_clock;
    QLabel* m_insertPane;
    QLabel* m_capsPane;
    QLabel* m_hint;
    QTimer* m_timer;
    bool m_insert = true;
    bool m_caps = false;
    quint64 m_lastKeyStamp = 0;
};

} // namespace markora
