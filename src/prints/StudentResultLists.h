#pragma once

#include "core/ExamLevel.h"
#include "core/ResultListOrder.h"

#include <optional>
#include <QList>
#include <QString>
#include <QStringList>

namespace markora {

class ReportRunner;
class ClassPickers;
class SubjectPickers;
class SortPicker;
class Tdata;

// One column of a result list: the header written to lbl<n>, the cell expression written to
// fld<n>, and the cell's display format and highlight condition (empty: the template's own).
struct ListColumn
{
    QString header;
    QString cell;
    QString format;
    QString highlight;
    friend bool operator==(const ListColumn&, const ListColumn&) = default;
};

// A subject as its column's header shows it: the short name, and whether it counts in the
// total, percentage, grade average and positions. A code missing from the subject register
// has an empty name.
struct ListSubject
{
    QString code;
    QString ringkas;
    bool counted = true;
};

// The two result lists printed on senarai.frf, one line per pupil of the chosen classes with
// a row in the current test, after the gate has chosen the test and checked its results:
// - acPrintStudentsSubjects: one column per chosen subject, then the chosen extra columns;
// - acPrintGradesAnalysis: the pupil's numbers of A to E grades, then the extra columns.
// For the real examination slot 1 holds the index number. The columns take the template's
// slots lbl1/fld1, lbl2/fld2, ... from 1 upwards; a list of more than ten is printed in
// landscape (and the engine's progress window then stays off for the program's run). Slots
// past the last filled one keep their lines and lose their frames and fill, so no empty
// column is drawn. Each returns true when the preview was shown.
class StudentResultLists
{
public:
    StudentResultLists(ReportRunner& runner, ClassPickers& classes, SubjectPickers& subjects,
                       SortPicker& sort);

    bool printStudentsSubjects();
    bool printGradesAnalysis();

    static QString templateName() { return QStringLiteral("senarai.frf"); }
    static QString subjectsTitle();
    static QString analysisTitle();
    static QString noteText(); // "Catatan"
    static QString tooManyColumnsMessage();
    // The most subjects and extra columns together (the index number is not counted).
    static constexpr int maxColumns = 20;
    // A list of more slots than this is printed in landscape.
    static constexpr int portraitSlots = 10;
    // The slot pairs the template has: the index number and maxColumns more.
    static constexpr int slotCount = maxColumns + 1;

    static QString headerObject(int slot) { return QStringLiteral("lbl%1").arg(slot); }
    static QString cellObject(int slot) { return QStringLiteral("fld%1").arg(slot); }

    // The columns of each list, in slot order.
    static QList<ListColumn> subjectColumns(ExamLevel examLevel, const QList<ListSubject>& subjects,
                                            const QList<ResultColumn>& extra);
    static QList<ListColumn> analysisColumns(ExamLevel examLevel, const QList<ResultColumn>& extra);
    // The subjects of `codes` as their headers show them, from the register's rows: marked
    // not counted only where a test of `examLevel` leaves the subject out of its results
    // (GradeAverages::countedInResults).
    static QList<ListSubject> subjectsOf(const QStringList& codes, ExamLevel examLevel, Tdata& data,
                                         bool* ok);
    // Whether the "Catatan" line is printed: when a subject's header carries the "*".
    static bool needsNote(const QList<ListSubject>& subjects);

private:
    bool print(bool subjects);
    bool fillSlots(const QList<ListColumn>& columns);

    ReportRunner& m_runner;
    ClassPickers& m_classes;
    SubjectPickers& m_subjects;
    SortPicker& m_sort;
};

} // namespace markora
