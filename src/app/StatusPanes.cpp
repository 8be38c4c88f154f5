#include "app/StatusPanes.h"

#include "app/KeyboardState.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPointer>
#include <QStatusBar>
#include <QTimer>

namespace markora {

StatusPanes::StatusPanes(QStatusBar* bar) : QObject(bar), m_keys(KeyboardState::system())
{
    auto pane = [bar](const QString& name, int minWidth) {
        auto* l = new QLabel(bar);
        l->setObjectName(name);
        l->setFrameShape(QFrame::Panel);
        l->setFrameShadow(QFrame::Sunken);
        l->setMinimumWidth(minWidth);
        l->setAlignment(Qt::AlignCenter);
        return l;
    };
    m_clock = pane(QStringLiteral("paneClock"), 210);
    m_insertPane = pane(QStringLiteral("paneInsert"), 48);
    m_capsPane = pane(QStringLiteral("paneCaps"), 48);
    m_hint = pane(QStringLiteral("paneHint"), 100);
    m_hint->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    QFont bold = m_hint->font();
    bold.setBold(true);
    m_hint->setFont(bold);
    bar->addWidget(m_clock);
    bar->addWidget(m_insertPane);
    bar->addWidget(m_capsPane);
    bar->addWidget(m_hint, 1);
    m_testState = pane(QStringLiteral("paneTestState"), 220);
    m_testState->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    bar->addPermanentWidget(m_testState);

    m_timer = new QTimer(this);
    connect(m_timer, &QTimer::timeout, this, &StatusPanes::tick);
    m_timer->start(1000);
    tick();
    showKeys();
    qApp->installEventFilter(this);
    connect(qApp, &QGuiApplication::applicationStateChanged, this,
            [this](Qt::ApplicationState state) {
                if (state == Qt::ApplicationActive)
                    showKeys();
            });
}

StatusPanes::~StatusPanes() = default;

void StatusPanes::setKeyboardState(std::unique_ptr<KeyboardState> keys)
{
    m_keys = std::move(keys);
    showKeys();
}

QString StatusPanes::insertText() const
{
    return m_insertPane->text();
}
QString StatusPanes::capsText() const
{
    return m_capsPane->text();
}

QString StatusPanes::clockText(const QDateTime& when)
{
    const QString time = when.toString(QStringLiteral("h:mm:ss ap"));
    return when.toString(QStringLiteral("d/M/yyyy")) + QStringLiteral("      ") + time.toLower();
}

void StatusPanes::setHint(const QString& hint)
{
    m_hint->setText(hint);
}
void StatusPanes::setTestState(const QString& text)
{
    m_testState->setText(text);
}

QString StatusPanes::testState() const
{
    return m_testState->text();
}

QString StatusPanes::hint() const
{
    return m_hint->text();
}
QString StatusPanes::clock() const
{
    return m_clock->text();
}

void StatusPanes::tick()
{
    m_clock->setText(clockText(QDateTime::currentDateTime()));
}

void StatusPanes::showKeys()
{
    m_insertPane->setText(m_keys->insertMode() ? QStringLiteral("INS") : QStringLiteral("OVR"));
    m_capsPane->setText(m_keys->capsLock() ? QStringLiteral("CAPS") : QString());
}

bool StatusPanes::eventFilter(QObject* watched, QEvent* event)
{
    switch (event->type()) {
    case QEvent::ApplicationActivate:
        // Caps Lock may have changed while another program had the keyboard.
        if (watched == qApp)
            showKeys();
        break;
    case QEvent::KeyPress: {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Insert || key->isAutoRepeat() || !watched->isWidgetType())
            break;
        // A key press travels from the focused widget up to its window, the same event each
        // time: count it where it starts only.
        auto* widget = static_cast<QWidget*>(watched);
        const bool travelling = key == m_lastKey && m_lastKeyWidget && widget != m_lastKeyWidget &&
                                widget->isAncestorOf(m_lastKeyWidget);
        m_lastKey = key;
        m_lastKeyWidget = widget;
        if (!travelling) {
            m_keys->toggleInsert();
            showKeys();
        }
        break;
    }
    case QEvent::KeyRelease:
        // The window system has switched its lock by the time the key comes up.
        if (static_cast<QKeyEvent*>(event)->key() == Qt::Key_CapsLock)
            showKeys();
        break;
    default:
        break;
    }
    return QObject::eventFilter(watched, event);
}

} // namespace markora
