// The result slips: the detail rows of a pupil (subjects in code order, the summary rows and
// their numbers, what is left out, the lookups that miss), the master rows and the counts
// read from the database, the class teacher's name per pupil, the two slips of both exam
// levels with their templates and objects, "Tiada rekod.", and markora-cli's report command
// for the slips with its guard.
#include "core/AppPaths.h"
#include "core/AppServices.h"
#include "core/CursorControl.h"
#include "core/LoginContext.h"
#include "core/Progress.h"
#include "core/SqlNames.h"
#include "core/SqlStatement.h"
#include "core/Tdata.h"
#include "data/AccountStore.h"
#include "data/PupilStore.h"
#include "data/ResultStateStore.h"
#include "data/ResultWriter.h"
#include "data/SubjectStore.h"
#include "data/TestRows.h"
#include "prints/ReportRunner.h"
#include "prints/ResultSlips.h"
#include "prints/SlipDetails.h"
#include "reports/ReportEngine.h"
#include "support/CliProcess.h"
#include "support/ExamLevels.h"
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
using Entry = RecordingMessenger::Entry;
using Entries = QList<Entry>;
using Rows = QList<QStringList>;
using Objects = QHash<QString, QStringList>;

// Rows and Objects are column types of the data functions below, and QFETCH takes them out of a
// QVariant, so the meta-type system has to know them. The aliases also keep the comma of
// QHash<QString, QStringList> out of the macro's argument, where it would split the argument in
// two.
Q_DECLARE_METATYPE(Entries)
Q_DECLARE_METATYPE(Rows)
Q_DECLARE_METATYPE(Objects)

namespace {

// A master row of the slips as the test fills it: the fields the builder reads.
const QStringList masterFields = {"Kelas",        "Jumlah", "Peratus", "GP",  "KedKelas",
                                  "KedTingkatan", "m05",    "g05",     "m01", "g01",
                                  "m02",          "g02",    "m03",     "g03"};

// The lookups for details(). Their gaps matter as much as their rows: subject 05, class 2C, darjah
// 2 and grade X are missing, and rows of details_data() expect a result for each of these misses.
SlipLookups lookups()
{
    SlipLookups l;
    // 05 has no row in the subjects: its name stays empty.
    l.setSubjects({{"01", "BM", "BAHASA MELAYU", "YA", {}},
                   {"02", "MT", "MATEMATIK", "YA", {}},
                   {"03", "SN", "SAINS", "TIDAK", {}}});
    // Both levels have A: the grade code alone finds the school test's row. R only in the real
    // examination. X in neither.
    l.setGrades({{"A", ExamLevel::RealExamination, "A", "CEMERLANG SEBENAR"},
                 {"A", ExamLevel::SchoolTest, "A", "CEMERLANG"},
                 {"B", ExamLevel::SchoolTest, "B", "BAIK"},
                 {"D", ExamLevel::SchoolTest, "D", "MENCAPAI TAHAP MINIMUM"},
                 {"T", ExamLevel::SchoolTest, "T", "TIDAK HADIR"},
                 {"R", ExamLevel::RealExamination, "R", "KEPUTUSAN DITAHAN"}});
    // 1A's 35 is the second number of "3/35". A class missing here, such as 2C, is expected to
    // give 0, as in "4/0".
    l.classCounts = {{"1A", 35}, {"1B", 30}};
    // Keyed by the first character of the class code: 1A and 1B both get 98, while 2C finds
    // nothing and gets 0.
    l.darjahCounts = {{"1", 98}};
    return l;
}

// The order of the arguments must stay that of SlipDetails::fieldNames(), because rowsOf() reads
// the fields in that order and details() compares the two lists by position.
QStringList row(const QString& code, const QString& subject, const QString& ambil,
                const QString& mark, const QString& grade, const QString& description)
{
    return {code, subject, ambil, mark, grade, description};
}

// Turns the rows into plain strings, so a null value and an empty one compare as equal. An empty
// cell in an expected row therefore covers both.
Rows rowsOf(const DataSet& d)
{
    Rows out;
    for (int r = 0; r < d.rowCount(); ++r) {
        QStringList line;
        for (const QString& f : SlipDetails::fieldNames())
            line << d.value(r, f).toString();
        out << line;
    }
    return out;
}

// The texts in the order in which the page holds its items. Items of other kinds and empty texts
// are dropped, so the tests can search for neighbouring texts without counting lines, frames or
// blank fields.
QStringList textsOf(const reports::PreparedPage& page)
{
    QStringList out;
    for (const PreparedItem& item : page.items)
        if (item.kind == PreparedItem::Kind::Text && !item.text().isEmpty())
            out << item.text();
    return out;
}

// What the preview was given.
class CapturingPresenter : public reports::PreviewPresenter
{
public:
    // Keeps only a reference, so the cursor must outlive the presenter. Slips ensures that by
    // declaring the cursor first.
    explicit CapturingPresenter(const CursorControl& cursor) : m_cursor(cursor) {}
    // Takes the place of the preview window: copies out of the engine whatever the tests check
    // after printing has returned. Each call overwrites the copies of the call before, while shown
    // goes on counting, so a test that reads the copies also checks that shown is 1.
    void present(ReportEngine& engine) override
    {
        ++shown;
        cursorDepth = m_cursor.depth();
        templateName = engine.reportTemplate().fileName();
        pages.clear();
        for (const auto& page : engine.prepared().pages)
            pages << textsOf(page);
        highlights.clear();
        // An object the template does not have gets no entry. A later value() then gives an empty
        // string, the same as for an object without a condition.
        for (const char* name : {"Markah", "Gred"})
            if (const reports::ReportObject* o = engine.reportTemplate().find(QLatin1String(name)))
                highlights.insert(QLatin1String(name), o->highlightCondition);
        objects.clear();
        // Here a missing entry has a meaning of its own: slips() checks with contains() that the
        // economy templates have no Tajuk.
        for (const char* name : {"Sekolah", "UserName", "Keterangan", "Tajuk"})
            if (const reports::ReportObject* o = engine.reportTemplate().find(QLatin1String(name)))
                objects.insert(QLatin1String(name), o->lines);
        // The pointer may be null when the engine has no master rows. The loop tests it together
        // with the row number, so names then just stays empty.
        const DataSet* master = engine.dataSet(reports::MasterLink);
        names.clear();
        for (int r = 0; master && r < master->rowCount(); ++r)
            names << master->text(r, QStringLiteral("NamaMurid"));
    }
    int shown = 0;
    int cursorDepth = -1;
    QString templateName;
    QList<QStringList> pages;
    QHash<QString, QString> highlights;
    QHash<QString, QStringList> objects;
    QStringList names;

private:
    const CursorControl& m_cursor;
};

// Records the cursor's depth at every box.
class CursorMessenger : public RecordingMessenger
{
public:
    explicit CursorMessenger(const CursorControl& cursor) : m_cursor(cursor) {}
    // The depth is taken before the message is recorded, so it is the cursor's state at the moment
    // the box would open. Each call adds one depth and passes one message on, in the same order.
    void show(MessageKind kind, const QString& text) override
    {
        depths << m_cursor.depth();
        RecordingMessenger::show(kind, text);
    }
    QList<int> depths;

private:
    const CursorControl& m_cursor;
};

// Everything a slip needs, wired around one database connection. The connection belongs to the
// caller: a Slips is a local of the test, so it is gone before cleanup() drops the database.
struct Slips
{
    // The members are built in the order of their declaration, not in the order of this list. The
    // declarations therefore go from what is referred to towards what refers to it: cursor before
    // messenger, services and pickers before runner, runner before slips.
    explicit Slips(Tdata& data)
        : messenger(cursor), services{data, context, messenger, cursor, progress},
          presenter(cursor), engine(messenger), runner(services, pickers, engine, presenter),
          slips(runner, pickers)
    {
        context.loginName = QStringLiteral("guru");
        context.accessLevel = accessLevelFrom(1);
    }
    // Sets the current test as a login session would have it. The description is made up from the
    // name, PPT giving "UJIAN PPT", and differs from the one fillSchool() stores with the test. A
    // slip showing "UJIAN PPT" thus proves that its heading comes from the context.
    void chooseTest(const QString& name, int level)
    {
        context.currentTest = name;
        context.examLevel = examLevelFromNumber(level);
        context.currentTestDescription = QStringLiteral("UJIAN %1").arg(name);
    }

    // Keep the order of these members: services, presenter, engine, runner and slips are each
    // built from members above them.
    LoginContext context;
    CursorControl cursor;
    CursorMessenger messenger;
    RecordingProgressFactory progress;
    AppServices services;
    ScriptedPickers pickers;
    CapturingPresenter presenter;
    ReportEngine engine;
    ReportRunner runner;
    ResultSlips slips;
};

// The page of a pupil's full slip: the one that names him.
QStringList pageOf(const QList<QStringList>& pages, const QString& name)
{
    // Compares whole texts, so it finds only a page on which the name stands as a text of its own.
    // slips() cannot rely on that for the economy slip and looks for a text that ends with the
    // name.
    for (const QStringList& p : pages)
        if (p.contains(name))
            return p;
    // An empty list when no page names the pupil. Checks that a text is missing would pass on it,
    // so a caller needs at least one check that a text is present.
    return {};
}

// Reduces an exported page to its visible words, separated by single blanks, so that the tests can
// search for names and headings without knowing the markup.
QString htmlText(const QString& html)
{
    QString text = html;
    // Must come before the tags are removed: otherwise the tags would go and the style rules
    // between them would stay as text. The option lets the dot match line ends too, since the
    // rules run over several lines.
    text.remove(QRegularExpression(QStringLiteral("<style.*</style>"),
                                   QRegularExpression::DotMatchesEverythingOption));
    // Each tag becomes a blank and not nothing, or the texts of neighbouring cells would run
    // together: "<td>A</td><td>B</td>" becomes " A  B " and, after simplified(), "A B".
    text.replace(QRegularExpression(QStringLiteral("<[^>]*>")), QStringLiteral(" "));
    text.replace(QStringLiteral("&amp;"), QStringLiteral("&"));
    return text.simplified();
}

} // namespace

// Qt Test runs each slot here as a test and feeds it the rows of the slot of the same name ending
// in _data. init() and cleanup() run around every single row, so each row has a database of its
// own and no test depends on what another one left behind.
class TestSlips : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();

    void details_data();
    void details();
    void summaryTexts_data();
    void summaryTexts();
    void teacherOf_data();
    void teacherOf();

    void masterRowsAndCounts();
    void slips_data();
    void slips();
    void teacherFollowsThePupil();
    void noRecord_data();
    void noRecord();
    void cancelledPickerPrintsNothing();

    void cli();
    void cliUsage_data();
    void cliUsage();

private:
    // Not a slot, so that Qt Test does not run it as a test. The tests that need the school call
    // it first, before they build a Slips.
    void fillSchool();
    // Read once in initTestCase(). Its report folder holds the templates.
    QString m_buildDir;
    // Made anew by init() and dropped by cleanup(), so it is set for as long as a test runs.
    std::unique_ptr<TestDatabase> m_db;
};

// Checks the templates before anything else. A failure here makes Qt Test skip all the tests, with
// the name of the missing file as the message, instead of letting each slip fail for a reason
// harder to see.
void TestSlips::initTestCase()
{
    // Without the variable the folder is an empty string and the check below looks in /report/, so
    // a run outside the build's test setup stops here.
    m_buildDir = qEnvironmentVariable("MARKORA_BUILD_DIR");
    for (const char* file : {"slip.frf", "slipsebenar.frf", "slipekon.frf", "slipekonsebenar.frf"})
        QVERIFY2(QFile::exists(m_buildDir + QStringLiteral("/report/") + QLatin1String(file)),
                 file);
}

// Points the program at the build's folder, whose templates initTestCase() has checked, and makes
// a new test database for the row that follows.
void TestSlips::init()
{
    AppPaths::setProgramFolder(m_buildDir);
    m_db = std::make_unique<TestDatabase>();
}

// Runs after a failed test too, so neither the database nor the program folder is carried over
// into the next one.
void TestSlips::cleanup()
{
    m_db.reset();
    AppPaths::setProgramFolder(QString());
}

// --- the detail rows of one pupil

void TestSlips::details_data()
{
    // The marks of 05 stand before those of 01 in the master fields. Rows in code order can
    // therefore only come from sorting and not from the order of the columns.
    QTest::addColumn<int>("examLevel");
    QTest::addColumn<QVariantList>("pupil"); // the master fields, in masterFields' order
    QTest::addColumn<Rows>("expected");

    // A null mark and an empty one are different values in the master row, and both must mean that
    // the subject was not taken. The rows below use both.
    const QVariant null;
    // The code of the blank row between subjects and summary. The summary codes begin with a Z and
    // so sort after the subject codes: 03, Z001, Z002, Z005. They serve the order only; slips()
    // checks that they are not printed.
    const QString gap = QStringLiteral("Z001");
    // m05 and g05 are null, so 05 gets no row. A mark of T is text and not a number, yet it counts
    // as a mark and gets its row. 69.0 is shown with two decimals and 1.5 with three; position 3
    // is set against the 35 of class 1A and position 12 against the 98 of darjah 1.
    QTest::newRow("three marks: three rows in code order, then the summary")
        << 1
        << QVariantList{"1A", 345, 69.0, 1.5, 3, 12, null, null, "85", "A", "40", "D", "T", "T"}
        << Rows{row("01", "BAHASA MELAYU", "YA", "85", "A", "CEMERLANG"),
                row("02", "MATEMATIK", "YA", "40", "D", "MENCAPAI TAHAP MINIMUM"),
                row("03", "SAINS", "TIDAK", "T", "T", "TIDAK HADIR"),
                row(gap, "", "", "", "", ""),
                row("Z002", "JUMLAH = 345 (69.00%)", "", "", "", "GRED PURATA = 1.500"),
                row("Z005", "KED DLM KELAS = 3/35", "", "", "", "KED DLM DARJAH = 12/98")};
    // 05 comes first in the columns but after 01 in the result. It has no subject in the lookups,
    // so name and ambil stay empty, but its mark and grade are still shown. 02 has an empty mark
    // and 03 a null one, and neither gets a row.
    QTest::newRow("empty mark not taken; a later column with an earlier code")
        << 1 << QVariantList{"1B", 150, 75.0, 1.0, 1, 1, "70", "B", "80", "A", "", null, null, null}
        << Rows{row("01", "BAHASA MELAYU", "YA", "80", "A", "CEMERLANG"),
                row("05", "", "", "70", "B", "BAIK"), row(gap, "", "", "", "", ""),
                row("Z002", "JUMLAH = 150 (75.00%)", "", "", "", "GRED PURATA = 1.000"),
                row("Z005", "KED DLM KELAS = 1/30", "", "", "", "KED DLM DARJAH = 1/98")};
    // The mark 55 stays while both grade and description come out empty: the grade shown is the
    // one found in the lookups, not the X of the master row. Class 2C misses in both counts and
    // gives 4/0 and 7/0.
    QTest::newRow("grade missing from the descriptions, class missing from the counts")
        << 1
        << QVariantList{"2C", 55, 55.0, 2.0, 4, 7, null, null, "55", "X", null, null, null, null}
        << Rows{row("01", "BAHASA MELAYU", "YA", "55", "", ""), row(gap, "", "", "", "", ""),
                row("Z002", "JUMLAH = 55 (55.00%)", "", "", "", "GRED PURATA = 2.000"),
                row("Z005", "KED DLM KELAS = 4/0", "", "", "", "KED DLM DARJAH = 7/0")};
    // 140 / 3 is 46.666... and becomes 46.67; 4 / 3 is 1.333... and becomes 1.333.
    QTest::newRow("percentage and average rounded as shown")
        << 1 << QVariantList{"1A", 140,  140.0 / 3, 4.0 / 3, 2,   2,    null,
                             null, "80", "A",       "60",    "B", null, null}
        << Rows{row("01", "BAHASA MELAYU", "YA", "80", "A", "CEMERLANG"),
                row("02", "MATEMATIK", "YA", "60", "B", "BAIK"), row(gap, "", "", "", "", ""),
                row("Z002", "JUMLAH = 140 (46.67%)", "", "", "", "GRED PURATA = 1.333"),
                row("Z005", "KED DLM KELAS = 2/35", "", "", "", "KED DLM DARJAH = 2/98")};
    // In a school test the mark decides. 05 has grade A with a null mark, 01 an empty mark, and 03
    // grade B with a mark of one blank, which counts as empty too. Without a subject row the blank
    // row and the summary are left out as well, although the pupil has positions.
    QTest::newRow("no marks: no row at all")
        << 1 << QVariantList{"1A", 0, 0.0, 0.0, 9, 9, null, "A", "", null, null, null, " ", "B"}
        << Rows{};
    // Here the grade decides and the marks are null. Ambil stays empty even for 01, which has YA
    // in the subjects. A exists for both levels and gets the school test's CEMERLANG, R is found
    // only for the real examination and B only for the school test. The average moves to the
    // subject column of a single row, Z004.
    QTest::newRow("real examination: grades, no marks, one average row")
        << 2 << QVariantList{"1A", 0, 0.0, 1.5, 0, 0, null, null, null, "A", null, "R", null, "B"}
        << Rows{row("01", "BAHASA MELAYU", "", "", "A", "CEMERLANG"),
                row("02", "MATEMATIK", "", "", "R", "KEPUTUSAN DITAHAN"),
                row("03", "SAINS", "", "", "B", "BAIK"), row(gap, "", "", "", "", ""),
                row("Z004", "GRED PURATA = 1.500", "", "", "", "")};
    // The reverse of the school test: 01 has mark 80 with a null grade, 02 has mark 70 with an
    // empty grade. Neither makes a row, so nothing else is added.
    QTest::newRow("real examination: marks alone are not grades")
        << 2 << QVariantList{"1A", 0, 0.0, 0.0, 0, 0, null, null, "80", null, "70", "", null, null}
        << Rows{};
}

void TestSlips::details()
{
    QFETCH(int, examLevel);
    QFETCH(QVariantList, pupil);
    QFETCH(Rows, expected);
    DataSet master(masterFields);
    // A pupil before him with every subject, so that nothing of that one may stay behind.
    master.appendRow({"1A", 400, 80.0, 1.0, 1, 1, "90", "A", "91", "A", "92", "A", "93", "A"});
    // Row 1, the pupil under test; row 0 is the full one before him.
    master.appendRow(pupil);
    // The subject codes are handed over unsorted, in the order of the columns, so that fill() has
    // to do the sorting.
    SlipDetails details(test::levelOf(examLevel), {"05", "01", "02", "03"}, lookups());
    // rowsOf() reads the rows by these names. If they differed, the comparison at the end would
    // fail without showing why.
    QCOMPARE(details.rows().fieldNames(), SlipDetails::fieldNames());
    details.fill(master, 0);
    // Four subjects, then the blank row with Z002 and Z005 for a school test, 7 in all, or the
    // blank row with Z004 for the real examination, 6 in all.
    QCOMPARE(details.rows().rowCount(), 4 + (examLevel == 1 ? 3 : 2));
    // The second call on the same object must replace the rows of the first. If it appended them,
    // the row without marks would still show the four subjects of the pupil before.
    details.fill(master, 1);
    QCOMPARE(rowsOf(details.rows()), expected);
}

void TestSlips::summaryTexts_data()
{
    // The texts under test are already made here, when the table is filled; summaryTexts() only
    // compares them. The functions are static, so no pupil and no lookups are needed.
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("total") << SlipDetails::totalLine(345, 69) << "JUMLAH = 345 (69.00%)";
    // Zeros are written out like other numbers, decimals included, and do not empty the line.
    QTest::newRow("total of nothing") << SlipDetails::totalLine(0, 0) << "JUMLAH = 0 (0.00%)";
    QTest::newRow("average") << SlipDetails::averageLine(1.5) << "GRED PURATA = 1.500";
    QTest::newRow("average of ten") << SlipDetails::averageLine(10) << "GRED PURATA = 10.000";
    QTest::newRow("class") << SlipDetails::classPositionLine(3, 35) << "KED DLM KELAS = 3/35";
    QTest::newRow("darjah") << SlipDetails::darjahPositionLine(12, 120)
                            << "KED DLM DARJAH = 12/120";
}

void TestSlips::summaryTexts()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    QCOMPARE(text, expected);
}

void TestSlips::teacherOf_data()
{
    QTest::addColumn<QString>("kelas");
    QTest::addColumn<QString>("teacher");
    // Two teachers have class 1A. The first in the list wins although his class is written 1a and
    // the second one's matches letter for letter.
    QTest::newRow("first of two") << "1A"
                                  << "CIKGU ANI";
    QTest::newRow("letter case aside") << "1b"
                                       << "CIKGU BOB";
    QTest::newRow("none") << "2A"
                          << "";
    // An empty class code must give an empty name and not the first teacher at hand.
    QTest::newRow("no class") << ""
                              << "";
}

void TestSlips::teacherOf()
{
    QFETCH(QString, kelas);
    QFETCH(QString, teacher);
    SlipLookups l;
    // The order of this list is part of the test: ani stands before cik, and both have class 1A
    // once letter case is ignored.
    l.teachers = {{"ani", {}, "CIKGU ANI", 2, "1a", {}},
                  {"bob", {}, "CIKGU BOB", 2, "1B", {}},
                  {"cik", {}, "CIKGU LAIN", 2, "1A", {}}};
    // teacherOf() works from the teachers alone, so neither subject codes nor a call of fill() are
    // needed.
    const SlipDetails details(ExamLevel::SchoolTest, {}, l);
    QCOMPARE(details.teacherOf(kelas), teacher);
}

// --- from the database

void TestSlips::fillSchool()
{
    // A database with the tables of an installation. What follows goes from the register to the
    // tests, because the rows of a test carry the ID of a pupil who must already be there.
    QVERIFY2(m_db->createInstalled(), qPrintable(m_db->error()));
    Tdata& data = m_db->data();
    // The statement is added to the error, since the many inserts below all report from this one
    // place.
    auto exec = [&](const QString& sql, const QVariantList& values) {
        const SqlResult r = SqlStatement::exec(data, sql, values);
        QVERIFY2(r.ok, qPrintable(r.error + QLatin1Char(' ') + sql));
    };
    for (const auto& c : QList<QStringList>{
             {"1A", "1 AMANAH"}, {"1B", "1 BESTARI"}, {"2A", "2 AMANAH"}, {"3A", "3 AMANAH"}})
        exec(QStringLiteral("insert into kelas$ (Kod, Nama) values (?, ?)"), {c[0], c[1]});
    // Inserted out of order. CHANDRAN and FAIZ have no row in the tests; GHANI's class is not
    // in the class register.
    const QList<QStringList> pupils = {
        {"1B", "DAYANG", "AG004", "150101-07-0004"},   {"1A", "BADRUL", "AG002", "150101-07-0002"},
        {"1A", "CHANDRAN", "AG003", "150101-07-0003"}, {"9X", "GHANI", "AG009", "150101-07-0009"},
        {"1A", "AMINAH", "AG001", "150101-07-0001"},   {"2A", "FAIZ", "AG005", "150101-07-0005"},
    };
    for (const QStringList& p : pupils)
        exec(QStringLiteral("insert into murid$ (Kelas, NamaMurid, AngkaGiliran, NoSijilLahir, "
                            "Jantina) values (?, ?, ?, ?, 'LELAKI')"),
             {p[0], p[1], p[2], p[3]});
    // SAINS is a subject of the school test but no pupil has a mark in it: two have null and two
    // an empty text. slips() uses this to check that it appears on no slip.
    for (const Subject& s : QList<Subject>{{"01", "BM", "BAHASA MELAYU", "YA", {}},
                                           {"02", "MT", "MATEMATIK", "YA", {}},
                                           {"03", "SN", "SAINS", "YA", {}}})
        QVERIFY(SubjectStore::insert(data, s).ok);
    // The class teachers: 1A's by its first login name, written in small letters.
    for (const Account& a : QList<Account>{{"zaini", "x", "CIKGU ZAINI", 2, "1A", {}},
                                           {"cikgub", "x", "CIKGU BOB", 2, "1B", {}},
                                           {"cikgua", "x", "CIKGU ANI", 2, "1a", {}}}) {
        // Declared apart from the check, so that the failure message can read the error of this
        // very insert.
        Result<void> inserted;
        QVERIFY2((inserted = AccountStore::insert(data, a)).ok(),
                 qPrintable(inserted.error().detail));
    }

    RecordingMessenger messenger;
    TestFileStore store(data, messenger);
    // The table gets the result columns, then a mark and a grade column for each of the three
    // subjects. masterRowsAndCounts() counts on this order.
    QVERIFY2(store.create(QStringLiteral("PPT"),
                          TestTableDdl::resultColumnDefinitions() +
                              TestTableDdl::subjectColumnDefinitions({"01", "02", "03"}),
                          QStringLiteral("PEPERIKSAAN PERTENGAHAN TAHUN"), ExamLevel::SchoolTest),
             qPrintable(messenger.describe()));
    // The real examination has only 01 and 02, so a slip must take its subjects from its own test
    // and not from the subject register.
    QVERIFY2(store.create(QStringLiteral("SEBENAR"),
                          TestTableDdl::resultColumnDefinitions() +
                              TestTableDdl::subjectColumnDefinitions({"01", "02"}),
                          QStringLiteral("UPSR SEBENAR"), ExamLevel::RealExamination),
             qPrintable(messenger.describe()));
    // A table name cannot be bound as a value. The names therefore come from SqlNames and are
    // joined into the inserts below as text, while the values themselves are bound.
    const QString ppt = *SqlNames::testTable(data.dialect(), QStringLiteral("PPT"));
    const QString real = *SqlNames::testTable(data.dialect(), QStringLiteral("SEBENAR"));
    const QVariant null;
    // Name, Jumlah, Peratus, GP, KedKelas, KedTingkatan, m01, g01, m02, g02, m03, g03.
    const QList<QVariantList> rows = {
        {"AMINAH", 165, 82.5, 1.5, 1, 1, "85", "A", "80", "A", null, null},
        {"BADRUL", 40, 40.0, 4.0, 2, 3, "40", "D", "T", "T", "", null},
        {"DAYANG", 150, 75.0, 2.0, 1, 2, "70", "B", "80", "A", "", null},
        {"GHANI", 100, 100.0, 1.0, 1, 1, "100", "A", null, null, null, null},
    };
    // The positions and averages are written as given and not computed. The slips must show what
    // the table has.
    for (const QVariantList& r : rows) {
        QVariantList values = r;
        // The name in the first place is swapped for the pupil's ID. The names differ from each
        // other in this school, so the first row found is the right one. The same ID then serves
        // both test tables.
        values[0] = SqlStatement::select(data,
                                         QStringLiteral("select ID from murid$ where "
                                                        "NamaMurid = ?"),
                                         {r[0]})
                        .rows.value(0, 0);
        exec(QStringLiteral("insert into ") + ppt +
                 QStringLiteral(" (IDMurid, Jumlah, Peratus, GP, KedKelas, KedTingkatan, m01, "
                                "g01, m02, g02, m03, g03) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                "?, ?)"),
             values);
        // No marks here, only grades A and C and the average. Any mark on a slip of this test
        // would have to come from the wrong table.
        exec(QStringLiteral("insert into ") + real +
                 QStringLiteral(" (IDMurid, GP, g01, g02) values (?, ?, ?, ?)"),
             {values[0], 2.0, "A", "C"});
    }
    QVERIFY2(m_db->recordProcessing({"PPT", "SEBENAR"}), qPrintable(m_db->error()));
}

void TestSlips::masterRowsAndCounts()
{
    fillSchool();
    Tdata& data = m_db->data();
    const TestRows rows(data, QStringLiteral("PPT"));
    // Asked with 1B before 1A, so that the order of the result cannot be that of the question.
    const std::optional<DataSet> master = rows.slipRowsOfClasses({"1B", "1A", "9X"});
    QVERIFY(master);
    // By class, then name; the pupil of a class not in kelas$ and the pupil without a row are
    // left out.
    QStringList names, classes, classNames;
    for (int r = 0; r < master->rowCount(); ++r) {
        names << master->text(r, QStringLiteral("NamaMurid"));
        classes << master->text(r, QStringLiteral("Kelas"));
        classNames << master->text(r, QStringLiteral("NamaKelas"));
    }
    QCOMPARE(names, (QStringList{"AMINAH", "BADRUL", "DAYANG"}));
    QCOMPARE(classes, (QStringList{"1A", "1A", "1B"}));
    QCOMPARE(classNames, (QStringList{"1 AMANAH", "1 AMANAH", "1 BESTARI"}));
    // The pupil's fields first, then every column of the test table in its order.
    const QStringList fields = master->fieldNames();
    // Compared in small letters, so that the case in which the database returns the column names
    // does not matter.
    QCOMPARE(fields.mid(0, 5).join(QLatin1Char(',')).toLower(),
             QStringLiteral("namamurid,angkagiliran,nosijillahir,kelas,namakelas"));
    // Five fields of the pupil at 0 to 4, the 21 result columns at 5 to 25, from id to jumlahmp,
    // and from 26 on the mark and grade of three subjects: 32 in all.
    QCOMPARE(fields.size(), 5 + 21 + 6);
    QCOMPARE(fields.at(5).toLower(), QStringLiteral("id"));
    QCOMPARE(fields.at(25).toLower(), QStringLiteral("jumlahmp"));
    QCOMPARE(fields.mid(26).join(QLatin1Char(',')).toLower(),
             QStringLiteral("m01,g01,m02,g02,m03,g03"));
    // Row 1 is BADRUL. His mark T must come back as the text it was stored as.
    QCOMPARE(master->text(1, QStringLiteral("AngkaGiliran")), QStringLiteral("AG002"));
    QCOMPARE(master->text(1, QStringLiteral("m02")), QStringLiteral("T"));
    // No classes at all gives an empty set of rows and not a failed query.
    QVERIFY(rows.slipRowsOfClasses({})->isEmpty());
    // 2A is a class of the register, but FAIZ, its only pupil, has no row in the test.
    QVERIFY(rows.slipRowsOfClasses({"2A"})->isEmpty());

    // The counts: every pupil of the register, with a row in the test or not; GHANI's class
    // is not a class of the register, but his Darjah-less code counts under its first letter.
    const auto byClass = PupilStore::countsByClass(data);
    QVERIFY(byClass);
    // BADRUL, CHANDRAN and AMINAH are the three of 1A. 3A is a class without pupils and gets no
    // entry at all, not a 0; the lookups treat a missing class as 0.
    QCOMPARE(*byClass, (QHash<QString, qint64>{{"1A", 3}, {"1B", 1}, {"2A", 1}}));
    const auto byDarjah = PupilStore::countsByDarjah(data);
    QVERIFY(byDarjah);
    // Darjah 1 has the three of 1A and DAYANG of 1B. These are the 3 and the 4 in the "1/3" and
    // "1/4" of the slips.
    QCOMPARE(*byDarjah, (QHash<QString, qint64>{{"1", 4}, {"2", 1}, {"9", 1}}));

    const auto teachers = AccountStore::withClass(data);
    QVERIFY(teachers);
    QStringList logins;
    for (const Account& a : *teachers)
        logins << a.loginName;
    // Sorted by login name, although zaini was inserted first. Since the first match wins in
    // teacherOf(), this order makes CIKGU ANI, and not CIKGU ZAINI, the teacher of 1A.
    QCOMPARE(logins, (QStringList{"cikgua", "cikgub", "zaini"})); // the admin has no class
}

void TestSlips::slips_data()
{
    QTest::addColumn<bool>("economy");
    QTest::addColumn<int>("examLevel");
    QTest::addColumn<QString>("templateName");
    QTest::addColumn<QStringList>("aminah"); // texts of AMINAH's slip, in order
    QTest::addColumn<QStringList>("absent"); // texts no slip shows
    QTest::addColumn<Objects>("objects");

    // Expected in Sekolah on each slip and, on the full ones, in UserName as well.
    const QStringList school{"SK UJIAN"};
    const QStringList description{"UJIAN PPT"};
    // 165 is 85 + 80. Position 1 of 3 counts CHANDRAN, who is in 1A but not in the test; 1 of 4
    // adds DAYANG of 1B. The list follows the order on the page, with grade A and its description
    // once for each subject.
    QTest::newRow("full, school test") << false << 1 << "slip.frf"
                                       << QStringList{"01",
                                                      "BAHASA MELAYU",
                                                      "85",
                                                      "A",
                                                      "CEMERLANG",
                                                      "02",
                                                      "MATEMATIK",
                                                      "80",
                                                      "A",
                                                      "CEMERLANG",
                                                      "JUMLAH = 165 (82.50%)",
                                                      "GRED PURATA = 1.500",
                                                      "KED DLM KELAS = 1/3",
                                                      "KED DLM DARJAH = 1/4",
                                                      "CIKGU ANI"}
                                       << QStringList{"Z001", "Z002", "Z005", "SAINS"}
                                       << Objects{{"Sekolah", school},
                                                  {"UserName", school},
                                                  {"Keterangan", description},
                                                  {"Tajuk", {"SLIP KEPUTUSAN"}}};
    // Only some of the texts are listed here, since the check asks for their order and not for a
    // complete slip. The teacher's name and the title must be missing.
    QTest::newRow("economy, school test")
        << true << 1 << "slipekon.frf" << QStringList{"01",
                                                      "BAHASA MELAYU",
                                                      "85",
                                                      "A",
                                                      "CEMERLANG",
                                                      "JUMLAH = 165 (82.50%)",
                                                      "KED DLM KELAS = 1/3"}
        << QStringList{"Z001", "CIKGU ANI", "SLIP KEPUTUSAN", "SAINS"}
        << Objects{{"Sekolah", school}, {"Keterangan", description}};
    // The grades of the real test are A and C, with the average 2.000 in place of total and
    // positions. 85 and the total of 165 belong to the same pupil's school test, so finding them
    // would mean that the wrong table was read.
    QTest::newRow("full, real examination")
        << false << 2 << "slipsebenar.frf"
        << QStringList{"01",        "BAHASA MELAYU",      "A", "CEMERLANG", "02", "MATEMATIK", "C",
                       "MEMUASKAN", "GRED PURATA = 2.000"}
        << QStringList{"Z004", "85", "JUMLAH = 165 (82.50%)", "KED DLM KELAS = 1/3", "CIKGU ANI"}
        << Objects{{"Sekolah", school},
                   {"UserName", school},
                   {"Keterangan", {"UJIAN SEBENAR"}},
                   {"Tajuk", {"SLIP KEPUTUSAN"}}};
    // The same results as on the full slip, but without title and teacher. The average line is
    // kept.
    QTest::newRow("economy, real examination")
        << true << 2 << "slipekonsebenar.frf"
        << QStringList{"01", "BAHASA MELAYU", "A", "CEMERLANG", "GRED PURATA = 2.000"}
        << QStringList{"Z004", "85", "CIKGU ANI", "SLIP KEPUTUSAN"}
        << Objects{{"Sekolah", school}, {"Keterangan", {"UJIAN SEBENAR"}}};
}

void TestSlips::slips()
{
    QFETCH(bool, economy);
    QFETCH(int, examLevel);
    QFETCH(QString, templateName);
    QFETCH(QStringList, aminah);
    QFETCH(QStringList, absent);
    QFETCH(Objects, objects);
    fillSchool();
    Slips s(m_db->data());
    s.chooseTest(examLevel == 1 ? QStringLiteral("PPT") : QStringLiteral("SEBENAR"), examLevel);
    // The answer has to be queued before printing starts, since the picker is asked during the
    // call.
    s.pickers.nextList(QStringLiteral("classesInTest"), QStringList{"1A", "1B"});
    QVERIFY(economy ? s.slips.printSlipEcon() : s.slips.printSlips());

    // Asked exactly once: both classes come from one answer, and no other picker is opened.
    QCOMPARE(s.pickers.calls, QStringList{"classesInTest"});
    QCOMPARE(s.messenger.entries(), Entries{});
    QCOMPARE(s.presenter.shown, 1);
    QCOMPARE(s.presenter.templateName, templateName);
    QCOMPARE(s.presenter.names, (QStringList{"AMINAH", "BADRUL", "DAYANG"}));
    for (auto it = objects.cbegin(); it != objects.cend(); ++it)
        QCOMPARE(s.presenter.objects.value(it.key()), it.value());
    // The economy slip leaves the title as its file has it: there is none.
    if (economy)
        QVERIFY(!s.presenter.objects.contains(QStringLiteral("Tajuk")));
    // A comparison of text: D and T are greater than C and meet the condition, while A, B and C do
    // not.
    const QString condition = QStringLiteral("[Gred] > 'C'");
    QCOMPARE(s.presenter.highlights.value(QStringLiteral("Gred")), condition);
    // The slips of the real examination show no marks, so a missing object and an object without a
    // condition are equally right here.
    QCOMPARE(s.presenter.highlights.value(QStringLiteral("Markah")),
             examLevel == 1 ? condition : QString());

    // The pages are joined into one list, because several economy slips may share a page.
    // Searching by name then works wherever the pages break.
    QStringList all;
    for (const QStringList& p : s.presenter.pages)
        all << p;
    if (!economy)
        QCOMPARE(s.presenter.pages.size(), 3); // a page per pupil
    // Where a pupil's slip begins: the text that ends with his name.
    auto startOf = [&all](const QString& name) {
        for (qsizetype i = 0; i < all.size(); ++i)
            if (all.at(i).endsWith(name))
                return i;
        // The cast keeps the return types of the lambda equal; a plain -1 would be an int next to
        // the qsizetype above, and the type could not be deduced.
        return qsizetype(-1);
    };
    // AMINAH's texts in this order, before BADRUL's slip begins.
    const qsizetype aminahAt = startOf(QStringLiteral("AMINAH"));
    // The order of the names also proves the order of the slips: 1A before 1B, and by name within
    // the class.
    const qsizetype badrulAt = startOf(QStringLiteral("BADRUL"));
    const qsizetype dayangAt = startOf(QStringLiteral("DAYANG"));
    QVERIFY(aminahAt >= 0 && badrulAt > aminahAt && dayangAt > badrulAt);
    // Cut off where BADRUL's slip begins, so that his texts cannot stand in for a text missing
    // from AMINAH's.
    const QStringList slip = all.mid(aminahAt, badrulAt - aminahAt);
    qsizetype at = 0;
    for (const QString& text : aminah) {
        // Searched from behind the last hit, so a repeated text has to be there again: the second
        // CEMERLANG is not satisfied by the first. A miss gives -1, which is always less than at.
        const qsizetype next = slip.indexOf(text, at);
        QVERIFY2(next >= at, qPrintable(text + QStringLiteral(" in ") + slip.join('|')));
        at = next + 1;
    }
    // Whole texts are compared here, over the slips of all three pupils.
    for (const QString& text : absent)
        QVERIFY2(!all.contains(text), qPrintable(text));
    // Only the school test has marks and positions, so the checks on BADRUL's slip would find
    // nothing for the real examination.
    if (examLevel == 1) {
        // BADRUL: T is shown with grade T's description; his empty mark is not a row.
        const QStringList badrul = all.mid(badrulAt, dayangAt - badrulAt);
        QVERIFY2(badrul.contains(QStringLiteral("TIDAK HADIR")), qPrintable(badrul.join('|')));
        QVERIFY(badrul.contains(QStringLiteral("KED DLM KELAS = 2/3")));
        QVERIFY(badrul.contains(QStringLiteral("KED DLM DARJAH = 3/4")));
    }
}

// The teacher has to change with the master row. A name looked up once for the whole report would
// put CIKGU ANI on DAYANG's slip too. CIKGU ZAINI also has class 1A but comes later by login name,
// so he must not appear.
void TestSlips::teacherFollowsThePupil()
{
    fillSchool();
    Slips s(m_db->data());
    s.chooseTest(QStringLiteral("PPT"), 1);
    s.pickers.nextList(QStringLiteral("classesInTest"), QStringList{"1A", "1B"});
    QVERIFY(s.slips.printSlips());
    // Works on the full slip because it gives each pupil a page of his own.
    const QStringList aminah = pageOf(s.presenter.pages, QStringLiteral("AMINAH"));
    const QStringList dayang = pageOf(s.presenter.pages, QStringLiteral("DAYANG"));
    QVERIFY(aminah.contains(QStringLiteral("CIKGU ANI")));
    QVERIFY(!aminah.contains(QStringLiteral("CIKGU BOB")));
    QVERIFY(!aminah.contains(QStringLiteral("CIKGU ZAINI")));
    QVERIFY(dayang.contains(QStringLiteral("CIKGU BOB")));
    QVERIFY(!dayang.contains(QStringLiteral("CIKGU ANI")));
}

void TestSlips::noRecord_data()
{
    QTest::addColumn<bool>("economy");
    QTest::addColumn<QStringList>("classes");
    // Two ways to end up without master rows. The class 2A is registered but its pupil has no row
    // in the test; with 9X it is the other way round, GHANI having a row but his class not being
    // in kelas$.
    QTest::newRow("full: a class with no row") << false << QStringList{"2A"};
    QTest::newRow("economy: a class not in the register") << true << QStringList{"9X"};
}

void TestSlips::noRecord()
{
    QFETCH(bool, economy);
    QFETCH(QStringList, classes);
    fillSchool();
    Slips s(m_db->data());
    s.chooseTest(QStringLiteral("PPT"), 1);
    s.pickers.nextList(QStringLiteral("classesInTest"), classes);
    // Printing reports failure, shows one box and never reaches the preview.
    QVERIFY(!(economy ? s.slips.printSlipEcon() : s.slips.printSlips()));
    QCOMPARE(s.messenger.entries(), Entries{RecordingMessenger::error("Tiada rekod.")});
    QCOMPARE(s.messenger.depths, QList<int>{0}); // the normal cursor is back first
    QCOMPARE(s.presenter.shown, 0);
}

void TestSlips::cancelledPickerPrintsNothing()
{
    fillSchool();
    Slips s(m_db->data());
    s.chooseTest(QStringLiteral("PPT"), 1);
    // Two answers for two calls: the first, a cancelled picker, goes to printSlips(), the second,
    // a confirmed but empty choice, to printSlipEcon(). Both must end quietly, without the "Tiada
    // rekod." that noRecord() expects for classes that were chosen but have no rows.
    s.pickers.nextList(QStringLiteral("classesInTest"), std::nullopt);
    s.pickers.nextList(QStringLiteral("classesInTest"), QStringList{});
    QVERIFY(!s.slips.printSlips());
    QVERIFY(!s.slips.printSlipEcon());
    QCOMPARE(s.messenger.entries(), Entries{});
    QCOMPARE(s.presenter.shown, 0);
}

// --- markora-cli

void TestSlips::cli()
{
    // Starts from an emptied database, because here the init command does the installing that
    // createInstalled() does for the other tests.
    QVERIFY2(m_db->reset(), qPrintable(m_db->error()));
    const QString config = m_db->writeConfigIni(QStringLiteral("SK TAMAN MELATI"));
    const CliRun installed = runCli(
        {"--config", config, "init", "--admin-login", "rosnah", "--admin-name", "PUAN ROSNAH"},
        "Sulit99\n");
    QVERIFY2(installed.status == 0, qPrintable(installed.err));
    const CliRun demo = runCli(
        {"--config", config, "--login", "rosnah", "--yes", "demo", "--pupils", "90"}, "Sulit99\n");
    QVERIFY2(demo.status == 0, qPrintable(demo.err));
    // A pair taken from what the demo command printed: first goes to --login in the report
    // commands below, second is handed to them as input. The reports thus run as a teacher and not
    // as the administrator.
    const auto teacher = test::demoAccount(demo.out, QStringLiteral("Semua Orang"));
    QVERIFY(!teacher.first.isEmpty());

    // A connection of the test's own beside the command's, to read what the slips should show and
    // later to change the state of the results.
    Tdata data;
    data.configure(m_db->config());
    QVERIFY(!data.open());
    // In the order by name that the slips should have; the loop further down depends on it.
    const SqlResult pupils = SqlStatement::select(
        data, QStringLiteral("select NamaMurid from murid$ where Kelas = ? order by NamaMurid"),
        {"4A"});
    const SqlResult teacherOf4A = SqlStatement::select(
        data, QStringLiteral("select nama from pengguna$ where kelas = ?"), {"4A"});
    // Exactly one teacher for 4A, since the count of his name below takes him to be the teacher of
    // every pupil in the class. Without pupils that count and the loop would prove nothing.
    QVERIFY(pupils.ok && pupils.rows.rowCount() > 0 && teacherOf4A.ok &&
            teacherOf4A.rows.rowCount() == 1);
    const QString teacherName = teacherOf4A.rows.text(0, QStringLiteral("nama"));

    QTemporaryDir out;
    const QString htm = QDir(out.path()).filePath(QStringLiteral("slip.htm"));
    // The class is given in small letters and must still find the pupils of 4A. The report is
    // named by its action, and the ending of the file name selects the export: htm here, txt for
    // the economy slip.
    const CliRun slips =
        runCli({"--config", config, "--login", teacher.first, "report", "acPrintSlips", "--test",
                "PPT2026", "--classes", "4a", "--output", htm},
               teacher.second);
    QVERIFY2(slips.status == 0, qPrintable(slips.err));
    QCOMPARE(slips.out, QStringLiteral("Selesai mengekspot ke html.\n"));
    QFile file(htm);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = htmlText(QString::fromUtf8(file.readAll()));
    QVERIFY(text.contains(QStringLiteral("SK TAMAN MELATI")));
    QVERIFY(text.contains(QStringLiteral("SLIP KEPUTUSAN")));
    QVERIFY(text.contains(QStringLiteral("PEPERIKSAAN PERTENGAHAN TAHUN 2026")));
    QCOMPARE(text.count(teacherName), pupils.rows.rowCount() * 2); // beside and under
    // Starting from -1 makes the first search begin at 0 and lets the one check next > at catch
    // both a missing name and one that stands before its predecessor.
    qsizetype at = -1;
    for (int r = 0; r < pupils.rows.rowCount(); ++r) {
        const qsizetype next =
            text.indexOf(pupils.rows.text(r, QStringLiteral("NamaMurid")), at + 1);
        QVERIFY2(next > at, qPrintable(pupils.rows.text(r, QStringLiteral("NamaMurid"))));
        at = next;
    }

    const QString txt = QDir(out.path()).filePath(QStringLiteral("ekonomi.txt"));
    // The economy slip of a real examination, exported as text: it has the average but no total
    // line, which only school tests have.
    const CliRun economy =
        runCli({"--config", config, "--login", teacher.first, "report", "acPrintSlipEcon", "--test",
                "UPSR2026", "--classes", "6A", "--output", txt},
               teacher.second);
    QVERIFY2(economy.status == 0, qPrintable(economy.err));
    QCOMPARE(economy.out, QStringLiteral("Selesai mengekspot ke teks.\n"));
    QFile txtFile(txt);
    QVERIFY(txtFile.open(QIODevice::ReadOnly));
    const QString plain = QString::fromUtf8(txtFile.readAll());
    QVERIFY(plain.contains(QStringLiteral("UPSR SEBENAR 2026")));
    QVERIFY(plain.contains(QStringLiteral("GRED PURATA = ")));
    QVERIFY(!plain.contains(QStringLiteral("JUMLAH = ")));

    // Results not processed: the guard refuses, nothing is written.
    QVERIFY(ResultWriter(data, QStringLiteral("PPT2026")).setResultsUnprocessed());
    QVERIFY(ResultStateStore::create(data, QStringLiteral("PPT2026")));
    data.close();
    const QString refusedFile = QDir(out.path()).filePath(QStringLiteral("belum.pdf"));
    const CliRun refused =
        runCli({"--config", config, "--login", teacher.first, "report", "acPrintSlips", "--test",
                "PPT2026", "--classes", "4A", "--output", refusedFile},
               teacher.second);
    // 1 stands for a report that was refused; wrong options end with 2, as cliUsage() checks.
    QCOMPARE(refused.status, 1);
    QVERIFY2(refused.err.contains(QStringLiteral("Keputusan ujian tersebut belum diproses.")),
             qPrintable(refused.err));
    QVERIFY(!QFile::exists(refusedFile));
}

void TestSlips::cliUsage_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    // One path for all rows. No row may ever create it, which cliUsage() checks at its end.
    const QString file = QStringLiteral("/tmp/markora-cli-slip-usage.pdf");
    QTest::newRow("slips without a test")
        << QStringList{"report", "acPrintSlips", "--classes", "4A", "--output", file}
        << "acPrintSlips memerlukan --test UJIAN.";
    // An empty value counts the same as a missing option and gives the same message.
    QTest::newRow("economy slips with an empty test")
        << QStringList{"report", "acPrintSlipEcon", "--test", "", "--classes",
                       "4A",     "--output",        file}
        << "acPrintSlipEcon memerlukan --test UJIAN.";
    // The other direction: an option the report has no use for is refused by name and not silently
    // ignored. The next row does the same for --sort.
    QTest::newRow("a test for envelopes")
        << QStringList{"report", "acPrintEnvelopes", "--test", "PPT", "--classes",
                       "4A",     "--output",         file}
        << "--test tidak digunakan oleh acPrintEnvelopes.";
    QTest::newRow("sort for slips")
        << QStringList{"report", "acPrintSlips", "--test", "PPT",      "--sort",
                       "Nama",   "--classes",    "4A",     "--output", file}
        << "--sort tidak digunakan oleh acPrintSlips.";
}

void TestSlips::cliUsage()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    // Each row installs anew, because init() has given it a fresh database and the command logs in
    // with an account.
    QVERIFY2(m_db->reset(), qPrintable(m_db->error()));
    const QString config = m_db->writeConfigIni();
    const CliRun installed = runCli(
        {"--config", config, "init", "--admin-login", "rosnah", "--admin-name", "PUAN ROSNAH"},
        "Sulit99\n");
    QVERIFY2(installed.status == 0, qPrintable(installed.err));
    // The configuration and login options go before the report command, whose own arguments come
    // from the row.
    const CliRun r =
        runCli(QStringList{"--config", config, "--login", "rosnah"} + args, "Sulit99\n");
    QVERIFY2(r.status == 2, qPrintable(r.err));
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QVERIFY(!QFile::exists(QStringLiteral("/tmp/markora-cli-slip-usage.pdf")));
}

// Makes the application object the reports need and runs the slots. The include below it is
// required because a class with Q_OBJECT is defined in this source file and not in a header.
QTEST_MAIN(TestSlips)
#include "tst_slips.moc"
