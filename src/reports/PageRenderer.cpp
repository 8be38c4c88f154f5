#include "reports/PageRenderer.h"

#include "reports/ChartPainter.h"
#include "reports/ReportTemplate.h"

#include <QPaintDevice>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <vector>

namespace markora::reports {

PageRenderer::PageRenderer(const PreparedReport& report) : m_report(report) {}

const QFont& PageRenderer::deviceFont(int style, qreal scale, int dpi)
{
    if (scale != m_fontsScale || dpi != m_fontsDpi || m_fonts.size() != m_report.styles.size()) {
        // A point of the page is `scale` device pixels; the device turns a font's point size
        // into pixels at `dpi`.
        m_fonts.clear();
        for (const PreparedStyle& s : m_report.styles) {
            QFont f = s.font;
            f.setPointSizeF(s.font.pointSizeF() * scale * 72.0 / dpi);
            m_fonts.push_back(f);
        }
        m_fontsScale = scale;
        m_fontsDpi = dpi;
    }
    return m_fonts.at(style);
}

namespace {

struct Scaler
{
    qreal k;
    QRectF operator()(const QRectF& r) const
    {
        return QRectF(r.x() * k, r.y() * k, r.width() * k, r.height() * k);
    }
    QPointF operator()(const QPointF& p) const { return QPointF(p.x() * k, p.y() * k); }
};

// Frames and rules are gathered per pen and drawn once at the end of the page, above the
// fills and texts: one pen change and one drawing call per pen instead of one per side.
// Horizontal and vertical lines of one pen that lie on the same line and overlap or touch
// (the shared sides of neighbouring cells, the rows of a grid) are joined first, so every
// stretch of a grid is drawn once and as one line. With square caps the joined line covers
// exactly what its parts covered.
class Strokes
{
public:
    QVector<QLineF>& lines(const QColor& color, qreal width)
    {
        for (Stroke& s : m_strokes)
            if (s.color == color && s.width == width)
                return s.lines;
        m_strokes.push_back({color, width, {}});
        return m_strokes.last().lines;
    }

    void frame(const QRectF& r, const PreparedStyle& s, qreal k)
    {
        if (s.frame == 0 || !s.frameColor.isValid() || s.frameWidth <= 0)
            return;
        QVector<QLineF>& out = lines(s.frameColor, s.frameWidth * k);
        if (s.frame & FrameLeft)
            out.push_back(QLineF(r.topLeft(), r.bottomLeft()));
        if (s.frame & FrameTop)
            out.push_back(QLineF(r.topLeft(), r.topRight()));
        if (s.frame & FrameRight)
            out.push_back(QLineF(r.topRight(), r.bottomRight()));
        if (s.frame & FrameBottom)
            out.push_back(QLineF(r.bottomLeft(), r.bottomRight()));
    }

    void draw(QPainter& p) const
    {
        for (const Stroke& s : m_strokes) {
            p.setPen(QPen(s.color, s.width, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            p.drawLines(PageRenderer::joinedLines(s.lines));
        }
    }

private:
    struct Stroke
    {
        QColor color;
        qreal width;
        QVector<QLineF> lines;
    };
    QVector<Stroke> m_strokes;
};

} // namespace

QVector<QLineF> PageRenderer::joinedLines(const QVector<QLineF>& lines)
{
    // A line across (or down) at `at`, from `from` to `to`. Lines are on the same line
    // when their `at` agrees to 1/256 device pixel (positions are sums of scaled
    // millimetres, so equal ones may differ in the last bits).
    struct Span
    {
        qint64 key;
        qreal at, from, to;
    };
    constexpr qreal grain = 256;
    constexpr qreal touch = 1.0 / 256;
    std::vector<Span> across, down;
    QVector<QLineF> out;
    for (const QLineF& l : lines) {
        if (l.y1() == l.y2())
            across.push_back({qint64(std::llround(l.y1() * grain)), l.y1(), qMin(l.x1(), l.x2()),
                              qMax(l.x1(), l.x2())});
        else if (l.x1() == l.x2())
            down.push_back({qint64(std::llround(l.x1() * grain)), l.x1(), qMin(l.y1(), l.y2()),
                            qMax(l.y1(), l.y2())});
        else
            out.push_back(l);
    }
    auto join = [&](std::vector<Span>& spans, bool isAcross) {
        std::sort(spans.begin(), spans.end(), [](const Span& a, const Span& b) {
            return a.key != b.key ? a.key < b.key : a.from < b.from;
        });
        auto add = [&](const Span& s) {
            out.push_back(isAcross ? QLineF(s.from, s.at, s.to, s.at)
                                   : QLineF(s.at, s.from, s.at, s.to));
        };
        for (size_t i = 0; i < spans.size();) {
            Span run = spans[i];
            size_t j = i + 1;
            for (; j < spans.size() && spans[j].key == run.key && spans[j].from <= run.to + touch;
                 ++j)
                run.to = qMax(run.to, spans[j].to);
            add(run);
            i = j;
        }
    };
    join(across, true);
    join(down, false);
    return out;
}

void PageRenderer::render(QPainter& p, int pageIndex, qreal k)
{
    if (pageIndex < 0 || pageIndex >= m_report.pages.size())
        return;
    const PreparedPage& page = m_report.pages.at(pageIndex);
    const int dpi = p.device() ? p.device()->logicalDpiY() : 72;
    const Scaler sc{k};
    int currentFont = -1;
    QColor currentPen;
    Strokes strokes;

    for (const PreparedItem& it : page.items) {
        const PreparedStyle& s = m_report.styles.at(it.style);
        const QRectF r = sc(it.rect);
        switch (it.kind) {
        case PreparedItem::Kind::Text: {
            if (s.fill.isValid())
                p.fillRect(r, s.fill);
            if (!it.lines.isEmpty()) {
                if (currentFont != it.style) {
                    p.setFont(deviceFont(it.style, k, dpi));
                    currentFont = it.style;
                }
                if (currentPen != s.color) {
                    p.setPen(s.color);
                    currentPen = s.color;
                }
                const qreal pad = s.padding * k;
                const QRectF inner = r.adjusted(pad, pad, -pad, -pad);
                const qreal lineH = s.lineHeight * k;
                const qreal block = it.lines.size() * lineH;
                qreal top = inner.top();
                if (s.align & Qt::AlignVCenter)
                    top += (inner.height() - block) / 2;
                else if (s.align & Qt::AlignBottom)
                    top += inner.height() - block;
                const Qt::Alignment h = s.align & Qt::AlignHorizontal_Mask;
                for (const QString& line : it.lines) {
                    if (!line.isEmpty()) {
                        if (h == Qt::AlignLeft)
                            p.drawText(QPointF(inner.left(), top + s.ascent * k), line);
                        else
                            p.drawText(
                                QRectF(inner.left(), top, inner.width(), lineH),
                                int(h | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip),
                                line);
                    }
                    top += lineH;
                }
            }
            strokes.frame(r, s, k);
            break;
        }
        case PreparedItem::Kind::Line:
            if (s.frameColor.isValid() && s.frameWidth > 0)
                strokes.lines(s.frameColor, s.frameWidth * k)
                    .push_back(QLineF(r.topLeft(), r.bottomRight()));
            break;
        case PreparedItem::Kind::Rect:
            if (s.fill.isValid())
                p.fillRect(r, s.fill);
            strokes.frame(r, s, k);
            break;
        case PreparedItem::Kind::Picture:
            if (it.image >= 0 && it.image < m_report.images.size())
                p.drawImage(r, m_report.images.at(it.image));
            strokes.frame(r, s, k);
            break;
        case PreparedItem::Kind::Chart:
            if (it.chart >= 0 && it.chart < m_report.charts.size())
                ChartPainter::paint(p, m_report.charts.at(it.chart), r.topLeft(), k, dpi);
            break;
        }
    }
    strokes.draw(p);
}

} // namespace markora::reports
