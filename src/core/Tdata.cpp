#include "core/Tdata.h"

#include "core/OutputPath.h"
#include "core/SqlNames.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTcpSocket>
#include <QUuid>

#include <poll.h>

#include <libpq-fe.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace markora {

namespace {
constexpr int sessionTimeoutMs = 60000;
constexpr int connectTimeoutMs = 5000;

bool isSqliteFile(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = f.read(16);
    return f.size() == 0 || header == QByteArray("SQLite format 3\0", 16);
}
// The SQLSTATE with which the server refused a session with these settings, or empty when
// it gave none (no answer, or a refusal by the client library itself). The server's words
// follow its own language, so the code is asked for instead of them: libpq then writes
// "severity:  CODE" in place of the message.
QString sessionRefusalCode(const Config& config)
{
    const QByteArray host = config.serverIp.toUtf8();
    const QByteArray port = QByteArray::number(config.port);
    const QByteArray name = config.databaseName.toUtf8();
    const QByteArray user = config.user.toUtf8();
    const QByteArray timeout = QByteArray::number(connectTimeoutMs / 1000);
    std::vector<const char*> keys = {"host", "port", "dbname", "connect_timeout",
                                     "application_name"};
    std::vector<const char*> values = {host.constData(), port.constData(), name.constData(),
                                       timeout.constData(), "Markora"};
    if (!user.isEmpty()) {
        keys.push_back("user");
        values.push_back(user.constData());
    }
    keys.push_back(nullptr);
    values.push_back(nullptr);
    PGconn* conn = PQconnectStartParams(keys.data(), values.data(), 0);
    if (!conn)
        return {};
    PQsetErrorVerbosity(conn, PQERRORS_SQLSTATE);
    PostgresPollingStatusType state = PGRES_POLLING_WRITING;
    while (PQstatus(conn) != CONNECTION_BAD && state != PGRES_POLLING_OK &&
           state != PGRES_POLLING_FAILED) {
        pollfd wait{PQsocket(conn), short(state == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
        if (wait.fd < 0 || ::poll(&wait, 1, connectTimeoutMs) <= 0)
            break;
        state = PQconnectPoll(conn);
    }
    QString code;
    if (PQstatus(conn) == CONNECTION_BAD) {
        static const QRegularExpression sqlState(QStringLiteral(":\\s+([0-9A-Z]{5})\\s*$"),
                                                 QRegularExpression::MultilineOption);
        const auto match = sqlState.match(QString::fromUtf8(PQerrorMessage(conn)));
        if (match.hasMatch())
            code = match.captured(1);
    }
    PQfinish(conn);
    return code;
}

// The database holds personal data and password hashes: a new file is readable by its owner
// only. SQLite gives its journal the mode of the database file. An empty string on success.
QString createPrivateFile(const QString& path)
{
    const int fd =
        ::open(QFile::encodeName(path).constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0)
        return QString::fromLocal8Bit(std::strerror(errno));
    ::close(fd);
    return {};
}
} // namespace

Tdata::Tdata()
    : m_connectionName(QStringLiteral("markora-") +
                       QUuid::createUuid().toString(QUuid::WithoutBraces))
{
}

Tdata::~Tdata()
{
    close();
    if (m_config.engine == Engine::Embedded)
        OutputPath::release(m_config.file);
    if (QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::removeDatabase(m_connectionName);
}

void Tdata::configure(const Config& config)
{
    close();
    // No output of the program may be written over the files of the database in use.
    if (m_config.engine == Engine::Embedded)
        OutputPath::release(m_config.file);
    m_config = config;
    if (m_config.engine == Engine::Embedded)
        OutputPath::guard(m_config.file);
    m_dialect = SqlDialect(config.engine == Engine::Server ? SqlDialect::Kind::PostgreSQL
                                                           : SqlDialect::Kind::SQLite);
}

bool Tdata::setServerName(const QString& name)
{
    if (name == m_config.serverIp)
        return true;
    // The embedded database has no transport: the name is only kept.
    if (m_transportOpen && m_config.engine == Engine::Server)
        return false;
    m_config.serverIp = name;
    return true;
}

QSqlDatabase Tdata::database() const
{
    return QSqlDatabase::database(m_connectionName, false);
}

ClaimTarget Tdata::claimTarget() const
{
    return ClaimTarget{database(), m_config.engine, m_config.file, isOpen()};
}

QString Tdata::stepMessage(Step step)
{
    switch (step) {
    case Step::Transport:
        return QStringLiteral("Gagal menyambung ke server. Sila periksa konfigurasi\r network anda "
                              "dan pastikan bahawa server sedang beroperasi.");
    case Step::Engine:
        return QStringLiteral("Gagal menyambung ke server.\rSila pastikan server beroperasi.");
    case Step::Database:
        return QStringLiteral("Gagal membuat sambungan ke database.");
    }
    return {};
}

QString Tdata::lostConnectionMessage()
{
    return QStringLiteral(
        "Sambungan ke server database telah terputus.\rProses ini tidak dapat diselesaikan; tiada "
        "perubahan disimpan.\rSambungan akan dibuat semula pada tindakan seterusnya.");
}

std::optional<Tdata::OpenError> Tdata::open(Create create)
{
    if (!m_transportOpen) {
        if (auto err = openTransport())
            return err;
        m_transportOpen = true;
    }
    if (!m_engineOpen) {
        if (auto err = openEngine(create))
            return err;
        m_engineOpen = true;
    }
    if (!m_databaseOpen) {
        if (auto err = openDatabase(create))
            return err;
        m_databaseOpen = true;
    }
    return std::nullopt;
}

std::optional<Tdata::OpenError> Tdata::openTransport()
{
    if (m_config.engine == Engine::Embedded)
        return std::nullopt;
    if (m_config.serverIp.trimmed().isEmpty())
        return OpenError{Step::Transport, QStringLiteral("nama server kosong")};
    QTcpSocket socket;
    socket.connectToHost(m_config.serverIp, quint16(m_config.port));
    if (!socket.waitForConnected(connectTimeoutMs))
        return OpenError{Step::Transport, socket.errorString()};
    socket.disconnectFromHost();
    return std::nullopt;
}

std::optional<Tdata::OpenError> Tdata::openEngine(Create)
{
    const QString driver =
        m_config.engine == Engine::Server ? QStringLiteral("QPSQL") : QStringLiteral("QSQLITE");
    if (!QSqlDatabase::isDriverAvailable(driver))
        return OpenError{Step::Engine, QStringLiteral("pemacu %1 tiada").arg(driver)};
    if (!QSqlDatabase::contains(m_connectionName))
        QSqlDatabase::addDatabase(driver, m_connectionName);
    return std::nullopt;
}

std::optional<Tdata::OpenError> Tdata::openDatabase(Create create)
{
    if (m_config.engine == Engine::Embedded)
        return openEmbedded(create);

    QSqlDatabase db = database();
    db.setHostName(m_config.serverIp);
    db.setPort(m_config.port);
    db.setDatabaseName(m_config.databaseName);
    if (!m_config.user.isEmpty())
        db.setUserName(m_config.user);
    // No password is ever set here: libpq takes it from the password file (PGPASSFILE or
    // ~/.pgpass) or a service file.
    db.setConnectOptions(
        QStringLiteral("application_name=Markora;connect_timeout=%1").arg(connectTimeoutMs / 1000));
    if (db.open()) {
        QSqlQuery q(db);
        q.exec(QStringLiteral("set statement_timeout = 0"));
        q.exec(QStringLiteral("set lock_timeout = %1").arg(sessionTimeoutMs));
        q.exec(QStringLiteral("set client_min_messages = warning"));
        return std::nullopt;
    }
    const QString detail = db.lastError().text();
    db.close();
    // The server itself answered: either the database is missing (invalid_catalog_name), or
    // it refused the session.
    const bool databaseMissing = sessionRefusalCode(m_config) == QLatin1String("3D000");
    if (!databaseMissing)
        m_engineOpen = false; // the next login asks the server again
    return OpenError{databaseMissing ? Step::Database : Step::Engine, detail};
}

std::optional<Tdata::OpenError> Tdata::openEmbedded(Create create)
{
    const QString path = m_config.file;
    const QFileInfo info(path);
    if (path.isEmpty())
        return OpenError{Step::Database, QStringLiteral("fail database tidak ditetapkan")};
    if (!info.exists() && create == Create::No)
        return OpenError{Step::Database, QStringLiteral("%1 tidak wujud").arg(path)};
    if (info.exists() && (!info.isFile() || !info.isReadable() || !isSqliteFile(path)))
        return OpenError{Step::Database,
                         QStringLiteral("%1 bukan fail database yang boleh dibaca").arg(path)};

    const bool created = !info.exists();
    if (created) {
        if (const QString failure = createPrivateFile(path); !failure.isEmpty())
            return OpenError{Step::Database, QStringLiteral("%1: %2").arg(path, failure)};
    }

    QSqlDatabase db = database();
    db.setDatabaseName(path);
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=%1").arg(sessionTimeoutMs));
    if (!db.open()) {
        const QString detail = db.lastError().text();
        if (created)
            QFile::remove(path);
        return OpenError{Step::Database, detail};
    }
    QSqlQuery q(db);
    if (!q.exec(QStringLiteral("select count(*) from sqlite_master")) ||
        !q.exec(QStringLiteral("PRAGMA synchronous = FULL"))) {
        const QString detail = q.lastError().text();
        db.close();
        return OpenError{Step::Database, detail};
    }
    m_claim.noteOpenedFile(path);
    return std::nullopt;
}

void Tdata::noteTransaction(bool started)
{
    m_transactionDepth += started ? 1 : -1;
    if (m_transactionDepth <= 0) {
        m_transactionDepth = 0;
        m_failedInTransaction.clear();
    }
}

void Tdata::keepUntilTransactionEnds(std::unique_ptr<QSqlQuery> failed)
{
    m_failedInTransaction.push_back(std::move(failed));
}

void Tdata::close()
{
    m_claim.release(claimTarget());
    if (!m_failedInTransaction.empty()) {
        // Closing inside a failed transaction: end it before its statements are freed.
        if (database().isOpen())
            database().rollback();
        m_failedInTransaction.clear();
    }
    if (m_databaseOpen || database().isOpen()) {
        QSqlDatabase db = database();
        db.close();
    }
    m_databaseOpen = false;
    m_engineOpen = false;
    m_transportOpen = false;
    m_transactionDepth = 0;
}

bool Tdata::connectionLost() const
{
    if (!m_databaseOpen || m_config.engine != Engine::Server)
        return false;
    const QVariant handle = database().driver()->handle();
    // The PostgreSQL driver hands out its PGconn* (the type is registered as "pg_conn*").
    if (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0)
        return false;
    auto* conn = *static_cast<PGconn* const*>(handle.data());
    return conn == nullptr || PQstatus(conn) == CONNECTION_BAD;
}

bool Tdata::ensureConnected()
{
    if (!m_databaseOpen || !connectionLost())
        return true;
    if (inTransaction())
        return false;
    database().close();
    m_databaseOpen = false;
    m_engineOpen = false;
    m_transportOpen = false;
    if (open().has_value())
        return false;
    m_claim.renew(claimTarget()); // the server dropped the old session's claim with it
    return true;
}

QStringList Tdata::tables() const
{
    if (!m_databaseOpen)
        return {};
    QStringList names = database().tables(QSql::Tables);
    // SQLite's own bookkeeping tables are no tables of the school's.
    names.erase(std::remove_if(names.begin(), names.end(),
                               [](const QString& n) {
                                   return n.startsWith(QLatin1String("sqlite_"),
                                                       Qt::CaseInsensitive);
                               }),
                names.end());
    return names;
}

bool Tdata::tableExists(const QString& name) const
{
    return tables().contains(name, Qt::CaseInsensitive);
}

QStringList Tdata::columnNames(const QString& table) const
{
    if (!m_databaseOpen)
        return {};
    QString ref;
    if (SqlNames::isFixedTable(table))
        ref = table;
    else if (SqlNames::isTestName(table))
        ref = m_dialect.tableName(table);
    else
        return {};
    QSqlQuery q(database());
    if (!q.exec(QStringLiteral("select * from ") + ref + QStringLiteral(" where 1 = 0")))
        return {};
    QStringList names;
    const QSqlRecord rec = q.record();
    for (int i = 0; i < rec.count(); ++i)
        names << rec.fieldName(i);
    return names;
}

} // namespace markora
