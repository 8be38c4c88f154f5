// The pupils' result lists on senarai.frf (the subjects' list and the grade analysis): the
// pickers they ask in order, the column limit, the slots filled with their headers, cells,
// formats and highlights, landscape past ten slots, the sort clause applied to the rows, the
// real examination's index-number column, and markora-cli's report command for both. A small
// school: 1A and 1B with rows in the school test UJIAN1 (subjects 01, 02, 03 not counted, and
// 09 missing from the register), a 1A pupil without a row, and 2A; SEBENAR1 is a real
// examination; UJIAN2 is not processed.
#include "core/AppPaths.h"
#include "core/AppServices.h"
#include "core/CursorControl.h"
#include "core/LoginContext.h"
#include "core/Progress.h"
#include "core/SqlNames.h"
#include "core/SqlStatement.h"
#include "core/Tdata.h"
#include "data/ReportQueries.h"
#include "prints/ReportRunner.h"
#include "prints/StudentResultLists.h"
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
using markora::test::TestDatabase;
using Entries = QList<RecordingMessenger::Entry>;
using OptionalList = std::optional<QStringList>;
using OptionalOrder = std::optional<ResultListOrder>;
using Columns = QList<ResultColumn>;
using Keys = QList<ResultSortKey>;

// QFETCH reads the columns of the data tables back through QVariant, so the list and optional
// types used as column types have to be declared to Qt's meta-type system. Without that, addColumn
// for OptionalList or Columns would not compile.
Q_DECLARE_METATYPE(Entries)
Q_DECLARE_METATYPE(OptionalList)
Q_DECLARE_METATYPE(OptionalOrder)
Q_DECLARE_METATYPE(Columns)
Q_DECLARE_METATYPE(Keys)

namespace {

// rowsOf() compares each text's fill with this colour. It has to match the colour the report gives
// a highlighted cell, or every highlight flag comes back false.
const QString kHighlightFill = QStringLiteral("#f8dede");

// Twelve characters repeated seven times make 84, cut to 80. A name this long can wrap in its
// cell, which is why pupilRow() compares names through compact().
QString chineseName()
{
    return QStringLiteral("陈伟明林美玲黄志强张丽华").repeated(7).left(80);
}
// Also cut to 80 UTF-16 units, this time in a script with combining vowel signs. The trim drops a
// blank that the cut could leave at the end.
QString tamilName()
{
    return QStringLiteral("கவிதா முருகன் ").repeated(6).left(80).trimmed();
}

// One laid-out row of the prepared report: its texts left to right, and which were drawn
// with the highlight's fill.
struct Row
{
    // texts and highlighted run in parallel: entry i of one belongs to entry i of the other, so
    // code that drops a cell has to drop it from both.
    QStringList texts;
    QList<bool> highlighted;
};

// The prepared report is a flat list of drawn items per page, with no notion of rows. The rows are
// rebuilt from the positions: text items are sorted by top edge, then left edge, and a new row
// starts wherever the top edge changes.
QList<Row> rowsOf(const PreparedReport& report)
{
    QList<Row> rows;
    for (const auto& page : report.pages) {
        QList<const PreparedItem*> items;
        for (const PreparedItem& item : page.items)
            if (item.kind == PreparedItem::Kind::Text)
                items << &item;
        // Tops closer than 0.01 count as the same line and are then ordered by left edge, so
        // rounding in the layout cannot shuffle the cells of one row. Items at the same place keep
        // their drawing order.
        std::stable_sort(items.begin(), items.end(),
                         [](const PreparedItem* a, const PreparedItem* b) {
                             if (qAbs(a->rect.top() - b->rect.top()) > 0.01)
                                 return a->rect.top() < b->rect.top();
                             return a->rect.left() < b->rect.left();
                         });
        // Starts again for each page, so the first item of a page opens a new row even when it
        // sits at the same height as the last row of the page before.
        qreal top = -1;
        for (const PreparedItem* item : items) {
            // top is the height of the row's first item and stays put while the row fills, so
            // small differences cannot add up across a wide row. The isEmpty() test makes sure
            // rows.last() below has a row to return.
            if (rows.isEmpty() || qAbs(item->rect.top() - top) > 0.01) {
                rows << Row();
                top = item->rect.top();
            }
            rows.last().texts << item->text();
            const QColor fill = report.styles.at(item->style).fill;
            // A style without a fill has an invalid colour and counts as not highlighted. One flag
            // is added per text, which keeps both lists of the row the same length.
            rows.last().highlighted << (fill.isValid() && fill == QColor(kHighlightFill));
        }
    }
    return rows;
}

// A text without its blanks and line breaks, as wrapping may have moved them.
QString compact(QString text)
{
    // The text is passed by value, so the removal changes only this copy and not the caller's
    // string.
    return text.remove(QRegularExpression(QStringLiteral("\\s")));
}

// The row whose second text (after the line number) is `name`; the texts after the class,
// empty cells of unfilled slots dropped from the end.
std::optional<Row> pupilRow(const PreparedReport& report, const QString& name)
{
    for (const Row& r : rowsOf(report)) {
        // A pupil's row starts with line number, name and class, so anything with fewer than three
        // texts, such as a title line, is passed over before at(1) is read.
        if (r.texts.size() < 3 || compact(r.texts.at(1)) != compact(name))
            continue;
        // Skipping the first three texts makes index 0 the first slot, in both lists.
        Row out{r.texts.mid(3), r.highlighted.mid(3)};
        // Only empty texts at the end go. An empty-looking cell that prints "-" is not empty and
        // stays, so BADRUL's row for subjects 03 and 09 keeps its place in the comparison.
        while (!out.texts.isEmpty() && out.texts.last().isEmpty()) {
            out.texts.removeLast();
            out.highlighted.removeLast();
        }
        return out;
    }
    // Callers check the optional first, so a pupil who was not printed fails there with the name
    // and not as a wrong cell.
    return std::nullopt;
}

// The column header row: the texts after "Kelas".
QStringList headerRow(const PreparedReport& report)
{
    // The first row that begins with "Bil" is taken, so on a report of several pages the header of
    // the first page is the one checked.
    for (const Row& r : rowsOf(report)) {
        if (r.texts.size() >= 3 && r.texts.at(0) == QLatin1String("Bil")) {
            QStringList t = r.texts.mid(3);
            // An empty header between filled ones is kept. In subjectsList() subject 09 has no
            // header text, but "Jum" follows it, so its empty string stays in the list.
            while (!t.isEmpty() && t.last().isEmpty())
                t.removeLast();
            return t;
        }
    }
    // Without a header row the list is empty, and the callers' comparisons fail on it.
    return {};
}

// Takes the place of a preview window in the runner. It copies the pages, the pupils' names, the
// template texts and the progress setting while present() runs, so a test can examine them after
// the print call has returned. A refused or cancelled list never reaches it, and shown stays 0.
class CapturingPresenter : public reports::PreviewPresenter
{
public:
    void present(ReportEngine& engine) override
    {
        ++shown;
        report = engine.prepared();
        // Names are read from the master data set in row order, which lets the sort tests check
        // the order without going through the page layout. A null data set leaves the list empty.
        const DataSet* d = engine.dataSet(reports::MasterLink);
        names.clear();
        for (int r = 0; d && r < d->rowCount(); ++r)
            names << d->text(r, QStringLiteral("NamaMurid"));
        objectLines.clear();
        // An object that the template lacks gets no entry, so value() gives an empty list for it.
        // An object whose line is empty gives a list with one empty string, and gradeAnalysis()
        // relies on that difference for Catatan.
        for (const char* name : {"Sekolah", "UserName", "Keterangan", "Tajuk", "Catatan"})
            if (const reports::ReportObject* o = engine.reportTemplate().find(QLatin1String(name)))
                objectLines.insert(QLatin1String(name), o->lines);
        showProgress = engine.showProgress();
    }
    int shown = 0;
    PreparedReport report;
    QStringList names;
    QHash<QString, QStringList> objectLines;
    bool showProgress = true;
};

// Everything one print action needs, wired together with test doubles for the dialogs, messages,
// progress and preview. A test builds one, scripts the pickers, calls a print method on lists, and
// reads the results from presenter, messenger and pickers.
struct Lists
{
    // The one ScriptedPickers object fills every picker role, so its calls list records the
    // questions in a single sequence, whichever role asked them.
    Lists(Tdata& data, const QString& test, int examLevel)
        : services{data, context, messenger, cursor, progress}, engine(messenger),
          runner(services, pickers, engine, presenter), lists(runner, pickers, pickers, pickers)
    {
        // The session is that of a logged-in user with a test open. Level 1 goes with the school
        // tests and level 2 with the real examination SEBENAR1.
        context.loginName = QStringLiteral("guru");
        context.accessLevel = AccessLevel::SemuaOrang;
        context.currentTest = test;
        // This text is the same whichever test is named. subjectsList() looks for it in the
        // Keterangan object.
        context.currentTestDescription = QStringLiteral("UJIAN PERTAMA");
        context.examLevel = examLevelFromNumber(examLevel);
    }
    // Members are constructed in the order declared here, not in the order of the initializer
    // list. services needs the members above it, runner needs services, pickers, presenter and
    // engine, and lists needs runner, so moving a line can hand an unconstructed object to
    // another.
    LoginContext context;
    RecordingMessenger messenger;
    CursorControl cursor;
    RecordingProgressFactory progress;
    AppServices services;
    ScriptedPickers pickers;
    CapturingPresenter presenter;
    ReportEngine engine;
    ReportRunner runner;
    StudentResultLists lists;
};

// Two-digit codes counted from 01: codes(3) gives 01, 02, 03, and codes(16) ends with 16. codes(0)
// is an empty list, as used by the analysis rows of columnLimit().
QStringList codes(int count)
{
    QStringList out;
    for (int i = 1; i <= count; ++i)
        out << QStringLiteral("%1").arg(i, 2, 10, QLatin1Char('0'));
    return out;
}

} // namespace

// Qt Test runs init() and cleanup() around every row of a _data table as well as around each plain
// test. Each row therefore starts with a freshly built school, and no test depends on what another
// one left behind.
class TestResultLists : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void pickersAndCancels_data();
    void pickersAndCancels();
    void columnLimit_data();
    void columnLimit();
    void subjectsList();
    void subjectsListOrder_data();
    void subjectsListOrder();
    void gradeAnalysis_data();
    void gradeAnalysis();
    void realExamination();
    void listSqlRefusesBadTestName();

    void cli();
    void cliRefusals_data();
    void cliRefusals();

private:
    void fillSchool();
    QString m_buildDir;
    std::unique_ptr<TestDatabase> m_db;
    // Maps a pupil's name to the ID the database gave. The result tables refer to pupils by that
    // ID, so the map has to be filled before any result row is inserted.
    QHash<QString, qint64> m_ids;
};

void TestResultLists::initTestCase()
{
    // The build folder comes from the environment and must hold the report template. A failure
    // here stops the whole run, so a missing variable shows up once, with the path tried, and not
    // as a failure in each test.
    m_buildDir = qEnvironmentVariable("MARKORA_BUILD_DIR");
    QVERIFY2(QFile::exists(m_buildDir + QStringLiteral("/report/senarai.frf")),
             qPrintable(m_buildDir));
}

// The program folder points at the build folder for the length of one test. A check that fails
// inside fillSchool() returns only from that function, but Qt Test sees the failure after init()
// and does not run the test body.
void TestResultLists::init()
{
    AppPaths::setProgramFolder(m_buildDir);
    m_db = std::make_unique<TestDatabase>();
    fillSchool();
}

void TestResultLists::cleanup()
{
    // The database goes first, while the program folder is still set, in the reverse of the order
    // in init().
    m_db.reset();
    AppPaths::setProgramFolder(QString());
}

// The steps depend on each other: pupils before their IDs are read, test tables before their rows,
// and the record of processing last.
void TestResultLists::fillSchool()
{
    QVERIFY2(m_db->createInstalled(), qPrintable(m_db->error()));
    Tdata& data = m_db->data();
    // QVERIFY2 returns from the lambda only, so the statements after a failed one still run,
    // although the test is already marked as failed. The SQL is added to the message to tell which
    // statement it was.
    auto exec = [&](const QString& sql, const QVariantList& values) {
        const SqlResult r = SqlStatement::exec(data, sql, values);
        QVERIFY2(r.ok, qPrintable(r.error + QStringLiteral(": ") + sql));
    };
    for (const auto& c : QList<QPair<QString, QString>>{
             {"1A", "1 AMANAH"}, {"1B", "1 BESTARI"}, {"2A", "2 AMANAH"}})
        exec(QStringLiteral("insert into kelas$ (Kod, Nama) values (?, ?)"), {c.first, c.second});
    // Emptied first, so that the register holds just the three subjects below and a code such as
    // 09 is certain to be missing.
    exec(QStringLiteral("delete from matapelajaran$"), {});
    // TIDAK in the fourth field marks a subject as not counted, which gives 03 its star and the
    // footnote. The bounds 80, 65, 50 and 40 agree with the grades entered below: 85 is A, 70 is
    // B, 50 is C, 40 is D and 30 is E.
    for (const auto& s : QList<QStringList>{{"01", "BM", "BAHASA MELAYU", "YA"},
                                            {"02", "BI", "BAHASA INGGERIS", "YA"},
                                            {"03", "PK", "PENDIDIKAN KESIHATAN", "TIDAK"}})
        exec(QStringLiteral("insert into matapelajaran$ (Kod, Ringkas, MataPelajaran, AmbilKira, "
                            "LowerBound1, LowerBound2, LowerBound3, LowerBound4) values (?, ?, ?, "
                            "?, 80, 65, 50, 40)"),
             {s.at(0), s.at(1), s.at(2), s.at(3)});
    // Kelas, NamaMurid, Jantina, AngkaGiliran, NoSijilLahir; inserted in no useful order.
    const QList<QStringList> pupils = {
        {"1B", chineseName(), "PEREMPUAN", "DBA0012345", "150101-07-0001"},
        {"1A", "BADRUL", "LELAKI", "DBA0024680", "150101-07-0002"},
        {"1A", "AMINAH", "PEREMPUAN", "DBA0031111", "150101-07-0003"},
        {"1A", tamilName(), "PEREMPUAN", "DBA0049999", "150101-07-0004"},
        {"1A", "TIADA BARIS", "LELAKI", "DBA0050000", "150101-07-0005"},
        {"2A", "FAIZ", "LELAKI", "DBA0067777", "150101-07-0006"},
    };
    for (const QStringList& p : pupils)
        exec(QStringLiteral("insert into murid$ (Kelas, NamaMurid, Jantina, AngkaGiliran, "
                            "NoSijilLahir) values (?, ?, ?, ?, ?)"),
             {p.at(0), p.at(1), p.at(2), p.at(3), p.at(4)});
    // The IDs are assigned by the database, so they are read back by name. That works because no
    // two pupils here share a name.
    const SqlResult ids =
        SqlStatement::select(data, QStringLiteral("select ID, NamaMurid from murid$"), {});
    QVERIFY(ids.ok);
    m_ids.clear();
    for (int r = 0; r < ids.rows.rowCount(); ++r)
        m_ids.insert(ids.rows.text(r, QStringLiteral("NamaMurid")),
                     ids.rows.value(r, QStringLiteral("ID")).toLongLong());

    RecordingMessenger messenger;
    TestFileStore store(data, messenger);
    // Each test table is made of the common result columns followed by the columns of its own
    // subjects.
    const QStringList definitions = TestTableDdl::resultColumnDefinitions();
    QVERIFY2(
        store.create(QStringLiteral("UJIAN1"),
                     definitions + TestTableDdl::subjectColumnDefinitions({"01", "02", "03", "09"}),
                     QStringLiteral("UJIAN PERTAMA"), ExamLevel::SchoolTest),
        qPrintable(messenger.describe()));
    QVERIFY2(store.create(QStringLiteral("SEBENAR1"),
                          definitions + TestTableDdl::subjectColumnDefinitions({"01", "02"}),
                          QStringLiteral("UPSR SEBENAR"), ExamLevel::RealExamination),
             qPrintable(messenger.describe()));
    QVERIFY2(store.create(QStringLiteral("UJIAN2"),
                          definitions + TestTableDdl::subjectColumnDefinitions({"01"}),
                          QStringLiteral("UJIAN KEDUA"), ExamLevel::SchoolTest),
             qPrintable(messenger.describe()));
    // Sixteen subjects, so that with the five optional columns a list can ask for 21 slots, one
    // over the limit.
    QVERIFY2(store.create(QStringLiteral("BESAR"),
                          definitions + TestTableDdl::subjectColumnDefinitions(codes(16)),
                          QStringLiteral("UJIAN BESAR"), ExamLevel::SchoolTest),
             qPrintable(messenger.describe()));

    // A table name cannot be bound as a parameter, so it is built for the database's dialect and
    // joined into the statement. The values themselves are bound.
    const QString t1 = *SqlNames::testTable(data.dialect(), QStringLiteral("UJIAN1"));
    // An invalid QVariant is bound as SQL NULL. It stands for a mark or grade that was not
    // entered.
    const QVariant null;
    // NamaMurid, m01, g01, m02, g02, m03, g03, BilA..BilE, Jumlah, Peratus, GP, KedKelas,
    // KedTingkatan.
    const QList<QVariantList> rows = {
        {"AMINAH", "85", "A", "70", "B", "50", "C", 1, 1, 0, 0, 0, 155, 77.5, 1.5, 1, 1},
        {"BADRUL", "T", "T", "40", "D", null, null, 0, 0, 0, 1, 0, 40, 20.0, 4.0, 3, 4},
        {chineseName(), "60", "C", "90", "A", "30", "E", 1, 0, 1, 0, 0, 150, 75.0, 2.0, 1, 2},
        {tamilName(), "66", "B", "45", "D", "81", "A", 0, 1, 0, 1, 0, 111, 55.5, 3.0, 2, 3},
        {"FAIZ", "99", "A", "99", "A", "99", "A", 2, 0, 0, 0, 0, 198, 99.0, 1.0, 1, 1},
    };
    // The totals leave out subject 03. AMINAH has 85 + 70 = 155, 155 / 2 = 77.5 per cent, and an
    // average grade of (1 + 2) / 2 = 1.5. Her class position 1 is shared with the 1B pupil, who is
    // first in the other class, while the last column ranks both classes together from 1 to 4.
    for (const QVariantList& r : rows) {
        // The name in front is replaced by the pupil's ID and the rest follows unchanged, so the
        // order in each row must match the column list of the insert. A name not in m_ids would
        // give ID 0.
        QVariantList values{m_ids.value(r.at(0).toString())};
        values << r.mid(1);
        exec(QStringLiteral("insert into ") + t1 +
                 QStringLiteral(" (IDMurid, m01, g01, m02, g02, m03, g03, BilA, BilB, BilC, BilD, "
                                "BilE, Jumlah, Peratus, GP, KedKelas, KedTingkatan) values (?, ?, "
                                "?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             values);
    }
    const QString s1 = *SqlNames::testTable(data.dialect(), QStringLiteral("SEBENAR1"));
    // Only grades, grade counts and the average are filled in, with no marks or totals. BADRUL's R
    // is in none of the five counts: his only count is the C.
    for (const QVariantList& r : QList<QVariantList>{{"AMINAH", "A", "B", 1, 1, 0, 0, 0, 1.5},
                                                     {"BADRUL", "C", "R", 0, 0, 1, 0, 0, 3.0}}) {
        QVariantList values{m_ids.value(r.at(0).toString())};
        values << r.mid(1);
        exec(QStringLiteral("insert into ") + s1 +
                 QStringLiteral(" (IDMurid, g01, g02, BilA, BilB, BilC, BilD, BilE, GP) values (?, "
                                "?, ?, ?, ?, ?, ?, ?, ?)"),
             values);
    }
    const QString u2 = *SqlNames::testTable(data.dialect(), QStringLiteral("UJIAN2"));
    // The average of this row is null, although UJIAN2 is recorded further down like the other
    // tests. cliRefusals() expects this test to be turned away as not processed.
    exec(QStringLiteral("insert into ") + u2 + QStringLiteral(" (IDMurid, GP) values (?, ?)"),
         {m_ids.value(QStringLiteral("AMINAH")), null});
    const QString b = *SqlNames::testTable(data.dialect(), QStringLiteral("BESAR"));
    // A single pupil of 1A with an average is enough here, as columnLimit() looks at slots and
    // layout and not at the marks.
    exec(QStringLiteral("insert into ") + b + QStringLiteral(" (IDMurid, GP) values (?, ?)"),
         {m_ids.value(QStringLiteral("AMINAH")), 1.0});
    QVERIFY2(m_db->recordProcessing({"UJIAN1", "SEBENAR1", "UJIAN2", "BESAR"}),
             qPrintable(m_db->error()));
}

// --- the pickers in order, and what ends the action without a message

void TestResultLists::pickersAndCancels_data()
{
    // An empty optional means the dialog was cancelled, and an empty list means it was accepted
    // with nothing ticked. Both have to end the action at that point, so calls stops at the dialog
    // in question.
    QTest::addColumn<bool>("subjects");
    QTest::addColumn<OptionalList>("classes");
    QTest::addColumn<OptionalList>("subjectCodes");
    QTest::addColumn<OptionalOrder>("order");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<bool>("shown");

    const OptionalOrder plain = ResultListOrder{};
    QTest::newRow("classes cancelled") << true << OptionalList() << OptionalList(QStringList{"01"})
                                       << plain << QStringList{"classesInTest"} << false;
    QTest::newRow("no class ticked")
        << true << OptionalList(QStringList{}) << OptionalList(QStringList{"01"}) << plain
        << QStringList{"classesInTest"} << false;
    QTest::newRow("subjects cancelled")
        << true << OptionalList(QStringList{"1A"}) << OptionalList() << plain
        << QStringList{"classesInTest", "subjectsOfTest"} << false;
    QTest::newRow("no subject ticked")
        << true << OptionalList(QStringList{"1A"}) << OptionalList(QStringList{}) << plain
        << QStringList{"classesInTest", "subjectsOfTest"} << false;
    QTest::newRow("sort dialog cancelled")
        << true << OptionalList(QStringList{"1A"}) << OptionalList(QStringList{"01"})
        << OptionalOrder() << QStringList{"classesInTest", "subjectsOfTest", "resultListOrder"}
        << false;
    QTest::newRow("subjects printed")
        << true << OptionalList(QStringList{"1A"}) << OptionalList(QStringList{"01"}) << plain
        << QStringList{"classesInTest", "subjectsOfTest", "resultListOrder"} << true;
    // The answer for the subjects is scripted here too, so if the analysis did ask, the extra
    // entry in calls would show it.
    QTest::newRow("analysis asks no subject")
        << false << OptionalList(QStringList{"1A"}) << OptionalList(QStringList{"01"}) << plain
        << QStringList{"classesInTest", "resultListOrder"} << true;
    QTest::newRow("analysis, sort dialog cancelled")
        << false << OptionalList(QStringList{"1A"}) << OptionalList() << OptionalOrder()
        << QStringList{"classesInTest", "resultListOrder"} << false;
}

void TestResultLists::pickersAndCancels()
{
    QFETCH(bool, subjects);
    QFETCH(OptionalList, classes);
    QFETCH(OptionalList, subjectCodes);
    QFETCH(OptionalOrder, order);
    QFETCH(QStringList, calls);
    QFETCH(bool, shown);
    Lists l(m_db->data(), QStringLiteral("UJIAN1"), 1);
    // The answers are laid down before the print call, as the scripted pickers reply at once.
    // Those for dialogs that are never reached simply stay unused.
    l.pickers.nextList(QStringLiteral("classesInTest"), classes);
    l.pickers.nextList(QStringLiteral("subjectsOfTest"), subjectCodes);
    l.pickers.nextResultListOrder(order);
    const bool printed = subjects ? l.lists.printStudentsSubjects() : l.lists.printGradesAnalysis();
    // Compares the sequence as well as the names, so asking for the order before the classes would
    // fail.
    QCOMPARE(l.pickers.calls, calls);
    QCOMPARE(printed, shown);
    QCOMPARE(l.presenter.shown, shown ? 1 : 0);
    // A cancel is not an error: nothing may be reported in any of these cases, whether or not a
    // list was printed.
    QCOMPARE(l.messenger.entries(), Entries{});
    if (calls.contains(QStringLiteral("resultListOrder")))
        QCOMPARE(l.pickers.resultListLevels, QList<int>{1});
}

// --- 20 columns at most; landscape past ten slots

void TestResultLists::columnLimit_data()
{
    // filled is the number of slots used: the subjects plus the ticked boxes for the subjects'
    // list, and the five grade counts plus the boxes for the analysis.
    QTest::addColumn<bool>("subjects");
    QTest::addColumn<int>("subjectCount");
    QTest::addColumn<Columns>("extra");
    QTest::addColumn<int>("filled"); // -1: refused
    QTest::addColumn<bool>("landscape");

    const Columns all = ResultListOrder::allColumns();
    QTest::newRow("8 subjects and 5 boxes") << true << 8 << all << 13 << true;
    // 16 + 5 = 21 is the first number over the limit. The next two rows reach exactly 20 from
    // either side, by one subject less or one box less, and have to print.
    QTest::newRow("16 subjects and 5 boxes") << true << 16 << all << -1 << false;
    QTest::newRow("15 subjects and 5 boxes") << true << 15 << all << 20 << true;
    QTest::newRow("16 subjects and 4 boxes") << true << 16 << all.mid(0, 4) << 20 << true;
    // These two rows sit on either side of the change of orientation: 5 + 5 = 10 slots still fit
    // in portrait, while 6 + 5 = 11 turn the page.
    QTest::newRow("5 subjects and 5 boxes") << true << 5 << all << 10 << false;
    QTest::newRow("6 subjects and 5 boxes") << true << 6 << all << 11 << true;
    QTest::newRow("analysis, no box") << false << 0 << Columns{} << 5 << false;
    QTest::newRow("analysis, all boxes") << false << 0 << all << 10 << false;
}

void TestResultLists::columnLimit()
{
    QFETCH(bool, subjects);
    QFETCH(int, subjectCount);
    QFETCH(Columns, extra);
    QFETCH(int, filled);
    QFETCH(bool, landscape);
    Lists l(m_db->data(), QStringLiteral("BESAR"), 1);
    l.pickers.nextList(QStringLiteral("classesInTest"), QStringList{"1A"});
    l.pickers.nextList(QStringLiteral("subjectsOfTest"), codes(subjectCount));
    l.pickers.nextResultListOrder(ResultListOrder{extra, {}});
    const bool printed = subjects ? l.lists.printStudentsSubjects() : l.lists.printGradesAnalysis();
    // A refusal has to come before anything is shown, with this one message and no other.
    if (filled < 0) {
        QVERIFY(!printed);
        QCOMPARE(l.presenter.shown, 0);
        QCOMPARE(l.messenger.entries(),
                 Entries{RecordingMessenger::error(
                     "Bilangan medan-medan yang pilih melebihi lebar kertas.\rSila kurangkan "
                     "bilangan medan yang dipilih.")});
        return;
    }
    QVERIFY2(printed, qPrintable(l.messenger.describe()));
    QCOMPARE(l.messenger.entries(), Entries{});
    // The headers of the filled slots; the template's own (empty) lines after them.
    const QStringList headers = headerRow(l.presenter.report);
    QCOMPARE(headers.size(), filled);
    const reports::ReportTemplate& t = l.engine.reportTemplate();
    // Walks through every slot of the template, not just the filled ones, so a slot object missing
    // from the template or a leftover text in an unused slot is found as well.
    for (int slot = 1; slot <= StudentResultLists::slotCount; ++slot) {
        const reports::ReportObject* cell = t.find(StudentResultLists::cellObject(slot));
        QVERIFY(cell);
        QCOMPARE(cell->lines.first().isEmpty(), slot > filled);
        // The filled left over draw no frame: no empty column shows.
        QCOMPARE(cell->frame != 0, slot <= filled);
    }
    // Checked before first() is called, which must not be used on an empty list.
    QVERIFY(!l.presenter.report.pages.isEmpty());
    QCOMPARE(l.presenter.report.pages.first().orientation,
             landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    // The progress window goes off with the first list printed in landscape.
    QCOMPARE(l.presenter.showProgress, !landscape);
}

// --- the subjects' list: objects, headers, cells, formats and highlights

void TestResultLists::subjectsList()
{
    // All four kinds of subject column appear in one list: two counted, one not counted, and 09,
    // which the test table has but the register lacks.
    Lists l(m_db->data(), QStringLiteral("UJIAN1"), 1);
    l.pickers.nextList(QStringLiteral("classesInTest"), QStringList{"1A", "1B"});
    l.pickers.nextList(QStringLiteral("subjectsOfTest"), QStringList{"01", "02", "03", "09"});
    l.pickers.nextResultListOrder(
        ResultListOrder{ResultListOrder::allColumns(), {ResultSortKey::Name}});
    QVERIFY2(l.lists.printStudentsSubjects(), qPrintable(l.messenger.describe()));
    const auto& lines = l.presenter.objectLines;
    QCOMPARE(lines.value("Tajuk"), QStringList{"SENARAI KEPUTUSAN MURID - MATA PELAJARAN"});
    QCOMPARE(lines.value("Catatan"),
             QStringList{"* Mata pelajaran yang tidak diambil kira dlm pengiraan jumlah, peratus, "
                         "gred purata dan kedudukan."});
    QCOMPARE(lines.value("Keterangan"), QStringList{"UJIAN PERTAMA"});
    QCOMPARE(lines.value("Sekolah"), QStringList{m_db->data().config().schoolName});

    // 03 is not counted; 09 is not in the register: its header is empty.
    QCOMPARE(headerRow(l.presenter.report),
             (QStringList{"BM", "BI", "PK*", "", "Jum", "Prts", "GP", "KedK", "KedD"}));
    // Cells and flags start after the class column, as pupilRow() returns them, one flag for each
    // cell.
    struct Expected
    {
        QString name;
        QStringList cells;
        QList<bool> highlighted;
    };
    // A mark and its grade are joined as "85-A", and a subject with neither prints "-".
    // Percentages have two decimals and averages three. D, E and T are highlighted, while C and an
    // empty subject are not, nor are the columns after the subjects.
    const QList<Expected> expected = {
        {"AMINAH",
         {"85-A", "70-B", "50-C", "-", "155", "77.50", "1.500", "1", "1"},
         {false, false, false, false, false, false, false, false, false}},
        {"BADRUL",
         {"T-T", "40-D", "-", "-", "40", "20.00", "4.000", "3", "4"},
         {true, true, false, false, false, false, false, false, false}},
        {tamilName(),
         {"66-B", "45-D", "81-A", "-", "111", "55.50", "3.000", "2", "3"},
         {false, true, false, false, false, false, false, false, false}},
        {chineseName(),
         {"60-C", "90-A", "30-E", "-", "150", "75.00", "2.000", "1", "2"},
         {false, false, true, false, false, false, false, false, false}},
    };
    for (const Expected& e : expected) {
        const std::optional<Row> row = pupilRow(l.presenter.report, e.name);
        QVERIFY2(row, qPrintable(e.name));
        QCOMPARE(row->texts, e.cells);
        QCOMPARE(row->highlighted, e.highlighted);
    }
    // Only the pupils of 1A and 1B that have a row, in name order.
    QCOMPARE(l.presenter.names.size(), 4);
    // The two are left out for different reasons: TIADA BARIS is in 1A but has no row in UJIAN1,
    // and FAIZ has a row but belongs to 2A, which was not chosen.
    QVERIFY(!l.presenter.names.contains("TIADA BARIS") && !l.presenter.names.contains("FAIZ"));
}

void TestResultLists::subjectsListOrder_data()
{
    QTest::addColumn<Keys>("keys");
    QTest::addColumn<QStringList>("names");
    // The class comes first, so BADRUL with 20 per cent in 1A stands before the 1B pupil with 75.
    // Within 1A the order is 77.5, 55.5, 20.
    QTest::newRow("class, then percentage")
        << Keys{ResultSortKey::Class, ResultSortKey::Percentage}
        << QStringList{"AMINAH", tamilName(), "BADRUL", chineseName()};
    QTest::newRow("percentage") << Keys{ResultSortKey::Percentage}
                                << QStringList{"AMINAH", chineseName(), tamilName(), "BADRUL"};
    // A low average is the better one, so this key sorts upwards, 1.5, 2, 3, 4, where the
    // percentage sorts downwards.
    QTest::newRow("grade average, best first")
        << Keys{ResultSortKey::GradeAverage}
        << QStringList{"AMINAH", chineseName(), tamilName(), "BADRUL"};
    // The counts are compared grade by grade from A, more being better. AMINAH and the 1B pupil
    // both have one A, and her one B against none decides. The remaining two have no A, and one B
    // puts the third ahead of BADRUL.
    QTest::newRow("grade analysis") << Keys{ResultSortKey::GradeAnalysis}
                                    << QStringList{"AMINAH", chineseName(), tamilName(), "BADRUL"};
    // LELAKI sorts before PEREMPUAN, so BADRUL leads although his position is 4. The others follow
    // with 1, 2 and 3.
    QTest::newRow("gender, then Darjah position")
        << Keys{ResultSortKey::Gender, ResultSortKey::DarjahPosition}
        << QStringList{"BADRUL", "AMINAH", chineseName(), tamilName()};
    // Two pupils are first in their own class, so the second key is needed to separate them, and
    // the name does it.
    QTest::newRow("class position, then name")
        << Keys{ResultSortKey::ClassPosition, ResultSortKey::Name}
        << QStringList{"AMINAH", chineseName(), tamilName(), "BADRUL"};
}

void TestResultLists::subjectsListOrder()
{
    QFETCH(Keys, keys);
    QFETCH(QStringList, names);
    Lists l(m_db->data(), QStringLiteral("UJIAN1"), 1);
    // The classes are named in reverse on purpose: the order of the rows must come from the sort
    // keys and not from the order of the ticks.
    l.pickers.nextList(QStringLiteral("classesInTest"), QStringList{"1B", "1A"});
    l.pickers.nextList(QStringLiteral("subjectsOfTest"), QStringList{"01"});
    l.pickers.nextResultListOrder(ResultListOrder{{}, keys});
    QVERIFY2(l.lists.printStudentsSubjects(), qPrintable(l.messenger.describe()));
    QCOMPARE(l.presenter.names, names);
}

// --- the grade analysis

void TestResultLists::gradeAnalysis_data()
{
    QTest::addColumn<Columns>("extra");
    QTest::addColumn<QStringList>("headers");
    QTest::addColumn<QStringList>("badrul");
    QTest::newRow("no box") << Columns{} << QStringList{"A", "B", "C", "D", "E"}
                            << QStringList{"0", "0", "0", "1", "0"};
    // The columns print in their fixed order whatever order they were ticked in. The last header
    // is KedT here, where the subjects' list has KedD for the same column.
    QTest::newRow("every box, ticked in another order")
        << Columns{ResultColumn::KedTingkatan, ResultColumn::Jumlah, ResultColumn::GredPurata,
                   ResultColumn::KedKelas, ResultColumn::Peratus}
        << QStringList{"A", "B", "C", "D", "E", "Jum", "Prts", "GP", "KedK", "KedT"}
        << QStringList{"0", "0", "0", "1", "0", "40", "20.00", "4.000", "3", "4"};
}

void TestResultLists::gradeAnalysis()
{
    QFETCH(Columns, extra);
    QFETCH(QStringList, headers);
    QFETCH(QStringList, badrul);
    Lists l(m_db->data(), QStringLiteral("UJIAN1"), 1);
    l.pickers.nextList(QStringLiteral("classesInTest"), QStringList{"1A"});
    l.pickers.nextResultListOrder(ResultListOrder{extra, {}});
    QVERIFY2(l.lists.printGradesAnalysis(), qPrintable(l.messenger.describe()));
    QCOMPARE(l.presenter.objectLines.value("Tajuk"),
             QStringList{"SENARAI KEPUTUSAN MURID - ANALISIS BILANGAN GRED-GRED YANG DIPEROLEHI"});
    // Not written: the template's own empty line.
    QCOMPARE(l.presenter.objectLines.value("Catatan"), QStringList{QString()});
    // The five grade counts are there without being asked for, so even the row without a box has
    // five headers.
    QCOMPARE(headerRow(l.presenter.report), headers);
    const std::optional<Row> row = pupilRow(l.presenter.report, QStringLiteral("BADRUL"));
    QVERIFY(row);
    QCOMPARE(row->texts, badrul);
}

// --- the real examination: the index number first, grades only

void TestResultLists::realExamination()
{
    // Both lists are run over the same examination, each with its own Lists, so that the recorded
    // pickers and pages of one do not mix with those of the other.
    for (bool subjects : {true, false}) {
        Lists l(m_db->data(), QStringLiteral("SEBENAR1"), 2);
        l.pickers.nextList(QStringLiteral("classesInTest"), QStringList{"1A"});
        l.pickers.nextList(QStringLiteral("subjectsOfTest"), QStringList{"01", "02"});
        l.pickers.nextResultListOrder(
            ResultListOrder{{ResultColumn::GredPurata}, {ResultSortKey::IndexNumber}});
        QVERIFY2(subjects ? l.lists.printStudentsSubjects() : l.lists.printGradesAnalysis(),
                 qPrintable(l.messenger.describe()));
        // The sort dialog is told the examination level, 2 here.
        QCOMPARE(l.pickers.resultListLevels, QList<int>{2});
        QCOMPARE(l.presenter.names, (QStringList{"BADRUL", "AMINAH"})); // DBA00246.. < DBA00311..
        QCOMPARE(headerRow(l.presenter.report),
                 (subjects ? QStringList{"A Gil", "BM", "BI", "GP"}
                           : QStringList{"A Gil", "A", "B", "C", "D", "E", "GP"}));
        // BADRUL's index number DBA0024680 prints as 2468. The index column takes the first slot,
        // which moves the subjects or grade counts one slot to the right.
        const std::optional<Row> row = pupilRow(l.presenter.report, QStringLiteral("BADRUL"));
        QVERIFY(row);
        // Four characters of the index number from the sixth.
        QCOMPARE(row->texts, (subjects ? QStringList{"2468", "C", "R", "3.000"}
                                       : QStringList{"2468", "0", "0", "1", "0", "0", "3.000"}));
        // R is highlighted in the real examination, while the C beside it, the index number and
        // the average are not.
        if (subjects)
            QCOMPARE(row->highlighted, (QList<bool>{false, false, true, false}));
    }
}

void TestResultLists::listSqlRefusesBadTestName()
{
    Tdata& data = m_db->data();
    // The test name becomes part of the statement's text, so a name that is not a plain identifier
    // has to give no statement at all. One of these contains a semicolon and a blank, the other
    // starts with a digit.
    QVERIFY(!ReportQueries::resultListSql(data, QStringLiteral("UJIAN1; drop"), 1, {}));
    QVERIFY(!ReportQueries::resultListSql(data, QStringLiteral("1UJIAN"), 1, {}));
    // The clause comes from the fixed table only, at the end of the statement.
    const std::optional<QString> sql = ReportQueries::resultListSql(
        data, QStringLiteral("UJIAN1"), 2,
        ResultListOrder{{}, {ResultSortKey::Class, ResultSortKey::Percentage}});
    QVERIFY(sql);
    // There is one placeholder for each of the two classes, so class names are bound and not
    // written into the text. After the chosen keys come the name and the ID, which settle ties and
    // give pupils with equal results a fixed order.
    QVERIFY2(sql->endsWith(QStringLiteral(
                 "in (?, ?) Order by Kelas,Peratus desc,murid$.NamaMurid,murid$.ID")),
             qPrintable(*sql));
}

// --- markora-cli

void TestResultLists::cli()
{
    const QString config = m_db->writeConfigIni(QStringLiteral("SK TAMAN MELATI"));
    QTemporaryDir out;
    const QString txt = QDir(out.path()).filePath(QStringLiteral("senarai.txt"));
    // The options are given in mixed case and out of order, such as ujian1, 1b before 1A and 02
    // before 01, to check that the command matches names without regard to case and puts the
    // subjects in its own order.
    const CliRun run =
        runCli({"--config", config, "--login", "admin1", "report", "acPrintStudentsSubjects",
                "--test", "ujian1", "--classes", "1b,1A", "--subjects", "02,01", "--columns",
                "Peratus,GP", "--sort", "kelas,Peratus", "--output", txt},
               "Rahsia1\n");
    // The status is checked before the output, so that a failing command shows its error text.
    QVERIFY2(run.status == 0, qPrintable(run.err));
    QCOMPARE(run.out, QStringLiteral("Selesai mengekspot ke teks.\n"));
    QFile file(txt);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    QVERIFY2(text.contains(QStringLiteral("SENARAI KEPUTUSAN MURID - MATA PELAJARAN")),
             qPrintable(text));
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    // Gives the index of the first line that contains the text, or -1. Searching for the short
    // names avoids those that could wrap over several lines.
    auto lineOf = [&](const QString& needle) {
        for (int i = 0; i < lines.size(); ++i)
            if (lines.at(i).contains(needle))
                return i;
        return -1;
    };
    // By class, then the highest percentage first; subjects by code whatever order named.
    const int aminah = lineOf(QStringLiteral("AMINAH"));
    const int badrul = lineOf(QStringLiteral("BADRUL"));
    // badrul > aminah also proves that BADRUL was found, since aminah is at least 0 and a missing
    // line would be -1.
    QVERIFY(aminah >= 0 && badrul > aminah);
    // The spacing between columns is left open, while the order and the formats are fixed. Only
    // the two columns asked for follow the subjects.
    QVERIFY(QRegularExpression(QStringLiteral("85-A\\s+70-B\\s+77\\.50\\s+1\\.500"))
                .match(lines.at(aminah))
                .hasMatch());
    QVERIFY2(QRegularExpression(QStringLiteral("BM\\s+BI\\s+Prts\\s+GP")).match(text).hasMatch(),
             qPrintable(text));

    // The grade analysis of the real examination, by index number.
    const QString htm = QDir(out.path()).filePath(QStringLiteral("analisis.htm"));
    // The ending of the output file selects the export: .htm gives html here where .txt gave text
    // above. The sort key with a blank in its name is passed as a single argument.
    const CliRun real = runCli({"--config", config, "--login", "admin1", "report",
                                "acPrintGradesAnalysis", "--test", "SEBENAR1", "--classes", "1A",
                                "--columns", "gp", "--sort", "Angka Giliran", "--output", htm},
                               "Rahsia1\n");
    QVERIFY2(real.status == 0, qPrintable(real.err));
    QCOMPARE(real.out, QStringLiteral("Selesai mengekspot ke html.\n"));
    QFile page(htm);
    QVERIFY(page.open(QIODevice::ReadOnly));
    const QString html = QString::fromUtf8(page.readAll());
    QVERIFY(html.indexOf(QStringLiteral("BADRUL")) < html.indexOf(QStringLiteral("AMINAH")));
    QVERIFY(html.contains(QStringLiteral("A Gil")) && html.contains(QStringLiteral("2468")));
}

void TestResultLists::cliRefusals_data()
{
    // Status 2 goes with options that are missing, unknown or not used by the command. Status 1
    // goes with requests refused for what the database holds, for the limit on columns, or for the
    // choice of sort keys.
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<int>("status");
    QTest::addColumn<QString>("err");

    // Both base lists already name class 1A, so a row only adds what it is about. A row that needs
    // another class adds a second --classes, which cliRefusals() sorts out.
    const QStringList subjects = {"report", "acPrintStudentsSubjects", "--classes", "1A"};
    const QStringList analysis = {"report", "acPrintGradesAnalysis", "--classes", "1A"};
    QTest::newRow("no test") << subjects << 2 << "acPrintStudentsSubjects memerlukan --test UJIAN.";
    QTest::newRow("subjects on the analysis")
        << analysis + QStringList{"--test", "UJIAN1", "--subjects", "01"} << 2
        << "--subjects tidak digunakan oleh acPrintGradesAnalysis.";
    QTest::newRow("test on the mark sheet")
        << QStringList{"report", "acPrintMarkSheet", "--classes", "1A", "--test", "UJIAN1"} << 2
        << "--test tidak digunakan oleh acPrintMarkSheet.";
    QTest::newRow("unknown column")
        << subjects + QStringList{"--test", "UJIAN1", "--columns", "Markah"} << 2
        << "Medan tidak dikenali: Markah (pilihan: Jumlah, Peratus, "
           "GP, KedKelas, KedTingkatan).";
    QTest::newRow("unknown test") << subjects + QStringList{"--test", "TIADA"} << 1
                                  << "Fail ujian TIADA tiada dalam database.";
    QTest::newRow("results not processed")
        << subjects + QStringList{"--test", "UJIAN2"} << 1
        << "Keputusan ujian tersebut belum diproses.\nSila laksanakan Proses Keputusan terlebih "
           "dahulu.";
    // No subjects are named, so all 16 of BESAR are taken, and with the five columns that makes
    // 21. The dialog's message has a carriage return between its sentences, while the command
    // prints a line feed.
    QTest::newRow("too many columns")
        << subjects + QStringList{"--test", "BESAR", "--columns",
                                  "Jumlah,Peratus,GP,KedKelas,KedTingkatan"}
        << 1
        << "Bilangan medan-medan yang pilih melebihi lebar kertas.\nSila kurangkan bilangan "
           "medan yang dipilih.";
    QTest::newRow("class without rows")
        << subjects + QStringList{"--test", "UJIAN1", "--classes", "2B"} << 1
        << "Kelas 2B tiada murid dalam fail ujian UJIAN1.";
    QTest::newRow("subject not in the test")
        << subjects + QStringList{"--test", "UJIAN1", "--subjects", "05"} << 1
        << "Mata pelajaran 05 tiada dalam fail ujian UJIAN1.";
    // The real examination has no totals, percentages or positions, so a column that the parser
    // knows can still be refused for this test.
    QTest::newRow("total in the real examination")
        << analysis + QStringList{"--test", "SEBENAR1", "--columns", "GP,Jumlah"} << 1
        << "Medan \"Jumlah\" tidak boleh dipilih bagi UPSR SEBENAR.";
    // The choices listed in the message are those valid for this examination, index number
    // included, and not the full set of keys.
    QTest::newRow("percentage order in the real examination")
        << analysis + QStringList{"--test", "SEBENAR1", "--sort", "Peratus"} << 1
        << "Susunan tidak dikenali bagi UPSR SEBENAR: Peratus (pilihan: Analisa Gred, Jantina, "
           "Kelas, Nama Murid, Angka Giliran, Gred Purata).";
    QTest::newRow("a key twice") << analysis +
                                        QStringList{"--test", "UJIAN1", "--sort", "Kelas,Kelas"}
                                 << 1 << "Susunan Kelas telah dipilih.";
    // Five different keys, so it is the number that is refused and not a repeat.
    QTest::newRow("five keys") << analysis + QStringList{"--test", "UJIAN1", "--sort",
                                                         "Kelas,Jantina,Peratus,GP,Ked Kelas"}
                               << 1 << "--sort menerima paling banyak 4 pilihan.";
}

void TestResultLists::cliRefusals()
{
    QFETCH(QStringList, args);
    QFETCH(int, status);
    QFETCH(QString, err);
    const QString config = m_db->writeConfigIni();
    QTemporaryDir out;
    const QString pdf = QDir(out.path()).filePath(QStringLiteral("x.pdf"));
    // --classes given twice: the last wins in the option reader, so write it once.
    QStringList full = {"--config", config, "--login", "admin1"};
    full << args;
    // Finds out whether the row added its own --classes. If so, the first option and its value,
    // two entries, are taken out and the row's value stays: for "class without rows" 1A goes and
    // 2B is left. With a single --classes both searches give the same index and nothing is
    // removed.
    const int repeated = int(full.lastIndexOf(QStringLiteral("--classes")));
    if (full.indexOf(QStringLiteral("--classes")) != repeated)
        full.remove(full.indexOf(QStringLiteral("--classes")), 2);
    full << "--output" << pdf;
    const CliRun run = runCli(full, "Rahsia1\n");
    QCOMPARE(run.status, status);
    // Looks for the message inside the error output, which may hold other text around it.
    QVERIFY2(run.err.contains(err), qPrintable(run.err));
    // A refused report must not leave a file behind, not even an empty one.
    QVERIFY(!QFile::exists(pdf));
}

// Supplies main() and runs the class. The generated moc file has to be included below because a
// class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestResultLists)
#include "tst_resultlists.moc"
