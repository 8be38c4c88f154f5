#pragma once

#include "core/AppServices.h"
#include "core/Config.h"

#include <memory>
#include <optional>
#include <QString>
#include <QStringList>

namespace markora {

class Tdata;
struct LoginContext;
class Messenger;
class CursorControl;
class ProgressFactory;
class TfrmMain;
class TfrmSplash;
class SingleInstance;

// Program options: markora [--config FILE] [--splash-ms N] [--console-messages]
struct StartupOptions
{
    QString configPath; // empty: config.ini beside the program
    int splashMs = 2000;
    bool consoleMessages = false; // messages as lines on stdout/stderr, questions answered No

    static std::optional<StartupOptions> parse(const QStringList& arguments, QString* problem);
};

// Brings the program up in its order: splash, data module, main window (with the
// single-instance guard and the creation handler), then the event loop.
class Startup
{
public:
    // `messenger` may be given by tests; otherwise message boxes (or lines) are used.
    explicit Startup(const StartupOptions& options, Messenger* messenger = nullptr);
    ~Startup();

    int exec(); // every step, then the event loop

    // The steps, for tests.
    void showSplash();
    bool createMainWindow(); // false: another copy runs; it was told to come forward
    void waitForSplash();    // the splash stays its time, then goes
    void offerFirstRunSetup();

    TfrmMain* mainWindow() const { return m_main.get(); }
    TfrmSplash* splash() const { return m_splash.get(); }
    Tdata& data() { return *m_data; }
    LoginContext& context() { return *m_context; }
    Messenger& messenger() { return *m_messenger; }

    static QString alreadyRunningMessage() { return QStringLiteral("Markora sedang beroperasi."); }

private:
    StartupOptions m_options;
    std::unique_ptr<Messenger> m_ownMessenger;
    Messenger* m_messenger;
    std::unique_ptr<Tdata> m_data;
    std::unique_ptr<LoginContext> m_context;
    std::unique_ptr<CursorControl> m_cursor;
    std::unique_ptr<ProgressFactory> m_progress;
    std::unique_ptr<AppServices> m_services;
    std::unique_ptr<TfrmSplash> m_splash;
    std::unique_ptr<SingleInstance> m_instance;
    std::unique_ptr<TfrmMain> m_main;
    std::optional<Config> m_config;
};

} // namespace markora
