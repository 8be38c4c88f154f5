// Excel 97-2003 workbooks (.xls): the container (CompoundFile), its Workbook or Book stream
// and the records in it (BiffReader), read in a child process of its own. The child sends
// the sheet names and the cells' texts down a pipe and ends; the limits, the choice of sheet
// and the refusals' messages are worked out here. A child that dies, ends without finishing,
// or takes longer than the limit of time leaves the file refused, and this process untouched.

#include "sheets/BiffReader.h"
#include "sheets/CompoundFile.h"
#include "sheets/SheetParts.h"

#include <QDeadlineTimer>
#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define MARKORA_XLS_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define MARKORA_XLS_ASAN 1
#endif
#ifdef MARKORA_XLS_ASAN
#include <sanitizer/common_interface_defs.h>
#endif

namespace markora::sheets::detail {

namespace {

// What the child sends: a tag, then its fields in this machine's byte order.
enum Tag : char
{
    TagName = 'N',       // u32 length, UTF-8 bytes
    TagShared = 'S',     // i64: the shared strings held (after the names)
    TagCell = 'C',       // u32 row, u16 column, u32 length, UTF-8 bytes
    TagNotXls = 'X',     // not a workbook, or a damaged one
    TagProtected = 'P',  // the workbook is encrypted with a password
    TagUnreadable = 'U', // u32 row, u16 column: a cell whose value cannot be read
    TagMissing = 'M',    // u32 row, u16 column, i64 index: a shared string not in the table
    TagTooMany = 'T',    // the shared strings pass the limit of cells
    TagCodePage = 'K',   // i64: the texts' code page, which no decoder takes
    TagDone = 'D'        // every cell sent (or no sheet to choose)
};

// The child's end of the pipe, buffered.
class Sender
{
public:
    explicit Sender(int fd) : m_fd(fd) {}

    template <typename T> void put(T value)
    {
        m_buffer.append(reinterpret_cast<const char*>(&value), sizeof value);
        if (m_buffer.size() >= 65536)
            flush();
    }
    void putText(const QByteArray& text)
    {
        put(quint32(text.size()));
        m_buffer.append(text);
        if (m_buffer.size() >= 65536)
            flush();
    }
    bool flush()
    {
        const char* at = m_buffer.constData();
        qsizetype left = m_buffer.size();
        while (left > 0) {
            const ssize_t n = ::write(m_fd, at, size_t(left));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            at += n;
            left -= n;
        }
        m_buffer.clear();
        return true;
    }

private:
    int m_fd;
    QByteArray m_buffer;
};

[[noreturn]] void finish(Sender& out, Tag tag)
{
    out.put(tag);
    _exit(out.flush() ? 0 : 1);
}

// The child: the whole read, sent down fd. Never returns.
[[noreturn]] void runChild(const QString& path, const SheetReadOptions& options, int fd)
{
#ifdef MARKORA_XLS_ASAN
    // A fault ends the child alone; the parent reports the file.
    __sanitizer_set_death_callback(nullptr);
#endif
    // A fault here ends the child quietly: no crash handler of the program's, no core file.
    for (const int sig : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT})
        ::signal(sig, SIG_DFL);
    const rlimit noCore = {0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    Sender out(fd);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        finish(out, TagNotXls);
    auto container = CompoundFile::open(file.read(options.limits.maxFileBytes + 1));
    file.close();
    if (!container)
        finish(out, TagNotXls);
    std::optional<QByteArray> stream = container->stream(QStringLiteral("Workbook"));
    if (!stream && !container->hasStream(QStringLiteral("Workbook")))
        stream = container->stream(QStringLiteral("Book")); // Excel 5 and 95
    if (!stream) {
        // An encrypted xlsx keeps its package in this container.
        finish(out,
               container->hasStream(QStringLiteral("EncryptedPackage")) ? TagProtected : TagNotXls);
    }

    BiffCallbacks callbacks;
    callbacks.chooseSheet = [&](const QStringList& names, qint64 shared, int* index) {
        for (const QString& name : names) {
            out.put(TagName);
            out.putText(name.toUtf8());
        }
        out.put(TagShared);
        out.put(qint64(shared));
        return !chooseSheet(names, options, index); // the parent refuses with the same choice
    };
    callbacks.cell = [&](int row, int column, const QString& text) {
        out.put(TagCell);
        out.put(quint32(row));
        out.put(quint16(column));
        out.putText(text.toUtf8());
        return true;
    };
    const BiffOutcome outcome = readBiff(*stream, options.limits, callbacks);
    switch (outcome.kind) {
    case BiffOutcome::Read:
    case BiffOutcome::Stopped:
        finish(out, TagDone);
    case BiffOutcome::Protected:
        finish(out, TagProtected);
    case BiffOutcome::TooManyCells:
        finish(out, TagTooMany);
    case BiffOutcome::UnreadableCell:
        out.put(TagUnreadable);
        out.put(quint32(outcome.row));
        out.put(quint16(outcome.column));
        finish(out, TagDone);
    case BiffOutcome::MissingShared:
        out.put(TagMissing);
        out.put(quint32(outcome.row));
        out.put(quint16(outcome.column));
        out.put(qint64(outcome.index));
        finish(out, TagDone);
    case BiffOutcome::UnknownCodePage:
        out.put(TagCodePage);
        out.put(qint64(outcome.index));
        finish(out, TagDone);
    case BiffOutcome::NotXls:
        break;
    }
    finish(out, TagNotXls);
}

// The parent's end of the pipe. False at the end of the data or a read error.
class Receiver
{
public:
    Receiver(int fd, int milliseconds) : m_fd(fd), m_deadline(milliseconds) {}

    // Whether the data stopped because the time ran out.
    bool timedOut() const { return m_timedOut; }

    template <typename T> bool get(T* value)
    {
        return raw(reinterpret_cast<char*>(value), sizeof *value);
    }
    bool raw(char* to, qsizetype size)
    {
        while (size > 0) {
            if (m_at == m_end && !fill())
                return false;
            const qsizetype n = std::min(size, qsizetype(m_end - m_at));
            std::memcpy(to, m_at, size_t(n));
            m_at += n;
            to += n;
            size -= n;
        }
        return true;
    }

private:
    bool fill()
    {
        for (;;) {
            pollfd ready = {m_fd, POLLIN, 0};
            const int waited = ::poll(&ready, 1, int(m_deadline.remainingTime()));
            if (waited < 0 && errno == EINTR)
                continue;
            if (waited == 0) {
                m_timedOut = true;
                return false;
            }
            if (waited < 0)
                return false;
            const ssize_t n = ::read(m_fd, m_buffer, sizeof m_buffer);
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            m_at = m_buffer;
            m_end = m_buffer + n;
            return true;
        }
    }

    int m_fd;
    QDeadlineTimer m_deadline;
    bool m_timedOut = false;
    char m_buffer[65536];
    const char* m_at = m_buffer;
    const char* m_end = m_buffer;
};

// The child and its pipe, ended however the read ends.
class Child
{
public:
    Child() = default;
    ~Child()
    {
        if (m_fd >= 0)
            ::close(m_fd);
        if (m_pid > 0) {
            ::kill(m_pid, SIGKILL); // nothing when it has ended already
            int status = 0;
            while (::waitpid(m_pid, &status, 0) < 0 && errno == EINTR) {
            }
        }
    }
    Child(const Child&) = delete;
    Child& operator=(const Child&) = delete;

    bool start(const QString& path, const SheetReadOptions& options)
    {
        int fds[2];
        if (::pipe2(fds, O_CLOEXEC) != 0)
            return false;
        m_pid = ::fork();
        if (m_pid == 0) {
            ::close(fds[0]);
            runChild(path, options, fds[1]);
        }
        ::close(fds[1]);
        if (m_pid < 0) {
            ::close(fds[0]);
            return false;
        }
        m_fd = fds[0];
        return true;
    }
    int fd() const { return m_fd; }

private:
    pid_t m_pid = -1;
    int m_fd = -1;
};

// The refusals only this reader gives.
Failure unreadableCell(int row, int column)
{
    return {SheetError::Corrupt,
            QStringLiteral("Sel %1 tidak dapat dibaca kerana nilainya rosak; fail ini tidak "
                           "dibaca.")
                .arg(cellName(row, column))};
}

Failure unknownCodePage(qint64 page)
{
    return {SheetError::UnknownEncoding,
            QStringLiteral("Teks buku kerja ini ditulis dalam halaman kod %1 yang tidak dapat "
                           "dibaca; fail ini tidak dibaca.")
                .arg(page)};
}

Failure timedOut(const SheetLimits& limits)
{
    return {SheetError::TimedOut,
            QStringLiteral("Buku kerja ini tidak dapat dibaca dalam had masa %1 saat; fail ini "
                           "tidak dibaca.")
                .arg(numberText(limits.maxXlsMilliseconds / 1000.0))};
}

} // namespace

std::optional<Failure> readXls(const QString& path, const SheetReadOptions& options, Sheet* sheet)
{
    const SheetLimits& limits = options.limits;
    Child child;
    if (!child.start(path, options))
        return cannotOpen(path);
    auto in = std::make_unique<Receiver>(child.fd(), limits.maxXlsMilliseconds);
    // The child died, stopped short or ran out of time.
    auto cut = [&] { return in->timedOut() ? timedOut(limits) : notXls(); };

    QStringList names;
    std::optional<int> index;
    std::optional<SheetGrid> grid;
    // The longest UTF-8 text a cell within the limit can have: three bytes for each unit.
    const quint32 longestText = quint32(limits.maxCellChars) * 3;
    for (;;) {
        char tag = 0;
        if (!in->get(&tag))
            return cut();
        if (tag == TagNotXls)
            return notXls();
        if (tag == TagProtected)
            return protectedWorkbook();
        if (tag == TagTooMany)
            return tooManyCells(limits);
        if (tag == TagCodePage) {
            qint64 page = 0;
            if (!in->get(&page))
                return cut();
            return unknownCodePage(page);
        }
        if (tag == TagName) {
            quint32 length = 0;
            if (index || !in->get(&length) || length > 0xFFFF)
                return cut();
            QByteArray name(qsizetype(length), Qt::Uninitialized);
            if (!in->raw(name.data(), name.size()))
                return cut();
            names.append(QString::fromUtf8(name));
            continue;
        }
        if (!index) {
            int chosen = 0;
            if (auto failure = chooseSheet(names, options, &chosen))
                return failure;
            index = chosen;
        }
        if (tag == TagShared) {
            qint64 shared = 0;
            if (grid || !in->get(&shared) || shared < 0)
                return cut();
            grid.emplace(limits, shared);
            continue;
        }
        if (!grid)
            return cut();
        if (tag == TagDone)
            break;
        quint32 row = 0;
        quint16 column = 0;
        if (tag != TagCell && tag != TagUnreadable && tag != TagMissing)
            return cut();
        if (!in->get(&row) || !in->get(&column))
            return cut();
        if (tag == TagUnreadable)
            return unreadableCell(int(row), column);
        if (tag == TagMissing) {
            qint64 shared = 0;
            if (!in->get(&shared))
                return cut();
            return missingSharedText(int(row), column, shared);
        }
        quint32 length = 0;
        if (!in->get(&length))
            return cut();
        if (length > longestText) { // refused as the grid would, without reading it
            if (row >= quint32(limits.maxRows))
                return tooManyRows(limits);
            if (column >= limits.maxColumns)
                return tooManyColumns(limits);
            return cellTooLong(limits, int(row), int(column));
        }
        QByteArray bytes(qsizetype(length), Qt::Uninitialized);
        if (!in->raw(bytes.data(), bytes.size()))
            return cut();
        Failure failure;
        if (!grid->put(row, column, QString::fromUtf8(bytes), &failure))
            return failure;
    }

    sheet->format = SheetFormat::Xls;
    sheet->rows = grid->takeRows();
    sheet->sheetNames = names;
    sheet->sheetIndex = *index;
    return std::nullopt;
}

} // namespace markora::sheets::detail
