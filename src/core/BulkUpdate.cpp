#include "core/BulkUpdate.h"

#include "core/EngineHandles.h"
#include "core/Tdata.h"

#include <QSqlError>
#include <QSqlQuery>

#include <libpq-fe.h>
#include <sqlite3.h>

namespace markora {

namespace {

QString sqlType(BulkUpdate::Type type)
{
    switch (type) {
    case BulkUpdate::Type::Integer:
        return QStringLiteral("integer");
    case BulkUpdate::Type::Fraction:
        return QStringLiteral("double precision");
    case BulkUpdate::Type::Text:
        break;
    }
    return QStringLiteral("text");
}

} // namespace

struct BulkUpdate::Prepared
{
    explicit Prepared(Tdata& data) : query(data.database()) {}
    QSqlQuery query;
    EngineHandles::LiteStatement lite; // on SQLite, in place of the query
    int rows = 0;                      // the block size it was prepared for
};

BulkUpdate::BulkUpdate(Tdata& data, const QString& table, const QList<Column>& columns)
    : m_data(data), m_table(table), m_columns(columns)
{
}

BulkUpdate::~BulkUpdate() = default;

void BulkUpdate::reserve(int rows)
{
    m_ids.reserve(m_ids.size() + size_t(qMax(rows, 0)));
    m_cells.reserve(m_cells.size() + size_t(qMax(rows, 0)) * size_t(m_columns.size()));
}

void BulkUpdate::addRow(qint64 id)
{
    m_ids.push_back(id);
}

void BulkUpdate::addNull()
{
    m_cells.push_back(Cell());
}

void BulkUpdate::addInteger(qint64 value)
{
    Cell c;
    c.kind = Cell::Kind::Integer;
    c.integer = value;
    m_cells.push_back(c);
}

void BulkUpdate::addFraction(double value)
{
    Cell c;
    c.kind = Cell::Kind::Fraction;
    c.fraction = value;
    m_cells.push_back(c);
}

void BulkUpdate::addText(QByteArrayView text)
{
    Cell c;
    c.kind = Cell::Kind::Text;
    c.text.offset = quint32(m_bytes.size());
    c.text.size = quint32(text.size());
    m_bytes.append(text.data(), text.size());
    m_cells.push_back(c);
}

void BulkUpdate::clear()
{
    m_ids.clear();
    m_cells.clear();
    m_bytes.clear();
}

bool BulkUpdate::failed(const QString& why)
{
    m_error = why.isEmpty() ? QStringLiteral("write failed") : why;
    clear();
    return false;
}

bool BulkUpdate::write()
{
    m_error.clear();
    if (m_ids.empty())
        return true;
    if (m_columns.isEmpty() || m_cells.size() != m_ids.size() * size_t(m_columns.size()))
        return failed(QStringLiteral("row without a value for every column"));
    bool ok;
    if (EngineHandles::idleServer(m_data))
        ok = writeServer();
    else if (EngineHandles::embedded(m_data))
        ok = writeEmbedded();
    else
        ok = writeDriver();
    if (ok)
        clear();
    return ok;
}

QString BulkUpdate::assignments() const
{
    QStringList sets;
    for (int c = 0; c < m_columns.size(); ++c) {
        const QString& name = m_columns[c].name;
        const QString value = QStringLiteral("v.n") + QString::number(c + 1);
        // The stored value is named with its table: the derived table's names may be the
        // table's own column names too.
        sets << (m_columns[c].keepOnNull
                     ? name + QStringLiteral(" = coalesce(") + value + QStringLiteral(", ") +
                           m_table + QLatin1Char('.') + name + QLatin1Char(')')
                     : name + QStringLiteral(" = ") + value);
    }
    return sets.join(QStringLiteral(", "));
}

QString BulkUpdate::valuesStatement(bool casts) const
{
    QStringList names{QStringLiteral("k")}, one;
    one << (casts ? QStringLiteral("cast(? as bigint)") : QStringLiteral("?"));
    for (int c = 0; c < m_columns.size(); ++c) {
        names << QStringLiteral("n") + QString::number(c + 1);
        one << (casts ? QStringLiteral("cast(? as ") + sqlType(m_columns[c].type) + QLatin1Char(')')
                      : QStringLiteral("?"));
    }
    const QString tuple = QLatin1Char('(') + one.join(QStringLiteral(", ")) + QLatin1Char(')');
    QStringList all;
    all.reserve(qsizetype(m_ids.size()));
    for (size_t r = 0; r < m_ids.size(); ++r)
        all << tuple;
    return QStringLiteral("with v(") + names.join(QStringLiteral(", ")) +
           QStringLiteral(") as (values ") + all.join(QStringLiteral(", ")) +
           QStringLiteral(") update ") + m_table + QStringLiteral(" set ") + assignments() +
           QStringLiteral(" from v where ") + m_table + QStringLiteral(".ID = v.k");
}

bool BulkUpdate::writeServer()
{
    PGconn* conn = EngineHandles::idleServer(m_data);
    QStringList arrays{QStringLiteral("cast(? as bigint[])")}, names{QStringLiteral("k")};
    for (int c = 0; c < m_columns.size(); ++c) {
        arrays << QStringLiteral("cast(? as ") + sqlType(m_columns[c].type) + QStringLiteral("[])");
        names << QStringLiteral("n") + QString::number(c + 1);
    }
    const QByteArray sql = EngineHandles::numberedPlaceholders(
        QStringLiteral("update ") + m_table + QStringLiteral(" set ") + assignments() +
        QStringLiteral(" from unnest(") + arrays.join(QStringLiteral(", ")) +
        QStringLiteral(") as v(") + names.join(QStringLiteral(", ")) + QStringLiteral(") where ") +
        m_table + QStringLiteral(".ID = v.k"));
    const size_t rows = m_ids.size();
    const size_t perRow = size_t(m_columns.size());
    std::vector<QByteArray> literals(perRow + 1);
    for (QByteArray& l : literals) {
        l.reserve(qsizetype(rows) * 6 + 2);
        l += '{';
    }
    for (size_t r = 0; r < rows; ++r) {
        const char* separator = r == 0 ? "" : ",";
        (literals[0] += separator) += QByteArray::number(m_ids[r]);
        for (size_t c = 0; c < perRow; ++c) {
            QByteArray& out = literals[c + 1];
            out += separator;
            const Cell& cell = m_cells[r * perRow + c];
            switch (cell.kind) {
            case Cell::Kind::Null:
                out += "NULL";
                break;
            case Cell::Kind::Integer:
                out += QByteArray::number(cell.integer);
                break;
            case Cell::Kind::Fraction:
                out += QByteArray::number(cell.fraction, 'g', 17);
                break;
            case Cell::Kind::Text:
                EngineHandles::appendArrayElement(out, m_bytes.constData() + cell.text.offset,
                                                  int(cell.text.size));
                break;
            }
        }
    }
    std::vector<const char*> values;
    for (QByteArray& l : literals) {
        l += '}';
        values.push_back(l.constData());
    }
    EngineHandles::PgResult r{PQexecParams(conn, sql.constData(), int(values.size()), nullptr,
                                           values.data(), nullptr, nullptr, 0)};
    if (!r.commandOk())
        return failed(r.error());
    return true;
}

bool BulkUpdate::writeEmbedded()
{
    sqlite3* db = EngineHandles::embedded(m_data);
    const int rows = int(m_ids.size());
    if (!m_prepared || m_prepared->rows != rows || !m_prepared->lite.stmt) {
        m_prepared = std::make_unique<Prepared>(m_data);
        m_prepared->rows = rows;
        if (!m_prepared->lite.prepare(db, valuesStatement(false))) {
            m_prepared.reset();
            return failed(QString::fromUtf8(sqlite3_errmsg(db)));
        }
    }
    sqlite3_stmt* stmt = m_prepared->lite.stmt;
    const size_t perRow = size_t(m_columns.size());
    int at = 1;
    bool bound = true;
    // The texts are bound in place from the block's buffer, which outlives the execution.
    for (size_t r = 0; r < m_ids.size(); ++r) {
        bound = bound && sqlite3_bind_int64(stmt, at++, m_ids[r]) == SQLITE_OK;
        for (size_t c = 0; c < perRow; ++c) {
            const Cell& cell = m_cells[r * perRow + c];
            int rc = SQLITE_OK;
            switch (cell.kind) {
            case Cell::Kind::Null:
                rc = sqlite3_bind_null(stmt, at);
                break;
            case Cell::Kind::Integer:
                rc = sqlite3_bind_int64(stmt, at, cell.integer);
                break;
            case Cell::Kind::Fraction:
                rc = sqlite3_bind_double(stmt, at, cell.fraction);
                break;
            case Cell::Kind::Text:
                rc = sqlite3_bind_text(stmt, at, m_bytes.constData() + cell.text.offset,
                                       int(cell.text.size), SQLITE_STATIC);
                break;
            }
            bound = bound && rc == SQLITE_OK;
            ++at;
        }
    }
    const bool ok = bound && sqlite3_step(stmt) == SQLITE_DONE;
    const QString why = ok ? QString() : QString::fromUtf8(sqlite3_errmsg(db));
    // Reset at once: a statement left running would hold up the commit.
    sqlite3_reset(stmt);
    sqlite3_clear_bindings(stmt);
    return ok || failed(why);
}

bool BulkUpdate::writeDriver()
{
    const int rows = int(m_ids.size());
    if (!m_prepared || m_prepared->rows != rows) {
        m_prepared.reset(); // the server frees a statement before the next is prepared
        m_prepared = std::make_unique<Prepared>(m_data);
        m_prepared->rows = rows;
        if (!m_prepared->query.prepare(valuesStatement(true))) {
            const QString why = m_prepared->query.lastError().text();
            m_prepared.reset();
            return failed(why);
        }
    }
    QSqlQuery& q = m_prepared->query;
    const size_t perRow = size_t(m_columns.size());
    int at = 0;
    for (size_t r = 0; r < m_ids.size(); ++r) {
        q.bindValue(at++, m_ids[r]);
        for (size_t c = 0; c < perRow; ++c) {
            const Cell& cell = m_cells[r * perRow + c];
            const Type type = m_columns[int(c)].type;
            switch (cell.kind) {
            case Cell::Kind::Null:
                q.bindValue(at++, QVariant(type == Type::Text       ? QMetaType::fromType<QString>()
                                           : type == Type::Fraction ? QMetaType::fromType<double>()
                                                                    : QMetaType::fromType<int>()));
                break;
            case Cell::Kind::Integer:
                q.bindValue(at++, cell.integer);
                break;
            case Cell::Kind::Fraction:
                q.bindValue(at++, cell.fraction);
                break;
            case Cell::Kind::Text:
                q.bindValue(at++, QString::fromUtf8(m_bytes.constData() + cell.text.offset,
                                                    cell.text.size));
                break;
            }
        }
    }
    if (!q.exec())
        return failed(q.lastError().text());
    return true;
}

} // namespace markora
