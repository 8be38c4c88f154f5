#pragma once

#include "reports/DisplayFormat.h"
#include "reports/LayoutMetrics.h"
#include "reports/PreparedReport.h"
#include "reports/ReportTemplate.h"

#include <QHash>
#include <QVector>

#include <memory>

namespace markora {
class DataSet;
class Progress;
} // namespace markora

namespace markora::reports {

class ReportEngine;

// Lays a template out over its data: bands in their order, page breaks, headers and footers,
// columns of labels, the master hook. Internal to ReportEngine::prepare().
class ReportBuilder
{
public:
    ReportBuilder(ReportEngine& engine, PreparedReport& out);
    ~ReportBuilder();
    void run();
    // Why the report could not be prepared (a chart's field the data lacks); empty when it was.
    const QString& error() const { return m_error; }

    // What the current band reads (used by the scope).
    struct Cursor
    {
        const DataSet* master = nullptr;
        int masterRow = -1;
        const DataSet* detail = nullptr;
        int detailRow = -1;
        int line = 0;
    };

private:
    struct ObjectInfo
    {
        int style = -1;
        int highlightStyle = -1;
        DisplayFormat format;
        int image = -1;
    };
    struct Instance
    {
        qreal height = 0;
        QVector<PreparedItem> items;
        bool readsPage = false;  // an expression read the page number
        bool readsTotal = false; // an expression read the page count
        const Band* band = nullptr;
        Cursor cursor;
    };
    // A band placed before the page count was known: worked out again once it is.
    struct PendingTotal
    {
        int page = 0;
        int first = 0; // its items on the page
        int count = 0;
        const Band* band = nullptr;
        Cursor cursor;
        QHash<QString, QVariant> variables; // the program's values when it was placed
        QPointF at;
    };
    struct Geometry
    {
        QPageSize pageSize;
        QPageLayout::Orientation orientation = QPageLayout::Portrait;
        QMarginsF margins;
        qreal width = 0, height = 0;                    // points
        qreal left = 0, top = 0, right = 0, bottom = 0; // printable area, points
    };

    void prepareObjects();
    // Every chart's fields against its dataset as bound now; false with m_error when one lacks.
    bool checkCharts();
    // The chart's data read from its dataset and laid out, once per report.
    int chartOf(const ReportObject& o);
    int addStyle(const PreparedStyle& s);
    Geometry geometryOf(const TemplatePage& page, bool first) const;
    void runPage(const TemplatePage& page, bool first);
    void runMaster();

    Instance evaluate(const Band& band, const Cursor& cursor);
    // A text object's lines fitted into its box (or its box grown, for a stretching one) in
    // the style that fits; false when the item shows nothing.
    bool layOutText(const ReportObject& o, const QStringList& texts, PreparedItem& item);
    // A picture object's image, kept to its aspect when asked; without an image its frame
    // alone, or nothing (false).
    bool placePicture(const ReportObject& o, const ObjectInfo& info, PreparedItem& item) const;
    static void stretchToBand(Instance& inst, const QVector<std::pair<int, qreal>>& stretched,
                              qreal grown);
    // Evaluates the band for the page it will print on: one that read the page number is
    // worked out again when making room for it began a new page.
    Instance evaluateFitted(const Band& band, const Cursor& cursor);
    void resolveTotals();
    bool headingGroupsFrom(int level) const;
    void placeColumnHeader();
    // The style a text object's item is drawn with: the object's own, or a copy with a font
    // for the text's script and, for a shrinking object, the largest size that fits the box.
    int fittingStyle(const ReportObject& o, int style, const QStringList& texts, qreal innerW,
                     qreal innerH);
    bool textFits(const ReportObject& o, const QFont& font, const QStringList& texts, qreal innerW,
                  qreal innerH);
    void place(Instance& inst, qreal x, qreal y);
    // Flow: breaks the page when the band does not fit. Header: at the top of a page, not
    // counted as content. Title: at the top of the first page, counted as content.
    enum class Placing
    {
        Flow,
        Header,
        Title
    };
    void placeBand(const Band* band, const Cursor& cursor, Placing how = Placing::Flow);
    void placeDataBand(const Band& band, const Cursor& cursor);
    void flushColumns();
    void ensureSpace(qreal height);
    // A keepTogether record: a new page first when the record with its details does not fit.
    void keepRecordTogether(const DataSet* detailData, int detailLimit);
    void newPage();
    void finishPage();
    Cursor masterCursor() const;

    ReportEngine& m_engine;
    PreparedReport& m_out;
    LayoutMetrics m_metrics;
    QHash<const ReportObject*, ObjectInfo> m_info;
    QHash<const ReportObject*, int> m_charts; // index into m_out.charts
    QString m_error;

    // The template page being laid out.
    Geometry m_geo;
    const Band* m_title = nullptr;
    const Band* m_pageHeader = nullptr;
    const Band* m_columnHeader = nullptr;
    const Band* m_master = nullptr;
    const Band* m_detailHeader = nullptr;
    const Band* m_detail = nullptr;
    const Band* m_detailFooter = nullptr;
    const Band* m_masterFooter = nullptr;
    const Band* m_pageFooter = nullptr;
    const Band* m_summary = nullptr;
    const Band* m_noData = nullptr;
    QVector<const Band*> m_groupHeaders; // outermost first
    QVector<const Band*> m_groupFooters; // paired with the headers, outermost first

    // Where the layout stands.
    bool m_pageOpen = false;
    bool m_firstOutputPage = true;
    bool m_inData = false;
    bool m_columnHeaderOnPage = false;
    bool m_contentOnPage = false;
    qreal m_y = 0;
    qreal m_limit = 0; // lowest y a band may reach: above the page footer
    int m_column = 0;
    qreal m_rowHeight = 0;
    const DataSet* m_masterData = nullptr;
    int m_masterRow = -1;
    int m_masterCount = 0;
    int m_openGroups = 0; // outer groups whose header has printed and that go on
    int m_lineBase = 0;   // the master row that [Line#] counts from
    int m_totalPages = 0; // known once the layout is done; 0 before
    int m_resolvingPage = 0;
    QVector<PendingTotal> m_pendingTotals;
    std::unique_ptr<Progress> m_progress;
};

} // namespace markora::reports
