#include "sheets/SheetReader.h"

#include "sheets/SheetParts.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>
#include <utility>

namespace markora::sheets {

int Sheet::columnCount() const
{
    qsizetype widest = 0;
    for (const QStringList& row : rows)
        widest = std::max(widest, row.size());
    return int(widest);
}

QString Sheet::cell(int row, int column) const
{
    if (row < 0 || row >= rows.size() || column < 0 || column >= rows[row].size())
        return {};
    return rows[row][column];
}

namespace detail {

namespace {

// 100000 as "100,000", the way numbers are grouped in Malaysia.
QString grouped(qint64 n)
{
    QString digits = QString::number(n);
    for (qsizetype i = digits.size() - 3; i > 0; i -= 3)
        digits.insert(i, QLatin1Char(','));
    return digits;
}

QString sizeText(qint64 bytes)
{
    const qint64 mb = 1024 * 1024;
    if (bytes >= mb && bytes % mb == 0)
        return QStringLiteral("%1 MB").arg(grouped(bytes / mb));
    return QStringLiteral("%1 bait").arg(grouped(bytes));
}

Failure fail(SheetError error, QString message)
{
    return {error, std::move(message)};
}

} // namespace

SheetReadResult refused(const Failure& failure)
{
    SheetReadResult result;
    result.error = failure.error;
    result.message = failure.message;
    return result;
}

Failure cannotOpen(const QString& path)
{
    return fail(SheetError::CannotOpen,
                QStringLiteral("Fail \"%1\" tidak dapat dibuka.").arg(QFileInfo(path).fileName()));
}

Failure unsupportedType(const QString& path)
{
    return fail(
        SheetError::UnsupportedType,
        QStringLiteral("Jenis fail \"%1\" tidak disokong. Pilih fail Excel (xlsx atau xls), "
                       "CSV atau teks (txt).")
            .arg(QFileInfo(path).fileName()));
}

Failure emptyFile()
{
    return fail(SheetError::EmptyFile, QStringLiteral("Fail ini kosong."));
}

Failure fileTooLarge(const SheetLimits& limits)
{
    return fail(SheetError::FileTooLarge, QStringLiteral("Fail ini terlalu besar: had saiznya %1.")
                                              .arg(sizeText(limits.maxFileBytes)));
}

Failure unpackedTooLarge(const SheetLimits& limits)
{
    return fail(SheetError::UnpackedTooLarge,
                QStringLiteral("Kandungan buku kerja ini melebihi %1 apabila dinyahmampat; "
                               "fail ini tidak dibaca.")
                    .arg(sizeText(limits.maxUnpackedBytes)));
}

Failure tooManyRows(const SheetLimits& limits)
{
    return fail(SheetError::TooManyRows,
                QStringLiteral("Helaian ini melebihi had %1 baris.").arg(grouped(limits.maxRows)));
}

Failure tooManyColumns(const SheetLimits& limits)
{
    return fail(
        SheetError::TooManyColumns,
        QStringLiteral("Helaian ini melebihi had %1 lajur.").arg(grouped(limits.maxColumns)));
}

Failure tooManyCells(const SheetLimits& limits)
{
    return fail(SheetError::TooManyCells,
                QStringLiteral("Helaian ini melebihi had %1 sel.").arg(grouped(limits.maxCells)));
}

Failure cellTooLong(const SheetLimits& limits, int row, int column)
{
    return fail(SheetError::CellTooLong, QStringLiteral("Sel %1 melebihi had %2 aksara.")
                                             .arg(cellName(row, column))
                                             .arg(grouped(limits.maxCellChars)));
}

Failure notXlsx()
{
    return fail(SheetError::NotXlsx,
                QStringLiteral("Fail ini bukan buku kerja Excel (xlsx) yang sah."));
}

Failure notXls()
{
    return fail(SheetError::NotXls,
                QStringLiteral("Fail ini bukan buku kerja Excel (xls) yang sah."));
}

Failure corruptPart(const QString& part)
{
    return fail(SheetError::Corrupt,
                QStringLiteral("Buku kerja ini rosak: bahagian %1 tidak lengkap atau tidak sah.")
                    .arg(part));
}

Failure dtdRefused()
{
    return fail(SheetError::DtdRefused,
                QStringLiteral("Buku kerja ini mengandungi DTD (pengisytiharan entiti XML) yang "
                               "tidak dibenarkan; fail ini tidak dibaca."));
}

Failure missingSharedText(int row, int column, qint64 index)
{
    return fail(SheetError::MissingSharedText,
                QStringLiteral("Buku kerja ini rosak: sel %1 merujuk teks kongsi nombor %2 yang "
                               "tiada.")
                    .arg(cellName(row, column))
                    .arg(index));
}

Failure noSheets()
{
    return fail(SheetError::NoSheets, QStringLiteral("Buku kerja ini tidak mempunyai helaian."));
}

Failure noSuchSheet(const QString& name)
{
    return fail(SheetError::NoSuchSheet,
                QStringLiteral("Helaian \"%1\" tiada dalam buku kerja ini.").arg(name));
}

Failure noSuchSheet(int index)
{
    return fail(SheetError::NoSuchSheet,
                QStringLiteral("Buku kerja ini tiada helaian ke-%1.").arg(index + 1));
}

Failure protectedWorkbook()
{
    return fail(SheetError::Protected,
                QStringLiteral("Buku kerja ini dilindungi kata laluan dan tidak dapat dibaca."));
}

Failure nulByte(int line)
{
    return fail(SheetError::NulByte,
                QStringLiteral("Fail ini mengandungi aksara NUL pada baris %1; ia bukan fail "
                               "teks biasa.")
                    .arg(line));
}

Failure unterminatedQuote(int line)
{
    return fail(SheetError::UnterminatedQuote,
                QStringLiteral("Fail ini rosak: tanda petik yang dibuka pada baris %1 tidak "
                               "ditutup.")
                    .arg(line));
}

Failure unknownEncoding(const QString& name)
{
    return fail(SheetError::UnknownEncoding, unknownEncodingMessage(name));
}

Failure badEncoding(const QString& encoding, int line)
{
    return fail(SheetError::BadEncoding,
                QStringLiteral("Fail ini tidak dapat dibaca dengan pengekodan %1: baris %2 "
                               "mengandungi bait yang tidak sah bagi pengekodan itu. Pilih "
                               "pengekodan aksara yang lain.")
                    .arg(encoding)
                    .arg(line));
}

QString columnName(int column)
{
    QString name;
    for (int n = column + 1; n > 0; n = (n - 1) / 26)
        name.prepend(QChar(u'A' + (n - 1) % 26));
    return name;
}

QString cellName(int row, int column)
{
    return columnName(column) + QString::number(row + 1);
}

QString numberText(double value)
{
    if (value == 0.0)
        return QStringLiteral("0");
    return QString::number(value, 'f', QLocale::FloatingPointShortest);
}

bool SheetGrid::put(qint64 row, qint64 column, const QString& text, Failure* failure)
{
    if (text.isEmpty())
        return true;
    if (row >= m_limits.maxRows) {
        *failure = tooManyRows(m_limits);
        return false;
    }
    if (column >= m_limits.maxColumns) {
        *failure = tooManyColumns(m_limits);
        return false;
    }
    if (text.size() > m_limits.maxCellChars) {
        *failure = cellTooLong(m_limits, int(row), int(column));
        return false;
    }
    if (m_rows.size() <= row)
        m_rows.resize(row + 1);
    QStringList& cells = m_rows[row];
    if (cells.size() <= column) {
        m_cells += column + 1 - cells.size();
        if (m_cells > m_limits.maxCells) {
            *failure = tooManyCells(m_limits);
            return false;
        }
        cells.resize(column + 1);
    }
    cells[column] = text;
    return true;
}

QList<QStringList> SheetGrid::takeRows()
{
    return std::exchange(m_rows, {});
}

std::optional<Failure> chooseSheet(const QStringList& names, const SheetReadOptions& options,
                                   int* index)
{
    if (names.isEmpty())
        return noSheets();
    if (!options.sheetName.isEmpty()) {
        const qsizetype at = names.indexOf(options.sheetName);
        if (at < 0)
            return noSuchSheet(options.sheetName);
        *index = int(at);
        return std::nullopt;
    }
    const int wanted = options.sheetIndex.value_or(0);
    if (wanted < 0 || wanted >= names.size())
        return noSuchSheet(wanted);
    *index = wanted;
    return std::nullopt;
}

} // namespace detail

namespace {

using namespace detail;

std::optional<SheetFormat> formatForSuffix(const QString& path)
{
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == u"xlsx")
        return SheetFormat::Xlsx;
    if (suffix == u"xls")
        return SheetFormat::Xls;
    if (suffix == u"csv" || suffix == u"txt")
        return SheetFormat::Text;
    return std::nullopt;
}

const QByteArray zipMagic("PK\x03\x04", 4);
const QByteArray oleMagic("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);

} // namespace

SheetReadResult SheetReader::read(const QString& path, const SheetReadOptions& options)
{
    const SheetLimits& limits = options.limits;
    const std::optional<SheetFormat> format =
        options.format ? options.format : formatForSuffix(path);
    QFileInfo info(path);
    if (!info.isFile())
        return refused(cannotOpen(path));
    if (!format)
        return refused(unsupportedType(path));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refused(cannotOpen(path));
    const qint64 size = file.size();
    if (size > limits.maxFileBytes)
        return refused(fileTooLarge(limits));
    if (size == 0)
        return refused(emptyFile());

    Sheet sheet;
    std::optional<Failure> failure;
    if (*format == SheetFormat::Text) {
        const QByteArray bytes = file.read(limits.maxFileBytes + 1);
        if (bytes.size() > limits.maxFileBytes)
            return refused(fileTooLarge(limits));
        failure = readText(bytes, options, &sheet);
    } else {
        // The content decides between the two workbook formats; anything else is not the
        // workbook its name says.
        const QByteArray head = file.read(8);
        file.close();
        if (head.startsWith(zipMagic)) {
            failure = readXlsx(path, options, &sheet);
        } else if (head == oleMagic) {
            failure = readXls(path, options, &sheet);
            // A password-protected xlsx is an encrypted package inside the older container.
            if (failure && failure->error == SheetError::NotXls && *format == SheetFormat::Xlsx)
                failure = protectedWorkbook();
        } else {
            failure = *format == SheetFormat::Xlsx ? notXlsx() : notXls();
        }
    }
    if (failure)
        return refused(*failure);
    SheetReadResult result;
    result.sheet = std::move(sheet);
    return result;
}

} // namespace markora::sheets
