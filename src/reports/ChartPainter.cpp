#include "reports/ChartPainter.h"

#include "reports/PreparedReport.h"

#include <QPainter>
#include <QPainterPath>

#include <cmath>

namespace markora::reports {

namespace {

const QColor gridColor(0xc8, 0xc8, 0xc8);
const QColor axisColor(0x30, 0x30, 0x30);
const QColor edgeColor(0x40, 0x40, 0x40);

// Stripes across a bar, so that series beyond the built-in colours stay apart.
void hatch(QPainter& p, const QRectF& r, const QColor& fill, qreal k)
{
    const qreal light = 0.299 * fill.redF() + 0.587 * fill.greenF() + 0.114 * fill.blueF();
    p.save();
    p.setClipRect(r, Qt::IntersectClip);
    p.setPen(QPen(light < 0.5 ? QColor(Qt::white) : QColor(Qt::black), 0.6 * k));
    const qreal gap = 3 * k;
    QPainterPath path;
    for (qreal x = r.left() - r.height(); x < r.right(); x += gap) {
        path.moveTo(x, r.bottom());
        path.lineTo(x + r.height(), r.top());
    }
    p.drawPath(path);
    p.restore();
}

} // namespace

void ChartPainter::paint(QPainter& p, const PreparedChart& chart, QPointF origin, qreal k, int dpi)
{
    const ChartData& d = chart.data;
    const ChartLayout& l = chart.layout;
    auto at = [&](const QRectF& r) {
        return QRectF(origin.x() + r.x() * k, origin.y() + r.y() * k, r.width() * k,
                      r.height() * k);
    };
    auto pt = [&](const QPointF& q) {
        return QPointF(origin.x() + q.x() * k, origin.y() + q.y() * k);
    };

    p.save();
    p.setRenderHint(QPainter::Antialiasing, true);
    p.setRenderHint(QPainter::TextAntialiasing, true);
    const QRectF plot = at(l.plot);

    // The grid under the bars.
    p.setPen(QPen(gridColor, 0.4 * k));
    for (const ChartLayout::Tick& t : l.ticks) {
        const qreal y = origin.y() + t.y * k;
        p.drawLine(QPointF(plot.left(), y), QPointF(plot.right(), y));
    }

    const QPen edge(edgeColor, 0.3 * k);
    for (const ChartLayout::Bar& b : l.bars) {
        if (b.rect.height() <= 0 || b.rect.width() <= 0)
            continue;
        const QRectF r = at(b.rect);
        const QColor fill = d.colors.value(b.series, Qt::gray);
        p.fillRect(r, fill);
        if (d.hatched.value(b.series))
            hatch(p, r, fill, k);
        p.setPen(edge);
        p.setBrush(Qt::NoBrush);
        p.drawRect(r);
    }

    // The axes and their ticks.
    p.setPen(QPen(axisColor, 0.6 * k, Qt::SolidLine, Qt::FlatCap));
    p.drawLine(plot.topLeft(), plot.bottomLeft());
    const qreal zeroY =
        origin.y() +
        (l.plot.bottom() - (0 - l.axisMin) / (l.axisMax - l.axisMin) * l.plot.height()) * k;
    p.drawLine(QPointF(plot.left(), zeroY), QPointF(plot.right(), zeroY));
    if (l.axisMin < 0)
        p.drawLine(plot.bottomLeft(), plot.bottomRight());
    for (const ChartLayout::Tick& t : l.ticks) {
        const qreal y = origin.y() + t.y * k;
        p.drawLine(QPointF(plot.left() - 3 * k, y), QPointF(plot.left(), y));
    }
    const int nCat = int(d.categories.size());
    if (nCat > 0) {
        const qreal slot = plot.width() / nCat;
        for (int c = 0; c <= nCat; ++c) {
            const qreal x = plot.left() + c * slot;
            p.drawLine(QPointF(x, plot.bottom()), QPointF(x, plot.bottom() + 3 * k));
        }
    }

    for (const ChartLayout::Swatch& s : l.swatches) {
        const QRectF r = at(s.rect);
        const QColor fill = d.colors.value(s.series, Qt::gray);
        p.fillRect(r, fill);
        if (d.hatched.value(s.series))
            hatch(p, r, fill, k);
        p.setPen(edge);
        p.drawRect(r);
    }

    // Fonts sized for the device, as the page's texts are.
    QFont fonts[3];
    for (int role = 0; role < 3; ++role) {
        QFont f = ChartLayout::fontFor(d.font, ChartLayout::Role(role));
        f.setPointSizeF(f.pointSizeF() * k * 72.0 / qMax(1, dpi));
        fonts[role] = f;
    }
    for (const ChartLayout::Text& t : l.texts) {
        p.setFont(fonts[int(t.role)]);
        p.setPen(t.color.isValid() ? t.color : d.textColor);
        if (t.angle == 0) {
            p.drawText(pt(t.origin + t.offset), t.text);
            continue;
        }
        p.save();
        p.translate(pt(t.origin));
        p.rotate(t.angle);
        p.drawText(QPointF(t.offset.x() * k, t.offset.y() * k), t.text);
        p.restore();
    }
    p.restore();
}

QImage ChartPainter::image(const PreparedChart& chart, int dpi)
{
    const qreal k = dpi / 72.0;
    const QSize px(qMax(1, int(std::ceil(chart.layout.size.width() * k))),
                   qMax(1, int(std::ceil(chart.layout.size.height() * k))));
    QImage img(px, QImage::Format_ARGB32_Premultiplied);
    const int dpm = qRound(dpi / 0.0254);
    img.setDotsPerMeterX(dpm);
    img.setDotsPerMeterY(dpm);
    img.fill(Qt::white);
    QPainter p(&img);
    paint(p, chart, QPointF(0, 0), k, dpi);
    p.end();
    return img;
}

} // namespace markora::reports
