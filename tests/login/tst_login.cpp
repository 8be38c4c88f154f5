// The login shared by the program and the command-line tool.
#include "core/LoginContext.h"
#include "core/SqlStatement.h"
#include "data/AccountStore.h"
#include "data/PasswordHash.h"
#include "login/LoginService.h"
#include "support/TestDatabase.h"

#include <QtTest>

using namespace markora;
using markora::test::TestDatabase;
using Outcome = LoginService::Outcome;

// Runs LoginService::login against a real test database and checks the outcome, the exact message
// and what is left in the LoginContext. initTestCase builds one database with its accounts, and
// the tests that share it reach it through m_db. init closes its connection before every test and
// every data row, so a login never inherits an open one. The tests with a _data partner get their
// cases from that table. The tests for a missing database file and for dropped tables work on
// databases of their own, so the shared one stays intact.
class TestLogin : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void passwordHashes();
    void refusals_data();
    void refusals();
    void welcome_data();
    void welcome();
    void contextKeptAcrossLogins();
    void emptyLoginOpensNothing();
    void serverFieldWhileOpen();
    void missingEmbeddedDatabase();
    void tablesOfEarlierVersions_data();
    void tablesOfEarlierVersions();

private:
    // The level is a QVariant so that an account can also be stored with none at all; a plain int
    // could not express the null that the "no level" case needs.
    void addAccount(const QString& login, const QString& password, const QString& name,
                    const QVariant& level, const QString& kelas = {},
                    const QString& tingkatan = {});
    std::unique_ptr<TestDatabase> m_db;
};

void TestLogin::initTestCase()
{
    // Hashing is deliberately slow; make the accounts once for the whole run.
    m_db = std::make_unique<TestDatabase>();
    // A failure here ends initTestCase, and Qt Test then runs none of the tests, so they can rely
    // on admin1 being there.
    QVERIFY2(m_db->createInstalled(QStringLiteral("admin1"), QStringLiteral("Rahsia1")),
             qPrintable(m_db->error()));
    // The class is stored with a trailing blank on purpose. The "class teacher" row expects "4A"
    // in both the context and the message, so the blank has to be dropped on the way.
    addAccount(QStringLiteral("guru4a"), QStringLiteral("Kelas4A"), QStringLiteral("CIKGU AMINAH"),
               2, QStringLiteral("4A "));
    // Level 3 has no class but a Darjah: the "5" stored as tingkatan comes back as userDarjah.
    addAccount(QStringLiteral("selia5"), QStringLiteral("Darjah5"), QStringLiteral("CIKGU RAVI"), 3,
               {}, QStringLiteral("5"));
    addAccount(QStringLiteral("semua"), QStringLiteral("semua1"), QStringLiteral("EN. TAN"), 1);
    // A null level and the level 7 below both lie outside 1 to 5. Their passwords are valid, so
    // the level is the only ground for refusing them.
    addAccount(QStringLiteral("tiadalvl"), QStringLiteral("kosong1"), QStringLiteral("TIADA TARAF"),
               QVariant());
    addAccount(QStringLiteral("lvltujuh"), QStringLiteral("tujuh77"), QStringLiteral("TARAF SALAH"),
               7);
    // A name of the full 8 characters: a longer one typed must not reach it.
    addAccount(QStringLiteral("penyelia"), QStringLiteral("Selia88"), QStringLiteral("CIKGU LIM"),
               3, {}, QStringLiteral("4"));
}

void TestLogin::init()
{
    // emptyLoginOpensNothing depends on this: it asserts that no transport is open, which a
    // connection left by an earlier test would spoil.
    m_db->data().close();
}

void TestLogin::addAccount(const QString& login, const QString& password, const QString& name,
                           const QVariant& level, const QString& kelas, const QString& tingkatan)
{
    Result<void> inserted;
    // Assigning inside the check lets a single insert supply both the condition and the error
    // text. A failed check returns from this helper only, so initTestCase goes on to the next
    // account, but the failure is still recorded.
    QVERIFY2((inserted = AccountStore::insert(m_db->data(), {login, PasswordHash::hash(password),
                                                             name, level, kelas, tingkatan}))
                 .ok(),
             qPrintable(inserted.error().detail));
}

void TestLogin::passwordHashes()
{
    // The same password is hashed twice, so any difference between the two results cannot come
    // from the input.
    const QString h1 = PasswordHash::hash(QStringLiteral("Rahsia1"));
    const QString h2 = PasswordHash::hash(QStringLiteral("Rahsia1"));
    QVERIFY(h1.startsWith(QStringLiteral("$argon2id$")));
    QVERIFY(h1 != h2); // salted
    QVERIFY(PasswordHash::verify(QStringLiteral("Rahsia1"), h1));
    QVERIFY(!PasswordHash::verify(QStringLiteral("rahsia1"), h1)); // letter case counts
    QVERIFY(!PasswordHash::verify(QStringLiteral("Rahsia1"),
                                  QStringLiteral("Rahsia1"))); // a clear text is no hash
    // The stored hash is a null string here, and verify has to answer false for it.
    QVERIFY(!PasswordHash::verify(QStringLiteral(""), QString()));
}

// The outcome travels as an int column, and refusals casts the result's outcome the same way
// before comparing.
void TestLogin::refusals_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("outcome");
    QTest::addColumn<QString>("message");
    const QString wrongName =
        QStringLiteral("Nama login salah.\r\nNama login dan kata laluan\r\nadalah case sensitif.");
    const QString wrongPassword =
        QStringLiteral("Kata laluan salah.\r\nNama login dan kata laluan\r\nadalah case sensitif.");
    QTest::newRow("unknown login") << "tiada1"
                                   << "Rahsia1" << int(Outcome::UnknownLogin) << wrongName;
    QTest::newRow("login in other case") << "ADMIN1"
                                         << "Rahsia1" << int(Outcome::UnknownLogin) << wrongName;
    // "penyeliaX" cut to 8 characters is "penyelia", and the password given is that account's own.
    // If the cut name were used for the lookup, this login would succeed, so the full name has to
    // be looked up.
    QTest::newRow("9 characters, first 8 an account")
        << "penyeliaX"
        << "Selia88" << int(Outcome::UnknownLogin) << wrongName;
    QTest::newRow("11 characters, first 8 an account")
        << "penyeliaXYZ"
        << "Selia88" << int(Outcome::UnknownLogin) << wrongName;
    // Cut to 8 characters this is "admin123", which is no account either. The row catches a lookup
    // that accepts any account whose name begins the typed one, as admin1 does here.
    QTest::newRow("long name of another account's first characters")
        << "admin1234"
        << "Rahsia1" << int(Outcome::UnknownLogin) << wrongName;
    QTest::newRow("wrong password") << "admin1"
                                    << "Rahsia2" << int(Outcome::WrongPassword) << wrongPassword;
    QTest::newRow("password in other case")
        << "admin1"
        << "rahsia1" << int(Outcome::WrongPassword) << wrongPassword;
    // The text has a lone \r between its sentences, unlike the \r\n of the other messages, and the
    // comparison is exact.
    const QString noLevel = QStringLiteral("Akaun ini tidak mempunyai taraf pengguna yang sah (1 "
                                           "hingga 5).\rSila hubungi admin untuk bantuan.");
    QTest::newRow("no level") << "tiadalvl"
                              << "kosong1" << int(Outcome::InvalidLevel) << noLevel;
    QTest::newRow("level 7") << "lvltujuh"
                             << "tujuh77" << int(Outcome::InvalidLevel) << noLevel;
}

void TestLogin::refusals()
{
    QFETCH(QString, login);
    QFETCH(QString, password);
    QFETCH(int, outcome);
    QFETCH(QString, message);
    LoginContext ctx;
    // These values differ from those of a new context, so a refusal that cleared or overwrote them
    // would show in the checks at the end.
    ctx.accessLevel = AccessLevel::SuPeperiksaan;
    ctx.userClass = QStringLiteral("3B");
    const auto r = LoginService::login(m_db->data(), ctx, login, password);
    QCOMPARE(int(r.outcome), outcome);
    QCOMPARE(r.kind, MessageKind::Error);
    QCOMPARE(r.message, message);
    // The typed password must not be echoed back in the message, even when it is wrong.
    QVERIFY(!r.message.contains(password));
    // Only the login name changes; the context keeps at most 8 characters of it.
    QCOMPARE(ctx.loginName, login.left(8));
    QCOMPARE(ctx.accessLevel, AccessLevel::SuPeperiksaan);
    QCOMPARE(ctx.userClass, QStringLiteral("3B"));
}

void TestLogin::welcome_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("password");
    QTest::addColumn<int>("level");
    QTest::addColumn<QString>("kelas");
    QTest::addColumn<QString>("darjah");
    QTest::addColumn<QString>("message");
    QTest::newRow("class teacher")
        << "guru4a"
        << "Kelas4A" << 2 << "4A"
        << ""
        << "Login berjaya.\r\nSelamat datang CIKGU AMINAH\r\nTaraf Guru Kelas 4A";
    QTest::newRow("Darjah supervisor")
        << "selia5"
        << "Darjah5" << 3 << ""
        << "5"
        << "Login berjaya.\r\nSelamat datang CIKGU RAVI\r\nTaraf Penyelia Darjah 5";
    // Blanks around both the name and the password are ignored. The display name and level 5
    // belong to the account made by createInstalled, not by addAccount. With neither class nor
    // Darjah to append, the message keeps a blank at its end.
    QTest::newRow("administrator")
        << " admin1 "
        << " Rahsia1 " << 5 << ""
        << ""
        << "Login berjaya.\r\nSelamat datang PENTADBIR SISTEM\r\nTaraf Administrator ";
    // Trimming has to come before the limit of 8 characters. Cutting " penyelia " first would
    // leave " penyeli", which matches no account.
    QTest::newRow("8 characters, blanks around")
        << " penyelia "
        << "Selia88" << 3 << ""
        << "4"
        << "Login berjaya.\r\nSelamat datang CIKGU LIM\r\nTaraf Penyelia Darjah 4";
    QTest::newRow("anyone") << "semua"
                            << "semua1" << 1 << ""
                            << ""
                            << "Login berjaya.\r\nSelamat datang EN. TAN\r\nTaraf Semua Orang ";
}

void TestLogin::welcome()
{
    QFETCH(QString, login);
    QFETCH(QString, password);
    QFETCH(int, level);
    QFETCH(QString, kelas);
    QFETCH(QString, darjah);
    QFETCH(QString, message);
    LoginContext ctx;
    const auto r = LoginService::login(m_db->data(), ctx, login, password);
    // On failure the message and the detail are both printed, since the message alone does not
    // name the cause in the database.
    QVERIFY2(r.ok(), qPrintable(r.message + r.detail));
    QCOMPARE(r.kind, MessageKind::Information);
    QCOMPARE(r.message, message);
    // The context holds the trimmed name, not the text as typed: " admin1 " becomes "admin1".
    QCOMPARE(ctx.loginName, login.trimmed());
    QCOMPARE(toInt(ctx.accessLevel), level);
    QCOMPARE(ctx.userClass, kelas);
    QCOMPARE(ctx.userDarjah, darjah);
}

void TestLogin::contextKeptAcrossLogins()
{
    // One context serves both logins. The first user has a class and no Darjah, the second a
    // Darjah and no class, so a field left over from the first would be noticed.
    LoginContext ctx;
    QVERIFY(
        LoginService::login(m_db->data(), ctx, QStringLiteral("guru4a"), QStringLiteral("Kelas4A"))
            .ok());
    ctx.currentTest = QStringLiteral("UJIAN1");
    ctx.examLevel = ExamLevel::RealExamination;
    ctx.chosenClass = QStringLiteral("4A");
    ctx.chosenSubject = QStringLiteral("03");
    QVERIFY(
        LoginService::login(m_db->data(), ctx, QStringLiteral("selia5"), QStringLiteral("Darjah5"))
            .ok());
    QCOMPARE(ctx.userClass, QString()); // the user's fields are the new user's
    QCOMPARE(ctx.userDarjah, QStringLiteral("5"));
    QCOMPARE(ctx.currentTest, QStringLiteral("UJIAN1")); // the choices stay
    // QCOMPARE wants the same type on both sides, so the expected value is wrapped in an optional
    // like the field.
    QCOMPARE(ctx.examLevel, std::optional(ExamLevel::RealExamination));
    QCOMPARE(ctx.chosenClass, QStringLiteral("4A"));
    QCOMPARE(ctx.chosenSubject, QStringLiteral("03"));
}

void TestLogin::emptyLoginOpensNothing()
{
    LoginContext ctx;
    // An old name is put in first to show that even an ignored attempt overwrites it, here with an
    // empty one.
    ctx.loginName = QStringLiteral("lama");
    const auto r =
        LoginService::login(m_db->data(), ctx, QStringLiteral("   "), QStringLiteral("x"));
    QCOMPARE(r.outcome, Outcome::Ignored);
    QVERIFY(r.message.isEmpty());
    QCOMPARE(ctx.loginName, QString());
    QVERIFY(!m_db->data().isTransportOpen());
}

void TestLogin::serverFieldWhileOpen()
{
    Tdata& data = m_db->data();
    LoginContext ctx;
    // This login opens the connection that the rest of the test needs; init has closed any earlier
    // one.
    QVERIFY(LoginService::login(data, ctx, QStringLiteral("semua"), QStringLiteral("semua1")).ok());
    if (TestDatabase::isPostgres()) {
        // Another server cannot be typed while the connection is open.
        const auto r =
            LoginService::login(data, ctx, QStringLiteral("semua"), QStringLiteral("semua1"),
                                QStringLiteral("lain.invalid"));
        QCOMPARE(r.outcome, Outcome::Transport);
        QCOMPARE(r.message,
                 QStringLiteral("Gagal menyambung ke server. Sila periksa konfigurasi\r network "
                                "anda dan pastikan bahawa server sedang beroperasi."));
        QVERIFY(data.isOpen()); // the open connection is kept
        // The name of the server in use is no change.
        QVERIFY(LoginService::login(data, ctx, QStringLiteral("semua"), QStringLiteral("semua1"),
                                    data.serverName())
                    .ok());
    } else {
        // The embedded database has no transport; a typed server name is kept for later.
        QVERIFY(LoginService::login(data, ctx, QStringLiteral("semua"), QStringLiteral("semua1"),
                                    QStringLiteral("10.1.1.1"))
                    .ok());
        QCOMPARE(data.serverName(), QStringLiteral("10.1.1.1"));
    }
}

void TestLogin::missingEmbeddedDatabase()
{
    Config cfg;
    cfg.engine = Engine::Embedded;
    // The file is never created, and the test uses the embedded engine whatever engine the shared
    // database runs on.
    cfg.file = QDir(m_db->tempPath()).filePath(QStringLiteral("tiada.db"));
    Tdata data;
    data.configure(cfg);
    LoginContext ctx;
    const auto r =
        LoginService::login(data, ctx, QStringLiteral("admin1"), QStringLiteral("Rahsia1"));
    QCOMPARE(r.outcome, Outcome::Database);
    QCOMPARE(r.message, QStringLiteral("Gagal membuat sambungan ke database."));
    // A failed login must not leave a new database file behind.
    QVERIFY(!QFileInfo::exists(cfg.file));
}

void TestLogin::tablesOfEarlierVersions_data()
{
    QTest::addColumn<QString>("dropped");
    QTest::addColumn<bool>("loggedIn");
    QTest::newRow("the trail, of a later version") << "sejarahmarkah$" << true;
    QTest::newRow("a table of the first version") << "kelas$" << false;
}

// A database made before the trail of mark changes existed is still a Markora database: its
// users log in. One without a table of the first version is not installed.
void TestLogin::tablesOfEarlierVersions()
{
    QFETCH(QString, dropped);
    QFETCH(bool, loggedIn);
    // Dropping a table would ruin the shared database for the other tests, so each row installs
    // its own.
    TestDatabase db;
    QVERIFY2(db.createInstalled(QStringLiteral("admin1"), QStringLiteral("Rahsia1")),
             qPrintable(db.error()));
    QVERIFY(SqlStatement::exec(db.data(), QStringLiteral("drop table ") + dropped));
    // Closing makes the login open the database again and meet it without the dropped table.
    db.data().close();
    LoginContext ctx;
    const auto r =
        LoginService::login(db.data(), ctx, QStringLiteral("admin1"), QStringLiteral("Rahsia1"));
    QCOMPARE(r.outcome, loggedIn ? Outcome::LoggedIn : Outcome::Database);
}

// No window is involved, so the tests run without a GUI application object.
QTEST_GUILESS_MAIN(TestLogin)
#include "tst_login.moc"
