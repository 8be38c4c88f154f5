#include "login/widgets/LoginIcons.h"

#include "ui/IconKit.h"

namespace markora::icons {

void drawLogin(Canvas& c)
{
    door(c, QRectF(32, 4, 26, 56), false);
    arrow(c, QPointF(3, 38), QPointF(46, 38), kGreen, 7);
    key(c, QPointF(11, 13), 7, 24, 0, true);
}

void drawLogout(Canvas& c)
{
    door(c, QRectF(5, 4, 26, 56), true);
    arrow(c, QPointF(20, 32), QPointF(61, 32), kRed, 7);
}

void drawChangePassword(Canvas& c)
{
    key(c, QPointF(14, 16), 10, 40, 0);
    const QRectF field(3, 38, 58, 22);
    sheet(c, field);
    for (qreal x : {15.0, 32.0, 49.0}) {
        c.p.setPen(c.pen(kNavy, 3));
        const QPointF m(x, 49);
        for (int i = 0; i < 3; ++i) {
            const qreal a = qDegreesToRadians(90.0 + 60.0 * i);
            const QPointF d(5.5 * std::cos(a), 5.5 * std::sin(a));
            c.p.drawLine(m - d, m + d);
        }
    }
}

void drawManageUsers(Canvas& c)
{
    person(c, 16, 4, 40, kGrey);
    person(c, 32, 12, 46, kBlue, false, true);
    key(c, QPointF(37, 52), 7, 25, 0, true);
}

} // namespace markora::icons
