/*
 * Reads one subject's mark and grade for a list of row IDs by whichever of three routes the
 * connection offers: libpq, the SQLite C interface, or the general SQL layer. The routes share the
 * start of the select, so its column order (ID, IDMurid, mark, grade) is what the column numbers 0
 * to 3 stand for in each. A failure part way drops the rows gathered so far and gives nullopt, so
 * a caller does not mistake a partial read for rows that are not there.
 */
#include "data/StoredSubjectMarks.h"

#include "core/EngineHandles.h"
#include "core/SqlNames.h"
#include "core/SqlStatement.h"
#include "core/Tdata.h"

#include <libpq-fe.h>
#include <sqlite3.h>

namespace markora {

namespace {

// Gives a QVariant holding a string even for an empty text, which keeps it apart from the null
// QVariant left in place for an SQL null.
QVariant textOf(const char* text, int size)
{
    return QVariant(QString::fromUtf8(text, size));
}

// IDs within every engine's limit of bound values, for the statements with a list of them.
constexpr int idBlock = 500;

} // namespace

std::optional<std::vector<StoredSubjectMark>> readStoredSubjectMarks(Tdata& data,
                                                                     const QString& test,
                                                                     const QString& code,
                                                                     const QList<qint64>& ids)
{
    // Table and column names cannot be bound as values, so both inputs are checked before they
    // become part of the statement text.
    const std::optional<QString> table = SqlNames::testTable(data.dialect(), test);
    if (!table || !SqlNames::isSubjectCode(code))
        return std::nullopt;
    const QString head = QStringLiteral("select ID, IDMurid, ") + SqlNames::markColumn(code) +
                         QStringLiteral(", ") + SqlNames::gradeColumn(code) +
                         QStringLiteral(" from ") + *table + QStringLiteral(" where ID ");
    std::vector<StoredSubjectMark> out;
    out.reserve(size_t(ids.size()));
    // Comes after the name checks: a bad test name or code gives nullopt even with no IDs. It also
    // spares the SQLite and general routes an empty "in ()" list.
    if (ids.isEmpty())
        return out;

    if (pg_conn* conn = EngineHandles::idleServer(data)) {
        const QByteArray sql = EngineHandles::numberedPlaceholders(
            head + QStringLiteral("= any(cast(? as bigint[]))"));
        // Builds a PostgreSQL array literal, so any number of IDs takes a single parameter: 3 and
        // 7 become "{3,7}".
        QByteArray list = "{";
        for (qsizetype i = 0; i < ids.size(); ++i) {
            if (i)
                list += ',';
            list += QByteArray::number(ids.at(i));
        }
        list += '}';
        const char* values[] = {list.constData()};
        // The null arrays leave the parameter type to the cast in the statement and send the value
        // as text; the last 0 asks for text results, which is why the IDs are parsed below.
        EngineHandles::PgResult r{
            PQexecParams(conn, sql.constData(), 1, nullptr, values, nullptr, nullptr, 0)};
        if (!r.tuplesOk() || PQnfields(r.result) != 4)
            return std::nullopt;
        const int n = PQntuples(r.result);
        for (int row = 0; row < n; ++row) {
            // A row without a readable ID cannot be matched to a request, so it fails the whole
            // read. A null pupil just stays 0.
            if (PQgetisnull(r.result, row, 0))
                return std::nullopt;
            StoredSubjectMark m;
            bool ok = false;
            m.id = QByteArray(PQgetvalue(r.result, row, 0)).toLongLong(&ok);
            if (!ok)
                return std::nullopt;
            if (!PQgetisnull(r.result, row, 1))
                m.pupilId = QByteArray(PQgetvalue(r.result, row, 1)).toLongLong();
            for (int c = 2; c < 4; ++c)
                if (!PQgetisnull(r.result, row, c))
                    (c == 2 ? m.mark : m.grade) =
                        textOf(PQgetvalue(r.result, row, c), PQgetlength(r.result, row, c));
            out.push_back(std::move(m));
        }
        return out;
    }

    if (sqlite3* db = EngineHandles::embedded(data)) {
        EngineHandles::LiteStatement read;
        int preparedFor = 0;
        for (qsizetype from = 0; from < ids.size(); from += idBlock) {
            const int n = int(qMin<qsizetype>(idBlock, ids.size() - from));
            // The statement is prepared again only when the number of placeholders changes: 1200
            // IDs run as 500, 500 and 200 with two prepares. An ID repeated in another block gives
            // its row again.
            if (n != preparedFor) {
                if (!read.prepare(db, head + QStringLiteral("in (") +
                                          SqlStatement::placeholders(n) + QLatin1Char(')')))
                    return std::nullopt;
                preparedFor = n;
            }
            bool bound = true;
            // SQLite numbers parameters from 1, while result columns count from 0.
            for (int i = 0; i < n; ++i)
                bound =
                    bound && sqlite3_bind_int64(read.stmt, i + 1, ids.at(from + i)) == SQLITE_OK;
            if (!bound)
                return std::nullopt;
            int rc;
            while ((rc = sqlite3_step(read.stmt)) == SQLITE_ROW) {
                StoredSubjectMark m;
                m.id = sqlite3_column_int64(read.stmt, 0);
                // SQLite gives 0 for a null here, so no null test is needed.
                m.pupilId = sqlite3_column_int64(read.stmt, 1);
                for (int c = 2; c < 4; ++c)
                    if (sqlite3_column_type(read.stmt, c) != SQLITE_NULL)
                        (c == 2 ? m.mark : m.grade) =
                            textOf(reinterpret_cast<const char*>(sqlite3_column_text(read.stmt, c)),
                                   sqlite3_column_bytes(read.stmt, c));
                out.push_back(std::move(m));
            }
            // A stepped statement must be reset before new values can be bound for the next block.
            // The outcome of the last step is already in rc, so it can be judged afterwards.
            sqlite3_reset(read.stmt);
            sqlite3_clear_bindings(read.stmt);
            if (rc != SQLITE_DONE)
                return std::nullopt;
        }
        return out;
    }

    // Any other driver: bound IDs through it.
    for (qsizetype from = 0; from < ids.size(); from += idBlock) {
        const int n = int(qMin<qsizetype>(idBlock, ids.size() - from));
        QVariantList values;
        for (int i = 0; i < n; ++i)
            values << ids.at(from + i);
        const SqlResult r = SqlStatement::select(
            data, head + QStringLiteral("in (") + SqlStatement::placeholders(n) + QLatin1Char(')'),
            values);
        if (!r)
            return std::nullopt;
        for (int row = 0; row < r.rows.rowCount(); ++row) {
            StoredSubjectMark m;
            // A null QVariant converts to 0, which keeps pupilId the same as on the other routes.
            m.id = r.rows.value(row, 0).toLongLong();
            m.pupilId = r.rows.value(row, 1).toLongLong();
            if (!r.rows.value(row, 2).isNull())
                m.mark = r.rows.value(row, 2).toString();
            if (!r.rows.value(row, 3).isNull())
                m.grade = r.rows.value(row, 3).toString();
            out.push_back(std::move(m));
        }
    }
    return out;
}

} // namespace markora
