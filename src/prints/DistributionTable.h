#pragma once

#include "core/DataSet.h"

#include <optional>
#include <QList>
#include <QString>
#include <QStringList>

namespace markora {

class SqlDialect;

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

    // Per class and value, the number of pupils (kelas, <valueName>, Bil), for the pupils of
    // `classCount` classes (one bound value each) that have a row in the test. nullopt for a
    // test name that breaks the test name rule.
    static std::optional<QString> groupCountsSql(const SqlDialect& dialect, const QString& testName,
                                                 Kind kind, int classCount);
    // Every distinct value of the whole test (all classes), highest first, as field v.
    static std::optional<QString> valuesSql(const SqlDialect& dialect, const QString& testName,
                                            Kind kind);

    // The value fields named by `values` (read highest first; a value seen twice and a null
    // are left out), in that order.
    static QStringList valueFields(const DataSet& values);

    // The cross table from the group counts, over the value fields. A count whose value has
    // no field is not kept.
    static DataSet build(const DataSet& groupCounts, Kind kind, const QStringList& valueFields);
};

} // namespace markora
