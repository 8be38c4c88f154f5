// Opening the data module's connection, its three failure steps, and a connection lost mid-run.
#include "core/LoginContext.h"
#include "core/ScopedTransaction.h"
#include "core/SqlStatement.h"
#include "core/Tdata.h"
#include "data/Installer.h"
#include "login/LoginService.h"
#include "support/RecordingMessenger.h"
#include "support/TestDatabase.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTcpServer>
#include <QtTest>

#include <sys/stat.h>

using namespace markora;
using markora::test::RecordingMessenger;
using markora::test::TestDatabase;

// Tdata::open() returns the error, if there is one: QVERIFY(err) expects a failure, and
// QVERIFY(!data.open()) expects the connection to open. There is no shared fixture, so each test
// builds its own database or configuration.
class TestConnection : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void serverTransportFailures_data();
    void serverTransportFailures();
    void serverEngineAndDatabaseFailures();
    void serverNameFixedWhileTransportOpen();
    void embeddedDatabaseFailuresWriteNothing_data();
    void embeddedDatabaseFailuresWriteNothing();
    void embeddedFilesAreOwnerOnly();
    void engineSettings();
    void databaseNotSetUp_data();
    void databaseNotSetUp();
    void lostConnectionIsReportedAndReopened();
    void closeClosesEverything();
};

void TestConnection::serverTransportFailures_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<int>("port");
    QTcpServer probe; // a port that nothing listens on
    // Without a port given, the system picks a free one. Its number is read while the socket
    // listens, and after close() a connection to it is refused.
    probe.listen(QHostAddress::LocalHost);
    const int closedPort = probe.serverPort();
    probe.close();
    QTest::newRow("empty server name") << "" << 5432;
    // The top-level name .invalid is reserved and never resolves, so the lookup fails on any
    // network.
    QTest::newRow("unknown host") << "pelayan-tiada.invalid" << 5432;
    QTest::newRow("nothing listening") << "127.0.0.1" << closedPort;
}

// All three rows must stop at the first step, before any engine is reached, so this test needs no
// PostgreSQL server and runs in either kind of run.
void TestConnection::serverTransportFailures()
{
    QFETCH(QString, server);
    QFETCH(int, port);
    Config cfg;
    cfg.engine = Engine::Server;
    cfg.serverIp = server;
    cfg.port = port;
    Tdata data;
    data.configure(cfg);
    const auto err = data.open();
    QVERIFY(err);
    QCOMPARE(err->step, Tdata::Step::Transport);
    QVERIFY(!data.isTransportOpen());
    QVERIFY(!data.isOpen());
}

void TestConnection::serverEngineAndDatabaseFailures()
{
    if (!TestDatabase::isPostgres())
        QSKIP("needs the PostgreSQL server; this run is on the embedded engine");
    TestDatabase db;
    QVERIFY2(db.reset(), qPrintable(db.error()));

    // A copy of the working configuration with one field changed, so the failure can only come
    // from that field. Here the server is reached but the role is unknown, which puts the error at
    // the engine step.
    Config wrongRole = db.config();
    wrongRole.user = QStringLiteral("peranan_tiada");
    Tdata a;
    a.configure(wrongRole);
    auto err = a.open();
    QVERIFY(err);
    QCOMPARE(err->step, Tdata::Step::Engine);
    QVERIFY(a.isTransportOpen()); // what opened stays open

    // The role is valid again and only the database name is wrong, so the error moves one step
    // further, from Engine to Database.
    Config noDatabase = db.config();
    noDatabase.databaseName = QStringLiteral("pangkalan_tiada");
    Tdata b;
    b.configure(noDatabase);
    err = b.open();
    QVERIFY(err);
    QCOMPARE(err->step, Tdata::Step::Database);

    // A missing database is known by the server's code, not by its words: a name longer
    // than the server keeps is cut in its message, and its words follow its language.
    Config longName = db.config();
    longName.databaseName = QStringLiteral("pangkalan_data_yang_tiada_dengan_nama_yang_sangat_"
                                           "panjang_sekali_x");
    // PostgreSQL keeps 63 bytes of a name by default. This one has 66, so the name in the server's
    // message is shorter than the one asked for, and a search for the full name would miss it.
    QVERIFY(longName.databaseName.size() > 63);
    Tdata d;
    d.configure(longName);
    err = d.open();
    QVERIFY(err);
    QCOMPARE(err->step, Tdata::Step::Database);

    // The unchanged configuration opens, which shows that the failures above came from the changed
    // fields and not from the server.
    Tdata c;
    c.configure(db.config());
    QVERIFY(!c.open());
    QVERIFY(c.isOpen());
    QVERIFY(!c.open()); // opening again opens nothing new
}

void TestConnection::serverNameFixedWhileTransportOpen()
{
    if (!TestDatabase::isPostgres())
        QSKIP("needs the PostgreSQL server");
    TestDatabase db;
    QVERIFY(db.reset());
    Tdata data;
    data.configure(db.config());
    QVERIFY(data.setServerName(QStringLiteral("salah.invalid")));
    // The failed open leaves the transport closed, and that is what lets the name be changed again
    // on the next line.
    QCOMPARE(data.open()->step, Tdata::Step::Transport);
    QVERIFY(data.setServerName(db.config().serverIp)); // closed: a new name is taken
    QVERIFY(!data.open());
    // With the transport open another name is refused, and the check below shows that the old one
    // is kept. Otherwise serverName() would name a server other than the one connected to.
    QVERIFY(!data.setServerName(QStringLiteral("lain.invalid")));
    QCOMPARE(data.serverName(), db.config().serverIp);
    QVERIFY(data.setServerName(db.config().serverIp)); // the same name is no change
}

void TestConnection::embeddedDatabaseFailuresWriteNothing_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<bool>("isFolder");
    QTest::newRow("missing file") << QByteArray() << false;
    // 44 bytes repeated 20 times make 880, well beyond the 100-byte header of an SQLite file, so
    // the file is refused for what it holds and not for being too short.
    QTest::newRow("not a database")
        << QByteArray("Ini bukan pangkalan data, hanya teks biasa.\n").repeated(20) << false;
    QTest::newRow("a folder") << QByteArray() << true;
}

void TestConnection::embeddedDatabaseFailuresWriteNothing()
{
    QFETCH(QByteArray, content);
    QFETCH(bool, isFolder);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("datarendah.db"));
    // A missing file and a folder both have empty content, so isFolder separates them. For the
    // missing file nothing is created here at all.
    if (isFolder)
        QVERIFY(QDir().mkdir(path));
    else if (!content.isEmpty()) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    Config cfg;
    cfg.engine = Engine::Embedded;
    cfg.file = path;
    Tdata data;
    data.configure(cfg);
    const auto err = data.open();
    QVERIFY(err);
    QCOMPARE(err->step, Tdata::Step::Database);
    QVERIFY(!data.isOpen());
    // SQLite by default creates a file that is not there. Opening must not do so, or a mistyped
    // path would leave an empty database behind.
    if (content.isEmpty() && !isFolder) {
        QVERIFY(!QFileInfo::exists(path));
    } else if (!isFolder) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), content);
    }
    // Only files are counted, so the folder row expects 0 just as the missing file does, and the
    // text file row expects 1. A journal or other side file left by the attempt would raise the
    // count.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files | QDir::NoDotAndDotDot).size(),
             content.isEmpty() ? 0 : 1);
}

void TestConnection::databaseNotSetUp_data()
{
    QTest::addColumn<QString>("content");   // "zero-length", "other tables", "no tables", "markora"
    QTest::addColumn<bool>("loginOpens");   // the login goes on to the account
    QTest::addColumn<QString>("installed"); // what the set-up says
    // Shared by the two rows without any tables, the zero-length file and the empty database: in
    // both the set-up runs and must report the same text.
    const QString done =
        QStringLiteral("Pemasangan berjaya.\rAkaun Administrator admin2 telah dibina.");
    QTest::newRow("zero-length file") << "zero-length" << false << done;
    // Refused by the login and by the set-up alike: it holds none of the program's tables, yet it
    // is not empty, and the set-up must not add its own tables to those of another program.
    QTest::newRow("another program's tables")
        << "other tables" << false
        << "Database ini mengandungi jadual lain dan bukan database Markora.\rPemasangan tidak "
           "dijalankan.";
    QTest::newRow("empty database, no tables") << "no tables" << false << done;
    // The only row where the login succeeds, and so the set-up must refuse, since running it would
    // meet tables that already exist.
    QTest::newRow("Markora's database")
        << "markora" << true
        << QStringLiteral("Database ini telah dipasang: jadual sistem sudah wujud.\rPemasangan "
                          "tidak dijalankan.");
}

// A database that opens but holds none of the program's tables is reported as one not set
// up, never as a missing account; the set-up takes it only when it holds no tables at all.
void TestConnection::databaseNotSetUp()
{
    QFETCH(QString, content);
    QFETCH(bool, loginOpens);
    QFETCH(QString, installed);
    TestDatabase db;
    if (content == QLatin1String("zero-length")) {
        if (TestDatabase::isPostgres())
            QSKIP("a file of the embedded engine");
        QVERIFY(db.reset());
        QFile f(db.config().file);
        // Opening for writing creates the file, and nothing is written to it, so it stays at zero
        // bytes. It is closed at the end of this block, before the login opens it.
        QVERIFY(f.open(QIODevice::WriteOnly));
    } else if (content == QLatin1String("markora")) {
        // The name and password must match those given to the login below, since this is the row
        // that has to get in.
        QVERIFY2(db.createInstalled(QStringLiteral("admin1"), QStringLiteral("Rahsia1")),
                 qPrintable(db.error()));
    } else {
        QVERIFY2(db.createEmpty(), qPrintable(db.error()));
        if (content == QLatin1String("other tables"))
            QVERIFY(SqlStatement::exec(db.data(), QStringLiteral("create table pelanggan (ID "
                                                                 "integer, Nama varchar(20))")));
    }
    // From here on each step opens a connection of its own from the configuration, so the result
    // depends on what is stored and not on the state of the connection that prepared it.
    db.data().close();

    Tdata data;
    data.configure(db.config());
    LoginContext context;
    const LoginService::Result login =
        LoginService::login(data, context, QStringLiteral("admin1"), QStringLiteral("Rahsia1"));
    if (loginOpens) {
        QCOMPARE(login.outcome, LoginService::Outcome::LoggedIn);
    } else {
        QCOMPARE(login.outcome, LoginService::Outcome::Database);
        QCOMPARE(
            login.message,
            QStringLiteral("Gagal membuat sambungan ke database.\rDatabase ini belum dipasang. "
                           "Sila jalankan pemasangan (markora-cli init) dahulu."));
        // "no such table" is SQLite's wording and "does not exist" is PostgreSQL's. Neither may
        // show in the detail, so the login has to recognise a database that is not set up without
        // passing on a failed query's text.
        QVERIFY2(!login.detail.contains(QLatin1String("no such table")) &&
                     !login.detail.contains(QLatin1String("does not exist")),
                 qPrintable(login.detail));
    }
    data.close();

    // Lists the tables over a separate connection that ends with the lambda, before the set-up
    // opens its own. If the database does not open, the list is empty.
    const QStringList tablesBefore = [&] {
        Tdata probe;
        probe.configure(db.config());
        return probe.open() ? QStringList() : probe.tables();
    }();
    Tdata setUp;
    setUp.configure(db.config());
    RecordingMessenger messenger;
    const bool ok = Installer::install(
        setUp,
        {QStringLiteral("admin2"), QStringLiteral("PENTADBIR DUA"), QStringLiteral("Rahsia2"), {}},
        messenger);
    // The expected result is read from the expected text: only the success message begins with
    // these words, so a change to its wording must be made here too.
    QCOMPARE(ok, installed.startsWith(QLatin1String("Pemasangan berjaya")));
    // Exactly one message is expected, as information on success and as an error on refusal, so an
    // extra message fails the test too.
    QCOMPARE(messenger.entries(),
             QList<RecordingMessenger::Entry>{ok ? RecordingMessenger::information(installed)
                                                 : RecordingMessenger::error(installed)});
    if (!ok) {
        QCOMPARE(setUp.tables(), tablesBefore); // nothing written
        return;
    }
    // Set up, the database takes the login.
    setUp.close();
    Tdata again;
    // A new connection logs in with the account that the set-up has just made, which shows that it
    // was stored and that its password works.
    again.configure(db.config());
    const LoginService::Result second =
        LoginService::login(again, context, QStringLiteral("admin2"), QStringLiteral("Rahsia2"));
    QVERIFY2(second.ok(), qPrintable(second.message + QLatin1Char(' ') + second.detail));
}

void TestConnection::embeddedFilesAreOwnerOnly()
{
    // With the usual umask a new file is readable by everyone; the database must not be.
    struct UmaskGuard
    {
        // umask() sets the new mask and returns the old one, so this line does both. The mask
        // belongs to the whole process, and the destructor puts it back even when a failed QVERIFY
        // leaves the test early. With 022 a new file would normally get mode 0644.
        mode_t saved = ::umask(022);
        ~UmaskGuard() { ::umask(saved); }
    } umaskGuard;
    // Gives the permission bits without the file type, or -1 when the file cannot be read. As -1
    // never equals 0600, a missing file fails the comparison.
    auto modeOf = [](const QString& path) {
        struct stat st = {};
        if (::stat(QFile::encodeName(path).constData(), &st) != 0)
            return -1;
        return int(st.st_mode & 07777);
    };
    QTemporaryDir dir;
    Config cfg;
    cfg.engine = Engine::Embedded;
    // The folder is new and the file does not exist yet, so the mode checked after the set-up is
    // the one it was created with.
    cfg.file = dir.filePath(QStringLiteral("datarendah.db"));
    Tdata data;
    data.configure(cfg);
    markora::test::RecordingMessenger messenger;
    QVERIFY2(Installer::install(data,
                                {QStringLiteral("rosnah"), QStringLiteral("PUAN ROSNAH"),
                                 QStringLiteral("Sulit99"), QStringLiteral("Sulit99")},
                                messenger),
             qPrintable(messenger.describe()));
    QCOMPARE(modeOf(cfg.file), 0600);

    // The rollback journal of a write holds the rows it changes.
    const QString journal = cfg.file + QStringLiteral("-journal");
    QSqlDatabase db = data.database();
    QVERIFY(db.transaction());
    QSqlQuery q(db);
    QVERIFY2(q.exec(QStringLiteral("update pengguna$ set nama = 'PUAN ROSNAH BINTI ALI'")),
             qPrintable(q.lastError().text()));
    QVERIFY(QFileInfo::exists(journal));
    QCOMPARE(modeOf(journal), 0600);
    QVERIFY(db.rollback());
    data.close();
    QCOMPARE(modeOf(cfg.file), 0600); // and so it stays
}

void TestConnection::engineSettings()
{
    TestDatabase db;
    QVERIFY2(db.createEmpty(), qPrintable(db.error()));
    Tdata& data = db.data();
    if (TestDatabase::isPostgres()) {
        const SqlResult r = SqlStatement::select(
            data, QStringLiteral("select current_setting('application_name')"));
        QCOMPARE(r.rows.value(0, 0).toString(), QStringLiteral("Markora"));
    } else {
        QCOMPARE(SqlStatement::select(data, QStringLiteral("PRAGMA synchronous"))
                     .rows.value(0, 0)
                     .toInt(),
                 2); // FULL
        QVERIFY(SqlStatement::select(data, QStringLiteral("PRAGMA busy_timeout"))
                    .rows.value(0, 0)
                    .toInt() >= 1000);
        // A write transaction holds the write lock from its start.
        ScopedTransaction tx(data);
        QVERIFY(tx.begin());
        Tdata other;
        Config quick = db.config();
        other.configure(quick);
        QVERIFY(!other.open());
        QSqlQuery q(other.database());
        // The second connection is expected to be refused, and with the usual timeout it would
        // first wait at least 1000 ms. 50 ms keeps the test short.
        QVERIFY(q.exec(QStringLiteral("PRAGMA busy_timeout = 50")));
        QVERIFY(!q.exec(QStringLiteral("BEGIN IMMEDIATE")));
        // Once the first transaction lets go, the same statement succeeds, which shows that it was
        // refused because of the lock and for no other reason.
        tx.rollback();
        QVERIFY(q.exec(QStringLiteral("BEGIN IMMEDIATE")));
        QVERIFY(q.exec(QStringLiteral("ROLLBACK")));
    }
}

void TestConnection::lostConnectionIsReportedAndReopened()
{
    if (!TestDatabase::isPostgres())
        QSKIP("an embedded database cannot lose its connection");
    TestDatabase db;
    QVERIFY2(db.createEmpty(), qPrintable(db.error()));
    Tdata& data = db.data();
    // Created outside the transaction below, so the table survives the lost connection and can be
    // counted after reconnecting.
    QVERIFY(SqlStatement::exec(data, QStringLiteral("create table kelas$ (Kod varchar(2))")).ok);
    // The server process behind this connection, read while the connection still works, since the
    // other session needs the number to end it.
    const int pid = SqlStatement::select(data, QStringLiteral("select pg_backend_pid()"))
                        .rows.value(0, 0)
                        .toInt();

    Tdata admin;
    admin.configure(db.config());
    QVERIFY(!admin.open());
    // Ends a session from the second connection. pg_terminate_backend only sends the signal and
    // does not wait by default, so the pause gives the server time to close the connection.
    auto killSession = [&](int backend) {
        QVERIFY(
            SqlStatement::select(admin, QStringLiteral("select pg_terminate_backend(?)"), {backend})
                .ok);
        QTest::qWait(200);
    };

    {
        ScopedTransaction tx(data);
        QVERIFY(tx.begin());
        QVERIFY(
            SqlStatement::exec(data, QStringLiteral("insert into kelas$ values (?)"), {"1A"}).ok);
        killSession(pid);
        // The loss shows only when the next statement is sent. It must be reported as a lost
        // connection and not as an ordinary SQL error, because that flag is what tells callers to
        // reconnect.
        const SqlResult r =
            SqlStatement::exec(data, QStringLiteral("insert into kelas$ values (?)"), {"1B"});
        QVERIFY(!r.ok);
        QVERIFY2(r.connectionLost, qPrintable(r.error));
        QVERIFY(data.connectionLost());
        // Inside the transaction nothing reconnects: the next statement would run outside it.
        QVERIFY(!data.ensureConnected());
        // The row 1A went with the ended session, so commit() must report failure; a success here
        // would claim that lost work was saved.
        QVERIFY(!tx.commit());
    }
    // This comes after the block, so the transaction object is gone. The same call that was
    // refused inside it may now open a new session.
    QVERIFY(data.ensureConnected()); // the next action reconnects
    QVERIFY(!data.connectionLost());
    const SqlResult after =
        SqlStatement::select(data, QStringLiteral("select count(*) from kelas$"));
    QVERIFY2(after.ok, qPrintable(after.error));
    QCOMPARE(after.rows.value(0, 0).toInt(), 0); // the interrupted transaction left nothing
    QVERIFY(!Tdata::lostConnectionMessage().isEmpty());
}

void TestConnection::closeClosesEverything()
{
    TestDatabase db;
    QVERIFY2(db.createEmpty(), qPrintable(db.error()));
    Tdata& data = db.data();
    QVERIFY(data.isOpen());
    // One close() has to take down the database, the engine and the transport together, and the
    // checks below ask for each level separately, as well as for the Qt connection underneath.
    data.close();
    QVERIFY(!data.isOpen());
    QVERIFY(!data.isEngineOpen());
    QVERIFY(!data.isTransportOpen());
    QVERIFY(!data.database().isOpen());
    data.close(); // closing what is closed does nothing
}

// Runs the tests with a QCoreApplication, so no display is needed. The .moc file is included below
// because the class with Q_OBJECT is defined in this source file and not in a header.
QTEST_GUILESS_MAIN(TestConnection)
#include "tst_connection.moc"
