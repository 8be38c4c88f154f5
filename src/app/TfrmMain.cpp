#include "app/TfrmMain.h"

#include "app/AppIcon.h"
#include "app/HelpRouter.h"
#include "app/RecessedCaption.h"
#include "app/StatusPanes.h"
#include "app/TfrmAbout.h"
#include "core/Config.h"
#include "core/Messenger.h"
#include "core/Progress.h"
#include "core/Tdata.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenuBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QVBoxLayout>

namespace markora {

namespace {
struct ActionRow
{
    const char* name;
    const char* caption;
    const char* hint;
    const char* shortcut;
    void (TfrmMain::*handler)();
};
} // namespace

TfrmMain::TfrmMain(AppServices services, QWidget* parent)
    : QMainWindow(parent), m_services(services), m_help(std::make_unique<HelpRouter>(this))
{
    setObjectName(QStringLiteral("TfrmMain"));
    setWindowTitle(QString());
    setWindowIcon(AppIcon::icon());
    createActions();

    auto* central = new QWidget(this);
    auto* layout = new QVBoxLayout(central);
    layout->addStretch(1);
    m_caption = new RecessedCaption(central);
    layout->addWidget(m_caption);
    setCentralWidget(central);

    m_status = new StatusPanes(statusBar());
    m_help->setReporter([this](const QString& message) { m_services.messenger.error(message); });
}

TfrmMain::~TfrmMain() = default;

void TfrmMain::createActions()
{
    // Menu "Sistem" and menu "Bantuan".
    const struct Menu
    {
        const char* title;
        std::initializer_list<ActionRow> rows;
    } menus[] = {
        {"Sistem",
         {{"acLogin", "Login", "Login ke sistem", "Ctrl+L", &TfrmMain::acLoginExecute},
          {"acLogout", "Logout", "Logout daripada sistem", "", &TfrmMain::acLogoutExecute},
          {nullptr, nullptr, nullptr, nullptr, nullptr},
          {"acChangePassword", "Tukar Katalaluan", "Tukar katalaluan", "", &TfrmMain::acChangePasswordExecute},
          {nullptr, nullptr, nullptr, nullptr, nullptr},
          {"acStop", "Tamat", "Tamat sesi ini", "Ctrl+X", &TfrmMain::acStopExecute}}},
        {"Bantuan",
         {{"acHelp", "Kandungan Bantuan", "Kandungan bantuan", "F1", &TfrmMain::acHelpExecute},
          {nullptr, nullptr, nullptr, nullptr, nullptr},
          {"acAbout", "Mengenai Markora..", "Mengenai perisian ini", "", &TfrmMain::acAboutExecute}}},
    };
    for (const Menu& m : menus) {
        QMenu* menu = menuBar()->addMenu(QString::fromUtf8(m.title));
        for (const ActionRow& r : m.rows) {
            if (!r.name) {
                menu->addSeparator();
                continue;
            }
            auto* a = new QAction(QString::fromUtf8(r.caption), this);
            const QString name = QString::fromLatin1(r.name);
            a->setObjectName(name);
            a->setStatusTip(QString::fromUtf8(r.hint));
            a->setToolTip(QString::fromUtf8(r.hint));
            if (*r.shortcut) {
                a->setShortcut(QKeySequence(QString::fromLatin1(r.shortcut)));
                a->setShortcutContext(Qt::ApplicationShortcut);
            }
            const auto handler = r.handler;
            connect(a, &QAction::triggered, this, [this, handler] { run(handler); });
            menu->addAction(a);
            addAction(a); // shortcuts work while the menu is closed
            m_actions.insert(name, a);
            m_order << name;
        }
    }
}

void TfrmMain::run(void (TfrmMain::*handler)())
{
    // While a long loop shows its progress, no other action starts.
    if (Progress::running())
        return;
    (this->*handler)();
}

QAction* TfrmMain::action(const QString& name) const { return m_actions.value(name); }
QStringList TfrmMain::actionNames() const { return m_order; }
QString TfrmMain::schoolCaption() const { return m_caption->text(); }

void TfrmMain::FormCreate(const Config& config)
{
    m_services.data.configure(config);
    m_help->setCollectionFile(HelpRouter::defaultCollectionFile());
    m_caption->setText(config.schoolName);
    SetLoggedIn(false);
    if (!config.problem.isEmpty())
        m_services.messenger.error(config.problem);
}

void TfrmMain::SetLoggedIn(bool loggedIn)
{
    m_loggedIn = loggedIn;
    for (auto it = m_actions.cbegin(); it != m_actions.cend(); ++it) {
        const QString& name = it.key();
        bool enabled = loggedIn;
        if (name == QLatin1String("acLogin"))
            enabled = !loggedIn;
        else if (name == QLatin1String("acStop") || name == QLatin1String("acHelp") || name == QLatin1String("acAbout"))
            enabled = true;
        it.value()->setEnabled(enabled);
    }
}

void TfrmMain::bringToFront()
{
    if (isMinimized())
        setWindowState((windowState() & ~Qt::WindowMinimized) | Qt::WindowMaximized);
    show();
    raise();
    activateWindow();
    qInfo("Markora: dibawa ke hadapan atas permintaan salinan kedua.");
}

bool TfrmMain::event(QEvent* event)
{
    if (event->type() == QEvent::StatusTip) {
        m_status->setHint(static_cast<QStatusTipEvent*>(event)->tip());
        return true;
    }
    return QMainWindow::event(event);
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    // Database, session, engine and transport, each only when open.
    m_services.data.close();
    event->accept();
}

void TfrmMain::acLoginExecute()
{
    m_services.messenger.information(QStringLiteral("Login belum tersedia dalam versi ini."));
}

void TfrmMain::acLogoutExecute()
{
    m_services.messenger.information(QStringLiteral("Logout belum tersedia dalam versi ini."));
}

void TfrmMain::acChangePasswordExecute()
{
    m_services.messenger.information(QStringLiteral("Tukar Katalaluan belum tersedia dalam versi ini."));
}

void TfrmMain::acStopExecute() { close(); }

void TfrmMain::acHelpExecute() { m_help->showDefaultTopic(); }

void TfrmMain::acAboutExecute()
{
    TfrmAbout about(this);
    about.exec();
}

} // namespace markora
