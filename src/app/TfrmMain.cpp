#include "app/TfrmMain.h"

#include "app/AppIcon.h"
#include "app/HelpRouter.h"
#include "app/MainIcons.h"
#include "app/RecessedCaption.h"
#include "app/StatusPanes.h"
#include "app/TfrmAbout.h"
#include "core/ActionGate.h"
#include "core/ActionTable.h"
#include "core/Config.h"
#include "core/LoginContext.h"
#include "core/Messenger.h"
#include "core/ResultsGuard.h"
#include "core/Tdata.h"
#include "core/Version.h"
#include "data/GateChecks.h"
#include "importer/widgets/ImportFeature.h"
#include "login/widgets/LoginFeature.h"
#include "maintenance/DatabaseBackup.h"
#include "maintenance/widgets/MaintenanceFeature.h"
#include "marks/widgets/MarksFeature.h"
#include "pickers/widgets/ProgramPickers.h"
#include "prints/widgets/PrintsFeature.h"
#include "pupils/widgets/PupilFeature.h"
#include "results/widgets/ResultsFeature.h"
#include "testfiles/widgets/TestFileFeature.h"
#include "ui/FeatureServices.h"

#include <QAction>
#include <QCloseEvent>
#include <QMenuBar>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>

namespace markora {

TfrmMain::TfrmMain(AppServices& services, Screens screens, QWidget* parent)
    : QMainWindow(parent), m_services(services), m_help(std::make_unique<HelpRouter>(this))
{
    setObjectName(QStringLiteral("TfrmMain"));
    // The gates' results-processed guard reads the test tables through the row module.
    GateChecks::install();
    setWindowTitle(QString());
    setWindowIcon(AppIcon::icon());
    m_screens = screens;
    // Whatever picker a test leaves out is the program's own.
    if (!m_screens.gatePickers || !m_screens.classPickers || !m_screens.subjectPickers ||
        !m_screens.sortPicker) {
        m_ownPickers =
            std::make_unique<ProgramPickers>(m_services.data, m_services.messenger, this);
        if (!m_screens.gatePickers)
            m_screens.gatePickers = m_ownPickers.get();
        if (!m_screens.classPickers)
            m_screens.classPickers = m_ownPickers.get();
        if (!m_screens.subjectPickers)
            m_screens.subjectPickers = m_ownPickers.get();
        if (!m_screens.sortPicker)
            m_screens.sortPicker = m_ownPickers.get();
    }
    const ActionPickers pickers{*m_screens.gatePickers, *m_screens.classPickers,
                                *m_screens.subjectPickers, *m_screens.sortPicker};
    m_featureServices = std::make_unique<FeatureServices>(
        FeatureServices{m_services, pickers, this, [this](bool in) { SetLoggedIn(in); }});
    FeatureServices& features = *m_featureServices;
    const MainWindowScreens& sc = m_screens;
    m_login = std::make_unique<LoginFeature>(features, sc.login, m_handlers, m_icons);
    m_testFiles = std::make_unique<TestFileFeature>(features, sc.testFiles, m_handlers, m_icons);
    m_pupils = std::make_unique<PupilFeature>(features, sc.pupils, m_handlers, m_icons);
    m_results = std::make_unique<ResultsFeature>(features, sc.results, m_handlers, m_icons);
    m_marks = std::make_unique<MarksFeature>(features, sc.marks, m_handlers, m_icons);
    m_prints =
        std::make_unique<PrintsFeature>(features, sc.reports, sc.preview, m_handlers, m_icons);
    m_maintenance =
        std::make_unique<MaintenanceFeature>(features, sc.maintenance, m_handlers, m_icons);
    m_import = std::make_unique<ImportFeature>(features, sc.imports, m_handlers, m_icons);
    m_handlers.add(ActionId::acStop, [this] { close(); });
    m_icons.add(ActionId::acStop, icons::drawStop);
    m_handlers.add(ActionId::acHelp, [this] { m_help->showDefaultTopic(); });
    m_icons.add(ActionId::acHelp, icons::drawHelp);
    m_handlers.add(ActionId::acAbout, [this] {
        TfrmAbout about(this);
        about.exec();
    });
    m_icons.add(ActionId::acAbout, icons::drawAbout);
    // The database maintenance (MaintenanceFeature) has its icons here.
    m_icons.add(ActionId::acCompactDatabase, icons::drawCompactDatabase);
    m_icons.add(ActionId::acCheckIntegrity, icons::drawCheckIntegrity);
    m_icons.add(ActionId::acInsertLogo, icons::drawInsertLogo);

    createActions();
    createMenus();
    createToolBar();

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
    for (const ActionSpec& actionRow : ActionTable::actions()) {
        auto* a = new QAction(actionRow.caption, this);
        a->setObjectName(actionRow.name);
        a->setStatusTip(actionRow.hint);
        a->setToolTip(actionRow.hint.isEmpty() ? actionRow.caption : actionRow.hint);
        a->setIcon(m_icons.icon(actionRow.name));
        if (!actionRow.shortcut.isEmpty()) {
            a->setShortcut(QKeySequence(actionRow.shortcut));
            a->setShortcutContext(Qt::ApplicationShortcut);
        }
        connect(a, &QAction::triggered, this, [this, name = actionRow.name] { execute(name); });
        addAction(a); // shortcuts work while the menus are closed
        m_actions.insert(actionRow.name, a);
        m_order << actionRow.name;
    }
}

void TfrmMain::createMenus()
{
    for (const ActionTable::Menu& m : ActionTable::menus()) {
        QMenu* menu = menuBar()->addMenu(m.title);
        QMenu* target = menu;
        for (const ActionTable::MenuItem& item : m.items) {
            switch (item.kind) {
            case ActionTable::MenuItem::Kind::Action:
                target->addAction(m_actions.value(item.name));
                break;
            case ActionTable::MenuItem::Kind::Separator:
                target->addSeparator();
                break;
            case ActionTable::MenuItem::Kind::SubmenuStart:
                m_taburanMenu =
                    menu->addMenu(m_icons.icon(ActionTable::distributionButton()), item.name);
                m_taburanMenu->setObjectName(QStringLiteral("mnTaburan"));
                m_taburanMenu->menuAction()->setStatusTip(item.hint);
                target = m_taburanMenu;
                break;
            case ActionTable::MenuItem::Kind::SubmenuEnd:
                target = menu;
                break;
            }
        }
    }
}

void TfrmMain::createToolBar()
{
    m_toolBar = addToolBar(QStringLiteral("Laporan"));
    m_toolBar->setObjectName(QStringLiteral("ToolBar1"));
    m_toolBar->setMovable(false);
    m_toolBar->setIconSize(QSize(32, 32));
    for (const QString& entry : ActionTable::toolbar()) {
        if (entry == QLatin1String("|")) {
            m_toolBar->addSeparator();
            continue;
        }
        QToolButton* button = nullptr;
        if (entry == ActionTable::distributionButton()) {
            m_taburan = new QToolButton(m_toolBar);
            m_taburan->setObjectName(entry);
            m_taburan->setIcon(m_icons.icon(entry));
            m_taburan->setToolTip(ActionTable::distributionHint());
            m_taburan->setStatusTip(ActionTable::distributionHint());
            m_taburan->setMenu(m_taburanMenu);
            m_taburan->setPopupMode(QToolButton::InstantPopup);
            m_toolBar->addWidget(m_taburan);
            button = m_taburan;
        } else {
            m_toolBar->addAction(m_actions.value(entry));
            button = qobject_cast<QToolButton*>(m_toolBar->widgetForAction(m_actions.value(entry)));
        }
        if (button) {
            button->setFixedSize(40, 40);
            button->setIconSize(QSize(32, 32));
        }
    }
}

void TfrmMain::execute(const QString& name)
{
    QAction* a = m_actions.value(name);
    const ActionSpec* actionRow = ActionTable::find(name);
    if (!a || !actionRow || !a->isEnabled())
        return;
    run(*actionRow);
}

void TfrmMain::run(const ActionSpec& actionRow)
{
    ActionGate gate(m_services.data, m_services.context, m_services.messenger,
                    m_featureServices->pickers.gate);
    // Ya to results out of date: "Proses Keputusan" on the chosen test, then the report.
    gate.setReprocess([this] {
        const ActionHandlers::Handler* process = m_handlers.find(ActionId::acProcessResults);
        if (!process)
            return false;
        (*process)();
        return true;
    });
    const ActionGate::Outcome outcome = gate.run(actionRow);
    showTestState();
    if (outcome != ActionGate::Outcome::Pass)
        return;
    if (const ActionHandlers::Handler* handler = m_handlers.find(actionRow.id))
        (*handler)();
    else
        m_services.messenger.information(ActionGate::notAvailableMessage(actionRow));
    showTestState();
}

void TfrmMain::showTestState()
{
    const QString& test = m_services.context.currentTest;
    if (!m_loggedIn || test.isEmpty() || !m_services.data.isOpen() ||
        m_services.data.inTransaction()) {
        m_status->setTestState(QString());
        return;
    }
    const std::optional<ResultState> state = ResultsGuard::state(m_services.data, test);
    m_status->setTestState(state ? test + QStringLiteral(": ") + state->caption() : QString());
}

void TfrmMain::execute(ActionId id)
{
    execute(actionName(id));
}

bool TfrmMain::hasHandler(ActionId id) const
{
    return m_handlers.has(id);
}

QAction* TfrmMain::action(const QString& name) const
{
    return m_actions.value(name);
}
QStringList TfrmMain::actionNames() const
{
    return m_order;
}
QString TfrmMain::schoolCaption() const
{
    return m_caption->text();
}

void TfrmMain::FormCreate(const Config& config)
{
    m_services.data.configure(config);
    // A backup stopped midway leaves no temporary file behind.
    if (config.engine == Engine::Embedded)
        DatabaseBackup::removeStaleBackups(config.file);
    m_help->setCollectionFile(HelpRouter::defaultCollectionFile());
    m_caption->setText(config.schoolName);
    SetLoggedIn(false);
    if (!config.problem.isEmpty())
        m_services.messenger.error(config.problem);
}

void TfrmMain::SetLoggedIn(bool loggedIn)
{
    m_loggedIn = loggedIn;
    for (const ActionSpec& actionRow : ActionTable::actions())
        m_actions.value(actionRow.name)->setEnabled(ActionTable::enabled(actionRow, loggedIn));
    if (m_taburanMenu)
        m_taburanMenu->setEnabled(loggedIn);
    if (m_taburan)
        m_taburan->setEnabled(loggedIn);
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

void TfrmMain::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // The window has no caption text of its own; what the window system shows for it (title
    // bar, task bar) is the application's title, as for the program's button on Windows.
    if (QWindow* window = windowHandle(); window && windowTitle().isEmpty())
        window->setTitle(applicationTitle());
}

void TfrmMain::closeEvent(QCloseEvent* event)
{
    // Database, session, engine and transport, each only when open.
    m_services.data.close();
    event->accept();
}

} // namespace markora
