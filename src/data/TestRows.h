#pragma once

#include "core/DataSet.h"
#include "core/Mark.h"
#include "core/ResultColumns.h"
#include "data/SubjectRows.h"

#include "core/SortKey.h"

#include <functional>
#include <memory>
#include <optional>
#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <vector>

namespace markora {

class BulkUpdate;
class Tdata;

// A class that has pupils in a test: its Kod and Nama in kelas$.
struct ClassInTest
{
    QString kod;
    QString nama;
};

// A row of a test table with its pupil, for marks entry: the marks and grades of the chosen
// subjects as stored, in the order of the codes asked for (null: none).
struct PupilMarks
{
    qint64 id = 0;      // the test table's ID
    qint64 pupilId = 0; // IDMurid, the pupil's ID in murid$
    QString namaMurid;
    QString kelas;
    QString jantina;
    QList<QVariant> marks;
    QList<QVariant> grades;
};

// What is written to one row: its ID and, for each code written, the mark (when marks are
// written) and the grade. A null QVariant writes NULL.
struct RowMarks
{
    qint64 id = 0;
    QList<Mark> marks; // empty when only grades are written
    QList<QVariant> grades;
};

// A row of a test table with what the ranking reads: its pupil in murid$, and its result
// columns as stored when they were asked for (a null column reads as 0).
struct RankingSource
{
    qint64 id = 0;           // the test table's ID
    bool inRegister = false; // the pupil (IDMurid) is in murid$
    qint64 pupilId = 0;      // murid$.ID
    QString namaMurid;
    QString kelas;
    ResultColumns columns; // BilA to BilE, BilT, GP, Peratus, WajibLulus and JumlahMP
};

// The pupils of one class with a row in a test who have nothing in one subject's column (a
// null or blank mark, or grade; "T" is a mark).
struct MissingCount
{
    QString kelas;
    QString code; // the subject code
    int pupils = 0;
    friend bool operator==(const MissingCount&, const MissingCount&) = default;
};

// One pupil with nothing in one subject's column.
struct MissingEntry
{
    QString kelas;
    QString code;
    qint64 pupilId = 0; // murid$.ID
    QString namaMurid;
    friend bool operator==(const MissingEntry&, const MissingEntry&) = default;
};

// A test table's rows, read and written by subject code. Every value is bound; the only
// names in the statements are the test table's (quoted, on PostgreSQL qualified with public)
// and its subject columns, both through the name rules of SqlNames, so every call refuses a
// test name or a subject code that breaks them. Reads and writes run within the caller's
// transaction when one is open.
class TestRows
{
public:
    TestRows(Tdata& data, const QString& testName);
    ~TestRows();
    // The test name passes the test name rule.
    bool valid() const;
    Tdata& data() const { return m_data; }
    const QString& testName() const { return m_testName; }

    // Whether the test's results are processed: no row has a null GP. nullopt when the name
    // breaks the rule or the table cannot be read.
    std::optional<bool> resultsProcessed() const;
    // The classes of the pupils that have a row in the test, by Kod.
    std::optional<QList<ClassInTest>> classes() const;
    // The ID and the mark and grade of each code of every row, by ID. nullopt for a code that
    // breaks the rule, no code, or a failed read. `whileReading`, when given, runs once the
    // read has been sent and before its rows are waited for (on PostgreSQL the server reads
    // meanwhile); it must not use the connection.
    std::optional<SubjectRows> subjectsById(const QStringList& codes,
                                            const std::function<void()>& whileReading = {}) const;
    // The same for the result computation, which writes what it reads: `codes` may be none
    // (the IDs alone), and the table is locked first (lockForWriting()) until the caller's
    // transaction ends, so that a mark saved meanwhile waits for it.
    std::optional<SubjectRows>
    lockedSubjectsById(const QStringList& codes,
                       const std::function<void()>& whileReading = {}) const;
    // The subject codes of the test table's subject columns, in column order: only the
    // columns after JumlahMP whose names pass the column name rule (in any letter case, as
    // PostgreSQL returns them), each code once. nullopt when the table cannot be read.
    std::optional<QStringList> subjectCodes() const;
    // Takes the test table's write lock until the caller's transaction ends: on PostgreSQL
    // other sessions still read the table but wait to change it, and two sessions that both
    // lock it take turns. SQLite's write transaction holds the database's lock from its start,
    // so nothing is sent there. False when the lock could not be taken (`error`).
    bool lockForWriting(QString* error = nullptr) const;
    // Every row of the test table, by ID, with its pupil (a left join: a row whose pupil is
    // no longer in murid$ is given with inRegister false) and, when `withResults`, the result
    // columns the ranking reads.
    std::optional<QList<RankingSource>> rankingSources(bool withResults,
                                                       QString* error = nullptr) const;
    // The rows of the pupils of one class (murid$.Kelas, bound), with their marks and grades
    // for `codes`, in `order` (empty: the database's order).
    std::optional<QList<PupilMarks>> rowsOfClass(const QString& classCode, const QStringList& codes,
                                                 const SortOrder& order = {}) const;

    // The rows with the given IDs (each bound) and their pupils, with their marks and grades
    // for `codes`; a row whose pupil is no longer in murid$ has empty texts. In no order.
    std::optional<QList<PupilMarks>> rowsWithIds(const QList<qint64>& ids,
                                                 const QStringList& codes) const;
    // The rows whose pupil is no longer in murid$ (the ones prepareClass() deletes), with
    // their marks and grades for `codes`.
    std::optional<QList<PupilMarks>> orphanRows(const QStringList& codes) const;

    // The number of rows of the pupils of one class (murid$.Kelas, bound).
    std::optional<int> countOfClass(const QString& classCode) const;
    // ID, NamaMurid and NoSijilLahir of the pupils of one class who have a row, by NamaMurid.
    std::optional<DataSet> pupilsOfClass(const QString& classCode) const;
    // The whole row of one pupil (every column, by IDMurid): no row when he has none.
    std::optional<DataSet> rowOfPupil(qint64 pupilId) const;

    // The result columns of the pupils of the classes (murid$.Kelas, each bound) who have a
    // row and are in murid$, ordered by Kelas, KedKelas and NamaMurid: the fields
    // resultFields() name, with the pupil's texts and MPGagalSatu as QString, Peratus and GP
    // as double, every other column as qlonglong, and null where the table holds null. No
    // class: no row.
    std::optional<DataSet> resultsOfClasses(const QStringList& classCodes) const;
    // The result slips' pupils: one row per pupil of the classes (murid$.Kelas, each bound)
    // whose class is in kelas$ and who has a row in the test, ordered by Kelas and NamaMurid.
    // Fields: NamaMurid, AngkaGiliran, NoSijilLahir, Kelas, NamaKelas (the class's Nama), then
    // every column of the test table in its own order. No class: no row.
    std::optional<DataSet> slipRowsOfClasses(const QStringList& classCodes) const;

    // Which column of a subject the completeness check reads: the mark (a school test) or the
    // grade (the real examination, where only grades are entered).
    enum class Entered
    {
        Marks,
        Grades
    };
    // Per class (murid$.Kelas, each bound) and subject of `codes`, the pupils with a row in
    // the test whose column is null or blank after trimming, counted by the database in one
    // grouped pass over the rows; only the (class, subject) pairs with at least one such
    // pupil, by class then in the order of `codes`. No class or no code: nothing. nullopt for
    // a code that breaks the rule or a failed read.
    std::optional<QList<MissingCount>>
    missingCounts(const QStringList& classCodes, const QStringList& codes, Entered entered) const;
    // The same pupils one by one: one entry per pupil and subject, by class, then subject in
    // the order of `codes`, then NamaMurid and murid$.ID. Only the pupils with something
    // missing are read.
    std::optional<QList<MissingEntry>>
    missingEntries(const QStringList& classCodes, const QStringList& codes, Entered entered) const;

    // NamaMurid, Kelas, AngkaGiliran, NoSijilLahir, then BilA to BilT, SemuaA, SemuaLulus,
    // GagalSatu, MPGagalSatu, Jumlah, Peratus, GP, WajibLulus, JumlahMP, KedKelas and
    // KedTingkatan.
    static const QStringList& resultFields();

    // By default on SQLite, which parses one VALUES list per block size; PostgreSQL takes a
    // block as one array per column, so a school's rows go as one.
    static constexpr int defaultRowsPerStatement = 100;
    static constexpr int serverRowsPerStatement = 100000;
    static int engineRowsPerStatement(const Tdata& data);

private:
    // The rows of the test table (`everyRow`: with or without a pupil in murid$) that
    // `where` selects, with the values bound, as PupilMarks.
    std::optional<QList<PupilMarks>> pupilMarks(bool everyRow, const QString& where,
                                                const QVariantList& values,
                                                const QStringList& codes,
                                                const QStringList& ordering) const;
    std::optional<SubjectRows> readById(const QStringList& codes, bool lock,
                                        const std::function<void()>& whileReading) const;

    Tdata& m_data;
    QString m_testName;
    std::optional<QString> m_table;
};

} // namespace markora
