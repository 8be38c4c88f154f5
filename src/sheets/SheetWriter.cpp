#include "sheets/SheetWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSaveFile>
#include <QTemporaryFile>

#include <charconv>
#include <xlsxwriter.h>

#include <unzip.h>
#include <zip.h>

namespace markora::sheets {

namespace {

enum class CellKind
{
    Empty,
    Whole,
    Real,
    Text
};

CellKind kindOf(const QVariant& value)
{
    if (value.isNull())
        return CellKind::Empty;
    switch (value.metaType().id()) {
    case QMetaType::Bool:
    case QMetaType::Char:
    case QMetaType::SChar:
    case QMetaType::UChar:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
        return CellKind::Whole;
    case QMetaType::Float:
    case QMetaType::Double:
        return CellKind::Real;
    default:
        return CellKind::Text;
    }
}

QString cannotWrite(const QString& path, const QString& reason)
{
    return QStringLiteral("Fail %1 tidak dapat ditulis: %2").arg(path, reason);
}

// Writes the bytes to `path` through a file beside it that is renamed over it when whole.
std::optional<QString> saveWhole(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return cannotWrite(path, file.errorString());
    // A short write and a buffer that cannot be written out both fail here: QSaveFile's
    // commit() would put the part written in place.
    if (file.write(bytes) != bytes.size() || !file.flush()) {
        const QString reason = file.errorString();
        file.cancelWriting();
        return cannotWrite(path, reason);
    }
    if (!file.commit())
        return cannotWrite(path, file.errorString());
    return std::nullopt;
}

QByteArray csvBytes(const SheetTable& table)
{
    QString out = QStringLiteral("\uFEFF");
    auto line = [&out](const QStringList& cells) {
        out += cells.join(QLatin1Char(',')) + QStringLiteral("\r\n");
    };
    QStringList headings;
    for (const QString& h : table.headings)
        headings << SheetWriter::csvField(h);
    line(headings);
    for (const QVariantList& row : table.rows) {
        QStringList cells;
        for (const QVariant& value : row) {
            switch (kindOf(value)) {
            case CellKind::Empty:
                cells << QString();
                break;
            case CellKind::Whole:
                cells << QString::number(value.toLongLong());
                break;
            case CellKind::Real:
                cells << SheetWriter::decimalText(value.toDouble());
                break;
            case CellKind::Text:
                cells << SheetWriter::csvField(value.toString());
                break;
            }
        }
        line(cells);
    }
    return out.toUtf8();
}

// "A1", "P2", "AA10": the reference of a cell from 0-based row and column.
QByteArray cellReference(int row, int column)
{
    QByteArray letters;
    for (int c = column + 1; c > 0; c = (c - 1) / 26)
        letters.prepend(char('A' + (c - 1) % 26));
    return letters + QByteArray::number(row + 1);
}

// The library writes a number with 16 significant digits, one short of what some doubles
// need to read back the same. The values of the cells in `exact` are put back with all their
// digits.
QByteArray withExactNumbers(const QByteArray& xml, const QHash<QByteArray, QByteArray>& exact)
{
    static const QByteArray cellStart = "<c r=\"";
    QByteArray out;
    out.reserve(xml.size() + exact.size() * 2);
    qsizetype from = 0;
    while (true) {
        const qsizetype c = xml.indexOf(cellStart, from);
        if (c < 0)
            break;
        const qsizetype refStart = c + cellStart.size();
        const qsizetype refEnd = xml.indexOf('"', refStart);
        if (refEnd < 0)
            break;
        const auto found = exact.constFind(xml.mid(refStart, refEnd - refStart));
        const qsizetype cellEnd = xml.indexOf("</c>", refEnd);
        const qsizetype v = xml.indexOf("<v>", refEnd);
        const qsizetype vEnd = v < 0 ? -1 : xml.indexOf("</v>", v);
        if (found == exact.constEnd() || cellEnd < 0 || v < 0 || vEnd < 0 || vEnd > cellEnd) {
            out += xml.mid(from, refEnd - from);
            from = refEnd;
            continue;
        }
        out += xml.mid(from, v + 3 - from);
        out += found.value();
        from = vEnd;
    }
    out += xml.mid(from);
    return out;
}

// Copies the zip `in` to `out`, entry by entry, with the sheet part's numbers made exact.
std::optional<QString> repack(const QString& in, const QString& out,
                              const QHash<QByteArray, QByteArray>& exact)
{
    const QByteArray inName = QFile::encodeName(in);
    const QByteArray outName = QFile::encodeName(out);
    unzFile source = unzOpen64(inName.constData());
    if (!source)
        return QStringLiteral("buku kerja tidak dapat dibaca semula");
    zipFile target = zipOpen64(outName.constData(), APPEND_STATUS_CREATE);
    if (!target) {
        unzClose(source);
        return QStringLiteral("buku kerja tidak dapat dibuat");
    }
    std::optional<QString> problem;
    for (int r = unzGoToFirstFile(source); r == UNZ_OK && !problem; r = unzGoToNextFile(source)) {
        unz_file_info64 info{};
        char name[512] = {};
        if (unzGetCurrentFileInfo64(source, &info, name, sizeof name - 1, nullptr, 0, nullptr, 0) !=
                UNZ_OK ||
            unzOpenCurrentFile(source) != UNZ_OK) {
            problem = QStringLiteral("buku kerja tidak dapat dibaca semula");
            break;
        }
        QByteArray bytes;
        char buffer[65536];
        int n = 0;
        while ((n = unzReadCurrentFile(source, buffer, sizeof buffer)) > 0)
            bytes.append(buffer, n);
        // Closing checks the entry's CRC.
        if (unzCloseCurrentFile(source) != UNZ_OK || n < 0) {
            problem = QStringLiteral("buku kerja tidak dapat dibaca semula");
            break;
        }
        if (qstrcmp(name, "xl/worksheets/sheet1.xml") == 0)
            bytes = withExactNumbers(bytes, exact);
        zip_fileinfo zi{};
        zi.tmz_date.tm_sec = info.tmu_date.tm_sec;
        zi.tmz_date.tm_min = info.tmu_date.tm_min;
        zi.tmz_date.tm_hour = info.tmu_date.tm_hour;
        zi.tmz_date.tm_mday = info.tmu_date.tm_mday;
        zi.tmz_date.tm_mon = info.tmu_date.tm_mon;
        zi.tmz_date.tm_year = info.tmu_date.tm_year;
        zi.dosDate = info.dosDate;
        if (zipOpenNewFileInZip64(target, name, &zi, nullptr, 0, nullptr, 0, nullptr, Z_DEFLATED,
                                  Z_DEFAULT_COMPRESSION, 0) != ZIP_OK ||
            zipWriteInFileInZip(target, bytes.constData(), unsigned(bytes.size())) != ZIP_OK ||
            zipCloseFileInZip(target) != ZIP_OK)
            problem = QStringLiteral("buku kerja tidak dapat ditulis");
    }
    unzClose(source);
    if (zipClose(target, nullptr) != ZIP_OK && !problem)
        problem = QStringLiteral("buku kerja tidak dapat ditulis");
    return problem;
}

std::optional<QString> writeXlsx(const QString& path, const SheetTable& table)
{
    // The library writes the workbook to a file of its own; its numbers are then made exact
    // in a second one, whose bytes go to the user's file.
    QTemporaryFile first;
    QTemporaryFile second;
    if (!first.open() || !second.open())
        return cannotWrite(path, QStringLiteral("fail sementara tidak dapat dibuat"));
    first.close();
    second.close();

    const QByteArray firstName = QFile::encodeName(first.fileName());
    lxw_workbook* book = workbook_new(firstName.constData());
    if (!book)
        return cannotWrite(path, QStringLiteral("buku kerja tidak dapat dibuat"));
    const QByteArray sheetName = table.sheetName.toUtf8();
    lxw_worksheet* ws =
        workbook_add_worksheet(book, sheetName.isEmpty() ? nullptr : sheetName.constData());
    if (!ws) {
        workbook_close(book);
        return cannotWrite(path, QStringLiteral("nama helaian tidak sah"));
    }
    lxw_format* bold = workbook_add_format(book);
    format_set_bold(bold);

    lxw_error failed = LXW_NO_ERROR;
    auto keep = [&failed](lxw_error e) {
        if (failed == LXW_NO_ERROR)
            failed = e;
    };
    QList<int> widths;
    auto widen = [&widths](int column, int chars) {
        while (widths.size() <= column)
            widths << 8;
        widths[column] = qMax(widths[column], qMin(chars + 2, 90));
    };
    for (int c = 0; c < table.headings.size(); ++c) {
        keep(worksheet_write_string(ws, 0, lxw_col_t(c), table.headings.at(c).toUtf8().constData(),
                                    bold));
        widen(c, int(table.headings.at(c).size()));
    }
    QHash<QByteArray, QByteArray> exact;
    for (int r = 0; r < table.rows.size(); ++r) {
        const QVariantList& row = table.rows.at(r);
        const auto sheetRow = lxw_row_t(r + 1);
        for (int c = 0; c < row.size(); ++c) {
            const QVariant& value = row.at(c);
            switch (kindOf(value)) {
            case CellKind::Empty:
                break;
            case CellKind::Whole:
                keep(worksheet_write_number(ws, sheetRow, lxw_col_t(c), double(value.toLongLong()),
                                            nullptr));
                break;
            case CellKind::Real:
                keep(worksheet_write_number(ws, sheetRow, lxw_col_t(c), value.toDouble(), nullptr));
                exact.insert(cellReference(r + 1, c),
                             SheetWriter::decimalText(value.toDouble()).toLatin1());
                break;
            case CellKind::Text: {
                const QString text = value.toString();
                keep(worksheet_write_string(ws, sheetRow, lxw_col_t(c), text.toUtf8().constData(),
                                            nullptr));
                widen(c, int(text.size()));
                break;
            }
            }
        }
    }
    for (int c = 0; c < widths.size(); ++c)
        worksheet_set_column(ws, lxw_col_t(c), lxw_col_t(c), widths.at(c), nullptr);
    worksheet_freeze_panes(ws, 1, 0);
    const lxw_error closed = workbook_close(book);
    if (failed == LXW_ERROR_MAX_STRING_LENGTH_EXCEEDED)
        return cannotWrite(path, QStringLiteral("teks sel melebihi 32,767 aksara"));
    if (failed != LXW_NO_ERROR || closed != LXW_NO_ERROR)
        return cannotWrite(path, QStringLiteral("buku kerja tidak dapat ditulis (ralat %1)")
                                     .arg(int(failed != LXW_NO_ERROR ? failed : closed)));

    if (const auto problem = repack(first.fileName(), second.fileName(), exact))
        return cannotWrite(path, *problem);
    QFile packed(second.fileName());
    if (!packed.open(QIODevice::ReadOnly))
        return cannotWrite(path, packed.errorString());
    return saveWhole(path, packed.readAll());
}

} // namespace

std::optional<WriteFormat> SheetWriter::formatForPath(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("csv"))
        return WriteFormat::Csv;
    if (suffix == QLatin1String("xlsx"))
        return WriteFormat::Xlsx;
    return std::nullopt;
}

std::optional<QString> SheetWriter::write(const QString& path, const SheetTable& table)
{
    const std::optional<WriteFormat> format = formatForPath(path);
    if (!format)
        return unsupportedMessage(path);
    if (*format == WriteFormat::Csv)
        return saveWhole(path, csvBytes(table));
    return writeXlsx(path, table);
}

QString SheetWriter::decimalText(double value)
{
    // The shortest fixed form of any double is under 400 characters (the largest has 309
    // digits, the smallest subnormal 324 zeros after the point).
    char buffer[512];
    const auto [end, ec] =
        std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed);
    if (ec != std::errc())
        return QString();
    return QString::fromLatin1(buffer, int(end - buffer));
}

QString SheetWriter::csvField(const QString& text)
{
    QString out = text;
    if (!out.isEmpty() && QStringLiteral("=+-@\t\r").contains(out.front()))
        out.prepend(QLatin1Char('\''));
    if (out.contains(QLatin1Char(',')) || out.contains(QLatin1Char('"')) ||
        out.contains(QLatin1Char(';')) || out.contains(QLatin1Char('\n')) ||
        out.contains(QLatin1Char('\r'))) {
        out.replace(QLatin1Char('"'), QStringLiteral("\"\""));
        out = QLatin1Char('"') + out + QLatin1Char('"');
    }
    return out;
}

} // namespace markora::sheets
