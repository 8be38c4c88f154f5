// The name rules and the statements built with them.
#include "core/SqlDialect.h"
#include "core/SqlNames.h"
#include "testfiles/TestTableDdl.h"

#include <QtTest>

using namespace markora;

// Checks which names may enter SQL text and what the statements built from accepted names look
// like for SQLite and PostgreSQL. SqlNames judges table and column names, ColumnDefinition parses
// a column's definition, and TestTableDdl puts both into statements, giving a result that tests
// false when a part is refused. The tests compare text only; no database is opened. Slots ending
// in _data supply the rows for the slot of the same name.
class TestNames : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void testNameRule_data();
    void testNameRule();
    void subjectColumns_data();
    void subjectColumns();
    void hostileNamesNeverReachStatements_data();
    void hostileNamesNeverReachStatements();
    void columnDefinitions_data();
    void columnDefinitions();
    void createTableMapsTypes();
    void resultColumnsInOrder();
};

// Together the rows give the rule: 1 to 15 characters, an ASCII letter first, then ASCII letters,
// digits or underscores.
void TestNames::testNameRule_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("valid");
    QTest::newRow("letters") << "UJIAN" << true;
    QTest::newRow("underscore and digit") << "ujian_1" << true;
    QTest::newRow("one letter") << "A" << true;
    QTest::newRow("15 characters") << "ABCDEFGHIJKLMNO" << true;
    QTest::newRow("16 characters") << "ABCDEFGHIJKLMNOP" << false;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("leading digit") << "1UJIAN" << false;
    QTest::newRow("leading underscore") << "_UJIAN" << false;
    QTest::newRow("blank") << "UJIAN 1" << false;
    // É counts as a letter in Unicode, so a check with QChar::isLetter() would let it through.
    QTest::newRow("non-ASCII letter") << QString::fromUtf8("UJIANÉ") << false;
    // Because no test name can hold a dollar sign, the key and index names that
    // createTableMapsTypes() expects cannot collide with a test table.
    QTest::newRow("dollar") << "murid$" << false;
}

void TestNames::testNameRule()
{
    QFETCH(QString, name);
    QFETCH(bool, valid);
    QCOMPARE(SqlNames::isTestName(name), valid);
}

// A subject column is a small m or g followed by exactly two digits. The match is on case, so M01
// is refused although data set fields are found in either case.
void TestNames::subjectColumns_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<bool>("mark");
    QTest::addColumn<bool>("grade");
    QTest::newRow("mark") << "m01" << true << false;
    QTest::newRow("grade") << "g12" << false << true;
    // On PostgreSQL MPGagalSatu comes back as mpgagalsatu: it starts with m but is no subject
    // column.
    QTest::newRow("folded MPGagalSatu") << "mpgagalsatu" << false << false;
    QTest::newRow("MPGagalSatu") << "MPGagalSatu" << false << false;
    QTest::newRow("GP") << "gp" << false << false;
    QTest::newRow("upper-case M") << "M01" << false << false;
    QTest::newRow("one digit") << "m1" << false << false;
    QTest::newRow("three digits") << "m123" << false << false;
    QTest::newRow("letter code") << "mab" << false << false;
}

void TestNames::subjectColumns()
{
    QFETCH(QString, column);
    QFETCH(bool, mark);
    QFETCH(bool, grade);
    QCOMPARE(SqlNames::isMarkColumn(column), mark);
    QCOMPARE(SqlNames::isGradeColumn(column), grade);
    QCOMPARE(SqlNames::isSubjectColumn(column), mark || grade);
    // The code is empty for anything that is not a subject column, so callers can use it as a test
    // as well.
    QCOMPARE(SqlNames::subjectCodeOf(column).isEmpty(), !(mark || grade));
}

void TestNames::hostileNamesNeverReachStatements_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("quote") << "A'; drop table murid$; --";
    QTest::newRow("double quote") << "A\"B";
    QTest::newRow("semicolon") << "A;B";
    QTest::newRow("dot") << "public.murid";
    QTest::newRow("comment") << "A--";
    QTest::newRow("block comment") << "A/*B*/";
    QTest::newRow("blank") << "A B";
    QTest::newRow("non-ASCII") << QString::fromUtf8("Ujiań");
    QTest::newRow("16 characters") << "ABCDEFGHIJKLMNOP";
    QTest::newRow("leading digit") << "9A";
    QTest::newRow("leading underscore") << "_A";
    QTest::newRow("empty") << "";
}

void TestNames::hostileNamesNeverReachStatements()
{
    QFETCH(QString, name);
    // The refusal must not depend on the quoting of one dialect, so each name is tried with both.
    for (const auto kind : {SqlDialect::Kind::SQLite, SqlDialect::Kind::PostgreSQL}) {
        const SqlDialect dialect(kind);
        const TestTableDdl sql(dialect);
        QVERIFY(!SqlNames::testTable(dialect, name));
        QVERIFY(!sql.createTable(name, TestTableDdl::resultColumnDefinitions()));
        QVERIFY(!sql.createIndex(name));
        QVERIFY(!sql.dropTable(name));
        // The column part is valid here and in the next call, so only the table name can be the
        // cause of the refusal.
        QVERIFY(!sql.addColumn(name, QStringLiteral("m01 char(3)")));
        QVERIFY(!sql.dropColumn(name, QStringLiteral("m01")));
        // The same text as a column name is refused too.
        QVERIFY(!sql.dropColumn(QStringLiteral("UJIAN"), name));
        // Now the table name is the valid part. With the empty name the definition is just "
        // char(3)", a type without a column.
        QVERIFY(!sql.addColumn(QStringLiteral("UJIAN"), name + QStringLiteral(" char(3)")));
        QVERIFY(!sql.createTable(QStringLiteral("UJIAN"), {name + QStringLiteral(" char(3)")}));
    }
}

void TestNames::columnDefinitions_data()
{
    QTest::addColumn<QString>("definition");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("result column") << "BilA byte default 0" << true;
    QTest::newRow("float with default") << "Peratus float(2) default 0.0" << true;
    QTest::newRow("subject mark") << "m07 char(3)" << true;
    // The type is fine; the name is refused because it is neither a result column nor a subject
    // column.
    QTest::newRow("unknown column") << "Nama char(3)" << false;
    QTest::newRow("unknown type") << "m01 blob" << false;
    // The table gets its key from createTable(), so a definition may not bring in another one.
    QTest::newRow("second key") << "m01 AutoInc" << false;
    QTest::newRow("default expression") << "BilA byte default (select 1)" << false;
    // The text starts with a valid definition; it is refused because the whole of it has to match,
    // not just the beginning.
    QTest::newRow("trailing statement") << "m01 char(3); drop table x" << false;
}

void TestNames::columnDefinitions()
{
    QFETCH(QString, definition);
    QFETCH(bool, accepted);
    QCOMPARE(ColumnDefinition::parse(definition).has_value(), accepted);
}

void TestNames::createTableMapsTypes()
{
    // The result columns come first and the subject columns after them, which is the order the
    // checks on the start and end of the statement rely on.
    const QStringList defs = TestTableDdl::resultColumnDefinitions() +
                             TestTableDdl::subjectColumnDefinitions({"01", "03"});
    const SqlDialect pg(SqlDialect::Kind::PostgreSQL);
    // For PostgreSQL the name is folded to lower case before it is quoted, so Ujian_1 becomes
    // "ujian_1"; quoted as typed, it would be a different table from the unquoted name.
    const QString create = *TestTableDdl(pg).createTable(QStringLiteral("Ujian_1"), defs);
    // In the schema public, so that no name resolves to one of the server's own tables; the
    // key and the index with a "$", so that no test name meets them.
    QVERIFY2(create.startsWith(QStringLiteral(
                 "CREATE TABLE public.\"ujian_1\" (ID serial constraint \"ujian_1$pkey\" "
                 "primary key,IDMurid integer,BilA smallint default 0")),
             qPrintable(create));
    // The blank before "create" is part of the expected text, as the comparison is exact.
    QCOMPARE(
        *TestTableDdl(pg).createIndex(QStringLiteral("Ujian_1")),
        QStringLiteral(" create index \"idmurididx$ujian_1\" on public.\"ujian_1\" (IDMurid)"));
    QVERIFY(create.contains(QStringLiteral("Peratus double precision default 0.0")));
    QVERIFY(create.contains(QStringLiteral("GP double precision default 0.0")));
    // Each subject gives a mark column of 3 characters and a grade column of 1, in the order of
    // the codes; char becomes varchar on PostgreSQL.
    QVERIFY(create.endsWith(
        QStringLiteral("m01 varchar(3),g01 varchar(1),m03 varchar(3),g03 varchar(1))")));
    const SqlDialect lite(SqlDialect::Kind::SQLite);
    QVERIFY(TestTableDdl(lite)
                .createTable(QStringLiteral("Ujian_1"), defs)
                ->contains(QStringLiteral("ID integer primary key autoincrement")));
    // SQLite keeps the case and gets no schema prefix, while PostgreSQL below gets public and
    // small letters.
    QCOMPARE(*SqlNames::testTable(lite, QStringLiteral("UJIAN1")), QStringLiteral("\"UJIAN1\""));
    QCOMPARE(*SqlNames::testTable(pg, QStringLiteral("UJIAN1")),
             QStringLiteral("public.\"ujian1\""));
}

void TestNames::resultColumnsInOrder()
{
    const QStringList expected = {
        "BilA",   "BilB",       "BilC",         "BilD",       "BilE",        "BilT",   "BilR",
        "SemuaA", "SemuaLulus", "SemuaGagal",   "GagalSatu",  "MPGagalSatu", "Jumlah", "Peratus",
        "GP",     "KedKelas",   "KedTingkatan", "WajibLulus", "JumlahMP"};
    QCOMPARE(SqlNames::resultColumns(), expected);
    // The definitions a test table is built with name the same columns, in the same order.
    QStringList defined;
    // A definition that does not parse yields an empty name, so the list comparison fails and
    // shows the place instead of the test reading an empty optional.
    for (const QString& d : TestTableDdl::resultColumnDefinitions())
        defined << ColumnDefinition::parse(d).value_or(ColumnDefinition{}).name;
    QCOMPARE(defined, expected);
    // "x1" is not two digits and is left out without an error; the codes around it still give
    // their pairs.
    QCOMPARE(TestTableDdl::subjectColumnDefinitions({"01", "x1", "02"}),
             QStringList({"m01 char(3)", "g01 char(1)", "m02 char(3)", "g02 char(1)"}));
}

// Only text is handled, so a main() with a QCoreApplication and no display is enough.
QTEST_GUILESS_MAIN(TestNames)
#include "tst_names.moc"
