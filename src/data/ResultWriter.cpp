/*
 * Turns computed results into SQL updates of one test's table, addressed by row ID. The
 * constructor resolves the table name once, and each write returns false without running a
 * statement when there is none. The two bulk writes choose their columns from the shared
 * result-column table, then feed rows through one block loop into a BulkUpdate. Values go in by
 * position, so each row has to add them in the order in which the columns were listed.
 */
#include "data/ResultWriter.h"

#include "core/BulkUpdate.h"
#include "core/SqlNames.h"
#include "core/SqlStatement.h"
#include "core/Tdata.h"

#include <algorithm>

namespace markora {

ResultWriter::ResultWriter(Tdata& data, const QString& testName)
    : m_data(data), m_table(SqlNames::testTable(data.dialect(), testName))
{
}

namespace {

// The result columns written to a test table, from the result-column table: every column the
// computation writes, the totals only with them, the positions only when some row has them.
QList<const ResultColumnSpec*> writtenColumns(bool withTotals, bool withPositions)
{
    // The list holds pointers into the result-column table itself, so that table has to outlive
    // it. Its order fixes both the column list and the order of each row's values.
    QList<const ResultColumnSpec*> out;
    for (const ResultColumnSpec& c : resultColumnTable()) {
        const bool written = c.kind == ResultColumnKind::Total ? withTotals
                             : c.kind == ResultColumnKind::Position
                                 ? withPositions
                                 : c.kind != ResultColumnKind::Kept;
        if (written)
            out << &c;
    }
    return out;
}

// Adds a row's value of one result column to the update.
void addResultValue(BulkUpdate& update, const ResultColumnSpec& column, const RowResults& row)
{
    const ResultColumns& r = row.columns;
    // The column's field is a variant of member pointers: get_if finds which struct and type it
    // points into, and the second dereference reads that member from this row. Each path adds
    // exactly one value, a null if need be, because a skipped one would shift the rest of the row.
    if (const auto* whole = std::get_if<int ResultColumns::*>(&column.field)) {
        update.addInteger(r.*(*whole));
    } else if (const auto* fraction = std::get_if<double ResultColumns::*>(&column.field)) {
        update.addFraction(r.*(*fraction));
    } else if (const auto* variant = std::get_if<QVariant ResultColumns::*>(&column.field)) {
        const QVariant& v = r.*(*variant);
        // The null test comes first, since converting a null variant would give 0 or an empty text
        // and overwrite what is stored.
        if (v.isNull())
            update.addNull();
        else if (column.isText())
            update.addText(v.toString().toUtf8());
        else if (column.isFraction())
            update.addFraction(v.toDouble());
        else
            update.addInteger(v.toLongLong());
    } else if (const auto* position = std::get_if<int RankingPositions::*>(&column.field)) {
        if (row.positions)
            update.addInteger((*row.positions).*(*position));
        else
            update.addNull();
    } else {
        update.addNull();
    }
}

// Writes `rows` in blocks of `rowsPerStatement` through `update`, `addValues` giving each row's
// values after its ID; the progress after every block.
template <typename Row, typename AddValues>
bool writeInBlocks(BulkUpdate& update, const QList<Row>& rows, int rowsPerStatement, QString* error,
                   const ResultWriter::WriteProgress& progress, const AddValues& addValues)
{
    // At least 1, because a step of 0 would never end the loop. With 250 rows and 100 per
    // statement the blocks start at 0, 100 and 200, the last holding 50; progress reports 100, 200
    // and 250 of 250. An empty list runs no statement and returns true.
    const int block = qMax(1, rowsPerStatement);
    for (qsizetype first = 0; first < rows.size(); first += block) {
        const qsizetype count = qMin<qsizetype>(block, rows.size() - first);
        update.reserve(int(count));
        for (qsizetype i = first; i < first + count; ++i) {
            update.addRow(rows[i].id);
            addValues(rows[i]);
        }
        // Blocks already written stay in the caller's transaction when a later one fails, so the
        // caller has to roll back to undo them.
        if (!update.write()) {
            if (error)
                *error = update.error();
            return false;
        }
        if (progress)
            progress(int(first + count), int(rows.size()));
    }
    return true;
}

} // namespace

bool ResultWriter::writeResults(const QList<RowResults>& rows, bool withTotals,
                                int rowsPerStatement, QString* error,
                                const WriteProgress& progress) const
{
    if (!m_table)
        return false;
    // The positions are written when any row has them; a row without keeps its own.
    const bool withPositions = std::any_of(
        rows.cbegin(), rows.cend(), [](const RowResults& r) { return r.positions.has_value(); });
    const QList<const ResultColumnSpec*> columns = writtenColumns(withTotals, withPositions);
    QList<BulkUpdate::Column> updated;
    // The last flag marks the columns in which a null keeps the stored value. If one row has
    // positions and another has none, both share the statement and the second adds nulls that
    // change nothing.
    for (const ResultColumnSpec* c : columns)
        updated << BulkUpdate::Column{c->name,
                                      c->isText()       ? BulkUpdate::Type::Text
                                      : c->isFraction() ? BulkUpdate::Type::Fraction
                                                        : BulkUpdate::Type::Integer,
                                      c->kind == ResultColumnKind::Code ||
                                          c->kind == ResultColumnKind::Position};
    BulkUpdate update(m_data, *m_table, updated);
    return writeInBlocks(update, rows, rowsPerStatement, error, progress,
                         [&](const RowResults& row) {
                             for (const ResultColumnSpec* c : columns)
                                 addResultValue(update, *c, row);
                         });
}

bool ResultWriter::writePositions(const QList<RowPositions>& rows, int rowsPerStatement,
                                  QString* error, const WriteProgress& progress) const
{
    if (!m_table)
        return false;
    QList<BulkUpdate::Column> updated;
    // No column is flagged to keep its value here, as a RowPositions cannot lack its positions.
    for (const ResultColumnSpec& c : resultColumnTable())
        if (c.kind == ResultColumnKind::Position)
            updated << BulkUpdate::Column{c.name, BulkUpdate::Type::Integer};
    BulkUpdate update(m_data, *m_table, updated);
    return writeInBlocks(update, rows, rowsPerStatement, error, progress,
                         [&](const RowPositions& row) {
                             // Columns were picked by kind but values are picked by field type, so
                             // the table's Position entries have to be exactly those whose field
                             // lies in RankingPositions.
                             for (const ResultColumnSpec& c : resultColumnTable())
                                 if (const auto* p = std::get_if<int RankingPositions::*>(&c.field))
                                     update.addInteger(row.positions.*(*p));
                         });
}

bool ResultWriter::setResultsUnprocessed(QString* error) const
{
    if (!m_table)
        return false;
    // Without a where clause this reaches every row, and the other result columns keep their old
    // values. The test's row in statuskeputusan$ is not changed here.
    const SqlResult r = SqlStatement::exec(m_data, QStringLiteral("update ") + *m_table +
                                                       QStringLiteral(" set GP = Null"));
    if (!r && error)
        *error = r.error;
    return r.ok;
}

} // namespace markora
