#pragma once

#include "core/StoredText.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QStringList>
#include <vector>

namespace markora {

// The marks and grades of some subjects for every row of a test table, with its pupil, in ID
// order. The texts are held together in one buffer; a StoredText of it lives as long as the rows.
class SubjectRows
{
public:
    const QStringList& codes() const { return m_codes; }
    int rowCount() const { return int(m_ids.size()); }
    // The test table's ID of a row.
    qint64 id(int row) const { return m_ids[size_t(row)]; }
    // The row's pupil (IDMurid; 0 where it is null).
    qint64 pupilId(int row) const { return m_pupils[size_t(row)]; }
    // `code`: the position of the subject in codes().
    StoredText mark(int row, int code) const { return cell(row, 2 * code); }
    StoredText grade(int row, int code) const { return cell(row, 2 * code + 1); }

private:
    friend class TestRows;
    struct Cell
    {
        quint32 offset = 0;
        qint32 size = -1; // -1: null
    };
    StoredText cell(int row, int column) const
    {
        const Cell& c = m_cells[size_t(row) * m_cellsPerRow + column];
        return c.size < 0 ? StoredText()
                          : StoredText(QByteArrayView(m_bytes.constData() + c.offset, c.size));
    }
    void addRow(qint64 id, qint64 pupil)
    {
        m_ids.push_back(id);
        m_pupils.push_back(pupil);
    }
    void addCell(const char* data, qsizetype size);
    void addNull() { m_cells.push_back(Cell()); }

    QStringList m_codes;
    size_t m_cellsPerRow = 0;
    std::vector<qint64> m_ids;
    std::vector<qint64> m_pupils;
    std::vector<Cell> m_cells;
    QByteArray m_bytes;
};

} // namespace markora
