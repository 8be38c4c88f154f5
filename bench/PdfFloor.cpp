/*
 * Draws a prepared report directly into a PDF and counts the pages of a finished PDF file.
 * drawPdfFloor sets up the writer and the fonts once, then walks pages and items in order, looking
 * up each item's style by index and scaling its rectangle to device units. pdfPageCount works from
 * the file's bytes alone, so it can check a PDF from any writer that leaves its page objects
 * uncompressed and spells them the same way.
 */
#include "PdfFloor.h"

#include "reports/PreparedReport.h"
#include "reports/ReportTemplate.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>

#include <cctype>

namespace markora {

using namespace markora::reports;

bool drawPdfFloor(const PreparedReport& report, const QString& path)
{
    constexpr int dpi = 1200;
    QPdfWriter writer(path);
    writer.setResolution(dpi);
    // Beginning the painter starts the first page, so its layout must be set before that.
    if (!report.isEmpty())
        writer.setPageLayout(report.pages.first().layout());
    QPainter p;
    if (!p.begin(&writer))
        return false;
    // Report measures are in points, 72 to the inch: 72 points become 1200 device units.
    const qreal k = dpi / 72.0;
    // One font per style, in the same order, so an item's style index serves both lists.
    QVector<QFont> fonts;
    for (const PreparedStyle& s : report.styles) {
        QFont f = s.font;
        // At a logical resolution of 1200 the factors cancel and a 10 point font stays 10; another
        // resolution is compensated for.
        f.setPointSizeF(s.font.pointSizeF() * k * 72.0 / writer.logicalDpiY());
        fonts.push_back(f);
    }
    // Square caps extend each line by half its width, so sides drawn separately still fill their
    // shared corner.
    auto pen = [k](const PreparedStyle& s) {
        return QPen(s.frameColor, s.frameWidth * k, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin);
    };
    // The width test matters because Qt draws a pen of width 0 as a one-pixel line instead of
    // nothing.
    auto frame = [&](const QRectF& r, const PreparedStyle& s) {
        if (s.frame == 0 || !s.frameColor.isValid() || s.frameWidth <= 0)
            return;
        p.setPen(pen(s));
        if (s.frame == FrameAll) {
            p.setBrush(Qt::NoBrush);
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
    };
    for (int i = 0; i < report.pageCount(); ++i) {
        // The first page already exists; calling newPage for it would leave a blank page in front.
        // A changed layout has to be set before newPage to apply to the new page.
        if (i > 0) {
            const QPageLayout layout = report.pages.at(i).layout();
            if (!layout.isEquivalentTo(writer.pageLayout()))
                writer.setPageLayout(layout);
            writer.newPage();
        }
        for (const PreparedItem& it : report.pages.at(i).items) {
            const PreparedStyle& s = report.styles.at(it.style);
            const QRectF r(it.rect.x() * k, it.rect.y() * k, it.rect.width() * k,
                           it.rect.height() * k);
            switch (it.kind) {
            // Fill, text and frame are drawn in that order, so the fill cannot cover the others.
            case PreparedItem::Kind::Text: {
                if (s.fill.isValid())
                    p.fillRect(r, s.fill);
                if (!it.lines.isEmpty()) {
                    p.setFont(fonts.at(it.style));
                    p.setPen(s.color);
                    const qreal pad = s.padding * k;
                    const QRectF inner = r.adjusted(pad, pad, -pad, -pad);
                    const qreal lineH = s.lineHeight * k;
                    // With an inner height of 100 and two lines of 20, centring starts 30 down and
                    // bottom alignment 60; otherwise text starts at the top.
                    qreal top = inner.top();
                    if (s.align & Qt::AlignVCenter)
                        top += (inner.height() - it.lines.size() * lineH) / 2;
                    else if (s.align & Qt::AlignBottom)
                        top += inner.height() - it.lines.size() * lineH;
                    const Qt::Alignment h = s.align & Qt::AlignHorizontal_Mask;
                    for (const QString& line : it.lines) {
                        // Drawing at a point places the baseline, hence the ascent; the rectangle
                        // form below places the top of the line and aligns it itself.
                        if (!line.isEmpty() && h == Qt::AlignLeft)
                            p.drawText(QPointF(inner.left(), top + s.ascent * k), line);
                        else if (!line.isEmpty())
                            p.drawText(
                                QRectF(inner.left(), top, inner.width(), lineH),
                                int(h | Qt::AlignTop | Qt::TextSingleLine | Qt::TextDontClip),
                                line);
                        // Empty lines draw nothing but still take up their height.
                        top += lineH;
                    }
                }
                frame(r, s);
                break;
            }
            case PreparedItem::Kind::Line:
                if (s.frameColor.isValid() && s.frameWidth > 0) {
                    p.setPen(pen(s));
                    // The rectangle's diagonal is the line: zero height makes it horizontal, zero
                    // width vertical.
                    p.drawLine(r.topLeft(), r.bottomRight());
                }
                break;
            case PreparedItem::Kind::Rect:
                if (s.fill.isValid())
                    p.fillRect(r, s.fill);
                frame(r, s);
                break;
            case PreparedItem::Kind::Picture:
                // An image index outside the list skips the picture, but its frame is still drawn.
                if (it.image >= 0 && it.image < report.images.size())
                    p.drawImage(r, report.images.at(it.image));
                frame(r, s);
                break;
            }
        }
    }
    // Ending the painter finishes the PDF, so its result decides the return value.
    return p.end();
}

int pdfPageCount(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return -1;
    // Page objects are written uncompressed: "/Type /Page" not followed by a letter ("/Pages"
    // is the page tree).
    const QByteArray bytes = file.readAll();
    const QByteArray key("/Type /Page");
    int n = 0;
    for (qsizetype at = bytes.indexOf(key); at >= 0; at = bytes.indexOf(key, at + key.size())) {
        const qsizetype next = at + key.size();
        // A match at the very end of the data counts as a page. The cast is needed because isalpha
        // is undefined for negative char values.
        if (next >= bytes.size() || !std::isalpha(static_cast<unsigned char>(bytes.at(next))))
            ++n;
    }
    return n;
}

} // namespace markora
