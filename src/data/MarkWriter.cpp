/*
 * Writes marks and grades into a test table by row ID, gathering rows in a BulkUpdate and sending
 * them in blocks. open() resolves the table name and checks each code before a writer exists,
 * because both end up in SQL names that cannot be bound. Both add() forms end in the one taking
 * raw values, which flushes a full block. finish() must follow the last add(), or a part-filled
 * block is never sent. The first error stays in m_error and makes later calls return false.
 */
#include "data/MarkWriter.h"

#include "core/BulkUpdate.h"
#include "core/SqlNames.h"
#include "core/Tdata.h"

namespace markora {

std::unique_ptr<MarkWriter> MarkWriter::open(Tdata& data, const QString& testName,
                                             const QStringList& codes, Columns columns,
                                             int rowsPerStatement)
{
    const std::optional<QString> table = SqlNames::testTable(data.dialect(), testName);
    if (!table || codes.isEmpty())
        return nullptr;
    for (const QString& code : codes)
        if (!SqlNames::isSubjectCode(code))
            return nullptr;
    return std::unique_ptr<MarkWriter>(
        new MarkWriter(data, *table, codes, columns, qMax(1, rowsPerStatement)));
}

bool MarkWriter::writeMarksAndGrades(Tdata& data, const QString& testName, const QStringList& codes,
                                     const QList<RowMarks>& rows, int rowsPerStatement)
{
    const auto w = open(data, testName, codes, Columns::MarksAndGrades, rowsPerStatement);
    if (!w)
        return false;
    for (const RowMarks& row : rows)
        if (!w->add(row))
            return false;
    return w->finish();
}

// m_perRow is how many values a row carries: 3 codes give 6 with marks and grades, 3 with grades
// alone.
MarkWriter::MarkWriter(Tdata& data, const QString& table, const QStringList& codes, Columns columns,
                       int rowsPerStatement)
    : m_codes(codes), m_columns(columns), m_block(rowsPerStatement),
      m_perRow(int(codes.size()) * (columns == Columns::MarksAndGrades ? 2 : 1))
{
    QList<BulkUpdate::Column> updated;
    // This order is the one add() must supply values in: code by code, the mark before its grade.
    for (const QString& code : codes) {
        if (columns == Columns::MarksAndGrades)
            updated << BulkUpdate::Column{SqlNames::markColumn(code), BulkUpdate::Type::Text};
        updated << BulkUpdate::Column{SqlNames::gradeColumn(code), BulkUpdate::Type::Text};
    }
    m_update = std::make_unique<BulkUpdate>(data, table, updated);
}

MarkWriter::~MarkWriter() = default;

bool MarkWriter::add(qint64 id, const StoredText* values)
{
    if (!m_error.isEmpty())
        return false;
    m_update->addRow(id);
    for (int i = 0; i < m_perRow; ++i) {
        if (values[i].isNull())
            m_update->addNull();
        else
            m_update->addText(values[i].bytes());
    }
    return m_update->pendingRows() < m_block || flush();
}

bool MarkWriter::add(const RowMarks& row)
{
    const bool withMarks = m_columns == Columns::MarksAndGrades;
    // A mismatch is kept as an error, so finish() fails too and the rows still pending are not
    // written.
    if (row.grades.size() != m_codes.size() || (withMarks && row.marks.size() != m_codes.size())) {
        m_error = QStringLiteral("row without a value for every code");
        return false;
    }
    const size_t n = size_t(m_perRow);
    // Each value has its own buffer, which stays alive until the add() below returns.
    std::vector<QByteArray> keep(n);
    std::vector<StoredText> values(n);
    for (int c = 0, i = 0; c < m_codes.size(); ++c) {
        if (withMarks) {
            values[size_t(i)] =
                StoredText::fromVariant(row.marks.at(c).toVariant(), keep[size_t(i)]);
            ++i;
        }
        values[size_t(i)] = StoredText::fromVariant(row.grades.at(c), keep[size_t(i)]);
        ++i;
    }
    return add(row.id, values.data());
}

bool MarkWriter::finish()
{
    if (!m_error.isEmpty())
        return false;
    return m_update->pendingRows() == 0 || flush();
}

bool MarkWriter::flush()
{
    // Taken before write(), which may clear the pending rows.
    const int rows = m_update->pendingRows();
    if (!m_update->write()) {
        m_error = m_update->error();
        return false;
    }
    m_written += rows;
    return true;
}

} // namespace markora
