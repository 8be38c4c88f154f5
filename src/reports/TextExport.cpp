#include "core/FileCopy.h"
#include "reports/ExportGrid.h"
#include "reports/ReportExport.h"
#include "reports/ReportTemplate.h"

#include <QTextStream>

#include <algorithm>
#include <cmath>

namespace markora::reports {

namespace {

constexpr qreal pitch = 6.0;      // points per character column (12 characters an inch)
constexpr qreal linePitch = 12.0; // points per text line, for the blank lines between rows
constexpr int columnSpacing = 1;  // blanks at least between two columns
constexpr int maxBlankLines = 2;
constexpr int minBoxInside = 2;      // blanks at least inside an empty box
constexpr qreal ruleTolerance = 2.0; // points: how near a rule must lie to a row to join it

int longestLine(const PreparedItem& it)
{
    int n = 0;
    for (const QString& l : it.lines)
        n = qMax(n, int(l.size()));
    return n;
}

// The character columns of the whole report. Column stops come from the objects' left edges;
// a stop starts far enough right that the longest text of every object ending before it fits,
// followed by the column spacing. The same stops serve every page, so columns line up.
class TextColumns
{
public:
    explicit TextColumns(const PreparedReport& report)
    {
        for (const PreparedPage& page : report.pages)
            for (const PreparedItem& it : page.items)
                if (it.kind == PreparedItem::Kind::Text)
                    m_stops.add(it.rect.left());
        m_stops.finish();
        const int n = m_stops.size();
        m_chars.resize(n);
        // need[k]: the least character position of stop k that the objects before it ask for.
        QVector<int> need(n, 0);
        QVector<QVector<std::pair<int, int>>> endingBefore(n); // (stop of the object, its length)
        for (const PreparedPage& page : report.pages)
            for (const PreparedItem& it : page.items) {
                if (it.kind != PreparedItem::Kind::Text)
                    continue;
                const int s = m_stops.indexOf(it.rect.left());
                const int next = nextStop(it.rect.right());
                if (next > s && next < n)
                    endingBefore[next].push_back(
                        {s, isEmptyBox(it) ? minBoxInside + 1 : longestLine(it)});
            }
        const qreal origin = n > 0 ? m_stops.at(0) : 0;
        for (int k = 0; k < n; ++k) {
            int c = int(std::lround((m_stops.at(k) - origin) / pitch));
            if (k > 0)
                c = qMax(c, m_chars.at(k - 1) + 1);
            for (const auto& [s, len] : endingBefore.at(k))
                c = qMax(c, m_chars.at(s) + len + columnSpacing);
            m_chars[k] = c;
        }
    }

    int start(const PreparedItem& it) const
    {
        return m_chars.value(m_stops.indexOf(it.rect.left()), 0);
    }

    // The characters an object may use: up to the next stop that lies at or after its right
    // edge, less the spacing; at least its own text.
    int span(const PreparedItem& it) const
    {
        const int s = m_stops.indexOf(it.rect.left());
        const int next = nextStop(it.rect.right());
        int width = int(std::lround(it.rect.width() / pitch));
        if (next > s && next < m_stops.size())
            width = m_chars.at(next) - m_chars.at(s) - columnSpacing;
        return qMax(width, longestLine(it));
    }

    // Where an empty box's right side is drawn: on the left side of what follows it.
    int boxEnd(const PreparedItem& it) const
    {
        const int next = nextStop(it.rect.right());
        if (next > m_stops.indexOf(it.rect.left()) && next < m_stops.size())
            return m_chars.at(next);
        return start(it) + qMax(span(it), minBoxInside) + columnSpacing;
    }

    // The character column of a position on the page: its place after the stop before it,
    // short of the next stop.
    int at(qreal x) const
    {
        const int n = m_stops.size();
        if (n == 0)
            return qMax(0, int(std::lround(x / pitch)));
        int k = 0;
        while (k + 1 < n && m_stops.at(k + 1) <= x + 1.0)
            ++k;
        int c = m_chars.at(k) + int(std::lround((x - m_stops.at(k)) / pitch));
        if (k + 1 < n)
            c = qMin(c, m_chars.at(k + 1) - 1);
        return qMax(0, c);
    }

private:
    int nextStop(qreal right) const
    {
        for (int k = 0; k < m_stops.size(); ++k)
            if (m_stops.at(k) >= right - 2.0)
                return k;
        return m_stops.size();
    }

    EdgeSet m_stops{2.0};
    QVector<int> m_chars;
};

// The character columns texts take on a line: frames and rules are drawn around them, never
// over them (nor into the blanks between their words).
using Taken = QVector<std::pair<int, int>>; // [from, to)

void draw(QString& line, const Taken& taken, int at, QChar c)
{
    if (at < 0)
        return;
    for (const auto& [from, to] : taken)
        if (at >= from && at < to)
            return;
    if (line.size() <= at)
        line += QString(at + 1 - line.size(), QLatin1Char(' '));
    if (line.at(at) == QLatin1Char(' '))
        line[at] = c;
}

// Writes the text at the column (or further right, to keep the spacing); returns where.
int put(QString& line, int at, const QString& text)
{
    // Keep the column spacing from what is already on the line.
    int end = int(line.size());
    while (end > 0 && line.at(end - 1) == QLatin1Char(' '))
        --end;
    if (end > 0 && at < end + columnSpacing)
        at = end + columnSpacing;
    if (line.size() < at)
        line += QString(at - line.size(), QLatin1Char(' '));
    line.truncate(at);
    line += text;
    return at;
}

} // namespace

bool writeText(const PreparedReport& report, const QString& path, QString* error)
{
    // Written beside the target and renamed over it when whole: a failure keeps the old file.
    SaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        if (error)
            *error = file.errorString();
        return false;
    }
    const TextColumns columns(report);
    int widest = 0;
    QVector<QStringList> pages;
    for (const PreparedPage& page : report.pages) {
        QStringList out;
        // Rows of text, and the level rules near no text row as rows of their own.
        QVector<ExportRow> rows = exportRows(page, false, ruleTolerance);
        QVector<bool> ruleRow(rows.size(), false);
        const QVector<ExportRule> rules = exportRules(report, page);
        // A level rule joins a text row when it lies in the row's lower half or just under it
        // (a write-in line under its caption); one above is a line of its own.
        const auto nearRow = [](const ExportRule& rule, const ExportRow& row) {
            return !row.items.isEmpty() && rule.at >= (row.top + row.bottom) / 2 &&
                   rule.at <= row.bottom + ruleTolerance;
        };
        for (const ExportRule& rule : rules) {
            if (!rule.level || rule.ofBox)
                continue;
            bool near = false;
            for (int k = 0; k < rows.size(); ++k)
                near = near || (ruleRow.at(k) ? qAbs(rule.at - rows.at(k).top) <= ruleTolerance
                                              : nearRow(rule, rows.at(k)));
            if (near)
                continue; // on that row's line
            qsizetype at = 0;
            while (at < rows.size() && rows.at(at).top <= rule.at)
                ++at;
            rows.insert(at, ExportRow{rule.at, rule.at, {}});
            ruleRow.insert(at, true);
        }
        qreal lastBottom = -1;
        for (int k = 0; k < rows.size(); ++k) {
            const ExportRow& row = rows.at(k);
            if (lastBottom >= 0) {
                const int blanks =
                    qBound(0, int((row.top - lastBottom) / linePitch), maxBlankLines);
                for (int b = 0; b < blanks; ++b)
                    out << QString();
            }
            int height = ruleRow.at(k) ? 1 : 0;
            for (int i : row.items) {
                const PreparedItem& it = page.items.at(i);
                const int sides = report.styles.at(it.style).frame;
                height = qMax(height, int(it.lines.size()));
                if (isEmptyBox(it) && sides)
                    height = qMax(height, 1);
            }
            QStringList lines(height);
            QVector<Taken> taken(height);
            for (int i : row.items) {
                const PreparedItem& it = page.items.at(i);
                const int start = columns.start(it);
                const int span = columns.span(it);
                const Qt::Alignment h = report.styles.at(it.style).align & Qt::AlignHorizontal_Mask;
                for (int l = 0; l < it.lines.size(); ++l) {
                    const QString text = it.lines.at(l);
                    int at = start;
                    if (h == Qt::AlignRight)
                        at = start + span - int(text.size());
                    else if (h == Qt::AlignHCenter)
                        at = start + (span - int(text.size())) / 2;
                    const int from = put(lines[l], qMax(start, at), text);
                    taken[l].push_back({from, from + int(text.size())});
                }
            }
            // Empty boxes: their sides as bars on every line of the row (boxes side by side
            // share a bar), a box without sides but with a top or bottom as a write-in line.
            for (int i : row.items) {
                const PreparedItem& it = page.items.at(i);
                const int sides = report.styles.at(it.style).frame;
                if (!isEmptyBox(it) || !sides || lines.isEmpty())
                    continue;
                const int a = columns.start(it), b = columns.boxEnd(it);
                if (sides & (FrameLeft | FrameRight)) {
                    for (int l = 0; l < lines.size(); ++l) {
                        if (sides & FrameLeft)
                            draw(lines[l], taken.at(l), a, QLatin1Char('|'));
                        if (sides & FrameRight)
                            draw(lines[l], taken.at(l), b, QLatin1Char('|'));
                    }
                } else {
                    for (int c = a; c < b; ++c)
                        draw(lines.last(), taken.last(), c, QLatin1Char('_'));
                }
            }
            // Rules: a level one as underscores, on the last line of the row it touches or on a
            // line of its own; an upright one as a bar on every line of the rows it crosses.
            for (const ExportRule& rule : rules) {
                if (rule.ofBox || lines.isEmpty())
                    continue;
                if (rule.level) {
                    if (ruleRow.at(k) ? qAbs(rule.at - row.top) > ruleTolerance
                                      : !nearRow(rule, row))
                        continue;
                    const int a = columns.at(rule.from), b = qMax(a + 1, columns.at(rule.to));
                    for (int c = a; c < b; ++c)
                        draw(lines.last(), taken.last(), c, QLatin1Char('_'));
                } else if (!ruleRow.at(k) &&
                           qMin(row.bottom, rule.to) - qMax(row.top, rule.from) > ruleTolerance) {
                    const int c = columns.at(rule.at);
                    for (int l = 0; l < lines.size(); ++l)
                        draw(lines[l], taken.at(l), c, QLatin1Char('|'));
                }
            }
            for (QString& l : lines) {
                while (l.endsWith(QLatin1Char(' ')))
                    l.chop(1);
                widest = qMax(widest, int(l.size()));
            }
            out << lines;
            lastBottom = row.bottom;
        }
        pages << out;
    }
    // Each page ends with a line across the text's width.
    const QString pageEnd(qMax(widest, 20), QLatin1Char('-'));
    QTextStream stream(&file);
    stream.setEncoding(QStringConverter::Utf8);
    for (const QStringList& page : pages) {
        for (const QString& l : page)
            stream << l << "\r\n";
        stream << pageEnd << "\r\n";
    }
    stream.flush();
    if (stream.status() != QTextStream::Ok || !file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace markora::reports
