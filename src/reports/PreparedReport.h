#pragma once

#include "reports/ChartLayout.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QPageLayout>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVector>

#include <optional>

namespace markora::reports {

// How a prepared item looks. Shared by many items: a report of thousands of pages holds a
// handful of styles.
struct PreparedStyle
{
    QFont font; // family, point size, weight, slant, underline
    QColor color = Qt::black;
    QColor fill; // invalid: none
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop;
    quint8 frame = 0; // FrameSide bits (lines and rectangles: their pen)
    qreal frameWidth = 0.5;
    QColor frameColor = Qt::black;
    qreal padding = 0;    // points
    qreal lineHeight = 0; // points, from the layout metrics
    qreal ascent = 0;
    QString numberFormat; // the object's display format, for spreadsheet cells
    bool wrap = false;
};

// One positioned thing on a prepared page. Positions in points from the page's top left.
struct PreparedItem
{
    enum class Kind : quint8
    {
        Text,
        Line,
        Rect,
        Picture,
        Chart
    };

    Kind kind = Kind::Text;
    bool isNumber = false; // a text item whose one value is a number
    int style = 0;
    int image = -1; // pictures: index into PreparedReport::images
    int chart = -1; // charts: index into PreparedReport::charts
    QRectF rect;
    QStringList lines; // text items: the lines as laid out (wrapped, page numbers resolved)
    double number = 0; // when isNumber

    QString text() const { return lines.join(QLatin1Char('\n')); }
};

// A chart with its data, read when the report was prepared, and its layout.
struct PreparedChart
{
    ChartData data;
    ChartLayout layout;
};

// A page size in points, exact: Qt's own conversion to points rounds to whole points.
QSizeF pagePoints(const QPageSize& size, QPageLayout::Orientation orientation);

struct PreparedPage
{
    QPageSize pageSize;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins; // millimetres
    QVector<PreparedItem> items;

    QSizeF sizePoints() const;  // width and height as the page lies
    QPageLayout layout() const; // for printers and PDF writers, margins zero
};

// The one result of preparing a report: the preview, printing and every export read it.
struct PreparedReport
{
    QString title;
    QVector<PreparedPage> pages;
    QVector<PreparedStyle> styles;
    QVector<QImage> images;
    QVector<PreparedChart> charts;

    int pageCount() const { return int(pages.size()); }
    bool isEmpty() const { return pages.isEmpty(); }
    void clear() { *this = PreparedReport(); }

    struct Match
    {
        int page = -1;
        int item = -1;
        bool operator==(const Match& o) const = default;
    };
    // The next text item after `after` (or from the start) whose text holds `needle`, case
    // ignored, going round to the start once.
    std::optional<Match> findNext(const QString& needle, std::optional<Match> after) const;
};

} // namespace markora::reports
