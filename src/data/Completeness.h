#pragma once

#include "core/DataSet.h"
#include "core/ExamLevel.h"
#include "data/TestRows.h"

#include <optional>
#include <QList>
#include <QString>
#include <QStringList>

namespace markora {

class Tdata;

// One line of the completeness check: the pupils of a class with a row in the test who have
// nothing entered in one subject, with their names when they are few.
struct MissingLine
{
    QString kelas;
    QString code;    // the subject code
    QString subject; // its MataPelajaran (empty when the register lacks it)
    int pupils = 0;
    QStringList names; // by name; empty when more than Completeness::namesUpTo
    friend bool operator==(const MissingLine&, const MissingLine&) = default;
};

// What is missing in a test before its results are processed: per class and subject of the
// test, the pupils with a row who have no mark (null or blank; "T" is a mark) or, in the real
// examination (exam level 2), where grades alone are entered, no grade. The counting is done
// by the database (TestRows::missingCounts); only the pupils named are read one by one.
class Completeness
{
public:
    // A line names its pupils when they are at most this many.
    static constexpr int namesUpTo = 5;

    static TestRows::Entered enteredFor(ExamLevel examLevel);

    // The lines of the classes given (each a class code), or of every class of the test when
    // `classes` is nullopt: by class, then subject code. nullopt when the test or the subject
    // register cannot be read (`error`).
    static std::optional<QList<MissingLine>> check(Tdata& data, const QString& testName,
                                                   ExamLevel examLevel,
                                                   const std::optional<QStringList>& classes,
                                                   QString* error = nullptr);
    // The pupils missing, summed over the lines.
    static int total(const QList<MissingLine>& lines);

    // The report's rows, one per pupil and missing subject, by class, subject and name:
    //   Kelas, NamaKelas, KodMPel, MataPelajaran, IDMurid, NamaMurid
    static std::optional<DataSet> entries(Tdata& data, const QString& testName, ExamLevel examLevel,
                                          const QStringList& classes, QString* error = nullptr);
    static QStringList entryFields();
    // Its headings in a spreadsheet, in the same order.
    static QStringList entryHeadings();

    // "Kelas", "Mata Pelajaran", "Bil Murid", "Nama Murid": the table's headings.
    static QStringList headings();
    // The names of a line as one cell: "ALI, SITI"; "-" when they are not named.
    static QString namesText(const MissingLine& line);
};

} // namespace markora
