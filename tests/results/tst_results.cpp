// Subjects and grading: the store rules of the subject table, the mark-to-grade rule, and the
// re-grading of stored marks through the headless flow (scripted pickers, recorded messages
// and progress), on an installed database with the sample school.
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
#include "data/DemoSchool.h"
#include "results/GradingScheme.h"
#include "results/MarkRegrader.h"
#include "results/MarkToGrade.h"
#include "results/ResultsActions.h"
#include "results/SubjectTable.h"
#include "support/RecordingMessenger.h"
#include "support/ScriptedPickers.h"
#include "support/ScriptedResultsDialogs.h"
#include "support/SubjectMessages.h"
#include "support/TestDatabase.h"
#include "testfiles/TestFileStore.h"
#include "testfiles/TestTableDdl.h"

#include <QtTest>

using namespace markora;
using markora::test::RecordingMessenger;
using markora::test::ScriptedPickers;
using markora::test::ScriptedResultsDialogs;
using markora::test::TestDatabase;
using Entry = RecordingMessenger::Entry;
using State = RecordTable::State;
using markora::test::kAbove100;
using markora::test::kChangedReminder;
using markora::test::kInconsistent;
using markora::test::kSubjectWriteRefused;

// Needed for the addColumn<std::optional<int>> columns of boundOrder_data(); it must stay at
// global scope and before them.
Q_DECLARE_METATYPE(std::optional<int>)

namespace {
// Covers two refusals in storeChecks_data(): text that is no number, and a negative number.
const QString kNotWholeNumber =
    QStringLiteral("Nilai had bawah mesti nombor bulat yang tidak negatif.");
const QString kNoCode = QStringLiteral("Sila masukkan kod mata pelajaran");
const QString kNoShortName = QStringLiteral("Sila masukkan nama ringkas mata pelajaran");
const QString kCodeSize = QStringLiteral("Saiz kod mata pelajaran PMR adalah 2");

const QString kTest = QStringLiteral("UJIAN1");
// Lets a null and an empty text be told apart once cells are turned into strings; toString() alone
// would make both empty.
const QString kNull = QStringLiteral("<null>");

QString show(const QVariant& v)
{
    return v.isNull() ? kNull : v.toString();
}

// A grade as the rule gives it, written the way the cases below expect it.
QString shownGrade(const std::optional<QVariant>& grade)
{
    // The two levels of emptiness differ. No value at all means the rule leaves the stored grade
    // alone, while a value holding a null QVariant is a grade of null, which show() prints as
    // "<null>".
    if (!grade)
        return QStringLiteral("<unchanged>");
    return show(*grade);
}

// One row of a test table: marks and grades of subjects 01, 02 and 03.
struct TestRow
{
    // Index s stands for subject "0" followed by s + 1, so marks[0] goes to column m01 and
    // marks[2] to m03.
    QVariant marks[3];
    QVariant grades[3];
};

} // namespace

// The tests go from the pure mark-to-grade rule, through the subject table that stores the bounds,
// to the regrader that applies them to a test's stored marks, and end with the actions that join
// these to pickers and dialogs. Tests with a database call setUpSchool() first, then createTest()
// and insertRows(), and compare snapshot() before and after. Qt Test uses one object for the whole
// run, so the messenger, context, cursor, progress and scripts are shared members that init() has
// to put back.
class TestResults : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    // the mark-to-grade rule, without a database
    void gradeRule_data();
    void gradeRule();
    void boundOrder_data();
    void boundOrder();

    // the subject table
    void storeChecks_data();
    void storeChecks();
    void storedAsTyped();
    void editRefusedKeepsStoredRow();
    void duplicateCode();
    void blankFourthBoundGradesD();
    void schemeReadsTheTable();

    // the re-grading
    void regradeAfterRaisingOneBound();
    void regradeWritesInBlocks_data();
    void regradeWritesInBlocks();
    void regradeEmptyMarksAndMissingSubject();
    void progressFollowsRoundingRule();
    void failureInsideLoopChangesNothing_data();
    void failureInsideLoopChangesNothing();
    void failedCommitChangesNothing();
    void transactionThatCannotStart();
    void pickerCancelledOrNothingTicked_data();
    void pickerCancelledOrNothingTicked();
    void gateRefusesRealExam();
    void gateThenRegrade();

    // the subject action
    void modifySubjectsReminder_data();
    void modifySubjectsReminder();
    void modifySubjectsStoresThroughRules();

private:
    bool setUpSchool(int pupils);
    void setBounds(const QString& code, const QVariantList& bounds);
    void createTest(const QStringList& codes);
    QList<QVariant> pupilIds(int count);
    void insertRows(const QList<TestRow>& rows);
    QStringList snapshot();
    GradingScheme scheme();
    // Reads through m_db, so it is called after init() has made the database. The context it
    // passes on is the one a test fills by hand or through the gate.
    AppServices services() { return {m_db->data(), m_context, m_messenger, m_cursor, m_progress}; }
    QList<TestRow> standardRows(int count);

    std::unique_ptr<TestDatabase> m_db;
    RecordingMessenger m_messenger;
    LoginContext m_context;
    CursorControl m_cursor;
    RecordingProgressFactory m_progress;
    ScriptedPickers m_pickers;
    ScriptedResultsDialogs m_dialogs;
};

// Puts back every shared member, because recorded messages, calls and scripted answers would
// otherwise carry over from one data row to the next. The database is created but not installed;
// setUpSchool() does that, and the rule tests do without it.
void TestResults::init()
{
    m_messenger.clear();
    m_context = LoginContext();
    m_context.loginName = QStringLiteral("supep");
    m_context.accessLevel = AccessLevel::SuPeperiksaan;
    m_cursor = CursorControl();
    m_progress = RecordingProgressFactory();
    m_pickers = ScriptedPickers();
    m_dialogs = ScriptedResultsDialogs();
    m_db = std::make_unique<TestDatabase>();
}

void TestResults::cleanup()
{
    m_db.reset();
}

// Installs the schema, fills in the sample school and gives subjects 01 to 03 known bounds. It
// returns false with a warning instead of checking for itself, so that the caller's QVERIFY stops
// the test.
bool TestResults::setUpSchool(int pupils)
{
    if (!m_db->createInstalled()) {
        qWarning() << m_db->error();
        return false;
    }
    // A messenger of its own keeps anything reported while filling out of m_messenger, whose
    // entries the tests compare exactly.
    RecordingMessenger messenger;
    if (!DemoSchool::fill(m_db->data(), {pupils, 7}, messenger, nullptr)) {
        qWarning() << messenger.describe();
        return false;
    }
    // Later expectations rest on these numbers: 80 for the first bound of 01 in the edit and
    // re-grading tests, 75 and 35 for 02 in the scheme test.
    setBounds(QStringLiteral("01"), {80, 65, 50, 40});
    setBounds(QStringLiteral("02"), {75, 60, 45, 35});
    setBounds(QStringLiteral("03"), {85, 70, 55, 45});
    return true;
}

// Writes the bounds by SQL, past the checks of SubjectTable. That allows sets the table would
// refuse, such as the four blanks used in gateThenRegrade(). The values must be in the order
// LowerBound1 to LowerBound4; the code is appended as the fifth parameter for the where clause.
void TestResults::setBounds(const QString& code, const QVariantList& bounds)
{
    QVariantList values = bounds;
    values << code;
    const SqlResult r =
        SqlStatement::exec(m_db->data(),
                           QStringLiteral("update matapelajaran$ set LowerBound1 = ?, LowerBound2 "
                                          "= ?, LowerBound3 = ?, LowerBound4 = ? where Kod = ?"),
                           values);
    // An update that matches no row succeeds in SQL, so a mistyped code is caught by the count of
    // rows. The check returns from this helper alone, and the calling test goes on, already marked
    // as failed.
    QVERIFY2(r.ok && r.rowsAffected == 1, qPrintable(r.error));
}

// Builds the test table with the result columns followed by the columns of the given subjects.
// insertRows() and snapshot() name the columns of 01, 02 and 03, so tests that use them pass all
// three codes.
void TestResults::createTest(const QStringList& codes)
{
    RecordingMessenger messenger;
    QVERIFY2(TestFileStore(m_db->data(), messenger)
                 .create(kTest,
                         TestTableDdl::resultColumnDefinitions() +
                             TestTableDdl::subjectColumnDefinitions(codes),
                         QStringLiteral("UJIAN PERTAMA"), ExamLevel::SchoolTest),
             qPrintable(messenger.describe()));
}

// Gives at most count pupils in ID order, and fewer if the school is smaller; the caller has to
// compare the sizes.
QList<QVariant> TestResults::pupilIds(int count)
{
    const SqlResult r =
        SqlStatement::select(m_db->data(), QStringLiteral("select ID from murid$ order by ID"));
    QList<QVariant> ids;
    for (int i = 0; i < r.rows.rowCount() && i < count; ++i)
        ids << r.rows.value(i, 0);
    return ids;
}

// Gives row i to the i-th pupil by ID. The school must have at least as many pupils as there are
// rows, otherwise the size check stops before anything is written.
void TestResults::insertRows(const QList<TestRow>& rows)
{
    const QList<QVariant> ids = pupilIds(int(rows.size()));
    QCOMPARE(ids.size(), rows.size());
    const QString sql =
        QStringLiteral("insert into ") + *SqlNames::testTable(m_db->data().dialect(), kTest) +
        QStringLiteral(" (IDMurid, m01, g01, m02, g02, m03, g03) values (?, ?, ?, ?, ?, ?, ?)");
    ScopedTransaction tx(m_db->data());
    QVERIFY(tx.begin());
    for (int i = 0; i < rows.size(); ++i) {
        const TestRow& row = rows.at(i);
        // Marks and grades alternate to match the column list m01, g01, m02, g02, m03, g03. A
        // failed insert returns before commit() is reached.
        const SqlResult r =
            SqlStatement::exec(m_db->data(), sql,
                               {ids.at(i), row.marks[0], row.grades[0], row.marks[1], row.grades[1],
                                row.marks[2], row.grades[2]});
        QVERIFY2(r.ok, qPrintable(r.error));
    }
    QVERIFY(tx.commit());
}

// Every row's marks and grades of the three subjects, in ID order.
QStringList TestResults::snapshot()
{
    // Each row becomes seven cells joined by '|': the ID at 0, then mark and grade of 01 at 1 and
    // 2, of 02 at 3 and 4, of 03 at 5 and 6. Tests split the text again and rely on these
    // positions. The order by ID makes two snapshots comparable line by line.
    const SqlResult r = SqlStatement::select(
        m_db->data(), QStringLiteral("select ID, m01, g01, m02, g02, m03, g03 from ") +
                          *SqlNames::testTable(m_db->data().dialect(), kTest) +
                          QStringLiteral(" order by ID"));
    QStringList out;
    for (int i = 0; i < r.rows.rowCount(); ++i) {
        QStringList cells;
        for (int c = 0; c < 7; ++c)
            cells << show(r.rows.value(i, c));
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// A scheme that cannot be loaded gives a warning and an empty scheme, so a test then fails on its
// expected grades and not on an empty optional.
GradingScheme TestResults::scheme()
{
    QString error;
    const auto s = GradingScheme::load(m_db->data(), &error);
    if (!s)
        qWarning() << error;
    return s.value_or(GradingScheme());
}

// Marks spread over 0 to 100 with some absent pupils, graded under the bounds of now.
QList<TestRow> TestResults::standardRows(int count)
{
    // The bounds are read when the function is called, so the grades are right at first. A test
    // that wants stale grades changes the bounds, or the grades, after this point.
    const GradingScheme now = scheme();
    QList<TestRow> rows;
    for (int i = 0; i < count; ++i) {
        TestRow row;
        for (int s = 0; s < 3; ++s) {
            // 37 and 101 have no common factor, so 101 rows in a row give a subject each mark from
            // 0 to 100 once, before absences. Row 5 of subject 01 has 5 * 37 = 185, and 185 % 101
            // = 84.
            const int mark = (i * 37 + s * 11) % 101;
            // For subject 01 the rows 0, 17, 34 and so on are absent; the other subjects are
            // shifted by one and two rows, so a pupil is absent in at most one of the three.
            row.marks[s] = (i + s) % 17 == 0 ? QStringLiteral("T") : QString::number(mark);
            row.grades[s] = markToGrade(now, QStringLiteral("0%1").arg(s + 1), row.marks[s])
                                .value_or(QVariant());
        }
        rows << row;
    }
    return rows;
}

// ---- the mark-to-grade rule ------------------------------------------------------------------

void TestResults::gradeRule_data()
{
    QTest::addColumn<QVariantList>("bounds"); // empty: the subject is not in the scheme
    QTest::addColumn<QVariant>("mark");
    QTest::addColumn<QString>("grade");
    const QVariantList usual{80, 65, 50, 40};
    // Takes a mark on each bound and the one just below it. A bound belongs to the higher grade:
    // 80 is an A and 79 a B.
    const std::pair<int, const char*> marks[] = {{100, "A"}, {80, "A"}, {79, "B"}, {65, "B"},
                                                 {64, "C"},  {50, "C"}, {49, "D"}, {40, "D"},
                                                 {39, "E"},  {0, "E"}};
    for (const auto& [mark, grade] : marks)
        QTest::addRow("80/65/50/40, mark %d", mark)
            << usual << QVariant(QString::number(mark)) << QString::fromLatin1(grade);
    QTest::newRow("absent") << usual << QVariant(QStringLiteral("T")) << QStringLiteral("T");
    // Null and empty marks both mean no grade, but the rule keeps them apart: null stays null and
    // empty text gives empty text. The next function checks the second case more closely.
    QTest::newRow("null mark: null grade") << usual << QVariant() << kNull;
    QTest::newRow("empty mark: empty grade") << usual << QVariant(QStringLiteral("")) << QString();
    QTest::newRow("blanks: empty grade") << usual << QVariant(QStringLiteral("  ")) << QString();
    QTest::newRow("leading zero read as a number")
        << usual << QVariant(QStringLiteral("085")) << QStringLiteral("A");
    QTest::newRow("a number, not text") << usual << QVariant(64) << QStringLiteral("C");
    QTest::newRow("small t is no absence")
        << usual << QVariant(QStringLiteral("t")) << QStringLiteral("<unchanged>");
    QTest::newRow("letters") << usual << QVariant(QStringLiteral("AB"))
                             << QStringLiteral("<unchanged>");
    QTest::newRow("a fraction") << usual << QVariant(QStringLiteral("8.5"))
                                << QStringLiteral("<unchanged>");
    // Read as QString::toInt reads a trimmed text, whatever path the bytes take.
    const std::pair<const char*, const char*> texts[] = {
        {"+85", "A"},
        {"-5", "E"},
        {" 85 ", "A"},
        {"\t70\n", "B"},
        {"0085", "A"},
        {"85\u00a0", "A"},
        {"\u200985", "A"},
        {"0x10", nullptr},
        {"1e2", nullptr},
        {"99999999999", nullptr},
        {"+-5", nullptr},
        {"--5", nullptr},
        {"- 5", nullptr},
        {"+", nullptr},
        {"\uff18\uff15", nullptr},
        {"\u0668\u0665", nullptr},
    };
    // A null grade pointer marks a text that is no number and so leaves the grade unchanged;
    // "99999999999" is one, being too large for an int. Percent encoding keeps tabs, line breaks
    // and non-ASCII characters out of the row names, while blanks and signs stay readable.
    for (const auto& [text, grade] : texts)
        QTest::addRow("text %s", QByteArray(text).toPercentEncoding(" +-").constData())
            << usual << QVariant(QString::fromUtf8(text))
            << (grade ? QString::fromLatin1(grade) : QStringLiteral("<unchanged>"));
    // A blank bound lies below every number, so any mark that misses the C bound still reaches D
    // and no E is given. With 80/65/50/blank, 10 and even 0 are a D.
    QTest::newRow("blank D bound, mark 10")
        << QVariantList{80, 65, 50, QVariant()} << QVariant(QStringLiteral("10"))
        << QStringLiteral("D");
    QTest::newRow("blank D bound, mark 0") << QVariantList{80, 65, 50, QVariant()}
                                           << QVariant(QStringLiteral("0")) << QStringLiteral("D");
    QTest::newRow("blank D bound, mark 50")
        << QVariantList{80, 65, 50, QVariant()} << QVariant(QStringLiteral("50"))
        << QStringLiteral("C");
    // The bounds are tried from A downwards, and a blank first bound already accepts a mark of 3.
    QTest::newRow("every bound blank")
        << QVariantList{QVariant(), QVariant(), QVariant(), QVariant()}
        << QVariant(QStringLiteral("3")) << QStringLiteral("A");
    // Without bounds a number cannot be graded and keeps its old grade. Absence and empty marks
    // need no bounds, so the next two rows are graded even for an unknown subject.
    QTest::newRow("unknown subject, a number")
        << QVariantList{} << QVariant(QStringLiteral("50")) << QStringLiteral("<unchanged>");
    QTest::newRow("unknown subject, absent")
        << QVariantList{} << QVariant(QStringLiteral("T")) << QStringLiteral("T");
    QTest::newRow("unknown subject, empty")
        << QVariantList{} << QVariant(QStringLiteral("")) << QString();
}

// Builds a scheme in memory with the bounds of subject 05 and grades one mark. Without bounds in
// the row, 05 is left out of the scheme altogether, which is not the same as having four blank
// bounds.
void TestResults::gradeRule()
{
    QFETCH(QVariantList, bounds);
    QFETCH(QVariant, mark);
    QFETCH(QString, grade);
    GradingScheme s;
    SubjectBounds other;
    // With a first bound of 1, marks such as 50 or 64 would become an A if the rule picked up the
    // wrong subject.
    other.lower = {1, 0, 0, 0};
    s.set(QStringLiteral("99"), other); // another subject: never used
    if (!bounds.isEmpty()) {
        SubjectBounds b;
        for (int i = 0; i < 4; ++i)
            b.lower[i] =
                bounds.at(i).isNull() ? std::nullopt : std::optional<int>(bounds.at(i).toInt());
        s.set(QStringLiteral("05"), b);
    }
    const std::optional<QVariant> got = markToGrade(s, QStringLiteral("05"), mark);
    QCOMPARE(shownGrade(got), grade);
    // An empty grade is written as empty text, not as null.
    if (grade.isEmpty())
        QVERIFY(!got->isNull() && got->toString().isEmpty() && !got->toString().isNull());
}

void TestResults::boundOrder_data()
{
    QTest::addColumn<std::optional<int>>("a");
    QTest::addColumn<std::optional<int>>("b");
    QTest::addColumn<bool>("above");
    QTest::newRow("number above smaller number")
        << std::optional<int>(80) << std::optional<int>(65) << true;
    QTest::newRow("equal numbers") << std::optional<int>(80) << std::optional<int>(80) << false;
    QTest::newRow("number above blank") << std::optional<int>(0) << std::optional<int>() << true;
    QTest::newRow("blank not above number")
        << std::optional<int>() << std::optional<int>(0) << false;
    QTest::newRow("blank equals blank") << std::optional<int>() << std::optional<int>() << false;
}

void TestResults::boundOrder()
{
    QFETCH(std::optional<int>, a);
    QFETCH(std::optional<int>, b);
    QFETCH(bool, above);
    // The comparison is strict, and a blank counts as lower than 0. Applied to neighbouring bounds
    // this explains the store rule: 80/65/50/blank is in order because 50 is above a blank, but
    // 80/65/blank/blank is not, because a blank is not above another blank.
    QCOMPARE(SubjectBounds::above(a, b), above);
}

// ---- the subject table -------------------------------------------------------------------------

void TestResults::storeChecks_data()
{
    QTest::addColumn<QVariantList>("row"); // Kod, Ringkas, MataPelajaran, AmbilKira, bounds 1 to 4
    QTest::addColumn<QString>("message");  // empty: stored
    // A null cell means that the field is not typed at all; storeChecks() skips it.
    const QVariant n;
    // AmbilKira is fixed at "YA" at index 3, since most rows are about the other fields. The two
    // rows at the end replace that cell.
    auto row = [](QVariant kod, QVariant ringkas, QVariant nama, QVariant b1, QVariant b2,
                  QVariant b3, QVariant b4) {
        return QVariantList{kod, ringkas, nama, QStringLiteral("YA"), b1, b2, b3, b4};
    };
    const QVariant kod(QStringLiteral("16")), rk(QStringLiteral("TMK")),
        nm(QStringLiteral("TEKNOLOGI MAKLUMAT"));
    QTest::newRow("80/65/50/40 stored") << row(kod, rk, nm, 80, 65, 50, 40) << QString();
    QTest::newRow("80/80/50/40 inconsistent") << row(kod, rk, nm, 80, 80, 50, 40) << kInconsistent;
    QTest::newRow("50/65/40/30 inconsistent") << row(kod, rk, nm, 50, 65, 40, 30) << kInconsistent;
    QTest::newRow("80/65/50/50 inconsistent") << row(kod, rk, nm, 80, 65, 50, 50) << kInconsistent;
    QTest::newRow("101/65/50/40 above 100") << row(kod, rk, nm, 101, 65, 50, 40) << kAbove100;
    QTest::newRow("80/65/50/120 above 100") << row(kod, rk, nm, 80, 65, 50, 120) << kAbove100;
    // Two rules are broken here: 101 is above 100, and 50 is not above 101. One message is
    // expected, so the limit of 100 is tested before the order.
    QTest::newRow("50/101/40/30: above 100 comes first")
        << row(kod, rk, nm, 50, 101, 40, 30) << kAbove100;
    QTest::newRow("100/65/50/40 stored") << row(kod, rk, nm, 100, 65, 50, 40) << QString();
    QTest::newRow("80/65/50/blank stored") << row(kod, rk, nm, 80, 65, 50, n) << QString();
    QTest::newRow("80/65/blank/blank inconsistent")
        << row(kod, rk, nm, 80, 65, n, n) << kInconsistent;
    QTest::newRow("blank/65/50/40 inconsistent")
        << row(kod, rk, nm, n, 65, 50, 40) << kInconsistent;
    // Bounds typed as text are accepted when they read as whole numbers, and an empty text counts
    // as a blank bound.
    QTest::newRow("bounds as typed text")
        << row(kod, rk, nm, QStringLiteral("80"), QStringLiteral("65"), QStringLiteral("50"),
               QStringLiteral(""))
        << QString();
    // The second character is the letter O, so the text looks like 80 but is no number.
    QTest::newRow("a bound that is no number")
        << row(kod, rk, nm, QStringLiteral("8O"), 65, 50, 40) << kNotWholeNumber;
    QTest::newRow("a negative bound") << row(kod, rk, nm, 80, 65, 50, -5) << kNotWholeNumber;
    QTest::newRow("no code") << row(n, rk, nm, 80, 65, 50, 40) << kNoCode;
    QTest::newRow("code of blanks") << row(QStringLiteral("  "), rk, nm, 80, 65, 50, 40) << kNoCode;
    // The bounds 80/80 are out of order as well. With three faults in one row, the missing code
    // alone is reported.
    QTest::newRow("no code and no short name: code first")
        << row(n, n, n, 80, 80, 50, 40) << kNoCode;
    QTest::newRow("no short name") << row(kod, n, nm, 80, 65, 50, 40) << kNoShortName;
    QTest::newRow("short name of blanks")
        << row(kod, QStringLiteral(" "), nm, 80, 65, 50, 40) << kNoShortName;
    QTest::newRow("no name") << row(kod, rk, n, 80, 65, 50, 40)
                             << QStringLiteral("Sila masukkan mata pelajaran");
    QTest::newRow("code 1") << row(QStringLiteral("1"), rk, nm, 80, 65, 50, 40) << kCodeSize;
    QTest::newRow("code 123") << row(QStringLiteral("123"), rk, nm, 80, 65, 50, 40) << kCodeSize;
    // The length of the code is tested before the bounds, so 101 goes unreported.
    QTest::newRow("code 1 and 101: size first")
        << row(QStringLiteral("1"), rk, nm, 101, 65, 50, 40) << kCodeSize;
    QTest::newRow("code of letters")
        << row(QStringLiteral("A1"), rk, nm, 80, 65, 50, 40)
        << QStringLiteral("Kod mata pelajaran mesti terdiri daripada dua digit 0 hingga 9.");
    QVariantList notCounted = row(kod, rk, nm, 80, 65, 50, 40);
    notCounted[3] = QStringLiteral("TIDAK");
    QTest::newRow("AmbilKira TIDAK") << notCounted << QString();
    notCounted[3] = QVariant();
    QTest::newRow("AmbilKira empty") << notCounted << QString();
}

// One body serves both outcomes: an empty message means the row must be stored, any other text
// means it must be refused with exactly that message. The result of post() is kept and not
// verified at once, as its expected value depends on the row.
void TestResults::storeChecks()
{
    QFETCH(QVariantList, row);
    QFETCH(QString, message);
    QVERIFY(setUpSchool(6));
    SubjectTable table(m_db->data(), m_messenger);
    QVERIFY(table.open());
    const int before = table.rowCount();
    QVERIFY(table.insert());
    const QStringList fields = SubjectTable::columns();
    for (int i = 0; i < fields.size(); ++i)
        if (!row.at(i).isNull())
            QVERIFY(table.setValue(fields.at(i), row.at(i)));
    const bool stored = table.post();
    // A row without a code is looked up by empty text, because "Kod = null" matches nothing in SQL
    // whatever the table holds.
    const SqlResult r = SqlStatement::select(
        m_db->data(), QStringLiteral("select * from matapelajaran$ where Kod = ?"),
        {row.at(0).isNull() ? QVariant(QStringLiteral("")) : row.at(0)});
    QVERIFY(r.ok);
    if (message.isEmpty()) {
        QVERIFY2(stored, qPrintable(m_messenger.describe()));
        QVERIFY2(m_messenger.entries().isEmpty(), qPrintable(m_messenger.describe()));
        QCOMPARE(table.state(), State::Browse);
        QCOMPARE(table.rowCount(), before + 1);
        QCOMPARE(r.rows.rowCount(), 1);
        // The bounds are stored as numbers, a blank as null.
        for (int i = 1; i <= 4; ++i) {
            // The bounds sit at 4 to 7 of the row, after the four text fields, hence 3 + i for i
            // from 1 to 4.
            const QVariant typed = row.at(3 + i);
            const QVariant got = r.rows.value(0, SubjectTable::lowerBound(i));
            if (typed.isNull() || typed.toString().isEmpty()) {
                QVERIFY(got.isNull());
            } else {
                QCOMPARE(got.toInt(), typed.toInt());
                // toInt() would also accept the text "80". Here the database itself compares the
                // column with a number, which checks the stored value and not its conversion in
                // Qt.
                QCOMPARE(
                    SqlStatement::select(
                        m_db->data(),
                        QStringLiteral("select count(*) from matapelajaran$ where Kod = ? and ") +
                            SubjectTable::lowerBound(i) + QStringLiteral(" = ?"),
                        {row.at(0), typed.toInt()})
                        .rows.value(0, 0)
                        .toInt(),
                    1);
            }
        }
    } else {
        QVERIFY(!stored);
        QCOMPARE(m_messenger.entries(), QList<Entry>{RecordingMessenger::error(message)});
        // The row stays in editing with everything typed; nothing is written.
        QCOMPARE(table.state(), State::Insert);
        for (int i = 0; i < fields.size(); ++i)
            QCOMPARE(show(table.value(fields.at(i))), show(row.at(i)));
        QCOMPARE(r.rows.rowCount(), 0);
        // The search by code could miss a row written under some other code; the total count would
        // show it.
        QCOMPARE(SqlStatement::select(m_db->data(),
                                      QStringLiteral("select count(*) from matapelajaran$"))
                     .rows.value(0, 0)
                     .toInt(),
                 before);
    }
}

// Blanks and case must survive the store: "TMK " keeps its trailing blank, " TEKNOLOGI" its
// leading one, and "ya" is not turned into capitals. The checks that refuse blank fields must
// therefore not alter the values they look at.
void TestResults::storedAsTyped()
{
    QVERIFY(setUpSchool(6));
    SubjectTable table(m_db->data(), m_messenger);
    QVERIFY(table.open());
    QVERIFY(table.insert());
    table.setValue(SubjectTable::kod(), QStringLiteral("16"));
    table.setValue(SubjectTable::ringkas(), QStringLiteral("TMK "));
    table.setValue(SubjectTable::mataPelajaran(), QStringLiteral(" TEKNOLOGI"));
    table.setValue(SubjectTable::ambilKira(), QStringLiteral("ya"));
    // Gives 80, 60, 40 and 20, a falling order that passes the bound checks.
    for (int i = 1; i <= 4; ++i)
        table.setValue(SubjectTable::lowerBound(i), 100 - 20 * i);
    QVERIFY2(table.post(), qPrintable(m_messenger.describe()));
    const SqlResult r = SqlStatement::select(
        m_db->data(),
        QStringLiteral(
            "select Ringkas, MataPelajaran, AmbilKira from matapelajaran$ where Kod = '16'"));
    QCOMPARE(r.rows.value(0, 0).toString(), QStringLiteral("TMK "));
    QCOMPARE(r.rows.value(0, 1).toString(), QStringLiteral(" TEKNOLOGI"));
    QCOMPARE(r.rows.value(0, 2).toString(), QStringLiteral("ya"));
    // Rows come in the order of Kod.
    QStringList codes;
    for (int row = 0; row < table.rowCount(); ++row)
        codes << table.storedValue(row, SubjectTable::kod()).toString();
    QStringList sorted = codes;
    sorted.sort();
    QCOMPARE(codes, sorted);
    // The fifteen subjects of the sample school and the new "16".
    QCOMPARE(codes.size(), 16);
}

void TestResults::editRefusedKeepsStoredRow()
{
    QVERIFY(setUpSchool(6));
    SubjectTable table(m_db->data(), m_messenger);
    QVERIFY(table.open());
    QVERIFY(table.first());
    QCOMPARE(table.text(SubjectTable::kod()), QStringLiteral("01"));
    // Setting a value is enough to bring the table from browsing into editing, so no separate call
    // is made before it.
    QVERIFY(table.setValue(SubjectTable::lowerBound(1), 101));
    QVERIFY(!table.next()); // moving away stores first, and stays put when refused
    QCOMPARE(m_messenger.entries(), QList<Entry>{RecordingMessenger::error(kAbove100)});
    QCOMPARE(table.state(), State::Edit);
    QCOMPARE(table.currentRow(), 0);
    QCOMPARE(
        SqlStatement::select(
            m_db->data(), QStringLiteral("select LowerBound1 from matapelajaran$ where Kod = '01'"))
            .rows.value(0, 0)
            .toInt(),
        80);
    // Correcting the one field is enough to go on: next() now stores 90, which lies above the
    // second bound of 65, and then moves.
    QVERIFY(table.setValue(SubjectTable::lowerBound(1), 90));
    QVERIFY(table.next());
    QCOMPARE(
        SqlStatement::select(
            m_db->data(), QStringLiteral("select LowerBound1 from matapelajaran$ where Kod = '01'"))
            .rows.value(0, 0)
            .toInt(),
        90);
}

// The values pass the checks on fields and bounds, so the refusal comes from the write itself,
// with the message for a refused write. The new row must stay in editing with its values, and the
// stored subject 05 must remain as it was.
void TestResults::duplicateCode()
{
    QVERIFY(setUpSchool(6));
    SubjectTable table(m_db->data(), m_messenger);
    QVERIFY(table.open());
    const int before = table.rowCount();
    QVERIFY(table.insert());
    const QVariantList values{QStringLiteral("05"),
                              QStringLiteral("MT2"),
                              QStringLiteral("MATEMATIK DUA"),
                              QStringLiteral("YA"),
                              80,
                              65,
                              50,
                              40};
    for (int i = 0; i < values.size(); ++i)
        table.setValue(SubjectTable::columns().at(i), values.at(i));
    QVERIFY(!table.post());
    QCOMPARE(m_messenger.entries(), QList<Entry>{RecordingMessenger::error(kSubjectWriteRefused)});
    QCOMPARE(table.state(), State::Insert);
    QCOMPARE(table.text(SubjectTable::ringkas()), QStringLiteral("MT2"));
    const SqlResult r = SqlStatement::select(
        m_db->data(), QStringLiteral("select Ringkas from matapelajaran$ where Kod = '05'"));
    QCOMPARE(r.rows.rowCount(), 1);
    QCOMPARE(r.rows.value(0, 0).toString(), QStringLiteral("MAT"));
    QCOMPARE(
        SqlStatement::select(m_db->data(), QStringLiteral("select count(*) from matapelajaran$"))
            .rows.value(0, 0)
            .toInt(),
        before);
    // Another code then goes in.
    m_messenger.clear();
    // Only the code is changed. The other seven values are still in the row from the refused
    // attempt, so post() can succeed without retyping them.
    table.setValue(SubjectTable::kod(), QStringLiteral("16"));
    QVERIFY2(table.post(), qPrintable(m_messenger.describe()));
    QCOMPARE(table.rowCount(), before + 1);
}

// Follows a blank from the subject table into the grading. With 01 at 80/65/50/blank a mark of 10
// is a D, while 02 keeps its fourth bound of 35 and gives an E for the same mark.
void TestResults::blankFourthBoundGradesD()
{
    QVERIFY(setUpSchool(6));
    SubjectTable table(m_db->data(), m_messenger);
    QVERIFY(table.open());
    QVERIFY(table.first());
    QVERIFY(table.setValue(SubjectTable::lowerBound(4), QVariant()));
    QVERIFY2(table.post(), qPrintable(m_messenger.describe()));
    const GradingScheme s = scheme();
    QCOMPARE(shownGrade(markToGrade(s, QStringLiteral("01"), QStringLiteral("10"))),
             QStringLiteral("D"));
    QCOMPARE(shownGrade(markToGrade(s, QStringLiteral("02"), QStringLiteral("10"))),
             QStringLiteral("E"));
}

void TestResults::schemeReadsTheTable()
{
    QVERIFY(setUpSchool(6));
    const GradingScheme s = scheme();
    QCOMPARE(s.size(), 15);
    const SubjectBounds* b = s.find(QStringLiteral("02"));
    QVERIFY(b);
    QCOMPARE(b->lower[0], std::optional<int>(75));
    QCOMPARE(b->lower[3], std::optional<int>(35));
    // find() returns a null pointer for a code that is not in the table, so callers have to test
    // it before reading bounds.
    QVERIFY(!s.find(QStringLiteral("16")));
}

// ---- the re-grading
// ------------------------------------------------------------------------------

void TestResults::regradeAfterRaisingOneBound()
{
    QVERIFY(setUpSchool(120));
    createTest({QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")});
    insertRows(standardRows(120));
    const QStringList before = snapshot();
    QCOMPARE(before.size(), 120);

    // LowerBound1 of 01 goes from 80 to 85, through the subject table.
    {
        // The change goes through SubjectTable in a block of its own, so the table object is gone
        // before the re-grading starts. 85 is still above the second bound of 65 and is accepted.
        SubjectTable table(m_db->data(), m_messenger);
        QVERIFY(table.open());
        QVERIFY(table.first());
        QVERIFY(table.setValue(SubjectTable::lowerBound(1), 85));
        QVERIFY2(table.post(), qPrintable(m_messenger.describe()));
    }
    QVERIFY(m_messenger.entries().isEmpty());
    // Grades are stored values: the change of bounds alone changes none.
    QCOMPARE(snapshot(), before);

    // Filled in by hand here because the gate is not run; processMarks() takes the test from the
    // context.
    m_context.currentTest = kTest;
    m_context.examLevel = ExamLevel::SchoolTest;
    // Subject 02 is chosen although its bounds did not change: re-grading must give it the same
    // grades again. Subject 03 is not chosen and must be left alone.
    m_pickers.nextList(QStringLiteral("subjectsOfTest"),
                       QStringList{QStringLiteral("01"), QStringLiteral("02")});
    AppServices s = services();
    ResultsActions actions(s, m_pickers, m_dialogs);
    QVERIFY(actions.processMarks());
    QCOMPARE(m_pickers.calls, QStringList{QStringLiteral("subjectsOfTest")});
    QCOMPARE(m_messenger.entries(), QList<Entry>{RecordingMessenger::information(
                                        QStringLiteral("Tamat memproses 120 rekod."))});

    const QStringList after = snapshot();
    QCOMPARE(after.size(), 120);
    int changed = 0;
    for (int i = 0; i < 120; ++i) {
        const QStringList was = before.at(i).split(QLatin1Char('|'));
        const QStringList now = after.at(i).split(QLatin1Char('|'));
        // Marks from 80 to 84 were an A under the old bound of 80 and become a B under 85. All
        // other cells, including those of absent pupils, are expected to be the same as before.
        const bool affected =
            was.at(1) != QLatin1String("T") && was.at(1).toInt() >= 80 && was.at(1).toInt() < 85;
        QStringList expected = was;
        if (affected) {
            QCOMPARE(was.at(2), QStringLiteral("A"));
            expected[2] = QStringLiteral("B");
            ++changed;
        }
        QVERIFY2(now == expected, qPrintable(before.at(i) + QStringLiteral(" -> ") + after.at(i)));
    }
    // Guards against an empty proof: without rows in that range the loop would pass with no grade
    // changed. Row 5, with its mark of 84, is one of them.
    QVERIFY2(changed >= 3, qPrintable(QString::number(changed))); // the marks 80 to 84 occur
    QCOMPARE(m_progress.created, 1);
    QVERIFY(!Progress::running());
    QCOMPARE(m_cursor.depth(), 0);
    QVERIFY(!m_db->data().inTransaction());
}

void TestResults::regradeWritesInBlocks_data()
{
    QTest::addColumn<int>("rowsPerStatement");
    // 0 is no block size; the test then leaves the regrader's own setting in place.
    QTest::newRow("the engine's block") << 0;
    QTest::newRow("one row per statement") << 1;
    QTest::newRow("blocks of 7, the last one short") << 7;
    QTest::newRow("blocks of 45, the last one short") << 45;
    QTest::newRow("blocks of 90") << 90;
}

// The grades written must be the same whatever number of rows goes into one statement. With blocks
// of 7, 90 rows would make twelve full blocks and a rest of 6, so the last statement differs in
// size from the others.
void TestResults::regradeWritesInBlocks()
{
    QFETCH(int, rowsPerStatement);
    QVERIFY(setUpSchool(90));
    createTest({QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")});
    QList<TestRow> rows = standardRows(90);
    for (int i = 0; i < rows.size(); ++i) {
        // Null and "Q" alternate as old grades, neither of which the rule gives for the marks in
        // these rows.
        rows[i].grades[0] =
            i % 2 ? QVariant() : QVariant(QStringLiteral("Q")); // stale: every row is written
        rows[i].grades[2] = QVariant(QStringLiteral("Q"));
    }
    insertRows(rows);
    MarkRegrader regrader(m_db->data(), m_messenger, m_cursor, m_progress);
    if (rowsPerStatement > 0)
        regrader.setRowsPerStatement(rowsPerStatement);
    // The codes are passed out of order, 03 before 01, so each new grade has to find its own
    // column whatever the order of the choice.
    QCOMPARE(regrader.run(kTest, {QStringLiteral("03"), QStringLiteral("01")}),
             MarkRegrader::Outcome::Done);
    QCOMPARE(regrader.rowCount(), 90);
    QCOMPARE(m_messenger.entries(), QList<Entry>{RecordingMessenger::information(
                                        QStringLiteral("Tamat memproses 90 rekod."))});
    const GradingScheme now = scheme();
    const QStringList after = snapshot();
    QCOMPARE(after.size(), 90);
    for (int i = 0; i < 90; ++i) {
        const QStringList cells = after.at(i).split(QLatin1Char('|'));
        // The expected grade comes from the marks kept in memory and the rule itself, not from
        // what the regrader read.
        QCOMPARE(cells.at(2),
                 shownGrade(markToGrade(now, QStringLiteral("01"), rows.at(i).marks[0])));
        QCOMPARE(cells.at(4), show(rows.at(i).grades[1])); // 02 was not chosen
        QCOMPARE(cells.at(6),
                 shownGrade(markToGrade(now, QStringLiteral("03"), rows.at(i).marks[2])));
    }
}

// Puts the special cases into one run: null, empty, absent and unreadable marks, and a subject
// whose bounds are gone. The run must still end as Done and count all three rows.
void TestResults::regradeEmptyMarksAndMissingSubject()
{
    QVERIFY(setUpSchool(6));
    createTest({QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")});
    // Subject 03 is deleted after the test was built.
    QVERIFY(SqlStatement::exec(m_db->data(),
                               QStringLiteral("delete from matapelajaran$ where Kod = '03'"))
                .ok);
    const QVariant n;
    // Short for a text value, so that the rows below stay readable; n is a null.
    auto s = [](const char* t) { return QVariant(QString::fromLatin1(t)); };
    // marks 01, 02, 03 and their stored grades (deliberately stale)
    const QList<TestRow> rows = {
        {{n, s(""), s("70")},
         {n, n, s("\"")}}, // null and empty marks: empty grades; 03 keeps its grade
        {{s("T"), s("ab"), s("T")},
         {n, s("\\"), n}}, // T grades T even for 03; a mark that is no number keeps its grade
        {{s("85"), s("59"), n}, {s("E"), s("E"), s("Q")}},
    };
    insertRows(rows);
    MarkRegrader regrader(m_db->data(), m_messenger, m_cursor, m_progress);
    QCOMPARE(
        regrader.run(kTest, {QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")}),
        MarkRegrader::Outcome::Done);
    QCOMPARE(m_messenger.entries(), QList<Entry>{RecordingMessenger::information(
                                        QStringLiteral("Tamat memproses 3 rekod."))});
    // The IDs come from the sample school and are cut off, leaving marks and grades at known
    // values. In the last row 59 in subject 02 falls between 45 and 60 and gives a C. A null mark
    // ends with an empty grade in the table, although markToGrade() itself returns null for it.
    QStringList got = snapshot();
    for (QString& row : got)
        row = row.section(QLatin1Char('|'), 1); // without the ID
    // The grades kept are written back as they were, whatever characters they hold.
    QCOMPARE(got, (QStringList{QStringLiteral("<null>||||70|\""), QStringLiteral("T|T|ab|\\|T|T"),
                               QStringLiteral("85|A|59|C|<null>|")}));
}

// The regrader owns the progress object and releases it before run() returns, so the test cannot
// look at it afterwards. The local classes copy the recorded values out at the moment of release.
void TestResults::progressFollowsRoundingRule()
{
    // Keeps what each progress window was shown after the caller has released it.
    struct Shown
    {
        std::vector<int> percents;
        std::vector<QString> statuses;
        int steps = 0;
        // Counts the progress objects that exist; 0 after the run means that the regrader has let
        // go of the one it created.
        int alive = 0;
    };
    class KeptProgress : public RecordingProgress
    {
    public:
        explicit KeptProgress(Shown& shown) : m_shown(shown) { ++m_shown.alive; }
        ~KeptProgress() override
        {
            // The body of a derived destructor runs before the base is destroyed, so the recorded
            // lists of RecordingProgress can still be read here.
            m_shown.percents = percents;
            m_shown.statuses = statuses;
            m_shown.steps = steps;
            --m_shown.alive;
        }

    private:
        Shown& m_shown;
    };
    class KeepingFactory : public ProgressFactory
    {
    public:
        std::unique_ptr<Progress> create() override
        {
            return std::make_unique<KeptProgress>(shown);
        }
        // Held by the factory, which is declared before the regrader and outlives the progress
        // objects that refer to it.
        Shown shown;
    };

    QVERIFY(setUpSchool(30));
    createTest({QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")});
    insertRows(standardRows(30));
    KeepingFactory factory;
    MarkRegrader regrader(m_db->data(), m_messenger, m_cursor, factory);
    // Blocks of 4 show that progress follows the rows and not the statements: 30 percentages and
    // 30 steps are still expected.
    regrader.setRowsPerStatement(4);
    QCOMPARE(regrader.run(kTest, {QStringLiteral("02")}), MarkRegrader::Outcome::Done);
    QCOMPARE(factory.shown.alive, 0);
    QCOMPARE(factory.shown.statuses, std::vector<QString>{QString()});
    // After each row: rows done x 100 / rows, to the nearest whole number.
    const std::vector<int>& p = factory.shown.percents;
    QCOMPARE(int(p.size()), 30);
    // Of 30 rows, one done is 3.33 and shows 3, two are 6.67 and show 7, five are 16.67 and show
    // 17. Cutting off the fraction would give 6 and 16.
    QCOMPARE((std::vector<int>(p.begin(), p.begin() + 6)),
             (std::vector<int>{3, 7, 10, 13, 17, 20}));
    QCOMPARE(p.at(14), 50);
    // Index 28 is the state after 29 rows: 96.67, shown as 97.
    QCOMPARE(p.at(28), 97);
    QCOMPARE(p.back(), 100);
    // A step per row graded: the window can repaint while the loop holds the transaction.
    QCOMPARE(factory.shown.steps, 30);
    QCOMPARE(m_messenger.entries(), QList<Entry>{RecordingMessenger::information(
                                        QStringLiteral("Tamat memproses 30 rekod."))});
}

void TestResults::failureInsideLoopChangesNothing_data()
{
    QTest::addColumn<int>("rowsPerStatement");
    QTest::newRow("the engine's block") << 0;
    QTest::newRow("blocks of 16") << 16;
}

// Makes the database refuse one row in the middle of the run and checks that the rows already
// written go back as well. The same regrader is then used again, which shows that neither it nor
// the connection is left in a broken state.
void TestResults::failureInsideLoopChangesNothing()
{
    QFETCH(int, rowsPerStatement);
    QVERIFY(setUpSchool(120));
    createTest({QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")});
    insertRows(standardRows(120));
    setBounds(QStringLiteral("01"), {90, 75, 60, 50}); // every re-graded row would change
    const QStringList before = snapshot();
    const QString table = *SqlNames::testTable(m_db->data().dialect(), kTest);
    // The update of the row with the 60th ID fails; the rows before it were written already.
    const int failingId = before.at(59).section(QLatin1Char('|'), 0, 0).toInt();
    // Its grade is stale, so that it is written.
    QVERIFY(SqlStatement::exec(m_db->data(),
                               QStringLiteral("update ") + table +
                                   QStringLiteral(" set g03 = 'Q' where ID = ?"),
                               {failingId})
                .ok);
    // This is the state to return to. The earlier snapshot does not have the "Q" that was just put
    // in.
    const QStringList stale = snapshot();
    QStringList setup;
    // The trigger is created after the stale grade has been set, since it would refuse that update
    // too. PostgreSQL needs a separate trigger function that raises the error; SQLite raises it
    // inside the trigger body.
    if (TestDatabase::isPostgres()) {
        setup << QStringLiteral("create function gagal_baris() returns trigger language plpgsql as "
                                "$$ begin if new.id = %1 then "
                                "raise exception 'gagal'; end if; return new; end $$")
                     .arg(failingId)
              << QStringLiteral("create trigger gagal_baris before update on ") + table +
                     QStringLiteral(" for each row execute function gagal_baris()");
    } else {
        setup << QStringLiteral("create trigger gagal_baris before update on ") + table +
                     QStringLiteral(" when new.ID = %1 begin select raise(abort, 'gagal'); end")
                         .arg(failingId);
    }
    for (const QString& sql : setup) {
        const SqlResult r = SqlStatement::exec(m_db->data(), sql);
        QVERIFY2(r.ok, qPrintable(r.error));
    }
    MarkRegrader regrader(m_db->data(), m_messenger, m_cursor, m_progress);
    if (rowsPerStatement > 0)
        regrader.setRowsPerStatement(rowsPerStatement);
    QCOMPARE(regrader.run(kTest, {QStringLiteral("01"), QStringLiteral("03")}),
             MarkRegrader::Outcome::WriteFailed);
    QCOMPARE(m_messenger.entries(),
             QList<Entry>{RecordingMessenger::error(
                 QStringLiteral("Gagal menulis gred ke fail ujian.\rTiada gred yang diubah."))});
    QCOMPARE(snapshot(), stale);
    QCOMPARE(m_progress.created, 1);
    QVERIFY(!Progress::running()); // the progress window is released
    QCOMPARE(m_cursor.depth(), 0); // and the normal cursor back
    QVERIFY(!m_db->data().inTransaction());
    // The connection is usable: a second run without the failing row goes through.
    QVERIFY(SqlStatement::exec(
                m_db->data(),
                QStringLiteral("drop trigger gagal_baris") +
                    (TestDatabase::isPostgres() ? QStringLiteral(" on ") + table : QString()))
                .ok);
    // The messenger collects entries until it is cleared, and the error of the first run would
    // stay in it.
    m_messenger.clear();
    QCOMPARE(regrader.run(kTest, {QStringLiteral("01")}), MarkRegrader::Outcome::Done);
    QVERIFY(snapshot() != stale);
}

// The writes all succeed here and the commit is what fails. The regrader must report that as a
// separate outcome, and show its closing message no earlier than after a successful commit.
void TestResults::failedCommitChangesNothing()
{
    QVERIFY(setUpSchool(40));
    createTest({QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")});
    insertRows(standardRows(40));
    // The raised bounds make sure that grades change. Without an update the trigger below would
    // not fire and the commit would go through.
    setBounds(QStringLiteral("02"), {95, 85, 75, 65});
    const QStringList before = snapshot();
    const QString table = *SqlNames::testTable(m_db->data().dialect(), kTest);
    // A check that is deferred to the commit refuses it.
    QStringList setup;
    // A constraint trigger that is initially deferred runs at commit, so the exception comes after
    // the updates have been accepted.
    if (TestDatabase::isPostgres()) {
        setup << QStringLiteral("create function gagal_simpan() returns trigger language plpgsql "
                                "as $$ begin raise exception 'gagal'; end $$")
              << QStringLiteral("create constraint trigger gagal_simpan after update on ") + table +
                     QStringLiteral(" deferrable initially deferred for each row execute function "
                                    "gagal_simpan()");
    } else {
        setup << QStringLiteral("pragma foreign_keys = on")
              << QStringLiteral("create table gagal (x integer references kelas$(ID) deferrable "
                                "initially deferred)")
              << QStringLiteral("create trigger gagal_simpan after update on ") + table +
                     QStringLiteral(" begin insert into gagal values (-1); end");
    }
    for (const QString& sql : setup) {
        const SqlResult r = SqlStatement::exec(m_db->data(), sql);
        QVERIFY2(r.ok, qPrintable(r.error));
    }
    MarkRegrader regrader(m_db->data(), m_messenger, m_cursor, m_progress);
    QCOMPARE(regrader.run(kTest, {QStringLiteral("02")}), MarkRegrader::Outcome::CommitFailed);
    // The failure alone: no "Tamat memproses 40 rekod." after it.
    QCOMPARE(m_messenger.entries(),
             QList<Entry>{RecordingMessenger::error(QStringLiteral("Transaksi gagal"))});
    QCOMPARE(snapshot(), before);
    QVERIFY(!Progress::running());
    QCOMPARE(m_cursor.depth(), 0);
    QVERIFY(!m_db->data().inTransaction());
    // The rows inserted by the trigger belong to the same transaction and must have gone back with
    // the grades.
    if (!TestDatabase::isPostgres())
        QCOMPARE(SqlStatement::select(m_db->data(), QStringLiteral("select count(*) from gagal"))
                     .rows.value(0, 0)
                     .toInt(),
                 0);
}

void TestResults::transactionThatCannotStart()
{
    QVERIFY(setUpSchool(10));
    createTest({QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")});
    insertRows(standardRows(10));
    setBounds(QStringLiteral("01"), {90, 75, 60, 50});
    const QStringList before = snapshot();
    // Another transaction holds the connection: a second cannot start on it.
    ScopedTransaction other(m_db->data());
    QVERIFY(other.begin());
    MarkRegrader regrader(m_db->data(), m_messenger, m_cursor, m_progress);
    // Refused before any work: no progress window is created and the cursor is not left changed.
    // The message ends with a full stop, unlike the one for a failed commit, so the two texts are
    // not interchangeable.
    QCOMPARE(regrader.run(kTest, {QStringLiteral("01")}), MarkRegrader::Outcome::NotStarted);
    // Ends the outer transaction before the table is read again, so that the snapshot shows the
    // stored state.
    other.rollback();
    QCOMPARE(m_messenger.entries(),
             QList<Entry>{RecordingMessenger::error(QStringLiteral("Transaksi gagal."))});
    QCOMPARE(m_progress.created, 0);
    QCOMPARE(m_cursor.depth(), 0);
    QCOMPARE(snapshot(), before);
}

// A cancelled picker answers with no list, and OK without a tick answers with an empty one. Both
// must end the action quietly.
void TestResults::pickerCancelledOrNothingTicked_data()
{
    QTest::addColumn<bool>("cancelled");
    QTest::newRow("Batal") << true;
    QTest::newRow("OK with nothing ticked") << false;
}

void TestResults::pickerCancelledOrNothingTicked()
{
    QFETCH(bool, cancelled);
    QVERIFY(setUpSchool(10));
    createTest({QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")});
    insertRows(standardRows(10));
    // Makes an unwanted run visible: under the new bounds the mark 74 of row 2 would fall from B
    // to C, so an equal snapshot proves that nothing was re-graded.
    setBounds(QStringLiteral("01"), {90, 75, 60, 50});
    const QStringList before = snapshot();
    m_context.currentTest = kTest;
    m_context.examLevel = ExamLevel::SchoolTest;
    m_pickers.nextList(QStringLiteral("subjectsOfTest"),
                       cancelled ? std::nullopt : std::optional<QStringList>(QStringList{}));
    AppServices s = services();
    ResultsActions actions(s, m_pickers, m_dialogs);
    QVERIFY(!actions.processMarks());
    QCOMPARE(m_pickers.calls, QStringList{QStringLiteral("subjectsOfTest")});
    QVERIFY2(m_messenger.entries().isEmpty(), qPrintable(m_messenger.describe()));
    QCOMPARE(m_progress.created, 0);
    QCOMPARE(snapshot(), before);
}

// The gate asks for the test first and refuses once a real exam has been picked. The picker for
// subjects must not come up, which the list of calls confirms. No test table is created, since the
// refusal comes before any marks are needed.
void TestResults::gateRefusesRealExam()
{
    QVERIFY(setUpSchool(6));
    m_context.accessLevel = AccessLevel::GuruKelas;
    m_pickers.nextTest({QStringLiteral("UPSR2026"), QStringLiteral("UPSR SEBENAR 2026"), 2});
    ActionGate gate(m_db->data(), m_context, m_messenger, m_pickers);
    QCOMPARE(gate.run(*ActionTable::find(QStringLiteral("acProcessMarks"))),
             ActionGate::Outcome::Refused);
    QCOMPARE(m_messenger.entries(),
             QList<Entry>{RecordingMessenger::error(
                 QStringLiteral("Tidak perlu memproses gred bagi\rpeperiksaan sebenar UPSR2026"))});
    QCOMPARE(m_pickers.calls, QStringList{QStringLiteral("test")});
}

// Runs the two steps as the program joins them. The context's test is not set by hand here: the
// gate has to put the picked test into m_context, where processMarks() finds it through
// services().
void TestResults::gateThenRegrade()
{
    QVERIFY(setUpSchool(12));
    createTest({QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")});
    insertRows(standardRows(12));
    m_context.accessLevel = AccessLevel::GuruKelas;
    m_context.userClass = QStringLiteral("4A"); // a class teacher: still every row is re-graded
    m_pickers.nextTest({kTest, QStringLiteral("UJIAN PERTAMA"), 1});
    m_pickers.nextList(QStringLiteral("subjectsOfTest"), QStringList{QStringLiteral("03")});
    // Written by setBounds() past the table's checks, which would refuse four blanks. Since a
    // blank lies below every number, the result is easy to tell from the old grades.
    setBounds(QStringLiteral("03"),
              {QVariant(), QVariant(), QVariant(), QVariant()}); // every number now earns A
    ActionGate gate(m_db->data(), m_context, m_messenger, m_pickers);
    QCOMPARE(gate.run(*ActionTable::find(QStringLiteral("acProcessMarks"))),
             ActionGate::Outcome::Pass);
    AppServices s = services();
    ResultsActions actions(s, m_pickers, m_dialogs);
    QVERIFY(actions.processMarks());
    QCOMPARE(m_pickers.calls,
             (QStringList{QStringLiteral("test"), QStringLiteral("subjectsOfTest")}));
    QCOMPARE(m_messenger.entries(), QList<Entry>{RecordingMessenger::information(
                                        QStringLiteral("Tamat memproses 12 rekod."))});
    for (const QString& row : snapshot()) {
        const QStringList cells = row.split(QLatin1Char('|'));
        // Cell 5 is the mark and cell 6 the grade of subject 03. Absent pupils keep their T, as
        // absence is decided without bounds.
        QCOMPARE(cells.at(6),
                 cells.at(5) == QLatin1String("T") ? QStringLiteral("T") : QStringLiteral("A"));
    }
}

// ---- the subject action
// ----------------------------------------------------------------------------

void TestResults::modifySubjectsReminder_data()
{
    QTest::addColumn<bool>("keyTyped");
    QTest::newRow("opened and closed") << false;
    QTest::newRow("a key typed") << true;
}

// The reminder depends on what the dialog reports about typing, not on a change in the data: the
// script alters no value in either row, yet the reminder is expected when a key was typed.
void TestResults::modifySubjectsReminder()
{
    QFETCH(bool, keyTyped);
    QVERIFY(setUpSchool(6));
    // Starts at -1 so that a script that was not run cannot be mistaken for an empty table.
    int rowsSeen = -1;
    m_dialogs.nextSubjects([&](SubjectTable& table) { rowsSeen = table.rowCount(); }, keyTyped);
    AppServices s = services();
    ResultsActions actions(s, m_pickers, m_dialogs);
    QVERIFY(actions.modifySubjects());
    QCOMPARE(m_dialogs.calls, QStringList{QStringLiteral("subjects")});
    QCOMPARE(rowsSeen, 15);
    const QList<Entry> expected = keyTyped
                                      ? QList<Entry>{RecordingMessenger::information(QStringLiteral(
                                            "Pindaan dikesan. Jika setting had-had gred\rtelah "
                                            "diubah anda mesti memproses semula gred mata\r"
                                            "pelajaran murid supaya gred baru diperolehi."))}
                                      : QList<Entry>{};
    QCOMPARE(m_messenger.entries(), expected);
    QCOMPARE(m_cursor.depth(), 0);
}

// The scripted dialog leaves a bad value in the last row and closes while still editing. Closing
// must try to store it through the same checks as post(), so the refusal is shown first and the
// reminder after it.
void TestResults::modifySubjectsStoresThroughRules()
{
    QVERIFY(setUpSchool(6));
    m_dialogs.nextSubjects(
        [](SubjectTable& table) {
            table.last();
            table.setValue(SubjectTable::lowerBound(2),
                           81); // above LowerBound1 of 80: refused on closing
        },
        true);
    // The script moves to the last row, which is the highest code because the table is ordered by
    // Kod. The bounds are set before the action opens the table, even though the script was
    // registered earlier, so the script sees 80 as the first bound.
    const QString lastCode =
        SqlStatement::select(m_db->data(), QStringLiteral("select max(Kod) from matapelajaran$"))
            .rows.value(0, 0)
            .toString();
    setBounds(lastCode, {80, 65, 50, 40});
    AppServices s = services();
    ResultsActions actions(s, m_pickers, m_dialogs);
    QVERIFY(actions.modifySubjects());
    QVERIFY(m_dialogs.closedEditing);
    QCOMPARE(m_messenger.entries(),
             (QList<Entry>{RecordingMessenger::error(kInconsistent),
                           RecordingMessenger::information(kChangedReminder)}));
    // The bound is still 65: the refused 81 did not reach the database.
    QCOMPARE(SqlStatement::select(
                 m_db->data(),
                 QStringLiteral("select LowerBound2 from matapelajaran$ where Kod = ?"), {lastCode})
                 .rows.value(0, 0)
                 .toInt(),
             65);
}

QTEST_GUILESS_MAIN(TestResults)
#include "tst_results.moc"
