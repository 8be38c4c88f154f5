#pragma once

#include "reports/ChartData.h"

#include <QFont>
#include <QPointF>
#include <QPolygonF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <QVector>

namespace markora::reports {

class LayoutMetrics;

// Where every part of a chart goes, in points from the chart's top left corner: the plot
// area, the value axis and its ticks, one rectangle per bar or stacked segment, the texts and
// the legend. Worked out with the layout metrics, so the preview, the PDF and the pictures
// of the exports show the same chart; drawing it is ChartPainter's part.
class ChartLayout
{
public:
    enum class Role : quint8
    {
        Label, // axis labels and the legend
        Title,
        Value // the numbers on the bars
    };

    // A text drawn at `origin`, turned by `angle` degrees (negative: anticlockwise) about
    // it; `offset` is where its baseline begins in the turned frame.
    struct Text
    {
        QString text;
        Role role = Role::Label;
        QPointF origin;
        qreal angle = 0;
        QPointF offset;
        qreal width = 0;  // points
        qreal ascent = 0; // points
        qreal height = 0; // the line height, points
        QColor color;
    };

    struct Bar
    {
        QRectF rect;
        int series = 0;
        int category = 0;
        double value = 0;
    };

    struct Tick
    {
        qreal y = 0; // points from the chart's top
        double value = 0;
    };

    struct Swatch
    {
        QRectF rect;
        int series = 0;
    };

    QSizeF size;
    QRectF plot; // the area the bars stand in
    bool empty = true;
    double axisMin = 0, axisMax = 1, step = 1;
    QVector<Tick> ticks;
    QVector<Bar> bars;
    QVector<Text> texts;
    QVector<Swatch> swatches;
    int labelStep = 1;     // every labelStep-th category is labelled
    qreal labelAngle = 0;  // 0 or -45 degrees
    int categoryLines = 1; // lines of a level category label

    static ChartLayout compute(const ChartData& chart, const QSizeF& size, LayoutMetrics& metrics);

    // The font a role is set in, from the chart's font.
    static QFont fontFor(const QFont& base, Role role);
    // The corners of a text's box as it lies on the chart.
    static QPolygonF outline(const Text& text);
    // The smallest tick step of 1, 2, 2.5 or 5 times a power of ten that is at least `rough`;
    // a whole number (1 at least) when the values are whole numbers.
    static double niceStep(double rough, bool wholeNumbers);
    // A value as the axis and the bars show it: whole numbers without decimals, others with
    // up to two.
    static QString numberText(double value);
    // The built-in colours: neighbours differ in lightness, so a grey print tells them apart.
    static QColor paletteColor(int series);
    // Series beyond the built-in colours take them again, striped.
    static bool paletteHatched(int series);
    static int paletteSize();

    // The text inside an empty chart.
    static QString noDataText();
};

} // namespace markora::reports
