#pragma once

#include "reports/ChartData.h"
#include "reports/Expression.h"

#include <QColor>
#include <QImage>
#include <QMarginsF>
#include <QPageLayout>
#include <QPageSize>
#include <QRectF>
#include <QString>
#include <QStringList>
#include <QVector>

#include <memory>

namespace markora::reports {

// The two dataset links through which templates read their data.
inline const QString MasterLink = QStringLiteral("frDBDataSet1");
inline const QString DetailLink = QStringLiteral("frDBDataSet2");

struct FontSpec
{
    QString family = QStringLiteral("DejaVu Sans");
    qreal size = 9; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    QColor color = Qt::black;

    bool operator==(const FontSpec& o) const = default;
};

enum FrameSide : quint8
{
    FrameLeft = 1,
    FrameTop = 2,
    FrameRight = 4,
    FrameBottom = 8,
    FrameAll = 15
};

// What a chart object reads and how it looks; the data is read when the report is prepared.
struct ChartSettings
{
    ChartType type = ChartType::Bar;
    QString dataset = MasterLink;
    QString category;       // the field of the category labels
    QStringList series;     // the value fields, in order
    bool allSeries = false; // series="*": every field but the category, in the data's order
    QStringList labels;     // the legend's texts; missing ones are the field names
    QVector<QColor> colors; // missing ones come from the built-in colours
    QString title;
    QString valueTitle;
    QString categoryTitle;
    bool legend = true;
    bool values = false;
    int line = 0; // where the file has it, for messages
};

// One object of a band. Geometry in millimetres from the band's top left corner.
struct ReportObject
{
    enum class Kind
    {
        Text,
        Picture,
        Line,
        Rect,
        Chart
    };

    Kind kind = Kind::Text;
    QString name;
    QRectF rect;

    // Text objects.
    QStringList lines;
    QVector<TextLine> compiled; // the lines, parsed
    bool literalLines = false;  // the program wrote the lines as plain text, not expressions
    FontSpec font;
    QColor fill; // invalid: no fill
    Qt::Alignment align = Qt::AlignLeft | Qt::AlignTop;
    quint8 frame = 0;       // FrameSide bits
    qreal frameWidth = 0.5; // points
    QColor frameColor = Qt::black;
    bool wrap = false;
    bool stretch = false;
    bool shrink = false; // a smaller font when the text does not fit the box
    qreal padding = 0.5; // millimetres
    QString displayFormat;

    QString highlightCondition;
    std::shared_ptr<const Expression> highlight; // compiled condition, null when none
    FontSpec highlightFont;
    QColor highlightFill; // invalid: the object's own fill

    // Pictures.
    QImage image;
    bool keepAspect = true;
    bool center = true;

    // Lines and rectangles (a rectangle's fill is `fill`).
    qreal lineWidth = 0.5; // points
    QColor lineColor = Qt::black;

    // Charts (their font is `font`).
    ChartSettings chart;

    bool isText() const { return kind == Kind::Text; }
};

enum class BandType
{
    ReportTitle,
    PageHeader,
    ColumnHeader,
    MasterData,
    DetailHeader,
    DetailData,
    DetailFooter,
    MasterFooter,
    GroupHeader,
    GroupFooter,
    PageFooter,
    Summary,
    NoData // in place of the master data when the master dataset has no record
};

struct Band
{
    BandType type = BandType::MasterData;
    qreal height = 0; // millimetres
    QString dataset;  // the link of a data band
    bool startNewPage = false;
    bool keepTogether = false;    // masterData: a record and its detail bands on one page
    bool printOnFirstPage = true; // page headers
    int columns = 1;              // records side by side (labels)
    qreal columnWidth = 0;        // millimetres; 0 shares the printable width
    qreal columnGap = 0;
    QString condition; // group bands: the group's value
    std::shared_ptr<const Expression> compiledCondition;
    QString name;                    // group headers: the name the program switches it by
    bool repeatOnNewPage = false;    // group headers: again at the top of each page of the group
    bool restartLineNumbers = false; // group headers: [Line#] counts from 1 in each group
    bool enabled = true;             // group headers: false makes one group of all the records
    QVector<ReportObject> objects;
};

struct TemplatePage
{
    QPageSize pageSize = QPageSize(QPageSize::A4);
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    QMarginsF margins = QMarginsF(10, 10, 10, 10); // millimetres: left, top, right, bottom
    QVector<Band> bands;
};

struct ReportTemplate
{
    QString path; // where it was read from (for messages)
    QString title;
    QVector<TemplatePage> pages;

    bool isEmpty() const { return pages.isEmpty(); }
    // First object of that name, pages and each page's objects in order, case ignored.
    ReportObject* find(const QString& name);
    const ReportObject* find(const QString& name) const;
    // First group header of that name, case ignored.
    Band* findGroup(const QString& name);
    QString fileName() const;
};

// Reads Markora's XML template format (docs/report-templates.md). Errors name the line.
class TemplateReader
{
public:
    static std::optional<ReportTemplate> read(const QByteArray& xml, const QString& path,
                                              QString* error);
    static std::optional<ReportTemplate> readFile(const QString& path, QString* error);
};

// Compiles a text object's lines and highlight condition (after the program changed them).
bool compileTextObject(ReportObject& object, QString* error);

QString bandTypeName(BandType type);

} // namespace markora::reports
