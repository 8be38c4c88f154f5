#pragma once

#include "core/ResultColumns.h"
#include "data/TestRows.h"

#include <functional>
#include <optional>
#include <QList>
#include <QString>

namespace markora {

class Tdata;

// The result columns written to one row of a test table (see ResultWriter::writeResults), with
// its positions when they are written (none: the stored ones stay).
struct RowResults
{
    qint64 id = 0;
    ResultColumns columns;
    std::optional<RankingPositions> positions{};
};

// The positions written to one row of a test table (see ResultWriter::writePositions).
struct RowPositions
{
    qint64 id = 0;
    RankingPositions positions;
};

// Writes the result columns of a test table's rows, by ID, within the caller's transaction:
// the result computation's counts and averages, the ranking's positions. The test name passes
// the name rules of SqlNames or nothing is written.
class ResultWriter
{
public:
    ResultWriter(Tdata& data, const QString& testName);
    bool valid() const { return m_table.has_value(); }

    // Called as blocks of rows are written: the rows written so far, and all of them.
    using WriteProgress = std::function<void(int written, int total)>;
    // Writes the result columns of `rows` by ID, a block of rows per statement, within the
    // caller's transaction: BilA to BilT, SemuaA, SemuaLulus, GagalSatu, GP, WajibLulus and
    // JumlahMP always; MPGagalSatu where the row's value is not null (a null keeps the stored
    // one); Jumlah and Peratus only when `withTotals`; KedKelas and KedTingkatan where the row
    // has positions. BilR and SemuaGagal are not touched. False when a statement failed
    // (`error`: the engine's text).
    bool writeResults(const QList<RowResults>& rows, bool withTotals,
                      int rowsPerStatement = TestRows::defaultRowsPerStatement,
                      QString* error = nullptr, const WriteProgress& progress = {}) const;
    // Writes KedKelas and KedTingkatan of `rows` by ID, a block of rows per statement, within
    // the caller's transaction. False when a statement failed (`error`).
    bool writePositions(const QList<RowPositions>& rows,
                        int rowsPerStatement = TestRows::defaultRowsPerStatement,
                        QString* error = nullptr, const WriteProgress& progress = {}) const;
    // Marks the results of every row as not processed (GP null), so that the reports wait
    // for the results to be processed. False when the statement failed (`error`).
    bool setResultsUnprocessed(QString* error = nullptr) const;

private:
    Tdata& m_data;
    std::optional<QString> m_table;
};

} // namespace markora
