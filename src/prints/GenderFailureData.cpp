#include "prints/GenderFailureData.h"

#include "core/SqlNames.h"
#include "prints/GradeAverages.h"

#include <algorithm>
#include <numeric>

namespace markora {

namespace {

int countOf(const DataSet& rows, int row, const QString& field)
{
    return rows.value(row, field).toInt(); // null counts as 0
}

QVariant orNull(const std::optional<double>& v)
{
    return v ? QVariant(*v) : QVariant();
}

QVariant orNull(const std::optional<qint64>& v)
{
    return v ? QVariant(*v) : QVariant();
}

QVariant orNull(const std::optional<QString>& v)
{
    return v ? QVariant(*v) : QVariant();
}

} // namespace

DataSet GenderFailureData::overallTable(const QList<GenderOverall>& rows)
{
    DataSet table({QStringLiteral("Kelas"), QStringLiteral("Jantina"), QStringLiteral("BilSemuaA"),
                   QStringLiteral("BilSemuaLulus"), QStringLiteral("Bilangan")});
    for (const GenderOverall& r : rows)
        table.appendRow(
            {r.kelas, orNull(r.jantina), orNull(r.bilSemuaA), orNull(r.bilSemuaLulus), r.bilangan});
    return table;
}

DataSet GenderFailureData::failureCountsTable(const QList<SingleFailureCount>& rows)
{
    DataSet table({QStringLiteral("NamaKelas"), QStringLiteral("KodMPel"),
                   QStringLiteral("MataPelajaran"), QStringLiteral("Bilangan")});
    for (const SingleFailureCount& r : rows)
        table.appendRow({r.namaKelas, r.kodMPel, r.mataPelajaran, r.bilangan});
    return table;
}

DataSet GenderFailureData::failurePupilsTable(const QList<SingleFailurePupil>& rows)
{
    DataSet table({QStringLiteral("NamaKelas"), QStringLiteral("KodMPel"),
                   QStringLiteral("MataPelajaran"), QStringLiteral("NamaMurid")});
    for (const SingleFailurePupil& r : rows)
        table.appendRow({r.namaKelas, r.kodMPel, r.mataPelajaran, r.namaMurid});
    return table;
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
