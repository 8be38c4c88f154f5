#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QVector>

namespace markora::reports {

enum class ChartType : quint8
{
    Bar,       // the series of a category side by side
    StackedBar // the series of a category one on top of the other
};

// What a chart shows, read from its dataset when the report is prepared.
struct ChartData
{
    ChartType type = ChartType::Bar;
    QString title;
    QString valueTitle;    // beside the value axis
    QString categoryTitle; // under the category labels
    QStringList categories;
    QStringList series;              // the legend's texts, one per series
    QVector<QColor> colors;          // one per series
    QVector<bool> hatched;           // one per series: stripes over the colour
    QVector<QVector<double>> values; // values[series][category]; an empty cell is 0
    bool legend = true;
    bool showValues = false;
    QFont font; // the labels' font; the title is larger and bold
    QColor textColor = Qt::black;
};

} // namespace markora::reports
