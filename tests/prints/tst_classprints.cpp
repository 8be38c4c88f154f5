// The class administration prints (mark sheet, desk labels, guardians' envelopes) and the
// report runner they share: pickers, sort clause, the remembered examination name, the two
// "Tiada rekod." boxes, the objects written, the data order in the prepared document, the
// run's clean-up, missing templates and objects; and the report command of markora-cli end to
// end. The prints use the templates of the program's report folder.
#include "core/ActionGate.h"
#include "core/ActionTable.h"
#include "core/AppPaths.h"
#include "core/AppServices.h"
#include "core/CursorControl.h"
#include "core/LoginContext.h"
#include "core/Progress.h"
#include "core/SqlStatement.h"
#include "core/Tdata.h"
#include "data/PupilStore.h"
#include "pickers/SortOrderChoices.h"
#include "prints/ClassAdminPrints.h"
#include "prints/ReportRun.h"
#include "prints/ReportRunner.h"
#include "prints/widgets/InputBox.h"
#include "reports/ReportEngine.h"
#include "support/CliProcess.h"
#include "support/RecordingMessenger.h"
#include "support/ScriptedPickers.h"
#include "support/ScriptedReportDialogs.h"
#include "support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using namespace markora;
using markora::reports::PreparedItem;
using markora::reports::PreparedReport;
using markora::reports::ReportEngine;
using markora::test::RecordingMessenger;
using markora::test::ScriptedPickers;
using markora::test::ScriptedReportDialogs;
using markora::test::TestDatabase;
using Entry = RecordingMessenger::Entry;
using Entries = QList<Entry>;
using OptionalList = std::optional<QStringList>;
using OptionalText = std::optional<QString>;
using markora::test::CliRun;
using markora::test::demoAccount;
using markora::test::runCli;
using OptionalSort = std::optional<SortOrder>;

// Runs the three class prints, the runner under them and the report command with scripted answers,
// and compares what came out as plain values. A test queues answers for the pickers and the
// examination-name dialog in a Prints object, calls one print method, then reads the presenter's
// copies, the messenger's boxes and the cursor's depth. init() gives each data row its own
// TestDatabase object, and the test then sets up the contents it needs, mostly through
// fillSchool(). The program folder is a static setting that some tests point at a temporary
// folder, so init() sets it and cleanup() clears it around each row. The command tests run the
// tool through runCli() and judge its exit status, its texts and the files it wrote.
Q_DECLARE_METATYPE(Entries)
Q_DECLARE_METATYPE(OptionalList)
Q_DECLARE_METATYPE(OptionalText)
Q_DECLARE_METATYPE(markora::SortKey)
Q_DECLARE_METATYPE(OptionalSort)

namespace {

// The name createInstalled() has to leave as the school's, since fillSchool() inserts none. The
// UserName object is expected to print it too, not the login name set in Prints.
const QString school = QStringLiteral("SK UJIAN");

// The pupils of the fixture, in the order they are inserted (neither by class, name nor
// index number). Columns: Kelas, NamaMurid, Jantina, AngkaGiliran, NoSijilLahir, NamaWaris,
// Alamat1, Alamat2, Poskod, Bandar, Negeri. AMINAH and BADRUL share their guardian.
const QList<QVariantList>& pupilRows()
{
    // fillSchool() binds these values by position, so their order must match the column list of
    // its insert. BADRUL has a null second address line while AMINAH and FAIZ have an empty one,
    // which covers both forms of a missing line. No test picks class 2A, so FAIZ appearing in a
    // result means that the class filter let a foreign row through: his AG000 would come first on
    // the labels and his guardian last among the envelopes.
    static const QList<QVariantList> rows = {
        {"1B", "CHONG WEI", "LELAKI", "AG003", "150101-07-0003", "CHONG AH KAO",
         "NO. 3, JALAN MAWAR", "TAMAN MAWAR", "05000", "ALOR SETAR", "KEDAH"},
        {"1A", "BADRUL", "LELAKI", "AG005", "150101-07-0005", "YUSOF BIN ALI", "NO. 5, JALAN MELUR",
         QVariant(), "05100", "ALOR SETAR", "KEDAH"},
        {"2A", "FAIZ", "LELAKI", "AG000", "150101-07-0000", "ZAKARIA BIN OMAR",
         "NO. 9, JALAN PINANG", "", "06000", "JITRA", "KEDAH"},
        {"1A", "AMINAH", "PEREMPUAN", "AG002", "150101-07-0002", "YUSOF BIN ALI",
         "NO. 5, JALAN MELUR", "", "05100", "ALOR SETAR", "KEDAH"},
        {"1B", "DAYANG", "PEREMPUAN", "AG001", "150101-07-0001", "ABANG JOHARI",
         "LOT 12, KAMPUNG BARU", "MUKIM PADANG", "06100", "KODIANG", "KEDAH"},
        {"1A", "ELIZA", "PEREMPUAN", "AG004", "150101-07-0004", "MARY ANAK JOHN",
         "NO. 1, JALAN KENANGA", "TAMAN SERI", "05200", "ALOR SETAR", "KEDAH"},
    };
    return rows;
}

// Counts how often the busy cursor was asked for.
class CountingCursor : public CursorControl
{
public:
    // Counts and then hands on to the base class, so the depth that the messenger and the
    // presenter read is that of a working cursor and not of a stub.
    void busy() override
    {
        ++busyCalls;
        CursorControl::busy();
    }
    // This total only grows. The depth is back at 0 after a run, so the total is what still shows
    // that the busy cursor was asked for.
    int busyCalls = 0;
};

// Records the busy cursor's depth at every box, beside what RecordingMessenger records.
class CursorMessenger : public RecordingMessenger
{
public:
    // The cursor is borrowed and has to outlive the messenger. Prints sees to that by declaring
    // its cursor first.
    explicit CursorMessenger(const CursorControl& cursor) : m_cursor(cursor) {}
    // Reads the depth before passing the box on, so depths gains one value for each box, in the
    // order the boxes came up.
    void show(MessageKind kind, const QString& text) override
    {
        depths << m_cursor.depth();
        RecordingMessenger::show(kind, text);
    }
    QList<int> depths;

private:
    const CursorControl& m_cursor;
};

// Walks the pages in order and the items in the order each page holds them, and leaves out
// pictures. Tests filter this flat list to get the print order of names or index numbers.
QStringList textsOf(const PreparedReport& report)
{
    QStringList out;
    for (const auto& page : report.pages)
        for (const PreparedItem& item : page.items)
            if (item.kind == PreparedItem::Kind::Text)
                out << item.text();
    return out;
}

// What the preview was given, taken while it is "open".
class CapturingPresenter : public reports::PreviewPresenter
{
public:
    explicit CapturingPresenter(const CursorControl& cursor) : m_cursor(cursor) {}

    // Takes copies because the runner drops the data set and the prepared pages once the preview
    // closes, as markSheetObjectsAndRun() checks. A second report replaces what the first one left
    // here; only the shown count adds up.
    void present(ReportEngine& engine) override
    {
        ++shown;
        cursorDepth = m_cursor.depth();
        templateName = engine.reportTemplate().fileName();
        // A report can run without master data, as in standardObjects(), which binds none. The
        // pointer is then null and an empty DataSet takes the place of the last report's rows.
        const DataSet* d = engine.dataSet(reports::MasterLink);
        masterBound = d != nullptr;
        master = d ? *d : DataSet();
        report = engine.prepared();
        texts = textsOf(report);
        objectLines.clear();
        // An object gets a key only when the template has it, so contains() can tell a missing
        // object from one without lines. The key is the spelling in this list even when the
        // template writes the name in other capitals.
        for (const char* name :
             {"Sekolah", "UserName", "Keterangan", "Tajuk", "Kelas", "Peperiksaan"})
            if (const reports::ReportObject* o = engine.reportTemplate().find(QLatin1String(name)))
                objectLines.insert(QLatin1String(name), o->lines);
    }

    // Reads the field from the bound data in row order without looking at the pages. This checks
    // the query's order apart from the layout, which tests check through texts.
    QStringList column(const QString& field) const
    {
        QStringList out;
        for (int r = 0; r < master.rowCount(); ++r)
            out << master.text(r, field);
        return out;
    }

    int shown = 0;
    // Starts at -1 so that a test expecting 0 also fails when no preview was opened.
    int cursorDepth = -1;
    // An empty master can mean a query without rows or no data set at all; this flag tells the two
    // apart.
    bool masterBound = false;
    QString templateName;
    DataSet master;
    PreparedReport report;
    QStringList texts;
    QHash<QString, QStringList> objectLines;

private:
    const CursorControl& m_cursor;
};

struct Prints
{
    // One object stands for one run of the program: a second one starts without a remembered
    // examination name. It borrows the Tdata, which must stay alive as long as this object does.
    explicit Prints(Tdata& data, int level = 1)
        : messenger(cursor), services{data, context, messenger, cursor, progress},
          presenter(cursor), engine(messenger), runner(services, pickers, engine, presenter),
          prints(runner, pickers, dialogs)
    {
        context.loginName = QStringLiteral("guru");
        context.accessLevel = accessLevelFrom(level);
    }

    // Members are built in the order declared here, whatever the initialiser list says, and each
    // takes only members above it: messenger needs cursor, runner needs services, pickers, engine
    // and presenter, and prints needs runner and dialogs. Moving one up past something it uses
    // would hand it an object that is not built yet.
    LoginContext context;
    CountingCursor cursor;
    CursorMessenger messenger;
    RecordingProgressFactory progress;
    AppServices services;
    ScriptedPickers pickers;
    ScriptedReportDialogs dialogs;
    CapturingPresenter presenter;
    ReportEngine engine;
    ReportRunner runner;
    ClassAdminPrints prints;
};

// Reduces an HTML export to running text in which names can be searched in reading order. Each tag
// becomes a blank, so texts of neighbouring cells do not grow together, and simplified() then
// shrinks the runs of blanks to one.
QString htmlText(const QString& html)
{
    QString text = html;
    // The style block has to go before the tags are stripped: its rules stand between two tags and
    // would otherwise stay behind as text.
    text.remove(QRegularExpression(QStringLiteral("<style.*</style>"),
                                   QRegularExpression::DotMatchesEverythingOption));
    text.replace(QRegularExpression(QStringLiteral("<[^>]*>")), QStringLiteral(" "));
    // Only the ampersand is decoded. Escaped angle brackets keep their entity form, which is why
    // cliReports() counts two spellings of the examination name.
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text.simplified();
}

} // namespace

class TestClassPrints : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // QtTest calls these three by name as hooks and not as tests. Among the other slots, one
    // ending in _data supplies the rows for the slot of the same name without that ending.
    void initTestCase();
    void init();
    void cleanup();

    void classLine_data();
    void classLine();
    void orderBy_data();
    void orderBy();
    void everyDialogOrderIsBuilt();

    void markSheet_data();
    void markSheet();
    void markSheetObjectsAndRun();
    void markSheetPagesPerClass_data();
    void markSheetPagesPerClass();
    void tableSlips_data();
    void tableSlips();
    void examNameIsRememberedForTheProgramsLifetime();
    void envelopes_data();
    void envelopes();
    void levelOneUserPrintsAll_data();
    void levelOneUserPrintsAll();

    void missingTemplate_data();
    void missingTemplate();
    void missingObject();
    void standardObjects_data();
    void standardObjects();
    void twoReportsInARow();
    void examNameBox();

    void cliReports();
    void cliUsageErrors_data();
    void cliUsageErrors();

private:
    // Read once in initTestCase() and set as the program folder again by init(). missingObject()
    // also takes its source template from here, after which it moves the program folder elsewhere.
    QString m_buildDir;
    // Held by pointer so that each row can have a new object. The Prints objects that borrow its
    // Tdata are locals of the test functions, so they are gone before cleanup() frees it.
    std::unique_ptr<TestDatabase> m_db;
    // Needs the m_db made by init(). A failed check inside returns from this helper only; the test
    // that called it is marked as failed but runs on.
    void fillSchool();
};

void TestClassPrints::initTestCase()
{
    // With the variable unset the folder is empty and the check looks for the template under the
    // root folder. A failure here makes QtTest skip the test functions, so they do not each fail
    // for the same reason.
    m_buildDir = qEnvironmentVariable("MARKORA_BUILD_DIR");
    QVERIFY2(QFile::exists(m_buildDir + QStringLiteral("/report/borangmarkah.frf")),
             qPrintable(m_buildDir));
}

void TestClassPrints::init()
{
    // Set again for each row, because cleanup() clears it and tests such as missingTemplate()
    // point it at a temporary folder that is deleted when they end.
    AppPaths::setProgramFolder(m_buildDir);
    m_db = std::make_unique<TestDatabase>();
}

// QtTest calls this after a failed test as well. A failing check returns from the middle of a
// test, so undoing the folder at the end of the test itself would be skipped.
void TestClassPrints::cleanup()
{
    m_db.reset();
    AppPaths::setProgramFolder(QString());
}

void TestClassPrints::fillSchool()
{
    QVERIFY2(m_db->createInstalled(), qPrintable(m_db->error()));
    Tdata& data = m_db->data();
    // 3A is given no pupil, and the rows for a class without pupils depend on that. Pupils refer
    // to a class by Kod; Nama is what the mark sheet's data shows as NamaKelas, so 1B gives 1
    // BESTARI.
    const QList<QPair<QString, QString>> classes = {
        {"1A", "1 AMANAH"}, {"1B", "1 BESTARI"}, {"2A", "2 AMANAH"}, {"3A", "3 AMANAH"}};
    for (const auto& c : classes) {
        const SqlResult r =
            SqlStatement::exec(data, QStringLiteral("insert into kelas$ (Kod, Nama) values (?, ?)"),
                               {c.first, c.second});
        QVERIFY2(r.ok, qPrintable(r.error));
    }
    for (const QVariantList& row : pupilRows()) {
        // The values are bound and not pasted into the statement, so the commas in the addresses
        // need no quoting and BADRUL's null address line is passed on as a null.
        const SqlResult r = SqlStatement::exec(
            data,
            QStringLiteral(
                "insert into murid$ (Kelas, NamaMurid, Jantina, AngkaGiliran, NoSijilLahir, "
                "NamaWaris, Alamat1, "
                "Alamat2, Poskod, Bandar, Negeri) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
            row);
        QVERIFY2(r.ok, qPrintable(r.error));
    }
}

// --- pure rules

void TestClassPrints::classLine_data()
{
    QTest::addColumn<QStringList>("classes");
    QTest::addColumn<QString>("line");
    // The separator is a comma without a blank after it, and the list is neither sorted nor
    // followed by a closing comma.
    QTest::newRow("two") << QStringList{"1A", "1B"} << "BAGI KELAS 1A,1B";
    QTest::newRow("one, no comma") << QStringList{"6C"} << "BAGI KELAS 6C";
    QTest::newRow("three, picker order kept")
        << QStringList{"1C", "1A", "1B"} << "BAGI KELAS 1C,1A,1B";
}

void TestClassPrints::classLine()
{
    QFETCH(QStringList, classes);
    QFETCH(QString, line);
    QCOMPARE(ReportRunner::classLine(classes), line);
}

void TestClassPrints::orderBy_data()
{
    QTest::addColumn<SortOrder>("order");
    QTest::addColumn<QString>("clause");
    // No key means no clause at all, not even the tie-breakers by name and ID, so such a list
    // comes in whatever order the database gives.
    QTest::newRow("none") << SortOrder{} << "";
    // Pupils who tie on every key come out by name, then by ID, on both engines.
    QTest::newRow("one") << SortOrder{SortKey::Class}
                         << "Order By Kelas,murid$.NamaMurid,murid$.ID";
    // Pupils who reach the second key already have the same gender, so it cannot change the order.
    // The clause still carries both, in the order chosen.
    QTest::newRow("both genders") << SortOrder{SortKey::GenderMaleFirst, SortKey::GenderFemaleFirst}
                                  << "Order By Jantina,Jantina desc,murid$.NamaMurid,murid$.ID";
    // Choosing the name does not shorten the fixed tail: NamaMurid appears once as a key and once
    // more, with its table, as the tie-breaker.
    QTest::newRow("three") << SortOrder{SortKey::Name, SortKey::Class, SortKey::GenderFemaleFirst}
                           << "Order By NamaMurid,Kelas,Jantina desc,murid$.NamaMurid,murid$.ID";
}

void TestClassPrints::orderBy()
{
    QFETCH(SortOrder, order);
    QFETCH(QString, clause);
    QCOMPARE(PupilStore::orderBy(order), clause);
    const PupilList unordered;
    const PupilList list{PupilList::Fields::Profile, PupilList::Order::Keys, order};
    // Both statements are built with the same first argument, so the clause is the only difference
    // allowed. With an empty clause they must be equal to the letter, without a trailing blank.
    // The comparison also relies on a default PupilList selecting the same fields as Profile.
    const QString plain = PupilStore::classListSql(2, unordered);
    QCOMPARE(PupilStore::classListSql(2, list),
             clause.isEmpty() ? plain : plain + QLatin1Char(' ') + clause);
}

void TestClassPrints::everyDialogOrderIsBuilt()
{
    // Every order the sort-order dialog can hand back, by choosing one to three priorities,
    // gives the ordering of its captions' columns in that priority.
    const QHash<QString, QString> column = {{"Kelas", "Kelas"},
                                            {"Jantina (L dahulu)", "Jantina"},
                                            {"Jantina (P dahulu)", "Jantina desc"},
                                            {"Nama", "NamaMurid"}};
    int clauses = 0;
    const QStringList all = SortOrderChoices::choices();
    // A caption added to the dialog fails here first. Without this check its lookup in the map
    // would give an empty column name further down.
    QCOMPARE(all.size(), column.size());
    // The extra null string stands for a priority left open. The first priority loops over the
    // plain list because at least one key is wanted.
    const QStringList allOrNone = all + QStringList{QString()};
    for (const QString& a : all) {
        for (const QString& b : allOrNone) {
            for (const QString& c : allOrNone) {
                SortOrderChoices dialog;
                // choose() returns false when it refuses a caption, and such a combination is
                // skipped instead of failing. The total at the end proves that the right number
                // was refused.
                if (!dialog.choose(0, a))
                    continue;
                if (!b.isEmpty() && !dialog.choose(1, b))
                    continue;
                // A third priority without a second is left out by the test itself, before the
                // dialog is asked.
                if (!c.isEmpty() && (b.isEmpty() || !dialog.choose(2, c)))
                    continue;
                QStringList expected;
                for (const QString& caption : {a, b, c})
                    if (!caption.isEmpty())
                        expected << column.value(caption);
                QCOMPARE(PupilStore::orderBy(dialog.sortOrder()),
                         QStringLiteral("Order By ") + expected.join(QLatin1Char(',')) +
                             QStringLiteral(",murid$.NamaMurid,murid$.ID"));
                ++clauses;
            }
        }
    }
    // One key gives 4 orders, two give 4 * 3 = 12 and three give 4 * 3 * 2 = 24, so 40 of the 100
    // loop passes get this far. The total also catches a dialog that refuses everything, since
    // then no comparison above would have run.
    QCOMPARE(clauses, 4 + 4 * 3 + 4 * 3 * 2);
}

// --- the mark sheet

void TestClassPrints::markSheet_data()
{
    QTest::addColumn<OptionalList>("classes");
    QTest::addColumn<OptionalSort>("sort");
    QTest::addColumn<QStringList>("calls");
    QTest::addColumn<Entries>("messages");
    QTest::addColumn<QStringList>("names"); // in print order; empty: nothing printed

    const QStringList both = {"classGroup", "sortOrder"};
    // A sort order is queued although it must stay unused: the expected calls list only the class
    // picker, which shows that cancelling it ends the run before the second dialog. An empty
    // selection, in the next row, has to end the same way.
    QTest::newRow("class picker cancelled")
        << OptionalList() << OptionalSort(SortOrder{SortKey::Class}) << QStringList{"classGroup"}
        << Entries{} << QStringList{};
    QTest::newRow("no class ticked")
        << OptionalList(QStringList{}) << OptionalSort(SortOrder{SortKey::Class})
        << QStringList{"classGroup"} << Entries{} << QStringList{};
    QTest::newRow("sort dialog cancelled")
        << OptionalList(QStringList{"1A"}) << OptionalSort() << both << Entries{} << QStringList{};
    QTest::newRow("class, then name")
        << OptionalList(QStringList{"1A", "1B"})
        << OptionalSort(SortOrder{SortKey::Class, SortKey::Name}) << both << Entries{}
        << QStringList{"AMINAH", "BADRUL", "ELIZA", "CHONG WEI", "DAYANG"};
    // PEREMPUAN sorts after LELAKI, so girls first is the descending order. Classes mix, as no
    // class key is given: DAYANG of 1B stands between AMINAH and ELIZA of 1A.
    QTest::newRow("girls first, then name")
        << OptionalList(QStringList{"1A", "1B"})
        << OptionalSort(SortOrder{SortKey::GenderFemaleFirst, SortKey::Name}) << both << Entries{}
        << QStringList{"AMINAH", "DAYANG", "ELIZA", "BADRUL", "CHONG WEI"};
    // The classes are picked as 1B, 1A, but the class key decides: BADRUL of 1A comes before CHONG
    // WEI of 1B, and among the girls AMINAH and ELIZA of 1A come before DAYANG.
    QTest::newRow("boys first, class, name")
        << OptionalList(QStringList{"1B", "1A"})
        << OptionalSort(SortOrder{SortKey::GenderMaleFirst, SortKey::Class, SortKey::Name}) << both
        << Entries{} << QStringList{"BADRUL", "CHONG WEI", "AMINAH", "ELIZA", "DAYANG"};
    QTest::newRow("one class by name")
        << OptionalList(QStringList{"1B"}) << OptionalSort(SortOrder{SortKey::Name}) << both
        << Entries{} << QStringList{"CHONG WEI", "DAYANG"};
    // Both dialogs are answered before the empty result is reported, and the box is an information
    // box. The desk labels show the same text as an error.
    QTest::newRow("class without pupils")
        << OptionalList(QStringList{"3A"}) << OptionalSort(SortOrder{SortKey::Name}) << both
        << Entries{RecordingMessenger::information("Tiada rekod.")} << QStringList{};
}

void TestClassPrints::markSheet()
{
    QFETCH(OptionalList, classes);
    QFETCH(OptionalSort, sort);
    QFETCH(QStringList, calls);
    QFETCH(Entries, messages);
    QFETCH(QStringList, names);
    fillSchool();
    Prints p(m_db->data());
    p.pickers.nextList(QStringLiteral("classGroup"), classes);
    p.pickers.nextSortOrder(sort);

    // The print method must return true exactly for the rows that expect names, so a cancelled
    // dialog and an empty class both count as not shown.
    QCOMPARE(p.prints.printMarkSheet(), !names.isEmpty());
    QCOMPARE(p.pickers.calls, calls);
    QVERIFY2(p.messenger.entries() == messages, qPrintable(p.messenger.describe()));
    QVERIFY(p.dialogs.calls.isEmpty());
    for (int depth : p.messenger.depths)
        QCOMPARE(depth, 0); // the busy cursor is back before any box
    QCOMPARE(p.cursor.depth(), 0);
    if (names.isEmpty()) {
        QCOMPARE(p.presenter.shown, 0);
        // A run that prints nothing must leave the pupil table as it was, with its six rows.
        QCOMPARE(SqlStatement::select(m_db->data(), QStringLiteral("select count(*) from murid$"))
                     .rows.value(0, 0)
                     .toInt(),
                 pupilRows().size());
        return;
    }
    QCOMPARE(p.presenter.shown, 1);
    QCOMPARE(p.presenter.column(QStringLiteral("NamaMurid")), names);
    // The prepared document lists them in that order, numbered from 1.
    QStringList printed;
    // Keeps just the expected names, in page order. A name too many would pass this filter unseen,
    // but the comparison of the data column above has already ruled that out.
    for (const QString& t : p.presenter.texts)
        if (names.contains(t))
            printed << t;
    QCOMPARE(printed, names);
    // Ordered by class first, the numbers start at 1 in each class (1A has three pupils).
    const int numbered = ClassAdminPrints::ordersByClassFirst(*sort) ? 3 : int(names.size());
    // Looks for the first number that must be missing. With 1A and 1B ordered by class the numbers
    // run 1 to 3 and 1 to 2, so 4 must not appear; as one list of five they run 1 to 5 and 6 must
    // not. The 3 is fixed, so a new row that sorts by class first must have 1A as its largest
    // class. No other text on the page may be just that number.
    QVERIFY(!p.presenter.texts.contains(QString::number(numbered + 1)));
    for (int i = 1; i <= numbered; ++i)
        QVERIFY2(p.presenter.texts.contains(QString::number(i)), qPrintable(QString::number(i)));
}

void TestClassPrints::markSheetObjectsAndRun()
{
    fillSchool();
    Prints p(m_db->data());
    // The dialog confirmed with no choice: the database's order.
    p.pickers.nextList(QStringLiteral("classGroup"), QStringList{"1A", "1B"});
    p.pickers.nextSortOrder(SortOrder{});
    QVERIFY(p.prints.printMarkSheet());
    QVERIFY2(p.messenger.entries().isEmpty(), qPrintable(p.messenger.describe()));

    QCOMPARE(p.presenter.templateName, QStringLiteral("borangmarkah.frf"));
    // Sorted before comparing, because without a sort key the order of the rows is not promised.
    QStringList names = p.presenter.column(QStringLiteral("NamaMurid"));
    names.sort();
    QCOMPARE(names, (QStringList{"AMINAH", "BADRUL", "CHONG WEI", "DAYANG", "ELIZA"}));
    // Every column of murid$, and the class's name.
    for (const char* field : {"ID", "NoSijilLahir", "AngkaGiliran", "Kelas", "Jantina", "NamaWaris",
                              "Telefon", "NamaKelas"})
        QVERIFY2(p.presenter.master.hasField(QLatin1String(field)), field);
    // The row is looked up by the pupil's name, since its position is not fixed without a sort
    // order. Its class 1B must have been joined to the name in kelas$.
    QCOMPARE(p.presenter.master.text(
                 p.presenter.column(QStringLiteral("NamaMurid")).indexOf(QStringLiteral("DAYANG")),
                 QStringLiteral("NamaKelas")),
             QStringLiteral("1 BESTARI"));

    QCOMPARE(p.presenter.objectLines.value(QStringLiteral("Sekolah")), QStringList{school});
    QCOMPARE(p.presenter.objectLines.value(QStringLiteral("UserName")), QStringList{school});
    QCOMPARE(p.presenter.objectLines.value(QStringLiteral("Keterangan")),
             QStringList{"BORANG MARKAH MURID"});
    // This has to be asked first: value() gives an empty list for a missing key too, so the next
    // check alone could not tell a cleared Tajuk from a template without one.
    QVERIFY(p.presenter.objectLines.contains(QStringLiteral("Tajuk")));
    QCOMPARE(p.presenter.objectLines.value(QStringLiteral("Tajuk")), QStringList{});
    QVERIFY(p.presenter.texts.contains(school));
    QVERIFY(p.presenter.texts.contains(QStringLiteral("BORANG MARKAH MURID")));
    QVERIFY(!p.presenter.texts.contains(QStringLiteral("TAJUK")));

    // Busy while the query opened and while preparing; normal while the preview is up.
    QCOMPARE(p.presenter.cursorDepth, 0);
    QVERIFY(p.cursor.busyCalls >= 2);
    QCOMPARE(p.cursor.depth(), 0);
    // The preview had the data; once it closed the engine holds none.
    QVERIFY(p.presenter.masterBound);
    QVERIFY(!p.engine.dataSet(reports::MasterLink));
    QVERIFY(p.engine.prepared().isEmpty());
}

namespace {

// The mark sheet's rows page by page: (number, class), read from the class cells and the
// leftmost text of the same row.
QList<QList<std::pair<int, QString>>> markSheetRows(const PreparedReport& report)
{
    // Ends up with one list per page, at the same index as in report.pages. A page without rows
    // adds an empty list, which the caller's check for empty pages depends on.
    QList<QList<std::pair<int, QString>>> pages;
    for (const auto& page : report.pages) {
        QList<std::pair<int, QString>> rows;
        for (const PreparedItem& cell : page.items) {
            // A row is recognised by a cell whose whole text is 1A or 1B, so other class codes
            // would go unnoticed here.
            if (cell.kind != PreparedItem::Kind::Text ||
                (cell.text() != QLatin1String("1A") && cell.text() != QLatin1String("1B")))
                continue;
            const PreparedItem* first = nullptr;
            // Items whose tops differ by less than 0.01 count as one row. The leftmost of them
            // holds the running number: a row with 1, AMINAH and 1A gives the pair (1, 1A).
            for (const PreparedItem& it : page.items)
                if (it.kind == PreparedItem::Kind::Text &&
                    qAbs(it.rect.top() - cell.rect.top()) < 0.01 &&
                    (!first || it.rect.left() < first->rect.left()))
                    first = &it;
            bool ok = false;
            const int number = first ? first->text().toInt(&ok) : 0;
            // A row whose leftmost text is not a number is left out, so a class code standing
            // elsewhere on the page is not taken for a pupil.
            if (ok)
                rows.push_back({number, cell.text()});
        }
        pages.push_back(rows);
    }
    return pages;
}

// Compares the whole text of an item, so a phrase inside a longer text does not count.
int countOn(const reports::PreparedPage& page, const QString& text)
{
    int n = 0;
    for (const PreparedItem& it : page.items)
        if (it.kind == PreparedItem::Kind::Text && it.text() == text)
            ++n;
    return n;
}

} // namespace

void TestClassPrints::markSheetPagesPerClass_data()
{
    QTest::addColumn<SortOrder>("sort");
    QTest::addColumn<bool>("byClass");
    QTest::newRow("class, then name") << SortOrder{SortKey::Class, SortKey::Name} << true;
    QTest::newRow("class alone") << SortOrder{SortKey::Class} << true;
    // The class key has to come first to split the sheet. Here it comes second, each gender would
    // repeat the classes, and the sheet stays one list.
    QTest::newRow("gender, then class")
        << SortOrder{SortKey::GenderMaleFirst, SortKey::Class} << false;
    QTest::newRow("name") << SortOrder{SortKey::Name} << false;
    QTest::newRow("no order") << SortOrder{} << false;
}

void TestClassPrints::markSheetPagesPerClass()
{
    QFETCH(SortOrder, sort);
    QFETCH(bool, byClass);
    fillSchool();
    // 1A gets more pupils than one page holds; 1B keeps its two.
    const int extra = 40;
    for (int i = 1; i <= extra; ++i) {
        // The number is padded so that order by name is order by number: 7 gives MURID 07, AX007
        // and 150202-07-0007. Odd numbers are boys and even ones girls, so the order by gender
        // really mixes the added pupils.
        const SqlResult r = SqlStatement::exec(
            m_db->data(),
            QStringLiteral("insert into murid$ (Kelas, NamaMurid, Jantina, AngkaGiliran, "
                           "NoSijilLahir) values (?, ?, ?, ?, ?)"),
            {QStringLiteral("1A"), QStringLiteral("MURID %1").arg(i, 2, 10, QLatin1Char('0')),
             i % 2 ? QStringLiteral("LELAKI") : QStringLiteral("PEREMPUAN"),
             QStringLiteral("AX%1").arg(i, 3, 10, QLatin1Char('0')),
             QStringLiteral("150202-07-%1").arg(i, 4, 10, QLatin1Char('0'))});
        QVERIFY2(r.ok, qPrintable(r.error));
    }
    // 1A has 3 pupils from the fixture and 40 added here, which makes 43; with the 2 of 1B the
    // whole list has 45.
    const int classA = 3 + extra, classB = 2;
    Prints p(m_db->data());
    p.pickers.nextList(QStringLiteral("classGroup"), QStringList{"1A", "1B"});
    p.pickers.nextSortOrder(sort);
    QVERIFY(p.prints.printMarkSheet());
    QVERIFY2(p.messenger.entries().isEmpty(), qPrintable(p.messenger.describe()));

    const PreparedReport& report = p.presenter.report;
    const auto pages = markSheetRows(report);
    QVERIFY(pages.size() >= 2);
    const QString heading = QStringLiteral("BORANG MARKAH MURID");
    const QString writeIn = QStringLiteral("Ujian / Peperiksaan");
    const QString signature = QStringLiteral("Disediakan oleh:");
    int headings = 0;
    for (int i = 0; i < report.pageCount(); ++i) {
        headings += countOn(report.pages.at(i), heading);
        // The column titles must be repeated on each page however the sheet is sorted.
        QCOMPARE(countOn(report.pages.at(i), QStringLiteral("Bil")), 1); // column titles
        // No page may come out without pupils. The part for sheets split by class takes the first
        // row of each page and relies on this.
        QVERIFY2(!pages.at(i).isEmpty(), qPrintable(QString::number(i)));
    }
    if (!byClass) {
        // One list: the heading once, numbers running on over the classes.
        QCOMPARE(headings, 1);
        QCOMPARE(countOn(report.pages.first(), writeIn), 1);
        // Carried over pages and classes, so a number that starts again at a page break or a
        // change of class fails. It must end at 45.
        int expected = 0;
        for (const auto& rows : pages)
            for (const auto& [number, cls] : rows)
                QCOMPARE(number, ++expected);
        QCOMPARE(expected, classA + classB);
        // One list has one signature line, on however many pages.
        QCOMPARE(QStringList(p.presenter.texts).count(signature), 1);
        return;
    }
    // Each class on pages of its own, the heading and write-in lines above the column titles
    // on every page, numbered from 1 in each class.
    QCOMPARE(headings, report.pageCount());
    // Holds the last number seen for each class. A class not seen yet gives 0, so its first pupil
    // must have number 1, while a second page of 1A has to go on from the first.
    QHash<QString, int> last;
    QStringList order;
    for (int i = 0; i < report.pageCount(); ++i) {
        const auto& page = report.pages.at(i);
        QCOMPARE(countOn(page, writeIn), 1);
        // -1 means not found. Tops grow down the page, so the heading must have the smaller value;
        // a missing title row leaves -1 and fails the same check.
        qreal headingTop = -1, titlesTop = -1;
        for (const PreparedItem& it : page.items) {
            if (it.text() == heading)
                headingTop = it.rect.top();
            if (it.text() == QLatin1String("Bil"))
                titlesTop = it.rect.top();
        }
        QVERIFY(headingTop >= 0 && headingTop < titlesTop);
        const QString cls = pages.at(i).first().second;
        // Noted only when the class changes from one page to the next. Pages 1A, 1A, 1B give the
        // expected two entries, while 1A, 1B, 1A would give three and fail.
        if (order.isEmpty() || order.last() != cls)
            order << cls;
        for (const auto& [number, rowClass] : pages.at(i)) {
            // A page must not mix classes: each row has to match the class of the page's first
            // row.
            QCOMPARE(rowClass, cls);
            QCOMPARE(number, last.value(cls) + 1);
            last[cls] = number;
        }
    }
    QCOMPARE(order, (QStringList{"1A", "1B"}));
    QCOMPARE(last.value(QStringLiteral("1A")), classA);
    QCOMPARE(last.value(QStringLiteral("1B")), classB);
    QVERIFY(report.pageCount() >= 3); // 1A needed two pages
    // There are at least three pages but two signature lines: the line comes once for a class and
    // not once for a page.
    QCOMPARE(QStringList(p.presenter.texts).count(signature), 2);
}

// --- desk labels

void TestClassPrints::tableSlips_data()
{
    QTest::addColumn<OptionalList>("classes");
    QTest::addColumn<OptionalText>("examName");
    QTest::addColumn<QStringList>("dialogCalls");
    QTest::addColumn<Entries>("messages");
    QTest::addColumn<QStringList>(
        "numbers"); // index numbers in print order; empty: nothing printed

    QTest::newRow("class picker cancelled")
        << OptionalList() << OptionalText("UJIAN") << QStringList{} << Entries{} << QStringList{};
    QTest::newRow("no class ticked") << OptionalList(QStringList{}) << OptionalText("UJIAN")
                                     << QStringList{} << Entries{} << QStringList{};
    // The pupils are looked for before the examination name is asked, so the dialog must not
    // appear although an answer is queued for it.
    QTest::newRow("class without pupils: error box, no question")
        << OptionalList(QStringList{"3A"}) << OptionalText("UJIAN") << QStringList{}
        << Entries{RecordingMessenger::error("Tiada rekod.")} << QStringList{};
    QTest::newRow("examination name cancelled")
        << OptionalList(QStringList{"1A"}) << OptionalText() << QStringList{"examName"} << Entries{}
        << QStringList{};
    // The order follows the index number across both classes: AG001 and AG003 belong to 1B, the
    // other three to 1A.
    QTest::newRow("by index number")
        << OptionalList(QStringList{"1A", "1B"}) << OptionalText("PEPERIKSAAN AKHIR TAHUN")
        << QStringList{"examName"} << Entries{}
        << QStringList{"AG001", "AG002", "AG003", "AG004", "AG005"};
    // An empty name that was confirmed is an answer and prints. Only a missing optional, as in the
    // row for the cancelled dialog, stops the run.
    QTest::newRow("empty examination name")
        << OptionalList(QStringList{"1B"}) << OptionalText(QString()) << QStringList{"examName"}
        << Entries{} << QStringList{"AG001", "AG003"};
    // What the user types is text: brackets are not an expression, & < > print as typed.
    QTest::newRow("examination name with brackets and signs")
        << OptionalList(QStringList{"1B"}) << OptionalText("UJIAN [NamaMurid] & <AKHIR> ['x']")
        << QStringList{"examName"} << Entries{} << QStringList{"AG001", "AG003"};
}

void TestClassPrints::tableSlips()
{
    QFETCH(OptionalList, classes);
    QFETCH(OptionalText, examName);
    QFETCH(QStringList, dialogCalls);
    QFETCH(Entries, messages);
    QFETCH(QStringList, numbers);
    fillSchool();
    Prints p(m_db->data());
    p.pickers.nextList(QStringLiteral("classGroup"), classes);
    p.dialogs.nextExamName(examName);

    QCOMPARE(p.prints.printTableSlips(), !numbers.isEmpty());
    QCOMPARE(p.pickers.calls, QStringList{"classGroup"});
    QCOMPARE(p.dialogs.calls, dialogCalls);
    QVERIFY2(p.messenger.entries() == messages, qPrintable(p.messenger.describe()));
    for (int depth : p.messenger.depths)
        QCOMPARE(depth, 0);
    if (numbers.isEmpty()) {
        QCOMPARE(p.presenter.shown, 0);
        // None of these runs may store a name, not even those with UJIAN queued, because the
        // dialog was cancelled or never reached.
        QCOMPARE(p.prints.examName(), QString());
        return;
    }
    QCOMPARE(p.presenter.shown, 1);
    QCOMPARE(p.presenter.templateName, QStringLiteral("labelmeja.frf"));
    QCOMPARE(p.presenter.column(QStringLiteral("AngkaGiliran")), numbers);
    QStringList printed;
    for (const QString& t : p.presenter.texts)
        if (numbers.contains(t))
            printed << t;
    QCOMPARE(printed, numbers);
    // Exactly one line each; an empty name prints an empty "Peperiksaan".
    QCOMPARE(p.presenter.objectLines.value(QStringLiteral("Sekolah")), QStringList{school});
    QCOMPARE(p.presenter.objectLines.value(QStringLiteral("Peperiksaan")), QStringList{*examName});
    // The school's name stands on each label, so its count is the number of labels.
    QCOMPARE(p.presenter.texts.count(school), numbers.size());
    // An empty name has no text of its own to count; the comparison of the object's lines above
    // covers that case.
    if (!examName->isEmpty())
        QCOMPARE(p.presenter.texts.count(*examName), numbers.size());
    QVERIFY(!p.presenter.texts.contains(QStringLiteral("NAMA PEPERIKSAAN")));
    QCOMPARE(p.prints.examName(), *examName);
    QVERIFY(!p.engine.dataSet(reports::MasterLink));
}

void TestClassPrints::examNameIsRememberedForTheProgramsLifetime()
{
    fillSchool();
    Prints p(m_db->data());
    const OptionalList oneClass = QStringList{"1B"};
    // typed is the dialog's answer, with no value for a cancel, and printed is what the print
    // method must return.
    struct Step
    {
        OptionalText typed;
        bool printed;
    };
    // Typed, proposed again, kept through a Batal, replaced by an empty name, then empty.
    const QList<Step> steps = {{QStringLiteral("UJIAN BULANAN MAC"), true},
                               {std::nullopt, false},
                               {QStringLiteral("UJIAN BULANAN MAC"), true},
                               {QString(), true},
                               {QStringLiteral("PEPERIKSAAN AKHIR"), true}};
    for (const Step& s : steps) {
        p.pickers.nextList(QStringLiteral("classGroup"), oneClass);
        p.dialogs.nextExamName(s.typed);
        QCOMPARE(p.prints.printTableSlips(), s.printed);
    }
    // What the dialog was offered at each step, which is the name stored before that step's
    // answer. The cancel in step two leaves the name alone, so step three is offered it again; the
    // empty name confirmed in step four replaces it, so step five is offered nothing.
    QCOMPARE(p.dialogs.proposed,
             (QStringList{"", "UJIAN BULANAN MAC", "UJIAN BULANAN MAC", "UJIAN BULANAN MAC", ""}));
    QCOMPARE(p.prints.examName(), QStringLiteral("PEPERIKSAAN AKHIR"));
    // Four of the five steps print; the cancelled one opens no preview.
    QCOMPARE(p.presenter.shown, 4);
    QVERIFY(p.messenger.entries().isEmpty());

    // Another program run starts empty.
    Prints next(m_db->data());
    next.pickers.nextList(QStringLiteral("classGroup"), oneClass);
    // No examination name is queued for this object, and the run ends as if the dialog had been
    // cancelled. The point is the name it was offered.
    QVERIFY(!next.prints.printTableSlips());
    QCOMPARE(next.dialogs.proposed, QStringList{""});
}

// --- guardians' envelopes

void TestClassPrints::envelopes_data()
{
    QTest::addColumn<OptionalList>("classes");
    QTest::addColumn<QStringList>("guardians"); // in print order
    // Kept apart from the list of guardians, because a class without pupils still opens the
    // preview, with nothing on it.
    QTest::addColumn<bool>("shown");

    QTest::newRow("class picker cancelled") << OptionalList() << QStringList{} << false;
    QTest::newRow("no class ticked") << OptionalList(QStringList{}) << QStringList{} << false;
    // AMINAH and BADRUL share a guardian, and YUSOF BIN ALI must still appear twice: the rows are
    // not merged by guardian.
    QTest::newRow("by guardian, one envelope per pupil")
        << OptionalList(QStringList{"1A", "1B"})
        << QStringList{"ABANG JOHARI", "CHONG AH KAO", "MARY ANAK JOHN", "YUSOF BIN ALI",
                       "YUSOF BIN ALI"}
        << true;
    QTest::newRow("no pupil: no box, no envelope")
        << OptionalList(QStringList{"3A"}) << QStringList{} << true;
}

void TestClassPrints::envelopes()
{
    QFETCH(OptionalList, classes);
    QFETCH(QStringList, guardians);
    QFETCH(bool, shown);
    fillSchool();
    Prints p(m_db->data());
    p.pickers.nextList(QStringLiteral("classGroup"), classes);

    QCOMPARE(p.prints.printEnvelopes(), shown);
    QCOMPARE(p.pickers.calls, QStringList{"classGroup"});
    QVERIFY2(p.messenger.entries().isEmpty(), qPrintable(p.messenger.describe()));
    QVERIFY(p.dialogs.calls.isEmpty());
    QCOMPARE(p.presenter.shown, shown ? 1 : 0);
    if (!shown)
        return;
    QCOMPARE(p.presenter.templateName, QStringLiteral("sampulalamatwaris.frf"));
    // The data holds just the six address fields listed below, without pupil names or numbers.
    QCOMPARE(p.presenter.master.fieldCount(), 6);
    for (const char* field : {"NamaWaris", "Alamat1", "Alamat2", "Poskod", "Bandar", "Negeri"})
        QVERIFY2(p.presenter.master.hasField(QLatin1String(field)), field);
    QCOMPARE(p.presenter.column(QStringLiteral("NamaWaris")), guardians);

    // One envelope a page, each with its guardian's name.
    const PreparedReport& r = p.presenter.report;
    if (guardians.isEmpty()) {
        // Either no page or one blank page will do; what counts is that no text is printed.
        QVERIFY(r.pageCount() <= 1);
        QVERIFY(p.presenter.texts.join(QString()).trimmed().isEmpty());
        return;
    }
    QCOMPARE(r.pageCount(), guardians.size());
    QStringList addresses;
    for (int page = 0; page < r.pageCount(); ++page) {
        QStringList texts;
        for (const PreparedItem& item : r.pages.at(page).items)
            if (item.kind == PreparedItem::Kind::Text)
                texts << item.lines.join(QLatin1Char('|'));
        QVERIFY2(texts.contains(guardians.at(page)), qPrintable(texts.join(QStringLiteral(" / "))));
        // The address is the item with several lines, so it is the one whose joined text contains
        // the bar. The guardian's name is a single line and is not picked. Without an address item
        // an empty string is added, which keeps the index equal to the page.
        addresses << texts.filter(QStringLiteral("|")).value(0);
    }
    // The second address line is closed up when it is empty (or NULL); postcodes keep their zeros.
    QCOMPARE(addresses.at(1),
             QStringLiteral("NO. 3, JALAN MAWAR|TAMAN MAWAR|05000 ALOR SETAR|KEDAH"));
    // Compares the first three lines. If the missing second line left a gap, the postcode would
    // slip to the third place and fail. Envelopes 3 and 4 are AMINAH's and BADRUL's, one with an
    // empty line and one with a null; which comes first does not matter, as both must read the
    // same.
    QCOMPARE(addresses.at(3).section(QLatin1Char('|'), 0, 2),
             QStringLiteral("NO. 5, JALAN MELUR|05100 ALOR SETAR|KEDAH"));
    QCOMPARE(addresses.at(4).section(QLatin1Char('|'), 0, 2),
             QStringLiteral("NO. 5, JALAN MELUR|05100 ALOR SETAR|KEDAH"));
    QVERIFY(!p.engine.dataSet(reports::MasterLink));
}

// --- access

void TestClassPrints::levelOneUserPrintsAll_data()
{
    QTest::addColumn<QString>("action");
    QTest::newRow("mark sheet") << "acPrintMarkSheet";
    QTest::newRow("desk labels") << "acPrintTableSlips";
    QTest::newRow("envelopes") << "acPrintEnvelopes";
}

void TestClassPrints::levelOneUserPrintsAll()
{
    QFETCH(QString, action);
    fillSchool();
    Prints p(m_db->data(), 1);
    const ActionSpec* row = ActionTable::find(action);
    QVERIFY(row);
    // The main window's gate lets a level-1 user through without a test picker.
    ActionGate gate(m_db->data(), p.context, p.messenger, p.pickers);
    QCOMPARE(gate.run(*row), ActionGate::Outcome::Pass);
    // Checked before any answer is queued, so it shows that the gate itself opened no picker.
    QVERIFY(p.pickers.calls.isEmpty());

    // Queues answers for all three prints at once. The desk labels leave the sort order unused,
    // and the envelopes leave both the sort order and the name unused.
    p.pickers.nextList(QStringLiteral("classGroup"), QStringList{"1A"});
    p.pickers.nextSortOrder(SortOrder{SortKey::Name});
    p.dialogs.nextExamName(QStringLiteral("UJIAN"));
    // An action other than the first two ends at the envelopes, so a new row in the data needs its
    // own branch here.
    const bool shown = action == QLatin1String("acPrintMarkSheet")    ? p.prints.printMarkSheet()
                       : action == QLatin1String("acPrintTableSlips") ? p.prints.printTableSlips()
                                                                      : p.prints.printEnvelopes();
    QVERIFY2(shown, qPrintable(p.messenger.describe()));
    QVERIFY2(p.messenger.entries().isEmpty(), qPrintable(p.messenger.describe()));
    // 1A has three pupils, so each print must have three rows of data.
    QCOMPARE(p.presenter.master.rowCount(), 3);
}

// --- templates and objects

void TestClassPrints::missingTemplate_data()
{
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("file");
    QTest::newRow("mark sheet") << "acPrintMarkSheet"
                                << "borangmarkah.frf";
    QTest::newRow("desk labels") << "acPrintTableSlips"
                                 << "labelmeja.frf";
    QTest::newRow("envelopes") << "acPrintEnvelopes"
                               << "sampulalamatwaris.frf";
}

void TestClassPrints::missingTemplate()
{
    QFETCH(QString, action);
    QFETCH(QString, file);
    fillSchool();
    QTemporaryDir folder;
    AppPaths::setProgramFolder(folder.path()); // a program folder without report/
    Prints p(m_db->data());
    p.pickers.nextList(QStringLiteral("classGroup"), QStringList{"1A"});
    p.pickers.nextSortOrder(SortOrder{});
    p.dialogs.nextExamName(QStringLiteral("UJIAN"));
    const bool shown = action == QLatin1String("acPrintMarkSheet")    ? p.prints.printMarkSheet()
                       : action == QLatin1String("acPrintTableSlips") ? p.prints.printTableSlips()
                                                                      : p.prints.printEnvelopes();
    // The dialogs are answered and 1A has pupils, so the missing file is the one thing that can
    // stop the run.
    QVERIFY(!shown);
    QCOMPARE(p.presenter.shown, 0);
    const QString path = QDir(folder.path()).filePath(QStringLiteral("report/") + file);
    // The list must hold this one box and no other. The path in it uses the platform's separators,
    // whereas templatePath(), compared below, returns it with forward slashes.
    QVERIFY2(p.messenger.entries() ==
                 Entries{RecordingMessenger::error(
                     QStringLiteral("Fail templat laporan tidak dijumpai:\r\n%1")
                         .arg(QDir::toNativeSeparators(path)))},
             qPrintable(p.messenger.describe()));
    QCOMPARE(ReportRunner::templatePath(file), path);
}

void TestClassPrints::missingObject()
{
    fillSchool();
    // The program's desk label template with its "Peperiksaan" object renamed.
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("report")));
    QFile in(m_buildDir + QStringLiteral("/report/labelmeja.frf"));
    QVERIFY(in.open(QIODevice::ReadOnly));
    QByteArray xml = in.readAll();
    // replace() does nothing when the text is absent. Without this check a change in the
    // template's wording would leave the object in place, and the failure further down would be
    // misleading.
    QVERIFY(xml.contains("name=\"Peperiksaan\""));
    xml.replace("name=\"Peperiksaan\"", "name=\"NamaUjian\"");
    QFile out(QDir(folder.path()).filePath(QStringLiteral("report/labelmeja.frf")));
    QVERIFY(out.open(QIODevice::WriteOnly));
    out.write(xml);
    // Closing writes out what is still buffered, so the runner reads the whole template.
    out.close();
    AppPaths::setProgramFolder(folder.path());

    Prints p(m_db->data());
    p.pickers.nextList(QStringLiteral("classGroup"), QStringList{"1A"});
    p.dialogs.nextExamName(QStringLiteral("UJIAN"));
    QVERIFY(!p.prints.printTableSlips());
    // A missing object must stop the run before the preview, so that no label appears without the
    // examination name.
    QCOMPARE(p.presenter.shown, 0);
    QVERIFY2(p.messenger.entries() ==
                 Entries{RecordingMessenger::error(QStringLiteral(
                     "Objek \"Peperiksaan\" tiada dalam templat laporan labelmeja.frf."))},
             qPrintable(p.messenger.describe()));
}

void TestClassPrints::standardObjects_data()
{
    QTest::addColumn<bool>("logo");
    QTest::newRow("logo.bmp beside the program") << true;
    QTest::newRow("no logo.bmp: the template's picture, no message") << false;
}

void TestClassPrints::standardObjects()
{
    QFETCH(bool, logo);
    // Needs the installed tables for the school's name but no pupils, because this report binds no
    // data.
    QVERIFY2(m_db->createInstalled(), qPrintable(m_db->error()));
    QTemporaryDir folder;
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("report")));
    // Names in other capitals than the program writes them; sample lines to be replaced.
    QFile t(QDir(folder.path()).filePath(QStringLiteral("report/standard.frf")));
    QVERIFY(t.open(QIODevice::WriteOnly));
    // SEKOLAH starts with two sample lines, so a writer that changed only the first would leave B
    // on the page. The picture has no image of its own, so the one counted below must come from
    // logo.bmp.
    t.write(R"(<report version="1"><page paper="A4">
      <band type="reportTitle" height="60">
        <text name="SEKOLAH" x="0" y="0" width="100" height="6"><line>A</line><line>B</line></text>
        <text name="username" x="0" y="6" width="100" height="6"><line>A</line></text>
        <text name="Keterangan" x="0" y="12" width="100" height="6"><line>A</line></text>
        <text name="TAJUK" x="0" y="18" width="100" height="6"><line>A</line></text>
        <text name="kelas" x="0" y="24" width="100" height="6"><line>A</line></text>
        <picture name="LOGO" x="0" y="30" width="20" height="20"/>
      </band></page></report>)");
    t.close();
    if (logo) {
        QImage image(8, 8, QImage::Format_RGB32);
        image.fill(Qt::red);
        QVERIFY(image.save(QDir(folder.path()).filePath(QStringLiteral("logo.bmp"))));
    }
    AppPaths::setProgramFolder(folder.path());

    Prints p(m_db->data());
    // This text belongs in Keterangan, while the heading passed to writeStandard() goes to Tajuk
    // and the class list to Kelas.
    p.context.currentTestDescription = QStringLiteral("PEPERIKSAAN PERTENGAHAN TAHUN 2026");
    {
        // The order matters: load() brings in the template, writeStandard() fills that template's
        // objects, and show() prepares what they then hold. The block ends the run before the
        // checks, so they rest on the presenter's copies.
        ReportRun run(p.runner);
        QVERIFY(run.load(QStringLiteral("standard.frf")));
        using S = ReportRun::Standard;
        QVERIFY(run.writeStandard(S::Sekolah | S::UserName | S::Keterangan | S::Tajuk | S::Kelas |
                                      S::Logo,
                                  QStringLiteral("SLIP KEPUTUSAN"), {"6A", "6B", "6C"}));
        QVERIFY(run.show());
    }
    QVERIFY2(p.messenger.entries().isEmpty(), qPrintable(p.messenger.describe()));
    const auto& lines = p.presenter.objectLines;
    QCOMPARE(lines.value(QStringLiteral("Sekolah")), QStringList{school});
    QCOMPARE(lines.value(QStringLiteral("UserName")), QStringList{school});
    QCOMPARE(lines.value(QStringLiteral("Keterangan")),
             QStringList{"PEPERIKSAAN PERTENGAHAN TAHUN 2026"});
    QCOMPARE(lines.value(QStringLiteral("Tajuk")), QStringList{"SLIP KEPUTUSAN"});
    QCOMPARE(lines.value(QStringLiteral("Kelas")), QStringList{"BAGI KELAS 6A,6B,6C"});
    // The whole list is compared, so a sample line left anywhere on the page would fail.
    QCOMPARE(p.presenter.texts, (QStringList{school, school, "PEPERIKSAAN PERTENGAHAN TAHUN 2026",
                                             "SLIP KEPUTUSAN", "BAGI KELAS 6A,6B,6C"}));
    // A picture counts only when it has an image index of 0 or more; without logo.bmp the item may
    // be there but has no image.
    int pictures = 0;
    for (const PreparedItem& item : p.presenter.report.pages.value(0).items)
        if (item.kind == PreparedItem::Kind::Picture && item.image >= 0)
            ++pictures;
    QCOMPARE(pictures, logo ? 1 : 0);
}

// Both prints share one engine and one runner. The second preview must show its own template, data
// and texts, with nothing left from the mark sheet.
void TestClassPrints::twoReportsInARow()
{
    fillSchool();
    Prints p(m_db->data());
    p.pickers.nextList(QStringLiteral("classGroup"), QStringList{"1A"});
    p.pickers.nextSortOrder(SortOrder{SortKey::Name});
    QVERIFY(p.prints.printMarkSheet());
    p.pickers.nextList(QStringLiteral("classGroup"), QStringList{"1B"});
    QVERIFY(p.prints.printEnvelopes());
    QCOMPARE(p.presenter.templateName, QStringLiteral("sampulalamatwaris.frf"));
    QCOMPARE(p.presenter.column(QStringLiteral("NamaWaris")),
             (QStringList{"ABANG JOHARI", "CHONG AH KAO"}));
    QVERIFY(!p.presenter.texts.contains(QStringLiteral("BORANG MARKAH MURID")));
    QVERIFY(!p.presenter.texts.contains(QStringLiteral("AMINAH")));
    QVERIFY(p.messenger.entries().isEmpty());
}

void TestClassPrints::examNameBox()
{
    InputBox box(ClassAdminPrints::examNameCaption(), ClassAdminPrints::examNamePrompt(),
                 QStringLiteral("UJIAN MAC"));
    QCOMPARE(box.windowTitle(), QStringLiteral("Nama Peperiksaan"));
    // The widgets are found by object name here and below, so renaming one in InputBox means
    // changing this test with it.
    QCOMPARE(box.findChild<QLabel*>(QStringLiteral("lblPrompt"))->text(),
             QStringLiteral("Nama Peperiksaan: "));
    auto* edit = box.findChild<QLineEdit*>(QStringLiteral("edtInput"));
    QCOMPARE(edit->text(), QStringLiteral("UJIAN MAC"));
    QCOMPARE(box.findChild<QPushButton*>(QStringLiteral("btnBatal"))->text(),
             QStringLiteral("Batal"));
    box.show();
    QVERIFY(QTest::qWaitForWindowExposed(&box));
    // The picture is a by-product: the result of save() is not looked at, so a folder that cannot
    // be written does not fail the test.
    box.grab().save(QStringLiteral("/tmp/print-inputbox.png"));
    // Selects the proposed name so that typing replaces it; otherwise the new text would be added
    // to UJIAN MAC.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("PEPERIKSAAN AKHIR"));
    QTest::mouseClick(box.okButton(), Qt::LeftButton);
    // The box was opened with show() and not exec(), so the click is handled at once and the
    // result can be read on the next line.
    QCOMPARE(box.result(), int(QDialog::Accepted));
    QCOMPARE(box.text(), QStringLiteral("PEPERIKSAAN AKHIR"));

    InputBox cancelled(ClassAdminPrints::examNameCaption(), ClassAdminPrints::examNamePrompt(),
                       QString());
    cancelled.show();
    QTest::mouseClick(cancelled.findChild<QPushButton*>(QStringLiteral("btnBatal")),
                      Qt::LeftButton);
    QCOMPARE(cancelled.result(), int(QDialog::Rejected));
}

// --- the command-line tool

void TestClassPrints::cliReports()
{
    // The arrow calls the database's own reset(); the one with a dot in cleanup() destroys the
    // object instead.
    QVERIFY2(m_db->reset(), qPrintable(m_db->error()));
    // Differs from the school name of the other tests, so finding it in the export shows that the
    // tool used this configuration.
    const QString config = m_db->writeConfigIni(QStringLiteral("SK TAMAN MELATI"));
    const CliRun installed = runCli(
        {"--config", config, "init", "--admin-login", "rosnah", "--admin-name", "PUAN ROSNAH"},
        "Sulit99\n");
    QVERIFY2(installed.status == 0, qPrintable(installed.err));
    const CliRun demo = runCli(
        {"--config", config, "--login", "rosnah", "--yes", "demo", "--pupils", "90"}, "Sulit99\n");
    QVERIFY2(demo.status == 0, qPrintable(demo.err));
    // Picks a login and its password for the given level out of what the demo command printed. The
    // first part goes to the login option and the second is handed to the tool beside the
    // arguments.
    auto account = [&](const QString& level) { return demoAccount(demo.out, level); };
    const auto teacher = account(QStringLiteral("Semua Orang"));        // level 1
    const auto classTeacher = account(QStringLiteral("Guru Kelas 4A")); // level 2, class 4A
    // Stops here with the demo output if an account was not found, instead of failing later on a
    // login without a name.
    QVERIFY2(!teacher.first.isEmpty() && !classTeacher.first.isEmpty(), qPrintable(demo.out));

    // The pupils of 4A and 4B as the database holds them.
    Tdata data;
    // A connection of its own reads the demo pupils, because their names are not written in this
    // test; the expected lists are built from these rows.
    data.configure(m_db->config());
    // What open() returns tests as false when it succeeded.
    QVERIFY(!data.open());
    const SqlResult pupils = SqlStatement::select(
        data,
        QStringLiteral("select NamaMurid, AngkaGiliran, Kelas from murid$ where Kelas in (?, ?)"),
        {"4A", "4B"});
    // Exactly ten pupils in the two classes; with none, the loops below would have nothing to
    // compare.
    QVERIFY(pupils.ok && pupils.rows.rowCount() == 10);
    data.close();
    struct Pupil
    {
        QString name, number, kelas;
    };
    QList<Pupil> list;
    for (int r = 0; r < pupils.rows.rowCount(); ++r)
        list.append({pupils.rows.text(r, QStringLiteral("NamaMurid")),
                     pupils.rows.text(r, QStringLiteral("AngkaGiliran")),
                     pupils.rows.text(r, QStringLiteral("Kelas"))});

    QTemporaryDir out;
    // Mark sheet to PDF by a level-1 user, class then name.
    const QString pdf = QDir(out.path()).filePath(QStringLiteral("borang.pdf"));
    // The classes are given in reverse order and one in small letters. The tool has to accept 4b
    // as 4B, and the sort by class has to put 4A first.
    const CliRun sheet =
        runCli({"--config", config, "--login", teacher.first, "report", "acPrintMarkSheet",
                "--classes", "4b,4A", "--sort", "Kelas,Nama", "--output", pdf},
               teacher.second);
    QVERIFY2(sheet.status == 0, qPrintable(sheet.err));
    QCOMPARE(sheet.out, QStringLiteral("Selesai mengekspot ke pdf.\n"));
    QFile pdfFile(pdf);
    QVERIFY(pdfFile.open(QIODevice::ReadOnly));
    const QByteArray pdfBytes = pdfFile.readAll();
    // The page objects are counted next by the character that follows the type name, because a
    // bare search for it would also find the page tree, whose type is Pages. Two classes of this
    // size give two pages.
    QVERIFY(pdfBytes.startsWith("%PDF-"));
    // Ordered by class: each class on a page of its own, with the heading, numbered from 1.
    QCOMPARE(pdfBytes.count("/Type /Page\n") + pdfBytes.count("/Type /Page\r") +
                 pdfBytes.count("/Type /Page/") + pdfBytes.count("/Type /Page>") +
                 pdfBytes.count("/Type /Page "),
             2);
    // Text in a PDF is usually compressed, so words cannot be searched in the raw bytes. The test
    // fails, and does not skip, when the tool is not installed.
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    QVERIFY2(!pdftotext.isEmpty(), "pdftotext (poppler-utils) is needed");
    QProcess toText;
    toText.start(pdftotext, {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
    QVERIFY(toText.waitForFinished(60000));
    // pdftotext ends each page with a form feed, so two pages split into two texts and a last part
    // without a page. That is why at least two are asked for.
    const QStringList pdfPages =
        QString::fromUtf8(toText.readAllStandardOutput()).split(QLatin1Char('\f'));
    QVERIFY(pdfPages.size() >= 2);
    for (int i = 0; i < 2; ++i) {
        const QString& text = pdfPages.at(i);
        const QString cls = i == 0 ? QStringLiteral("4A") : QStringLiteral("4B");
        QVERIFY2(text.contains(QStringLiteral("BORANG MARKAH MURID")) &&
                     text.contains(QStringLiteral("Ujian / Peperiksaan")),
                 qPrintable(text));
        // Matches a line that begins with a number and later has 4A or 4B between blanks, and
        // captures both. Headings and column titles do not match and are passed over.
        const QRegularExpression row(QStringLiteral("^\\s*(\\d+)\\s.*\\s(4[AB])\\s"),
                                     QRegularExpression::MultilineOption);
        int expected = 0;
        for (auto m = row.globalMatch(text); m.hasNext();) {
            const auto match = m.next();
            QCOMPARE(match.captured(2), cls);
            QCOMPARE(match.captured(1).toInt(), ++expected);
        }
        // Without this count a page on which the expression matched nothing would pass the loop
        // above.
        QCOMPARE(expected, int(std::count_if(list.cbegin(), list.cend(),
                                             [&](const Pupil& p) { return p.kelas == cls; })));
    }

    // The same to HTML: the school, the heading, the names in class-then-name order.
    const QString sheetHtml = QDir(out.path()).filePath(QStringLiteral("borang.htm"));
    const CliRun sheetAsHtml =
        runCli({"--config", config, "--login", teacher.first, "report", "acPrintMarkSheet",
                "--classes", "4A,4B", "--sort", "kelas,Nama", "--output", sheetHtml},
               teacher.second);
    QVERIFY2(sheetAsHtml.status == 0, qPrintable(sheetAsHtml.err));
    QCOMPARE(sheetAsHtml.out, QStringLiteral("Selesai mengekspot ke html.\n"));
    QFile htmlFile(sheetHtml);
    QVERIFY(htmlFile.open(QIODevice::ReadOnly));
    const QString sheetText = htmlText(QString::fromUtf8(htmlFile.readAll()));
    QVERIFY2(sheetText.contains(QStringLiteral("SK TAMAN MELATI")) &&
                 sheetText.contains(QStringLiteral("BORANG MARKAH MURID")),
             qPrintable(sheetText.left(300)));
    // The expected order is worked out here by comparing strings, so it has to agree with the
    // database's order for the demo names.
    QList<Pupil> byClassAndName = list;
    std::sort(byClassAndName.begin(), byClassAndName.end(), [](const Pupil& a, const Pupil& b) {
        return a.kelas != b.kelas ? a.kelas < b.kelas : a.name < b.name;
    });
    // Each search begins after the place where the last name was found. A name that comes too
    // early is not found again and gives -1, which is not greater than any earlier place, not even
    // the -1 at the start.
    qsizetype at = -1;
    for (const Pupil& pupil : byClassAndName) {
        const qsizetype next = sheetText.indexOf(pupil.name, at + 1);
        QVERIFY2(next > at, qPrintable(pupil.name));
        at = next;
    }

    // Desk labels to HTML by the class teacher of 4A: the examination's name on every label,
    // in index-number order; another class is not offered to a class teacher.
    const QString labels = QDir(out.path()).filePath(QStringLiteral("label.htm"));
    const CliRun slips =
        runCli({"--config", config, "--login", classTeacher.first, "report", "acPrintTableSlips",
                "--classes", "4A", "--exam-name", "UJIAN <MAC> & APRIL", "--output", labels},
               classTeacher.second);
    QVERIFY2(slips.status == 0, qPrintable(slips.err));
    QFile labelFile(labels);
    QVERIFY(labelFile.open(QIODevice::ReadOnly));
    const QString labelHtml = QString::fromUtf8(labelFile.readAll());
    // Looks at the raw file: typed angle brackets have to be escaped, or a browser would take the
    // word between them for a tag and hide it.
    QVERIFY(!labelHtml.contains(QStringLiteral("<MAC>")));
    const QString labelText = htmlText(labelHtml);
    QList<Pupil> ofClass;
    for (const Pupil& pupil : list)
        if (pupil.kelas == QLatin1String("4A"))
            ofClass << pupil;
    // The index numbers are compared as text, which puts them in number order as long as they have
    // the same length.
    std::sort(ofClass.begin(), ofClass.end(),
              [](const Pupil& a, const Pupil& b) { return a.number < b.number; });
    // Counts the name with escaped brackets and with plain ones, since htmlText() decodes only the
    // ampersand. Together they must give one name for each pupil of 4A.
    QCOMPARE(labelText.count(QStringLiteral("UJIAN &lt;MAC&gt; & APRIL")) +
                 labelText.count(QStringLiteral("UJIAN <MAC> & APRIL")),
             ofClass.size());
    at = -1;
    for (const Pupil& pupil : ofClass) {
        const qsizetype next = labelText.indexOf(pupil.number, at + 1);
        QVERIFY2(next > at, qPrintable(pupil.number));
        at = next;
    }
    // The command itself is complete and correct; only the class is outside what this account may
    // choose. That gives status 1, while a wrong command line gives 2 in cliUsageErrors().
    const CliRun refused = runCli({"--config", config, "--login", classTeacher.first, "report",
                                   "acPrintEnvelopes", "--classes", "4B", "--output",
                                   QDir(out.path()).filePath(QStringLiteral("sampul.txt"))},
                                  classTeacher.second);
    QCOMPARE(refused.status, 1);
    QVERIFY2(refused.err.contains(
                 QStringLiteral("Kelas 4B tiada dalam senarai kelas yang boleh dipilih.")),
             qPrintable(refused.err));
    // A refused report must not leave a file behind, not even an empty one.
    QVERIFY(!QFile::exists(QDir(out.path()).filePath(QStringLiteral("sampul.txt"))));
}

void TestClassPrints::cliUsageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    // One path shared by the rows, so that a single check at the end of cliUsageErrors() can show
    // that nothing was written.
    const QString file = QStringLiteral("/tmp/markora-cli-usage.pdf");
    QTest::newRow("no action") << QStringList{"report", "--classes", "4A", "--output", file}
                               << "Laporan yang hendak dicetak";
    QTest::newRow("unknown action")
        << QStringList{"report", "acLaporanTiada", "--classes", "4A", "--output", file}
        << "Laporan yang hendak dicetak";
    QTest::newRow("no output") << QStringList{"report", "acPrintEnvelopes", "--classes", "4A"}
                               << "--output";
    QTest::newRow("unknown ending")
        << QStringList{"report", "acPrintEnvelopes", "--classes", "4A", "--output", "/tmp/x.doc"}
        << "Jenis fail tidak dikenali";
    QTest::newRow("no classes") << QStringList{"report", "acPrintEnvelopes", "--output", file}
                                << "--classes";
    // The option is present but holds only the separator, so no class remains and it is treated
    // like a missing option.
    QTest::newRow("empty class list")
        << QStringList{"report", "acPrintEnvelopes", "--classes", ",", "--output", file}
        << "--classes";
    // Classes are compared without regard to capitals, so 4a repeats 4A. The message names the
    // class as 4A.
    QTest::newRow("class twice") << QStringList{"report", "acPrintEnvelopes", "--classes",
                                                "4A,4a",  "--output",         file}
                                 << "Kelas 4A diberi lebih daripada sekali.";
    // The sort dialog has two captions for this column, boys first and girls first, so the bare
    // word does not say which is meant.
    QTest::newRow("gender is two choices")
        << QStringList{"report", "acPrintMarkSheet", "--classes", "4A",
                       "--sort", "Jantina",          "--output",  file}
        << "Susunan Jantina tidak jelas";
    QTest::newRow("unknown sort") << QStringList{"report",    "acPrintMarkSheet",
                                                 "--classes", "4A",
                                                 "--sort",    "Umur",
                                                 "--output",  file}
                                  << "Susunan tidak dikenali: Umur";
    QTest::newRow("sort twice") << QStringList{"report", "acPrintMarkSheet", "--classes", "4A",
                                               "--sort", "Nama,nama",        "--output",  file}
                                << "Susunan Nama telah dipilih.";
    QTest::newRow("sort for labels")
        << QStringList{"report", "acPrintTableSlips", "--classes", "4A", "--sort",
                       "Nama",   "--output",          file}
        << "--sort tidak digunakan oleh acPrintTableSlips.";
    QTest::newRow("exam name for envelopes")
        << QStringList{"report", "acPrintEnvelopes", "--classes", "4A", "--exam-name",
                       "X",      "--output",         file}
        << "--exam-name tidak digunakan oleh acPrintEnvelopes.";
    QTest::newRow("unknown option")
        << QStringList{"report", "acPrintEnvelopes", "--classes", "4A", "--kertas",
                       "A4",     "--output",         file}
        << "Pilihan tidak dikenali: --kertas";
}

void TestClassPrints::cliUsageErrors()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    // An installed database and a valid login come first, so that the failure can only come from
    // the arguments under test.
    QVERIFY2(m_db->reset(), qPrintable(m_db->error()));
    const QString config = m_db->writeConfigIni();
    const CliRun installed = runCli(
        {"--config", config, "init", "--admin-login", "rosnah", "--admin-name", "PUAN ROSNAH"},
        "Sulit99\n");
    QVERIFY2(installed.status == 0, qPrintable(installed.err));
    // The configuration and the login are put in front and the row's arguments follow, so a row
    // holds just the report command.
    const CliRun r =
        runCli(QStringList{"--config", config, "--login", "rosnah"} + args, "Sulit99\n");
    QVERIFY2(r.status == 2, qPrintable(r.err));
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    // A file left at this path from elsewhere would fail the check as well, because it is not
    // removed beforehand.
    QVERIFY(!QFile::exists(QStringLiteral("/tmp/markora-cli-usage.pdf")));
}

// The macro makes the application object that InputBox needs as a widget. The moc file is included
// below because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestClassPrints)
#include "tst_classprints.moc"
