#pragma once

#include "core/ExamLevel.h"

#include <QString>

namespace markora {

class ClassPickers;
class ReportRunner;

// The result slips of the current test, one per pupil of the chosen classes: the full slip
// (acPrintSlips: the school's logo, title and the class teacher's name) and the economy slip
// (acPrintSlipEcon: several to a page, fewer objects). The main window's gate has already
// chosen the test and checked that its results are processed. Each returns true when its
// preview was shown.
//
// The pupils come from the master rows (TestRows::slipRowsOfClasses); each time the report
// moves to the next pupil, SlipDetails refills the detail rows bound to frDBDataSet2 and, on the
// full slip of a school test, the report's value NamaGuru takes the teacher of the pupil's class.
class ResultSlips
{
public:
    ResultSlips(ReportRunner& runner, ClassPickers& classes);

    bool printSlips();
    bool printSlipEcon();

    // slip.frf, slipsebenar.frf, slipekon.frf, slipekonsebenar.frf.
    static QString templateFor(bool economy, ExamLevel examLevel);
    static QString title() { return QStringLiteral("SLIP KEPUTUSAN"); }
    static QString highlightCondition() { return QStringLiteral("[Gred] > 'C'"); }
    static QString noRecordMessage() { return QStringLiteral("Tiada rekod."); }
    static QString teacherVariable() { return QStringLiteral("NamaGuru"); }

private:
    bool print(bool economy);

    ReportRunner& m_runner;
    ClassPickers& m_classes;
};

} // namespace markora
