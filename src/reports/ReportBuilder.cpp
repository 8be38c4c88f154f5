#include "reports/ReportBuilder.h"

#include "core/DataSet.h"
#include "core/Progress.h"
#include "reports/FontFallback.h"
#include "reports/ReportEngine.h"

#include <QDate>
#include <QDateTime>

#include <cmath>
#include <optional>

namespace markora::reports {

namespace {

constexpr qreal mm = 72.0 / 25.4; // points per millimetre

// The page number and the page count as a band's expressions read them; the reads are
// counted so the layout knows which bands and objects depend on them.
struct PageNumbers
{
    int page = 1;
    int total = 1;
    mutable int reads = 0;
    mutable bool readPage = false;
    mutable bool readTotal = false;
};

// The number a spreadsheet cell may hold for a value: only values that are numbers (a numeric
// field of the data, a calculation), never text that merely reads as one ("00123", "12.50",
// "-5" stay as shown), and no whole number with more digits than a sheet keeps exactly.
std::optional<double> cellNumber(const QVariant& v)
{
    if (!value::isNumberType(v))
        return std::nullopt;
    const double d = v.toDouble();
    if (!std::isfinite(d))
        return std::nullopt;
    if (v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float &&
        std::fabs(d) > 999999999999999.0)
        return std::nullopt;
    return d;
}

// The lines of a text object as its expressions give them, shown through the object's
// display format. An object that is one expression and nothing else marks `item` as a
// number cell when its value is a number.
QStringList evaluateTexts(const ReportObject& o, const DisplayFormat& format,
                          const EvalScope& scope, PreparedItem& item)
{
    QStringList texts;
    texts.reserve(o.compiled.size());
    for (const TextLine& tl : o.compiled) {
        QString s;
        const bool onlyExpression = o.compiled.size() == 1 && tl.isSingleExpression();
        for (const TextLine::Segment& seg : tl.segments()) {
            if (!seg.expr) {
                s += seg.literal;
                continue;
            }
            const QVariant v = seg.expr->evaluate(scope);
            std::optional<QString> formatted;
            if (!format.isEmpty())
                formatted = format.apply(v);
            s += formatted ? *formatted : value::toText(v);
            if (onlyExpression && (!formatted || format.isNumber())) {
                if (const auto n = cellNumber(v)) {
                    item.isNumber = true;
                    item.number = *n;
                }
            }
        }
        texts << s;
    }
    return texts;
}

// Names in a band's expressions: the current detail record (detail bands), the master record,
// the program's values, then the built-in names.
class BandScope : public EvalScope
{
public:
    BandScope(const ReportBuilder::Cursor& c, const QHash<QString, QVariant>& vars,
              const PageNumbers* pages = nullptr)
        : m_c(c), m_vars(vars), m_pages(pages)
    {
    }

    QVariant value(const QString& name, bool* found) const override
    {
        *found = true;
        if (m_c.detail && m_c.detailRow >= 0) {
            const int i = m_c.detail->fieldIndex(name);
            if (i >= 0)
                return m_c.detail->value(m_c.detailRow, i);
        }
        if (m_c.master && m_c.masterRow >= 0) {
            const int i = m_c.master->fieldIndex(name);
            if (i >= 0)
                return m_c.master->value(m_c.masterRow, i);
        }
        const QString key = name.toLower();
        const auto v = m_vars.constFind(key);
        if (v != m_vars.constEnd())
            return *v;
        if (m_pages && (key == QLatin1String("page#") || key == QLatin1String("page"))) {
            ++m_pages->reads;
            m_pages->readPage = true;
            return qlonglong(m_pages->page);
        }
        if (m_pages && key == QLatin1String("totalpages")) {
            ++m_pages->reads;
            m_pages->readTotal = true;
            return qlonglong(m_pages->total);
        }
        if (key == QLatin1String("line#") || key == QLatin1String("line"))
            return qlonglong(m_c.line);
        if (key == QLatin1String("date"))
            return QDate::currentDate();
        if (key == QLatin1String("time"))
            return QTime::currentTime();
        if (key == QLatin1String("now"))
            return QDateTime::currentDateTime();
        *found = false;
        return {};
    }

    QVariant linkValue(const QString& link, const QString& name, bool* found) const override
    {
        *found = false;
        const DataSet* set = nullptr;
        int row = -1;
        if (link.compare(MasterLink, Qt::CaseInsensitive) == 0) {
            set = m_c.master;
            row = m_c.masterRow;
        } else if (link.compare(DetailLink, Qt::CaseInsensitive) == 0) {
            set = m_c.detail;
            row = m_c.detailRow;
        }
        if (!set || row < 0)
            return {};
        const int i = set->fieldIndex(name);
        if (i < 0)
            return {};
        *found = true;
        return set->value(row, i);
    }

private:
    const ReportBuilder::Cursor& m_c;
    const QHash<QString, QVariant>& m_vars;
    const PageNumbers* m_pages;
};

bool sameStyle(const PreparedStyle& a, const PreparedStyle& b)
{
    return a.font == b.font && a.color == b.color && a.fill == b.fill && a.align == b.align &&
           a.frame == b.frame && a.frameWidth == b.frameWidth && a.frameColor == b.frameColor &&
           a.padding == b.padding && a.numberFormat == b.numberFormat && a.wrap == b.wrap;
}

} // namespace

ReportBuilder::ReportBuilder(ReportEngine& engine, PreparedReport& out)
    : m_engine(engine), m_out(out)
{
}

ReportBuilder::~ReportBuilder() = default;

int ReportBuilder::addStyle(const PreparedStyle& s)
{
    for (int i = 0; i < m_out.styles.size(); ++i)
        if (sameStyle(m_out.styles.at(i), s))
            return i;
    m_out.styles.push_back(s);
    return int(m_out.styles.size()) - 1;
}

void ReportBuilder::prepareObjects()
{
    for (const TemplatePage& page : m_engine.m_template.pages)
        for (const Band& band : page.bands)
            for (const ReportObject& o : band.objects) {
                ObjectInfo info;
                PreparedStyle s;
                s.frame = o.frame;
                s.frameWidth = o.frameWidth;
                s.frameColor = o.frameColor;
                switch (o.kind) {
                case ReportObject::Kind::Text: {
                    info.format = DisplayFormat(o.displayFormat);
                    s.font = LayoutMetrics::fontFor(o.font);
                    s.color = o.font.color;
                    s.fill = o.fill;
                    s.align = o.align;
                    s.padding = o.padding * mm;
                    s.lineHeight = m_metrics.lineHeight(s.font);
                    s.ascent = m_metrics.ascent(s.font);
                    s.numberFormat = info.format.isNumber() ? o.displayFormat : QString();
                    s.wrap = o.wrap;
                    info.style = addStyle(s);
                    PreparedStyle h = s;
                    h.font = LayoutMetrics::fontFor(o.highlightFont);
                    h.color = o.highlightFont.color;
                    if (o.highlightFill.isValid())
                        h.fill = o.highlightFill;
                    h.lineHeight = m_metrics.lineHeight(h.font);
                    h.ascent = m_metrics.ascent(h.font);
                    info.highlightStyle = addStyle(h);
                    break;
                }
                case ReportObject::Kind::Picture:
                    info.style = addStyle(s);
                    if (!o.image.isNull()) {
                        info.image = int(m_out.images.size());
                        m_out.images.push_back(o.image);
                    }
                    break;
                case ReportObject::Kind::Chart:
                    s.frame = 0;
                    info.style = addStyle(s);
                    break;
                case ReportObject::Kind::Line:
                case ReportObject::Kind::Rect:
                    s.frame = FrameAll;
                    s.frameWidth = o.lineWidth;
                    s.frameColor = o.lineColor;
                    s.fill = o.fill;
                    info.style = addStyle(s);
                    break;
                }
                m_info.insert(&o, info);
            }
}

ReportBuilder::Geometry ReportBuilder::geometryOf(const TemplatePage& page, bool first) const
{
    Geometry g;
    g.pageSize = page.pageSize;
    g.orientation = page.orientation;
    g.margins = page.margins;
    if (first && m_engine.m_firstPageLandscape)
        g.orientation = QPageLayout::Landscape;
    if (const auto& setup = m_engine.m_pageSetup) {
        g.pageSize = setup->pageSize();
        g.orientation = setup->orientation();
        g.margins = setup->margins(QPageLayout::Millimeter);
    }
    const QSizeF s = pagePoints(g.pageSize, g.orientation);
    g.width = s.width();
    g.height = s.height();
    g.left = g.margins.left() * mm;
    g.top = g.margins.top() * mm;
    g.right = qMax(g.left + 10, g.width - g.margins.right() * mm);
    g.bottom = qMax(g.top + 10, g.height - g.margins.bottom() * mm);
    return g;
}

bool ReportBuilder::checkCharts()
{
    for (const TemplatePage& page : m_engine.m_template.pages)
        for (const Band& band : page.bands)
            for (const ReportObject& o : band.objects) {
                if (o.kind != ReportObject::Kind::Chart)
                    continue;
                const DataSet* data = m_engine.dataSet(o.chart.dataset);
                if (!data)
                    continue; // nothing bound: the chart shows that it has no data
                QStringList fields{o.chart.category};
                if (!o.chart.allSeries)
                    fields += o.chart.series;
                for (const QString& f : fields)
                    if (!data->hasField(f)) {
                        m_error = ReportEngine::missingChartFieldMessage(
                            o.name, m_engine.m_template.fileName(), o.chart.line, f);
                        return false;
                    }
            }
    return true;
}

int ReportBuilder::chartOf(const ReportObject& o)
{
    const auto known = m_charts.constFind(&o);
    if (known != m_charts.constEnd())
        return *known;
    const ChartSettings& settings = o.chart;
    PreparedChart chart;
    ChartData& d = chart.data;
    d.type = settings.type;
    d.title = settings.title;
    d.valueTitle = settings.valueTitle;
    d.categoryTitle = settings.categoryTitle;
    d.legend = settings.legend;
    d.showValues = settings.values;
    d.font = LayoutMetrics::fontFor(o.font);
    d.textColor = o.font.color;

    // The chart summarises the whole dataset as it stands: every record, whatever the number
    // of records the report prints.
    if (const DataSet* data = m_engine.dataSet(settings.dataset)) {
        const int category = data->fieldIndex(settings.category);
        QVector<int> fields;
        QStringList names;
        if (settings.allSeries) {
            for (int i = 0; i < data->fieldCount(); ++i)
                if (i != category) {
                    fields << i;
                    names << data->fieldNames().at(i);
                }
        } else {
            for (const QString& f : settings.series) {
                fields << data->fieldIndex(f);
                names << f;
            }
        }
        const int rows = data->rowCount();
        for (int r = 0; r < rows; ++r)
            d.categories << (category >= 0 ? value::toText(data->value(r, category)) : QString());
        for (int s = 0; s < fields.size(); ++s) {
            const QString label = settings.labels.value(s);
            d.series << (label.isEmpty() ? names.at(s) : label);
            QVector<double> values(rows, 0.0);
            if (fields.at(s) >= 0)
                for (int r = 0; r < rows; ++r) {
                    const double v = value::toNumber(data->value(r, fields.at(s))).value_or(0.0);
                    values[r] = std::isfinite(v) ? v : 0.0;
                }
            d.values << values;
            const bool own = s < settings.colors.size();
            d.colors << (own ? settings.colors.at(s) : ChartLayout::paletteColor(s));
            d.hatched << (!own && ChartLayout::paletteHatched(s));
        }
    }
    chart.layout =
        ChartLayout::compute(d, QSizeF(o.rect.width() * mm, o.rect.height() * mm), m_metrics);
    m_out.charts.push_back(std::move(chart));
    const int index = int(m_out.charts.size()) - 1;
    m_charts.insert(&o, index);
    return index;
}

void ReportBuilder::run()
{
    m_out.clear();
    m_out.title = m_engine.m_template.title;
    if (!checkCharts())
        return;
    prepareObjects();

    int total = 0;
    for (const TemplatePage& page : m_engine.m_template.pages)
        for (const Band& b : page.bands)
            if (b.type == BandType::MasterData) {
                const int li = m_engine.linkIndex(b.dataset);
                const DataSet* d = li >= 0 ? m_engine.m_data[li] : nullptr;
                int n = d ? d->rowCount() : 0;
                if (li >= 0 && m_engine.m_limits[li] >= 0)
                    n = qMin(n, m_engine.m_limits[li]);
                total += n;
                break;
            }
    if (m_engine.m_progress && m_engine.m_showProgress) {
        m_progress = m_engine.m_progress->create();
        m_progress->setStatus(QStringLiteral("Menyediakan laporan..."));
        m_progress->setTotalParts(total);
    }

    bool first = true;
    for (const TemplatePage& page : m_engine.m_template.pages) {
        runPage(page, first);
        first = false;
    }
    resolveTotals();
    m_progress.reset();
}

void ReportBuilder::runPage(const TemplatePage& page, bool first)
{
    m_geo = geometryOf(page, first);
    m_title = m_pageHeader = m_columnHeader = m_master = m_detailHeader = m_detail =
        m_detailFooter = nullptr;
    m_masterFooter = m_pageFooter = m_summary = m_noData = nullptr;
    m_groupHeaders.clear();
    m_groupFooters.clear();
    for (const Band& b : page.bands) {
        auto setOnce = [&b](const Band*& slot) {
            if (!slot)
                slot = &b;
        };
        switch (b.type) {
        case BandType::ReportTitle:
            setOnce(m_title);
            break;
        case BandType::PageHeader:
            setOnce(m_pageHeader);
            break;
        case BandType::ColumnHeader:
            setOnce(m_columnHeader);
            break;
        case BandType::MasterData:
            setOnce(m_master);
            break;
        case BandType::DetailHeader:
            setOnce(m_detailHeader);
            break;
        case BandType::DetailData:
            setOnce(m_detail);
            break;
        case BandType::DetailFooter:
            setOnce(m_detailFooter);
            break;
        case BandType::MasterFooter:
            setOnce(m_masterFooter);
            break;
        case BandType::PageFooter:
            setOnce(m_pageFooter);
            break;
        case BandType::Summary:
            setOnce(m_summary);
            break;
        case BandType::NoData:
            setOnce(m_noData);
            break;
        case BandType::GroupHeader:
            m_groupHeaders.push_back(&b);
            break;
        case BandType::GroupFooter:
            m_groupFooters.push_front(&b);
            break; // written innermost first
        }
    }
    // A footer without a header of its own is left out; a header may go without a footer.
    while (m_groupFooters.size() > m_groupHeaders.size())
        m_groupFooters.pop_front();

    m_masterData = nullptr;
    m_masterRow = -1;
    m_masterCount = 0;
    if (m_master) {
        const int li = m_engine.linkIndex(m_master->dataset);
        m_masterData = li >= 0 ? m_engine.m_data[li] : nullptr;
        m_masterCount = m_masterData ? m_masterData->rowCount() : 0;
        if (li >= 0 && m_engine.m_limits[li] >= 0)
            m_masterCount = qMin(m_masterCount, m_engine.m_limits[li]);
        if (m_masterCount > 0)
            m_masterRow = 0;
    }

    m_firstOutputPage = true;
    m_inData = false;
    m_pageOpen = false;
    m_openGroups = 0;
    m_lineBase = 0;
    newPage();
    if (m_master && m_masterCount > 0)
        runMaster();
    else if (m_master)
        placeBand(m_noData, masterCursor());
    placeBand(m_masterFooter, masterCursor());
    placeBand(m_summary, masterCursor());
    finishPage();
}

ReportBuilder::Cursor ReportBuilder::masterCursor() const
{
    Cursor c;
    c.master = m_masterData;
    c.masterRow = m_masterRow;
    c.line = m_masterRow - m_lineBase + 1;
    return c;
}

// Group headers that repeat on each page of their group are the heading of those pages: the
// column header goes under them.
bool ReportBuilder::headingGroupsFrom(int level) const
{
    for (int g = level; g < m_groupHeaders.size(); ++g)
        if (m_groupHeaders.at(g)->repeatOnNewPage)
            return true;
    return false;
}

void ReportBuilder::placeColumnHeader()
{
    if (!m_columnHeader || m_columnHeaderOnPage)
        return;
    Instance inst = evaluateFitted(*m_columnHeader, masterCursor());
    if (!m_columnHeaderOnPage) {
        place(inst, m_geo.left, m_y);
        m_y += inst.height;
        m_columnHeaderOnPage = true;
    }
}

void ReportBuilder::runMaster()
{
    m_inData = true;
    m_openGroups = 0;
    if (!headingGroupsFrom(0))
        placeColumnHeader();

    const int groups = int(m_groupHeaders.size());
    QStringList keys(groups);
    const DataSet* detailData = nullptr;
    int detailLimit = -1;
    if (m_detail) {
        const int li = m_engine.linkIndex(m_detail->dataset);
        detailData = li >= 0 ? m_engine.m_data[li] : nullptr;
        detailLimit = li >= 0 ? m_engine.m_limits[li] : -1;
    }

    for (int r = 0; r < m_masterCount; ++r) {
        // Groups compare their value on the master record alone.
        int changed = groups;
        QStringList newKeys(groups);
        {
            Cursor c;
            c.master = m_masterData;
            c.masterRow = r;
            BandScope scope(c, m_engine.m_variables);
            for (int g = 0; g < groups; ++g) {
                const Band* header = m_groupHeaders.at(g);
                if (header->enabled)
                    newKeys[g] = value::toText(header->compiledCondition->evaluate(scope));
                if (changed == groups && (r == 0 || newKeys.at(g) != keys.at(g)))
                    changed = g;
            }
        }
        if (r > 0) {
            m_openGroups = changed;
            for (int g = int(m_groupFooters.size()) - 1; g >= changed; --g)
                placeBand(m_groupFooters.at(g), masterCursor());
        }
        keys = newKeys;

        if (m_engine.m_masterMoved)
            m_engine.m_masterMoved(r);
        m_masterRow = r;
        for (int g = changed; g < groups; ++g)
            if (m_groupHeaders.at(g)->restartLineNumbers && m_groupHeaders.at(g)->enabled)
                m_lineBase = r;

        bool breakPage = m_master->startNewPage && r > 0;
        for (int g = changed; g < groups && r > 0; ++g)
            breakPage = breakPage || m_groupHeaders.at(g)->startNewPage;
        if (breakPage) {
            flushColumns();
            newPage();
        }
        for (int g = changed; g < groups; ++g)
            placeBand(m_groupHeaders.at(g), masterCursor());
        m_openGroups = groups;
        placeColumnHeader();

        if (m_master->keepTogether && m_master->columns <= 1)
            keepRecordTogether(detailData, detailLimit);
        placeDataBand(*m_master, masterCursor());

        if (m_detail) {
            flushColumns();
            placeBand(m_detailHeader, masterCursor());
            int n = detailData ? detailData->rowCount() : 0;
            if (detailLimit >= 0)
                n = qMin(n, detailLimit);
            for (int d = 0; d < n; ++d) {
                Cursor c = masterCursor();
                c.detail = detailData;
                c.detailRow = d;
                c.line = d + 1;
                placeDataBand(*m_detail, c);
            }
            flushColumns();
            placeBand(m_detailFooter, masterCursor());
        }
        if (m_progress)
            m_progress->addPart();
    }
    flushColumns();
    m_openGroups = 0;
    for (int g = int(m_groupFooters.size()) - 1; g >= 0; --g)
        placeBand(m_groupFooters.at(g), masterCursor());
    m_inData = false;
}

void ReportBuilder::keepRecordTogether(const DataSet* detailData, int detailLimit)
{
    // The record's bands as they will print, measured before any is placed: when they do not
    // fit under what the page holds already, the record begins the next page. A record
    // higher than a whole page is printed as it comes.
    const Cursor master = masterCursor();
    qreal height = evaluate(*m_master, master).height;
    if (m_detail) {
        if (m_detailHeader)
            height += evaluate(*m_detailHeader, master).height;
        int n = detailData ? detailData->rowCount() : 0;
        if (detailLimit >= 0)
            n = qMin(n, detailLimit);
        for (int d = 0; d < n; ++d) {
            Cursor c = master;
            c.detail = detailData;
            c.detailRow = d;
            c.line = d + 1;
            height += evaluate(*m_detail, c).height;
        }
        if (m_detailFooter)
            height += evaluate(*m_detailFooter, master).height;
    }
    ensureSpace(height);
}

ReportBuilder::Instance ReportBuilder::evaluate(const Band& band, const Cursor& cursor)
{
    Instance inst;
    inst.height = band.height * mm;
    inst.items.reserve(band.objects.size());
    PageNumbers pages;
    pages.page = m_resolvingPage > 0 ? m_resolvingPage : qMax(1, int(m_out.pages.size()));
    // Until the layout is done the page count stands in as the pages so far: near enough for
    // a stretching text's height, and the band is worked out again once the count is known.
    pages.total = m_totalPages > 0 ? m_totalPages : pages.page;
    BandScope scope(cursor, m_engine.m_variables, &pages);
    QVector<std::pair<int, qreal>> stretched; // item, distance from the band's bottom
    qreal grown = inst.height;

    for (const ReportObject& o : band.objects) {
        const ObjectInfo& info = m_info[&o];
        const QRectF r(o.rect.x() * mm, o.rect.y() * mm, o.rect.width() * mm, o.rect.height() * mm);
        PreparedItem item;
        item.rect = r;
        item.style = info.style;
        switch (o.kind) {
        case ReportObject::Kind::Text: {
            if (o.highlight && value::toBool(o.highlight->evaluate(scope)))
                item.style = info.highlightStyle;
            const int pageReads = pages.reads;
            const QStringList texts = evaluateTexts(o, info.format, scope, item);
            if (pages.reads != pageReads)
                item.isNumber = false; // page numbers are text, in every export
            const bool shown = layOutText(o, texts, item);
            if (o.stretch)
                grown = qMax(grown, item.rect.bottom() + qMax<qreal>(0, inst.height - r.bottom()));
            if (!shown)
                continue; // nothing to show
            break;
        }
        case ReportObject::Kind::Picture:
            if (!placePicture(o, info, item))
                continue;
            break;
        case ReportObject::Kind::Line:
            item.kind = PreparedItem::Kind::Line;
            break;
        case ReportObject::Kind::Chart:
            item.kind = PreparedItem::Kind::Chart;
            item.chart = chartOf(o);
            break;
        case ReportObject::Kind::Rect:
            item.kind = PreparedItem::Kind::Rect;
            break;
        }
        if (o.stretch)
            stretched.push_back({int(inst.items.size()), qMax<qreal>(0, inst.height - r.bottom())});
        inst.items.push_back(std::move(item));
    }

    if (grown > inst.height)
        stretchToBand(inst, stretched, grown);
    inst.band = &band;
    inst.cursor = cursor;
    inst.readsPage = pages.readPage;
    inst.readsTotal = pages.readTotal;
    return inst;
}

bool ReportBuilder::layOutText(const ReportObject& o, const QStringList& texts, PreparedItem& item)
{
    const QRectF r = item.rect;
    const PreparedStyle& st = m_out.styles.at(item.style);
    const qreal innerW = qMax<qreal>(1, r.width() - 2 * st.padding);
    const qreal innerH = qMax<qreal>(1, r.height() - 2 * st.padding);
    // The style may change (a font for the text's script, a smaller size that fits): `st` is
    // not used from here on.
    item.style = fittingStyle(o, item.style, texts, innerW, innerH);
    const PreparedStyle& fs = m_out.styles.at(item.style);
    QStringList lines;
    if (o.wrap) {
        for (const QString& t : texts)
            lines << m_metrics.wrap(fs.font, t, innerW);
    } else {
        for (const QString& t : texts)
            lines << m_metrics.truncate(fs.font, t, innerW);
    }
    const qreal need = lines.size() * fs.lineHeight + 2 * fs.padding;
    if (o.stretch) {
        if (need > r.height())
            item.rect.setHeight(need);
    } else if (lines.size() > 1) {
        // Lines below the object's bottom are not shown.
        const int fit = qMax(1, int((r.height() - 2 * fs.padding) / fs.lineHeight + 0.01));
        while (lines.size() > fit)
            lines.removeLast();
    }
    if (lines.size() == 1 && lines.at(0).isEmpty())
        lines.clear();
    if (lines.isEmpty() && !fs.fill.isValid() && fs.frame == 0)
        return false;
    item.kind = PreparedItem::Kind::Text;
    item.isNumber = item.isNumber && lines.size() == 1;
    item.lines = std::move(lines);
    return true;
}

bool ReportBuilder::placePicture(const ReportObject& o, const ObjectInfo& info,
                                 PreparedItem& item) const
{
    if (info.image < 0) {
        if (o.frame == 0)
            return false;
        item.kind = PreparedItem::Kind::Rect;
        return true;
    }
    item.kind = PreparedItem::Kind::Picture;
    item.image = info.image;
    if (o.keepAspect) {
        const QRectF r = item.rect;
        const QSizeF img = m_out.images.at(info.image).size();
        QSizeF fit = img.scaled(r.size(), Qt::KeepAspectRatio);
        QRectF pr(r.topLeft(), fit);
        if (o.center)
            pr.moveCenter(r.center());
        item.rect = pr;
    }
    return true;
}

// A band grows with its stretching objects; every stretching object then reaches down as far
// as the band does (keeping its distance to the band's bottom), so the frames of one row line
// up.
void ReportBuilder::stretchToBand(Instance& inst, const QVector<std::pair<int, qreal>>& stretched,
                                  qreal grown)
{
    for (const auto& [index, gap] : stretched) {
        PreparedItem& it = inst.items[index];
        const qreal bottom = grown - gap;
        if (bottom <= it.rect.bottom())
            continue;
        if (it.kind == PreparedItem::Kind::Line && it.rect.height() == 0)
            it.rect.moveBottom(bottom); // a level rule moves down with the bottom
        else
            it.rect.setBottom(bottom);
    }
    inst.height = grown;
}

ReportBuilder::Instance ReportBuilder::evaluateFitted(const Band& band, const Cursor& cursor)
{
    Instance inst = evaluate(band, cursor);
    const qsizetype before = m_out.pages.size();
    ensureSpace(inst.height);
    if (inst.readsPage && m_out.pages.size() != before)
        inst = evaluate(band, cursor);
    return inst;
}

void ReportBuilder::resolveTotals()
{
    m_totalPages = int(m_out.pages.size());
    if (m_pendingTotals.isEmpty())
        return;
    const QHash<QString, QVariant> variables = m_engine.m_variables;
    int movedTo = -1;
    // Last first, so that the items of earlier bands on a page keep their places.
    for (auto it = m_pendingTotals.crbegin(); it != m_pendingTotals.crend(); ++it) {
        const PendingTotal& p = *it;
        // What the band read then: the program's values, and a detail band's records (which
        // the hook refills for its master record).
        m_engine.m_variables = p.variables;
        if (p.cursor.detail && m_engine.m_masterMoved && p.cursor.masterRow != movedTo) {
            m_engine.m_masterMoved(p.cursor.masterRow);
            movedTo = p.cursor.masterRow;
        }
        m_resolvingPage = p.page + 1;
        Instance inst = evaluate(*p.band, p.cursor);
        for (PreparedItem& item : inst.items)
            item.rect.translate(p.at);
        QVector<PreparedItem>& items = m_out.pages[p.page].items;
        items.remove(p.first, p.count);
        items.insert(p.first, inst.items.size(), PreparedItem());
        std::move(inst.items.begin(), inst.items.end(), items.begin() + p.first);
    }
    m_engine.m_variables = variables;
    m_resolvingPage = 0;
    m_pendingTotals.clear();
}

bool ReportBuilder::textFits(const ReportObject& o, const QFont& font, const QStringList& texts,
                             qreal innerW, qreal innerH)
{
    constexpr qreal slack = 0.01;
    int lineCount = 0;
    for (const QString& t : texts) {
        if (o.wrap) {
            // Whole words only: a smaller font is preferred to a word broken in two.
            for (const QString& word : t.split(QLatin1Char(' '), Qt::SkipEmptyParts))
                if (m_metrics.width(font, word) > innerW + slack)
                    return false;
            lineCount += int(m_metrics.wrap(font, t, innerW).size());
        } else {
            if (m_metrics.width(font, t) > innerW + slack)
                return false;
            ++lineCount;
        }
    }
    // A stretching object grows instead; a single line is shown whatever the box's height.
    return o.stretch || lineCount <= 1 || lineCount * m_metrics.lineHeight(font) <= innerH + slack;
}

int ReportBuilder::fittingStyle(const ReportObject& o, int style, const QStringList& texts,
                                qreal innerW, qreal innerH)
{
    const QFont base = m_out.styles.at(style).font;
    QFont font = base;
    for (const QString& t : texts)
        if (font == base)
            font = fontForText(base, t);
    if (o.shrink && !textFits(o, font, texts, innerW, innerH)) {
        // The largest size, in tenths of a point, at which the whole text fits the box.
        constexpr int smallest = 10;
        int lo = smallest, hi = qRound(font.pointSizeF() * 10) - 1, best = smallest;
        QFont trial = font;
        while (lo <= hi) {
            const int mid = (lo + hi) / 2;
            trial.setPointSizeF(mid / 10.0);
            if (textFits(o, trial, texts, innerW, innerH)) {
                best = mid;
                lo = mid + 1;
            } else {
                hi = mid - 1;
            }
        }
        font.setPointSizeF(best / 10.0);
    }
    if (font == base)
        return style;
    PreparedStyle s = m_out.styles.at(style);
    s.font = font;
    s.lineHeight = m_metrics.lineHeight(font);
    s.ascent = m_metrics.ascent(font);
    return addStyle(s);
}

void ReportBuilder::place(Instance& inst, qreal x, qreal y)
{
    PreparedPage& page = m_out.pages.last();
    if (inst.readsTotal && m_totalPages == 0)
        m_pendingTotals.push_back({int(m_out.pages.size()) - 1, int(page.items.size()),
                                   int(inst.items.size()), inst.band, inst.cursor,
                                   m_engine.m_variables, QPointF(x, y)});
    for (PreparedItem& it : inst.items) {
        it.rect.translate(x, y);
        page.items.push_back(std::move(it));
    }
    inst.items.clear();
}

void ReportBuilder::placeBand(const Band* band, const Cursor& cursor, Placing how)
{
    if (!band)
        return;
    flushColumns();
    Instance inst = how == Placing::Flow ? evaluateFitted(*band, cursor) : evaluate(*band, cursor);
    place(inst, m_geo.left, m_y);
    m_y += inst.height;
    if (how != Placing::Header)
        m_contentOnPage = true;
}

void ReportBuilder::placeDataBand(const Band& band, const Cursor& cursor)
{
    if (band.columns <= 1) {
        placeBand(&band, cursor);
        return;
    }
    Instance inst = m_column == 0 ? evaluateFitted(band, cursor) : evaluate(band, cursor);
    const qreal gap = band.columnGap * mm;
    const qreal printable = m_geo.right - m_geo.left;
    const qreal colW = band.columnWidth > 0 ? band.columnWidth * mm
                                            : (printable - (band.columns - 1) * gap) / band.columns;
    place(inst, m_geo.left + m_column * (colW + gap), m_y);
    m_rowHeight = qMax(m_rowHeight, inst.height);
    m_contentOnPage = true;
    if (++m_column >= band.columns)
        flushColumns();
}

void ReportBuilder::flushColumns()
{
    if (m_column > 0) {
        m_y += m_rowHeight;
        m_column = 0;
        m_rowHeight = 0;
    }
}

void ReportBuilder::ensureSpace(qreal height)
{
    if (m_y + height > m_limit + 0.01 && m_contentOnPage) {
        flushColumns();
        newPage();
    }
}

void ReportBuilder::newPage()
{
    if (m_pageOpen)
        finishPage();
    PreparedPage page;
    page.pageSize = m_geo.pageSize;
    page.orientation = m_geo.orientation;
    page.margins = m_geo.margins;
    m_out.pages.push_back(std::move(page));
    m_pageOpen = true;
    m_y = m_geo.top;
    m_column = 0;
    m_rowHeight = 0;
    m_contentOnPage = false;
    m_columnHeaderOnPage = false;
    m_limit = m_geo.bottom - (m_pageFooter ? m_pageFooter->height * mm : 0);

    const bool firstOfTemplate = m_firstOutputPage;
    m_firstOutputPage = false;
    if (m_pageHeader && (!firstOfTemplate || m_pageHeader->printOnFirstPage))
        placeBand(m_pageHeader, masterCursor(), Placing::Header);
    if (firstOfTemplate && m_title)
        placeBand(m_title, masterCursor(), Placing::Title);
    if (m_inData) {
        for (int g = 0; g < m_openGroups; ++g) {
            const Band* header = m_groupHeaders.at(g);
            if (header->repeatOnNewPage && header->enabled)
                placeBand(header, masterCursor(), Placing::Header);
        }
        // Group headers about to begin the page come above the column header.
        if (m_columnHeader && !headingGroupsFrom(m_openGroups)) {
            placeBand(m_columnHeader, masterCursor(), Placing::Header);
            m_columnHeaderOnPage = true;
        }
    }
}

void ReportBuilder::finishPage()
{
    if (!m_pageOpen)
        return;
    flushColumns();
    if (m_pageFooter) {
        Instance inst = evaluate(*m_pageFooter, masterCursor());
        place(inst, m_geo.left, m_geo.bottom - inst.height);
    }
    m_pageOpen = false;
}

} // namespace markora::reports
