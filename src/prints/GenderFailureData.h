#pragma once

#include "core/DataSet.h"
#include "core/ExamLevel.h"

#include <optional>
#include <QHash>
#include <QString>
#include <QStringList>

namespace markora {

class SqlDialect;

// What the gender and single-failure reports read, for the pupils of `classCount` chosen
// classes (one bound value each) with a row in the test; each statement is nullopt for a test
// name that breaks the test name rule.
//
// The grade counts of the subjects by gender are built in memory from the pupils' rows: one
// row per subject and gender (index KodIndex on KodMPel;Jantina, not case-sensitive, which is
// also the order), a count per grade letter (BilA to BilE, BilT, BilR; null when nobody has
// it), and beside them the candidates (A to E), the share of A, the share reaching the
// minimum level (A to C) and the subject grade average GPMP.
class GenderFailureData
{
public:
    // Kelas, Jantina, BilSemuaA, BilSemuaLulus, Bilangan per class and gender, by class, then
    // gender (no gender recorded last).
    static std::optional<QString> overallByGenderSql(const SqlDialect& dialect,
                                                     const QString& testName, int classCount);
    // Kelas, Jantina and every column of the test table, per pupil.
    static std::optional<QString> subjectRowsSql(const SqlDialect& dialect, const QString& testName,
                                                 int classCount);
    // NamaKelas, KodMPel, MataPelajaran, Bilangan per failed subject and class, for the pupils
    // who failed exactly one subject, by subject code, then class name. A pupil whose class or
    // failed subject is not registered is not counted.
    static std::optional<QString> singleFailureCountsSql(const SqlDialect& dialect,
                                                         const QString& testName, int classCount);
    // NamaKelas, KodMPel, MataPelajaran, NamaMurid of the same pupils, by subject code, class
    // name and pupil name.
    static std::optional<QString> singleFailureListSql(const SqlDialect& dialect,
                                                       const QString& testName, int classCount);

    // The grade letters counted, each with its field Bil + letter.
    static const QStringList& gradeLetters();
    static QString candidatesField() { return QStringLiteral("BilCalon"); }
    static QString percentAField() { return QStringLiteral("PeratusA"); }
    static QString percentMinimumField() { return QStringLiteral("PeratusMin"); }
    static QString gpmpField() { return QStringLiteral("GPMP"); }

    // The grade counts of the chosen subjects from the pupils' rows (subjectRowsSql), with the
    // subjects' names by code. A pupil without a gender, or without a grade in a subject, is not
    // counted for that subject; neither is a grade that is not one of gradeLetters().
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
