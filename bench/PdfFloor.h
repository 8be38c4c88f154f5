#pragma once

#include <QString>

namespace markora::reports {
struct PreparedReport;
}

namespace markora {

// The floor of the report benchmarks: every item of a prepared report drawn in page order
// straight onto a QPdfWriter, one plain QPainter call per fill, frame side, line, picture and
// text line, with the same fonts, pens, positions, text flags and page layouts as the prepared
// pages hold (what any program would do at the least to put the same things on the same
// pages). False when the file could not be started.
bool drawPdfFloor(const reports::PreparedReport& report, const QString& path);

// The pages of a PDF file as its page objects count them, -1 when it cannot be read.
int pdfPageCount(const QString& path);

} // namespace markora
