// The bulk insert of rows of texts on the engine named by MARKORA_TEST_ENGINE: texts that
// COPY and the SQLite binding must carry exactly, nulls apart from empty texts, numbers into
// numeric columns, a refused block leaving the transaction usable from its savepoint, and the
// stream of add() ended cleanly whether finished or not.
#include "core/BulkInsert.h"
#include "core/ScopedTransaction.h"
#include "core/SqlStatement.h"
#include "core/Tdata.h"
#include "data/PupilStore.h"
#include "support/TestDatabase.h"

#include <QtTest>

using namespace markora;
using markora::test::TestDatabase;

namespace {

// The order here gives each position in a test row its meaning, and stored() selects the same four
// columns in the same order, so rows written and rows read compare index by index. Keep the two
// lists in step.
const QStringList kColumns = {QStringLiteral("NamaMurid"), QStringLiteral("NoSijilLahir"),
                              QStringLiteral("Alamat1"), QStringLiteral("Alamat2")};

// Reads the table back in ID order, so rows come out in the order they were inserted. A failed
// select gives an empty list, because the loop tests r first; callers then see it as a wrong
// number of rows.
QList<QStringList> stored(Tdata& data)
{
    const SqlResult r = SqlStatement::select(
        data, QStringLiteral("select NamaMurid, NoSijilLahir, Alamat1, Alamat2 from murid$ "
                             "order by ID"));
    QList<QStringList> rows;
    for (int i = 0; r && i < r.rows.rowCount(); ++i) {
        QStringList row;
        for (int c = 0; c < 4; ++c) {
            const QVariant v = r.rows.value(i, c);
            // An SQL null becomes a null QString, and any other value becomes a non-null one, even
            // when its text is empty. Without the middle case an empty text could come back as a
            // null QString, and the isNull() checks could not tell the two apart.
            row << (v.isNull()              ? QString()
                    : v.toString().isNull() ? QStringLiteral("")
                                            : v.toString());
        }
        rows << row;
    }
    return rows;
}

bool control(Tdata& data, const QString& sql)
{
    return bool(SqlStatement::exec(data, sql));
}

} // namespace

class TestBulkInsert : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void textsRoundTrip_data();
    void textsRoundTrip();
    void numbersIntoNumericColumns();
    void refusedBlockLeavesTheSavepoint_data();
    void refusedBlockLeavesTheSavepoint();
    void streamPastItsBlocks();
    void streamLeftOpenFreesTheConnection();

private:
    TestDatabase m_db;
};

// Qt Test calls this before each test function and again before each data row, so the tests may
// count rows from zero and reuse values such as S1.
void TestBulkInsert::init()
{
    QVERIFY2(m_db.createInstalled(), qPrintable(m_db.error()));
}

void TestBulkInsert::textsRoundTrip_data()
{
    QTest::addColumn<QStringList>("row");
    QTest::newRow("plain") << QStringList{"ALI BIN ABU", "S1", "LOT 5", "JALAN 2"};
    QTest::newRow("null apart from empty") << QStringList{"SITI", "S2", QString(), ""};
    // Tab, line feed, carriage return and backslash all have a meaning in COPY's text format,
    // where \N stands for null and \. ends the data. The row must come back with these as plain
    // characters.
    QTest::newRow("copy escapes") << QStringList{"TAB\tKU", "S3", "BARIS\nDUA\rTIGA",
                                                 "GARIS\\MIRING \\N \\."};
    QTest::newRow("quotes and commas") << QStringList{"O'BRIEN \"JR\"", "S4", "{1,2}", "a,b;c"};
    QTest::newRow("chinese and tamil")
        << QStringList{QStringLiteral("陈伟明"), "S5", QStringLiteral("சுப்பிரமணியம்"), "é"};
    // The widths count characters, not bytes: 80 of Ž take 160 bytes in UTF-8 and 60 of the Tamil
    // letter take 180, so a length measured in bytes would be too large.
    QTest::newRow("longest") << QStringList{QString(80, QChar(u'Ž')), "S6", QString(60, 'X'),
                                            QString(60, QChar(u'இ'))};
}

void TestBulkInsert::textsRoundTrip()
{
    QFETCH(QStringList, row);
    Tdata& data = m_db.data();
    // Each way of writing: one call, and the stream.
    {
        ScopedTransaction tx(data);
        QVERIFY(tx.begin());
        BulkInsert insert(data, PupilStore::table(), kColumns);
        QVERIFY2(insert.insert({row}), qPrintable(insert.error()));
        QStringList second = row;
        // The second row needs its own NoSijilLahir, because a repeated one is refused as a
        // duplicate: S1 becomes S1-B. For that reason column 1 is left out when the second row is
        // compared below.
        second[1] += QStringLiteral("-B");
        QVERIFY2(insert.add(second), qPrintable(insert.error()));
        QVERIFY2(insert.finish(), qPrintable(insert.error()));
        QVERIFY(tx.commit());
    }
    const QList<QStringList> rows = stored(data);
    QCOMPARE(rows.size(), 2);
    QCOMPARE(rows.at(0), row);
    for (int c = 0; c < 4; ++c) {
        // QString treats null and empty as equal, so the row comparison above passes even if one
        // became the other. Only this check separates them.
        QCOMPARE(rows.at(0).at(c).isNull(), row.at(c).isNull());
        if (c != 1)
            QCOMPARE(rows.at(1).at(c), row.at(c));
    }
}

void TestBulkInsert::numbersIntoNumericColumns()
{
    Tdata& data = m_db.data();
    QVERIFY(control(data, QStringLiteral("create table bulkuji (ID integer, GP float, Nama "
                                         "varchar(10))")));
    BulkInsert insert(data, QStringLiteral("bulkuji"),
                      {QStringLiteral("ID"), QStringLiteral("GP"), QStringLiteral("Nama")});
    // All values are handed over as texts, and the engine has to store them as numbers. The null
    // GP in the second row checks that a missing number stays null.
    QVERIFY2(insert.insert({{"5", "1.75", "A"}, {"12", QString(), "B"}}),
             qPrintable(insert.error()));
    // Compared as numbers, not texts: 12 > 5 only as a number.
    QCOMPARE(SqlStatement::number(data, QStringLiteral("select count(*) from bulkuji where ID > "
                                                       "5 and GP is null")),
             std::optional<qint64>(1));
    // Only 1.75 lies between the bounds; the null GP satisfies neither comparison, so the count is
    // 1.
    QCOMPARE(SqlStatement::number(data, QStringLiteral("select count(*) from bulkuji where GP "
                                                       "> 1.5 and GP < 2")),
             std::optional<qint64>(1));
}

void TestBulkInsert::refusedBlockLeavesTheSavepoint_data()
{
    QTest::addColumn<bool>("stream");
    QTest::newRow("insert") << false;
    QTest::newRow("stream") << true;
}

void TestBulkInsert::refusedBlockLeavesTheSavepoint()
{
    QFETCH(bool, stream);
    Tdata& data = m_db.data();
    ScopedTransaction tx(data);
    QVERIFY(tx.begin());
    BulkInsert insert(data, PupilStore::table(), kColumns);
    QVERIFY(insert.insert({{"ALI", "S1", "", ""}}));
    QVERIFY(control(data, QStringLiteral("savepoint uji")));
    // ABU alone would be accepted, but BARU repeats the S1 already stored for ALI. One bad row
    // must therefore take the good row of its block with it.
    const QList<QStringList> block = {{"ABU", "S2", "", ""}, {"BARU", "S1", "", ""}};
    bool ok;
    if (stream) {
        // The chain stops at the first call that fails, so the test does not depend on whether
        // add() or finish() reports the duplicate.
        ok = insert.add(block.at(0)) && insert.add(block.at(1)) && insert.finish();
    } else {
        ok = insert.insert(block);
    }
    QVERIFY(!ok);
    QCOMPARE(SqlStatement::explain(insert.errorCode()), SqlStatement::duplicateMessage());
    QVERIFY(!insert.error().isEmpty());
    // PostgreSQL refuses further statements in a transaction after an error until it is rolled
    // back to a savepoint, so this has to come before the next insert, which reuses the same
    // BulkInsert.
    QVERIFY(control(data, QStringLiteral("rollback to savepoint uji")));
    QVERIFY2(insert.insert({{"CHONG", "S3", "", ""}}), qPrintable(insert.error()));
    QVERIFY(tx.commit());
    QStringList names;
    for (const QStringList& r : stored(data))
        names << r.at(0);
    QCOMPARE(names, (QStringList{"ALI", "CHONG"}));
}

void TestBulkInsert::streamPastItsBlocks()
{
    Tdata& data = m_db.data();
    ScopedTransaction tx(data);
    QVERIFY(tx.begin());
    // More rows than one block of bound values and more bytes than one piece of COPY data.
    constexpr int count = 5000;
    BulkInsert insert(data, PupilStore::table(), kColumns);
    // Each Tamil letter takes 3 bytes in UTF-8, so Alamat1 alone is 180 bytes a row and 900,000
    // bytes over the 5000 rows.
    for (int i = 0; i < count; ++i)
        QVERIFY(insert.add({QStringLiteral("MURID %1").arg(i), QStringLiteral("B%1").arg(i),
                            QString(60, QChar(u'அ')), QString()}));
    QVERIFY2(insert.finish(), qPrintable(insert.error()));
    QVERIFY(tx.commit());
    QCOMPARE(PupilStore::count(data), std::optional<qint64>(count));
    // B4999 belongs to the last row added, so this shows that the tail of the stream arrived, with
    // its null intact.
    QCOMPARE(SqlStatement::number(data, QStringLiteral("select count(*) from murid$ where "
                                                       "Alamat2 is null and NoSijilLahir = "
                                                       "'B4999'")),
             std::optional<qint64>(1));
}

void TestBulkInsert::streamLeftOpenFreesTheConnection()
{
    Tdata& data = m_db.data();
    {
        ScopedTransaction tx(data);
        QVERIFY(tx.begin());
        // Declared after tx and so destroyed before it: the open stream is ended first, and only
        // then does the transaction roll back on the same connection.
        BulkInsert insert(data, PupilStore::table(), kColumns);
        QVERIFY(insert.add({"ALI", "S1", "", ""}));
        // Neither finished nor committed: the rows go with the transaction.
    }
    QVERIFY(control(data, QStringLiteral("select 1")));
    QCOMPARE(PupilStore::count(data), std::optional<qint64>(0));
    BulkInsert insert(data, PupilStore::table(), kColumns);
    QVERIFY2(insert.insert({{"ABU", "S2", "", ""}}), qPrintable(insert.error()));
    QCOMPARE(PupilStore::count(data), std::optional<qint64>(1));
}

QTEST_GUILESS_MAIN(TestBulkInsert)
#include "tst_bulkinsert.moc"
