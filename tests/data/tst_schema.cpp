// The installation and the tables on the engine named by MARKORA_TEST_ENGINE.
#include "core/ResultsGuard.h"
#include "core/ScopedTransaction.h"
#include "core/SqlNames.h"
#include "core/SqlStatement.h"
#include "data/Installer.h"
#include "data/Schema.h"
#include "support/RecordingMessenger.h"
#include "support/TestDatabase.h"
#include "testfiles/TestTableDdl.h"

#include <QtTest>

using namespace markora;
using markora::test::RecordingMessenger;
using markora::test::TestDatabase;

namespace {
// Checks installation, the fixed tables, generated test tables, the state of results and
// transactions on the engine in use. init() gives each test function and data row a newly
// installed database, and createTest() adds a test table to it by running the generated
// statements. The tests then read back through Tdata and plain selects what was really created or
// stored. Names are mostly compared in lower case through this helper, because PostgreSQL folds
// unquoted names while SQLite keeps them as written.
QStringList lower(const QStringList& names)
{
    QStringList out;
    for (const QString& n : names)
        out << n.toLower();
    return out;
}
} // namespace

class TestSchema : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void installGivesTheSevenTables();
    void installStoresHashNotPassword();
    void installFillsSettingsAndGrades();
    void secondInstallRefused();
    void installRefusesBadRequestBeforeWriting_data();
    void installRefusesBadRequestBeforeWriting();
    void duplicateKeysRefused_data();
    void duplicateKeysRefused();
    void testTableColumnsAndDefaults();
    void subjectColumnsFoundByRuleWhateverTheCase();
    void resultsGuard();
    void transactionRollsBackUnlessCommitted();
    void commitAfterFailedStatementIsAFailure();

private:
    // Borrowed from m_owner and valid only until the next init() replaces the owner.
    TestDatabase* m_db = nullptr;
    std::unique_ptr<TestDatabase> m_owner;
    bool createTest(const QString& name, const QStringList& codes);
};

// If the check here fails, Qt Test skips the test function, so the tests can rely on an installed
// database.
void TestSchema::init()
{
    // The new object is built before the assignment destroys the previous one, so the two exist
    // together for a moment.
    m_owner = std::make_unique<TestDatabase>();
    m_db = m_owner.get();
    QVERIFY2(m_db->createInstalled(), qPrintable(m_db->error()));
}

// Runs inside the caller's transaction if one is open; transactionRollsBackUnlessCommitted relies
// on that to make the new table vanish again.
bool TestSchema::createTest(const QString& name, const QStringList& codes)
{
    Tdata& data = m_db->data();
    const TestTableDdl sql(data.dialect());
    const auto create = sql.createTable(name, TestTableDdl::resultColumnDefinitions() +
                                                  TestTableDdl::subjectColumnDefinitions(codes));
    const auto index = sql.createIndex(name);
    // Both texts are generated before either is run, so a refused name or code leaves no table
    // without its index.
    if (!create || !index)
        return false;
    const SqlResult a = SqlStatement::exec(data, *create);
    if (!a) {
        qWarning() << a.error;
        return false;
    }
    const SqlResult b = SqlStatement::exec(data, *index);
    if (!b)
        qWarning() << b.error;
    return b.ok;
}

void TestSchema::installGivesTheSevenTables()
{
    Tdata& data = m_db->data();
    // Both lists are sorted, because the order in which an engine lists its tables does not matter
    // here.
    QStringList tables = lower(data.tables());
    tables.sort();
    QStringList expected;
    for (const Schema::Table& t : Schema::fixedTables())
        expected << t.name.toLower();
    expected.sort();
    QCOMPARE(tables, expected);
    QCOMPARE(Schema::version(data), std::optional<int>(Schema::currentVersion()));

    // Column lists are not sorted: the order in the database must be the order in Schema.
    for (const Schema::Table& t : Schema::fixedTables()) {
        QStringList wanted;
        for (const Schema::Column& c : t.columns)
            wanted << c.name.toLower();
        QCOMPARE(lower(data.columnNames(t.name)), wanted);
    }
    // These four names are written out instead of taken from Schema, so a change of order there
    // fails here even though the loop above would still pass.
    QCOMPARE(lower(data.columnNames(QStringLiteral("murid$"))).mid(0, 4),
             QStringList({"id", "namamurid", "nosijillahir", "angkagiliran"}));
}

void TestSchema::installStoresHashNotPassword()
{
    const SqlResult r = SqlStatement::select(
        m_db->data(), QStringLiteral("select namalogin, katalaluan, nama, level from pengguna$"));
    QVERIFY2(r.ok, qPrintable(r.error));
    // Installation must leave exactly one user.
    QCOMPARE(r.rows.rowCount(), 1);
    QCOMPARE(r.rows.text(0, QStringLiteral("namalogin")), QStringLiteral("admin1"));
    QCOMPARE(r.rows.value(0, QStringLiteral("level")).toInt(), 5);
    const QString hash = r.rows.text(0, QStringLiteral("katalaluan"));
    // The usual encoded form of an Argon2id hash starts with the name of the algorithm, so a
    // password stored as typed would fail here.
    QVERIFY2(hash.startsWith(QStringLiteral("$argon2id$")), qPrintable(hash));
    QVERIFY(!hash.contains(QStringLiteral("Rahsia1")));
}

void TestSchema::installFillsSettingsAndGrades()
{
    Tdata& data = m_db->data();
    const SqlResult k = SqlStatement::select(
        data, QStringLiteral("select Medan1, Medan2, Medan3, WajibLulusPMR from kedudukan$"));
    QVERIFY2(k.ok, qPrintable(k.error));
    QCOMPARE(k.rows.rowCount(), 1);
    QCOMPARE(k.rows.text(0, QStringLiteral("Medan1")), QStringLiteral("Gred Purata"));
    QCOMPARE(k.rows.text(0, QStringLiteral("Medan2")), QStringLiteral("Peratus Markah"));
    // This setting must start as null, which is not the same as an empty text.
    QVERIFY(k.rows.value(0, QStringLiteral("WajibLulusPMR")).isNull());

    const SqlResult g =
        SqlStatement::select(data, QStringLiteral("select Gred, Peringkat, GredDisplay, Keterangan "
                                                  "from keterangangred$ order by Peringkat, Gred"));
    QVERIFY2(g.ok, qPrintable(g.error));
    QStringList rows;
    // Joins Peringkat and Gred, so the row with 1 and A reads 1A. One comparison then covers the
    // set of grades and its order.
    for (int i = 0; i < g.rows.rowCount(); ++i)
        rows << g.rows.text(i, QStringLiteral("Peringkat")) +
                    g.rows.text(i, QStringLiteral("Gred"));
    // Thirteen rows: six for Peringkat 1 and seven for 2, which alone has R.
    QCOMPARE(rows, QStringList({"1A", "1B", "1C", "1D", "1E", "1T", "2A", "2B", "2C", "2D", "2E",
                                "2R", "2T"}));
    // Row 0 is 1A, by the order of the select.
    QCOMPARE(g.rows.text(0, QStringLiteral("Keterangan")), QStringLiteral("CEMERLANG"));
}

void TestSchema::secondInstallRefused()
{
    RecordingMessenger messenger;
    // The login and the password keep the length rules, so the refusal must come from the tables
    // that already exist.
    QVERIFY(!Installer::install(
        m_db->data(),
        {QStringLiteral("admin2"), QStringLiteral("LAIN"), QStringLiteral("Kata123"), {}},
        messenger));
    // Compares the whole list, so a second message would fail the test as well as a wrong one.
    QCOMPARE(messenger.entries(),
             QList<RecordingMessenger::Entry>({RecordingMessenger::error(
                 QStringLiteral("Database ini telah dipasang: jadual sistem sudah "
                                "wujud.\rPemasangan tidak dijalankan."))}));
    // Still the one user of the first installation: the refused one added nobody.
    const SqlResult r =
        SqlStatement::select(m_db->data(), QStringLiteral("select count(*) from pengguna$"));
    QCOMPARE(r.rows.value(0, 0).toInt(), 1);
}

// Each case breaks a single rule and keeps the others, so the expected message can have only one
// cause.
void TestSchema::installRefusesBadRequestBeforeWriting_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("password");
    QTest::addColumn<QString>("again");
    QTest::addColumn<QString>("message");
    QTest::newRow("short login") << "adm"
                                 << "NAMA"
                                 << "Rahsia1" << QString()
                                 << "Nama login mesti 5 hingga 8 aksara, tanpa ruang kosong.";
    // Six characters are within the allowed length, so only the blank can be at fault.
    QTest::newRow("login with blank")
        << "adm in"
        << "NAMA"
        << "Rahsia1" << QString() << "Nama login mesti 5 hingga 8 aksara, tanpa ruang kosong.";
    // The name is two blanks, so testing for an empty string alone would not catch it. The login
    // of five characters sits on the lower limit and must pass.
    QTest::newRow("no name") << "admin"
                             << "  "
                             << "Rahsia1" << QString() << "Nama Administrator diperlukan.";
    // Four characters here and nine in the next case lie just outside the limits of 5 and 8.
    QTest::newRow("short password")
        << "admin"
        << "NAMA"
        << "abcd" << QString() << "Kata laluan mesti 5 hingga 8 aksara, tanpa ruang kosong.";
    QTest::newRow("long password")
        << "admin"
        << "NAMA"
        << "abcdefghi" << QString() << "Kata laluan mesti 5 hingga 8 aksara, tanpa ruang kosong.";
    // Each password is acceptable by itself; only the difference between them is wrong. The other
    // cases leave the repeated password null.
    QTest::newRow("mistyped again") << "admin"
                                    << "NAMA"
                                    << "Rahsia1"
                                    << "Rahsia2"
                                    << "Dua kata laluan yang ditaipkan tidak sama.";
}

void TestSchema::installRefusesBadRequestBeforeWriting()
{
    QFETCH(QString, login);
    QFETCH(QString, name);
    QFETCH(QString, password);
    QFETCH(QString, again);
    QFETCH(QString, message);
    QVERIFY(m_db->reset()); // an empty database: a refusal must not create anything
    // A separate Tdata with the same configuration, not the session that init() installed through.
    Tdata data;
    data.configure(m_db->config());
    RecordingMessenger messenger;
    QVERIFY(!Installer::install(data, {login, name, password, again}, messenger));
    QCOMPARE(messenger.entries(),
             QList<RecordingMessenger::Entry>({RecordingMessenger::error(message)}));
    // A SQLite database is a file created on use, so a missing file shows that nothing was
    // written. A server database has no such file, so its list of tables must be empty instead.
    if (!TestDatabase::isPostgres()) {
        QVERIFY(!QFileInfo::exists(m_db->config().file));
    } else {
        QVERIFY(!data.open());
        QVERIFY(data.tables().isEmpty());
    }
}

// The second row repeats only the key and differs in every other value, so nothing but the key can
// cause the refusal.
void TestSchema::duplicateKeysRefused_data()
{
    QTest::addColumn<QString>("insert");
    QTest::addColumn<QVariantList>("first");
    QTest::addColumn<QVariantList>("second");
    QTest::newRow("class code") << "insert into kelas$ (Kod, Nama) values (?, ?)"
                                << QVariantList{"4A", "4 AMANAH"}
                                << QVariantList{"4A", "4 BESTARI"};
    QTest::newRow("subject code")
        << "insert into matapelajaran$ (Kod, Ringkas, MataPelajaran) values (?, ?, ?)"
        << QVariantList{"01", "BM", "BAHASA MELAYU"} << QVariantList{"01", "BI", "BAHASA INGGERIS"};
    QTest::newRow("login name")
        << "insert into pengguna$ (namalogin, katalaluan, nama, level) values (?, ?, ?, ?)"
        << QVariantList{"guru01", "x", "A", 1} << QVariantList{"guru01", "y", "B", 2};
    // The repeated value is not the row's ID: murid$ must also keep NoSijilLahir unique.
    QTest::newRow("birth certificate")
        << "insert into murid$ (NamaMurid, NoSijilLahir, Kelas) values (?, ?, ?)"
        << QVariantList{"ALI", "AB123456", "4A"} << QVariantList{"ABU", "AB123456", "4B"};
}

void TestSchema::duplicateKeysRefused()
{
    QFETCH(QString, insert);
    QFETCH(QVariantList, first);
    QFETCH(QVariantList, second);
    Tdata& data = m_db->data();
    // The first insert must succeed; otherwise a mistake in the statement itself could pass for a
    // refused duplicate.
    const SqlResult a = SqlStatement::exec(data, insert, first);
    QVERIFY2(a.ok, qPrintable(a.error));
    const SqlResult b = SqlStatement::exec(data, insert, second);
    QVERIFY(!b.ok);
    QVERIFY(!b.error.isEmpty());
}

void TestSchema::testTableColumnsAndDefaults()
{
    // The table is created in mixed case and then looked up in upper and in lower case, so lookups
    // must ignore case on both engines.
    QVERIFY(createTest(QStringLiteral("Ujian_1"), {QStringLiteral("01"), QStringLiteral("03")}));
    Tdata& data = m_db->data();
    QVERIFY(data.tableExists(QStringLiteral("UJIAN_1")));
    // The order is fixed: ID, IDMurid, the result columns, then a mark and a grade column for each
    // code in the order given.
    QStringList expected = {"id", "idmurid"};
    expected << lower(SqlNames::resultColumns()) << "m01"
             << "g01"
             << "m03"
             << "g03";
    QCOMPARE(lower(data.columnNames(QStringLiteral("ujian_1"))), expected);

    const QString table = *SqlNames::testTable(data.dialect(), QStringLiteral("Ujian_1"));
    // Sets only IDMurid, so every other column shows its default.
    QVERIFY(SqlStatement::exec(data,
                               QStringLiteral("insert into ") + table +
                                   QStringLiteral(" (IDMurid) values (?)"),
                               {7})
                .ok);
    const SqlResult r = SqlStatement::select(data, QStringLiteral("select * from ") + table);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(r.rows.rowCount(), 1);
    QVERIFY(r.rows.value(0, QStringLiteral("ID")).toInt() > 0);
    // Result columns start at 0, apart from MPGagalSatu, which starts as null.
    for (const QString& c : SqlNames::resultColumns()) {
        if (c == QLatin1String("MPGagalSatu")) {
            QVERIFY(r.rows.value(0, c).isNull());
            continue;
        }
        QVERIFY2(!r.rows.value(0, c).isNull(), qPrintable(c));
        QCOMPARE(r.rows.value(0, c).toDouble(), 0.0);
    }
    // Subject columns have no default: a mark not yet entered is null, not 0.
    for (const char* c : {"m01", "g01", "m03", "g03"})
        QVERIFY(r.rows.value(0, QString::fromLatin1(c)).isNull());

    // The unrounded quotient stays: GP and Peratus are double precision.
    QVERIFY(SqlStatement::exec(data,
                               QStringLiteral("update ") + table +
                                   QStringLiteral(" set GP = ?, Peratus = ?"),
                               {2.0 / 3.0, 200.0 / 3.0})
                .ok);
    const SqlResult d =
        SqlStatement::select(data, QStringLiteral("select GP, Peratus from ") + table);
    // QCOMPARE lets doubles differ by roughly one part in 10^12. A single-precision column keeps
    // about seven digits, so 2/3 would come back too far off and fail.
    QCOMPARE(d.rows.value(0, QStringLiteral("GP")).toDouble(), 2.0 / 3.0);
    QCOMPARE(d.rows.value(0, QStringLiteral("Peratus")).toDouble(), 200.0 / 3.0);

    // A mark is stored and read back without padding.
    QVERIFY(SqlStatement::exec(
                data, QStringLiteral("update ") + table + QStringLiteral(" set m01 = ?, g01 = ?"),
                {"T", "T"})
                .ok);
    const SqlResult m = SqlStatement::select(data, QStringLiteral("select m01 from ") + table);
    // A fixed-width character column on PostgreSQL would give T followed by blanks and fail this
    // exact comparison.
    QCOMPARE(m.rows.value(0, QStringLiteral("m01")).toString(), QStringLiteral("T"));
}

void TestSchema::subjectColumnsFoundByRuleWhateverTheCase()
{
    // The codes are given out of numeric order, to show below that the columns follow the list and
    // are not sorted.
    QVERIFY(createTest(QStringLiteral("UJIAN2"), {QStringLiteral("05"), QStringLiteral("02")}));
    const QStringList columns = m_db->data().columnNames(QStringLiteral("UJIAN2"));
    // Makes sure the engines really report different spellings, so the rule for subject columns is
    // tried on both.
    if (TestDatabase::isPostgres()) // PostgreSQL folds unquoted names
        QVERIFY(columns.contains(QStringLiteral("mpgagalsatu")));
    else
        QVERIFY(columns.contains(QStringLiteral("MPGagalSatu")));
    // The filter must drop MPGagalSatu although it begins with the same letter as a mark column.
    QStringList subject;
    for (const QString& c : columns)
        if (SqlNames::isSubjectColumn(c))
            subject << c;
    QCOMPARE(subject, QStringList({"m05", "g05", "m02", "g02"}));
}

void TestSchema::resultsGuard()
{
    Tdata& data = m_db->data();
    QVERIFY(createTest(QStringLiteral("PPT1"), {QStringLiteral("01")}));
    // A test table registered by no store has no state row: its state comes from its rows.
    const auto kind = [&](const QString& name) -> std::optional<ResultState::Kind> {
        const std::optional<ResultState> s = ResultsGuard::state(data, name);
        return s ? std::optional<ResultState::Kind>(s->kind) : std::nullopt;
    };
    QCOMPARE(kind(QStringLiteral("PPT1")), ResultState::Kind::Processed); // no rows
    const QString table = *SqlNames::testTable(data.dialect(), QStringLiteral("PPT1"));
    // GP is set to null explicitly. Left out, it would take its default of 0, and the row would
    // not be one with a missing result.
    QVERIFY(SqlStatement::exec(data,
                               QStringLiteral("insert into ") + table +
                                   QStringLiteral(" (IDMurid, GP) values (?, ?)"),
                               {1, QVariant()})
                .ok);
    // The lower-case name must lead to the same table.
    QCOMPARE(kind(QStringLiteral("ppt1")), ResultState::Kind::NotProcessed);
    // A malformed name gives no state at all, instead of passing for a table that is processed or
    // not.
    QCOMPARE(kind(QStringLiteral("PPT1; --")), std::nullopt);
    QCOMPARE(kind(QStringLiteral("TIADA")), std::nullopt); // no such table
}

void TestSchema::transactionRollsBackUnlessCommitted()
{
    Tdata& data = m_db->data();
    {
        ScopedTransaction tx(data);
        QVERIFY(tx.begin());
        // The temporary guard is destroyed at once and must leave the outer transaction open;
        // otherwise the insert below would be stored at once and the count of 0 would fail.
        QVERIFY(!ScopedTransaction(data).begin()); // no nested transaction
        QVERIFY(SqlStatement::exec(data,
                                   QStringLiteral("insert into kelas$ (Kod, Nama) values (?, ?)"),
                                   {"1A", "1 AMAN"})
                    .ok);
        // Creating a table is part of the transaction on both engines, so the rollback removes it
        // as well.
        QVERIFY(createTest(QStringLiteral("HILANG"), {QStringLiteral("01")}));
    } // no commit: both the row and the new table are gone
    // The session must be out of the transaction before the next begin(), which would be refused
    // as nested.
    QVERIFY(!data.inTransaction());
    QVERIFY(!data.tableExists(QStringLiteral("HILANG")));
    QCOMPARE(SqlStatement::select(data, QStringLiteral("select count(*) from kelas$"))
                 .rows.value(0, 0)
                 .toInt(),
             0);

    ScopedTransaction tx(data);
    QVERIFY(tx.begin());
    // The same key as before: Kod is unique, so this insert can succeed only because the first one
    // was undone.
    QVERIFY(SqlStatement::exec(data, QStringLiteral("insert into kelas$ (Kod, Nama) values (?, ?)"),
                               {"1A", "1 AMAN"})
                .ok);
    QVERIFY(tx.commit());
    QCOMPARE(SqlStatement::select(data, QStringLiteral("select count(*) from kelas$"))
                 .rows.value(0, 0)
                 .toInt(),
             1);
}

void TestSchema::commitAfterFailedStatementIsAFailure()
{
    Tdata& data = m_db->data();
    ScopedTransaction tx(data);
    QVERIFY(tx.begin());
    QVERIFY(SqlStatement::exec(data, QStringLiteral("insert into kelas$ (Kod, Nama) values (?, ?)"),
                               {"2A", "2 AMAN"})
                .ok);
    // The table does not exist, so the statement fails after a good insert in the same
    // transaction.
    QVERIFY(!SqlStatement::exec(data, QStringLiteral("insert into tiada$ (x) values (?)"), {1}).ok);
    if (TestDatabase::isPostgres()) {
        // The server has abandoned the transaction: its COMMIT is a rollback and must be reported
        // so.
        QVERIFY(!tx.commit());
        QCOMPARE(SqlStatement::select(data, QStringLiteral("select count(*) from kelas$"))
                     .rows.value(0, 0)
                     .toInt(),
                 0);
    } else {
        // SQLite keeps the transaction open after such an error, with the first insert still
        // pending, so the test has to end it itself.
        tx.rollback();
        QCOMPARE(SqlStatement::select(data, QStringLiteral("select count(*) from kelas$"))
                     .rows.value(0, 0)
                     .toInt(),
                 0);
    }
    // Holds on both paths: a commit that reports failure must still leave the session outside a
    // transaction.
    QVERIFY(!data.inTransaction());
}

// The tests need no GUI, so main() sets up only a core application.
QTEST_GUILESS_MAIN(TestSchema)
#include "tst_schema.moc"
