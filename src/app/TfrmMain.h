#pragma once

#include "app/FeatureContext.h"
#include "core/ActionHandlers.h"
#include "core/AppServices.h"
#include "ui/ActionIcons.h"
#include "ui/FeatureServices.h"

#include <functional>
#include <memory>
#include <QHash>
#include <QMainWindow>

class QAction;
class QMenu;
class QToolBar;
class QToolButton;

namespace markora {

struct ActionSpec;
struct Config;
class ProgramPickers;
class HelpRouter;
class LoginFeature;
class TestFileFeature;
class PupilFeature;
class ResultsFeature;
class MarksFeature;
class PrintsFeature;
class MaintenanceFeature;
class ImportFeature;
class RecessedCaption;
class StatusPanes;

// The main window: every function of the program is one of its actions, reached from the
// menus and, for the reports, from the toolbar. Menus, toolbar and gates come from the one
// action table.
class TfrmMain : public QMainWindow
{
    Q_OBJECT
public:
    using Screens = MainWindowScreens;
    explicit TfrmMain(AppServices& services, Screens screens = {}, QWidget* parent = nullptr);
    ~TfrmMain() override;

    // The creation handler: configuration, help file, school name, logged-out state.
    void FormCreate(const Config& config);
    void SetLoggedIn(bool loggedIn);
    bool isLoggedIn() const { return m_loggedIn; }

    // Runs an action as its menu entry does (nothing when it is disabled).
    void execute(const QString& name);
    void execute(ActionId id);
    // Whether the action has its own steps (every action but the ones not built yet).
    bool hasHandler(ActionId id) const;
    // The icons the features registered for their actions.
    const ActionIcons& icons() const { return m_icons; }

    QAction* action(const QString& name) const;
    QStringList actionNames() const;
    QToolBar* toolBar() const { return m_toolBar; }
    QToolButton* distributionButton() const { return m_taburan; }
    QMenu* distributionMenu() const { return m_taburanMenu; }
    HelpRouter& help() { return *m_help; }
    QString schoolCaption() const;
    StatusPanes* statusPanes() const { return m_status; }

    // Another copy of the program asked this one to come forward.
    void bringToFront();

    // No menu of toolbars: the toolbar cannot be hidden.
    QMenu* createPopupMenu() override { return nullptr; }

protected:
    bool event(QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createActions();
    void createMenus();
    void createToolBar();
    void run(const ActionSpec& actionRow);
    // The current test's results' state in the status bar (empty when logged out).
    void showTestState();

    AppServices& m_services;
    std::unique_ptr<ProgramPickers> m_ownPickers;
    MainWindowScreens m_screens;
    std::unique_ptr<FeatureServices> m_featureServices;
    ActionHandlers m_handlers;
    ActionIcons m_icons;
    std::unique_ptr<LoginFeature> m_login;
    std::unique_ptr<TestFileFeature> m_testFiles;
    std::unique_ptr<PupilFeature> m_pupils;
    std::unique_ptr<ResultsFeature> m_results;
    std::unique_ptr<MarksFeature> m_marks;
    std::unique_ptr<PrintsFeature> m_prints;
    std::unique_ptr<MaintenanceFeature> m_maintenance;
    std::unique_ptr<ImportFeature> m_import;
    QHash<QString, QAction*> m_actions;
    QStringList m_order;
    QToolBar* m_toolBar = nullptr;
    QToolButton* m_taburan = nullptr;
    QMenu* m_taburanMenu = nullptr;
    std::unique_ptr<HelpRouter> m_help;
    RecessedCaption* m_caption = nullptr;
    StatusPanes* m_status = nullptr;
    bool m_loggedIn = false;
};

} // namespace markora
