#pragma once

#include "core/ExamLevel.h"

#include <QString>

namespace markora {

class Tdata;
class Progress;

// Ranks a school test on its results as stored (after a computation that did not finish, the
// results of the last one): the positions of every pupil in murid$ with a row in the test
// are written in one transaction, the table locked for writing from before its rows are
// read, so other workstations see all the new positions or none. A real examination is not
// ranked. The percentage follows the rows written. No message is shown here.
class RankingProcessor
{
public:
    enum class Outcome
    {
        Done,
        NotRanked,   // not a school test: nothing was written
        NotStarted,  // the transaction could not start
        ReadFailed,  // the setting or the test table could not be read
        WriteFailed, // a statement failed: rolled back
        CommitFailed // the commit failed: rolled back
    };

    explicit RankingProcessor(Tdata& data);

    Outcome run(const QString& testName, ExamLevel examLevel, Progress& progress);
    // The positions written by the last run.
    int rankedCount() const { return m_ranked; }
    QString error() const { return m_error; }

    void setRowsPerStatement(int rows) { m_rowsPerStatement = rows < 1 ? 1 : rows; }

    static QString failedMessage() { return QStringLiteral("Transaksi gagal."); }

private:
    Tdata& m_data;
    int m_ranked = 0;
    int m_rowsPerStatement = 100;
    QString m_error;
};

} // namespace markora
