#include "marks/widgets/MarksIcons.h"

#include "ui/IconKit.h"

namespace markora::icons {

void drawEditMarkahBySubject(Canvas& c)
{
    book(c, QRectF(5, 3, 36, 54), kNavy);
    pencil(c, QPointF(32, 58), 38, -50, 10);
}

void drawEditMarkIndividual(Canvas& c)
{
    person(c, 22, 4, 52, kBlue);
    pencil(c, QPointF(34, 58), 34, -55, 10);
}

void drawDeleteMarks(Canvas& c)
{
    markedSheet(c, QRectF(8, 3, 40, 54));
    badgeCross(c);
}

} // namespace markora::icons
