// The block update of rows by ID on the engine named by MARKORA_TEST_ENGINE: whole numbers,
// fractions and texts carried exactly, a null written or keeping the stored value as the
// column asks, blocks of different sizes through one update, rows not named left alone, and
// a refused statement reported with the engine's text.
#include "core/BulkUpdate.h"
#include "core/ScopedTransaction.h"
#include "core/SqlStatement.h"
#include "core/Tdata.h"
#include "support/TestDatabase.h"

#include <QtTest>

using namespace markora;
using markora::test::TestDatabase;

namespace {

// The SQL in storedRow(), init() and the count below spells this name out again, so a change here
// must be made there too.
const QString kTable = QStringLiteral("kemaskiniuji");

struct Stored
{
    QVariant n, f, t, k;
};

// Gives nothing both when the select fails and when the ID is not there. ID is the primary key, so
// more than one row cannot match.
std::optional<Stored> storedRow(Tdata& data, qint64 id)
{
    const SqlResult r = SqlStatement::select(
        data, QStringLiteral("select N, F, T, K from kemaskiniuji where ID = ?"), {id});
    if (!r || r.rows.rowCount() != 1)
        return std::nullopt;
    return Stored{r.rows.value(0, 0), r.rows.value(0, 1), r.rows.value(0, 2), r.rows.value(0, 3)};
}

// After addRow() the values must be added in this order, one for each column. The extra true on K
// makes a null keep the stored text, while a null for T is written as NULL.
QList<BulkUpdate::Column> columns()
{
    return {{QStringLiteral("N"), BulkUpdate::Type::Integer},
            {QStringLiteral("F"), BulkUpdate::Type::Fraction},
            {QStringLiteral("T"), BulkUpdate::Type::Text},
            {QStringLiteral("K"), BulkUpdate::Type::Text, true}};
}

} // namespace

class TestBulkUpdate : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void valuesRoundTrip_data();
    void valuesRoundTrip();
    void blocksOfEverySize();
    void refusedStatement();
    void rowWithoutEveryValue();

private:
    TestDatabase m_db;
};

// Every test starts from 250 rows holding the same N 7, F 0.5, T 'lama' and K 'simpan'. The tests
// rely on these values to tell a row that was updated from one left alone.
void TestBulkUpdate::init()
{
    QVERIFY2(m_db.createInstalled(), qPrintable(m_db.error()));
    Tdata& data = m_db.data();
    QVERIFY(SqlStatement::exec(data, QStringLiteral("create table kemaskiniuji (ID integer "
                                                    "primary key, N integer, F double "
                                                    "precision, T varchar(40), K varchar(40))")));
    ScopedTransaction tx(data);
    QVERIFY(tx.begin());
    for (int id = 1; id <= 250; ++id)
        QVERIFY(SqlStatement::exec(data,
                                   QStringLiteral("insert into kemaskiniuji (ID, N, F, T, K) "
                                                  "values (?, 7, 0.5, 'lama', 'simpan')"),
                                   {id}));
    QVERIFY(tx.commit());
}

void TestBulkUpdate::valuesRoundTrip_data()
{
    // A qint64 has no null of its own, so N needs this flag; the two texts carry theirs as a null
    // QString.
    QTest::addColumn<bool>("nullN");
    QTest::addColumn<qint64>("n");
    QTest::addColumn<double>("f");
    QTest::addColumn<QString>("t"); // null: write NULL
    QTest::addColumn<QString>("k"); // null: keep the stored text
    QTest::addColumn<QString>("expectedK");
    QTest::newRow("plain") << false << qint64(42) << 3.25 << "A"
                           << "B"
                           << "B";
    // The empty texts must be written as they are: T comes back empty but not null, and K replaces
    // 'simpan', since only a null keeps it.
    QTest::newRow("zero and negative") << false << qint64(-3) << -0.125 << ""
                                       << ""
                                       << "";
    QTest::newRow("null writes, null keeps")
        << true << qint64(0) << 0.0 << QString() << QString() << "simpan";
    // 2147483647 is the largest value a 32-bit integer column holds. One third has no short
    // decimal form, so a text cut to six digits, 0.333333, would come back as a different number.
    QTest::newRow("fraction to the last digit") << false << qint64(2147483647) << 1.0 / 3.0 << "x"
                                                << "y"
                                                << "y";
    // Written with six fixed decimals 1e-9 would turn into 0. The braces, quotes, comma and
    // backslash are the characters that array and COPY texts give a meaning to.
    QTest::newRow("quotes braces and escapes") << false << qint64(1) << 1e-9 << "{\"a\",b}\\N"
                                               << "O'BRIEN"
                                               << "O'BRIEN";
    QTest::newRow("chinese and tamil")
        << false << qint64(5) << 2.5 << QStringLiteral("陈伟明") << QStringLiteral("சுப்பிரமணியம்")
        << QStringLiteral("சுப்பிரமணியம்");
}

void TestBulkUpdate::valuesRoundTrip()
{
    QFETCH(bool, nullN);
    QFETCH(qint64, n);
    QFETCH(double, f);
    QFETCH(QString, t);
    QFETCH(QString, k);
    QFETCH(QString, expectedK);
    Tdata& data = m_db.data();
    {
        ScopedTransaction tx(data);
        QVERIFY(tx.begin());
        BulkUpdate update(data, kTable, columns());
        // Two rows in one block, so that values must reach the right row as well as the right
        // column; row 5, next to them, is checked afterwards as untouched.
        for (qint64 id : {qint64(3), qint64(4)}) {
            update.addRow(id);
            if (nullN)
                update.addNull();
            else
                update.addInteger(n);
            update.addFraction(f);
            // The test is isNull() and not isEmpty(), because an empty text has to be written as
            // text and not as NULL.
            if (t.isNull())
                update.addNull();
            else
                update.addText(t.toUtf8());
            if (k.isNull())
                update.addNull();
            else
                update.addText(k.toUtf8());
        }
        QVERIFY2(update.write(), qPrintable(update.error()));
        // A successful write() leaves nothing waiting, so the same object can take the next block.
        QCOMPARE(update.pendingRows(), 0);
        QVERIFY(tx.commit());
    }
    for (qint64 id : {qint64(3), qint64(4)}) {
        const auto row = storedRow(data, id);
        QVERIFY(row);
        QCOMPARE(row->n.isNull(), nullN);
        // With nullN set, n is only a filler and there is no stored number to compare it with.
        if (!nullN)
            QCOMPARE(row->n.toLongLong(), n);
        QCOMPARE(row->f.toDouble(), f);
        QCOMPARE(row->t.isNull(), t.isNull());
        if (!t.isNull())
            QCOMPARE(row->t.toString(), t);
        QCOMPARE(row->k.toString(), expectedK);
    }
    // The rows not named keep what they held.
    const auto other = storedRow(data, 5);
    QVERIFY(other);
    QCOMPARE(other->n.toLongLong(), qint64(7));
    QCOMPARE(other->t.toString(), QStringLiteral("lama"));
}

void TestBulkUpdate::blocksOfEverySize()
{
    Tdata& data = m_db.data();
    ScopedTransaction tx(data);
    QVERIFY(tx.begin());
    BulkUpdate update(data, kTable, {{QStringLiteral("N"), BulkUpdate::Type::Integer}});
    // Blocks of 100, 100, 37, then 100 again: the statement follows the block's size.
    const QList<int> blocks = {100, 100, 37, 13};
    // Runs on across the blocks, giving IDs 1 to 100, 101 to 200, 201 to 237 and 238 to 250, so
    // each row of the table is updated exactly once.
    int id = 1;
    for (int size : blocks) {
        for (int i = 0; i < size; ++i, ++id) {
            update.addRow(id);
            // The value depends on the ID, so one that lands on another row breaks N = ID * 10.
            // The starting 7 is no multiple of 10, so a row that was missed is not counted either.
            update.addInteger(id * 10);
        }
        QVERIFY2(update.write(), qPrintable(update.error()));
    }
    QVERIFY(tx.commit());
    QCOMPARE(SqlStatement::number(data, QStringLiteral("select count(*) from kemaskiniuji where "
                                                       "N = ID * 10")),
             std::optional<qint64>(250));
    // Nothing pending writes nothing and succeeds.
    QVERIFY(update.write());
}

void TestBulkUpdate::refusedStatement()
{
    Tdata& data = m_db.data();
    ScopedTransaction tx(data);
    QVERIFY(tx.begin());
    // The table has no such column, so the statement itself is refused by the engine when write()
    // runs it.
    BulkUpdate update(data, kTable, {{QStringLiteral("TiadaLajur"), BulkUpdate::Type::Integer}});
    update.addRow(1);
    update.addInteger(1);
    QVERIFY(!update.write());
    QVERIFY(!update.error().isEmpty());
    // The pending rows are dropped after a refusal too, so a later write() does not send them
    // again.
    QCOMPARE(update.pendingRows(), 0);
}

void TestBulkUpdate::rowWithoutEveryValue()
{
    Tdata& data = m_db.data();
    BulkUpdate update(data, kTable, columns());
    update.addRow(1);
    // Only one of the four columns gets its value. write() has to fail with an error text instead
    // of updating the row in part, so N stays 7 and not 99.
    update.addInteger(99);
    QVERIFY(!update.write());
    QVERIFY(!update.error().isEmpty());
    QCOMPARE(storedRow(data, 1)->n.toLongLong(), qint64(7));
}

QTEST_GUILESS_MAIN(TestBulkUpdate)
#include "tst_bulkupdate.moc"
