#include "reports/PageRenderer.h"

#include "reports/ReportTemplate.h"

#include <QPaintDevice>
#include <QPainter>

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
    QRectF operator()(const QRectF& r) const { return QRectF(r.x() * k, r.y() * k, r.width() * k, r.height() * k); }
    QPointF operator()(const QPointF& p) const { return QPointF(p.x() * k, p.y() * k); }
};

void drawFrame(QPainter& p, const QRectF& r, const PreparedStyle& s, qreal k)
{
    if (s.frame == 0 || !s.frameColor.isValid() || s.frameWidth <= 0)
        return;
    QPen pen(s.frameColor, s.frameWidth * k);
    pen.setCapStyle(Qt::SquareCap);
    pen.setJoinStyle(Qt::MiterJoin);
    p.setPen(pen);
    p.setBrush(Qt::NoBrush);
    if (s.frame == FrameAll) {
        p.drawRect(r);
        return;
    }
    if (s.frame & FrameLeft)
        p.drawLine(r.topLeft(), r.bottomLeft());
    if (s.frame & FrameTop)
        p.drawLine(r.topLeft(), r.topRight());
    if (s.frame & FrameRight)
        p.drawLine(r.topRight(), r.bottomRight());
    if (s.frame & FrameBottom)
        p.drawLine(r.bottomLeft(), r.bottomRight());
}

} // namespace

void PageRenderer::render(QPainter& p, int pageIndex, qreal k)
{
    if (pageIndex < 0 || pageIndex >= m_report.pages.size())
        return;
    const PreparedPage& page = m_report.pages.at(pageIndex);
    const int dpi = p.device() ? p.device()->logicalDpiY() : 72;
    const Scaler sc{k};
    int currentFont = -1;
    QColor currentPen;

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
                            p.drawText(QRectF(inner.left(), top, inner.width(), lineH),
                                       int(h | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip), line);
                    }
                    top += lineH;
                }
            }
            if (s.frame) {
                drawFrame(p, r, s, k);
                currentPen = QColor();
            }
            break;
        }
        case PreparedItem::Kind::Line:
            if (s.frameColor.isValid() && s.frameWidth > 0) {
                p.setPen(QPen(s.frameColor, s.frameWidth * k));
                p.drawLine(r.topLeft(), r.bottomRight());
                currentPen = QColor();
            }
            break;
        case PreparedItem::Kind::Rect:
            if (s.fill.isValid())
                p.fillRect(r, s.fill);
            drawFrame(p, r, s, k);
            currentPen = QColor();
            break;
        case PreparedItem::Kind::Picture:
            if (it.image >= 0 && it.image < m_report.images.size())
                p.drawImage(r, m_report.images.at(it.image));
            drawFrame(p, r, s, k);
            currentPen = QColor();
            break;
        }
    }
}

} // namespace markora::reports
