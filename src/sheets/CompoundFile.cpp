#include "sheets/CompoundFile.h"

#include "sheets/LittleEndian.h"

#include <algorithm>
#include <cstring>

namespace markora::sheets::detail {

namespace {

constexpr quint32 kEndOfChain = 0xFFFFFFFE;
constexpr quint32 kFreeSector = 0xFFFFFFFF;
constexpr quint32 kNoStream = 0xFFFFFFFF;
constexpr int kEntryBytes = 128;
constexpr int kHeaderFatEntries = 109;
constexpr int kTypeStream = 2;
constexpr int kTypeRoot = 5;

const QByteArray kMagic("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

} // namespace

const char* CompoundFile::sector(quint32 index) const
{
    const qint64 at = (qint64(index) + 1) << m_sectorShift;
    if (at >= m_file.size())
        return nullptr;
    return m_file.constData() + at;
}

// A last sector may end with the file instead of filling its size.
qint64 CompoundFile::sectorBytes(quint32 index) const
{
    const qint64 at = (qint64(index) + 1) << m_sectorShift;
    return std::min<qint64>(qint64(1) << m_sectorShift, m_file.size() - at);
}

std::optional<QByteArray> CompoundFile::readChain(quint32 start, quint64 size, bool toFileEnd) const
{
    QByteArray out;
    if (size == 0)
        return out;
    if (size > quint64(m_file.size()))
        return std::nullopt;
    out.reserve(qsizetype(size));
    std::vector<bool> seen(m_fat.size());
    quint32 at = start;
    while (quint64(out.size()) < size) {
        if (at >= m_fat.size() || seen[at])
            return std::nullopt; // past the table, a free or end marker, or a cycle
        seen[at] = true;
        const char* bytes = sector(at);
        if (!bytes)
            return toFileEnd ? std::optional(out) : std::nullopt;
        const qint64 want = std::min<qint64>(sectorBytes(at), qint64(size) - out.size());
        out.append(bytes, qsizetype(want));
        if (want < (qint64(1) << m_sectorShift) && quint64(out.size()) < size)
            return toFileEnd ? std::optional(out) : std::nullopt; // the file ends inside it
        at = m_fat[at];
    }
    return out;
}

std::optional<QByteArray> CompoundFile::readMiniChain(quint32 start, quint64 size) const
{
    QByteArray out;
    if (size == 0)
        return out;
    const qint64 miniSize = qint64(1) << m_miniShift;
    std::vector<bool> seen(m_miniFat.size());
    quint32 at = start;
    while (quint64(out.size()) < size) {
        if (at >= m_miniFat.size() || seen[at])
            return std::nullopt;
        seen[at] = true;
        const qint64 offset = qint64(at) * miniSize;
        const qint64 want = std::min<qint64>(miniSize, qint64(size) - out.size());
        if (offset + want > m_miniStream.size())
            return std::nullopt;
        out.append(m_miniStream.constData() + offset, qsizetype(want));
        at = m_miniFat[at];
    }
    return out;
}

std::optional<CompoundFile> CompoundFile::open(QByteArray file)
{
    if (file.size() < 512 || !file.startsWith(kMagic))
        return std::nullopt;
    CompoundFile cf;
    cf.m_file = std::move(file);
    const char* h = cf.m_file.constData();
    const int major = u16At(h + 26);
    const int shift = u16At(h + 30);
    const int miniShift = u16At(h + 32);
    if (u16At(h + 28) != 0xFFFE || !((major == 3 && shift == 9) || (major == 4 && shift == 12)) ||
        miniShift != 6)
        return std::nullopt;
    cf.m_sectorShift = shift;
    cf.m_miniShift = miniShift;
    cf.m_miniCutoff = u32At(h + 56);
    const qint64 sectorSize = qint64(1) << shift;
    const quint32 perSector = quint32(sectorSize / 4);
    // No table can name more sectors than the file holds.
    const quint64 sectorsInFile = quint64((cf.m_file.size() + sectorSize - 1) / sectorSize);
    const quint32 fatSectors = u32At(h + 44);
    if (fatSectors > sectorsInFile)
        return std::nullopt;

    // The sectors of the allocation table: 109 in the header, the rest in a chain of
    // extension sectors, each ending with the next one's number.
    std::vector<quint32> fatIndexes;
    fatIndexes.reserve(fatSectors);
    for (int i = 0; i < kHeaderFatEntries && fatIndexes.size() < fatSectors; ++i)
        fatIndexes.push_back(u32At(h + 76 + 4 * i));
    quint32 difat = u32At(h + 68);
    quint64 difatRead = 0;
    while (fatIndexes.size() < fatSectors) {
        if (difat == kEndOfChain || difat == kFreeSector || ++difatRead > sectorsInFile)
            return std::nullopt; // short, or a cycle
        const char* s = cf.sector(difat);
        if (!s || cf.sectorBytes(difat) < sectorSize)
            return std::nullopt;
        for (quint32 i = 0; i + 1 < perSector && fatIndexes.size() < fatSectors; ++i)
            fatIndexes.push_back(u32At(s + 4 * i));
        difat = u32At(s + 4 * (perSector - 1));
    }
    cf.m_fat.reserve(size_t(fatSectors) * perSector);
    for (const quint32 index : fatIndexes) {
        const char* s = cf.sector(index);
        if (!s)
            return std::nullopt;
        const qint64 bytes = cf.sectorBytes(index);
        for (quint32 i = 0; i < perSector; ++i)
            cf.m_fat.push_back(qint64(i) * 4 + 4 <= bytes ? u32At(s + 4 * i) : kFreeSector);
    }

    // The directory: 128-byte entries in a chain of sectors.
    quint32 at = u32At(h + 48);
    std::vector<bool> seen(cf.m_fat.size());
    QByteArray directory;
    while (at != kEndOfChain) {
        if (at >= cf.m_fat.size() || seen[at] || !cf.sector(at) || cf.sectorBytes(at) < sectorSize)
            return std::nullopt;
        seen[at] = true;
        directory.append(cf.sector(at), qsizetype(sectorSize));
        at = cf.m_fat[at];
    }
    const qsizetype entryCount = directory.size() / kEntryBytes;
    if (entryCount == 0)
        return std::nullopt;
    cf.m_entries.resize(size_t(entryCount));
    const auto count = static_cast<size_t>(entryCount);
    std::vector<quint32> left(count), right(count), child(count);
    for (qsizetype i = 0; i < entryCount; ++i) {
        const char* e = directory.constData() + i * kEntryBytes;
        Entry& entry = cf.m_entries[size_t(i)];
        const int nameBytes = std::min<int>(u16At(e + 64), 64);
        const int units = std::max(0, nameBytes / 2 - 1); // without the closing zero
        for (int u = 0; u < units; ++u)
            entry.name.append(QChar(u16At(e + 2 * u)));
        entry.type = uchar(e[66]);
        left[size_t(i)] = u32At(e + 68);
        right[size_t(i)] = u32At(e + 72);
        child[size_t(i)] = u32At(e + 76);
        entry.start = u32At(e + 116);
        entry.size = major == 3 ? quint64(u32At(e + 120))
                                : (quint64(u32At(e + 120)) | quint64(u32At(e + 124)) << 32);
    }
    if (cf.m_entries[0].type != kTypeRoot)
        return std::nullopt;

    // The root's children: the tree under its child, walked by both siblings, each entry
    // visited once.
    std::vector<bool> visited(count);
    std::vector<quint32> pending{child[0]};
    while (!pending.empty()) {
        const quint32 i = pending.back();
        pending.pop_back();
        if (i == kNoStream)
            continue;
        if (i >= quint32(entryCount) || i == 0 || visited[i])
            return std::nullopt;
        visited[i] = true;
        cf.m_rootChildren.push_back(int(i));
        pending.push_back(left[i]);
        pending.push_back(right[i]);
    }

    // The small-stream table and the mini stream it indexes, kept by the root entry.
    quint32 miniAt = u32At(h + 60);
    std::vector<bool> miniSeen(cf.m_fat.size());
    while (miniAt != kEndOfChain && miniAt != kFreeSector) {
        if (miniAt >= cf.m_fat.size() || miniSeen[miniAt] || !cf.sector(miniAt))
            return std::nullopt;
        miniSeen[miniAt] = true;
        const char* s = cf.sector(miniAt);
        const qint64 bytes = cf.sectorBytes(miniAt);
        for (qint64 i = 0; i + 4 <= bytes; i += 4)
            cf.m_miniFat.push_back(u32At(s + i));
        miniAt = cf.m_fat[miniAt];
    }
    const Entry& root = cf.m_entries[0];
    if (!cf.m_miniFat.empty() && root.size > 0) {
        // Writers leave junk in the root's size at times: the mini stream never needs more
        // than the small-stream table can index. Some leave out the padding at the end of
        // the file, inside the mini stream's last sector: what is there is kept, and a
        // stream that needs more than that is refused when it is read.
        const quint64 most = quint64(cf.m_miniFat.size()) << miniShift;
        auto mini = cf.readChain(root.start, std::min(root.size, most), true);
        if (!mini)
            return std::nullopt;
        cf.m_miniStream = std::move(*mini);
    }
    return cf;
}

const CompoundFile::Entry* CompoundFile::rootChild(const QString& name) const
{
    for (const int i : m_rootChildren) {
        const Entry& e = m_entries[size_t(i)];
        if (e.type == kTypeStream && e.name.compare(name, Qt::CaseInsensitive) == 0)
            return &e;
    }
    return nullptr;
}

bool CompoundFile::hasStream(const QString& name) const
{
    return rootChild(name) != nullptr;
}

std::optional<QByteArray> CompoundFile::stream(const QString& name) const
{
    const Entry* e = rootChild(name);
    if (!e)
        return std::nullopt;
    if (e->size < m_miniCutoff)
        return readMiniChain(e->start, e->size);
    return readChain(e->start, e->size);
}

} // namespace markora::sheets::detail
