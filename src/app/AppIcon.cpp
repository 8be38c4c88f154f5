#include "app/AppIcon.h"

#include <QPainter>
#include <QPainterPath>

namespace markora {

QPixmap AppIcon::pixmap(int size)
{
    QPixmap pm(size, size);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const qreal s = size / 64.0;
    p.scale(s, s);

    // The sheet.
    QPainterPath sheet;
    sheet.addRoundedRect(QRectF(10, 4, 40, 54), 4, 4);
    p.setPen(QPen(QColor(40, 70, 120), 2));
    p.setBrush(QColor(250, 250, 245));
    p.drawPath(sheet);
    // Ruled lines with marks.
    p.setPen(QPen(QColor(150, 160, 180), 2));
    for (int y = 16; y <= 44; y += 7)
        p.drawLine(QPointF(16, y), QPointF(44, y));
    p.setPen(QPen(QColor(200, 40, 40), 2.5));
    p.drawLine(QPointF(36, 12), QPointF(40, 18));
    p.drawLine(QPointF(40, 18), QPointF(46, 8));
    // The grade badge.
    p.setPen(QPen(QColor(20, 90, 40), 2));
    p.setBrush(QColor(60, 160, 80));
    p.drawEllipse(QRectF(32, 34, 28, 28));
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(20);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRectF(32, 34, 28, 28), Qt::AlignCenter, QStringLiteral("A"));
    return pm;
}

QIcon AppIcon::icon()
{
    QIcon icon;
    for (int size : {16, 24, 32, 48, 64, 128})
        icon.addPixmap(pixmap(size));
    return icon;
}

} // namespace markora
