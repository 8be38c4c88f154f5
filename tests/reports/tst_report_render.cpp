// Drawing prepared pages: a grid's frames come out as one line per stretch (shared sides of
// neighbouring cells drawn once) and cover the same pixels as every side drawn on its own;
// the layout metrics keep each font's measurements apart.
#include "reports/LayoutMetrics.h"
#include "reports/PageRenderer.h"
#include "reports/ReportTemplate.h"

#include <QImage>
#include <QPaintEngine>
#include <QPainter>
#include <QtTest>

#include <algorithm>
#include <map>

using namespace markora::reports;

namespace {

// Lines in one order whatever the direction they were given in, for comparing lists.
QVector<QLineF> canonical(QVector<QLineF> lines)
{
    for (QLineF& l : lines)
        if (std::make_pair(l.x2(), l.y2()) < std::make_pair(l.x1(), l.y1()))
            l = QLineF(l.p2(), l.p1());
    std::sort(lines.begin(), lines.end(), [](const QLineF& a, const QLineF& b) {
        return std::make_tuple(a.y1(), a.x1(), a.y2(), a.x2()) <
               std::make_tuple(b.y1(), b.x1(), b.y2(), b.x2());
    });
    return lines;
}

// A paint device that keeps the lines drawn on it, by pen width.
class LineEngine : public QPaintEngine
{
public:
    LineEngine() : QPaintEngine(QPaintEngine::AllFeatures) {}
    bool begin(QPaintDevice*) override { return true; }
    bool end() override { return true; }
    void updateState(const QPaintEngineState& state) override
    {
        if (state.state() & QPaintEngine::DirtyPen)
            m_width = state.pen().widthF();
    }
    void drawLines(const QLineF* lines, int count) override
    {
        for (int i = 0; i < count; ++i)
            byWidth[m_width].push_back(lines[i]);
    }
    void drawLines(const QLine*, int) override {}
    void drawRects(const QRectF*, int) override {}
    void drawPath(const QPainterPath&) override {}
    void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
    void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
    void drawTextItem(const QPointF&, const QTextItem&) override {}
    Type type() const override { return QPaintEngine::User; }

    std::map<qreal, QVector<QLineF>> byWidth;

private:
    qreal m_width = 0;
};

class LineDevice : public QPaintDevice
{
public:
    QPaintEngine* paintEngine() const override { return &m_engine; }
    LineEngine& engine() { return m_engine; }

protected:
    int metric(PaintDeviceMetric m) const override
    {
        switch (m) {
        case PdmWidth:
            return 2000;
        case PdmHeight:
            return 3000;
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 300;
        case PdmDepth:
            return 32;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(QPaintDevice::devicePixelRatioFScale());
        default:
            return 0;
        }
    }

private:
    mutable LineEngine m_engine;
};

// A mark-sheet-like page: a heading row of framed, filled cells (pen 0.8) over `rows` rows of
// framed empty boxes (pen 0.5) of the given column widths, with a rule below, a box framed
// on two sides only and a framed rectangle apart from the grid.
PreparedReport gridReport(int rows, const QVector<qreal>& widths)
{
    PreparedReport r;
    PreparedStyle cell;
    cell.frame = FrameAll;
    cell.frameWidth = 0.5;
    PreparedStyle head = cell;
    head.frameWidth = 0.8;
    head.fill = QColor(0xe4, 0xe4, 0xe4);
    PreparedStyle rule;
    rule.frame = FrameAll;
    rule.frameWidth = 0.4;
    rule.frameColor = QColor(0x60, 0x60, 0x60);
    PreparedStyle corner = cell;
    corner.frame = FrameLeft | FrameBottom;
    r.styles = {cell, head, rule, corner};
    PreparedPage page;
    page.pageSize = QPageSize(QPageSize::A4);
    auto add = [&](PreparedItem::Kind kind, int style, const QRectF& rect) {
        PreparedItem it;
        it.kind = kind;
        it.style = style;
        it.rect = rect;
        page.items.push_back(it);
    };
    // Positions as a band layout makes them: sums of millimetres in points.
    const qreal mm = 72.0 / 25.4;
    const qreal top = 12 * mm;
    for (int row = -1; row < rows; ++row) {
        qreal x = 15 * mm;
        const qreal y = row < 0 ? top : top + 13 * mm + row * 7 * mm;
        for (const qreal w : widths) {
            add(PreparedItem::Kind::Text, row < 0 ? 1 : 0,
                QRectF(x, y, w * mm, (row < 0 ? 13 : 7) * mm));
            x += w * mm;
        }
    }
    const qreal below = top + 13 * mm + rows * 7 * mm;
    add(PreparedItem::Kind::Line, 2, QRectF(15 * mm, below + 5 * mm, 60 * mm, 0));
    add(PreparedItem::Kind::Rect, 3, QRectF(100 * mm, below + 10 * mm, 20 * mm, 8 * mm));
    add(PreparedItem::Kind::Rect, 0, QRectF(130 * mm, below + 10 * mm, 20 * mm, 8 * mm));
    r.pages.push_back(page);
    return r;
}

// The page drawn as it was before grids were joined: every fill, then every side of every
// frame and every rule on its own, one pen at a time in the order the pens first appear.
QImage eachSide(const PreparedReport& r, qreal k, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    QVector<int> pens;
    for (const PreparedItem& it : r.pages.first().items) {
        const PreparedStyle& s = r.styles.at(it.style);
        const QRectF rect(it.rect.x() * k, it.rect.y() * k, it.rect.width() * k,
                          it.rect.height() * k);
        if (s.fill.isValid() && it.kind != PreparedItem::Kind::Line)
            p.fillRect(rect, s.fill);
        if (!pens.contains(it.style))
            pens.push_back(it.style);
    }
    // Styles of one pen share its place: the first style of each pen is drawn with all.
    QVector<QPair<QColor, qreal>> order;
    for (const int st : pens) {
        const PreparedStyle& s = r.styles.at(st);
        if (!order.contains(qMakePair(s.frameColor, s.frameWidth)))
            order.push_back(qMakePair(s.frameColor, s.frameWidth));
    }
    for (const auto& [color, width] : order) {
        p.setPen(QPen(color, width * k, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        for (const PreparedItem& it : r.pages.first().items) {
            const PreparedStyle& s = r.styles.at(it.style);
            if (s.frameColor != color || s.frameWidth != width)
                continue;
            const QRectF rect(it.rect.x() * k, it.rect.y() * k, it.rect.width() * k,
                              it.rect.height() * k);
            if (it.kind == PreparedItem::Kind::Line) {
                p.drawLine(rect.topLeft(), rect.bottomRight());
                continue;
            }
            if (s.frame & FrameLeft)
                p.drawLine(rect.topLeft(), rect.bottomLeft());
            if (s.frame & FrameTop)
                p.drawLine(rect.topLeft(), rect.topRight());
            if (s.frame & FrameRight)
                p.drawLine(rect.topRight(), rect.bottomRight());
            if (s.frame & FrameBottom)
                p.drawLine(rect.bottomLeft(), rect.bottomRight());
        }
    }
    return image;
}

} // namespace

class TestReportRender : public QObject
{
    Q_OBJECT

private slots:
    void joinedLines_data();
    void joinedLines();
    void gridDrawnOnce();
    void gridLooksAsEachSide_data();
    void gridLooksAsEachSide();
    void metricsPerFont_data();
    void metricsPerFont();
};

void TestReportRender::joinedLines_data()
{
    using L = QVector<QLineF>;
    QTest::addColumn<L>("lines");
    QTest::addColumn<L>("joined");
    QTest::newRow("touching across") << L{{0, 5, 10, 5}, {10, 5, 25, 5}} << L{{0, 5, 25, 5}};
    QTest::newRow("touching down")
        << L{{3, 0, 3, 7}, {3, 7, 3, 14}, {3, 14, 3, 21}} << L{{3, 0, 3, 21}};
    QTest::newRow("shared side twice") << L{{0, 5, 10, 5}, {10, 5, 0, 5}} << L{{0, 5, 10, 5}};
    QTest::newRow("overlapping, given backwards")
        << L{{20, 5, 8, 5}, {0, 5, 10, 5}} << L{{0, 5, 20, 5}};
    QTest::newRow("one inside another, then one touching the first")
        << L{{0, 5, 30, 5}, {5, 5, 10, 5}, {30, 5, 40, 5}} << L{{0, 5, 40, 5}};
    QTest::newRow("a short one starting first does not swallow a later one")
        << L{{0, 5, 2, 5}, {1, 5, 3, 5}, {10, 5, 12, 5}} << L{{0, 5, 3, 5}, {10, 5, 12, 5}};
    QTest::newRow("gap kept") << L{{0, 5, 10, 5}, {10.5, 5, 20, 5}}
                              << L{{0, 5, 10, 5}, {10.5, 5, 20, 5}};
    QTest::newRow("parallel lines apart")
        << L{{0, 5, 10, 5}, {0, 6, 10, 6}, {4, 0, 4, 9}, {5, 0, 5, 9}}
        << L{{0, 5, 10, 5}, {0, 6, 10, 6}, {4, 0, 4, 9}, {5, 0, 5, 9}};
    QTest::newRow("same line in the last bits")
        << L{{0, 99.99999999999999, 10, 99.99999999999999}, {10, 100, 20, 100}}
        << L{{0, 99.99999999999999, 20, 99.99999999999999}};
    QTest::newRow("across and down meeting stay two")
        << L{{0, 0, 10, 0}, {10, 0, 10, 10}} << L{{0, 0, 10, 0}, {10, 0, 10, 10}};
    QTest::newRow("slanting lines as they are")
        << L{{0, 0, 10, 10}, {10, 10, 20, 20}, {0, 3, 5, 3}}
        << L{{0, 0, 10, 10}, {10, 10, 20, 20}, {0, 3, 5, 3}};
    QTest::newRow("none") << L{} << L{};
}

void TestReportRender::joinedLines()
{
    QFETCH(QVector<QLineF>, lines);
    QFETCH(QVector<QLineF>, joined);
    QCOMPARE(canonical(PageRenderer::joinedLines(lines)), canonical(joined));
}

// A grid of 3 rows of 4 boxes under a heading row: each row boundary and each column
// boundary is one line per pen, whatever the number of cells.
void TestReportRender::gridDrawnOnce()
{
    const QVector<qreal> widths{9, 72, 11, 19};
    const int rows = 3;
    const PreparedReport report = gridReport(rows, widths);
    LineDevice device;
    {
        QPainter p(&device);
        PageRenderer(report).render(p, 0, PageRenderer::scaleFor(300));
    }
    const qreal k = PageRenderer::scaleFor(300);
    const auto& drawn = device.engine().byWidth;
    auto count = [&](qreal width, bool across) {
        const auto it = drawn.find(width * k);
        if (it == drawn.end())
            return -1;
        return int(std::count_if(it->second.begin(), it->second.end(), [&](const QLineF& l) {
            return across ? l.y1() == l.y2() : l.x1() == l.x2();
        }));
    };
    // Heading: its top and bottom, and the five column boundaries.
    QCOMPARE(count(0.8, true), 2);
    QCOMPARE(count(0.8, false), int(widths.size()) + 1);
    // Rows: four boundaries and five columns, plus the box apart (two across, two down) and
    // the two sides of the corner box.
    QCOMPARE(count(0.5, true), rows + 1 + 2 + 1);
    QCOMPARE(count(0.5, false), int(widths.size()) + 1 + 2 + 1);
    QCOMPARE(count(0.4, true), 1);
}

void TestReportRender::gridLooksAsEachSide_data()
{
    // Below a pixel a pen is drawn lighter, and a side drawn twice came out darker than one
    // drawn once: there only the pixels inked must agree, not their shade.
    QTest::addColumn<qreal>("dpi");
    QTest::addColumn<bool>("sameShade");
    QTest::newRow("screen") << qreal(96) << false;
    QTest::newRow("zoomed screen") << qreal(96 * 1.75) << true;
    QTest::newRow("printer") << qreal(300) << true;
}

void TestReportRender::gridLooksAsEachSide()
{
    QFETCH(qreal, dpi);
    QFETCH(bool, sameShade);
    const PreparedReport report = gridReport(20, {9, 72, 11, 19, 12, 12, 12});
    const qreal k = PageRenderer::scaleFor(dpi);
    const QSize size(qCeil(595 * k), qCeil(842 * k));
    QImage joined(size, QImage::Format_RGB32);
    joined.fill(Qt::white);
    {
        QPainter p(&joined);
        PageRenderer(report).render(p, 0, k);
    }
    const QImage before = eachSide(report, k, size);
    const QRgb white = QColor(Qt::white).rgb();
    int differ = 0;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x) {
            const QRgb a = joined.pixel(x, y), b = before.pixel(x, y);
            differ += (sameShade ? a != b : (a == white) != (b == white)) ? 1 : 0;
        }
    QCOMPARE(differ, 0);
    // The grid was drawn at all: at least the height of the left side in dark pixels.
    int dark = 0;
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            dark += qGray(joined.pixel(x, y)) < 128 ? 1 : 0;
    QVERIFY2(dark > (13 + 20 * 7) * 72 / 25.4 * k, qPrintable(QString::number(dark)));
}

// Measuring with several fonts in turn through one LayoutMetrics gives what each font gives on
// its own.
void TestReportRender::metricsPerFont_data()
{
    QTest::addColumn<QFont>("a");
    QTest::addColumn<QFont>("b");
    const FontSpec plain{QStringLiteral("DejaVu Sans"), 9};
    auto font = [&](auto change) {
        FontSpec f = plain;
        change(f);
        return LayoutMetrics::fontFor(f);
    };
    const QFont base = LayoutMetrics::fontFor(plain);
    QTest::newRow("bold") << base << font([](FontSpec& f) { f.bold = true; });
    QTest::newRow("size") << base << font([](FontSpec& f) { f.size = 13; });
    QTest::newRow("family") << base
                            << font([](FontSpec& f) { f.family = QStringLiteral("DejaVu Serif"); });
    QTest::newRow("condensed") << base << font([](FontSpec& f) {
        f.family = QStringLiteral("DejaVu Sans Condensed");
    });
    QTest::newRow("half a point") << base << font([](FontSpec& f) { f.size = 9.5; });
    QTest::newRow("bold condensed")
        << font([](FontSpec& f) { f.bold = true; }) << font([](FontSpec& f) {
               f.bold = true;
               f.family = QStringLiteral("DejaVu Sans Condensed");
           });
}

void TestReportRender::metricsPerFont()
{
    QFETCH(QFont, a);
    QFETCH(QFont, b);
    const QString text = QStringLiteral("MUHAMMAD HAKIMI BIN WAN ABDUL RAHMAN");
    LayoutMetrics aloneA, aloneB;
    const qreal widthA = aloneA.width(a, text), widthB = aloneB.width(b, text);
    const qreal heightA = aloneA.lineHeight(a), heightB = aloneB.lineHeight(b);
    QVERIFY(widthA != widthB || heightA != heightB);
    LayoutMetrics shared;
    for (int round = 0; round < 2; ++round) {
        QCOMPARE(shared.width(a, text), widthA);
        QCOMPARE(shared.width(b, text), widthB);
        QCOMPARE(shared.lineHeight(a), heightA);
        QCOMPARE(shared.lineHeight(b), heightB);
        // A copy of a font made apart measures as the font.
        QFont copyB(b.family());
        copyB.setPointSizeF(b.pointSizeF());
        copyB.setBold(b.bold());
        copyB.setItalic(b.italic());
        copyB.setUnderline(b.underline());
        copyB.setHintingPreference(b.hintingPreference());
        copyB.setStyleStrategy(b.styleStrategy());
        copyB.setKerning(b.kerning());
        QCOMPARE(shared.width(copyB, text), widthB);
        QCOMPARE(shared.truncate(a, text, widthA / 2), aloneA.truncate(a, text, widthA / 2));
    }
}

QTEST_MAIN(TestReportRender)
#include "tst_report_render.moc"
