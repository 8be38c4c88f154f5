#pragma once

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>
#include <QRectF>
#include <QString>
#include <QtMath>

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <vector>

// The drawing kit of the action icons, in the style of the program icon: rounded paper
// sheets, navy outlines and a few signal colours (green, red, amber), with a round badge at
// the lower right for the action's verb (add, remove, done, grade). Every icon is drawn in
// a space of 64 x 64 units; the helpers keep thin strokes on whole pixels at every size.
// Each subsystem draws its actions' icons with it beside its feature (`<Sub>Icons.cpp`).
namespace markora::icons {

// The palette, shared with the program icon.
inline const QColor kNavy(40, 70, 120);
inline const QColor kPaper(250, 250, 245);
inline const QColor kRule(150, 160, 180);
inline const QColor kGreen(60, 160, 80);
inline const QColor kGreenDark(20, 90, 40);
inline const QColor kRed(200, 40, 40);
inline const QColor kRedDark(140, 25, 25);
inline const QColor kAmber(235, 165, 35);
inline const QColor kAmberDark(160, 100, 15);
inline const QColor kGrey(135, 140, 150);
inline const QColor kGreyDark(85, 90, 100);
inline const QColor kGreyLight(210, 214, 222);
inline const QColor kBlue(60, 115, 200);
inline const QColor kBlueLight(120, 160, 220);
inline const QColor kPink(220, 70, 120);
inline const QColor kBoard(40, 110, 70);

// A painter on a square pixmap whose drawing space is 64 x 64 units. The helpers place
// straight strokes and filled edges on whole pixels so that the small sizes stay sharp.
class Canvas
{
public:
    Canvas(QPainter& painter, int size) : p(painter), m_size(size), m_unit(64.0 / size) {}

    QPainter& p;

    // Below 24 pixels the icons leave out fine detail.
    bool small() const { return m_size < 24; }

    // A stroke width in units rounded to whole pixels, never thinner than one pixel.
    qreal width(qreal units) const
    {
        return std::max<qreal>(1.0, std::round(units / m_unit)) * m_unit;
    }

    // The centre of a straight stroke near c whose pixels are covered fully.
    qreal stroke(qreal c, qreal w) const
    {
        const long pixels = std::lround(w / m_unit);
        if (pixels % 2)
            return (std::floor(c / m_unit) + 0.5) * m_unit;
        return std::round(c / m_unit) * m_unit;
    }

    // An edge of a filled shape on the nearest pixel boundary.
    qreal edge(qreal c) const { return std::round(c / m_unit) * m_unit; }

    QRectF fillRect(const QRectF& r) const
    {
        const qreal l = edge(r.left()), t = edge(r.top());
        const qreal rr = std::max(edge(r.right()), l + m_unit),
                    b = std::max(edge(r.bottom()), t + m_unit);
        return QRectF(QPointF(l, t), QPointF(rr, b));
    }

    // The rectangle an outline of width w follows so that its stroke lands on whole pixels.
    QRectF strokeRect(const QRectF& r, qreal w) const
    {
        return QRectF(QPointF(stroke(r.left(), w), stroke(r.top(), w)),
                      QPointF(stroke(r.right(), w), stroke(r.bottom(), w)));
    }

    QPen pen(const QColor& c, qreal units, Qt::PenCapStyle cap = Qt::RoundCap) const
    {
        return QPen(c, width(units), Qt::SolidLine, cap, Qt::RoundJoin);
    }

    // The lower-right corner where the verb badge sits; larger when the icon is small.
    QRectF badge() const { return small() ? QRectF(27, 27, 37, 37) : QRectF(34, 34, 28, 28); }

private:
    int m_size;
    qreal m_unit;
};

inline QFont letterFont(qreal pixels)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setBold(true);
    f.setPixelSize(std::max(1, int(std::lround(pixels))));
    return f;
}

inline void text(Canvas& c, const QRectF& r, const QString& s, const QColor& colour, qreal pixels)
{
    c.p.setFont(letterFont(pixels));
    c.p.setPen(colour);
    c.p.drawText(r, Qt::AlignCenter, s);
}

// ---- Basic shapes --------------------------------------------------------------------------

// A rounded paper sheet with a navy edge.
inline void sheet(Canvas& c, const QRectF& r, const QColor& fill = kPaper,
                  const QColor& edge = kNavy)
{
    const qreal w = c.width(2);
    c.p.setPen(QPen(edge, w, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
    c.p.setBrush(fill);
    c.p.drawRoundedRect(c.strokeRect(r, w), 4, 4);
}

// A horizontal line of writing on a sheet.
inline void hline(Canvas& c, qreal x1, qreal x2, qreal y, const QColor& colour = kRule,
                  qreal units = 2)
{
    const qreal w = c.width(units);
    const qreal yy = c.stroke(y, w);
    c.p.setPen(QPen(colour, w, Qt::SolidLine, Qt::FlatCap));
    c.p.drawLine(QPointF(c.edge(x1), yy), QPointF(c.edge(x2), yy));
}

inline void vline(Canvas& c, qreal x, qreal y1, qreal y2, const QColor& colour = kRule,
                  qreal units = 2)
{
    const qreal w = c.width(units);
    const qreal xx = c.stroke(x, w);
    c.p.setPen(QPen(colour, w, Qt::SolidLine, Qt::FlatCap));
    c.p.drawLine(QPointF(xx, c.edge(y1)), QPointF(xx, c.edge(y2)));
}

inline void block(Canvas& c, const QRectF& r, const QColor& fill)
{
    c.p.fillRect(c.fillRect(r), fill);
}

// A filled box with a darker outline, on whole pixels.
inline void box(Canvas& c, const QRectF& r, const QColor& fill, const QColor& edge,
                qreal radius = 1.5)
{
    const qreal w = c.width(1.5);
    c.p.setPen(QPen(edge, w, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
    c.p.setBrush(fill);
    c.p.drawRoundedRect(c.strokeRect(r, w), radius, radius);
}

// Punches a transparent gap around a shape so that what comes over another drawing stays apart.
inline void clearAround(Canvas& c, const QPainterPath& path, qreal gap)
{
    c.p.save();
    c.p.setCompositionMode(QPainter::CompositionMode_Clear);
    c.p.setPen(QPen(Qt::black, gap * 2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    c.p.setBrush(Qt::black);
    c.p.drawPath(path);
    c.p.restore();
}

inline void clearEllipse(Canvas& c, const QRectF& r, qreal gap = 2.5)
{
    QPainterPath path;
    path.addEllipse(r);
    clearAround(c, path, gap);
}

inline void clearRect(Canvas& c, const QRectF& r, qreal gap = 2.5, qreal radius = 3)
{
    QPainterPath path;
    path.addRoundedRect(r, radius, radius);
    clearAround(c, path, gap);
}

inline void arrow(Canvas& c, QPointF from, QPointF to, const QColor& colour, qreal thickness)
{
    const QLineF line(from, to);
    const qreal head = thickness * 1.9;
    QLineF shaft(from, to);
    shaft.setLength(std::max<qreal>(0, line.length() - head * 0.8));
    c.p.setPen(QPen(colour, c.width(thickness), Qt::SolidLine, Qt::FlatCap));
    c.p.drawLine(shaft);
    const QPointF unit = (to - from) / line.length();
    const QPointF normal(-unit.y(), unit.x());
    const QPointF base = to - unit * head;
    QPolygonF tip{to, base + normal * thickness * 1.5, base - normal * thickness * 1.5};
    c.p.setPen(QPen(colour, c.width(1), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    c.p.setBrush(colour);
    c.p.drawPolygon(tip);
}

inline void star(Canvas& c, QPointF centre, qreal outer, qreal inner, const QColor& fill,
                 const QColor& edge)
{
    QPolygonF poly;
    for (int i = 0; i < 10; ++i) {
        const qreal r = (i % 2) ? inner : outer;
        const qreal a = qDegreesToRadians(-90.0 + 36.0 * i);
        poly << centre + QPointF(r * std::cos(a), r * std::sin(a));
    }
    c.p.setPen(QPen(edge, c.width(1), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    c.p.setBrush(fill);
    c.p.drawPolygon(poly);
}

// The school crest on a slip: a navy disc with an amber star.
inline void crest(Canvas& c, QPointF centre, qreal r)
{
    c.p.setPen(QPen(kNavy, c.width(1.5)));
    c.p.setBrush(kNavy);
    c.p.drawEllipse(centre, r, r);
    star(c, centre + QPointF(0, r * 0.06), r * 0.72, r * 0.3, kAmber, kAmber);
}

// ---- Badges: the verb at the lower right ---------------------------------------------------

inline void badgeDisc(Canvas& c, const QRectF& r, const QColor& fill, const QColor& edge)
{
    clearEllipse(c, r);
    // A small badge has no room for a rim.
    if (c.small())
        c.p.setPen(Qt::NoPen);
    else
        c.p.setPen(QPen(edge, c.width(2)));
    c.p.setBrush(fill);
    c.p.drawEllipse(r.adjusted(1, 1, -1, -1));
}

// The stroke of a white sign on a badge: one pixel on a small one.
inline qreal signWidth(const Canvas& c, const QRectF& r)
{
    return c.small() ? 4.5 : r.width() * 0.16;
}

inline QPointF at(const QRectF& r, qreal fx, qreal fy)
{
    return QPointF(r.left() + r.width() * fx, r.top() + r.height() * fy);
}

inline void badgeTick(Canvas& c)
{
    const QRectF r = c.badge();
    badgeDisc(c, r, kGreen, kGreenDark);
    c.p.setPen(c.pen(Qt::white, signWidth(c, r)));
    c.p.setBrush(Qt::NoBrush);
    c.p.drawPolyline(QPolygonF{at(r, 0.25, 0.52), at(r, 0.43, 0.7), at(r, 0.76, 0.32)});
}

inline void badgeCross(Canvas& c)
{
    const QRectF r = c.badge();
    badgeDisc(c, r, kRed, kRedDark);
    c.p.setPen(c.pen(Qt::white, signWidth(c, r)));
    const qreal a = c.small() ? 0.28 : 0.33, b = 1 - a;
    c.p.drawLine(at(r, a, a), at(r, b, b));
    c.p.drawLine(at(r, b, a), at(r, a, b));
}

inline void badgePlus(Canvas& c)
{
    const QRectF r = c.badge();
    badgeDisc(c, r, kGreen, kGreenDark);
    hline(c, r.left() + r.width() * 0.24, r.right() - r.width() * 0.24, r.center().y(), Qt::white,
          r.width() * 0.17);
    vline(c, r.center().x(), r.top() + r.height() * 0.24, r.bottom() - r.height() * 0.24, Qt::white,
          r.width() * 0.17);
}

inline void badgeMinus(Canvas& c)
{
    const QRectF r = c.badge();
    badgeDisc(c, r, kRed, kRedDark);
    hline(c, r.left() + r.width() * 0.24, r.right() - r.width() * 0.24, r.center().y(), Qt::white,
          r.width() * 0.17);
}

inline void badgeLetter(Canvas& c, const QString& letter, const QColor& fill, const QColor& edge)
{
    const QRectF r = c.badge();
    badgeDisc(c, r, fill, edge);
    text(c, r.translated(0, 0.5), letter, Qt::white, r.height() * 0.72);
}

// ---- Objects -------------------------------------------------------------------------------

// A pencil lying from its point at tip towards the upper right.
inline void pencil(Canvas& c, QPointF tip, qreal length, qreal angle = -45, qreal thick = 10)
{
    c.p.save();
    c.p.translate(tip);
    c.p.rotate(angle);
    const qreal h = thick / 2;
    const qreal cone = thick * 1.15;
    QPainterPath whole;
    whole.moveTo(0, 0);
    whole.lineTo(cone, -h);
    whole.lineTo(length, -h);
    whole.lineTo(length, h);
    whole.lineTo(cone, h);
    whole.closeSubpath();
    clearAround(c, whole, 2.2);
    const QPen edge(kAmberDark, c.width(1.5), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    c.p.setPen(edge);
    // Wood and point.
    c.p.setBrush(QColor(245, 215, 165));
    c.p.drawPolygon(QPolygonF{QPointF(0, 0), QPointF(cone, -h), QPointF(cone, h)});
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(kNavy);
    c.p.drawPolygon(
        QPolygonF{QPointF(0, 0), QPointF(cone * 0.42, -h * 0.42), QPointF(cone * 0.42, h * 0.42)});
    // Body, ferrule and eraser.
    const qreal eraser = thick * 0.7, ferrule = thick * 0.45;
    c.p.setPen(edge);
    c.p.setBrush(kAmber);
    c.p.drawRect(QRectF(cone, -h, length - cone - eraser - ferrule, thick));
    c.p.setPen(QPen(kGreyDark, c.width(1.5), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    c.p.setBrush(kGreyLight);
    c.p.drawRect(QRectF(length - eraser - ferrule, -h, ferrule, thick));
    c.p.setPen(QPen(kRedDark, c.width(1.5), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    c.p.setBrush(kPink);
    c.p.drawRoundedRect(QRectF(length - eraser, -h, eraser, thick), 2, 2);
    c.p.restore();
}

// A closed book seen from the front: coloured cover, pages at the foot, a title label.
inline void book(Canvas& c, const QRectF& r, const QColor& cover = kNavy, bool label = true)
{
    QPainterPath outline;
    outline.addRoundedRect(r, 3, 3);
    clearAround(c, outline, 2);
    const qreal w = c.width(1.5);
    const QColor dark = cover.darker(150);
    // Pages: a paper block under the cover.
    c.p.setPen(QPen(dark, w, Qt::SolidLine, Qt::SquareCap, Qt::RoundJoin));
    c.p.setBrush(kPaper);
    c.p.drawRoundedRect(c.strokeRect(QRectF(r.left() + 3, r.bottom() - 10, r.width() - 3, 10), w),
                        2, 2);
    // Cover.
    c.p.setBrush(cover);
    c.p.drawRoundedRect(c.strokeRect(QRectF(r.left(), r.top(), r.width(), r.height() - 6), w), 3,
                        3);
    // Spine band and title label.
    vline(c, r.left() + 5, r.top() + 1, r.bottom() - 7, dark, 2);
    if (label)
        block(c,
              QRectF(r.left() + 10, r.top() + r.height() * 0.22, r.width() - 16,
                     std::max<qreal>(5, r.height() * 0.16)),
              kPaper);
}

// A person from the waist up; a girl wears a dress shape and a hair band.
inline void person(Canvas& c, qreal cx, qreal top, qreal height, const QColor& colour,
                   bool girl = false, bool gap = false)
{
    const qreal head = height * 0.4;
    const QRectF headRect(cx - head / 2, top, head, head);
    const qreal bodyTop = top + head + height * 0.05;
    const qreal half = height * 0.4;
    QPainterPath body;
    if (girl) {
        body.moveTo(cx - half * 0.45, bodyTop);
        body.lineTo(cx + half * 0.45, bodyTop);
        body.lineTo(cx + half * 1.05, top + height);
        body.lineTo(cx - half * 1.05, top + height);
        body.closeSubpath();
    } else {
        body.moveTo(cx - half, top + height);
        body.lineTo(cx - half, bodyTop + half * 0.6);
        body.quadTo(cx - half, bodyTop, cx - half * 0.4, bodyTop);
        body.lineTo(cx + half * 0.4, bodyTop);
        body.quadTo(cx + half, bodyTop, cx + half, bodyTop + half * 0.6);
        body.lineTo(cx + half, top + height);
        body.closeSubpath();
    }
    if (gap) {
        QPainterPath all = body;
        all.addEllipse(headRect);
        clearAround(c, all, 2.2);
    }
    const QColor dark = colour.darker(160);
    c.p.setPen(QPen(dark, c.width(1.5), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    c.p.setBrush(colour);
    c.p.drawPath(body);
    c.p.setBrush(QColor(250, 215, 180));
    c.p.drawEllipse(headRect);
    // Hair.
    c.p.setBrush(dark);
    c.p.setPen(Qt::NoPen);
    QPainterPath hair;
    hair.arcMoveTo(headRect, 20);
    hair.arcTo(headRect, 20, 140);
    hair.closeSubpath();
    if (girl) {
        const qreal tail = head * 0.28;
        hair.addEllipse(QPointF(headRect.left() - tail * 0.2, headRect.center().y() + tail * 0.5),
                        tail, tail * 1.2);
        hair.addEllipse(QPointF(headRect.right() + tail * 0.2, headRect.center().y() + tail * 0.5),
                        tail, tail * 1.2);
    }
    c.p.drawPath(hair);
    c.p.setPen(QPen(dark, c.width(1.5)));
    c.p.setBrush(Qt::NoBrush);
    c.p.drawEllipse(headRect);
}

// A boy and a girl side by side, the boy behind.
inline void pupils(Canvas& c, qreal left, qreal top, qreal height)
{
    person(c, left + height * 0.42, top, height, kBlue, false, true);
    person(c, left + height * 1.05, top + height * 0.12, height * 0.88, kPink, true, true);
}

// A gear wheel with a hole.
inline void gear(Canvas& c, QPointF centre, qreal r, const QColor& fill = kGrey, bool gap = false)
{
    const int teeth = c.small() ? 6 : 8;
    const qreal inner = r * (c.small() ? 0.7 : 0.74);
    QPolygonF poly;
    for (int i = 0; i < teeth; ++i) {
        const qreal a = 2 * M_PI * i / teeth;
        const qreal step = 2 * M_PI / teeth;
        const auto pt = [&](qreal radius, qreal angle) {
            return centre + QPointF(radius * std::cos(angle), radius * std::sin(angle));
        };
        poly << pt(inner, a - step * 0.5) << pt(inner, a - step * 0.28) << pt(r, a - step * 0.18)
             << pt(r, a + step * 0.18) << pt(inner, a + step * 0.28);
    }
    QPainterPath path;
    path.addPolygon(poly);
    path.closeSubpath();
    if (gap)
        clearAround(c, path, 2.2);
    path.addEllipse(centre, r * 0.32, r * 0.32);
    path.setFillRule(Qt::OddEvenFill);
    c.p.setPen(QPen(fill.darker(170), c.width(1.5), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    c.p.setBrush(fill);
    c.p.drawPath(path);
}

// A key: ring at ring, blade along angle degrees.
inline void key(Canvas& c, QPointF ring, qreal r, qreal length, qreal angle, bool gap = false)
{
    c.p.save();
    c.p.translate(ring);
    c.p.rotate(angle);
    const qreal t = r * 0.62;
    QPainterPath path;
    path.addEllipse(QPointF(0, 0), r, r);
    path.addRect(QRectF(r * 0.7, -t / 2, length - r * 0.7, t));
    path.addRect(QRectF(length - t * 1.1, t / 2 - 0.5, t * 1.1, t * 0.95));
    path.addRect(QRectF(length - t * 2.6, t / 2 - 0.5, t * 0.9, t * 0.75));
    path = path.simplified();
    if (gap)
        clearAround(c, path, 2.2);
    path.addEllipse(QPointF(-r * 0.2, 0), r * 0.38, r * 0.38);
    path.setFillRule(Qt::OddEvenFill);
    c.p.setPen(QPen(kAmberDark, c.width(1.5), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    c.p.setBrush(kAmber);
    c.p.drawPath(path);
    c.p.restore();
}

// A database drum.
inline void drum(Canvas& c, const QRectF& r, bool gap = false)
{
    const qreal eh = r.width() * 0.32;
    QPainterPath body;
    body.moveTo(r.left(), r.top() + eh / 2);
    body.lineTo(r.left(), r.bottom() - eh / 2);
    body.arcTo(QRectF(r.left(), r.bottom() - eh, r.width(), eh), 180, 180);
    body.lineTo(r.right(), r.top() + eh / 2);
    body.arcTo(QRectF(r.left(), r.top(), r.width(), eh), 0, 180);
    body.closeSubpath();
    if (gap)
        clearAround(c, body, 2.2);
    const QPen edge(kNavy, c.width(2), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    c.p.setPen(edge);
    c.p.setBrush(kBlue);
    c.p.drawPath(body);
    // Bands between the platters.
    c.p.setBrush(Qt::NoBrush);
    c.p.setPen(QPen(kBlueLight, c.width(2), Qt::SolidLine, Qt::FlatCap));
    const int bands = c.small() ? 1 : 2;
    for (int i = 1; i <= bands; ++i) {
        const qreal y = r.top() + eh / 2 + (r.height() - eh) * i / (bands + 1);
        c.p.drawArc(QRectF(r.left() + 1, y - eh / 2, r.width() - 2, eh), 200 * 16, 140 * 16);
    }
    c.p.setPen(edge);
    c.p.setBrush(kBlueLight);
    c.p.drawEllipse(QRectF(r.left(), r.top(), r.width(), eh));
}

// Bars standing on a baseline; heights are fractions of the area's height.
inline void bars(Canvas& c, const QRectF& area, const std::vector<qreal>& heights,
                 const std::vector<QColor>& colours, qreal gapRatio = 0.35)
{
    const int n = int(heights.size());
    const qreal slot = area.width() / n;
    const qreal gap = slot * gapRatio;
    for (int i = 0; i < n; ++i) {
        const qreal h = area.height() * heights[i];
        const QRectF bar(area.left() + i * slot + gap / 2, area.bottom() - h, slot - gap, h);
        const QColor colour = colours[i % colours.size()];
        box(c, bar, colour, colour.darker(150), 0.5);
    }
}

// Chart axes in navy: the y axis at left, the baseline at bottom.
inline void axes(Canvas& c, const QRectF& r)
{
    vline(c, r.left(), r.top(), r.bottom() + 1, kNavy, 2);
    hline(c, r.left() - 1, r.right(), r.bottom(), kNavy, 2);
}

// A small chart card: paper with three rising bars.
inline void chartCard(Canvas& c, const QRectF& r)
{
    clearRect(c, r);
    sheet(c, r);
    const QRectF area = r.adjusted(5, 5, -4, -5);
    bars(c, area, {0.45, 0.75, 1.0}, {kAmber, kGreen, kBlue}, 0.3);
}

// A table: a navy header band and ruled rows and columns.
inline void table(Canvas& c, const QRectF& r, int rows, const std::vector<qreal>& columns)
{
    sheet(c, r);
    const qreal header = 9;
    QPainterPath top;
    top.addRoundedRect(QRectF(r.left(), r.top(), r.width(), header + 4), 4, 4);
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(kNavy);
    c.p.save();
    c.p.setClipRect(c.fillRect(QRectF(r.left() - 2, r.top() - 2, r.width() + 4, header + 2)));
    c.p.drawPath(top);
    c.p.restore();
    const qreal rowH = (r.height() - header) / rows;
    for (int i = 1; i < rows; ++i)
        hline(c, r.left() + 1, r.right() - 1, r.top() + header + rowH * i, kGreyLight, 2);
    for (qreal x : columns)
        vline(c, x, r.top() + header, r.bottom() - 1, kRule, 2);
}

// Histogram bars of pupil counts: touching columns in a bell.
inline void histogram(Canvas& c, const QRectF& r)
{
    sheet(c, r);
    const QRectF area = r.adjusted(6, 6, -5, -6);
    axes(c, area);
    const std::vector<qreal> counts = c.small()
                                          ? std::vector<qreal>{0.3, 0.7, 1.0, 0.6, 0.25}
                                          : std::vector<qreal>{0.2, 0.45, 0.8, 1.0, 0.7, 0.4, 0.15};
    const QRectF inner = area.adjusted(2, 2, 0, -1);
    const qreal slot = inner.width() / counts.size();
    for (size_t i = 0; i < counts.size(); ++i) {
        const qreal h = inner.height() * counts[i];
        const QRectF bar(inner.left() + i * slot, inner.bottom() - h, slot, h);
        box(c, bar, kBlue, kNavy, 0);
    }
}

inline void envelope(Canvas& c, const QRectF& r)
{
    sheet(c, r);
    c.p.setPen(QPen(kRule, c.width(2), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    c.p.setBrush(Qt::NoBrush);
    c.p.drawPolyline(QPolygonF{r.topLeft() + QPointF(2, 2),
                               QPointF(r.center().x(), r.top() + r.height() * 0.45),
                               r.topRight() + QPointF(-2, 2)});
}

// ---- The report icons ----------------------------------------------------------------------

inline void gradeBox(Canvas& c, const QRectF& r, const QString& letter, const QColor& fill,
                     qreal pixels)
{
    box(c, r, fill, fill.darker(150), 1.5);
    text(c, r.translated(0, 0.5), letter, Qt::white, pixels);
}

inline void trophy(Canvas& c, qreal cx, qreal top, qreal scale)
{
    const auto P = [&](qreal x, qreal y) { return QPointF(cx + x * scale, top + y * scale); };
    // Handles.
    c.p.setPen(QPen(kAmberDark, c.width(3.5 * scale), Qt::SolidLine, Qt::RoundCap));
    c.p.setBrush(Qt::NoBrush);
    c.p.drawArc(QRectF(P(-19, 3), P(-5, 19)), 90 * 16, 180 * 16);
    c.p.drawArc(QRectF(P(5, 3), P(19, 19)), 90 * 16, -180 * 16);
    // Cup.
    QPainterPath cup;
    cup.moveTo(P(-13, 1));
    cup.lineTo(P(13, 1));
    cup.cubicTo(P(13, 20), P(6, 26), P(0, 26));
    cup.cubicTo(P(-6, 26), P(-13, 20), P(-13, 1));
    cup.closeSubpath();
    c.p.setPen(QPen(kAmberDark, c.width(1.5), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    c.p.setBrush(kAmber);
    c.p.drawPath(cup);
    c.p.drawRect(QRectF(P(-2.5, 26), P(2.5, 33)));
    c.p.drawRoundedRect(QRectF(P(-9, 33), P(9, 37)), 1, 1);
    c.p.setBrush(kNavy);
    c.p.setPen(QPen(kNavy.darker(140), c.width(1.5)));
    c.p.drawRoundedRect(QRectF(P(-12, 37), P(12, 43)), 1.5, 1.5);
    star(c, P(0, 11), 6 * scale, 2.6 * scale, kPaper, kAmberDark);
}

// The mean sign: an x with a bar over it, drawn with strokes so it stays sharp.
inline void xBar(Canvas& c, const QRectF& r, const QColor& colour)
{
    const qreal t = r.width() * 0.23;
    hline(c, r.left(), r.right(), r.top() + t / 2, colour, t);
    c.p.setPen(c.pen(colour, t));
    const QRectF x = r.adjusted(t * 0.6, t * 2.2, -t * 0.6, 0);
    c.p.drawLine(x.topLeft(), x.bottomRight());
    c.p.drawLine(x.topRight(), x.bottomLeft());
}

inline QRectF histogramFrame()
{
    return QRectF(2, 3, 50, 46);
}

// ---- The other actions ---------------------------------------------------------------------

inline void door(Canvas& c, const QRectF& frame, bool open)
{
    const qreal w = c.width(3);
    c.p.setPen(QPen(kNavy, w, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
    c.p.setBrush(kGreyLight);
    c.p.drawRect(c.strokeRect(frame, w));
    if (open) {
        // The door swung inwards: a darker panel narrowing at the hinge side.
        QPolygonF leaf{frame.topLeft() + QPointF(1.5, 1.5),
                       frame.topLeft() + QPointF(frame.width() * 0.55, 6),
                       frame.bottomLeft() + QPointF(frame.width() * 0.55, -4),
                       frame.bottomLeft() + QPointF(1.5, -1.5)};
        c.p.setPen(QPen(kNavy, c.width(1.5), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        c.p.setBrush(kBlue);
        c.p.drawPolygon(leaf);
    }
}

inline void idCard(Canvas& c, const QRectF& r)
{
    sheet(c, r);
    c.p.save();
    c.p.setClipRect(c.fillRect(QRectF(r.left() - 2, r.top() - 2, r.width() + 4, 8)));
    c.p.setPen(Qt::NoPen);
    c.p.setBrush(kNavy);
    c.p.drawRoundedRect(c.strokeRect(r, c.width(2)).adjusted(-1, -1, 1, 1), 4, 4);
    c.p.restore();
    person(c, r.left() + 12, r.top() + 11, r.height() - 15, kBlue);
    hline(c, r.left() + 26, r.right() - 6, r.top() + 16, kNavy, 3);
    hline(c, r.left() + 26, r.right() - 8, r.top() + 24, kRule, 3);
    hline(c, r.left() + 26, r.right() - 12, r.top() + 31, kRule, 3);
}

inline void markedSheet(Canvas& c, const QRectF& r)
{
    sheet(c, r);
    for (int i = 0; i < 4; ++i) {
        const qreal y = r.top() + 10 + i * 9;
        hline(c, r.left() + 6, r.left() + 22, y, kRule, 3);
        hline(c, r.left() + 26, r.left() + 32, y, kNavy, 3);
    }
}

inline void trash(Canvas& c, const QRectF& r)
{
    QPainterPath can;
    can.addRect(QRectF(r.left(), r.top(), r.width(), r.height()));
    clearAround(c, can, 2.5);
    const QPen edge(kGreyDark, c.width(2), Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    c.p.setPen(edge);
    c.p.setBrush(kGreyLight);
    const qreal lid = r.height() * 0.2;
    c.p.drawPolygon(
        QPolygonF{QPointF(r.left() + 3, r.top() + lid), QPointF(r.right() - 3, r.top() + lid),
                  QPointF(r.right() - 5, r.bottom()), QPointF(r.left() + 5, r.bottom())});
    c.p.setBrush(kGrey);
    c.p.drawRoundedRect(QRectF(r.left(), r.top() + lid * 0.35, r.width(), lid * 0.65), 1, 1);
    c.p.drawRect(QRectF(r.center().x() - 4, r.top(), 8, lid * 0.35));
    c.p.setPen(QPen(kGreyDark, c.width(2), Qt::SolidLine, Qt::FlatCap));
    for (qreal f : {0.33, 0.5, 0.67})
        c.p.drawLine(QPointF(r.left() + r.width() * f, r.top() + lid + 4),
                     QPointF(r.left() + r.width() * f, r.bottom() - 4));
}

inline void roundSign(Canvas& c, const QColor& fill, const QString& glyph, qreal pixels)
{
    const QRectF r(4, 4, 56, 56);
    c.p.setPen(QPen(fill.darker(150), c.width(2)));
    c.p.setBrush(fill);
    c.p.drawEllipse(r);
    text(c, r.translated(0, 1), glyph, Qt::white, pixels);
}

} // namespace markora::icons
