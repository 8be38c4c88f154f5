#include "core/EngineHandles.h"

#include "core/SqlDialect.h"
#include "core/Tdata.h"

#include <QSqlDriver>
#include <QVariant>

#include <libpq-fe.h>
#include <sqlite3.h>

namespace markora {

pg_conn* EngineHandles::idleServer(Tdata& data)
{
    if (!data.dialect().isPostgres() || !data.isOpen())
        return nullptr;
    const QVariant handle = data.database().driver()->handle();
    if (qstrcmp(handle.typeName(), "PGconn*") != 0 && qstrcmp(handle.typeName(), "pg_conn*") != 0)
        return nullptr;
    auto* conn = *static_cast<PGconn* const*>(handle.data());
    if (!conn || PQstatus(conn) != CONNECTION_OK || PQtransactionStatus(conn) == PQTRANS_ACTIVE)
        return nullptr;
    return conn;
}

sqlite3* EngineHandles::embedded(Tdata& data)
{
    if (data.dialect().isPostgres() || !data.isOpen())
        return nullptr;
    const QVariant handle = data.database().driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3* const*>(handle.data());
}

QByteArray EngineHandles::numberedPlaceholders(const QString& sql)
{
    QByteArray out;
    out.reserve(sql.size() + 16);
    int n = 0;
    for (QChar c : sql) {
        if (c == QLatin1Char('?'))
            out += '$' + QByteArray::number(++n);
        else
            out += char(c.unicode());
    }
    return out;
}

void EngineHandles::appendArrayElement(QByteArray& out, const char* text, int size)
{
    if (size < 0) {
        out += "NULL";
        return;
    }
    out += '"';
    for (int i = 0; i < size; ++i) {
        if (text[i] == '\\' || text[i] == '"')
            out += '\\';
        out += text[i];
    }
    out += '"';
}

EngineHandles::LiteStatement::~LiteStatement()
{
    sqlite3_finalize(stmt);
}

bool EngineHandles::LiteStatement::prepare(sqlite3* db, const QString& sql)
{
    sqlite3_finalize(stmt);
    stmt = nullptr;
    const QByteArray text = sql.toUtf8();
    return sqlite3_prepare_v2(db, text.constData(), int(text.size()), &stmt, nullptr) ==
               SQLITE_OK &&
           stmt;
}

EngineHandles::PgResult::~PgResult()
{
    PQclear(result);
}

bool EngineHandles::PgResult::commandOk() const
{
    return result && PQresultStatus(result) == PGRES_COMMAND_OK;
}

bool EngineHandles::PgResult::tuplesOk() const
{
    return result && PQresultStatus(result) == PGRES_TUPLES_OK;
}

QString EngineHandles::PgResult::error() const
{
    if (!result)
        return {};
    if (const char* primary = PQresultErrorField(result, PG_DIAG_MESSAGE_PRIMARY))
        return QString::fromUtf8(primary).trimmed();
    return QString::fromUtf8(PQresultErrorMessage(result)).trimmed();
}

QString EngineHandles::PgResult::sqlState() const
{
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    return state ? QString::fromLatin1(state) : QString();
}

} // namespace markora
