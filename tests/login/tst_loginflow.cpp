// Login, logout and password change as the main window runs them, dialogs answered by a script.
#include "app/StatusPanes.h"
#include "app/TfrmMain.h"
#include "core/Config.h"
#include "core/CursorControl.h"
#include "core/LoginContext.h"
#include "core/Progress.h"
#include "core/SqlStatement.h"
#include "core/Tdata.h"
#include "data/AccountStore.h"
#include "data/PasswordHash.h"
#include "data/ResultStateStore.h"
#include "support/RecordingMessenger.h"
#include "support/ScriptedPickers.h"
#include "support/TestDatabase.h"
#include "testfiles/TestFileStore.h"
#include "testfiles/TestTableDdl.h"

#include <QAction>
#include <QtTest>

using namespace markora;
using markora::test::RecordingMessenger;
using markora::test::ScriptedLoginDialogs;
using markora::test::ScriptedPickers;
using markora::test::TestDatabase;
using Entry = RecordingMessenger::Entry;

// Drives the main window through its named actions and checks the messages, the enabled actions,
// the login context and the status pane. A test first queues the answer of a dialog or of the
// messenger, then calls execute, then reads what was recorded. initTestCase makes one database
// with three accounts; init builds a new connection, context and window over it for every test and
// data row. The database outlives those windows, so a test that changes a password, renames a
// table or adds a test file has to undo it before it ends.
class TestLoginFlow : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cancelledOrEmptyDoesNothing();
    void refusedLoginStaysLoggedOut_data();
    void refusedLoginStaysLoggedOut();
    void wrongServerThenRightOne();
    void loginEnablesEverything();
    void logout();
    void passwordChangeRefusals_data();
    void passwordChangeRefusals();
    void passwordChangeNeedsNewPasswordNextTime();
    void statusShowsTestState_data();
    void statusShowsTestState();

private:
    std::unique_ptr<TestDatabase> m_db;
    // Copied from the test database; it gives each window its settings and supplies the right
    // server name in wrongServerThenRightOne.
    Config m_config;
    // One program window per test.
    std::unique_ptr<Tdata> m_data;
    // Reset by assignment and never recreated, because the services given to the window work on
    // this same object and the tests read the window's changes from it.
    LoginContext m_context;
    RecordingMessenger m_messenger;
    // Shared by all the tests and not reset in init. A depth of 0 after an action shows that
    // everything taken during it was given back, on the error paths too.
    CursorControl m_cursor;
    RecordingProgressFactory m_progress;
    ScriptedPickers m_pickers;
    ScriptedLoginDialogs m_dialogs;
    std::unique_ptr<AppServices> m_services;
    // Declared last and so destroyed first, while the services, dialogs and connection it was
    // built on still exist.
    std::unique_ptr<TfrmMain> m_main;
};

void TestLoginFlow::initTestCase()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY2(m_db->createInstalled(QStringLiteral("admin1"), QStringLiteral("Rahsia1")),
             qPrintable(m_db->error()));
    Result<void> inserted;
    QVERIFY2(
        (inserted = AccountStore::insert(
             m_db->data(), {QStringLiteral("selia5"), PasswordHash::hash(QStringLiteral("Darjah5")),
                            QStringLiteral("CIKGU RAVI"), 3, QString(), QStringLiteral("5")}))
            .ok(),
        qPrintable(inserted.error().detail));
    QVERIFY2((inserted = AccountStore::insert(
                  m_db->data(),
                  {QStringLiteral("penyelia"), PasswordHash::hash(QStringLiteral("Selia88")),
                   QStringLiteral("CIKGU LIM"), 3, QString(), QStringLiteral("4")}))
                 .ok(),
             qPrintable(inserted.error().detail));
    // The preparing connection is no longer needed; each window logs in over a Tdata of its own.
    m_db->data().close();
    m_config = m_db->config();
}

void TestLoginFlow::init()
{
    // The old window has to go before the connection and services it uses are replaced below.
    m_main.reset();
    // A new Tdata starts without a connection, which lets the tests tell whether a login opened
    // one.
    m_data = std::make_unique<Tdata>();
    m_context = LoginContext();
    m_messenger.clear();
    m_services = std::make_unique<AppServices>(
        AppServices{*m_data, m_context, m_messenger, m_cursor, m_progress});
    TfrmMain::Screens screens;
    screens.setPickers(m_pickers);
    screens.login = &m_dialogs;
    m_main = std::make_unique<TfrmMain>(*m_services, screens);
    // Only here does the window receive the settings of the test database, so this has to precede
    // any action. It leaves the connection closed, as cancelledOrEmptyDoesNothing checks.
    m_main->FormCreate(m_config);
}

void TestLoginFlow::cancelledOrEmptyDoesNothing()
{
    // The fields are accepted, login, password and server. False stands for a cancelled dialog,
    // although valid credentials were typed in it.
    m_dialogs.nextLogin({false, QStringLiteral("admin1"), QStringLiteral("Rahsia1"), {}});
    m_main->execute(QStringLiteral("acLogin"));
    QCOMPARE(m_context.loginName, QStringLiteral("admin1")); // every attempt writes the login name
    // Accepted this time, but the name is nothing but blanks, so the attempt is dropped without a
    // message.
    m_dialogs.nextLogin({true, QStringLiteral("   "), QStringLiteral("Rahsia1"), {}});
    m_main->execute(QStringLiteral("acLogin"));
    QVERIFY(m_messenger.entries().isEmpty());
    QVERIFY(!m_data->isTransportOpen()); // no connection attempt
    QVERIFY(!m_main->isLoggedIn());
    QCOMPARE(m_cursor.depth(), 0);
}

void TestLoginFlow::refusedLoginStaysLoggedOut_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QString>("password");
    QTest::newRow("other letter case") << "Admin1"
                                       << "Rahsia1";
    // The window has to pass the name on at full length. Cut to 8 characters it would be
    // "penyelia", and with that account's password the login would succeed.
    QTest::newRow("an account's name and more") << "penyeliaXYZ"
                                                << "Selia88";
}

void TestLoginFlow::refusedLoginStaysLoggedOut()
{
    QFETCH(QString, login);
    QFETCH(QString, password);
    m_dialogs.nextLogin({true, login, password, {}});
    m_main->execute(QStringLiteral("acLogin"));
    // Comparing the whole list also proves that nothing else was shown besides this one error.
    QCOMPARE(m_messenger.entries(),
             QList<Entry>({RecordingMessenger::error(QStringLiteral(
                 "Nama login salah.\r\nNama login dan kata laluan\r\nadalah case sensitif."))}));
    QVERIFY(!m_main->isLoggedIn());
    // The login action stays enabled so that the user can try again.
    QVERIFY(m_main->action(QStringLiteral("acLogin"))->isEnabled());
    QCOMPARE(m_context.accessLevel, AccessLevel::None);
    QCOMPARE(m_cursor.depth(), 0);
}

void TestLoginFlow::wrongServerThenRightOne()
{
    if (!TestDatabase::isPostgres())
        QSKIP("the embedded database has no server");
    // Names under .invalid are reserved and never resolve, so no real server can answer.
    m_dialogs.nextLogin({true, QStringLiteral("admin1"), QStringLiteral("Rahsia1"),
                         QStringLiteral("pelayan-salah.invalid")});
    m_main->execute(QStringLiteral("acLogin"));
    QCOMPARE(m_messenger.entries(),
             QList<Entry>({RecordingMessenger::error(
                 QStringLiteral("Gagal menyambung ke server. Sila periksa konfigurasi\r network "
                                "anda dan pastikan bahawa server sedang beroperasi."))}));
    // The cursor has to be released after a failed connection too.
    QCOMPARE(m_cursor.depth(), 0);
    m_messenger.clear();
    // The right server typed in the same run: no restart needed.
    m_dialogs.nextLogin(
        {true, QStringLiteral("admin1"), QStringLiteral("Rahsia1"), m_config.serverIp});
    m_main->execute(QStringLiteral("acLogin"));
    // The list was cleared after the first attempt, so this counts the messages of the second one
    // alone.
    QCOMPARE(m_messenger.entries().size(), 1);
    QCOMPARE(m_messenger.entries().first().type, Entry::Type::Information);
    QVERIFY(m_main->isLoggedIn());
}

void TestLoginFlow::loginEnablesEverything()
{
    m_dialogs.nextLogin({true, QStringLiteral("selia5"), QStringLiteral("Darjah5"), {}});
    m_main->execute(QStringLiteral("acLogin"));
    QCOMPARE(m_messenger.entries(),
             QList<Entry>({RecordingMessenger::information(QStringLiteral(
                 "Login berjaya.\r\nSelamat datang CIKGU RAVI\r\nTaraf Penyelia Darjah 5"))}));
    QVERIFY(m_main->isLoggedIn());
    // Both sides are bools: each action must be enabled exactly when it is not acLogin. The
    // account has level 3, so this does not take an administrator.
    for (const QString& name : m_main->actionNames())
        QVERIFY2(m_main->action(name)->isEnabled() == (name != QLatin1String("acLogin")),
                 qPrintable(name));
    QCOMPARE(m_cursor.depth(), 0);
    QVERIFY(m_data->isOpen());
}

void TestLoginFlow::logout()
{
    m_dialogs.nextLogin({true, QStringLiteral("admin1"), QStringLiteral("Rahsia1"), {}});
    m_main->execute(QStringLiteral("acLogin"));
    QVERIFY(m_main->isLoggedIn());
    // Set by hand so that the end of the test can show that logging out keeps it.
    m_context.currentTest = QStringLiteral("PPT1");
    m_messenger.clear();

    // With No, the question is all that appears and the user stays logged in.
    m_messenger.setNextAnswer(Answer::No);
    m_main->execute(QStringLiteral("acLogout"));
    QVERIFY(m_main->isLoggedIn());
    QCOMPARE(m_messenger.entries(),
             QList<Entry>({RecordingMessenger::yesNo(QStringLiteral("Anda ingin logout?"))}));

    m_messenger.clear();
    m_messenger.setNextAnswer(Answer::Yes);
    m_main->execute(QStringLiteral("acLogout"));
    QVERIFY(!m_main->isLoggedIn());
    QCOMPARE(m_messenger.entries(),
             QList<Entry>({RecordingMessenger::yesNo(QStringLiteral("Anda ingin logout?")),
                           RecordingMessenger::plain(QStringLiteral("Bye-bye..Terima kasih."))}));
    // The list names exactly the actions left to a logged-out user. Any other action still enabled
    // fails, and so does one of these four if disabled.
    for (const QString& name : m_main->actionNames())
        QVERIFY2(m_main->action(name)->isEnabled() ==
                     QStringList({"acLogin", "acStop", "acHelp", "acAbout"}).contains(name),
                 qPrintable(name));
    QVERIFY(m_data->isOpen());                               // the connection stays open
    QCOMPARE(m_context.currentTest, QStringLiteral("PPT1")); // the login context is kept
    // The access level survives the logout, so it cannot tell whether someone is logged in;
    // isLoggedIn does.
    QCOMPARE(m_context.accessLevel, AccessLevel::Administrator);
}

void TestLoginFlow::passwordChangeRefusals_data()
{
    QTest::addColumn<QString>("current");
    QTest::addColumn<QString>("fresh");
    QTest::addColumn<QString>("again");
    QTest::addColumn<QString>("message");
    QTest::addColumn<bool>("accountReadable");
    // The two new passwords differ as well, so two refusals would apply. The expected message
    // shows which check comes first.
    QTest::newRow("wrong current, checked first")
        << "Salah99"
        << "Baru123"
        << "Lain123"
        << "Katalaluan sekarang salah.\r\nKatalaluan tidak diubah." << true;
    QTest::newRow("mistyped again")
        << "Rahsia1"
        << "Baru123"
        << "Baru124"
        << "Dua katalaluan baru yang ditaipkan tidak sama.\r\nKatalaluan tidak diubah." << true;
    // The current password is right and both new ones agree, which leaves the length as the only
    // reason: 4 characters are refused, while the 5 of "Baru5" pass in the next test.
    QTest::newRow("four characters")
        << "Rahsia1"
        << "abcd"
        << "abcd"
        << "Panjang katalaluan tidak boleh kurang 5 aksara.\r\nKatalaluan tidak diubah." << true;
    // The right password, but the account table cannot be read: no word about the password.
    QTest::newRow("account not readable")
        << "Rahsia1"
        << "Baru123"
        << "Baru123"
        << "Gagal membaca akaun pengguna.\r\nKatalaluan tidak diubah." << false;
}

void TestLoginFlow::passwordChangeRefusals()
{
    QFETCH(QString, current);
    QFETCH(QString, fresh);
    QFETCH(QString, again);
    QFETCH(QString, message);
    QFETCH(bool, accountReadable);
    m_dialogs.nextLogin({true, QStringLiteral("admin1"), QStringLiteral("Rahsia1"), {}});
    m_main->execute(QStringLiteral("acLogin"));
    m_messenger.clear();
    const QString hide = QStringLiteral("alter table pengguna$ rename to pengguna_tersorok");
    const QString restore = QStringLiteral("alter table pengguna_tersorok rename to pengguna$");
    // The table is hidden only after the login, which has to read the account from it.
    if (!accountReadable)
        QVERIFY(SqlStatement::exec(*m_data, hide).ok);
    m_dialogs.nextPasswordChange(PasswordChangeInput{current, fresh, again});
    m_main->execute(QStringLiteral("acChangePassword"));
    // Restored before any comparison, because a failing QCOMPARE returns at once and would leave
    // the shared database without its account table.
    if (!accountReadable)
        QVERIFY(SqlStatement::exec(*m_data, restore).ok);
    QCOMPARE(m_messenger.entries(), QList<Entry>({RecordingMessenger::error(message)}));
    // Cancel ends without a message.
    m_messenger.clear();
    // An empty optional is the script's way of cancelling the dialog.
    m_dialogs.nextPasswordChange(std::nullopt);
    m_main->execute(QStringLiteral("acChangePassword"));
    QVERIFY(m_messenger.entries().isEmpty());
    // The password is unchanged.
    const auto account = AccountStore::find(*m_data, QStringLiteral("admin1"));
    // The first part says that the read worked, the second that the account was found.
    QVERIFY(account && account->has_value());
    QVERIFY(PasswordHash::verify(QStringLiteral("Rahsia1"), (*account)->passwordHash));
}

void TestLoginFlow::passwordChangeNeedsNewPasswordNextTime()
{
    m_dialogs.nextLogin({true, QStringLiteral("selia5"), QStringLiteral("Darjah5"), {}});
    m_main->execute(QStringLiteral("acLogin"));
    m_messenger.clear();
    // Blanks around the current password are ignored, so " Darjah5 " still matches.
    m_dialogs.nextPasswordChange(PasswordChangeInput{
        QStringLiteral(" Darjah5 "), QStringLiteral("Baru5"), QStringLiteral("Baru5")});
    m_main->execute(QStringLiteral("acChangePassword"));
    QCOMPARE(
        m_messenger.entries(),
        QList<Entry>({RecordingMessenger::information(QStringLiteral(
            "Tukar katalaluan berjaya.\r\nGunakan katalaluan baru pada login akan datang."))}));
    const auto account = AccountStore::find(*m_data, QStringLiteral("selia5"));
    QVERIFY(account && account->has_value());
    const QString stored = (*account)->passwordHash;
    // The new password must not appear in clear text in what is stored.
    QVERIFY(!stored.contains(QStringLiteral("Baru5")));

    m_messenger.setNextAnswer(Answer::Yes);
    m_main->execute(QStringLiteral("acLogout"));
    m_messenger.clear();
    // The old password has to fail now; the attempt also leaves the window logged out, ready for
    // the one with the new password.
    m_dialogs.nextLogin({true, QStringLiteral("selia5"), QStringLiteral("Darjah5"), {}});
    m_main->execute(QStringLiteral("acLogin"));
    QCOMPARE(m_messenger.entries(),
             QList<Entry>({RecordingMessenger::error(QStringLiteral(
                 "Kata laluan salah.\r\nNama login dan kata laluan\r\nadalah case sensitif."))}));
    m_messenger.clear();
    m_dialogs.nextLogin({true, QStringLiteral("selia5"), QStringLiteral("Baru5"), {}});
    m_main->execute(QStringLiteral("acLogin"));
    QVERIFY(m_main->isLoggedIn());

    // Put it back for the other cases.
    QVERIFY(SqlStatement::exec(
                *m_data, QStringLiteral("update pengguna$ set katalaluan = ? where namalogin = ?"),
                {PasswordHash::hash(QStringLiteral("Darjah5")), QStringLiteral("selia5")})
                .ok);
}

void TestLoginFlow::statusShowsTestState_data()
{
    QTest::addColumn<int>("state"); // ResultState::Kind
    QTest::newRow("not processed") << int(ResultState::Kind::NotProcessed);
    QTest::newRow("processed") << int(ResultState::Kind::Processed);
    QTest::newRow("out of date") << int(ResultState::Kind::OutOfDate);
}

void TestLoginFlow::statusShowsTestState()
{
    QFETCH(int, state);
    m_dialogs.nextLogin({true, QStringLiteral("admin1"), QStringLiteral("Rahsia1"), {}});
    m_main->execute(QStringLiteral("acLogin"));
    QVERIFY(m_main->isLoggedIn());
    Tdata& data = *m_data;
    // Each state gets a test name of its own, for example STATUS1 for the value 1.
    const QString test = QStringLiteral("STATUS%1").arg(state);
    // A separate messenger keeps whatever the test file store reports or asks out of the window's
    // own messages.
    RecordingMessenger quiet;
    // This needs the connection opened by the login above, since the store works on the same Tdata
    // as the window.
    QVERIFY(TestFileStore(data, quiet)
                .create(test, TestTableDdl::resultColumnDefinitions(), QString(),
                        ExamLevel::SchoolTest));
    const QDateTime processed(QDate(2027, 1, 4), QTime(10, 15));
    QString expected = QStringLiteral("Belum diproses");
    // An out-of-date test is marked processed first as well, so that state is reached by way of
    // the processed one.
    if (state != int(ResultState::Kind::NotProcessed)) {
        QVERIFY(ResultStateStore::markProcessed(data, test, processed));
        expected = QStringLiteral("Diproses 04/01/2027 10:15");
    }
    if (state == int(ResultState::Kind::OutOfDate)) {
        QVERIFY(ResultStateStore::markOutOfDate(data, test, QStringLiteral("admin1"),
                                                ResultStateStore::marksReason()));
        // The time is not passed to markOutOfDate, so the expected text has to be built from the
        // value read back.
        expected = QStringLiteral("Tidak terkini sejak ") +
                   ResultStateStore::read(data, test)->outOfDateSince.toString("dd/MM/yyyy HH:mm");
    }
    // The pane follows the current test after every action (a cancelled one too).
    m_context.currentTest = test;
    // A cancelled password change serves as an action that alters nothing, yet makes the window
    // refresh the pane.
    m_dialogs.nextPasswordChange(std::nullopt);
    m_main->execute(QStringLiteral("acChangePassword"));
    // For a processed test named STATUS1 the pane would read "STATUS1: Diproses 04/01/2027 10:15".
    QCOMPARE(m_main->statusPanes()->testState(), test + QStringLiteral(": ") + expected);
    quiet.setNextAnswer(Answer::Ok);
    // Removes the test from the shared database; the answer queued just before is for the
    // messenger used here.
    QVERIFY(TestFileStore(data, quiet).remove(test));

    m_messenger.setNextAnswer(Answer::Yes);
    m_main->execute(QStringLiteral("acLogout"));
    QVERIFY(!m_main->isLoggedIn());
    // The pane is emptied by the logout, although the current test was set in the context and
    // logging out does not clear it.
    QCOMPARE(m_main->statusPanes()->testState(), QString());
}

// The main window needs a GUI application object, so the guiless variant would not do here.
QTEST_MAIN(TestLoginFlow)
#include "tst_loginflow.moc"
