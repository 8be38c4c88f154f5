/*
 * Appends a cell's text to the shared buffer, noting its offset first.
 */
#include "data/SubjectRows.h"

namespace markora {

void SubjectRows::addCell(const char* data, qsizetype size)
{
    m_cells.push_back(Cell{quint32(m_bytes.size()), qint32(size)});
    m_bytes.append(data, size);
}

} // namespace markora
