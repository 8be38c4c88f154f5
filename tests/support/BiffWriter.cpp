#include "support/BiffWriter.h"

#include <QtEndian>

#include <cstring>
#include <vector>

namespace markora::test::biff {

QByteArray u8(int v)
{
    return QByteArray(1, char(v & 0xFF));
}

QByteArray u16(int v)
{
    return u8(v) + u8(v >> 8);
}

QByteArray u32(quint32 v)
{
    return u16(int(v & 0xFFFF)) + u16(int(v >> 16));
}

QByteArray f64(double v)
{
    quint64 bits = 0;
    std::memcpy(&bits, &v, sizeof bits);
    return u32(quint32(bits)) + u32(quint32(bits >> 32));
}

QByteArray record(int type, const QByteArray& data)
{
    return u16(type) + u16(int(data.size())) + data;
}

namespace {

bool needsWide(const QString& text)
{
    for (const QChar c : text)
        if (c.unicode() > 0xFF)
            return true;
    return false;
}

QByteArray cellHead(int row, int column, int xf)
{
    return u16(row) + u16(column) + u16(xf);
}

// A formula's value, options and a small parsed expression (the number 1).
QByteArray formula(int row, int column, int xf, const QByteArray& value)
{
    return record(0x0006,
                  cellHead(row, column, xf) + value + u16(0) + u32(0) + u16(3) + u8(0x1E) + u16(1));
}

QByteArray specialResult(int kind, int value)
{
    return u8(kind) + u8(0) + u8(value) + u8(0) + u16(0) + u16(0xFFFF);
}

} // namespace

QByteArray chars(const QString& text, bool wide)
{
    QByteArray out;
    for (const QChar c : text)
        out += wide ? u16(c.unicode()) : u8(c.unicode());
    return out;
}

QByteArray string16(const QString& text)
{
    const bool wide = needsWide(text);
    return u16(int(text.size())) + u8(wide ? 1 : 0) + chars(text, wide);
}

QByteArray number(int row, int column, double value, int xf)
{
    return record(0x0203, cellHead(row, column, xf) + f64(value));
}

QByteArray rk(int row, int column, quint32 rk, int xf)
{
    return record(0x027E, cellHead(row, column, xf) + u32(rk));
}

QByteArray mulRk(int row, int first, const QList<quint32>& rks, int xf)
{
    QByteArray data = u16(row) + u16(first);
    for (const quint32 v : rks)
        data += u16(xf) + u32(v);
    return record(0x00BD, data + u16(first + int(rks.size()) - 1));
}

QByteArray labelSst(int row, int column, quint32 index, int xf)
{
    return record(0x00FD, cellHead(row, column, xf) + u32(index));
}

QByteArray label(int row, int column, const QString& text)
{
    return record(0x0204, cellHead(row, column, 0) + string16(text));
}

QByteArray boolErr(int row, int column, int value, bool error)
{
    return record(0x0205, cellHead(row, column, 0) + u8(value) + u8(error ? 1 : 0));
}

QByteArray blank(int row, int column)
{
    return record(0x0201, cellHead(row, column, 0));
}

QByteArray formulaNumber(int row, int column, double value, int xf)
{
    return formula(row, column, xf, f64(value));
}

QByteArray formulaText(int row, int column)
{
    return formula(row, column, 0, specialResult(0, 0));
}

QByteArray formulaBool(int row, int column, bool value)
{
    return formula(row, column, 0, specialResult(1, value ? 1 : 0));
}

QByteArray formulaError(int row, int column, int code)
{
    return formula(row, column, 0, specialResult(2, code));
}

QByteArray formulaEmpty(int row, int column)
{
    return formula(row, column, 0, specialResult(3, 0));
}

QByteArray stringRecord(const QString& text)
{
    return record(0x0207, string16(text));
}

QByteArray sst(const QStringList& strings, int recordData, bool rich)
{
    std::vector<QByteArray> records{u32(quint32(strings.size())) + u32(quint32(strings.size()))};
    auto space = [&] { return recordData - int(records.back().size()); };
    // Bytes that may cross into the next record without a flags byte.
    auto putPlain = [&](QByteArray bytes) {
        while (!bytes.isEmpty()) {
            if (space() == 0)
                records.emplace_back();
            const int n = std::min(space(), int(bytes.size()));
            records.back() += bytes.first(n);
            bytes.remove(0, n);
        }
    };
    for (const QString& text : strings) {
        const int headerSize = 3 + (rich ? 6 : 0);
        if (space() < headerSize)
            records.emplace_back();
        // Each piece of the characters is one or two bytes a character as it needs.
        qsizetype at = 0;
        bool first = true;
        while (first || at < text.size()) {
            const int room = space() - (first ? headerSize : 1);
            const QString narrow = text.mid(at, std::max(room, 0));
            const bool wide = needsWide(narrow);
            const QString piece = wide ? text.mid(at, std::max(room, 0) / 2) : narrow;
            if (first) {
                const int flags = (wide ? 1 : 0) | (rich ? 0x0C : 0);
                records.back() += u16(int(text.size())) + u8(flags);
                if (rich)
                    records.back() += u16(2) + u32(4);
                first = false;
            } else {
                records.back() += u8(wide ? 1 : 0);
            }
            records.back() += chars(piece, wide);
            at += piece.size();
            if (at < text.size())
                records.emplace_back();
        }
        if (rich) {
            // A formatting run is never split; the phonetic data may be.
            for (const QByteArray& run : {u16(0) + u16(1), u16(1) + u16(2)}) {
                if (space() < 4)
                    records.emplace_back();
                records.back() += run;
            }
            putPlain(QByteArray(4, '\x07'));
        }
    }
    QByteArray out = record(0x00FC, records.front());
    for (size_t i = 1; i < records.size(); ++i)
        out += record(0x003C, records[i]);
    return out;
}

QByteArray xf(int format)
{
    return record(0x00E0, u16(0) + u16(format) + QByteArray(16, '\0'));
}

QByteArray format(int index, const QString& text)
{
    return record(0x041E, u16(index) + string16(text));
}

QByteArray workbookStream(const QByteArray& globals, const QList<SheetRecords>& sheets, int version)
{
    const bool biff8 = version == 0x0600;
    auto bof = [&](int type) {
        return record(0x0809, u16(version) + u16(type) +
                                  (biff8 ? QByteArray(12, '\0') : QByteArray(4, '\0')));
    };
    auto boundSheet = [&](quint32 offset, const QString& name) {
        const QByteArray nameBytes = biff8 ? u8(int(name.size())) + u8(0) + chars(name, false)
                                           : u8(int(name.size())) + chars(name, false);
        return record(0x0085, u32(offset) + u8(0) + u8(0) + nameBytes);
    };
    qsizetype globalsSize = bof(0x0005).size() + globals.size() + 4;
    for (const SheetRecords& s : sheets)
        globalsSize += boundSheet(0, s.name).size();
    QByteArray out = bof(0x0005) + globals;
    quint32 offset = quint32(globalsSize);
    QByteArray bodies;
    for (const SheetRecords& s : sheets) {
        out += boundSheet(offset + quint32(bodies.size()), s.name);
        bodies += bof(0x0010) + s.records + record(0x000A, {});
    }
    return out + record(0x000A, {}) + bodies;
}

QByteArray compoundFile(const QList<std::pair<QString, QByteArray>>& streams,
                        const CompoundOptions& options)
{
    constexpr int kSector = 512;
    constexpr int kMini = 64;
    constexpr quint32 kEnd = 0xFFFFFFFE, kFree = 0xFFFFFFFF, kFatSect = 0xFFFFFFFD;
    auto sectorsFor = [](qsizetype bytes, int size) { return int((bytes + size - 1) / size); };

    // The small streams end to end in the mini stream, with their chains.
    QByteArray mini;
    std::vector<quint32> miniFat;
    std::vector<quint32> starts(size_t(streams.size()), kEnd);
    for (qsizetype i = 0; i < streams.size(); ++i) {
        const QByteArray& data = streams[i].second;
        if (data.size() >= 4096 || data.isEmpty())
            continue;
        starts[size_t(i)] = quint32(miniFat.size());
        const int n = sectorsFor(data.size(), kMini);
        for (int k = 0; k < n; ++k)
            miniFat.push_back(k + 1 < n ? quint32(miniFat.size() + 1) : kEnd);
        QByteArray padded = data;
        padded.append(QByteArray(n * kMini - data.size(), '\0'));
        mini += padded;
    }
    const int dirSectors = sectorsFor((streams.size() + 1) * 128, kSector);
    const int miniFatSectors = sectorsFor(qsizetype(miniFat.size()) * 4, kSector);
    const int miniSectors = sectorsFor(mini.size(), kSector);
    int bigSectors = 0;
    for (const auto& s : streams)
        if (s.second.size() >= 4096)
            bigSectors += sectorsFor(s.second.size(), kSector);
    const int content = dirSectors + miniFatSectors + miniSectors + bigSectors;
    int fatSectors = 1;
    while (fatSectors * (kSector / 4) < content + fatSectors)
        ++fatSectors;

    std::vector<quint32> fat(size_t(fatSectors) * (kSector / 4), kFree);
    QByteArray body;
    quint32 next = 0;
    auto chain = [&](int count, quint32 type = 0) {
        const quint32 first = next;
        for (int k = 0; k < count; ++k, ++next)
            fat[next] = type ? type : (k + 1 < count ? next + 1 : kEnd);
        return count ? first : kEnd;
    };
    chain(fatSectors, kFatSect);
    const quint32 dirStart = chain(dirSectors);
    const quint32 miniFatStart = chain(miniFatSectors);
    const quint32 miniStart = chain(miniSectors);
    bool cycled = false;
    QByteArray bigData;
    for (qsizetype i = 0; i < streams.size(); ++i) {
        const QByteArray& data = streams[i].second;
        if (data.size() < 4096)
            continue;
        const int n = sectorsFor(data.size(), kSector);
        starts[size_t(i)] = chain(n);
        if (options.chainCycle && !cycled && n > 2) {
            fat[starts[size_t(i)] + 1] = starts[size_t(i)];
            cycled = true;
        }
        QByteArray padded = data;
        padded.append(QByteArray(n * kSector - data.size(), '\0'));
        bigData += padded;
    }

    QByteArray dir;
    auto entry = [&](const QString& name, int type, quint32 right, quint32 child, quint32 start,
                     quint32 size) {
        QByteArray e = chars(name, true);
        e.append(QByteArray(64 - e.size(), '\0'));
        e += u16(int(name.size() + 1) * 2) + u8(type) + u8(1) + u32(kFree) + u32(right) +
             u32(child) + QByteArray(16 + 4 + 16, '\0') + u32(start) + u32(size) + u32(0);
        dir += e;
    };
    entry(QStringLiteral("Root Entry"), 5, kFree, streams.isEmpty() ? kFree : 1,
          mini.isEmpty() ? kEnd : miniStart, quint32(mini.size()));
    for (qsizetype i = 0; i < streams.size(); ++i)
        entry(streams[i].first, 2, i + 1 < streams.size() ? quint32(i + 2) : kFree, kFree,
              starts[size_t(i)], quint32(streams[i].second.size()));
    dir.append(QByteArray(dirSectors * kSector - dir.size(), '\0'));

    QByteArray miniFatBytes;
    for (const quint32 v : miniFat)
        miniFatBytes += u32(v);
    miniFatBytes.append(QByteArray(miniFatSectors * kSector - miniFatBytes.size(), '\xFF'));
    mini.append(QByteArray(miniSectors * kSector - mini.size(), '\0'));

    QByteArray header = QByteArray("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + QByteArray(16, '\0') +
                        u16(0x3E) + u16(3) + u16(0xFFFE) + u16(9) + u16(6) + QByteArray(6, '\0') +
                        u32(0) + u32(quint32(fatSectors)) + u32(dirStart) + u32(0) + u32(4096) +
                        u32(miniFatSectors ? miniFatStart : kEnd) + u32(quint32(miniFatSectors)) +
                        u32(kEnd) + u32(0);
    for (int i = 0; i < 109; ++i)
        header += u32(i < fatSectors ? quint32(i) : kFree);
    QByteArray fatBytes;
    for (const quint32 v : fat)
        fatBytes += u32(v);
    return header + fatBytes + dir + miniFatBytes + mini + bigData;
}

QByteArray xlsFile(const QByteArray& cells, const QByteArray& globals, const QString& sheetName)
{
    // The cell formats: 0 general, 1 a built-in date, 2 a date of the workbook's own format,
    // 3 a time, 4 a date and time, 5 a number format that only looks like one.
    const QByteArray formats = format(164, QStringLiteral("dd/mm/yyyy")) +
                               format(165, QStringLiteral("h:mm")) +
                               format(166, QStringLiteral("yyyy-mm-dd hh:mm:ss")) +
                               format(167, QStringLiteral("0.00\" hari\";[Red]-0.00"));
    const QByteArray xfs = xf(0) + xf(14) + xf(164) + xf(165) + xf(166) + xf(167);
    const QByteArray stream =
        workbookStream(record(0x0042, u16(1200)) + formats + xfs + globals, {{sheetName, cells}});
    return compoundFile({{QStringLiteral("Workbook"), stream}});
}

} // namespace markora::test::biff
