#include "pupils/widgets/PupilIcons.h"

#include "ui/IconKit.h"

namespace markora::icons {

void drawEditProfile(Canvas& c)
{
    idCard(c, QRectF(3, 10, 58, 44));
}

void drawDeleteProfile(Canvas& c)
{
    idCard(c, QRectF(2, 6, 52, 42));
    badgeCross(c);
}

void drawChangeClassIndividual(Canvas& c)
{
    person(c, 18, 8, 48, kBlue);
    arrow(c, QPointF(30, 46), QPointF(62, 46), kGreen, 7);
}

void drawChangeClassGroup(Canvas& c)
{
    person(c, 12, 5, 34, kGrey);
    person(c, 40, 5, 34, kGrey);
    person(c, 26, 16, 44, kBlue, false, true);
    arrow(c, QPointF(36, 50), QPointF(63, 50), kGreen, 7);
}

void drawClassSetting(Canvas& c)
{
    // A chalkboard on its frame with a lesson on it.
    const QRectF board(3, 6, 58, 40);
    box(c, board, kBoard, QColor(140, 90, 40), 2);
    const qreal w = c.width(3);
    c.p.setPen(QPen(QColor(150, 95, 40), w, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
    c.p.setBrush(Qt::NoBrush);
    c.p.drawRect(c.strokeRect(board, w));
    text(c, QRectF(6, 9, 30, 22), QStringLiteral("A"), kPaper, 18);
    hline(c, 10, 34, 34, kPaper, 2);
    hline(c, 38, 54, 20, kPaper, 2);
    hline(c, 38, 50, 27, kPaper, 2);
    c.p.setPen(c.pen(QColor(150, 95, 40), 4));
    c.p.drawLine(QPointF(14, 46), QPointF(8, 61));
    c.p.drawLine(QPointF(50, 46), QPointF(56, 61));
    block(c, QRectF(40, 43, 10, 3), kPaper);
}

void drawImportPupils(Canvas& c)
{
    const QRectF r(20, 6, 41, 50);
    table(c, r, 4, {36});
    const qreal rowH = (r.height() - 9) / 4;
    for (int i = 0; i < 4; ++i) {
        const qreal y = r.top() + 9 + rowH * (i + 0.5);
        hline(c, 24, 33, y, kGrey, 3);
        hline(c, 40, 56, y, kRule, 3);
    }
    clearRect(c, QRectF(2, 28, 28, 10), 2, 2);
    arrow(c, QPointF(2, 33), QPointF(32, 33), kGreen, 7);
}

} // namespace markora::icons
