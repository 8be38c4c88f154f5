#include "app/Startup.h"

#include "app/BoxMessenger.h"
#include "app/FirstRunSetup.h"
#include "app/ScreenCursor.h"
#include "app/SingleInstance.h"
#include "app/TfrmMain.h"
#include "app/TfrmProgress.h"
#include "app/TfrmSetup.h"
#include "app/TfrmSplash.h"
#include "core/Config.h"
#include "core/ConsoleMessenger.h"
#include "core/LoginContext.h"
#include "core/Tdata.h"
#include "core/Version.h"
#include "ui/MalayInterface.h"

#include <QApplication>
#include <QEventLoop>
#include <QScreen>
#include <QTimer>

namespace markora {

std::optional<StartupOptions> StartupOptions::parse(const QStringList& arguments, QString* problem)
{
    StartupOptions o;
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        if (a == QLatin1String("--config") && i + 1 < arguments.size()) {
            o.configPath = arguments.at(++i);
        } else if (a == QLatin1String("--splash-ms") && i + 1 < arguments.size()) {
            bool ok = false;
            o.splashMs = arguments.at(++i).toInt(&ok);
            if (!ok || o.splashMs < 0) {
                *problem = QStringLiteral("--splash-ms memerlukan nombor milisaat.");
                return std::nullopt;
            }
        } else if (a == QLatin1String("--console-messages")) {
            o.consoleMessages = true;
        } else {
            *problem = QStringLiteral("Pilihan tidak dikenali: %1").arg(a);
            return std::nullopt;
        }
    }
    return o;
}

Startup::Startup(const StartupOptions& options, Messenger* messenger)
    : m_options(options), m_messenger(messenger)
{
    // No display name: the platform would append it to every window's caption.
    QApplication::setApplicationName(QStringLiteral("Markora"));
    QApplication::setApplicationVersion(versionText());
    MalayInterface::install();
    if (!m_messenger) {
        if (options.consoleMessages)
            m_ownMessenger = std::make_unique<ConsoleMessenger>(false);
        else
            m_ownMessenger = std::make_unique<BoxMessenger>();
        m_messenger = m_ownMessenger.get();
    }
}

Startup::~Startup()
{
    m_main.reset();
    m_splash.reset();
}

void Startup::showSplash()
{
    m_splash = std::make_unique<TfrmSplash>();
    m_splash->showAndPaint();
}

bool Startup::createMainWindow()
{
    m_data = std::make_unique<Tdata>();
    m_context = std::make_unique<LoginContext>();
    m_cursor = std::make_unique<ScreenCursor>();

    // The single-instance guard runs before anything of the window is shown.
    m_instance = std::make_unique<SingleInstance>(applicationTitle());
    if (!m_instance->acquire()) {
        if (m_splash)
            m_splash->hide();
        m_messenger->information(alreadyRunningMessage());
        m_instance->activateOther();
        return false;
    }

    m_progress = std::make_unique<WindowProgressFactory>();
    m_services = std::make_unique<AppServices>(
        AppServices{*m_data, *m_context, *m_messenger, *m_cursor, *m_progress});
    m_main = std::make_unique<TfrmMain>(*m_services);
    if (auto* box = dynamic_cast<BoxMessenger*>(m_messenger))
        box->setParent(m_main.get());
    QObject::connect(m_instance.get(), &SingleInstance::activationRequested, m_main.get(),
                     &TfrmMain::bringToFront);

    const QString path =
        m_options.configPath.isEmpty() ? Config::defaultPath() : m_options.configPath;
    m_config = Config::load(path);
    m_main->FormCreate(*m_config);
    return true;
}

void Startup::waitForSplash()
{
    QApplication::processEvents();
    if (m_options.splashMs > 0) {
        QEventLoop loop;
        QTimer::singleShot(m_options.splashMs, &loop, &QEventLoop::quit);
        loop.exec(QEventLoop::ExcludeUserInputEvents);
    }
    m_splash.reset();
}

void Startup::offerFirstRunSetup()
{
    if (!m_config || !FirstRunSetup::needed(*m_config))
        return;
    FirstRunSetup::run(
        *m_data, *m_messenger,
        [this](const Installer::Request& previous) -> std::optional<Installer::Request> {
            TfrmSetup dialog(m_main.get());
            dialog.setValues(previous.adminLogin, previous.adminName);
            if (dialog.exec() != QDialog::Accepted)
                return std::nullopt;
            return Installer::Request{dialog.adminLogin(), dialog.adminName(), dialog.password(),
                                      dialog.passwordAgain()};
        });
}

int Startup::exec()
{
    showSplash();
    if (!createMainWindow())
        return 0;
    waitForSplash();
    offerFirstRunSetup();
    // Without a window manager a maximised request does nothing: fill the screen anyway.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        m_main->setGeometry(screen->availableGeometry());
    m_main->showMaximized();
    return QApplication::exec();
}

} // namespace markora
