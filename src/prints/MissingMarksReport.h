#pragma once

#include <QString>

namespace markora {

class ClassPickers;
class ReportRunner;

// acPrintMissingMarks ("Semakan Markah Belum Lengkap", semakanmarkah.frf), after the gate has
// chosen the test: the classes whose pupils have rows in the test, then one line per pupil and
// subject with nothing entered (a mark, or in the real examination a grade), by class, subject
// and name (Completeness::entries). With nothing missing the template's noData line prints.
// True when the preview was shown.
class MissingMarksReport
{
public:
    MissingMarksReport(ReportRunner& runner, ClassPickers& classes);

    bool print();

    static QString templateName() { return QStringLiteral("semakanmarkah.frf"); }
    static QString title() { return QStringLiteral("SEMAKAN MARKAH BELUM LENGKAP"); }

private:
    ReportRunner& m_runner;
    ClassPickers& m_classes;
};

} // namespace markora
