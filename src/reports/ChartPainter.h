#pragma once

#include "reports/ChartLayout.h"

#include <QImage>
#include <QPointF>

class QPainter;

namespace markora::reports {

struct PreparedChart;

// Draws a laid-out chart as vectors: rectangles for the bars, lines for the axis and the grid,
// text for the labels. The preview, printing and PDF draw it onto their page; the exports that
// cannot hold vectors take a picture of it.
class ChartPainter
{
public:
    // Draws with the chart's top left corner at `origin` (device pixels), `scale` device pixels
    // per point, on a device whose fonts are set at `dpi`.
    static void paint(QPainter& painter, const PreparedChart& chart, QPointF origin, qreal scale,
                      int dpi);
    // The chart as a picture at `dpi` dots per inch, on white.
    static QImage image(const PreparedChart& chart, int dpi);
};

} // namespace markora::reports
