// The program coming up and going down, without a screen.
#include "app/FirstRunSetup.h"
#include "app/HelpRouter.h"
#include "app/HelpWindow.h"
#include "app/Startup.h"
#include "app/StatusPanes.h"
#include "app/TfrmMain.h"
#include "app/TfrmProgress.h"
#include "app/TfrmSplash.h"
#include "core/AppPaths.h"
#include "core/LoginContext.h"
#include "core/Tdata.h"
#include "login/LoginService.h"
#include "support/RecordingMessenger.h"

#include <chrono>
#include <QAction>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QtTest>
#include <thread>

using namespace markora;
using markora::test::RecordingMessenger;

// Drives the program's start-up, help, first-run set-up and progress window inside the test
// process, then starts two real copies of the program to see how they share one user. Most tests
// give a Startup its options and a RecordingMessenger, call createMainWindow, and compare the
// recorded messages, the settings in Tdata and the state of the window with what is expected. The
// tests share m_dir, a temporary folder for ini files and the embedded database. initTestCase has
// to run first, because it sets the program folder from which the help pages are found. Slots with
// a _data partner run once for each of its rows.
class TestStartup : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void splashThenLoggedOutWindow();
    void withoutConfigNothingIsReported();
    void badConfigIsReported();
    void configNotTakenIsReportedOnce_data();
    void configNotTakenIsReportedOnce();
    void closingBeforeLoginSaysNothing();
    void f1OpensHelp();
    void statusBarClock();
    void firstRunSetup();
    void progressWindow();
    void secondCopyIsRefused_data();
    void secondCopyIsRefused();

private:
    QString writeConfig(const QString& text);
    // Qt removes the folder with its contents when the test object goes, so the tests leave their
    // ini files and databases where they are.
    QTemporaryDir m_dir;
};

void TestStartup::initTestCase()
{
    // A failure in this slot stops the run before the first test, which is wanted here: later
    // paths are all built from this folder.
    QVERIFY(m_dir.isValid());
    // The build folder is laid out as an installed program: help/ sits beside the programs.
    AppPaths::setProgramFolder(qEnvironmentVariable("MARKORA_BUILD_DIR"));
}

QString TestStartup::writeConfig(const QString& text)
{
    // The milliseconds in the name give calls made at different times separate files, so one
    // test's settings do not end up in another's.
    const QString path =
        m_dir.filePath(QStringLiteral("config-%1.ini").arg(QDateTime::currentMSecsSinceEpoch()));
    // The file is flushed and closed when f goes out of scope at the return, so the caller gets
    // the path of a complete file.
    QFile f(path);
    f.open(QIODevice::WriteOnly);
    f.write(text.toUtf8());
    return path;
}

void TestStartup::splashThenLoggedOutWindow()
{
    // Declared before Startup, which keeps working with its address: locals are destroyed in
    // reverse order, so the messenger outlives its user. The other tests keep the same order.
    RecordingMessenger messenger;
    StartupOptions options;
    options.splashMs = 300;
    options.configPath = writeConfig(
        QStringLiteral("[Network]\nServerIP=pelayan.sekolah\n[Sekolah]\nNama=SK SERI INDAH\n"));
    Startup startup(options, &messenger);
    startup.showSplash();
    QVERIFY(startup.splash()->isVisible());
    QCOMPARE(startup.splash()->findChild<QLabel*>(QStringLiteral("lblVersion"))->text(),
             QStringLiteral("Client-Server Versi ") + QStringLiteral(MARKORA_VERSION));

    QVERIFY(startup.createMainWindow());
    TfrmMain* main = startup.mainWindow();
    QCOMPARE(startup.data().serverName(), QStringLiteral("pelayan.sekolah")); // before any login
    // The server name is already known while the transport is still closed: making the main window
    // reads the settings but does not connect.
    QVERIFY(!startup.data().isTransportOpen());
    QCOMPARE(main->schoolCaption(), QStringLiteral("SK SERI INDAH"));
    QCOMPARE(startup.context().accessLevel, AccessLevel::None);
    QCOMPARE(startup.context().examLevel, std::optional<ExamLevel>());
    // Each action is checked in both directions, so an action that is wrongly enabled fails as
    // surely as one that is wrongly disabled. A new action that should work before login has to be
    // added to this list of four.
    for (const QString& name : main->actionNames()) {
        const bool enabled = QStringList{"acLogin", "acStop", "acHelp", "acAbout"}.contains(name);
        QVERIFY2(main->action(name)->isEnabled() == enabled, qPrintable(name));
    }
    QVERIFY(!main->isVisible()); // not shown before the splash has gone

    // The timer starts after the main window is made, so waitForSplash itself has to take nearly
    // the whole 300 ms; time spent building the window does not count. The limit of 290 leaves 10
    // ms for timer inaccuracy.
    QElapsedTimer timer;
    timer.start();
    startup.waitForSplash();
    QVERIFY(timer.elapsed() >= 290);
    QVERIFY(!startup.splash());
    QVERIFY(messenger.entries().isEmpty());

    // The state is switched on the window directly, without an account or a connection, so only
    // the enabling of the actions is tested here.
    main->SetLoggedIn(true);
    QVERIFY(!main->action(QStringLiteral("acLogin"))->isEnabled());
    QVERIFY(main->action(QStringLiteral("acLogout"))->isEnabled());
    QVERIFY(main->action(QStringLiteral("acStop"))->isEnabled());
    QCOMPARE(main->action(QStringLiteral("acStop"))->shortcut(),
             QKeySequence(QStringLiteral("Ctrl+X")));
    QCOMPARE(main->action(QStringLiteral("acHelp"))->shortcut(), QKeySequence(Qt::Key_F1));
}

void TestStartup::withoutConfigNothingIsReported()
{
    RecordingMessenger messenger;
    StartupOptions options;
    options.splashMs = 0;
    // No test writes this file, so the path names a file that does not exist. That is not an error
    // for the program: it takes the defaults, server mode with an empty server name, and records
    // no message.
    options.configPath = m_dir.filePath(QStringLiteral("tiada.ini"));
    Startup startup(options, &messenger);
    QVERIFY(startup.createMainWindow());
    QVERIFY(messenger.entries().isEmpty());
    QCOMPARE(startup.data().serverName(), QString()); // empty, not a built-in address
    QCOMPARE(startup.data().engine(), Engine::Server);
    // The first login then fails at the connection.
    const auto r = LoginService::login(startup.data(), startup.context(), QStringLiteral("admin1"),
                                       QStringLiteral("Rahsia1"));
    // The text breaks its line with \r, as messages meant for a window do; the command-line tests
    // expect \n in the same place.
    QCOMPARE(r.message,
             QStringLiteral("Gagal menyambung ke server. Sila periksa konfigurasi\r network anda "
                            "dan pastikan bahawa server sedang beroperasi."));
}

void TestStartup::badConfigIsReported()
{
    RecordingMessenger messenger;
    StartupOptions options;
    options.splashMs = 0;
    // The file itself can be read; only the value is unknown. Start-up still succeeds, with a
    // single error message that has to repeat the offending value so that the user can find it.
    options.configPath = writeConfig(QStringLiteral("[Database]\nEngine=access\n"));
    Startup startup(options, &messenger);
    QVERIFY(startup.createMainWindow());
    QCOMPARE(messenger.entries().size(), 1);
    QCOMPARE(messenger.entries().first().type, RecordingMessenger::Entry::Type::Error);
    QVERIFY(messenger.entries().first().text.contains(QStringLiteral("access")));
}

void TestStartup::configNotTakenIsReportedOnce_data()
{
    // kind is either a word that the test turns into a path (folder, big) or, for the device, the
    // path itself. message is the part of the text that follows the path.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    QTest::newRow("a folder") << "folder"
                              << " tidak dapat dibaca.\rTetapan lalai digunakan.";
    // Reading this device never reaches an end, so a reader that waits for the end of the file
    // would hang here instead of failing a check.
    QTest::newRow("an endless device") << "/dev/zero"
                                       << " tidak dapat dibaca.\rTetapan lalai digunakan.";
    QTest::newRow("over 1 MB") << "big"
                               << " terlalu besar (melebihi 1 MB).\rTetapan lalai digunakan.";
}

void TestStartup::configNotTakenIsReportedOnce()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QString path = kind;
    if (kind == QLatin1String("folder")) {
        path = m_dir.filePath(QStringLiteral("folder.ini"));
        QVERIFY(QDir().mkpath(path));
    } else if (kind == QLatin1String("big")) {
        // The padding alone is 1024 * 1024 = 1048576 bytes, so the two lines in front of it push
        // the file over the limit. Those lines are valid, and the empty server name checked at the
        // end therefore shows that nothing was taken from the file.
        path = writeConfig(QStringLiteral("[Network]\nServerIP=pelayan.sekolah\n") +
                           QString(1024 * 1024, QLatin1Char(';')));
    }
    RecordingMessenger messenger;
    StartupOptions options;
    options.splashMs = 0;
    options.configPath = path;
    Startup startup(options, &messenger);
    QVERIFY(startup.createMainWindow()); // the program goes on, with the defaults
    // The whole list is compared, not just its first entry, so a second report of the same file
    // would fail the test.
    QCOMPARE(messenger.entries(), QList<RecordingMessenger::Entry>({RecordingMessenger::error(
                                      QStringLiteral("Fail konfigurasi ") + path + message)}));
    QCOMPARE(startup.data().engine(), Engine::Server);
    QCOMPARE(startup.data().serverName(), QString());
}

void TestStartup::closingBeforeLoginSaysNothing()
{
    RecordingMessenger messenger;
    StartupOptions options;
    options.splashMs = 0;
    options.configPath = m_dir.filePath(QStringLiteral("tiada.ini"));
    Startup startup(options, &messenger);
    QVERIFY(startup.createMainWindow());
    // The window has to be shown first; otherwise the check after the trigger would hold even if
    // acStop did nothing.
    startup.mainWindow()->show();
    startup.mainWindow()->action(QStringLiteral("acStop"))->trigger();
    QVERIFY(!startup.mainWindow()->isVisible());
    QVERIFY(messenger.entries().isEmpty());
    QVERIFY(!startup.data().isOpen());
}

void TestStartup::f1OpensHelp()
{
    RecordingMessenger messenger;
    StartupOptions options;
    options.splashMs = 0;
    options.configPath = m_dir.filePath(QStringLiteral("tiada.ini"));
    Startup startup(options, &messenger);
    QVERIFY(startup.createMainWindow());
    TfrmMain* main = startup.mainWindow();
    main->show();
    // F1 works as the shortcut of acHelp, and Qt matches shortcuts against windows that are on the
    // screen, so the key is sent only after the window is exposed.
    QVERIFY(QTest::qWaitForWindowExposed(main));
    QTest::keyClick(main, Qt::Key_F1);
    // A null window means that help did not open; the recorded messages are then printed as the
    // likeliest explanation.
    HelpWindow* help = main->help().window();
    QVERIFY2(help, qPrintable(messenger.describe()));
    QVERIFY(help->isVisible());
    QVERIFY2(help->currentPage().toString().contains(QStringLiteral("pengenalan")),
             qPrintable(help->currentPage().toString()));
    QVERIFY(messenger.entries().isEmpty());
    // In the logged-in state too.
    help->close();
    // The help window was closed just before, so finding it visible after the second key press
    // means that it was opened again and not merely left over.
    main->SetLoggedIn(true);
    QTest::keyClick(main, Qt::Key_F1);
    QVERIFY(main->help().window()->isVisible());
}

void TestStartup::statusBarClock()
{
    // Day, month and hour have no leading zero, while minutes and seconds keep two digits:
    // 14:05:09 becomes 2:05:09 pm. Six spaces separate date and time.
    const QDateTime afternoon(QDate(2026, 3, 7), QTime(14, 5, 9));
    QCOMPARE(StatusPanes::clockText(afternoon), QStringLiteral("7/3/2026      2:05:09 pm"));
    // The hour after midnight is written as 12, not 0: 00:30:00 becomes 12:30:00 am.
    const QDateTime morning(QDate(2026, 12, 20), QTime(0, 30, 0));
    QCOMPARE(StatusPanes::clockText(morning), QStringLiteral("20/12/2026      12:30:00 am"));
}

void TestStartup::firstRunSetup()
{
    Config cfg;
    cfg.engine = Engine::Embedded;
    cfg.file = m_dir.filePath(QStringLiteral("baru.db"));
    // In embedded mode the set-up is needed while the database file has not been made. The same
    // question is asked again after the set-up and must then give false.
    QVERIFY(FirstRunSetup::needed(cfg));
    Tdata data;
    data.configure(cfg);
    RecordingMessenger messenger;

    // Cancel: nothing is created.
    QVERIFY(!FirstRunSetup::run(data, messenger,
                                [](const Installer::Request&) { return std::nullopt; }));
    // Asking for the account comes before creating the file. An empty answer therefore leaves no
    // half-made database that would make the next start skip the set-up.
    QVERIFY(!QFileInfo::exists(cfg.file));

    // A refusal asks again with the typed values kept; then the set-up succeeds.
    QList<Installer::Request> asked;
    // The first password has 3 characters and is refused by the rule of 5 to 8; the second has 7
    // and passes. The two requests are otherwise alike.
    const QList<Installer::Request> answers = {
        {QStringLiteral("rosnah"), QStringLiteral("PUAN ROSNAH"), QStringLiteral("abc"),
         QStringLiteral("abc")},
        {QStringLiteral("rosnah"), QStringLiteral("PUAN ROSNAH"), QStringLiteral("Sulit99"),
         QStringLiteral("Sulit99")},
    };
    QVERIFY(FirstRunSetup::run(
        data, messenger,
        [&](const Installer::Request& previous) -> std::optional<Installer::Request> {
            // The request is stored before the index is taken, so the first call has size 1 and
            // gets answer 0, and the second gets answer 1. A further call would get an empty
            // request from value() instead of reading past the end, and the size check below would
            // show it.
            asked << previous;
            return answers.value(asked.size() - 1);
        }));
    QCOMPARE(asked.size(), 2);
    QCOMPARE(asked.at(1).adminLogin, QStringLiteral("rosnah"));
    QVERIFY(asked.at(1).password.isEmpty()); // a password is never offered again
    // The comparison also covers the cancelled run above, which used the same messenger and must
    // have added nothing.
    QCOMPARE(messenger.entries(),
             QList<RecordingMessenger::Entry>({
                 RecordingMessenger::error(
                     QStringLiteral("Kata laluan mesti 5 hingga 8 aksara, tanpa ruang kosong.")),
                 RecordingMessenger::information(QStringLiteral(
                     "Pemasangan berjaya.\rAkaun Administrator rosnah telah dibina.")),
             }));
    QVERIFY(!FirstRunSetup::needed(cfg));
    // The login below starts from a closed connection, so the account it finds has to come from
    // the stored database.
    data.close();
    LoginContext ctx;
    QVERIFY(
        LoginService::login(data, ctx, QStringLiteral("rosnah"), QStringLiteral("Sulit99")).ok());
    QCOMPARE(ctx.accessLevel, AccessLevel::Administrator);
}

void TestStartup::progressWindow()
{
    TfrmMain* noMain = nullptr;
    Q_UNUSED(noMain);
    WindowProgressFactory factory;
    {
        // The inner block bounds the life of this object: Progress::running() is true inside it
        // and must be false once the block has ended and the pointer has released the window.
        auto progress = factory.create();
        auto* window = dynamic_cast<TfrmProgress*>(progress.get());
        QVERIFY(window);
        QVERIFY(window->isVisible());
        QVERIFY(!window->isModal());
        QCOMPARE(window->windowTitle(), QStringLiteral("Proses.."));
        QVERIFY(!(window->windowFlags() & Qt::WindowCloseButtonHint));
        QVERIFY(!(window->windowFlags() & Qt::WindowMinimizeButtonHint));
        QVERIFY(!(window->windowFlags() & Qt::WindowMaximizeButtonHint));
        QCOMPARE(window->statusText(), QString());
        QCOMPARE(window->barValue(), 0);
        QVERIFY(Progress::running());

        // The user cannot close it.
        window->close();
        QVERIFY(window->isVisible());
        QTest::keyClick(window, Qt::Key_Escape);
        QVERIFY(window->isVisible());

        // The bar shows the percentage rounded to the nearest whole number, not cut off: row 2 of
        // 30 is 6.67 and shows 7, while row 1 is 3.33 and shows 3.
        QList<int> shown;
        for (int row = 1; row <= 30; ++row) {
            progress->rowDone(row, 30);
            shown << window->barValue();
        }
        QCOMPARE(shown.mid(0, 3), QList<int>({3, 7, 10}));
        QCOMPARE(shown.last(), 100);

        progress->setStatus(QStringLiteral("Sila tunggu.."));
        // Setting the parts starts a new count although the bar stood at 100: the first of four
        // parts brings it to a quarter. Comparing fractions keeps the check independent of the
        // bar's maximum, and quarters are exact as doubles.
        progress->setTotalParts(4);
        QList<double> fractions;
        for (int i = 0; i < 4; ++i) {
            progress->addPart();
            fractions << double(window->barValue()) / window->barMaximum();
        }
        QCOMPARE(fractions, QList<double>({0.25, 0.5, 0.75, 1.0}));
        QCOMPARE(window->statusText(), QStringLiteral("Sila tunggu.."));

        // A loop's step lets pending window messages run once the last repaint is a few
        // milliseconds ago; the loop never runs them itself.
        bool ran = false;
        // A queued call waits in the event queue until events are processed, so the flag tells
        // whether step() has let them run.
        QMetaObject::invokeMethod(
            window, [&ran] { ran = true; }, Qt::QueuedConnection);
        QVERIFY(!ran);
        // A plain sleep, because QTest::qWait would process the events itself and set the flag
        // before step() is called.
        std::this_thread::sleep_for(std::chrono::milliseconds(40));
        progress->step();
        QVERIFY(ran);
    }
    QVERIFY(!Progress::running()); // released by its caller
}

void TestStartup::secondCopyIsRefused_data()
{
    // Whether the second copy has its own runtime folder (a copy of another user, who has
    // another one) and whether it is refused. Both share the temporary folder, as all users do.
    QTest::addColumn<bool>("ownRuntimeFolder");
    QTest::addColumn<bool>("refused");
    QTest::newRow("the same user") << false << true;
    QTest::newRow("another user") << true << false;
}

void TestStartup::secondCopyIsRefused()
{
    QFETCH(bool, ownRuntimeFolder);
    QFETCH(bool, refused);
    // Real processes, each with its messages on the console.
    QTemporaryDir tmp;
    QTemporaryDir firstRuntime;
    QTemporaryDir secondRuntime;
    QVERIFY(tmp.isValid() && firstRuntime.isValid() && secondRuntime.isValid());
    // A runtime folder is meant for its owner alone, so both get owner-only permissions as a real
    // one has.
    for (const QTemporaryDir* d : {&firstRuntime, &secondRuntime})
        QVERIFY(QFile::setPermissions(d->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                     QFileDevice::ExeOwner));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("TMPDIR"), tmp.path());
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), firstRuntime.path());
    // Copied after the common variables are in place, so the two environments differ at most in
    // XDG_RUNTIME_DIR.
    QProcessEnvironment secondEnv = env;
    if (ownRuntimeFolder)
        secondEnv.insert(QStringLiteral("XDG_RUNTIME_DIR"), secondRuntime.path());
    const QString program = qEnvironmentVariable("MARKORA_BUILD_DIR") + QStringLiteral("/markora");
    const QStringList args = {"--config", m_dir.filePath(QStringLiteral("tiada.ini")),
                              "--splash-ms", "0", "--console-messages"};

    QProcess first;
    first.setProcessEnvironment(env);
    first.start(program, args);
    QVERIFY(first.waitForStarted());
    // The lock is in the user's runtime folder, not in the shared temporary folder.
    QTRY_VERIFY_WITH_TIMEOUT(
        !QDir(firstRuntime.path()).entryList({QStringLiteral("*.lock")}, QDir::Files).isEmpty(),
        10000);
    // Everything found here would be visible to the other users of the machine, so the folder must
    // stay empty, not merely free of lock files.
    QVERIFY(QDir(tmp.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
    // The lock file shows only that the first copy has claimed its place; the pause gives it time
    // to get ready to answer the second.
    QTest::qWait(300);

    QProcess second;
    second.setProcessEnvironment(secondEnv);
    second.start(program, args);
    QVERIFY(second.waitForStarted());
    if (refused) {
        QVERIFY(second.waitForFinished(15000));
        // Being the second copy is not a failure: it says so on standard output and ends with
        // status 0.
        QCOMPARE(second.exitCode(), 0);
        QCOMPARE(QString::fromUtf8(second.readAllStandardOutput()).trimmed(),
                 QStringLiteral("Markora sedang beroperasi."));
        // Each read empties the pipe and the check is repeated until it holds, so the pieces are
        // gathered here; a message that arrives in two parts is still found.
        QByteArray firstLog;
        QTRY_VERIFY2_WITH_TIMEOUT(
            (firstLog += first.readAllStandardError()).contains("dibawa ke hadapan"),
            firstLog.constData(), 5000);
    } else {
        // Its own lock appears, and it goes on running beside the first.
        QTRY_VERIFY_WITH_TIMEOUT(!QDir(secondRuntime.path())
                                      .entryList({QStringLiteral("*.lock")}, QDir::Files)
                                      .isEmpty(),
                                 10000);
        // A copy that ended shortly after taking its lock would be caught by this wait.
        QTest::qWait(500);
        QCOMPARE(second.state(), QProcess::Running);
        QVERIFY(!second.readAllStandardOutput().contains("sedang beroperasi"));
        QVERIFY(!first.readAllStandardError().contains("dibawa ke hadapan"));
        second.terminate();
        QVERIFY(second.waitForFinished(5000));
    }
    QCOMPARE(first.state(), QProcess::Running); // the first copy goes on
    first.terminate();
    QVERIFY(first.waitForFinished(5000));
}

// Creates a full QApplication, which the windows in these tests need.
QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
