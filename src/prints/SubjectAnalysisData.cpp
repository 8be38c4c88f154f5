#include "prints/SubjectAnalysisData.h"

#include "core/SqlNames.h"
#include "prints/GradeAverages.h"

#include <algorithm>
#include <numeric>

namespace markora {

namespace {

const QStringList& grades()
{
    static const QStringList list = {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C"),
                                     QStringLiteral("D"), QStringLiteral("E"), QStringLiteral("T")};
    return list;
}

QStringList countFields()
{
    QStringList fields;
    for (const QString& g : grades())
        fields << SubjectAnalysisData::countField(g);
    return fields;
}

int intOf(const DataSet& rows, int row, int field)
{
    return field < 0 ? 0 : rows.value(row, field).toInt();
}

// The field of `fields` that is the mark ('m') or grade ('g') column of `code`, in any case.
int columnOf(const DataSet& rows, QChar kind, const QString& code)
{
    return rows.fieldIndex(kind + code);
}

// A whole number 0 to 100 as marks are written, or nullopt ("T", blank, anything else).
std::optional<int> numericMark(const QString& text)
{
    if (text.isEmpty())
        return std::nullopt;
    for (QChar c : text)
        if (!c.isDigit() || c.unicode() > 127)
            return std::nullopt;
    bool ok = false;
    const int mark = text.toInt(&ok);
    return ok ? std::optional<int>(mark) : std::nullopt;
}

QVariant optionalValue(const std::optional<double>& v)
{
    return v ? QVariant(*v) : QVariant();
}

// Rows of `table` sorted by the text of `field`, without regard to case.
void sortByField(DataSet& table, const QString& field)
{
    QList<QVariantList> rows;
    for (int r = 0; r < table.rowCount(); ++r)
        rows << table.row(r);
    const int f = table.fieldIndex(field);
    std::stable_sort(rows.begin(), rows.end(), [f](const QVariantList& a, const QVariantList& b) {
        return a.at(f).toString().trimmed().compare(b.at(f).toString().trimmed(),
                                                    Qt::CaseInsensitive) < 0;
    });
    table.clearRows();
    for (const QVariantList& r : rows)
        table.appendRow(r);
}

} // namespace

std::optional<double> PassSummary::perLulusSemua() const
{
    if (bilAmbil <= 0)
        return std::nullopt;
    return 100.0 * double(bilLulusSemua) / double(bilAmbil);
}

QString SubjectAnalysisData::countField(const QString& grade)
{
    if (grade == QLatin1String("E"))
        return QStringLiteral("BIlE");
    if (grade.size() == 1 && grades().contains(grade))
        return QStringLiteral("Bil") + grade;
    return {};
}

QStringList SubjectAnalysisData::markCodes(const QStringList& fields)
{
    QStringList codes;
    for (const QString& name : fields) {
        const QString lower = name.toLower();
        if (!SqlNames::isMarkColumn(lower))
            continue;
        const QString code = SqlNames::subjectCodeOf(lower);
        if (!codes.contains(code))
            codes << code;
    }
    return codes;
}

QHash<QString, Subject> SubjectAnalysisData::byCode(const QList<Subject>& subjects)
{
    QHash<QString, Subject> out;
    for (const Subject& s : subjects)
        out.insert(s.kod.trimmed(), s);
    return out;
}

DataSet SubjectAnalysisData::gradeCounts(const DataSet& pupils,
                                         const QHash<QString, Subject>& subjects)
{
    QStringList fields = {QStringLiteral("KodMPel"), QStringLiteral("MataPelajaran"),
                          QStringLiteral("AmbilKira")};
    fields << countFields();
    fields << QStringLiteral("BilCalon") << QStringLiteral("PerA") << QStringLiteral("PerTahapMin")
           << QStringLiteral("GPMP");
    DataSet table(fields);

    const QStringList codes = markCodes(pupils.fieldNames());
    for (const QString& code : codes) {
        const Subject s = subjects.value(code);
        // Counts by grade, A to E then T.
        int counts[6] = {0, 0, 0, 0, 0, 0};
        const int grade = columnOf(pupils, QLatin1Char('g'), code);
        for (int r = 0; grade >= 0 && r < pupils.rowCount(); ++r) {
            const QVariant v = pupils.value(r, grade);
            if (v.isNull())
                continue;
            const int g = int(grades().indexOf(v.toString().trimmed()));
            if (g >= 0)
                ++counts[g];
        }
        const int candidates = counts[0] + counts[1] + counts[2] + counts[3] + counts[4];
        // As stored, so that the report and the school average read it as the results do.
        QVariantList row = {code, s.nama, s.ambilKira};
        for (int c : counts)
            row << c;
        row << candidates << optionalValue(GradeAverages::percent(counts[0], candidates))
            << optionalValue(GradeAverages::percent(counts[0] + counts[1] + counts[2], candidates))
            << optionalValue(
                   GradeAverages::gpmp(counts[0], counts[1], counts[2], counts[3], counts[4]));
        table.appendRow(row);
    }
    sortByField(table, QStringLiteral("KodMPel"));
    return table;
}

PassSummary SubjectAnalysisData::passSummary(const DataSet& pupils)
{
    PassSummary s;
    const int passed = pupils.fieldIndex(QStringLiteral("SemuaLulus"));
    QList<int> counts;
    for (const char* g : {"BilA", "BilB", "BilC", "BilD", "BilE"})
        counts << pupils.fieldIndex(QLatin1String(g));
    for (int r = 0; r < pupils.rowCount(); ++r) {
        s.bilLulusSemua += intOf(pupils, r, passed);
        int graded = 0;
        for (int f : counts)
            graded += intOf(pupils, r, f);
        if (graded > 0)
            ++s.bilAmbil;
    }
    return s;
}

std::optional<double> SubjectAnalysisData::schoolAverage(const DataSet& counts, ExamLevel examLevel)
{
    QList<GradeAverages::SubjectGrades> subjects;
    for (int r = 0; r < counts.rowCount(); ++r) {
        GradeAverages::SubjectGrades s;
        s.counted = GradeAverages::countedInResults(
            counts.value(r, QStringLiteral("AmbilKira")).toString(), examLevel);
        int* n[5] = {&s.a, &s.b, &s.c, &s.d, &s.e};
        for (int g = 0; g < 5; ++g)
            *n[g] = counts.value(r, countField(grades().at(g))).toInt();
        subjects << s;
    }
    return GradeAverages::gps(subjects);
}

DataSet SubjectAnalysisData::markTotals(const DataSet& pupils,
                                        const QHash<QString, Subject>& subjects)
{
    DataSet table({QStringLiteral("KodMPel"), QStringLiteral("MataPelajaran"),
                   QStringLiteral("BilMurid"), QStringLiteral("JumMarkah")});
    for (const QString& code : markCodes(pupils.fieldNames())) {
        const int mark = columnOf(pupils, QLatin1Char('m'), code);
        int count = 0;
        qint64 total = 0;
        for (int r = 0; r < pupils.rowCount(); ++r) {
            const QVariant v = pupils.value(r, mark);
            if (v.isNull())
                continue;
            if (const std::optional<int> m = numericMark(v.toString().trimmed())) {
                ++count;
                total += *m;
            }
        }
        table.appendRow({code, subjects.value(code).nama, count, total});
    }
    sortByField(table, QStringLiteral("KodMPel"));
    return table;
}

DataSet SubjectAnalysisData::classCounts(const QList<ClassGradeCount>& grouped)
{
    QStringList fields = {QStringLiteral("Kelas"), QStringLiteral("NamaKelas")};
    fields << countFields();
    DataSet table(fields);
    QHash<QString, int> rowOf;
    for (const ClassGradeCount& count : grouped) {
        if (!count.gred)
            continue;
        const QString field = countField(count.gred->trimmed());
        if (field.isEmpty())
            continue;
        const QString& kelas = count.kelas;
        auto found = rowOf.constFind(kelas);
        if (found == rowOf.constEnd()) {
            QVariantList empty(fields.size());
            empty[0] = kelas;
            found = rowOf.insert(kelas, table.appendRow(empty));
        }
        table.setValue(*found, field, int(count.bil));
    }
    sortByField(table, QStringLiteral("Kelas"));
    return table;
}

DataSet SubjectAnalysisData::bestPupils(const DataSet& pupils, const QString& code)
{
    QStringList fields = pupils.fieldNames();
    fields << QStringLiteral("markah") << QStringLiteral("Gred");
    DataSet out(fields);
    const int mark = columnOf(pupils, QLatin1Char('m'), code);
    const int grade = columnOf(pupils, QLatin1Char('g'), code);
    if (mark < 0 || !SqlNames::isSubjectCode(code))
        return out;
    struct Best
    {
        int markah;
        QString name;
        int row;
    };
    QList<Best> kept;
    for (int r = 0; r < pupils.rowCount(); ++r) {
        const int markah = numericMark(pupils.value(r, mark).toString().trimmed()).value_or(0);
        if (markah > 0)
            kept << Best{markah, pupils.text(r, QStringLiteral("NamaMurid")), r};
    }
    std::stable_sort(kept.begin(), kept.end(), [](const Best& a, const Best& b) {
        if (a.markah != b.markah)
            return a.markah > b.markah;
        return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
    });
    for (const Best& b : kept) {
        QVariantList row = pupils.row(b.row);
        row << b.markah
            << (grade < 0 ? QVariant()
                          : QVariant(pupils.text(b.row, pupils.fieldNames().at(grade))));
        out.appendRow(row);
    }
    return out;
}

} // namespace markora
