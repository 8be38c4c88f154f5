#pragma once

#include "core/ExamLevel.h"

#include <QString>

namespace markora {

class Tdata;
class Progress;

// Fills the result columns of every row of a test table, whatever the user's class: the
// school-test computation for exam level 1, the real-exam computation for exam level 2
// (ResultComputation.h), each row computed from its subject columns (those after JumlahMP).
// A school test is ranked in the same pass when rankAfterwards() was called: the positions
// (Ranking.h) come from the results just computed and are written with them.
// The whole table is one transaction, for both exam levels (the caller's when one is open), so that
// a failure anywhere leaves every row as it was and other workstations see all the new results and
// positions or none. The table is locked for writing before its rows are read, until the
// transaction ends, so a mark saved meanwhile on another workstation is never counted from its old
// value. The caller shows the progress window: for a school test the percentage follows the
// rows computed and then, under the ranking's status, the rows written; for a real
// examination the rows written. No message is shown here.
class ResultProcessor
{
public:
    enum class Outcome
    {
        Done,
        NotStarted,   // the transaction could not start
        ReadFailed,   // the compulsory subject, the subjects or the test table could not be read
        NoCompulsory, // the compulsory subject has no grade column in this test
        WriteFailed,  // a statement failed: rolled back
        CommitFailed  // the commit failed: rolled back
    };

    explicit ResultProcessor(Tdata& data);

    // Ranks a school test's pupils before its rows are written, showing `status` meanwhile.
    void rankAfterwards(const QString& status);

    Outcome run(const QString& testName, ExamLevel examLevel, Progress& progress);
    // The rows of the test table as last read.
    int rowCount() const { return m_rows; }
    // Whether the last run wrote positions.
    bool ranked() const { return m_ranked; }
    // The engine's text of the last failure.
    QString error() const { return m_error; }

    // Rows written by one statement (at least 1); by default the engine's
    // (TestRows::engineRowsPerStatement): on PostgreSQL a school's rows go as one.
    void setRowsPerStatement(int rows) { m_rowsPerStatement = rows < 1 ? 1 : rows; }

    static QString failedMessage() { return QStringLiteral("Transaksi gagal"); }

private:
    Tdata& m_data;
    int m_rows = 0;
    int m_rowsPerStatement = 0; // 0: the engine's
    bool m_rank = false;
    bool m_ranked = false;
    QString m_rankingStatus;
    QString m_error;
};

} // namespace markora
