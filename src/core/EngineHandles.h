#pragma once

#include <QByteArray>
#include <QString>

struct pg_conn;
struct pg_result;
struct sqlite3;
struct sqlite3_stmt;

namespace markora {

class Tdata;

// The engines' own connections behind the Qt drivers, for the bulk reads and writes that the
// drivers make slow (SQLite's driver looks every bound value up by name; a row at a time is a
// round trip to the server). Statements sent through them run on the same session, so within
// the transaction the caller opened through the driver.
class EngineHandles
{
public:
    // The session's libpq connection when the statements can go through it: a PostgreSQL
    // connection with no command of the driver's still in progress; null otherwise.
    static pg_conn* idleServer(Tdata& data);
    // The SQLite driver's connection (linked against the system's libsqlite3, the library
    // these calls go to); null for another engine.
    static sqlite3* embedded(Tdata& data);

    // "?" placeholders as the drivers take them become libpq's $1, $2, ...
    static QByteArray numberedPlaceholders(const QString& sql);
    // Adds a text to the server's array literal: "..." with \ and " escaped; a negative size
    // adds NULL.
    static void appendArrayElement(QByteArray& out, const char* text, int size);

    // One SQLite statement, finalized when it leaves scope.
    class LiteStatement
    {
    public:
        LiteStatement() = default;
        LiteStatement(const LiteStatement&) = delete;
        LiteStatement& operator=(const LiteStatement&) = delete;
        ~LiteStatement();
        bool prepare(sqlite3* db, const QString& sql);
        sqlite3_stmt* stmt = nullptr;
    };

    // One libpq result, cleared when it leaves scope.
    class PgResult
    {
    public:
        explicit PgResult(pg_result* r = nullptr) : result(r) {}
        PgResult(const PgResult&) = delete;
        PgResult& operator=(const PgResult&) = delete;
        ~PgResult();
        bool commandOk() const;
        bool tuplesOk() const;
        QString error() const;
        // The SQLSTATE of a failure ("23505"), empty when there is none.
        QString sqlState() const;
        pg_result* result = nullptr;
    };
};

} // namespace markora
