#pragma once

#include "app/AppServices.h"

#include <QHash>
#include <QMainWindow>
#include <memory>

class QAction;

namespace markora {

struct Config;
class HelpRouter;
class RecessedCaption;
class StatusPanes;

// The main window: menus, the school's name along the bottom, the status bar.
class TfrmMain : public QMainWindow
{
    Q_OBJECT
public:
    explicit TfrmMain(AppServices services, QWidget* parent = nullptr);
    ~TfrmMain() override;

    // The creation handler: configuration, help file, school name, logged-out state.
    void FormCreate(const Config& config);
    void SetLoggedIn(bool loggedIn);
    bool isLoggedIn() const { return m_loggedIn; }

    QAction* action(const QString& name) const;
    QStringList actionNames() const;
    HelpRouter& help() { return *m_help; }
    QString schoolCaption() const;
    StatusPanes* statusPanes() const { return m_status; }

    // Another copy of the program asked this one to come forward.
    void bringToFront();

protected:
    bool event(QEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createActions();
    void run(void (TfrmMain::*handler)());

    void acLoginExecute();
    void acLogoutExecute();
    void acChangePasswordExecute();
    void acStopExecute();
    void acHelpExecute();
    void acAboutExecute();

    AppServices m_services;
    QHash<QString, QAction*> m_actions;
    QStringList m_order;
    std::unique_ptr<HelpRouter> m_help;
    RecessedCaption* m_caption = nullptr;
    StatusPanes* m_status = nullptr;
    bool m_loggedIn = false;
};

} // namespace markora
