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
#include "data/GateChecks.h"
#include "data/ResultStateStore.h"
#include "data/Schema.h"
#include "data/SubjectStore.h"
#include "data/TestRegistry.h"
#include "data/TestRows.h"
#include "login/AccountStore.h"
#include "login/LoginService.h"
#include "login/PasswordHash.h"
#include "marks/MarksActions.h"
#include "results/MarkRegrader.h"
#include "results/RankingSettingEditor.h"
#include "results/ResultProcessor.h"
#include "testfiles/TestFileStore.h"
#include "testfiles/TestSubjects.h"
#include "testfiles/TestTableDdl.h"

#include "support/CliProcess.h"
#include "support/RecordingMessenger.h"
#include "support/ScriptedPickers.h"
#include "support/TestDatabase.h"

#include <QFile>
#include <QFileInfo>
#include <QtTest>

using namespace markora;
using markora::test::RecordingMessenger;
using markora::test::TestDatabase;

namespace {

// Handed to createInstalled and to the accounts added by hand, and fed to the tool by cli(), so
// the login in a command run matches what the database holds.
const QString kPassword = QStringLiteral("Sulit99");
const QString kTest = QStringLiteral("PPT2026");
using Kind = ResultState::Kind;

} // namespace

// QtTest uses one instance of this class for the whole run and calls init() before and cleanup()
// after each test function and each data row. Members therefore outlive a test, and init() has to
// put back whatever a test changes, while the database is built anew each time.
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
    // Reads from the database on each call, so a test can compare the state before and after a
    // step. A result kept in a variable does not follow later changes.
    ResultState state(const QString& test = kTest);
    void process(const QString& test = kTest);
    // The check inside returns from this helper, not from the test that called it. A failed
    // statement marks the test as failed, but the caller's next lines still run.
    void exec(const QString& sql, const QVariantList& values = {});
    test::CliRun cli(const QStringList& args);

    std::unique_ptr<TestDatabase> m_db;
    LoginContext m_context;
    RecordingMessenger m_messenger;
    CursorControl m_cursor;
    RecordingProgressFactory m_progress;
    std::unique_ptr<AppServices> m_services;
    // Path of the ini file that points the tool at the current database. Its folder also takes the
    // files the tool writes, and it must be written again whenever m_db is replaced.
    QString m_config;
};

void TestResultState::exec(const QString& sql, const QVariantList& values)
{
    const SqlResult r = SqlStatement::exec(m_db->data(), sql, values);
    QVERIFY2(r.ok, qPrintable(r.error + QStringLiteral(": ") + sql));
}

void TestResultState::init()
{
    GateChecks::install();
    m_db = std::make_unique<TestDatabase>();
    QVERIFY2(m_db->createInstalled(QStringLiteral("rosnah"), kPassword), qPrintable(m_db->error()));
    m_config = m_db->writeConfigIni();
    Tdata& data = m_db->data();
    // Starts from a blank context because gateAsks() lowers the access level and a gate run sets
    // printingStale. Either would otherwise leak into the next data row.
    m_context = LoginContext{};
    m_context.loginName = QStringLiteral("rosnah");
    m_context.accessLevel = AccessLevel::Administrator;
    m_context.currentTest = kTest;
    m_context.examLevel = 1;
    // gateAsks() compares the complete list of recorded messages, so entries left from an earlier
    // row would make it fail.
    m_messenger.clear();
    m_services = std::make_unique<AppServices>(
        AppServices{data, m_context, m_messenger, m_cursor, m_progress});
    for (const auto& c : QList<QStringList>{{"4A", "4 AMANAH"}, {"4B", "4 BESTARI"}})
        exec(QStringLiteral("insert into kelas$ (Kod, Nama) values (?, ?)"), {c[0], c[1]});
    // Two pupils in 4A and one in 4B. The counts matter later: slips for 4A must carry two
    // footnotes, and deleting 4B's rows must remove at least one.
    const QList<QVariantList> pupils = {
        {101, "4A", "SITI AISYAH BINTI AHMAD", "P", "BQ 101"},
        {102, "4A", "TAN WEI MING", "L", "BQ 102"},
        {201, "4B", "LIM MEI LING", "P", "BQ 201"},
    };
    for (const QVariantList& p : pupils)
        exec(QStringLiteral("insert into murid$ (ID, Kelas, NamaMurid, Jantina, NoSijilLahir) "
                            "values (?, ?, ?, ?, ?)"),
             p);
    // Subjects 01 and 02 become columns of the test below. Subject 03 exists but stays out of it,
    // so that the "subject added" case has something to add.
    for (const Subject& s : QList<Subject>{{"01", "BM", "BAHASA MELAYU", "YA", {80, 65, 50, 40}},
                                           {"02", "MT", "MATEMATIK", "YA", {80, 60, 40, 20}},
                                           {"03", "SN", "SAINS", "YA", {80, 65, 50, 40}}}) {
        const SqlResult r = SubjectStore::insert(data, s);
        QVERIFY2(r.ok, qPrintable(r.error));
    }
    QString error;
    QVERIFY(AccountStore::insert(data,
                                 {QStringLiteral("biasa"), PasswordHash::hash(kPassword),
                                  QStringLiteral("PENGGUNA"), 1, QString(), QString()},
                                 &error));
    // Creating the test reports to a messenger of its own, which keeps whatever it says out of
    // m_messenger and out of the comparisons made there.
    RecordingMessenger quiet;
    TestFileStore store(data, quiet);
    QVERIFY(store.create(kTest,
                         TestTableDdl::resultColumnDefinitions() +
                             TestTableDdl::subjectColumnDefinitions({"01", "02"}),
                         QStringLiteral("PEPERIKSAAN PERTENGAHAN TAHUN"), 1));
    // The rows have to exist before the marks are set, since the update that follows changes
    // existing rows and would do nothing on an empty table.
    const TestRows rows(data, kTest);
    for (const QString& k : {QStringLiteral("4A"), QStringLiteral("4B")})
        QVERIFY(rows.prepareClass(k));
    // Without a where clause this gives all three pupils the same marks. The grades agree with the
    // subjects' figures: 90 is over 80 in subject 01, an A, and 70 lies between 60 and 80 in
    // subject 02, a B. The table name is joined into the text because a name cannot be bound as a
    // value. Plain SQL bypasses ResultStateStore, so the test still counts as not processed.
    exec(QStringLiteral("update ") + *SqlNames::testTable(data.dialect(), kTest) +
             QStringLiteral(" set m01 = ?, g01 = ?, m02 = ?, g02 = ?"),
         {"90", "A", "70", "B"});
}

void TestResultState::cleanup()
{
    // The services were built over m_db's Tdata, so they go before the database does.
    m_services.reset();
    m_db.reset();
}

ResultState TestResultState::state(const QString& test)
{
    // A state that cannot be read comes back as a default ResultState. The warning is what tells
    // that case apart in the log when a comparison then fails.
    const std::optional<ResultState> s = ResultStateStore::read(m_db->data(), test);
    if (!s)
        qWarning("state of %s not read", qPrintable(test));
    return s.value_or(ResultState{});
}

// Runs the real processor in this process, on the same database the tool opens, so the next
// command run sees the outcome. As in exec(), a failed comparison leaves only this helper, and
// callers check the state afterwards where it matters.
void TestResultState::process(const QString& test)
{
    RecordingProgress progress;
    ResultProcessor processor(m_db->data());
    processor.rankAfterwards(QStringLiteral("kedudukan"));
    QCOMPARE(processor.run(test, 1, progress), ResultProcessor::Outcome::Done);
}

// Each run is a complete login: the options for configuration and login come before the command,
// and the password is passed apart from the arguments, ended by a newline.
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
    QCOMPARE(state().caption(), QStringLiteral("Belum diproses"));
    // The allowance of one second here and one more in the check lets a stored time without
    // fractions pass. Started at 10:00:05.7, the limit is 10:00:03.7, so a processedAt of 10:00:05
    // is accepted.
    const QDateTime before = QDateTime::currentDateTime().addSecs(-1);
    process();
    const ResultState done = state();
    QCOMPARE(done.kind, Kind::Processed);
    QVERIFY(done.processedAt >= before.addSecs(-1));
    QCOMPARE(done.caption(),
             QStringLiteral("Diproses ") + done.processedAt.toString("dd/MM/yyyy HH:mm"));
}

void TestResultState::changesMakeResultsOutOfDate_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("reason");
    // The row name doubles as the value that picks the branch in the test. "class deleted" has no
    // comparison of its own and takes the final else, so a new name added here without a branch
    // would silently run that case.
    for (const char* c : {"marks by subject", "marks imported", "marks by pupil", "rows deleted",
                          "regrade", "subject added", "subject removed", "bounds changed",
                          "ranking setting", "pupil moved", "class deleted"})
        QTest::newRow(c) << QString::fromLatin1(c) << QString();
}

// Each row goes round the full circle: process, make one change, check who, why and since when,
// then process again. Some branches go through the code that makes the change, others call only
// the marking step that such code relies on.
void TestResultState::changesMakeResultsOutOfDate()
{
    QFETCH(QString, change);
    Tdata& data = m_db->data();
    process();
    QCOMPARE(state().kind, Kind::Processed);
    const TestRows rows(data, kTest);
    const std::optional<DataSet> row = rows.rowOfPupil(101);
    QVERIFY(row && row->rowCount() == 1);
    // This is the ID of the row in the test's table, not the pupil's ID 101. Marks are written by
    // row, so the two must not be mixed up.
    const qint64 rowId = row->value(0, QStringLiteral("ID")).toLongLong();

    QString reason;
    if (change == QLatin1String("marks by subject") || change == QLatin1String("marks imported")) {
        const bool imported = change == QLatin1String("marks imported");
        // No login is passed here, so the name expected in changedBy further down has to come from
        // the services. Typed and imported marks take the same call and differ only in the reason.
        QVERIFY(MarksActions::writeSubject(
            *m_services, QStringLiteral("01"), {RowMarks{rowId, {"10"}, {"E"}}},
            imported ? ResultStateStore::importReason() : ResultStateStore::marksReason()));
        reason = imported ? ResultStateStore::importReason() : ResultStateStore::marksReason();
    } else if (change == QLatin1String("marks by pupil")) {
        // The pupil window writes through the same one call.
        QVERIFY(ResultStateStore::markOutOfDate(data, kTest, m_context.loginName,
                                                ResultStateStore::gradesReason()));
        reason = ResultStateStore::gradesReason();
    } else if (change == QLatin1String("rows deleted")) {
        // value_or(0) makes a delete that failed and a delete that found no rows fail alike. The
        // marking is a separate call after it.
        QVERIFY(rows.deleteClass(QStringLiteral("4B")).value_or(0) > 0);
        QVERIFY(ResultStateStore::markOutOfDate(data, kTest, m_context.loginName,
                                                ResultStateStore::rowsDeletedReason()));
        reason = ResultStateStore::rowsDeletedReason();
    } else if (change == QLatin1String("regrade")) {
        // A bound moved behind the grades' back, then the grades processed again.
        exec(QStringLiteral("update matapelajaran$ set LowerBound1 = 95 where Kod = '01'"));
        MarkRegrader regrader(data, m_messenger, m_cursor, m_progress);
        // Must be set before run(), as run() is given no login and the state is expected to name
        // one.
        regrader.setChangedBy(m_context.loginName);
        QCOMPARE(regrader.run(kTest, {QStringLiteral("01")}), MarkRegrader::Outcome::Done);
        reason = ResultStateStore::regradeReason();
    } else if (change == QLatin1String("subject added") ||
               change == QLatin1String("subject removed")) {
        const bool adding = change == QLatin1String("subject added");
        TestSubjects subjects(data, m_messenger);
        subjects.setChangedBy(m_context.loginName);
        // Subject 03 is not yet in the test and 02 is, so adding and removing both have real work
        // to do.
        QVERIFY(adding ? subjects.add(kTest, {QStringLiteral("03")})
                       : subjects.remove(kTest, {QStringLiteral("02")}));
        reason = adding ? ResultStateStore::subjectsAddedReason()
                        : ResultStateStore::subjectsRemovedReason();
    } else if (change == QLatin1String("bounds changed")) {
        // Names a subject and no test. kTest is reached because subject 02 is one of its columns.
        QVERIFY(ResultStateStore::markOutOfDateWithSubject(
            data, QStringLiteral("02"), m_context.loginName,
            ResultStateStore::subjectChangedReason()));
        reason = ResultStateStore::subjectChangedReason();
    } else if (change == QLatin1String("ranking setting")) {
        RankingSetting setting;
        setting.criteria[0] = QStringLiteral("Peratus Markah");
        // No test is named here either: storing a different ranking setting is expected to reach
        // kTest, since its positions were worked out under the old one.
        QVERIFY(RankingSettingEditor::store(data, setting, m_messenger, m_context.loginName));
        reason = ResultStateStore::rankingReason();
    } else if (change == QLatin1String("pupil moved")) {
        // The guard gets a pupil, not a test, and has to find kTest through the row it holds for
        // pupil 101. The class branch below does the same for 4B.
        QVERIFY(ResultsGuard::pupilChanged(data, 101, m_context.loginName,
                                           ResultsGuard::pupilMovedReason()));
        reason = ResultsGuard::pupilMovedReason();
    } else {
        QVERIFY(ResultsGuard::classChanged(data, QStringLiteral("4B"), m_context.loginName,
                                           ResultsGuard::pupilDeletedReason()));
        reason = ResultsGuard::pupilDeletedReason();
    }
    const ResultState stale = state();
    QCOMPARE(stale.kind, Kind::OutOfDate);
    QCOMPARE(stale.changedBy, QStringLiteral("rosnah"));
    QCOMPARE(stale.reason, reason);
    QVERIFY(stale.outOfDateSince.isValid());
    // The wording is the same for every row of the data table: the question speaks of changed
    // marks whatever the stored reason is. Only the login and the time, cut to the minute, vary.
    QCOMPARE(stale.staleQuestion(kTest),
             QStringLiteral("Keputusan ujian PPT2026 tidak terkini: markah telah diubah selepas "
                            "diproses (oleh rosnah, %1). Proses semula dahulu?")
                 .arg(stale.outOfDateSince.toString("dd/MM/yyyy HH:mm")));

    // A second change keeps the first one's time and login.
    QVERIFY(ResultStateStore::markOutOfDate(data, kTest, QStringLiteral("lain"),
                                            ResultStateStore::marksReason()));
    QCOMPARE(state().changedBy, QStringLiteral("rosnah"));
    process();
    QCOMPARE(state().kind, Kind::Processed);
}

// Answers and outcomes travel as ints and are cast back in the test. Levels 5 and 1 stand on
// either side of the right to process: the first is offered three answers, the second only No and
// Cancel.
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
    // Read before the gate runs, because the Yes row processes the test and the question's login
    // and time could not be rebuilt from the state after that.
    const ResultState before = state();
    m_context.accessLevel = accessLevelFrom(level);
    test::ScriptedPickers pickers;
    // Both the test to pick and the answer to give are queued before run(), which asks for them
    // without anyone at the screen.
    pickers.nextTest({kTest, QStringLiteral("PEPERIKSAAN PERTENGAHAN TAHUN"), 1});
    m_messenger.setNextAnswer(Answer(answer));
    int processed = 0;
    ActionGate gate(data, m_context, m_messenger, pickers);
    // Stands in for the processing the application would start. The counter shows whether the gate
    // called it, and returning true reports success, after which the gate may pass.
    gate.setReprocess([&] {
        ++processed;
        process();
        return true;
    });
    QCOMPARE(int(gate.run(ActionTable::find(ActionId::acPrintSlips))), outcome);
    const QString question = before.staleQuestion(kTest);
    // Comparing the whole list proves that exactly one question was asked, with the right set of
    // buttons and no further message.
    QCOMPARE(m_messenger.entries(),
             QList<RecordingMessenger::Entry>{asksYes ? RecordingMessenger::yesNoCancel(question)
                                                      : RecordingMessenger::noCancel(question)});
    // The flag is what separates the two ways to pass: set after No, when old results are printed,
    // and clear after Yes, when they are fresh. Cancel leaves it clear as well.
    QCOMPARE(m_context.printingStale, stale);
    QCOMPARE(processed, Answer(answer) == Answer::Yes ? 1 : 0);
    QCOMPARE(state().kind, Answer(answer) == Answer::Yes ? Kind::Processed : Kind::OutOfDate);
}

// The steps build on each other: not processed, processed, out of date, processed again. Each run
// writes to a file name of its own, so a check that a file is absent cannot be upset by an earlier
// run.
void TestResultState::cliRefusesOrPrintsWithFootnote()
{
    Tdata& data = m_db->data();
    const QString out = QFileInfo(m_config).absolutePath();
    // Ends with the bare --output option, so each call adds its own file name straight after it,
    // and any further option after that.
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
    QVERIFY(!QFile::exists(out + QStringLiteral("/a.csv")));

    process();
    r = cli({QStringLiteral("tests")});
    QVERIFY2(r.out.contains(QStringLiteral("Diproses ")), qPrintable(r.out));
    QVERIFY(ResultStateStore::markOutOfDate(data, kTest, QStringLiteral("rosnah"),
                                            ResultStateStore::marksReason()));
    // Taken after the marking, since the tool's listing and its refusal are compared with this
    // very time and login.
    const ResultState stale = state();
    r = cli({QStringLiteral("tests")});
    QVERIFY2(r.out.contains(QStringLiteral("Tidak terkini sejak ") +
                            stale.outOfDateSince.toString("dd/MM/yyyy HH:mm")),
             qPrintable(r.out));

    r = cli(slips + QStringList{out + QStringLiteral("/b.txt")});
    QCOMPARE(r.status, 1);
    // The tool cannot ask, so it prints the gate's question as its error text and stops with
    // status 1, leaving no file behind.
    QVERIFY2(r.err.contains(stale.staleQuestion(kTest)), qPrintable(r.err));
    QVERIFY(!QFile::exists(out + QStringLiteral("/b.txt")));

    r = cli(slips + QStringList{out + QStringLiteral("/c.txt"), QStringLiteral("--stale-ok")});
    QCOMPARE(r.status, 0);
    QFile printed(out + QStringLiteral("/c.txt"));
    QVERIFY(printed.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(printed.readAll());
    // One slip per pupil of 4A, each page with the footnote.
    QCOMPARE(text.count(ResultsGuard::staleFootnote()), 2);

    r = cli({QStringLiteral("results"), kTest, QStringLiteral("--output"),
             out + QStringLiteral("/d.csv")});
    QCOMPARE(r.status, 1);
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

// A pupil who joins late gets a row without results, which makes the whole test out of date
// although no existing mark changed.
void TestResultState::pupilAddedAfterProcessing()
{
    Tdata& data = m_db->data();
    process();
    exec(QStringLiteral("insert into murid$ (ID, Kelas, NamaMurid, Jantina, NoSijilLahir) "
                        "values (?, ?, ?, ?, ?)"),
         {103, "4A", "MURID BARU", "L", "BQ 103"});
    // The marks window prepares the class's rows first.
    int changed = 0;
    // Class 4A already has rows for 101 and 102, so only pupil 103 is new and the count must be 1.
    // A count of 3 would mean that existing rows were touched.
    QVERIFY(TestRows(data, kTest).prepareClass(QStringLiteral("4A"), nullptr, &changed));
    QCOMPARE(changed, 1);
    const std::optional<DataSet> row = TestRows(data, kTest).rowOfPupil(103);
    QVERIFY(row && row->rowCount() == 1);
    QVERIFY(row->value(0, QStringLiteral("GP")).isNull()); // no results of its own
    QVERIFY(ResultStateStore::markOutOfDate(data, kTest, m_context.loginName,
                                            ResultStateStore::rowsPreparedReason()));
    QCOMPARE(state().kind, Kind::OutOfDate);
    // A report asks; Batal prints nothing.
    test::ScriptedPickers gatePickers;
    gatePickers.nextTest({kTest, QString(), 1});
    m_messenger.setNextAnswer(Answer::Cancel);
    // No reprocess callback is set, as Cancel ends the action before one would be needed.
    ActionGate gate(data, m_context, m_messenger, gatePickers);
    QCOMPARE(gate.run(ActionTable::find(ActionId::acPrintStudentsSubjects)),
             ActionGate::Outcome::Cancelled);
}

void TestResultState::upgradeFromFirstVersion()
{
    // A database as the first release made it: the seven tables, a test processed and one
    // not, with marks.
    m_services.reset();
    m_db = std::make_unique<TestDatabase>();
    QVERIFY2(m_db->createEmpty(), qPrintable(m_db->error()));
    Tdata& data = m_db->data();
    // Creates only the tables named in firstVersionTables(), using today's statements for them.
    // The state and version tables dropped near the end of this test must be missing here, or
    // there would be nothing to upgrade.
    for (const Schema::Table& t : Schema::fixedTables())
        if (SqlNames::firstVersionTables().contains(t.name))
            for (const QString& sql : Schema::createStatements(data, t))
                exec(sql);
    // The same login and password that cli() uses, because the last part of this test runs the
    // tool against this database.
    QVERIFY(AccountStore::insert(data, {QStringLiteral("rosnah"), PasswordHash::hash(kPassword),
                                        QStringLiteral("ROSNAH"), 5, QString(), QString()}));
    const TestTableDdl ddl(data.dialect());
    // The tables are built from DDL and registered by hand instead of through TestFileStore, to
    // keep the newer bookkeeping out. The two tests differ only in GP: 1.0 in LAMA1 and null in
    // LAMA2, which is what the upgrade has to tell processed from unprocessed by.
    for (const QString& name : {QStringLiteral("LAMA1"), QStringLiteral("LAMA2")}) {
        exec(*ddl.createTable(name, TestTableDdl::resultColumnDefinitions() +
                                        TestTableDdl::subjectColumnDefinitions({"01"})));
        exec(*ddl.createIndex(name));
        QVERIFY(TestRegistry::add(data, {name, QStringLiteral("LAMA"), 1}));
        const QString table = *SqlNames::testTable(data.dialect(), name);
        exec(QStringLiteral("insert into ") + table +
                 QStringLiteral(" (IDMurid, m01, g01, GP) values (?, ?, ?, ?)"),
             {1, "80", "A", name == QLatin1String("LAMA1") ? QVariant(1.0) : QVariant()});
    }
    QCOMPARE(Schema::version(data), std::optional<int>(1));

    const Schema::Upgrade up = Schema::upgrade(data);
    QVERIFY2(up.ok, qPrintable(up.message));
    QVERIFY(up.upgraded);
    QCOMPARE(up.fromVersion, 1);
    QCOMPARE(Schema::version(data), std::optional<int>(Schema::currentVersion()));
    QCOMPARE(Schema::existingFixedTables(data).size(), Schema::fixedTables().size());
    // A file database is copied beside itself first, with the old version number in the copy's
    // name. On PostgreSQL there is no such file, so the path stays empty.
    if (TestDatabase::isPostgres()) {
        QVERIFY(up.copy.isEmpty());
    } else {
        QCOMPARE(up.copy, data.config().file + QStringLiteral(".v1.bak"));
        QVERIFY(QFile::exists(up.copy));
    }
    // The states derived once, the marks kept.
    QCOMPARE(state(QStringLiteral("LAMA1")).kind, Kind::Processed);
    // The old tables recorded no time of processing, so the upgrade leaves it invalid and the
    // caption must do without a date.
    QVERIFY(!state(QStringLiteral("LAMA1")).processedAt.isValid());
    QCOMPARE(state(QStringLiteral("LAMA1")).caption(), QStringLiteral("Diproses"));
    QCOMPARE(state(QStringLiteral("LAMA2")).kind, Kind::NotProcessed);
    const std::optional<DataSet> kept = TestRows(data, QStringLiteral("LAMA1")).rowOfPupil(1);
    QVERIFY(kept && kept->rowCount() == 1);
    // Trimmed so that padding from a fixed-width column does not decide the comparison.
    QCOMPARE(kept->value(0, QStringLiteral("m01")).toString().trimmed(), QStringLiteral("80"));

    // Nothing left to do the second time.
    const Schema::Upgrade again = Schema::upgrade(data);
    QVERIFY(again.ok);
    QVERIFY(!again.upgraded);

    // The tool logs in on an older database, upgrading it on the way.
    m_config = m_db->writeConfigIni();
    // Taking these two tables away turns the upgraded database back into an old one. The tool then
    // has to recreate them and derive the states again, which is why LAMA2 must be listed as not
    // processed.
    exec(QStringLiteral("drop table statuskeputusan$"));
    exec(QStringLiteral("drop table versiskema$"));
    const test::CliRun r = cli({QStringLiteral("tests")});
    QCOMPARE(r.status, 0);
    QVERIFY2(r.out.contains(QStringLiteral("Belum diproses")), qPrintable(r.out));
    QCOMPARE(Schema::version(data), std::optional<int>(Schema::currentVersion()));
}

void TestResultState::newerVersionRefused()
{
    Tdata& data = m_db->data();
    // One above the current version is the smallest number that must be refused. It is computed,
    // so the test holds when the schema moves on.
    exec(QStringLiteral("update versiskema$ set Versi = ?"), {Schema::currentVersion() + 1});
    const Schema::Upgrade up = Schema::upgrade(data);
    QVERIFY(!up.ok);
    QCOMPARE(up.message, Schema::newerVersionMessage(Schema::currentVersion() + 1));
    // The tool opens the same database through the ini file from init(), so the refusal must also
    // stop a login, with status 1.
    const test::CliRun r = cli({QStringLiteral("tests")});
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains(QStringLiteral("versi Markora yang lebih baharu")), qPrintable(r.err));
}

// Runs with a QCoreApplication, so no display is needed. The moc file is included after it because
// a Q_OBJECT class declared in a .cpp file needs its generated code in the same file.
QTEST_GUILESS_MAIN(TestResultState)
#include "tst_resultstate.moc"
