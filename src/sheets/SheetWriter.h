#pragma once

#include <optional>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace markora::sheets {

// A table written to a file: a line of headings, then one line per row.
struct SheetTable
{
    QString sheetName; // the worksheet's name in an xlsx
    QStringList headings;
    // Per cell: a null value is an empty cell, a whole-number type (int, qlonglong, bool) a
    // whole number, a double a number with every digit it has, anything else its text.
    QList<QVariantList> rows;
};

enum class WriteFormat
{
    Csv, // UTF-8 with a byte order mark, RFC 4180 quotes, CRLF line ends
    Xlsx
};

// Writes a table to a .csv or .xlsx file, chosen by the file name's ending. The file is
// written beside its place under another name and renamed over it once whole, so a failure
// leaves no part of a file and keeps a file that was there.
class SheetWriter
{
public:
    static std::optional<WriteFormat> formatForPath(const QString& path);
    static QString unsupportedMessage(const QString& path)
    {
        return QStringLiteral("Jenis fail tidak dikenali: %1 (gunakan .csv atau .xlsx).").arg(path);
    }

    // nullopt when written; otherwise the reason in Malay.
    static std::optional<QString> write(const QString& path, const SheetTable& table);

    // A number as a .csv cell holds it: plain decimal digits with a '.', the fewest that read
    // back as the same double ("75", "46.666666666666664", "0.00001").
    static QString decimalText(double value);
    // One .csv cell: quoted when it holds a comma, a quote, a semicolon or a line break, its
    // quotes doubled. A text that a spreadsheet would take for a formula (it starts with =,
    // +, -, @, a tab or a carriage return) is written behind an apostrophe.
    static QString csvField(const QString& text);
};

} // namespace markora::sheets
