#pragma once

#include "core/DataSet.h"
#include "core/ExamLevel.h"
#include "data/Account.h"
#include "data/GradeDescriptionStore.h"
#include "data/SubjectStore.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace markora {

// What the result slips look up while they print, read once for the action: the subjects by
// code, the grade descriptions by grade code alone, the pupil counts of every class and Darjah
// of the register, and the accounts that have a class (their teachers).
struct SlipLookups
{
    struct SubjectText
    {
        QString name;      // MataPelajaran
        QString ambilKira; // AmbilKira
    };
    struct GradeText
    {
        QString display;     // GredDisplay
        QString description; // Keterangan
    };

    QHash<QString, SubjectText> subjects;
    QHash<QString, GradeText> grades;
    QHash<QString, qint64> classCounts;  // by class code
    QHash<QString, qint64> darjahCounts; // by the first character of the class code
    QList<Account> teachers;             // in the order the first match is taken

    void setSubjects(const QList<Subject>& list);
    // A grade code's row is the first of that code in (Gred, Peringkat) order: the exam level
    // is not part of the search, so a code both levels have reads the school test's row.
    void setGrades(const QList<GradeDescription>& list);
};

// The slip detail table of one pupil, refilled each time the report moves to the next pupil:
// the subject rows of the marks (school test) or grades (real examination) the pupil has, in
// subject-code order, then the summary rows. A subject the pupil did not take (no mark, or no
// grade) is left out; a pupil with none of them gets no row at all.
//
// Fields, all text: kodmpel, matapelajaran, ambilkira, markah, gred, keterangan.
class SlipDetails
{
public:
    // `examLevel` the test's level; `subjectCodes` the test's subject codes in
    // column order (TestRows::subjectCodes()).
    SlipDetails(ExamLevel examLevel, const QStringList& subjectCodes, SlipLookups lookups);

    static QStringList fieldNames();

    // The rows of the pupil in row `row` of `master` (the slips' master rows: Kelas, the result
    // columns and m<code>/g<code> of each subject), replacing the previous pupil's.
    void fill(const DataSet& master, int row);
    const DataSet& rows() const { return m_rows; }
    DataSet& rows() { return m_rows; }

    // The name of the first teacher account whose class is `classCode` (letter case aside);
    // empty when none has it.
    QString teacherOf(const QString& classCode) const;

    // The summary texts. Numbers with the workstation's decimal separator.
    static QString totalLine(qint64 jumlah, double peratus);       // JUMLAH = 345 (69.00%)
    static QString averageLine(double gp);                         // GRED PURATA = 1.500
    static QString classPositionLine(qint64 position, qint64 of);  // KED DLM KELAS = 3/35
    static QString darjahPositionLine(qint64 position, qint64 of); // KED DLM DARJAH = 9/98

    // The codes of the summary rows, after every subject code in the table's order.
    static QString gapRow() { return QStringLiteral("Z001"); }
    static QString totalRow() { return QStringLiteral("Z002"); }
    static QString averageRow() { return QStringLiteral("Z004"); }
    static QString positionRow() { return QStringLiteral("Z005"); }

private:
    void append(const QString& code, const QString& subject, const QString& ambilKira,
                const QString& mark, const QString& display, const QString& description);

    ExamLevel m_examLevel;
    QStringList m_codes;
    SlipLookups m_lookups;
    DataSet m_rows;
};

} // namespace markora
