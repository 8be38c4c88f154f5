#pragma once

#include "cli/CliOptions.h"
#include "cli/TerminalProgress.h"
#include "core/AccessLevel.h"
#include "core/ChoiceItem.h"
#include "core/ConsoleMessenger.h"
#include "core/CursorControl.h"
#include "core/LoginContext.h"
#include "core/Progress.h"
#include "core/Tdata.h"

#include <cstdio>
#include <functional>
#include <memory>
#include <optional>
#include <QStringList>

namespace markora {

struct AppServices;

// The command-line tool. Every command but init and help needs a login and passes the same
// access-level gate as the program's action. Exit status: 0 success, 1 refusal or failure,
// 2 usage error.
class CliApp
{
public:
    CliApp(FILE* out = stdout, FILE* err = stderr, FILE* in = stdin);
    ~CliApp();

    int run(const QStringList& arguments);

    // True when the command prepares a report: the program then needs a QGuiApplication
    // (fonts) instead of a QCoreApplication. Decided from the arguments before either exists.
    static bool needsGuiApplication(const QStringList& arguments);

    enum Status
    {
        Success = 0,
        Failure = 1,
        UsageError = 2,
        // missing-marks: something is still missing in the test.
        SomethingMissing = 3
    };

private:
    struct Command
    {
        QString name;
        QString synopsis;
        bool needsLogin;
        AccessLevel level; // lowest access level allowed; None for none
        std::function<int(CliApp&)> run;
    };

    static const QList<Command>& commands();
    int usage(const QString& problem);
    // False (the refusal shown) when `path` names a file of the database in use.
    bool outputAllowed(const QString& path);
    int printHelp();
    int login();
    int cmdInit();
    int cmdDemo();
    int cmdTests();
    int cmdProcess();
    int cmdTestFile(const QString& command);
    int cmdReport();
    int cmdResults();
    int cmdMarkHistory();
    int cmdMissingMarks();
    int cmdMarks(const QString& command);
    int showMarks(const QList<ChoiceItem>& subjectItems);
    int cmdRankingSettings();
    int cmdImportPupils();
    // The imports' --encoding: its name in the readers' spelling, empty when not given;
    // nullopt (said) for a name no converter takes.
    std::optional<QString> textEncodingOption();
    // Says that a text file read without --encoding was taken for Windows-1252 (`read`: the
    // encoding the reader used, `given`: the option's).
    void noteGuessedEncoding(const QString& given, const QString& read);
    int cmdGradeDescriptions();
    int printGradeDescriptions();
    int cmdMaintenance(const QString& command);
    int cmdBackup();
    int cmdRestore();
    bool createDemoTests(QStringList* created, quint32 seed);
    // What the flows a command runs reach: set up once the messenger exists.
    AppServices& services() { return *m_services; }

    FILE* m_out;
    FILE* m_err;
    FILE* m_in;
    CliOptions m_options;
    Config m_config;
    Tdata m_data;
    LoginContext m_context;
    QString m_welcome;
    std::unique_ptr<ConsoleMessenger> m_messenger;
    CursorControl m_cursor;               // no screen: the busy cursor is only counted
    TerminalProgress::Factory m_progress; // one line of standard error on a terminal
    std::unique_ptr<AppServices> m_services;
};

} // namespace markora
