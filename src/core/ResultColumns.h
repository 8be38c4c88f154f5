#pragma once

#include <QList>
#include <QString>
#include <QVariant>
#include <variant>

namespace markora {

// The result columns of one row. BilR and SemuaGagal are never counted: they keep what the
// table holds (their default 0), and KedKelas and KedTingkatan belong to the ranking.
struct ResultColumns
{
    int bilA = 0;
    int bilB = 0;
    int bilC = 0;
    int bilD = 0;
    int bilE = 0;
    int bilT = 0;
    int semuaA = 0;
    int semuaLulus = 0;
    int gagalSatu = 0;
    // The failed subject's code where GagalSatu is 1, otherwise the earlier value.
    QVariant mpGagalSatu{};
    // A school test's mark total and percentage; the earlier values in a real examination.
    QVariant jumlah{};
    QVariant peratus{};
    double gp = 0;
    int wajibLulus = 0;
    int jumlahMP = 0;
};

// The two positions of a pupil: within his class and within his Darjah.
struct RankingPositions
{
    int kedKelas = 0;
    int kedTingkatan = 0;
    friend bool operator==(const RankingPositions&, const RankingPositions&) = default;
};

// How the result computation writes a result column.
enum class ResultColumnKind
{
    Count,    // a whole number, always written
    Average,  // a fraction, always written
    Code,     // a subject code, a null keeping the stored one
    Total,    // written only with the totals (a school test); a null writes NULL
    Position, // written where the row has positions
    Kept      // never written by the computation
};

// One result column of every test table.
struct ResultColumnSpec
{
    QString name;
    QString definition; // its type and default in the table's DDL
    ResultColumnKind kind;
    // Where ResultColumns or RankingPositions hold it (none for a Kept column).
    std::variant<std::monostate, int ResultColumns::*, double ResultColumns::*,
                 QVariant ResultColumns::*, int RankingPositions::*>
        field;
    // Whether the ranking reads it.
    bool ranked = false;
    // Whether it holds a fraction (a double) rather than a whole number or a text.
    bool isFraction() const;
    bool isText() const { return kind == ResultColumnKind::Code; }
};

// The result columns of every test table, in the table's column order.
const QList<ResultColumnSpec>& resultColumnTable();

} // namespace markora
