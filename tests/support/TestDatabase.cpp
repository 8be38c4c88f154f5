#include "support/TestDatabase.h"

#include "core/SqlStatement.h"
#include "data/GateChecks.h"
#include "data/Installer.h"
#include "data/ResultStateStore.h"
#include "data/TestRows.h"
#include "support/RecordingMessenger.h"

#include <QDir>
#include <QFile>
#include <QTextStream>

namespace markora::test {

TestDatabase::TestDatabase() : m_data(std::make_unique<Tdata>())
{
    // As the program and the tool do at start-up: the gate reads through the stores.
    GateChecks::install();
}
TestDatabase::~TestDatabase() = default;

Engine TestDatabase::engine()
{
    return qEnvironmentVariable("MARKORA_TEST_ENGINE")
                       .compare(QLatin1String("postgres"), Qt::CaseInsensitive) == 0
               ? Engine::Server
               : Engine::Embedded;
}

Config TestDatabase::config() const
{
    Config cfg;
    cfg.engine = engine();
    cfg.schoolName = QStringLiteral("SK UJIAN");
    cfg.file = QDir(m_dir.path()).filePath(QStringLiteral("datarendah.db"));
    if (cfg.engine == Engine::Server) {
        cfg.serverIp = qEnvironmentVariable("MARKORA_TEST_PG_HOST");
        cfg.port = qEnvironmentVariableIntValue("MARKORA_TEST_PG_PORT");
        cfg.user = qEnvironmentVariable("MARKORA_TEST_PG_USER");
    }
    return cfg;
}

QString TestDatabase::writeConfigIni(const QString& schoolName) const
{
    const Config cfg = config();
    const QString path = QDir(m_dir.path()).filePath(QStringLiteral("config.ini"));
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    QTextStream out(&f);
    out << "[Network]\nServerIP=" << cfg.serverIp
        << "\n\n[Database]\nEngine=" << (cfg.engine == Engine::Server ? "server" : "embedded")
        << "\nFile=" << cfg.file << "\nPort=" << cfg.port << "\nUser=" << cfg.user
        << "\n\n[Sekolah]\nNama=" << schoolName << "\n";
    return path;
}

bool TestDatabase::reset()
{
    m_error.clear();
    if (!m_dir.isValid()) {
        m_error = QStringLiteral("no temporary folder");
        return false;
    }
    const Config cfg = config();
    if (cfg.engine == Engine::Embedded) {
        QFile::remove(cfg.file);
        return true;
    }
    if (cfg.serverIp.isEmpty() || cfg.port <= 0 || cfg.user.isEmpty()) {
        m_error = QStringLiteral(
            "MARKORA_TEST_ENGINE=postgres but MARKORA_TEST_PG_HOST/_PORT/_USER are not set");
        return false;
    }
    Tdata admin;
    admin.configure(cfg);
    if (const auto err = admin.open()) {
        m_error = QStringLiteral("cannot reach the PostgreSQL test server: ") + err->detail;
        return false;
    }
    for (const char* sql : {"drop schema public cascade", "create schema public"}) {
        const SqlResult r = SqlStatement::exec(admin, QString::fromLatin1(sql));
        if (!r) {
            m_error = r.error;
            return false;
        }
    }
    return true;
}

bool TestDatabase::createEmpty()
{
    m_data->close();
    if (!reset())
        return false;
    m_data->configure(config());
    if (const auto err = m_data->open(Tdata::Create::EmbeddedFile)) {
        m_error = err->detail;
        return false;
    }
    return true;
}

bool TestDatabase::createInstalled(const QString& adminLogin, const QString& password)
{
    m_data->close();
    if (!reset())
        return false;
    m_data->configure(config());
    RecordingMessenger messenger;
    if (!Installer::install(*m_data, {adminLogin, QStringLiteral("PENTADBIR SISTEM"), password, {}},
                            messenger)) {
        m_error = messenger.describe();
        return false;
    }
    return true;
}

bool TestDatabase::recordProcessing(const QStringList& tests)
{
    for (const QString& test : tests) {
        const std::optional<bool> processed = TestRows(*m_data, test).resultsProcessed();
        if (!processed) {
            m_error = QStringLiteral("GP of %1 not read").arg(test);
            return false;
        }
        if (*processed &&
            !ResultStateStore::markProcessed(*m_data, test, QDateTime::currentDateTime(), &m_error))
            return false;
    }
    return true;
}

} // namespace markora::test
