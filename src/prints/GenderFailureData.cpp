#include "prints/GenderFailureData.h"

#include "core/SqlNames.h"
#include "data/ClassStore.h"
#include "data/PupilStore.h"
#include "data/SubjectStore.h"
#include "prints/GradeAverages.h"

#include <algorithm>
#include <numeric>

namespace markora {

namespace {

QString column(const QString& table, const QString& name)
{
    return table + QLatin1Char('.') + name;
}

// The joins of the single-failure reports: the failed subject's name and the class's name.
QString failureJoins(const QString& test)
{
    const QString subjects = SubjectStore::table();
    const QString classes = ClassStore::table();
    return QStringLiteral(" inner join ") + subjects + QStringLiteral(" on ") +
           column(test, QStringLiteral("MPGagalSatu")) + QStringLiteral(" = ") +
           column(subjects, SubjectStore::kod()) + QStringLiteral(" inner join ") + classes +
           QStringLiteral(" on ") + column(PupilStore::table(), PupilStore::kelas()) +
           QStringLiteral(" = ") + column(classes, ClassStore::kod());
}

QString failureFields(const QString& test)
{
    return column(ClassStore::table(), ClassStore::nama()) + QStringLiteral(" as NamaKelas, ") +
           column(test, QStringLiteral("MPGagalSatu")) + QStringLiteral(" as KodMPel, ") +
           column(SubjectStore::table(), SubjectStore::mataPelajaran()) +
           QStringLiteral(" as MataPelajaran");
}

QString failureWhere(const QString& test)
{
    return QStringLiteral(" and ") + column(test, QStringLiteral("GagalSatu")) +
           QStringLiteral(" > 0");
}

int countOf(const DataSet& rows, int row, const QString& field)
{
    return rows.value(row, field).toInt(); // null counts as 0
}

QVariant orNull(const std::optional<double>& v)
{
    return v ? QVariant(*v) : QVariant();
}

} // namespace

std::optional<QString> GenderFailureData::overallByGenderSql(const SqlDialect& dialect,
                                                             const QString& testName,
                                                             int classCount)
{
    const std::optional<QString> t = SqlNames::testTable(dialect, testName);
    if (!t)
        return std::nullopt;
    const QString pupils = PupilStore::table();
    const QString kelas = column(pupils, PupilStore::kelas());
    const QString jantina = column(pupils, PupilStore::jantina());
    return QStringLiteral("select ") + kelas + QStringLiteral(" as Kelas, ") + jantina +
           QStringLiteral(" as Jantina, sum(") + column(*t, QStringLiteral("SemuaA")) +
           QStringLiteral(") as BilSemuaA, sum(") + column(*t, QStringLiteral("SemuaLulus")) +
           QStringLiteral(") as BilSemuaLulus, count(") + column(pupils, PupilStore::namaMurid()) +
           QStringLiteral(") as Bilangan") + PupilStore::inTestOfClasses(*t, classCount) +
           QStringLiteral(" group by ") + kelas + QStringLiteral(", ") + jantina +
           QStringLiteral(" order by ") + kelas + QStringLiteral(", case when ") + jantina +
           QStringLiteral(" is null then 1 else 0 end, ") + jantina;
}

std::optional<QString> GenderFailureData::subjectRowsSql(const SqlDialect& dialect,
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

std::optional<QString> GenderFailureData::singleFailureCountsSql(const SqlDialect& dialect,
                                                                 const QString& testName,
                                                                 int classCount)
{
    const std::optional<QString> t = SqlNames::testTable(dialect, testName);
    if (!t)
        return std::nullopt;
    const QString code = column(*t, QStringLiteral("MPGagalSatu"));
    const QString className = column(ClassStore::table(), ClassStore::nama());
    return QStringLiteral("select ") + failureFields(*t) + QStringLiteral(", sum(") +
           column(*t, QStringLiteral("GagalSatu")) + QStringLiteral(") as Bilangan") +
           PupilStore::inTestOfClasses(*t, classCount, failureJoins(*t)) + failureWhere(*t) +
           QStringLiteral(" group by ") + code + QStringLiteral(", ") +
           column(SubjectStore::table(), SubjectStore::mataPelajaran()) + QStringLiteral(", ") +
           className + QStringLiteral(" order by ") + code + QStringLiteral(", ") + className;
}

std::optional<QString> GenderFailureData::singleFailureListSql(const SqlDialect& dialect,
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

const QStringList& GenderFailureData::gradeLetters()
{
    static const QStringList letters = {
        QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"), QStringLiteral("D"),
        QStringLiteral("E"), QStringLiteral("T"), QStringLiteral("R"),
    };
    return letters;
}

DataSet GenderFailureData::gradeCounts(const DataSet& pupilRows, const QStringList& subjectCodes,
                                       const QHash<QString, QString>& subjectNames)
{
    QStringList fields = {QStringLiteral("Jantina"), QStringLiteral("KodMPel"),
                          QStringLiteral("MataPelajaran")};
    for (const QString& letter : gradeLetters())
        fields << QStringLiteral("Bil") + letter;
    fields << candidatesField() << percentAField() << percentMinimumField() << gpmpField();
    DataSet table(fields);

    // The chosen subjects that have their mark column in the rows (matched without regard to
    // case: the server gives m01 for M01).
    QStringList codes;
    for (const QString& name : pupilRows.fieldNames()) {
        const QString lower = name.toLower();
        if (SqlNames::isMarkColumn(lower) && subjectCodes.contains(lower.mid(1)))
            codes << lower.mid(1);
    }

    // KodIndex: subject code and gender, without regard to case.
    QHash<QString, int> rowOf;
    for (int r = 0; r < pupilRows.rowCount(); ++r) {
        const QString gender = pupilRows.text(r, QStringLiteral("Jantina"));
        if (gender.isEmpty())
            continue;
        for (const QString& code : codes) {
            const QString grade = pupilRows.text(r, SqlNames::gradeColumn(code)).toUpper();
            if (grade.isEmpty() || !gradeLetters().contains(grade))
                continue;
            const QString field = QStringLiteral("Bil") + grade;
            const QString key = code + QLatin1Char(';') + gender.toUpper();
            auto found = rowOf.constFind(key);
            if (found == rowOf.constEnd()) {
                const int row = table.appendRow();
                table.setValue(row, QStringLiteral("Jantina"), gender);
                table.setValue(row, QStringLiteral("KodMPel"), code);
                table.setValue(row, QStringLiteral("MataPelajaran"), subjectNames.value(code));
                table.setValue(row, field, 1);
                rowOf.insert(key, row);
            } else {
                table.setValue(*found, field, countOf(table, *found, field) + 1);
            }
        }
    }

    for (int r = 0; r < table.rowCount(); ++r) {
        const int a = countOf(table, r, QStringLiteral("BilA"));
        const int b = countOf(table, r, QStringLiteral("BilB"));
        const int c = countOf(table, r, QStringLiteral("BilC"));
        const int d = countOf(table, r, QStringLiteral("BilD"));
        const int e = countOf(table, r, QStringLiteral("BilE"));
        const int candidates = a + b + c + d + e;
        table.setValue(r, candidatesField(), candidates);
        table.setValue(r, percentAField(), orNull(GradeAverages::percent(a, candidates)));
        table.setValue(r, percentMinimumField(),
                       orNull(GradeAverages::percent(a + b + c, candidates)));
        table.setValue(r, gpmpField(), orNull(GradeAverages::gpmp(a, b, c, d, e)));
    }

    // The index is also the table's order.
    QList<int> order(table.rowCount());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&table](int x, int y) {
        const int byCode =
            table.text(x, QStringLiteral("KodMPel"))
                .compare(table.text(y, QStringLiteral("KodMPel")), Qt::CaseInsensitive);
        if (byCode != 0)
            return byCode < 0;
        return table.text(x, QStringLiteral("Jantina"))
                   .compare(table.text(y, QStringLiteral("Jantina")), Qt::CaseInsensitive) < 0;
    });
    DataSet sorted(table.fieldNames());
    for (int r : order)
        sorted.appendRow(table.row(r));
    return sorted;
}

std::optional<double> GenderFailureData::schoolAverage(const DataSet& gradeCounts,
                                                       const QHash<QString, QString>& ambilKira,
                                                       ExamLevel examLevel)
{
    QList<GradeAverages::SubjectGrades> subjects;
    for (int r = 0; r < gradeCounts.rowCount(); ++r) {
        GradeAverages::SubjectGrades s;
        s.counted = GradeAverages::countedInResults(
            ambilKira.value(gradeCounts.text(r, QStringLiteral("KodMPel"))), examLevel);
        s.a = countOf(gradeCounts, r, QStringLiteral("BilA"));
        s.b = countOf(gradeCounts, r, QStringLiteral("BilB"));
        s.c = countOf(gradeCounts, r, QStringLiteral("BilC"));
        s.d = countOf(gradeCounts, r, QStringLiteral("BilD"));
        s.e = countOf(gradeCounts, r, QStringLiteral("BilE"));
        subjects << s;
    }
    return GradeAverages::gps(subjects);
}

} // namespace markora
