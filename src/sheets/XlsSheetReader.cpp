// Excel 97-2003 workbooks (.xls) through FreeXL: the sheet names, then every cell of the
// chosen sheet's used range. Dates and times come as FreeXL's ISO texts.

#include "sheets/SheetParts.h"

#include <QFile>

#include <freexl.h>

namespace markora::sheets::detail {

namespace {

class XlsHandle
{
public:
    explicit XlsHandle(const QString& path)
        : m_status(freexl_open(QFile::encodeName(path).constData(), &m_handle))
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

} // namespace

std::optional<Failure> readXls(const QString& path, const SheetReadOptions& options, Sheet* sheet)
{
    XlsHandle xls(path);
    if (!xls.isOpen())
        return notXls();
    const void* h = xls.get();

    unsigned int info = 0;
    if (freexl_get_info(h, FREEXL_BIFF_PASSWORD, &info) == FREEXL_OK &&
        info == FREEXL_BIFF_OBFUSCATED)
        return protectedWorkbook();
    unsigned int count = 0;
    if (freexl_get_info(h, FREEXL_BIFF_SHEET_COUNT, &count) != FREEXL_OK)
        return notXls();
    QStringList names;
    for (unsigned int i = 0; i < count && i <= 0xFFFF; ++i) {
        const char* name = nullptr;
        if (freexl_get_worksheet_name(h, static_cast<unsigned short>(i), &name) != FREEXL_OK)
            return notXls();
        names.append(QString::fromUtf8(name ? name : ""));
    }
    int index = 0;
    if (auto failure = chooseSheet(names, options, &index))
        return failure;
    if (freexl_select_active_worksheet(h, static_cast<unsigned short>(index)) != FREEXL_OK)
        return notXls();

    unsigned int rows = 0;
    unsigned short columns = 0;
    if (freexl_worksheet_dimensions(h, &rows, &columns) != FREEXL_OK)
        return notXls();
    SheetGrid grid(options.limits);
    Failure failure;
    for (unsigned int r = 0; r < rows; ++r) {
        for (unsigned short c = 0; c < columns; ++c) {
            FreeXL_CellValue cell;
            if (freexl_get_cell_value(h, r, c, &cell) != FREEXL_OK)
                return notXls();
            QString text;
            switch (cell.type) {
            case FREEXL_CELL_INT:
                text = QString::number(cell.value.int_value);
                break;
            case FREEXL_CELL_DOUBLE:
                text = numberText(cell.value.double_value);
                break;
            case FREEXL_CELL_TEXT:
            case FREEXL_CELL_SST_TEXT:
            case FREEXL_CELL_DATE:
            case FREEXL_CELL_DATETIME:
            case FREEXL_CELL_TIME:
                text = QString::fromUtf8(cell.value.text_value ? cell.value.text_value : "");
                break;
            default:
                break;
            }
            if (!grid.put(r, c, text, &failure))
                return failure;
        }
    }

    sheet->format = SheetFormat::Xls;
    sheet->rows = grid.takeRows();
    sheet->sheetNames = names;
    sheet->sheetIndex = index;
    return std::nullopt;
}

} // namespace markora::sheets::detail
