// Delimited text (.csv, .txt): the encoding from a byte order mark, else UTF-8 when the bytes
// are valid UTF-8, else Windows-1252; the delimiter (comma, semicolon or tab) from the first
// records; cells as RFC 4180 writes them (quoted cells with doubled quotes and line breaks).

#include "sheets/SheetParts.h"

#include <QHash>
#include <QStringDecoder>

#include <array>

namespace markora::sheets::detail {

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
    QStringDecoder decoder(QStringConverter::Utf8, QStringConverter::Flag::ConvertInitialBom);
    const QString ignored = decoder.decode(bytes);
    return !decoder.hasError();
}

QString decode(QByteArrayView bytes, TextEncoding encoding)
{
    QStringConverter::Encoding qt = QStringConverter::Utf8;
    switch (encoding) {
    case TextEncoding::Windows1252:
        return fromWindows1252(bytes);
    case TextEncoding::Utf8:
        qt = QStringConverter::Utf8;
        break;
    case TextEncoding::Utf16LE:
        qt = QStringConverter::Utf16LE;
        break;
    case TextEncoding::Utf16BE:
        qt = QStringConverter::Utf16BE;
        break;
    }
    QStringDecoder decoder(qt, QStringConverter::Flag::ConvertInitialBom);
    return decoder.decode(bytes);
}

struct Bom
{
    TextEncoding encoding;
    qsizetype length;
};

std::optional<Bom> byteOrderMark(const QByteArray& bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return Bom{TextEncoding::Utf8, 3};
    if (bytes.startsWith("\xFF\xFE"))
        return Bom{TextEncoding::Utf16LE, 2};
    if (bytes.startsWith("\xFE\xFF"))
        return Bom{TextEncoding::Utf16BE, 2};
    return std::nullopt;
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
    CsvParser(const SheetLimits& limits, QChar delimiter) : m_limits(limits), m_delimiter(delimiter)
    {
    }

    std::optional<Failure> parse(const QString& text)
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
                    if (c == u'\r' && i + 1 < n && text[i + 1] == u'\n')
                        ++i;
                    m_field += u'\n';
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
    int m_line = 1;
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
    TextEncoding encoding = TextEncoding::Utf8;
    qsizetype skip = 0;
    if (options.encoding) {
        encoding = *options.encoding;
        if (bom && bom->encoding == encoding)
            skip = bom->length;
    } else if (bom) {
        encoding = bom->encoding;
        skip = bom->length;
    } else {
        encoding = validUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Windows1252;
    }

    const QString text = decode(QByteArrayView(bytes).sliced(skip), encoding);
    if (text.isEmpty())
        return emptyFile();
    const qsizetype nul = text.indexOf(QChar(u'\0'));
    if (nul >= 0)
        return nulByte(int(QStringView(text).first(nul).count(u'\n')) + 1);

    const QChar delimiter = options.delimiter ? *options.delimiter : detectDelimiter(text);
    CsvParser parser(options.limits, delimiter);
    if (auto failure = parser.parse(text))
        return failure;

    sheet->format = SheetFormat::Text;
    sheet->rows = parser.takeRows();
    sheet->delimiter = delimiter;
    sheet->encoding = encoding;
    sheet->byteOrderMark = skip > 0;
    return std::nullopt;
}

} // namespace markora::sheets::detail
