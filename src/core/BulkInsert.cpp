#include "core/BulkInsert.h"

#include "core/EngineHandles.h"
#include "core/SqlDialect.h"
#include "core/Tdata.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <vector>

namespace markora {

namespace {

// SQLite's default limit of bound values in one statement (SQLITE_MAX_VARIABLE_NUMBER).
constexpr int liteVariableLimit = 32766;
// The rows of add() written together where there is no COPY.
constexpr int streamBlock = 1000;
// The bytes of COPY data sent at a time.
constexpr int copyPiece = 1 << 20;
// Why a COPY was ended from this side.
const char* const unsentMessage = "Data tidak dapat dihantar ke pelayan.";

} // namespace

// The statement kept between calls of the same number of rows.
struct BulkInsert::Prepared
{
    qsizetype rows = 0;
    EngineHandles::LiteStatement lite;
    std::unique_ptr<QSqlQuery> query;
};

BulkInsert::BulkInsert(Tdata& data, const QString& table, const QStringList& columns)
    : m_data(data), m_table(table), m_columns(columns), m_prepared(std::make_unique<Prepared>())
{
}

BulkInsert::~BulkInsert()
{
    // A stream left open ends refused, so that the connection takes statements again (the
    // caller's transaction is then to be rolled back).
    if (m_copying)
        endCopy(unsentMessage);
}

int BulkInsert::maxRowsPerStatement() const
{
    return std::max(1, liteVariableLimit / std::max(1, int(m_columns.size())));
}

QString BulkInsert::valuesSql(qsizetype rows) const
{
    QString tuple = QStringLiteral("(?");
    for (qsizetype c = 1; c < m_columns.size(); ++c)
        tuple += QStringLiteral(",?");
    tuple += QLatin1Char(')');
    QString sql = QStringLiteral("insert into ") + m_table + QStringLiteral(" (") +
                  m_columns.join(QStringLiteral(", ")) + QStringLiteral(") values ");
    sql.reserve(sql.size() + rows * (tuple.size() + 1));
    for (qsizetype r = 0; r < rows; ++r) {
        if (r)
            sql += QLatin1Char(',');
        sql += tuple;
    }
    return sql;
}

bool BulkInsert::insert(const QList<QStringList>& rows, qsizetype from, qsizetype count)
{
    m_error.clear();
    m_errorCode.clear();
    if (count <= 0)
        return true;
    if (from < 0 || from + count > rows.size()) {
        m_error = QStringLiteral("Baris di luar julat.");
        return false;
    }
    if (EngineHandles::embedded(m_data)) {
        // Blocks past the engine's limit of bound values go as several statements.
        const qsizetype most = maxRowsPerStatement();
        for (qsizetype at = from; at < from + count; at += most)
            if (!insertEmbedded(rows, at, std::min(most, from + count - at)))
                return false;
        return true;
    }
    if (EngineHandles::idleServer(m_data))
        return insertServer(rows, from, count);
    return insertDriver(rows, from, count);
}

bool BulkInsert::insertEmbedded(const QList<QStringList>& rows, qsizetype from, qsizetype count)
{
    sqlite3* db = EngineHandles::embedded(m_data);
    Prepared& p = *m_prepared;
    if (p.rows != count || !p.lite.stmt) {
        p.rows = 0;
        if (!p.lite.prepare(db, valuesSql(count))) {
            m_error = QString::fromUtf8(sqlite3_errmsg(db));
            m_errorCode = QString::number(sqlite3_extended_errcode(db));
            return false;
        }
        p.rows = count;
    }
    sqlite3_stmt* stmt = p.lite.stmt;
    const qsizetype width = m_columns.size();
    // The texts bound live until the statement has run.
    std::vector<QByteArray> texts;
    texts.reserve(size_t(count * width));
    bool bound = true;
    int at = 1;
    for (qsizetype r = from; r < from + count; ++r) {
        const QStringList& row = rows.at(r);
        for (qsizetype c = 0; c < width; ++c, ++at) {
            const QString value = c < row.size() ? row.at(c) : QString();
            int rc;
            if (value.isNull()) {
                rc = sqlite3_bind_null(stmt, at);
            } else {
                texts.push_back(value.toUtf8());
                rc = sqlite3_bind_text(stmt, at, texts.back().constData(), int(texts.back().size()),
                                       SQLITE_STATIC);
            }
            bound = bound && rc == SQLITE_OK;
        }
    }
    const int rc = bound ? sqlite3_step(stmt) : SQLITE_MISUSE;
    const bool ok = rc == SQLITE_DONE;
    if (!ok) {
        m_error = QString::fromUtf8(sqlite3_errmsg(db));
        m_errorCode = QString::number(sqlite3_extended_errcode(db));
    }
    // Reset at once: a statement left running would hold up the commit.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return ok;
}

namespace {

// One field of COPY's text format: \N for null; the backslash, tab and line breaks escaped.
void appendCopyField(QByteArray& out, const QString& value)
{
    if (value.isNull()) {
        out += "\\N";
        return;
    }
    const QByteArray text = value.toUtf8();
    const char* at = text.constData();
    const char* const end = at + text.size();
    while (at < end) {
        // The run up to the next character that needs its escape goes in whole.
        const char* run = at;
        while (run < end && *run != '\\' && *run != '\t' && *run != '\n' && *run != '\r')
            ++run;
        out.append(at, run - at);
        if (run == end)
            break;
        switch (*run) {
        case '\\':
            out += "\\\\";
            break;
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        default:
            out += "\\r";
        }
        at = run + 1;
    }
}

} // namespace

bool BulkInsert::startCopy()
{
    pg_conn* conn = EngineHandles::idleServer(m_data);
    const QByteArray sql = (QStringLiteral("copy ") + m_table + QStringLiteral(" (") +
                            m_columns.join(QStringLiteral(", ")) + QStringLiteral(") from stdin"))
                               .toUtf8();
    EngineHandles::PgResult start{PQexec(conn, sql.constData())};
    if (start.result && PQresultStatus(start.result) == PGRES_COPY_IN) {
        m_copying = true;
        m_conn = conn;
        m_piece.clear();
        m_piece.reserve(copyPiece + 4096);
        return true;
    }
    m_error = start.result ? start.error() : QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    m_errorCode = start.sqlState();
    return false;
}

bool BulkInsert::sendPiece()
{
    pg_conn* conn = m_conn;
    const bool sent =
        m_piece.isEmpty() || PQputCopyData(conn, m_piece.constData(), int(m_piece.size())) == 1;
    m_piece.clear();
    return sent;
}

bool BulkInsert::endCopy(const char* refusal)
{
    pg_conn* conn = m_conn;
    m_copying = false;
    m_conn = nullptr;
    m_piece.clear();
    PQputCopyEnd(conn, refusal);
    EngineHandles::PgResult done{PQgetResult(conn)};
    while (PGresult* more = PQgetResult(conn))
        PQclear(more);
    if (done.commandOk())
        return true;
    m_error = done.result ? done.error() : QString::fromUtf8(PQerrorMessage(conn)).trimmed();
    m_errorCode = done.sqlState();
    return false;
}

void BulkInsert::appendRow(const QStringList& row)
{
    for (qsizetype c = 0; c < m_columns.size(); ++c) {
        if (c)
            m_piece += '\t';
        appendCopyField(m_piece, c < row.size() ? row.at(c) : QString());
    }
    m_piece += '\n';
}

bool BulkInsert::insertServer(const QList<QStringList>& rows, qsizetype from, qsizetype count)
{
    if (!startCopy())
        return false;
    // The rows go in pieces; a piece that cannot be sent ends the COPY, and its result says
    // why.
    for (qsizetype r = from; r < from + count; ++r) {
        appendRow(rows.at(r));
        if ((m_piece.size() >= copyPiece || r + 1 == from + count) && !sendPiece())
            return endCopy(unsentMessage);
    }
    return endCopy(nullptr);
}

bool BulkInsert::add(QStringList row)
{
    if (m_streamFailed)
        return false;
    if (m_copying || (m_data.dialect().isPostgres() && EngineHandles::idleServer(m_data))) {
        if (!m_copying && !startCopy())
            return !(m_streamFailed = true);
        appendRow(row);
        if (m_piece.size() >= copyPiece && !sendPiece()) {
            endCopy(unsentMessage);
            return !(m_streamFailed = true);
        }
        return true;
    }
    m_waiting.append(std::move(row));
    if (m_waiting.size() < streamBlock)
        return true;
    const bool ok = insert(m_waiting);
    m_waiting.clear();
    return ok || !(m_streamFailed = true);
}

bool BulkInsert::finish()
{
    if (m_streamFailed)
        return false;
    if (m_copying) {
        if (!sendPiece()) {
            endCopy(unsentMessage);
            return false;
        }
        return endCopy(nullptr);
    }
    const bool ok = insert(m_waiting);
    m_waiting.clear();
    return ok;
}

bool BulkInsert::insertDriver(const QList<QStringList>& rows, qsizetype from, qsizetype count)
{
    Prepared& p = *m_prepared;
    if (!p.query) {
        p.query = std::make_unique<QSqlQuery>(m_data.database());
        p.query->setForwardOnly(true);
    }
    if (p.rows != count) {
        p.rows = 0;
        if (!p.query->prepare(valuesSql(count))) {
            m_error = p.query->lastError().text();
            m_errorCode = p.query->lastError().nativeErrorCode();
            return false;
        }
        p.rows = count;
    }
    int at = 0;
    for (qsizetype r = from; r < from + count; ++r)
        for (qsizetype c = 0; c < m_columns.size(); ++c) {
            const QString value = rows.at(r).value(c);
            p.query->bindValue(at++, value.isNull() ? QVariant(QMetaType::fromType<QString>())
                                                    : QVariant(value));
        }
    if (p.query->exec())
        return true;
    m_error = p.query->lastError().text();
    m_errorCode = p.query->lastError().nativeErrorCode();
    return false;
}

} // namespace markora
