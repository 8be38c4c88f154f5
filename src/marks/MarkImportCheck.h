#pragma once

#include "core/Mark.h"
#include "marks/MarkSheet.h"

#include <QHash>
#include <QList>
#include <QStringList>
#include <QVariant>

namespace markora {

class GradingScheme;

// Checks a filled sheet against the pupils of the class before anything is written: a sheet
// with any fault is refused whole. Every mark goes through the mark rule of entry by subject.
// An empty mark cell leaves the pupil's stored mark and grade as they are (a teacher's sheet
// may be partly filled); a mark is cleared in the grid, never by an import.
class MarkImportCheck
{
public:
    struct Pupil
    {
        qint64 id = 0;
        QString name;
    };
    // A pupil's mark and grade of the subject as stored (null: none).
    struct Stored
    {
        QVariant mark;
        QVariant grade;
    };
    // A line to write: its pupil, the mark after the rule and its grade.
    struct MarkLine
    {
        qint64 id = 0;
        markora::Mark mark; // never none: an empty cell writes nothing
        QVariant grade;     // null: no grade
    };
    struct Result
    {
        // The lines to write, in the sheet's order: those whose mark or grade differs from
        // what is stored. Empty when refused.
        QList<MarkLine> marks;
        int added = 0;      // marks written where none was stored
        int changed = 0;    // marks written over a different mark (or grade) stored
        int unchanged = 0;  // marks as stored already: not written
        int leftEmpty = 0;  // empty mark cells: the stored mark stays
        QStringList faults; // "Baris 9: ..." in line order; empty when accepted
        bool accepted() const { return faults.isEmpty(); }
    };

    // `pupils` are the class's pupils that have a row in the test; `stored` their mark and
    // grade of the subject (the grade is kept when the subject is not in the scheme).
    static Result check(const FilledMarkSheet& sheet, const QList<Pupil>& pupils,
                        const QHash<qint64, Stored>& stored, const GradingScheme& scheme,
                        const QString& code);
};

} // namespace markora
