#include "core/FileCopy.h"
#include "reports/ExportGrid.h"
#include "reports/ReportExport.h"
#include "reports/ReportTemplate.h"

#include <QBuffer>
#include <QHash>

namespace markora::reports {

namespace {

int twips(qreal points)
{
    return qRound(points * 20.0);
}
int twipsFromMm(qreal mm)
{
    return qRound(mm * 1440.0 / 25.4);
}

// Text for RTF: control characters escaped, everything outside ASCII as \uN? (UTF-16 units,
// signed, with "?" for readers that do not know \u).
QByteArray rtfText(const QString& s)
{
    QByteArray out;
    out.reserve(s.size() + 8);
    for (QChar c : s) {
        const ushort u = c.unicode();
        if (u == '\\' || u == '{' || u == '}') {
            out += '\\';
            out += char(u);
        } else if (u == '\t')
            out += "\\tab ";
        else if (u < 0x20)
            continue;
        else if (u < 0x80)
            out += char(u);
        else {
            out += "\\u";
            out += QByteArray::number(qint16(u));
            out += '?';
        }
    }
    return out;
}

class RtfWriter
{
public:
    explicit RtfWriter(const PreparedReport& r) : m_report(r)
    {
        colorIndex(Qt::black);
        for (const PreparedStyle& s : r.styles) {
            fontIndex(s.font.family());
            colorIndex(s.color);
            if (s.fill.isValid())
                colorIndex(s.fill);
            if (s.frameColor.isValid())
                colorIndex(s.frameColor);
        }
    }

    // The font and colour tables are complete from the styles, so the file is written from the
    // top, a page at a time.
    bool write(QIODevice& out)
    {
        QByteArray head = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1\n{\\fonttbl";
        for (int i = 0; i < m_fonts.size(); ++i)
            head += "{\\f" + QByteArray::number(i) + "\\fswiss\\fcharset0 " +
                    rtfText(m_fonts.at(i)) + ";}";
        head += "}\n{\\colortbl;";
        for (const QColor& c : m_colors)
            head += "\\red" + QByteArray::number(c.red()) + "\\green" +
                    QByteArray::number(c.green()) + "\\blue" + QByteArray::number(c.blue()) + ';';
        head += "}\n";
        if (!m_report.isEmpty()) {
            const PreparedPage& first = m_report.pages.first();
            const QSizeF size = first.sizePoints();
            head += "\\paperw" + QByteArray::number(twips(size.width())) + "\\paperh" +
                    QByteArray::number(twips(size.height()));
            head += "\\margl" + QByteArray::number(twipsFromMm(first.margins.left())) + "\\margr" +
                    QByteArray::number(twipsFromMm(first.margins.right())) + "\\margt" +
                    QByteArray::number(twipsFromMm(first.margins.top())) + "\\margb" +
                    QByteArray::number(twipsFromMm(first.margins.bottom()));
            if (first.orientation == QPageLayout::Landscape)
                head += "\\landscape";
            head += '\n';
        }
        if (out.write(head) != head.size())
            return false;
        for (int p = 0; p < m_report.pageCount(); ++p) {
            QByteArray body = p > 0 ? QByteArray("\\page\n") : QByteArray();
            body += page(m_report.pages.at(p));
            if (out.write(body) != body.size())
                return false;
        }
        return out.write("}\n") == 2;
    }

private:
    int fontIndex(const QString& family)
    {
        int i = int(m_fonts.indexOf(family));
        if (i < 0) {
            m_fonts << family;
            i = int(m_fonts.size()) - 1;
        }
        return i;
    }

    // Color table entries count from 1 (0 is "automatic").
    int colorIndex(const QColor& c)
    {
        const QColor k = c.isValid() ? c : QColor(Qt::black);
        int i = int(m_colors.indexOf(k));
        if (i < 0) {
            m_colors << k;
            i = int(m_colors.size()) - 1;
        }
        return i + 1;
    }

    // One side of a cell's border.
    struct Edge
    {
        bool on = false;
        qreal width = 0.5;
        QColor color = Qt::black;
    };

    QByteArray border(const Edge& e, const char* word)
    {
        if (!e.on)
            return QByteArray();
        return QByteArray("\\clbrdr") + word + "\\brdrs\\brdrw" +
               QByteArray::number(qMax(1, twips(e.width))) + "\\brdrcf" +
               QByteArray::number(colorIndex(e.color));
    }

    QByteArray picture(const PreparedItem& it)
    {
        const QImage& img = m_report.images.at(it.image);
        if (!m_hex.contains(it.image)) {
            QByteArray bytes;
            QBuffer buf(&bytes);
            buf.open(QIODevice::WriteOnly);
            img.save(&buf, "PNG");
            m_hex.insert(it.image, bytes.toHex());
        }
        QByteArray out = "{\\pict\\pngblip\\picw" + QByteArray::number(img.width()) + "\\pich" +
                         QByteArray::number(img.height()) + "\\picwgoal" +
                         QByteArray::number(twips(it.rect.width())) + "\\pichgoal" +
                         QByteArray::number(twips(it.rect.height())) + '\n';
        const QByteArray& hex = m_hex[it.image];
        for (qsizetype i = 0; i < hex.size(); i += 128)
            out += hex.mid(i, 128) + '\n';
        out += '}';
        return out;
    }

    // How near a rule must lie to a row's top or bottom to border it, in points.
    static constexpr qreal tol = 2.0;

    // One cell of a row: an object's (or an empty one) between two edges, with its borders
    // left, top, right, bottom.
    struct Cell
    {
        qreal left;
        qreal right;
        int item; // -1: an empty cell
        Edge sides[4];
    };

    // A page is a run of one-row tables: the objects whose tops meet form a row, each object a
    // cell at its own left and right edge; gaps between objects become empty cells, and the
    // space between rows an empty paragraph of that height. Rules and the sides of rectangles
    // become borders of the cells they run along (a level rule on the row it touches, an
    // upright one on every row it crosses); a level rule away from every row is a row of its
    // own, as thin as the rule.
    QByteArray page(const PreparedPage& page)
    {
        QByteArray out;
        const qreal left = page.margins.left() * 72.0 / 25.4;
        const qreal top = page.margins.top() * 72.0 / 25.4;

        QVector<ExportRow> rows = exportRows(page, true, tol);
        QVector<ExportRule> rules;
        for (const ExportRule& rule : exportRules(m_report, page))
            if (!rule.ofBox) // an empty box is a cell with its own frame
                rules.push_back(rule);
        QVector<bool> ruleRow(rows.size(), false);
        addRuleRows(rules, rows, ruleRow);

        qreal y = top;
        for (int k = 0; k < rows.size(); ++k) {
            const ExportRow& row = rows.at(k);
            const qreal gap = row.top - y;
            if (gap >= 1.0)
                out +=
                    "\\pard\\plain\\sl-" + QByteArray::number(twips(gap)) + "\\slmult0\\fs2\\par\n";
            QVector<Cell> cells = objectCells(page, row, left);
            borderRules(cells, rules, row, ruleRow.at(k), left);
            if (!cells.isEmpty())
                out +=
                    rowText(page, cells, ruleRow.at(k) ? -20 : twips(row.bottom - row.top), left);
            y = row.bottom;
            m_extra.clear();
        }
        return out;
    }

    // Level rules near no row get a row of their own.
    static void addRuleRows(const QVector<ExportRule>& rules, QVector<ExportRow>& rows,
                            QVector<bool>& ruleRow)
    {
        for (const ExportRule& rule : rules) {
            if (!rule.level)
                continue;
            bool near = false;
            for (const ExportRow& row : rows)
                near = near || (rule.at >= row.top - tol && rule.at <= row.bottom + tol);
            if (near)
                continue;
            qsizetype at = 0;
            while (at < rows.size() && rows.at(at).top <= rule.at)
                ++at;
            if (at > 0 && ruleRow.at(at - 1) && qAbs(rows.at(at - 1).top - rule.at) <= tol)
                continue; // rules side by side share one row
            rows.insert(at, ExportRow{rule.at, rule.at, {}});
            ruleRow.insert(at, true);
        }
    }

    // The row's objects as cells with their frames, and the gaps between them as empty cells.
    QVector<Cell> objectCells(const PreparedPage& page, const ExportRow& row, qreal left)
    {
        QVector<Cell> cells;
        qreal x = left;
        for (int i : row.items) {
            const PreparedItem& it = page.items.at(i);
            const QRectF& r = it.rect;
            const qreal l = qMax(r.left(), x);
            if (r.right() <= x + 1.0) {
                // Wholly under the object before it: its text joins that cell.
                if (!isEmptyBox(it) && !cells.isEmpty() && cells.last().item >= 0)
                    m_extra[cells.last().item].push_back(i);
                continue;
            }
            if (l - x >= 1.0)
                cells.push_back({x, l, -1, {}});
            Cell c{l, r.right(), i, {}};
            const PreparedStyle& s = m_report.styles.at(it.style);
            const quint8 bits[4] = {FrameLeft, FrameTop, FrameRight, FrameBottom};
            for (int side = 0; side < 4; ++side)
                if (s.frame & bits[side])
                    c.sides[side] = {true, s.frameWidth, s.frameColor};
            cells.push_back(c);
            x = r.right();
        }
        return cells;
    }

    static bool crosses(const ExportRule& rule, const ExportRow& row, bool isRuleRow)
    {
        if (rule.level)
            return isRuleRow ? qAbs(rule.at - row.top) <= tol
                             : rule.at >= row.top - tol && rule.at <= row.bottom + tol;
        return !isRuleRow && qMin(row.bottom, rule.to) - qMax(row.top, rule.from) > tol;
    }

    // A cell edge where a rule starts or ends, in a gap between objects.
    static void splitAt(QVector<Cell>& cells, qreal at, qreal left)
    {
        if (at < left + 1.0)
            return;
        for (qsizetype c = 0; c < cells.size(); ++c) {
            Cell& cell = cells[c];
            if (qAbs(cell.left - at) < 1.0 || qAbs(cell.right - at) < 1.0)
                return;
            if (at > cell.left && at < cell.right) {
                if (cell.item >= 0)
                    return; // inside an object: its own edges stand
                Cell after = cell;
                after.left = at;
                cell.right = at;
                cells.insert(c + 1, after);
                return;
            }
        }
        cells.push_back({cells.isEmpty() ? left : cells.last().right, at, -1, {}});
    }

    // The rules that cross the row, as borders of its cells (split first where they end).
    static void borderRules(QVector<Cell>& cells, const QVector<ExportRule>& rules,
                            const ExportRow& row, bool isRuleRow, qreal left)
    {
        for (const ExportRule& rule : rules) {
            if (!crosses(rule, row, isRuleRow))
                continue;
            if (rule.level) {
                splitAt(cells, rule.from, left);
                splitAt(cells, rule.to, left);
            } else
                splitAt(cells, rule.at, left);
        }
        for (const ExportRule& rule : rules) {
            if (!crosses(rule, row, isRuleRow))
                continue;
            const Edge e{true, rule.width, rule.color};
            if (rule.level) {
                const bool bottom =
                    !isRuleRow && qAbs(rule.at - row.bottom) < qAbs(rule.at - row.top);
                for (Cell& c : cells)
                    if (c.left >= rule.from - 1.0 && c.right <= rule.to + 1.0)
                        c.sides[bottom ? 3 : 1] = e;
                continue;
            }
            Cell* target = nullptr;
            int side = 0;
            for (Cell& c : cells) {
                if (qAbs(c.right - rule.at) < 1.0) {
                    target = &c;
                    side = 2;
                } else if (!target && qAbs(c.left - rule.at) < 1.0) {
                    target = &c;
                    side = 0;
                }
            }
            if (target)
                target->sides[side] = e;
        }
    }

    // One row's table: the cells' definitions, then their contents.
    QByteArray rowText(const PreparedPage& page, const QVector<Cell>& cells, int height, qreal left)
    {
        QByteArray out = "\\trowd\\trgaph0\\trleft0\\trrh" + QByteArray::number(height) + '\n';
        for (const Cell& c : cells) {
            if (c.item >= 0) {
                const PreparedItem& it = page.items.at(c.item);
                const PreparedStyle& s = m_report.styles.at(it.style);
                const Qt::Alignment v = s.align & Qt::AlignVertical_Mask;
                out += v == Qt::AlignVCenter
                           ? "\\clvertalc"
                           : (v == Qt::AlignBottom ? "\\clvertalb" : "\\clvertalt");
                if (s.fill.isValid() && it.kind == PreparedItem::Kind::Text)
                    out += "\\clcbpat" + QByteArray::number(colorIndex(s.fill));
            }
            out += border(c.sides[0], "l") + border(c.sides[1], "t") + border(c.sides[2], "r") +
                   border(c.sides[3], "b");
            out += "\\cellx" + QByteArray::number(twips(c.right - left)) + '\n';
        }
        for (const Cell& c : cells) {
            out += "\\pard\\intbl\\plain";
            if (c.item >= 0 && !isEmptyBox(page.items.at(c.item))) {
                const PreparedItem& it = page.items.at(c.item);
                out += cellContent(it);
                for (int extra : m_extra.value(c.item)) {
                    out += "\\line ";
                    out += cellContent(page.items.at(extra), false);
                }
            } else
                out += "\\fs2";
            out += "\\cell\n";
        }
        out += "\\row\n";
        return out;
    }

    QByteArray cellContent(const PreparedItem& it, bool paragraph = true)
    {
        if (it.kind == PreparedItem::Kind::Picture)
            return it.image >= 0 ? picture(it) : QByteArray();
        const PreparedStyle& s = m_report.styles.at(it.style);
        QByteArray out;
        if (paragraph) {
            const Qt::Alignment h = s.align & Qt::AlignHorizontal_Mask;
            out += h == Qt::AlignHCenter ? "\\qc" : (h == Qt::AlignRight ? "\\qr" : "\\ql");
        }
        out += "{\\f" + QByteArray::number(fontIndex(s.font.family())) + "\\fs" +
               QByteArray::number(qRound(s.font.pointSizeF() * 2)) + "\\cf" +
               QByteArray::number(colorIndex(s.color));
        if (s.font.bold())
            out += "\\b";
        if (s.font.italic())
            out += "\\i";
        if (s.font.underline())
            out += "\\ul";
        out += ' ';
        for (int l = 0; l < it.lines.size(); ++l) {
            if (l > 0)
                out += "\\line ";
            out += rtfText(it.lines.at(l));
        }
        out += '}';
        return out;
    }

    const PreparedReport& m_report;
    QStringList m_fonts;
    QVector<QColor> m_colors;
    QHash<int, QVector<int>> m_extra;
    QHash<int, QByteArray> m_hex; // each picture's data, written once
};

} // namespace

bool writeRtf(const PreparedReport& given, const QString& path, QString* error)
{
    // Charts go in as pictures.
    const std::optional<PreparedReport> pictured = chartsAsPictures(given);
    const PreparedReport& report = pictured ? *pictured : given;
    // Written beside the target and renamed over it when whole: a failure keeps the old file.
    SaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    RtfWriter w(report);
    if (!w.write(file) || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace markora::reports
