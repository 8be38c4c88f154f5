#pragma once

#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace markora::sheets {

// The kind of file a sheet is read from.
enum class SheetFormat
{
    Xlsx, // Excel 2007 and later (zip of XML parts)
    Xls,  // Excel 97-2003 (BIFF)
    Text  // .csv and .txt: delimited text
};

// The encodings of text files, by name. The reader detects "UTF-8" (with or without a byte
// order mark), "UTF-16LE" and "UTF-16BE" (with one), otherwise "Windows-1252"; it can be
// given any encoding Qt's converters take here (their own, and through ICU the others such
// as "GBK" (also called "CP936"), "Big5" or "Shift_JIS").

// The usual spelling of an encoding's name ("cp936" gives "GBK", "utf8" "UTF-8"), or empty
// when no converter takes the name.
QString textEncodingName(const QString& name);
// The encodings a user is offered to choose from: the four the reader detects, then the other
// common ones that this Qt's converters take.
QStringList textEncodingNames();
// "Pengekodan aksara "X" tidak dikenali.": the refusal of a name no converter takes.
QString unknownEncodingMessage(const QString& name);

// What a reader refuses. Every limit can be lowered (tests do); the defaults are the ones the
// program uses.
struct SheetLimits
{
    qint64 maxFileBytes = 50LL * 1024 * 1024;      // the file on disk
    qint64 maxUnpackedBytes = 200LL * 1024 * 1024; // every xlsx part inflated, counted as read
    int maxRows = 100000;                          // the last row that holds a cell
    int maxColumns = 256;                          // the last column that holds a cell
    int maxCellChars = 32767;                      // the text of one cell
    // The cells the rows hold, each row counted up to its last cell, with the texts of a
    // workbook's shared string table: what the sheet takes in memory stays bounded (a cell
    // in the last column of every row would otherwise cost a full row each).
    qint64 maxCells = 4000000;
    // The time an .xls may take to read (its reader runs in a process of its own).
    int maxXlsMilliseconds = 10000;
};

struct SheetReadOptions
{
    // Nothing: from the file name's ending (.xlsx, .xls, .csv, .txt). A workbook whose
    // content is the other workbook format (an xlsx named .xls) is read as what it is.
    std::optional<SheetFormat> format;
    // The sheet of a workbook: by position from 0, or by name when sheetName is not empty.
    // Neither: the first sheet.
    std::optional<int> sheetIndex;
    QString sheetName;
    // Text files: the delimiter (comma, semicolon or tab; a first line "sep=X" gives it
    // otherwise) and the encoding by name (see textEncodingName); nothing or an empty name
    // detects them.
    std::optional<QChar> delimiter;
    QString encoding;
    SheetLimits limits;
};

// One sheet as rows of cell texts. A row holds its cells up to the last one the file gives;
// a cell the file leaves out, or a row it skips, is an empty text (an empty list for a row).
// Numbers read as the shortest text that gives the same value, without an exponent and
// without a trailing ".0" (85.0 reads "85", 0.1 reads "0.1"); booleans read "TRUE"/"FALSE",
// errors their text ("#DIV/0!"); a number shown as a date reads "2024-03-15", with a time
// "2024-03-15 08:30:00", a time alone "08:30:00".
struct Sheet
{
    QList<QStringList> rows;
    SheetFormat format = SheetFormat::Text;
    QStringList sheetNames; // the workbook's sheets in order (empty for a text file)
    int sheetIndex = 0;     // the sheet read, in sheetNames
    // Text files only: the delimiter and the encoding's name used (detected or given, in the
    // spelling of textEncodingName), and whether the file started with a byte order mark.
    QChar delimiter;
    QString encoding;
    bool byteOrderMark = false;

    int rowCount() const { return int(rows.size()); }
    // The widest row.
    int columnCount() const;
    // The text at (row, column) from 0, empty outside the rows.
    QString cell(int row, int column) const;
};

enum class SheetError
{
    None,
    CannotOpen,        // missing or unreadable
    UnsupportedType,   // not .xlsx, .xls, .csv or .txt
    EmptyFile,         // no bytes (or only a byte order mark)
    FileTooLarge,      // over SheetLimits::maxFileBytes
    UnpackedTooLarge,  // xlsx parts inflate past SheetLimits::maxUnpackedBytes
    TooManyRows,       // a cell past SheetLimits::maxRows
    TooManyColumns,    // a cell past SheetLimits::maxColumns
    CellTooLong,       // a cell text past SheetLimits::maxCellChars
    TooManyCells,      // the rows' cells and shared texts past SheetLimits::maxCells
    NotXlsx,           // not a zip, or a zip without a workbook
    NotXls,            // not an Excel 97-2003 workbook
    Corrupt,           // an XML part cut short or not well formed, a bad cell reference
    DtdRefused,        // an XML part with a document type declaration (entities)
    MissingSharedText, // a cell refers to a shared string past the end of the table
    NoSheets,          // a workbook without a sheet
    NoSuchSheet,       // the chosen sheet is not there
    Protected,         // a workbook locked with a password
    NulByte,           // a text file with a NUL character
    UnterminatedQuote, // a text file whose quoted cell does not end
    TimedOut,          // an .xls not read within SheetLimits::maxXlsMilliseconds
    UnknownEncoding,   // a text encoding (or an .xls code page) no converter takes
    BadEncoding        // a text file with bytes the encoding (given or detected) cannot decode
};

// Either a sheet, or the kind of refusal and its message in Malay (never both).
struct SheetReadResult
{
    std::optional<Sheet> sheet;
    SheetError error = SheetError::None;
    QString message;

    bool ok() const { return sheet.has_value(); }
};

class SheetReader
{
public:
    // Reads one sheet of the file. A file that breaks a limit or is damaged is refused as a
    // whole: no rows are returned.
    static SheetReadResult read(const QString& path, const SheetReadOptions& options = {});
};

} // namespace markora::sheets
