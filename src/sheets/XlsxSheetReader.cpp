// Excel workbooks (.xlsx): the package's relationships lead to the workbook, the workbook and
// its relationships give the sheets in order and the shared strings, and the chosen sheet's
// cells are placed by their references. Every part is inflated by counting the bytes that
// actually come out, against one budget for the whole read; no part may carry a DTD. A number
// whose cell style shows a date (the styles' number formats, the workbook's 1904 date system)
// reads as its ISO date text; the cells under a merged range other than its first are left
// out, as a spreadsheet shows them.

#include "sheets/SheetParts.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QXmlStreamReader>

#include <cmath>

#include <unzip.h>

namespace markora::sheets::detail {

namespace {

class ZipPackage
{
public:
    enum class Status
    {
        Ok,
        Missing,
        TooLarge,
        Broken
    };

    ZipPackage(const QString& path, qint64 budget)
        : m_zip(unzOpen(QFile::encodeName(path).constData())), m_budget(budget)
    {
    }
    ~ZipPackage()
    {
        if (m_zip)
            unzClose(m_zip);
    }
    ZipPackage(const ZipPackage&) = delete;
    ZipPackage& operator=(const ZipPackage&) = delete;

    bool isOpen() const { return m_zip != nullptr; }

    // The inflated part (names compared without regard to case, as the package format
    // says). The bytes count against the budget as they come out of the inflater, whatever
    // size the entry's header claims.
    Status read(const QString& part, QByteArray* out)
    {
        out->clear();
        if (unzLocateFile(m_zip, part.toUtf8().constData(), 2) != UNZ_OK && !locateWritten(part))
            return Status::Missing;
        if (unzOpenCurrentFile(m_zip) != UNZ_OK)
            return Status::Broken;
        char buffer[65536];
        for (;;) {
            const int n = unzReadCurrentFile(m_zip, buffer, sizeof buffer);
            if (n < 0) {
                unzCloseCurrentFile(m_zip);
                out->clear();
                return Status::Broken;
            }
            if (n == 0)
                break;
            m_used += n;
            if (m_used > m_budget) {
                unzCloseCurrentFile(m_zip);
                out->clear();
                return Status::TooLarge;
            }
            out->append(buffer, n);
        }
        if (unzCloseCurrentFile(m_zip) != UNZ_OK) { // a CRC that does not match
            out->clear();
            return Status::Broken;
        }
        return Status::Ok;
    }

private:
    // Some writers name their entries with a backslash between folders, or with a leading '/': the
    // entry whose name reads as the part once written the usual way.
    bool locateWritten(const QString& part)
    {
        char name[1024];
        for (int status = unzGoToFirstFile(m_zip); status == UNZ_OK;
             status = unzGoToNextFile(m_zip)) {
            unz_file_info64 info;
            if (unzGetCurrentFileInfo64(m_zip, &info, name, sizeof name, nullptr, 0, nullptr, 0) !=
                    UNZ_OK ||
                info.size_filename >= sizeof name)
                continue;
            QString entry = QString::fromUtf8(name, qsizetype(info.size_filename));
            entry.replace(u'\\', u'/');
            while (entry.startsWith(u'/'))
                entry.remove(0, 1);
            if (entry.compare(part, Qt::CaseInsensitive) == 0)
                return true;
        }
        return false;
    }

    unzFile m_zip = nullptr;
    qint64 m_budget = 0;
    qint64 m_used = 0;
};

// Reads up to the root element. A DTD (the only place entities are declared) is refused.
std::optional<Failure> enterRoot(QXmlStreamReader& xml, const QString& part)
{
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        if (token == QXmlStreamReader::DTD)
            return dtdRefused();
        if (token == QXmlStreamReader::StartElement)
            return std::nullopt;
    }
    return corruptPart(part);
}

// The part a relationship's target names, from the part that holds the relationship.
QString resolvePart(const QString& source, const QString& target)
{
    if (target.startsWith(u'/'))
        return QDir::cleanPath(target.mid(1));
    const qsizetype slash = source.lastIndexOf(u'/');
    return QDir::cleanPath(slash < 0 ? target : source.left(slash + 1) + target);
}

// "xl/workbook.xml" -> "xl/_rels/workbook.xml.rels"; "" (the package) -> "_rels/.rels".
QString relationshipsPart(const QString& source)
{
    const qsizetype slash = source.lastIndexOf(u'/');
    return source.left(slash + 1) + QStringLiteral("_rels/") + source.mid(slash + 1) +
           QStringLiteral(".rels");
}

struct Relationship
{
    QString type;
    QString part;
};

using Relationships = QHash<QString, Relationship>;

std::optional<Failure> parseRelationships(const QByteArray& data, const QString& relsPart,
                                          const QString& source, Relationships* rels)
{
    QXmlStreamReader xml(data);
    if (auto failure = enterRoot(xml, relsPart))
        return failure;
    while (xml.readNextStartElement()) {
        if (xml.name() == u"Relationship") {
            const QXmlStreamAttributes a = xml.attributes();
            if (a.value(QLatin1String("TargetMode")) != u"External")
                rels->insert(a.value(QLatin1String("Id")).toString(),
                             {a.value(QLatin1String("Type")).toString(),
                              resolvePart(source, a.value(QLatin1String("Target")).toString())});
        }
        xml.skipCurrentElement();
    }
    if (xml.hasError())
        return corruptPart(relsPart);
    return std::nullopt;
}

bool typeIs(const QString& type, QStringView last)
{
    return type.endsWith(u'/' + last.toString());
}

int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= u'0' && u <= u'9')
        return u - u'0';
    if (u >= u'a' && u <= u'f')
        return u - u'a' + 10;
    if (u >= u'A' && u <= u'F')
        return u - u'A' + 10;
    return -1;
}

// The characters XML cannot carry are written "_xHHHH_" (a UTF-16 code in hex), and an
// underscore that would start such a sequence "_x005F_". Decoded from left to right, so the
// text decoded is never read again: "_x005F_x0041_" is "_x0041_".
QString decodeEscapes(const QString& text)
{
    if (!text.contains(QLatin1String("_x"), Qt::CaseInsensitive))
        return text;
    QString out;
    out.reserve(text.size());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        if (text[i] == u'_' && i + 6 < n && (text[i + 1] == u'x' || text[i + 1] == u'X') &&
            text[i + 6] == u'_') {
            int code = 0;
            bool hex = true;
            for (qsizetype k = i + 2; k < i + 6 && hex; ++k) {
                const int digit = hexDigit(text[k]);
                hex = digit >= 0;
                code = code * 16 + digit;
            }
            if (hex && code != 0) { // a NUL is kept as written: no text may hold one
                out += QChar(char16_t(code));
                i += 6;
                continue;
            }
        }
        out += text[i];
    }
    return out;
}

// The text of a string item (<si> of the shared strings, <is> of an inline string): plain
// <t>, or the <t> of each rich-text run, escapes decoded; phonetic runs are left out.
QString readStringItem(QXmlStreamReader& xml)
{
    QString text;
    while (xml.readNextStartElement()) {
        if (xml.name() == u"t") {
            text += xml.readElementText();
        } else if (xml.name() == u"r") {
            while (xml.readNextStartElement()) {
                if (xml.name() == u"t")
                    text += xml.readElementText();
                else
                    xml.skipCurrentElement();
            }
        } else {
            xml.skipCurrentElement();
        }
    }
    return decodeEscapes(text);
}

std::optional<Failure> parseSharedStrings(const QByteArray& data, const QString& part,
                                          const SheetLimits& limits, QStringList* strings)
{
    QXmlStreamReader xml(data);
    if (auto failure = enterRoot(xml, part))
        return failure;
    while (xml.readNextStartElement()) {
        if (xml.name() == u"si") {
            // Each text takes a cell of the budget.
            if (strings->size() >= limits.maxCells)
                return tooManyCells(limits);
            strings->append(readStringItem(xml));
        } else {
            xml.skipCurrentElement();
        }
    }
    if (xml.hasError())
        return corruptPart(part);
    return std::nullopt;
}

// Row and column numbers past any limit are held at this, never wrapped: the cell is refused
// by the limit, and counting on from it cannot overflow.
constexpr qint64 referenceCap = qint64(1) << 40;

bool isAsciiLetter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

// "C5" (or "c5") -> row 4, column 2.
bool parseCellReference(QStringView ref, qint64* row, qint64* column)
{
    qsizetype i = 0;
    qint64 col = 0;
    for (; i < ref.size() && isAsciiLetter(ref[i]); ++i)
        col = std::min(referenceCap, col * 26 + (ref[i].toUpper().unicode() - u'A' + 1));
    if (i == 0 || i == ref.size())
        return false;
    qint64 r = 0;
    for (; i < ref.size(); ++i) {
        if (ref[i] < u'0' || ref[i] > u'9')
            return false;
        r = std::min(referenceCap, r * 10 + (ref[i].unicode() - u'0'));
    }
    if (r == 0)
        return false;
    *row = r - 1;
    *column = col - 1;
    return true;
}

// What a number format shows of a number: the number itself, or a date, a time, or both.
enum class Shown
{
    Number,
    Date,
    Time,
    DateAndTime
};

// The built-in formats that show dates and times (the others are numbers and text).
Shown builtInFormat(int id)
{
    if (id >= 14 && id <= 17)
        return Shown::Date;
    if ((id >= 18 && id <= 21) || (id >= 45 && id <= 47))
        return Shown::Time;
    if (id == 22)
        return Shown::DateAndTime;
    return Shown::Number;
}

// A format code's first section (the one for positive numbers) by the date and time tokens
// it holds outside quoted texts, escaped and padding characters and brackets (colours,
// conditions, locales; an elapsed [h], [mm] or [ss] is a time). An "m" is a month unless the
// section shows a time.
Shown customFormat(QStringView code)
{
    bool date = false;
    bool time = false;
    bool month = false;
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        if (c == u'"') {
            const qsizetype end = code.indexOf(u'"', i + 1);
            i = end < 0 ? code.size() : end;
        } else if (c == u'[') {
            // [Red], [$-409], [<100] show no date; [h], [mm], [ss] are elapsed time.
            const qsizetype end = code.indexOf(u']', i + 1);
            const QStringView inside = code.sliced(i + 1, (end < 0 ? code.size() : end) - i - 1);
            const QChar unit = inside.isEmpty() ? QChar() : inside[0].toLower();
            if ((unit == u'h' || unit == u'm' || unit == u's') &&
                inside.count(unit, Qt::CaseInsensitive) == inside.size())
                time = true;
            i = end < 0 ? code.size() : end;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            ++i; // the character escaped, padded with, or repeated
        } else if (c == u';') {
            break;
        } else {
            switch (c.toLower().unicode()) {
            case u'y':
            case u'd':
                date = true;
                break;
            case u'h':
            case u's':
                time = true;
                break;
            case u'm':
                month = true;
                break;
            default:
                break;
            }
        }
    }
    date = date || (month && !time);
    if (date && time)
        return Shown::DateAndTime;
    if (date)
        return Shown::Date;
    return time ? Shown::Time : Shown::Number;
}

// The cell styles' formats (styles part: numFmts and cellXfs) by style index.
struct CellStyles
{
    QList<Shown> shown; // by the cell's "s"
    bool date1904 = false;

    Shown of(QStringView style) const
    {
        bool ok = false;
        const qint64 index = style.toLongLong(&ok);
        return ok && index >= 0 && index < shown.size() ? shown[index] : Shown::Number;
    }
};

std::optional<Failure> parseStyles(const QByteArray& data, const QString& part, QList<Shown>* shown)
{
    QXmlStreamReader xml(data);
    if (auto failure = enterRoot(xml, part))
        return failure;
    QHash<int, Shown> custom;
    QList<int> formats; // of cellXfs, in order
    while (xml.readNextStartElement()) {
        if (xml.name() == u"numFmts") {
            while (xml.readNextStartElement()) {
                if (xml.name() == u"numFmt") {
                    const QXmlStreamAttributes a = xml.attributes();
                    bool ok = false;
                    const int id = a.value(QLatin1String("numFmtId")).toInt(&ok);
                    if (ok)
                        custom.insert(id, customFormat(a.value(QLatin1String("formatCode"))));
                }
                xml.skipCurrentElement();
            }
        } else if (xml.name() == u"cellXfs") {
            while (xml.readNextStartElement()) {
                if (xml.name() == u"xf") {
                    bool ok = false;
                    const int id = xml.attributes().value(QLatin1String("numFmtId")).toInt(&ok);
                    formats.append(ok ? id : 0);
                }
                xml.skipCurrentElement();
            }
        } else {
            xml.skipCurrentElement();
        }
    }
    if (xml.hasError())
        return corruptPart(part);
    shown->clear();
    shown->reserve(formats.size());
    for (const int id : std::as_const(formats))
        shown->append(custom.value(id, builtInFormat(id)));
    return std::nullopt;
}

// A serial day number as a spreadsheet shows it: "2024-03-15", "08:30:00" or
// "2024-03-15 08:30:00", as the xls reader gives it. In the 1900 date system day 1 is
// 1900-01-01, and day 0 and day 60 (the 29 February 1900 that Lotus counted) are no date; in
// the 1904 system day 0 is 1904-01-01. The time is rounded to the second, a day's last half
// second to the next day. A number no calendar date gives (negative, past the year 9999)
// stays a number.
QString serialText(double serial, Shown shown, bool date1904)
{
    if (!std::isfinite(serial) || serial < 0 || serial >= 2958466.0)
        return numberText(serial);
    qint64 day = qint64(std::floor(serial));
    qint64 second = std::llround((serial - double(day)) * 86400.0);
    if (second >= 86400) {
        ++day;
        second -= 86400;
    }
    const QString time = QStringLiteral("%1:%2:%3")
                             .arg(second / 3600, 2, 10, QLatin1Char('0'))
                             .arg(second / 60 % 60, 2, 10, QLatin1Char('0'))
                             .arg(second % 60, 2, 10, QLatin1Char('0'));
    if (shown == Shown::Time)
        return time;
    QDate date;
    if (date1904) {
        date = QDate(1904, 1, 1).addDays(day);
    } else {
        if (day == 0 || day == 60)
            return numberText(serial);
        date = QDate(1899, 12, day < 60 ? 31 : 30).addDays(day);
    }
    const QString text = date.toString(Qt::ISODate);
    return shown == Shown::Date ? text : text + u' ' + time;
}

QString numberCellText(const QString& value, Shown shown, bool date1904)
{
    bool ok = false;
    const double number = value.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(number))
        return value;
    return shown == Shown::Number ? numberText(number) : serialText(number, shown, date1904);
}

// A date cell's ISO 8601 text ("2021-12-31T23:44:51.894", "2021-12-31", "23:44:51", a "Z"
// at the end) in the form of a number shown as a date: "2021-12-31 23:44:51", the date alone
// or the time alone; a fraction of a second is left out. A text of another form, or one that
// names no day or time of day, stays as written.
QString isoDateCellText(const QString& value)
{
    static const QRegularExpression form(
        QStringLiteral("^(?:(\\d{4})-(\\d{2})-(\\d{2}))?(?:[T "
                       "]?(\\d{2}):(\\d{2})(?::(\\d{2})(?:\\.\\d+)?)?)?Z?$"));
    const QString trimmed = value.trimmed();
    const QRegularExpressionMatch m = form.match(trimmed);
    const bool hasDate = m.hasMatch() && m.capturedLength(1) > 0;
    const bool hasTime = m.hasMatch() && m.capturedLength(4) > 0;
    if (!hasDate && !hasTime)
        return value;
    QString date;
    if (hasDate) {
        const QDate day(m.captured(1).toInt(), m.captured(2).toInt(), m.captured(3).toInt());
        if (!day.isValid())
            return value;
        date = day.toString(Qt::ISODate);
    }
    if (!hasTime)
        return date;
    const int hour = m.captured(4).toInt();
    const int minute = m.captured(5).toInt();
    const int second = m.capturedLength(6) > 0 ? m.captured(6).toInt() : 0;
    if (hour > 23 || minute > 59 || second > 59)
        return value;
    const QString time = QStringLiteral("%1:%2:%3")
                             .arg(hour, 2, 10, QLatin1Char('0'))
                             .arg(minute, 2, 10, QLatin1Char('0'))
                             .arg(second, 2, 10, QLatin1Char('0'));
    return hasDate ? date + u' ' + time : time;
}

// A merged range, rows and columns from 0.
struct MergedRange
{
    qint64 top = 0;
    qint64 left = 0;
    qint64 bottom = 0;
    qint64 right = 0;
};

class SheetDataReader
{
public:
    SheetDataReader(const QString& part, const QStringList& shared, const CellStyles& styles,
                    const SheetLimits& limits)
        : m_part(part), m_shared(shared), m_styles(styles), m_grid(limits, shared.size())
    {
    }

    std::optional<Failure> read(const QByteArray& data)
    {
        QXmlStreamReader xml(data);
        if (auto failure = enterRoot(xml, m_part))
            return failure;
        while (!xml.atEnd()) {
            if (xml.readNext() != QXmlStreamReader::StartElement)
                continue;
            if (xml.name() == u"row") {
                if (!startRow(xml))
                    return corruptPart(m_part);
            } else if (xml.name() == u"c") {
                if (auto failure = readCell(xml))
                    return failure;
            } else if (xml.name() == u"mergeCell") {
                readMergedRange(xml.attributes().value(QLatin1String("ref")));
            }
        }
        if (xml.hasError())
            return corruptPart(m_part);
        return std::nullopt;
    }

    QList<QStringList> takeRows() { return m_grid.takeRows(); }
    const QList<MergedRange>& mergedRanges() const { return m_merged; }

private:
    bool startRow(QXmlStreamReader& xml)
    {
        const QXmlStreamAttributes attributes = xml.attributes();
        const QStringView r = attributes.value(QLatin1String("r"));
        if (r.isEmpty()) {
            m_row = m_nextRow;
        } else {
            bool ok = false;
            const qint64 number = r.toLongLong(&ok);
            if (!ok || number < 1)
                return false;
            m_row = std::min(number, referenceCap) - 1;
        }
        m_nextRow = m_row + 1;
        m_nextColumn = 0;
        return true;
    }

    std::optional<Failure> readCell(QXmlStreamReader& xml)
    {
        const QXmlStreamAttributes attributes = xml.attributes();
        const QString type = attributes.value(QLatin1String("t")).toString();
        qint64 row = std::max<qint64>(m_row, 0);
        qint64 column = m_nextColumn;
        // A reference without a column's letters places the cell after the one before, as a
        // cell without a reference.
        const QStringView ref = attributes.value(QLatin1String("r"));
        if (!ref.isEmpty() && isAsciiLetter(ref[0]) && !parseCellReference(ref, &row, &column))
            return corruptPart(m_part);
        m_nextColumn = column + 1;

        QString value;
        QString inlineText;
        bool hasValue = false;
        bool hasInline = false;
        while (xml.readNextStartElement()) {
            if (xml.name() == u"v") {
                value = xml.readElementText();
                hasValue = true;
            } else if (xml.name() == u"is") {
                inlineText = readStringItem(xml);
                hasInline = true;
            } else {
                xml.skipCurrentElement(); // the formula, extensions
            }
        }
        if (xml.hasError())
            return corruptPart(m_part);

        QString text;
        if (type == u"inlineStr") {
            text = hasInline ? inlineText : value;
        } else if (!hasValue) {
            return std::nullopt; // a formatted cell without a value
        } else if (type == u"s") {
            if (value.trimmed().isEmpty())
                return std::nullopt; // a shared text cell left without its index
            bool ok = false;
            const qint64 index = value.trimmed().toLongLong(&ok);
            if (!ok)
                return corruptPart(m_part);
            if (index < 0 || index >= m_shared.size())
                return missingSharedText(int(std::min<qint64>(row, INT_MAX)),
                                         int(std::min<qint64>(column, INT_MAX)), index);
            text = m_shared[index];
        } else if (type == u"b") {
            const QString flag = value.trimmed();
            text = flag == u"1" || flag.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0
                       ? QStringLiteral("TRUE")
                   : flag == u"0" || flag.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0
                       ? QStringLiteral("FALSE")
                       : value;
        } else if (type.isEmpty() || type == u"n") {
            text = numberCellText(value, m_styles.of(attributes.value(QLatin1String("s"))),
                                  m_styles.date1904);
        } else if (type == u"d") {
            text = isoDateCellText(value);
        } else {
            text = value; // "str" (a formula's text), "e" (an error such as #DIV/0!)
        }
        Failure failure;
        if (!m_grid.put(row, column, text, &failure))
            return failure;
        return std::nullopt;
    }

    // "B2:D3", or one cell; a range that is not one is left alone (it carries no value).
    void readMergedRange(QStringView ref)
    {
        const qsizetype colon = ref.indexOf(u':');
        MergedRange range;
        if (!parseCellReference(colon < 0 ? ref : ref.first(colon), &range.top, &range.left))
            return;
        range.bottom = range.top;
        range.right = range.left;
        if (colon >= 0 && !parseCellReference(ref.sliced(colon + 1), &range.bottom, &range.right))
            return;
        if (range.bottom < range.top)
            std::swap(range.bottom, range.top);
        if (range.right < range.left)
            std::swap(range.right, range.left);
        m_merged.append(range);
    }

    QString m_part;
    const QStringList& m_shared;
    const CellStyles& m_styles;
    QList<MergedRange> m_merged;
    SheetGrid m_grid;
    qint64 m_row = -1;
    qint64 m_nextRow = 0;
    qint64 m_nextColumn = 0;
};

// Empties the cells under merged ranges but their first, and ends rows and the sheet at their
// last cells again. Only the cells held are visited; ranges that overlap one another (a
// spreadsheet never writes them) could make the walk long, so it has the work a sheet of the
// largest size would need, and the part is refused past it.
bool clearMergedCells(const QList<MergedRange>& ranges, const SheetLimits& limits,
                      QList<QStringList>* rows)
{
    if (ranges.isEmpty())
        return true;
    // Ranges that do not overlap cost at most their cells within the limits together.
    const qint64 budget = qint64(limits.maxRows) * limits.maxColumns;
    qint64 work = 0;
    for (const MergedRange& range : ranges) {
        if (range.left >= limits.maxColumns)
            continue; // no cell is held there
        const qint64 bottom = std::min<qint64>(range.bottom, rows->size() - 1);
        for (qint64 r = range.top; r <= bottom; ++r) {
            QStringList& row = (*rows)[r];
            const qint64 right = std::min<qint64>(range.right, row.size() - 1);
            work += std::max<qint64>(1, right - range.left + 1);
            if (work > budget)
                return false;
            for (qint64 c = range.left; c <= right; ++c)
                if (r != range.top || c != range.left)
                    row[c].clear();
        }
    }
    for (QStringList& row : *rows)
        while (!row.isEmpty() && row.last().isEmpty())
            row.removeLast();
    while (!rows->isEmpty() && rows->last().isEmpty())
        rows->removeLast();
    return true;
}

} // namespace

std::optional<Failure> readXlsx(const QString& path, const SheetReadOptions& options, Sheet* sheet)
{
    const SheetLimits& limits = options.limits;
    ZipPackage zip(path, limits.maxUnpackedBytes);
    if (!zip.isOpen())
        return notXlsx();

    // Reads a part into data; a missing part is refused with whenMissing.
    QByteArray data;
    auto load = [&](const QString& part, const Failure& whenMissing) -> std::optional<Failure> {
        switch (zip.read(part, &data)) {
        case ZipPackage::Status::Ok:
            return std::nullopt;
        case ZipPackage::Status::Missing:
            return whenMissing;
        case ZipPackage::Status::TooLarge:
            return unpackedTooLarge(limits);
        case ZipPackage::Status::Broken:
            return corruptPart(part);
        }
        return corruptPart(part);
    };

    // The package's relationships name the workbook.
    QString workbookPart = QStringLiteral("xl/workbook.xml");
    const QString packageRels = relationshipsPart(QString());
    const ZipPackage::Status packageStatus = zip.read(packageRels, &data);
    if (packageStatus == ZipPackage::Status::TooLarge)
        return unpackedTooLarge(limits);
    if (packageStatus == ZipPackage::Status::Broken)
        return corruptPart(packageRels);
    if (packageStatus == ZipPackage::Status::Ok) {
        Relationships rels;
        if (auto failure = parseRelationships(data, packageRels, QString(), &rels))
            return failure;
        for (const Relationship& rel : std::as_const(rels))
            if (typeIs(rel.type, u"officeDocument"))
                workbookPart = rel.part;
    }

    // The workbook: its sheets in order.
    if (auto failure = load(workbookPart, notXlsx()))
        return failure;
    QStringList names;
    QStringList sheetIds;
    CellStyles styles;
    {
        QXmlStreamReader xml(data);
        if (auto failure = enterRoot(xml, workbookPart))
            return failure;
        if (xml.name() != u"workbook")
            return notXlsx();
        while (xml.readNextStartElement()) {
            if (xml.name() == u"workbookPr") {
                const QStringView flag = xml.attributes().value(QLatin1String("date1904"));
                styles.date1904 = flag == u"1" || flag == u"true";
            }
            if (xml.name() != u"sheets") {
                xml.skipCurrentElement();
                continue;
            }
            while (xml.readNextStartElement()) {
                if (xml.name() == u"sheet") {
                    QString id;
                    for (const QXmlStreamAttribute& a : xml.attributes())
                        if (a.name() == u"id" && !a.namespaceUri().isEmpty())
                            id = a.value().toString();
                    names.append(xml.attributes().value(QLatin1String("name")).toString());
                    sheetIds.append(id);
                }
                xml.skipCurrentElement();
            }
        }
        if (xml.hasError())
            return corruptPart(workbookPart);
    }
    int index = 0;
    if (auto failure = chooseSheet(names, options, &index))
        return failure;

    // The workbook's relationships: the chosen sheet's part and the shared strings.
    const QString workbookRels = relationshipsPart(workbookPart);
    if (auto failure = load(workbookRels, corruptPart(workbookRels)))
        return failure;
    Relationships rels;
    if (auto failure = parseRelationships(data, workbookRels, workbookPart, &rels))
        return failure;
    const auto sheetRel = rels.constFind(sheetIds[index]);
    if (sheetRel == rels.constEnd())
        return corruptPart(workbookRels);
    // The shared strings and the styles: a part named but not there is read as none, as
    // spreadsheets do (a cell that refers to a shared text is still refused).
    QStringList shared;
    for (const Relationship& rel : std::as_const(rels)) {
        const bool strings = typeIs(rel.type, u"sharedStrings");
        if (!strings && !typeIs(rel.type, u"styles"))
            continue;
        const ZipPackage::Status status = zip.read(rel.part, &data);
        if (status == ZipPackage::Status::Missing)
            continue;
        if (status == ZipPackage::Status::TooLarge)
            return unpackedTooLarge(limits);
        if (status == ZipPackage::Status::Broken)
            return corruptPart(rel.part);
        if (auto failure = strings ? parseSharedStrings(data, rel.part, limits, &shared)
                                   : parseStyles(data, rel.part, &styles.shown))
            return failure;
    }

    const QString sheetPart = sheetRel->part;
    if (auto failure = load(sheetPart, corruptPart(sheetPart)))
        return failure;
    SheetDataReader reader(sheetPart, shared, styles, limits);
    if (auto failure = reader.read(data))
        return failure;
    QList<QStringList> rows = reader.takeRows();
    if (!clearMergedCells(reader.mergedRanges(), limits, &rows))
        return corruptPart(sheetPart);

    sheet->format = SheetFormat::Xlsx;
    sheet->rows = std::move(rows);
    sheet->sheetNames = names;
    sheet->sheetIndex = index;
    return std::nullopt;
}

} // namespace markora::sheets::detail
