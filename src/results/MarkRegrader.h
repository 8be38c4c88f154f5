#pragma once

#include <QString>
#include <QStringList>

namespace markora {

class Tdata;
class Messenger;
class CursorControl;
class ProgressFactory;

// Re-grades stored marks: for every row of a test table, in ID order, the grade of each
// chosen subject is computed again from its mark with markToGrade() and the subjects'
// bounds as matapelajaran$ holds them now. A null mark counts as empty (empty grade); where
// no grade is defined (a subject no longer in matapelajaran$, a mark that is not a number)
// the stored grade stays. All rows of the test are re-graded, whatever the user's class.
//
// The whole table is done in one transaction, with the busy cursor and the progress
// window (percentage of rows done after each row, empty status), letting pending window
// messages run as it goes. A row whose grades come out as they are stored is not written
// again; each grade that changes is written to the trail of mark changes, all in one bulk
// insert. The rows are read and the others written through TestRows, which compares and
// writes the stored bytes without a QVariant per cell; its writer sends a block of rows per
// statement (rowsPerStatement()), so that the engine answers once per block instead of once
// per row: on SQLite a VALUES list of the block's rows, on PostgreSQL one array per column.
// Outcomes and their messages:
//   Done          "Tamat memproses N rekod." with N the rows of the test table
//   NotStarted    the transaction could not start: "Transaksi gagal."; nothing changed
//   ReadFailed    the subjects or the test table could not be read; nothing changed
//   WriteFailed   a statement failed inside the loop: rolled back, nothing changed
//   CommitFailed  the commit failed: rolled back, "Transaksi gagal" alone, nothing changed
// On every path the progress window is released and the normal cursor restored before the
// message is shown.
class MarkRegrader
{
public:
    enum class Outcome
    {
        Done,
        NotStarted,
        ReadFailed,
        WriteFailed,
        CommitFailed
    };

    MarkRegrader(Tdata& data, Messenger& messenger, CursorControl& cursor,
                 ProgressFactory& progress);

    // Who re-grades: every grade changed goes to the trail of mark changes under this login,
    // in the same transaction, and a change makes the results out of date by this login.
    void setLogin(const QString& login) { m_login = login; }

    // `codes`: the chosen subjects' codes, in the order they were chosen.
    Outcome run(const QString& testName, const QStringList& codes);
    // The rows of the test table as last read.
    int rowCount() const { return m_rows; }

    // Rows written by one statement (at least 1). By default the engine's block of the
    // test-table writer (TestRows::engineRowsPerStatement): on PostgreSQL, where each
    // execution joins its arrays with the whole table, a school's changed rows go as one.
    void setRowsPerStatement(int rows) { m_rowsPerStatement = qMax(1, rows); }
    int rowsPerStatement() const;

    static QString doneMessage(int rows)
    {
        return QStringLiteral("Tamat memproses ") + QString::number(rows) +
               QStringLiteral(" rekod.");
    }
    static QString beginFailedMessage() { return QStringLiteral("Transaksi gagal."); }
    static QString commitFailedMessage() { return QStringLiteral("Transaksi gagal"); }
    static QString writeFailedMessage()
    {
        return QStringLiteral("Gagal menulis gred ke fail ujian.\rTiada gred yang diubah.");
    }
    static QString readFailedMessage(const QString& testName)
    {
        return QStringLiteral("Gagal membaca fail ujian ") + testName + QLatin1Char('.');
    }
    static QString subjectsFailedMessage()
    {
        return QStringLiteral("Gagal membaca senarai mata pelajaran.");
    }

private:
    Tdata& m_data;
    Messenger& m_messenger;
    CursorControl& m_cursor;
    ProgressFactory& m_progress;
    int m_rows = 0;
    int m_rowsPerStatement = 0; // 0: the engine's default
    QString m_login;
};

} // namespace markora
