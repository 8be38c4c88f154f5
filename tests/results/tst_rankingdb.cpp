// The ranking of a school test on a database: the positions written from the results as
// stored, and from the results just computed, on both engines.
#include "core/Progress.h"
#include "core/SqlNames.h"
#include "core/SqlStatement.h"
#include "core/Tdata.h"
#include "data/DemoSchool.h"
#include "data/RankingStore.h"
#include "results/RankingProcessor.h"
#include "results/ResultProcessor.h"
#include "support/ExamLevels.h"
#include "support/PupilSchool.h"
#include "support/RecordingMessenger.h"
#include "support/TestDatabase.h"
#include "testfiles/TestFileStore.h"
#include "testfiles/TestTableDdl.h"

#include <QtTest>

using namespace markora;
using markora::test::PupilSchool;
using markora::test::RecordingMessenger;
using markora::test::TestDatabase;

namespace {

// The code of the one test that the cases create. table() derives the table name from it, and the
// processors are run with it.
const QString kTest = QStringLiteral("UJIAN2");

// A row of the fixture: "NAMA|KELAS|WajibLulus|GP|Peratus|BilA,BilB,BilC,BilD,BilE|BilT|
// JumlahMP". A name beginning with "!" is a row whose pupil has left murid$.
struct FixtureRow
{
    QString name;
    QString kelas;
    // The order is that of the columns after IDMurid in the insert statement of insertRows, where
    // the values are bound by place.
    QVariantList columns; // WajibLulus, GP, Peratus, BilA..BilE, BilT, JumlahMP
    bool inRegister = true;
};

// Fields missing at the end count as 0, so a case writes only what it needs. "ALI|4A|1|1.5|70"
// gives WajibLulus 1, GP 1.5 and Peratus 70, with no grades, absences or subjects counted.
FixtureRow parse(const QString& text)
{
    const QStringList f = text.split(QLatin1Char('|'));
    FixtureRow row;
    row.name = f.value(0);
    // The mark is removed before the name is used, so the pupil is first registered under the
    // plain name.
    if (row.name.startsWith(QLatin1Char('!'))) {
        row.inRegister = false;
        row.name.remove(0, 1);
    }
    row.kelas = f.value(1);
    row.columns << f.value(2).toInt() << f.value(3).toDouble() << f.value(4).toDouble();
    // The default applies when the field is left out; a shorter list of grades is filled up with 0
    // by value() below.
    const QStringList grades = f.value(5, QStringLiteral("0,0,0,0,0")).split(QLatin1Char(','));
    for (int i = 0; i < 5; ++i)
        row.columns << grades.value(i).toInt();
    row.columns << f.value(6).toInt() << f.value(7).toInt();
    return row;
}

} // namespace

// Runs the processors against a real database and reads the positions back from the test table. A
// case creates the test, sets the criteria if it needs particular ones, inserts rows and only then
// ranks, since each step needs what the one before it stored. Most checks compare the stored text
// of the positions, in which 99/99 marks a row that was not written. The last case uses no fixture
// rows: it enters marks and compares two ways of ranking with each other.
class TestRankingDb : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // QTest calls init and cleanup around each row of a data table as well, so no case sees the
    // tables or settings of another.
    void init();
    void cleanup() { m_db.reset(); }
    void positions_data();
    void positions();
    void realExamIsNotRanked();
    void failingWriteKeepsEveryPosition();
    void rankedWhileComputedAsAfterwards();

private:
    // The name depends on the dialect of the database in use, so statements are built with it and
    // not with a fixed name. The result is dereferenced directly, so kTest has to remain a name
    // that testTable accepts.
    QString table() const { return *SqlNames::testTable(m_db->data().dialect(), kTest); }
    void exec(const QString& sql, const QVariantList& values = {});
    void createTest(const QStringList& codes, int examLevel);
    void setCriteria(const QStringList& criteria);
    // Puts the rows into the test table, by ID in their order, with positions 99/99.
    void insertRows(const QStringList& rows);
    // "KedKelas/KedTingkatan" of every row, by ID.
    QStringList storedPositions();
    QList<double> storedAverages();

    // Exists between init() and cleanup() only; all the helpers above work through it.
    std::unique_ptr<TestDatabase> m_db;
};

void TestRankingDb::init()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY2(m_db->createInstalled(), qPrintable(m_db->error()));
}

// A failed QVERIFY2 marks the test as failed but returns from this helper alone, so the calling
// case goes on to its next line. The SQL text is added to the message to show which statement it
// was.
void TestRankingDb::exec(const QString& sql, const QVariantList& values)
{
    const SqlResult r = SqlStatement::exec(m_db->data(), sql, values);
    QVERIFY2(r.ok, qPrintable(r.error + QStringLiteral(": ") + sql));
}

// The table gets the result columns, which the ranking reads and writes, and the columns of the
// given subjects. The codes must cover each subject whose marks a case inserts.
void TestRankingDb::createTest(const QStringList& codes, int examLevel)
{
    RecordingMessenger messenger;
    QVERIFY2(TestFileStore(m_db->data(), messenger)
                 .create(kTest,
                         TestTableDdl::resultColumnDefinitions() +
                             TestTableDdl::subjectColumnDefinitions(codes),
                         QStringLiteral("UJIAN KEDUA"), test::levelOf(examLevel)),
             qPrintable(messenger.describe()));
}

// Writes all five columns, with an empty string for the places that the list does not fill, so
// nothing of the installed setting remains behind a shorter list. Medan1 has the highest priority.
void TestRankingDb::setCriteria(const QStringList& criteria)
{
    QVariantList values;
    for (int i = 0; i < RankingSetting::criterionCount; ++i)
        values << criteria.value(i);
    exec(QStringLiteral("update kedudukan$ set Medan1 = ?, Medan2 = ?, Medan3 = ?, Medan4 = ?, "
                        "Medan5 = ?"),
         values);
}

void TestRankingDb::insertRows(const QStringList& rows)
{
    Tdata& data = m_db->data();
    // The classes that the fixtures name, added before the pupils who are placed in them. A
    // fixture with another class needs it here too.
    for (const QString& kelas : {QStringLiteral("4A"), QStringLiteral("4B"), QStringLiteral("5A")})
        QVERIFY(PupilSchool::addClass(data, kelas, QStringLiteral("KELAS ") + kelas));
    for (const QString& text : rows) {
        const FixtureRow row = parse(text);
        const QVariant pupil = PupilSchool::addPupil(data, row.name, row.kelas);
        QVERIFY(pupil.isValid());
        // The positions start at 99/99, which these small fixtures cannot produce, so a row that
        // the ranking left alone can be told from one it numbered.
        exec(QStringLiteral("insert into ") + table() +
                 QStringLiteral(" (IDMurid, WajibLulus, GP, Peratus, BilA, BilB, BilC, BilD, "
                                "BilE, BilT, JumlahMP, KedKelas, KedTingkatan) values (?, ?, ?, "
                                "?, ?, ?, ?, ?, ?, ?, ?, 99, 99)"),
             QVariantList{pupil} + row.columns);
        // The pupil is deleted only now because the test row needs his ID. The row itself stays,
        // without a pupil behind it.
        if (!row.inRegister)
            exec(QStringLiteral("delete from murid$ where ID = ?"), {pupil});
    }
}

QStringList TestRankingDb::storedPositions()
{
    // Ordering by ID gives the order of insertion, so entry i of the result belongs to row i of
    // the fixture.
    const SqlResult r =
        SqlStatement::select(m_db->data(), QStringLiteral("select KedKelas, KedTingkatan from ") +
                                               table() + QStringLiteral(" order by ID"));
    QStringList out;
    for (int i = 0; i < r.rows.rowCount(); ++i)
        out << QStringLiteral("%1/%2")
                   .arg(r.rows.value(i, 0).toInt())
                   .arg(r.rows.value(i, 1).toInt());
    return out;
}

// Read before and after a ranking, to show that the run leaves GP as it was.
QList<double> TestRankingDb::storedAverages()
{
    const SqlResult r = SqlStatement::select(
        m_db->data(), QStringLiteral("select GP from ") + table() + QStringLiteral(" order by ID"));
    QList<double> out;
    for (int i = 0; i < r.rows.rowCount(); ++i)
        out << r.rows.value(i, 0).toDouble();
    return out;
}

void TestRankingDb::positions_data()
{
    QTest::addColumn<QStringList>("criteria");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QStringList>("expected");

    const QStringList gpThenPeratus{QStringLiteral("Gred Purata"),
                                    QStringLiteral("Peratus Markah")};
    // Darjah 4 numbered over 4A and 4B together, each class apart; GP 0 after every average.
    QTest::newRow("average then percentage")
        << gpThenPeratus << QStringList{"ALI|4A|1|1.5|70",  "BALA|4A|1|2.0|90", "CHONG|4A|1|0|0",
                                        "DEVI|4B|1|1.0|60", "EMAN|4B|1|1.5|80", "FARID|5A|1|3.0|50"}
        << QStringList{"1/3", "2/4", "3/5", "1/1", "2/2", "1/1"};
    // A pupil who failed the compulsory subject comes after every pupil who passed it.
    QTest::newRow("compulsory subject first")
        << QStringList{QStringLiteral("Gred Purata")}
        << QStringList{"ALI|4A|0|1.0|99", "BALA|4A|1|3.0|40", "CHONG|4B|1|4.5|10"}
        << QStringList{"2/3", "1/1", "1/2"};
    // Equal on every key: never a shared position; by name, then by the pupil's ID.
    QTest::newRow("equal pupils") << gpThenPeratus
                                  << QStringList{"ZAINAL|4A|1|2.0|70", "AMIN|4A|1|2.0|70",
                                                 "SITI|4A|1|2.0|70", "SITI|4A|1|2.0|70",
                                                 "BADRUL|4A|1|2.5|70"}
                                  << QStringList{"4/4", "1/1", "2/2", "3/3", "5/5"};
    // No criterion: WajibLulus alone, then the names.
    QTest::newRow("no criterion") << QStringList{}
                                  << QStringList{"ZAINAL|4A|1|1.0|90", "AMIN|4A|0|1.0|90",
                                                 "CHONG|4A|1|5.0|10"}
                                  << QStringList{"2/2", "3/3", "1/1"};
    // Names compared without regard to case; unknown and empty ones add nothing.
    QTest::newRow("stored names in any case")
        << QStringList{QStringLiteral("HADIR PEPERIKSAAN"), QStringLiteral("Tiada"), QString(),
                       QStringLiteral("jumlah mata pelajaran")}
        << QStringList{"ALI|4A|1|1.0|90|0,0,0,0,0|2|6", "BALA|4A|1|1.0|90|0,0,0,0,0|0|5",
                       "CHONG|4A|1|1.0|90|0,0,0,0,0|0|6"}
        << QStringList{"3/3", "2/2", "1/1"};
    // Four A lead. BALA and DEVI both have 3 A and 2 B, and DEVI's single E puts her ahead, since
    // a higher count wins at each letter down to E. ALI has one B fewer and is last.
    QTest::newRow("grade distribution")
        << QStringList{QStringLiteral("Taburan Gred")}
        << QStringList{"ALI|4A|1|2|0|3,1,0,0,0", "BALA|4A|1|2|0|3,2,0,0,0",
                       "CHONG|4A|1|2|0|4,0,0,0,0", "DEVI|4A|1|2|0|3,2,0,0,1"}
        << QStringList{"4/4", "3/3", "1/1", "2/2"};
    // A row whose pupil left the register keeps its positions and takes no place.
    QTest::newRow("pupil no longer in the register")
        << gpThenPeratus << QStringList{"ALI|4A|1|2.0|50", "!BALA|4A|1|1.0|90", "CHONG|4A|1|3.0|40"}
        << QStringList{"1/1", "99/99", "2/2"};
}

void TestRankingDb::positions()
{
    QFETCH(QStringList, criteria);
    QFETCH(QStringList, rows);
    QFETCH(QStringList, expected);
    createTest({QStringLiteral("01")}, 1);
    setCriteria(criteria);
    insertRows(rows);
    // Has to be read before the ranking runs, as it is the reference for the comparison
    // afterwards.
    const QList<double> averages = storedAverages();

    RecordingProgress progress;
    RankingProcessor ranking(m_db->data());
    // Small blocks make even these short fixtures need several statements: six rows to write take
    // three blocks, and three rows leave a last block that is only half full.
    ranking.setRowsPerStatement(2);
    QCOMPARE(ranking.run(kTest, ExamLevel::SchoolTest, progress), RankingProcessor::Outcome::Done);
    QCOMPARE(storedPositions(), expected);
    // GP is never written, so a row without an average still reads 0.
    QCOMPARE(storedAverages(), averages);
    // The run has to close its transaction itself, because the caller opens none.
    QVERIFY(!m_db->data().inTransaction());
    QCOMPARE(progress.percents.back(), 100);
    // A step per block written (two rows), at which the window can repaint.
    QCOMPARE(progress.steps, int(progress.percents.size()));
    QVERIFY(progress.steps >= 1);
}

// The level is given twice, to the stored test and to the run, and both say real examination. The
// rows are otherwise fit to be ranked, so the level alone decides.
void TestRankingDb::realExamIsNotRanked()
{
    createTest({QStringLiteral("01")}, 2);
    insertRows({"ALI|4A|1|1.5|70", "BALA|4A|1|2.0|90"});
    RecordingProgress progress;
    RankingProcessor ranking(m_db->data());
    QCOMPARE(ranking.run(kTest, ExamLevel::RealExamination, progress),
             RankingProcessor::Outcome::NotRanked);
    // Neither row was numbered or cleared: the positions that were there remain.
    QCOMPARE(storedPositions(), (QStringList{"99/99", "99/99"}));
}

// Shows that the positions are written all or not at all, even if the failure comes after several
// statements have succeeded.
void TestRankingDb::failingWriteKeepsEveryPosition()
{
    createTest({QStringLiteral("01")}, 1);
    insertRows({"ALI|4A|1|1.5|70", "BALA|4A|1|2.0|90", "CHONG|4B|1|1.0|60"});
    // The last row's update is refused, after the others were written.
    const SqlResult ids = SqlStatement::select(
        m_db->data(), QStringLiteral("select ID from ") + table() + QStringLiteral(" order by ID"));
    QString error;
    QVERIFY2(PupilSchool::refuseStatement(m_db->data(), QStringLiteral("update"),
                                          ids.rows.value(2, 0), &error, table()),
             qPrintable(error));
    RecordingProgress progress;
    RankingProcessor ranking(m_db->data());
    // With one row per statement the first two updates succeed on their own before the third is
    // refused. In a single statement there would be no earlier writes to undo.
    ranking.setRowsPerStatement(1);
    QCOMPARE(ranking.run(kTest, ExamLevel::SchoolTest, progress),
             RankingProcessor::Outcome::WriteFailed);
    // The first two rows are back at 99/99 as well, so their finished updates were rolled back
    // with the failed one.
    QCOMPARE(storedPositions(), (QStringList{"99/99", "99/99", "99/99"}));
    QVERIFY(!m_db->data().inTransaction());
}

// Ranking the results as they are computed gives the positions that ranking them once stored
// gives, over a school of generated marks.
void TestRankingDb::rankedWhileComputedAsAfterwards()
{
    RecordingMessenger messenger;
    QVERIFY2(DemoSchool::fill(m_db->data(), {60, 3}, messenger, nullptr),
             qPrintable(messenger.describe()));
    const QStringList codes{QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")};
    createTest(codes, 1);
    exec(QStringLiteral("update matapelajaran$ set AmbilKira = 'YA' where Kod in ('01', '02', "
                        "'03')"));
    exec(QStringLiteral("update kedudukan$ set WajibLulusPMR = '02'"));
    setCriteria({QStringLiteral("Peratus Markah"), QStringLiteral("Hadir Peperiksaan")});
    const SqlResult pupils =
        SqlStatement::select(m_db->data(), QStringLiteral("select ID from murid$ order by ID"));
    // A handful of pupils would give too few ties to compare the two ways of ranking; this stops
    // the case if the school turns out smaller than expected.
    QVERIFY(pupils.rows.rowCount() >= 50);
    // Marks that make ties, absences and failures of the compulsory subject.
    const QStringList marks{QStringLiteral("80"), QStringLiteral("T"),  QStringLiteral("45"),
                            QStringLiteral("60"), QStringLiteral("80"), QStringLiteral("30")};
    // Runs parallel to the marks: entry k of both lists is used together, so 45 goes with D and T
    // with T. Change the two lists together.
    const QStringList grades{QStringLiteral("A"), QStringLiteral("T"), QStringLiteral("D"),
                             QStringLiteral("C"), QStringLiteral("A"), QStringLiteral("E")};
    for (int i = 0; i < pupils.rows.rowCount(); ++i) {
        QVariantList values{pupils.rows.value(i, 0)};
        for (int c = 0; c < 3; ++c) {
            // Spreads the marks by pupil and subject without random numbers, so each run sees the
            // same data. Pupil 0 gets entries 0, 1, 2 (80, T, 45) and pupil 1 gets 2, 4, 0 (45,
            // 80, 80). The pattern repeats after six pupils, which makes the ties.
            const int k = (i * (c + 2) + c) % int(marks.size());
            values << marks[k] << grades[k];
        }
        // The columns alternate mark and grade per subject, in the order in which the loop above
        // appended them. A fourth subject would need changes in both places.
        exec(QStringLiteral("insert into ") + table() +
                 QStringLiteral(" (IDMurid, m01, g01, m02, g02, m03, g03) values (?, ?, ?, ?, ?, "
                                "?, ?)"),
             values);
    }

    RecordingProgress progress;
    // The first way: compute and store the results without ranking, then let RankingProcessor read
    // them back and number them.
    ResultProcessor computed(m_db->data());
    QCOMPARE(computed.run(kTest, ExamLevel::SchoolTest, progress), ResultProcessor::Outcome::Done);
    QVERIFY(!computed.ranked());
    RankingProcessor ranking(m_db->data());
    QCOMPARE(ranking.run(kTest, ExamLevel::SchoolTest, progress), RankingProcessor::Outcome::Done);
    const QStringList afterwards = storedPositions();
    // The reset below writes 0/0, so the reference must not contain it; otherwise a row that the
    // second run skipped could pass as correct.
    QVERIFY(!afterwards.contains(QStringLiteral("0/0")));

    // Clears the positions of the first way, so that a match at the end can only come from the
    // second run.
    exec(QStringLiteral("update ") + table() +
         QStringLiteral(" set KedKelas = 0, KedTingkatan = 0"));
    RecordingProgress together;
    ResultProcessor both(m_db->data());
    // Has to be called before run(), which then ranks the results it has just computed. The text
    // is the status shown while it does so.
    both.rankAfterwards(QStringLiteral("Mencari kedudukan.."));
    QCOMPARE(both.run(kTest, ExamLevel::SchoolTest, together), ResultProcessor::Outcome::Done);
    QVERIFY(both.ranked());
    // Compares each pupil's row, so ties must also be broken the same way in both.
    QCOMPARE(storedPositions(), afterwards);
    // The status appears exactly once and is the only one reported during the combined run.
    QCOMPARE(together.statuses, std::vector<QString>{QStringLiteral("Mencari kedudukan..")});
    // Ranking as part of the run must still bring the progress to its end.
    QCOMPARE(together.percents.back(), 100);
}

QTEST_MAIN(TestRankingDb)
#include "tst_rankingdb.moc"
