#pragma once

#include "cli/CliSession.h"
#include "core/AccessLevel.h"

#include <cstdio>
#include <functional>
#include <QList>
#include <QStringList>

namespace markora {

// The command-line tool: the options, the login and the table of commands. Every command but
// init, help and restore needs a login and passes the same access-level gate as the program's
// action; each runs in its group (`TestFileCommands`, `MarksCommands`, `ResultsCommands`,
// `ReportCommands`, `MaintenanceCommands`, `ImportCommands`, `SettingsCommands`). Exit status:
// `CliStatus`.
class CliApp : public CliStatus
{
public:
    CliApp(FILE* out = stdout, FILE* err = stderr, FILE* in = stdin);
    ~CliApp();

    int run(const QStringList& arguments);

    // True when the command prepares a report: the program then needs a QGuiApplication
    // (fonts) instead of a QCoreApplication. Decided from the arguments before either exists.
    static bool needsGuiApplication(const QStringList& arguments);

private:
    struct Command
    {
        QString name;
        QString synopsis; // its line of the usage text
        bool needsLogin;
        AccessLevel level; // lowest access level allowed; None for none
        std::function<int(CliSession&)> run;
    };

    // Every command, in the order of the usage text.
    static const QList<Command>& commands();
    static int printHelp(FILE* out);
    int login();

    CliSession m_session;
};

} // namespace markora
