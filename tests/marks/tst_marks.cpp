// The class-wise marks actions on a real database: the gate, the class's rows made ready,
// entry by subject and by pupil, deleting a class's marks, and every save that fails.
#include "core/ActionGate.h"
#include "core/ActionTable.h"
#include "core/AppServices.h"
#include "core/CursorControl.h"
#include "core/LoginContext.h"
#include "core/Progress.h"
#include "core/ScopedTransaction.h"
#include "core/SqlNames.h"
#include "core/SqlStatement.h"
#include "core/Tdata.h"
#include "data/PupilStore.h"
#include "data/SubjectStore.h"
#include "data/TestRows.h"
#include "marks/MarksActions.h"
#include "support/PupilSchool.h"
#include "support/RecordingMessenger.h"
#include "support/ScriptedMarksDialogs.h"
#include "support/ScriptedPickers.h"
#include "support/TestDatabase.h"
#include "testfiles/TestFileStore.h"
#include "testfiles/TestTableDdl.h"

#include <QtTest>

using namespace markora;
using markora::test::PupilSchool;
using markora::test::RecordingMessenger;
using markora::test::ScriptedMarksDialogs;
using markora::test::ScriptedPickers;
using markora::test::TestDatabase;
using Entry = RecordingMessenger::Entry;

namespace {

// Default test of the School helpers below, so a call without a test name, such as s.rows(),
// counts in this one; the real examination has to be named.
const QString kTest = QStringLiteral("UJIAN1");
const QString kExam = QStringLiteral("UPSR2026");
// The two failure texts differ in wording and in line ends (\r here, \r\n in the next), and the
// tests compare them exactly. That is how a test tells a failed save from a failed preparation.
const QString kSaveFailed = QStringLiteral("Transaksi gagal.\rSila cuba lagi.");
const QString kPrepareFailed = QStringLiteral("Transaksi gagal.\r\nSila cuba sekali lagi.");
const QString kQuestion =
    QStringLiteral("Rekod ujian kelas berkenaan tiada dalam\rfail. Adakah anda ingin membinanya?");

// A school (PupilSchool, and 3A with 30 pupils), subjects 01 and 02 graded 80/65/50/40, the
// school test UJIAN1 and the real examination UPSR2026, both with 01 and 02 and no rows yet.
struct School
{
    // Members are constructed in this order and destroyed in reverse. services is made from the
    // five members between db and progress, and actions from services, the pickers and the
    // dialogs, so moving one of them below its user would hand over an object not yet constructed.
    TestDatabase db;
    LoginContext context;
    RecordingMessenger messenger;
    CursorControl cursor;
    RecordingProgressFactory progress;
    AppServices services{db.data(), context, messenger, cursor, progress};
    ScriptedPickers pickers;
    ScriptedMarksDialogs dialogs;
    // The same pickers object fills two parameters here and also goes to the gate in run(), so
    // pickers.calls is one list with the picks of gate and flow in the order they happened.
    MarksActions actions{services, pickers, pickers, dialogs};
    // build() hands this to PupilSchool::fill alone. When another step fails, build() returns
    // false with no text from that step.
    QString error;

    // Has to succeed before anything else is done with the School: the constructor only wires the
    // objects, while the tables, pupils, subjects and test files come from here. It stops at the
    // first step that fails.
    bool build()
    {
        if (!db.createInstalled() || !PupilSchool::fill(db.data(), &error))
            return false;
        PupilSchool::addClass(db.data(), QStringLiteral("3A"), QStringLiteral("KELAS 3A"));
        // The number is padded to two digits (1 gives "PELAJAR 3A 01") so that order by name is
        // also order by number; unpadded, "10" would sort before "2".
        for (int i = 1; i <= 30; ++i)
            if (!PupilSchool::addPupil(
                     db.data(), QStringLiteral("PELAJAR 3A %1").arg(i, 2, 10, QLatin1Char('0')),
                     QStringLiteral("3A"))
                     .isValid())
                return false;
        // The four numbers are the lower bounds of grades A to D, each bound included: the tests
        // below expect 85 to become A and 40, exactly on the last bound, to become D.
        for (const auto& [kod, nama] :
             {std::pair{"01", "BAHASA MELAYU"}, std::pair{"02", "MATEMATIK"}})
            if (!SubjectStore::insert(db.data(), {QString::fromLatin1(kod),
                                                  QString::fromLatin1(kod),
                                                  QString::fromLatin1(nama),
                                                  QStringLiteral("Y"),
                                                  {80, 65, 50, 40}}))
                return false;
        // A messenger of its own, so that nothing said while the test files are created lands in
        // the School's messenger, whose entries the tests compare as a whole.
        RecordingMessenger quiet;
        const QStringList columns = TestTableDdl::resultColumnDefinitions() +
                                    TestTableDdl::subjectColumnDefinitions({"01", "02"});
        // Both files get the same subject columns, so marks() can read m01, g01, m02 and g02 from
        // either; what differs is the level, which makes UPSR2026 a real examination.
        return TestFileStore(db.data(), quiet)
                   .create(kTest, columns, QStringLiteral("UJIAN 1"), ExamLevel::SchoolTest) &&
               TestFileStore(db.data(), quiet)
                   .create(kExam, columns, QStringLiteral("UPSR"), ExamLevel::RealExamination);
    }

    // The name has to be one that SqlNames::testTable accepts, since its result is dereferenced
    // without a check. The text is joined into the SQL because a table name cannot be a bound
    // parameter.
    QString table(const QString& test = kTest)
    {
        return *SqlNames::testTable(db.data().dialect(), test);
    }

    // Runs an action as the main window does: its gate, then its flow.
    ActionGate::Outcome run(const char* action)
    {
        // The gate comes first, because it may use up scripted picks and put its own messages
        // before the flow starts. The action name has to be in ActionTable, as the result of
        // find() is dereferenced directly.
        const ActionGate::Outcome outcome =
            ActionGate(db.data(), context, messenger, pickers)
                .run(*ActionTable::find(QString::fromLatin1(action)));
        // A refused action ends here and its flow is not entered. Pass means only that the gate
        // let it through: a flow that the user cancels later still returns Pass.
        if (outcome != ActionGate::Outcome::Pass)
            return outcome;
        // Any name other than the two entry actions falls through to deleteMarks(), so a further
        // action needs a branch of its own here.
        const QString name = QString::fromLatin1(action);
        if (name == QLatin1String("acEditMarkahBySubject"))
            actions.editMarkahBySubject();
        else if (name == QLatin1String("acEditMarkIndividual"))
            actions.editMarkIndividual();
        else
            actions.deleteMarks();
        return outcome;
    }

    // Queues the answers for one run, so it is called again before each further run. The level has
    // to fit the test: 1 goes with UJIAN1, 2 with UPSR2026.
    void chooses(const QString& cls, const QString& test = kTest, int level = 1)
    {
        pickers.nextClass(cls);
        pickers.nextTest({test, QString(), level});
    }

    // The class comes from the register through the join, not from the test table. A pupil who
    // changes class takes his row to the new class's count, and a row whose pupil is gone from the
    // register is not counted.
    int rowsOfClass(const QString& cls, const QString& test = kTest)
    {
        const SqlResult r = SqlStatement::select(
            db.data(),
            QStringLiteral("select count(*) from murid$ inner join ") + table(test) +
                QStringLiteral(" on murid$.ID = ") + table(test) +
                QStringLiteral(".IDMurid where murid$.Kelas = ?"),
            {cls});
        // A failed select gives -1, which no expected count can equal, so it cannot pass for an
        // empty table.
        return r ? r.rows.value(0, 0).toInt() : -1;
    }
    // Counts without the join, so it also sees rows whose pupil has left the register. Comparing
    // it with rowsOfClass() shows rows left over or doubled.
    int rows(const QString& test = kTest)
    {
        const SqlResult r =
            SqlStatement::select(db.data(), QStringLiteral("select count(*) from ") + table(test));
        return r ? r.rows.value(0, 0).toInt() : -1;
    }
    // "name|m01|g01|m02|g02" of the class's rows by name (NULL as -).
    QStringList marks(const QString& cls, const QString& test = kTest)
    {
        const SqlResult r = SqlStatement::select(
            db.data(),
            QStringLiteral(
                "select murid$.NamaMurid, t.m01, t.g01, t.m02, t.g02 from murid$ inner join ") +
                table(test) +
                QStringLiteral(
                    " t on murid$.ID = t.IDMurid where murid$.Kelas = ? order by murid$.NamaMurid"),
            {cls});
        QStringList out;
        for (int i = 0; i < r.rows.rowCount(); ++i) {
            QStringList f;
            // NULL becomes "-" while an empty string would stay empty, so a mark cleared to ''
            // instead of NULL would show as "||" and fail the comparison.
            for (int c = 0; c < 5; ++c)
                f << (r.rows.value(i, c).isNull() ? QStringLiteral("-")
                                                  : r.rows.value(i, c).toString());
            out << f.join(QLatin1Char('|'));
        }
        return out;
    }
};

} // namespace

// QtTest runs the private slots in the order declared and calls a slot ending in _data first to
// get the rows of its test. Each test builds its own School, so no marks, messages or queued picks
// pass from one to the next.
class TestMarks : public QObject
{
    Q_OBJECT

private slots:
    void firstEntryOfAClass();
    void rowsFollowTheRegister();
    void entryBySubjectSaves();
    void failedSubjectSave_data();
    void failedSubjectSave();
    void writeWithinCallersTransaction_data();
    void writeWithinCallersTransaction();
    void failedPreparation_data();
    void failedPreparation();
    void entryByPupil();
    void failedPupilSave();
    void gradesOfTheRealExamination();
    void deleteMarks();
};

// A class of 30 in a new test: the question; Cancel builds nothing and opens nothing; OK
// builds 30 rows with no marks and the next entry asks nothing.
void TestMarks::firstEntryOfAClass()
{
    School s;
    QVERIFY2(s.build(), qPrintable(s.error));
    s.context.accessLevel = AccessLevel::SuPeperiksaan;
    s.chooses(QStringLiteral("3A"));
    s.pickers.nextSortOrder(SortOrder{SortKey::Name});
    s.messenger.setNextAnswer(Answer::Cancel);
    // Pass in spite of the Cancel: the question belongs to the flow that follows the gate, and
    // run() returns the gate's outcome.
    QCOMPARE(s.run("acEditMarkahBySubject"), ActionGate::Outcome::Pass);
    QCOMPARE(s.messenger.entries(), QList<Entry>{RecordingMessenger::okCancel(kQuestion)});
    QCOMPARE(s.rows(), 0);
    QVERIFY(s.dialogs.captions.isEmpty());
    // The sort order was picked although the question was cancelled, but the flow never got as far
    // as the subject picker.
    QCOMPARE(s.pickers.calls, (QStringList{"class", "test", "sortOrder"}));

    s.messenger.clear();
    // The first run used up its scripted picks, so class, test and sort order are queued afresh,
    // this time with a subject so that a window can open.
    s.chooses(QStringLiteral("3A"));
    s.pickers.nextSortOrder(SortOrder{SortKey::Name});
    s.pickers.nextText(QStringLiteral("oneSubject"), QStringLiteral("01"));
    s.messenger.setNextAnswer(Answer::Ok);
    QCOMPARE(s.run("acEditMarkahBySubject"), ActionGate::Outcome::Pass);
    QCOMPARE(s.rowsOfClass(QStringLiteral("3A")), 30);
    QCOMPARE(s.rows(), 30);
    QCOMPARE(s.marks(QStringLiteral("3A")).first(), QStringLiteral("PELAJAR 3A 01|-|-|-|-"));
    QCOMPARE(s.dialogs.captions,
             QStringList{QStringLiteral("Edit Markah UJIAN1 / 01 - BAHASA MELAYU / Kelas 3A")});
    QCOMPARE(s.context.chosenSubject, QStringLiteral("01"));

    // The rows are there: no question the next time.
    s.messenger.clear();
    s.chooses(QStringLiteral("3A"));
    s.pickers.nextSortOrder(SortOrder{});
    s.run("acEditMarkIndividual");
    QVERIFY2(s.messenger.entries().isEmpty(), qPrintable(s.messenger.describe()));
    QCOMPARE(s.rows(), 30);
}

// A pupil moved from 4A to 4B keeps his row; a pupil deleted from the register loses his at
// the next preparation of any class; a new pupil of the class gets his silently.
void TestMarks::rowsFollowTheRegister()
{
    School s;
    QVERIFY2(s.build(), qPrintable(s.error));
    // prepareRows() is called directly here, with no gate and no pickers, so the test and class it
    // works on are set in the context by hand.
    s.context.currentTest = kTest;
    s.context.chosenClass = QStringLiteral("4A");
    s.messenger.setNextAnswer(Answer::Ok);
    QCOMPARE(s.actions.prepareRows(), MarksActions::Prepared::Ready);
    QCOMPARE(s.rowsOfClass(QStringLiteral("4A")), 3);
    const QVariant moved = PupilSchool::idOf(s.db.data(), QStringLiteral("AHAD BIN YUSOF"));
    QVERIFY(PupilStore::setClass(s.db.data(), moved, QStringLiteral("4B")));
    s.context.chosenClass = QStringLiteral("4B");
    s.messenger.setNextAnswer(Answer::Ok); // 4B's own pupils have no rows yet: asked
    QCOMPARE(s.actions.prepareRows(), MarksActions::Prepared::Ready);
    // The moved pupil and the four who were in 4B before. The total of 7 below is the 3 rows made
    // for 4A plus 4 new ones; it would be 8 if the moved pupil had been given a second row.
    QCOMPARE(s.rowsOfClass(QStringLiteral("4B")), 5);
    QCOMPARE(s.rows(), 7);
    const SqlResult his = SqlStatement::select(s.db.data(),
                                               QStringLiteral("select count(*) from ") + s.table() +
                                                   QStringLiteral(" where IDMurid = ?"),
                                               {moved});
    QCOMPARE(his.rows.value(0, 0).toInt(), 1);

    // This pupil is in 4A while the chosen class is still 4B, so the next preparation has to clear
    // a row outside its own class.
    const QVariant gone = PupilSchool::idOf(s.db.data(), QStringLiteral("BALQIS BINTI OMAR"));
    QVERIFY(
        SqlStatement::exec(s.db.data(), QStringLiteral("delete from murid$ where ID = ?"), {gone}));
    PupilSchool::addPupil(s.db.data(), QStringLiteral("ZURAIDAH BINTI ALI"), QStringLiteral("4B"));
    s.messenger.clear();
    // One new pupil without a row among six does not bring up the question; her row is simply
    // added.
    QCOMPARE(s.actions.prepareRows(), MarksActions::Prepared::Ready); // 4B again: no question
    QVERIFY(s.messenger.entries().isEmpty());
    QCOMPARE(s.rows(), 7); // one gone (4A), one new (4B)
    // Of the three pupils of 4A one has moved and one is deleted, which leaves one.
    QCOMPARE(s.rowsOfClass(QStringLiteral("4A")), 1);
    QCOMPARE(s.rowsOfClass(QStringLiteral("4B")), 6);
}

// Marks typed into the grid reach the test table in one save; emptied marks are NULL in
// both columns; a second subject follows until the picker is closed; the class teacher is
// not asked for a class; the sort order orders the rows.
void TestMarks::entryBySubjectSaves()
{
    School s;
    QVERIFY2(s.build(), qPrintable(s.error));
    s.context.accessLevel = AccessLevel::GuruKelas;
    s.context.userClass = QStringLiteral("4A");
    // No class is queued for the class teacher: the flow takes 4A from userClass, and the list of
    // calls checked below has no "class" in it.
    s.pickers.nextTest({kTest, QString(), 1});
    s.pickers.nextSortOrder(SortOrder{SortKey::Name});
    s.pickers.nextText(QStringLiteral("oneSubject"), QStringLiteral("01"));
    s.pickers.nextText(QStringLiteral("oneSubject"), QStringLiteral("02"));
    s.messenger.setNextAnswer(Answer::Ok);
    QStringList names;
    // A failed QCOMPARE inside the lambda returns from the lambda only. If that happens before
    // save() runs, this stays false and the check after the action fails too.
    bool saved = false;
    s.dialogs.nextSubjectWindow([&](SubjectMarkBuffer& b, const std::function<bool()>& save) {
        for (int r = 0; r < b.rowCount(); ++r)
            names << b.rows().text(r, QStringLiteral("NamaMurid"));
        // storeMark() returns the reason for a refusal, or an empty text when it takes the mark.
        // "085" is stored as 85, "T" goes into both mark and grade, and the refused 101 leaves row
        // 2 empty, so it is saved as NULL.
        QCOMPARE(b.storeMark(0, QStringLiteral("085")), QString());
        QCOMPARE(b.storeMark(1, QStringLiteral("T")), QString());
        QCOMPARE(b.storeMark(2, QStringLiteral("101")), QStringLiteral("Nilai markah tidak sah."));
        saved = save();
    });
    s.dialogs.nextSubjectWindow([&](SubjectMarkBuffer& b, const std::function<bool()>& save) {
        // The marks of 01 are in; 02 starts empty.
        QVERIFY(b.rows().value(0, QStringLiteral("Markah")).isNull());
        // 40 lies exactly on the lowest bound and is expected back as D. Rows 0 and 1 stay empty
        // for subject 02 and their marks for 01 must survive this save.
        b.storeMark(2, QStringLiteral("40"));
        QVERIFY(save());
    });
    QCOMPARE(s.run("acEditMarkahBySubject"), ActionGate::Outcome::Pass);
    QVERIFY(saved);
    // Two subjects were queued but the picker was asked three times: the flow returns to it after
    // each window and ends when it is closed without a choice.
    QCOMPARE(s.pickers.calls,
             (QStringList{"test", "sortOrder", "oneSubject", "oneSubject", "oneSubject"}));
    QCOMPARE(names, (QStringList{"AHAD BIN YUSOF", "BALQIS BINTI OMAR", "CHONG WEI LIANG"}));
    QCOMPARE(s.marks(QStringLiteral("4A")),
             (QStringList{"AHAD BIN YUSOF|85|A|-|-", "BALQIS BINTI OMAR|T|T|-|-",
                          "CHONG WEI LIANG|-|-|40|D"}));
    QCOMPARE(s.dialogs.captions.size(), 2);
    QCOMPARE(s.dialogs.captions.at(1),
             QStringLiteral("Edit Markah UJIAN1 / 02 - MATEMATIK / Kelas 4A"));

    // Opening and pressing OK without typing re-grades by the bounds of now.
    QVERIFY(SqlStatement::exec(
        s.db.data(),
        QStringLiteral("update matapelajaran$ set LowerBound1 = 90 where Kod = '01'")));
    s.pickers.nextTest({kTest, QString(), 1});
    s.pickers.nextSortOrder(SortOrder{});
    s.pickers.nextText(QStringLiteral("oneSubject"), QStringLiteral("01"));
    s.dialogs.nextSubjectWindow(
        [](SubjectMarkBuffer&, const std::function<bool()>& save) { QVERIFY(save()); });
    s.run("acEditMarkahBySubject");
    QCOMPARE(s.marks(QStringLiteral("4A")).first(), QStringLiteral("AHAD BIN YUSOF|85|B|-|-"));
}

void TestMarks::writeWithinCallersTransaction_data()
{
    QTest::addColumn<bool>("commit");
    QTest::newRow("the caller commits") << true;
    QTest::newRow("the caller rolls back") << false;
}

// Called within a transaction of its caller's (the import reads the stored marks in it), the
// subject's write neither commits it nor opens one of its own: the caller's end decides.
void TestMarks::writeWithinCallersTransaction()
{
    QFETCH(bool, commit);
    School s;
    QVERIFY2(s.build(), qPrintable(s.error));
    s.context.currentTest = kTest;
    // The rows are put in directly, with marks and grades NULL, so the write can be tried without
    // a preparation and its question.
    QVERIFY(SqlStatement::exec(s.db.data(),
                               QStringLiteral("insert into ") + s.table() +
                                   QStringLiteral(" (IDMurid) select ID from murid$ where "
                                                  "Kelas = ?"),
                               {QStringLiteral("4A")}));
    // A RowMarks names its row by the ID of the test table, not by the pupil's ID, so the ID is
    // looked up through the join.
    const SqlResult ids = SqlStatement::select(
        s.db.data(),
        QStringLiteral("select t.ID from ") + s.table() +
            QStringLiteral(" t inner join murid$ on murid$.ID = t.IDMurid where "
                           "murid$.NamaMurid = ?"),
        {QStringLiteral("AHAD BIN YUSOF")});
    QVERIFY(ids && ids.rows.rowCount() == 1);
    const QStringList before = s.marks(QStringLiteral("4A"));
    {
        // The block ends the transaction object's life before the marks are compared, so they are
        // read after the caller's commit or rollback.
        ScopedTransaction transaction(s.db.data());
        QVERIFY(transaction.begin());
        // marks and grades run in parallel, here with one entry each for the one subject. The
        // grade is given along with the mark; 77 lies between 65 and 80, hence B.
        RowMarks row;
        row.id = ids.rows.value(0, 0).toLongLong();
        row.marks = {Mark::score(77)};
        row.grades = {QStringLiteral("B")};
        QVERIFY(MarksActions::writeSubject(s.services, QStringLiteral("01"), {row}));
        // Still inside the caller's transaction after the write. Had writeSubject() committed, the
        // rollback row of this test could no longer undo the 77.
        QVERIFY(s.db.data().inTransaction());
        if (commit)
            QVERIFY(transaction.commit());
        else
            transaction.rollback();
    }
    QVERIFY(s.messenger.entries().isEmpty());
    QStringList expected = before;
    // After a rollback the list must equal the one taken before; after a commit only the first
    // pupil's entry differs.
    if (commit)
        expected[0] = QStringLiteral("AHAD BIN YUSOF|77|B|-|-");
    QCOMPARE(s.marks(QStringLiteral("4A")), expected);
}

void TestMarks::failedSubjectSave_data()
{
    // The two rows fail at different points: the update itself, or the commit after the update has
    // gone through. The second catches a save that reports success before its commit is known to
    // have worked.
    QTest::addColumn<bool>("atCommit");
    QTest::newRow("update refused") << false;
    QTest::newRow("commit refused") << true;
}

// A save that fails says so and leaves the stored marks as they were; the window stays with
// the typed marks, and OK pressed again once the engine accepts saves them.
void TestMarks::failedSubjectSave()
{
    QFETCH(bool, atCommit);
    School s;
    QVERIFY2(s.build(), qPrintable(s.error));
    s.context.accessLevel = AccessLevel::Administrator;
    s.chooses(QStringLiteral("4A"));
    s.pickers.nextSortOrder(SortOrder{SortKey::Name});
    s.pickers.nextText(QStringLiteral("oneSubject"), QStringLiteral("01"));
    s.messenger.setNextAnswer(Answer::Ok);
    QString error;
    s.dialogs.nextSubjectWindow([&](SubjectMarkBuffer& b, const std::function<bool()>& save) {
        // The trigger is set up inside the window, when the rows have already been prepared, so
        // the save is the first thing to meet it.
        QVERIFY2(atCommit ? PupilSchool::refuseCommitAfter(s.db.data(), QStringLiteral("update"),
                                                           &error, s.table())
                          : PupilSchool::refuseStatement(s.db.data(), QStringLiteral("update"),
                                                         QVariant(), &error, s.table()),
                 qPrintable(error));
        b.storeMark(0, QStringLiteral("90"));
        QVERIFY(!save());
        QCOMPARE(s.marks(QStringLiteral("4A")).first(), QStringLiteral("AHAD BIN YUSOF|-|-|-|-"));
        // The database is back to NULL but the buffer still holds the typed 90, which lets the
        // second save() below work without typing again.
        QCOMPARE(b.rows().text(0, QStringLiteral("Markah")), QStringLiteral("90"));
        // The two helpers leave triggers of different names, and PostgreSQL also wants the table
        // named when a trigger is dropped.
        QVERIFY(SqlStatement::exec(
            s.db.data(),
            QStringLiteral("drop trigger ") +
                (atCommit ? QStringLiteral("tolak_commit") : QStringLiteral("tolak_baris")) +
                (TestDatabase::isPostgres() ? QStringLiteral(" on ") + s.table() : QString())));
        QVERIFY(save());
    });
    s.run("acEditMarkahBySubject");
    // One failure text for two calls of save(): the refused one reports, the one that succeeds
    // says nothing.
    QCOMPARE(s.messenger.texts(), (QStringList{kQuestion, kSaveFailed}));
    QCOMPARE(s.marks(QStringLiteral("4A")).first(), QStringLiteral("AHAD BIN YUSOF|90|A|-|-"));
}

void TestMarks::failedPreparation_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<bool>("atCommit");
    QTest::addColumn<bool>("windowOpens");
    // In all four rows the preparation fails and no row is kept. They differ in whether a window
    // opens afterwards, which is expected only for entry by pupil when the commit is what failed.
    QTest::newRow("by subject, insert") << "acEditMarkahBySubject" << false << false;
    QTest::newRow("by subject, commit") << "acEditMarkahBySubject" << true << false;
    QTest::newRow("by pupil, insert") << "acEditMarkIndividual" << false << false;
    QTest::newRow("by pupil, commit: the window opens") << "acEditMarkIndividual" << true << true;
}

// The preparation in one transaction: a refused insert or commit leaves no row, says so, and
// ends the action, except entry by pupil after a failed commit, whose window still opens.
void TestMarks::failedPreparation()
{
    QFETCH(QString, action);
    QFETCH(bool, atCommit);
    QFETCH(bool, windowOpens);
    School s;
    QVERIFY2(s.build(), qPrintable(s.error));
    QString error;
    // Set up before the action runs, unlike in the save tests, so that the preparation's own
    // insert meets the refusal.
    QVERIFY2(atCommit ? PupilSchool::refuseCommitAfter(s.db.data(), QStringLiteral("insert"),
                                                       &error, s.table())
                      : PupilSchool::refuseStatement(s.db.data(), QStringLiteral("insert"),
                                                     QVariant(), &error, s.table()),
             qPrintable(error));
    s.context.accessLevel = AccessLevel::Administrator;
    s.chooses(QStringLiteral("4A"));
    s.pickers.nextSortOrder(SortOrder{});
    // A subject is queued although none of these runs should use it. Without it the entry by
    // subject would open no window anyway, and the count of 0 below would prove nothing.
    s.pickers.nextText(QStringLiteral("oneSubject"), QStringLiteral("01"));
    s.messenger.setNextAnswer(Answer::Ok);
    // The temporary byte array lives until the end of the full statement, so the pointer stays
    // valid for the whole run.
    s.run(action.toLatin1().constData());
    QCOMPARE(s.messenger.texts(), (QStringList{kQuestion, kPrepareFailed}));
    QCOMPARE(s.rows(), 0);
    QCOMPARE(s.dialogs.captions.size(), windowOpens ? 1 : 0);
}

// Entry by pupil: pupils by name, subjects by code, each pupil saved when the list moves.
void TestMarks::entryByPupil()
{
    School s;
    QVERIFY2(s.build(), qPrintable(s.error));
    s.context.accessLevel = AccessLevel::Administrator;
    s.chooses(QStringLiteral("4A"));
    s.messenger.setNextAnswer(Answer::Ok);
    s.dialogs.nextPupilWindow([&](PupilMarksSession& session) {
        QCOMPARE(session.count(), 3);
        QCOMPARE(session.pupils().text(0, QStringLiteral("NamaMurid")),
                 QStringLiteral("AHAD BIN YUSOF"));
        // The session keeps one buffer and refills it as the list moves, so this reference stays
        // good after next() and then stands for the second pupil. Its rows are subjects: 0 is 01
        // and 1 is 02.
        PupilSubjectBuffer& b = session.buffer();
        QCOMPARE(b.rowCount(), 2);
        QCOMPARE(b.rows().text(1, QStringLiteral("NamaMPel")), QStringLiteral("MATEMATIK"));
        b.storeMark(0, QStringLiteral("85"));
        b.storeMark(1, QStringLiteral("40"));
        // Moving on saves the first pupil; the second has no further move, so finish() saves him.
        // The third is never reached and keeps his NULLs.
        QVERIFY(session.next());
        b.storeMark(0, QStringLiteral("T"));
        QVERIFY(session.finish());
    });
    s.run("acEditMarkIndividual");
    QCOMPARE(s.dialogs.captions, QStringList{QStringLiteral("Edit Markah UJIAN1 / Kelas 4A")});
    QCOMPARE(s.marks(QStringLiteral("4A")),
             (QStringList{"AHAD BIN YUSOF|85|A|40|D", "BALQIS BINTI OMAR|T|T|-|-",
                          "CHONG WEI LIANG|-|-|-|-"}));
}

// A save that fails in entry by pupil says so (before, it rolled back in silence) and stays
// on the pupil, whose stored marks are as they were.
void TestMarks::failedPupilSave()
{
    School s;
    QVERIFY2(s.build(), qPrintable(s.error));
    s.context.accessLevel = AccessLevel::Administrator;
    s.chooses(QStringLiteral("4A"));
    s.messenger.setNextAnswer(Answer::Ok);
    QString error;
    s.dialogs.nextPupilWindow([&](PupilMarksSession& session) {
        QVERIFY2(PupilSchool::refuseStatement(s.db.data(), QStringLiteral("update"), QVariant(),
                                              &error, s.table()),
                 qPrintable(error));
        session.buffer().storeMark(0, QStringLiteral("70"));
        // A refused save makes next() return false without moving, so the index stays at 0 and the
        // typed mark is not carried over to another pupil.
        QVERIFY(!session.next());
        QCOMPARE(session.current(), 0);
    });
    s.run("acEditMarkIndividual");
    QCOMPARE(s.messenger.texts(), (QStringList{kQuestion, kSaveFailed}));
    QCOMPARE(s.marks(QStringLiteral("4A")).first(), QStringLiteral("AHAD BIN YUSOF|-|-|-|-"));
}

// The real examination: the grade window, grades written as typed, marks never touched; a
// failed save gives a clear message with the engine's words after it.
void TestMarks::gradesOfTheRealExamination()
{
    School s;
    QVERIFY2(s.build(), qPrintable(s.error));
    s.context.accessLevel = AccessLevel::Administrator;
    s.chooses(QStringLiteral("6A"), kExam, 2);
    s.messenger.setNextAnswer(Answer::Ok);
    // Rows with a mark but no grade, made before the action: the preparation has nothing to ask,
    // and the 77 would show any write that touched the marks.
    QVERIFY(SqlStatement::exec(
        s.db.data(),
        QStringLiteral("insert into ") + s.table(kExam) +
            QStringLiteral(" (IDMurid, m01) select ID, '77' from murid$ where Kelas = '6A'")));
    QString error;
    s.dialogs.nextPupilWindow([&](PupilMarksSession& session) {
        QCOMPARE(session.buffer().kind(), PupilSubjectBuffer::Kind::Grades);
        // Typed in small letters and expected back as B and R in capitals.
        session.buffer().storeGrade(0, QStringLiteral("b"));
        session.buffer().storeGrade(1, QStringLiteral("r"));
        QVERIFY(session.next());
        // Set up after the first next(), so the first pupil's grades are already saved and only
        // the second pupil's save is refused.
        QVERIFY2(PupilSchool::refuseStatement(s.db.data(), QStringLiteral("update"), QVariant(),
                                              &error, s.table(kExam)),
                 qPrintable(error));
        session.buffer().storeGrade(0, QStringLiteral("A"));
        QVERIFY(!session.finish());
    });
    s.run("acEditMarkIndividual");
    QCOMPARE(s.dialogs.captions, QStringList{QStringLiteral("Edit Gred UPSR2026 / Kelas 6A")});
    const QStringList marks = s.marks(QStringLiteral("6A"), kExam);
    QCOMPARE(marks.size(), 3);
    // The name is left out of the comparison by looking at the end only. Subject 02 has grade R
    // beside a NULL mark, so a grade is stored without needing a mark.
    QVERIFY2(marks.at(0).endsWith(QStringLiteral("|77|B|-|R")), qPrintable(marks.at(0)));
    QVERIFY2(marks.at(1).endsWith(QStringLiteral("|77|-|-|-")), qPrintable(marks.at(1)));
    QCOMPARE(s.messenger.texts().size(), 1); // no question: the rows were there
    // Only the start and the trigger's own words are checked, because the rest of the text comes
    // from the engine and varies between databases.
    QVERIFY2(s.messenger.texts().at(0).startsWith(kSaveFailed + QStringLiteral("\r\r")),
             qPrintable(s.messenger.describe()));
    QVERIFY(s.messenger.texts().at(0).contains(QStringLiteral("tolak baris")));
}

// Deleting a class's marks: nothing to delete says so; Cancel deletes nothing; OK deletes
// the class's rows only (28 of 5A, not the 7 pupils moved to 5B) and says how many.
void TestMarks::deleteMarks()
{
    School s;
    QVERIFY2(s.build(), qPrintable(s.error));
    s.context.accessLevel = AccessLevel::Administrator;
    s.chooses(QStringLiteral("5A"));
    s.run("acDeleteMarks");
    QCOMPARE(s.messenger.entries(),
             QList<Entry>{RecordingMessenger::information(
                 QStringLiteral("Markah bagi murid kelas 5A\n\rtiada dalam ujian UJIAN1"))});

    // The run above found no rows for 5A. They are made here by a direct prepareRows(), with its
    // class and test set by hand.
    s.context.chosenClass = QStringLiteral("5A");
    s.context.currentTest = kTest;
    s.messenger.setNextAnswer(Answer::Ok);
    QCOMPARE(s.actions.prepareRows(), MarksActions::Prepared::Ready);
    QCOMPARE(s.rowsOfClass(QStringLiteral("5A")), 35);
    // Only the register changes, so the seven keep their rows in the test table but now count for
    // 5B. Without exactly seven moved, the 28 and 7 expected below would not hold.
    const SqlResult seven = SqlStatement::exec(
        s.db.data(), QStringLiteral("update murid$ set Kelas = '5B' where ID in (select ID from "
                                    "murid$ where Kelas = '5A' order by ID limit 7)"));
    QVERIFY2(seven && seven.rowsAffected == 7, qPrintable(seven.error));

    const QString question = QStringLiteral(
        "Pasti anda ingin menghapuskan semua markah\r\nmurid kelas 5A daripada ujian UJIAN1?");
    s.messenger.clear();
    s.chooses(QStringLiteral("5A"));
    s.messenger.setNextAnswer(Answer::Cancel);
    s.run("acDeleteMarks");
    QCOMPARE(s.messenger.entries(), QList<Entry>{RecordingMessenger::okCancel(question)});
    // Still 35 in the table: the 28 of 5A and the 7 now in 5B.
    QCOMPARE(s.rows(), 35);

    s.messenger.clear();
    s.chooses(QStringLiteral("5A"));
    s.messenger.setNextAnswer(Answer::Ok);
    s.run("acDeleteMarks");
    QCOMPARE(
        s.messenger.entries(),
        (QList<Entry>{RecordingMessenger::okCancel(question),
                      RecordingMessenger::information(QStringLiteral("28 rekod dihapuskan."))}));
    QCOMPARE(s.rowsOfClass(QStringLiteral("5A")), 0);
    // The seven rows of 5B are left, which shows that the deletion goes by the class in the
    // register at that moment and not by the class the rows were made for.
    QCOMPARE(s.rows(), 7);
}

// Runs without a GUI application, which is enough because the dialogs and pickers are scripted.
// The .moc include after it is needed since the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestMarks)
#include "tst_marks.moc"
