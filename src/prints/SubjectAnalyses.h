#pragma once

#include "core/DataSet.h"
#include "core/Result.h"

#include <optional>
#include <QString>
#include <QStringList>

namespace markora {

class ReportRunner;
class ClassPickers;
class SubjectPickers;
class ReportDialogs;

// The four subject analyses, after the gate has chosen the test, checked that its results
// are processed and refused the exam level where a report does (the mean marks and the best
// pupils are for the school's own tests only):
// - acPrintSubjects (pmranampel.frf): the grade counts of every subject, the pupils who
//   passed all subjects, and the grade averages GPMP and GPS;
// - acCetakPrestasiMarkahMPel (pmranamarkahmpel.frf): the pupils with a mark and their total
//   per subject, from which the template shows the mean mark;
// - acCetakAnaSatuMP (pmrsatumpel.frf): one subject's grade counts class by class;
// - acPrintBestStudentMP (muridterbaikmpel.frf): the N best pupils of one subject.
// The last two ask for a subject again after each report until the picker is closed.
class SubjectAnalyses
{
public:
    SubjectAnalyses(ReportRunner& runner, ClassPickers& classes, SubjectPickers& subjects,
                    ReportDialogs& dialogs);

    // True when the preview was shown.
    bool printSubjects();
    bool printMeanMarks();
    // The number of reports shown, one per subject chosen that had data.
    int printOneSubject();
    int printBestPupils();

    // What the number prompt shows next: the text last confirmed in it, "5" at first.
    QString rememberedCount() const { return m_countText; }

    static QString subjectsTemplate() { return QStringLiteral("pmranampel.frf"); }
    static QString meanMarksTemplate() { return QStringLiteral("pmranamarkahmpel.frf"); }
    static QString oneSubjectTemplate() { return QStringLiteral("pmrsatumpel.frf"); }
    static QString bestPupilsTemplate() { return QStringLiteral("muridterbaikmpel.frf"); }
    static QString subjectsTitle();
    static QString meanMarksTitle();
    static QString oneSubjectTitle(); // followed by the subject's entry
    static QString bestPupilsTitle(); // followed by the subject's entry
    static QString noRecordsMessage();
    static QString invalidCountMessage();
    static QString tooFewRecordsMessage();
    static QString countCaption();
    static QString countPrompt();

    // The number a confirmed prompt text gives: a whole number above 0, or nullopt.
    static std::optional<int> pupilCount(const QString& text);
    // A figure with two decimals, "-" when there is none (the averages' objects).
    static QString twoDecimals(const std::optional<double>& value);

private:
    std::optional<DataSet> pupilRows(const QStringList& classes);
    // The subject's entry as the single-subject picker shows it: code, " - ", name; the
    // subject register's read failure otherwise.
    Result<QString> subjectEntry(const QString& code);

    ReportRunner& m_runner;
    ClassPickers& m_classes;
    SubjectPickers& m_subjects;
    ReportDialogs& m_dialogs;
    QString m_countText = QStringLiteral("5");
};

} // namespace markora
