// The four subject analyses: the grade counts per subject with the pupils who passed all and
// the grade averages GPMP and GPS, the mean marks, one subject's counts per class, and the
// best pupils of a subject; the tables built from the real queries, the flows with their
// pickers, number prompt and messages, the templates as printed, the gate's refusals, and
// markora-cli's report command for them (one file per subject for the repeated two).
//
// The school: 1A (AMINAH, BADRUL, CHONG, HANI and a long Tamil name) and 1B (DEVI, ELI,
// FARID, GOPAL, a long Chinese name and KOSONG, who has no mark at all) in the school test
// UJIAN1 with subjects 01, 02 (counted) and 03 (not counted, sat by nobody); 2A (FAIZ).
// SEBENAR1 is a real examination with grades R and T; UJIAN2 and SEBENAR2 are not processed;
// TANPAMP has no subject.
#include "core/ActionGate.h"
#include "core/ActionTable.h"
#include "core/AppPaths.h"
#include "core/AppServices.h"
#include "core/CursorControl.h"
#include "core/LoginContext.h"
#include "core/Progress.h"
#include "core/SqlNames.h"
#include "core/SqlStatement.h"
#include "core/Tdata.h"
#include "data/ReportQueries.h"
#include "prints/GradeAverages.h"
#include "prints/ReportRunner.h"
#include "prints/StudentResultLists.h"
#include "prints/SubjectAnalyses.h"
#include "prints/SubjectAnalysisData.h"
#include "reports/ReportEngine.h"
#include "support/CliProcess.h"
#include "support/ExamLevels.h"
#include "support/RecordingMessenger.h"
#include "support/ScriptedPickers.h"
#include "support/ScriptedReportDialogs.h"
#include "support/TestDatabase.h"
#include "testfiles/TestFileStore.h"
#include "testfiles/TestTableDdl.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace markora;
using markora::reports::PreparedItem;
using markora::reports::PreparedReport;
using markora::reports::ReportEngine;
using markora::test::CliRun;
using markora::test::RecordingMessenger;
using markora::test::runCli;
using markora::test::ScriptedPickers;
using markora::test::ScriptedReportDialogs;
using markora::test::TestDatabase;
using Entries = QList<RecordingMessenger::Entry>;
using OptionalText = std::optional<QString>;
using OptionalList = std::optional<QStringList>;
using Counts = QList<QVariantList>;

// QTest::addColumn and QFETCH carry test values through QVariant, so these alias types are
// registered as metatypes before a _data function uses them. Counts needs no line of its own: a
// QList of QVariantList is a list of a built-in metatype, which Qt registers by itself.
Q_DECLARE_METATYPE(Entries)
Q_DECLARE_METATYPE(OptionalText)
Q_DECLARE_METATYPE(OptionalList)

namespace {

// The 12 characters repeated 7 times make 84, cut to 80. The result is the same on each call, so
// the name can serve as the key into m_ids and as an expected value in the reports.
QString chineseName()
{
    return QStringLiteral("陈伟明林美玲黄志强张丽华").repeated(7).left(80);
}
// The two words with their blanks take 14 UTF-16 units, many of them combining vowel signs; 6
// repeats make 84, cut to 80. The trim ensures that the cut cannot leave a blank at the end of the
// name.
QString tamilName()
{
    return QStringLiteral("கவிதா முருகன் ").repeated(6).left(80).trimmed();
}
// 30 characters, the longest a subject's name may be.
QString longSubject()
{
    return QStringLiteral("BAHASA INGGERIS KOMUNIKASI ASA");
}

// The gate test compares whole messages, so the carriage return and line feed in the middle are
// part of what is expected.
const QString kGuard = QStringLiteral("Keputusan ujian tersebut belum diproses.\r\nSila laksanakan "
                                      "Proses Keputusan terlebih dahulu.");

// The laid-out rows of a prepared report: the texts of each row, left to right.
QList<QStringList> rowsOf(const PreparedReport& report)
{
    // The layout is turned back into a table: text items of a page are sorted by position and then
    // split wherever the top edge changes. A column index in the tests is therefore the place of a
    // text within its row, not a distance on the paper.
    QList<QStringList> rows;
    for (const auto& page : report.pages) {
        // Pointers into page.items avoid copying the items; they stay valid because the report is
        // a const reference that outlives the loop.
        QList<const PreparedItem*> items;
        for (const PreparedItem& item : page.items)
            if (item.kind == PreparedItem::Kind::Text)
                items << &item;
        // Tops closer than 0.01 count as one line, so rounding in the layout does not put the
        // cells of a line out of order. Items at the same position keep the order in which the
        // page lists them, because the sort is stable.
        std::stable_sort(items.begin(), items.end(),
                         [](const PreparedItem* a, const PreparedItem* b) {
                             if (qAbs(a->rect.top() - b->rect.top()) > 0.01)
                                 return a->rect.top() < b->rect.top();
                             return a->rect.left() < b->rect.left();
                         });
        // Reset for each page: the first text of a new page opens a new row even when it stands at
        // the same height as the last row of the page before.
        qreal top = -1;
        for (const PreparedItem* item : items) {
            // The isEmpty test covers the first text of the whole report, so rows.last() below has
            // a row to work on. The height is compared with the first text of the current row, not
            // with the neighbour.
            if (rows.isEmpty() || qAbs(item->rect.top() - top) > 0.01) {
                rows << QStringList();
                top = item->rect.top();
            }
            rows.last() << item->text();
        }
    }
    return rows;
}

// A long name is wrapped by the layout, so its printed text can hold breaks the stored name lacks.
// Both sides of a comparison go through here. The argument is taken by value because remove()
// changes the string in place.
QString compact(QString text)
{
    return text.remove(QRegularExpression(QStringLiteral("\\s")));
}

// The printed row whose text at `column` is `key` (blanks and line breaks ignored).
std::optional<QStringList> rowWith(const PreparedReport& report, int column, const QString& key)
{
    // Titles and totals form rows with fewer texts, so the size is tested before at(), which must
    // not be called beyond the end. The first matching row in page order is returned, with its
    // texts as printed rather than compacted.
    for (const QStringList& r : rowsOf(report))
        if (r.size() > column && compact(r.at(column)) == compact(key))
            return r;
    return std::nullopt;
}

bool printed(const PreparedReport& report, const QString& text)
{
    // A whole text must match, not a part of one: looking for "Tiada murid." does not find a
    // longer sentence that contains it.
    for (const QStringList& r : rowsOf(report))
        for (const QString& t : r)
            if (compact(t) == compact(text))
                return true;
    return false;
}

// Each report shown: its prepared pages, the master rows and the objects' lines.
class CapturingPresenter : public reports::PreviewPresenter
{
public:
    // Stands in for the preview window and copies what the tests need while the engine still holds
    // it. The record limit in particular has to be read here, since bestPupils expects it back at
    // -1 once the action has returned. The four lists grow together, so index i means the same
    // report in all of them.
    void present(ReportEngine& engine) override
    {
        reports << engine.prepared();
        // A report without master rows adds an empty DataSet, which keeps data in step with
        // reports.
        const DataSet* d = engine.dataSet(reports::MasterLink);
        data << (d ? *d : DataSet());
        limits << engine.recordLimit(reports::MasterLink);
        QHash<QString, QStringList> lines;
        // The names come from several templates. An object the current template does not have is
        // left out of the hash, and a test that asks for it gets an empty list, which then fails
        // the comparison.
        for (const char* name :
             {"Tajuk", "Kelas", "Keterangan", "BilLulusSemua", "BilAmbil", "PerLulusSemua", "GPS"})
            if (const reports::ReportObject* o = engine.reportTemplate().find(QLatin1String(name)))
                lines.insert(QLatin1String(name), o->lines);
        objectLines << lines;
    }
    QList<PreparedReport> reports;
    QList<DataSet> data;
    QList<int> limits;
    QList<QHash<QString, QStringList>> objectLines;
};

// The parts an action needs, wired together with scripted pickers and dialogs. Members are
// constructed in the order of their declaration, whatever the initialiser list says, and each part
// is built from ones declared above it: services from the first four, runner from services and
// engine, analyses from runner. Keep that order when adding a member.
struct Analyses
{
    // The pickers object is passed twice because one scripted object fills two picker parameters
    // of SubjectAnalyses; its calls list thus shows class and subject pickers in the order they
    // were asked.
    Analyses(Tdata& data, const QString& test, int examLevel)
        : services{data, context, messenger, cursor, progress}, engine(messenger),
          runner(services, pickers, engine, presenter), analyses(runner, pickers, pickers, dialogs)
    {
        context.loginName = QStringLiteral("guru");
        context.accessLevel = AccessLevel::SemuaOrang;
        // The test is set directly, as if it had been chosen already, so the print methods run
        // without the gate. The gate's own picker and refusals are covered by gate().
        context.currentTest = test;
        context.currentTestDescription = QStringLiteral("UJIAN PERTAMA");
        context.examLevel = examLevelFromNumber(examLevel);
    }
    LoginContext context;
    RecordingMessenger messenger;
    CursorControl cursor;
    RecordingProgressFactory progress;
    AppServices services;
    ScriptedPickers pickers;
    ScriptedReportDialogs dialogs;
    CapturingPresenter presenter;
    ReportEngine engine;
    ReportRunner runner;
    SubjectAnalyses analyses;
};

// A count as the tables hold it: a number, or null for "nobody".
QVariant n(int v)
{
    return v;
}
// Stands for a null cell in expected rows. It differs from n(0), so a table that stores 0 where
// nobody has a grade fails the comparison. Two functions below have a local variable of the same
// name, which hides this one.
const QVariant none;

// Reads the cells into a form that QCOMPARE can match: a null becomes an empty QVariant and
// anything else an int, so the type in which a query or table stores its counts does not matter.
QVariantList rowValues(const DataSet& d, int row, const QStringList& fields)
{
    QVariantList out;
    for (const QString& f : fields) {
        const QVariant v = d.value(row, f);
        out << (v.isNull() ? QVariant() : QVariant(v.toInt()));
    }
    return out;
}

} // namespace

// Qt Test runs the private slots: initTestCase once, then init and cleanup around each data row.
// Every row therefore starts with a newly filled school and may change it, as
// titleNeedsTheRegister does when it renames a table.
class TestSubjectAnalyses : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void gradeAverages_data();
    void gradeAverages();
    void schoolAverage_data();
    void schoolAverage();
    void storedAmbilKira_data();
    void storedAmbilKira();
    void pupilCount_data();
    void pupilCount();

    void gradeCounts_data();
    void gradeCounts();
    void subjectsReport();
    void subjectsWithoutSubjects();
    void meanMarks();
    void oneSubjectTable();
    void oneSubjectFlow();
    void bestPupils_data();
    void bestPupils();
    void bestPupilsRepeat();
    void titleNeedsTheRegister_data();
    void titleNeedsTheRegister();
    void cancels_data();
    void cancels();
    void gate_data();
    void gate();

    void cli();
    void cliRefusals_data();
    void cliRefusals();

private:
    // Declared outside the slots section, so that Qt Test does not run it as a test.
    void fillSchool();
    DataSet pupilRows(const QString& test, const QStringList& classes);
    QString m_buildDir;
    std::unique_ptr<TestDatabase> m_db;
    // Pupil name to murid$ ID, filled by fillSchool. The names have to be distinct, and value()
    // gives 0 for a name that is not there.
    QHash<QString, qint64> m_ids;
};

void TestSubjectAnalyses::initTestCase()
{
    // If the variable is not set, the path begins at "/report/" and the check below fails. A
    // failure in initTestCase stops the whole run, with the name of the missing template as the
    // message, instead of a separate failure in each report test.
    m_buildDir = qEnvironmentVariable("MARKORA_BUILD_DIR");
    for (const char* t :
         {"pmranampel.frf", "pmranamarkahmpel.frf", "pmrsatumpel.frf", "muridterbaikmpel.frf"})
        QVERIFY2(QFile::exists(m_buildDir + QStringLiteral("/report/") + QLatin1String(t)), t);
}

void TestSubjectAnalyses::init()
{
    // The program folder is static state of AppPaths, so it is set for each row and cleared again
    // in cleanup.
    AppPaths::setProgramFolder(m_buildDir);
    m_db = std::make_unique<TestDatabase>();
    fillSchool();
}

void TestSubjectAnalyses::cleanup()
{
    // Runs after a failed row too, so neither the database nor the program folder is carried over
    // to the next one.
    m_db.reset();
    AppPaths::setProgramFolder(QString());
}

void TestSubjectAnalyses::fillSchool()
{
    // A failed check here returns from fillSchool only, but the failure is recorded and Qt Test
    // then skips the test function for that row.
    QVERIFY2(m_db->createInstalled(), qPrintable(m_db->error()));
    Tdata& data = m_db->data();
    // QVERIFY2 returns from the lambda alone: after a failed insert the filling goes on, with the
    // failure already recorded. The statement is part of the message because this lambda runs all
    // the inserts of the school.
    auto exec = [&](const QString& sql, const QVariantList& values) {
        const SqlResult r = SqlStatement::exec(data, sql, values);
        QVERIFY2(r.ok, qPrintable(r.error + QStringLiteral(": ") + sql));
    };
    for (const auto& c : QList<QPair<QString, QString>>{
             {"1A", "1 AMANAH"}, {"1B", "1 BESTARI"}, {"2A", "2 AMANAH"}})
        exec(QStringLiteral("insert into kelas$ (Kod, Nama) values (?, ?)"), {c.first, c.second});
    // Empties the subject register of the installed database, so that the three subjects below are
    // the whole register and the expected names and AmbilKira values are known.
    exec(QStringLiteral("delete from matapelajaran$"), {});
    for (const QStringList& s : QList<QStringList>{{"01", "BM", "BAHASA MELAYU", "YA"},
                                                   {"02", "BI", longSubject(), "YA"},
                                                   {"03", "PK", "PENDIDIKAN KESIHATAN", "TIDAK"}})
        exec(QStringLiteral("insert into matapelajaran$ (Kod, Ringkas, MataPelajaran, AmbilKira, "
                            "LowerBound1, LowerBound2, LowerBound3, LowerBound4) values (?, ?, ?, "
                            "?, 80, 65, 50, 40)"),
             {s.at(0), s.at(1), s.at(2), s.at(3)});
    const QList<QStringList> pupils = {
        {"1B", "DEVI"},  {"1A", "AMINAH"},    {"1A", "BADRUL"}, {"1B", chineseName()},
        {"1A", "CHONG"}, {"1B", "ELI"},       {"1B", "FARID"},  {"1B", "GOPAL"},
        {"1A", "HANI"},  {"1A", tamilName()}, {"1B", "KOSONG"}, {"2A", "FAIZ"},
    };
    // The counter is raised in the first of the two numbers and used again in the second. This
    // relies on a braced list being evaluated from left to right: DEVI, the first pupil, gets
    // DBA0000001 and 150101-07-0001.
    int i = 0;
    for (const QStringList& p : pupils)
        exec(QStringLiteral("insert into murid$ (Kelas, NamaMurid, Jantina, AngkaGiliran, "
                            "NoSijilLahir) values (?, ?, 'LELAKI', ?, ?)"),
             {p.at(0), p.at(1), QStringLiteral("DBA00%1").arg(++i, 5, 10, QLatin1Char('0')),
              QStringLiteral("150101-07-%1").arg(i, 4, 10, QLatin1Char('0'))});
    // The IDs are read back rather than assumed. Looking them up by name also needs the two
    // 80-character names to come back from the database unshortened.
    const SqlResult ids =
        SqlStatement::select(data, QStringLiteral("select ID, NamaMurid from murid$"), {});
    QVERIFY(ids.ok);
    m_ids.clear();
    for (int r = 0; r < ids.rows.rowCount(); ++r)
        m_ids.insert(ids.rows.text(r, QStringLiteral("NamaMurid")),
                     ids.rows.value(r, QStringLiteral("ID")).toLongLong());

    // Needed by the store; its texts serve as the failure message if a test file cannot be
    // created.
    RecordingMessenger messenger;
    TestFileStore store(data, messenger);
    const QStringList definitions = TestTableDdl::resultColumnDefinitions();
    // Test name, subject codes, description and examination level: 1 is a school test, 2 the real
    // examination. TANPAMP gets the result columns alone, since its subject list is empty.
    for (const auto& t : QList<std::tuple<QString, QStringList, QString, int>>{
             {"UJIAN1", {"01", "02", "03"}, "UJIAN PERTAMA", 1},
             {"UJIAN2", {"01"}, "UJIAN KEDUA", 1},
             {"SEBENAR1", {"01", "02"}, "UPSR SEBENAR", 2},
             {"SEBENAR2", {"01"}, "UPSR SEBENAR KEDUA", 2},
             {"TANPAMP", {}, "TIADA MATA PELAJARAN", 1}})
        QVERIFY2(store.create(std::get<0>(t),
                              definitions + TestTableDdl::subjectColumnDefinitions(std::get<1>(t)),
                              std::get<2>(t), test::levelOf(std::get<3>(t))),
                 qPrintable(messenger.describe()));

    // A table name cannot be bound as a parameter, so it is put into the SQL text from
    // SqlNames::testTable, while the values go through placeholders.
    const QString t1 = *SqlNames::testTable(data.dialect(), QStringLiteral("UJIAN1"));
    // Bound as an SQL null. It is a different case from FARID's empty strings, which are a mark
    // and a grade that are stored but blank; neither may be counted.
    const QVariant null;
    // NamaMurid, m01, g01, m02, g02, m03, g03, BilA..BilE (subjects 01 and 02), SemuaLulus.
    const QList<QVariantList> rows = {
        {"AMINAH", "90", "A", "75", "B", "T", "T", 1, 1, 0, 0, 0, 1},
        {"BADRUL", "T", "T", "40", "D", null, null, 0, 0, 0, 1, 0, 0},
        {"CHONG", "70", "B", "85", "A", null, null, 1, 1, 0, 0, 0, 1},
        {"HANI", "0", "E", "85", "A", null, null, 1, 0, 0, 0, 1, 0},
        {tamilName(), "65", "B", "50", "C", null, null, 0, 1, 1, 0, 0, 1},
        {"DEVI", "80", "A", "30", "E", null, null, 1, 0, 0, 0, 1, 0},
        {"ELI", "70", "B", "T", "T", null, null, 0, 1, 0, 0, 0, 0},
        {"FARID", "", "", "66", "B", null, null, 0, 1, 0, 0, 0, 1},
        {"GOPAL", "R", "R", "55", "C", null, null, 0, 0, 1, 0, 0, 1},
        {chineseName(), "T", "T", "90", "A", null, null, 1, 0, 0, 0, 0, 0},
        {"KOSONG", null, null, null, null, null, null, 0, 0, 0, 0, 0, 0},
        {"FAIZ", "99", "A", "99", "A", "99", "A", 2, 0, 0, 0, 0, 1},
    };
    // The counts are written by hand, not computed, and leave out subject 03: FAIZ has an A in all
    // three subjects but BilA 2. When a grade is changed here, the Bil columns, SemuaLulus and the
    // expected figures in the tests have to follow.
    for (const QVariantList& r : rows) {
        // The name in the first column is replaced by the pupil's ID; the rest of the row goes in
        // unchanged, in the column order of the insert.
        QVariantList values{m_ids.value(r.at(0).toString())};
        values << r.mid(1);
        exec(QStringLiteral("insert into ") + t1 +
                 QStringLiteral(" (IDMurid, m01, g01, m02, g02, m03, g03, BilA, BilB, BilC, BilD, "
                                "BilE, SemuaLulus, GP) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                "?, ?, 1.0)"),
             values);
    }
    // The real examination has grades and no marks, so m01 and m02 are left unset. BADRUL, with R
    // and T, has no counted grade, which is why three of the four pupils make up BilAmbil later.
    const QString s1 = *SqlNames::testTable(data.dialect(), QStringLiteral("SEBENAR1"));
    for (const QVariantList& r : QList<QVariantList>{{"AMINAH", "A", "B", 1, 1, 0, 0, 0, 1},
                                                     {"BADRUL", "R", "T", 0, 0, 0, 0, 0, 0},
                                                     {"CHONG", "C", "R", 0, 0, 1, 0, 0, 1},
                                                     {"DEVI", "A", "A", 2, 0, 0, 0, 0, 1}}) {
        QVariantList values{m_ids.value(r.at(0).toString())};
        values << r.mid(1);
        exec(QStringLiteral("insert into ") + s1 +
                 QStringLiteral(" (IDMurid, g01, g02, BilA, BilB, BilC, BilD, BilE, SemuaLulus, "
                                "GP) values (?, ?, ?, ?, ?, ?, ?, ?, ?, 1.0)"),
             values);
    }
    // A null GP with no results. The gate test expects both to be refused as not processed,
    // although recordProcessing below lists them with the others.
    for (const char* test : {"UJIAN2", "SEBENAR2"}) {
        const QString t = *SqlNames::testTable(data.dialect(), QLatin1String(test));
        exec(QStringLiteral("insert into ") + t + QStringLiteral(" (IDMurid, GP) values (?, ?)"),
             {m_ids.value(QStringLiteral("AMINAH")), null});
    }
    // GP is 0 here and not null, so this row differs from the two unprocessed tests above; the
    // pupil has a row but there is no subject to report on.
    const QString none = *SqlNames::testTable(data.dialect(), QStringLiteral("TANPAMP"));
    exec(QStringLiteral("insert into ") + none + QStringLiteral(" (IDMurid, GP) values (?, 0)"),
         {m_ids.value(QStringLiteral("AMINAH"))});
    QVERIFY2(m_db->recordProcessing({"UJIAN1", "UJIAN2", "SEBENAR1", "SEBENAR2", "TANPAMP"}),
             qPrintable(m_db->error()));
}

// Fetches the pupils through the report's own query, so that the counting is tested on the columns
// it really gets. The query is built for a number of classes and one value per class is bound to
// it, so the two must agree. A failure gives an empty set, which gradeCounts catches with its row
// check.
DataSet TestSubjectAnalyses::pupilRows(const QString& test, const QStringList& classes)
{
    Tdata& data = m_db->data();
    const std::optional<QString> sql =
        ReportQueries::resultListSql(data, test, int(classes.size()), {});
    if (!sql)
        return {};
    QVariantList values;
    for (const QString& c : classes)
        values << c;
    const SqlResult r = SqlStatement::select(data, *sql, values);
    return r.ok ? r.rows : DataSet();
}

// --- the grade averages and the percentages, by hand

void TestSubjectAnalyses::gradeAverages_data()
{
    // Five counts in grade order. The average weighs A as 1 up to E as 5: 2 A, 3 B and 1 E give 2
    // + 6 + 5 = 13 over 6 candidates, printed as 2.17.
    QTest::addColumn<QList<int>>("grades"); // A, B, C, D, E
    // The value -1 can mark "none" because a real average lies between 1 and 5 and a percentage is
    // not below 0.
    QTest::addColumn<double>("gpmp");       // -1: none
    QTest::addColumn<double>("perA");
    QTest::addColumn<QString>("printed");

    QTest::newRow("all A") << QList<int>{4, 0, 0, 0, 0} << 1.0 << 100.0 << "1.00";
    QTest::newRow("all E") << QList<int>{0, 0, 0, 0, 3} << 5.0 << 0.0 << "5.00";
    // (2 + 6 + 5) / 6
    QTest::newRow("2 A, 3 B, 1 E") << QList<int>{2, 3, 0, 0, 1} << 13.0 / 6 << 100.0 / 3 << "2.17";
    // (3 + 4 + 6 + 4 + 5) / 9
    QTest::newRow("3 2 2 1 1") << QList<int>{3, 2, 2, 1, 1} << 22.0 / 9 << 100.0 / 3 << "2.44";
    QTest::newRow("no candidate") << QList<int>{0, 0, 0, 0, 0} << -1.0 << -1.0 << "-";
}

void TestSubjectAnalyses::gradeAverages()
{
    QFETCH(QList<int>, grades);
    QFETCH(double, gpmp);
    QFETCH(double, perA);
    QFETCH(QString, printed);
    const std::optional<double> g =
        GradeAverages::gpmp(grades[0], grades[1], grades[2], grades[3], grades[4]);
    // Candidates are the pupils with a grade from A to E; T has no place in this sum.
    const int candidates = grades[0] + grades[1] + grades[2] + grades[3] + grades[4];
    const std::optional<double> p = GradeAverages::percent(grades[0], candidates);
    // Presence is compared first. Without these two lines a missing result would skip the checks
    // below and the row would pass.
    QCOMPARE(g.has_value(), gpmp >= 0);
    QCOMPARE(p.has_value(), perA >= 0);
    if (g)
        QVERIFY2(qAbs(*g - gpmp) < 1e-9, qPrintable(QString::number(*g)));
    if (p)
        QVERIFY2(qAbs(*p - perA) < 1e-9, qPrintable(QString::number(*p)));
    // Also covers the empty result, which must print as "-" and not as 0.00.
    QCOMPARE(SubjectAnalyses::twoDecimals(g), printed);
}

void TestSubjectAnalyses::schoolAverage_data()
{
    QTest::addColumn<Counts>("subjects"); // AmbilKira, A, B, C, D, E
    QTest::addColumn<int>("examLevel");
    QTest::addColumn<QString>("gps");

    const Counts two = {{"YA", 2, 3, 0, 0, 1}, {"YA", 3, 2, 2, 1, 1}};
    // (13 + 22) / (6 + 9)
    QTest::newRow("two subjects") << two << 1 << "2.33";
    // The weights add up over the subjects: not the mean of the two GPMP (2.31).
    QTest::newRow("not the mean of the averages")
        << Counts{{"YA", 1, 0, 0, 0, 0}, {"YA", 0, 0, 0, 0, 3}} << 1 << "4.00";
    // One counted subject and two that a school test leaves out: TIDAK, and "ya" in lower case.
    // With the first alone the average is 13 / 6 = 2.17; with all three it is 53 / 14 = 3.79.
    const Counts withOther = {
        {"YA", 2, 3, 0, 0, 1}, {"TIDAK", 0, 0, 0, 0, 4}, {"ya", 0, 0, 0, 0, 4}};
    QTest::newRow("school test: only YA counts") << withOther << 1 << "2.17";
    // (13 + 20 + 20) / 14
    QTest::newRow("real examination: every subject") << withOther << 2 << "3.79";
    // Two ways to end up with no candidate: a counted subject that nobody sat, and candidates in a
    // subject that is left out. Both must give "-" rather than a division by zero.
    QTest::newRow("no candidate") << Counts{{"YA", 0, 0, 0, 0, 0}} << 2 << "-";
    QTest::newRow("candidates only outside the count")
        << Counts{{"TIDAK", 1, 1, 0, 0, 0}} << 1 << "-";
}

void TestSubjectAnalyses::schoolAverage()
{
    QFETCH(Counts, subjects);
    QFETCH(int, examLevel);
    QFETCH(QString, gps);
    // A table made by hand with the columns schoolAverage reads, so the averaging is tested apart
    // from the counting and the database.
    DataSet table({"KodMPel", "AmbilKira", "BilA", "BilB", "BilC", "BilD", "BIlE", "BilT"});
    int code = 0;
    // The list operator appends the elements of s, not s as one value, so each row gets its code,
    // the six given values and 5 for BilT. The pupils in BilT must not enter the average: the
    // expected figures hold only if they are ignored.
    for (const QVariantList& s : subjects)
        table.appendRow(QVariantList{QString::number(++code)} << s << 5);
    QCOMPARE(SubjectAnalyses::twoDecimals(
                 SubjectAnalysisData::schoolAverage(table, test::levelOf(examLevel))),
             gps);
}

void TestSubjectAnalyses::storedAmbilKira_data()
{
    QTest::addColumn<QString>("ambilKira");
    QTest::addColumn<int>("examLevel");
    QTest::addColumn<QString>("gps");
    // One A and one B give (1 + 2) / 2 = 1.50 when the subject counts. In a school test the stored
    // text must be exactly "YA"; a blank on either side or lower case excludes the subject. In the
    // real examination the text makes no difference.
    QTest::newRow("YA, school test") << "YA" << 1 << "1.50";
    QTest::newRow("trailing blank, school test") << "YA " << 1 << "-";
    QTest::newRow("leading blank, school test") << " YA" << 1 << "-";
    QTest::newRow("lower case, school test") << "ya" << 1 << "-";
    QTest::newRow("TIDAK, school test") << "TIDAK" << 1 << "-";
    QTest::newRow("trailing blank, real examination") << "YA " << 2 << "1.50";
}

// The grade counts carry AmbilKira as stored, so that the school average leaves out a subject
// exactly where the result computation does (Subject::counts).
void TestSubjectAnalyses::storedAmbilKira()
{
    QFETCH(QString, ambilKira);
    QFETCH(int, examLevel);
    QFETCH(QString, gps);
    // The pair of columns m01 and g01 is what makes this a table with one subject; no database is
    // read.
    DataSet pupils({"m01", "g01"});
    pupils.appendRow({"85", "A"});
    pupils.appendRow({"70", "B"});
    Subject subject;
    subject.kod = QStringLiteral("01");
    subject.nama = QStringLiteral("BAHASA MELAYU");
    subject.ambilKira = ambilKira;
    const DataSet table = SubjectAnalysisData::gradeCounts(pupils, {{subject.kod, subject}});
    QCOMPARE(table.rowCount(), 1);
    // The value must arrive unchanged: if gradeCounts trimmed it or changed its case,
    // schoolAverage would count a subject that the result computation leaves out.
    QCOMPARE(table.value(0, "AmbilKira").toString(), ambilKira);
    QCOMPARE(table.value(0, "BilCalon").toInt(), 2);
    QCOMPARE(SubjectAnalyses::twoDecimals(
                 SubjectAnalysisData::schoolAverage(table, test::levelOf(examLevel))),
             gps);
}

void TestSubjectAnalyses::pupilCount_data()
{
    QTest::addColumn<QString>("text");
    // A usable number is at least 1, so 0 is free to stand for a refusal in the expected column.
    QTest::addColumn<int>("count"); // 0: refused
    QTest::newRow("5") << "5" << 5;
    QTest::newRow("blanks around") << " 12 " << 12;
    QTest::newRow("zero") << "0" << 0;
    QTest::newRow("negative") << "-3" << 0;
    QTest::newRow("plus sign") << "+3" << 0;
    QTest::newRow("letters") << "lima" << 0;
    QTest::newRow("decimal") << "2.5" << 0;
    QTest::newRow("empty") << "" << 0;
    // Beyond the range of a 32-bit int (2147483647), so the conversion must fail instead of
    // wrapping to some other number.
    QTest::newRow("too large") << "99999999999" << 0;
}

void TestSubjectAnalyses::pupilCount()
{
    QFETCH(QString, text);
    QFETCH(int, count);
    QCOMPARE(SubjectAnalyses::pupilCount(text).value_or(0), count);
}

// --- the grade counts per subject, through the real query

void TestSubjectAnalyses::gradeCounts_data()
{
    QTest::addColumn<QString>("test");
    QTest::addColumn<QStringList>("classes");
    QTest::addColumn<QStringList>("codes");
    // The last figure is the sum of the first five; T is counted beside it. Subject 01 has 2 + 3 +
    // 0 + 0 + 1 = 6 candidates and 2 T.
    QTest::addColumn<Counts>("counts");      // BilA..BilE, BilT, BilCalon
    // Percentages are of the candidates. PerTahapMin takes A to C together: subject 02 has 3 + 2 +
    // 2 = 7 of 9, which is 77.78.
    QTest::addColumn<Counts>("figures");     // PerA, PerTahapMin, GPMP with two decimals
    // BilAmbil is 10 for the 11 pupils of 1A and 1B because KOSONG has no grade. The five who
    // passed all are AMINAH, CHONG, the pupil with the Tamil name, FARID and GOPAL.
    QTest::addColumn<QList<qint64>>("pass"); // BilLulusSemua, BilAmbil

    // 01: A A B B B E, T T; an empty grade and R count nowhere. 03: T only.
    QTest::newRow("school test")
        << "UJIAN1" << QStringList{"1B", "1A"} << QStringList{"01", "02", "03"}
        << Counts{{2, 3, 0, 0, 1, 2, 6}, {3, 2, 2, 1, 1, 1, 9}, {0, 0, 0, 0, 0, 1, 0}}
        << Counts{{"33.33", "83.33", "2.17"}, {"33.33", "77.78", "2.44"}, {none, none, none}}
        << QList<qint64>{5, 10};
    // R uncounted, T counted in BilT.
    QTest::newRow("real examination")
        << "SEBENAR1" << QStringList{"1A", "1B"} << QStringList{"01", "02"}
        << Counts{{2, 0, 1, 0, 0, 0, 3}, {1, 1, 0, 0, 0, 1, 2}}
        << Counts{{"66.67", "100.00", "1.67"}, {"50.00", "100.00", "1.50"}} << QList<qint64>{3, 3};
    // FAIZ has an A in 03 as well, so that subject gets full figures here. AmbilKira TIDAK keeps a
    // subject out of the school average, not out of its own line.
    QTest::newRow("one class") << "UJIAN1" << QStringList{"2A"} << QStringList{"01", "02", "03"}
                               << Counts{{1, 0, 0, 0, 0, 0, 1},
                                         {1, 0, 0, 0, 0, 0, 1},
                                         {1, 0, 0, 0, 0, 0, 1}}
                               << Counts{{"100.00", "100.00", "1.00"},
                                         {"100.00", "100.00", "1.00"},
                                         {"100.00", "100.00", "1.00"}}
                               << QList<qint64>{1, 1};
}

void TestSubjectAnalyses::gradeCounts()
{
    QFETCH(QString, test);
    QFETCH(QStringList, classes);
    QFETCH(QStringList, codes);
    QFETCH(Counts, counts);
    QFETCH(Counts, figures);
    QFETCH(QList<qint64>, pass);
    const DataSet pupils = pupilRows(test, classes);
    // pupilRows returns an empty set when the query fails; this stops the test there instead of at
    // a confusing difference in the counts.
    QVERIFY(pupils.rowCount() > 0);
    const auto subjects = SubjectAnalysisData::byCode(*SubjectStore::all(m_db->data()));
    const DataSet table = SubjectAnalysisData::gradeCounts(pupils, subjects);
    // The register holds three subjects but SEBENAR1 must give two rows: the rows follow the
    // subjects of the test file, not the register. The size is checked before the loop because
    // codes, counts and figures are indexed by row.
    QCOMPARE(table.rowCount(), int(codes.size()));
    for (int r = 0; r < table.rowCount(); ++r) {
        QCOMPARE(table.text(r, "KodMPel"), codes.at(r));
        QCOMPARE(table.text(r, "MataPelajaran"), subjects.value(codes.at(r)).nama);
        QCOMPARE(rowValues(table, r, {"BilA", "BilB", "BilC", "BilD", "BilE", "BilT", "BilCalon"}),
                 counts.at(r));
        QVariantList got;
        for (const char* f : {"PerA", "PerTahapMin", "GPMP"}) {
            const QVariant v = table.value(r, QLatin1String(f));
            // Rounded to the two decimals of the report, while a null stays null, so "no
            // candidate" cannot pass as 0.00.
            got << (v.isNull() ? QVariant() : QVariant(QString::number(v.toDouble(), 'f', 2)));
        }
        QCOMPARE(got, figures.at(r));
    }
    const PassSummary summary = SubjectAnalysisData::passSummary(pupils);
    // The extra parentheses keep the commas of the braced list from being read as macro arguments.
    QCOMPARE((QList<qint64>{summary.bilLulusSemua, summary.bilAmbil}), pass);
}

// --- acPrintSubjects as printed

void TestSubjectAnalyses::subjectsReport()
{
    // A new set of services for each level, so that messages, picker calls and captured reports
    // start empty.
    for (int level : {1, 2}) {
        Analyses a(m_db->data(), level == 1 ? QStringLiteral("UJIAN1") : QStringLiteral("SEBENAR1"),
                   level);
        a.pickers.nextList(QStringLiteral("classesInTest"), QStringList{"1A", "1B"});
        QVERIFY2(a.analyses.printSubjects(), qPrintable(a.messenger.describe()));
        // The class picker is the one question asked; the test was set in the context beforehand.
        QCOMPARE(a.pickers.calls, QStringList{"classesInTest"});
        QCOMPARE(a.messenger.entries(), Entries{});
        QCOMPARE(a.presenter.reports.size(), 1);
        const auto& lines = a.presenter.objectLines.first();
        QCOMPARE(lines.value("Tajuk"), QStringList{"ANALISA PENCAPAIAN GRED MATA PELAJARAN"});
        QCOMPARE(lines.value("Kelas"), QStringList{"BAGI KELAS 1A,1B"});
        const PreparedReport& report = a.presenter.reports.first();
        if (level == 1) {
            QCOMPARE(lines.value("BilLulusSemua"), QStringList{"5"});
            QCOMPARE(lines.value("BilAmbil"), QStringList{"10"});
            QCOMPARE(lines.value("PerLulusSemua"), QStringList{"50.00"});
            // (13 + 22) / 15; subject 03 is not counted (and has no candidate).
            QCOMPARE(lines.value("GPS"), QStringList{"2.33"});
            // Bil, Kod, name, A..T, candidates, %A, %A-C, GPMP; the 30-character name whole.
            QCOMPARE(rowWith(report, 1, "01").value_or(QStringList()),
                     (QStringList{"1", "01", "BAHASA MELAYU", "2", "3", "0", "0", "1", "2", "6",
                                  "33.33", "83.33", "2.17"}));
            QCOMPARE(rowWith(report, 1, "02").value_or(QStringList()),
                     (QStringList{"2", "02", longSubject(), "3", "2", "2", "1", "1", "1", "9",
                                  "33.33", "77.78", "2.44"}));
            // Subject 03 has AmbilKira TIDAK, and in this report its name is followed by a star.
            // AMINAH's T is its single entry; without candidates the percentages and the average
            // print as "-", while the counts print as 0.
            QCOMPARE(rowWith(report, 1, "03").value_or(QStringList()),
                     (QStringList{"3", "03", "PENDIDIKAN KESIHATAN *", "0", "0", "0", "0", "0", "1",
                                  "0", "-", "-", "-"}));
        } else {
            // BADRUL has R and T and therefore no counted grade; he is missing from both numbers,
            // so 3 of 3 gives 100.00.
            QCOMPARE(lines.value("BilLulusSemua"), QStringList{"3"});
            QCOMPARE(lines.value("BilAmbil"), QStringList{"3"});
            QCOMPARE(lines.value("PerLulusSemua"), QStringList{"100.00"});
            // (5 + 3) / 5: every subject of the real examination counts.
            QCOMPARE(lines.value("GPS"), QStringList{"1.60"});
            QCOMPARE(rowWith(report, 1, "02").value_or(QStringList()),
                     (QStringList{"2", "02", longSubject(), "1", "1", "0", "0", "0", "1", "2",
                                  "50.00", "100.00", "1.50"}));
        }
        QVERIFY(!printed(report, QStringLiteral("Tiada murid.")));
    }
}

// No subject: no line, "Tiada murid." in its place; nobody graded: PerLulusSemua keeps "-".
void TestSubjectAnalyses::subjectsWithoutSubjects()
{
    Analyses a(m_db->data(), QStringLiteral("TANPAMP"), 1);
    a.pickers.nextList(QStringLiteral("classesInTest"), QStringList{"1A"});
    QVERIFY2(a.analyses.printSubjects(), qPrintable(a.messenger.describe()));
    // AMINAH does have a row in this test, but the report has one line per subject and there is
    // none. An empty report is still shown and the action still succeeds.
    QCOMPARE(a.presenter.data.first().rowCount(), 0);
    const auto& lines = a.presenter.objectLines.first();
    QCOMPARE(lines.value("BilAmbil"), QStringList{"0"});
    QCOMPARE(lines.value("BilLulusSemua"), QStringList{"0"});
    QCOMPARE(lines.value("PerLulusSemua"), QStringList{"-"});
    QCOMPARE(lines.value("GPS"), QStringList{"-"});
    QVERIFY(printed(a.presenter.reports.first(), QStringLiteral("Tiada murid.")));
}

// --- acCetakPrestasiMarkahMPel: T, blank and R marks left out; nobody sat: 0 / 0 and "-"

void TestSubjectAnalyses::meanMarks()
{
    Analyses a(m_db->data(), QStringLiteral("UJIAN1"), 1);
    a.pickers.nextList(QStringLiteral("classesInTest"), QStringList{"1A", "1B"});
    QVERIFY2(a.analyses.printMeanMarks(), qPrintable(a.messenger.describe()));
    QCOMPARE(a.messenger.entries(), Entries{});
    QCOMPARE(a.presenter.objectLines.first().value("Tajuk"),
             QStringList{"PENCAPAIAN MIN MARKAH MATA PELAJARAN"});
    const DataSet& table = a.presenter.data.first();
    QCOMPARE(table.rowCount(), 3);
    // 90 70 0 65 80 70 (HANI's 0 is a mark); 75 40 85 85 50 30 66 55 90.
    const Counts expected = {{"01", 6, 375}, {"02", 9, 576}, {"03", 0, 0}};
    for (int r = 0; r < 3; ++r)
        QCOMPARE((QVariantList{table.text(r, "KodMPel"), table.value(r, "BilMurid").toInt(),
                               table.value(r, "JumMarkah").toInt()}),
                 expected.at(r));
    const PreparedReport& report = a.presenter.reports.first();
    QCOMPARE(rowWith(report, 1, "01").value_or(QStringList()),
             (QStringList{"1", "01", "BAHASA MELAYU", "6", "375", "62.50"}));
    QCOMPARE(rowWith(report, 1, "02").value_or(QStringList()),
             (QStringList{"2", "02", longSubject(), "9", "576", "64.00"}));
    // The pupil count is 0, so the mean prints as "-" instead of being divided. The name has no
    // star here, unlike in the grade analysis.
    QCOMPARE(rowWith(report, 1, "03").value_or(QStringList()),
             (QStringList{"3", "03", "PENDIDIKAN KESIHATAN", "0", "0", "-"}));
}

// --- acCetakAnaSatuMP: the table per class

void TestSubjectAnalyses::oneSubjectTable()
{
    // Classes are asked for as 1B, 1A and must come back in code order. In 1B the blank grade of
    // FARID, the R of GOPAL and the missing row values of KOSONG fall into no column, which leaves
    // one A, one B and one T.
    Tdata& data = m_db->data();
    const Result<QList<ClassGradeCount>> grouped =
        ReportQueries::classGradeCounts(data, QStringLiteral("UJIAN1"), "01", {"1B", "1A"});
    QVERIFY2(grouped.ok(), qPrintable(grouped.error().detail));
    const DataSet table = SubjectAnalysisData::classCounts(grouped.value());
    const QStringList fields = {"BilA", "BilB", "BilC", "BilD", "BIlE", "BilT"};
    QCOMPARE(table.rowCount(), 2);
    // In class-code order; a grade nobody in the class has stays null (not 0).
    QCOMPARE(table.text(0, "Kelas"), QStringLiteral("1A"));
    QCOMPARE(rowValues(table, 0, fields), (QVariantList{n(1), n(2), none, none, n(1), n(1)}));
    QCOMPARE(table.text(1, "Kelas"), QStringLiteral("1B"));
    QCOMPARE(rowValues(table, 1, fields), (QVariantList{n(1), n(1), none, none, none, n(1)}));
    // The counts carry class codes alone, so the name is null in this table even though kelas$ has
    // one for 1A.
    QVERIFY(table.value(0, "NamaKelas").isNull());

    // A name that breaks the rules builds no statement.
    QVERIFY(
        !ReportQueries::classGradeCountsSql(data.dialect(), QStringLiteral("UJIAN1"), "1; x", 1));
    QVERIFY(
        !ReportQueries::classGradeCountsSql(data.dialect(), QStringLiteral("UJIAN1 x"), "01", 1));
    // Its read fails with the message, not with an empty list.
    QCOMPARE(ReportQueries::classGradeCounts(data, QStringLiteral("UJIAN1"), "1; x", {"1A"})
                 .error()
                 .message,
             ReportQueries::readFailedMessage());
}

void TestSubjectAnalyses::oneSubjectFlow()
{
    Analyses a(m_db->data(), QStringLiteral("UJIAN1"), 1);
    a.pickers.nextList(QStringLiteral("classesInTest"), QStringList{"1B", "1A", "2A"});
    a.pickers.nextText(QStringLiteral("oneSubject"), QStringLiteral("01"));
    a.pickers.nextText(QStringLiteral("oneSubject"), QStringLiteral("02"));
    // Two subjects are scripted, and the third question finds nothing left, which acts as closing
    // the picker and ends the loop. The result is the number of reports shown.
    QCOMPARE(a.analyses.printOneSubject(), 2);
    QCOMPARE(a.pickers.calls,
             (QStringList{"classesInTest", "oneSubject", "oneSubject", "oneSubject"}));
    QCOMPARE(a.messenger.entries(), Entries{});
    QCOMPARE(a.presenter.objectLines.at(0).value("Tajuk"),
             QStringList{"ANALISA PENCAPAIAN MATA PELAJARAN 01 - BAHASA MELAYU"});
    QCOMPARE(a.presenter.objectLines.at(1).value("Tajuk"),
             QStringList{"ANALISA PENCAPAIAN MATA PELAJARAN 02 - " + longSubject()});
    // The title keeps the order in which the classes were ticked, while the lines below it are
    // sorted by class code.
    QCOMPARE(a.presenter.objectLines.at(0).value("Kelas"), QStringList{"BAGI KELAS 1B,1A,2A"});
    const PreparedReport& first = a.presenter.reports.first();
    // Bil, Kelas, A..T; empty counts print nothing.
    QCOMPARE(rowWith(first, 1, "1A").value_or(QStringList()),
             (QStringList{"1", "1A", "1", "2", "", "", "1", "1"}));
    QCOMPARE(rowWith(first, 1, "1B").value_or(QStringList()),
             (QStringList{"2", "1B", "1", "1", "", "", "", "1"}));
    QCOMPARE(rowWith(first, 1, "2A").value_or(QStringList()),
             (QStringList{"3", "2A", "1", "", "", "", "", ""}));

    // Nobody of 1B has a grade in 03: "Tiada rekod." and the picker again.
    Analyses b(m_db->data(), QStringLiteral("UJIAN1"), 1);
    b.pickers.nextList(QStringLiteral("classesInTest"), QStringList{"1B"});
    b.pickers.nextText(QStringLiteral("oneSubject"), QStringLiteral("03"));
    b.pickers.nextText(QStringLiteral("oneSubject"), QStringLiteral("01"));
    QCOMPARE(b.analyses.printOneSubject(), 1);
    QCOMPARE(b.messenger.entries(), Entries{RecordingMessenger::error("Tiada rekod.")});
    QCOMPARE(b.pickers.calls,
             (QStringList{"classesInTest", "oneSubject", "oneSubject", "oneSubject"}));
}

// --- acPrintBestStudentMP

void TestSubjectAnalyses::bestPupils_data()
{
    QTest::addColumn<QString>("code");
    QTest::addColumn<OptionalText>("typed");
    QTest::addColumn<QStringList>("names"); // the pupils printed, in order
    QTest::addColumn<Entries>("messages");

    // 90, 80, 70, 70, 65: T, R, a blank mark, 0 and no mark at all are never among them.
    const QStringList all = {"AMINAH", "DEVI", "CHONG", "ELI", tamilName()};
    // CHONG and ELI both have 70. The limit cuts between them: equal marks do not lengthen the
    // list, and the name decides who is left out.
    QTest::newRow("3, the 3rd and 4th equal")
        << "01" << OptionalText("3") << all.mid(0, 3) << Entries{};
    // Five is the exact limit for subject 01; the next row asks for one more and is refused as a
    // whole, without printing the five there are.
    QTest::newRow("as many as there are") << "01" << OptionalText("5") << all << Entries{};
    QTest::newRow("more than there are")
        << "01" << OptionalText("6") << QStringList{}
        << Entries{RecordingMessenger::error("Nilai bilangan murid melebihi bilangan rekod.")};
    QTest::newRow("nobody sat") << "03" << OptionalText("1") << QStringList{}
                                << Entries{RecordingMessenger::error("Tiada rekod.")};
    // The best mark is 90, followed by CHONG and HANI with 85 each, in name order. HANI's 0 in
    // subject 01 does not affect her place here.
    QTest::newRow("equal marks by name")
        << "02" << OptionalText("3") << QStringList{chineseName(), "CHONG", "HANI"} << Entries{};
    for (const char* bad : {"0", "-2", "lima", ""})
        QTest::newRow(qPrintable(QStringLiteral("typed \"%1\"").arg(QLatin1String(bad))))
            << "01" << OptionalText(QLatin1String(bad)) << QStringList{}
            << Entries{RecordingMessenger::error("Nilai tak sah.")};
    // An empty optional is the cancelled box, unlike the typed empty text above; both lead to the
    // same message.
    QTest::newRow("Batal") << "01" << OptionalText() << QStringList{}
                           << Entries{RecordingMessenger::error("Nilai tak sah.")};
}

void TestSubjectAnalyses::bestPupils()
{
    QFETCH(QString, code);
    QFETCH(OptionalText, typed);
    QFETCH(QStringList, names);
    QFETCH(Entries, messages);
    Analyses a(m_db->data(), QStringLiteral("UJIAN1"), 1);
    a.pickers.nextList(QStringLiteral("classesInTest"), QStringList{"1A", "1B"});
    // Scripted once, since the number is asked once per run and then applies to each subject
    // picked.
    a.dialogs.nextPupilCount(typed);
    a.pickers.nextText(QStringLiteral("oneSubject"), code);
    const int shown = a.analyses.printBestPupils();
    QCOMPARE(a.messenger.entries(), messages);
    QCOMPARE(a.dialogs.calls, QStringList{"pupilCount"});
    // The number proposed on the first run, before anything has been remembered.
    QCOMPARE(a.dialogs.proposed, QStringList{"5"});
    QCOMPARE(shown, names.isEmpty() ? 0 : 1);
    if (names.isEmpty())
        return;
    // The count typed reaches the report as the engine's record limit on the master rows.
    QCOMPARE(a.presenter.limits.first(), int(names.size()));
    QCOMPARE(a.engine.recordLimit(reports::MasterLink), -1); // reset after the preview
    QStringList got;
    // Pupil lines have five texts: Bil, name, class, mark and grade. The size test drops titles
    // and footers, and the test on "Bil" drops the column heading, which has five texts too.
    for (const QStringList& row : rowsOf(a.presenter.reports.first()))
        if (row.size() == 5 && row.first() != QLatin1String("Bil"))
            got << compact(row.at(1));
    QStringList want;
    for (const QString& name : names)
        want << compact(name);
    QCOMPARE(got, want);
    QCOMPARE(a.presenter.objectLines.first().value("Tajuk"),
             QStringList{"MURID TERBAIK MATA PELAJARAN " + code +
                         (code == "01" ? QStringLiteral(" - BAHASA MELAYU")
                                       : QStringLiteral(" - ") + longSubject())});
    // Bil, name, class, mark, grade.
    const std::optional<QStringList> top = rowWith(a.presenter.reports.first(), 1, names.first());
    QVERIFY(top);
    // The first two texts are skipped: the number, and the name, which may contain line breaks
    // from the layout.
    QCOMPARE(top->mid(2),
             code == "01" ? (QStringList{"1A", "90", "A"}) : (QStringList{"1B", "90", "A"}));
}

// After a message the picker comes back; the number typed is remembered for the next run.
void TestSubjectAnalyses::bestPupilsRepeat()
{
    Analyses a(m_db->data(), QStringLiteral("UJIAN1"), 1);
    a.pickers.nextList(QStringLiteral("classesInTest"), QStringList{"1A", "1B"});
    a.dialogs.nextPupilCount(QStringLiteral("4"));
    // Nobody sat 03, so it gives the message and the picker returns; 01 has five pupils with a
    // mark to rank and 02 has nine, both enough for the 4 asked for.
    for (const char* code : {"03", "01", "02"})
        a.pickers.nextText(QStringLiteral("oneSubject"), QLatin1String(code));
    QCOMPARE(a.analyses.printBestPupils(), 2);
    QCOMPARE(a.messenger.entries(), Entries{RecordingMessenger::error("Tiada rekod.")});
    QCOMPARE(a.presenter.limits, (QList<int>{4, 4}));
    QCOMPARE(a.analyses.rememberedCount(), QStringLiteral("4"));

    // Next time the box proposes what was typed, even text it refused.
    a.pickers.nextList(QStringLiteral("classesInTest"), QStringList{"1A"});
    a.dialogs.nextPupilCount(QStringLiteral("x"));
    QCOMPARE(a.analyses.printBestPupils(), 0);
    a.pickers.nextList(QStringLiteral("classesInTest"), QStringList{"1A"});
    a.dialogs.nextPupilCount(std::nullopt);
    QCOMPARE(a.analyses.printBestPupils(), 0);
    QCOMPARE(a.dialogs.proposed, (QStringList{"5", "4", "x"}));
}

// The subject's name in the title comes from the register: when it cannot be read the
// action stops with the read failure instead of printing a title without the name.
void TestSubjectAnalyses::titleNeedsTheRegister_data()
{
    QTest::addColumn<bool>("best");
    QTest::newRow("one subject") << false;
    QTest::newRow("best pupils") << true;
}

void TestSubjectAnalyses::titleNeedsTheRegister()
{
    QFETCH(bool, best);
    Analyses a(m_db->data(), QStringLiteral("UJIAN1"), 1);
    a.pickers.nextList(QStringLiteral("classesInTest"), QStringList{"1A", "1B"});
    a.dialogs.nextPupilCount(QStringLiteral("3"));
    a.pickers.nextText(QStringLiteral("oneSubject"), QStringLiteral("01"));
    // A second subject is waiting, so a loop that carried on after the failure would ask again and
    // show up in the calls checked below.
    a.pickers.nextText(QStringLiteral("oneSubject"), QStringLiteral("02"));
    // Makes reading the register fail while the pupils and their results can still be read. The
    // table is not renamed back, since cleanup discards the database.
    const SqlResult renamed = SqlStatement::exec(
        m_db->data(), QStringLiteral("alter table matapelajaran$ rename to matapelajaran_lama"));
    QVERIFY2(renamed.ok, qPrintable(renamed.error));
    QCOMPARE(best ? a.analyses.printBestPupils() : a.analyses.printOneSubject(), 0);
    QCOMPARE(a.messenger.entries(),
             Entries{RecordingMessenger::error("Gagal membaca senarai mata pelajaran.")});
    QCOMPARE(a.presenter.reports.size(), 0);
    // One subject question: a failed read ends the action, whereas "Tiada rekod." brings the
    // picker back.
    QCOMPARE(a.pickers.calls, (QStringList{"classesInTest", "oneSubject"}));
}

// --- what ends an action without a message or a report

void TestSubjectAnalyses::cancels_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<OptionalList>("classes");
    QTest::addColumn<QStringList>("calls");

    for (const char* action : {"subjects", "mean", "one", "best"}) {
        // An empty optional is a cancelled picker; the row after it has an empty list, which is a
        // confirmed picker with nothing ticked. Both must end silently.
        QTest::newRow(qPrintable(QStringLiteral("%1: classes cancelled").arg(action)))
            << action << OptionalList() << QStringList{"classesInTest"};
        QTest::newRow(qPrintable(QStringLiteral("%1: no class ticked").arg(action)))
            << action << OptionalList(QStringList{}) << QStringList{"classesInTest"};
    }
    // The subject picker closed at once.
    QTest::newRow("one: subject picker closed")
        << "one" << OptionalList(QStringList{"1A"}) << QStringList{"classesInTest", "oneSubject"};
    QTest::newRow("best: subject picker closed")
        << "best" << OptionalList(QStringList{"1A"}) << QStringList{"classesInTest", "oneSubject"};
}

void TestSubjectAnalyses::cancels()
{
    QFETCH(QString, action);
    QFETCH(OptionalList, classes);
    QFETCH(QStringList, calls);
    Analyses a(m_db->data(), QStringLiteral("UJIAN1"), 1);
    a.pickers.nextList(QStringLiteral("classesInTest"), classes);
    // Set for all actions to keep the rows alike, although the best pupils alone ask for a number.
    a.dialogs.nextPupilCount(QStringLiteral("3"));
    int shown = 0;
    if (action == QLatin1String("subjects"))
        shown = a.analyses.printSubjects();
    else if (action == QLatin1String("mean"))
        shown = a.analyses.printMeanMarks();
    else if (action == QLatin1String("one"))
        shown = a.analyses.printOneSubject();
    else
        shown = a.analyses.printBestPupils();
    QCOMPARE(shown, 0);
    QCOMPARE(a.pickers.calls, calls);
    QCOMPARE(a.presenter.reports.size(), 0);
    QCOMPARE(a.messenger.entries(), Entries{});
}

// --- the main window's gate of the four actions: test picker, refusals, guard

void TestSubjectAnalyses::gate_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("test"); // empty: the test picker is cancelled
    QTest::addColumn<int>("level");
    // Stored as int, so the enum of ActionGate needs no metatype registration.
    QTest::addColumn<int>("outcome");
    QTest::addColumn<Entries>("messages");

    using O = ActionGate::Outcome;
    const Entries none;
    // The test chosen earlier has unprocessed results; cancelling says nothing about them.
    QTest::newRow("one subject, test picker cancelled") << "acCetakAnaSatuMP"
                                                        << "" << 1 << int(O::Cancelled) << none;
    QTest::newRow("one subject, real examination") << "acCetakAnaSatuMP"
                                                   << "SEBENAR1" << 2 << int(O::Pass) << none;
    // This row and the following ones fix the order of the checks. For the same unprocessed
    // examination the mean marks answer with the refusal of real examinations, but the best pupils
    // with the guard; their own refusal appears once the examination is processed.
    QTest::newRow("subjects, not processed")
        << "acPrintSubjects"
        << "UJIAN2" << 1 << int(O::Refused) << Entries{RecordingMessenger::error(kGuard)};
    QTest::newRow("mean marks, real examination not processed: before the guard")
        << "acCetakPrestasiMarkahMPel"
        << "SEBENAR2" << 2 << int(O::Refused)
        << Entries{RecordingMessenger::error("Operasi ini tidak boleh untuk UPSR sebenar.")};
    QTest::newRow("best pupils, real examination not processed: after the guard")
        << "acPrintBestStudentMP"
        << "SEBENAR2" << 2 << int(O::Refused) << Entries{RecordingMessenger::error(kGuard)};
    QTest::newRow("best pupils, real examination")
        << "acPrintBestStudentMP"
        << "SEBENAR1" << 2 << int(O::Refused)
        << Entries{RecordingMessenger::error("Hanya pilih peperiksaan dalaman.")};
    QTest::newRow("best pupils, school test") << "acPrintBestStudentMP"
                                              << "UJIAN1" << 1 << int(O::Pass) << none;
}

void TestSubjectAnalyses::gate()
{
    QFETCH(QString, action);
    QFETCH(QString, test);
    QFETCH(int, level);
    QFETCH(int, outcome);
    QFETCH(Entries, messages);
    // The context begins with an unprocessed test, so a gate that judged the old choice instead of
    // the one just picked would give the guard's message.
    Analyses a(m_db->data(), QStringLiteral("UJIAN2"), 1);
    // With nothing scripted the picker returns no test, which is the cancelled case.
    if (!test.isEmpty())
        a.pickers.nextTest({test, QStringLiteral("UJIAN"), level});
    const ActionSpec* row = ActionTable::find(action);
    QVERIFY(row);
    ActionGate gate(m_db->data(), a.context, a.messenger, a.pickers);
    QCOMPARE(int(gate.run(*row)), outcome);
    QCOMPARE(a.messenger.entries(), messages);
    // Asked once in every case, including the refusals: the gate does not go back to the picker by
    // itself.
    QCOMPARE(a.pickers.calls, QStringList{"test"});
}

// --- markora-cli

void TestSubjectAnalyses::cli()
{
    const QString config = m_db->writeConfigIni(QStringLiteral("SK TAMAN MELATI"));
    QTemporaryDir out;
    const QDir dir(out.path());
    // A missing file reads as empty text, so the contains checks that follow fail on it without a
    // separate test.
    auto read = [](const QString& path) {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    };

    // The test and one class are given in lower case and must still be found; the GPS of 2.33
    // checked below needs the pupils of both classes. The password goes in through standard input.
    const CliRun subjects =
        runCli({"--config", config, "--login", "admin1", "report", "acPrintSubjects", "--test",
                "ujian1", "--classes", "1a,1B", "--output", dir.filePath("analisis.txt")},
               "Rahsia1\n");
    QVERIFY2(subjects.status == 0, qPrintable(subjects.err));
    const QString text = read(dir.filePath("analisis.txt"));
    QVERIFY2(text.contains("ANALISA PENCAPAIAN GRED MATA PELAJARAN"), qPrintable(text));
    QVERIFY2(QRegularExpression(QStringLiteral("Gred Purata Sekolah \\(GPS\\)\\s+2\\.33"))
                 .match(text)
                 .hasMatch(),
             qPrintable(text));

    // One file per subject, named by its code, in the order given.
    const CliRun one = runCli({"--config", config, "--login", "admin1", "report",
                               "acCetakAnaSatuMP", "--test", "UJIAN1", "--classes", "1A,1B",
                               "--subjects", "02,01", "--output", dir.filePath("satu.htm")},
                              "Rahsia1\n");
    QVERIFY2(one.status == 0, qPrintable(one.err));
    // With one file per subject, the given name serves as a pattern: the code is inserted before
    // the extension and the plain name is not written.
    QVERIFY(!QFile::exists(dir.filePath("satu.htm")));
    QVERIFY(read(dir.filePath("satu-01.htm")).contains("01 - BAHASA MELAYU"));
    QVERIFY(read(dir.filePath("satu-02.htm")).contains("02 - " + longSubject()));

    // A subject without data says so and the next one is printed; the command then fails.
    const CliRun best =
        runCli({"--config", config, "--login", "admin1", "report", "acPrintBestStudentMP", "--test",
                "UJIAN1", "--classes", "1A,1B", "--subjects", "03,01", "--count", "3", "--output",
                dir.filePath("terbaik.txt")},
               "Rahsia1\n");
    // One subject without data is enough for a failing status, even though the file for 01 has
    // been written.
    QCOMPARE(best.status, 1);
    QVERIFY2(best.err.contains("Tiada rekod."), qPrintable(best.err));
    QVERIFY(!QFile::exists(dir.filePath("terbaik-03.txt")));
    const QString top = read(dir.filePath("terbaik-01.txt"));
    // ELI has the same mark as CHONG but falls behind the limit of 3. The whole text is searched,
    // so neither the title nor the school name given above may contain those three letters.
    QVERIFY2(top.contains("AMINAH") && top.contains("DEVI") && top.contains("CHONG") &&
                 !top.contains("ELI"),
             qPrintable(top));

    // Every subject of the test when --subjects is not given.
    const CliRun mean =
        runCli({"--config", config, "--login", "admin1", "report", "acCetakPrestasiMarkahMPel",
                "--test", "UJIAN1", "--classes", "1A", "--output", dir.filePath("min.pdf")},
               "Rahsia1\n");
    QVERIFY2(mean.status == 0, qPrintable(mean.err));
    QVERIFY(QFile::exists(dir.filePath("min.pdf")));
    const CliRun all =
        runCli({"--config", config, "--login", "admin1", "report", "acCetakAnaSatuMP", "--test",
                "UJIAN1", "--classes", "1A", "--output", dir.filePath("semua.txt")},
               "Rahsia1\n");
    QVERIFY2(all.status == 0, qPrintable(all.err));
    // The test's own subject list is used. Subject 03 gets a file too, because AMINAH's T in 1A
    // counts as a record; for 1B alone it would have none.
    for (const char* code : {"01", "02", "03"})
        QVERIFY2(QFile::exists(dir.filePath(QStringLiteral("semua-%1.txt").arg(code))), code);
}

void TestSubjectAnalyses::cliRefusals_data()
{
    QTest::addColumn<QStringList>("args");
    // Status 1 is a refusal of the report itself; status 2 is an option that the chosen report
    // does not take.
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("err");

    const QStringList best = {"report", "acPrintBestStudentMP", "--test", "UJIAN1", "--classes",
                              "1A"};
    QTest::newRow("count not a number")
        << best + QStringList{"--count", "lima"} << 1 << "Nilai tak sah.";
    QTest::newRow("count 0") << best + QStringList{"--count", "0"} << 1 << "Nilai tak sah.";
    // In 1A three pupils can be ranked in subject 01: 90, 70 and 65. BADRUL's T and HANI's 0 do
    // not count, so 4 is one too many.
    QTest::newRow("more than there are") << best + QStringList{"--count", "4", "--subjects", "01"}
                                         << 1 << "Nilai bilangan murid melebihi bilangan rekod.";
    // Subject 01 is valid and comes first, yet no file may result, so the codes have to be checked
    // before any printing starts.
    QTest::newRow("subject not in the test") << best + QStringList{"--subjects", "01,05"} << 1
                                             << "Mata pelajaran 05 tiada dalam fail ujian UJIAN1.";
    QTest::newRow("count on the grade analysis")
        << QStringList{"report", "acPrintSubjects", "--test", "UJIAN1", "--classes",
                       "1A",     "--count",         "3"}
        << 2 << "--count tidak digunakan oleh acPrintSubjects.";
    QTest::newRow("best pupils of the real examination")
        << QStringList{"report", "acPrintBestStudentMP", "--test", "SEBENAR1", "--classes", "1A"}
        << 1 << "Hanya pilih peperiksaan dalaman.";
    QTest::newRow("mean marks of the real examination")
        << QStringList{"report", "acCetakPrestasiMarkahMPel", "--test", "SEBENAR1", "--classes",
                       "1A"}
        << 1 << "Operasi ini tidak boleh untuk UPSR sebenar.";
}

void TestSubjectAnalyses::cliRefusals()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, err);
    const QString config = m_db->writeConfigIni();
    // A new folder for each row, so that a file found in it at the end can come from this run
    // alone.
    QTemporaryDir out;
    const QString pdf = QDir(out.path()).filePath(QStringLiteral("x.pdf"));
    QStringList full = {"--config", config, "--login", "admin1"};
    full << args << "--output" << pdf;
    const CliRun run = runCli(full, "Rahsia1\n");
    QCOMPARE(run.status, status);
    QVERIFY2(run.err.contains(err), qPrintable(run.err));
    // The whole folder is checked rather than x.pdf, because the per-subject reports would write
    // under names such as x-01.pdf.
    QCOMPARE(QDir(out.path()).entryList(QDir::Files), QStringList{});
}

// The test class is declared in this .cpp file, so its moc code has to be included after it;
// without that include the signal and slot tables are missing at link time.
QTEST_MAIN(TestSubjectAnalyses)
#include "tst_subjectanalyses.moc"
