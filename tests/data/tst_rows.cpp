// The test-table row module on both engines: the rows of a class, the classes in a test, the
// subjects of every row by ID, writing by ID in blocks, and hostile names refused.
#include "core/ScopedTransaction.h"
#include "core/SqlNames.h"
#include "core/SqlStatement.h"
#include "core/Tdata.h"
#include "data/DemoSchool.h"
#include "data/MarkWriter.h"
#include "data/RowPreparation.h"
#include "data/TestRows.h"
#include "support/RecordingMessenger.h"
#include "support/TestDatabase.h"
#include "testfiles/TestFileStore.h"
#include "testfiles/TestTableDdl.h"

#include <QSqlQuery>
#include <QtTest>

using namespace markora;
using markora::test::RecordingMessenger;
using markora::test::TestDatabase;

namespace {

// Qt Test cases that run the row reader and the mark writer against a database built anew for each
// test. Each case lets setUp install the tables, fill a demo school and create one test table,
// lets insertRows give the first pupils a row, then compares what TestRows returns or MarkWriter
// stores with plain selects. snapshot() is the common yardstick: taken before and after a write,
// it shows as text which cells changed. setUp must come before insertRows, because it creates both
// the pupils and the table the rows go into.
const QString kTest = QStringLiteral("UJIAN1");
// Marks an SQL null in the compared texts; without it a null cell and an empty string would look
// the same in a snapshot.
const QString kNull = QStringLiteral("<null>");

// The null test comes first because toString() turns a null variant into an empty string.
QString show(const QVariant& v)
{
    return v.isNull() ? kNull : v.toString();
}

// Gives the same text as the overload for QVariant, so a value held as UTF-8 bytes can be compared
// with the same cell read by a plain select.
QString show(const StoredText& t)
{
    return t.isNull() ? kNull : QString::fromUtf8(t.bytes().data(), t.bytes().size());
}

} // namespace

class TestRowsModule : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void hostileNamesRefused_data();
    void hostileNamesRefused();
    void classesOfTheRows();
    void rowsOfOneClass();
    void subjectsOfEveryRow();
    void readWhileDriverQueryOpen();
    void writesInBlocks_data();
    void writesInBlocks();
    void failedBlockEndsWriting();

private:
    // Returns bool instead of using QVERIFY, which leaves with a plain return and so fits only
    // void functions; the caller wraps the call in QVERIFY.
    bool setUp(int pupils);
    // Inserts a row for each pupil (by murid$ ID order) with marks/grades of 01 and 03.
    bool insertRows(int count);
    // ID, IDMurid, m01, g01, m03, g03 of every row, by ID.
    QStringList snapshot();
    QList<qint64> rowIds();
    // The result of testTable() is dereferenced unchecked, which holds only for a name it accepts,
    // as kTest is. Hostile names must not be passed this way.
    QString table() const { return *SqlNames::testTable(m_db->data().dialect(), kTest); }

    std::unique_ptr<TestDatabase> m_db;
};

// Qt Test calls this before each test function and again for each data row, so a case never sees
// rows left by another.
void TestRowsModule::init()
{
    m_db = std::make_unique<TestDatabase>();
}

// Runs after a failed test as well. Queries, writers and transactions local to the test function
// are already destroyed by then, so they go before the database they use.
void TestRowsModule::cleanup()
{
    m_db.reset();
}

// The order is fixed: installed tables first, then pupils, then the test table. A failure is
// logged here, since the caller sees only false.
bool TestRowsModule::setUp(int pupils)
{
    if (!m_db->createInstalled()) {
        qWarning() << m_db->error();
        return false;
    }
    RecordingMessenger messenger;
    // The test table is created only if the school was filled. It gets columns for subjects 01 and
    // 03 alone, and subjectsOfEveryRow relies on 02 being absent.
    if (!DemoSchool::fill(m_db->data(), {pupils, 7}, messenger, nullptr) ||
        !TestFileStore(m_db->data(), messenger)
             .create(kTest,
                     TestTableDdl::resultColumnDefinitions() +
                         TestTableDdl::subjectColumnDefinitions({"01", "03"}),
                     QStringLiteral("UJIAN PERTAMA"), ExamLevel::SchoolTest)) {
        qWarning() << messenger.describe();
        return false;
    }
    return true;
}

// Needs at least count pupils from setUp; with fewer it returns false before it inserts anything.
bool TestRowsModule::insertRows(int count)
{
    // The order by ID decides which pupils get a row: the count lowest IDs. classesOfTheRows works
    // out its expected classes from the same order.
    const SqlResult ids =
        SqlStatement::select(m_db->data(), QStringLiteral("select ID from murid$ order by ID"));
    if (!ids || ids.rows.rowCount() < count)
        return false;
    // One transaction for the whole loop: an early return leaves it uncommitted, so a failed
    // insert does not leave half of the rows behind.
    ScopedTransaction tx(m_db->data());
    if (!tx.begin())
        return false;
    for (int i = 0; i < count; ++i) {
        // Rows 4, 9, 14 and so on get null for m01 and g01; the others get 40 + i as text, so row
        // 0 holds 40 and row 3 holds 43. The marks differ from row to row, so values read from the
        // wrong row show up.
        const QVariant mark = i % 5 == 4 ? QVariant() : QVariant(QString::number(40 + i));
        const SqlResult r = SqlStatement::exec(
            m_db->data(),
            QStringLiteral("insert into ") + table() +
                QStringLiteral(" (IDMurid, m01, g01, m03, g03) values (?, ?, ?, ?, ?)"),
            {ids.rows.value(i, 0), mark, i % 5 == 4 ? QVariant() : QVariant(QStringLiteral("C")),
             QStringLiteral("T"), QStringLiteral("T")});
        if (!r) {
            qWarning() << r.error;
            return false;
        }
    }
    return tx.commit();
}

// Joins six cells with a bar, giving lines such as 1|5|40|C|T|T. Tests pick cells by position: 0
// is ID, 2 and 3 are m01 and g01, 4 and 5 are m03 and g03. A stored text containing a bar would
// shift these positions, so test values must not have one.
QStringList TestRowsModule::snapshot()
{
    // Without the order by, SQL promises no order, and two snapshots of the same data could differ
    // after an update.
    const SqlResult r = SqlStatement::select(
        m_db->data(), QStringLiteral("select ID, IDMurid, m01, g01, m03, g03 from ") + table() +
                          QStringLiteral(" order by ID"));
    QStringList out;
    for (int i = 0; i < r.rows.rowCount(); ++i) {
        QStringList cells;
        for (int c = 0; c < 6; ++c)
            cells << show(r.rows.value(i, c));
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

// Reads the IDs out of snapshot(), so ids.at(r) always belongs to line r of a snapshot of the same
// rows.
QList<qint64> TestRowsModule::rowIds()
{
    QList<qint64> ids;
    for (const QString& row : snapshot())
        ids << row.section(QLatin1Char('|'), 0, 0).toLongLong();
    return ids;
}

// Each case pairs a bad name with the good code 01, or the good name with a bad code list. The
// test tells the two groups apart by comparing the name with kTest.
void TestRowsModule::hostileNamesRefused_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QStringList>("codes");
    QTest::newRow("quote in the name") << "UJIAN1'; drop table murid$; --" << QStringList{"01"};
    QTest::newRow("double quote") << "UJIAN1\" --" << QStringList{"01"};
    QTest::newRow("schema") << "public.murid$" << QStringList{"01"};
    QTest::newRow("blank") << "UJIAN 1" << QStringList{"01"};
    // The first code is good and the second is not, so checking only the head of the list would
    // let this case through.
    QTest::newRow("code with a statement") << kTest << QStringList{"01", "1; drop table murid$"};
    QTest::newRow("column name as code") << kTest << QStringList{"m01"};
    QTest::newRow("no code") << kTest << QStringList{};
}

// Every entry point must refuse by its return value, an empty optional, a null pointer or false,
// and the stored rows and pupils must stay as they were.
void TestRowsModule::hostileNamesRefused()
{
    QFETCH(QString, name);
    QFETCH(QStringList, codes);
    QVERIFY(setUp(12));
    QVERIFY(insertRows(10));
    const QStringList before = snapshot();
    TestRows rows(m_db->data(), name);
    QVERIFY(!rows.subjectsById(codes));
    QVERIFY(
        !MarkWriter::open(rows.data(), rows.testName(), codes, MarkWriter::Columns::Grades, 10));
    QVERIFY(!MarkWriter::open(rows.data(), rows.testName(), codes,
                              MarkWriter::Columns::MarksAndGrades, 10));
    // The row ID exists, so a write that got through would change a cell and show in the snapshot
    // below.
    QVERIFY(
        !MarkWriter::writeMarksAndGrades(rows.data(), rows.testName(), codes,
                                         {RowMarks{rowIds().first(), {Mark::score(1)}, {"E"}}}));
    // With a bad name the class and the code are good ones, so the name alone must cause the
    // refusal.
    if (name != kTest) {
        QVERIFY(!rows.valid());
        QVERIFY(!rows.resultsProcessed());
        QVERIFY(!rows.classes());
        QVERIFY(!rows.rowsOfClass(QStringLiteral("1A"), {QStringLiteral("01")}));
    } else if (!codes.isEmpty()) {
        // The name is good here, so the refusal must come from the codes. The empty list is left
        // out of this check.
        QVERIFY(!rows.rowsOfClass(QStringLiteral("1A"), codes));
    }
    QCOMPARE(snapshot(), before);
    // setUp made twelve pupils. The count would also come out wrong if the drop table inside a
    // hostile name or code had run.
    QCOMPARE(SqlStatement::select(m_db->data(), QStringLiteral("select count(*) from murid$"))
                 .rows.value(0, 0)
                 .toInt(),
             12);
}

void TestRowsModule::classesOfTheRows()
{
    QVERIFY(setUp(36)); // two pupils in each of the eighteen classes
    TestRows rows(m_db->data(), kTest);
    // A table without rows gives an empty list, not an empty optional: having no classes is an
    // answer, not a failure.
    QCOMPARE(rows.classes()->size(), 0);
    // The first pupils by ID, and one of a later class.
    QVERIFY(insertRows(3));
    const SqlResult pupils = SqlStatement::select(
        m_db->data(), QStringLiteral("select ID, Kelas from murid$ order by ID"));
    // A set, because two of the three pupils may share a class, which the result should then name
    // once.
    QSet<QString> expected;
    for (int i = 0; i < 3; ++i)
        expected << pupils.rows.text(i, QStringLiteral("Kelas"));
    const std::optional<QList<ClassInTest>> classes = rows.classes();
    QVERIFY(classes);
    QSet<QString> got;
    // Keeps the codes in the order returned, which the set loses; the order is checked at the end.
    QStringList codes;
    for (const ClassInTest& c : *classes) {
        got << c.kod;
        codes << c.kod;
        // The name as kelas$ holds it, whatever case the engine gives the field.
        const SqlResult name = SqlStatement::select(
            m_db->data(), QStringLiteral("select Nama from kelas$ where Kod = ?"), {c.kod});
        QCOMPARE(c.nama, name.rows.text(0, QStringLiteral("Nama")));
        QVERIFY(!c.nama.isEmpty());
    }
    QCOMPARE(got, expected);
    // Sorting a copy must change nothing, so the classes have to arrive in ascending order of
    // code.
    QStringList sorted = codes;
    sorted.sort();
    QCOMPARE(codes, sorted);
}

void TestRowsModule::rowsOfOneClass()
{
    QVERIFY(setUp(54)); // three pupils in each class
    // All 54 pupils get a row, so 2B must give exactly its three.
    QVERIFY(insertRows(54));
    const SqlResult pupils = SqlStatement::select(
        m_db->data(),
        QStringLiteral("select ID, NamaMurid, Jantina from murid$ where Kelas = ? order by ID"),
        {QStringLiteral("2B")});
    QCOMPARE(pupils.rows.rowCount(), 3);
    const QString ali = QStringLiteral("ZAINAL BIN ALI");
    // One pupil of 2B gets a marked name and no mark; so the order by name is known.
    QVERIFY(SqlStatement::exec(m_db->data(),
                               QStringLiteral("update murid$ set NamaMurid = ? where ID = ?"),
                               {ali, pupils.rows.value(0, QStringLiteral("ID"))})
                .ok);
    // Puts a null and an empty string side by side in one row; the checks on the marked pupil
    // below expect them to come back as two different things.
    QVERIFY(SqlStatement::exec(m_db->data(),
                               QStringLiteral("update ") + table() +
                                   QStringLiteral(" set m03 = null, g03 = '' where IDMurid = ?"),
                               {pupils.rows.value(0, QStringLiteral("ID"))})
                .ok);

    TestRows rows(m_db->data(), kTest);
    // The codes are asked for in the reverse of the table's column order, so a reader that
    // returned columns as stored would fail.
    const std::optional<QList<PupilMarks>> got = rows.rowsOfClass(
        QStringLiteral("2B"), {QStringLiteral("03"), QStringLiteral("01")}, {SortKey::Name});
    QVERIFY(got);
    QCOMPARE(got->size(), 3);
    QStringList names;
    for (const PupilMarks& p : *got) {
        names << p.namaMurid;
        // The fields by name: PostgreSQL gives them in lower case.
        QCOMPARE(p.kelas, QStringLiteral("2B"));
        // Looks the pupil up by the returned ID instead of by position, so these checks do not
        // depend on the sort order.
        const SqlResult pupil = SqlStatement::select(
            m_db->data(), QStringLiteral("select NamaMurid, Jantina from murid$ where ID = ?"),
            {p.pupilId});
        QCOMPARE(p.namaMurid, pupil.rows.text(0, QStringLiteral("NamaMurid")));
        QCOMPARE(p.jantina, pupil.rows.text(0, QStringLiteral("Jantina")));
        QVERIFY(!p.namaMurid.isEmpty() && !p.jantina.isEmpty());
        QVERIFY(p.id > 0);
        QCOMPARE(p.marks.size(), 2);
        // The columns here are 0 ID, 1 m01, 2 g01, 3 m03 and 4 g03. Index 0 of the result is
        // subject 03, hence cells 3 and 4 for it, and 1 and 2 for subject 01.
        const SqlResult stored =
            SqlStatement::select(m_db->data(),
                                 QStringLiteral("select ID, m01, g01, m03, g03 from ") + table() +
                                     QStringLiteral(" where IDMurid = ?"),
                                 {p.pupilId});
        QCOMPARE(stored.rows.rowCount(), 1);
        QCOMPARE(p.id, stored.rows.value(0, 0).toLongLong());
        // In the order of the codes asked for: 03, then 01.
        QCOMPARE(show(p.marks.at(0)), show(stored.rows.value(0, 3)));
        QCOMPARE(show(p.grades.at(0)), show(stored.rows.value(0, 4)));
        QCOMPARE(show(p.marks.at(1)), show(stored.rows.value(0, 1)));
        QCOMPARE(show(p.grades.at(1)), show(stored.rows.value(0, 2)));
    }
    // In the engine's order of names.
    const SqlResult byName = SqlStatement::select(
        m_db->data(),
        QStringLiteral("select NamaMurid from murid$ where Kelas = ? order by NamaMurid"),
        {QStringLiteral("2B")});
    QStringList expected;
    for (int i = 0; i < byName.rows.rowCount(); ++i)
        expected << byName.rows.text(i, QStringLiteral("NamaMurid"));
    QCOMPARE(names, expected);
    // names was filled in the order of the result, so the index of the name is also the index of
    // the row. The name is sure to be found, because names has just matched a list that includes
    // it.
    const PupilMarks& marked = got->at(int(names.indexOf(ali)));
    QCOMPARE(show(marked.marks.at(0)), kNull);
    QCOMPARE(show(marked.grades.at(0)), QString());

    // A class without rows in the test, and a class that does not exist.
    QVERIFY(SqlStatement::exec(m_db->data(),
                               QStringLiteral("delete from ") + table() +
                                   QStringLiteral(" where IDMurid in (select ID from murid$ where "
                                                  "Kelas = '3C')"))
                .ok);
    QCOMPARE(rows.rowsOfClass(QStringLiteral("3C"), {QStringLiteral("01")})->size(), 0);
    // A class is a value, not a name, so odd text is not refused but matches nothing. Pasted into
    // the statement, the same text would make the condition true for every pupil.
    QCOMPARE(rows.rowsOfClass(QStringLiteral("2B' or '1'='1"), {QStringLiteral("01")})->size(), 0);
}

void TestRowsModule::subjectsOfEveryRow()
{
    QVERIFY(setUp(12));
    QVERIFY(insertRows(6));
    // Texts as they may be stored: null, empty, quotes, a backslash, a non-ASCII letter.
    const QList<qint64> ids = rowIds();
    // Each pair is m03 and g03 for one of the first three rows by ID; the other three rows keep T
    // in both.
    const QList<QVariantList> cells = {
        {QVariant(), QStringLiteral("")},
        {QStringLiteral("\"x"), QStringLiteral("\\")},
        {QString::fromUtf8("é"), QStringLiteral("{")},
    };
    for (int i = 0; i < cells.size(); ++i)
        QVERIFY(SqlStatement::exec(m_db->data(),
                                   QStringLiteral("update ") + table() +
                                       QStringLiteral(" set m03 = ?, g03 = ? where ID = ?"),
                                   {cells.at(i).at(0), cells.at(i).at(1), ids.at(i)})
                    .ok);
    // Subject 03 is asked for first, so it has index 0 in the result and 01 has index 1.
    const std::optional<SubjectRows> got =
        TestRows(m_db->data(), kTest).subjectsById({QStringLiteral("03"), QStringLiteral("01")});
    QVERIFY(got);
    QCOMPARE(got->rowCount(), 6);
    QCOMPARE(got->codes(), (QStringList{"03", "01"}));
    const QStringList stored = snapshot();
    for (int r = 0; r < 6; ++r) {
        // Fields 4 and 5 of the line belong to subject 03 and fields 2 and 3 to 01. Row 4 has a
        // null m01 and g01 from insertRows, so nulls are compared in both subjects.
        const QStringList s = stored.at(r).split(QLatin1Char('|'));
        QCOMPARE(got->id(r), s.at(0).toLongLong());
        QCOMPARE(show(got->mark(r, 0)), s.at(4));
        QCOMPARE(show(got->grade(r, 0)), s.at(5));
        QCOMPARE(show(got->mark(r, 1)), s.at(2));
        QCOMPARE(show(got->grade(r, 1)), s.at(3));
    }
    // Row 0 was given a null mark and an empty grade; the reader must keep the two apart.
    QVERIFY(got->mark(0, 0).isNull());
    QVERIFY(!got->grade(0, 0).isNull());
    QCOMPARE(show(got->mark(2, 0)), QString::fromUtf8("é"));

    // A subject the test does not have: the read fails.
    QVERIFY(!TestRows(m_db->data(), kTest).subjectsById({QStringLiteral("02")}));
}

void TestRowsModule::readWhileDriverQueryOpen()
{
    // A query of the driver's still being read when the rows are read on the same session.
    QVERIFY(setUp(30));
    QVERIFY(insertRows(20));
    QSqlQuery open(m_db->data().database());
    // In forward-only mode the driver need not keep the whole result, so after one next() the
    // query can still be unfinished on the connection.
    open.setForwardOnly(true);
    QVERIFY(open.exec(QStringLiteral("select ID from murid$ order by ID")));
    QVERIFY(open.next());
    const std::optional<SubjectRows> got =
        TestRows(m_db->data(), kTest).subjectsById({QStringLiteral("01")});
    QVERIFY(got);
    QCOMPARE(got->rowCount(), 20);
    // A block may hold five rows but only one is added, so the writer has to send a short block
    // while the other query is open.
    const std::unique_ptr<MarkWriter> w = MarkWriter::open(
        m_db->data(), kTest, {QStringLiteral("01")}, MarkWriter::Columns::Grades, 5);
    QVERIFY(w);
    const StoredText grade(QByteArrayView("A"));
    // With one code and grades only, a row is a single value, so the address of one StoredText is
    // enough.
    QVERIFY(w->add(got->id(0), &grade));
    QVERIFY(w->finish());
    // Field 3 is g01. The row with the lowest ID was written, so the change must be in the first
    // line.
    QCOMPARE(snapshot().first().section(QLatin1Char('|'), 3, 3), QStringLiteral("A"));
}

// Eleven rows are written in every case: blocks of 4 give 4, 4 and 3, blocks of 3 give 3, 3, 3 and
// 2, and 11 fills one block exactly.
void TestRowsModule::writesInBlocks_data()
{
    QTest::addColumn<int>("rowsPerStatement");
    QTest::addColumn<bool>("marks");
    QTest::newRow("grades, one row per statement") << 1 << false;
    QTest::newRow("grades, blocks of 4, the last one short") << 4 << false;
    QTest::newRow("grades, blocks of 11, one block") << 11 << false;
    QTest::newRow("grades, a block larger than the rows") << 100 << false;
    QTest::newRow("marks and grades, blocks of 3, the last one short") << 3 << true;
    QTest::newRow("marks and grades, one block") << 100000 << true;
}

void TestRowsModule::writesInBlocks()
{
    QFETCH(int, rowsPerStatement);
    QFETCH(bool, marks);
    QVERIFY(setUp(20));
    QVERIFY(insertRows(15));
    const QStringList before = snapshot();
    const QList<qint64> ids = rowIds();
    // Eleven rows of the fifteen, not in ID order; texts that an array or a VALUES list must
    // carry as they are.
    const QList<int> chosen = {7, 0, 3, 14, 1, 9, 12, 4, 5, 10, 2};
    const QStringList texts = {"A", "", "\"", "\\", "N", "{", ",", "T", "E", "B", "}"};
    QList<RowMarks> rows;
    for (int i = 0; i < chosen.size(); ++i) {
        RowMarks row;
        row.id = ids.at(chosen.at(i));
        // Row i = 5, at position 9, gets a null grade for 01, so a null travels in a block among
        // ordinary texts.
        const QVariant grade = i == 5 ? QVariant() : QVariant(texts.at(i));
        // Subject 03 takes the texts from the other end: row 0 gets A and }, row 10 gets } and A.
        // Swapped subjects would therefore show.
        row.grades = {grade, QVariant(texts.at(chosen.size() - 1 - i))};
        // Row i = 6 carries a default Mark among the scores, and the stored cell must equal
        // whatever its toVariant() gives.
        if (marks)
            row.marks = {i == 6 ? Mark() : Mark::score(i), Mark::absent()};
        rows << row;
    }
    const QStringList codes = {QStringLiteral("01"), QStringLiteral("03")};
    TestRows table(m_db->data(), kTest);
    ScopedTransaction tx(m_db->data());
    QVERIFY(tx.begin());
    // The two kinds of case also cover two ways in: the single call for marks and grades, and
    // open, add and finish for grades.
    if (marks) {
        QVERIFY(MarkWriter::writeMarksAndGrades(table.data(), table.testName(), codes, rows,
                                                rowsPerStatement));
    } else {
        const auto w = MarkWriter::open(table.data(), table.testName(), codes,
                                        MarkWriter::Columns::Grades, rowsPerStatement);
        QVERIFY(w);
        for (const RowMarks& row : rows)
            QVERIFY2(w->add(row), qPrintable(w->error()));
        QVERIFY2(w->finish(), qPrintable(w->error()));
        QCOMPARE(w->rowsWritten(), int(rows.size()));
    }
    QVERIFY(tx.commit());

    const QStringList after = snapshot();
    QCOMPARE(after.size(), before.size());
    for (int r = 0; r < after.size(); ++r) {
        // Starts from the old line, so rows that were not chosen must be untouched, and so must
        // the marks when only grades are written.
        QStringList expected = before.at(r).split(QLatin1Char('|'));
        // Leads from a snapshot position back to the written row: r = 14 gives i = 3, while r = 6
        // gives -1 because it was not chosen.
        const int i = int(chosen.indexOf(r));
        if (i >= 0) {
            expected[3] = show(rows.at(i).grades.at(0));
            expected[5] = show(rows.at(i).grades.at(1));
            if (marks) {
                expected[2] = show(rows.at(i).marks.at(0).toVariant());
                expected[4] = show(rows.at(i).marks.at(1).toVariant());
            }
        }
        QCOMPARE(after.at(r), expected.join(QLatin1Char('|')));
    }
}

void TestRowsModule::failedBlockEndsWriting()
{
    // A mark longer than its column: PostgreSQL refuses the block (SQLite stores it); on both
    // engines a row without a value for every code is refused before anything is sent.
    QVERIFY(setUp(10));
    QVERIFY(insertRows(8));
    const QStringList before = snapshot();
    const QList<qint64> ids = rowIds();
    TestRows table(m_db->data(), kTest);
    const QStringList codes = {QStringLiteral("01")};
    {
        const auto w = MarkWriter::open(table.data(), table.testName(), codes,
                                        MarkWriter::Columns::MarksAndGrades, 4);
        QVERIFY(w);
        // The row has a grade but no mark for the only code. After this refusal finish() must fail
        // as well, so a caller that looks only at the end still learns of it.
        QVERIFY(!w->add(RowMarks{ids.at(0), {}, {QStringLiteral("A")}}));
        QVERIFY(!w->finish());
    }
    QCOMPARE(snapshot(), before);
    if (TestDatabase::isPostgres()) {
        ScopedTransaction tx(m_db->data());
        QVERIFY(tx.begin());
        // No Mark holds 1000: the stored texts go in as they are.
        const auto w = MarkWriter::open(table.data(), table.testName(), codes,
                                        MarkWriter::Columns::MarksAndGrades,
                                        TestRows::defaultRowsPerStatement);
        QVERIFY(w);
        // One row for one code: the mark first, then its grade. The grade is an ordinary one, so
        // the long mark is the cause of the refusal.
        const StoredText values[] = {StoredText(QByteArrayView("1000")),
                                     StoredText(QByteArrayView("A"))};
        // Either call may report the refusal, depending on when the block is sent, so the test
        // asks only that they do not both succeed.
        QVERIFY(!(w->add(ids.at(0), values) && w->finish()));
        // PostgreSQL rejects further statements in a failed transaction, so the snapshot can be
        // read only after the rollback.
        tx.rollback();
        QCOMPARE(snapshot(), before);
    }
}

// Supplies main() with a core application and no GUI. The moc file has to be included because the
// Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestRowsModule)
#include "tst_rows.moc"
