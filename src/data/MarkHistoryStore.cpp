#include "data/MarkHistoryStore.h"

#include "core/BulkInsert.h"
#include "core/SqlStatement.h"
#include "core/Tdata.h"
#include "data/PupilStore.h"

#include <QSysInfo>

namespace markora {

namespace {

// A stored text, or a null QString for none.
QString textOf(const QVariant& value)
{
    return value.isNull() ? QString() : value.toString();
}

bool same(const QVariant& a, const QVariant& b)
{
    return a.isNull() == b.isNull() && (a.isNull() || a.toString() == b.toString());
}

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

bool MarkHistoryStore::record(Tdata& data, const QString& login, const QString& test,
                              MarkChangeAction action, const QList<MarkChange>& changes,
                              QString* error)
{
    if (!data.inTransaction()) {
        if (error)
            *error = QStringLiteral("no transaction");
        return false;
    }
    const bool server = data.dialect().isPostgres();
    const QString host = workstation();
    const QString word = actionWord(action);
    // The workstation's clock on the embedded database; the server's default elsewhere.
    const QString now =
        QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    QList<QStringList> rows;
    rows.reserve(changes.size());
    for (const MarkChange& c : changes) {
        if (same(c.oldMark, c.newMark) && same(c.oldGrade, c.newGrade))
            continue;
        QStringList row;
        if (!server)
            row << now;
        row << login << host << test << QString::number(c.pupilId) << c.code << textOf(c.oldMark)
            << textOf(c.oldGrade) << textOf(c.newMark) << textOf(c.newGrade) << word;
        rows << std::move(row);
    }
    if (rows.isEmpty())
        return true;
    QStringList columns;
    if (!server)
        columns << masa();
    columns << namaLogin() << stesen() << namaUjian() << idMurid() << kodMp() << markahLama()
            << gredLama() << markahBaru() << gredBaru() << tindakan();
    BulkInsert insert(data, table(), columns);
    const qsizetype block = server ? rows.size() : qsizetype(insert.maxRowsPerStatement());
    for (qsizetype from = 0; from < rows.size(); from += block) {
        if (!insert.insert(rows, from, qMin(block, rows.size() - from))) {
            if (error)
                *error = insert.error();
            return false;
        }
    }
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
