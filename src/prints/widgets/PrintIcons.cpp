#include "prints/widgets/PrintIcons.h"

#include "ui/IconKit.h"

namespace markora::icons {

void drawPrintSlips(Canvas& c)
{
    sheet(c, QRectF(10, 3, 44, 58));
    crest(c, QPointF(32, 14), 8);
    struct Row
    {
        qreal y;
        const char* letter;
        QColor colour;
    };
    const Row rows[] = {{31, "A", kGreenDark}, {42, "B", kBlue}, {53, "A", kGreenDark}};
    for (const Row& row : rows) {
        hline(c, 16, 35, row.y, kRule, 3);
        text(c, QRectF(36, row.y - 7, 14, 14), QString::fromLatin1(row.letter), row.colour, 14);
    }
}

void drawPrintSlipEcon(Canvas& c)
{
    // Two short slips on one page, a cut line between them.
    const QRectF r(10, 3, 44, 58);
    sheet(c, r);
    for (qreal top : {3.0, 33.0}) {
        crest(c, QPointF(19, top + 9), 5.5);
        hline(c, 28, 48, top + 7, kRule, 3);
        hline(c, 28, 44, top + 13, kRule, 3);
        hline(c, 16, 40, top + 21, kRule, 3);
        text(c, QRectF(40, top + 15, 11, 12), QStringLiteral("A"), kGreenDark, 11);
    }
    const qreal w = c.width(2.5);
    QPen cut(kRed, w, Qt::CustomDashLine, Qt::FlatCap);
    cut.setDashPattern({1.6, 1.2});
    c.p.setPen(cut);
    c.p.drawLine(QPointF(c.edge(15), c.stroke(31, w)), QPointF(c.edge(62), c.stroke(31, w)));
    // Scissors at the start of the cut.
    c.p.setPen(c.pen(kRedDark, 2.5));
    c.p.drawLine(QPointF(3, 26), QPointF(15, 33));
    c.p.drawLine(QPointF(3, 36), QPointF(15, 29));
    c.p.setPen(QPen(kRedDark, c.width(2)));
    c.p.setBrush(kPaper);
    c.p.drawEllipse(QPointF(4, 25), 3, 3);
    c.p.drawEllipse(QPointF(4, 37), 3, 3);
}

void drawPrintStudentsSubjects(Canvas& c)
{
    const QRectF r(4, 6, 56, 52);
    table(c, r, 4, {26, 37, 48});
    const qreal rowH = (r.height() - 9) / 4;
    for (int i = 0; i < 4; ++i) {
        const qreal y = r.top() + 9 + rowH * (i + 0.5);
        hline(c, 9, 22, y, kGrey, 3);
        for (qreal x : {29.5, 40.5, 51.5})
            hline(c, x, x + 5, y, i == 2 && x > 50 ? kRed : kNavy, 3);
    }
}

void drawPrintGradesAnalysis(Canvas& c)
{
    sheet(c, QRectF(10, 3, 44, 46));
    for (int i = 0; i < 3; ++i) {
        const qreal y = 11 + i * 8;
        c.p.setPen(Qt::NoPen);
        block(c, QRectF(15, y - 2, 4, 4), kNavy);
        hline(c, 22, 48, y, kRule, 3);
    }
    gradeBox(c, QRectF(3, 40, 18, 20), QStringLiteral("A"), kGreen, 15);
    gradeBox(c, QRectF(23, 40, 18, 20), QStringLiteral("B"), kBlue, 15);
    gradeBox(c, QRectF(43, 40, 18, 20), QStringLiteral("C"), kAmber, 15);
}

void drawPrintBestStudentMP(Canvas& c)
{
    trophy(c, 40, 3, 1.15);
    book(c, QRectF(3, 30, 26, 31), kGreen);
}

void drawPrintSubjects(Canvas& c)
{
    const QRectF r(3, 5, 58, 54);
    sheet(c, r);
    const QRectF area = r.adjusted(7, 6, -5, -6);
    axes(c, area);
    // Per subject a bar stacked by grade: A green, B blue, C amber, D red.
    const QColor grades[] = {kGreen, kBlue, kAmber, kRed};
    const std::vector<std::vector<qreal>> subjects = {
        {12, 10, 8, 6}, {18, 10, 6, 4}, {8, 10, 10, 8}, {14, 12, 6, 3}};
    const qreal slot = (area.width() - 2) / subjects.size();
    for (size_t i = 0; i < subjects.size(); ++i) {
        qreal y = area.bottom() - 1;
        const qreal x = area.left() + 2 + slot * i + slot * 0.18;
        for (size_t g = 0; g < 4; ++g) {
            const qreal h = subjects[i][g];
            block(c, QRectF(x, y - h, slot * 0.64, h), grades[g]);
            y -= h;
        }
    }
}

void drawCetakPrestasiMarkahMPel(Canvas& c)
{
    const QRectF r(3, 5, 58, 54);
    sheet(c, r);
    const QRectF area = r.adjusted(7, c.small() ? 8 : 20, -5, -6);
    axes(c, area);
    bars(c, area.adjusted(2, 0, 0, -1), {0.55, 0.9, 0.4, 0.75}, {kBlue});
    // The mean across the bars.
    const qreal y = area.bottom() - area.height() * 0.65;
    QPen mean(kRed, c.width(2.5), Qt::CustomDashLine, Qt::FlatCap);
    mean.setDashPattern({2.2, 1.2});
    c.p.setPen(mean);
    c.p.drawLine(QPointF(area.left() - 2, c.stroke(y, c.width(2.5))),
                 QPointF(area.right() + 2, c.stroke(y, c.width(2.5))));
    if (!c.small())
        xBar(c, QRectF(10, 10, 16, 19), kRed);
}

void drawCetakAnaSatuMP(Canvas& c)
{
    book(c, QRectF(5, 3, 32, 46), kGreen);
    chartCard(c, QRectF(30, 28, 30, 32));
}

void drawTaburan(Canvas& c)
{
    histogram(c, QRectF(3, 5, 58, 54));
}

void drawTaburanBilA(Canvas& c)
{
    histogram(c, histogramFrame());
    badgeLetter(c, QStringLiteral("A"), kGreen, kGreenDark);
}

void drawTaburanLulus(Canvas& c)
{
    histogram(c, histogramFrame());
    badgeTick(c);
}

void drawTaburanGagal(Canvas& c)
{
    histogram(c, histogramFrame());
    badgeCross(c);
}

void drawPrintBilGagalSatu(Canvas& c)
{
    sheet(c, QRectF(6, 4, 42, 50));
    text(c, QRectF(6, 4, 42, 42), QStringLiteral("1"), kNavy, 40);
    hline(c, 14, 40, 47, kRule, 3);
    badgeCross(c);
}

void drawPrintSenaraiGagalSatu(Canvas& c)
{
    sheet(c, QRectF(10, 3, 44, 58));
    const qreal ys[] = {13, 24, 35, 46};
    for (int i = 0; i < 4; ++i) {
        const qreal y = ys[i];
        if (i == 2) {
            c.p.setPen(c.pen(kRed, 3));
            c.p.drawLine(QPointF(15, y - 4), QPointF(22, y + 3));
            c.p.drawLine(QPointF(22, y - 4), QPointF(15, y + 3));
            hline(c, 26, 48, y, kRed, 4);
        } else {
            c.p.setPen(QPen(kNavy, c.width(1.5)));
            c.p.setBrush(kBlue);
            c.p.drawEllipse(QPointF(18.5, y - 0.5), 3.2, 3.2);
            hline(c, 26, 48, y, kRule, 3);
        }
    }
}

// A list with gaps: some lines written, others left blank in amber, and a question mark.
void drawPrintMissingMarks(Canvas& c)
{
    sheet(c, QRectF(10, 3, 44, 58));
    const qreal ys[] = {13, 22, 31, 40};
    for (int i = 0; i < 4; ++i) {
        const bool gap = i == 1 || i == 3;
        hline(c, 15, 30, ys[i], kRule, 3);
        hline(c, 34, 48, ys[i], gap ? kAmber : kNavy, gap ? 2 : 3);
    }
    badgeLetter(c, QStringLiteral("?"), kAmber, kAmberDark);
}

// A list of changes, each an old value struck through beside the new one, and a clock.
void drawPrintMarkHistory(Canvas& c)
{
    sheet(c, QRectF(10, 3, 44, 58));
    const qreal ys[] = {13, 22, 31, 40};
    for (const qreal y : ys) {
        hline(c, 15, 24, y, kRule, 3);
        hline(c, 28, 35, y, kRed, 2);
        hline(c, 39, 48, y, kNavy, 3);
    }
    const QRectF face(36, 36, 22, 22);
    clearEllipse(c, face);
    c.p.setPen(c.pen(kNavy, 2));
    c.p.setBrush(kPaper);
    c.p.drawEllipse(face);
    c.p.drawLine(face.center(), face.center() + QPointF(0, -7));
    c.p.drawLine(face.center(), face.center() + QPointF(5, 2));
}

void drawPrintOverallByGender(Canvas& c)
{
    const QRectF card(27, 3, 34, 40);
    sheet(c, card);
    const QRectF area = card.adjusted(5, 6, -4, -5);
    bars(c, area, {0.55, 0.8, 0.7, 1.0}, {kBlue, kPink}, 0.2);
    pupils(c, 1, 24, 38);
}

void drawPrintSubjectsByGender(Canvas& c)
{
    book(c, QRectF(31, 3, 28, 42), kGreen);
    pupils(c, 1, 24, 38);
}

void drawPrintMarkSheet(Canvas& c)
{
    const QRectF r(5, 3, 44, 58);
    sheet(c, r);
    hline(c, 6, 48, 13, kNavy, 2);
    for (qreal y = 21; y < 58; y += 8)
        hline(c, 6, 48, y, kRule, 2);
    vline(c, 19, 4, 60, kRule, 2);
    vline(c, 36, 4, 60, kRule, 2);
    pencil(c, QPointF(30, 55), 44, -52, 10);
}

void drawPrintTableSlips(Canvas& c)
{
    const QRectF cards[] = {{3, 7, 27, 22}, {34, 7, 27, 22}, {3, 35, 27, 22}, {34, 35, 27, 22}};
    for (const QRectF& r : cards) {
        sheet(c, r);
        c.p.save();
        c.p.setClipRect(c.fillRect(QRectF(r.left() - 2, r.top() - 2, r.width() + 4, 9)));
        c.p.setPen(Qt::NoPen);
        c.p.setBrush(kNavy);
        c.p.drawRoundedRect(c.strokeRect(r, c.width(2)).adjusted(-1, -1, 1, 1), 4, 4);
        c.p.restore();
        hline(c, r.left() + 5, r.right() - 5, r.top() + 14, kGrey, 3);
    }
}

void drawPrintEnvelopes(Canvas& c)
{
    const QRectF r(3, 10, 58, 44);
    envelope(c, r);
    // Stamp and address.
    box(c, QRectF(47, 14, 10, 11), kRed, kRedDark, 0.5);
    hline(c, 20, 48, 36, kNavy, 3);
    hline(c, 20, 44, 42, kRule, 3);
    hline(c, 20, 46, 48, kRule, 3);
}

} // namespace markora::icons
