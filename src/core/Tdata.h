#pragma once

#include "core/Config.h"
#include "core/DatabaseClaim.h"
#include "core/SqlDialect.h"

#include <memory>
#include <optional>
#include <QSqlDatabase>
#include <QStringList>
#include <vector>

class QSqlError;
class QSqlQuery;

namespace markora {

// The data module: the program's one connection to its database. It is opened by the first
// login in three steps (transport, engine, database), each of which has its own message, and
// stays open until the program ends.
//
//   server (PostgreSQL):  transport = the host answers on the port (name lookup and TCP);
//                         engine    = the server accepts a session for the role;
//                         database  = the database "datarendah" exists.
//   embedded (SQLite):    transport and engine = the SQLite driver is present;
//                         database  = the file exists and is an SQLite database.
class Tdata
{
public:
    enum class Step
    {
        Transport,
        Engine,
        Database
    };
    enum class Create
    {
        No,
        EmbeddedFile
    }; // init may create a new embedded file

    struct OpenError
    {
        Step step;
        QString detail; // for logs and the command-line tool; never holds a password
    };

    Tdata();
    ~Tdata();
    Tdata(const Tdata&) = delete;
    Tdata& operator=(const Tdata&) = delete;

    void configure(const Config& config);
    const Config& config() const { return m_config; }
    Engine engine() const { return m_config.engine; }

    // The server name of the transport. It can change only while the transport is closed;
    // a different name while it is open returns false and changes nothing.
    QString serverName() const { return m_config.serverIp; }
    bool setServerName(const QString& name);

    // Opens whatever is not open yet, in order; what opened stays open on a later failure.
    std::optional<OpenError> open(Create create = Create::No);
    bool isTransportOpen() const { return m_transportOpen; }
    bool isEngineOpen() const { return m_engineOpen; }
    bool isOpen() const { return m_databaseOpen; }
    // Closes database, session, engine and transport, each only when open.
    void close();

    QSqlDatabase database() const;
    const SqlDialect& dialect() const { return m_dialect; }

    // True when the server connection broke (server restarted, network cut). Only the
    // start of an action reconnects, never a statement inside a transaction.
    bool connectionLost() const;
    // Called at the start of each action: reconnects a lost connection. False (with the
    // message shown by the caller) when the server still cannot be reached.
    bool ensureConnected();
    static QString lostConnectionMessage();

    // Names of the tables, as the engine reports them.
    QStringList tables() const;
    // Table names are compared without regard to case.
    bool tableExists(const QString& name) const;
    // Column names of a table in their order, as the engine reports them ("namamurid" on
    // PostgreSQL); empty when the table cannot be read. `table` must be a fixed table name or
    // a name that passed the test name rule.
    QStringList columnNames(const QString& table) const;

    // Transaction bookkeeping for ScopedTransaction (called once the transaction has ended).
    bool inTransaction() const { return m_transactionDepth > 0; }
    void noteTransaction(bool started);
    // A statement that failed inside a server transaction is released only after the
    // transaction ends: the server cannot free its prepared statement before.
    void keepUntilTransactionEnds(std::unique_ptr<QSqlQuery> failed);

    static QString stepMessage(Step step);

    // This client's claim on the database: shared from login to logout or close.
    DatabaseClaim& claim() { return m_claim; }
    // The connection as the claim's calls take it.
    ClaimTarget claimTarget() const;

private:
    std::optional<OpenError> openTransport();
    std::optional<OpenError> openEngine(Create create);
    std::optional<OpenError> openDatabase(Create create);
    std::optional<OpenError> openEmbedded(Create create);

    Config m_config;
    SqlDialect m_dialect;
    QString m_connectionName;
    bool m_transportOpen = false;
    bool m_engineOpen = false;
    bool m_databaseOpen = false;
    int m_transactionDepth = 0;
    std::vector<std::unique_ptr<QSqlQuery>> m_failedInTransaction;
    DatabaseClaim m_claim;
};

} // namespace markora
