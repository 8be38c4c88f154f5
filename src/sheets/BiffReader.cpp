/*
 * Reads a BIFF5 or BIFF8 workbook stream and hands the non-empty cells of one worksheet, as text,
 * to the caller's callbacks. The globals come first, because they fill the code page, date system,
 * formats, shared strings and sheet list that the cells depend on. The caller then chooses a sheet
 * from the names, and its records are read from the offset stored with the name. Numbers pass
 * through their cell format to become a date, a time or a plain number. Records are views into the
 * stream, so its bytes must stay in place throughout.
 */
#include "sheets/BiffReader.h"

#include "sheets/LittleEndian.h"

#include "sheets/SheetParts.h"

#include <QDate>
#include <QHash>
#include <QStringDecoder>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace markora::sheets::detail {

namespace {

// Record types.
constexpr quint16 kFormula = 0x0006;
// The FORMULA ids of BIFF3 and BIFF4, which some writers still put in a BIFF8 sheet: Excel
// reads them as formulas, and so does this reader (a cell left out would be a value lost).
constexpr quint16 kFormula3 = 0x0206;
constexpr quint16 kFormula4 = 0x0406;
constexpr quint16 kEof = 0x000A;
constexpr quint16 kDateMode = 0x0022;
constexpr quint16 kFilePass = 0x002F;
constexpr quint16 kContinue = 0x003C;
constexpr quint16 kCodePage = 0x0042;
constexpr quint16 kBoundSheet = 0x0085;
constexpr quint16 kMulRk = 0x00BD;
constexpr quint16 kRString = 0x00D6;
constexpr quint16 kXf = 0x00E0;
constexpr quint16 kSst = 0x00FC;
constexpr quint16 kLabelSst = 0x00FD;
constexpr quint16 kNumber = 0x0203;
constexpr quint16 kLabel = 0x0204;
constexpr quint16 kBoolErr = 0x0205;
constexpr quint16 kString = 0x0207;
constexpr quint16 kArray = 0x0221;
constexpr quint16 kTable = 0x0236;
constexpr quint16 kRk = 0x027E;
constexpr quint16 kFormat = 0x041E;
constexpr quint16 kShrFmla = 0x04BC;
constexpr quint16 kBof = 0x0809;
// Older BOFs (BIFF2 to BIFF4) inside a substream.
constexpr quint16 kBof2 = 0x0009;
constexpr quint16 kBof3 = 0x0209;
constexpr quint16 kBof4 = 0x0409;

// The two substream kinds accepted here, found in the second 16-bit field of a BOF record.
constexpr quint16 kGlobals = 0x0005;
constexpr quint16 kWorksheet = 0x0010;

// A view, not a copy: data points past the 4-byte header into the stream's own bytes, and size
// counts the data without that header.
struct Record
{
    quint16 type = 0;
    const char* data = nullptr;
    int size = 0;
};

// The records of a stream from a position; false at the end or where a record is cut short.
class Records
{
public:
    explicit Records(const QByteArray& stream, qsizetype at = 0) : m_stream(stream), m_at(at) {}

    bool next(Record* record)
    {
        // The header needs 4 bytes: a 16-bit type, then a 16-bit data size. A failed call leaves
        // both the position and the caller's record as they were.
        if (m_at < 0 || m_at + 4 > m_stream.size())
            return false;
        const char* p = m_stream.constData() + m_at;
        const int size = u16At(p + 2);
        // Checked before the record is handed out, so that data and size describe bytes the stream
        // really has. A header at 100 that states 20 bytes needs a stream of at least 124.
        if (m_at + 4 + size > m_stream.size())
            return false;
        *record = {u16At(p), p + 4, size};
        m_at += 4 + size;
        return true;
    }
    // The record that follows, without taking it.
    bool peek(Record* record) const
    {
        // The copy has its own position over the same stream, so advancing it leaves this reader
        // where it was.
        Records copy(m_stream, m_at);
        return copy.next(record);
    }

private:
    const QByteArray& m_stream;
    qsizetype m_at;
};

// A record with the CONTINUE records after it: the bytes in pieces, read across the joins.
// Where a string's characters cross into the next piece, that piece starts with a new flags
// byte that says again whether they are one or two bytes each.
class Pieces
{
public:
    void add(const Record& r) { m_parts.push_back(r); }

    // Moves on over finished and empty pieces and takes no flags byte there: a count or a flags
    // field simply runs on across a join. Only chars() expects the extra byte.
    bool u8(quint8* v)
    {
        while (m_part < m_parts.size() && m_at == m_parts[m_part].size) {
            ++m_part;
            m_at = 0;
        }
        if (m_part >= m_parts.size())
            return false;
        *v = quint8(m_parts[m_part].data[m_at++]);
        return true;
    }
    bool u16(quint16* v)
    {
        // Built from single bytes, low byte first, because a join may fall between them.
        quint8 a = 0, b = 0;
        if (!u8(&a) || !u8(&b))
            return false;
        *v = quint16(a | b << 8);
        return true;
    }
    bool u32(quint32* v)
    {
        quint16 a = 0, b = 0;
        if (!u16(&a) || !u16(&b))
            return false;
        *v = quint32(a) | quint32(b) << 16;
        return true;
    }
    bool skip(qint64 n)
    {
        // Stepping to the next piece waits until bytes are still owed. A skip that ends exactly at
        // a join therefore rests there, and the following u8() crosses it.
        while (n > 0) {
            if (m_part >= m_parts.size())
                return false;
            const qint64 here = std::min<qint64>(n, m_parts[m_part].size - m_at);
            m_at += int(here);
            n -= here;
            if (m_at == m_parts[m_part].size && n > 0) {
                ++m_part;
                m_at = 0;
            }
        }
        return true;
    }
    bool chars(int count, bool wide, QString* out)
    {
        // Appends to out and may change the width midway: 10 characters can be 4 of one byte in
        // this piece and 6 of two bytes in the next. A false return can leave part of the text in
        // out.
        out->reserve(count);
        while (count > 0) {
            if (m_part >= m_parts.size())
                return false;
            // Also true when the string's header ended exactly with the piece: the characters then
            // start in the next one, behind its flags byte. With a count of 0 the loop is not
            // entered and no such byte is taken.
            if (m_at == m_parts[m_part].size) {
                if (++m_part >= m_parts.size())
                    return false;
                m_at = 0;
                quint8 flags = 0;
                if (!u8(&flags))
                    return false;
                wide = flags & 1;
                continue;
            }
            const Record& r = m_parts[m_part];
            const int width = wide ? 2 : 1;
            // Whole characters only: 7 bytes left at two bytes each give 3, and the odd byte makes
            // the next round fail.
            const int here = std::min(count, (r.size - m_at) / width);
            if (here == 0)
                return false; // half a character at the end of a record
            const char* p = r.data + m_at;
            for (int i = 0; i < here; ++i)
                out->append(wide ? QChar(u16At(p + 2 * i)) : QChar(uchar(p[i])));
            m_at += here * width;
            count -= here;
        }
        return true;
    }

private:
    std::vector<Record> m_parts;
    // The read position: a piece and a byte within it. It may rest at the end of a piece until the
    // next read moves it on.
    size_t m_part = 0;
    int m_at = 0;
};

// Null for a code not in the list; the callers then leave the cell without a text, which makes it
// an unreadable cell instead of a guessed one.
const char* errorText(quint8 code)
{
    switch (code) {
    case 0x00:
        return "#NULL!";
    case 0x07:
        return "#DIV/0!";
    case 0x0F:
        return "#VALUE!";
    case 0x17:
        return "#REF!";
    case 0x1D:
        return "#NAME?";
    case 0x24:
        return "#NUM!";
    case 0x2A:
        return "#N/A";
    case 0x2B:
        return "#GETTING_DATA";
    default:
        return nullptr;
    }
}

// The kinds of the built-in number formats that show dates and times.
int builtinDateKind(int format)
{
    // The kinds are 1 for a date, 2 for a date with time, 3 for a time and 0 for neither, as in
    // dateKindOfFormat() and serialDateText().
    if (format >= 14 && format <= 17)
        return 1;
    if ((format >= 18 && format <= 21) || (format >= 45 && format <= 47))
        return 3;
    if (format == 22)
        return 2;
    return 0;
}

} // namespace

// Gives the name to ask QStringDecoder for, or an empty array for a page not known here. A name is
// no promise that this Qt can decode it; setCodePage() tests that.
QByteArray codePageDecoder(int page)
{
    switch (page) {
    case 367: // ASCII, which Windows-1252 holds
    case 1252:
    case 0x8001: // Windows-1252, as Excel writes it
        return "windows-1252";
    case 0x8000: // Mac Roman, as Excel writes it
    case 10000:
        return "macintosh";
    case 10006:
        return "x-mac-greek";
    case 10007:
        return "x-mac-cyrillic";
    case 10029:
        return "x-mac-centraleurroman";
    case 10081:
        return "x-mac-turkish";
    case 437:
    case 720:
    case 737:
    case 775:
    case 850:
    case 852:
    case 855:
    case 857:
    case 858:
    case 860:
    case 861:
    case 862:
    case 863:
    case 864:
    case 865:
    case 866:
    case 869:
        return "IBM" + QByteArray::number(page);
    // The Windows forms: "cp874" and "cp949" name other tables.
    case 874:
    case 932:
    case 936:
    case 949:
    case 950:
        return "windows-" + QByteArray::number(page);
    default:
        if (page >= 1250 && page <= 1258)
            return "windows-" + QByteArray::number(page);
        return {};
    }
}

namespace {

// An RK packs a number into 32 bits. Bit 1 set means a signed 30-bit integer in the upper bits,
// clear means the top 30 bits of a double; bit 0 set means divide by 100. For example 0xC0E7 is
// 49383: shifted right by 2 it is 12345, and with bit 0 set the value is 123.45.
double rkValue(quint32 rk)
{
    double value = 0;
    if (rk & 2) {
        value = double(qint32(rk) >> 2);
    } else {
        // The two flag bits are masked off and the low 32 bits of the double are zero, so
        // 0x3FF00000 gives 1.0. The copy through memcpy reinterprets the bits without breaking
        // aliasing rules.
        const quint64 bits = quint64(rk & 0xFFFFFFFCu) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    return (rk & 1) ? value / 100 : value;
}

// One reading of one workbook. What readGlobals() collects in the members is what readSheet()
// later looks up, so the two must run in that order.
class Book
{
public:
    Book(const QByteArray& stream, const SheetLimits& limits, const BiffCallbacks& callbacks)
        : m_stream(stream), m_limits(limits), m_callbacks(callbacks)
    {
    }

    BiffOutcome read()
    {
        Records records(m_stream);
        Record r;
        // The stream must open with the BOF of the globals; a stream that starts with a worksheet
        // is refused as NotXls.
        if (!records.next(&r) || r.type != kBof || r.size < 4 || u16At(r.data + 2) != kGlobals)
            return fail(BiffOutcome::NotXls);
        // Settled before any other record, since the layout of strings depends on m_biff8.
        const quint16 version = u16At(r.data);
        if (version == 0x0600)
            m_biff8 = true;
        else if (version != 0x0500)
            return fail(BiffOutcome::NotXls);
        if (auto stop = readGlobals(records))
            return *stop;
        QStringList names;
        for (const Sheet& s : m_sheets)
            names.append(s.name);
        int index = 0;
        // The names and the index cover worksheets only, in the order of their BOUNDSHEET records.
        // The shared string count goes along, so the caller can judge the size before any cell
        // arrives.
        if (!m_callbacks.chooseSheet(names, qint64(m_shared.size()), &index))
            return fail(BiffOutcome::Stopped);
        // Also the way out for a workbook without worksheets, where no index is in range.
        if (index < 0 || index >= int(m_sheets.size()))
            return fail(BiffOutcome::Stopped);
        return readSheet(m_sheets[size_t(index)].offset);
    }

private:
    struct Sheet
    {
        QString name;
        quint32 offset = 0;
    };

    // Builds every outcome, the successful one too: readSheet() ends with fail(BiffOutcome::Read).
    // The row, column and index stay 0 where they have no meaning.
    static BiffOutcome fail(BiffOutcome::Kind kind, int row = 0, int column = 0, qint64 index = 0)
    {
        return {kind, row, column, index};
    }

    // Each text decoded on its own, so that a broken sequence cannot run into the next.
    QString bytesText(const char* p, int n)
    {
        QStringDecoder decoder(m_codePage.constData());
        if (!decoder.isValid()) // the default, in a Qt without the Windows tables
            decoder = QStringDecoder(QStringDecoder::Latin1);
        return decoder.decode(QByteArrayView(p, n));
    }

    // The decoder for the code page a BIFF5 workbook names for its texts; false when there is
    // none (BIFF8 texts carry their own width and ignore it).
    bool setCodePage(int page)
    {
        if (m_biff8)
            return true;
        // m_codePage changes only once a decoder for the name is known to exist. On false,
        // readGlobals() gives up with the page number instead of decoding the texts with wrong
        // letters.
        const QByteArray name = codePageDecoder(page);
        if (name.isEmpty() || !QStringDecoder(name.constData()).isValid())
            return false;
        m_codePage = name;
        return true;
    }

    // A string with a 16-bit (or, `shortLength`, 8-bit) count within one record, from `at`.
    // `cutShort`: the characters the record holds when it ends before the count's.
    std::optional<QString> recordString(const Record& r, int at, bool shortLength,
                                        bool cutShort = false)
    {
        // Reads within the one record and does not follow CONTINUE. Each length is checked against
        // the record's size before the bytes are touched, and nullopt means they do not fit.
        const int lengthBytes = shortLength ? 1 : 2;
        if (at + lengthBytes > r.size)
            return std::nullopt;
        int count = shortLength ? uchar(r.data[at]) : u16At(r.data + at);
        at += lengthBytes;
        if (!m_biff8) {
            if (cutShort)
                count = std::min(count, r.size - at);
            if (at + count > r.size)
                return std::nullopt;
            return bytesText(r.data + at, count);
        }
        if (at + 1 > r.size)
            return std::nullopt;
        const quint8 flags = quint8(r.data[at++]);
        if (flags & 8)
            at += 2; // runs of rich text, after the characters
        if (flags & 4)
            at += 4; // phonetic text, after the runs
        // Bit 0 clear means one byte a character, which is the low half of a UTF-16 unit whose
        // high half is zero. That is why no code page is used here.
        const int width = (flags & 1) ? 2 : 1;
        // A count of 10 wide characters with 12 bytes left becomes 6. The lower bound of 0 matters
        // when the skipped fields already ran past the record; the check below then still refuses
        // it.
        if (cutShort)
            count = std::min(count, std::max(0, r.size - at) / width);
        if (at + count * width > r.size)
            return std::nullopt;
        QString text;
        text.reserve(count);
        for (int i = 0; i < count; ++i)
            text.append(width == 2 ? QChar(u16At(r.data + at + 2 * i))
                                   : QChar(uchar(r.data[at + i])));
        return text;
    }

    // A record with the CONTINUE records that follow it.
    Pieces withContinues(Records& records, const Record& first)
    {
        Pieces pieces;
        pieces.add(first);
        Record next;
        // Peeking first leaves the record after the last CONTINUE untaken, so that the caller's
        // loop still sees it.
        while (records.peek(&next) && next.type == kContinue) {
            records.next(&next);
            pieces.add(next);
        }
        return pieces;
    }

    // Nullopt means the globals were read up to their EOF and reading can go on; a value is the
    // outcome to stop with. A stream that ends before that EOF is NotXls.
    std::optional<BiffOutcome> readGlobals(Records& records)
    {
        Record r;
        for (;;) {
            if (!records.next(&r))
                return fail(BiffOutcome::NotXls);
            switch (r.type) {
            case kEof:
                return std::nullopt;
            // Stops at once, as the contents of the records after this one are encrypted.
            case kFilePass:
                return fail(BiffOutcome::Protected);
            case kCodePage:
                // Takes effect for the texts decoded after it; BIFF5 names and formats met earlier
                // were read with the default page. A record too short to hold a number is passed
                // over.
                if (r.size >= 2 && !setCodePage(u16At(r.data)))
                    return fail(BiffOutcome::UnknownCodePage, 0, 0, u16At(r.data));
                break;
            case kDateMode:
                if (r.size >= 2)
                    m_1904 = u16At(r.data) == 1;
                break;
            case kFormat: {
                if (r.size < 2)
                    return fail(BiffOutcome::NotXls);
                // Some writers cut a format's text short; it only says whether numbers show
                // dates, so what is there is read.
                auto text = recordString(r, 2, !m_biff8, true);
                // Reached with nullopt only when even the count or the leading fields are cut off,
                // since a short text itself is allowed.
                if (!text)
                    return fail(BiffOutcome::NotXls);
                // Just the kind of date is kept, not the text, so cells need no parsing of their
                // format later.
                m_formats.insert(u16At(r.data), dateKindOfFormat(*text));
                break;
            }
            case kXf:
                if (r.size < 4)
                    return fail(BiffOutcome::NotXls);
                // Cells name an XF by its position among these records, so each one is added in
                // order, even when its format is of no interest.
                m_xfFormats.push_back(u16At(r.data + 2));
                break;
            case kBoundSheet: {
                if (r.size < 6)
                    return fail(BiffOutcome::NotXls);
                // The data holds the sheet's stream offset in bytes 0 to 3 and its type in byte 5;
                // the name follows from byte 6 with an 8-bit count.
                auto name = recordString(r, 6, true);
                if (!name)
                    return fail(BiffOutcome::NotXls);
                // Worksheets only: chart, macro and module sheets hold no cells to read.
                if (uchar(r.data[5]) == 0)
                    m_sheets.push_back({*name, u32At(r.data)});
                break;
            }
            case kSst:
                if (m_biff8) {
                    Pieces pieces = withContinues(records, r);
                    if (auto stop = readShared(pieces))
                        return stop;
                }
                break;
            default:
                break;
            }
        }
    }

    // The shared strings, as many as the table holds whole. A cell that names one past them
    // is refused on its own.
    std::optional<BiffOutcome> readShared(Pieces& pieces)
    {
        // The first number, the count of uses, is read only to get past it; the second says how
        // many strings the table lists.
        quint32 total = 0, unique = 0;
        if (!pieces.u32(&total) || !pieces.u32(&unique))
            return std::nullopt;
        for (quint32 i = 0; i < unique; ++i) {
            quint16 count = 0;
            quint8 flags = 0;
            quint16 runs = 0;
            quint32 phonetic = 0;
            if (!pieces.u16(&count) || !pieces.u8(&flags))
                break;
            // The optional sizes stand before the characters, in this order, while the data they
            // measure comes after them.
            if ((flags & 8) && !pieces.u16(&runs))
                break;
            if ((flags & 4) && !pieces.u32(&phonetic))
                break;
            QString text;
            // Runs take 4 bytes each and phonetic data is counted in bytes. Both must be skipped
            // exactly, or the next string would start at the wrong place. A string that fails here
            // is not added, so the indexes of those before it stay right.
            if (!pieces.chars(count, flags & 1, &text) || !pieces.skip(qint64(runs) * 4) ||
                !pieces.skip(phonetic))
                break;
            // The cell limit also bounds this table: with a limit of 1000, the 1001st whole string
            // ends the reading.
            if (qint64(m_shared.size()) >= m_limits.maxCells)
                return fail(BiffOutcome::TooManyCells);
            m_shared.push_back(std::move(text));
        }
        return std::nullopt;
    }

    // A number as its text: a date where the cell's format shows one.
    std::optional<QString> numberCell(double value, int xf)
    {
        // Infinity and NaN have no text, and the callers turn nullopt into an unreadable cell.
        if (!std::isfinite(value))
            return std::nullopt;
        if (xf >= 0 && size_t(xf) < m_xfFormats.size()) {
            // A format defined in the workbook wins over the built-in meaning of the same number.
            // An XF index outside the list skips all this and gives a plain number.
            const int format = m_xfFormats[size_t(xf)];
            const int kind =
                m_formats.contains(format) ? m_formats.value(format) : builtinDateKind(format);
            // A value that cannot be a date, such as -5 in a date format, falls through and is
            // shown as a number instead of failing the cell.
            if (kind != 0)
                if (auto date = serialDateText(value, m_1904, kind))
                    return date;
        }
        return numberText(value);
    }

    // Empty texts count as handled without reaching the callback, so false means just one thing:
    // the caller wants to stop.
    bool give(int row, int column, const QString& text)
    {
        return text.isEmpty() || m_callbacks.cell(row, column, text);
    }

    // Walks the records from the sheet's BOF to its matching EOF. Cells go to the callback as they
    // are met, so the caller may already hold some when a later record ends the reading with a
    // failure.
    BiffOutcome readSheet(quint32 offset)
    {
        if (offset >= quint32(m_stream.size()))
            return fail(BiffOutcome::NotXls);
        Records records(m_stream, qsizetype(offset));
        Record r;
        // The offset comes from the file, so the record it points at must prove to be a
        // worksheet's BOF before anything is read from there.
        if (!records.next(&r) || r.type != kBof || r.size < 4 || u16At(r.data + 2) != kWorksheet)
            return fail(BiffOutcome::NotXls);
        int depth = 0;            // substreams inside the sheet (charts on it)
        bool waitingText = false; // a formula whose text result comes in the next STRING
        int textRow = 0, textColumn = 0;
        for (;;) {
            if (!records.next(&r))
                return fail(BiffOutcome::NotXls); // the sheet ends without its EOF
            // Comes before the other tests so that each inner BOF is paired with its EOF.
            // Otherwise the EOF of an embedded chart would end the sheet early and lose the cells
            // after it.
            if (r.type == kBof || r.type == kBof2 || r.type == kBof3 || r.type == kBof4) {
                ++depth;
                continue;
            }
            if (r.type == kEof) {
                if (depth == 0) {
                    // A formula that promised a text which never came is an error, not an empty
                    // cell.
                    if (waitingText)
                        return fail(BiffOutcome::UnreadableCell, textRow, textColumn);
                    return fail(BiffOutcome::Read);
                }
                --depth;
                continue;
            }
            if (depth > 0)
                continue;
            // While a text is owed, just the records that may stand between a formula and its
            // STRING are passed over. Anything else, such as the next cell, means the text is
            // absent, and the outcome names the formula's cell.
            if (waitingText) {
                if (r.type == kString) {
                    waitingText = false;
                    Pieces pieces = withContinues(records, r);
                    QString text;
                    if (!formulaText(pieces, &text))
                        return fail(BiffOutcome::UnreadableCell, textRow, textColumn);
                    if (!give(textRow, textColumn, text))
                        return fail(BiffOutcome::Stopped);
                    continue;
                }
                if (r.type != kShrFmla && r.type != kArray && r.type != kTable &&
                    r.type != kContinue)
                    return fail(BiffOutcome::UnreadableCell, textRow, textColumn);
                continue;
            }
            if (auto stop = cellRecord(r, &waitingText, &textRow, &textColumn))
                return *stop;
        }
    }

    bool formulaText(Pieces& pieces, QString* text)
    {
        quint16 count = 0;
        if (!pieces.u16(&count))
            return false;
        // BIFF5 pieces have no flags byte at a join, so plain bytes are gathered through u8().
        // They are decoded together at the end, so that a two-byte character split by the join
        // comes out whole.
        if (!m_biff8) {
            QByteArray bytes;
            for (int i = 0; i < count; ++i) {
                quint8 b = 0;
                if (!pieces.u8(&b))
                    return false;
                bytes.append(char(b));
            }
            *text = bytesText(bytes.constData(), int(bytes.size()));
            return true;
        }
        quint8 flags = 0;
        return pieces.u8(&flags) && pieces.chars(count, flags & 1, text);
    }

    std::optional<BiffOutcome> cellRecord(const Record& record, bool* waitingText, int* textRow,
                                          int* textColumn)
    {
        Record r = record;
        // Maps the older ids to one, so that both switches below need a single formula case.
        if (r.type == kFormula3 || r.type == kFormula4)
            r.type = kFormula;
        // Sorts out the records that hold a single cell before the shared row, column and XF
        // fields are read. Other record types are not errors; they are ignored.
        switch (r.type) {
        case kNumber:
        case kRk:
        case kLabelSst:
        case kLabel:
        case kRString:
        case kBoolErr:
        case kFormula:
            break;
        case kMulRk:
            return mulRk(r);
        default:
            return std::nullopt;
        }
        if (r.size < 6)
            return fail(BiffOutcome::NotXls);
        const int row = u16At(r.data);
        const int column = u16At(r.data + 2);
        const int xf = u16At(r.data + 4);
        auto unreadable = [&] { return fail(BiffOutcome::UnreadableCell, row, column); };
        std::optional<QString> text;
        switch (r.type) {
        case kNumber:
            // 6 bytes of row, column and XF, then the 8 of the double. The smaller minimum of 10
            // for RK and LABELSST is the same 6 with a 4-byte value.
            if (r.size < 14)
                return unreadable();
            text = numberCell(f64At(r.data + 6), xf);
            break;
        case kRk:
            if (r.size < 10)
                return unreadable();
            text = numberCell(rkValue(u32At(r.data + 6)), xf);
            break;
        case kLabelSst: {
            if (r.size < 10 || !m_biff8)
                return unreadable();
            const quint32 index = u32At(r.data + 6);
            // The table may have been cut short, so the index is checked here, and the outcome
            // carries it along with the cell.
            if (index >= m_shared.size())
                return fail(BiffOutcome::MissingShared, row, column, qint64(index));
            text = m_shared[index];
            break;
        }
        case kLabel:
        case kRString:
            text = recordString(r, 6, false);
            break;
        case kBoolErr:
            if (r.size < 8)
                return unreadable();
            // Byte 7 says whether byte 6 is an error code or a truth value.
            if (r.data[7] == 0) {
                text = QString::fromLatin1(r.data[6] ? "TRUE" : "FALSE");
            } else if (const char* e = errorText(quint8(r.data[6]))) {
                text = QString::fromLatin1(e);
            }
            break;
        case kFormula:
            if (r.size < 20)
                return unreadable();
            // The 8 result bytes are a double unless the top two are 0xFFFF. As a double that
            // pattern would be a NaN, so no finite result is mistaken for a marker. Byte 6 then
            // tells the kind of result and byte 8 holds a truth value or error code.
            if (u16At(r.data + 12) != 0xFFFF) {
                text = numberCell(f64At(r.data + 6), xf);
                break;
            }
            switch (uchar(r.data[6])) {
            case 0: // a text, in the STRING record after this one
                *waitingText = true;
                *textRow = row;
                *textColumn = column;
                return std::nullopt;
            case 1:
                text = QString::fromLatin1(r.data[8] ? "TRUE" : "FALSE");
                break;
            case 2:
                if (const char* e = errorText(quint8(r.data[8])))
                    text = QString::fromLatin1(e);
                break;
            case 3:
                // Set but empty, unlike nullopt: it passes the check below as a valid result, and
                // give() then drops it.
                text = QString(); // an empty text
                break;
            default:
                break;
            }
            break;
        default:
            break;
        }
        // The common end for whatever could not be read: a string that does not fit, a number that
        // is not finite, an unknown error code or kind of result.
        if (!text)
            return unreadable();
        if (!give(row, column, *text))
            return fail(BiffOutcome::Stopped);
        return std::nullopt;
    }

    // Several RK cells side by side in one row: row, first column, then 6 bytes per cell (XF and
    // RK value), then the last column.
    std::optional<BiffOutcome> mulRk(const Record& r)
    {
        if (r.size < 4)
            return fail(BiffOutcome::NotXls);
        const int row = u16At(r.data);
        const int first = u16At(r.data + 2);
        // The fixed fields take 2 + 2 + 2 bytes. Three cells make 24 bytes, and (24 - 6) / 6 gives
        // 3 again; a remainder means a cell is cut.
        if (r.size < 6 || (r.size - 6) % 6 != 0)
            return fail(BiffOutcome::UnreadableCell, row, first);
        const int count = (r.size - 6) / 6;
        const int last = u16At(r.data + r.size - 2);
        // The column range must agree with the size: columns 2 to 4 need exactly 3 cells.
        // Otherwise values could land in the wrong columns.
        if (last - first + 1 != count)
            return fail(BiffOutcome::UnreadableCell, row, first);
        for (int i = 0; i < count; ++i) {
            const char* p = r.data + 4 + 6 * i;
            const auto text = numberCell(rkValue(u32At(p + 2)), u16At(p));
            if (!text)
                return fail(BiffOutcome::UnreadableCell, row, first + i);
            if (!give(row, first + i, *text))
                return fail(BiffOutcome::Stopped);
        }
        return std::nullopt;
    }

    // The three references are not owned and must outlive the Book; readBiff() keeps it only for
    // the length of its own call.
    const QByteArray& m_stream;
    const SheetLimits& m_limits;
    const BiffCallbacks& m_callbacks;
    bool m_biff8 = false;
    bool m_1904 = false;
    QByteArray m_codePage = "windows-1252"; // the texts of BIFF5 and older
    QHash<int, int> m_formats;              // a number format's number: its kind of date
    std::vector<int> m_xfFormats;           // a cell format's number format
    std::vector<QString> m_shared;
    std::vector<Sheet> m_sheets;
};

} // namespace

// Turns a day count with a fraction into ISO text, by kind: 1 date, 2 date and time, 3 time.
// Nullopt means that the number has no such text, and numberCell() then shows it as a number.
std::optional<QString> serialDateText(double serial, bool system1904, int kind)
{
    // The upper bound is the day after 31 December 9999 in the 1900 system.
    if (!std::isfinite(serial) || serial < 0 || serial >= 2958466)
        return std::nullopt;
    qint64 days = qint64(std::floor(serial));
    qint64 seconds = std::llround((serial - double(days)) * 86400.0);
    // Rounding can fill up the day: 1.999999 leaves 86399.91 seconds, which round to 86400.
    // Without the carry the time would read 24:00:00; with it, it is 00:00:00 of day 2.
    if (seconds >= 86400) {
        ++days;
        seconds -= 86400;
    }
    const QString time = QStringLiteral("%1:%2:%3")
                             .arg(seconds / 3600, 2, 10, QLatin1Char('0'))
                             .arg(seconds / 60 % 60, 2, 10, QLatin1Char('0'))
                             .arg(seconds % 60, 2, 10, QLatin1Char('0'));
    // Returns before the date is worked out, because a pure time needs none: 0.5 gives 12:00:00,
    // although day 0 has no date in the 1900 system.
    if (kind == 3)
        return time;
    QDate date;
    if (system1904) {
        date = QDate(1904, 1, 1).addDays(days);
    } else {
        // The 1900 system counts a 29 February 1900 that never was.
        if (days == 0 || days == 60)
            return std::nullopt;
        // The base moves back a day after the false leap day: 59 is 28 February 1900 and 61 is 1
        // March 1900.
        date = days < 60 ? QDate(1899, 12, 31).addDays(days) : QDate(1899, 12, 30).addDays(days);
    }
    const QString text = date.toString(Qt::ISODate);
    return kind == 2 ? text + QLatin1Char(' ') + time : text;
}

// Scans a number format for date and time letters, leaving out what is only shown as text.
// "dd/mm/yyyy hh:mm" gives 2, "mmm" gives 1, "mm:ss" gives 3 and "0.00" gives 0.
int dateKindOfFormat(const QString& format)
{
    bool date = false, time = false, month = false;
    bool quoted = false;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format.at(i).toLower();
        // Letters between quotes are shown as they are, so the d in "day" must not make a number a
        // date.
        if (quoted) {
            quoted = c != u'"';
            continue;
        }
        if (c == u'"') {
            quoted = true;
        } else if (c == u'\\' || c == u'_' || c == u'*') {
            ++i; // the next character is shown as it is (or is padding)
        } else if (c == u'[') {
            // [Red], [$-409], [<100]: not date parts; [h], [mm], [ss]: elapsed time.
            const qsizetype end = format.indexOf(u']', i);
            // Without a closing bracket the scan ends, and what was found so far decides.
            if (end < 0)
                break;
            const QString inside = format.mid(i + 1, end - i - 1).toLower();
            if (!inside.isEmpty() && inside.count(inside.at(0)) == inside.size() &&
                (inside.at(0) == u'h' || inside.at(0) == u'm' || inside.at(0) == u's'))
                time = true;
            // Jumps to the closing bracket, so that the letters of a colour or locale are not
            // taken for date parts; the d in [Red] would otherwise count as a day.
            i = end;
        } else if (c == u'd' || c == u'y') {
            date = true;
        } else if (c == u'h' || c == u's') {
            time = true;
        } else if (c == u'm') {
            // Kept apart, as m may be months or minutes; that is known only after the whole
            // section has been seen.
            month = true;
        } else if (c == u';') {
            break; // the first section decides
        }
    }
    if (month && !time)
        date = true; // "mm" beside hours or seconds is minutes
    if (date)
        return time ? 2 : 1;
    return time ? 3 : 0;
}

// The one entry to the reader. The outcome is returned by value, and the texts reach the caller
// solely through the callbacks during this call.
BiffOutcome readBiff(const QByteArray& stream, const SheetLimits& limits,
                     const BiffCallbacks& callbacks)
{
    return Book(stream, limits, callbacks).read();
}

} // namespace markora::sheets::detail
