/*
 * Describes the result columns as one fixed table: each entry joins a column's name and SQL type
 * to its kind and, for the calculated ones, to the struct member holding the value. Code that
 * walks the table can reach a value through the member pointer instead of naming each column.
 */
#include "core/ResultColumns.h"

namespace markora {

// True for a column whose value can have decimals. GP qualifies by its kind, while Peratus has the
// kind Total like the whole number Jumlah and is therefore also matched by name.
bool ResultColumnSpec::isFraction() const
{
    return kind == ResultColumnKind::Average ||
           std::holds_alternative<double ResultColumns::*>(field) ||
           name == QLatin1String("Peratus");
}

const QList<ResultColumnSpec>& resultColumnTable()
{
    using K = ResultColumnKind;
    using R = ResultColumns;
    using P = RankingPositions;
    // Built once, on the first call; later calls return the same list, so a reference to it stays
    // valid. Positions point into RankingPositions, the other calculated columns into
    // ResultColumns, and the Kept ones have no member.
    static const QList<ResultColumnSpec> table = {
        {QStringLiteral("BilA"), QStringLiteral("byte default 0"), K::Count, &R::bilA, true},
        {QStringLiteral("BilB"), QStringLiteral("byte default 0"), K::Count, &R::bilB, true},
        {QStringLiteral("BilC"), QStringLiteral("byte default 0"), K::Count, &R::bilC, true},
        {QStringLiteral("BilD"), QStringLiteral("byte default 0"), K::Count, &R::bilD, true},
        {QStringLiteral("BilE"), QStringLiteral("byte default 0"), K::Count, &R::bilE, true},
        {QStringLiteral("BilT"), QStringLiteral("byte default 0"), K::Count, &R::bilT, true},
        {QStringLiteral("BilR"), QStringLiteral("byte default 0"), K::Kept, {}},
        {QStringLiteral("SemuaA"), QStringLiteral("byte default 0"), K::Count, &R::semuaA},
        {QStringLiteral("SemuaLulus"), QStringLiteral("byte default 0"), K::Count, &R::semuaLulus},
        {QStringLiteral("SemuaGagal"), QStringLiteral("byte default 0"), K::Kept, {}},
        {QStringLiteral("GagalSatu"), QStringLiteral("byte default 0"), K::Count, &R::gagalSatu},
        {QStringLiteral("MPGagalSatu"), QStringLiteral("char(2)"), K::Code, &R::mpGagalSatu},
        {QStringLiteral("Jumlah"), QStringLiteral("integer default 0"), K::Total, &R::jumlah},
        {QStringLiteral("Peratus"), QStringLiteral("float(2) default 0.0"), K::Total, &R::peratus,
         true},
        {QStringLiteral("GP"), QStringLiteral("float(3) default 0.0"), K::Average, &R::gp, true},
        {QStringLiteral("KedKelas"), QStringLiteral("integer default 0"), K::Position,
         &P::kedKelas},
        {QStringLiteral("KedTingkatan"), QStringLiteral("integer default 0"), K::Position,
         &P::kedTingkatan},
        {QStringLiteral("WajibLulus"), QStringLiteral("byte default 0"), K::Count, &R::wajibLulus,
         true},
        {QStringLiteral("JumlahMP"), QStringLiteral("byte default 0"), K::Count, &R::jumlahMP,
         true},
    };
    return table;
}

} // namespace markora
