#pragma once

#include "data/MarkHistoryStore.h"
#include "pupils/PupilSearch.h"

#include <optional>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>

namespace markora {

struct AppServices;
class MarksDialogs;
class SortPicker;
class SubjectPickers;
struct RowMarks;

// A row's mark and grade of one subject as a grid loaded them (by the test table's row ID).
struct LoadedMark
{
    QVariant mark;
    QVariant grade;
};
using LoadedMarks = QHash<qint64, LoadedMark>;

// The three class-wise marks actions, after their gate (the access level, the class, the
// "Tiada rekod untuk kelas " check and the test picker, which set the chosen class, the
// current test and the exam level):
//   acEditMarkahBySubject  the sort order, the class's rows prepared, then subject after
//                          subject in a grid until the subject picker is closed;
//   acEditMarkIndividual   the class's rows prepared, then pupil by pupil (marks for a school
//                          test, grades for the real examination);
//   acDeleteMarks          every row of the class's pupils deleted from the test.
class MarksActions
{
public:
    MarksActions(AppServices& services, SortPicker& sortPicker, SubjectPickers& subjectPickers,
                 MarksDialogs& dialogs);

    void editMarkahBySubject();
    void editMarkIndividual();
    void deleteMarks();

    // What the row preparation ended with.
    enum class Prepared
    {
        Ready,        // the rows are there: on to the window
        Cancelled,    // the question was answered Cancel
        Failed,       // a statement or the start failed (rolled back, said)
        CommitFailed, // the commit failed (rolled back, said)
    };
    Prepared prepareRows();

    static QString buildQuestion()
    {
        return QStringLiteral(
            "Rekod ujian kelas berkenaan tiada dalam\rfail. Adakah anda ingin membinanya?");
    }
    static QString prepareFailedMessage()
    {
        return QStringLiteral("Transaksi gagal.\r\nSila cuba sekali lagi.");
    }
    static QString deleteFailedMessage()
    {
        return QStringLiteral("Transaksi gagal.\rSila cuba sekali lagi.");
    }
    static QString saveFailedMessage()
    {
        return QStringLiteral("Transaksi gagal.\rSila cuba lagi.");
    }
    // Writes one subject's marks and grades to rows of the current test (by the test table's
    // row ID) in one transaction, with the busy cursor; a row without a mark gets NULL in
    // both columns. Only the rows whose value changed are written, each change with its row
    // in the trail (`action`). With `loaded` (what a grid showed when it was read), a row
    // changed when its value differs from the loaded one; when such a row was also changed
    // in the database since, nothing is written and the pupils are named
    // (changedElsewhereMessage); after a save `loaded` holds what was written. Without it, a
    // row changed when its value differs from the stored one. A failure is said; false then,
    // and nothing is written. Called within a transaction of the caller's, it writes (and
    // audits) in that one and leaves the commit to the caller. A processed test goes out of date
    // in the same transaction when a row is written.
    static bool writeSubject(AppServices& services, const QString& code,
                             const QList<RowMarks>& rows,
                             MarkChangeAction action = MarkChangeAction::Import,
                             LoadedMarks* loaded = nullptr);
    static QString changedElsewhereMessage(const QStringList& names)
    {
        return QStringLiteral("Markah murid berikut telah diubah oleh pengguna lain: ") +
               names.join(QStringLiteral(", "));
    }
    static QString marksReason();

    static QString readFailedMessage(const QString& test)
    {
        return QStringLiteral("Gagal membuka fail ujian %1.").arg(test);
    }

private:
    // Says that the test table could not be read.
    void readFailed();
    // The number of rows of the chosen class's pupils, with the busy cursor; nullopt (said)
    // when it cannot be read.
    std::optional<int> classRows(const class TestRows& rows);
    bool saveSubject(const QString& code, const class SubjectMarkBuffer& buffer,
                     const QHash<qint64, qint64>& rowOfPupil, LoadedMarks& loaded);

    AppServices& m_services;
    SortPicker& m_sortPicker;
    SubjectPickers& m_subjectPickers;
    MarksDialogs& m_dialogs;
    PupilSearch m_search; // the text last searched for in the two windows of entry by pupil
};

} // namespace markora
