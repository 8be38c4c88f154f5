#include "cli/CliApp.h"

#include "cli/PasswordPrompt.h"
#include "core/AppPaths.h"
#include "core/Version.h"
#include "data/DemoSchool.h"
#include "data/Installer.h"
#include "core/AccessRules.h"
#include "login/LoginService.h"

#include <QFileInfo>

namespace markora {

namespace {
void printLine(FILE* f, const QString& text)
{
    std::fputs(text.toUtf8().constData(), f);
    std::fputc('\n', f);
    std::fflush(f);
}
} // namespace

CliApp::CliApp(FILE* out, FILE* err, FILE* in) : m_out(out), m_err(err), m_in(in) {}
CliApp::~CliApp() = default;

const QList<CliApp::Command>& CliApp::commands()
{
    static const QList<Command> list = {
        {QStringLiteral("help"), QStringLiteral("help"), false, 0, [](CliApp& a) { return a.printHelp(); }},
        {QStringLiteral("init"), QStringLiteral("init --admin-login LOGIN --admin-name NAMA"), false, 0,
         [](CliApp& a) { return a.cmdInit(); }},
        {QStringLiteral("demo"), QStringLiteral("--login LOGIN demo [--pupils N]"), true, 5,
         [](CliApp& a) { return a.cmdDemo(); }},
        {QStringLiteral("whoami"), QStringLiteral("--login LOGIN whoami"), true, 0,
         [](CliApp& a) {
             a.m_messenger->information(a.m_welcome);
             return int(Success);
         }},
    };
    return list;
}

int CliApp::usage(const QString& problem)
{
    printLine(m_err, problem);
    printLine(m_err, QStringLiteral("Cuba: markora-cli help"));
    return UsageError;
}

int CliApp::printHelp()
{
    printLine(m_out, QStringLiteral("markora-cli %1").arg(versionText()));
    printLine(m_out, QStringLiteral("Penggunaan: markora-cli [--config FAIL] [--login LOGIN] [--yes] ARAHAN ..."));
    for (const Command& c : commands())
        printLine(m_out, QStringLiteral("  markora-cli ") + c.synopsis);
    printLine(m_out, QStringLiteral("Kata laluan dibaca daripada terminal tanpa dipaparkan, atau baris pertama input standard."));
    return Success;
}

int CliApp::run(const QStringList& arguments)
{
    QString problem;
    const auto parsed = CliOptions::parse(arguments, &problem);
    if (!parsed)
        return usage(problem);
    m_options = *parsed;
    m_messenger = std::make_unique<ConsoleMessenger>(m_options.assumeYes, m_out, m_err, m_in);

    const Command* command = nullptr;
    for (const Command& c : commands())
        if (c.name == m_options.command)
            command = &c;
    if (!command)
        return usage(QStringLiteral("Arahan tidak dikenali: %1").arg(m_options.command));
    if (command->name == QLatin1String("help"))
        return printHelp();

    const QString configPath = m_options.configPath.isEmpty() ? Config::defaultPath() : m_options.configPath;
    if (!m_options.configPath.isEmpty() && !QFileInfo::exists(configPath)) {
        m_messenger->error(QStringLiteral("Fail konfigurasi %1 tidak wujud.").arg(configPath));
        return Failure;
    }
    m_config = Config::load(configPath);
    if (!m_config.problem.isEmpty()) {
        m_messenger->error(m_config.problem);
        return Failure;
    }
    m_data.configure(m_config);

    if (command->needsLogin) {
        if (m_options.login.isEmpty())
            return usage(QStringLiteral("Arahan %1 memerlukan --login LOGIN.").arg(command->name));
        if (const int status = login(); status != Success)
            return status;
        if (!AccessRules::allows(m_context, command->level)) {
            m_messenger->error(AccessRules::refusalMessage());
            return Failure;
        }
    }
    return command->run(*this);
}

int CliApp::login()
{
    PasswordPrompt prompt(m_in, m_err);
    const auto password = prompt.read(QStringLiteral("Kata laluan %1: ").arg(m_options.login));
    if (!password) {
        m_messenger->error(QStringLiteral("Kata laluan tidak dibaca."));
        return Failure;
    }
    const LoginService::Result r = LoginService::login(m_data, m_context, m_options.login, *password);
    if (r.outcome == LoginService::Outcome::Ignored)
        return usage(QStringLiteral("Nama login kosong."));
    m_welcome = r.message;
    if (!r.ok()) {
        m_messenger->error(r.message);
        if (!r.detail.isEmpty())
            printLine(m_err, QStringLiteral("(") + r.detail.trimmed() + QLatin1Char(')'));
        return Failure;
    }
    return Success;
}

int CliApp::cmdInit()
{
    Installer::Request request;
    const auto adminLogin = m_options.option(QStringLiteral("--admin-login"));
    const auto adminName = m_options.option(QStringLiteral("--admin-name"));
    if (!adminLogin || !adminName)
        return usage(QStringLiteral("Penggunaan: markora-cli init --admin-login LOGIN --admin-name NAMA"));
    request.adminLogin = *adminLogin;
    request.adminName = *adminName;

    PasswordPrompt prompt(m_in, m_err);
    const auto password = prompt.read(QStringLiteral("Kata laluan Administrator baru: "));
    if (!password) {
        m_messenger->error(QStringLiteral("Kata laluan tidak dibaca."));
        return Failure;
    }
    request.password = *password;
    if (prompt.interactive()) {
        const auto again = prompt.read(QStringLiteral("Ulang taip kata laluan: "));
        request.passwordAgain = again.value_or(QString());
    }
    return Installer::install(m_data, request, *m_messenger) ? Success : Failure;
}

int CliApp::cmdDemo()
{
    DemoSchool::Options options;
    if (const auto pupils = m_options.option(QStringLiteral("--pupils"))) {
        bool ok = false;
        options.pupils = pupils->toInt(&ok);
        if (!ok || options.pupils <= 0)
            return usage(QStringLiteral("--pupils memerlukan nombor murid yang positif."));
    }
    DemoSchool::Summary summary;
    if (!DemoSchool::fill(m_data, options, *m_messenger, &summary))
        return Failure;
    m_messenger->information(QStringLiteral("Data contoh telah dimasukkan: %1 kelas, %2 murid, %3 mata pelajaran.")
                                 .arg(summary.classes)
                                 .arg(summary.pupils)
                                 .arg(summary.subjects));
    printLine(m_out, QStringLiteral("Akaun pengguna (kata laluan dipaparkan sekali ini sahaja):"));
    for (const DemoSchool::Account& a : summary.accounts) {
        const QString level = (LoginContext::levelName(a.level) + QLatin1Char(' ') + a.kelas + a.tingkatan).trimmed();
        printLine(m_out, QStringLiteral("  %1  Taraf %2  kata laluan: %3").arg(a.login, -8).arg(level, -20).arg(a.password));
    }
    return Success;
}

} // namespace markora
