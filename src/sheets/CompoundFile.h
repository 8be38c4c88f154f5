#pragma once

// The container of Excel 97-2003 workbooks: a file of fixed-size sectors holding streams,
// found through the sector allocation table (and its extension sectors), the small-stream
// table over the root's mini stream, and the directory. Every index, chain and size is
// checked against the file; a chain that runs in a cycle, leaves the file or stops short
// makes the stream unreadable (the mini stream may end with the file: a stream in it that
// needs bytes past that end is unreadable). Not for use outside src/sheets.

#include <QByteArray>
#include <QString>

#include <optional>
#include <vector>

namespace markora::sheets::detail {

class CompoundFile
{
public:
    // Parses the header, the allocation tables and the directory of `file`. Nothing when
    // the bytes are not such a container or its tables are damaged.
    static std::optional<CompoundFile> open(QByteArray file);

    // Whether the root storage holds a stream of that name (names compare without regard
    // to case, as the container's own rule says).
    bool hasStream(const QString& name) const;
    // The whole stream of that name in the root storage; nothing when it is not there or its
    // sectors cannot all be read.
    std::optional<QByteArray> stream(const QString& name) const;

private:
    struct Entry
    {
        QString name;
        int type = 0;
        quint32 start = 0;
        quint64 size = 0;
    };

    CompoundFile() = default;
    const Entry* rootChild(const QString& name) const;
    // `toFileEnd`: a file that ends inside the chain gives the bytes up to its end.
    std::optional<QByteArray> readChain(quint32 start, quint64 size, bool toFileEnd = false) const;
    std::optional<QByteArray> readMiniChain(quint32 start, quint64 size) const;
    const char* sector(quint32 index) const;
    qint64 sectorBytes(quint32 index) const;

    QByteArray m_file;
    int m_sectorShift = 9;
    int m_miniShift = 6;
    quint32 m_miniCutoff = 4096;
    std::vector<quint32> m_fat;
    std::vector<quint32> m_miniFat;
    std::vector<Entry> m_entries;
    std::vector<int> m_rootChildren; // indexes into m_entries
    QByteArray m_miniStream;
};

} // namespace markora::sheets::detail
