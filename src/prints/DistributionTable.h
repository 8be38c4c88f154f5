#pragma once

#include "core/DataSet.h"
#include "data/ReportQueries.h"

#include <optional>
#include <QList>
#include <QString>
#include <QStringList>

namespace markora {

// The cross table of the three distributions: for each chosen class, how many of its pupils
// have each value of a per-pupil count (their A grades; their grades A to C; their grades D,
// E and T). One row per class in class-code order; one whole-number field per value that
// occurs anywhere in the test, named by the value in decimal, highest first; a cell for which
// no pupil exists is null, not 0.
class DistributionTable
{
public:
    enum class Kind
    {
        GradeA,  // acTaburanBIlA: BilA
        Minimum, // acTaburanLulus: BilA + BilB + BilC
        Failed,  // acTaburanGagal: BilD + BilE + BilT
    };

    // The value fields a report can hold (the template's column slots).
    static constexpr int maxValues = 18;

    // BilA, BilLulus, BilGagal.
    static QString valueName(Kind kind);
    // taburA, taburlulus, taburgagal.
    static QString tableName(Kind kind);
    static QString title(Kind kind);
    // The test table's result columns the value adds up.
    static QStringList valueColumns(Kind kind);

    static QString classField() { return QStringLiteral("kelas"); }
    static QString countField() { return QStringLiteral("Bil"); }

    // The value fields named by `values` (read highest first; a value seen twice and a null
    // are left out), in that order.
    static QStringList valueFields(const QList<std::optional<qint64>>& values);

    // The cross table from the group counts, over the value fields. A count whose value has
    // no field is not kept.
    static DataSet build(const QList<DistributionCount>& groupCounts,
                         const QStringList& valueFields);
};

} // namespace markora
