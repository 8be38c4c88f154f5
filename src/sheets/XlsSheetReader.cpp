// Excel 97-2003 workbooks (.xls) through FreeXL: the sheet names, then every cell of the
// chosen sheet's used range. Dates and times come as FreeXL's ISO texts.
//
// FreeXL reads damaged workbooks past its own buffers (a directory entry's name longer than
// its 64 bytes, broken records), so it runs in a child process of its own: the child sends
// the names and cells down a pipe and ends; the limits, the choice of sheet and the cell
// texts are worked out here. A child that dies, or ends without finishing, leaves the file
// refused as not a workbook, and this process untouched.

#include "sheets/SheetParts.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <memory>

#include <fcntl.h>
#include <freexl.h>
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
    TagName = 'N',      // u32 length, UTF-8 bytes
    TagCell = 'C',      // u32 row, u16 column, u8 FreeXL type, then i32, f64 or a text
    TagNotXls = 'X',    // FreeXL refused the file
    TagProtected = 'P', // the workbook is locked with a password
    TagDone = 'D'       // every cell sent (or no sheet to choose)
};

class XlsHandle
{
public:
    explicit XlsHandle(const QByteArray& path) : m_status(freexl_open(path.constData(), &m_handle))
    {
    }
    ~XlsHandle()
    {
        if (m_handle) // FreeXL wants its handle closed even when opening failed
            freexl_close(m_handle);
    }
    XlsHandle(const XlsHandle&) = delete;
    XlsHandle& operator=(const XlsHandle&) = delete;

    bool isOpen() const { return m_status == FREEXL_OK && m_handle; }
    const void* get() const { return m_handle; }

private:
    const void* m_handle = nullptr;
    int m_status = FREEXL_UNKNOWN;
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
    void putText(const char* text)
    {
        const quint32 length = text ? quint32(std::strlen(text)) : 0;
        put(length);
        m_buffer.append(text, qsizetype(length));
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

// The child: FreeXL's whole session, sent down fd. Never returns.
[[noreturn]] void runChild(const QByteArray& path, const SheetReadOptions& options, int fd)
{
#ifdef MARKORA_XLS_ASAN
    // A FreeXL fault ends the child alone; the parent reports the file.
    __sanitizer_set_death_callback(nullptr);
#endif
    // A fault here ends the child quietly: no crash handler of the program's, no core file.
    for (const int sig : {SIGSEGV, SIGBUS, SIGILL, SIGFPE, SIGABRT})
        ::signal(sig, SIG_DFL);
    const rlimit noCore = {0, 0};
    ::setrlimit(RLIMIT_CORE, &noCore);
    Sender out(fd);
    XlsHandle xls(path);
    if (!xls.isOpen())
        finish(out, TagNotXls);
    const void* h = xls.get();

    unsigned int info = 0;
    if (freexl_get_info(h, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK &&
        info == FREEXL_BIFF_OBFUSCATED)
        finish(out, TagProtected);
    unsigned int count = 0;
    if (freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
        finish(out, TagNotXls);
    QStringList names;
    for (unsigned int i = 0; i < count && i <= 0xFFFF; ++i) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(h, static_cast<unsigned short>(i), &name) != FREEXL_OK)
            finish(out, TagNotXls);
        names.append(QString::fromUtf8(name ? name : ""));
        out.put(TagName);
        out.putText(name);
    }
    int index = 0;
    if (chooseSheet(names, options, &index))
        finish(out, TagDone); // the parent refuses with the same choice
    if (freexl_select_active_worksheet(h, static_cast<unsigned short>(index)) != FREEXL_OK)
        finish(out, TagNotXls);

    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(h, &rows, &columns) != FREEXL_OK)
        finish(out, TagNotXls);
    if (columns == 0)
        rows = 0; // a used range of a billion rows and no column holds no cell
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue cell;
            if (freexl_get_cell_value(h, r, c, &cell) != FREEXL_OK)
                finish(out, TagNotXls);
            if (cell.type == FREEXL_CELL_NULL)
                continue;
            out.put(TagCell);
            out.put(quint32(r));
            out.put(quint16(c));
            out.put(quint8(cell.type));
            switch (cell.type) {
            case FREEXL_CELL_INT:
                out.put(qint32(cell.value.int_value));
                break;
            case FREEXL_CELL_DOUBLE:
                out.put(cell.value.double_value);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                out.putText(cell.value.text_value);
                break;
            default:
                break;
            }
        }
    }
    finish(out, TagDone);
}

// The parent's end of the pipe. False at the end of the data or a read error.
class Receiver
{
public:
    explicit Receiver(int fd) : m_fd(fd) {}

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

    bool start(const QByteArray& path, const SheetReadOptions& options)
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

} // namespace

std::optional<Failure> readXls(const QString& path, const SheetReadOptions& options, Sheet* sheet)
{
    const SheetLimits& limits = options.limits;
    Child child;
    if (!child.start(QFile::encodeName(path), options))
        return cannotOpen(path);
    auto in = std::make_unique<Receiver>(child.fd());

    QStringList names;
    std::optional<int> index;
    SheetGrid grid(limits);
    // The longest UTF-8 text a cell within the limit can have: three bytes for each unit.
    const quint32 longestText = quint32(limits.maxCellChars) * 3;
    for (;;) {
        char tag = 0;
        if (!in->get(&tag))
            return notXls(); // the child died or stopped short
        if (tag == TagNotXls)
            return notXls();
        if (tag == TagProtected)
            return protectedWorkbook();
        if (tag == TagName) {
            quint32 length = 0;
            if (index || !in->get(&length) || length > 0xFFFF)
                return notXls();
            QByteArray name(qsizetype(length), Qt::Uninitialized);
            if (!in->raw(name.data(), name.size()))
                return notXls();
            names.append(QString::fromUtf8(name));
            continue;
        }
        if (!index) {
            int chosen = 0;
            if (auto failure = chooseSheet(names, options, &chosen))
                return failure;
            index = chosen;
        }
        if (tag == TagDone)
            break;
        if (tag != TagCell)
            return notXls();
        quint32 row = 0;
        quint16 column = 0;
        quint8 type = 0;
        if (!in->get(&row) || !in->get(&column) || !in->get(&type))
            return notXls();
        QString text;
        switch (type) {
        case FREEXL_CELL_INT: {
            qint32 value = 0;
            if (!in->get(&value))
                return notXls();
            text = QString::number(value);
            break;
        }
        case FREEXL_CELL_DOUBLE: {
            double value = 0;
            if (!in->get(&value))
                return notXls();
            text = numberText(value);
            break;
        }
        case FREEXL_CELL_TEXT:
        case FREEXL_CELL_SST_TEXT:
        case FREEXL_CELL_DATE:
        case FREEXL_CELL_DATETIME:
        case FREEXL_CELL_TIME: {
            quint32 length = 0;
            if (!in->get(&length))
                return notXls();
            if (length > longestText) { // refused as the grid would, without reading it
                if (row >= quint32(limits.maxRows))
                    return tooManyRows(limits);
                if (column >= limits.maxColumns)
                    return tooManyColumns(limits);
                return cellTooLong(limits, int(row), int(column));
            }
            QByteArray bytes(qsizetype(length), Qt::Uninitialized);
            if (!in->raw(bytes.data(), bytes.size()))
                return notXls();
            text = QString::fromUtf8(bytes);
            break;
        }
        default:
            break;
        }
        Failure failure;
        if (!grid.put(row, column, text, &failure))
            return failure;
    }

    sheet->format = SheetFormat::Xls;
    sheet->rows = grid.takeRows();
    sheet->sheetNames = names;
    sheet->sheetIndex = *index;
    return std::nullopt;
}

} // namespace markora::sheets::detail
