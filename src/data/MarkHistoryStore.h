#pragma once

#include "data/TestRows.h"

#include <optional>
#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace markora {

class Tdata;

// What changed a stored mark or grade; stored as its word in Tindakan.
enum class MarkChangeAction
{
    Grid,           // a class's marks of one subject, in the grid
    PupilWindow,    // a pupil's marks, in entry by pupil
    GradeWindow,    // a pupil's grades of the real examination
    Import,         // a teacher's filled sheet
    Delete,         // the marks of a class deleted
    Regrade,        // the grades worked out again from the marks
    RowDeletion,    // the row of a pupil no longer in the register, dropped before entry
    SubjectRemoval, // a subject removed from the test, its marks and grades with it
};

// One mark and grade of one pupil and subject as they were and as they are now (a null
// QVariant: none).
struct MarkChange
{
    qint64 pupilId = 0; // murid$.ID
    QString code;       // the subject's code
    QVariant oldMark;
    QVariant oldGrade;
    QVariant newMark;
    QVariant newGrade;
};

// Changes held as the stored texts, together in one buffer (no QVariant or QString per value),
// for the paths that write many. A change whose old and new values are the same is not kept.
class MarkChangeRows
{
public:
    void reserve(qsizetype rows);
    void add(qint64 pupilId, QByteArrayView code, StoredText oldMark, StoredText oldGrade,
             StoredText newMark, StoredText newGrade);
    void add(const MarkChange& change);
    qsizetype size() const { return qsizetype(m_pupils.size()); }
    bool isEmpty() const { return m_pupils.empty(); }
    qint64 pupilId(qsizetype row) const { return m_pupils[size_t(row)]; }
    // `field`: 0 the subject's code, 1 the old mark, 2 the old grade, 3 the new mark, 4 the
    // new grade.
    StoredText text(qsizetype row, int field) const;

    static constexpr int fields = 5;

private:
    std::vector<qint64> m_pupils;
    std::vector<qint32> m_offsets; // fields per row: where each text starts in m_bytes
    std::vector<qint32> m_sizes;   // -1: null
    QByteArray m_bytes;
};

// A row of the trail as read back, with the pupil's name and class as murid$ holds them now
// (empty for a pupil no longer there).
struct MarkHistoryEntry
{
    QDateTime when;
    QString login;
    QString workstation;
    QString test;
    qint64 pupilId = 0;
    QString namaMurid;
    QString kelas;
    QString code;
    QVariant oldMark;
    QVariant oldGrade;
    QVariant newMark;
    QVariant newGrade;
    QString action;
};

// What is read of the trail: one test's rows (by its name, whether or not the test still
// exists), optionally of the pupils of one class or one pupil, from a day on.
struct MarkHistoryQuery
{
    QString test;
    QStringList classCodes; // the pupils now in these classes; empty: every row of the test
                            // (pupils no longer in the register too)
    std::optional<qint64> pupilId;
    std::optional<QDate> since;
};

// The statements of the trail of mark changes (sejarahmarkah$). The program only adds rows
// and reads them: nothing changes or deletes one. A row holds when it was written (on the
// server by the server's clock, through the column's default; on SQLite by the
// workstation's), the login, the workstation's name, the test, the pupil, the subject, the
// old and new mark and grade, and what made the change.
class MarkHistoryStore
{
public:
    static QString table() { return QStringLiteral("sejarahmarkah$"); }
    static QString masa() { return QStringLiteral("Masa"); }
    static QString namaLogin() { return QStringLiteral("NamaLogin"); }
    static QString stesen() { return QStringLiteral("Stesen"); }
    static QString namaUjian() { return QStringLiteral("NamaUjian"); }
    static QString idMurid() { return QStringLiteral("IDMurid"); }
    static QString kodMp() { return QStringLiteral("KodMP"); }
    static QString markahLama() { return QStringLiteral("MarkahLama"); }
    static QString gredLama() { return QStringLiteral("GredLama"); }
    static QString markahBaru() { return QStringLiteral("MarkahBaru"); }
    static QString gredBaru() { return QStringLiteral("GredBaru"); }
    static QString tindakan() { return QStringLiteral("Tindakan"); }

    // The word stored for an action.
    static QString actionWord(MarkChangeAction action);
    // The longest workstation name kept (its column's size).
    static constexpr int workstationLength = 64;
    // This workstation's name as it is written.
    static QString workstation();

    // Adds one row per change, many to a statement, within the caller's transaction (which
    // must be open: the trail goes with the change or not at all). A change whose old and
    // new values are the same is left out. No change: true, nothing sent. False when the
    // statement failed (`error`: the engine's text).
    static bool record(Tdata& data, const QString& login, const QString& test,
                       MarkChangeAction action, const QList<MarkChange>& changes,
                       QString* error = nullptr);
    // The same for changes held as stored texts. On the server all of them go as one
    // statement of bound arrays; on SQLite in blocks of rows, the values the rows share
    // bound once per statement.
    static bool record(Tdata& data, const QString& login, const QString& test,
                       MarkChangeAction action, const MarkChangeRows& changes,
                       QString* error = nullptr);

    // The rows asked for, newest first (by time, then by the order they were written).
    // nullopt when the table cannot be read (`error`).
    static std::optional<QList<MarkHistoryEntry>> read(Tdata& data, const MarkHistoryQuery& query,
                                                       QString* error = nullptr);
    // The number of rows of a test (by name). nullopt when it cannot be read.
    static std::optional<qint64> count(Tdata& data, const QString& test);
};

} // namespace markora
