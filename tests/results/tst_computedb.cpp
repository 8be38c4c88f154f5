// The result computation of "Proses Keputusan" on a database: every row of a test table
// computed and written in one transaction for both exam levels, the columns it leaves as they
// are, and a failure that leaves the whole table as it was.
#include "core/AppServices.h"
#include "core/CursorControl.h"
#include "core/LoginContext.h"
#include "core/Progress.h"
#include "core/ScopedTransaction.h"
#include "core/SqlNames.h"
#include "core/SqlStatement.h"
#include "core/Tdata.h"
#include "data/DemoSchool.h"
#include "data/ResultWriter.h"
#include "data/TestRows.h"
#include "results/MarkRegrader.h"
#include "results/RankingProcessor.h"
#include "results/ResultProcessor.h"
#include "results/ResultsActions.h"
#include "support/ExamLevels.h"
#include "support/MarkSaver.h"
#include "support/RecordingMessenger.h"
#include "support/ScriptedPickers.h"
#include "support/ScriptedResultsDialogs.h"
#include "support/TestDatabase.h"
#include "testfiles/TestFileStore.h"
#include "testfiles/TestTableDdl.h"

#include <QtTest>

using namespace markora;
using markora::test::MarkSaver;
using markora::test::RecordingMessenger;
using markora::test::ScriptedPickers;
using markora::test::ScriptedResultsDialogs;
using markora::test::TestDatabase;
using Entry = RecordingMessenger::Entry;

namespace {

// The name also appears inside kDone, so the two must change together. Both init(), through
// currentTest, and table() use it.
const QString kTest = QStringLiteral("UJIAN1");
const QString kFailed = QStringLiteral("Transaksi gagal");
const QString kDone = QStringLiteral("Tamat memproses fail UJIAN1");

// The columns compared, in order.
const QString kColumns = QStringLiteral(
    "ID, BilA, BilB, BilC, BilD, BilE, BilT, BilR, SemuaA, SemuaLulus, SemuaGagal, GagalSatu, "
    "MPGagalSatu, Jumlah, Peratus, GP, KedKelas, WajibLulus, JumlahMP");

// Makes a stored value comparable as text. Null becomes "-", so it cannot be mistaken for an empty
// string or for 0.
QString shown(const QVariant& v)
{
    if (v.isNull())
        return QStringLiteral("-");
    // Seventeen significant digits tell any two different doubles apart, so a percentage such as
    // 245/3 is compared exactly. The 'g' format drops trailing zeros, which is why a stored 40.0
    // is expected as "40".
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return QString::number(v.toDouble(), 'g', 17);
    // Trimming keeps padding around a stored code from counting as a difference.
    return v.toString().trimmed();
}

// Must use the same format as shown(), since the expected cells built here are compared with its
// text character by character.
QString number(double v)
{
    return QString::number(v, 'g', 17);
}

// Runs `meanwhile` once, when the first row has been computed.
class ProgressMeanwhile : public RecordingProgress
{
public:
    // Stays empty unless a test sets it, and is empty again once it has run.
    std::function<void()> meanwhile;
    void setPercent(int p) override
    {
        RecordingProgress::setPercent(p);
        // The exchange empties the member before the call, so the action cannot start twice,
        // neither at the next percentage nor in a second run with the same progress object.
        if (meanwhile)
            std::exchange(meanwhile, nullptr)();
    }
};

// The snapshot's columns without KedKelas, which the ranking writes.
constexpr int kKedKelas = 15;
// Works on its own copy of the rows, so the caller's list stays whole. The index counts the cells
// of a snapshot() row, where ID is already dropped: BilA is 0, Jumlah 12, KedKelas 15. A column
// added before KedKelas in kColumns moves it.
QStringList withoutPositions(QStringList rows)
{
    for (QString& row : rows) {
        QStringList cells = row.split(QLatin1Char('|'));
        cells.removeAt(kKedKelas);
        row = cells.join(QLatin1Char('|'));
    }
    return rows;
}
// Reads KedKelas back as numbers. The tests look for the 9 that setUp() stores: with four pupils
// no ranking can give that position, so a 9 still present means a row was not ranked.
QList<int> positionsOf(const QStringList& rows)
{
    QList<int> out;
    for (const QString& row : rows)
        out << row.section(QLatin1Char('|'), kKedKelas, kKedKelas).toInt();
    return out;
}

} // namespace

// Qt Test calls init() and cleanup() around each data row, so no row sees another's database. The
// test then calls setUp() itself to install the schema and fill the table, and compares snapshot()
// with expected text or with a snapshot taken earlier.
class TestComputeDb : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void processWritesEveryRow_data();
    void processWritesEveryRow();
    void failingWriteLeavesTable_data();
    void failingWriteLeavesTable();
    void compulsoryWithoutColumn();
    void subjectColumnsAfterJumlahMP();
    void markSavedMeanwhileWaits_data();
    void markSavedMeanwhileWaits();
    void otherWritersWait_data();
    void otherWritersWait();
    void writtenColumnsByBlock_data();
    void writtenColumnsByBlock();

private:
    void setUp();
    // Needs the database made by init(), because the name is formed for that database's dialect.
    QString table() const { return *SqlNames::testTable(m_db->data().dialect(), kTest); }
    void exec(const QString& sql, const QVariantList& values = {});
    // The compared columns of every row without its ID, in ID order.
    QStringList snapshot();
    // Set m_context.examLevel before calling this: the actions take the level from the context,
    // whereas the processors are given theirs as an argument.
    AppServices services() { return {m_db->data(), m_context, m_messenger, m_cursor, m_progress}; }

    // Replaced by init() and released by cleanup(). Processors and writers work on its data(), so
    // they must not outlive it.
    std::unique_ptr<TestDatabase> m_db;
    RecordingMessenger m_messenger;
    LoginContext m_context;
    CursorControl m_cursor;
    RecordingProgressFactory m_progress;
    ScriptedPickers m_pickers;
    ScriptedResultsDialogs m_dialogs;
};

// One test object serves all tests, so messages, login, cursor depth and the count of progress
// windows have to be reset here. The database is merely constructed at this point; setUp()
// installs it.
void TestComputeDb::init()
{
    m_messenger.clear();
    m_context = LoginContext();
    m_context.loginName = QStringLiteral("supep");
    m_context.accessLevel = AccessLevel::SuPeperiksaan;
    m_context.currentTest = kTest;
    m_cursor = CursorControl();
    m_progress = RecordingProgressFactory();
    m_db = std::make_unique<TestDatabase>();
}

void TestComputeDb::cleanup()
{
    m_db.reset();
}

// A failed check returns from this helper alone by default: the test is marked as failed, but the
// calling function carries on.
void TestComputeDb::exec(const QString& sql, const QVariantList& values)
{
    const SqlResult r = SqlStatement::exec(m_db->data(), sql, values);
    QVERIFY2(r.ok, qPrintable(r.error));
}

// Four pupils' rows over subjects 01 to 03 (all counted, 01 compulsory), each holding what an
// earlier run left: MPGagalSatu 07, Jumlah 77, Peratus 12.5, and BilR 3 and KedKelas 9, which
// the computation never writes.
void TestComputeDb::setUp()
{
    QVERIFY2(m_db->createInstalled(), qPrintable(m_db->error()));
    // A messenger of its own keeps anything reported during preparation out of m_messenger, whose
    // entries the tests compare as a complete list.
    RecordingMessenger messenger;
    QVERIFY2(DemoSchool::fill(m_db->data(), {8, 7}, messenger, nullptr),
             qPrintable(messenger.describe()));
    const QStringList codes{QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")};
    // The result columns are placed before the subject columns, and subjectColumnsAfterJumlahMP()
    // relies on that order to find the codes 01 to 03.
    QVERIFY2(TestFileStore(m_db->data(), messenger)
                 .create(kTest,
                         TestTableDdl::resultColumnDefinitions() +
                             TestTableDdl::subjectColumnDefinitions(codes),
                         QStringLiteral("UJIAN PERTAMA"), ExamLevel::SchoolTest),
             qPrintable(messenger.describe()));
    exec(QStringLiteral("update matapelajaran$ set AmbilKira = 'YA' where Kod in ('01', '02', "
                        "'03')"));
    // Both exam levels used here take their compulsory subject from this column;
    // compulsoryWithoutColumn() changes it to make both fail.
    exec(QStringLiteral("update kedudukan$ set WajibLulusPMR = '01'"));
    const SqlResult ids =
        SqlStatement::select(m_db->data(), QStringLiteral("select ID from murid$ order by ID"));
    // The four mark rows below each need a pupil of their own, taken in ID order.
    QVERIFY(ids.rows.rowCount() >= 4);
    // Each list holds mark and grade in turn for 01, 02 and 03, in the order of the insert's
    // columns. The second pupil has T in place of a mark in 02, and the third has nothing but
    // nulls, a pupil without any marks.
    const QList<QVariantList> rows = {
        {QStringLiteral("85"), QStringLiteral("A"), QStringLiteral("90"), QStringLiteral("A"),
         QStringLiteral("70"), QStringLiteral("B")},
        {QStringLiteral("80"), QStringLiteral("A"), QStringLiteral("T"), QStringLiteral("T"),
         QStringLiteral("40"), QStringLiteral("D")},
        {QVariant(), QVariant(), QVariant(), QVariant(), QVariant(), QVariant()},
        {QStringLiteral("45"), QStringLiteral("D"), QStringLiteral("20"), QStringLiteral("E"),
         QStringLiteral("60"), QStringLiteral("C")},
    };
    // The insert gives no ID, so the table assigns it. The expected lists depend on these IDs
    // rising in the order of insertion, as snapshot() sorts by them.
    for (int i = 0; i < rows.size(); ++i)
        exec(QStringLiteral("insert into ") + table() +
                 QStringLiteral(" (IDMurid, m01, g01, m02, g02, m03, g03, MPGagalSatu, Jumlah, "
                                "Peratus, BilR, KedKelas) values (?, ?, ?, ?, ?, ?, ?, '07', 77, "
                                "12.5, 3, 9)"),
             QVariantList{ids.rows.value(i, 0)} + rows.at(i));
}

QStringList TestComputeDb::snapshot()
{
    const SqlResult r = SqlStatement::select(m_db->data(), QStringLiteral("select ") + kColumns +
                                                               QStringLiteral(" from ") + table() +
                                                               QStringLiteral(" order by ID"));
    // A failed select leaves a warning and an empty list, so the comparison that follows fails
    // with the reason in the log.
    if (!r)
        qWarning() << r.error;
    QStringList out;
    for (int i = 0; i < r.rows.rowCount(); ++i) {
        QStringList cells;
        // Starts at 1 to skip ID, which the database assigns and the expected rows therefore leave
        // out.
        for (int c = 1; c < r.rows.fieldCount(); ++c)
            cells << shown(r.rows.value(i, c));
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// The school rows follow from the marks in setUp(). Pupil 1 has 85 A, 90 A and 70 B: the total is
// 245, the percentage 245/3 and GP (1+1+2)/3. Pupil 2 has 80 A, T and 40 D: the percentage is
// 120/3 = 40, so T still counts in the divisor, but GP is (1+4)/2 = 2.5, so there it does not.
// MPGagalSatu keeps its earlier 07 wherever GagalSatu is 0.
void TestComputeDb::processWritesEveryRow_data()
{
    QTest::addColumn<int>("examLevel");
    QTest::addColumn<int>("rowsPerStatement");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<std::vector<int>>("percents");
    QTest::addColumn<int>("steps");

    // BilA..BilT, BilR, SemuaA, SemuaLulus, SemuaGagal, GagalSatu, MPGagalSatu, Jumlah,
    // Peratus, GP, KedKelas, WajibLulus, JumlahMP
    const QStringList school = {
        QStringLiteral("2|1|0|0|0|0|3|0|1|0|0|07|245|%1|%2|9|1|3")
            .arg(number(245.0 / 3), number(4.0 / 3)),
        QStringLiteral("1|0|0|1|0|1|3|0|0|0|1|03|120|40|2.5|9|1|3"),
        QStringLiteral("0|0|0|0|0|0|3|0|0|0|0|07|0|0|0|9|0|0"),
        QStringLiteral("0|0|1|1|1|0|3|0|0|0|0|07|125|%1|4|9|0|3").arg(number(125.0 / 3)),
    };
    // A real examination leaves Jumlah and Peratus at the stored 77 and 12.5. Two more cells
    // differ from the school rows: JumlahMP of the second pupil is 2, as T is not counted, and
    // WajibLulus of the fourth is 1, as a D in subject 01 passes here.
    const QStringList realExam = {
        QStringLiteral("2|1|0|0|0|0|3|0|1|0|0|07|77|12.5|%1|9|1|3").arg(number(4.0 / 3)),
        QStringLiteral("1|0|0|1|0|1|3|0|0|0|1|03|77|12.5|2.5|9|1|2"),
        QStringLiteral("0|0|0|0|0|0|3|0|0|0|0|07|77|12.5|0|9|0|0"),
        QStringLiteral("0|0|1|1|1|0|3|0|0|0|0|07|77|12.5|4|9|1|3"),
    };
    // A school test's percentage follows the rows computed, a real examination's the rows
    // written.
    // Either way there is a step per row computed and one per block written, at which the
    // window can repaint.
    const std::vector<int> computed{25, 50, 75, 100};
    // Steps are the four rows computed plus the blocks written: one block when 100 rows fit in a
    // statement, four when each row has its own.
    QTest::newRow("school test") << 1 << 100 << school << computed << 4 + 1;
    QTest::newRow("school test, a row per statement") << 1 << 1 << school << computed << 4 + 4;
    QTest::newRow("real exam") << 2 << 100 << realExam << std::vector<int>{100} << 4 + 1;
    // Four rows in blocks of three are written as 3 and then 1, which gives 3/4 = 75 percent, then
    // 100, and two write steps.
    QTest::newRow("real exam, blocks of 3")
        << 2 << 3 << realExam << std::vector<int>{75, 100} << 4 + 2;
}

void TestComputeDb::processWritesEveryRow()
{
    QFETCH(int, examLevel);
    QFETCH(int, rowsPerStatement);
    QFETCH(QStringList, expected);
    QFETCH(std::vector<int>, percents);
    QFETCH(int, steps);
    setUp();
    RecordingProgress progress;
    ResultProcessor processor(m_db->data());
    processor.setRowsPerStatement(rowsPerStatement);
    QCOMPARE(processor.run(kTest, test::levelOf(examLevel), progress),
             ResultProcessor::Outcome::Done);
    QCOMPARE(processor.rowCount(), 4);
    QCOMPARE(snapshot(), expected);
    // Percentages and steps are checked before the second run, because that run reports to the
    // same progress object and adds to both.
    QCOMPARE(progress.percents, percents);
    QCOMPARE(progress.steps, steps);
    // The processor has to end the transaction it began; one left open would keep other writers
    // waiting.
    QVERIFY(!m_db->data().inTransaction());
    // A second run gives the same table.
    QCOMPARE(processor.run(kTest, test::levelOf(examLevel), progress),
             ResultProcessor::Outcome::Done);
    QCOMPARE(snapshot(), expected);

    // The action: the progress window's statuses, then the closing box alone. A school test
    // is ranked too: its positions change, nothing else.
    m_context.examLevel = examLevelFromNumber(examLevel);
    AppServices s = services();
    ResultsActions actions(s, m_pickers, m_dialogs);
    QVERIFY(actions.processResults());
    QCOMPARE(m_messenger.entries(), QList<Entry>{RecordingMessenger::information(kDone)});
    // One window serves the whole action, even for a school test, where computing and ranking each
    // show a status in it.
    QCOMPARE(m_progress.created, 1);
    const std::vector<QString> statuses =
        examLevel == 1 ? std::vector<QString>{QStringLiteral("Mengira.."),
                                              QStringLiteral("Mencari kedudukan..")}
                       : std::vector<QString>{QStringLiteral("Mengira..")};
    QCOMPARE(m_progress.last->statuses, statuses);
    QCOMPARE(withoutPositions(snapshot()), withoutPositions(expected));
    // The ranking replaces the stored 9 in all four rows of a school test. A real examination is
    // not ranked, so its 9s remain.
    QCOMPARE(positionsOf(snapshot()).contains(9), examLevel == 2);
}

void TestComputeDb::failingWriteLeavesTable_data()
{
    QTest::addColumn<int>("examLevel");
    QTest::addColumn<int>("rowsPerStatement");
    QTest::newRow("school test") << 1 << 100;
    QTest::newRow("school test, a row per statement") << 1 << 1;
    QTest::newRow("real exam") << 2 << 100;
    QTest::newRow("real exam, a row per statement") << 2 << 1;
}

// Making the third of four rows fail covers both ways of writing. With 100 rows per statement the
// single statement fails as a whole; with one per statement two updates have already succeeded,
// and the rollback must take them back.
void TestComputeDb::failingWriteLeavesTable()
{
    QFETCH(int, examLevel);
    QFETCH(int, rowsPerStatement);
    setUp();
    const QStringList before = snapshot();
    QCOMPARE(before.size(), 4);
    // The update of the third row fails, after the first two were written.
    const SqlResult ids = SqlStatement::select(
        m_db->data(), QStringLiteral("select ID from ") + table() + QStringLiteral(" order by ID"));
    const qint64 failingId = ids.rows.value(2, 0).toLongLong();
    // PostgreSQL needs a function behind the trigger, while the other branch can raise the error
    // in the trigger body. There, abort undoes just the failing statement and leaves the
    // transaction open, so earlier updates disappear only if the processor rolls back.
    if (TestDatabase::isPostgres()) {
        exec(QStringLiteral("create function gagal_baris() returns trigger language plpgsql as "
                            "$$ begin if new.id = %1 then raise exception 'gagal'; end if; "
                            "return new; end $$")
                 .arg(failingId));
        exec(QStringLiteral("create trigger gagal_baris before update on ") + table() +
             QStringLiteral(" for each row execute function gagal_baris()"));
    } else {
        exec(QStringLiteral("create trigger gagal_baris before update on ") + table() +
             QStringLiteral(" when new.ID = %1 begin select raise(abort, 'gagal'); end")
                 .arg(failingId));
    }

    {
        RecordingProgress progress;
        ResultProcessor processor(m_db->data());
        processor.setRowsPerStatement(rowsPerStatement);
        QCOMPARE(processor.run(kTest, test::levelOf(examLevel), progress),
                 ResultProcessor::Outcome::WriteFailed);
        QCOMPARE(snapshot(), before);
        QVERIFY(!m_db->data().inTransaction());
    }

    // The trigger is still in place, so the action meets the same failure. It fires on any update
    // of that row, a ranking's included, hence the whole snapshot with KedKelas must still match.
    m_context.examLevel = examLevelFromNumber(examLevel);
    AppServices s = services();
    ResultsActions actions(s, m_pickers, m_dialogs);
    QVERIFY(!actions.processResults());
    QCOMPARE(m_messenger.entries(), QList<Entry>{RecordingMessenger::error(kFailed)});
    QCOMPARE(snapshot(), before);
    // The failure path must also close the progress window and restore the cursor, or the
    // application would stay in its busy state.
    QVERIFY(!Progress::running());
    QCOMPARE(m_cursor.depth(), 0);
    QVERIFY(!m_db->data().inTransaction());
}

// Subject 05 has no column in the test table, which holds 01 to 03, so the computation fails for a
// reason found in the settings and not in a write.
void TestComputeDb::compulsoryWithoutColumn()
{
    setUp();
    exec(QStringLiteral("update kedudukan$ set WajibLulusPMR = '05'"));
    // The real examination has to come first: it must leave the 9s in KedKelas, and the school
    // test's ranking then overwrites them. In the opposite order no 9 would be left for level 2 to
    // find.
    for (int level : {2, 1}) {
        const QStringList before = snapshot();
        // Each round expects exactly one error, so the message of the round before is cleared.
        m_messenger.clear();
        m_context.examLevel = examLevelFromNumber(level);
        AppServices s = services();
        ResultsActions actions(s, m_pickers, m_dialogs);
        QVERIFY(!actions.processResults());
        QCOMPARE(m_messenger.entries(), QList<Entry>{RecordingMessenger::error(kFailed)});
        // No result changes; a school test is still ranked on its results as stored.
        QCOMPARE(withoutPositions(snapshot()), withoutPositions(before));
        QCOMPARE(positionsOf(snapshot()).contains(9), level == 2);
    }
}

void TestComputeDb::subjectColumnsAfterJumlahMP()
{
    setUp();
    const TestRows rows(m_db->data(), kTest);
    QCOMPARE(rows.subjectCodes(),
             std::optional<QStringList>(
                 {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")}));
    // A test that was never created gives no value at all, which callers can tell from a table
    // with an empty list of subjects.
    QCOMPARE(TestRows(m_db->data(), QStringLiteral("1X")).subjectCodes(), std::nullopt);
}

void TestComputeDb::markSavedMeanwhileWaits_data()
{
    QTest::addColumn<int>("examLevel");
    QTest::newRow("school test") << 1;
    QTest::newRow("real exam") << 2;
}

// A mark saved on another workstation while the rows are computed waits until the computation
// has committed, so it is never counted from its old value: the next run counts it.
void TestComputeDb::markSavedMeanwhileWaits()
{
    QFETCH(int, examLevel);
    setUp();
    const SqlResult ids = SqlStatement::select(
        m_db->data(), QStringLiteral("select ID from ") + table() + QStringLiteral(" order by ID"));
    const qint64 firstId = ids.rows.value(0, 0).toLongLong();
    // The competing save gets the database's configuration, not the processor's data object, so it
    // acts as a separate client. It is prepared and checked here so that the callback has nothing
    // to do but start it.
    MarkSaver other(m_db->config(),
                    QStringLiteral("update ") + table() +
                        QStringLiteral(" set m01 = '10', g01 = 'E' where ID = ?"),
                    {firstId});
    QVERIFY(other.opened());
    bool waited = false;
    ProgressMeanwhile progress;
    progress.meanwhile = [&] {
        other.start();
        // Half a second gives a save that is not held back time to finish, which would make waited
        // false. Too short a pause could let the test pass without any lock.
        QThread::msleep(500);
        waited = !other.done();
    };
    ResultProcessor processor(m_db->data());
    QCOMPARE(processor.run(kTest, test::levelOf(examLevel), progress),
             ResultProcessor::Outcome::Done);
    // The save must have succeeded before the table is read again, as the second run is expected
    // to count the new mark.
    QVERIFY(other.saved());
    QVERIFY2(waited, "the mark was saved while the rows were being computed");
    // The first row's results are those of its marks before the save.
    QCOMPARE(snapshot().front().section(QLatin1Char('|'), 0, 4), QStringLiteral("2|1|0|0|0"));
    // The first five cells are BilA to BilE. Grades A, A, B gave 2|1|0|0|0; with subject 01 now an
    // E they give 1|1|0|0|1. The callback was used up in the first run, so no second save is
    // started.
    QCOMPARE(processor.run(kTest, test::levelOf(examLevel), progress),
             ResultProcessor::Outcome::Done);
    QCOMPARE(snapshot().front().section(QLatin1Char('|'), 0, 4), QStringLiteral("1|1|0|0|1"));
}

void TestComputeDb::otherWritersWait_data()
{
    QTest::addColumn<bool>("regrading");
    QTest::newRow("ranking") << false;
    QTest::newRow("re-grading") << true;
}

// The ranking and the re-grading hold the table the same way: a mark saved meanwhile on
// another workstation waits for their commit. A re-grading that let it through would write
// the grade of the old mark over the new one.
void TestComputeDb::otherWritersWait()
{
    // Both cases share the save and the final check and differ just in who holds the table.
    QFETCH(bool, regrading);
    setUp();
    const SqlResult ids = SqlStatement::select(
        m_db->data(), QStringLiteral("select ID from ") + table() + QStringLiteral(" order by ID"));
    const qint64 firstId = ids.rows.value(0, 0).toLongLong();
    // A grade that no longer follows its mark (85), so that the re-grading writes the row.
    exec(QStringLiteral("update ") + table() + QStringLiteral(" set g01 = 'C' where ID = ?"),
         {firstId});
    MarkSaver other(m_db->config(),
                    QStringLiteral("update ") + table() +
                        QStringLiteral(" set m01 = '10', g01 = 'E' where ID = ?"),
                    {firstId});
    QVERIFY(other.opened());
    bool waited = false;
    // Runs at the first percentage reported, while the processor still holds its transaction;
    // waited records that the save was unfinished at that moment.
    auto meanwhile = [&] {
        other.start();
        QThread::msleep(500);
        waited = !other.done();
    };
    if (regrading) {
        // The re-grading makes its own progress window.
        class Factory : public ProgressFactory
        {
        public:
            std::function<void()> meanwhile;
            // Hands the callback to the first window created and empties its own copy, so a
            // further window would not start the save again.
            std::unique_ptr<Progress> create() override
            {
                auto p = std::make_unique<ProgressMeanwhile>();
                p->meanwhile = std::exchange(meanwhile, nullptr);
                return p;
            }
        } factory;
        factory.meanwhile = meanwhile;
        MarkRegrader regrader(m_db->data(), m_messenger, m_cursor, factory);
        QCOMPARE(regrader.run(kTest, {QStringLiteral("01")}), MarkRegrader::Outcome::Done);
    } else {
        ProgressMeanwhile progress;
        progress.meanwhile = meanwhile;
        RankingProcessor ranking(m_db->data());
        // With a statement for each row the writing is spread over several statements, so the lock
        // has to last until the commit and not merely for one update.
        ranking.setRowsPerStatement(1);
        QCOMPARE(ranking.run(kTest, ExamLevel::SchoolTest, progress),
                 RankingProcessor::Outcome::Done);
    }
    QVERIFY(other.saved());
    QVERIFY2(waited, "the mark was saved while the table was being written");
    const SqlResult first = SqlStatement::select(m_db->data(),
                                                 QStringLiteral("select m01, g01 from ") + table() +
                                                     QStringLiteral(" where ID = ?"),
                                                 {firstId});
    // The later save must win. Had the re-grading read 85, let the save through and then written
    // its grade A, the row would end as 10 with A instead of 10 with E.
    QCOMPARE(first.rows.value(0, 0).toString(), QStringLiteral("10"));
    QCOMPARE(first.rows.value(0, 1).toString(), QStringLiteral("E"));
}

// Covers what each row may leave untouched. The second row has no code, so MPGagalSatu stays 07,
// and rows two and three have no positions, so KedKelas stays 9 and KedTingkatan 0. BilR and
// SemuaGagal are not among the written values and stay 3 and 0.
void TestComputeDb::writtenColumnsByBlock_data()
{
    QTest::addColumn<bool>("withTotals");
    QTest::addColumn<int>("rowsPerStatement");
    QTest::addColumn<QStringList>("expected");
    QTest::addColumn<std::vector<int>>("written");

    // BilA..BilT, BilR, SemuaA, SemuaLulus, SemuaGagal, GagalSatu, MPGagalSatu, Jumlah,
    // Peratus, GP, KedKelas, KedTingkatan, WajibLulus, JumlahMP. The rows as set up hold
    // MPGagalSatu 07, Jumlah 77, Peratus 12.5, BilR 3, KedKelas 9 and KedTingkatan 0; the
    // second row has no code and no positions, the third no positions.
    const QStringList totals = {
        QStringLiteral("1|2|3|4|5|6|3|1|0|0|1|05|301|43|2.5|11|21|1|7"),
        QStringLiteral("7|0|1|0|0|0|3|1|1|0|0|07|150|62.5|1.25|9|0|0|8"),
        QStringLiteral("0|0|0|0|0|0|3|0|0|0|0|02|0|0|0|9|0|0|0"),
        QStringLiteral("0|0|1|2|1|1|3|0|0|0|0|03|88|%1|4.75|13|23|1|5").arg(number(88.0 / 3)),
    };
    // Without totals the same rows are expected, except that cells 12 and 13, Jumlah and Peratus,
    // keep the 77 and 12.5 from setUp().
    QStringList kept = totals;
    for (QString& row : kept) {
        QStringList cells = row.split(QLatin1Char('|'));
        cells[12] = QStringLiteral("77");
        cells[13] = QStringLiteral("12.5");
        row = cells.join(QLatin1Char('|'));
    }
    QTest::newRow("totals, one statement") << true << 100 << totals << std::vector<int>{4};
    // The written counts are cumulative and come once per block: 1, 2, 3, 4 for single rows, and
    // 3, 4 for blocks of three.
    QTest::newRow("totals, a row per statement")
        << true << 1 << totals << std::vector<int>{1, 2, 3, 4};
    QTest::newRow("totals kept, blocks of 3") << false << 3 << kept << std::vector<int>{3, 4};
}

void TestComputeDb::writtenColumnsByBlock()
{
    QFETCH(bool, withTotals);
    QFETCH(int, rowsPerStatement);
    QFETCH(QStringList, expected);
    QFETCH(std::vector<int>, written);
    setUp();
    const SqlResult ids = SqlStatement::select(
        m_db->data(), QStringLiteral("select ID from ") + table() + QStringLiteral(" order by ID"));
    QCOMPARE(ids.rows.rowCount(), 4);
    const auto id = [&](int row) { return ids.rows.value(row, 0).toLongLong(); };
    // Takes jumlah and peratus last, although ResultColumns holds them before gp. The reordering
    // happens in the return, so a new field has to be placed correctly in both lists.
    const auto columns = [](int a, int b, int c, int d, int e, int t, int semuaA, int lulus,
                            int gagalSatu, QVariant code, double gp, int wajib, int jumlahMP,
                            QVariant jumlah, QVariant peratus) {
        return ResultColumns{a,         b,    c,      d,       e,  t,     semuaA,  lulus,
                             gagalSatu, code, jumlah, peratus, gp, wajib, jumlahMP};
    };
    // A null variant with the string type means that the row has no code to write; an empty string
    // would be a value.
    const QVariant noCode(QMetaType::fromType<QString>());
    // Rows with and without a code or positions are mixed on purpose: when they share one
    // statement, a column skipped for one row must still be written for its neighbour.
    const QList<RowResults> rows = {
        {id(0), columns(1, 2, 3, 4, 5, 6, 1, 0, 1, QStringLiteral("05"), 2.5, 1, 7, 301, 43.0),
         RankingPositions{11, 21}},
        {id(1), columns(7, 0, 1, 0, 0, 0, 1, 1, 0, noCode, 1.25, 0, 8, 150, 62.5), std::nullopt},
        {id(2), columns(0, 0, 0, 0, 0, 0, 0, 0, 0, QStringLiteral("02"), 0, 0, 0, 0, 0.0),
         std::nullopt},
        {id(3), columns(0, 0, 1, 2, 1, 1, 0, 0, 0, QStringLiteral("03"), 4.75, 1, 5, 88, 88.0 / 3),
         RankingPositions{13, 23}},
    };
    std::vector<int> progress;
    const ResultWriter testRows(m_db->data(), kTest);
    {
        // The writer is called inside a transaction that the caller begins and commits. The block
        // ends that transaction's scope before the table is read back.
        ScopedTransaction tx(m_db->data());
        QVERIFY(tx.begin());
        QString error;
        QVERIFY2(testRows.writeResults(rows, withTotals, rowsPerStatement, &error,
                                       [&](int done, int total) {
                                           // The total is the number of all rows, not of the
                                           // current block, so it stays 4 while done rises.
                                           QCOMPARE(total, 4);
                                           progress.push_back(done);
                                       }),
                 qPrintable(error));
        QVERIFY(tx.commit());
    }
    QCOMPARE(progress, written);
    // Does its own select because kColumns lacks KedTingkatan. ID is not selected, so the cells
    // start at column 0 here, unlike in snapshot().
    const SqlResult r = SqlStatement::select(
        m_db->data(),
        QStringLiteral("select BilA, BilB, BilC, BilD, BilE, BilT, BilR, SemuaA, SemuaLulus, "
                       "SemuaGagal, GagalSatu, MPGagalSatu, Jumlah, Peratus, GP, KedKelas, "
                       "KedTingkatan, WajibLulus, JumlahMP from ") +
            table() + QStringLiteral(" order by ID"));
    QVERIFY2(r.ok, qPrintable(r.error));
    QStringList stored;
    for (int i = 0; i < r.rows.rowCount(); ++i) {
        QStringList cells;
        for (int c = 0; c < r.rows.fieldCount(); ++c)
            cells << shown(r.rows.value(i, c));
        stored << cells.join(QLatin1Char('|'));
    }
    QCOMPARE(stored, expected);
}

// Supplies main(). The moc output is included after it because a class with Q_OBJECT is defined in
// this source file and not in a header.
QTEST_MAIN(TestComputeDb)
#include "tst_computedb.moc"
