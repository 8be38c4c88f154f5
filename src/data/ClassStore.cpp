/*
 * Reads and adds school classes, and supplies SQL pieces that join classes to the pupil register.
 * The reading queries take an optional filter with its bound value, and their rows pass through
 * classesOf(), which finds fields by name; the selected columns must therefore keep the names this
 * class defines. joinOfPupils(), nameAs() and withRowsInSql() run nothing and return SQL text for
 * a caller's statement.
 */
#include "data/ClassStore.h"

#include "core/SqlStatement.h"
#include "core/Tdata.h"
#include "data/PupilStore.h"

namespace markora {

namespace {

QList<SchoolClass> classesOf(const DataSet& rows)
{
    QList<SchoolClass> classes;
    // withPupils() selects no id column, so its classes carry a null id; all() selects one and
    // fills it in.
    for (int row = 0; row < rows.rowCount(); ++row)
        classes << SchoolClass{
            rows.hasField(ClassStore::id()) ? rows.value(row, ClassStore::id()) : QVariant(),
            rows.text(row, ClassStore::kod()), rows.text(row, ClassStore::nama())};
    return classes;
}

} // namespace

Result<QList<SchoolClass>> ClassStore::all(Tdata& data, const std::optional<QString>& darjah)
{
    QString sql = QStringLiteral("select ") + id() + QStringLiteral(", ") + kod() +
                  QStringLiteral(", ") + nama() + QStringLiteral(" from ") + table();
    QVariantList values;
    if (darjah) {
        // Condition and value are added together: without darjah there is no placeholder and the
        // value list stays empty.
        sql += QStringLiteral(" where ") + data.dialect().firstChar(kod()) + QStringLiteral(" = ?");
        values << *darjah;
    }
    sql += QStringLiteral(" order by ") + kod();
    const SqlResult r = SqlStatement::select(data, sql, values);
    if (!r)
        return Error{readFailedMessage(), r.error};
    return classesOf(r.rows);
}

Result<QStringList> ClassStore::codes(Tdata& data, const std::optional<QString>& darjah)
{
    const Result<QList<SchoolClass>> classes = all(data, darjah);
    if (!classes)
        return classes.error();
    QStringList out;
    // Classes with an empty code are left out, so this list can be shorter than that of all().
    for (const SchoolClass& c : *classes)
        if (!c.kod.isEmpty())
            out << c.kod;
    return out;
}

Result<QList<SchoolClass>> ClassStore::withPupils(Tdata& data,
                                                  const std::optional<QString>& classCode,
                                                  const std::optional<QString>& darjah)
{
    // A question about classes, so it is asked here; the pupils' side of the join takes its
    // names from the pupil register's store.
    const QString code = table() + QLatin1Char('.') + kod();
    const QString pupilClass = PupilStore::table() + QLatin1Char('.') + PupilStore::kelas();
    // The join yields one row per pupil, so without distinct a class of 30 pupils would appear 30
    // times. The aliases restore the plain field names that classesOf() looks up.
    QString sql = QStringLiteral("select distinct ") + code + QStringLiteral(" as ") + kod() +
                  QStringLiteral(", ") + table() + QLatin1Char('.') + nama() +
                  QStringLiteral(" as ") + nama() + QStringLiteral(" from ") + PupilStore::table() +
                  QStringLiteral(" inner join ") + table() + QStringLiteral(" on ") + pupilClass +
                  QStringLiteral(" = ") + code;
    QVariantList values;
    // classCode wins: when both filters are given, darjah is ignored.
    if (classCode) {
        sql += QStringLiteral(" where ") + code + QStringLiteral(" = ?");
        values << *classCode;
    } else if (darjah) {
        sql += QStringLiteral(" where ") + data.dialect().firstChar(code) + QStringLiteral(" = ?");
        values << *darjah;
    }
    sql += QStringLiteral(" order by ") + code;
    const SqlResult r = SqlStatement::select(data, sql, values);
    if (!r)
        return Error{readFailedMessage(), r.error};
    return classesOf(r.rows);
}

std::optional<qint64> ClassStore::count(Tdata& data, QString* error)
{
    return SqlStatement::number(data, QStringLiteral("select count(*) from ") + table(), {}, error);
}

SqlResult ClassStore::insert(Tdata& data, const SchoolClass& schoolClass)
{
    // id is not written, and the SqlResult goes back as it is, so the caller tests it and words
    // the message.
    return SqlStatement::exec(data,
                              QStringLiteral("insert into ") + table() + QStringLiteral(" (") +
                                  kod() + QStringLiteral(", ") + nama() +
                                  QStringLiteral(") values (?, ?)"),
                              {schoolClass.kod, schoolClass.nama});
}

QString ClassStore::joinOfPupils()
{
    // Starts with a space and expects the pupil table in the from clause already. As an inner join
    // it drops pupils whose class code has no row in this table.
    return QStringLiteral(" inner join ") + table() + QStringLiteral(" on ") +
           PupilStore::column(PupilStore::Field::Kelas) + QStringLiteral(" = ") + table() +
           QLatin1Char('.') + kod();
}

QString ClassStore::nameAs(const QString& alias)
{
    return table() + QLatin1Char('.') + nama() + QStringLiteral(" as ") + alias;
}

QString ClassStore::withRowsInSql(const QString& testTable)
{
    // testTable goes into the SQL as given, so the caller must pass it in the form the engine
    // accepts.
    const QString kelas = PupilStore::column(PupilStore::Field::Kelas);
    return QStringLiteral("select distinct ") + kelas + QStringLiteral(" as ") + kod() +
           QStringLiteral(", ") + nameAs(nama()) + QStringLiteral(" from ") + PupilStore::table() +
           joinOfPupils() + QStringLiteral(" where ") + PupilStore::column(PupilStore::Field::Id) +
           QStringLiteral(" in (select IDMurid from ") + testTable + QStringLiteral(") order by ") +
           kelas;
}

} // namespace markora
