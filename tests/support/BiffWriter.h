#pragma once

// Excel 97-2003 workbooks written record by record for the reader's tests: the records of a
// BIFF8 workbook stream (cells of every kind, shared strings split over CONTINUE records, number
// and cell formats) and the compound file that holds the stream, with ways to damage it.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

namespace markora::test::biff {

QByteArray u8(int v);
QByteArray u16(int v);
QByteArray u32(quint32 v);
QByteArray f64(double v);
// A record: type, length, data.
QByteArray record(int type, const QByteArray& data);
// Characters as one byte each, or as two (wide).
QByteArray chars(const QString& text, bool wide);
// A string with a 16-bit count and its flags byte (two bytes a character when any needs it).
QByteArray string16(const QString& text);

// Cell records (format `xf`, 0 unless given).
QByteArray number(int row, int column, double value, int xf = 0);
QByteArray rk(int row, int column, quint32 rk, int xf = 0);
// RK values over consecutive columns from `first`.
QByteArray mulRk(int row, int first, const QList<quint32>& rks, int xf = 0);
QByteArray labelSst(int row, int column, quint32 index, int xf = 0);
QByteArray label(int row, int column, const QString& text);
QByteArray boolErr(int row, int column, int value, bool error);
QByteArray blank(int row, int column);
// Formulas with their cached result: a number; a text (the STRING record follows); a
// boolean; an error code; an empty text.
QByteArray formulaNumber(int row, int column, double value, int xf = 0);
QByteArray formulaText(int row, int column);
QByteArray formulaBool(int row, int column, bool value);
QByteArray formulaError(int row, int column, int code);
QByteArray formulaEmpty(int row, int column);
QByteArray stringRecord(const QString& text);

// The shared string table, records of at most `recordData` bytes of data each (8224 in
// Excel's files): a string that does not fit goes on in a CONTINUE record, which starts with
// its own flags byte. `rich`: every string carries two formatting runs and phonetic data.
QByteArray sst(const QStringList& strings, int recordData = 8224, bool rich = false);

// Cell formats: format number per XF record, and number formats of the workbook.
QByteArray xf(int format);
QByteArray format(int index, const QString& text);

struct SheetRecords
{
    QString name;
    QByteArray records; // between the sheet's BOF and EOF
};

// A BIFF8 workbook stream: globals (BOF, `globals`, the sheets' BOUNDSHEET records, EOF),
// then each sheet (BOF, its records, EOF). `version`: 0x0600 for BIFF8, 0x0500 for BIFF5.
QByteArray workbookStream(const QByteArray& globals, const QList<SheetRecords>& sheets,
                          int version = 0x0600);

struct CompoundOptions
{
    bool chainCycle = false; // the first large stream's second sector leads back to its first
};

// A compound file of 512-byte sectors holding the named streams in its root storage; a
// stream under 4096 bytes lies in the mini stream.
QByteArray compoundFile(const QList<std::pair<QString, QByteArray>>& streams,
                        const CompoundOptions& options = {});

// One sheet of records in a workbook of BIFF8 with the usual cell formats, in a compound
// file as a "Workbook" stream.
QByteArray xlsFile(const QByteArray& cells, const QByteArray& globals = {},
                   const QString& sheetName = QStringLiteral("Markah"));

} // namespace markora::test::biff
