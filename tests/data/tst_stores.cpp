// The stores of the fixed tables on the engine named by MARKORA_TEST_ENGINE: what they read and
// write, that class codes stay values, and the pupil batch insert.
#include "core/ScopedTransaction.h"
#include "core/SqlStatement.h"
#include "core/Tdata.h"
#include "data/AccountStore.h"
#include "data/ClassStore.h"
#include "data/GradeDescriptionStore.h"
#include "data/PupilStore.h"
#include "data/RankingStore.h"
#include "data/SubjectStore.h"
#include "data/TestRegistry.h"
#include "support/TestDatabase.h"

#include <QtTest>

using namespace markora;
using markora::test::TestDatabase;

// Runs the stores against a freshly installed database and compares what they return with a small
// fixed set of rows. init() builds that database again before each test and each data row, then
// seeds three classes and four pupils on which the expected names, counts and orders rest. A slot
// with a _data() partner takes its cases from there through QFETCH. Several slots rename or empty
// a table with plain SQL, to tell a failed read from one that finds nothing. The declarations here
// let the list options and the optional level travel through the data tables.
Q_DECLARE_METATYPE(markora::PupilList)
Q_DECLARE_METATYPE(std::optional<markora::ExamLevel>)

namespace {

// Pasted between a bracket and a quote in SQL text, this code would close the condition and add
// one that is true for every row. Bound as a value it is just a text that no class has.
const QString hostile = QStringLiteral("4A') or ('1' = '1");

// The address is derived from the birth-certificate number, S1 giving LOT S1, so an address in a
// result can be traced to its pupil. Fields not set here keep their defaults.
Pupil pupil(const QString& name, const QString& kelas, const QString& sijil,
            const QString& angka = {}, const QString& waris = {})
{
    Pupil p;
    p.namaMurid = name;
    p.kelas = kelas;
    p.noSijilLahir = sijil;
    p.angkaGiliran = angka;
    p.namaWaris = waris;
    p.alamat1 = QStringLiteral("LOT ") + sijil;
    return p;
}

// Collects one field in row order, so comparing the list checks which rows came back and their
// order at once. A result without rows gives an empty list.
QStringList column(const DataSet& rows, const QString& field)
{
    QStringList out;
    for (int i = 0; i < rows.rowCount(); ++i)
        out << rows.text(i, field);
    return out;
}

} // namespace

// Qt Test calls the private slots by itself, with init() before each one and before each data row.
// A test may therefore rename or empty a table without putting it back.
class TestStores : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();

    void pupilClassList_data();
    void pupilClassList();
    void guardianAddressesOnly();
    void pupilClassCodes_data();
    void pupilClassCodes();
    void moveAndRemoveClasses();
    void placementsByClassThenName();
    void batchInsert_data();
    void batchInsert();
    void batchInsertReportsDuplicate();

    void passwordUpdateTouchesOneAccount();
    void loginNames();

    void rankingSettingRoundTrip();
    void rankingSettingWithoutRow();
    void gradeDescriptions();
    void subjectNamesOrReadFailure();
    void accountReadsOrFailure_data();
    void accountReadsOrFailure();
    void classReadsOrFailure_data();
    void classReadsOrFailure();
    void registryLevels_data();
    void registryLevels();

private:
    bool exec(const QString& sql, const QVariantList& values = {});
    std::unique_ptr<TestDatabase> m_db;
};

// For set-up that no store offers. The statement and the engine's error go to the test log,
// because the QVERIFY around the call would show no more than a false value.
bool TestStores::exec(const QString& sql, const QVariantList& values)
{
    const SqlResult r = SqlStatement::exec(m_db->data(), sql, values);
    if (!r)
        qWarning("%s: %s", qPrintable(sql), qPrintable(r.error));
    return r.ok;
}

// Leaves three classes (4A, 4B, 5A) and four pupils: SITI and ALI in 4A, CHONG in 4B, DEVI in 9Z.
// They go in as SITI, ALI, CHONG, an order that neither name, index number nor guardian gives, so
// a sorted list cannot come out right merely by being read as inserted.
void TestStores::init()
{
    // The new object is constructed before the assignment destroys the one of the previous test.
    // There is no cleanup slot, so the last database lives until the test object goes.
    m_db = std::make_unique<TestDatabase>();
    // A failed check in init() makes Qt Test pass over the test body, which is why the tests use
    // m_db->data() without asking whether the installation worked.
    QVERIFY2(m_db->createInstalled(), qPrintable(m_db->error()));
    Tdata& data = m_db->data();
    for (const auto& [kod, nama] :
         {std::pair{"4A", "4 AMANAH"}, std::pair{"4B", "4 BESTARI"}, std::pair{"5A", "5 AMANAH"}})
        QVERIFY(
            ClassStore::insert(data, {{}, QString::fromLatin1(kod), QString::fromLatin1(nama)}));
    // 9Z has pupils but no class row; 5A has no pupils.
    PupilBatchInsert insert(data);
    for (const Pupil& p :
         {pupil("SITI", "4A", "S1", "A003", "WARIS C"), pupil("ALI", "4A", "S2", "A001", "WARIS A"),
          pupil("CHONG", "4B", "S3", "A002", "WARIS B"),
          pupil("DEVI", "9Z", "S4", "A004", "WARIS D")})
        QVERIFY2(insert.add(p), qPrintable(insert.error()));
    // Rows may still be held back after the last add(), so the seed is complete only once this has
    // succeeded.
    QVERIFY2(insert.flush(), qPrintable(insert.error()));
}

// Each row holds the class codes asked for, the list options and the names expected, in the order
// expected.
void TestStores::pupilClassList_data()
{
    QTest::addColumn<QStringList>("classes");
    QTest::addColumn<PupilList>("list");
    QTest::addColumn<QStringList>("names");
    const PupilList byName{PupilList::Fields::Profile, PupilList::Order::Keys, {SortKey::Name}};
    QTest::newRow("one class") << QStringList{"4A"} << byName << QStringList{"ALI", "SITI"};
    // The sort runs over the whole list, not class by class: ALI (4A), CHONG (4B), SITI (4A). The
    // order in which the codes are given has no influence.
    QTest::newRow("two classes") << QStringList{"4B", "4A"} << byName
                                 << QStringList{"ALI", "CHONG", "SITI"};
    // With the class as first key both pupils of 4A come before CHONG, although CHONG precedes
    // SITI by name.
    QTest::newRow("class, then name") << QStringList{"4A", "4B"}
                                      << PupilList{PupilList::Fields::Profile,
                                                   PupilList::Order::Keys,
                                                   {SortKey::Class, SortKey::Name}}
                                      << QStringList{"ALI", "SITI", "CHONG"};
    // No sort keys are given; the index numbers A001, A002 and A003 put ALI, CHONG and SITI in
    // this order.
    QTest::newRow("by index number")
        << QStringList{"4A", "4B"}
        << PupilList{PupilList::Fields::Profile, PupilList::Order::IndexNumber, {}}
        << QStringList{"ALI", "CHONG", "SITI"};
    // A class without a row in the class register is not listed, even with pupils.
    QTest::newRow("class without row") << QStringList{"9Z"} << byName << QStringList{};
    // The class is registered but has no pupils. The test still demands a successful read, so an
    // empty list is the right answer and not an error.
    QTest::newRow("class without pupils") << QStringList{"5A"} << byName << QStringList{};
    // A code is a value: it matches no class and changes nothing of the statement.
    QTest::newRow("hostile code") << QStringList{hostile} << byName << QStringList{};
    // The codes are matched one by one: the first finds nothing and does not keep 4B from finding
    // its only pupil.
    QTest::newRow("hostile code beside a class")
        << QStringList{hostile, "4B"} << byName << QStringList{"CHONG"};
}

void TestStores::pupilClassList()
{
    QFETCH(QStringList, classes);
    QFETCH(PupilList, list);
    QFETCH(QStringList, names);
    const SqlResult r = PupilStore::classList(m_db->data(), classes, list);
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(column(r.rows, QStringLiteral("NamaMurid")), names);
    // The field checks below read row 0, so they are left out for the cases that expect no rows.
    if (!names.isEmpty()) {
        QVERIFY(r.rows.hasField(QStringLiteral("NamaKelas")));
        QVERIFY(r.rows.hasField(QStringLiteral("AngkaGiliran")));
        // The class name comes from the class row and the code from the pupil. For 4 AMANAH and 4A
        // the first characters are both 4, which ties the two together by their leading digit.
        QCOMPARE(r.rows.text(0, QStringLiteral("NamaKelas")).left(1),
                 r.rows.text(0, QStringLiteral("Kelas")).left(1));
    }
    // The classes seeded by init() must all still be there, also after the cases with a hostile
    // code.
    QCOMPARE(ClassStore::count(m_db->data()), std::optional<qint64>(3));
}

// Sorted by guardian the pupils are ALI (S2), CHONG (S3) and SITI (S1), hence the addresses LOT
// S2, LOT S3, LOT S1. DEVI is missing because 9Z is not asked for.
void TestStores::guardianAddressesOnly()
{
    const SqlResult r = PupilStore::classList(
        m_db->data(), {"4A", "4B"},
        {PupilList::Fields::GuardianAddress, PupilList::Order::GuardianName, {}});
    QVERIFY2(r.ok, qPrintable(r.error));
    QCOMPARE(column(r.rows, QStringLiteral("NamaWaris")),
             (QStringList{"WARIS A", "WARIS B", "WARIS C"}));
    QCOMPARE(column(r.rows, QStringLiteral("Alamat1")),
             (QStringList{"LOT S2", "LOT S3", "LOT S1"}));
    // The choice of fields limits the result itself: the pupil's name and birth-certificate number
    // are no fields of it at all, rather than fields left blank.
    QVERIFY(!r.rows.hasField(QStringLiteral("NamaMurid")));
    QVERIFY(!r.rows.hasField(QStringLiteral("NoSijilLahir")));
}

void TestStores::pupilClassCodes_data()
{
    QTest::addColumn<QString>("darjah"); // empty: every Darjah
    QTest::addColumn<bool>("registeredOnly");
    QTest::addColumn<QStringList>("codes");
    // The codes are gathered from the pupils. That is why 9Z is found without a class row, while
    // 5A, a class without pupils, is not.
    QTest::newRow("all") << "" << false << QStringList{"4A", "4B", "9Z"};
    QTest::newRow("with a class row") << "" << true << QStringList{"4A", "4B"};
    QTest::newRow("Darjah 9") << "9" << false << QStringList{"9Z"};
    // Both filters apply together: 9Z is the only code under 9 and has no class row, so nothing is
    // left.
    QTest::newRow("Darjah 9, with a class row") << "9" << true << QStringList{};
    QTest::newRow("hostile Darjah") << "4' or '1' = '1" << false << QStringList{};
}

void TestStores::pupilClassCodes()
{
    QFETCH(QString, darjah);
    QFETCH(bool, registeredOnly);
    QFETCH(QStringList, codes);
    // A pupil without a class is never a class.
    QVERIFY(
        exec(QStringLiteral("insert into murid$ (NamaMurid, NoSijilLahir) values ('X', 'S9')")));
    // The data table holds plain strings, so an empty one is turned into an absent Darjah here;
    // passing it on as it is would ask for something else.
    std::optional<QStringList> found = PupilStore::classCodes(
        m_db->data(), darjah.isEmpty() ? std::nullopt : std::optional<QString>(darjah),
        registeredOnly);
    QVERIFY(found);
    // The order of the codes is no part of this test. The expected lists are written sorted, and
    // the result is brought into the same order.
    found->sort();
    QCOMPARE(*found, codes);
}

// The counts follow from the seed. Moving 4A to 5A changes SITI and ALI, so 2. Removing 5A and 9Z
// then takes those two and DEVI, so 3 of the 4 pupils, and CHONG remains.
void TestStores::moveAndRemoveClasses()
{
    Tdata& data = m_db->data();
    QCOMPARE(PupilStore::moveClass(data, QStringLiteral("4A"), QStringLiteral("5A")),
             std::optional<int>(2));
    // A code that matches no pupil is a completed statement with 0 rows, not an absent value.
    QCOMPARE(PupilStore::moveClass(data, hostile, QStringLiteral("5A")), std::optional<int>(0));
    QCOMPARE(PupilStore::removeClasses(data, {hostile}), std::optional<int>(0));
    QCOMPARE(PupilStore::count(data), std::optional<qint64>(4));
    QCOMPARE(PupilStore::removeClasses(data, {"5A", "9Z"}), std::optional<int>(3));
    QCOMPARE(PupilStore::count(data), std::optional<qint64>(1));
    // An empty list of classes removes nothing; it must not be taken to mean all classes. CHONG is
    // still stored at this point.
    QCOMPARE(PupilStore::removeClasses(data, {}), std::optional<int>(0));
}

// Class and name are joined into one text per pupil, so the comparison shows both sort keys: 4A
// ALI comes before 4A SITI, and 4B CHONG after both.
void TestStores::placementsByClassThenName()
{
    Tdata& data = m_db->data();
    const std::optional<QList<Pupil>> all = PupilStore::placements(data);
    QVERIFY(all);
    QStringList seen;
    for (const Pupil& p : *all)
        seen << p.kelas + QLatin1Char(' ') + p.namaMurid;
    QCOMPARE(seen, (QStringList{"4A ALI", "4A SITI", "4B CHONG", "9Z DEVI"}));

    // The second argument selects by the leading digit of the class, and 9Z is the only class that
    // starts with 9.
    const std::optional<QList<Pupil>> nine = PupilStore::placements(data, QStringLiteral("9"));
    QVERIFY(nine && nine->size() == 1);
    // 5A has a class row, so DEVI now turns up in classList(), which leaves out pupils of 9Z, and
    // disappears from the placements under 9.
    QVERIFY(PupilStore::setClass(data, nine->first().id, QStringLiteral("5A")));
    const SqlResult r = PupilStore::classList(data, {"5A"}, {});
    QCOMPARE(column(r.rows, QStringLiteral("NamaMurid")), QStringList{"DEVI"});
    QCOMPARE(PupilStore::placements(data, QStringLiteral("9"))->size(), 0);
}

void TestStores::batchInsert_data()
{
    QTest::addColumn<int>("count");
    // Around the server's rows per statement: one short statement, exactly full, full and a
    // remainder.
    QTest::newRow("one") << 1;
    QTest::newRow("one statement") << 100;
    // Two statements of 100 rows and one of 37.
    QTest::newRow("statements and a remainder") << 237;
}

// Replaces the seeded pupils by count new ones in one transaction, then checks the number stored
// and the values of the last row, the one that a wrongly sized remainder would lose.
void TestStores::batchInsert()
{
    QFETCH(int, count);
    Tdata& data = m_db->data();
    ScopedTransaction tx(data);
    QVERIFY(tx.begin());
    // With the seeded pupils gone, the final count must equal the number inserted. The check asks
    // whether the removal succeeded, not how many rows it took.
    QVERIFY(PupilStore::removeClasses(data, {"4A", "4B", "9Z"}));
    {
        // The block makes the batch insert end, by finish() and then its destructor, while the
        // transaction is still open; the commit follows after it.
        PupilBatchInsert insert(data);
        for (int i = 1; i <= count; ++i) {
            // Pupil 7 becomes MURID 0007 in 4A with number B7: odd numbers go to 4A, even ones to
            // 4B, and each number is used once so that no row is refused.
            Pupil p = pupil(QStringLiteral("MURID %1").arg(i, 4, 10, QLatin1Char('0')),
                            i % 2 ? QStringLiteral("4A") : QStringLiteral("4B"),
                            QStringLiteral("B%1").arg(i));
            p.telefon = QStringLiteral("T%1").arg(i);
            QVERIFY2(insert.add(p), qPrintable(insert.error()));
        }
        QVERIFY2(insert.flush(), qPrintable(insert.error()));
        insert.finish();
    }
    QVERIFY(tx.commit());
    QCOMPARE(PupilStore::count(data), std::optional<qint64>(count));
    // Every value in its own column, the last row too.
    const SqlResult last = SqlStatement::select(
        data,
        QStringLiteral("select NamaMurid, Kelas, Alamat1, Telefon from murid$ where "
                       "NoSijilLahir = ?"),
        {QStringLiteral("B%1").arg(count)});
    QVERIFY(last && last.rows.rowCount() == 1);
    QCOMPARE(last.rows.text(0, QStringLiteral("NamaMurid")),
             QStringLiteral("MURID %1").arg(count, 4, 10, QLatin1Char('0')));
    QCOMPARE(last.rows.text(0, QStringLiteral("Kelas")),
             count % 2 ? QStringLiteral("4A") : QStringLiteral("4B"));
    QCOMPARE(last.rows.text(0, QStringLiteral("Alamat1")), QStringLiteral("LOT B%1").arg(count));
    QCOMPARE(last.rows.text(0, QStringLiteral("Telefon")), QStringLiteral("T%1").arg(count));
}

void TestStores::batchInsertReportsDuplicate()
{
    Tdata& data = m_db->data();
    ScopedTransaction tx(data);
    QVERIFY(tx.begin());
    PupilBatchInsert insert(data);
    bool ok = insert.add(pupil("BARU", "4A", "S1")); // S1 is SITI's
    // The refusal may come from add() or from flush(), depending on when the row is sent. Either
    // makes ok false, and flush() is not called after a failed add().
    ok = ok && insert.flush();
    QVERIFY(!ok);
    // Taken as a copy before the rollback, so the text compared is the one that belongs to the
    // refused row.
    const QString error = insert.error();
    tx.rollback(); // the server lets go of the prepared statement outside the failed transaction
    QCOMPARE(error,
             QStringLiteral("Rekod yang sama sudah wujud dalam database; mungkin pengguna lain "
                            "sedang memasukkan data yang sama pada masa ini."));
}

// The three logins differ only in letter case or by one more character at the end. An update that
// ignored case or compared beginnings would change a second account, and its hash would no longer
// be lama.
void TestStores::passwordUpdateTouchesOneAccount()
{
    Tdata& data = m_db->data();
    for (const char* login : {"guru1", "GURU1", "guru12"})
        QVERIFY(AccountStore::insert(data, {QString::fromLatin1(login),
                                            QStringLiteral("lama"),
                                            QStringLiteral("NAMA"),
                                            1,
                                            {},
                                            {}})
                    .ok());
    QVERIFY(AccountStore::setPasswordHash(data, QStringLiteral("guru1"), QStringLiteral("baru")));
    for (const auto& [login, hash] :
         {std::pair{"guru1", "baru"}, std::pair{"GURU1", "lama"}, std::pair{"guru12", "lama"}}) {
        const Result<std::optional<Account>> a =
            AccountStore::find(data, QString::fromLatin1(login));
        QVERIFY2(a, qPrintable(a.error().detail));
        QVERIFY(a->has_value());
        QCOMPARE((*a)->passwordHash, QString::fromLatin1(hash));
    }
    // No account of that name: nothing is written, and it is no success.
    for (const QString& login : {QStringLiteral("tiada"), QStringLiteral("guru1' or '1' = '1")}) {
        // The quoted login would match every account if it became part of the statement. As a
        // value it matches none and gets the same refusal as an unknown name.
        const Result<void> refused =
            AccountStore::setPasswordHash(data, login, QStringLiteral("x"));
        QVERIFY(!refused);
        QCOMPARE(refused.error().message, AccountStore::notFoundMessage());
    }
    QCOMPARE(AccountStore::find(data, QStringLiteral("GURU1")).value()->passwordHash,
             QStringLiteral("lama"));
    // An unknown login is read and found absent: no failure.
    const Result<std::optional<Account>> none = AccountStore::find(data, QStringLiteral("tiada"));
    // A lookup has three outcomes: a failed read, a read that found nothing, and an account. ok()
    // answers for the read and has_value() for the account.
    QVERIFY(none.ok());
    QVERIFY(!none->has_value());
}

void TestStores::loginNames()
{
    Tdata& data = m_db->data();
    QVERIFY(
        AccountStore::insert(
            data, {QStringLiteral("guru1"), QStringLiteral("h"), QStringLiteral("N"), 1, {}, {}})
            .ok());
    Result<QStringList> names = AccountStore::loginNames(data);
    QVERIFY(names);
    names->sort();
    // admin1 is not inserted here; it comes with the installed database.
    QCOMPARE(*names, (QStringList{"admin1", "guru1"}));
}

void TestStores::accountReadsOrFailure_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QString>("message");
    // The expected texts are taken from the store itself. The three reads share one message and
    // the two writes another.
    const QString read = AccountStore::readFailedMessage();
    const QString write = AccountStore::writeFailedMessage();
    QTest::newRow("find") << "find" << read;
    QTest::newRow("loginNames") << "loginNames" << read;
    QTest::newRow("withClass") << "withClass" << read;
    QTest::newRow("insert") << "insert" << write;
    QTest::newRow("setPasswordHash") << "setPasswordHash" << write;
}

// With the table renamed each operation has to fail. Their result types differ, so every branch
// keeps just the error, which is then checked in one place.
void TestStores::accountReadsOrFailure()
{
    QFETCH(QString, operation);
    QFETCH(QString, message);
    Tdata& data = m_db->data();
    // Accounts that cannot be read or written are a failure with its message, never an empty
    // list or an absent account.
    QVERIFY(exec(QStringLiteral("alter table pengguna$ rename to pengguna_lama")));
    Error error;
    if (operation == QLatin1String("find"))
        error = AccountStore::find(data, QStringLiteral("admin1")).error();
    else if (operation == QLatin1String("loginNames"))
        error = AccountStore::loginNames(data).error();
    else if (operation == QLatin1String("withClass"))
        error = AccountStore::withClass(data).error();
    else if (operation == QLatin1String("insert"))
        error = AccountStore::insert(
                    data,
                    {QStringLiteral("guru1"), QStringLiteral("h"), QStringLiteral("N"), 1, {}, {}})
                    .error();
    else
        error = AccountStore::setPasswordHash(data, QStringLiteral("admin1"), QStringLiteral("x"))
                    .error();
    QCOMPARE(error.message, message);
    QVERIFY(!error.detail.isEmpty()); // the engine's own text
}

// Follows the single settings row from its installed state through a write of new criteria to a
// write of none, reading it back after each step.
void TestStores::rankingSettingRoundTrip()
{
    Tdata& data = m_db->data();
    // As installed.
    std::optional<RankingSetting> s = RankingStore::read(data);
    QVERIFY(s);
    QCOMPARE(s->criteria, (std::array<QString, 5>{"Gred Purata", "Peratus Markah", "", "", ""}));
    QVERIFY(!s->compulsorySubject);

    // Set by SQL because writeCriteria() takes the criteria alone. Reading 05 again after the
    // write shows that this column was left as it was.
    QVERIFY(exec(QStringLiteral("update kedudukan$ set WajibLulusPMR = '05'")));
    const std::array<QString, 5> chosen{"Taburan Gred", "Hadir Peperiksaan", "Gred Purata", "", ""};
    QVERIFY(RankingStore::writeCriteria(data, chosen));
    s = RankingStore::read(data);
    QVERIFY(s);
    QCOMPARE(s->criteria, chosen);
    // Only the criteria are written.
    QCOMPARE(s->compulsorySubject, std::optional<QString>(QStringLiteral("05")));

    // Empty criteria clear all five places but keep the row: the count of 1 below rules out both a
    // deletion and a second row.
    QVERIFY(RankingStore::writeCriteria(data, {}));
    QCOMPARE(RankingStore::read(data)->criteria, (std::array<QString, 5>{}));
    const SqlResult rows =
        SqlStatement::select(data, QStringLiteral("select count(*) from kedudukan$"));
    QCOMPARE(rows.rows.value(0, 0).toInt(), 1);
}

// A missing row reads as a setting with nothing chosen, so a caller need not tell it from an empty
// one. insert() then creates the row, and both values are read back.
void TestStores::rankingSettingWithoutRow()
{
    Tdata& data = m_db->data();
    QVERIFY(exec(QStringLiteral("delete from kedudukan$")));
    const std::optional<RankingSetting> s = RankingStore::read(data);
    QVERIFY(s);
    QCOMPARE(s->criteria, (std::array<QString, 5>{}));
    QVERIFY(!s->compulsorySubject);

    RankingSetting setting;
    setting.criteria[0] = QStringLiteral("Peratus Markah");
    setting.compulsorySubject = QStringLiteral("01");
    QVERIFY(RankingStore::insert(data, setting));
    QCOMPARE(RankingStore::read(data)->criteria[0], QStringLiteral("Peratus Markah"));
    QCOMPARE(RankingStore::read(data)->compulsorySubject, std::optional<QString>("01"));
}

void TestStores::gradeDescriptions()
{
    Tdata& data = m_db->data();
    const std::optional<QList<GradeDescription>> school =
        GradeDescriptionStore::all(data, ExamLevel::SchoolTest);
    QVERIFY(school);
    QStringList grades;
    for (const GradeDescription& g : *school) {
        QCOMPARE(g.examLevel, std::optional(ExamLevel::SchoolTest));
        grades << g.grade + QLatin1Char('=') + g.display;
    }
    QCOMPARE(grades, (QStringList{"A=A", "B=B", "C=C", "D=D", "E=E", "T=T"}));
    // Six rows of the school test and seven of the real examination; both sizes are checked again
    // at the end.
    QCOMPARE(GradeDescriptionStore::all(data)->size(), 13);

    // One row changes: grade A of the school test, not grade A of the real examination.
    QVERIFY(GradeDescriptionStore::setDescription(data, QStringLiteral("A"), ExamLevel::SchoolTest,
                                                  QStringLiteral("SANGAT CEMERLANG")));
    // The school test has the grades A to E and T but no R, so there is no row to change and the
    // call says so. That the school test still has six rows at the end shows none was added.
    QVERIFY(!GradeDescriptionStore::setDescription(data, QStringLiteral("R"), ExamLevel::SchoolTest,
                                                   QStringLiteral("TIADA")));
    const std::optional<QList<GradeDescription>> after = GradeDescriptionStore::all(data);
    QVERIFY(after);
    for (const GradeDescription& g : *after) {
        if (g.grade == QLatin1String("A"))
            QCOMPARE(g.description, g.examLevel == ExamLevel::SchoolTest
                                        ? QStringLiteral("SANGAT CEMERLANG")
                                        : QStringLiteral("CEMERLANG"));
    }
    QCOMPARE(GradeDescriptionStore::all(data, ExamLevel::SchoolTest)->size(), 6);
    QCOMPARE(GradeDescriptionStore::all(data, ExamLevel::RealExamination)->size(), 7);
}

// Besides the two valid numbers there are their neighbours 0 and 3, a negative number and a null;
// these four must give no level.
void TestStores::registryLevels_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<std::optional<ExamLevel>>("level");
    QTest::newRow("1: school test") << QVariant(1) << std::optional(ExamLevel::SchoolTest);
    QTest::newRow("2: real examination")
        << QVariant(2) << std::optional(ExamLevel::RealExamination);
    QTest::newRow("0: none") << QVariant(0) << std::optional<ExamLevel>();
    QTest::newRow("3: none") << QVariant(3) << std::optional<ExamLevel>();
    QTest::newRow("-1: none") << QVariant(-1) << std::optional<ExamLevel>();
    QTest::newRow("null: none") << QVariant() << std::optional<ExamLevel>();
}

// Peringkat is read into a level only where it is 1 or 2, and a level is written as its number.
void TestStores::registryLevels()
{
    QFETCH(QVariant, stored);
    QFETCH(std::optional<ExamLevel>, level);
    Tdata& data = m_db->data();
    // Written by SQL because the registry takes a level, and a level cannot express 0, 3 or -1.
    QVERIFY(SqlStatement::exec(
        data,
        QStringLiteral("insert into ujian$ (NamaUjian, Keterangan, Peringkat) values (?, ?, ?)"),
        {QStringLiteral("UJIAN1"), QStringLiteral("UJIAN"), stored}));
    // The test is stored as UJIAN1 and asked for as ujian1: names are found whatever their letter
    // case.
    const std::optional<RegisteredTest> read = TestRegistry::find(data, QStringLiteral("ujian1"));
    QVERIFY(read);
    QCOMPARE(read->examLevel, level);
    const std::optional<QList<RegisteredTest>> all = TestRegistry::all(data);
    QVERIFY(all && all->size() == 1);
    QCOMPARE(all->first().examLevel, level);
    // Without a level there is nothing to write back, and the code below dereferences it.
    if (!level)
        return;
    QVERIFY(TestRegistry::add(data, {QStringLiteral("UJIAN2"), QString(), level}));
    const SqlResult back = SqlStatement::select(
        data, QStringLiteral("select Peringkat from ujian$ where NamaUjian = ?"),
        {QStringLiteral("UJIAN2")});
    QVERIFY(back && back.rows.rowCount() == 1);
    // The raw column is compared, not what the registry reads, so a mistake made alike in writing
    // and reading would still show.
    QCOMPARE(back.rows.value(0, 0).toInt(), examLevelNumber(*level));
    QCOMPARE(examLevelFromNumber(examLevelNumber(*level)), level);
}

// Goes through three states of the subject table: empty, two subjects, and not readable. The first
// must be a success without entries and the last an error, since both could otherwise look like an
// empty list.
void TestStores::subjectNamesOrReadFailure()
{
    Tdata& data = m_db->data();
    QVERIFY(exec(QStringLiteral("delete from matapelajaran$")));
    // Without subjects the names are read, and there are none.
    const Result<QHash<QString, QString>> none = SubjectStore::namesByCode(data);
    QVERIFY(none.ok());
    QVERIFY(none->isEmpty());

    for (const auto& [kod, nama] : {std::pair{"01", "BAHASA MELAYU"}, std::pair{"02", "SAINS"}})
        QVERIFY(SubjectStore::insert(data, {QString::fromLatin1(kod),
                                            QString::fromLatin1(kod),
                                            QString::fromLatin1(nama),
                                            QStringLiteral("YA"),
                                            {}}));
    const Result<QHash<QString, QString>> names = SubjectStore::namesByCode(data);
    QVERIFY(names.ok());
    QCOMPARE(*names, (QHash<QString, QString>{{"01", "BAHASA MELAYU"}, {"02", "SAINS"}}));

    // A register that cannot be read is a failure with its message, not an empty list.
    QVERIFY(exec(QStringLiteral("alter table matapelajaran$ rename to matapelajaran_lama")));
    const Result<QHash<QString, QString>> failed = SubjectStore::namesByCode(data);
    QVERIFY(!failed.ok());
    QCOMPARE(failed.error().message, QStringLiteral("Gagal membaca senarai mata pelajaran."));
    QVERIFY(!failed.error().detail.isEmpty()); // the engine's own text
}

void TestStores::classReadsOrFailure_data()
{
    QTest::addColumn<QString>("operation");
    QTest::addColumn<QStringList>("codes"); // as read from the fixture
    QTest::newRow("all") << "all" << QStringList{"4A", "4B", "5A"};
    QTest::newRow("all of Darjah 4") << "all4" << QStringList{"4A", "4B"};
    QTest::newRow("codes") << "codes" << QStringList{"4A", "4B", "5A"};
    // 5A drops out because it has no pupils, and 9Z because it has no class row.
    QTest::newRow("with pupils") << "withPupils" << QStringList{"4A", "4B"};
}

void TestStores::classReadsOrFailure()
{
    QFETCH(QString, operation);
    QFETCH(QStringList, codes);
    Tdata& data = m_db->data();
    // The same operation runs before and after the table is renamed. Lists of classes are reduced
    // to their codes so that one comparison serves all four cases, and an error is handed on
    // unchanged for the check of its message.
    const auto read = [&]() -> Result<QStringList> {
        Result<QList<SchoolClass>> classes = QList<SchoolClass>();
        if (operation == QLatin1String("codes"))
            return ClassStore::codes(data);
        if (operation == QLatin1String("all"))
            classes = ClassStore::all(data);
        else if (operation == QLatin1String("all4"))
            classes = ClassStore::all(data, QStringLiteral("4"));
        else
            classes = ClassStore::withPupils(data, std::nullopt, std::nullopt);
        if (!classes)
            return classes.error();
        QStringList out;
        for (const SchoolClass& c : *classes)
            out << c.kod;
        return out;
    };
    const Result<QStringList> read1 = read();
    QVERIFY2(read1, qPrintable(read1.error().detail));
    QCOMPARE(*read1, codes);

    // A register that cannot be read is a failure with its message, not an empty list.
    QVERIFY(exec(QStringLiteral("alter table kelas$ rename to kelas_lama")));
    const Result<QStringList> failed = read();
    QVERIFY(!failed);
    QCOMPARE(failed.error().message, QStringLiteral("Gagal membaca senarai kelas."));
    QVERIFY(!failed.error().detail.isEmpty());
}

// No widget is used here, so an application object without a user interface is enough. The moc
// file has to be included because the class with Q_OBJECT is declared in this source file and not
// in a header.
QTEST_GUILESS_MAIN(TestStores)
#include "tst_stores.moc"
