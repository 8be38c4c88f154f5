#include "reports/ChartLayout.h"

#include "reports/LayoutMetrics.h"

#include <QTransform>

#include <algorithm>
#include <cmath>

namespace markora::reports {

namespace {

constexpr qreal pad = 3;        // points around the chart's parts
constexpr qreal tickLength = 3; // points
constexpr qreal sin45 = 0.70710678118654752;

const QColor palette[] = {
    QColor(0x1f, 0x4e, 0x79), QColor(0xf4, 0xb1, 0x83), QColor(0x54, 0x82, 0x35),
    QColor(0xff, 0xd9, 0x66), QColor(0xc0, 0x00, 0x00), QColor(0x9d, 0xc3, 0xe6),
    QColor(0x70, 0x30, 0xa0), QColor(0xa9, 0xd1, 0x8e), QColor(0x83, 0x3c, 0x0b),
    QColor(0xd9, 0xd9, 0xd9), QColor(0x40, 0x40, 0x40), QColor(0xff, 0x99, 0x99)};

bool isWhole(double v)
{
    return std::fabs(v - std::round(v)) < 1e-9;
}

// The text, or as much of it as fits `width` followed by an ellipsis.
QString elided(LayoutMetrics& m, const QFont& font, const QString& text, qreal width)
{
    if (m.width(font, text) <= width)
        return text;
    const QString dots(QChar(0x2026));
    return m.truncate(font, text, qMax<qreal>(0, width - m.width(font, dots))).trimmed() + dots;
}

// Black or white, whichever reads better on `fill`.
QColor textOn(const QColor& fill)
{
    const qreal light = 0.299 * fill.redF() + 0.587 * fill.greenF() + 0.114 * fill.blueF();
    return light < 0.5 ? QColor(Qt::white) : QColor(Qt::black);
}

} // namespace

int ChartLayout::paletteSize()
{
    return int(std::size(palette));
}

QColor ChartLayout::paletteColor(int series)
{
    return palette[qMax(0, series) % paletteSize()];
}

bool ChartLayout::paletteHatched(int series)
{
    return (qMax(0, series) / paletteSize()) % 2 == 1;
}

QString ChartLayout::noDataText()
{
    return QStringLiteral("Tiada data");
}

QFont ChartLayout::fontFor(const QFont& base, Role role)
{
    QFont f = base;
    const qreal size = base.pointSizeF() > 0 ? base.pointSizeF() : 8;
    if (role == Role::Title) {
        f.setPointSizeF(size + 2);
        f.setBold(true);
    } else if (role == Role::Value) {
        f.setPointSizeF(qMax<qreal>(4, size - 1));
    }
    return f;
}

QPolygonF ChartLayout::outline(const Text& t)
{
    const QRectF box(t.offset.x(), t.offset.y() - t.ascent, t.width, t.height);
    QTransform m;
    m.translate(t.origin.x(), t.origin.y());
    m.rotate(t.angle);
    return m.map(QPolygonF(box));
}

double ChartLayout::niceStep(double rough, bool wholeNumbers)
{
    if (!(rough > 0) || !std::isfinite(rough))
        return 1;
    if (wholeNumbers && rough <= 1)
        return 1;
    const double power = std::pow(10.0, std::floor(std::log10(rough)));
    for (const double m : {1.0, 2.0, 2.5, 5.0, 10.0}) {
        const double step = m * power;
        // Whole numbers take whole steps: 5 rather than 2.5 pupils.
        if (step >= rough * (1 - 1e-9) && (!wholeNumbers || isWhole(step)))
            return step;
    }
    return 10 * power;
}

QString ChartLayout::numberText(double v)
{
    if (isWhole(v))
        return QString::number(qlonglong(std::llround(v)));
    QString s = QString::number(v, 'f', 2);
    while (s.endsWith(QLatin1Char('0')))
        s.chop(1);
    if (s.endsWith(QLatin1Char('.')))
        s.chop(1);
    return s;
}

namespace {

using Role = ChartLayout::Role;
using Text = ChartLayout::Text;

// One chart being laid out: the steps of ChartLayout::compute in the order they take room,
// from the outside in (title, legend, axis titles), then the axes, the bars and the labels.
// The texts are added in the order the painter draws them.
class ChartPlacer
{
public:
    ChartPlacer(const ChartData& d, const QSizeF& size, LayoutMetrics& m)
        : d(d), m(m), label(ChartLayout::fontFor(d.font, Role::Label)),
          titleFont(ChartLayout::fontFor(d.font, Role::Title)),
          valueFont(ChartLayout::fontFor(d.font, Role::Value)), lh(m.lineHeight(label)),
          asc(m.ascent(label)), valueLh(m.lineHeight(valueFont)), valueAsc(m.ascent(valueFont)),
          W(size.width()), H(size.height()), nCat(int(d.categories.size())),
          nSer(int(d.series.size())), bottom(H - pad), right(W - pad)
    {
        out.size = size;
    }

    ChartLayout run()
    {
        placeTitle();
        if (d.showValues)
            top += valueLh; // room for the numbers over the highest bars
        if (d.legend && nSer > 0)
            placeLegend();
        reserveAxisTitles();
        const auto [lo, hi, whole] = valueRange();
        settleAxes(lo, hi, whole);
        placePlot();
        placeValueAxis();
        slot = nCat > 0 ? plot().width() / nCat : plot().width();
        for (int c = 0; c < nCat; ++c) {
            if (d.type == ChartType::StackedBar)
                placeStack(c);
            else
                placeGroup(c);
        }
        placeCategoryLabels();
        placeClosingTexts();
        return out;
    }

private:
    struct Range
    {
        double lo;
        double hi;
        bool whole;
    };

    Text text(const QString& s, Role role, const QFont& font, const QColor& color) const
    {
        Text t;
        t.text = s;
        t.role = role;
        t.width = m.width(font, s);
        t.ascent = m.ascent(font);
        t.height = m.lineHeight(font);
        t.color = color;
        return t;
    }
    Text labelText(const QString& s) const { return text(s, Role::Label, label, d.textColor); }
    const QRectF& plot() const { return out.plot; }
    qreal yOf(double v) const
    {
        return plot().bottom() - (v - out.axisMin) / (out.axisMax - out.axisMin) * plot().height();
    }

    void placeTitle()
    {
        if (d.title.isEmpty())
            return;
        const QString s = elided(m, titleFont, d.title, qMax<qreal>(1, W - 2 * pad));
        Text t = text(s, Role::Title, titleFont, d.textColor);
        t.origin = QPointF((W - t.width) / 2, top + t.ascent);
        out.texts.push_back(t);
        top += t.height + pad;
    }

    // The legend, in rows under everything else, each row centred.
    void placeLegend()
    {
        const qreal box = asc * 0.9;
        const qreal room = qMax<qreal>(1, W - 2 * pad);
        struct Entry
        {
            QString text;
            qreal width;
        };
        QVector<QVector<int>> rows(1);
        QVector<Entry> entries;
        qreal used = 0;
        for (int s = 0; s < nSer; ++s) {
            const QString t = elided(m, label, d.series.at(s), qMax<qreal>(1, room - box - 3));
            const qreal w = box + 3 + m.width(label, t);
            entries.push_back({t, w});
            const qreal gap = rows.last().isEmpty() ? 0 : 10;
            if (!rows.last().isEmpty() && used + gap + w > room) {
                rows.push_back({});
                used = 0;
            }
            used += (rows.last().isEmpty() ? 0 : 10) + w;
            rows.last().push_back(s);
        }
        const qreal legendTop = bottom - rows.size() * lh;
        for (int r = 0; r < rows.size(); ++r) {
            qreal rowWidth = 0;
            for (int s : rows.at(r))
                rowWidth += entries.at(s).width;
            rowWidth += 10 * (rows.at(r).size() - 1);
            qreal x = (W - rowWidth) / 2;
            const qreal y = legendTop + r * lh;
            for (int s : rows.at(r)) {
                out.swatches.push_back({QRectF(x, y + (lh - box) / 2, box, box), s});
                Text t = labelText(entries.at(s).text);
                t.origin = QPointF(x + box + 3, y + asc);
                out.texts.push_back(t);
                x += entries.at(s).width + 10;
            }
        }
        bottom = legendTop - pad;
    }

    void reserveAxisTitles()
    {
        if (!d.categoryTitle.isEmpty()) {
            categoryTitle =
                labelText(m.truncate(label, d.categoryTitle, qMax<qreal>(1, W - 2 * pad)));
            bottom -= lh;
        }
        if (!d.valueTitle.isEmpty())
            left += lh;
    }

    // The range the values cover; stacked bars by their totals up and down.
    Range valueRange()
    {
        double lo = 0, hi = 0;
        bool whole = true;
        for (int c = 0; c < nCat; ++c) {
            double up = 0, down = 0;
            for (int s = 0; s < nSer; ++s) {
                const double v = d.values.value(s).value(c);
                whole = whole && isWhole(v);
                if (d.type == ChartType::StackedBar)
                    (v >= 0 ? up : down) += v;
                else {
                    hi = std::max(hi, v);
                    lo = std::min(lo, v);
                }
            }
            hi = std::max(hi, up);
            lo = std::min(lo, down);
        }
        out.empty = nCat == 0 || nSer == 0;
        if (hi - lo <= 0)
            hi = lo + (whole ? 5 : 1);
        return {lo, hi, whole};
    }

    // The value axis's width depends on its labels, the labels on the plot's height, and the
    // height on how the category labels lie, which depends on the width: twice round is
    // enough for the labels to settle.
    void settleAxes(double lo, double hi, bool whole)
    {
        for (int pass = 0; pass < 2; ++pass) {
            const qreal plotH = qMax<qreal>(lh, bottom - top - tickLength - labelBand);
            const int target = std::clamp(int(plotH / (2.5 * lh)), 1, 10);
            out.step = ChartLayout::niceStep((hi - lo) / target, whole);
            out.axisMax = std::ceil(hi / out.step - 1e-9) * out.step;
            out.axisMin = std::floor(lo / out.step + 1e-9) * out.step;
            axisWidth = 0;
            for (double v = out.axisMin; v <= out.axisMax + out.step / 2; v += out.step)
                axisWidth = std::max(axisWidth, m.width(label, ChartLayout::numberText(v)));
            axisWidth += tickLength + 2;
            const qreal plotW = qMax<qreal>(1, right - (left + axisWidth));
            layCategoryLabels(nCat > 0 ? plotW / nCat : plotW);
        }
    }

    // How the category labels lie in slots `slotWidth` wide: level on one line, level on two
    // lines, or turned.
    void layCategoryLabels(qreal slotWidth)
    {
        qreal widest = 0;
        for (const QString& c : d.categories)
            widest = std::max(widest, m.width(label, c));
        out.labelAngle = 0;
        out.labelStep = 1;
        out.categoryLines = 1;
        wrapped.clear();
        if (widest <= slotWidth - 2) {
            labelBand = lh + 1;
            return;
        }
        // Two lines broken between words, when every word fits.
        bool fits = true;
        for (const QString& c : d.categories) {
            for (const QString& word : c.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                fits = fits && m.width(label, word) <= slotWidth - 2;
            const QStringList lines = m.wrap(label, c, slotWidth - 2);
            fits = fits && lines.size() <= 2;
            wrapped.push_back(lines);
        }
        if (fits) {
            out.categoryLines = 2;
            labelBand = 2 * lh + 1;
            return;
        }
        // Turned 45 degrees, as long as a third of the chart's height allows, and only every
        // labelStep-th when the slots are narrower than a turned line.
        wrapped.clear();
        out.labelAngle = -45;
        const qreal most = qMax<qreal>(lh, (bottom - top) / 3);
        const qreal longest = std::min(widest, (most - lh * sin45) / sin45);
        labelBand = longest * sin45 + lh * sin45 + 1;
        out.labelStep = qMax(1, int(std::ceil(lh * 1.1 / sin45 / slotWidth)));
    }

    void placePlot()
    {
        out.plot = QRectF(QPointF(left + axisWidth, top),
                          QPointF(right, qMax(top + lh, bottom - tickLength - labelBand)));
    }

    // The ticks with their numbers, and the value axis's title turned upright beside them.
    void placeValueAxis()
    {
        for (double v = out.axisMin; v <= out.axisMax + out.step / 2; v += out.step) {
            const double value = std::fabs(v) < out.step * 1e-9 ? 0 : v;
            const qreal y = yOf(value);
            out.ticks.push_back({y, value});
            Text t = labelText(ChartLayout::numberText(value));
            t.origin = QPointF(plot().left() - tickLength - 2 - t.width, y + asc / 2 - 0.5);
            out.texts.push_back(t);
        }
        if (d.valueTitle.isEmpty())
            return;
        Text valueTitle =
            labelText(m.truncate(label, d.valueTitle, qMax<qreal>(1, plot().height())));
        valueTitle.origin = QPointF(pad + asc, plot().center().y());
        valueTitle.angle = -90;
        valueTitle.offset = QPointF(-valueTitle.width / 2, 0);
        out.texts.push_back(valueTitle);
    }

    // One category's segments stacked up from zero (negative values down), each with its
    // number inside when it fits, and the total over the stack.
    void placeStack(int c)
    {
        const qreal x0 = plot().left() + c * slot;
        const qreal bw = slot * 0.6;
        const qreal bx = x0 + (slot - bw) / 2;
        double up = 0, down = 0;
        for (int s = 0; s < nSer; ++s) {
            const double v = d.values.value(s).value(c);
            double& base = v >= 0 ? up : down;
            const qreal y1 = yOf(base), y2 = yOf(base + v);
            base += v;
            const QRectF r(QPointF(bx, std::min(y1, y2)), QPointF(bx + bw, std::max(y1, y2)));
            out.bars.push_back({r, s, c, v});
            if (d.showValues && v != 0) {
                Text t = text(ChartLayout::numberText(v), Role::Value, valueFont,
                              textOn(d.colors.value(s, Qt::gray)));
                if (t.width <= bw - 1 && valueLh <= r.height()) {
                    t.origin = QPointF(r.center().x() - t.width / 2,
                                       r.center().y() - valueLh / 2 + valueAsc);
                    out.texts.push_back(t);
                }
            }
        }
        if (d.showValues && (up != 0 || down != 0) && nSer > 1) {
            const double total = up + down;
            Text t = text(ChartLayout::numberText(total), Role::Value, valueFont, d.textColor);
            const qreal y =
                total >= 0 ? yOf(up) - 1 - valueLh + valueAsc : yOf(down) + 1 + valueAsc;
            t.origin = QPointF(bx + bw / 2 - t.width / 2, y);
            if (t.width <= slot && y - valueAsc >= 0)
                out.texts.push_back(t);
        }
    }

    // One category's bars side by side from zero, each with its number over (or under) it,
    // upright when the bar is too narrow for it level.
    void placeGroup(int c)
    {
        const qreal x0 = plot().left() + c * slot;
        const qreal zero = yOf(0);
        const qreal group = slot * 0.8;
        const qreal bw = nSer > 0 ? group / nSer : group;
        for (int s = 0; s < nSer; ++s) {
            const double v = d.values.value(s).value(c);
            const qreal bx = x0 + (slot - group) / 2 + s * bw;
            const qreal y = yOf(v);
            const QRectF r(QPointF(bx, std::min(zero, y)), QPointF(bx + bw, std::max(zero, y)));
            out.bars.push_back({r, s, c, v});
            if (!d.showValues || v == 0)
                continue;
            Text t = text(ChartLayout::numberText(v), Role::Value, valueFont, d.textColor);
            if (t.width <= bw + (nSer == 1 ? slot - bw : 0)) {
                const qreal ty =
                    v > 0 ? r.top() - 1 - valueLh + valueAsc : r.bottom() + 1 + valueAsc;
                t.origin = QPointF(r.center().x() - t.width / 2, ty);
                if (ty - valueAsc >= 0)
                    out.texts.push_back(t);
            } else if (valueLh <= bw + 1) {
                // Upright above (or under) a narrow bar.
                t.angle = -90;
                t.origin = QPointF(r.center().x() + valueAsc / 2 - 0.5,
                                   v > 0 ? r.top() - 1 : r.bottom() + 1 + t.width);
                if (t.origin.y() - t.width >= 0)
                    out.texts.push_back(t);
            }
        }
    }

    // Category labels under their slots.
    void placeCategoryLabels()
    {
        const qreal labelTop = plot().bottom() + tickLength + 1;
        for (int c = 0; c < nCat; c += out.labelStep) {
            const qreal cx = plot().left() + (c + 0.5) * slot;
            if (out.labelAngle == 0) {
                const QStringList lines =
                    out.categoryLines > 1 ? wrapped.value(c) : QStringList{d.categories.at(c)};
                for (int i = 0; i < lines.size(); ++i) {
                    Text t = labelText(lines.at(i));
                    t.origin = QPointF(cx - t.width / 2, labelTop + i * lh + asc);
                    out.texts.push_back(t);
                }
                continue;
            }
            // The label ends under its slot and runs down to the left, no further than the
            // chart's left edge and the band under the plot allow.
            const qreal most =
                std::min((cx - pad - lh / 2 * sin45) / sin45, (labelBand - 1 - lh * sin45) / sin45);
            Text t = labelText(elided(m, label, d.categories.at(c), qMax<qreal>(1, most)));
            t.origin = QPointF(cx, labelTop);
            t.angle = out.labelAngle;
            t.offset = QPointF(-t.width, asc - lh / 2);
            // Turned about the middle of its right end: lowered so that the box's top right
            // corner stays under the axis.
            t.origin.ry() += lh / 2 * sin45;
            out.texts.push_back(t);
        }
    }

    // The category axis's title under the labels, and the text of an empty chart.
    void placeClosingTexts()
    {
        if (!d.categoryTitle.isEmpty()) {
            categoryTitle.origin =
                QPointF(plot().center().x() - categoryTitle.width / 2, bottom + asc);
            out.texts.push_back(categoryTitle);
        }
        if (out.empty) {
            Text t = labelText(ChartLayout::noDataText());
            t.origin = QPointF(plot().center().x() - t.width / 2, plot().center().y() + asc / 2);
            out.texts.push_back(t);
        }
    }

    const ChartData& d;
    LayoutMetrics& m;
    const QFont label, titleFont, valueFont;
    const qreal lh, asc, valueLh, valueAsc;
    const qreal W, H;
    const int nCat, nSer;
    qreal top = pad, bottom, left = pad;
    const qreal right;
    Text categoryTitle;
    qreal axisWidth = 0;
    qreal labelBand = lh + 1;
    QVector<QStringList> wrapped;
    qreal slot = 0;
    ChartLayout out;
};

} // namespace

ChartLayout ChartLayout::compute(const ChartData& d, const QSizeF& size, LayoutMetrics& m)
{
    return ChartPlacer(d, size, m).run();
}

} // namespace markora::reports
