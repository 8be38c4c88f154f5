/*
 * Builds the select statements behind the prints of one test and runs them, turning the rows into
 * typed lists or a raw DataSet. The usual path is that a builder ending in Sql checks the names
 * and writes the statement, bound() supplies the class codes, and readRows or readSet runs it and
 * turns a failure into an Error. A builder answers nullopt for a name that breaks its rule, and
 * the callers pass that on unopened, so the read helpers report it like a failed query. The row
 * lambdas read by position, so a select list and its lambda must change together. Nothing is kept
 * between calls.
 */
#include "data/ReportQueries.h"

#include "core/SqlNames.h"
#include "core/SqlStatement.h"
#include "core/Tdata.h"
#include "data/ClassStore.h"
#include "data/PupilStore.h"
#include "data/SubjectStore.h"
#include "data/TestRows.h"

#include <functional>

namespace markora {

namespace {

// Qualifies a column with its table. The joined tables may share column names, and an unqualified
// one would then be ambiguous to the database. Neither part is checked or quoted here, so callers
// must pass names that have already been through a rule or come from a store.
QString column(const QString& table, const QString& name)
{
    return table + QLatin1Char('.') + name;
}

// (t.BilA + t.BilB + ...), or nullopt when a name is not one of the result columns.
std::optional<QString> sumOf(const QString& table, const QStringList& columns)
{
    // With no columns the result would be "()", which is no SQL expression, so an empty list
    // counts as a broken name.
    if (columns.isEmpty())
        return std::nullopt;
    QStringList terms;
    for (const QString& c : columns) {
        // Column names cannot be bound as values and go into the statement as text, so a name
        // outside the fixed list stops the whole sum instead of being skipped.
        if (!SqlNames::resultColumns().contains(c))
            return std::nullopt;
        terms << column(table, c);
    }
    // The brackets keep the sum one expression wherever it is placed. SQL makes the sum null as
    // soon as one term is null, which is where the empty values of the distribution come from.
    return QLatin1Char('(') + terms.join(QStringLiteral(" + ")) + QLatin1Char(')');
}

// The joins of the single-failure reads: the failed subject's name and the class's name.
QString failureJoins(const QString& test)
{
    // Both are inner joins, so a pupil row without a matching subject or class drops out of the
    // result. The pupil row holds the class's code, and the class table is joined to reach its
    // name.
    const QString subjects = SubjectStore::table();
    const QString classes = ClassStore::table();
    return QStringLiteral(" inner join ") + subjects + QStringLiteral(" on ") +
           column(test, QStringLiteral("MPGagalSatu")) + QStringLiteral(" = ") +
           column(subjects, SubjectStore::kod()) + QStringLiteral(" inner join ") + classes +
           QStringLiteral(" on ") + column(PupilStore::table(), PupilStore::kelas()) +
           QStringLiteral(" = ") + column(classes, ClassStore::kod());
}

// The first three columns of both single-failure reads, in the order their lambdas expect: 0 class
// name, 1 subject code, 2 subject name. What a statement adds itself starts at position 3.
QString failureFields(const QString& test)
{
    return column(ClassStore::table(), ClassStore::nama()) + QStringLiteral(" as NamaKelas, ") +
           column(test, QStringLiteral("MPGagalSatu")) + QStringLiteral(" as KodMPel, ") +
           column(SubjectStore::table(), SubjectStore::mataPelajaran()) +
           QStringLiteral(" as MataPelajaran");
}

// Starts with "and" because it continues the where clause that PupilStore::inTestOfClasses has
// already opened; it has to follow that text directly, before any group by or order by.
QString failureWhere(const QString& test)
{
    return QStringLiteral(" and ") + column(test, QStringLiteral("GagalSatu")) +
           QStringLiteral(" > 0");
}

// One value per class code, in list order. The statement is built with classes.size() as its class
// count, so the same list must serve for both or placeholders and values no longer match.
QVariantList bound(const QStringList& classes)
{
    QVariantList values;
    for (const QString& code : classes)
        values << code;
    return values;
}

// Asks the connection at the moment of failure, so a query that failed because the server went
// away gives the lost connection's message. `detail` carries the engine's own text and stays empty
// when no statement was run.
Error failureOf(Tdata& data, const QString& detail = {})
{
    return Error{data.connectionLost() ? Tdata::lostConnectionMessage()
                                       : ReportQueries::readFailedMessage(),
                 detail};
}

// Runs `sql` (nullopt: a name broke its rule) and reads every row with `rowOf`.
template <typename Row>
Result<QList<Row>> readRows(Tdata& data, const std::optional<QString>& sql,
                            const QVariantList& values,
                            const std::function<Row(const DataSet&, int)>& rowOf)
{
    // The builder refused a name or, for a statement that needs a read of its own, that read
    // failed. No SQL is sent.
    if (!sql)
        return failureOf(data);
    const SqlResult r = SqlStatement::select(data, *sql, values);
    if (!r)
        return failureOf(data, r.error);
    // A query without rows ends here as a successful empty list, which callers can tell apart from
    // the failures above.
    QList<Row> rows;
    rows.reserve(r.rows.rowCount());
    for (int i = 0; i < r.rows.rowCount(); ++i)
        rows << rowOf(r.rows, i);
    return rows;
}

// The counterpart of readRows for callers that read fields by name: the rows are handed over as
// they came, without a conversion per row.
Result<DataSet> readSet(Tdata& data, const std::optional<QString>& sql, const QVariantList& values)
{
    if (!sql)
        return failureOf(data);
    // Not const, unlike in readRows, so that the rows can be moved out at the end instead of
    // copied.
    SqlResult r = SqlStatement::select(data, *sql, values);
    if (!r)
        return failureOf(data, r.error);
    return std::move(r.rows);
}

// toLongLong() gives 0 for a null, which would mix an empty value with a real count of 0. Null
// becomes none and a stored 0 stays 0.
std::optional<qint64> numberOrNone(const QVariant& v)
{
    return v.isNull() ? std::nullopt : std::optional<qint64>(v.toLongLong());
}

// Keeps null apart from an empty text, which toString() alone would make the same.
std::optional<QString> textOrNone(const QVariant& v)
{
    return v.isNull() ? std::nullopt : std::optional<QString>(v.toString());
}

} // namespace

// One row per class and sum. With the columns BilA and BilB, a pupil holding 2 and 3 falls into
// the group of value 5 of the class, together with a pupil holding 4 and 1.
std::optional<QString> ReportQueries::distributionCountsSql(const SqlDialect& dialect,
                                                            const QString& testName,
                                                            const QStringList& valueColumns,
                                                            int classCount)
{
    const std::optional<QString> table = SqlNames::testTable(dialect, testName);
    if (!table)
        return std::nullopt;
    const std::optional<QString> value = sumOf(*table, valueColumns);
    if (!value)
        return std::nullopt;
    const QString pupils = PupilStore::table();
    const QString kelas = column(pupils, PupilStore::kelas());
    // count() of a column skips nulls, so a pupil row without a name adds nothing to its group.
    const QString count =
        QStringLiteral("count(") + column(pupils, PupilStore::namaMurid()) + QLatin1Char(')');
    // The sum and the count are written out again in group by and having, since standard SQL does
    // not let those clauses use the aliases of the select list.
    return QStringLiteral("select ") + kelas + QStringLiteral(" as kelas, ") + *value +
           QStringLiteral(" as Nilai, ") + count + QStringLiteral(" as Bil") +
           PupilStore::inTestOfClasses(*table, classCount) + QStringLiteral(" group by ") + kelas +
           QStringLiteral(", ") + *value + QStringLiteral(" having ") + count +
           QStringLiteral(" > 0");
}

// Reads the test table alone, without the pupil table or a class filter, so there is nothing to
// bound: the read passes an empty value list.
std::optional<QString> ReportQueries::distributionValuesSql(const SqlDialect& dialect,
                                                            const QString& testName,
                                                            const QStringList& valueColumns)
{
    const std::optional<QString> table = SqlNames::testTable(dialect, testName);
    if (!table)
        return std::nullopt;
    const std::optional<QString> value = sumOf(*table, valueColumns);
    if (!value)
        return std::nullopt;
    // Distinct folds equal sums, and all empty sums, into one row each. Where the empty one falls
    // in the descending order is left to the database.
    return QStringLiteral("select distinct ") + *value + QStringLiteral(" as v from ") + *table +
           QStringLiteral(" order by v desc");
}

// The two sums are null for a group in which the column is null in every row, so the read takes
// them as optional; the count is a number in any case.
std::optional<QString> ReportQueries::genderOverallSql(const SqlDialect& dialect,
                                                       const QString& testName, int classCount)
{
    const std::optional<QString> t = SqlNames::testTable(dialect, testName);
    if (!t)
        return std::nullopt;
    const QString pupils = PupilStore::table();
    const QString kelas = column(pupils, PupilStore::kelas());
    const QString jantina = column(pupils, PupilStore::jantina());
    // The case term sorts 0 for a recorded gender and 1 for a null one, so pupils without a gender
    // end each class whichever way the database orders nulls by itself.
    return QStringLiteral("select ") + kelas + QStringLiteral(" as Kelas, ") + jantina +
           QStringLiteral(" as Jantina, sum(") + column(*t, QStringLiteral("SemuaA")) +
           QStringLiteral(") as BilSemuaA, sum(") + column(*t, QStringLiteral("SemuaLulus")) +
           QStringLiteral(") as BilSemuaLulus, count(") + column(pupils, PupilStore::namaMurid()) +
           QStringLiteral(") as Bilangan") + PupilStore::inTestOfClasses(*t, classCount) +
           QStringLiteral(" group by ") + kelas + QStringLiteral(", ") + jantina +
           QStringLiteral(" order by ") + kelas + QStringLiteral(", case when ") + jantina +
           QStringLiteral(" is null then 1 else 0 end, ") + jantina;
}

// Kelas and Jantina are named by alias and the test table's columns follow through the star. There
// is no order by, so a caller cannot count on any row order.
std::optional<QString> ReportQueries::pupilTestRowsSql(const SqlDialect& dialect,
                                                       const QString& testName, int classCount)
{
    const std::optional<QString> t = SqlNames::testTable(dialect, testName);
    if (!t)
        return std::nullopt;
    const QString pupils = PupilStore::table();
    return QStringLiteral("select ") + column(pupils, PupilStore::kelas()) +
           QStringLiteral(" as Kelas, ") + column(pupils, PupilStore::jantina()) +
           QStringLiteral(" as Jantina, ") + *t + QStringLiteral(".*") +
           PupilStore::inTestOfClasses(*t, classCount);
}

// The where clause keeps rows with GagalSatu above 0, and the sum adds those values up: three rows
// holding 1 for the same subject and class give a Bilangan of 3.
std::optional<QString> ReportQueries::singleFailureCountsSql(const SqlDialect& dialect,
                                                             const QString& testName,
                                                             int classCount)
{
    const std::optional<QString> t = SqlNames::testTable(dialect, testName);
    if (!t)
        return std::nullopt;
    const QString code = column(*t, QStringLiteral("MPGagalSatu"));
    const QString className = column(ClassStore::table(), ClassStore::nama());
    // The subject's name is grouped as well because it stands in the select list outside an
    // aggregate, although the code already decides it when codes are unique.
    return QStringLiteral("select ") + failureFields(*t) + QStringLiteral(", sum(") +
           column(*t, QStringLiteral("GagalSatu")) + QStringLiteral(") as Bilangan") +
           PupilStore::inTestOfClasses(*t, classCount, failureJoins(*t)) + failureWhere(*t) +
           QStringLiteral(" group by ") + code + QStringLiteral(", ") +
           column(SubjectStore::table(), SubjectStore::mataPelajaran()) + QStringLiteral(", ") +
           className + QStringLiteral(" order by ") + code + QStringLiteral(", ") + className;
}

// Same fields, joins and filter as the counts, but one row per pupil. The pupil's ID ends the
// order, so two pupils of one name in one class keep a fixed sequence.
std::optional<QString> ReportQueries::singleFailurePupilsSql(const SqlDialect& dialect,
                                                             const QString& testName,
                                                             int classCount)
{
    const std::optional<QString> t = SqlNames::testTable(dialect, testName);
    if (!t)
        return std::nullopt;
    const QString name = column(PupilStore::table(), PupilStore::namaMurid());
    return QStringLiteral("select ") + failureFields(*t) + QStringLiteral(", ") + name +
           QStringLiteral(" as NamaMurid") +
           PupilStore::inTestOfClasses(*t, classCount, failureJoins(*t)) + failureWhere(*t) +
           QStringLiteral(" order by ") + column(*t, QStringLiteral("MPGagalSatu")) +
           QStringLiteral(", ") + column(ClassStore::table(), ClassStore::nama()) +
           QStringLiteral(", ") + name + QStringLiteral(", ") +
           column(PupilStore::table(), PupilStore::id());
}

std::optional<QString> ReportQueries::classGradeCountsSql(const SqlDialect& dialect,
                                                          const QString& testName,
                                                          const QString& code, int classCount)
{
    const std::optional<QString> table = SqlNames::testTable(dialect, testName);
    // gradeColumn() gives an empty name for a code it does not accept; the check below treats that
    // like a bad test name.
    const QString grade = SqlNames::gradeColumn(code);
    if (!table || grade.isEmpty())
        return std::nullopt;
    const QString kelas = column(PupilStore::table(), PupilStore::kelas());
    const QString gred = column(*table, grade);
    // count(*) counts rows, so pupils without a name are included here, unlike in the reads that
    // count the name column. Rows with a null grade form one group of their own per class.
    return QStringLiteral("select ") + kelas + QStringLiteral(" as Kelas, ") + gred +
           QStringLiteral(" as Gred, count(*) as Bil") +
           PupilStore::inTestOfClasses(*table, classCount) + QStringLiteral(" group by ") + kelas +
           QStringLiteral(", ") + gred;
}

// Unlike the other builders this one queries the database, since the subject columns differ from
// test to test. If that read fails, the caller sees the general read failure without the engine's
// detail.
std::optional<QString> ReportQueries::resultListSql(Tdata& data, const QString& testName,
                                                    int classCount, const ResultListOrder& order)
{
    const std::optional<QString> table = SqlNames::testTable(data.dialect(), testName);
    if (!table)
        return std::nullopt;
    const std::optional<QStringList> codes = TestRows(data, testName).subjectCodes();
    if (!codes)
        return std::nullopt;
    const QString& t = *table;
    const QString pupils = PupilStore::table();
    // The test table's own ID is left out: the pupil's ID is the list's.
    QStringList columns = {pupils + QStringLiteral(".*"), t + QStringLiteral(".IDMurid")};
    for (const QString& c : SqlNames::resultColumns())
        columns << column(t, c);
    // Two columns per subject, mark then grade, in the order subjectCodes() returns them: two
    // subjects add four columns after the fixed result columns.
    for (const QString& code : *codes)
        columns << column(t, SqlNames::markColumn(code)) << column(t, SqlNames::gradeColumn(code));
    QString sql = QStringLiteral("select ") + columns.join(QStringLiteral(", ")) +
                  PupilStore::inTestOfClasses(t, classCount);
    // Every word of the clause comes from ResultListOrder's fixed table; the pupil's name and
    // ID end it.
    sql += QLatin1Char(' ') +
           order.orderBy(column(pupils, PupilStore::namaMurid()), column(pupils, PupilStore::id()));
    return sql;
}

Result<QList<DistributionCount>> ReportQueries::distributionCounts(Tdata& data,
                                                                   const QString& testName,
                                                                   const QStringList& valueColumns,
                                                                   const QStringList& classes)
{
    // Position 1 may be null, when a column of the sum was, and position 2 is a count and so never
    // is.
    return readRows<DistributionCount>(
        data, distributionCountsSql(data.dialect(), testName, valueColumns, int(classes.size())),
        bound(classes), [](const DataSet& rows, int r) {
            return DistributionCount{rows.value(r, 0).toString(), numberOrNone(rows.value(r, 1)),
                                     rows.value(r, 2).toLongLong()};
        });
}

Result<QList<std::optional<qint64>>>
ReportQueries::distributionValues(Tdata& data, const QString& testName,
                                  const QStringList& valueColumns)
{
    // The list can hold one entry without a value, standing for pupils whose sum is null.
    return readRows<std::optional<qint64>>(
        data, distributionValuesSql(data.dialect(), testName, valueColumns), {},
        [](const DataSet& rows, int r) { return numberOrNone(rows.value(r, 0)); });
}

Result<QList<GenderOverall>> ReportQueries::genderOverall(Tdata& data, const QString& testName,
                                                          const QStringList& classes)
{
    // Class and count are read plainly, while gender and the two sums go through the helpers that
    // keep null apart from an empty text or 0.
    return readRows<GenderOverall>(
        data, genderOverallSql(data.dialect(), testName, int(classes.size())), bound(classes),
        [](const DataSet& rows, int r) {
            return GenderOverall{rows.value(r, 0).toString(), textOrNone(rows.value(r, 1)),
                                 numberOrNone(rows.value(r, 2)), numberOrNone(rows.value(r, 3)),
                                 rows.value(r, 4).toLongLong()};
        });
}

Result<QList<SingleFailureCount>>
ReportQueries::singleFailureCounts(Tdata& data, const QString& testName, const QStringList& classes)
{
    return readRows<SingleFailureCount>(
        data, singleFailureCountsSql(data.dialect(), testName, int(classes.size())), bound(classes),
        [](const DataSet& rows, int r) {
            return SingleFailureCount{rows.value(r, 0).toString(), rows.value(r, 1).toString(),
                                      rows.value(r, 2).toString(), rows.value(r, 3).toLongLong()};
        });
}

Result<QList<SingleFailurePupil>>
ReportQueries::singleFailurePupils(Tdata& data, const QString& testName, const QStringList& classes)
{
    return readRows<SingleFailurePupil>(
        data, singleFailurePupilsSql(data.dialect(), testName, int(classes.size())), bound(classes),
        [](const DataSet& rows, int r) {
            return SingleFailurePupil{rows.value(r, 0).toString(), rows.value(r, 1).toString(),
                                      rows.value(r, 2).toString(), rows.value(r, 3).toString()};
        });
}

Result<QList<ClassGradeCount>> ReportQueries::classGradeCounts(Tdata& data, const QString& testName,
                                                               const QString& code,
                                                               const QStringList& classes)
{
    // The subject code shapes the column name inside the builder and is not bound; the class codes
    // are the only values.
    return readRows<ClassGradeCount>(
        data, classGradeCountsSql(data.dialect(), testName, code, int(classes.size())),
        bound(classes), [](const DataSet& rows, int r) {
            return ClassGradeCount{rows.value(r, 0).toString(), textOrNone(rows.value(r, 1)),
                                   rows.value(r, 2).toLongLong()};
        });
}

Result<DataSet> ReportQueries::pupilTestRows(Tdata& data, const QString& testName,
                                             const QStringList& classes)
{
    return readSet(data, pupilTestRowsSql(data.dialect(), testName, int(classes.size())),
                   bound(classes));
}

Result<DataSet> ReportQueries::resultListRows(Tdata& data, const QString& testName,
                                              const QStringList& classes,
                                              const ResultListOrder& order)
{
    return readSet(data, resultListSql(data, testName, int(classes.size()), order), bound(classes));
}

} // namespace markora
