#pragma once

// The records of an Excel 97-2003 workbook stream (BIFF8, and the BIFF5/7 of Excel 5 and 95):
// the globals (sheets, code page, date system, number formats, cell formats, the shared
// strings) and the cells of one worksheet as the texts the readers give. Not for use outside
// src/sheets.

#include "sheets/SheetReader.h"

#include <QByteArray>

#include <functional>

namespace markora::sheets::detail {

struct BiffOutcome
{
    enum Kind
    {
        Read,            // every cell of the chosen sheet given
        NotXls,          // not a workbook stream, or its records are cut short or damaged
        Protected,       // encrypted with a password
        UnreadableCell,  // the cell at row, column holds no value that can be read
        MissingShared,   // the cell at row, column names shared string `index`, not in the table
        TooManyCells,    // the shared strings alone pass the limit of cells
        UnknownCodePage, // a BIFF5 workbook's texts are in code page `index`, which no
                         // decoder here takes
        Stopped          // a callback said stop
    };
    Kind kind = Read;
    int row = 0;
    int column = 0;
    qint64 index = 0;
};

struct BiffCallbacks
{
    // The worksheets' names in order and the number of shared strings; sets the index of the
    // sheet to read, or returns false to stop.
    std::function<bool(const QStringList& names, qint64 sharedStrings, int* index)> chooseSheet;
    // One cell's text (never empty); false to stop.
    std::function<bool(int row, int column, const QString& text)> cell;
};

// Reads `stream` (a Workbook or Book stream) and gives the chosen sheet's cells.
BiffOutcome readBiff(const QByteArray& stream, const SheetLimits& limits,
                     const BiffCallbacks& callbacks);

// The name of the decoder for the texts of a BIFF5 workbook in Windows code page `page` (its
// CODEPAGE record); empty for a code page without one.
QByteArray codePageDecoder(int page);

// A serial day number with its time of day as the ISO text of a date ("2024-03-05"), a date
// and time ("2024-03-05 13:30:00") or a time ("13:30:00"); nothing when the number is no
// date in that system. `kind`: 1 date, 2 date and time, 3 time.
std::optional<QString> serialDateText(double serial, bool system1904, int kind);

// Which kind of date a number format shows: 0 none, 1 date, 2 date and time, 3 time.
int dateKindOfFormat(const QString& format);

} // namespace markora::sheets::detail
