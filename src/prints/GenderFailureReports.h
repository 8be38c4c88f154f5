#pragma once

#include <optional>
#include <QString>

namespace markora {

class ClassPickers;
class ReportRunner;
class SubjectPickers;

// The gender and single-failure reports on a test whose results are processed, after the gate
// has chosen the test and checked them; each asks for the classes whose pupils have rows in
// the test:
// - acPrintOverallByGender (pmrjantina.frf): per class and gender, the pupils, those with A in
//   every subject and those who passed every subject;
// - acPrintSubjectsByGender (pmrmpjantina.frf): the chosen subjects' grade counts per gender,
//   with the candidates, the shares of A and of the minimum level, GPMP and, at the foot, GPS;
// - acPrintBilGagalSatu (bilgagalsatump.frf): per failed subject and class, the pupils who
//   failed that subject alone;
// - acPrintSenaraiGagalSatu (senaraigagalsatump.frf): those pupils by name.
// Only the subjects by gender refuse an empty result ("Tiada rekod."); the others print the
// template's noData line in place of the rows. Each returns true when the preview was shown.
class GenderFailureReports
{
public:
    GenderFailureReports(ReportRunner& runner, ClassPickers& classes, SubjectPickers& subjects);

    bool printOverallByGender();
    bool printSubjectsByGender();
    bool printSingleFailureCounts();
    bool printSingleFailureList();

    static QString overallTemplate() { return QStringLiteral("pmrjantina.frf"); }
    static QString subjectsTemplate() { return QStringLiteral("pmrmpjantina.frf"); }
    static QString countsTemplate() { return QStringLiteral("bilgagalsatump.frf"); }
    static QString listTemplate() { return QStringLiteral("senaraigagalsatump.frf"); }
    static QString overallTitle()
    {
        return QStringLiteral("PENCAPAIAN KESELURUHAN MENGIKUT JANTINA");
    }
    static QString subjectsTitle()
    {
        return QStringLiteral("PENCAPAIAN MATA PELAJARAN MENGIKUT JANTINA");
    }
    static QString countsTitle()
    {
        return QStringLiteral("BILANGAN CALON YG GAGAL HANYA SATU M PELAJARAN");
    }
    static QString listTitle()
    {
        return QStringLiteral("SENARAI CALON YG GAGAL HANYA SATU M PELAJARAN");
    }
    static QString noRecordMessage() { return QStringLiteral("Tiada rekod."); }
    // The object of pmrmpjantina.frf that takes the school grade average.
    static QString schoolAverageObject() { return QStringLiteral("GPS"); }
    // GPS with two decimals, "-" when there is no candidate.
    static QString averageText(const std::optional<double>& average);

private:
    enum class Failure
    {
        Counts,
        List
    };
    bool printSingleFailure(Failure which);

    ReportRunner& m_runner;
    ClassPickers& m_classes;
    SubjectPickers& m_subjects;
};

} // namespace markora
