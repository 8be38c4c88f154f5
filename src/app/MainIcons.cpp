#include "app/MainIcons.h"

#include "ui/IconKit.h"

namespace markora::icons {

void drawStop(Canvas& c)
{
    const QRectF r(4, 4, 56, 56);
    c.p.setPen(QPen(kRedDark, c.width(2)));
    c.p.setBrush(kRed);
    c.p.drawEllipse(r);
    c.p.setPen(c.pen(Qt::white, 6));
    c.p.setBrush(Qt::NoBrush);
    c.p.drawArc(QRectF(17, 18, 30, 30), 55 * 16, -290 * 16);
    c.p.drawLine(QPointF(32, 12), QPointF(32, 31));
}

void drawCompactDatabase(Canvas& c)
{
    drum(c, QRectF(20, 6, 24, 52));
    arrow(c, QPointF(0, 32), QPointF(17, 32), kAmber, 6);
    arrow(c, QPointF(64, 32), QPointF(47, 32), kAmber, 6);
}

void drawCheckIntegrity(Canvas& c)
{
    drum(c, QRectF(6, 3, 36, 52));
    badgeTick(c);
}

void drawInsertLogo(Canvas& c)
{
    const QRectF frame(4, 6, 56, 52);
    const qreal w = c.width(5);
    c.p.setPen(QPen(QColor(150, 95, 40), w, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    c.p.setBrush(kPaper);
    c.p.drawRect(c.strokeRect(frame.adjusted(2, 2, -2, -2), w));
    // A shield crest.
    QPainterPath shield;
    shield.moveTo(19, 17);
    shield.lineTo(45, 17);
    shield.lineTo(45, 32);
    shield.cubicTo(45, 42, 38, 46, 32, 50);
    shield.cubicTo(26, 46, 19, 42, 19, 32);
    shield.closeSubpath();
    c.p.setPen(QPen(kNavy.darker(130), c.width(1.5), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    c.p.setBrush(kNavy);
    c.p.drawPath(shield);
    star(c, QPointF(32, 31), 8, 3.4, kAmber, kAmber);
}

void drawHelp(Canvas& c)
{
    roundSign(c, kBlue, QStringLiteral("?"), 42);
}

void drawAbout(Canvas& c)
{
    const QRectF r(4, 4, 56, 56);
    c.p.setPen(QPen(kNavy.darker(150), c.width(2)));
    c.p.setBrush(kNavy);
    c.p.drawEllipse(r);
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(Qt::white);
    c.p.drawEllipse(QPointF(32, 18), 4.5, 4.5);
    c.p.drawRoundedRect(c.fillRect(QRectF(28, 26, 8, 24)), 1.5, 1.5);
}

} // namespace markora::icons
