#pragma once

#include "reports/PreparedReport.h"

#include <QFont>
#include <QVector>

class QPainter;

namespace markora::reports {

// Draws prepared pages onto any device: the screen, a printer, a PDF. Positions are scaled
// from points to device pixels here and fonts are given the size that comes out right at the
// device's resolution, so glyphs are always set at their real size (no tiny font blown up
// by a transform) and the same items come out alike everywhere.
class PageRenderer
{
public:
    explicit PageRenderer(const PreparedReport& report);

    // Device pixels per point for a device of `dpi` at `zoom`.
    static qreal scaleFor(qreal dpi, qreal zoom = 1.0) { return dpi * zoom / 72.0; }

    // Draws the page with its top left corner at the painter's origin, `scale` device pixels
    // per point.
    void render(QPainter& painter, int page, qreal scale);

private:
    const QFont& deviceFont(int style, qreal scale, int dpi);

    const PreparedReport& m_report;
    QVector<QFont> m_fonts;
    qreal m_fontsScale = 0;
    int m_fontsDpi = 0;
};

} // namespace markora::reports
