#include "data/MarkHistoryStore.h"

#include "core/BulkInsert.h"
#include "core/EngineHandles.h"
#include "core/SqlStatement.h"
#include "core/Tdata.h"
#include "data/PupilStore.h"

#include <QSysInfo>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <vector>

namespace markora {

namespace {

QVariant nullable(const QVariant& value)
{
    return value.isNull() ? QVariant() : QVariant(value.toString());
}

} // namespace

QString MarkHistoryStore::actionWord(MarkChangeAction action)
{
    switch (action) {
    case MarkChangeAction::Grid:
        return QStringLiteral("Grid");
    case MarkChangeAction::PupilWindow:
        return QStringLiteral("Murid");
    case MarkChangeAction::GradeWindow:
        return QStringLiteral("Gred");
    case MarkChangeAction::Import:
        return QStringLiteral("Import");
    case MarkChangeAction::Delete:
        return QStringLiteral("Hapus");
    case MarkChangeAction::Regrade:
        return QStringLiteral("GredSemula");
    case MarkChangeAction::RowDeletion:
        return QStringLiteral("HapusBaris");
    case MarkChangeAction::SubjectRemoval:
        return QStringLiteral("HapusMP");
    }
    return {};
}

QString MarkHistoryStore::workstation()
{
    return QSysInfo::machineHostName().left(workstationLength);
}

void MarkChangeRows::reserve(qsizetype rows)
{
    m_pupils.reserve(size_t(rows));
    m_offsets.reserve(size_t(rows) * fields);
    m_sizes.reserve(size_t(rows) * fields);
}

void MarkChangeRows::add(qint64 pupilId, QByteArrayView code, StoredText oldMark,
                         StoredText oldGrade, StoredText newMark, StoredText newGrade)
{
    if (oldMark == newMark && oldGrade == newGrade)
        return;
    m_pupils.push_back(pupilId);
    const StoredText texts[fields] = {StoredText(code), oldMark, oldGrade, newMark, newGrade};
    for (const StoredText& t : texts) {
        m_offsets.push_back(qint32(m_bytes.size()));
        m_sizes.push_back(t.isNull() ? -1 : qint32(t.bytes().size()));
        m_bytes.append(t.bytes());
    }
}

void MarkChangeRows::add(const MarkChange& change)
{
    QByteArray keep[4];
    const QByteArray code = change.code.toUtf8();
    add(change.pupilId, code, StoredText::fromVariant(change.oldMark, keep[0]),
        StoredText::fromVariant(change.oldGrade, keep[1]),
        StoredText::fromVariant(change.newMark, keep[2]),
        StoredText::fromVariant(change.newGrade, keep[3]));
}

StoredText MarkChangeRows::text(qsizetype row, int field) const
{
    const size_t i = size_t(row) * fields + size_t(field);
    return m_sizes[i] < 0
               ? StoredText()
               : StoredText(QByteArrayView(m_bytes.constData() + m_offsets[i], m_sizes[i]));
}

bool MarkHistoryStore::record(Tdata& data, const QString& login, const QString& test,
                              MarkChangeAction action, const QList<MarkChange>& changes,
                              QString* error)
{
    MarkChangeRows rows;
    rows.reserve(changes.size());
    for (const MarkChange& c : changes)
        rows.add(c);
    return record(data, login, test, action, rows, error);
}

namespace {

// The columns every row of one call shares, then the columns of each change, in the order of
// MarkChangeRows' fields after the pupil.
QStringList sharedColumns(bool withTime)
{
    QStringList columns;
    if (withTime)
        columns << MarkHistoryStore::masa();
    columns << MarkHistoryStore::namaLogin() << MarkHistoryStore::stesen()
            << MarkHistoryStore::namaUjian() << MarkHistoryStore::tindakan();
    return columns;
}

QStringList changeColumns()
{
    return {MarkHistoryStore::idMurid(),    MarkHistoryStore::kodMp(),
            MarkHistoryStore::markahLama(), MarkHistoryStore::gredLama(),
            MarkHistoryStore::markahBaru(), MarkHistoryStore::gredBaru()};
}

bool fail(QString* error, const QString& text)
{
    if (error)
        *error = text.isEmpty() ? QStringLiteral("write failed") : text;
    return false;
}

// Every change in one statement: the shared values bound once, each column of the changes
// as one bound array.
bool recordOnServer(pg_conn* conn, const QStringList& shared, const MarkChangeRows& changes,
                    QString* error)
{
    const QStringList columns = changeColumns();
    QStringList select, arrays, names;
    for (int i = 0; i < shared.size(); ++i)
        select << QStringLiteral("cast(? as text)");
    arrays << QStringLiteral("cast(? as integer[])");
    for (int f = 0; f < MarkChangeRows::fields; ++f)
        arrays << QStringLiteral("cast(? as text[])");
    for (int c = 0; c < columns.size(); ++c) {
        names << QStringLiteral("c") + QString::number(c);
        select << QStringLiteral("v.c") + QString::number(c);
    }
    const QByteArray sql = EngineHandles::numberedPlaceholders(
        QStringLiteral("insert into ") + MarkHistoryStore::table() + QStringLiteral(" (") +
        (sharedColumns(false) + columns).join(QStringLiteral(", ")) + QStringLiteral(") select ") +
        select.join(QStringLiteral(", ")) + QStringLiteral(" from unnest(") +
        arrays.join(QStringLiteral(", ")) + QStringLiteral(") as v(") +
        names.join(QStringLiteral(", ")) + QLatin1Char(')'));
    std::vector<QByteArray> params;
    for (const QString& value : shared)
        params.push_back(value.toUtf8());
    const qsizetype n = changes.size();
    QByteArray ids;
    ids.reserve(n * 8 + 2);
    ids += '{';
    for (qsizetype r = 0; r < n; ++r) {
        if (r)
            ids += ',';
        ids += QByteArray::number(changes.pupilId(r));
    }
    ids += '}';
    params.push_back(std::move(ids));
    for (int f = 0; f < MarkChangeRows::fields; ++f) {
        QByteArray out;
        out.reserve(n * 5 + 2);
        out += '{';
        for (qsizetype r = 0; r < n; ++r) {
            if (r)
                out += ',';
            const StoredText t = changes.text(r, f);
            EngineHandles::appendArrayElement(out, t.bytes().data(),
                                              t.isNull() ? -1 : int(t.bytes().size()));
        }
        out += '}';
        params.push_back(std::move(out));
    }
    std::vector<const char*> values;
    for (const QByteArray& p : params)
        values.push_back(p.constData());
    EngineHandles::PgResult r{PQexecParams(conn, sql.constData(), int(values.size()), nullptr,
                                           values.data(), nullptr, nullptr, 0)};
    return r.commandOk() || fail(error, r.error());
}

// Blocks of rows, each a VALUES list of the changes' columns under the shared values, which
// are bound once per statement (?1 to ?N); the statement prepared once per block size.
bool recordEmbedded(sqlite3* db, const QStringList& shared, const MarkChangeRows& changes,
                    QString* error)
{
    const int perRow = int(changeColumns().size());
    const int block = qMax(1, (32766 - int(shared.size())) / perRow);
    QStringList select;
    for (int i = 0; i < shared.size(); ++i)
        select << QLatin1Char('?') + QString::number(i + 1);
    for (int c = 0; c < perRow; ++c)
        select << QStringLiteral("column") + QString::number(c + 1);
    const QString head = QStringLiteral("insert into ") + MarkHistoryStore::table() +
                         QStringLiteral(" (") +
                         (sharedColumns(true) + changeColumns()).join(QStringLiteral(", ")) +
                         QStringLiteral(") select ") + select.join(QStringLiteral(", ")) +
                         QStringLiteral(" from (values ");
    QString tuple = QStringLiteral("(?");
    for (int c = 1; c < perRow; ++c)
        tuple += QStringLiteral(",?");
    tuple += QLatin1Char(')');
    std::vector<QByteArray> sharedTexts;
    for (const QString& value : shared)
        sharedTexts.push_back(value.toUtf8());

    EngineHandles::LiteStatement statement;
    qsizetype preparedFor = 0;
    for (qsizetype from = 0; from < changes.size(); from += block) {
        const qsizetype rows = qMin<qsizetype>(block, changes.size() - from);
        if (rows != preparedFor) {
            QString sql = head;
            sql.reserve(head.size() + rows * (tuple.size() + 1) + 1);
            for (qsizetype r = 0; r < rows; ++r) {
                if (r)
                    sql += QLatin1Char(',');
                sql += tuple;
            }
            sql += QLatin1Char(')');
            if (!statement.prepare(db, sql))
                return fail(error, QString::fromUtf8(sqlite3_errmsg(db)));
            preparedFor = rows;
        }
        sqlite3_stmt* stmt = statement.stmt;
        bool bound = true;
        int at = 1;
        for (const QByteArray& text : sharedTexts)
            bound = bound && sqlite3_bind_text(stmt, at++, text.constData(), int(text.size()),
                                               SQLITE_STATIC) == SQLITE_OK;
        for (qsizetype r = from; r < from + rows; ++r) {
            bound = bound && sqlite3_bind_int64(stmt, at++, changes.pupilId(r)) == SQLITE_OK;
            for (int f = 0; f < MarkChangeRows::fields; ++f, ++at) {
                // The texts live in `changes`, which outlives the execution.
                const StoredText t = changes.text(r, f);
                bound = bound && (t.isNull() ? sqlite3_bind_null(stmt, at)
                                             : sqlite3_bind_text(stmt, at, t.bytes().data(),
                                                                 int(t.bytes().size()),
                                                                 SQLITE_STATIC)) == SQLITE_OK;
            }
        }
        const bool ok = bound && sqlite3_step(stmt) == SQLITE_DONE;
        const QString text = ok ? QString() : QString::fromUtf8(sqlite3_errmsg(db));
        // Reset at once: a statement left running would hold up the commit.
        sqlite3_reset(stmt);
        sqlite3_clear_bindings(stmt);
        if (!ok)
            return fail(error, text);
    }
    return true;
}

} // namespace

bool MarkHistoryStore::record(Tdata& data, const QString& login, const QString& test,
                              MarkChangeAction action, const MarkChangeRows& changes,
                              QString* error)
{
    if (!data.inTransaction())
        return fail(error, QStringLiteral("no transaction"));
    if (changes.isEmpty())
        return true;
    const bool server = data.dialect().isPostgres();
    // The workstation's clock on the embedded database; the server's default elsewhere.
    QStringList shared;
    if (!server)
        shared << QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    shared << login << workstation() << test << actionWord(action);
    if (pg_conn* conn = EngineHandles::idleServer(data))
        return recordOnServer(conn, shared, changes, error);
    if (sqlite3* db = EngineHandles::embedded(data))
        return recordEmbedded(db, shared, changes, error);

    // Any other driver: the rows as texts, many to a statement.
    QList<QStringList> rows;
    rows.reserve(changes.size());
    for (qsizetype r = 0; r < changes.size(); ++r) {
        QStringList row = shared;
        row << QString::number(changes.pupilId(r));
        for (int f = 0; f < MarkChangeRows::fields; ++f) {
            const StoredText t = changes.text(r, f);
            row << (t.isNull() ? QString() : QString::fromUtf8(t.bytes()));
        }
        rows << std::move(row);
    }
    BulkInsert insert(data, table(), sharedColumns(!server) + changeColumns());
    const qsizetype block = server ? rows.size() : qsizetype(insert.maxRowsPerStatement());
    for (qsizetype from = 0; from < rows.size(); from += block)
        if (!insert.insert(rows, from, qMin(block, rows.size() - from)))
            return fail(error, insert.error());
    return true;
}

std::optional<QList<MarkHistoryEntry>>
MarkHistoryStore::read(Tdata& data, const MarkHistoryQuery& query, QString* error)
{
    const QString h = table();
    const QString m = PupilStore::table();
    QString sql = QStringLiteral("select ") + h + QLatin1Char('.') + masa() + QStringLiteral(", ") +
                  h + QLatin1Char('.') + namaLogin() + QStringLiteral(", ") + h + QLatin1Char('.') +
                  stesen() + QStringLiteral(", ") + h + QLatin1Char('.') + namaUjian() +
                  QStringLiteral(", ") + h + QLatin1Char('.') + idMurid() + QStringLiteral(", ") +
                  m + QLatin1Char('.') + PupilStore::namaMurid() + QStringLiteral(", ") + m +
                  QLatin1Char('.') + PupilStore::kelas() + QStringLiteral(", ") + h +
                  QLatin1Char('.') + kodMp() + QStringLiteral(", ") + h + QLatin1Char('.') +
                  markahLama() + QStringLiteral(", ") + h + QLatin1Char('.') + gredLama() +
                  QStringLiteral(", ") + h + QLatin1Char('.') + markahBaru() +
                  QStringLiteral(", ") + h + QLatin1Char('.') + gredBaru() + QStringLiteral(", ") +
                  h + QLatin1Char('.') + tindakan() + QStringLiteral(" from ") + h +
                  QStringLiteral(" left join ") + m + QStringLiteral(" on ") + m +
                  QLatin1Char('.') + PupilStore::id() + QStringLiteral(" = ") + h +
                  QLatin1Char('.') + idMurid() + QStringLiteral(" where lower(") + h +
                  QLatin1Char('.') + namaUjian() + QStringLiteral(") = lower(?)");
    QVariantList values{query.test};
    if (!query.classCodes.isEmpty()) {
        QStringList marks;
        for (const QString& code : query.classCodes) {
            marks << QStringLiteral("?");
            values << code;
        }
        sql += QStringLiteral(" and ") + m + QLatin1Char('.') + PupilStore::kelas() +
               QStringLiteral(" in (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    if (query.pupilId) {
        sql += QStringLiteral(" and ") + h + QLatin1Char('.') + idMurid() + QStringLiteral(" = ?");
        values << *query.pupilId;
    }
    if (query.since) {
        // Both engines compare the text "yyyy-MM-dd hh:mm:ss": as a time on the server, as a
        // text of the same form on SQLite.
        sql += QStringLiteral(" and ") + h + QLatin1Char('.') + masa() + QStringLiteral(" >= ?");
        values << query.since->toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00");
    }
    sql += QStringLiteral(" order by ") + h + QLatin1Char('.') + masa() +
           QStringLiteral(" desc, ") + h + QStringLiteral(".ID desc");
    const SqlResult r = SqlStatement::select(data, sql, values);
    if (!r) {
        if (error)
            *error = r.error;
        return std::nullopt;
    }
    QList<MarkHistoryEntry> out;
    out.reserve(r.rows.rowCount());
    for (int row = 0; row < r.rows.rowCount(); ++row) {
        const DataSet& s = r.rows;
        MarkHistoryEntry e;
        const QVariant when = s.value(row, masa());
        e.when =
            when.typeId() == QMetaType::QDateTime
                ? when.toDateTime()
                : QDateTime::fromString(when.toString(), QStringLiteral("yyyy-MM-dd HH:mm:ss"));
        e.login = s.text(row, namaLogin());
        e.workstation = s.text(row, stesen());
        e.test = s.text(row, namaUjian());
        e.pupilId = s.value(row, idMurid()).toLongLong();
        e.namaMurid = s.text(row, PupilStore::namaMurid());
        e.kelas = s.text(row, PupilStore::kelas());
        e.code = s.text(row, kodMp());
        e.oldMark = nullable(s.value(row, markahLama()));
        e.oldGrade = nullable(s.value(row, gredLama()));
        e.newMark = nullable(s.value(row, markahBaru()));
        e.newGrade = nullable(s.value(row, gredBaru()));
        e.action = s.text(row, tindakan());
        out << e;
    }
    return out;
}

std::optional<qint64> MarkHistoryStore::count(Tdata& data, const QString& test)
{
    return SqlStatement::number(data,
                                QStringLiteral("select count(*) from ") + table() +
                                    QStringLiteral(" where lower(") + namaUjian() +
                                    QStringLiteral(") = lower(?)"),
                                {test});
}

} // namespace markora
