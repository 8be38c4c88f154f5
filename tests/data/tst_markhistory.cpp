// The trail of mark changes on a real database: one row per change of a stored mark or grade
// through each path that changes one, with its old and new values, in the change's own
// transaction; the grid's save of only what changed, and two workstations saving the same
// subject of one class at once.
#include "core/AccessRules.h"
#include "core/ActionGate.h"
#include "core/ActionTable.h"
#include "core/AppPaths.h"
#include "core/AppServices.h"
#include "core/CursorControl.h"
#include "core/LoginContext.h"
#include "core/Progress.h"
#include "core/ScopedTransaction.h"
#include "core/SqlNames.h"
#include "core/SqlStatement.h"
#include "core/Tdata.h"
#include "data/MarkHistoryStore.h"
#include "data/PupilStore.h"
#include "data/SubjectStore.h"
#include "data/TestRows.h"
#include "marks/MarksActions.h"
#include "prints/MarkHistoryReport.h"
#include "prints/ReportRunner.h"
#include "reports/ReportEngine.h"
#include "results/MarkRegrader.h"
#include "sheets/SheetReader.h"
#include "support/CliProcess.h"
#include "support/PupilSchool.h"
#include "support/RecordingMessenger.h"
#include "support/ScriptedMarksDialogs.h"
#include "support/ScriptedPickers.h"
#include "support/ScriptedReportDialogs.h"
#include "support/ScriptedTestFileDialogs.h"
#include "support/TestDatabase.h"
#include "testfiles/TestFileActions.h"
#include "testfiles/TestFileStore.h"
#include "testfiles/TestTableDdl.h"

#include <QtTest>

using namespace markora;
using markora::test::PupilSchool;
using markora::test::RecordingMessenger;
using markora::test::ScriptedMarksDialogs;
using markora::test::ScriptedPickers;
using markora::test::ScriptedReportDialogs;
using markora::test::ScriptedTestFileDialogs;
using markora::test::TestDatabase;

namespace {

// Drives the real marks, report and command-line flows against a database and compares the trail
// they leave with expected rows written as pipe-joined text. Apart from the command-line test, a
// test builds a School, which holds the database, two tests and one logged-in Station. It queues
// the answers that the scripted pickers and dialogs will give and then starts the flow, so answers
// must be queued before the call that uses them. Window callbacks run inside the flow while the
// window is open, and what they type reaches the database through the save they call. Results are
// then read back through School's trail() and marks().
const QString kTest = QStringLiteral("UJIAN1");
const QString kExam = QStringLiteral("UPSR2026");

// One workstation: its own connection, login and flows.
struct Station
{
    // The connection is held by reference, so the Tdata must outlive the station. The
    // administrator level lets the edit and delete actions through the gate; tests about rights
    // overwrite accessLevel and userClass afterwards.
    explicit Station(Tdata& d, const QString& login) : data(d)
    {
        context.loginName = login;
        context.accessLevel = AccessLevel::Administrator;
    }
    Tdata& data;
    LoginContext context;
    RecordingMessenger messenger;
    CursorControl cursor;
    RecordingProgressFactory progress;
    // Members are constructed in declaration order, so this has to stay below the five objects it
    // is given, and actions has to stay below services, pickers and dialogs.
    AppServices services{data, context, messenger, cursor, progress};
    ScriptedPickers pickers;
    ScriptedMarksDialogs dialogs;
    // The one pickers object fills two parameters, so answers for both roles are queued in the
    // same place.
    MarksActions actions{services, pickers, pickers, dialogs};

    // Keeps only the entries of type Error, so a question or notice shown along the way does not
    // spoil a comparison with an empty list.
    QStringList errors() const
    {
        QStringList out;
        for (const RecordingMessenger::Entry& e : messenger.entries())
            if (e.type == RecordingMessenger::Entry::Type::Error)
                out << e.text;
        return out;
    }

    // Does what a user's click does: the gate first, then the flow. The returned outcome is the
    // gate's alone; whether the flow itself succeeded has to be checked through errors(), the
    // marks or the trail.
    ActionGate::Outcome run(const char* action, const QString& cls, const QString& test, int level)
    {
        // The answers are queued before the gate runs because the gate is handed these pickers and
        // this messenger. Callers pass level 1 with UJIAN1 and level 2 with UPSR2026, matching how
        // build() creates them.
        pickers.nextClass(cls);
        pickers.nextTest({test, QString(), level});
        messenger.setNextAnswer(Answer::Ok);
        // The result of find() is dereferenced directly, so the action's name must be one that
        // ActionTable knows.
        const ActionGate::Outcome outcome =
            ActionGate(data, context, messenger, pickers)
                .run(*ActionTable::find(QString::fromLatin1(action)));
        // When the gate does not pass, no flow starts, so a window callback queued by the test
        // does not run.
        if (outcome != ActionGate::Outcome::Pass)
            return outcome;
        const QString name = QString::fromLatin1(action);
        // The last branch takes every name other than the two edit actions and deletes marks. A
        // further action needs its own branch before run() is called with it.
        if (name == QLatin1String("acEditMarkahBySubject"))
            actions.editMarkahBySubject();
        else if (name == QLatin1String("acEditMarkIndividual"))
            actions.editMarkIndividual();
        else
            actions.deleteMarks();
        return outcome;
    }
};

// PupilSchool (4A: AHAD, BALQIS, CHONG), subjects 01 and 02 graded 80/65/50/40, the school
// test UJIAN1 and the real examination UPSR2026 with both.
struct School
{
    TestDatabase db;
    // Built from db.data(), so it must stay declared after db.
    Station a{db.data(), QStringLiteral("guru1")};
    // Receives the text of a failure from PupilSchool::fill or from reading the trail; the tests
    // print it when build() fails.
    QString error;

    // Works in order of dependence, from installed database to pupils, subjects and then the two
    // tests, and stops at the first step that fails.
    bool build()
    {
        if (!db.createInstalled() || !PupilSchool::fill(db.data(), &error))
            return false;
        // The four numbers are the lowest marks for A, B, C and D, and anything below 40 is E. So
        // 85 gives A, 70 gives B, 60 and 55 both give C, 45 and 40 give D, and 20 gives E. The
        // expected rows of the tests rest on these bounds.
        for (const auto& [kod, nama] :
             {std::pair{"01", "BAHASA MELAYU"}, std::pair{"02", "MATEMATIK"}})
            if (!SubjectStore::insert(db.data(), {QString::fromLatin1(kod),
                                                  QString::fromLatin1(kod),
                                                  QString::fromLatin1(nama),
                                                  QStringLiteral("Y"),
                                                  {80, 65, 50, 40}}))
                return false;
        RecordingMessenger quiet;
        // One column list serves both tests: the result columns plus a mark and a grade column for
        // each subject, which the queries below address as m01, g01, m02 and g02.
        const QStringList columns = TestTableDdl::resultColumnDefinitions() +
                                    TestTableDdl::subjectColumnDefinitions({"01", "02"});
        return TestFileStore(db.data(), quiet)
                   .create(kTest, columns, QStringLiteral("UJIAN 1"), ExamLevel::SchoolTest) &&
               TestFileStore(db.data(), quiet)
                   .create(kExam, columns, QStringLiteral("UPSR"), ExamLevel::RealExamination);
    }
    // Gives the table name in the form the dialect needs, ready to be joined into SQL text. The
    // result is dereferenced unchecked, so the test name must be acceptable to SqlNames.
    QString table(const QString& test = kTest)
    {
        return *SqlNames::testTable(db.data().dialect(), test);
    }
    bool exec(const QString& sql) { return SqlStatement::exec(db.data(), sql).ok; }
    // Gives the rows of 4A in `test` the marks and grades of subject 01, by name.
    bool store4A(const QString& test, const QStringList& values)
    {
        // Every pupil of 4A gets a row first, whatever the number of values. With {"70|B"}, AHAD
        // has a mark while BALQIS and CHONG have rows with null marks; with an empty list the
        // class is simply entered in the test.
        if (!exec(QStringLiteral("insert into ") + table(test) +
                  QStringLiteral(" (IDMurid) select ID from murid$ where Kelas = '4A'")))
            return false;
        const QStringList names = {"AHAD BIN YUSOF", "BALQIS BINTI OMAR", "CHONG WEI LIANG"};
        // Values go to the names by position, so at most three may be given. The text "70|B"
        // becomes m01 = 70 and g01 = B. Writing by plain SQL goes round the flows that record
        // changes, so the trail is still empty when the tested action starts.
        for (int i = 0; i < values.size(); ++i) {
            const QStringList mg = values.at(i).split(QLatin1Char('|'));
            if (!SqlStatement::exec(
                    db.data(),
                    QStringLiteral("update ") + table(test) +
                        QStringLiteral(" set m01 = ?, g01 = ? where IDMurid = "
                                       "(select ID from murid$ where NamaMurid = ?)"),
                    {mg.at(0), mg.at(1), names.at(i)}))
                return false;
        }
        return true;
    }
    // The trail of a test as "name|code|old mark|old grade|new mark|new grade|action|login",
    // newest first (none as -).
    QStringList trail(const QString& test = kTest, MarkHistoryQuery query = {})
    {
        // The test name given to the function replaces the one in the query, so callers fill in
        // only the filters they want to try.
        query.test = test;
        const auto rows = MarkHistoryStore::read(db.data(), query, &error);
        // A failed read comes back as one line of text, so it cannot pass for an empty trail.
        if (!rows)
            return {QStringLiteral("read failed: ") + error};
        QStringList out;
        // Null and empty stay distinct here: null prints as "-" and an empty text as nothing. The
        // re-grade case depends on it, where CHONG's grade goes from none to empty and his row
        // reads "-|-|-|".
        auto t = [](const QVariant& v) { return v.isNull() ? QStringLiteral("-") : v.toString(); };
        for (const MarkHistoryEntry& e : *rows)
            out << QStringList{e.namaMurid.isEmpty() ? QString::number(e.pupilId) : e.namaMurid,
                               e.code,
                               t(e.oldMark),
                               t(e.oldGrade),
                               t(e.newMark),
                               t(e.newGrade),
                               e.action,
                               e.login}
                       .join(QLatin1Char('|'));
        return out;
    }
    // Returns mark and grade of subjects 01 and 02, for example "70|B|-|-" for a pupil with a mark
    // in the first subject only.
    QString marks(const QString& name, const QString& test = kTest)
    {
        const SqlResult r = SqlStatement::select(
            db.data(),
            QStringLiteral("select t.m01, t.g01, t.m02, t.g02 from murid$ inner join ") +
                table(test) + QStringLiteral(" t on murid$.ID = t.IDMurid where NamaMurid = ?"),
            {name});
        QStringList f;
        // The loop condition also asks for a good read with exactly one row. With a failed read,
        // no row or several rows the result is an empty text, which equals none of the expected
        // values.
        for (int c = 0; c < 4 && r && r.rows.rowCount() == 1; ++c)
            f << (r.rows.value(0, c).isNull() ? QStringLiteral("-")
                                              : r.rows.value(0, c).toString());
        return f.join(QLatin1Char('|'));
    }
};

} // namespace

// Qt Test runs each private slot as a test. A slot ending in _data fills the table for the slot of
// the same name, which then runs once per table row. There is no shared init or cleanup, so each
// test sets up its own database object and can be run alone.
class TestMarkHistory : public QObject
{
    Q_OBJECT

private slots:
    void eachPathLeavesItsRows_data();
    void eachPathLeavesItsRows();
    void failedSaveLeavesNoTrail();
    void readingFiltersAndOrder();
    void trailOutlivesItsTest();
    void gridSavesOnlyWhatChanged();
    void twoWorkstationsOnOneSubject_data();
    void twoWorkstationsOnOneSubject();
    void removedSubjectLeavesItsMarks_data();
    void removedSubjectLeavesItsMarks();
    void historyGate_data();
    void historyGate();
    void historyReport_data();
    void historyReport();
    void historyCommand();
    void restrictedServerRole();
};

// The expected rows are newest first, so within one save the pupil written last stands at the top.
void TestMarkHistory::eachPathLeavesItsRows_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("expected");
    // AHAD's 85 reaches the bound of 80 and turns B into A. BALQIS had nothing, so her old values
    // are null, and a mark of T brings the grade T with it.
    QTest::newRow("grid") << "grid"
                          << QStringList{"BALQIS BINTI OMAR|01|-|-|T|T|Grid|guru1",
                                         "AHAD BIN YUSOF|01|70|B|85|A|Grid|guru1"};
    // Two subjects of one pupil give two rows. Both 45 and 40 lie in the range from 40 up to 50,
    // so both are graded D.
    QTest::newRow("pupil window") << "pupil"
                                  << QStringList{"AHAD BIN YUSOF|02|-|-|40|D|Murid|guru1",
                                                 "AHAD BIN YUSOF|01|70|B|45|D|Murid|guru1"};
    // Only the grade changes. The mark 70 appears on both sides of the row, and the A is kept as
    // typed although 70 would be graded B.
    QTest::newRow("grade window") << "grades"
                                  << QStringList{"AHAD BIN YUSOF|01|70|B|70|A|Gred|guru1"};
    QTest::newRow("import") << "import"
                            << QStringList{"CHONG WEI LIANG|01|-|-|50|C|Import|guru1",
                                           "AHAD BIN YUSOF|01|70|B|T|T|Import|guru1"};
    // CHONG has a row in the test but no mark or grade, so deleting the class's marks records
    // nothing for him.
    QTest::newRow("delete") << "delete"
                            << QStringList{"BALQIS BINTI OMAR|01|55|C|-|-|Hapus|guru1",
                                           "AHAD BIN YUSOF|01|70|B|-|-|Hapus|guru1"};
    // The bounds are raised to 90 and 75 before this run, so 70 falls below B and becomes C.
    // CHONG's row shows a change from null to an empty grade, which counts as a change.
    QTest::newRow("re-grade") << "regrade"
                              << QStringList{"CHONG WEI LIANG|01|-|-|-||GredSemula|guru1",
                                             "AHAD BIN YUSOF|01|70|B|70|C|GredSemula|guru1"};
    // The id of the pupil is not known until the database is filled, so #AHAD marks the place
    // where the test puts the number. The trail shows an id here because the pupil has no name in
    // the register any more.
    QTest::newRow("row of a pupil gone")
        << "orphan" << QStringList{"#AHAD|01|70|B|-|-|HapusBaris|guru1"};
}

// Each path that changes a stored mark or grade leaves one row per pupil and subject that
// changed, with the values before and after; what stays the same leaves none.
void TestMarkHistory::eachPathLeavesItsRows()
{
    QFETCH(QString, path);
    QFETCH(QStringList, expected);
    School s;
    QVERIFY2(s.build(), qPrintable(s.error));
    // The grade window is tried on the real examination, while every other path uses the school
    // test.
    const bool exam = path == QLatin1String("grades");
    // AHAD 70 B, BALQIS 55 C (or none in the grid), CHONG none.
    QVERIFY(s.store4A(exam ? kExam : kTest, path == QLatin1String("grid")
                                                ? QStringList{"70|B"}
                                                : QStringList{"70|B", "55|C"}));
    // Taken now because the orphan branch deletes AHAD from the register and still needs his id
    // afterwards for the expected row.
    const qint64 ahad =
        PupilSchool::idOf(s.db.data(), QStringLiteral("AHAD BIN YUSOF")).toLongLong();
    Station& a = s.a;
    if (path == QLatin1String("grid")) {
        // Sorting by name fixes the row numbers used in the callback: 0 is AHAD, 1 is BALQIS and 2
        // is CHONG.
        a.pickers.nextSortOrder(SortOrder{SortKey::Name});
        a.pickers.nextText(QStringLiteral("oneSubject"), QStringLiteral("01"));
        a.dialogs.nextSubjectWindow([&](SubjectMarkBuffer& b, const std::function<bool()>& save) {
            // An empty text from storeMark means the mark was taken. Typing changes the buffer;
            // the rows reach the database with save().
            QCOMPARE(b.storeMark(0, QStringLiteral("85")), QString());
            QCOMPARE(b.storeMark(1, QStringLiteral("T")), QString());
            QVERIFY(save());
        });
        a.run("acEditMarkahBySubject", QStringLiteral("4A"), kTest, 1);
    } else if (path == QLatin1String("pupil") || exam) {
        // In this window the index picks the subject and not the pupil: 0 is subject 01 and 1 is
        // subject 02. The pupil is the first of the class, AHAD.
        a.dialogs.nextPupilWindow([&](PupilMarksSession& session) {
            if (exam) {
                session.buffer().storeGrade(0, QStringLiteral("A"));
            } else {
                session.buffer().storeMark(0, QStringLiteral("45"));
                session.buffer().storeMark(1, QStringLiteral("40"));
            }
            QVERIFY(session.finish());
        });
        a.run("acEditMarkIndividual", QStringLiteral("4A"), exam ? kExam : kTest, exam ? 2 : 1);
    } else if (path == QLatin1String("import")) {
        // writeSubject is called here without the gate, which otherwise leaves the chosen test in
        // the context, so the test has to be set by hand.
        a.context.currentTest = kTest;
        const std::optional<QList<PupilMarks>> rows =
            TestRows(s.db.data(), kTest)
                .rowsOfClass(QStringLiteral("4A"), {"01"}, SortOrder{SortKey::Name});
        // The rows are addressed by position up to 2 below, so all three pupils must be there, in
        // name order.
        QVERIFY(rows && rows->size() == 3);
        // BALQIS keeps her mark: written again as it is, it is no change.
        QVERIFY(MarksActions::writeSubject(a.services, QStringLiteral("01"),
                                           {RowMarks{rows->at(0).id, {Mark::absent()}, {"T"}},
                                            RowMarks{rows->at(1).id, {Mark::score(55)}, {"C"}},
                                            RowMarks{rows->at(2).id, {Mark::score(50)}, {"C"}}},
                                           MarkChangeAction::Import));
    } else if (path == QLatin1String("delete")) {
        a.run("acDeleteMarks", QStringLiteral("4A"), kTest, 1);
    } else if (path == QLatin1String("regrade")) {
        // The bounds become 90, 75, 50 and 40. They must change before the regrader runs, because
        // the marks themselves stay as they are and only new bounds can give new grades.
        QVERIFY(s.exec(QStringLiteral("update matapelajaran$ set LowerBound1 = 90, LowerBound2 = "
                                      "75 where Kod = '01'")));
        MarkRegrader regrader(s.db.data(), a.messenger, a.cursor, a.progress);
        // The regrader is built without a login context, so the name that goes into its trail rows
        // is handed over separately.
        regrader.setLogin(QStringLiteral("guru1"));
        // BALQIS's 55 stays C; AHAD's 70 becomes C; CHONG, without a mark, gets the empty
        // grade in place of none.
        QCOMPARE(regrader.run(kTest, {"01"}), MarkRegrader::Outcome::Done);
    } else if (path == QLatin1String("orphan")) {
        // AHAD leaves the register; his row goes before the class's marks are entered.
        QVERIFY(SqlStatement::exec(s.db.data(), QStringLiteral("delete from murid$ where ID = ?"),
                                   {ahad}));
        // The window is opened and nothing is typed, so the one expected row can come only from
        // the clearing of AHAD's leftover row.
        a.dialogs.nextPupilWindow([](PupilMarksSession&) {});
        a.run("acEditMarkIndividual", QStringLiteral("4A"), kTest, 1);
        expected.replaceInStrings(QStringLiteral("#AHAD"), QString::number(ahad));
    }
    // Joined into one text so that a mismatch prints both trails in full; comparing the lists
    // would report just the first difference.
    QCOMPARE(s.trail(exam ? kExam : kTest).join(QLatin1Char('\n')),
             expected.join(QLatin1Char('\n')));
    // The other test must show nothing, which proves that a change is filed under the test it was
    // made in.
    QCOMPARE(s.trail(exam ? kTest : kExam), QStringList());
}

// A save that fails leaves no row of the trail: it goes with the change or not at all.
void TestMarkHistory::failedSaveLeavesNoTrail()
{
    School s;
    QVERIFY2(s.build(), qPrintable(s.error));
    QVERIFY(s.store4A(kTest, {"70|B"}));
    QString error;
    // Set up after store4A, because that helper updates the same table and would be caught by the
    // refusal too.
    QVERIFY2(
        PupilSchool::refuseCommitAfter(s.db.data(), QStringLiteral("update"), &error, s.table()),
        qPrintable(error));
    s.a.context.currentTest = kTest;
    const auto rows = TestRows(s.db.data(), kTest).rowsOfClass(QStringLiteral("4A"), {"01"});
    QVERIFY(rows && !rows->isEmpty());
    // Going to 99 and A is a real change for any of the pupils, so an empty trail afterwards means
    // the rows were rolled back and not that there was nothing to record.
    QVERIFY(!MarksActions::writeSubject(s.a.services, QStringLiteral("01"),
                                        {RowMarks{rows->at(0).id, {Mark::score(99)}, {"A"}}}));
    QCOMPARE(s.trail(), QStringList());
    // Outside a transaction nothing is written at all.
    QVERIFY(!MarkHistoryStore::record(s.db.data(), QStringLiteral("guru1"), kTest,
                                      MarkChangeAction::Grid,
                                      {MarkChange{1, "01", QVariant(), QVariant(), "5", "E"}}));
    QCOMPARE(s.trail(), QStringList());
}

// The trail read by class (the pupil's class now), by pupil and from a day on, newest first.
void TestMarkHistory::readingFiltersAndOrder()
{
    School s;
    QVERIFY2(s.build(), qPrintable(s.error));
    Tdata& data = s.db.data();
    const qint64 ahad = PupilSchool::idOf(data, QStringLiteral("AHAD BIN YUSOF")).toLongLong();
    // The entries of pupils() begin with the name followed by a bar. The first pupil is used
    // whatever his class is, and the class is looked up later where the expected count depends on
    // it.
    const qint64 other =
        PupilSchool::idOf(data, PupilSchool::pupils(data).first().section(QLatin1Char('|'), 0, 0))
            .toLongLong();
    {
        ScopedTransaction t(data);
        QVERIFY(t.begin());
        // The second change has equal old and new values, so record() must succeed and yet leave
        // out that row. Of the two changes handed over, one is stored.
        QVERIFY(MarkHistoryStore::record(data, "a", kTest, MarkChangeAction::Grid,
                                         {MarkChange{ahad, "01", QVariant(), QVariant(), "10", "E"},
                                          MarkChange{other, "01", "1", "E", "1", "E"}}));
        QVERIFY(t.commit());
    }
    {
        // A second transaction with another login makes a later batch, so the order can be checked
        // both between batches and within one.
        ScopedTransaction t(data);
        QVERIFY(t.begin());
        QVERIFY(
            MarkHistoryStore::record(data, "b", kTest, MarkChangeAction::Import,
                                     {MarkChange{ahad, "01", "10", "E", "90", "A"},
                                      MarkChange{other, "02", QVariant(), QVariant(), "T", "T"}}));
        QVERIFY(t.commit());
    }
    const QString otherName = PupilSchool::pupils(data).first().section(QLatin1Char('|'), 0, 0);
    const QString otherClass = PupilSchool::classOf(data, other);
    // The unchanged change of `other` left no row; the later rows come first.
    QCOMPARE(s.trail(), (QStringList{otherName + "|02|-|-|T|T|Import|b",
                                     "AHAD BIN YUSOF|01|10|E|90|A|Import|b",
                                     "AHAD BIN YUSOF|01|-|-|10|E|Grid|a"}));
    MarkHistoryQuery byClass;
    byClass.classCodes = {QStringLiteral("4A")};
    // AHAD is in 4A and has two rows. The other pupil's single row is added only if he is in 4A as
    // well, which gives 3 or 2.
    QCOMPARE(s.trail(kTest, byClass).size(), otherClass == QLatin1String("4A") ? 3 : 2);
    MarkHistoryQuery byPupil;
    byPupil.pupilId = other;
    QCOMPARE(s.trail(kTest, byPupil), QStringList{otherName + "|02|-|-|T|T|Import|b"});
    MarkHistoryQuery today;
    // The day given is included: from today all three rows are found, and from tomorrow none.
    today.since = QDate::currentDate();
    QCOMPARE(s.trail(kTest, today).size(), 3);
    MarkHistoryQuery tomorrow;
    tomorrow.since = QDate::currentDate().addDays(1);
    QCOMPARE(s.trail(kTest, tomorrow), QStringList());
    // The test name in any letter case; each row knows where and when it was written.
    QCOMPARE(s.trail(QStringLiteral("ujian1")).size(), 3);
    // Read directly because trail() leaves out the workstation and the time. The three empty
    // values after the test name mean no filter.
    const auto rows = MarkHistoryStore::read(data, MarkHistoryQuery{kTest, {}, {}, {}});
    QVERIFY(rows && rows->size() == 3);
    QCOMPARE(rows->first().workstation, MarkHistoryStore::workstation());
    // The difference may go either way by up to two minutes, so the check does not ask for the
    // stored time and the present one to be equal.
    QVERIFY(qAbs(rows->first().when.secsTo(QDateTime::currentDateTime())) < 120);
}

// Deleting a test keeps its trail, readable by the test's name.
void TestMarkHistory::trailOutlivesItsTest()
{
    School s;
    QVERIFY2(s.build(), qPrintable(s.error));
    QVERIFY(s.store4A(kTest, {"70|B"}));
    s.a.run("acDeleteMarks", QStringLiteral("4A"), kTest, 1);
    // Counted before the test is removed, so the comparison at the end speaks about the removal
    // alone. Only AHAD had a mark, hence one row.
    QCOMPARE(s.trail().size(), 1);
    RecordingMessenger quiet;
    quiet.setNextAnswer(Answer::Ok);
    QVERIFY(TestFileStore(s.db.data(), quiet).remove(kTest));
    // The read does not need the test's own table, and the name still appears because AHAD remains
    // in the register.
    QCOMPARE(s.trail(), QStringList{"AHAD BIN YUSOF|01|70|B|-|-|Hapus|guru1"});
}

// The grid writes only the rows whose value changed since it was loaded; saving again
// without typing writes nothing more.
void TestMarkHistory::gridSavesOnlyWhatChanged()
{
    School s;
    QVERIFY2(s.build(), qPrintable(s.error));
    QVERIFY(s.store4A(kTest, {"70|B", "55|C", "40|D"}));
    Station& a = s.a;
    a.pickers.nextSortOrder(SortOrder{SortKey::Name});
    a.pickers.nextText(QStringLiteral("oneSubject"), QStringLiteral("01"));
    a.dialogs.nextSubjectWindow([&](SubjectMarkBuffer& b, const std::function<bool()>& save) {
        // From 55 to 60 the grade stays C, so the mark alone is enough to make the row count as
        // changed.
        QCOMPARE(b.storeMark(1, QStringLiteral("60")), QString());
        QVERIFY(save());
        // The second save finds nothing to write and must still report success. It also shows that
        // a save moves the point of comparison forward to the values just saved.
        QVERIFY(save());
        // Typed back to what was stored, then saved: the row changed again.
        QCOMPARE(b.storeMark(1, QStringLiteral("55")), QString());
        QVERIFY(save());
    });
    a.run("acEditMarkahBySubject", QStringLiteral("4A"), kTest, 1);
    QCOMPARE(s.marks(QStringLiteral("AHAD BIN YUSOF")), QStringLiteral("70|B|-|-"));
    QCOMPARE(s.marks(QStringLiteral("BALQIS BINTI OMAR")), QStringLiteral("55|C|-|-"));
    // Three saves leave two rows: 55 to 60 first, then 60 back to 55, which stands on top as the
    // newer one.
    QCOMPARE(s.trail(), (QStringList{"BALQIS BINTI OMAR|01|60|C|55|C|Grid|guru1",
                                     "BALQIS BINTI OMAR|01|55|C|60|C|Grid|guru1"}));
}

void TestMarkHistory::twoWorkstationsOnOneSubject_data()
{
    QTest::addColumn<bool>("samePupil");
    QTest::newRow("different pupils") << false;
    QTest::newRow("the same pupil") << true;
}

// Two workstations (two connections) open the grid of 4A's subject 01 at once. The second
// saves BALQIS first. The first then saves AHAD (and, in the second case, BALQIS too): AHAD's
// change goes in beside BALQIS's, but a row changed on both is refused whole, naming her.
void TestMarkHistory::twoWorkstationsOnOneSubject()
{
    QFETCH(bool, samePupil);
    School s;
    QVERIFY2(s.build(), qPrintable(s.error));
    QVERIFY(s.store4A(kTest, {"70|B", "55|C", "40|D"}));
    Tdata otherData;
    // Uses the same settings as the first connection, so both stations work on one database
    // through separate sessions.
    otherData.configure(s.db.config());
    // open() gives a result that tests as false when the connection succeeded.
    QVERIFY(!otherData.open());
    Station b(otherData, QStringLiteral("guru2"));

    Station& a = s.a;
    a.pickers.nextSortOrder(SortOrder{SortKey::Name});
    a.pickers.nextText(QStringLiteral("oneSubject"), QStringLiteral("01"));
    b.pickers.nextSortOrder(SortOrder{SortKey::Name});
    b.pickers.nextText(QStringLiteral("oneSubject"), QStringLiteral("01"));
    // Starts as true so that the refused case is proved by a save that ran and returned false.
    bool savedA = true;
    // The callbacks are nested to fix the timing. The first grid has loaded BALQIS with 55 before
    // the second opens, changes her to 90 and saves, so the first goes on working with an outdated
    // value.
    a.dialogs.nextSubjectWindow(
        [&](SubjectMarkBuffer& bufferA, const std::function<bool()>& saveA) {
            // While the first grid is open, the second is loaded, typed into and saved.
            b.dialogs.nextSubjectWindow(
                [&](SubjectMarkBuffer& bufferB, const std::function<bool()>& saveB) {
                    QCOMPARE(bufferB.storeMark(1, QStringLiteral("90")), QString());
                    QVERIFY(saveB());
                });
            b.run("acEditMarkahBySubject", QStringLiteral("4A"), kTest, 1);
            QCOMPARE(bufferA.storeMark(0, QStringLiteral("20")), QString());
            // The first grid replaces the 55 it loaded with 30, but the stored value is 90 by now.
            // That mismatch is what makes the save a conflict.
            if (samePupil)
                QCOMPARE(bufferA.storeMark(1, QStringLiteral("30")), QString());
            // The result is kept and not checked here, because it must be true in one case and
            // false in the other.
            savedA = saveA();
        });
    a.run("acEditMarkahBySubject", QStringLiteral("4A"), kTest, 1);
    QCOMPARE(b.errors(), QStringList());
    // Holds in both cases. With different pupils the first station has not touched BALQIS, and
    // writing her loaded 55 back would undo the other station's work.
    QCOMPARE(s.marks(QStringLiteral("BALQIS BINTI OMAR")), QStringLiteral("90|A|-|-"));
    QCOMPARE(s.marks(QStringLiteral("CHONG WEI LIANG")), QStringLiteral("40|D|-|-"));
    if (samePupil) {
        QVERIFY(!savedA);
        QCOMPARE(a.errors(),
                 QStringList{QStringLiteral("Markah murid berikut telah diubah oleh pengguna "
                                            "lain: BALQIS BINTI OMAR")});
        // AHAD had no conflict of his own, yet his 20 is not stored either: one conflicting row
        // stops the whole save, and the trail keeps just the other station's row.
        QCOMPARE(s.marks(QStringLiteral("AHAD BIN YUSOF")), QStringLiteral("70|B|-|-"));
        QCOMPARE(s.trail(), QStringList{"BALQIS BINTI OMAR|01|55|C|90|A|Grid|guru2"});
    } else {
        QVERIFY(savedA);
        QCOMPARE(a.errors(), QStringList());
        QCOMPARE(s.marks(QStringLiteral("AHAD BIN YUSOF")), QStringLiteral("20|E|-|-"));
        QCOMPARE(s.trail(), (QStringList{"AHAD BIN YUSOF|01|70|B|20|E|Grid|guru1",
                                         "BALQIS BINTI OMAR|01|55|C|90|A|Grid|guru2"}));
    }
    otherData.close();
}

void TestMarkHistory::removedSubjectLeavesItsMarks_data()
{
    QTest::addColumn<QStringList>("removed");
    QTest::addColumn<QStringList>("trail");
    // The entries to remove have the form of code, dash and name. The expected rows are in
    // alphabetical order, since the test sorts the trail before comparing.
    QTest::newRow("one subject") << QStringList{"01 - BAHASA MELAYU"}
                                 << QStringList{"AHAD BIN YUSOF|01|70|B|-|-|HapusMP|guru1",
                                                "CHONG WEI LIANG|01|T|-|-|-|HapusMP|guru1"};
    // Half-filled pairs count too: BALQIS has a grade without a mark and CHONG a mark without a
    // grade in 01. AHAD in 02 and BALQIS in 01 have neither, so no row is expected for them.
    QTest::newRow("both subjects") << QStringList{"01 - BAHASA MELAYU", "02 - MATEMATIK"}
                                   << QStringList{"AHAD BIN YUSOF|01|70|B|-|-|HapusMP|guru1",
                                                  "BALQIS BINTI OMAR|02|-|C|-|-|HapusMP|guru1",
                                                  "CHONG WEI LIANG|01|T|-|-|-|HapusMP|guru1",
                                                  "CHONG WEI LIANG|02|40|D|-|-|HapusMP|guru1"};
}

// Removing a subject from a test drops its marks and grades with its columns: each stored
// mark or grade leaves one row of the trail (a row with neither leaves none), in the removal's
// transaction, whose login is the user's.
void TestMarkHistory::removedSubjectLeavesItsMarks()
{
    QFETCH(QStringList, removed);
    QFETCH(QStringList, trail);
    School s;
    QVERIFY2(s.build(), qPrintable(s.error));
    QVERIFY(s.store4A(kTest, {"70|B"}));
    // Together with the next two statements this gives every combination of mark and grade: both,
    // mark alone, grade alone and neither.
    QVERIFY(s.exec(QStringLiteral("update ") + s.table() +
                   QStringLiteral(" set m01 = 'T' where IDMurid = (select ID from murid$ where "
                                  "NamaMurid = 'CHONG WEI LIANG')")));
    QVERIFY(s.exec(QStringLiteral("update ") + s.table() +
                   QStringLiteral(" set m02 = '40', g02 = 'D' where IDMurid = (select ID from "
                                  "murid$ where NamaMurid = 'CHONG WEI LIANG')")));
    QVERIFY(s.exec(QStringLiteral("update ") + s.table() +
                   QStringLiteral(" set g02 = 'C' where IDMurid = (select ID from murid$ where "
                                  "NamaMurid = 'BALQIS BINTI OMAR')")));
    Station& a = s.a;
    // The removal is started directly and not through the gate, so the current test is set here.
    a.context.currentTest = kTest;
    ScriptedTestFileDialogs dialogs;
    dialogs.nextSubjectsToRemove(removed);
    a.messenger.setNextAnswer(Answer::Ok);
    TestFileActions actions(a.services, a.pickers, a.pickers, dialogs);
    QVERIFY(actions.removeSubjects());
    QCOMPARE(a.errors(), QStringList());
    const std::optional<QStringList> left = TestRows(s.db.data(), kTest).subjectCodes();
    // The test began with two subjects, so removing one leaves 1 and removing both leaves 0.
    QCOMPARE(left.value_or(QStringList{"?"}).size(), 2 - removed.size());
    QStringList got = s.trail();
    got.sort(); // one statement: the order within it is the engine's
    QCOMPARE(got, trail);
}

// The class expected after the gate is empty for those who may see every class, and the teacher's
// own class for a class teacher.
void TestMarkHistory::historyGate_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("userClass");
    QTest::addColumn<bool>("passes");
    QTest::addColumn<QString>("chosenClass");
    QTest::newRow("administrator") << 5 << QString() << true << QString();
    QTest::newRow("exam secretary") << 4 << QString() << true << QString();
    QTest::newRow("exam secretary with a class") << 4 << "4A" << true << QString();
    // Refused although level 3 is above the class teacher's 2, so the rule cannot be written as a
    // simple lowest level.
    QTest::newRow("darjah supervisor") << 3 << "4" << false << QString();
    QTest::newRow("class teacher") << 2 << "4A" << true << "4A";
    QTest::newRow("class teacher without a class") << 2 << QString() << false << QString();
    QTest::newRow("everyone") << 1 << QString() << false << QString();
}

// The report's gate: level 4 and up for every class; a class teacher for his own class only
// (the class the flow then takes without a picker); everyone else refused before the test
// picker.
void TestMarkHistory::historyGate()
{
    QFETCH(int, level);
    QFETCH(QString, userClass);
    QFETCH(bool, passes);
    QFETCH(QString, chosenClass);
    School s;
    QVERIFY2(s.build(), qPrintable(s.error));
    Station& a = s.a;
    a.context.accessLevel = static_cast<AccessLevel>(level);
    a.context.userClass = userClass;
    // The old value shows that the gate sets the class afresh: it must be emptied for levels 4 and
    // 5 and replaced by 4A for the teacher. Left standing, it would limit the report to a class
    // nobody chose.
    a.context.chosenClass = QStringLiteral("9Z"); // left by an earlier action
    // Queued for the refused cases too. There the list of picker calls must stay empty, which
    // proves that the refusal came before any picker.
    a.pickers.nextTest({kTest, QString(), 1});
    const ActionGate::Outcome outcome = ActionGate(s.db.data(), a.context, a.messenger, a.pickers)
                                            .run(ActionTable::find(ActionId::acPrintMarkHistory));
    QCOMPARE(outcome, passes ? ActionGate::Outcome::Pass : ActionGate::Outcome::Refused);
    if (passes) {
        QCOMPARE(a.context.chosenClass, chosenClass);
        QCOMPARE(a.context.currentTest, kTest);
        QCOMPARE(a.errors(), QStringList());
    } else {
        QCOMPARE(a.messenger.entries().size(), 1);
        QCOMPARE(a.messenger.entries().first().text, AccessRules::refusalMessage());
        QCOMPARE(a.pickers.calls, QStringList());
    }
}

namespace {

// What the report showed: its lines as "name|code|old|new|action", the class and filter lines.
class HistoryPresenter : public reports::PreviewPresenter
{
public:
    // Copies what the tests need while the engine is presenting, so nothing has to be read from
    // the engine later.
    void present(reports::ReportEngine& engine) override
    {
        ++shown;
        lines.clear();
        // The data set may be null; the loop condition covers that and leaves lines empty.
        const DataSet* d = engine.dataSet(reports::MasterLink);
        for (int r = 0; d && r < d->rowCount(); ++r)
            lines << QStringList{d->text(r, "NamaMurid"), d->text(r, "KodMP"), d->text(r, "Lama"),
                                 d->text(r, "Baru"), d->text(r, "Tindakan")}
                         .join(QLatin1Char('|'));
        // An object the template does not have is left out of the hash, and looking it up later
        // gives an empty text.
        for (const char* name : {"Kelas", "Tapisan", "Ujian"})
            if (const reports::ReportObject* o = engine.reportTemplate().find(QLatin1String(name)))
                objects.insert(QLatin1String(name), o->lines.join(QLatin1Char('\n')));
    }
    int shown = 0;
    QStringList lines;
    QHash<QString, QString> objects;
};

} // namespace

void TestMarkHistory::historyReport_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<QStringList>("classes"); // the class picker's answer; "cancel": Batal
    QTest::addColumn<QString>("pupil");       // the pupil picker's answer by name; "": all
    QTest::addColumn<QStringList>("offered"); // what the pupil picker offered (names)
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<QString>("classLine");
    QTest::addColumn<QString>("filter");
    // The report joins mark and grade with a space and shows a missing value as a dash, so "70 B"
    // became "20 E" and an empty pair reads "- -".
    const QString ahad = QStringLiteral("AHAD BIN YUSOF|01|70 B|20 E|Grid");
    const QString balqisLater = QStringLiteral("BALQIS BINTI OMAR|02|- -|T T|Murid");
    const QString murid5a = QStringLiteral("MURID 5A 01|01|- -|50 C|Import");
    const QString balqis = QStringLiteral("BALQIS BINTI OMAR|01|55 C|- -|Hapus");
    const QString gone = QStringLiteral("|01|90 A|- -|HapusBaris");
    const QStringList both = {"AHAD BIN YUSOF", "BALQIS BINTI OMAR"};
    // With several classes chosen no pupil is asked for, so nothing is offered. The row without a
    // name belongs to an id that is not in the register; it was written last and therefore comes
    // first.
    QTest::newRow("every class: the whole trail")
        << 4 << QStringList{"4A", "5A"} << QString() << QStringList()
        << QStringList{gone, ahad, balqisLater, murid5a, balqis} << "SEMUA KELAS" << QString();
    QTest::newRow("another class")
        << 5 << QStringList{"5A"} << QString() << QStringList{"MURID 5A 01"} << QStringList{murid5a}
        << "BAGI KELAS 5A" << QString();
    QTest::newRow("one class, every pupil")
        << 4 << QStringList{"4A"} << QString() << both << QStringList{ahad, balqisLater, balqis}
        << "BAGI KELAS 4A" << QString();
    // %1 is filled with the pupil's id during the test, since the table is built before there is a
    // database.
    QTest::newRow("one class, one pupil") << 4 << QStringList{"4A"} << "BALQIS BINTI OMAR" << both
                                          << QStringList{balqisLater, balqis} << "BAGI KELAS 4A"
                                          << "MURID %1 BALQIS BINTI OMAR";
    QTest::newRow("class teacher: his class, no class picker")
        << 2 << QStringList() << QString() << both << QStringList{ahad, balqisLater, balqis}
        << "BAGI KELAS 4A" << QString();
    // An empty class line tells the test that no report may be shown at all.
    QTest::newRow("class picker cancelled")
        << 4 << QStringList{"cancel"} << QString() << QStringList() << QStringList() << QString()
        << QString();
}

// "Sejarah Perubahan Markah" after its gate: the classes picked (every class offered: the
// whole trail, a pupil no longer in the register too), for one class the pupils with changes
// offered by name, newest first; a class teacher gets his class without a picker.
void TestMarkHistory::historyReport()
{
    QFETCH(int, level);
    QFETCH(QStringList, classes);
    QFETCH(QString, pupil);
    QFETCH(QStringList, offered);
    QFETCH(QStringList, lines);
    QFETCH(QString, classLine);
    QFETCH(QString, filter);
    AppPaths::setProgramFolder(qEnvironmentVariable("MARKORA_BUILD_DIR"));
    School s;
    QVERIFY2(s.build(), qPrintable(s.error));
    Tdata& data = s.db.data();
    // Enters 4A in the test without marks, and the next statement does the same for 5A. These are
    // the classes the class picker can offer, so choosing both means every class.
    QVERIFY(s.store4A(kTest, {}));
    QVERIFY(s.exec(QStringLiteral("insert into ") + s.table() +
                   QStringLiteral(" (IDMurid) select ID from murid$ where Kelas = '5A'")));
    auto id = [&](const char* name) {
        return PupilSchool::idOf(data, QString::fromLatin1(name)).toLongLong();
    };
    const qint64 balqisId = id("BALQIS BINTI OMAR");
    {
        // Oldest first; each its own second apart on SQLite's clock is not needed: the
        // order they were written breaks a tie.
        ScopedTransaction t(data);
        QVERIFY(t.begin());
        // Listed from oldest to newest, the reverse of what the report shows. The id 987654
        // belongs to no pupil in the register, which stands for someone who has left it.
        const QList<std::tuple<MarkChangeAction, MarkChange>> written = {
            {MarkChangeAction::Delete, {balqisId, "01", "55", "C", {}, {}}},
            {MarkChangeAction::Import, {id("MURID 5A 01"), "01", {}, {}, "50", "C"}},
            {MarkChangeAction::PupilWindow, {balqisId, "02", {}, {}, "T", "T"}},
            {MarkChangeAction::Grid, {id("AHAD BIN YUSOF"), "01", "70", "B", "20", "E"}},
            {MarkChangeAction::RowDeletion, {987654, "01", "90", "A", {}, {}}}};
        // Recorded one at a time because a call to record() takes a single action for all its
        // changes, and here the actions differ.
        for (const auto& [action, change] : written)
            QVERIFY(
                MarkHistoryStore::record(data, QStringLiteral("guru1"), kTest, action, {change}));
        // Another test's change is not this test's.
        QVERIFY(MarkHistoryStore::record(data, QStringLiteral("guru1"), kExam,
                                         MarkChangeAction::GradeWindow,
                                         {{balqisId, "01", {}, {}, {}, "A"}}));
        QVERIFY(t.commit());
    }

    Station& a = s.a;
    a.context.accessLevel = static_cast<AccessLevel>(level);
    a.context.userClass = level == 2 ? QStringLiteral("4A") : QString();
    a.pickers.nextTest({kTest, QString(), 1});
    // A cancelled picker is an answer without a value. For the class teacher no answer is queued,
    // because that picker must not open for him.
    if (classes == QStringList{"cancel"})
        a.pickers.nextList(QStringLiteral("classesInTest"), std::nullopt);
    else if (!classes.isEmpty())
        a.pickers.nextList(QStringLiteral("classesInTest"), classes);
    ScriptedReportDialogs dialogs;
    // 0 stands for all pupils. The answer is queued in every case, and further down it is checked
    // whether the dialog was really asked.
    dialogs.nextHistoryPupil(pupil.isEmpty() ? 0 : id(qPrintable(pupil)));
    reports::ReportEngine engine(a.messenger);
    HistoryPresenter presenter;
    ReportRunner runner(a.services, a.pickers, engine, presenter);
    QCOMPARE(ActionGate(data, a.context, a.messenger, a.pickers)
                 .run(ActionTable::find(ActionId::acPrintMarkHistory)),
             ActionGate::Outcome::Pass);
    const bool shown = MarkHistoryReport(runner, a.pickers, dialogs).print();
    // The folder is a static setting, so it is put back before the comparisons, which leave the
    // function when one of them fails.
    AppPaths::setProgramFolder(QString());
    QCOMPARE(a.errors(), QStringList());
    QCOMPARE(a.pickers.calls.contains(QStringLiteral("classesInTest")), level != 2);
    // The items have the form of id, dash and name. Everything after the first separator is kept,
    // so just the names are compared.
    QStringList offeredNames;
    for (const QString& item : dialogs.historyPupils)
        offeredNames << item.section(QStringLiteral(" - "), 1);
    QCOMPARE(offeredNames, offered);
    // The pupil dialog may open only when there are pupils to offer, which in this table means a
    // single class was chosen.
    QCOMPARE(dialogs.calls.contains(QStringLiteral("historyPupil")), !offered.isEmpty());
    QCOMPARE(shown, !classLine.isEmpty());
    QCOMPARE(presenter.shown, shown ? 1 : 0);
    if (!shown)
        return;
    QCOMPARE(presenter.lines, lines);
    QCOMPARE(presenter.objects.value("Kelas"), classLine);
    QCOMPARE(presenter.objects.value("Tapisan"),
             filter.contains(QLatin1String("%1")) ? filter.arg(balqisId) : filter);
    QCOMPARE(presenter.objects.value("Ujian"), QStringLiteral("UJIAN ") + kTest);
}

// markora-cli mark-history on the sample school: the action's gate (the exam secretary sees
// every class, a class teacher only his own, everyone else is refused), the filters, the
// report as PDF, the table as csv, and the trail of a test deleted since, by its name.
void TestMarkHistory::historyCommand()
{
    using test::CliRun;
    TestDatabase db;
    // The database is merely reset here; installing it is left to the init command below, which is
    // part of the path under test.
    QVERIFY2(db.reset(), qPrintable(db.error()));
    // The commands run as separate processes, so the settings of this database reach them through
    // a file.
    const QString config = db.writeConfigIni();
    // Handed to the program as its input, with the line end that typing it would give.
    const QByteArray password("Sulit99\n");
    const CliRun installed = test::runCli(
        {"--config", config, "init", "--admin-login", "rosnah", "--admin-name", "PUAN ROSNAH"},
        password);
    QVERIFY2(installed.status == 0, qPrintable(installed.err));
    const CliRun demo = test::runCli(
        {"--config", config, "--login", "rosnah", "--yes", "demo", "--pupils", "240"}, password);
    QVERIFY2(demo.status == 0, qPrintable(demo.err));
    // The demo prints its accounts with their ranks. The class of the teacher is taken from that
    // output, and the multiline option lets ^ match at the start of any line.
    const QRegularExpressionMatch teacherLine =
        QRegularExpression(QStringLiteral("^\\s+\\S+\\s+Taraf Guru Kelas (\\S+)"),
                           QRegularExpression::MultilineOption)
            .match(demo.out);
    QVERIFY2(teacherLine.hasMatch(), qPrintable(demo.out));
    const QString ownClass = teacherLine.captured(1);
    const auto teacher = test::demoAccount(demo.out, QStringLiteral("Guru Kelas ") + ownClass);
    const auto everyone = test::demoAccount(demo.out, QStringLiteral("Semua Orang"));
    QVERIFY2(!teacher.first.isEmpty() && !everyone.first.isEmpty(), qPrintable(demo.out));

    // Two changes in PPT2026, one of the teacher's class and one of another; one in a test
    // that is no longer there.
    Tdata data;
    data.configure(db.config());
    QVERIFY(!data.open());
    const SqlResult pupils = SqlStatement::select(
        data, QStringLiteral("select ID, NamaMurid, Kelas from murid$ order by ID"));
    QVERIFY(pupils && pupils.rows.rowCount() > 10);
    // -1 means not found yet. The loop keeps the first pupil of the teacher's class and the first
    // one outside it, and both must exist for the cases below.
    int own = -1, other = -1;
    for (int r = 0; r < pupils.rows.rowCount(); ++r) {
        const bool mine = pupils.rows.text(r, "Kelas") == ownClass;
        if (mine && own < 0)
            own = r;
        if (!mine && other < 0)
            other = r;
    }
    QVERIFY(own >= 0 && other >= 0);
    const qint64 ownId = pupils.rows.value(own, 0).toLongLong();
    const qint64 otherId = pupils.rows.value(other, 0).toLongLong();
    const QString ownName = pupils.rows.text(own, "NamaMurid");
    const QString otherName = pupils.rows.text(other, "NamaMurid");
    const QString otherClass = pupils.rows.text(other, "Kelas");
    {
        ScopedTransaction t(data);
        QVERIFY(t.begin());
        // From 40 to 45 the grade stays D, which still makes a row. This one is written before the
        // import, so a full listing names the other pupil first.
        QVERIFY(MarkHistoryStore::record(data, QStringLiteral("rosnah"), QStringLiteral("PPT2026"),
                                         MarkChangeAction::Grid,
                                         {{ownId, "01", "40", "D", "45", "D"}}));
        QVERIFY(MarkHistoryStore::record(data, QStringLiteral("rosnah"), QStringLiteral("PPT2026"),
                                         MarkChangeAction::Import,
                                         {{otherId, "02", {}, {}, "88", "A"}}));
        // No table of this name is needed, as a change is stored under the plain name of its test.
        QVERIFY(MarkHistoryStore::record(data, QStringLiteral("rosnah"), QStringLiteral("LAMA2025"),
                                         MarkChangeAction::Delete,
                                         {{otherId, "03", "12", "E", {}, {}}}));
        QVERIFY(t.commit());
    }
    // Closed before the commands start, so this process holds no connection of its own while they
    // work on the database.
    data.close();

    const QStringList admin = {"--config", config, "--login", "rosnah", "mark-history"};
    const QStringList asTeacher = {"--config", config, "--login", teacher.first, "mark-history"};
    const QStringList asEveryone = {"--config", config, "--login", everyone.first, "mark-history"};
    const QString refusal = QStringLiteral(
        "Anda tidak mempunyai hak untuk\nproses berkenaan. Sila hubungi\nadmin untuk bantuan.");
    // One run of the command: its arguments, what is fed to it as input, the exit status it must
    // end with and the pupils it must print.
    struct Case
    {
        const char* name;
        QStringList args;
        QByteArray input;
        int status;
        QStringList names; // the pupils printed, in order
    };
    // Status 0 goes with an empty result too, as the case from tomorrow shows; 1 is the refusal.
    // One case writes the test name in small letters to show that its case does not matter.
    const QList<Case> cases = {
        {"every class, newest first",
         admin + QStringList{"PPT2026"},
         password,
         0,
         {otherName, ownName}},
        {"one class",
         admin + QStringList{"PPT2026", "--class", otherClass},
         password,
         0,
         {otherName}},
        {"one pupil",
         admin + QStringList{"ppt2026", "--pupil", QString::number(ownId)},
         password,
         0,
         {ownName}},
        {"from tomorrow",
         admin +
             QStringList{"PPT2026", "--since",
                         QDate::currentDate().addDays(1).toString(QStringLiteral("yyyy-MM-dd"))},
         password,
         0,
         {}},
        {"a deleted test by name", admin + QStringList{"LAMA2025"}, password, 0, {otherName}},
        {"class teacher: his class",
         asTeacher + QStringList{"PPT2026"},
         teacher.second,
         0,
         {ownName}},
        {"class teacher: another class",
         asTeacher + QStringList{"PPT2026", "--class", otherClass},
         teacher.second,
         1,
         {}},
        {"everyone else", asEveryone + QStringList{"PPT2026"}, everyone.second, 1, {}},
    };
    for (const Case& c : cases) {
        const CliRun r = test::runCli(c.args, c.input);
        QVERIFY2(r.status == c.status, qPrintable(QString::fromLatin1(c.name) + ": " + r.err));
        // For a refused run the message is what counts, and the output is not searched for names.
        if (c.status != 0) {
            QVERIFY2(r.err.contains(refusal), qPrintable(QString::fromLatin1(c.name) + r.err));
            continue;
        }
        // Collects the names in the order of the printed lines, so the comparison checks both the
        // filter and newest first. The two spaces on either side make the name match as a whole
        // column and not as part of a longer text.
        QStringList names;
        for (const QString& line : r.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts))
            for (const QString& name : {ownName, otherName})
                if (line.contains(QStringLiteral("  ") + name + QStringLiteral("  ")))
                    names << name;
        QVERIFY2(names == c.names, qPrintable(QString::fromLatin1(c.name) + ": " + r.out));
    }

    // The report as PDF, for every class and for the teacher's own; the table as csv.
    for (const auto& [args, input] :
         {std::pair{admin, password}, std::pair{asTeacher, teacher.second}}) {
        const QString pdf = QDir(db.tempPath()).filePath(QStringLiteral("sejarah.pdf"));
        // Both rounds write to the same path. Without the removal the second could pass on the
        // file left by the first.
        QFile::remove(pdf);
        const CliRun printed = test::runCli(args + QStringList{"PPT2026", "--output", pdf}, input);
        QVERIFY2(printed.status == 0, qPrintable(printed.err));
        QFile file(pdf);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // A PDF file begins with these five characters, so an empty or wrong kind of file is
        // caught here.
        QVERIFY(file.read(5) == "%PDF-");
        QVERIFY(file.size() > 1000);
    }
    const QString csv = QDir(db.tempPath()).filePath(QStringLiteral("sejarah.csv"));
    QCOMPARE(test::runCli(admin + QStringList{"PPT2026", "--output", csv}, password).status, 0);
    const auto sheet = sheets::SheetReader::read(csv, {});
    QVERIFY(sheet.sheet);
    // One heading row and two changes. Row 1 is the newer import for the other pupil, and row 2 is
    // the change from 40 D to 45 D.
    QCOMPARE(sheet.sheet->rows.size(), 3);
    QCOMPARE(sheet.sheet->rows.at(1).value(4), otherName);
    QCOMPARE(sheet.sheet->rows.at(2).value(7), QStringLiteral("40 D"));
    QCOMPARE(sheet.sheet->rows.at(2).value(8), QStringLiteral("45 D"));
    // A file ending the command does not support gives status 2, distinct from the 1 of a refusal.
    QCOMPARE(
        test::runCli(admin + QStringList{"PPT2026", "--output", "sejarah.doc"}, password).status,
        2);
}

// The server set-up of the README: the trail is owned by another role, and the workstations'
// role may only add to it and read it. The program works as before under that role (a grid
// saved, a class's marks deleted, the trail read), and an update or delete of the trail by
// that role is refused by the server.
void TestMarkHistory::restrictedServerRole()
{
    School s;
    QVERIFY2(s.build(), qPrintable(s.error));
    // The school is built first because the kind of database is known from its connection.
    // Elsewhere than on PostgreSQL there are no roles to test.
    if (!s.db.data().dialect().isPostgres())
        QSKIP("The roles and their rights are the server's.");
    const QString ws = qEnvironmentVariable("MARKORA_TEST_PG_WORKSTATION_USER");
    // The role name is placed into the grant statements as text, since a name cannot be bound as a
    // value. Small letters and underscores need no quoting, and an unset variable fails the
    // pattern too.
    QVERIFY2(QRegularExpression(QStringLiteral("^[a-z_]+$")).match(ws).hasMatch(),
             "MARKORA_TEST_PG_WORKSTATION_USER (scripts/pg-throwaway.sh) is not set");
    QVERIFY(s.store4A(kTest, {"70|B", "55|C", "40|D"}));
    // The order matters: the broad grant covers the trail's table as well, so it must be revoked
    // there before the narrow rights are given. An insert also needs the sequence that supplies
    // the row's id.
    for (const char* sql :
         {"grant usage on schema public to %1",
          "grant select, insert, update, delete on all tables in schema public to %1",
          "grant usage, select on all sequences in schema public to %1",
          "revoke all on \"sejarahmarkah$\" from %1",
          "grant select, insert on \"sejarahmarkah$\" to %1",
          "grant usage on sequence \"sejarahmarkah$_id_seq\" to %1"})
        QVERIFY2(s.exec(QString::fromLatin1(sql).arg(ws)), sql);

    // The same settings with another user, so the only difference from the owner's connection is
    // the role.
    Config config = s.db.config();
    config.user = ws;
    Tdata data;
    data.configure(config);
    QVERIFY(!data.open());
    // Makes sure the new connection really runs under the restricted role; under the owner's the
    // refusals at the end would not be tested.
    const SqlResult who = SqlStatement::select(data, QStringLiteral("select current_user"));
    QVERIFY(who && who.rows.rowCount() == 1);
    QCOMPARE(who.rows.value(0, 0).toString(), ws);
    Station b(data, QStringLiteral("guru2"));
    b.pickers.nextSortOrder(SortOrder{SortKey::Name});
    b.pickers.nextText(QStringLiteral("oneSubject"), QStringLiteral("01"));
    b.dialogs.nextSubjectWindow([&](SubjectMarkBuffer& buffer, const std::function<bool()>& save) {
        QCOMPARE(buffer.storeMark(1, QStringLiteral("90")), QString());
        QVERIFY(save());
    });
    QCOMPARE(b.run("acEditMarkahBySubject", QStringLiteral("4A"), kTest, 1),
             ActionGate::Outcome::Pass);
    QCOMPARE(b.errors(), QStringList());
    QCOMPARE(s.marks(QStringLiteral("BALQIS BINTI OMAR")), QStringLiteral("90|A|-|-"));
    // All three pupils of 4A have a mark by now, so this adds three rows to the one from the grid,
    // giving the four counted below.
    QCOMPARE(b.run("acDeleteMarks", QStringLiteral("4A"), kTest, 1), ActionGate::Outcome::Pass);
    QCOMPARE(b.errors(), QStringList());
    const auto read = MarkHistoryStore::read(data, MarkHistoryQuery{kTest, {}, {}, {}});
    QVERIFY(read);
    QCOMPARE(read->size(), 4);

    // Neither changed nor deleted by the workstations' role.
    const SqlResult updated = SqlStatement::exec(
        data, QStringLiteral("update sejarahmarkah$ set NamaLogin = ?"), {QStringLiteral("x")});
    QVERIFY(!updated);
    // The text of the error is checked as well, so a statement that fails for some other reason
    // does not count as a refusal.
    QVERIFY2(updated.error.contains(QLatin1String("permission denied")), qPrintable(updated.error));
    const SqlResult deleted =
        SqlStatement::exec(data, QStringLiteral("delete from sejarahmarkah$"));
    QVERIFY(!deleted);
    QVERIFY2(deleted.error.contains(QLatin1String("permission denied")), qPrintable(deleted.error));
    // Read through the owner's connection. The login is the last field of a line, and four times
    // guru2 shows that neither the update nor the delete touched a row.
    QStringList logins;
    for (const QString& line : s.trail())
        logins << line.section(QLatin1Char('|'), -1);
    QCOMPARE(logins, QStringList(4, QStringLiteral("guru2")));
    data.close();
}

// The test class is declared in a source file, so the code generated for Q_OBJECT has to be
// included here at the end, after the class is complete.
QTEST_MAIN(TestMarkHistory)
#include "tst_markhistory.moc"
