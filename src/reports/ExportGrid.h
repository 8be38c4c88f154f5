#pragma once

#include "reports/PreparedReport.h"

#include <QVector>

namespace markora::reports {

// Positions on a page gathered into edges: positions closer than the tolerance become one
// edge. The spreadsheet builds its columns and rows from the objects' edges this way.
class EdgeSet
{
public:
    explicit EdgeSet(qreal tolerance = 1.5) : m_tolerance(tolerance) {}
    void add(qreal position) { m_raw.push_back(position); }
    void finish();
    int size() const { return int(m_edges.size()); }
    qreal at(int i) const { return m_edges.at(i); }
    int indexOf(qreal position) const; // the nearest edge

private:
    qreal m_tolerance;
    QVector<qreal> m_raw;
    QVector<qreal> m_edges;
};

// The text-bearing items of a page gathered into rows by their tops, each row's items from
// left to right. Used by the text and RTF exports, which write a page row by row.
struct ExportRow
{
    qreal top = 0;
    qreal bottom = 0;
    QVector<int> items;
};
QVector<ExportRow> exportRows(const PreparedPage& page, bool withPictures, qreal tolerance = 2.0);

} // namespace markora::reports
