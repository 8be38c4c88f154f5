#include "prints/SlipDetails.h"

#include "core/SqlNames.h"

#include <QLocale>

#include <algorithm>

namespace markora {

namespace {

QString decimal(double value, int places)
{
    QString text = QString::number(value, 'f', places);
    const QString point = QLocale().decimalPoint();
    if (point != QLatin1String("."))
        text.replace(QLatin1Char('.'), point);
    return text;
}

} // namespace

void SlipLookups::setSubjects(const QList<Subject>& list)
{
    subjects.clear();
    for (const Subject& s : list)
        if (!subjects.contains(s.kod))
            subjects.insert(s.kod, {s.nama, s.ambilKira});
}

void SlipLookups::setGrades(const QList<GradeDescription>& list)
{
    QList<GradeDescription> ordered = list;
    std::stable_sort(ordered.begin(), ordered.end(),
                     [](const GradeDescription& a, const GradeDescription& b) {
                         return a.grade != b.grade ? a.grade < b.grade : a.examLevel < b.examLevel;
                     });
    grades.clear();
    for (const GradeDescription& g : ordered)
        if (!grades.contains(g.grade))
            grades.insert(g.grade, {g.display, g.description});
}

SlipDetails::SlipDetails(ExamLevel examLevel, const QStringList& subjectCodes, SlipLookups lookups)
    : m_examLevel(examLevel), m_codes(subjectCodes), m_lookups(std::move(lookups)),
      m_rows(fieldNames())
{
}

QStringList SlipDetails::fieldNames()
{
    return {QStringLiteral("kodmpel"),   QStringLiteral("matapelajaran"),
            QStringLiteral("ambilkira"), QStringLiteral("markah"),
            QStringLiteral("gred"),      QStringLiteral("keterangan")};
}

QString SlipDetails::totalLine(qint64 jumlah, double peratus)
{
    return QStringLiteral("JUMLAH = %1 (%2%)").arg(jumlah).arg(decimal(peratus, 2));
}

QString SlipDetails::averageLine(double gp)
{
    return QStringLiteral("GRED PURATA = ") + decimal(gp, 3);
}

QString SlipDetails::classPositionLine(qint64 position, qint64 of)
{
    return QStringLiteral("KED DLM KELAS = %1/%2").arg(position).arg(of);
}

QString SlipDetails::darjahPositionLine(qint64 position, qint64 of)
{
    return QStringLiteral("KED DLM DARJAH = %1/%2").arg(position).arg(of);
}

void SlipDetails::append(const QString& code, const QString& subject, const QString& ambilKira,
                         const QString& mark, const QString& display, const QString& description)
{
    m_rows.appendRow({code, subject, ambilKira, mark, display, description});
}

void SlipDetails::fill(const DataSet& master, int row)
{
    m_rows.clearRows();
    if (row < 0 || row >= master.rowCount())
        return;
    const bool schoolTest = m_examLevel != ExamLevel::RealExamination;

    struct SubjectRow
    {
        QString code;
        QString mark;
        QString grade;
    };
    QList<SubjectRow> taken;
    for (const QString& code : m_codes) {
        const QString mark = master.text(row, SqlNames::markColumn(code));
        const QString grade = master.text(row, SqlNames::gradeColumn(code));
        // A subject not taken has no mark (school test) or no grade (real examination).
        if (schoolTest ? mark.isEmpty() : grade.isEmpty())
            continue;
        taken << SubjectRow{code, schoolTest ? mark : QString(), grade};
    }
    if (taken.isEmpty())
        return;
    // The subject codes' order, whatever order the columns were added in.
    std::stable_sort(taken.begin(), taken.end(), [](const SubjectRow& a, const SubjectRow& b) {
        return a.code.compare(b.code, Qt::CaseInsensitive) < 0;
    });

    for (const SubjectRow& s : taken) {
        // A code or a grade missing from its table leaves its texts empty.
        const SlipLookups::SubjectText subject = m_lookups.subjects.value(s.code);
        const SlipLookups::GradeText grade = m_lookups.grades.value(s.grade);
        append(s.code, subject.name, schoolTest ? subject.ambilKira : QString(), s.mark,
               grade.display, grade.description);
    }

    append(gapRow(), {}, {}, {}, {}, {});
    const double gp = master.value(row, QStringLiteral("GP")).toDouble();
    if (schoolTest) {
        const QString kelas = master.text(row, QStringLiteral("Kelas"));
        append(totalRow(),
               totalLine(master.value(row, QStringLiteral("Jumlah")).toLongLong(),
                         master.value(row, QStringLiteral("Peratus")).toDouble()),
               {}, {}, {}, averageLine(gp));
        append(positionRow(),
               classPositionLine(master.value(row, QStringLiteral("KedKelas")).toLongLong(),
                                 m_lookups.classCounts.value(kelas, 0)),
               {}, {}, {},
               darjahPositionLine(master.value(row, QStringLiteral("KedTingkatan")).toLongLong(),
                                  m_lookups.darjahCounts.value(kelas.left(1), 0)));
    } else {
        append(averageRow(), averageLine(gp), {}, {}, {}, {});
    }
}

QString SlipDetails::teacherOf(const QString& classCode) const
{
    const QString wanted = classCode.trimmed();
    if (wanted.isEmpty())
        return {};
    for (const Account& a : m_lookups.teachers)
        if (a.kelas.trimmed().compare(wanted, Qt::CaseInsensitive) == 0)
            return a.name;
    return {};
}

} // namespace markora
