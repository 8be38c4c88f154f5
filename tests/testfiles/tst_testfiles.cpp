// Test files: creating and deleting them, their subjects and the description editor, through
// the headless flows with scripted windows and pickers, on an installed database.
#include "core/ActionGate.h"
#include "core/ActionTable.h"
#include "core/AppServices.h"
#include "core/CursorControl.h"
#include "core/LoginContext.h"
#include "core/Progress.h"
#include "core/SqlNames.h"
#include "core/SqlStatement.h"
#include "core/Tdata.h"
#include "support/RecordingMessenger.h"
#include "support/ScriptedPickers.h"
#include "support/ScriptedTestFileDialogs.h"
#include "support/TestDatabase.h"
#include "testfiles/TestDescriptionTable.h"
#include "testfiles/TestFileActions.h"
#include "testfiles/TestFileStore.h"
#include "testfiles/TestFileTransaction.h"
#include "testfiles/TestSubjects.h"
#include "testfiles/TestTableDdl.h"

#include <atomic>
#include <functional>
#include <latch>
#include <QtTest>
#include <thread>

using namespace markora;
using markora::test::RecordingMessenger;
using markora::test::ScriptedPickers;
using markora::test::ScriptedTestFileDialogs;
using markora::test::TestDatabase;
using Entry = RecordingMessenger::Entry;
using NewTest = TestFileDialogs::NewTest;

namespace {

const QStringList subjectRows = {"01|BAHASA MELAYU PEMAHAMAN",
                                 "02|BAHASA MELAYU PENULISAN",
                                 "03|BAHASA INGGERIS PEMAHAMAN",
                                 "04|BAHASA INGGERIS PENULISAN",
                                 "05|MATEMATIK",
                                 "06|SAINS"};

QString item(const QString& code)
{
    for (const QString& row : subjectRows)
        if (row.startsWith(code + QLatin1Char('|')))
            return code + QStringLiteral(" - ") + row.section(QLatin1Char('|'), 1);
    return code + QStringLiteral(" - ");
}

QStringList items(const QStringList& codes)
{
    QStringList out;
    for (const QString& c : codes)
        out << item(c);
    return out;
}

QStringList lower(QStringList names)
{
    for (QString& n : names)
        n = n.toLower();
    return names;
}

// ID, IDMurid, the result columns, then m/g of every code: as a test table's columns read back.
QStringList expectedColumns(const QStringList& codes)
{
    QStringList cols{QStringLiteral("id"), QStringLiteral("idmurid")};
    cols << lower(SqlNames::resultColumns());
    for (const QString& c : codes)
        cols << QStringLiteral("m") + c << QStringLiteral("g") + c;
    return cols;
}

struct Fixture
{
    TestDatabase db;
    LoginContext context;
    RecordingMessenger messenger;
    CursorControl cursor;
    RecordingProgressFactory progress;
    ScriptedPickers pickers;
    ScriptedTestFileDialogs dialogs;
    std::unique_ptr<AppServices> services;
    std::unique_ptr<TestFileActions> actions;

    bool setUp()
    {
        if (!db.createInstalled())
            return false;
        for (const QString& row : subjectRows)
            if (!SqlStatement::exec(
                    data(),
                    QStringLiteral("insert into matapelajaran$ (Kod, MataPelajaran) values (?, ?)"),
                    {row.section(QLatin1Char('|'), 0, 0), row.section(QLatin1Char('|'), 1)}))
                return false;
        context.loginName = QStringLiteral("admin1");
        context.accessLevel = AccessLevel::SuPeperiksaan;
        services = std::make_unique<AppServices>(
            AppServices{data(), context, messenger, cursor, progress});
        actions = std::make_unique<TestFileActions>(*services, pickers, pickers, dialogs);
        return true;
    }
    Tdata& data() { return db.data(); }
    // Forgets what the preparations showed and asked.
    void settle()
    {
        messenger.clear();
        pickers.calls.clear();
        dialogs.calls.clear();
    }

    // The new-test action answered through: name, description, exam level, subjects.
    bool create(const QString& name, const QStringList& codes, int level = 1,
                const QString& description = QStringLiteral("UJIAN BULANAN"))
    {
        dialogs.nextNewTest({true, name, description});
        pickers.nextExamLevel(level);
        pickers.nextList(QStringLiteral("subjects"), codes);
        return actions->createTest();
    }
    // What the gate leaves behind after the test picker.
    void choose(const QString& test, int level = 1)
    {
        context.currentTest = test;
        context.examLevel = examLevelFromNumber(level);
    }

    QStringList columns(const QString& test) { return lower(data().columnNames(test)); }
    QStringList tables()
    {
        QStringList t = lower(data().tables());
        t.sort();
        return t;
    }
    // Every registry row as "NAME|description|level".
    QStringList registry()
    {
        const SqlResult r = SqlStatement::select(
            data(), QStringLiteral(
                        "select NamaUjian, Keterangan, Peringkat from ujian$ order by NamaUjian"));
        QStringList out;
        for (int i = 0; i < r.rows.rowCount(); ++i)
            out << r.rows.text(i, QStringLiteral("NamaUjian")) + QLatin1Char('|') +
                       r.rows.text(i, QStringLiteral("Keterangan")) + QLatin1Char('|') +
                       r.rows.text(i, QStringLiteral("Peringkat"));
        return out;
    }
    // Index names on a test table, lower case.
    QStringList indexesOf(const QString& test)
    {
        const SqlResult r =
            TestDatabase::isPostgres()
                ? SqlStatement::select(
                      data(),
                      QStringLiteral("select indexname as n from pg_indexes where tablename = ?"),
                      {test.toLower()})
                : SqlStatement::select(data(),
                                       QStringLiteral("select name as n from sqlite_master where "
                                                      "type = 'index' and lower(tbl_name) = ?"),
                                       {test.toLower()});
        QStringList out;
        for (int i = 0; i < r.rows.rowCount(); ++i)
            out << r.rows.text(i, QStringLiteral("n")).toLower();
        return out;
    }
    bool exec(const QString& sql)
    {
        const SqlResult r = SqlStatement::exec(data(), sql);
        if (!r)
            qWarning() << sql << r.error;
        return r.ok;
    }
};

#define FIXTURE(f)                                                                                 \
    Fixture f;                                                                                     \
    QVERIFY2(f.setUp(), qPrintable(f.db.error()))

#define COMPARE_MESSAGES(f, ...)                                                                   \
    QVERIFY2(f.messenger.entries() == (QList<Entry>{__VA_ARGS__}),                                 \
             qPrintable(f.messenger.describe()))

// Another workstation: a connection of its own to the fixture's database, on a thread of its
// own. It connects at once and runs its routine when start() is called.
class Workstation
{
public:
    using Routine = std::function<bool(Tdata&, RecordingMessenger&)>;

    Workstation(const Config& config, Routine routine)
        : m_thread([this, config, routine = std::move(routine)] {
              Tdata data;
              data.configure(config);
              m_opened = !data.open().has_value();
              m_ready.count_down();
              m_go.wait();
              if (m_opened)
                  m_result = routine(data, m_messenger);
              m_done = true;
          })
    {
        m_ready.wait();
    }
    ~Workstation() { result(); }

    bool opened() const { return m_opened; }
    void start()
    {
        if (!m_started.exchange(true))
            m_go.count_down();
    }
    bool done() const { return m_done; }
    // True when the routine has not ended half a second after it was started.
    bool stillWaiting()
    {
        start();
        QThread::msleep(500);
        return !m_done;
    }
    // Waits for the routine to end; what it returned. Its messages may be read afterwards.
    bool result()
    {
        start();
        if (m_thread.joinable())
            m_thread.join();
        return m_result;
    }
    const RecordingMessenger& messenger() const { return m_messenger; }

private:
    std::latch m_ready{1};
    std::latch m_go{1};
    std::atomic<bool> m_started{false};
    std::atomic<bool> m_done{false};
    bool m_opened = false;
    bool m_result = false;
    RecordingMessenger m_messenger;
    std::thread m_thread; // last: everything above exists before it runs
};

QStringList definitionsWith(const QStringList& codes)
{
    return TestTableDdl::resultColumnDefinitions() + TestTableDdl::subjectColumnDefinitions(codes);
}

// A test table as an earlier version made it: no schema, PostgreSQL's own key name
// (<name>_pkey) and the index IDMuridIdx_<name>; registered like any other.
bool createAsEarlierVersion(Fixture& f, const QString& name, const QStringList& codes)
{
    const SqlDialect& dialect = f.data().dialect();
    QStringList columns{QStringLiteral("ID ") + dialect.autoIncKey(),
                        QStringLiteral("IDMurid integer")};
    for (const QString& d : definitionsWith(codes))
        columns << ColumnDefinition::parse(d)->toSql(dialect);
    return f.exec(QStringLiteral("CREATE TABLE ") + dialect.objectName(name) +
                  QStringLiteral(" (") + columns.join(QLatin1Char(',')) + QLatin1Char(')')) &&
           f.exec(QStringLiteral("create index ") +
                  dialect.objectName(QStringLiteral("IDMuridIdx_") + name.toLower()) +
                  QStringLiteral(" on ") + dialect.objectName(name) +
                  QStringLiteral(" (IDMurid)")) &&
           SqlStatement::exec(
               f.data(),
               QStringLiteral(
                   "insert into ujian$ (NamaUjian, Keterangan, Peringkat) values (?, ?, 1)"),
               {name.toUpper(), QStringLiteral("UJIAN LAMA")});
}

} // namespace

class TestTestFiles : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void createdColumns_data();
    void createdColumns();
    void registeredUpperCaseTableAsTyped();
    void registeredNameRefused();
    void leftOverTableDropped();
    void failedStepsReported();
    void hostileNamesNeverReachTheDatabase_data();
    void hostileNamesNeverReachTheDatabase();
    void newTestDialogEnds_data();
    void newTestDialogEnds();
    void pickerCancelledCreatesNothing_data();
    void pickerCancelledCreatesNothing();

    void deleteTest_data();
    void deleteTest();

    void addSubjectsAppends();
    void addSubjectsRefusals_data();
    void addSubjectsRefusals();
    void subjectWindowsNeedTheRegister_data();
    void subjectWindowsNeedTheRegister();
    void everySubjectPresent();
    void subjectNoLongerListed();
    void removeSubjectKeepsOthers();
    void removeSubjectsRefusals_data();
    void removeSubjectsRefusals();
    void failedChangeLeavesTable_data();
    void failedChangeLeavesTable();
    void realExaminationRefusedAfterChoice_data();
    void realExaminationRefusedAfterChoice();

    void creationRaceRefusesTheSecond_data();
    void creationRaceRefusesTheSecond();
    void routinesWaitForEachOther_data();
    void routinesWaitForEachOther();
    void concurrentCreations();
    void failedDropKeepsTheTest();
    void namesTheEnginesKeep_data();
    void namesTheEnginesKeep();
    void earlierTestTablesKeepWorking();

    void descriptionEditorAddsNoRow();
    void descriptionEditorStores_data();
    void descriptionEditorStores();
};

void TestTestFiles::createdColumns_data()
{
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("subjects 01 and 02") << QStringList{"01", "02"};
    QTest::newRow("no subject ticked") << QStringList{};
    QTest::newRow("picker order kept") << QStringList{"05", "01"};
}

void TestTestFiles::createdColumns()
{
    QFETCH(QStringList, codes);
    FIXTURE(f);
    QVERIFY(f.create(QStringLiteral("PPT2026"), codes, 1, QStringLiteral("PERTENGAHAN TAHUN")));
    COMPARE_MESSAGES(f, RecordingMessenger::information(QStringLiteral("Berjaya membina fail")));
    QCOMPARE(f.pickers.calls, (QStringList{"level", "subjects"}));
    QCOMPARE(f.columns(QStringLiteral("PPT2026")), expectedColumns(codes));
    if (codes == QStringList{"01", "02"})
        QCOMPARE(f.columns(QStringLiteral("PPT2026")).size(), 25);
    QCOMPARE(f.registry(), QStringList{"PPT2026|PERTENGAHAN TAHUN|1"});
    QVERIFY2(f.indexesOf(QStringLiteral("PPT2026"))
                 .contains(TestTableDdl::indexName(QStringLiteral("PPT2026")).toLower()),
             qPrintable(f.indexesOf(QStringLiteral("PPT2026")).join(',')));
    QCOMPARE(f.cursor.depth(), 0);
}

void TestTestFiles::registeredUpperCaseTableAsTyped()
{
    FIXTURE(f);
    QVERIFY(f.create(QStringLiteral("Ujian_1"), {"01"}, 2, QStringLiteral("UJIAN PERTAMA")));
    QCOMPARE(f.registry(), QStringList{"UJIAN_1|UJIAN PERTAMA|2"});
    // The current test stays as typed; the table too (PostgreSQL folds the name it keeps).
    QCOMPARE(f.context.currentTest, QStringLiteral("Ujian_1"));
    QCOMPARE(f.context.currentTestDescription, QStringLiteral("UJIAN PERTAMA"));
    QCOMPARE(f.context.examLevel, std::optional(ExamLevel::RealExamination));
    const QStringList raw = f.data().tables();
    QVERIFY2(raw.contains(TestDatabase::isPostgres() ? QStringLiteral("ujian_1")
                                                     : QStringLiteral("Ujian_1")),
             qPrintable(raw.join(',')));
    // Reached by its registered name as well.
    QCOMPARE(f.columns(QStringLiteral("UJIAN_1")), expectedColumns({"01"}));
}

void TestTestFiles::registeredNameRefused()
{
    FIXTURE(f);
    QVERIFY(f.create(QStringLiteral("UJIAN1"), {"01"}));
    const QStringList before = f.tables();
    f.settle();
    QVERIFY(!f.create(QStringLiteral("ujian1"), {"01", "02"}, 1, QStringLiteral("LAIN")));
    COMPARE_MESSAGES(f, RecordingMessenger::error(QStringLiteral(
                            "Nama ujian telah wujud.\r\nSila pilih nama ujian baru.")));
    QCOMPARE(f.registry(), QStringList{"UJIAN1|UJIAN BULANAN|1"});
    QCOMPARE(f.tables(), before);
    QCOMPARE(f.columns(QStringLiteral("UJIAN1")), expectedColumns({"01"}));
}

void TestTestFiles::leftOverTableDropped()
{
    FIXTURE(f);
    // A table without its registry row, as a creation that failed after step 3 leaves it.
    const TestTableDdl sql(f.data().dialect());
    QVERIFY(f.exec(*sql.createTable(QStringLiteral("ujian9"), {"m07 char(3)", "g07 char(1)"})));
    QVERIFY(f.exec(*sql.createIndex(QStringLiteral("ujian9"))));
    QVERIFY(f.create(QStringLiteral("Ujian9"), {"01"}));
    COMPARE_MESSAGES(f, RecordingMessenger::information(QStringLiteral("Berjaya membina fail")));
    QCOMPARE(f.columns(QStringLiteral("ujian9")), expectedColumns({"01"}));
    QCOMPARE(f.registry(), QStringList{"UJIAN9|UJIAN BULANAN|1"});
}

void TestTestFiles::failedStepsReported()
{
    FIXTURE(f);
    const SqlDialect& dialect = f.data().dialect();

    // The name is taken by a view: the table cannot be created.
    QVERIFY(f.exec(QStringLiteral("create view ") + dialect.tableName(QStringLiteral("ujianv")) +
                   QStringLiteral(" as select 1 as x")));
    QVERIFY(!f.create(QStringLiteral("ujianv"), {"01"}));
    COMPARE_MESSAGES(f, RecordingMessenger::error(QStringLiteral("Gagal membina fail ujian.")));
    QVERIFY(f.registry().isEmpty());

    // The index name is taken: the table made before it goes with the failure...
    f.settle();
    QVERIFY(f.exec(QStringLiteral("create table lain (IDMurid integer)")));
    QVERIFY(f.exec(QStringLiteral("create index ") +
                   dialect.objectName(TestTableDdl::indexName(QStringLiteral("ujianx"))) +
                   QStringLiteral(" on lain (IDMurid)")));
    QVERIFY(!f.create(QStringLiteral("ujianx"), {"01"}));
    COMPARE_MESSAGES(f, RecordingMessenger::error(QStringLiteral("Gagal membina indeks.")));
    QVERIFY(f.registry().isEmpty());
    QVERIFY(!f.data().tableExists(QStringLiteral("ujianx")));
    QVERIFY(!f.data().inTransaction());

    // ...and the next creation under that name succeeds.
    QVERIFY(f.exec(QStringLiteral("drop table lain")));
    f.settle();
    QVERIFY(f.create(QStringLiteral("ujianx"), {"01", "02"}));
    COMPARE_MESSAGES(f, RecordingMessenger::information(QStringLiteral("Berjaya membina fail")));
    QCOMPARE(f.columns(QStringLiteral("ujianx")), expectedColumns({"01", "02"}));
    QCOMPARE(f.registry(), QStringList{"UJIANX|UJIAN BULANAN|1"});
}

void TestTestFiles::hostileNamesNeverReachTheDatabase_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("quote") << "ujian'1";
    QTest::newRow("double quote") << "uj\"ian";
    QTest::newRow("semicolon") << "u;drop table x";
    QTest::newRow("statement") << "x);delete from ujian$;--";
    QTest::newRow("dot") << "public.murid";
    QTest::newRow("blank") << "ujian 1";
    QTest::newRow("leading blank") << " ujian1";
    QTest::newRow("non-ASCII letter") << QString::fromUtf8("ujiän");
    QTest::newRow("16 characters") << "ABCDEFGHIJKLMNOP";
    QTest::newRow("leading digit") << "1UJIAN";
    QTest::newRow("leading underscore") << "_ujian";
    QTest::newRow("fixed table") << "murid$";
}

void TestTestFiles::hostileNamesNeverReachTheDatabase()
{
    QFETCH(QString, name);
    FIXTURE(f);
    const QStringList before = f.tables();
    const Entry refusal =
        RecordingMessenger::error(QStringLiteral("Nama fail ujian mesti bermula dengan alphabet."));

    // The action refuses it before any picker.
    QVERIFY(!f.create(name, {"01"}));
    COMPARE_MESSAGES(f, refusal);
    QVERIFY(f.pickers.calls.isEmpty());
    QCOMPARE(f.context.currentTest, name);

    // Every routine that names a table refuses it by itself as well.
    f.settle();
    TestFileStore store(f.data(), f.messenger);
    QVERIFY(!store.create(name, TestTableDdl::resultColumnDefinitions(), QString(),
                          ExamLevel::SchoolTest));
    COMPARE_MESSAGES(f, refusal);
    TestSubjects subjects(f.data(), f.messenger);
    const Result<QList<ChoiceItem>> listed = subjects.items(name);
    QVERIFY(listed.ok());
    QVERIFY(listed->isEmpty());
    f.settle();
    QVERIFY(!subjects.add(name, {"01"}));
    QVERIFY(!subjects.remove(name, {"01"}));
    COMPARE_MESSAGES(
        f, RecordingMessenger::error(QStringLiteral("Transaksi gagal.\rSila cuba sekali lagi.")),
        RecordingMessenger::error(QStringLiteral("Transaksi gagal.")));

    QCOMPARE(f.tables(), before);
    QVERIFY(f.registry().isEmpty());
    QCOMPARE(SqlStatement::select(f.data(), QStringLiteral("select count(*) from murid$")).ok,
             true);
}

void TestTestFiles::newTestDialogEnds_data()
{
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("messages");
    QTest::addColumn<QString>("currentTest");
    QTest::addColumn<QString>("description");
    QTest::newRow("Batal") << false << "UJIAN2" << QStringList{} << "LAMA"
                           << "KETERANGAN LAMA";
    QTest::newRow("OK with the name empty")
        << true << "" << QStringList{"Nama ujian mesti diisi."} << ""
        << "KETERANGAN BARU";
}

void TestTestFiles::newTestDialogEnds()
{
    QFETCH(bool, accepted);
    QFETCH(QString, name);
    QFETCH(QStringList, messages);
    QFETCH(QString, currentTest);
    QFETCH(QString, description);
    FIXTURE(f);
    f.context.currentTest = QStringLiteral("LAMA");
    f.context.currentTestDescription = QStringLiteral("KETERANGAN LAMA");
    const QStringList before = f.tables();
    f.dialogs.nextNewTest({accepted, name, QStringLiteral("KETERANGAN BARU")});
    f.pickers.nextExamLevel(1);
    f.pickers.nextList(QStringLiteral("subjects"), QStringList{"01"});
    QVERIFY(!f.actions->createTest());
    QCOMPARE(f.messenger.texts(), messages);
    QCOMPARE(f.context.currentTest, currentTest);
    QCOMPARE(f.context.currentTestDescription, description);
    QVERIFY(f.pickers.calls.isEmpty());
    QCOMPARE(f.tables(), before);
    QVERIFY(f.registry().isEmpty());
}

void TestTestFiles::pickerCancelledCreatesNothing_data()
{
    QTest::addColumn<bool>("levelChosen");
    QTest::addColumn<QStringList>("calls");
    QTest::newRow("exam level cancelled") << false << QStringList{"level"};
    QTest::newRow("subject picker cancelled") << true << QStringList{"level", "subjects"};
}

void TestTestFiles::pickerCancelledCreatesNothing()
{
    QFETCH(bool, levelChosen);
    QFETCH(QStringList, calls);
    FIXTURE(f);
    f.context.currentTest = QStringLiteral("LAMA");
    f.context.currentTestDescription = QStringLiteral("KETERANGAN LAMA");
    const QStringList before = f.tables();
    f.dialogs.nextNewTest({true, QStringLiteral("Ujian5"), QStringLiteral("UJIAN KELIMA")});
    if (levelChosen)
        f.pickers.nextExamLevel(2);
    QVERIFY(!f.actions->createTest());
    QVERIFY2(f.messenger.entries().isEmpty(), qPrintable(f.messenger.describe()));
    QCOMPARE(f.pickers.calls, calls);
    QCOMPARE(f.tables(), before);
    QVERIFY(f.registry().isEmpty());
    // The dialog's fields are current already.
    QCOMPARE(f.context.currentTest, QStringLiteral("Ujian5"));
    QCOMPARE(f.context.currentTestDescription, QStringLiteral("UJIAN KELIMA"));
}

void TestTestFiles::deleteTest_data()
{
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<bool>("dropTableFirst");
    QTest::addColumn<bool>("deleteRowFirst");
    QTest::newRow("both there") << Answer::Ok << false << false;
    QTest::newRow("answered Cancel") << Answer::Cancel << false << false;
    QTest::newRow("table already gone") << Answer::Ok << true << false;
    QTest::newRow("registry row already gone") << Answer::Ok << false << true;
}

void TestTestFiles::deleteTest()
{
    QFETCH(Answer, answer);
    QFETCH(bool, dropTableFirst);
    QFETCH(bool, deleteRowFirst);
    FIXTURE(f);
    QVERIFY(f.create(QStringLiteral("Ujian3"), {"01"}));
    QVERIFY(f.create(QStringLiteral("KEKAL"), {"02"}));
    if (dropTableFirst)
        QVERIFY(f.exec(QStringLiteral("drop table ") +
                       f.data().dialect().tableName(QStringLiteral("UJIAN3"))));
    if (deleteRowFirst)
        QVERIFY(f.exec(QStringLiteral("delete from ujian$ where NamaUjian = 'UJIAN3'")));
    const QStringList tablesBefore = f.tables();
    const QStringList registryBefore = f.registry();
    f.settle();

    // Through the action's gate, as the main window runs it.
    f.pickers.nextTest({QStringLiteral("UJIAN3"), QStringLiteral("UJIAN BULANAN"), 1});
    ActionGate gate(f.data(), f.context, f.messenger, f.pickers);
    QCOMPARE(gate.run(*ActionTable::find(QStringLiteral("acDeleteTest"))),
             ActionGate::Outcome::Pass);
    f.messenger.setNextAnswer(answer);
    QCOMPARE(f.actions->deleteTest(), answer == Answer::Ok);

    const Entry question =
        RecordingMessenger::okCancel(QStringLiteral("Anda ingin hapuskan ujian UJIAN3?"));
    if (answer != Answer::Ok) {
        COMPARE_MESSAGES(f, question);
        QCOMPARE(f.tables(), tablesBefore);
        QCOMPARE(f.registry(), registryBefore);
        return;
    }
    COMPARE_MESSAGES(f, question,
                     RecordingMessenger::information(
                         QStringLiteral("Ujian UJIAN3 telah dihapuskan daripada database.")));
    QVERIFY(!f.data().tableExists(QStringLiteral("ujian3")));
    QCOMPARE(f.registry(), QStringList{"KEKAL|UJIAN BULANAN|1"});
    QCOMPARE(f.columns(QStringLiteral("KEKAL")), expectedColumns({"02"}));
}

void TestTestFiles::addSubjectsAppends()
{
    FIXTURE(f);
    QVERIFY(f.create(QStringLiteral("UJIAN1"), {"02", "01"}));
    f.settle();
    f.choose(QStringLiteral("UJIAN1"));
    f.dialogs.nextSubjectsToAdd(QStringList{"04", "03"});
    f.messenger.setNextAnswer(Answer::Ok);
    QVERIFY(f.actions->addSubjects());
    COMPARE_MESSAGES(
        f,
        RecordingMessenger::okCancel(
            QStringLiteral("Anda pasti ingin mengubah struktur fail ujian\rdengan menambah 2 mata "
                           "pelajaran ini?")),
        RecordingMessenger::information(QStringLiteral("Berjaya mengubah struktur fail ujian.")));
    // The upper list is sorted; the check list holds the others by code.
    QCOMPARE(f.dialogs.shownListed, items({"01", "02"}));
    QCOMPARE(f.dialogs.shownCheckList, items({"03", "04", "05", "06"}));
    // Appended in list order, after every existing column.
    QCOMPARE(f.columns(QStringLiteral("UJIAN1")), expectedColumns({"02", "01", "03", "04"}));
    QCOMPARE(f.cursor.depth(), 0);
}

void TestTestFiles::addSubjectsRefusals_data()
{
    QTest::addColumn<std::optional<QStringList>>("ticked");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("window Batal") << std::optional<QStringList>() << Answer::Ok << QStringList{};
    QTest::newRow("nothing ticked")
        << std::optional<QStringList>(QStringList{}) << Answer::Ok
        << QStringList{"Sila pilih mata pelajaran untuk \rditambah dalam UJIAN1"};
    QTest::newRow("question answered Cancel")
        << std::optional<QStringList>(QStringList{"05"}) << Answer::Cancel
        << QStringList{"Anda pasti ingin mengubah struktur fail ujian\rdengan menambah 1 mata "
                       "pelajaran ini?"};
}

void TestTestFiles::addSubjectsRefusals()
{
    QFETCH(std::optional<QStringList>, ticked);
    QFETCH(Answer, answer);
    QFETCH(QStringList, messages);
    FIXTURE(f);
    QVERIFY(f.create(QStringLiteral("UJIAN1"), {"01", "02"}));
    f.settle();
    f.choose(QStringLiteral("UJIAN1"));
    f.dialogs.nextSubjectsToAdd(ticked);
    f.messenger.setNextAnswer(answer);
    QVERIFY(!f.actions->addSubjects());
    QCOMPARE(f.messenger.texts(), messages);
    QCOMPARE(f.columns(QStringLiteral("UJIAN1")), expectedColumns({"01", "02"}));
}

void TestTestFiles::subjectWindowsNeedTheRegister_data()
{
    QTest::addColumn<bool>("adding");
    QTest::newRow("add subjects") << true;
    QTest::newRow("remove subjects") << false;
}

void TestTestFiles::subjectWindowsNeedTheRegister()
{
    QFETCH(bool, adding);
    FIXTURE(f);
    QVERIFY(f.create(QStringLiteral("UJIAN1"), {"01", "02"}));
    f.settle();
    f.choose(QStringLiteral("UJIAN1"));
    // The subject register cannot be read: the window is not shown with nameless subjects.
    QVERIFY(f.exec(QStringLiteral("alter table matapelajaran$ rename to matapelajaran_lama")));
    if (adding)
        f.dialogs.nextSubjectsToAdd(QStringList{"03"});
    else
        f.dialogs.nextSubjectsToRemove(QStringList{"01"});
    f.messenger.setNextAnswer(Answer::Ok);
    QVERIFY(!(adding ? f.actions->addSubjects() : f.actions->removeSubjects()));
    COMPARE_MESSAGES(
        f, RecordingMessenger::error(QStringLiteral("Gagal membaca senarai mata pelajaran.")));
    QVERIFY(f.dialogs.shownListed.isEmpty());
    QVERIFY(f.dialogs.shownCheckList.isEmpty());
    QCOMPARE(f.columns(QStringLiteral("UJIAN1")), expectedColumns({"01", "02"}));
}

void TestTestFiles::everySubjectPresent()
{
    FIXTURE(f);
    QVERIFY(f.create(QStringLiteral("PENUH"), {"01", "02", "03", "04", "05", "06"}));
    f.settle();
    f.choose(QStringLiteral("PENUH"));
    f.dialogs.nextSubjectsToAdd(QStringList{});
    QVERIFY(!f.actions->addSubjects());
    // Said when the window opens; its OK on the empty check list then does nothing.
    COMPARE_MESSAGES(
        f, RecordingMessenger::error(QStringLiteral(
               "Tiada mata pelajaran yang boleh dipilih\runtuk ditambah dalam fail ujian PENUH")));
    QCOMPARE(f.dialogs.calls, QStringList{"addSubjects"});
    QVERIFY(f.dialogs.shownCheckList.isEmpty());
    QCOMPARE(f.columns(QStringLiteral("PENUH")),
             expectedColumns({"01", "02", "03", "04", "05", "06"}));
}

void TestTestFiles::subjectNoLongerListed()
{
    FIXTURE(f);
    QVERIFY(f.create(QStringLiteral("UJIAN1"), {"01", "06"}));
    QVERIFY(f.exec(QStringLiteral("delete from matapelajaran$ where Kod = '06'")));
    TestSubjects subjects(f.data(), f.messenger);
    QStringList codes;
    // Still listed, with no name; and never offered for adding.
    const Result<QList<ChoiceItem>> listed = subjects.items(QStringLiteral("UJIAN1"), &codes);
    QVERIFY(listed.ok());
    QCOMPARE(choiceTexts(*listed), (QStringList{item("01"), QStringLiteral("06 - ")}));
    QCOMPARE(codes, (QStringList{"01", "06"}));
    QCOMPARE(choiceTexts(subjects.addableItems(codes)), items({"02", "03", "04", "05"}));
    QCOMPARE(choiceCodes(subjects.addableItems(codes)), (QStringList{"02", "03", "04", "05"}));
    QCOMPARE(choiceTexts(subjects.addableItems({})), items({"01", "02", "03", "04", "05"}));
    // It can still be removed.
    f.choose(QStringLiteral("UJIAN1"));
    f.dialogs.nextSubjectsToRemove(QStringList{"06"});
    f.settle();
    f.messenger.setNextAnswer(Answer::Ok);
    QVERIFY(f.actions->removeSubjects());
    QCOMPARE(f.dialogs.shownCheckList, (QStringList{item("01"), QStringLiteral("06 - ")}));
    QCOMPARE(f.columns(QStringLiteral("UJIAN1")), expectedColumns({"01"}));
}

void TestTestFiles::removeSubjectKeepsOthers()
{
    FIXTURE(f);
    QVERIFY(f.create(QStringLiteral("UJIAN1"), {"03", "01", "02"}));
    f.settle();
    f.choose(QStringLiteral("UJIAN1"));
    f.dialogs.nextSubjectsToRemove(QStringList{"02"});
    f.messenger.setNextAnswer(Answer::Ok);
    QVERIFY(f.actions->removeSubjects());
    COMPARE_MESSAGES(
        f,
        RecordingMessenger::okCancel(QStringLiteral(
            "1 mata pelajaran akan dihapuskan daripada fail\rujian UJIAN1. Adakah anda pasti?")),
        RecordingMessenger::information(QStringLiteral("Berjaya mengubah struktur fail ujian.")));
    QCOMPARE(f.dialogs.shownCheckList, items({"01", "02", "03"}));
    QCOMPARE(f.columns(QStringLiteral("UJIAN1")), expectedColumns({"03", "01"}));
}

void TestTestFiles::removeSubjectsRefusals_data()
{
    QTest::addColumn<std::optional<QStringList>>("ticked");
    QTest::addColumn<Answer>("answer");
    QTest::addColumn<QStringList>("messages");
    QTest::newRow("window Batal") << std::optional<QStringList>() << Answer::Ok << QStringList{};
    QTest::newRow("nothing ticked")
        << std::optional<QStringList>(QStringList{}) << Answer::Ok
        << QStringList{"Sila pilih mata pelajaran untuk\rdihapuskan daripada UJIAN1"};
    QTest::newRow("question answered Cancel")
        << std::optional<QStringList>(QStringList{"01", "02"}) << Answer::Cancel
        << QStringList{
               "2 mata pelajaran akan dihapuskan daripada fail\rujian UJIAN1. Adakah anda pasti?"};
}

void TestTestFiles::removeSubjectsRefusals()
{
    QFETCH(std::optional<QStringList>, ticked);
    QFETCH(Answer, answer);
    QFETCH(QStringList, messages);
    FIXTURE(f);
    QVERIFY(f.create(QStringLiteral("UJIAN1"), {"01", "02"}));
    f.settle();
    f.choose(QStringLiteral("UJIAN1"));
    f.dialogs.nextSubjectsToRemove(ticked);
    f.messenger.setNextAnswer(answer);
    QVERIFY(!f.actions->removeSubjects());
    QCOMPARE(f.messenger.texts(), messages);
    QCOMPARE(f.columns(QStringLiteral("UJIAN1")), expectedColumns({"01", "02"}));
}

void TestTestFiles::failedChangeLeavesTable_data()
{
    QTest::addColumn<bool>("adding");
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QString>("message");
    // The first subject's columns are changed before the second fails.
    QTest::newRow("adding a subject the test has")
        << true << QStringList{"03", "01"} << "Transaksi gagal.\rSila cuba sekali lagi.";
    QTest::newRow("removing a subject the test lacks")
        << false << QStringList{"01", "05"} << "Transaksi gagal.";
}

void TestTestFiles::failedChangeLeavesTable()
{
    QFETCH(bool, adding);
    QFETCH(QStringList, codes);
    QFETCH(QString, message);
    FIXTURE(f);
    QVERIFY(f.create(QStringLiteral("UJIAN1"), {"01", "02"}));
    QVERIFY(f.exec(QStringLiteral("insert into ") +
                   f.data().dialect().tableName(QStringLiteral("UJIAN1")) +
                   QStringLiteral(" (IDMurid, m01, g01) values (7, '80', 'A')")));
    f.settle();
    TestSubjects subjects(f.data(), f.messenger);
    QVERIFY(!(adding ? subjects.add(QStringLiteral("UJIAN1"), codes)
                     : subjects.remove(QStringLiteral("UJIAN1"), codes)));
    COMPARE_MESSAGES(f, RecordingMessenger::error(message));
    QVERIFY(!f.data().inTransaction());
    QCOMPARE(f.columns(QStringLiteral("UJIAN1")), expectedColumns({"01", "02"}));
    const SqlResult r =
        SqlStatement::select(f.data(), QStringLiteral("select IDMurid, m01, g01 from ") +
                                           f.data().dialect().tableName(QStringLiteral("UJIAN1")));
    QCOMPARE(r.rows.rowCount(), 1);
    QCOMPARE(r.rows.text(0, QStringLiteral("m01")), QStringLiteral("80"));
    // The connection is still usable for the next change.
    QVERIFY(subjects.add(QStringLiteral("UJIAN1"), {"03"}));
    QCOMPARE(f.columns(QStringLiteral("UJIAN1")), expectedColumns({"01", "02", "03"}));
}

void TestTestFiles::realExaminationRefusedAfterChoice_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("add subjects") << "acAddSubjects";
    QTest::newRow("remove subjects") << "acDeleteSubjects";
}

void TestTestFiles::realExaminationRefusedAfterChoice()
{
    QFETCH(QString, action);
    FIXTURE(f);
    QVERIFY(f.create(QStringLiteral("UPSR2026"), {"01", "02"}, 2));
    QVERIFY(f.create(QStringLiteral("PPT2026"), {"01", "02"}, 1));
    f.settle();
    ActionGate gate(f.data(), f.context, f.messenger, f.pickers);
    const ActionSpec& actionRow = *ActionTable::find(action);

    f.pickers.nextTest({QStringLiteral("UPSR2026"), QString(), 2});
    QCOMPARE(gate.run(actionRow), ActionGate::Outcome::Refused);
    COMPARE_MESSAGES(f, RecordingMessenger::error(QStringLiteral(
                            "Tidak dibenarkan mengubah\rstruktur fail peperiksaan sebenar")));
    QCOMPARE(f.pickers.calls, QStringList{"test"});

    // A school test passes on to the action's window.
    f.settle();
    f.pickers.nextTest({QStringLiteral("PPT2026"), QString(), 1});
    QCOMPARE(gate.run(actionRow), ActionGate::Outcome::Pass);
    QVERIFY(f.messenger.entries().isEmpty());
    QVERIFY(!(action == QLatin1String("acAddSubjects") ? f.actions->addSubjects()
                                                       : f.actions->removeSubjects()));
    QCOMPARE(f.dialogs.calls.size(), 1);
    QCOMPARE(f.columns(QStringLiteral("UPSR2026")), expectedColumns({"01", "02"}));
}

void TestTestFiles::creationRaceRefusesTheSecond_data()
{
    QTest::addColumn<QString>("secondName");
    QTest::newRow("the same name") << "UJIAN1";
    QTest::newRow("the same name in lower case") << "ujian1";
}

void TestTestFiles::creationRaceRefusesTheSecond()
{
    QFETCH(QString, secondName);
    FIXTURE(f);
    // The second workstation creates the same test while the first is between making the
    // table and registering it.
    Workstation other(f.db.config(), [secondName](Tdata& data, RecordingMessenger& messenger) {
        return TestFileStore(data, messenger)
            .create(secondName, definitionsWith({"03"}), QStringLiteral("LAIN"),
                    ExamLevel::RealExamination);
    });
    QVERIFY(other.opened());
    bool waited = false;
    TestFileStore store(f.data(), f.messenger);
    store.setCreationPause([&] { waited = other.stillWaiting(); });
    QVERIFY(store.create(QStringLiteral("UJIAN1"), definitionsWith({"01", "02"}),
                         QStringLiteral("UJIAN BULANAN"), ExamLevel::SchoolTest));
    QVERIFY(waited);
    QVERIFY(!other.result());
    QVERIFY2(other.messenger().entries() ==
                 QList<Entry>{RecordingMessenger::error(
                     QStringLiteral("Nama ujian telah wujud.\r\nSila pilih nama ujian baru."))},
             qPrintable(other.messenger().describe()));
    QVERIFY(f.messenger.entries().isEmpty());
    // The first one's test, whole.
    QCOMPARE(f.registry(), QStringList{"UJIAN1|UJIAN BULANAN|1"});
    QCOMPARE(f.columns(QStringLiteral("UJIAN1")), expectedColumns({"01", "02"}));
    QVERIFY(f.indexesOf(QStringLiteral("UJIAN1"))
                .contains(TestTableDdl::indexName(QStringLiteral("UJIAN1")).toLower()));
}

void TestTestFiles::routinesWaitForEachOther_data()
{
    QTest::addColumn<QString>("routine");
    QTest::addColumn<QStringList>("registry");
    QTest::addColumn<QStringList>("codes"); // UJIAN1's subjects afterwards
    QTest::newRow("delete test") << "delete" << QStringList{} << QStringList{};
    QTest::newRow("add subjects") << "add" << QStringList{"UJIAN1|UJIAN BULANAN|1"}
                                  << QStringList{"01", "02", "03"};
    QTest::newRow("remove subjects")
        << "remove" << QStringList{"UJIAN1|UJIAN BULANAN|1"} << QStringList{"01"};
    QTest::newRow("create test") << "create"
                                 << QStringList{"UJIAN1|UJIAN BULANAN|1", "UJIAN2|KEDUA|1"}
                                 << QStringList{"01", "02"};
}

void TestTestFiles::routinesWaitForEachOther()
{
    QFETCH(QString, routine);
    QFETCH(QStringList, registry);
    QFETCH(QStringList, codes);
    FIXTURE(f);
    QVERIFY(f.create(QStringLiteral("UJIAN1"), {"01", "02"}));
    Workstation other(f.db.config(), [routine](Tdata& data, RecordingMessenger& messenger) {
        const QString test = QStringLiteral("UJIAN1");
        if (routine == QLatin1String("delete")) {
            messenger.setNextAnswer(Answer::Ok);
            return TestFileStore(data, messenger).remove(test);
        }
        if (routine == QLatin1String("add"))
            return TestSubjects(data, messenger).add(test, {"03"});
        if (routine == QLatin1String("remove"))
            return TestSubjects(data, messenger).remove(test, {"02"});
        return TestFileStore(data, messenger)
            .create(QStringLiteral("UJIAN2"), definitionsWith({"04"}), QStringLiteral("KEDUA"),
                    ExamLevel::SchoolTest);
    });
    QVERIFY(other.opened());

    // This workstation is inside a test-file routine: the other one waits until it ends.
    {
        TestFileTransaction held(f.data());
        QVERIFY(held.begin());
        QVERIFY(other.stillWaiting());
        QCOMPARE(f.registry(), QStringList{"UJIAN1|UJIAN BULANAN|1"});
        QVERIFY(held.commit());
    }
    QVERIFY2(other.result(), qPrintable(other.messenger().describe()));
    QCOMPARE(f.registry(), registry);
    QCOMPARE(f.columns(QStringLiteral("UJIAN1")),
             registry.isEmpty() ? QStringList{} : expectedColumns(codes));
}

void TestTestFiles::concurrentCreations()
{
    FIXTURE(f);
    // Two workstations create the same test at the same moment, again and again: one of them
    // makes it whole, the other is told the name is taken.
    for (int round = 1; round <= 10; ++round) {
        const QString name = QStringLiteral("UJIAN") + QString::number(round);
        auto creating = [name](const QStringList& codes, const QString& description) {
            return [=](Tdata& data, RecordingMessenger& messenger) {
                return TestFileStore(data, messenger)
                    .create(name, definitionsWith(codes), description, ExamLevel::SchoolTest);
            };
        };
        Workstation first(f.db.config(), creating({"01", "02"}, QStringLiteral("PERTAMA")));
        Workstation second(f.db.config(), creating({"03"}, QStringLiteral("KEDUA")));
        QVERIFY(first.opened() && second.opened());
        first.start();
        second.start();
        const bool firstWon = first.result();
        const bool secondWon = second.result();
        QVERIFY2(firstWon != secondWon,
                 qPrintable(QStringLiteral("round %1: %2 | %3")
                                .arg(round)
                                .arg(first.messenger().describe(), second.messenger().describe())));
        const Workstation& loser = firstWon ? second : first;
        QVERIFY2(loser.messenger().texts() ==
                     QStringList{"Nama ujian telah wujud.\r\nSila pilih nama ujian baru."},
                 qPrintable(loser.messenger().describe()));
        const SqlResult row = SqlStatement::select(
            f.data(), QStringLiteral("select Keterangan from ujian$ where NamaUjian = ?"), {name});
        QCOMPARE(row.rows.rowCount(), 1);
        QCOMPARE(row.rows.text(0, QStringLiteral("Keterangan")),
                 firstWon ? QStringLiteral("PERTAMA") : QStringLiteral("KEDUA"));
        QCOMPARE(f.columns(name),
                 firstWon ? expectedColumns({"01", "02"}) : expectedColumns({"03"}));
    }
}

void TestTestFiles::failedDropKeepsTheTest()
{
    FIXTURE(f);
    QVERIFY(f.create(QStringLiteral("UJIAN3"), {"01"}));
    // Another workstation reads the test table in a transaction of its own: its lock keeps
    // the table from being dropped. This one waits a moment for it, not the usual minute.
    Tdata other;
    other.configure(f.db.config());
    QVERIFY(!other.open());
    const QString table = other.dialect().tableName(QStringLiteral("UJIAN3"));
    QVERIFY(SqlStatement::exec(other, QStringLiteral("begin")));
    QVERIFY(SqlStatement::select(other, QStringLiteral("select count(*) from ") + table));
    QVERIFY(f.exec(TestDatabase::isPostgres() ? QStringLiteral("set lock_timeout = 300")
                                              : QStringLiteral("pragma busy_timeout = 300")));
    f.settle();
    f.choose(QStringLiteral("UJIAN3"));
    f.messenger.setNextAnswer(Answer::Ok);
    QVERIFY(!f.actions->deleteTest());
    const Entry question =
        RecordingMessenger::okCancel(QStringLiteral("Anda ingin hapuskan ujian UJIAN3?"));
    COMPARE_MESSAGES(f, question,
                     RecordingMessenger::error(QStringLiteral(
                         "Gagal menghapuskan ujian UJIAN3 daripada database.\rTiada perubahan "
                         "dibuat.")));
    QVERIFY(!f.data().inTransaction());
    QVERIFY(SqlStatement::exec(other, QStringLiteral("rollback")));
    other.close();
    // The test is whole: its registry row and its table.
    QCOMPARE(f.registry(), QStringList{"UJIAN3|UJIAN BULANAN|1"});
    QCOMPARE(f.columns(QStringLiteral("UJIAN3")), expectedColumns({"01"}));

    // Once the other workstation is done, it can be deleted.
    f.settle();
    f.messenger.setNextAnswer(Answer::Ok);
    QVERIFY(f.actions->deleteTest());
    COMPARE_MESSAGES(f, question,
                     RecordingMessenger::information(
                         QStringLiteral("Ujian UJIAN3 telah dihapuskan daripada database.")));
    QVERIFY(f.registry().isEmpty());
    QVERIFY(!f.data().tableExists(QStringLiteral("UJIAN3")));
}

void TestTestFiles::namesTheEnginesKeep_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("beside");  // a test there first: "old" of an earlier version, "new"
    QTest::addColumn<QString>("refused"); // "both", "postgres" or "none"
    QTest::addColumn<bool>("beforePickers");
    QTest::newRow("index of an earlier version's test") << "IDMuridIdx_b"
                                                        << "old"
                                                        << "both" << false;
    QTest::newRow("IDMuridIdx_b beside a test b of now") << "IDMuridIdx_b"
                                                         << "new"
                                                         << "none" << false;
    QTest::newRow("KodIdx") << "KodIdx"
                            << ""
                            << "both" << true;
    QTest::newRow("kodidx") << "kodidx"
                            << ""
                            << "both" << true;
    QTest::newRow("MuridKelasIdx") << "MuridKelasIdx"
                                   << ""
                                   << "both" << true;
    QTest::newRow("sqlite_master") << "sqlite_master"
                                   << ""
                                   << "both" << true;
    QTest::newRow("SQLITE_UJIAN") << "SQLITE_UJIAN"
                                  << ""
                                  << "both" << true;
    QTest::newRow("pg_class") << "pg_class"
                              << ""
                              << "both" << true;
    QTest::newRow("Pg_Ujian") << "Pg_Ujian"
                              << ""
                              << "both" << true;
    // PostgreSQL names the key of a table <table>_pkey; SQLite makes no such index.
    QTest::newRow("key of an earlier version's test") << "ppt2026_pkey"
                                                      << "old"
                                                      << "postgres" << false;
    QTest::newRow("ppt2026_pkey beside a test ppt2026 of now") << "ppt2026_pkey"
                                                               << "new"
                                                               << "none" << false;
    // The sequence of PostgreSQL's auto-numbered ID column.
    QTest::newRow("sequence of a test's ID") << "ppt2026_id_seq"
                                             << "new"
                                             << "postgres" << false;
    QTest::newRow("ujian_pkey with nothing beside") << "ujian_pkey"
                                                    << ""
                                                    << "none" << false;
}

void TestTestFiles::namesTheEnginesKeep()
{
    QFETCH(QString, name);
    QFETCH(QString, beside);
    QFETCH(QString, refused);
    QFETCH(bool, beforePickers);
    FIXTURE(f);
    const QString first = name.startsWith(QLatin1String("IDMuridIdx_")) ? QStringLiteral("b")
                                                                        : QStringLiteral("ppt2026");
    if (beside == QLatin1String("old"))
        QVERIFY(createAsEarlierVersion(f, first, {"01"}));
    else if (beside == QLatin1String("new"))
        QVERIFY(f.create(first, {"01"}));
    const QStringList tables = f.tables();
    const QStringList registry = f.registry();
    f.settle();

    const bool refusedHere = refused == QLatin1String("both") ||
                             (refused == QLatin1String("postgres") && TestDatabase::isPostgres());
    QCOMPARE(f.create(name, {"02"}), !refusedHere);
    if (refusedHere) {
        COMPARE_MESSAGES(f, RecordingMessenger::error(
                                QStringLiteral("Nama fail ujian mesti bermula dengan alphabet.")));
        QCOMPARE(f.pickers.calls,
                 (beforePickers ? QStringList{} : QStringList{"level", "subjects"}));
        QCOMPARE(f.tables(), tables);
        QCOMPARE(f.registry(), registry);
        QVERIFY(!f.data().inTransaction());
    } else {
        COMPARE_MESSAGES(f,
                         RecordingMessenger::information(QStringLiteral("Berjaya membina fail")));
        QCOMPARE(f.columns(name), expectedColumns({"02"}));
        QCOMPARE(f.registry().size(), registry.size() + 1);
    }
    // The test beside keeps its table.
    if (!beside.isEmpty())
        QCOMPARE(f.columns(first), expectedColumns({"01"}));
}

void TestTestFiles::earlierTestTablesKeepWorking()
{
    FIXTURE(f);
    QVERIFY(createAsEarlierVersion(f, QStringLiteral("Lama"), {"01", "02"}));
    f.choose(QStringLiteral("LAMA"));
    TestSubjects subjects(f.data(), f.messenger);
    QVERIFY(subjects.add(QStringLiteral("LAMA"), {"03"}));
    QVERIFY(subjects.remove(QStringLiteral("LAMA"), {"01"}));
    QCOMPARE(f.columns(QStringLiteral("LAMA")), expectedColumns({"02", "03"}));
    QVERIFY(f.indexesOf(QStringLiteral("lama")).contains(QStringLiteral("idmurididx_lama")));

    // Deleting it takes its index along, so its old name is free for a test again.
    f.settle();
    f.messenger.setNextAnswer(Answer::Ok);
    QVERIFY(f.actions->deleteTest());
    QVERIFY(f.registry().isEmpty());
    QVERIFY(f.indexesOf(QStringLiteral("lama")).isEmpty());
    f.settle();
    QVERIFY(f.create(QStringLiteral("IDMuridIdx_lama"), {"01"}));
    QCOMPARE(f.columns(QStringLiteral("IDMuridIdx_lama")), expectedColumns({"01"}));
}

void TestTestFiles::descriptionEditorAddsNoRow()
{
    FIXTURE(f);
    TestDescriptionTable empty(f.data(), f.messenger);
    QVERIFY(empty.open());
    // On an empty registry typing would start a new row: refused without a word.
    QVERIFY(!empty.insert());
    QVERIFY(!empty.setValue(QStringLiteral("Keterangan"), QStringLiteral("X")));
    QCOMPARE(empty.state(), RecordTable::State::Browse);
    empty.close();

    QVERIFY(f.create(QStringLiteral("UJIAN_B"), {"01"}));
    QVERIFY(f.create(QStringLiteral("UJIAN_A"), {"01"}));
    f.settle();
    TestDescriptionTable table(f.data(), f.messenger);
    QVERIFY(table.open());
    QCOMPARE(table.rowCount(), 2);
    QCOMPARE(table.text(QStringLiteral("NamaUjian")), QStringLiteral("UJIAN_A")); // by name
    QVERIFY(table.last());
    QVERIFY(!table.insert());
    QVERIFY(!table.next());
    QVERIFY(!table.setValue(QStringLiteral("NamaUjian"), QStringLiteral("LAIN")));
    QCOMPARE(table.state(), RecordTable::State::Browse);
    QCOMPARE(table.rowCount(), 2);
    QVERIFY(f.messenger.entries().isEmpty());
    QCOMPARE(f.registry().size(), 2);
}

void TestTestFiles::descriptionEditorStores_data()
{
    QTest::addColumn<bool>("moveAfter");
    QTest::addColumn<bool>("pressOk");
    QTest::addColumn<QString>("stored");
    QTest::newRow("moving to another row") << true << false << "BARU";
    QTest::newRow("OK") << false << true << "BARU";
    QTest::newRow("closed without OK") << false << false << "LAMA";
}

void TestTestFiles::descriptionEditorStores()
{
    QFETCH(bool, moveAfter);
    QFETCH(bool, pressOk);
    QFETCH(QString, stored);
    FIXTURE(f);
    QVERIFY(f.create(QStringLiteral("UJIAN_A"), {"01"}, 1, QStringLiteral("LAMA")));
    QVERIFY(f.create(QStringLiteral("UJIAN_B"), {"01"}, 1, QStringLiteral("KEDUA")));
    f.settle();
    f.context.currentTest = QStringLiteral("UJIAN_A");
    f.context.currentTestDescription = QStringLiteral("LAMA");
    f.dialogs.nextDescriptions(
        [moveAfter](TestDescriptionTable& t) {
            QVERIFY(t.setValue(QStringLiteral("Keterangan"), QStringLiteral("BARU")));
            if (moveAfter)
                QVERIFY(t.next());
        },
        pressOk);
    f.actions->changeDescription();
    QCOMPARE(f.dialogs.calls, QStringList{"descriptions"});
    QCOMPARE(f.registry(), (QStringList{"UJIAN_A|" + stored + "|1", "UJIAN_B|KEDUA|1"}));
    QVERIFY(f.messenger.entries().isEmpty());
    // The login context learns of it only through the test picker.
    QCOMPARE(f.context.currentTestDescription, QStringLiteral("LAMA"));
}

QTEST_GUILESS_MAIN(TestTestFiles)
#include "tst_testfiles.moc"
