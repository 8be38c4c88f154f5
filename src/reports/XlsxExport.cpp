#include "core/FileCopy.h"
#include "reports/ExportGrid.h"
#include "reports/ReportExport.h"
#include "reports/ReportTemplate.h"

#include <QBuffer>
#include <QFile>
#include <QHash>
#include <QSet>

#include <xlsxwriter.h>

#include <algorithm>

namespace markora::reports {

namespace {

constexpr qreal pxPerPt = 96.0 / 72.0;
constexpr int maxCellText = 32767; // the most a spreadsheet cell holds

lxw_color_t rgb(const QColor& c)
{
    return lxw_color_t((c.red() << 16) | (c.green() << 8) | c.blue());
}

uint8_t paperCode(const QPageSize& size)
{
    switch (size.id()) {
    case QPageSize::A3:
        return 8;
    case QPageSize::A4:
        return 9;
    case QPageSize::A5:
        return 11;
    case QPageSize::B5:
        return 13;
    case QPageSize::Letter:
        return 1;
    case QPageSize::Legal:
        return 5;
    case QPageSize::DLE:
        return 27;
    case QPageSize::C5E:
        return 28;
    default:
        return 0; // the printer's default
    }
}

class XlsxWriter
{
public:
    XlsxWriter(const PreparedReport& report) : m_report(report) {}

    // `path` is a new file of the writer's own (see writeXlsx).
    bool write(const QString& path, QString* error)
    {
        const QByteArray file = QFile::encodeName(path);
        m_book = workbook_new(file.constData());
        if (!m_book) {
            if (error)
                *error = QStringLiteral("buku kerja tidak dapat dibuat");
            return false;
        }
        m_sheet = workbook_add_worksheet(m_book, "Laporan");
        buildColumns();
        lxw_row_t offset = 0;
        QVector<lxw_row_t> breaks;
        for (int p = 0; p < m_report.pageCount(); ++p) {
            offset += writePage(m_report.pages.at(p), offset);
            if (p + 1 < m_report.pageCount())
                breaks.push_back(offset);
        }
        if (!breaks.isEmpty()) {
            // A sheet holds at most 1023 manual page breaks.
            if (breaks.size() > 1023)
                breaks.resize(1023);
            breaks.push_back(0);
            worksheet_set_h_pagebreaks(m_sheet, breaks.data());
        }
        if (!m_report.isEmpty()) {
            const PreparedPage& first = m_report.pages.first();
            const uint8_t paper = paperCode(first.pageSize);
            if (paper)
                worksheet_set_paper(m_sheet, paper);
            if (first.orientation == QPageLayout::Landscape)
                worksheet_set_landscape(m_sheet);
            const QMarginsF m = first.margins;
            worksheet_set_margins(m_sheet, m.left() / 25.4, m.right() / 25.4, m.top() / 25.4,
                                  m.bottom() / 25.4);
        }
        const lxw_error result = workbook_close(m_book);
        m_book = nullptr;
        if (result != LXW_NO_ERROR) {
            if (error)
                *error = QString::fromUtf8(lxw_strerror(result));
            return false;
        }
        return true;
    }

private:
    // One side of a cell's border: 0 none, 1 thin, 2 medium.
    struct Side
    {
        quint8 weight = 0;
        QRgb color = 0;
    };
    enum
    {
        Left,
        Top,
        Right,
        Bottom
    };
    // How one cell looks: the object whose text it shows (or none) and what the page draws
    // over it.
    struct CellLook
    {
        int owner = -1;
        Side sides[4];
        QColor fill; // of an empty box or a rectangle under the cell
    };
    struct Range
    {
        int r0 = 0, c0 = 0, r1 = -1, c1 = -1; // r1 < r0: the object has no cell
        bool valid() const { return r1 >= r0; }
    };

    static bool hasEdges(const PreparedItem& it)
    {
        return it.kind != PreparedItem::Kind::Text || !it.lines.isEmpty() || isEmptyBox(it);
    }

    static Side sideOf(qreal width, const QColor& color)
    {
        return {quint8(width >= 1.5 ? 2 : 1),
                (color.isValid() ? color : QColor(Qt::black)).rgb() & 0xffffff};
    }

    // Columns from the left and right edges of every object of the report: one set of columns
    // serves all pages, which lie one under the other on the sheet.
    void buildColumns()
    {
        for (const PreparedPage& page : m_report.pages)
            for (const PreparedItem& it : page.items)
                if (hasEdges(it)) {
                    const QRectF r = it.rect.normalized();
                    m_cols.add(r.left());
                    m_cols.add(r.right());
                }
        m_cols.finish();
        for (int i = 0; i + 1 < m_cols.size(); ++i) {
            const qreal px = (m_cols.at(i + 1) - m_cols.at(i)) * pxPerPt;
            worksheet_set_column_pixels(m_sheet, lxw_col_t(i), lxw_col_t(i),
                                        uint32_t(qMax(1, qRound(px))), nullptr);
        }
    }

    // The format of a cell: the look of the object it belongs to (style < 0: none) with the
    // borders and fill of the cell itself.
    lxw_format* format(int style, bool number, bool multiline, const CellLook& look)
    {
        QByteArray key;
        key.reserve(48);
        key += QByteArray::number(style) + (number ? 'n' : 't') + (multiline ? 'm' : 's');
        const QColor fill = style >= 0 && m_report.styles.at(style).fill.isValid()
                                ? m_report.styles.at(style).fill
                                : look.fill;
        key += fill.isValid() ? QByteArray::number(fill.rgb() & 0xffffff) : QByteArray("-");
        for (const Side& side : look.sides)
            key += '|' + QByteArray::number(side.weight) + ':' + QByteArray::number(side.color);
        if (auto it = m_formats.constFind(key); it != m_formats.constEnd())
            return *it;
        lxw_format* f = workbook_add_format(m_book);
        if (style >= 0) {
            const PreparedStyle& s = m_report.styles.at(style);
            const QByteArray family = s.font.family().toUtf8();
            format_set_font_name(f, family.constData());
            format_set_font_size(f, s.font.pointSizeF());
            if (s.font.bold())
                format_set_bold(f);
            if (s.font.italic())
                format_set_italic(f);
            if (s.font.underline())
                format_set_underline(f, LXW_UNDERLINE_SINGLE);
            if (s.color.isValid() && s.color != Qt::black)
                format_set_font_color(f, rgb(s.color));
            const Qt::Alignment h = s.align & Qt::AlignHorizontal_Mask;
            format_set_align(f, h == Qt::AlignHCenter
                                    ? LXW_ALIGN_CENTER
                                    : (h == Qt::AlignRight ? LXW_ALIGN_RIGHT : LXW_ALIGN_LEFT));
            const Qt::Alignment v = s.align & Qt::AlignVertical_Mask;
            format_set_align(f, v == Qt::AlignVCenter
                                    ? LXW_ALIGN_VERTICAL_CENTER
                                    : (v == Qt::AlignBottom ? LXW_ALIGN_VERTICAL_BOTTOM
                                                            : LXW_ALIGN_VERTICAL_TOP));
            if (multiline || s.wrap)
                format_set_text_wrap(f);
            if (number && !s.numberFormat.isEmpty()) {
                const QByteArray nf = s.numberFormat.toUtf8();
                format_set_num_format(f, nf.constData());
            }
        }
        if (fill.isValid()) {
            format_set_pattern(f, LXW_PATTERN_SOLID);
            format_set_bg_color(f, rgb(fill));
        }
        const auto border = [](const Side& side) {
            return uint8_t(side.weight == 2 ? LXW_BORDER_MEDIUM : LXW_BORDER_THIN);
        };
        const Side& l = look.sides[Left];
        const Side& t = look.sides[Top];
        const Side& r = look.sides[Right];
        const Side& b = look.sides[Bottom];
        if (l.weight) {
            format_set_left(f, border(l));
            format_set_left_color(f, l.color);
        }
        if (t.weight) {
            format_set_top(f, border(t));
            format_set_top_color(f, t.color);
        }
        if (r.weight) {
            format_set_right(f, border(r));
            format_set_right_color(f, r.color);
        }
        if (b.weight) {
            format_set_bottom(f, border(b));
            format_set_bottom_color(f, b.color);
        }
        m_formats.insert(key, f);
        return f;
    }

    const QByteArray& pngOf(int image)
    {
        if (!m_png.contains(image)) {
            QImage img = m_report.images.at(image);
            img.setDotsPerMeterX(3780); // 96 dpi: the sheet then scales by pixels alone
            img.setDotsPerMeterY(3780);
            QByteArray bytes;
            QBuffer buf(&bytes);
            buf.open(QIODevice::WriteOnly);
            img.save(&buf, "PNG");
            m_png.insert(image, bytes);
        }
        return m_png[image];
    }

    // One page on the sheet: its rows (from the tops and bottoms of its objects) under the
    // report's columns, which object holds which cells, and what each cell draws.
    struct PageCells
    {
        PageCells(const PreparedPage& page, lxw_row_t offset, const EdgeSet& cols)
            : page(page), offset(offset), cols(cols)
        {
        }

        const PreparedPage& page;
        const lxw_row_t offset;
        const EdgeSet& cols;
        EdgeSet rows{1.0};
        int nRows = 0;
        int nCols = 0;
        QVector<int> texts; // the texts with lines; by top, then left, once shared out
        QVector<int> boxes; // the empty boxes that got cells
        QVector<CellLook> grid;
        QHash<int, Range> ranges;        // the cells an object holds
        QHash<int, QVector<int>> joined; // texts with no cell of their own, by the text they join

        CellLook& cell(int r, int c) { return grid[r * nCols + c]; }
        Range cellsOf(const QRectF& rect) const
        {
            const QRectF r = rect.normalized();
            Range g;
            g.r0 = qBound(0, rows.indexOf(r.top()), nRows - 1);
            g.r1 = qBound(g.r0, rows.indexOf(r.bottom()) - 1, nRows - 1);
            g.c0 = qBound(0, cols.indexOf(r.left()), nCols - 1);
            g.c1 = qBound(g.c0, cols.indexOf(r.right()) - 1, nCols - 1);
            return g;
        }
        lxw_row_t sheetRow(int r) const { return offset + lxw_row_t(r); }

        // Gives an object the free cells from (r0, c0) on, as far right and then as far down
        // as its wanted area reaches and no other object holds them.
        void claim(int owner, int r0, int c0, const Range& want)
        {
            Range got{r0, c0, r0, c0};
            while (got.c1 + 1 <= want.c1 && cell(r0, got.c1 + 1).owner < 0)
                ++got.c1;
            for (bool free = true; free && got.r1 + 1 <= want.r1;) {
                for (int c = got.c0; c <= got.c1 && free; ++c)
                    free = cell(got.r1 + 1, c).owner < 0;
                if (free)
                    ++got.r1;
            }
            for (int r = got.r0; r <= got.r1; ++r)
                for (int c = got.c0; c <= got.c1; ++c)
                    cell(r, c).owner = owner;
            ranges.insert(owner, got);
        }
    };

    // Rows from the tops and bottoms of the page's objects; returns the rows used.
    lxw_row_t writePage(const PreparedPage& page, lxw_row_t offset)
    {
        PageCells p(page, offset, m_cols);
        collectRows(p);
        if (p.rows.size() < 2) {
            worksheet_set_row(m_sheet, offset, 15, nullptr);
            return 1;
        }
        for (int i = 0; i + 1 < p.rows.size(); ++i)
            worksheet_set_row(m_sheet, p.sheetRow(i),
                              qMax<qreal>(1, p.rows.at(i + 1) - p.rows.at(i)), nullptr);
        p.nRows = p.rows.size() - 1;
        p.nCols = qMax(1, m_cols.size() - 1);
        p.grid.resize(p.nRows * p.nCols);

        shareOutTextCells(p);
        giveBoxesCells(p);
        markFills(p);
        markRules(p);
        markFrames(p);
        writeBoxes(p);
        writeTexts(p);
        writeDrawnCells(p);
        insertPictures(p);
        return lxw_row_t(p.nRows);
    }

    static void collectRows(PageCells& p)
    {
        for (int i = 0; i < p.page.items.size(); ++i) {
            const PreparedItem& it = p.page.items.at(i);
            if (!hasEdges(it))
                continue;
            const QRectF r = it.rect.normalized();
            p.rows.add(r.top());
            p.rows.add(r.bottom());
            if (it.kind == PreparedItem::Kind::Text && !it.lines.isEmpty())
                p.texts.push_back(i);
        }
        p.rows.finish();
    }

    // Every text gets cells of its own, so no text is lost. Objects that overlap on paper by
    // less than a row's worth (a title reaching into the field under it) share out the cells:
    // the earlier one gives up the cells from the later one's first cell on. When the later
    // one's first cell is the first cell of another text, it takes the next free cell of its
    // own area, or of its row; a text with no free cell at all joins the text of the cell it
    // lies on.
    static void shareOutTextCells(PageCells& p)
    {
        const PreparedPage& page = p.page;
        std::stable_sort(p.texts.begin(), p.texts.end(), [&page](int a, int b) {
            const QRectF &ra = page.items.at(a).rect, &rb = page.items.at(b).rect;
            return ra.top() != rb.top() ? ra.top() < rb.top() : ra.left() < rb.left();
        });
        for (int index : p.texts) {
            const Range want = p.cellsOf(page.items.at(index).rect);
            const int holder = p.cell(want.r0, want.c0).owner;
            if (holder >= 0)
                giveUpFrom(p, holder, want);
            int ar = -1, ac = -1;
            for (int r = want.r0; r <= want.r1 && ar < 0; ++r)
                for (int c = want.c0; c <= want.c1 && ar < 0; ++c)
                    if (p.cell(r, c).owner < 0) {
                        ar = r;
                        ac = c;
                    }
            for (int c = want.c1 + 1; c < p.nCols && ar < 0; ++c)
                if (p.cell(want.r0, c).owner < 0) {
                    ar = want.r0;
                    ac = c;
                }
            if (ar < 0) {
                p.joined[p.cell(want.r0, want.c0).owner].push_back(index);
                continue;
            }
            p.claim(index, ar, ac, want);
        }
    }

    // The holder of a later text's first cell keeps only its cells above (or left of) it,
    // unless that cell is its own first one.
    static void giveUpFrom(PageCells& p, int holder, const Range& want)
    {
        Range& e = p.ranges[holder];
        if (e.r0 == want.r0 && e.c0 == want.c0)
            return;
        Range keep = e;
        if (e.r0 < want.r0)
            keep.r1 = want.r0 - 1;
        else
            keep.c1 = want.c0 - 1;
        for (int r = e.r0; r <= e.r1; ++r)
            for (int c = e.c0; c <= e.c1; ++c)
                if (r > keep.r1 || c > keep.c1)
                    p.cell(r, c).owner = -1;
        e = keep;
    }

    // An empty box is one cell (merged over its area), so a mark can be typed into it; it
    // takes only cells no text holds.
    static void giveBoxesCells(PageCells& p)
    {
        for (int i = 0; i < p.page.items.size(); ++i) {
            const PreparedItem& it = p.page.items.at(i);
            if (!isEmptyBox(it))
                continue;
            const Range want = p.cellsOf(it.rect);
            if (p.cell(want.r0, want.c0).owner >= 0)
                continue;
            p.claim(i, want.r0, want.c0, want);
            p.boxes.push_back(i);
        }
    }

    // What the page draws besides the texts: fills of boxes and rectangles, then frames and
    // rules as cell borders (a line on a row or column edge borders the cells along it).
    void markFills(PageCells& p) const
    {
        for (int i = 0; i < p.page.items.size(); ++i) {
            const PreparedItem& it = p.page.items.at(i);
            if (!(it.kind == PreparedItem::Kind::Rect || (isEmptyBox(it) && !p.ranges.contains(i))))
                continue;
            const QColor fill = m_report.styles.at(it.style).fill;
            if (!fill.isValid())
                continue;
            const Range g = p.cellsOf(it.rect);
            for (int r = g.r0; r <= g.r1; ++r)
                for (int c = g.c0; c <= g.c1; ++c)
                    p.cell(r, c).fill = fill;
        }
    }

    void markRules(PageCells& p) const
    {
        for (const ExportRule& rule : exportRules(m_report, p.page)) {
            const Side side = sideOf(rule.width, rule.color);
            if (rule.level) {
                const int e = p.rows.indexOf(rule.at);
                const int c0 = qBound(0, m_cols.indexOf(rule.from), p.nCols - 1);
                const int c1 = qBound(c0, m_cols.indexOf(rule.to) - 1, p.nCols - 1);
                // A shape's side borders the cells inside it; a rule the cells above it.
                const bool below = e == 0 || (rule.inward > 0 && e < p.nRows);
                for (int c = c0; c <= c1; ++c) {
                    if (below)
                        p.cell(e, c).sides[Top] = side;
                    else
                        p.cell(e - 1, c).sides[Bottom] = side;
                }
            } else {
                const int e = m_cols.indexOf(rule.at);
                const int r0 = qBound(0, p.rows.indexOf(rule.from), p.nRows - 1);
                const int r1 = qBound(r0, p.rows.indexOf(rule.to) - 1, p.nRows - 1);
                const bool right = e <= 0 || (rule.inward > 0 && e < p.nCols);
                for (int r = r0; r <= r1; ++r) {
                    if (right)
                        p.cell(r, qMax(0, e)).sides[Left] = side;
                    else
                        p.cell(r, qMin(e, p.nCols) - 1).sides[Right] = side;
                }
            }
        }
    }

    void markFrames(PageCells& p) const
    {
        for (auto g = p.ranges.cbegin(); g != p.ranges.cend(); ++g) {
            const PreparedStyle& s = m_report.styles.at(p.page.items.at(g.key()).style);
            const Range& r = g.value();
            const Side side = sideOf(s.frameWidth, s.frameColor);
            for (int c = r.c0; c <= r.c1; ++c) {
                if (s.frame & FrameTop)
                    p.cell(r.r0, c).sides[Top] = side;
                if (s.frame & FrameBottom)
                    p.cell(r.r1, c).sides[Bottom] = side;
            }
            for (int row = r.r0; row <= r.r1; ++row) {
                if (s.frame & FrameLeft)
                    p.cell(row, r.c0).sides[Left] = side;
                if (s.frame & FrameRight)
                    p.cell(row, r.c1).sides[Right] = side;
            }
        }
    }

    // The cells: each text in its first cell, merged over its area; cells that only carry a
    // border or a fill stay blank.
    void writeBoxes(PageCells& p)
    {
        for (int index : p.boxes) {
            const PreparedItem& it = p.page.items.at(index);
            const Range g = p.ranges.value(index);
            if (g.r1 > g.r0 || g.c1 > g.c0)
                worksheet_merge_range(m_sheet, p.sheetRow(g.r0), lxw_col_t(g.c0), p.sheetRow(g.r1),
                                      lxw_col_t(g.c1), "",
                                      format(it.style, false, false, p.cell(g.r0, g.c0)));
            for (int r = g.r0; r <= g.r1; ++r)
                for (int c = g.c0; c <= g.c1; ++c)
                    worksheet_write_blank(m_sheet, p.sheetRow(r), lxw_col_t(c),
                                          format(it.style, false, false, p.cell(r, c)));
        }
    }

    void writeTexts(PageCells& p)
    {
        for (int index : p.texts) {
            if (!p.ranges.contains(index))
                continue;
            const PreparedItem& it = p.page.items.at(index);
            const Range g = p.ranges.value(index);
            QString text = it.text();
            const QVector<int> more = p.joined.value(index);
            for (int j : more)
                text += QLatin1Char('\n') + p.page.items.at(j).text();
            const bool number = it.isNumber && more.isEmpty();
            const bool multiline = text.contains(QLatin1Char('\n'));
            const lxw_row_t row = p.sheetRow(g.r0);
            if (g.r1 > g.r0 || g.c1 > g.c0)
                worksheet_merge_range(m_sheet, row, lxw_col_t(g.c0), p.sheetRow(g.r1),
                                      lxw_col_t(g.c1), "",
                                      format(it.style, number, multiline, p.cell(g.r0, g.c0)));
            for (int r = g.r0; r <= g.r1; ++r)
                for (int c = g.c0; c <= g.c1; ++c)
                    if (r != g.r0 || c != g.c0)
                        worksheet_write_blank(m_sheet, p.sheetRow(r), lxw_col_t(c),
                                              format(it.style, number, multiline, p.cell(r, c)));
            lxw_format* f = format(it.style, number, multiline, p.cell(g.r0, g.c0));
            if (number) {
                worksheet_write_number(m_sheet, row, lxw_col_t(g.c0), it.number, f);
            } else {
                // Always a text cell: a text beginning with =, +, - or @ stays text, never a
                // formula.
                if (text.size() > maxCellText)
                    text.truncate(maxCellText);
                const QByteArray utf8 = text.toUtf8();
                worksheet_write_string(m_sheet, row, lxw_col_t(g.c0), utf8.constData(), f);
            }
        }
    }

    void writeDrawnCells(PageCells& p)
    {
        for (int r = 0; r < p.nRows; ++r)
            for (int c = 0; c < p.nCols; ++c) {
                const CellLook& look = p.cell(r, c);
                if (look.owner >= 0)
                    continue;
                bool drawn = look.fill.isValid();
                for (const Side& side : look.sides)
                    drawn = drawn || side.weight;
                if (drawn)
                    worksheet_write_blank(m_sheet, p.sheetRow(r), lxw_col_t(c),
                                          format(-1, false, false, look));
            }
    }

    void insertPictures(const PageCells& p)
    {
        for (const PreparedItem& it : p.page.items) {
            if (it.kind != PreparedItem::Kind::Picture)
                continue;
            const int r0 = qBound(0, p.rows.indexOf(it.rect.top()), p.nRows - 1);
            const int c0 = qBound(0, m_cols.indexOf(it.rect.left()), p.nCols - 1);
            const QByteArray& png = pngOf(it.image);
            const QImage& img = m_report.images.at(it.image);
            lxw_image_options opt = {};
            opt.x_offset = int32_t(qRound((it.rect.left() - m_cols.at(c0)) * pxPerPt));
            opt.y_offset = int32_t(qRound((it.rect.top() - p.rows.at(r0)) * pxPerPt));
            opt.x_scale = img.width() > 0 ? it.rect.width() * pxPerPt / img.width() : 1;
            opt.y_scale = img.height() > 0 ? it.rect.height() * pxPerPt / img.height() : 1;
            opt.object_position = LXW_OBJECT_MOVE_DONT_SIZE;
            worksheet_insert_image_buffer_opt(
                m_sheet, p.sheetRow(r0), lxw_col_t(c0),
                reinterpret_cast<const unsigned char*>(png.constData()), size_t(png.size()), &opt);
        }
    }

    const PreparedReport& m_report;
    lxw_workbook* m_book = nullptr;
    lxw_worksheet* m_sheet = nullptr;
    EdgeSet m_cols{1.5};
    QHash<QByteArray, lxw_format*> m_formats;
    QHash<int, QByteArray> m_png; // kept until the workbook is closed
};

} // namespace

bool writeXlsx(const PreparedReport& given, const QString& path, QString* error)
{
    // Charts go in as pictures.
    const std::optional<PreparedReport> pictured = chartsAsPictures(given);
    const PreparedReport& report = pictured ? *pictured : given;
    // The library writes to a name of its own: the workbook is made in a temporary folder and
    // copied over the target when whole, so a failure keeps the old file.
    return writeThroughTemporary(
        path,
        [&report](const QString& file, QString* reason) {
            XlsxWriter w(report);
            return w.write(file, reason);
        },
        error);
}

} // namespace markora::reports
