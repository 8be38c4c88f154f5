#include "results/widgets/ResultsIcons.h"

#include "ui/IconKit.h"

namespace markora::icons {

void drawProcessMarks(Canvas& c)
{
    gear(c, QPointF(26, 26), 23);
    badgeLetter(c, QStringLiteral("A"), kGreen, kGreenDark);
}

void drawProcessResults(Canvas& c)
{
    gear(c, QPointF(26, 26), 23);
    chartCard(c, QRectF(33, 31, 28, 30));
}

void drawModifySubjects(Canvas& c)
{
    book(c, QRectF(3, 8, 24, 44), kGreen, false);
    book(c, QRectF(16, 3, 26, 50), kNavy);
    gear(c, QPointF(47, 47), 15, kGrey, true);
}

void drawModifyPositionSetting(Canvas& c)
{
    struct Step
    {
        QRectF r;
        const char* n;
        QColor colour;
    };
    const Step steps[] = {{QRectF(3, 28, 20, 32), "2", kGrey},
                          {QRectF(22, 12, 20, 48), "1", kAmber},
                          {QRectF(41, 36, 20, 24), "3", QColor(190, 120, 60)}};
    for (const Step& s : steps) {
        box(c, s.r, s.colour, s.colour.darker(160), 1);
        text(c, QRectF(s.r.left(), s.r.top() + 2, s.r.width(), 18), QString::fromLatin1(s.n),
             Qt::white, 15);
    }
}

void drawSetGradeDescriptions(Canvas& c)
{
    sheet(c, QRectF(6, 3, 52, 58));
    struct Row
    {
        qreal y;
        const char* letter;
        QColor colour;
    };
    const Row rows[] = {{14, "A", kGreen}, {32, "B", kBlue}, {50, "C", kAmber}};
    for (const Row& row : rows) {
        gradeBox(c, QRectF(11, row.y - 7, 15, 14), QString::fromLatin1(row.letter), row.colour, 12);
        hline(c, 30, 52, row.y - 3, kNavy, 3);
        hline(c, 30, 46, row.y + 3, kRule, 3);
    }
}

} // namespace markora::icons
