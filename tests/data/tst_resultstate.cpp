// The state of a test's results: every change that feeds them makes processed results out of
// date, a report then asks (the gate, scripted) or refuses (the tool, exit 1), --stale-ok
// prints with the footnote, processing makes them processed again. And the schema's version:
// a database as the first version made it is brought up to date in place.

#include "core/ActionGate.h"
#include "core/ActionTable.h"
#include "core/AppServices.h"
#include "core/CursorControl.h"
#include "core/LoginContext.h"
#include "core/Progress.h"
#include "core/ResultsGuard.h"
#include "core/SqlNames.h"
#include "core/SqlStatement.h"
#include "core/Tdata.h"
#include "data/AccountStore.h"
#include "data/GateChecks.h"
#include "data/MarkWriter.h"
#include "data/PasswordHash.h"
#include "data/RankingStore.h"
#include "data/ResultStateStore.h"
#include "data/RowPreparation.h"
#include "data/Schema.h"
#include "data/SubjectStore.h"
#include "data/TestRegistry.h"
#include "data/TestRows.h"
#include "login/LoginService.h"
#include "maintenance/MaintenanceActions.h"
#include "maintenance/MaintenanceDialogs.h"
#include "marks/MarksActions.h"
#include "marks/PupilMarksSession.h"
#include "marks/PupilSubjectBuffer.h"
#include "pupils/IndividualClassChange.h"
#include "pupils/PupilTable.h"
#include "results/MarkRegrader.h"
#include "results/RankingSettingEditor.h"
#include "results/ResultProcessor.h"
#include "results/SubjectTable.h"
#include "testfiles/TestFileStore.h"
#include "testfiles/TestSubjects.h"
#include "testfiles/TestTableDdl.h"

#include "support/CliProcess.h"
#include "support/ExamLevels.h"
#include "support/RecordingMessenger.h"
#include "support/ScriptedMarksDialogs.h"
#include "support/ScriptedPickers.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QFileInfo>
#include <QtTest>

using namespace markora;
using markora::test::RecordingMessenger;
using markora::test::TestDatabase;

namespace {

// The integrity check asks for no file.
class NoMaintenanceDialogs : public MaintenanceDialogs
{
public:
    std::optional<QString> chooseLogoFile(const QString&) override { return std::nullopt; }
};

// One password for the whole fixture: init() creates the accounts with it,
// upgradeFromFirstVersion() hashes it for its own account, and cli() feeds it to the tool's login.
// Changing it in one of these places alone would make the tool runs fail at login.
const QString kPassword = QStringLiteral("Sulit99");
// The school test that init() creates, fills with marks and makes current. The helpers use it when
// no test name is given.
const QString kTest = QStringLiteral("PPT2026");
// Created only by the "grades by pupil" case, which needs an examination whose window takes grades
// instead of marks.
const QString kExam = QStringLiteral("UPSR2026");
using Kind = ResultState::Kind;

} // namespace

// QtTest calls init() before and cleanup() after every test function and every data row, so each
// row starts on a newly installed database with one unprocessed test. The object itself lives
// through the whole run, so whatever a row leaves in m_context or m_messenger has to be reset in
// init(). Most tests bring the test to the processed state, make one change or ask for one report,
// and then read the state back; the tool runs work on the same database through m_config.
class TestResultState : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void newTestIsNotProcessed();
    void changesMakeResultsOutOfDate_data();
    void changesMakeResultsOutOfDate();
    void gateAsks_data();
    void gateAsks();
    void cliRefusesOrPrintsWithFootnote();
    void pupilAddedAfterProcessing();
    void upgradeFromFirstVersion();
    void newerVersionRefused();

private:
    // Reads the stored state from the database each time, so it also shows changes made by the
    // application's classes or by the tool. A failed read gives a warning and a default
    // ResultState, not a stop.
    ResultState state(const QString& test = kTest);
    void process(const QString& test = kTest, int examLevel = 1);
    void exec(const QString& sql, const QVariantList& values = {});
    test::CliRun cli(const QStringList& args);

    std::unique_ptr<TestDatabase> m_db;
    LoginContext m_context;
    RecordingMessenger m_messenger;
    CursorControl m_cursor;
    RecordingProgressFactory m_progress;
    std::unique_ptr<AppServices> m_services;
    QString m_config;
};

// A failing QVERIFY2 here marks the test as failed but by default returns only from this helper;
// the calling test runs on, so later failures may be consequences of this one.
void TestResultState::exec(const QString& sql, const QVariantList& values)
{
    const SqlResult r = SqlStatement::exec(m_db->data(), sql, values);
    QVERIFY2(r.ok, qPrintable(r.error + QStringLiteral(": ") + sql));
}

// The numbers of rows matter to the tests: two pupils in 4A give two slips, and the single pupil
// of 4B is the one deleted by the pupil and class cases.
void TestResultState::init()
{
    GateChecks::install();
    m_db = std::make_unique<TestDatabase>();
    QVERIFY2(m_db->createInstalled(QStringLiteral("rosnah"), kPassword), qPrintable(m_db->error()));
    // The path of this file goes to the tool as --config, which is how a tool run reaches the
    // database that the test itself has open.
    m_config = m_db->writeConfigIni();
    Tdata& data = m_db->data();
    // Started afresh because rows change the current test, the exam level, the chosen class, the
    // access level and the stale printing flag, and the fixture object outlives them.
    m_context = LoginContext{};
    m_context.loginName = QStringLiteral("rosnah");
    m_context.accessLevel = AccessLevel::Administrator;
    m_context.currentTest = kTest;
    m_context.examLevel = ExamLevel::SchoolTest;
    // gateAsks() compares the complete list of entries, so a message left over from an earlier row
    // would make it fail.
    m_messenger.clear();
    m_services = std::make_unique<AppServices>(
        AppServices{data, m_context, m_messenger, m_cursor, m_progress});
    for (const auto& c : QList<QStringList>{{"4A", "4 AMANAH"}, {"4B", "4 BESTARI"}})
        exec(QStringLiteral("insert into kelas$ (Kod, Nama) values (?, ?)"), {c[0], c[1]});
    const QList<QVariantList> pupils = {
        {101, "4A", "SITI AISYAH BINTI AHMAD", "P", "BQ 101"},
        {102, "4A", "TAN WEI MING", "L", "BQ 102"},
        {201, "4B", "LIM MEI LING", "P", "BQ 201"},
    };
    for (const QVariantList& p : pupils)
        exec(QStringLiteral("insert into murid$ (ID, Kelas, NamaMurid, Jantina, NoSijilLahir) "
                            "values (?, ?, ?, ?, ?)"),
             p);
    // Only 01 and 02 become columns of the test further down. Subject 03 stays out of it so that
    // the "subject added" case has something to add.
    for (const Subject& s : QList<Subject>{{"01", "BM", "BAHASA MELAYU", "YA", {80, 65, 50, 40}},
                                           {"02", "MT", "MATEMATIK", "YA", {80, 60, 40, 20}},
                                           {"03", "SN", "SAINS", "YA", {80, 65, 50, 40}}}) {
        const SqlResult r = SubjectStore::insert(data, s);
        QVERIFY2(r.ok, qPrintable(r.error));
    }
    Result<void> inserted;
    QVERIFY((inserted =
                 AccountStore::insert(data, {QStringLiteral("biasa"), PasswordHash::hash(kPassword),
                                             QStringLiteral("PENGGUNA"), 1, QString(), QString()}))
                .ok());
    // A messenger of its own keeps anything the store reports out of m_messenger, whose entries
    // are compared as a whole later.
    RecordingMessenger quiet;
    TestFileStore store(data, quiet);
    QVERIFY(store.create(kTest,
                         TestTableDdl::resultColumnDefinitions() +
                             TestTableDdl::subjectColumnDefinitions({"01", "02"}),
                         QStringLiteral("PEPERIKSAAN PERTENGAHAN TAHUN"), ExamLevel::SchoolTest));
    const TestRows rows(data, kTest);
    // The rows must exist before the marks are written: the update below changes existing rows
    // only and would succeed without touching anything on an empty table.
    for (const QString& k : {QStringLiteral("4A"), QStringLiteral("4B")})
        QVERIFY(RowPreparation(rows.data(), rows.testName()).prepareClass(k));
    // There is no where clause, so all three pupils get 90 A and 70 B. The grades agree with the
    // bounds above: 90 reaches 80 in subject 01, and 70 lies between 60 and 80 in subject 02. The
    // case "regrade without change" depends on that.
    exec(QStringLiteral("update ") + *SqlNames::testTable(data.dialect(), kTest) +
             QStringLiteral(" set m01 = ?, g01 = ?, m02 = ?, g02 = ?"),
         {"90", "A", "70", "B"});
}

// The services were built around the database's Tdata, so they are dropped before the database is.
void TestResultState::cleanup()
{
    m_services.reset();
    m_db.reset();
}

ResultState TestResultState::state(const QString& test)
{
    const std::optional<ResultState> s = ResultStateStore::read(m_db->data(), test);
    if (!s)
        qWarning("state of %s not read", qPrintable(test));
    return s.value_or(ResultState{});
}

// The level has to match the one the test was created with: 1 for the school test, 2 for the real
// examination. As in exec(), a failed comparison returns from the helper only, which is why
// callers check the state afterwards where it matters.
void TestResultState::process(const QString& test, int examLevel)
{
    RecordingProgress progress;
    ResultProcessor processor(m_db->data());
    processor.rankAfterwards(QStringLiteral("kedudukan"));
    QCOMPARE(processor.run(test, test::levelOf(examLevel), progress),
             ResultProcessor::Outcome::Done);
}

// The login options go in front of the caller's arguments, and the password goes in as input
// ending with a newline, so it is not among the arguments. The result carries the exit status and
// the output and error texts that the tests look at.
test::CliRun TestResultState::cli(const QStringList& args)
{
    return test::runCli(QStringList{QStringLiteral("--config"), m_config, QStringLiteral("--login"),
                                    QStringLiteral("rosnah")} +
                            args,
                        kPassword.toUtf8() + '\n');
}

void TestResultState::newTestIsNotProcessed()
{
    // Rows prepared before any processing, with their marks: never processed.
    QCOMPARE(state().kind, Kind::NotProcessed);
    // The caption is the text shown to users, compared literally so that a change of wording is
    // noticed here.
    QCOMPARE(state().caption(), QStringLiteral("Belum diproses"));
    // One second is taken off here and another in the comparison, which leaves room for a stored
    // time without fractions. Started at 10:00:00.9 and stored as 10:00:00, the time is still
    // later than the limit of 09:59:58.9.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    process();
    const ResultState done = state();
    QCOMPARE(done.kind, Kind::Processed);
    QVERIFY(done.processedAt >= before.addSecs(-1));
    QCOMPARE(done.caption(),
             QStringLiteral("Diproses ") + done.processedAt.toString("dd/MM/yyyy HH:mm"));
}

// Each name is both the row's tag and the value the test branches on, so a new row also needs a
// branch there; without one it ends in QFAIL. The rows with an empty reason are the counterparts
// of real changes: the same kind of action, but with nothing that feeds the results.
void TestResultState::changesMakeResultsOutOfDate_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("reason"); // empty: the results stay processed
    const QList<std::pair<const char*, QString>> cases = {
        {"marks by subject", ResultStateStore::marksReason()},
        {"marks imported", ResultStateStore::importReason()},
        {"marks by pupil", ResultStateStore::marksReason()},
        {"grades by pupil", ResultStateStore::gradesReason()},
        {"rows prepared", ResultStateStore::rowsPreparedReason()},
        {"rows deleted", ResultStateStore::rowsDeletedReason()},
        {"regrade", ResultStateStore::regradeReason()},
        {"regrade without change", QString()},
        {"subject added", ResultStateStore::subjectsAddedReason()},
        {"subject removed", ResultStateStore::subjectsRemovedReason()},
        {"bounds changed", ResultStateStore::subjectChangedReason()},
        {"AmbilKira changed", ResultStateStore::subjectChangedReason()},
        {"subject of no test changed", QString()},
        {"subject name changed", QString()},
        {"ranking setting", ResultStateStore::rankingReason()},
        {"ranking setting kept", QString()},
        {"pupil moved", ResultsGuard::pupilMovedReason()},
        {"class change without a move", QString()},
        {"pupil deleted", ResultsGuard::pupilDeletedReason()},
        {"class deleted", ResultsGuard::pupilDeletedReason()},
    };
    for (const auto& [name, reason] : cases)
        QTest::newRow(name) << QString::fromLatin1(name) << reason;
}

// Processes the test, makes exactly one change through the class the application uses for it, then
// reads the state. Where a branch prepares its case with plain SQL, that is deliberate: the SQL
// bypasses the stores, so the recorded reason must come from the call under test.
void TestResultState::changesMakeResultsOutOfDate()
{
    QFETCH(QString, change);
    QFETCH(QString, reason);
    Tdata& data = m_db->data();
    // A subject of no test, for the change that touches none.
    QVERIFY(SubjectStore::insert(data, {"09", "PJ", "PENDIDIKAN JASMANI", "YA", {80, 65, 50, 40}}));
    // Subject 09 is inserted before this, so the change under test is the only thing that happens
    // after processing. The check that follows makes sure a later "out of date" was not there from
    // the start.
    process();
    QCOMPARE(state().kind, Kind::Processed);
    const TestRows rows(data, kTest);
    const std::optional<DataSet> row = rows.rowOfPupil(101);
    QVERIFY(row && row->rowCount() == 1);
    // The row's own ID in the test's table, which is what RowMarks takes, not the pupil's ID 101.
    const qint64 rowId = row->value(0, QStringLiteral("ID")).toLongLong();
    QString watched = kTest; // the test whose state is looked at
    test::ScriptedPickers pickers;
    test::ScriptedMarksDialogs marksDialogs;
    // Built on the shared services, so it writes under the login that init() put in m_context; the
    // check of changedBy at the end relies on that.
    MarksActions marks(*m_services, pickers, pickers, marksDialogs);
    // A subject's row of the subject table edited and posted as the window does.
    const auto editSubject = [&](const QString& code, const QString& field, const QVariant& v) {
        // The QVERIFY lines in this lambda return from the lambda only. The login is set before
        // posting because the change has to be recorded under it, and the stored code is trimmed
        // so that padding in the column does not hide a match.
        SubjectTable table(data, m_messenger);
        table.setChangedBy(m_context.loginName);
        QVERIFY(table.open());
        int at = -1;
        for (int r = 0; r < table.rowCount(); ++r)
            if (table.storedValue(r, SubjectTable::kod()).toString().trimmed() == code)
                at = r;
        // Stops here when the code is not in the table, so goTo() is not called with -1.
        QVERIFY(at >= 0);
        QVERIFY(table.goTo(at));
        QVERIFY(table.setValue(field, v));
        QVERIFY2(table.post(), qPrintable(m_messenger.describe()));
    };

    // Both cases write the same mark, 10 with grade E in place of 90 with A. They differ only in
    // the MarkChangeAction, and that alone has to lead to the two different reasons.
    if (change == QLatin1String("marks by subject") || change == QLatin1String("marks imported")) {
        // The grid's save and the import write through this one call.
        QVERIFY(MarksActions::writeSubject(
            *m_services, QStringLiteral("01"), {RowMarks{rowId, {Mark::score(10)}, {"E"}}},
            change == QLatin1String("marks imported") ? MarkChangeAction::Import
                                                      : MarkChangeAction::Grid));
    } else if (change == QLatin1String("marks by pupil")) {
        m_context.chosenClass = QStringLiteral("4A");
        // The function is queued first and runs in place of the window when editMarkIndividual()
        // opens it. finish() must succeed for the buffered mark to count as saved.
        marksDialogs.nextPupilWindow([](PupilMarksSession& session) {
            session.buffer().storeMark(0, QStringLiteral("10"));
            QVERIFY(session.finish());
        });
        marks.editMarkIndividual();
        // Shows that one window was really opened; if none were, the checks inside the queued
        // function would not run and could not fail.
        QCOMPARE(marksDialogs.captions.size(), 1);
    } else if (change == QLatin1String("grades by pupil")) {
        // The real examination's grade window, on a processed examination of its own.
        RecordingMessenger quiet;
        QVERIFY(TestFileStore(data, quiet)
                    .create(kExam,
                            TestTableDdl::resultColumnDefinitions() +
                                TestTableDdl::subjectColumnDefinitions({"01", "02"}),
                            QStringLiteral("UPSR"), ExamLevel::RealExamination));
        QVERIFY(RowPreparation(data, kExam).prepareClass(QStringLiteral("4A")));
        // Level 2 matches the RealExamination given to create(). The examination must be processed
        // first, since only processed results can become out of date.
        process(kExam, 2);
        QCOMPARE(state(kExam).kind, Kind::Processed);
        watched = kExam;
        // The marks window works on the current test of the context, so the name, the level and
        // the class are all switched before it opens.
        m_context.currentTest = kExam;
        m_context.examLevel = ExamLevel::RealExamination;
        m_context.chosenClass = QStringLiteral("4A");
        marksDialogs.nextPupilWindow([](PupilMarksSession& session) {
            // The level of the examination decides what the session edits: grades here, marks in
            // the branch above.
            QCOMPARE(session.buffer().kind(), PupilSubjectBuffer::Kind::Grades);
            session.buffer().storeGrade(0, QStringLiteral("B"));
            QVERIFY(session.finish());
        });
        marks.editMarkIndividual();
        QCOMPARE(marksDialogs.captions.size(), 1);
        QCOMPARE(state().kind, Kind::Processed); // the school test is not touched
    } else if (change == QLatin1String("rows prepared")) {
        // A pupil added to 4A after processing gets his row when the marks window opens.
        exec(QStringLiteral("insert into murid$ (ID, Kelas, NamaMurid, Jantina, NoSijilLahir) "
                            "values (?, ?, ?, ?, ?)"),
             {103, "4A", "MURID BARU", "L", "BQ 103"});
        // The insert into murid$ alone gives the pupil no row in the test. prepareRows() adds it
        // for the chosen class, and that is the step expected to make the results out of date.
        m_context.chosenClass = QStringLiteral("4A");
        QCOMPARE(marks.prepareRows(), MarksActions::Prepared::Ready);
    } else if (change == QLatin1String("rows deleted")) {
        m_context.chosenClass = QStringLiteral("4B");
        // deleteMarks() asks before it deletes, so the answer has to be waiting before the call.
        m_messenger.setNextAnswer(Answer::Ok);
        marks.deleteMarks();
        QCOMPARE(TestRows(data, kTest).countOfClass(QStringLiteral("4B")), std::optional<int>(0));
    } else if (change.startsWith(QLatin1String("regrade"))) {
        // A bound moved behind the grades' back, then the grades processed again; without the
        // move nothing changes.
        if (change == QLatin1String("regrade"))
            exec(QStringLiteral("update matapelajaran$ set LowerBound1 = 95 where Kod = '01'"));
        // With the bound at 95 the stored mark of 90 no longer earns its A, so regrading changes a
        // grade and the results become out of date. With the bound still at 80 the same run finds
        // every grade right and must leave the state alone. Both runs end with Done; only the
        // state tells them apart.
        MarkRegrader regrader(data, m_messenger, m_cursor, m_progress);
        regrader.setLogin(m_context.loginName);
        QCOMPARE(regrader.run(kTest, {QStringLiteral("01")}), MarkRegrader::Outcome::Done);
    } else if (change == QLatin1String("subject added") ||
               change == QLatin1String("subject removed")) {
        // Adding takes 03, which the test lacks, and removing takes 02, which it has. Subject 01
        // stays in either case because the second change further down writes a mark to it.
        const bool adding = change == QLatin1String("subject added");
        TestSubjects subjects(data, m_messenger);
        subjects.setLogin(m_context.loginName);
        QVERIFY(adding ? subjects.add(kTest, {QStringLiteral("03")})
                       : subjects.remove(kTest, {QStringLiteral("02")}));
    } else if (change == QLatin1String("bounds changed")) {
        // The bound goes from 60 to 55. The stored marks of 70 remain B either way, yet the
        // results must become out of date: changing a bound of a subject in the test is enough,
        // whether or not a grade would move.
        editSubject(QStringLiteral("02"), SubjectTable::lowerBound(2), 55);
    } else if (change == QLatin1String("AmbilKira changed")) {
        editSubject(QStringLiteral("01"), SubjectTable::ambilKira(), QStringLiteral("TIDAK"));
    } else if (change == QLatin1String("subject of no test changed")) {
        // The same kind of edit as the bound of 02, but subject 09 is in no test, so there are no
        // results it could affect.
        editSubject(QStringLiteral("09"), SubjectTable::lowerBound(1), 85);
    } else if (change == QLatin1String("subject name changed")) {
        // Subject 01 is in the test, but its name does not feed the results. The store therefore
        // has to look at which field changed, not just at whether the row was posted.
        editSubject(QStringLiteral("01"), SubjectTable::mataPelajaran(),
                    QStringLiteral("BAHASA MALAYSIA"));
    } else if (change.startsWith(QLatin1String("ranking setting"))) {
        // The setting is read and stored back through the editor. In the "kept" case it goes back
        // exactly as read, so a save without a difference must not make the results out of date.
        std::optional<RankingSetting> setting = RankingStore::read(data);
        QVERIFY(setting);
        if (change == QLatin1String("ranking setting"))
            setting->compulsorySubject = QStringLiteral("01");
        QVERIFY(RankingSettingEditor::store(data, *setting, m_messenger, m_context.loginName));
    } else if (change == QLatin1String("pupil moved") ||
               change == QLatin1String("class change without a move")) {
        IndividualClassChange classes(data, m_context, m_messenger, m_cursor, m_progress);
        QVERIFY(classes.load());
        // Only the first case moves pupil 101, from 4A to 4B. The other applies the freshly loaded
        // list as it is, which must succeed and leave the state processed.
        if (change == QLatin1String("pupil moved")) {
            int at = -1;
            for (int r = 0; r < classes.rowCount(); ++r)
                if (classes.rows().at(r).id.toLongLong() == 101)
                    at = r;
            QVERIFY(classes.setClass(at, QStringLiteral("4B")));
        }
        QVERIFY(classes.apply().ok);
    } else if (change == QLatin1String("pupil deleted")) {
        m_context.chosenClass = QStringLiteral("4B");
        PupilTable table(data, m_messenger, m_context);
        QVERIFY(table.openForChosenClass());
        // 4B has one pupil, so the row that remove() takes can only be pupil 201.
        QCOMPARE(table.rowCount(), 1);
        m_messenger.setNextAnswer(Answer::Ok);
        QVERIFY2(table.remove(), qPrintable(m_messenger.describe()));
    } else if (change == QLatin1String("class deleted")) {
        // Pupils left without a class are deleted by the integrity check.
        exec(QStringLiteral("delete from kelas$ where Kod = '4B'"));
        NoMaintenanceDialogs dialogs;
        MaintenanceActions maintenance(*m_services, dialogs);
        // checkIntegrity() asks before it deletes pupils without a class; Yes lets it go on. The
        // expected reason is the same as for a pupil deleted in the pupil table.
        m_messenger.setNextAnswer(Answer::Yes);
        QVERIFY2(maintenance.checkIntegrity(), qPrintable(m_messenger.describe()));
        QCOMPARE(TestRows(data, kTest).rowOfPupil(201)->rowCount(), 1); // his row stays
    } else {
        // Catches a row added to the data function without a branch here; otherwise it would pass
        // for an empty reason without having done anything.
        QFAIL("unknown change");
    }
    const ResultState after = state(watched);
    // For changes that feed nothing the test ends here, as there is no login, time or reason to
    // check.
    if (reason.isEmpty()) {
        QCOMPARE(after.kind, Kind::Processed);
        return;
    }
    QCOMPARE(after.kind, Kind::OutOfDate);
    // Every branch has to hand the login on to the class it uses, whether through setLogin(),
    // setChangedBy(), an argument or the shared context. A path that loses it fails here.
    QCOMPARE(after.changedBy, QStringLiteral("rosnah"));
    QCOMPARE(after.reason, reason);
    QVERIFY(after.outOfDateSince.isValid());
    // The question has the same wording for every reason; only the test, the login and the time to
    // the minute vary.
    QCOMPARE(after.staleQuestion(watched),
             QStringLiteral("Keputusan ujian %1 tidak terkini: markah telah diubah selepas "
                            "diproses (oleh rosnah, %2). Proses semula dahulu?")
                 .arg(watched, after.outOfDateSince.toString("dd/MM/yyyy HH:mm")));
    // After the examination case the context names kExam, while rowId belongs to a row of kTest,
    // so the second change below would not fit.
    if (watched != kTest)
        return;

    // A second change keeps the first one's time and login.
    QVERIFY(MarksActions::writeSubject(*m_services, QStringLiteral("01"),
                                       {RowMarks{rowId, {Mark::score(20)}, {"E"}}}));
    // After "rows deleted", for example, the reason must still be that one and not the marks
    // reason, although marks were written last.
    QCOMPARE(state().reason, reason);
    // Processing is what ends the out of date state; the next change then counts as a first one
    // again.
    process();
    QCOMPARE(state().kind, Kind::Processed);
}

// The enums travel as int, which needs no metatype declaration, and are cast back in the test. The
// first three rows give the three answers at level 5. The last uses level 1, where the question
// comes without Ya.
void TestResultState::gateAsks_data()
{
    QTest::addColumn<int>("level");
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asksYes"); // Ya offered
    QTest::addColumn<int>("outcome");
    QTest::addColumn<bool>("stale"); // prints with the footnote
    using O = ActionGate::Outcome;
    QTest::newRow("Tidak prints with the footnote")
        << 5 << int(Answer::No) << true << int(O::Pass) << true;
    QTest::newRow("Batal ends the action")
        << 5 << int(Answer::Cancel) << true << int(O::Cancelled) << false;
    QTest::newRow("Ya processes, then prints")
        << 5 << int(Answer::Yes) << true << int(O::Pass) << false;
    QTest::newRow("Semua Orang has no Ya") << 1 << int(Answer::No) << false << int(O::Pass) << true;
}

void TestResultState::gateAsks()
{
    QFETCH(int, level);
    QFETCH(int, answer);
    QFETCH(bool, asksYes);
    QFETCH(int, outcome);
    QFETCH(bool, stale);
    Tdata& data = m_db->data();
    process();
    QVERIFY(ResultStateStore::markOutOfDate(data, kTest, QStringLiteral("rosnah"),
                                            ResultStateStore::marksReason()));
    // Read before the gate runs, because the Ya row processes the test and the question's login
    // and time would then be gone from the state.
    const ResultState before = state();
    // Replaces the Administrator level from init(); the level decides which of the two questions
    // the gate asks.
    m_context.accessLevel = accessLevelFrom(level);
    test::ScriptedPickers pickers;
    pickers.nextTest({kTest, QStringLiteral("PEPERIKSAAN PERTENGAHAN TAHUN"), 1});
    m_messenger.setNextAnswer(Answer(answer));
    // Counts the calls, so the test shows that processing runs exactly once for Ya and not at all
    // for the other answers.
    int processed = 0;
    ActionGate gate(data, m_context, m_messenger, pickers);
    // The callback stands in for the application's processing. Returning true reports success,
    // after which the gate is expected to let the action pass without the stale flag.
    gate.setReprocess([&] {
        ++processed;
        process();
        return true;
    });
    QCOMPARE(int(gate.run(ActionTable::find(ActionId::acPrintSlips))), outcome);
    const QString question = before.staleQuestion(kTest);
    // Comparing the whole list checks three things at once: the wording, the set of buttons, and
    // that the user is asked once and told nothing else.
    QCOMPARE(m_messenger.entries(),
             QList<RecordingMessenger::Entry>{asksYes ? RecordingMessenger::yesNoCancel(question)
                                                      : RecordingMessenger::noCancel(question)});
    QCOMPARE(m_context.printingStale, stale);
    QCOMPARE(processed, Answer(answer) == Answer::Yes ? 1 : 0);
    // Printing with the footnote does not make the results current: after Tidak they remain out of
    // date, and the next report has to ask again.
    QCOMPARE(state().kind, Answer(answer) == Answer::Yes ? Kind::Processed : Kind::OutOfDate);
}

// Follows one test through its states in order: not processed, processed, out of date, processed
// again. Each step builds on the one before, so the order of the blocks cannot be changed. Every
// tool run writes to a file name of its own, apart from the results export that is refused and
// then repeated with --stale-ok.
void TestResultState::cliRefusesOrPrintsWithFootnote()
{
    Tdata& data = m_db->data();
    const QString out = QFileInfo(m_config).absolutePath();
    // Ends with --output, so the file's path must be the first thing a caller appends; --stale-ok
    // may only follow after it.
    const QStringList slips = {QStringLiteral("report"),    QStringLiteral("acPrintSlips"),
                               QStringLiteral("--test"),    kTest,
                               QStringLiteral("--classes"), QStringLiteral("4A"),
                               QStringLiteral("--output")};
    // Not processed: the guard's message, for the reports and the results export alike.
    test::CliRun r = cli(slips + QStringList{out + QStringLiteral("/a.txt")});
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains(QStringLiteral("belum diproses")), qPrintable(r.err));
    r = cli({QStringLiteral("results"), kTest, QStringLiteral("--output"),
             out + QStringLiteral("/a.csv")});
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains(QStringLiteral("belum diproses")), qPrintable(r.err));
    // A refusal must come before the output file is opened, so that no empty or partial file is
    // left behind.
    QVERIFY(!QFile::exists(out + QStringLiteral("/a.csv")));

    process();
    r = cli({QStringLiteral("tests")});
    QVERIFY2(r.out.contains(QStringLiteral("Diproses ")), qPrintable(r.out));
    QVERIFY(ResultStateStore::markOutOfDate(data, kTest, QStringLiteral("rosnah"),
                                            ResultStateStore::marksReason()));
    // Kept for the time shown in the list and for the question, since the tool's refusal must
    // carry the same sentence the gate asks.
    const ResultState stale = state();
    r = cli({QStringLiteral("tests")});
    QVERIFY2(r.out.contains(QStringLiteral("Tidak terkini sejak ") +
                            stale.outOfDateSince.toString("dd/MM/yyyy HH:mm")),
             qPrintable(r.out));

    r = cli(slips + QStringList{out + QStringLiteral("/b.txt")});
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains(stale.staleQuestion(kTest)), qPrintable(r.err));
    QVERIFY(!QFile::exists(out + QStringLiteral("/b.txt")));

    r = cli(slips + QStringList{out + QStringLiteral("/c.txt"), QStringLiteral("--stale-ok")});
    QCOMPARE(r.status, 0);
    QFile printed(out + QStringLiteral("/c.txt"));
    QVERIFY(printed.open(QIODevice::ReadOnly));
    // The count below is taken over the whole printout: pupils 101 and 102 are the two in 4A,
    // which gives two slips with one footnote each.
    const QString text = QString::fromUtf8(printed.readAll());
    // One slip per pupil of 4A, each page with the footnote.
    QCOMPARE(text.count(ResultsGuard::staleFootnote()), 2);

    r = cli({QStringLiteral("results"), kTest, QStringLiteral("--output"),
             out + QStringLiteral("/d.csv")});
    QCOMPARE(r.status, 1);
    // The same export as just refused, now allowed. The sheet must carry the footnote as well, so
    // that exported figures can be told from current ones.
    r = cli({QStringLiteral("results"), kTest, QStringLiteral("--stale-ok"),
             QStringLiteral("--output"), out + QStringLiteral("/d.csv")});
    QCOMPARE(r.status, 0);
    QFile sheet(out + QStringLiteral("/d.csv"));
    QVERIFY(sheet.open(QIODevice::ReadOnly));
    QVERIFY(QString::fromUtf8(sheet.readAll()).contains(ResultsGuard::staleFootnote()));

    // Processed again: the slips print without the footnote.
    process();
    r = cli(slips + QStringList{out + QStringLiteral("/e.txt")});
    QCOMPARE(r.status, 0);
    QFile again(out + QStringLiteral("/e.txt"));
    QVERIFY(again.open(QIODevice::ReadOnly));
    QVERIFY(!QString::fromUtf8(again.readAll()).contains(ResultsGuard::staleFootnote()));
}

// Covers the whole path of a pupil who arrives late: his row is prepared, a mark is saved, and
// both the gate and the tool stop before printing him without results.
void TestResultState::pupilAddedAfterProcessing()
{
    Tdata& data = m_db->data();
    process();
    exec(QStringLiteral("insert into murid$ (ID, Kelas, NamaMurid, Jantina, NoSijilLahir) "
                        "values (?, ?, ?, ?, ?)"),
         {103, "4A", "MURID BARU", "L", "BQ 103"});
    // The marks window prepares the class's rows first, then his mark is saved.
    test::ScriptedPickers pickers;
    test::ScriptedMarksDialogs dialogs;
    MarksActions marks(*m_services, pickers, pickers, dialogs);
    m_context.chosenClass = QStringLiteral("4A");
    QCOMPARE(marks.prepareRows(), MarksActions::Prepared::Ready);
    const std::optional<DataSet> row = TestRows(data, kTest).rowOfPupil(103);
    QVERIFY(row && row->rowCount() == 1);
    // GP is filled by processing, so a null here shows that the row is new and holds nothing
    // calculated.
    QVERIFY(row->value(0, QStringLiteral("GP")).isNull()); // no results of his own
    QVERIFY(MarksActions::writeSubject(
        *m_services, QStringLiteral("01"),
        {RowMarks{row->value(0, QStringLiteral("ID")).toLongLong(), {Mark::score(95)}, {"A"}}}));
    QCOMPARE(state().kind, Kind::OutOfDate);
    // Two changes have happened, the prepared row and then the mark of 95. The first one is kept,
    // so the reason is the prepared row.
    QCOMPARE(state().reason, ResultStateStore::rowsPreparedReason());

    // A report asks; Batal prints nothing.
    test::ScriptedPickers gatePickers;
    gatePickers.nextTest({kTest, QString(), 1});
    m_messenger.setNextAnswer(Answer::Cancel);
    ActionGate gate(data, m_context, m_messenger, gatePickers);
    // A different report from the one in gateAsks(); the question belongs to the test's state and
    // not to one particular action.
    QCOMPARE(gate.run(ActionTable::find(ActionId::acPrintStudentsSubjects)),
             ActionGate::Outcome::Cancelled);
    QVERIFY(!m_context.printingStale);
    // The tool refuses his slip as it stands.
    const QString out = QFileInfo(m_config).absolutePath() + QStringLiteral("/baru.txt");
    // The slips of 4A would now include pupil 103. Without --stale-ok the tool refuses the whole
    // class and writes no file.
    const test::CliRun r = cli({QStringLiteral("report"), QStringLiteral("acPrintSlips"),
                                QStringLiteral("--test"), kTest, QStringLiteral("--classes"),
                                QStringLiteral("4A"), QStringLiteral("--output"), out});
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains(state().staleQuestion(kTest)), qPrintable(r.err));
    QVERIFY(!QFile::exists(out));
}

// Builds the old database by hand, upgrades it in the test, upgrades it a second time to see that
// nothing happens, and finally takes it back to the old form so that the tool performs the upgrade
// at login.
void TestResultState::upgradeFromFirstVersion()
{
    // A database as the first release made it: the seven tables, a test processed and one
    // not, with marks.
    m_services.reset();
    // Replaces the installed database from init(). The services go first, as in cleanup(), because
    // they were built around the old one.
    m_db = std::make_unique<TestDatabase>();
    QVERIFY2(m_db->createEmpty(), qPrintable(m_db->error()));
    Tdata& data = m_db->data();
    // Takes today's table list but creates only those the first version had, so tables added since
    // are absent and the upgrade has to make them.
    for (const Schema::Table& t : Schema::fixedTables())
        if (SqlNames::firstVersionTables().contains(t.name))
            for (const QString& sql : Schema::createStatements(data, t))
                exec(sql);
    Result<void> inserted;
    // cli() logs in as this user at the end, so the name and the password must be the ones it
    // uses.
    QVERIFY((inserted = AccountStore::insert(
                 data, {QStringLiteral("rosnah"), PasswordHash::hash(kPassword),
                        QStringLiteral("ROSNAH"), 5, QString(), QString()}))
                .ok());
    const TestTableDdl ddl(data.dialect());
    for (const QString& name : {QStringLiteral("LAMA1"), QStringLiteral("LAMA2")}) {
        exec(*ddl.createTable(name, TestTableDdl::resultColumnDefinitions() +
                                        TestTableDdl::subjectColumnDefinitions({"01"})));
        exec(*ddl.createIndex(name));
        QVERIFY(TestRegistry::add(data, {name, QStringLiteral("LAMA"), ExamLevel::SchoolTest}));
        const QString table = *SqlNames::testTable(data.dialect(), name);
        // The two tests differ only in GP, 1.0 in LAMA1 and null in LAMA2. With no stored state to
        // go by, this value is what lets the upgrade tell a processed test from an unprocessed
        // one.
        exec(QStringLiteral("insert into ") + table +
                 QStringLiteral(" (IDMurid, m01, g01, GP) values (?, ?, ?, ?)"),
             {1, "80", "A", name == QLatin1String("LAMA1") ? QVariant(1.0) : QVariant()});
    }
    // Nothing above has written a version number, and such a database has to count as version 1.
    QCOMPARE(Schema::version(data), std::optional<int>(1));

    const Schema::Upgrade up = Schema::upgrade(data);
    QVERIFY2(up.ok, qPrintable(up.message));
    QVERIFY(up.upgraded);
    QCOMPARE(up.fromVersion, 1);
    QCOMPARE(Schema::version(data), std::optional<int>(Schema::currentVersion()));
    // The number of tables must match the current list in full, so a table added to the schema but
    // forgotten in the upgrade shows up here.
    QCOMPARE(Schema::existingFixedTables(data).size(), Schema::fixedTables().size());
    if (TestDatabase::isPostgres()) {
        QVERIFY(up.copy.isEmpty());
    } else {
        // A database kept in a file is copied beside it, with the version it came from in the
        // name: v1 for fromVersion 1. PostgreSQL has no such file, so the path stays empty there.
        QCOMPARE(up.copy, data.config().file + QStringLiteral(".v1.bak"));
        QVERIFY(QFile::exists(up.copy));
    }
    // The states derived once, the marks kept.
    QCOMPARE(state(QStringLiteral("LAMA1")).kind, Kind::Processed);
    // The old database never recorded when it was processed, so the time stays invalid and the
    // caption leaves the date out.
    QVERIFY(!state(QStringLiteral("LAMA1")).processedAt.isValid());
    QCOMPARE(state(QStringLiteral("LAMA1")).caption(), QStringLiteral("Diproses"));
    QCOMPARE(state(QStringLiteral("LAMA2")).kind, Kind::NotProcessed);
    const std::optional<DataSet> kept = TestRows(data, QStringLiteral("LAMA1")).rowOfPupil(1);
    QVERIFY(kept && kept->rowCount() == 1);
    QCOMPARE(kept->value(0, QStringLiteral("m01")).toString().trimmed(), QStringLiteral("80"));

    // Nothing left to do the second time.
    const Schema::Upgrade again = Schema::upgrade(data);
    QVERIFY(again.ok);
    // A second run reports success without having upgraded, so it can be called on a database that
    // is already current.
    QVERIFY(!again.upgraded);

    // The tool logs in on an older database, upgrading it on the way.
    m_config = m_db->writeConfigIni();
    // Without these two tables the database looks like the first version again. The config file
    // was written anew just before, as the one from init() belongs to the replaced database.
    exec(QStringLiteral("drop table statuskeputusan$"));
    exec(QStringLiteral("drop table versiskema$"));
    const test::CliRun r = cli({QStringLiteral("tests")});
    QCOMPARE(r.status, 0);
    // LAMA2 still has no GP, so the state derived during the tool's own upgrade must again be "not
    // processed".
    QVERIFY2(r.out.contains(QStringLiteral("Belum diproses")), qPrintable(r.out));
    QCOMPARE(Schema::version(data), std::optional<int>(Schema::currentVersion()));
}

void TestResultState::newerVersionRefused()
{
    Tdata& data = m_db->data();
    // One more than the current version stands for a database that a later release has already
    // upgraded. It must be refused, not treated as current.
    exec(QStringLiteral("update versiskema$ set Versi = ?"), {Schema::currentVersion() + 1});
    const Schema::Upgrade up = Schema::upgrade(data);
    QVERIFY(!up.ok);
    QCOMPARE(up.message, Schema::newerVersionMessage(Schema::currentVersion() + 1));
    // The tool has to stop at the same point with exit status 1 and the message in its error
    // output, even for a command that only lists tests.
    const test::CliRun r = cli({QStringLiteral("tests")});
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains(QStringLiteral("versi Markora yang lebih baharu")), qPrintable(r.err));
}

// Runs with a QCoreApplication and needs no display, so nothing in these tests may create a
// widget; windows are replaced by the scripted dialogs. The moc file is included below because the
// Q_OBJECT class is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestResultState)
#include "tst_resultstate.moc"
