#pragma once

#include <optional>
#include <QList>
#include <QString>

namespace markora {

// The sort keys of the pupils' result lists ("Pilih kaedah susunan"). Only ResultListOrder
// turns them into the list's ordering, from its one fixed table, so no text of a dialog or of
// the command line ever reaches the SQL.
enum class ResultSortKey
{
    GradeAnalysis, // "Analisa Gred": most A grades first, then B, C, D and E likewise
    Gender,        // "Jantina"
    Class,         // "Kelas"
    Name,          // "Nama Murid"
    IndexNumber,   // "Angka Giliran" (the real examination only)
    GradeAverage,  // "Gred Purata": the best (smallest) first
    Percentage,    // "Peratus": the highest first (school tests only)
    ClassPosition, // "Ked Kelas" (school tests only)
    DarjahPosition // "Ked Tingkatan" (school tests only)
};

// The extra columns of a result list, in the order they take their slots.
enum class ResultColumn
{
    Jumlah,      // "Jumlah"
    Peratus,     // "Peratus"
    GredPurata,  // "Gred Purata"
    KedKelas,    // "Kedudukan Dlm Kelas"
    KedTingkatan // "Kedudukan Dlm Darjah"
};

// What the sort-order dialog of the result lists hands back: the ticked extra columns (in
// slot order, each once) and the sort keys, first priority first (empty: the database's own
// order).
struct ResultListOrder
{
    QList<ResultColumn> columns;
    QList<ResultSortKey> keys;

    static QList<ResultColumn> allColumns();
    static QList<ResultSortKey> allKeys();

    // The ordering one key adds: "Kelas", "Peratus desc", "BilA desc,...,BilE desc".
    static QString ordering(ResultSortKey key);
    // "Order by " and the keys' orderings joined by single commas; empty for no key.
    QString sortClause() const;
    // The list's ORDER BY: the keys' orderings, then the pupil's name and his ID, so that
    // pupils who tie on every key (or a list without keys) come in the same order on every
    // engine: "Order by Kelas,Peratus desc,murid$.NamaMurid,murid$.ID". `name` and `id` are the
    // columns as the statement names them.
    QString orderBy(const QString& name, const QString& id) const;

    bool has(ResultColumn column) const { return columns.contains(column); }
    friend bool operator==(const ResultListOrder&, const ResultListOrder&) = default;
};

} // namespace markora
