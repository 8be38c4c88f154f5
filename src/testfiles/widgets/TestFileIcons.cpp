#include "testfiles/widgets/TestFileIcons.h"

#include "ui/IconKit.h"

namespace markora::icons {

void drawAddSubjects(Canvas& c)
{
    book(c, QRectF(6, 3, 34, 52), kNavy);
    badgePlus(c);
}

void drawDeleteSubjects(Canvas& c)
{
    book(c, QRectF(6, 3, 34, 52), kNavy);
    badgeMinus(c);
}

void drawCreateTest(Canvas& c)
{
    // A fresh sheet with a folded corner.
    QPainterPath page;
    const QRectF r = c.strokeRect(QRectF(8, 3, 40, 54), c.width(2));
    page.moveTo(r.left() + 4, r.top());
    page.lineTo(r.right() - 12, r.top());
    page.lineTo(r.right(), r.top() + 12);
    page.lineTo(r.right(), r.bottom() - 4);
    page.quadTo(r.right(), r.bottom(), r.right() - 4, r.bottom());
    page.lineTo(r.left() + 4, r.bottom());
    page.quadTo(r.left(), r.bottom(), r.left(), r.bottom() - 4);
    page.lineTo(r.left(), r.top() + 4);
    page.quadTo(r.left(), r.top(), r.left() + 4, r.top());
    c.p.setPen(QPen(kNavy, c.width(2), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    c.p.setBrush(kPaper);
    c.p.drawPath(page);
    c.p.setBrush(kGreyLight);
    c.p.drawPolygon(QPolygonF{QPointF(r.right() - 12, r.top()),
                              QPointF(r.right() - 12, r.top() + 12),
                              QPointF(r.right(), r.top() + 12)});
    hline(c, 14, 30, 12, kRule, 3);
    hline(c, 14, 40, 22, kRule, 3);
    badgePlus(c);
}

void drawDeleteTest(Canvas& c)
{
    markedSheet(c, QRectF(6, 3, 40, 54));
    trash(c, QRectF(36, 30, 24, 30));
}

void drawChangeDescription(Canvas& c)
{
    sheet(c, QRectF(6, 3, 42, 56));
    hline(c, 12, 42, 12, kNavy, 3);
    for (qreal y = 21; y <= 39; y += 9)
        hline(c, 12, 40, y, kRule, 3);
    pencil(c, QPointF(30, 55), 40, -48, 10);
}

} // namespace markora::icons
