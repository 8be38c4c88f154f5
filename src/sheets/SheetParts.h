#pragma once

// What the three readers share: the refusals with their messages, the number rule, cell
// names and the grid that places cells within the limits. Not for use outside src/sheets.

#include "sheets/SheetReader.h"

#include <QByteArray>

namespace markora::sheets::detail {

struct Failure
{
    SheetError error = SheetError::None;
    QString message;
};

SheetReadResult refused(const Failure& failure);

// The refusals. Rows and columns are counted from 0; messages name cells the way a
// spreadsheet does ("C5") and lines from 1.
Failure cannotOpen(const QString& path);
Failure unsupportedType(const QString& path);
Failure emptyFile();
Failure fileTooLarge(const SheetLimits& limits);
Failure unpackedTooLarge(const SheetLimits& limits);
Failure tooManyRows(const SheetLimits& limits);
Failure tooManyColumns(const SheetLimits& limits);
Failure tooManyCells(const SheetLimits& limits);
Failure cellTooLong(const SheetLimits& limits, int row, int column);
Failure notXlsx();
Failure notXls();
Failure corruptPart(const QString& part);
Failure dtdRefused();
Failure missingSharedText(int row, int column, qint64 index);
Failure noSheets();
Failure noSuchSheet(const QString& name);
Failure noSuchSheet(int index);
Failure protectedWorkbook();
Failure nulByte(int line);
Failure unterminatedQuote(int line);
Failure unknownEncoding(const QString& name);
Failure badEncoding(const QString& encoding, int line);

// "A", "Z", "AA", ... for a column from 0; "C5" for row 4, column 2.
QString columnName(int column);
QString cellName(int row, int column);

// The shortest decimal text that reads back as the same double, with no exponent: 85.0 is
// "85", 0.1 is "0.1", 120304105678.0 is "120304105678", -0.0 is "0".
QString numberText(double value);

// Cells placed by position, in any order, within the limits.
class SheetGrid
{
public:
    // `cellsTaken`: what the budget of cells already holds (a workbook's shared texts).
    explicit SheetGrid(const SheetLimits& limits, qint64 cellsTaken = 0)
        : m_limits(limits), m_cells(cellsTaken)
    {
    }
    // False (and the refusal) when the cell is past a limit. Empty texts are left out.
    bool put(qint64 row, qint64 column, const QString& text, Failure* failure);
    QList<QStringList> takeRows();

private:
    SheetLimits m_limits;
    QList<QStringList> m_rows;
    qint64 m_cells = 0;
};

// The workbook readers and the text reader; each fills sheet (format and rows, names and
// index, text details) or returns a refusal.
std::optional<Failure> readXlsx(const QString& path, const SheetReadOptions& options, Sheet* sheet);
std::optional<Failure> readXls(const QString& path, const SheetReadOptions& options, Sheet* sheet);
std::optional<Failure> readText(const QByteArray& bytes, const SheetReadOptions& options,
                                Sheet* sheet);

// Picks the sheet the options ask for among the workbook's names.
std::optional<Failure> chooseSheet(const QStringList& names, const SheetReadOptions& options,
                                   int* index);

} // namespace markora::sheets::detail
