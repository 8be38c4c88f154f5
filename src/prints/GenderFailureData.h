#pragma once

#include "core/DataSet.h"
#include "core/ExamLevel.h"
#include "data/ReportQueries.h"

#include <optional>
#include <QHash>
#include <QString>
#include <QStringList>

namespace markora {

// What the gender and single-failure reports print from ReportQueries' reads.
//
// The grade counts of the subjects by gender are built in memory from the pupils' rows: one
// row per subject and gender (index KodIndex on KodMPel;Jantina, not case-sensitive, which is
// also the order), a count per grade letter (BilA to BilE, BilT, BilR; null when nobody has
// it), and beside them the candidates (A to E), the share of A, the share reaching the
// minimum level (A to C) and the subject grade average GPMP.
class GenderFailureData
{
public:
    // The tables the templates read, one row per read row: Kelas, Jantina, BilSemuaA,
    // BilSemuaLulus, Bilangan; NamaKelas, KodMPel, MataPelajaran, Bilangan; NamaKelas, KodMPel,
    // MataPelajaran, NamaMurid. What the read left empty is null.
    static DataSet overallTable(const QList<GenderOverall>& rows);
    static DataSet failureCountsTable(const QList<SingleFailureCount>& rows);
    static DataSet failurePupilsTable(const QList<SingleFailurePupil>& rows);

    // The grade letters counted, each with its field Bil + letter.
    static const QStringList& gradeLetters();
    static QString candidatesField() { return QStringLiteral("BilCalon"); }
    static QString percentAField() { return QStringLiteral("PeratusA"); }
    static QString percentMinimumField() { return QStringLiteral("PeratusMin"); }
    static QString gpmpField() { return QStringLiteral("GPMP"); }

    // The grade counts of the chosen subjects from the pupils' rows (ReportQueries::pupilTestRows),
    // with the subjects' names by code. A pupil without a gender, or without a grade in a subject,
    // is not counted for that subject; neither is a grade that is not one of gradeLetters().
    static DataSet gradeCounts(const DataSet& pupilRows, const QStringList& subjectCodes,
                               const QHash<QString, QString>& subjectNames);
    // The school grade average GPS over the rows of the grade counts (both genders) for a test
    // of `examLevel`: GradeAverages::gps over the subjects that GradeAverages::countedInResults
    // counts, `ambilKira` giving each subject's AmbilKira by code (a subject missing from it
    // is not counted in a school test); nullopt when there is no candidate.
    static std::optional<double> schoolAverage(const DataSet& gradeCounts,
                                               const QHash<QString, QString>& ambilKira,
                                               ExamLevel examLevel);
};

} // namespace markora
