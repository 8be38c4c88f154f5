#pragma once

#include "core/DataSet.h"
#include "core/ExamLevel.h"
#include "data/ReportQueries.h"
#include "data/SubjectStore.h"

#include <optional>
#include <QHash>
#include <QString>
#include <QStringList>

namespace markora {

class Tdata;

// How many pupils passed every subject, and how many had a graded subject at all.
struct PassSummary
{
    qint64 bilLulusSemua = 0; // sum of SemuaLulus
    qint64 bilAmbil = 0;      // pupils with BilA + ... + BilE above 0
    // 100 x BilLulusSemua / BilAmbil; nullopt when nobody had a grade A to E.
    std::optional<double> perLulusSemua() const;
};

// The tables and datasets of the four subject analyses, built from the rows the database
// gives. Subject columns are found by the column name rule: "m" or "g" and two digits, in any
// letter case (PostgreSQL hands every name back in lower case), so the result columns
// (BilA, MPGagalSatu, ...) are never taken for one.
class SubjectAnalysisData
{
public:
    // The grade counts per subject (tblAnalisis of the grade analysis), one row per subject
    // of the pupils' rows, in code order:
    //   KodMPel, MataPelajaran, AmbilKira, BilA, BilB, BilC, BilD, BIlE, BilT
    // and, from the same counts, the figures the districts ask for:
    //   BilCalon (A to E), PerA (100 A / BilCalon), PerTahapMin (100 (A+B+C) / BilCalon) and
    //   GPMP (the subject grade average), each null when the subject has no candidate.
    // R and an empty grade count nowhere; T counts in BilT only.
    static DataSet gradeCounts(const DataSet& pupils, const QHash<QString, Subject>& subjects);
    static PassSummary passSummary(const DataSet& pupils);
    // The school grade average GPS over the rows of gradeCounts() for a test of `examLevel`
    // (GradeAverages::gps over the subjects GradeAverages::countedInResults counts).
    static std::optional<double> schoolAverage(const DataSet& counts, ExamLevel examLevel);

    // The mark totals per subject, in code order: KodMPel, MataPelajaran, BilMurid (pupils
    // with a numeric mark) and JumMarkah (the sum of those marks). A null, blank or "T" mark
    // is left out; so is a mark that is not a whole number.
    static DataSet markTotals(const DataSet& pupils, const QHash<QString, Subject>& subjects);

    // The table of the one-subject analysis from the counts per class code and grade
    // (ReportQueries::classGradeCounts), one row per class in class-code order: Kelas, NamaKelas
    // (left empty), BilA, BilB, BilC, BilD, BIlE, BilT. A grade nobody in the class has stays null,
    // not 0.
    static DataSet classCounts(const QList<ClassGradeCount>& grouped);

    // The best pupils of a subject: the pupils' rows with `markah` (the mark as a whole
    // number; 0 for "T", "R", a blank mark or one that is no number) and `Gred` (the
    // subject's grade), only those with markah above 0, the highest first and equal marks
    // in the order of the pupils' names.
    static DataSet bestPupils(const DataSet& pupils, const QString& code);

    // The subject codes of the mark columns among `fields`, in their order, each once.
    static QStringList markCodes(const QStringList& fields);
    // The register's subjects by code.
    static QHash<QString, Subject> byCode(const QList<Subject>& subjects);

    // The grade count fields: "BilA" .. "BilD", "BIlE" (written with a capital I; names are
    // matched without regard to case) and "BilT"; empty for any other grade.
    static QString countField(const QString& grade);
};

} // namespace markora
