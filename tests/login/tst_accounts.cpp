// The user accounts: the rules of the account table and the "Urus pengguna" window.
#include "core/AppServices.h"
#include "core/CursorControl.h"
#include "core/LoginContext.h"
#include "core/Progress.h"
#include "core/SqlStatement.h"
#include "data/PasswordHash.h"
#include "login/AccountChoices.h"
#include "login/AccountTable.h"
#include "login/UserAccountsData.h"
#include "login/widgets/TfrmUrusPengguna.h"
#include "support/RecordingMessenger.h"
#include "support/TestDatabase.h"
#include "support/WidgetHelpers.h"
#include "ui/RecordNavigator.h"

#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSplitter>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

using namespace markora;
using markora::test::RecordingMessenger;
using markora::test::TestDatabase;
using State = RecordTable::State;
using markora::test::itemsOf;

namespace {
// The one text expected when the database will not take a write. It covers a login name already in
// use, and also the edit in administratorsNeverAppear, where the account became Administrator in
// the meantime.
const QString kTaken = QStringLiteral("Gagal menyimpan data.\rMungkin nama login sama.");

// One row of pengguna$ read straight from the database, past AccountTable, so a test compares what
// was really stored and not what the table object holds. An unknown login leaves found false and
// the rest empty.
struct StoredAccount
{
    bool found = false;
    QString hash;
    QString name;
    QVariant level;
    QString kelas;
    QString tingkatan;
};
} // namespace

// QtTest runs the private slots in the order declared. A slot ending in _data fills the rows for
// the slot of the same name, and init and cleanup go round each of those rows, so no row sees what
// another stored.
class TestAccounts : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();

    void rules_data();
    void rules();
    void administratorsNeverAppear();
    void darjahList_data();
    void darjahList();

    void windowBuilds();
    void windowPasswordFieldMaskedAndClearedOnMove();
    void windowLoginDropsBlanks();
    void windowCloseDropsPendingEdit_data();
    void windowCloseDropsPendingEdit();
    void runShowsTheWindowModally();
    void runWithoutDataShowsNoWindow();

private:
    // Inserts by plain SQL, so none of AccountTable's rules apply. That is how a level 5 account
    // can be set up at all.
    void addAccount(const QString& login, const QString& password, const QString& name, int level,
                    const QString& kelas = {}, const QString& tingkatan = {});
    StoredAccount stored(const QString& login);
    QStringList snapshot();
    int rowOf(const RecordTable& table, const QString& login);

    // Replaced for each test. The tables and windows are locals of the test functions, so they are
    // gone before cleanup destroys the database they work on.
    std::unique_ptr<TestDatabase> m_db;
    RecordingMessenger m_messenger;
};

// Gives the test an installed database with the Administrator admin1, then one account each of
// levels 2, 3 and 1. Without the Administrator they stand as row 0 guru2a, row 1 selia3 and row 2
// semua1, and the window tests choose grid rows by those numbers. A failure here keeps the test
// function from running.
void TestAccounts::init()
{
    // The messenger outlives the single test, so old entries must go before a test counts its own.
    m_messenger.clear();
    m_db = std::make_unique<TestDatabase>();
    QVERIFY2(m_db->createInstalled(QStringLiteral("admin1"), QStringLiteral("Rahsia1")),
             qPrintable(m_db->error()));
    addAccount(QStringLiteral("guru2a"), QStringLiteral("Kelas2A"), QStringLiteral("CIKGU AMINAH"),
               2, QStringLiteral("2A"));
    addAccount(QStringLiteral("selia3"), QStringLiteral("Darjah3"), QStringLiteral("CIKGU RAVI"), 3,
               {}, QStringLiteral("6"));
    addAccount(QStringLiteral("semua1"), QStringLiteral("Semua11"), QStringLiteral("EN. TAN"), 1);
    // The classes go in out of order on purpose: windowBuilds expects 1A, 1B, 2A, 6C in the class
    // list, and that would prove nothing had they been stored that way.
    for (const char* code : {"6C", "1A", "2A", "1B"}) {
        const SqlResult r = SqlStatement::exec(
            m_db->data(), QStringLiteral("insert into kelas$ (Kod, Nama) values (?, ?)"),
            {QString::fromLatin1(code), QStringLiteral("KELAS ") + QString::fromLatin1(code)});
        QVERIFY2(r.ok, qPrintable(r.error));
    }
}

void TestAccounts::cleanup()
{
    // init makes the new database before the assignment lets go of the old one. Resetting here
    // means the two do not exist at the same time.
    m_db.reset();
}

void TestAccounts::addAccount(const QString& login, const QString& password, const QString& name,
                              int level, const QString& kelas, const QString& tingkatan)
{
    // Hashing is slow on purpose: each password is hashed once for the whole run.
    static QHash<QString, QString> hashes;
    // The cache is static because init adds the same accounts again before every data row. Its key
    // is the plain password, so two accounts given the same password would share one hash, salt
    // included.
    if (!hashes.contains(password))
        hashes.insert(password, PasswordHash::hash(password));
    const SqlResult r =
        SqlStatement::exec(m_db->data(),
                           QStringLiteral("insert into pengguna$ (namalogin, katalaluan, nama, "
                                          "level, kelas, tingkatan) values (?, ?, ?, ?, ?, ?)"),
                           {login, hashes.value(password), name, level, kelas, tingkatan});
    // QVERIFY2 returns only from this helper. The caller goes on, but the test is already marked
    // as failed.
    QVERIFY2(r.ok, qPrintable(r.error));
}

StoredAccount TestAccounts::stored(const QString& login)
{
    const SqlResult r = SqlStatement::select(
        m_db->data(), QStringLiteral("select * from pengguna$ where namalogin = ?"), {login});
    StoredAccount a;
    // rules() also asks for the empty login when the account is new. It then gets this blank
    // record, which it does not use, since each new account that is stored sets its own name,
    // level and password.
    if (r.rows.isEmpty())
        return a;
    a.found = true;
    a.hash = r.rows.text(0, QStringLiteral("katalaluan"));
    a.name = r.rows.text(0, QStringLiteral("nama"));
    a.level = r.rows.value(0, QStringLiteral("level"));
    // A null column becomes an empty string here, so an account without a class compares equal to
    // the empty text in the data rows.
    a.kelas = r.rows.value(0, QStringLiteral("kelas")).toString();
    a.tingkatan = r.rows.value(0, QStringLiteral("tingkatan")).toString();
    return a;
}

// The whole account table as text, one line for each account, Administrators and hashes included.
// Two equal snapshots mean that nothing was added, removed or changed. The fixed order by login
// keeps the comparison from depending on how the engine returns the rows.
QStringList TestAccounts::snapshot()
{
    const SqlResult r = SqlStatement::select(
        m_db->data(), QStringLiteral("select * from pengguna$ order by namalogin"));
    QStringList rows;
    for (int i = 0; i < r.rows.rowCount(); ++i) {
        QStringList values;
        // Null is written as <null> so that a column going from null to empty text still shows as
        // a change.
        for (const QVariant& v : r.rows.row(i))
            values << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        rows << values.join(QLatin1Char('|'));
    }
    return rows;
}

// Searches the rows the table object has loaded, not the database, and gives -1 when the login is
// not among them. The Administrator test uses that -1 to show that an account has left the list.
int TestAccounts::rowOf(const RecordTable& table, const QString& login)
{
    for (int row = 0; row < table.rowCount(); ++row)
        if (table.storedValue(row, QStringLiteral("namalogin")).toString() == login)
            return row;
    return -1;
}

// ---- the rules, through the table object -------------------------------------------------

void TestAccounts::rules_data()
{
    // `account`: empty for a new account, else the login of the account edited. A field given
    // as an invalid QVariant is not touched; every other value is set as a field would be.
    QTest::addColumn<QString>("account");
    // The values are QVariant so that "not touched" and "emptied" stay apart. For selia3 an
    // invalid login keeps the old name, while v("") is set and must be refused.
    QTest::addColumn<QVariant>("login");
    QTest::addColumn<QVariant>("password");
    QTest::addColumn<QVariant>("name");
    QTest::addColumn<QVariant>("level");
    QTest::addColumn<QVariant>("kelas");
    QTest::addColumn<QVariant>("darjah");
    QTest::addColumn<QString>("message"); // empty: stored
    // These last two columns are compared only when the message is empty. In the refusal rows they
    // are mere fillers, as rules() returns before it reaches them.
    QTest::addColumn<QString>("storedKelas");
    QTest::addColumn<QString>("storedDarjah");

    const QVariant none;
    const QVariant login = QStringLiteral("guru1b");
    const QVariant pw = QStringLiteral("Rahsia9");
    const QVariant name = QStringLiteral("CIKGU LIM");
    const QString noClass;
    // Gives values as text, the way a field would. The rows with QVariant(4) and QVariant(0) set
    // the level as a number instead, so both kinds are tried.
    auto v = [](const char* s) { return QVariant(QString::fromUtf8(s)); };

    // New accounts that are stored; kelas and tingkatan are kept only for their own level.
    QTest::newRow("new class teacher")
        << "" << login << pw << name << v("2") << v("1B") << v("6") << ""
        << "1B" << noClass;
    // Both a class and a Darjah are chosen, yet level 1 keeps neither: 1A and 6 go in and two
    // empty values come out.
    QTest::newRow("new level 1 with a class chosen")
        << "" << login << pw << name << v("1") << v("1A") << v("6") << "" << noClass << noClass;
    // The opposite of the class teacher above: level 3 keeps Darjah 6 and drops class 1A.
    QTest::newRow("new supervisor")
        << "" << login << pw << name << v("3") << v("1A") << v("6") << "" << noClass << "6";
    QTest::newRow("new exam secretary")
        << "" << login << pw << name << QVariant(4) << none << none << "" << noClass << noClass;
    // The blanks at both ends are dropped before storing. rules() looks the account up as guru1b,
    // not under the eight characters typed.
    QTest::newRow("login with blanks around it")
        << "" << v(" guru1b ") << pw << name << v("1") << none << none << "" << noClass << noClass;

    // Each refusal, in the order the rules are checked.
    QTest::newRow("no login name")
        << "" << none << pw << name << v("1") << none << none << "Nama login diperlukan."
        << ""
        << "";
    QTest::newRow("empty login name")
        << "" << v("") << pw << name << v("1") << none << none << "Nama login diperlukan."
        << ""
        << "";
    QTest::newRow("4-character login") << "" << v("guru") << pw << name << v("1") << none << none
                                       << "Nama login tidak kurang 5 aksara."
                                       << ""
                                       << "";
    // Seven characters are typed but only three remain without the blanks, so the length must be
    // measured after trimming. Counted as typed, this login would pass the minimum of five.
    QTest::newRow("4 characters in blanks") << "" << v("  abc  ") << pw << name << v("1") << none
                                            << none << "Nama login tidak kurang 5 aksara."
                                            << ""
                                            << "";
    QTest::newRow("new without password")
        << "" << login << none << name << v("1") << none << none << "Kata laluan diperlukan."
        << ""
        << "";
    QTest::newRow("new with empty password")
        << "" << login << v("") << name << v("1") << none << none << "Kata laluan diperlukan."
        << ""
        << "";
    QTest::newRow("4-character password") << "" << login << v("abcd") << name << v("1") << none
                                          << none << "Kata laluan tidak kurang 5 aksara."
                                          << ""
                                          << "";
    QTest::newRow("password short once trimmed")
        << "" << login << v("  abc  ") << name << v("1") << none << none
        << "Kata laluan tidak kurang 5 aksara."
        << ""
        << "";
    QTest::newRow("no name") << "" << login << pw << none << v("1") << none << none
                             << "Nama diperlukan."
                             << ""
                             << "";
    QTest::newRow("name of blanks")
        << "" << login << pw << v("   ") << v("1") << none << none << "Nama diperlukan."
        << ""
        << "";
    // Darjah 6 is filled in but does not stand in for the class, which is what level 2 needs. The
    // supervisor row below tries the reverse.
    QTest::newRow("class teacher without class")
        << "" << login << pw << name << v("2") << none << v("6") << "Kelas diperlukan."
        << ""
        << "";
    QTest::newRow("supervisor without Darjah")
        << "" << login << pw << name << v("3") << v("1A") << none << "Darjah diperlukan."
        << ""
        << "";
    QTest::newRow("no level") << "" << login << pw << name << none << v("1A") << v("1")
                              << "Taraf pengguna diperlukan."
                              << ""
                              << "";
    // Level 5 is what administratorsNeverAppear gives its Administrator, so this table must not
    // let anyone hand it out.
    QTest::newRow("level 5") << "" << login << pw << name << v("5") << none << none
                             << "Taraf pengguna diperlukan."
                             << ""
                             << "";
    QTest::newRow("level 0") << "" << login << pw << name << QVariant(0) << none << none
                             << "Taraf pengguna diperlukan."
                             << ""
                             << "";
    QTest::newRow("level not a number")
        << "" << login << pw << name << v("x") << none << none << "Taraf pengguna diperlukan."
        << ""
        << "";
    // The first rule broken is the one reported.
    QTest::newRow("short login before missing password")
        << "" << v("guru") << none << none << none << none << none
        << "Nama login tidak kurang 5 aksara."
        << ""
        << "";
    QTest::newRow("missing password before missing name")
        << "" << login << none << none << none << none << none << "Kata laluan diperlukan."
        << ""
        << "";
    // Level 2 without a class breaks a later rule as well. Only the missing name may be reported.
    QTest::newRow("missing name before missing class")
        << "" << login << pw << none << v("2") << none << none << "Nama diperlukan."
        << ""
        << "";

    // The engine refuses a login name that is taken, whoever has it.
    QTest::newRow("new with a taken login")
        << "" << v("selia3") << pw << name << v("1") << none << none << kTaken << ""
        << "";
    // admin1 is not among the rows the table shows, so the user cannot see the clash beforehand.
    // The message is the same as for any other taken login.
    QTest::newRow("new with the Administrator's login")
        << "" << v("admin1") << pw << name << v("1") << none << none << kTaken << ""
        << "";
    QTest::newRow("renamed to a taken login")
        << "guru2a" << v("semua1") << none << none << none << none << none << kTaken << ""
        << "";

    // Existing accounts.
    QTest::newRow("existing, only the name changed")
        << "guru2a" << none << none << v("CIKGU AMINAH BT ALI") << none << none << none << ""
        << "2A" << noClass;
    QTest::newRow("existing, new password")
        << "guru2a" << none << v("Baru123") << none << none << none << none << ""
        << "2A" << noClass;
    // Login and class change in one post while the level stays 2. The old login must then be gone,
    // which rules() checks separately.
    QTest::newRow("existing, renamed")
        << "guru2a" << v("guru2b") << none << none << none << v("1B") << none << ""
        << "1B" << noClass;
    // Only the level is touched, but the class 2A stored earlier must go too, because level 1
    // keeps no class.
    QTest::newRow("existing, moved to level 1")
        << "guru2a" << none << none << none << v("1") << none << none << "" << noClass << noClass;
    QTest::newRow("existing, short new password")
        << "selia3" << none << v("abc") << none << none << none << none
        << "Kata laluan tidak kurang 5 aksara."
        << ""
        << "";
    QTest::newRow("existing, login emptied")
        << "selia3" << v("") << none << none << none << none << none << "Nama login diperlukan."
        << ""
        << "";
    // The level stays 3 and the stored Darjah 6 is cleared, so the rule has to look at the account
    // as it would be after the edit, not only at new accounts.
    QTest::newRow("existing, Darjah emptied")
        << "selia3" << none << none << none << none << none << v("") << "Darjah diperlukan."
        << ""
        << "";
}

// Plays one data row: opens the table, starts a new account or goes to an existing one, sets the
// given fields and posts. A row with a message must leave the database and the edit as they were.
// A row without one is read back by SQL and compared column by column.
void TestAccounts::rules()
{
    QFETCH(QString, account);
    QFETCH(QVariant, login);
    QFETCH(QVariant, password);
    QFETCH(QVariant, name);
    QFETCH(QVariant, level);
    QFETCH(QVariant, kelas);
    QFETCH(QVariant, darjah);
    QFETCH(QString, message);
    QFETCH(QString, storedKelas);
    QFETCH(QString, storedDarjah);

    AccountTable table(m_db->data(), m_messenger);
    QVERIFY(table.open());
    // Taken before anything is edited. The refusal branch compares against it, and the success
    // branch uses its size.
    const QStringList before = snapshot();
    const StoredAccount old = stored(account);
    if (account.isEmpty()) {
        QVERIFY(table.insert());
    } else {
        QVERIFY(table.goTo(rowOf(table, account)));
        QVERIFY(table.edit());
    }
    // The password goes in through AccountTable's own field. The katalaluan column holds only the
    // hash, and nothing here writes to it directly.
    const QList<QPair<QString, QVariant>> typed{
        {QStringLiteral("namalogin"), login}, {AccountTable::newPasswordField(), password},
        {QStringLiteral("nama"), name},       {QStringLiteral("level"), level},
        {QStringLiteral("kelas"), kelas},     {QStringLiteral("tingkatan"), darjah}};
    // Setting must succeed even for values that break a rule, such as a login of four characters.
    // The rules speak up only at post.
    for (const auto& [field, value] : typed)
        if (value.isValid())
            QVERIFY(table.setValue(field, value));
    const State editing = table.state();

    const bool ok = table.post();
    const QString typedPassword = password.toString();
    // No message may repeat the password that was typed. Empty passwords are let through first,
    // because every text contains the empty string and the check would fail for no reason.
    for (const QString& text : m_messenger.texts())
        QVERIFY(typedPassword.trimmed().isEmpty() || !text.contains(typedPassword.trimmed()));

    if (!message.isEmpty()) {
        QVERIFY(!ok);
        // Exactly one message is allowed, so a row that breaks several rules also proves that
        // checking stops at the first.
        QCOMPARE(m_messenger.entries(), QList({RecordingMessenger::error(message)}));
        // Still editing, with what was typed; nothing stored.
        QCOMPARE(table.state(), editing);
        // Class and Darjah are left out because they are kept only for their own level, so the
        // test does not demand that they survive a refused post as typed. Values are compared as
        // text, so level 0 given as a number matches "0".
        for (const auto& [field, value] : typed)
            if (value.isValid() && field != QLatin1String("kelas") &&
                field != QLatin1String("tingkatan"))
                QCOMPARE(table.value(field).toString(), value.toString());
        QCOMPARE(snapshot(), before);
        return;
    }

    QVERIFY2(ok, qPrintable(m_messenger.describe()));
    QVERIFY2(m_messenger.entries().isEmpty(), qPrintable(m_messenger.describe()));
    QCOMPARE(table.state(), State::Browse);
    // Where the stored account must be found: under the trimmed new login if one was typed,
    // otherwise under the old one.
    const QString finalLogin = login.isValid() ? login.toString().trimmed() : account;
    const StoredAccount now = stored(finalLogin);
    QVERIFY(now.found);
    if (!account.isEmpty() && finalLogin != account)
        QVERIFY(!stored(account).found);                           // renamed, not copied
    QCOMPARE(table.text(QStringLiteral("namalogin")), finalLogin); // the stored account is current
    // A field the row did not touch must still hold what was read before the edit.
    QCOMPARE(now.name, name.isValid() ? name.toString() : old.name);
    QCOMPARE(now.level.toInt(), level.isValid() ? level.toInt() : old.level.toInt());
    QCOMPARE(now.kelas, storedKelas);
    QCOMPARE(now.tingkatan, storedDarjah);
    if (password.isValid()) {
        // Stored as a salted hash that the login accepts, never as the password.
        QVERIFY(now.hash != typedPassword);
        QVERIFY(!now.hash.contains(typedPassword));
        QVERIFY(now.hash.startsWith(QStringLiteral("$argon2id$")));
        QVERIFY(PasswordHash::verify(typedPassword, now.hash));
    } else {
        QCOMPARE(now.hash, old.hash); // no new password typed: the hash stays
        // Kelas2A is the password init gives guru2a. This line holds because every row that stores
        // without a new password edits that account; a row for another account would need its own
        // password here.
        QVERIFY(PasswordHash::verify(QStringLiteral("Kelas2A"), now.hash));
    }
    QCOMPARE(table.value(AccountTable::newPasswordField()), QVariant()); // gone once stored
    // A new account adds exactly one row, while an edit or a rename adds none.
    QCOMPARE(int(snapshot().size()), int(before.size()) + (account.isEmpty() ? 1 : 0));
}

void TestAccounts::administratorsNeverAppear()
{
    // admin1 exists already. A second Administrator shows that accounts are hidden by level and
    // not by one fixed login.
    addAccount(QStringLiteral("admin2"), QStringLiteral("Rahsia2"),
               QStringLiteral("PENTADBIR KEDUA"), 5);
    AccountTable table(m_db->data(), m_messenger);
    QVERIFY(table.open());
    QStringList logins;
    for (int row = 0; row < table.rowCount(); ++row)
        logins << table.storedValue(row, QStringLiteral("namalogin")).toString();
    QCOMPARE(logins, QStringList({"guru2a", "selia3", "semua1"}));
    // Leaves semua1 as the current row, and the edit that follows depends on that.
    QVERIFY(table.last());
    QVERIFY(!table.next());

    // An account made Administrator elsewhere leaves the list, and cannot be changed here.
    QVERIFY(table.setValue(QStringLiteral("nama"), QStringLiteral("EN. TAN AH KOW")));
    // Changes the row behind the back of the open edit, as another workstation might. The table
    // still holds semua1 as the level 1 account it loaded.
    QVERIFY(SqlStatement::exec(m_db->data(),
                               QStringLiteral("update pengguna$ set level = 5 where namalogin = ?"),
                               {QStringLiteral("semua1")})
                .ok);
    // If this post went through it would turn an Administrator back into level 1. It must fail
    // with both the name and the level in the database untouched.
    QVERIFY(table.setValue(QStringLiteral("level"), QStringLiteral("1")));
    QVERIFY(!table.post());
    QCOMPARE(m_messenger.entries(), QList({RecordingMessenger::error(kTaken)}));
    QCOMPARE(stored(QStringLiteral("semua1")).name, QStringLiteral("EN. TAN"));
    QCOMPARE(stored(QStringLiteral("semua1")).level.toInt(), 5);
    // A refused post leaves the edit open, so it is dropped before the rows are read again. The
    // list then falls from three accounts to two.
    table.cancel();
    QVERIFY(table.refresh());
    QCOMPARE(table.rowCount(), 2);
    QCOMPARE(rowOf(table, QStringLiteral("semua1")), -1);
}

void TestAccounts::darjahList_data()
{
    // The expected Darjah is the leading digit of each class code, listed once, at the place where
    // it first turns up.
    QTest::addColumn<QStringList>("codes");
    QTest::addColumn<QStringList>("darjah");
    QTest::newRow("classes of three Darjah")
        << QStringList{"1A", "1B", "2A", "6C"} << QStringList{"1", "2", "6"};
    // 6C gives 6, 1A gives 1, and 6A gives 6 again and is passed over. The result is 6, 1: no
    // sorting takes place.
    QTest::newRow("order of the codes kept")
        << QStringList{"6C", "1A", "6A"} << QStringList{"6", "1"};
    QTest::newRow("blank codes passed over") << QStringList{" ", "", "4B"} << QStringList{"4"};
    QTest::newRow("no classes") << QStringList{} << QStringList{};
}

void TestAccounts::darjahList()
{
    QFETCH(QStringList, codes);
    QFETCH(QStringList, darjah);
    QCOMPARE(AccountChoices::darjahList(codes), darjah);
}

// ---- the window --------------------------------------------------------------------------

void TestAccounts::windowBuilds()
{
    std::optional<UserAccountsData> contents = UserAccountsData::load(m_db->data(), m_messenger);
    QVERIFY(contents);
    // The window takes the loaded data over, so contents must not be used after this line.
    TfrmUrusPengguna w(std::move(*contents));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QCOMPARE(w.windowTitle(), QStringLiteral("Urus pengguna"));
    QCOMPARE(w.findChild<QTableView*>(QStringLiteral("gridPengguna")), w.gridPengguna());
    QVERIFY(w.findChild<QSplitter*>()->indexOf(w.gridPengguna()) == 0);
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    QCOMPARE(w.size(), w.minimumSize()); // a fixed border
    QCOMPARE(w.size(), w.maximumSize());

    // The grid: two read-only columns, no Administrator.
    QAbstractItemModel* model = w.gridPengguna()->model();
    QCOMPARE(model->columnCount(), 2);
    QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nama Login"));
    QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nama Pengguna"));
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(model->data(model->index(1, 0)).toString(), QStringLiteral("selia3"));
    QCOMPARE(model->data(model->index(1, 1)).toString(), QStringLiteral("CIKGU RAVI"));
    // Accounts are changed only through the fields beside the grid, where typing starts an edit of
    // the current account.
    QVERIFY(!(model->flags(model->index(0, 1)) & Qt::ItemIsEditable));

    // The choices.
    QCOMPARE(itemsOf(w.cbTaraf()), QStringList({"1", "2", "3", "4"}));
    QCOMPARE(itemsOf(w.cbKelas()), QStringList({"1A", "1B", "2A", "6C"}));
    QCOMPARE(itemsOf(w.cbDarjah()), QStringList({"1", "2", "6"}));
    for (QComboBox* c : {w.cbTaraf(), w.cbKelas(), w.cbDarjah()})
        QVERIFY(!c->isEditable());
    QCOMPARE(
        w.lblTaraf()->text(),
        QStringLiteral("1 - SEMUA ORANG\n2 - GURU KELAS\n3 - PENYELIA DARJAH\n4 - SU PEPERIKSAAN"));
    // The fields stop at 8 characters and the rules refuse fewer than 5, so what can be typed and
    // stored lies between 5 and 8.
    QCOMPARE(w.edNamaLogin()->maxLength(), 8);
    QCOMPARE(w.edKataLaluan()->maxLength(), 8);

    // The first account shown.
    QCOMPARE(w.edNamaLogin()->text(), QStringLiteral("guru2a"));
    QCOMPARE(w.edNama()->text(), QStringLiteral("CIKGU AMINAH"));
    QCOMPARE(w.cbTaraf()->currentText(), QStringLiteral("2"));
    QCOMPARE(w.cbKelas()->currentText(), QStringLiteral("2A"));
    // guru2a is a class teacher without a Darjah, so the box must show no choice at all rather
    // than its first entry.
    QCOMPARE(w.cbDarjah()->currentIndex(), -1);
    // Nothing is being edited yet, so there is nothing to post.
    QVERIFY(!w.navPengguna()->button(RecordNavigator::Button::Post)->isEnabled());

    // Choosing another account in the grid shows it.
    w.gridPengguna()->selectRow(1);
    // Waits for the fields to follow the grid, as the change may need a turn of the event loop.
    // The checks below rely on this wait.
    QTRY_COMPARE(w.edNamaLogin()->text(), QStringLiteral("selia3"));
    QCOMPARE(w.cbDarjah()->currentText(), QStringLiteral("6"));
    QCOMPARE(w.cbKelas()->currentIndex(), -1);
    QVERIFY(m_messenger.entries().isEmpty());
}

// Types a new password for guru2a, then leaves the account by choosing another grid row. The move
// itself must store the new hash, empty the field and end the edit without a message, and coming
// back must not bring the password up again.
void TestAccounts::windowPasswordFieldMaskedAndClearedOnMove()
{
    std::optional<UserAccountsData> contents = UserAccountsData::load(m_db->data(), m_messenger);
    QVERIFY(contents);
    TfrmUrusPengguna w(std::move(*contents));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QLineEdit* pw = w.edKataLaluan();
    QCOMPARE(pw->echoMode(), QLineEdit::Password);
    QCOMPARE(pw->text(), QString());
    // Kept so that the test can tell a newly stored hash from the old one after the move.
    const QString oldHash = stored(QStringLiteral("guru2a")).hash;

    QTest::keyClicks(pw, QStringLiteral("Baru123"));
    QCOMPARE(w.tblPengguna().state(), State::Edit); // typing starts editing
    QVERIFY(w.navPengguna()->button(RecordNavigator::Button::Post)->isEnabled());
    w.gridPengguna()->selectRow(2); // moving stores the account
    QTRY_COMPARE(w.edNamaLogin()->text(), QStringLiteral("semua1"));
    QCOMPARE(pw->text(), QString());
    QCOMPARE(w.tblPengguna().state(), State::Browse);
    const QString newHash = stored(QStringLiteral("guru2a")).hash;
    QVERIFY(newHash != oldHash);
    QVERIFY(PasswordHash::verify(QStringLiteral("Baru123"), newHash));
    QVERIFY2(m_messenger.entries().isEmpty(), qPrintable(m_messenger.describe()));

    // Back on the account: still empty.
    w.gridPengguna()->selectRow(0);
    QTRY_COMPARE(w.edNamaLogin()->text(), QStringLiteral("guru2a"));
    QCOMPARE(pw->text(), QString());
}

// Enters a new class teacher with the mouse and keyboard and stores it with the Post button. The
// table's own trimming deals only with blanks at the ends; here the fields also drop a blank typed
// in the middle.
void TestAccounts::windowLoginDropsBlanks()
{
    std::optional<UserAccountsData> contents = UserAccountsData::load(m_db->data(), m_messenger);
    QVERIFY(contents);
    TfrmUrusPengguna w(std::move(*contents));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    QTest::mouseClick(w.navPengguna()->button(RecordNavigator::Button::Insert), Qt::LeftButton);
    QCOMPARE(w.tblPengguna().state(), State::Insert);
    QCOMPARE(w.edNamaLogin()->text(), QString());
    QCOMPARE(w.gridPengguna()->model()->rowCount(), 4); // the new account stands at the end
    QTest::keyClicks(w.edNamaLogin(), QStringLiteral("guru 1c"));
    QCOMPARE(w.edNamaLogin()->text(), QStringLiteral("guru1c"));
    // The table already holds the login before any post, so the field passes on what is typed as
    // it comes, with the blank gone.
    QCOMPARE(w.tblPengguna().text(QStringLiteral("namalogin")), QStringLiteral("guru1c"));
    // Eight characters are typed, blank included, and seven remain. The password that must later
    // verify is the one without the blank.
    QTest::keyClicks(w.edKataLaluan(), QStringLiteral("Rah sia9"));
    QCOMPARE(w.edKataLaluan()->text(), QStringLiteral("Rahsia9"));
    QTest::keyClicks(w.edNama(), QStringLiteral("CIKGU SITI"));
    w.cbTaraf()->setCurrentIndex(1);
    // Setting the index from code does not send activated, which Qt sends only for a choice made
    // by the user. The test sends it by hand so that the choice reaches the table. Index 1 is
    // level "2", and in the class box below it is "1B".
    Q_EMIT w.cbTaraf()->activated(1);
    w.cbKelas()->setCurrentIndex(1);
    Q_EMIT w.cbKelas()->activated(1);
    QTest::mouseClick(w.navPengguna()->button(RecordNavigator::Button::Post), Qt::LeftButton);
    QVERIFY2(m_messenger.entries().isEmpty(), qPrintable(m_messenger.describe()));
    const StoredAccount a = stored(QStringLiteral("guru1c"));
    QVERIFY(a.found);
    QCOMPARE(a.level.toInt(), 2);
    QCOMPARE(a.kelas, QStringLiteral("1B"));
    QVERIFY(PasswordHash::verify(QStringLiteral("Rahsia9"), a.hash));
    QCOMPARE(w.edNamaLogin()->text(), QStringLiteral("guru1c")); // the stored account is shown
    QCOMPARE(w.edKataLaluan()->text(), QString());
}

void TestAccounts::windowCloseDropsPendingEdit_data()
{
    QTest::addColumn<bool>("newAccount");
    QTest::addColumn<QString>("field"); // "login" or "name"
    QTest::addColumn<QString>("typed"); // appended; empty: the field is cleared
    QTest::newRow("name changed") << false << "name"
                                  << " BT ALI";
    // The first row would pass the rules if posted and this one would not. Both must end the same
    // way when the window closes.
    QTest::newRow("name cleared, breaks a rule") << false << "name" << QString();
    QTest::newRow("new account, login half-typed") << true << "login"
                                                   << "guru9";
    // Insert alone opens an edit, so even an untouched new account has to be dropped.
    QTest::newRow("new account, nothing typed") << true << QString() << QString();
}

// The close box ends the window without a word: an account not yet stored (posted or left)
// is dropped, whether or not it would pass the rules.
void TestAccounts::windowCloseDropsPendingEdit()
{
    QFETCH(bool, newAccount);
    QFETCH(QString, field);
    QFETCH(QString, typed);
    const auto before = snapshot();
    std::optional<UserAccountsData> contents = UserAccountsData::load(m_db->data(), m_messenger);
    QVERIFY(contents);
    TfrmUrusPengguna w(std::move(*contents));
    w.show();
    QVERIFY(QTest::qWaitForWindowExposed(&w));
    // From here on only messages caused by the edit and the closing are counted.
    m_messenger.clear();
    if (newAccount) {
        QTest::mouseClick(w.navPengguna()->button(RecordNavigator::Button::Insert), Qt::LeftButton);
        QCOMPARE(w.tblPengguna().state(), State::Insert);
    }
    // With no field named this points at the name box, but it is then not used.
    QLineEdit* edit = field == QLatin1String("login") ? w.edNamaLogin() : w.edNama();
    if (!field.isEmpty()) {
        if (typed.isEmpty()) {
            // Clears the text with the keyboard, as a user would, so that the window takes it as
            // typing and starts the edit.
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Delete);
        } else {
            QTest::keyClicks(edit, typed);
        }
        // Without this check the test would also pass if the typing had not started an edit and
        // there was nothing to drop.
        QVERIFY(w.tblPengguna().isEditing());
    }
    // close() gives true only if the window accepts it, so a refusal because of a broken rule
    // would show here.
    QVERIFY(w.close());
    QVERIFY(!w.isVisible());
    QVERIFY2(m_messenger.entries().isEmpty(), qPrintable(m_messenger.describe()));
    QVERIFY(!w.tblPengguna().isEditing());
    QCOMPARE(snapshot(), before);
    QCOMPARE(stored(QStringLiteral("guru2a")).name, QStringLiteral("CIKGU AMINAH"));
}

void TestAccounts::runShowsTheWindowModally()
{
    LoginContext context;
    CursorControl cursor;
    RecordingProgressFactory progress;
    AppServices services{m_db->data(), context, m_messenger, cursor, progress};
    QString shown;
    // -1 cannot be a right answer. If the timer below finds no window, the comparisons after run()
    // fail instead of passing by chance.
    int rows = -1;
    int cursorDepth = -1;
    // run() does not return while the window is open, so the checks are queued first and fire
    // inside its event loop. The captured locals are still alive then, because this function is
    // waiting in run().
    QTimer::singleShot(0, [&] {
        auto* w = qobject_cast<TfrmUrusPengguna*>(QApplication::activeModalWidget());
        if (!w)
            return;
        shown = w->windowTitle();
        rows = w->gridPengguna()->model()->rowCount();
        cursorDepth = cursor.depth();
        // Ends the modal loop; without it run() would not come back.
        w->close();
    });
    TfrmUrusPengguna::run(services, nullptr);
    QCOMPARE(shown, QStringLiteral("Urus pengguna"));
    QCOMPARE(rows, 3);
    QCOMPARE(cursorDepth, 0); // not busy while the window waits for the user
    QCOMPARE(cursor.depth(), 0);
    // This counts the top-level widgets of the whole program, so a window left behind by an
    // earlier test would fail it too.
    QCOMPARE(QApplication::topLevelWidgets().size(), 0); // released
    QVERIFY(m_messenger.entries().isEmpty());
}

void TestAccounts::runWithoutDataShowsNoWindow()
{
    LoginContext context;
    CursorControl cursor;
    RecordingProgressFactory progress;
    // With the connection closed the window's data cannot be read, so run() has to give up before
    // it shows anything.
    m_db->data().close();
    AppServices services{m_db->data(), context, m_messenger, cursor, progress};
    bool windowShown = false;
    // Should a window appear after all, it is noted and closed, so that the test fails instead of
    // hanging.
    QTimer::singleShot(0, [&] {
        if (auto* w = QApplication::activeModalWidget()) {
            windowShown = true;
            w->close();
        }
    });
    TfrmUrusPengguna::run(services, nullptr);
    // If run() returned without an event loop, the timer is still waiting. It is let off here
    // while windowShown still exists, since it holds a reference to that local.
    QCoreApplication::processEvents();
    QVERIFY(!windowShown);
    QCOMPARE(m_messenger.entries(),
             QList({RecordingMessenger::error(QStringLiteral("Gagal membaca senarai kelas."))}));
    // The busy cursor must be given back on the failing path as well.
    QCOMPARE(cursor.depth(), 0);
}

// Supplies main() with a QApplication, which the window tests need. The .moc is included after it
// because the Q_OBJECT class is declared in this .cpp and not in a header.
QTEST_MAIN(TestAccounts)
#include "tst_accounts.moc"
