#pragma once

#include "marks/MarkSheet.h"

#include <QList>
#include <QStringList>
#include <QVariant>

namespace markora {

class GradingScheme;

// Checks a filled sheet against the pupils of the class before anything is written: a sheet
// with any fault is refused whole. Every mark goes through the mark rule of entry by subject.
class MarkImportCheck
{
public:
    struct Pupil
    {
        qint64 id = 0;
        QString name;
    };
    struct Mark
    {
        qint64 id = 0;
        QVariant mark;  // null: no mark
        QVariant grade; // null: no grade
    };
    struct Result
    {
        QList<Mark> marks;  // one per line, in the sheet's order; empty when refused
        QStringList faults; // "Baris 9: ..." in line order; empty when accepted
        bool accepted() const { return faults.isEmpty(); }
    };

    // `pupils` are the class's pupils that have a row in the test; `grades` their grades of
    // the subject as stored (kept when the subject is not in the scheme).
    static Result check(const FilledMarkSheet& sheet, const QList<Pupil>& pupils,
                        const QHash<qint64, QVariant>& grades, const GradingScheme& scheme,
                        const QString& code);
};

} // namespace markora
