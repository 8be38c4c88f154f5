#pragma once

#include "data/TestRows.h"

#include <memory>
#include <QList>
#include <QString>
#include <QStringList>

namespace markora {

class BulkUpdate;
class Tdata;

// Writes the marks and grades of a test table's rows by ID, a block of rows per statement (at
// least 1), within the caller's transaction. Either the grades of the codes (Grades) or their
// marks and grades (MarksAndGrades). The rows go to the database when a block is full and at
// finish(); a failed statement ends the writing (the caller rolls back its transaction).
class MarkWriter
{
public:
    enum class Columns
    {
        Grades,
        MarksAndGrades
    };
    // Null for a test name or code that breaks the rules of SqlNames, or no code.
    static std::unique_ptr<MarkWriter> open(Tdata& data, const QString& testName,
                                            const QStringList& codes, Columns columns,
                                            int rowsPerStatement);
    // Writes the marks and grades of `codes` to `rows`, a block of rows per statement.
    static bool writeMarksAndGrades(Tdata& data, const QString& testName, const QStringList& codes,
                                    const QList<RowMarks>& rows,
                                    int rowsPerStatement = TestRows::defaultRowsPerStatement);

    ~MarkWriter();
    // `values`: for each code its grade (Grades) or its mark then its grade.
    bool add(qint64 id, const StoredText* values);
    bool add(const RowMarks& row);
    // Writes the rows still pending.
    bool finish();
    int rowsWritten() const { return m_written; }
    QString error() const { return m_error; }

private:
    MarkWriter(Tdata& data, const QString& table, const QStringList& codes, Columns columns,
               int rowsPerStatement);
    bool flush();

    QStringList m_codes;
    Columns m_columns;
    int m_block;
    int m_perRow;
    int m_written = 0;
    QString m_error;
    std::unique_ptr<BulkUpdate> m_update;
};

} // namespace markora
