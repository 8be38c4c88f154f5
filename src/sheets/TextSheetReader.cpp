// Delimited text (.csv, .txt): the encoding given by name, or from a byte order mark, else
// UTF-8 when the bytes are valid UTF-8, else Windows-1252; bytes the encoding cannot decode
// refuse the file. The delimiter is given, or named by a first line "sep=;", or detected
// (comma, semicolon or tab) from the first records; cells as RFC 4180 writes them (quoted
// cells with doubled quotes and line breaks, kept as written).

#include "sheets/SheetParts.h"

#include <QHash>
#include <QStringDecoder>
#include <QStringEncoder>

#include <array>

namespace markora::sheets {

namespace detail {

namespace {

// Windows-1252 bytes 0x80 to 0x9F; the five it leaves undefined keep their own code.
constexpr std::array<char16_t, 32> cp1252High = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

QString fromWindows1252(QByteArrayView bytes)
{
    QString text(bytes.size(), Qt::Uninitialized);
    QChar* out = text.data();
    for (const char c : bytes) {
        const auto b = static_cast<unsigned char>(c);
        *out++ = (b >= 0x80 && b <= 0x9F) ? QChar(cp1252High[b - 0x80]) : QChar(b);
    }
    return text;
}

bool validUtf8(QByteArrayView bytes)
{
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom |
                                                       QStringConverter::Flag::Stateless);
    const QString ignored = decoder.decode(bytes);
    return !decoder.hasError();
}

const QString utf8Name = QStringLiteral("UTF-8");
const QString utf16Name = QStringLiteral("UTF-16");
const QString utf16LEName = QStringLiteral("UTF-16LE");
const QString utf16BEName = QStringLiteral("UTF-16BE");
const QString windows1252Name = QStringLiteral("Windows-1252");

struct Bom
{
    QString encoding;
    qsizetype length;
};

std::optional<Bom> byteOrderMark(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return Bom{utf8Name, 3};
    if (bytes.startsWith("\xFF\xFE"))
        return Bom{utf16LEName, 2};
    if (bytes.startsWith("\xFE\xFF"))
        return Bom{utf16BEName, 2};
    return std::nullopt;
}

// The text and, when some bytes could not be decoded, the first line (from 1) that holds one.
struct Decoded
{
    QString text;
    std::optional<int> badLine;
};

// A byte order mark the caller has taken off is not looked for again; one further on is a
// character like any other. The bytes are decoded at once, so a character they end inside of
// is an error.
QStringDecoder decoderFor(const QString& encoding, bool bomTaken)
{
    const QByteArray name = encoding.toLatin1();
    const bool unicode = encoding.startsWith(QLatin1String("UTF-"));
    QStringConverter::Flags flags = QStringConverter::Flag::Stateless;
    if (bomTaken || !unicode)
        flags |= QStringConverter::Flag::ConvertInitialBom;
    return QStringDecoder(name.constData(), flags);
}

// Where the text holds half of a UTF-16 surrogate pair (a UTF-16 file's bytes can), or -1.
qsizetype loneSurrogate(QStringView text)
{
    if (text.isValidUtf16())
        return -1;
    for (qsizetype i = 0; i < text.size(); ++i) {
        if (text[i].isHighSurrogate() && i + 1 < text.size() && text[i + 1].isLowSurrogate())
            ++i;
        else if (text[i].isSurrogate())
            return i;
    }
    return -1;
}

// The first line with bytes the encoding cannot decode. Where a line break is the byte 0x0A
// (every encoding but UTF-16 and UTF-32), each line is decoded on its own; otherwise the
// first replacement character the decoder put in the text tells.
int firstBadLine(QByteArrayView bytes, const QString& encoding, bool bomTaken, const QString& text)
{
    QStringEncoder newline(encoding.toLatin1().constData());
    if (newline.isValid() && QByteArray(newline.encode(u"\n")) == "\n") {
        QStringDecoder decoder = decoderFor(encoding, bomTaken);
        int line = 1;
        qsizetype start = 0;
        while (start < bytes.size()) {
            qsizetype end = bytes.indexOf('\n', start);
            end = end < 0 ? bytes.size() : end + 1;
            decoder.resetState();
            const QString ignored = decoder.decode(bytes.sliced(start, end - start));
            if (decoder.hasError())
                return line;
            start = end;
            ++line;
        }
    }
    const qsizetype at = text.indexOf(QChar(QChar::ReplacementCharacter));
    return at < 0 ? 1 : int(QStringView(text).first(at).count(u'\n')) + 1;
}

Decoded decode(QByteArrayView bytes, const QString& encoding, bool bomTaken)
{
    if (encoding == windows1252Name)
        return {fromWindows1252(bytes), std::nullopt};
    QStringDecoder decoder = decoderFor(encoding, bomTaken);
    Decoded decoded{decoder.decode(bytes), std::nullopt};
    if (decoder.hasError()) {
        decoded.badLine = firstBadLine(bytes, encoding, bomTaken, decoded.text);
    } else if (const qsizetype at = loneSurrogate(decoded.text); at >= 0) {
        decoded.badLine = int(QStringView(decoded.text).first(at).count(u'\n')) + 1;
    }
    return decoded;
}

// A first line "sep=X" (X one character, not a quote) names the delimiter: the line's length
// with its line break, or 0 when the text has none.
qsizetype separatorLine(const QString& text, QChar* delimiter)
{
    if (text.size() < 5 || !text.startsWith(QLatin1String("sep="), Qt::CaseInsensitive))
        return 0;
    const QChar c = text[4];
    if (c == u'\r' || c == u'\n' || c == u'"')
        return 0;
    qsizetype end = 5;
    if (end < text.size()) {
        if (text[end] == u'\r')
            ++end;
        if (end < text.size() && text[end] == u'\n')
            ++end;
        if (end == 5)
            return 0; // more than one character after "sep="
    }
    *delimiter = c;
    return end;
}

constexpr std::array<char16_t, 3> delimiters = {u'\t', u';', u','}; // the order breaks ties

// Of the three delimiters, the one found outside quotes on the most of the first records,
// then the one whose count is the same on the most records. A file with none is read as
// comma separated (one cell a line).
QChar detectDelimiter(const QString& text)
{
    constexpr int sampleRecords = 50;
    QList<std::array<int, 3>> counts;
    std::array<int, 3> current{};
    bool inQuotes = false;
    bool content = false;
    for (qsizetype i = 0; i < text.size() && counts.size() < sampleRecords; ++i) {
        const QChar c = text[i];
        if (c == u'"') {
            inQuotes = !inQuotes; // a doubled quote toggles twice
            content = true;
        } else if (!inQuotes && (c == u'\n' || c == u'\r')) {
            if (content)
                counts.append(current);
            current = {};
            content = false;
        } else if (!inQuotes) {
            content = true;
            for (size_t d = 0; d < delimiters.size(); ++d)
                if (c == QChar(delimiters[d]))
                    ++current[d];
        }
    }
    if (content && counts.size() < sampleRecords)
        counts.append(current);

    int best = -1;
    std::pair<int, int> bestScore{0, 0};
    for (size_t d = 0; d < delimiters.size(); ++d) {
        int present = 0;
        QHash<int, int> byCount;
        for (const auto& record : counts) {
            if (record[d] > 0) {
                ++present;
                ++byCount[record[d]];
            }
        }
        int consistent = 0;
        for (const int n : std::as_const(byCount))
            consistent = std::max(consistent, n);
        const std::pair<int, int> score{present, consistent};
        if (present > 0 && score > bestScore) {
            best = int(d);
            bestScore = score;
        }
    }
    return best < 0 ? QChar(u',') : QChar(delimiters[best]);
}

class CsvParser
{
public:
    // `firstLine`: the line of the file the text starts on, from 1.
    CsvParser(const SheetLimits& limits, QChar delimiter, int firstLine)
        : m_limits(limits), m_delimiter(delimiter), m_line(firstLine)
    {
    }

    std::optional<Failure> parse(QStringView text)
    {
        const qsizetype n = text.size();
        for (qsizetype i = 0; i < n; ++i) {
            const QChar c = text[i];
            if (m_inQuotes) {
                if (c == u'"') {
                    if (i + 1 < n && text[i + 1] == u'"') {
                        m_field += u'"';
                        ++i;
                    } else {
                        m_inQuotes = false;
                    }
                } else if (c == u'\r' || c == u'\n') {
                    // Kept as written: CRLF, CR or LF.
                    m_field += c;
                    if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                        m_field += text[++i];
                    ++m_line;
                } else {
                    m_field += c;
                }
            } else if (c == u'"' && m_atFieldStart) {
                m_inQuotes = true;
                m_atFieldStart = false;
                m_quoteLine = m_line;
                m_recordStarted = true;
            } else if (c == m_delimiter) {
                m_recordStarted = true;
                if (auto failure = endField())
                    return failure;
            } else if (c == u'\r' || c == u'\n') {
                if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                    ++i;
                if (auto failure = endRecord())
                    return failure;
                ++m_line;
            } else {
                m_field += c;
                m_atFieldStart = false;
                m_recordStarted = true;
            }
        }
        if (m_inQuotes)
            return unterminatedQuote(m_quoteLine);
        if (m_recordStarted)
            return endRecord();
        return std::nullopt;
    }

    QList<QStringList> takeRows() { return std::exchange(m_rows, {}); }

private:
    std::optional<Failure> endField()
    {
        if (!m_field.isEmpty()) {
            if (m_fieldIndex >= m_limits.maxColumns)
                return tooManyColumns(m_limits);
            if (m_field.size() > m_limits.maxCellChars)
                return cellTooLong(m_limits, int(m_rowIndex), int(m_fieldIndex));
            m_cells += m_fieldIndex + 1 - m_record.size();
            if (m_cells > m_limits.maxCells)
                return tooManyCells(m_limits);
            m_record.resize(m_fieldIndex + 1);
            m_record[m_fieldIndex] = std::exchange(m_field, {});
        }
        ++m_fieldIndex;
        m_atFieldStart = true;
        return std::nullopt;
    }

    // A record without text (a blank line, or only delimiters) is kept only as a gap before a
    // later record.
    std::optional<Failure> endRecord()
    {
        if (auto failure = endField())
            return failure;
        if (!m_record.isEmpty()) {
            if (m_rowIndex >= m_limits.maxRows)
                return tooManyRows(m_limits);
            m_rows.resize(m_rowIndex);
            m_rows.append(std::exchange(m_record, {}));
        }
        ++m_rowIndex;
        m_fieldIndex = 0;
        m_recordStarted = false;
        return std::nullopt;
    }

    const SheetLimits& m_limits;
    QChar m_delimiter;
    QList<QStringList> m_rows;
    QStringList m_record;
    QString m_field;
    qint64 m_rowIndex = 0;
    qint64 m_fieldIndex = 0;
    qint64 m_cells = 0; // of every record, each up to its last field
    int m_line;
    int m_quoteLine = 0;
    bool m_inQuotes = false;
    bool m_atFieldStart = true;
    bool m_recordStarted = false;
};

} // namespace

std::optional<Failure> readText(const QByteArray& bytes, const SheetReadOptions& options,
                                Sheet* sheet)
{
    const std::optional<Bom> bom = byteOrderMark(bytes);
    QString encoding;
    qsizetype skip = 0;
    if (!options.encoding.trimmed().isEmpty()) {
        encoding = textEncodingName(options.encoding);
        if (encoding.isEmpty())
            return unknownEncoding(options.encoding.trimmed());
        // UTF-16 of either order takes the order its byte order mark says.
        if (encoding == utf16Name && bom && bom->encoding.startsWith(utf16Name))
            encoding = bom->encoding;
        if (bom && bom->encoding == encoding)
            skip = bom->length;
    } else if (bom) {
        encoding = bom->encoding;
        skip = bom->length;
    } else {
        encoding = validUtf8(bytes) ? utf8Name : windows1252Name;
    }

    const Decoded decoded = decode(QByteArrayView(bytes).sliced(skip), encoding, skip > 0);
    const QString& text = decoded.text;
    if (text.isEmpty())
        return emptyFile();
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    if (nul >= 0)
        return nulByte(int(QStringView(text).first(nul).count(u'\n')) + 1);
    if (decoded.badLine)
        return badEncoding(encoding, *decoded.badLine);

    QChar named;
    const qsizetype separator = separatorLine(text, &named);
    const QStringView body = QStringView(text).sliced(separator);
    QChar delimiter = u',';
    if (options.delimiter)
        delimiter = *options.delimiter;
    else if (separator > 0)
        delimiter = named;
    else
        delimiter = detectDelimiter(text);
    CsvParser parser(options.limits, delimiter, separator > 0 ? 2 : 1);
    if (auto failure = parser.parse(body))
        return failure;

    sheet->format = SheetFormat::Text;
    sheet->rows = parser.takeRows();
    sheet->delimiter = delimiter;
    sheet->encoding = encoding;
    sheet->byteOrderMark = skip > 0;
    return std::nullopt;
}

} // namespace detail

namespace {

// The encodings offered besides the four the reader detects, where this Qt takes them.
const char* const commonEncodings[] = {
    "ISO-8859-1",   "ISO-8859-15",  "GBK",          "GB18030",      "Big5",         "Big5-HKSCS",
    "Shift_JIS",    "EUC-JP",       "ISO-2022-JP",  "EUC-KR",       "windows-874",  "TIS-620",
    "windows-1250", "windows-1251", "windows-1253", "windows-1254", "windows-1255", "windows-1256",
    "windows-1257", "windows-1258", "ISO-8859-2",   "ISO-8859-5",   "ISO-8859-7",   "ISO-8859-9",
    "KOI8-R",       "KOI8-U",       "IBM437",       "IBM850",       "macintosh",    "UTF-16",
    "UTF-32LE",     "UTF-32BE"};

} // namespace

QString textEncodingName(const QString& name)
{
    const QString given = name.trimmed();
    if (given.isEmpty())
        return {};
    for (const QString& own : {detail::utf8Name, detail::utf16LEName, detail::utf16BEName,
                               detail::utf16Name, detail::windows1252Name})
        if (given.compare(own, Qt::CaseInsensitive) == 0)
            return own;
    for (const QChar c : given)
        if (c.unicode() > 0x7E || c.unicode() <= 0x20)
            return {};
    const QStringDecoder decoder(given.toLatin1().constData());
    if (!decoder.isValid())
        return {};
    const QString known = QString::fromLatin1(decoder.name());
    if (known.isEmpty())
        return given;
    for (const QString& own : {detail::utf8Name, detail::utf16LEName, detail::utf16BEName,
                               detail::utf16Name, detail::windows1252Name})
        if (known.compare(own, Qt::CaseInsensitive) == 0)
            return own;
    return known;
}

QStringList textEncodingNames()
{
    QStringList names = {detail::utf8Name, detail::utf16LEName, detail::utf16BEName,
                         detail::windows1252Name};
    for (const char* candidate : commonEncodings) {
        const QString name = textEncodingName(QString::fromLatin1(candidate));
        if (!name.isEmpty() && !names.contains(name))
            names.append(name);
    }
    return names;
}

QString unknownEncodingMessage(const QString& name)
{
    return QStringLiteral("Pengekodan aksara \"%1\" tidak dikenali.").arg(name);
}

} // namespace markora::sheets
