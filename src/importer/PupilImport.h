#pragma once

#include <functional>
#include <optional>
#include <QList>
#include <QString>
#include <QStringList>

namespace markora {

class Tdata;

// One file column written to one column of the pupil register.
struct ImportColumn
{
    int fileColumn = 0; // from 0
    QString column;     // one of PupilStore::insertColumns()

    bool operator==(const ImportColumn&) const = default;
};

struct PupilImportOptions
{
    // The first row that holds a pupil, from 0 (1 when the file starts with a heading row).
    int firstRow = 1;
    // A cell that reads exactly as the null text is written as no value; so is an empty cell
    // (an empty birth-certificate number must not clash with another one).
    QString nullText = QStringLiteral("Null");
    // Workbook booleans (read "TRUE"/"FALSE") are written as these texts.
    QString trueText = QStringLiteral("True");
    QString falseText = QStringLiteral("False");
    bool workbookBooleans = false;
    // Where the rows refused are written when not empty ("error.log": the current folder).
    QString logPath;
    // The file the rows came from, named in the log's first line.
    QString sourceName;
};

struct RefusedRow
{
    int line = 0; // the row of the file, from 1
    QString reason;

    bool operator==(const RefusedRow&) const = default;
};

struct PupilImportResult
{
    enum class Outcome
    {
        Done,      // committed: `inserted` new pupils, `refused` skipped
        Cancelled, // rolled back: nothing imported
        Failed     // rolled back: nothing imported, `error` says why
    };
    Outcome outcome = Outcome::Failed;
    int inserted = 0;
    QList<RefusedRow> refused;
    QString error;
    // The log was asked for and could not be written (`logError` says why).
    bool logFailed = false;
    QString logError;
};

// Inserts rows of a sheet as new pupils of murid$: no pupil is matched or updated, and of the
// profile window's rules only its lists apply (no required name, any class code): Jantina,
// Ras and Agama are stored in the form the window offers, matched without regard to case,
// blanks or punctuation ("l" and "Lelaki" are LELAKI), and Negeri is when it matches. A row
// the database refuses, with a text longer than its column or a coded value that matches
// nothing, is skipped and reported with its line and reason; the rest go in one
// transaction. Every value is bound.
class PupilImporter
{
public:
    // Called after each block of rows: rows done of all; false cancels the import.
    using ProgressFunction = std::function<bool(int done, int total)>;
    // An import as the wizard starts it: run() on the shared database, or a test's own.
    using Runner = std::function<PupilImportResult(
        const QList<QStringList>& rows, const QList<ImportColumn>& mapping,
        const PupilImportOptions& options, const ProgressFunction& progress)>;

    explicit PupilImporter(Tdata& data);

    PupilImportResult run(const QList<QStringList>& rows, const QList<ImportColumn>& mapping,
                          const PupilImportOptions& options, const ProgressFunction& progress = {});

    // Rows per multi-row statement; a block that the database refuses is retried row by row.
    int blockSize() const { return m_blockSize; }
    void setBlockSize(int rows) { m_blockSize = rows < 1 ? 1 : rows; }

    // The columns of murid$ a file column may be mapped to, in the table's order.
    static QStringList columns();
    // The longest text a column holds.
    static int maxLength(const QString& column);
    // What is wrong with a mapping, in Malay; empty when it can be used with a file of
    // `fileColumns` columns.
    static QString mappingProblem(const QList<ImportColumn>& mapping, int fileColumns);
    // A proposal for the user: each heading that names a column by its name or its caption
    // in the profile window (PupilFields: "Nama Murid", "Keturunan"), ignoring case, blanks
    // and punctuation; the first such heading for a column.
    static QList<ImportColumn> proposeMapping(const QStringList& headings);
    // "NamaMurid=Nama,Kelas=Kelas": each pair a column of murid$ (or its caption) and a
    // heading of the file (as written, else ignoring case, blanks and punctuation), or "#3"
    // for its third column. nullopt with `problem` set when it does not fit a file of
    // `fileColumns` columns.
    static std::optional<QList<ImportColumn>> parseMapping(const QString& text,
                                                           const QStringList& headings,
                                                           int fileColumns, QString* problem);
    // The outcome as the user reads it.
    static QString summary(const PupilImportResult& result, const QString& logPath);

private:
    Tdata& m_data;
    int m_blockSize = 1000;
};

} // namespace markora
