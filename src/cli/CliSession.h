#pragma once

#include "cli/CliOptions.h"
#include "cli/TerminalProgress.h"
#include "core/ConsoleMessenger.h"
#include "core/CursorControl.h"
#include "core/LoginContext.h"
#include "core/Tdata.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <QString>

namespace markora {

struct AppServices;

// The exit status of markora-cli: 0 success, 1 refusal or failure, 2 usage error, 3 for
// missing-marks when something is still missing in the test.
struct CliStatus
{
    enum Status
    {
        Success = 0,
        Failure = 1,
        UsageError = 2,
        SomethingMissing = 3
    };
};

// Writes one line to `f` in UTF-8 and flushes it.
void printLine(FILE* f, const QString& text);

// What one run of the tool holds: its streams, the parsed options, the configuration, the
// data module, the login context and the services built over them. `CliApp` fills it in
// (options, configuration, login) and every command works on it.
struct CliSession
{
    CliSession(FILE* out, FILE* err, FILE* in);
    ~CliSession();

    // The problem and the hint to try help on standard error; UsageError.
    int usage(const QString& problem) const;
    // False (the refusal shown) when `path` names a file of the database in use.
    bool outputAllowed(const QString& path);

    FILE* out;
    FILE* err;
    FILE* in;
    CliOptions options;
    Config config;
    Tdata data;
    LoginContext context;
    QString welcome;
    // The running command's line of the usage text, for its own usage message.
    QString synopsis;
    std::unique_ptr<ConsoleMessenger> messenger;
    CursorControl cursor;               // no screen: the busy cursor is only counted
    TerminalProgress::Factory progress; // one line of standard error on a terminal
    // What the flows a command runs reach: set up once the messenger exists.
    std::unique_ptr<AppServices> services;
};

// The base of a group of commands: the session's parts under short names, and the checks
// every command makes of its arguments. A group is built for one command, after the login.
class CliCommandGroup : public CliStatus
{
protected:
    explicit CliCommandGroup(CliSession& session);

    int usage(const QString& problem) const { return m_session.usage(problem); }
    bool outputAllowed(const QString& path) { return m_session.outputAllowed(path); }
    AppServices& services() { return *m_session.services; }
    // The imports' --encoding: its name in the readers' spelling, empty when not given;
    // nullopt (said) for a name no converter takes.
    std::optional<QString> textEncodingOption();
    // Says that a text file read without --encoding was taken for Windows-1252 (`read`: the
    // encoding the reader used, `given`: the option's).
    void noteGuessedEncoding(const QString& given, const QString& read);

    CliSession& m_session;
    FILE* const m_out;
    FILE* const m_err;
    FILE* const m_in;
    const CliOptions& m_options;
    const Config& m_config;
    Tdata& m_data;
    LoginContext& m_context;
    ConsoleMessenger* const m_messenger;
    CursorControl& m_cursor;
    TerminalProgress::Factory& m_progress;
};

} // namespace markora
