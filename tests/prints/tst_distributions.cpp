// The three distributions on taburanbilangan.frf and the four gender and single-failure
// reports: the cross table (value fields of the whole test, highest first; one row per chosen
// class in class-code order; empty cells null), the 18-slot limit, the slots written, the grade
// counts by subject and gender with their shares, GPMP and GPS, the single-failure counts and
// list, the noData line of an empty report, the pickers asked, and markora-cli's report
// command. Each case builds its own small school in the test UJIAN1 (subjects 01, 02, 03),
// on both engines, and reads it through the reports' own statements.
#include "core/AppPaths.h"
#include "core/AppServices.h"
#include "core/CursorControl.h"
#include "core/LoginContext.h"
#include "core/Progress.h"
#include "core/SqlNames.h"
#include "core/SqlStatement.h"
#include "core/Tdata.h"
#include "data/ReportQueries.h"
#include "prints/DistributionReports.h"
#include "prints/DistributionTable.h"
#include "prints/GenderFailureData.h"
#include "prints/GenderFailureReports.h"
#include "prints/ReportRunner.h"
#include "reports/ReportEngine.h"
#include "support/CliProcess.h"
#include "support/RecordingMessenger.h"
#include "support/ScriptedPickers.h"
#include "support/TestDatabase.h"
#include "testfiles/TestFileStore.h"
#include "testfiles/TestTableDdl.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace markora;
using markora::reports::PreparedItem;
using markora::reports::PreparedReport;
using markora::reports::ReportEngine;
using markora::test::CliRun;
using markora::test::RecordingMessenger;
using markora::test::runCli;
using markora::test::ScriptedPickers;
using markora::test::TestDatabase;
using Entries = QList<RecordingMessenger::Entry>;
using Kind = DistributionTable::Kind;
using Rows = QList<QVariantList>;

// One pupil of the fixture: class, name, gender (empty: none recorded) and the columns of
// their row in UJIAN1 (no row when empty).
struct PupilRow
{
    // Class code as it stands in kelas$, such as 5A. The tests choose by this code, while some
    // reports show the class name, such as 5 AMANAH.
    QString kelas;
    QString name;
    QString gender;
    // The keys are UJIAN1 column names and go into the insert statement of fill() as text; the
    // values are bound. A column left out here is left out of the insert too.
    QVariantHash columns;
};
using Pupils = QList<PupilRow>;

// QTest::addColumn and QFETCH carry these types through QVariant, which needs them known as
// metatypes. The macro specialises a Qt template, so it stands at global scope, before the
// anonymous namespace.
Q_DECLARE_METATYPE(Entries)
Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(Rows)
Q_DECLARE_METATYPE(Pupils)

namespace {

// A default QVariant, whose isNull() is true. Expected rows use it for an empty cell, and fill()
// binds it where a pupil has no gender.
const QVariant null;

QString longName()
{
    // The phrase is 34 characters with its final blank, so three of them make 102 and the cut
    // leaves 80: two whole phrases and "NUR AISYAH H". The name ends in a letter, so trimming
    // cannot shorten it and break a comparison.
    return QStringLiteral("NUR AISYAH HUMAIRA BINTI MUHAMMAD ").repeated(3).left(80);
}

// Keeps each text item as its own string. A contains() on the result therefore matches a whole
// item, which is what makes a search for "-" or "1" on the page meaningful.
QStringList allTexts(const PreparedReport& r)
{
    QStringList out;
    for (const auto& page : r.pages)
        for (const PreparedItem& item : page.items)
            if (item.kind == PreparedItem::Kind::Text)
                out << item.text();
    return out;
}

// The rows of a dataset, every field, in order.
Rows rowsOf(const DataSet& d)
{
    Rows rows;
    for (int r = 0; r < d.rowCount(); ++r)
        rows << d.row(r);
    return rows;
}

// Compares values and nulls: a null cell must be null, not 0 or "".
bool sameRows(const Rows& got, const Rows& expected, QString* why)
{
    // The row count is checked first, and each row's field count below, because at() needs a valid
    // index in both lists.
    if (got.size() != expected.size()) {
        *why = QStringLiteral("%1 rows, expected %2").arg(got.size()).arg(expected.size());
        return false;
    }
    for (int r = 0; r < got.size(); ++r) {
        if (got.at(r).size() != expected.at(r).size()) {
            *why = QStringLiteral("row %1: %2 fields").arg(r).arg(got.at(r).size());
            return false;
        }
        for (int f = 0; f < got.at(r).size(); ++f) {
            const QVariant& g = got.at(r).at(f);
            const QVariant& e = expected.at(r).at(f);
            // Values are compared as text, so the integer and floating types of the two engines
            // agree: 2 and 2.0 both read "2". Only the read value is trimmed, to drop column
            // padding; expected values must be written without outer blanks.
            const bool same =
                e.isNull() ? g.isNull() : !g.isNull() && g.toString().trimmed() == e.toString();
            if (!same) {
                *why = QStringLiteral("row %1 field %2: %3, expected %4")
                           .arg(r)
                           .arg(f)
                           .arg(g.isNull() ? QStringLiteral("null") : g.toString(),
                                e.isNull() ? QStringLiteral("null") : e.toString());
                return false;
            }
        }
    }
    return true;
}

// Takes the place of the preview window. It copies what the engine holds at the moment of
// presenting, so a test can examine the pages, the data and the template's objects after the print
// call has returned.
class CapturingPresenter : public reports::PreviewPresenter
{
public:
    void present(ReportEngine& engine) override
    {
        // Counted so that a refused report can be told from a printed one: refusals expect 0.
        ++shown;
        report = engine.prepared();
        // The engine may have no dataset for the master link. The copy is then an empty DataSet,
        // and no data of an earlier report stays behind.
        const DataSet* d = engine.dataSet(reports::MasterLink);
        data = d ? *d : DataSet();
        objectLines.clear();
        // The template is read from the engine and not from its file, so the lines include what
        // the report action wrote into the objects before presenting.
        for (const reports::TemplatePage& page : engine.reportTemplate().pages)
            for (const reports::Band& band : page.bands)
                for (const reports::ReportObject& o : band.objects)
                    if (!o.name.isEmpty()) {
                        // Names are stored in lower case and lines() lowers its argument, so a
                        // test may write Tajuk or tajuk. A direct lookup in framed has to use
                        // lower case itself.
                        objectLines.insert(o.name.toLower(), o.lines);
                        framed.insert(o.name.toLower(), o.frame != 0);
                    }
        templatePath = engine.reportTemplate().path;
    }
    // An object that is not in the template gives an empty list, which differs from the list with
    // one empty string that an object with a blank line gives.
    QStringList lines(const QString& object) const { return objectLines.value(object.toLower()); }
    int shown = 0;
    PreparedReport report;
    DataSet data;
    QHash<QString, QStringList> objectLines;
    QHash<QString, bool> framed;
    QString templatePath;
};

// Everything one report action needs, joined as in the program but with a recording messenger,
// scripted pickers and the capturing presenter. A test that makes a new Flows starts with no
// messages, no picker calls and nothing shown.
struct Flows
{
    explicit Flows(Tdata& data)
        : services{data, context, messenger, cursor, progress}, engine(messenger),
          runner(services, pickers, engine, presenter), distributions(runner, pickers),
          genderFailure(runner, pickers, pickers)
    {
        // The print calls take no test name, so the flow learns from this context that it is to
        // print UJIAN1. SchoolTest also matters to the GPS: at that level only subjects marked as
        // counted enter it.
        context.loginName = QStringLiteral("guru");
        context.accessLevel = AccessLevel::SemuaOrang;
        context.currentTest = QStringLiteral("UJIAN1");
        context.currentTestDescription = QStringLiteral("UJIAN PERTAMA");
        context.examLevel = ExamLevel::SchoolTest;
    }
    // Members are built in the order they are declared here, whatever the initialiser list says.
    // The context, messenger, cursor and progress must come before services, and the services,
    // pickers, presenter and engine before runner, which both report objects use.
    LoginContext context;
    RecordingMessenger messenger;
    CursorControl cursor;
    RecordingProgressFactory progress;
    AppServices services;
    ScriptedPickers pickers;
    CapturingPresenter presenter;
    ReportEngine engine;
    ReportRunner runner;
    DistributionReports distributions;
    GenderFailureReports genderFailure;
};

// A pupil with the given counts of grades A to E and T.
PupilRow counted(const QString& kelas, const QString& name, const QList<int>& abcdet)
{
    QVariantHash c;
    const QStringList fields = {"BilA", "BilB", "BilC", "BilD", "BilE", "BilT"};
    // A short list is filled up with zeros: {2} gives BilA 2 and 0 in the other five. The order of
    // the field names must stay A, B, C, D, E, T, since the callers give the counts by position.
    for (int i = 0; i < fields.size(); ++i)
        c.insert(fields.at(i), i < abcdet.size() ? abcdet.at(i) : 0);
    c.insert(QStringLiteral("GP"), 1.0);
    return {kelas, name, QStringLiteral("LELAKI"), c};
}

// A pupil with grades in 01 and 02 (empty: no grade).
PupilRow graded(const QString& kelas, const QString& name, const QString& gender,
                const QString& g01, const QString& g02)
{
    // An ungraded subject's column is not put in the hash, so the insert does not name it. That is
    // how a pupil with a row in the test can still be without a grade in 02.
    QVariantHash c{{"GP", 2.0}};
    if (!g01.isEmpty())
        c.insert(QStringLiteral("g01"), g01);
    if (!g02.isEmpty())
        c.insert(QStringLiteral("g02"), g02);
    return {kelas, name, gender, c};
}

// A pupil by their single-failure columns: GagalSatu 1 with the failed subject's code, or
// 0 with none.
PupilRow failing(const QString& kelas, const QString& name, const QString& gender,
                 const QString& onlyFailed, int semuaA = 0, int semuaLulus = 0)
{
    // The flag and the subject code go together: with a code GagalSatu is 1 and MPGagalSatu holds
    // it, without one GagalSatu is 0 and MPGagalSatu is not inserted. The last two arguments serve
    // the overall report by gender.
    QVariantHash c{{"GP", 2.5},
                   {"GagalSatu", onlyFailed.isEmpty() ? 0 : 1},
                   {"SemuaA", semuaA},
                   {"SemuaLulus", semuaLulus}};
    if (!onlyFailed.isEmpty())
        c.insert(QStringLiteral("MPGagalSatu"), onlyFailed);
    return {kelas, name, gender, c};
}

} // namespace

// QtTest calls initTestCase() once, then runs init() and cleanup() around each test function and
// around each data row of it. Every row therefore works on a new database, and no case sees the
// pupils of another. A slot ending in _data only supplies rows to the slot of the same name.
class TestDistributions : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void crossTable_data();
    void crossTable();
    void crossTableOrdersClassesWhateverTheCountsOrder();
    void slotsWritten();
    void valueLimit_data();
    void valueLimit();
    void distributionRefusals_data();
    void distributionRefusals();

    void overallByGender();
    void subjectsByGender_data();
    void subjectsByGender();
    void gradeCountsMatchColumnsWithoutCase();
    void subjectsByGenderPickersAndRefusal();
    void singleFailure();
    void emptyReportsPrintNoDataLine_data();
    void emptyReportsPrintNoDataLine();
    void badTestNameGivesNoStatement();

    void cli();

private:
    void fill(const Pupils& pupils);
    QString m_buildDir;
    // Exists only between init() and cleanup(); a test must not keep a reference to its data
    // beyond that.
    std::unique_ptr<TestDatabase> m_db;
};

// Checks for the report templates once, before any case. A failure here stops the whole run with
// the missing file's name, instead of failing each report test separately. With MARKORA_BUILD_DIR
// unset the folder is empty and the check looks in /report/.
void TestDistributions::initTestCase()
{
    m_buildDir = qEnvironmentVariable("MARKORA_BUILD_DIR");
    for (const char* name : {"taburanbilangan.frf", "pmrjantina.frf", "pmrmpjantina.frf",
                             "bilgagalsatump.frf", "senaraigagalsatump.frf"})
        QVERIFY2(QFile::exists(m_buildDir + QStringLiteral("/report/") + QLatin1String(name)),
                 name);
}

void TestDistributions::init()
{
    // The program folder becomes the build folder, whose report files were checked above. The
    // setting is shared by the whole process, so cleanup() takes it back.
    AppPaths::setProgramFolder(m_buildDir);
    m_db = std::make_unique<TestDatabase>();
    QVERIFY2(m_db->createInstalled(), qPrintable(m_db->error()));
    Tdata& data = m_db->data();
    // Both setup loops insert through this helper, so that a failing statement is reported with
    // the database's message and the SQL that caused it.
    auto exec = [&](const QString& sql, const QVariantList& values) {
        const SqlResult r = SqlStatement::exec(data, sql, values);
        QVERIFY2(r.ok, qPrintable(r.error + QStringLiteral(": ") + sql));
    };
    for (const auto& c : QList<QPair<QString, QString>>{
             {"5A", "5 AMANAH"}, {"5B", "5 BESTARI"}, {"6A", "6 AMANAH"}, {"6B", "6 BESTARI"}})
        exec(QStringLiteral("insert into kelas$ (Kod, Nama) values (?, ?)"), {c.first, c.second});
    // The installed subjects are removed first, which leaves the register with exactly the three
    // below and no second row for their codes.
    exec(QStringLiteral("delete from matapelajaran$"), {});
    // Names are cut to 30 characters before the insert. The first becomes "BAHASA MELAYU PEMAHAMAN
    // DAN PE", the text that the subject and single-failure tests expect. All three are marked YA
    // in AmbilKira, so the subjects of these fixtures count in the GPS of a school test.
    for (const auto& s : QList<QStringList>{{"01", "BM", "BAHASA MELAYU PEMAHAMAN DAN PENULI"},
                                            {"02", "BI", "BAHASA INGGERIS"},
                                            {"03", "MT", "MATEMATIK"}})
        exec(QStringLiteral("insert into matapelajaran$ (Kod, Ringkas, MataPelajaran, AmbilKira, "
                            "LowerBound1, LowerBound2, LowerBound3, LowerBound4) values (?, ?, "
                            "?, 'YA', 80, 65, 50, 40)"),
             {s.at(0), s.at(1), s.at(2).left(30)});
    // A messenger of its own for creating the test; if the store refuses, what it reported becomes
    // the text of the failure.
    RecordingMessenger messenger;
    TestFileStore store(data, messenger);
    // Creates the table of UJIAN1 with the result columns, such as BilA and GagalSatu, and the
    // columns of the three subjects. It starts without rows; each test adds its own with fill().
    QVERIFY2(store.create(QStringLiteral("UJIAN1"),
                          TestTableDdl::resultColumnDefinitions() +
                              TestTableDdl::subjectColumnDefinitions({"01", "02", "03"}),
                          QStringLiteral("UJIAN PERTAMA"), ExamLevel::SchoolTest),
             qPrintable(messenger.describe()));
}

void TestDistributions::cleanup()
{
    // Undoes init() in reverse: the database goes first, while the program folder is still set.
    m_db.reset();
    AppPaths::setProgramFolder(QString());
}

// Puts each pupil into murid$ and, when they have result columns, into UJIAN1 under the ID just
// given. The result columns are written directly, so a test decides the stored counts and grades
// itself and no marks are processed.
void TestDistributions::fill(const Pupils& pupils)
{
    Tdata& data = m_db->data();
    // The dialect decides how the test's table is written in SQL, so the same insert serves both
    // engines.
    const QString table = *SqlNames::testTable(data.dialect(), QStringLiteral("UJIAN1"));
    int number = 0;
    for (const PupilRow& p : pupils) {
        // Counts every pupil, also those without a test row, so each gets a different
        // NoSijilLahir: the first 150101-07-0001, the second 150101-07-0002.
        ++number;
        const QVariant gender = p.gender.isEmpty() ? null : QVariant(p.gender);
        SqlResult r = SqlStatement::exec(
            data,
            QStringLiteral("insert into murid$ (Kelas, NamaMurid, Jantina, NoSijilLahir) values "
                           "(?, ?, ?, ?)"),
            {p.kelas, p.name, gender,
             QStringLiteral("150101-07-%1").arg(number, 4, 10, QChar('0'))});
        QVERIFY2(r.ok, qPrintable(r.error));
        // The pupil stays in murid$ only. The tests use this for a class that has pupils but
        // nobody in the test.
        if (p.columns.isEmpty())
            continue;
        // Reads back the ID of the pupil just inserted. This relies on IDs rising and on nothing
        // else adding pupils while the fixture is filled.
        const std::optional<qint64> id =
            SqlStatement::number(data, QStringLiteral("select max(ID) from murid$"), {});
        QVERIFY(id);
        QStringList names{QStringLiteral("IDMurid")};
        QStringList marks{QStringLiteral("?")};
        QVariantList values{*id};
        // The three lists grow together, so each mark meets its own value whatever order the hash
        // gives its keys in. A pupil with GP and g01 yields three names, IDMurid among them, three
        // marks and three values.
        for (auto it = p.columns.constBegin(); it != p.columns.constEnd(); ++it) {
            names << it.key();
            marks << QStringLiteral("?");
            values << it.value();
        }
        r = SqlStatement::exec(data,
                               QStringLiteral("insert into ") + table + QStringLiteral(" (") +
                                   names.join(QStringLiteral(", ")) + QStringLiteral(") values (") +
                                   marks.join(QStringLiteral(", ")) + QLatin1Char(')'),
                               values);
        QVERIFY2(r.ok, qPrintable(r.error));
    }
    // Recorded after the last insert, so the test counts as processed with the rows it now holds.
    QVERIFY2(m_db->recordProcessing({"UJIAN1"}), qPrintable(m_db->error()));
}

// --- the distributions' cross table, through the action

void TestDistributions::crossTable_data()
{
    // The columns are filled by position: each row below must give pupils, kind, chosen classes,
    // field names and expected rows in this order.
    QTest::addColumn<Pupils>("pupils");
    QTest::addColumn<Kind>("kind");
    QTest::addColumn<QStringList>("chosen");
    QTest::addColumn<QStringList>("fields");
    QTest::addColumn<Rows>("rows");

    // Six pupils with 0, 1, 2, 3, 4 and 5 A grades, inserted lowest first. The expected fields run
    // from 5 down to 0, so the order cannot come from the rows.
    Pupils zeroToFive;
    for (int a = 0; a <= 5; ++a)
        zeroToFive << counted("5A", QStringLiteral("MURID %1").arg(a), {a});
    QTest::newRow("values 5 to 0, highest first")
        << zeroToFive << Kind::GradeA << QStringList{"5A"}
        << QStringList{"kelas", "5", "4", "3", "2", "1", "0"} << Rows{{"5A", 1, 1, 1, 1, 1, 1}};
    // Only 6A has a pupil with 7, yet the field appears and is null for the chosen 6B. The two
    // pupils with 1 and the one with 0 fill the other cells.
    QTest::newRow("a value only an unchosen class has")
        << Pupils{counted("6A", "CEMERLANG", {7}), counted("6B", "SATU", {1}),
                  counted("6B", "DUA", {1}), counted("6B", "TIGA", {0})}
        << Kind::GradeA << QStringList{"6B"} << QStringList{"kelas", "7", "1", "0"}
        << Rows{{"6B", null, 2, 1}};
    // Both pupils of 5A have 2, so that cell is 2 and the fields 3 and 0, which come from 5B, stay
    // null.
    QTest::newRow("a class whose pupils share one value")
        << Pupils{counted("5A", "A1", {2}), counted("5A", "A2", {2}), counted("5B", "B1", {0}),
                  counted("5B", "B2", {3})}
        << Kind::GradeA << QStringList{"5A"} << QStringList{"kelas", "3", "2", "0"}
        << Rows{{"5A", null, 2, null}};
    // The classes are picked as 6B, 6A but the rows come as 6A, 6B. The heading line checked in
    // crossTable() keeps the picked order.
    QTest::newRow("two classes in class-code order")
        << Pupils{counted("6B", "B1", {1}), counted("6A", "A1", {0}), counted("6B", "B2", {0})}
        << Kind::GradeA << QStringList{"6B", "6A"} << QStringList{"kelas", "1", "0"}
        << Rows{{"6A", null, 1}, {"6B", 1, 1}};
    // Failed adds BilD, BilE and BilT, so the first pupil gives 1 + 1 + 1 = 3 and their one A does
    // not matter. The second has none of the three and falls under 0.
    QTest::newRow("one D, one E and one T count 3")
        << Pupils{counted("5A", "GAGAL TIGA", {1, 0, 0, 1, 1, 1}),
                  counted("5A", "LULUS", {3, 1, 0, 0, 0, 0})}
        << Kind::Failed << QStringList{"5A"} << QStringList{"kelas", "3", "0"}
        << Rows{{"5A", 1, 1}};
    // Minimum adds BilA, BilB and BilC: 1 + 1 + 2 = 4 for the first pupil. For the second only the
    // C counts, which gives 1; the two D and the T are left out.
    QTest::newRow("A, B, C, C count 4 at the minimum level")
        << Pupils{counted("5A", "EMPAT", {1, 1, 2, 0, 0, 0}),
                  counted("5A", "SATU", {0, 0, 1, 2, 0, 1})}
        << Kind::Minimum << QStringList{"5A"} << QStringList{"kelas", "4", "1"}
        << Rows{{"5A", 1, 1}};
}

void TestDistributions::crossTable()
{
    QFETCH(Pupils, pupils);
    QFETCH(Kind, kind);
    QFETCH(QStringList, chosen);
    QFETCH(QStringList, fields);
    QFETCH(Rows, rows);
    fill(pupils);
    Flows f(m_db->data());
    // The answer has to be queued before print(), which asks for the classes while it runs.
    f.pickers.nextList(QStringLiteral("classesInTest"), chosen);
    QVERIFY2(f.distributions.print(kind), qPrintable(f.messenger.describe()));
    // The class picker is asked once and no other picker at all; a distribution has no subjects to
    // choose.
    QCOMPARE(f.pickers.calls, QStringList{"classesInTest"});
    QCOMPARE(f.messenger.entries(), Entries{});
    QCOMPARE(f.presenter.data.fieldNames(), fields);
    QString why;
    QVERIFY2(sameRows(rowsOf(f.presenter.data), rows, &why), qPrintable(why));
    QCOMPARE(f.presenter.lines("Tajuk"), QStringList{DistributionTable::title(kind)});
    QCOMPARE(f.presenter.lines("Kelas"),
             QStringList{QStringLiteral("BAGI KELAS ") + chosen.join(QLatin1Char(','))});
}

void TestDistributions::crossTableOrdersClassesWhateverTheCountsOrder()
{
    // Each entry is a class, a value and the number of pupils with that value: {"6B", 0, 4} means
    // four pupils of 6B with 0. The classes are out of order on purpose.
    const QList<DistributionCount> counts = {
        {"6B", 0, 4},
        {"5a", 2, 1},
        {"6A", 2, 3},
        {"5A", 0, 2},            // the same class, found without regard to case
        {"6C", std::nullopt, 5}, // a value left empty has no field
        {"6D", 7, 1},            // neither has a value that is not a field
    };
    // 5a has one pupil with 2 and, through the entry spelt 5A, two with 0; the row keeps the first
    // spelling met. 6C and 6D have no count that fits a field, so they get no row either.
    const DataSet table = DistributionTable::build(counts, {"2", "0"});
    QString why;
    QVERIFY2(sameRows(rowsOf(table), Rows{{"5a", 1, 2}, {"6A", 3, null}, {"6B", null, 4}}, &why),
             qPrintable(why));
}

// Follows the headings and cells into the template's objects: fn1 to fn18 hold the headings, f1 to
// f18 the cells below them. Six values use the first six slots and leave twelve untouched.
void TestDistributions::slotsWritten()
{
    Pupils pupils;
    for (int a = 0; a <= 5; ++a)
        pupils << counted("5A", QStringLiteral("MURID %1").arg(a), {a});
    fill(pupils);
    Flows f(m_db->data());
    f.pickers.nextList(QStringLiteral("classesInTest"), QStringList{"5A"});
    QVERIFY2(f.distributions.printGradeA(), qPrintable(f.messenger.describe()));
    const QStringList headings = {"5", "4", "3", "2", "1", "0"};
    for (int slot = 1; slot <= 18; ++slot) {
        const QString fn = QStringLiteral("fn%1").arg(slot);
        const QString cell = QStringLiteral("f%1").arg(slot);
        if (slot <= 6) {
            QCOMPARE(f.presenter.lines(fn), QStringList{headings.at(slot - 1)});
            // The cell receives a reference to the dataset field named like its heading, not a
            // count. The engine puts the number in for each class row when it prepares the page.
            QCOMPARE(f.presenter.lines(cell),
                     QStringList{QStringLiteral("[\"%1\"]").arg(headings.at(slot - 1))});
            // A used cell has a frame, an unused one has not; otherwise the table would show empty
            // boxes to the right of its last value.
            QVERIFY(f.presenter.framed.value(cell));
        } else {
            // Unwritten: the template's own empty line, drawn without a frame.
            QCOMPARE(f.presenter.lines(fn), QStringList{QString()});
            QCOMPARE(f.presenter.lines(cell), QStringList{QString()});
            QVERIFY(!f.presenter.framed.value(cell));
        }
    }
    // The description comes from the login context and the school name from the database's
    // configuration, not from the template.
    QCOMPARE(f.presenter.lines("Keterangan"), QStringList{"UJIAN PERTAMA"});
    QCOMPARE(f.presenter.lines("Sekolah"), QStringList{m_db->data().config().schoolName});
    // The headings and the counts on the page; no 0 where nobody is.
    const QStringList texts = allTexts(f.presenter.report);
    // Each of the six values belongs to one pupil, so the class row prints six counts of 1. The
    // heading of the value 1 prints the same text, hence "at least".
    QVERIFY2(texts.contains(QStringLiteral("5A")) && texts.count(QStringLiteral("1")) >= 6,
             qPrintable(texts.join('|')));
}

void TestDistributions::valueLimit_data()
{
    QTest::addColumn<int>("values");
    // The two sides of the limit: 18 is the last number of values that fits the template's slots,
    // 19 the first that does not.
    QTest::newRow("18 values print") << 18;
    QTest::newRow("19 values refuse") << 19;
}

void TestDistributions::valueLimit()
{
    QFETCH(int, values);
    Pupils pupils;
    // Pupil a has a A grades, so every value is different. Odd values go to 6A, which is not
    // picked: with 19 values 5A itself has only ten of them, 0, 2 and so on to 18, and the report
    // still refuses because the fields come from the whole test.
    for (int a = 0; a < values; ++a)
        pupils << counted(a % 2 ? "6A" : "5A", QStringLiteral("MURID %1").arg(a), {a});
    fill(pupils);
    Flows f(m_db->data());
    f.pickers.nextList(QStringLiteral("classesInTest"), QStringList{"5A"});
    const bool printed = f.distributions.printGradeA();
    if (values <= 18) {
        QVERIFY2(printed, qPrintable(f.messenger.describe()));
        // The class field and 18 value fields. The values run from 17 down, so the last slot holds
        // 0, as the next two checks show.
        QCOMPARE(f.presenter.data.fieldCount(), 19);
        QCOMPARE(f.presenter.lines("fn18"), QStringList{"0"});
        QCOMPARE(f.presenter.lines("f18"), QStringList{"[\"0\"]"});
        QCOMPARE(f.messenger.entries(), Entries{});
    } else {
        QVERIFY(!printed);
        QCOMPARE(f.presenter.shown, 0);
        QCOMPARE(f.messenger.entries(),
                 Entries{RecordingMessenger::error("Tidak cukup ruang untuk mencetak.")});
        // Each busy cursor set during the run must be taken back on the refusing path too; the
        // depth returns to 0.
        QCOMPARE(f.cursor.depth(), 0);
    }
}

void TestDistributions::distributionRefusals_data()
{
    QTest::addColumn<std::optional<QStringList>>("chosen");
    QTest::addColumn<Entries>("messages");
    // An empty optional is a cancelled picker, an empty list one confirmed with nothing ticked.
    // Both end the action without a message, since the user chose to stop.
    QTest::newRow("picker cancelled") << std::optional<QStringList>() << Entries{};
    QTest::newRow("nothing ticked") << std::optional<QStringList>(QStringList{}) << Entries{};
    QTest::newRow("no pupil of the class in the test")
        << std::optional<QStringList>(QStringList{"6B"})
        << Entries{RecordingMessenger::error("Tiada rekod")};
}

void TestDistributions::distributionRefusals()
{
    QFETCH(std::optional<QStringList>, chosen);
    QFETCH(Entries, messages);
    // ALI gives the test a value, so the test as a whole is not empty. The refusal for 6B comes
    // from that class alone: its pupil is in murid$ but has no row in UJIAN1.
    fill({counted("5A", "ALI", {1}), {"6B", "TIADA BARIS", "LELAKI", {}}});
    for (Kind kind : {Kind::GradeA, Kind::Minimum, Kind::Failed}) {
        // A new Flows for each kind, so that the messages compared below are those of one print
        // call.
        Flows f(m_db->data());
        f.pickers.nextList(QStringLiteral("classesInTest"), chosen);
        QVERIFY(!f.distributions.print(kind));
        QCOMPARE(f.presenter.shown, 0);
        QCOMPARE(f.messenger.entries(), messages);
        QCOMPARE(f.cursor.depth(), 0);
    }
}

// --- overall by gender

void TestDistributions::overallByGender()
{
    // The last two figures of each pupil are SemuaA and SemuaLulus. In 5A, ALI has 1 and 1, ABU 0
    // and 0, AHMAD 0 and 1, which gives sums of 1 and 2 over 3 pupils. LAIN of 6A would show up as
    // a further row if the class choice were not applied.
    fill({failing("5B", "SITI", "PEREMPUAN", {}, 1, 1), failing("5A", "ALI", "LELAKI", {}, 1, 1),
          failing("5A", "ABU", "LELAKI", "02", 0, 0), failing("5A", "AHMAD", "LELAKI", {}, 0, 1),
          failing("5B", "TANPA JANTINA", {}, {}, 0, 1), failing("6A", "LAIN", "LELAKI", {}, 1, 1)});
    Flows f(m_db->data());
    f.pickers.nextList(QStringLiteral("classesInTest"), QStringList{"5A", "5B"});
    QVERIFY2(f.genderFailure.printOverallByGender(), qPrintable(f.messenger.describe()));
    QCOMPARE(f.messenger.entries(), Entries{});
    const DataSet& d = f.presenter.data;
    for (const char* field : {"Kelas", "Jantina", "BilSemuaA", "BilSemuaLulus", "Bilangan"})
        QVERIFY2(d.hasField(QLatin1String(field)), field);
    Rows rows;
    // The fields are fetched by name, so the check does not depend on the order or number of
    // columns the statement returns.
    for (int r = 0; r < d.rowCount(); ++r)
        rows << QVariantList{d.value(r, "Kelas"), d.value(r, "Jantina"), d.value(r, "BilSemuaA"),
                             d.value(r, "BilSemuaLulus"), d.value(r, "Bilangan")};
    // One row for the all-LELAKI class; the pupil with no gender is a group of their own.
    QString why;
    // Nobody in the group without a gender has all A, and the report gives 0 for it, unlike the
    // null of an empty cell in the cross table.
    QVERIFY2(
        sameRows(
            rows,
            Rows{{"5A", "LELAKI", 1, 2, 3}, {"5B", "PEREMPUAN", 1, 1, 1}, {"5B", null, 0, 1, 1}},
            &why),
        qPrintable(why));
    QCOMPARE(f.presenter.lines("Tajuk"), QStringList{"PENCAPAIAN KESELURUHAN MENGIKUT JANTINA"});
    QCOMPARE(f.presenter.templatePath.section('/', -1), QStringLiteral("pmrjantina.frf"));
}

// --- subjects by gender

void TestDistributions::subjectsByGender_data()
{
    QTest::addColumn<QStringList>("subjects");
    QTest::addColumn<Rows>("rows"); // KodMPel, Jantina, BilA..BilE, BilT, BilR, BilCalon, GPMP
    QTest::addColumn<QString>("gps");

    // In 01 the boys have A and B, (1 + 2) / 2 = 1.5, and the girls A and C, (1 + 3) / 2 = 2.0. In
    // 02 the R and the T are counted in their own columns but are no candidates, so the girls have
    // no GPMP. The GPS weighs every candidate alike: (1 + 2 + 1 + 3 + 2) / 5 = 1.80.
    QTest::newRow("two subjects")
        << QStringList{"01", "02"}
        << Rows{{"01", "LELAKI", 1, 1, null, null, null, null, null, 2, 1.5},
                {"01", "PEREMPUAN", 1, null, 1, null, null, null, null, 2, 2.0},
                {"02", "LELAKI", null, 1, null, null, null, null, 1, 1, 2.0},
                {"02", "PEREMPUAN", null, null, null, null, null, 1, null, 0, null}}
        << "1.80";
    // With 02 alone the only candidate is the boy with B, so the GPS is 2 / 1 = 2.00 and the
    // girls' row still appears for its T.
    QTest::newRow("one subject: at most two rows")
        << QStringList{"02"}
        << Rows{{"02", "LELAKI", null, 1, null, null, null, null, 1, 1, 2.0},
                {"02", "PEREMPUAN", null, null, null, null, null, 1, null, 0, null}}
        << "2.00";
}

// Runs the whole action, from the two pickers to the page. The pupil without a gender and the one
// of 6A have grades in both subjects, so counting either of them would change the expected counts
// and the GPS.
void TestDistributions::subjectsByGender()
{
    QFETCH(QStringList, subjects);
    QFETCH(Rows, rows);
    QFETCH(QString, gps);
    // Inserted girls first: the order comes from the index, not from the rows.
    fill({graded("5A", "PUTERI", "PEREMPUAN", "C", "T"),
          graded("5A", longName(), "PEREMPUAN", "A", {}), // no grade in 02
          graded("5A", "LAILA", "LELAKI", "A", "B"), graded("5B", "LUKMAN", "LELAKI", "B", "R"),
          graded("5A", "TANPA JANTINA", {}, "A", "A"),
          graded("6A", "KELAS LAIN", "LELAKI", "E", "E")});
    Flows f(m_db->data());
    f.pickers.nextList(QStringLiteral("classesInTest"), QStringList{"5A", "5B"});
    f.pickers.nextList(QStringLiteral("subjectsOfTest"), subjects);
    QVERIFY2(f.genderFailure.printSubjectsByGender(), qPrintable(f.messenger.describe()));
    // The classes are asked for before the subjects, and each picker once.
    QCOMPARE(f.pickers.calls, (QStringList{"classesInTest", "subjectsOfTest"}));
    QCOMPARE(f.messenger.entries(), Entries{});
    const DataSet& d = f.presenter.data;
    Rows got;
    for (int r = 0; r < d.rowCount(); ++r) {
        QVariantList row{d.value(r, "KodMPel"), d.value(r, "Jantina")};
        for (const char* g :
             {"BilA", "BilB", "BilC", "BilD", "BilE", "BilT", "BilR", "BilCalon", "GPMP"})
            row << d.value(r, QLatin1String(g));
        got << row;
    }
    QString why;
    QVERIFY2(sameRows(got, rows, &why), qPrintable(why));
    // The data is sorted by subject code, so the first row belongs to the first subject chosen.
    // The long name appears as the register holds it, cut to 30 characters.
    QCOMPARE(d.text(0, "MataPelajaran"), subjects.first() == "01"
                                             ? QStringLiteral("BAHASA MELAYU PEMAHAMAN DAN PE")
                                             : QStringLiteral("BAHASA INGGERIS"));
    QCOMPARE(f.presenter.lines("GPS"), QStringList{gps});
    QCOMPARE(f.presenter.lines("Tajuk"), QStringList{"PENCAPAIAN MATA PELAJARAN MENGIKUT JANTINA"});
    // Only the case with both subjects begins with the boys of 01, whose figures the following
    // checks use.
    if (subjects.size() == 2) {
        // The shares of the first row: one A of two candidates, both at the minimum level.
        QCOMPARE(d.value(0, "PeratusA").toDouble(), 50.0);
        QCOMPARE(d.value(0, "PeratusMin").toDouble(), 100.0);
        // On the page: GPMP with two decimals, "-" without candidates.
        const QStringList texts = allTexts(f.presenter.report);
        QVERIFY2(texts.contains("1.50") && texts.contains("-") && texts.contains("1.80"),
                 qPrintable(texts.join('|')));
    }
}

void TestDistributions::gradeCountsMatchColumnsWithoutCase()
{
    // The column names mix upper and lower case, as do the grades and the genders in the rows, and
    // all must still match. The M columns and MPGagalSatu stand beside the G columns and must not
    // be taken for grades.
    DataSet rows({"Kelas", "Jantina", "M01", "G01", "m03", "g03", "MPGagalSatu"});
    rows.appendRow({"5A", "LELAKI", "90", "A", "30", "E", "03"});
    rows.appendRow({"5A", "lelaki", "70", "b", "45", "d", null});
    rows.appendRow({"5A", "PEREMPUAN", "T", "T", "20", "X", null}); // X is no grade letter
    // The last argument maps subject codes to the names that appear in MataPelajaran. Here the
    // short names are passed; the function uses what it is given.
    const DataSet counts =
        GenderFailureData::gradeCounts(rows, {"01", "03"}, {{"01", "BM"}, {"03", "MT"}});
    // X is no row of its own: the girls have no row in 03.
    QCOMPARE(counts.rowCount(), 3);
    QCOMPARE(counts.text(0, "KodMPel"), QStringLiteral("01"));
    QCOMPARE(counts.value(0, "BilA").toInt(), 1);
    QCOMPARE(counts.value(0, "BilB").toInt(), 1); // "lelaki" is the same row
    QCOMPARE(counts.text(1, "Jantina"), QStringLiteral("PEREMPUAN"));
    // The girl's T is counted in BilT but does not make her a candidate. With no candidates there
    // is nothing to divide by, so her GPMP and shares are null and not 0.
    QCOMPARE(counts.value(1, "BilT").toInt(), 1);
    QCOMPARE(counts.value(1, "BilCalon").toInt(), 0);
    QVERIFY(counts.value(1, "GPMP").isNull());
    QVERIFY(counts.value(1, "PeratusA").isNull());
    QCOMPARE(counts.text(2, "KodMPel"), QStringLiteral("03"));
    QCOMPARE(counts.text(2, "MataPelajaran"), QStringLiteral("MT"));
    QCOMPARE(counts.value(2, "GPMP").toDouble(), 4.5); // (4 + 5) / 2
    // Here the share is 0 and not null: there are two candidates, with E and D, and neither
    // reaches the minimum level.
    QCOMPARE(counts.value(2, "PeratusMin").toDouble(), 0.0);
    // GPS: (1 + 2 + 4 + 5) / 4 over both subjects when both count; a school test leaves out
    // 03 when it is not counted (or missing from the register), the real examination never.
    const QHash<QString, QString> bothCounted{{"01", "YA"}, {"03", "YA"}};
    const QHash<QString, QString> only01{{"01", "YA"}, {"03", "TIDAK"}};
    QCOMPARE(*GenderFailureData::schoolAverage(counts, bothCounted, ExamLevel::SchoolTest), 3.0);
    QCOMPARE(*GenderFailureData::schoolAverage(counts, only01, ExamLevel::SchoolTest), 1.5);
    QCOMPARE(*GenderFailureData::schoolAverage(counts, {{"01", "YA"}}, ExamLevel::SchoolTest), 1.5);
    QCOMPARE(*GenderFailureData::schoolAverage(counts, only01, ExamLevel::RealExamination), 3.0);
    // With an empty register no subject counts in a school test, so there is no average at all.
    // The same holds below for a dataset that has the fields but no rows.
    QVERIFY(!GenderFailureData::schoolAverage(counts, {}, ExamLevel::SchoolTest));
    QVERIFY(!GenderFailureData::schoolAverage(DataSet(counts.fieldNames()), bothCounted,
                                              ExamLevel::SchoolTest));
    // No average prints as a dash; any other is rounded to two decimals, 2 / 3 to 0.67.
    QCOMPARE(GenderFailureReports::averageText(std::nullopt), QStringLiteral("-"));
    QCOMPARE(GenderFailureReports::averageText(2.0 / 3.0), QStringLiteral("0.67"));
}

// The two ways of leaving the subject picker end without a message, as for the classes. A class
// with nobody in the test gets an error and no report.
void TestDistributions::subjectsByGenderPickersAndRefusal()
{
    fill({graded("5A", "LAILA", "LELAKI", "A", "B"), {"6B", "TIADA BARIS", "LELAKI", {}}});
    {
        Flows f(m_db->data());
        f.pickers.nextList(QStringLiteral("classesInTest"), QStringList{"5A"});
        f.pickers.nextList(QStringLiteral("subjectsOfTest"), std::nullopt);
        QVERIFY(!f.genderFailure.printSubjectsByGender());
        QCOMPARE(f.messenger.entries(), Entries{});
        // The same Flows is used again, so both answers must be queued anew; the first call has
        // used the earlier ones.
        f.pickers.nextList(QStringLiteral("classesInTest"), QStringList{"5A"});
        f.pickers.nextList(QStringLiteral("subjectsOfTest"), QStringList{});
        QVERIFY(!f.genderFailure.printSubjectsByGender());
        QCOMPARE(f.messenger.entries(), Entries{});
        QCOMPARE(f.presenter.shown, 0);
    }
    Flows f(m_db->data());
    f.pickers.nextList(QStringLiteral("classesInTest"), QStringList{"6B"});
    f.pickers.nextList(QStringLiteral("subjectsOfTest"), QStringList{"01"});
    QVERIFY(!f.genderFailure.printSubjectsByGender());
    // The message is compared to the letter. This one ends in a full stop, while that of the
    // distributions does not.
    QCOMPARE(f.messenger.entries(), Entries{RecordingMessenger::error("Tiada rekod.")});
    QCOMPARE(f.presenter.shown, 0);
    QCOMPARE(f.cursor.depth(), 0);
}

// --- single failure

void TestDistributions::singleFailure()
{
    // The pupils are inserted out of order to show the sorting by subject, then class, then name.
    // GAGAL DUA and LULUS have GagalSatu 0 and KELAS LAIN is in a class not picked, so all three
    // must be absent from both reports.
    fill({failing("5A", "CHONG", "LELAKI", "02"), failing("5A", "ALI", "LELAKI", "02"),
          failing("5A", "BALA", "LELAKI", "02"), failing("5B", "ZAINAL", "LELAKI", "01"),
          failing("5B", "AMIR", "LELAKI", "02"), failing("5A", longName(), "PEREMPUAN", "01"),
          failing("5A", "GAGAL DUA", "LELAKI", {}), failing("5A", "LULUS", "LELAKI", {}),
          failing("6A", "KELAS LAIN", "LELAKI", "01")});
    {
        Flows f(m_db->data());
        f.pickers.nextList(QStringLiteral("classesInTest"), QStringList{"5A", "5B"});
        QVERIFY2(f.genderFailure.printSingleFailureCounts(), qPrintable(f.messenger.describe()));
        const DataSet& d = f.presenter.data;
        Rows rows;
        for (int r = 0; r < d.rowCount(); ++r)
            rows << QVariantList{d.value(r, "NamaKelas"), d.value(r, "KodMPel"),
                                 d.value(r, "MataPelajaran"), d.value(r, "Bilangan")};
        QString why;
        // In 5A, CHONG, ALI and BALA failed only 02, which gives the 3. The subject comes before
        // the class in the order: both classes appear under 01 before either appears under 02.
        QVERIFY2(sameRows(rows,
                          Rows{{"5 AMANAH", "01", "BAHASA MELAYU PEMAHAMAN DAN PE", 1},
                               {"5 BESTARI", "01", "BAHASA MELAYU PEMAHAMAN DAN PE", 1},
                               {"5 AMANAH", "02", "BAHASA INGGERIS", 3},
                               {"5 BESTARI", "02", "BAHASA INGGERIS", 1}},
                          &why),
                 qPrintable(why));
        QCOMPARE(f.presenter.lines("Tajuk"),
                 QStringList{"BILANGAN CALON YG GAGAL HANYA SATU M PELAJARAN"});
        QCOMPARE(f.presenter.lines("Kelas"), QStringList{"BAGI KELAS 5A,5B"});
    }
    Flows f(m_db->data());
    f.pickers.nextList(QStringLiteral("classesInTest"), QStringList{"5A", "5B"});
    QVERIFY2(f.genderFailure.printSingleFailureList(), qPrintable(f.messenger.describe()));
    const DataSet& d = f.presenter.data;
    // Subject, class and name are joined into one string per row, so a single comparison checks
    // both the content and the order of the list.
    QStringList names;
    for (int r = 0; r < d.rowCount(); ++r)
        names << d.text(r, "KodMPel") + QLatin1Char(' ') + d.text(r, "NamaKelas") +
                     QLatin1Char(' ') + d.text(r, "NamaMurid");
    // ALI, BALA, CHONG come by name although CHONG was inserted first. The name of 80 characters
    // must arrive whole.
    QCOMPARE(names,
             (QStringList{"01 5 AMANAH " + longName(), "01 5 BESTARI ZAINAL", "02 5 AMANAH ALI",
                          "02 5 AMANAH BALA", "02 5 AMANAH CHONG", "02 5 BESTARI AMIR"}));
    QCOMPARE(f.presenter.lines("Tajuk"),
             QStringList{"SENARAI CALON YG GAGAL HANYA SATU M PELAJARAN"});
    // The noData line belongs to an empty report only and must not stand below a list with pupils.
    QVERIFY(!allTexts(f.presenter.report).contains(QStringLiteral("Tiada murid.")));
}

// --- an empty report prints, with its noData line

void TestDistributions::emptyReportsPrintNoDataLine_data()
{
    // The number selects the action in the switch of the test; 3 is its default branch. A new row
    // needs a new case there.
    QTest::addColumn<int>("report");
    QTest::addColumn<QString>("file");
    QTest::newRow("overall by gender") << 0 << "pmrjantina.frf";
    QTest::newRow("single-failure counts") << 1 << "bilgagalsatump.frf";
    QTest::newRow("single-failure list") << 2 << "senaraigagalsatump.frf";
    QTest::newRow("subjects by gender without gender") << 3 << "pmrmpjantina.frf";
}

void TestDistributions::emptyReportsPrintNoDataLine()
{
    QFETCH(int, report);
    QFETCH(QString, file);
    // 5A has rows but nobody failed one subject alone; 5B's pupil has no row; TANPA has no
    // gender, so nobody is counted by subject and gender.
    fill({failing("5A", "LULUS", "LELAKI", {}),
          graded("5A", "TANPA", {}, "A", "B"),
          {"5B", "TIADA BARIS", "LELAKI", {}}});
    Flows f(m_db->data());
    // Overall by gender counts every pupil with a test row, so it is empty only for 5B. The other
    // three are empty for 5A, which has rows, but none that fit.
    f.pickers.nextList(QStringLiteral("classesInTest"), QStringList{report == 0 ? "5B" : "5A"});
    // Queued in every case, though only the report by subject and gender asks for subjects.
    f.pickers.nextList(QStringLiteral("subjectsOfTest"), QStringList{"01"});
    bool printed = false;
    switch (report) {
    case 0:
        printed = f.genderFailure.printOverallByGender();
        break;
    case 1:
        printed = f.genderFailure.printSingleFailureCounts();
        break;
    case 2:
        printed = f.genderFailure.printSingleFailureList();
        break;
    default:
        printed = f.genderFailure.printSubjectsByGender();
        break;
    }
    // An empty report counts as printed and brings no message. For subjects by gender this holds
    // when the class has rows in the test but no genders; with no rows at all that action refuses.
    QVERIFY2(printed, qPrintable(f.messenger.describe()));
    QCOMPARE(f.messenger.entries(), Entries{});
    QCOMPARE(f.presenter.templatePath.section('/', -1), file);
    QCOMPARE(f.presenter.data.rowCount(), 0);
    QVERIFY(allTexts(f.presenter.report).contains(QStringLiteral("Tiada murid.")));
}

void TestDistributions::badTestNameGivesNoStatement()
{
    const SqlDialect& dialect = m_db->data().dialect();
    // A table name cannot be bound like a value, it becomes part of the statement's text. Each
    // builder therefore returns no statement for a name that is not a valid test name, and the
    // reads below turn that into a failure.
    const QString bad = QStringLiteral("UJIAN1; drop table murid$");
    const QStringList failed = DistributionTable::valueColumns(Kind::Failed);
    QVERIFY(!ReportQueries::distributionCountsSql(dialect, bad, {"BilA"}, 1));
    QVERIFY(!ReportQueries::distributionValuesSql(dialect, bad, failed));
    QVERIFY(!ReportQueries::genderOverallSql(dialect, bad, 1));
    QVERIFY(!ReportQueries::pupilTestRowsSql(dialect, bad, 1));
    QVERIFY(!ReportQueries::singleFailureCountsSql(dialect, bad, 1));
    QVERIFY(!ReportQueries::singleFailurePupilsSql(dialect, bad, 1));
    // Only result columns are summed.
    QVERIFY(!ReportQueries::distributionCountsSql(dialect, "UJIAN1", {"BilA; drop"}, 1));
    // Without columns there is nothing to add up, so the builder gives no statement even for a
    // valid test name.
    QVERIFY(!ReportQueries::distributionValuesSql(dialect, "UJIAN1", {}));
    // Class codes are bound, one mark each.
    const auto sql = ReportQueries::distributionCountsSql(
        dialect, "UJIAN1", DistributionTable::valueColumns(Kind::Minimum), 3);
    // The last argument is the number of classes: 3 gives three marks, and the reader has to bind
    // as many codes.
    QVERIFY(sql && sql->contains(QStringLiteral("in (?, ?, ?)")));

    // The reads fail with the message, not with an empty list.
    Tdata& data = m_db->data();
    const QStringList one = {QStringLiteral("5A")};
    const QString message = ReportQueries::readFailedMessage();
    QCOMPARE(ReportQueries::distributionCounts(data, bad, {"BilA"}, one).error().message, message);
    QCOMPARE(ReportQueries::distributionValues(data, bad, failed).error().message, message);
    QCOMPARE(ReportQueries::genderOverall(data, bad, one).error().message, message);
    QCOMPARE(ReportQueries::pupilTestRows(data, bad, one).error().message, message);
    QCOMPARE(ReportQueries::singleFailureCounts(data, bad, one).error().message, message);
    QCOMPARE(ReportQueries::singleFailurePupils(data, bad, one).error().message, message);
    // A test whose table is missing is a failed read too.
    QVERIFY(!ReportQueries::genderOverall(data, QStringLiteral("TIADA9"), one).ok());
    // TIADA9 is a valid name, so a statement is built and it is the database that fails; the
    // result must report this in the same way.
    QVERIFY(!ReportQueries::distributionValues(data, QStringLiteral("TIADA9"), failed).ok());
}

// --- markora-cli

void TestDistributions::cli()
{
    // The headings come from the counted pupils: ALI 2, BALA 1 and ABU 0. The two graded ones
    // serve the report by subject and gender further down.
    fill({counted("5A", "ALI", {2}), counted("5A", "ABU", {0}), counted("5B", "BALA", {1}),
          graded("5A", "LAILA", "LELAKI", "A", "B"),
          graded("5A", "PUTERI", "PEREMPUAN", "C", "D")});
    const QString config = m_db->writeConfigIni(QStringLiteral("SK TAMAN MELATI"));
    QTemporaryDir out;
    const QString txt = QDir(out.path()).filePath(QStringLiteral("taburan.txt"));
    // The classes are given as 5b,5A, in mixed case and in the wrong order. The heading expected
    // below is 5A,5B, so the command matches codes without regard to case and puts them in order
    // before it prints.
    const CliRun run = runCli({"--config", config, "--login", "admin1", "report", "acTaburanBIlA",
                               "--test", "UJIAN1", "--classes", "5b,5A", "--output", txt},
                              "Rahsia1\n");
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QCOMPARE(run.out, QStringLiteral("Selesai mengekspot ke teks.\n"));
    QFile file(txt);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    QVERIFY2(text.contains(QStringLiteral("TABURAN BIL MURID MENGIKUT BIL A YG DIPEROLEHI")) &&
                 text.contains(QStringLiteral("BAGI KELAS 5A,5B")),
             qPrintable(text));
    // Headings 2, 1, 0 and the two class lines in order.
    QVERIFY2(
        QRegularExpression(QStringLiteral("diperolehi:\\s+2\\s+1\\s+0\\s")).match(text).hasMatch(),
        qPrintable(text));
    QVERIFY(text.indexOf(QStringLiteral("5A")) < text.indexOf(QStringLiteral("5B")));

    // The ending of the output file chooses the format: .txt above was written as text, .htm is
    // written as html, and the closing message names the format.
    const QString htm = QDir(out.path()).filePath(QStringLiteral("jantina.htm"));
    const CliRun gender =
        runCli({"--config", config, "--login", "admin1", "report", "acPrintSubjectsByGender",
                "--test", "UJIAN1", "--classes", "5A", "--subjects", "02", "--output", htm},
               "Rahsia1\n");
    QVERIFY2(gender.status == 0, qPrintable(gender.err));
    QCOMPARE(gender.out, QStringLiteral("Selesai mengekspot ke html.\n"));
    QFile page(htm);
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    QVERIFY(html.contains(QStringLiteral("BAHASA INGGERIS")));
    // Both subjects have grades in the test, so the absence of 01 shows that --subjects limited
    // the report.
    QVERIFY(!html.contains(QStringLiteral("BAHASA MELAYU")));

    const CliRun refused =
        runCli({"--config", config, "--login", "admin1", "report", "acPrintBilGagalSatu", "--test",
                "UJIAN1", "--classes", "5A", "--subjects", "01", "--output", htm},
               "Rahsia1\n");
    // An option that the report does not use is refused with status 2 and a message naming both,
    // instead of being ignored. A missing --test, below, ends with the same status.
    QCOMPARE(refused.status, 2);
    QVERIFY2(refused.err.contains(
                 QStringLiteral("--subjects tidak digunakan oleh acPrintBilGagalSatu.")),
             qPrintable(refused.err));
    const CliRun noTest = runCli({"--config", config, "--login", "admin1", "report",
                                  "acTaburanGagal", "--classes", "5A", "--output", htm},
                                 "Rahsia1\n");
    QCOMPARE(noTest.status, 2);
    QVERIFY2(noTest.err.contains(QStringLiteral("acTaburanGagal memerlukan --test UJIAN.")),
             qPrintable(noTest.err));
}

// Supplies main() and runs the class. Because the Q_OBJECT class is defined in a source file and
// not in a header, the output of moc has to be included after it.
QTEST_MAIN(TestDistributions)
#include "tst_distributions.moc"
