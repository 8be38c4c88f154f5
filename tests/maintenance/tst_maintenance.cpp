// The maintenance actions on a database: compaction with a second client logged in and
// alone, the integrity check of pupils against the class register, backup and restore of the
// embedded database.
#include "core/CursorControl.h"
#include "core/DatabaseClaim.h"
#include "core/LoginContext.h"
#include "core/Progress.h"
#include "core/SqlStatement.h"
#include "core/Tdata.h"
#include "data/Schema.h"
#include "data/SchemaShape.h"
#include "login/LoginFlow.h"
#include "login/LoginService.h"
#include "maintenance/DatabaseBackup.h"
#include "maintenance/MaintenanceActions.h"
#include "maintenance/MaintenanceDialogs.h"
#include "support/RecordingMessenger.h"
#include "support/ScriptedPickers.h"
#include "support/TestDatabase.h"

#include <memory>
#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>
#include <sys/file.h>

using namespace markora;
using markora::test::RecordingMessenger;
using markora::test::TestDatabase;
using Entry = RecordingMessenger::Entry;

namespace {

// The account that init() installs in each new database and that each Client logs in with.
const QString kAdmin = QStringLiteral("admin1");
const QString kPassword = QStringLiteral("Rahsia1");

// None of the actions tested here needs a chosen file, so the dialog answers as if cancelled.
class NoDialogs : public MaintenanceDialogs
{
public:
    std::optional<QString> chooseLogoFile(const QString&) override { return std::nullopt; }
};

// Remembers the deepest the busy cursor went.
class WatchedCursor : public CursorControl
{
public:
    // The depth is read after the base class has counted this call. It is back at 0 when an action
    // ends, so only the maximum shows that the cursor was busy at all.
    void busy() override
    {
        CursorControl::busy();
        deepest = std::max(deepest, depth());
    }
    int deepest = 0;
};

// One workstation: a connection of its own, logged in as the administrator.
struct Client
{
    explicit Client(const Config& config) { data.configure(config); }
    bool login() { return LoginService::login(data, context, kAdmin, kPassword).ok(); }
    // Each call builds a new object, so what carries over from one action to the next is the state
    // of the members below: connection, claim, messages and cursor.
    MaintenanceActions actions() { return MaintenanceActions(services, dialogs); }

    Tdata data;
    LoginContext context;
    RecordingMessenger messenger;
    WatchedCursor cursor;
    RecordingProgressFactory progress;
    NoDialogs dialogs;
    // Built from the members above. Members are initialised in the order they are declared, so
    // this one stays last.
    AppServices services{data, context, messenger, cursor, progress};
};

// A failed query gives -1, which no count(*) can return, so the comparison in the test fails and
// the warning tells why.
qint64 number(Tdata& data, const QString& sql)
{
    QString error;
    const std::optional<qint64> n = SqlStatement::number(data, sql, {}, &error);
    if (!n)
        qWarning("%s: %s", qPrintable(sql), qPrintable(error));
    return n.value_or(-1);
}

// `values` fill the ? markers in order. A failure is logged here, so callers need only check the
// result.
bool exec(Tdata& data, const QString& sql, const QVariantList& values = {})
{
    const SqlResult r = SqlStatement::exec(data, sql, values);
    if (!r)
        qWarning("%s: %s", qPrintable(sql), qPrintable(r.error));
    return r.ok;
}

// Runs statements on an SQLite file through a connection of its own.
bool alterFile(const QString& file, const QStringList& statements)
{
    bool ok = true;
    {
        // The connection has a name of its own, so it does not replace the default one. The block
        // around it ends `db` and `q` before removeDatabase(), which warns of a connection still
        // in use while such objects exist.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "ubah");
        db.setDatabaseName(file);
        ok = db.open();
        QSqlQuery q(db);
        for (const QString& sql : statements) {
            // After the first failure the remaining statements are passed over, as they may build
            // on the one that failed.
            if (ok && !q.exec(sql)) {
                qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
                ok = false;
            }
        }
        q.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase("ubah");
    return ok;
}

// The hidden temporaries a backup or a restore writes, in `folder`.
QStringList temporariesIn(const QString& folder)
{
    // The names begin with a dot, so without QDir::Hidden the list would be empty even with
    // temporaries present.
    return QDir(folder).entryList({QStringLiteral(".*") + DatabaseBackup::temporarySuffix()},
                                  QDir::Files | QDir::Hidden);
}

} // namespace

// Qt Test runs init() and cleanup() around each test function and each data row, so every row
// starts with a newly installed database and one client logged in. Tests that restore must first
// make that client give up its claim, by closing or releasing.
class TestMaintenance : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void compactionNeedsTheDatabaseAlone_data();
    void compactionNeedsTheDatabaseAlone();
    void compactionCountsEveryTable();
    void integrityCheck_data();
    void integrityCheck();
    void backupAndRestore();
    void restoreRefusesWhileAClientHoldsTheFile();
    void restoreRefusesWhatIsNoMarkoraDatabase_data();
    void restoreRefusesWhatIsNoMarkoraDatabase();
    void restoreChecksTheTablesOfTheVersion_data();
    void restoreChecksTheTablesOfTheVersion();
    void restoreFromTheKeptCopy();
    void stoppedBackupsLeaveNoTemporary();

private:
    std::unique_ptr<TestDatabase> m_db;
    std::unique_ptr<Client> m_first;
};

void TestMaintenance::init()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY2(m_db->createInstalled(kAdmin, kPassword), qPrintable(m_db->error()));
    m_first = std::make_unique<Client>(m_db->config());
    QVERIFY(m_first->login());
    // A login leaves a shared claim on the database. Compaction and restore are refused while
    // another client holds one, and most tests below turn on that.
    QCOMPARE(m_first->data.claim().state(), DatabaseClaim::State::Shared);
}

void TestMaintenance::cleanup()
{
    // The client goes first, so that its connection is closed before the database under it is
    // removed.
    m_first.reset();
    m_db.reset();
}

// How the second workstation lets go of the database before the first one compacts again.
void TestMaintenance::compactionNeedsTheDatabaseAlone_data()
{
    // "close" ends the connection as well as the claim; "logout" gives up the claim and leaves the
    // connection open.
    QTest::addColumn<QString>("letGo");
    QTest::newRow("the program closes") << "close";
    QTest::newRow("logout") << "logout";
}

void TestMaintenance::compactionNeedsTheDatabaseAlone()
{
    QFETCH(QString, letGo);
    Client second(m_db->config());
    QVERIFY(second.login());
    // One row to count after the refused and after the successful compaction, to show that neither
    // loses data.
    QVERIFY(exec(m_first->data, QStringLiteral("insert into kelas$ (Kod, Nama) values (?, ?)"),
                 {QStringLiteral("1A"), QStringLiteral("1 AMANAH")}));

    QVERIFY(!m_first->actions().compactDatabase());
    QCOMPARE(m_first->messenger.entries(), QList<Entry>{RecordingMessenger::error(QStringLiteral(
                                               "Gagal membuka database secara exclusive."))});
    // Everything as it was: the first keeps working and holds its claim again, so a third
    // client is still kept out.
    QCOMPARE(m_first->data.claim().state(), DatabaseClaim::State::Shared);
    QCOMPARE(number(m_first->data, QStringLiteral("select count(*) from kelas$")), 1);
    QCOMPARE(m_first->cursor.depth(), 0);
    QCOMPARE(second.data.claim().state(), DatabaseClaim::State::Shared);
    // The refusal works both ways: the claim the first client took back now stops the second.
    QVERIFY(!second.actions().compactDatabase());
    QCOMPARE(second.messenger.texts(),
             QStringList{QStringLiteral("Gagal membuka database secara exclusive.")});

    if (letGo == QLatin1String("close"))
        second.data.close();
    else {
        test::ScriptedLoginDialogs dialogs;
        // Logging out asks for confirmation, so the answer must be waiting before logout() runs.
        second.messenger.setNextAnswer(Answer::Yes);
        QVERIFY(LoginFlow(second.services, dialogs, [](bool) {}).logout());
        QVERIFY(second.data.isOpen()); // logout keeps the connection
    }
    // Drops the earlier refusal, so the single entry expected below belongs to this run.
    m_first->messenger.clear();
    QVERIFY(m_first->actions().compactDatabase());
    QCOMPARE(m_first->messenger.entries().size(), 1);
    // Only the start of the text is compared; the number at its end is checked in
    // compactionCountsEveryTable().
    QVERIFY2(m_first->messenger.texts().first().startsWith(
                 QStringLiteral("Selesai compact database. Bil fail=")),
             qPrintable(m_first->messenger.describe()));
    // A maximum of 1 over both attempts means the cursor was made busy without nesting, and the
    // depth of 0 that it was released.
    QCOMPARE(m_first->cursor.deepest, 1);
    QCOMPARE(m_first->cursor.depth(), 0);
    // Back to the shared claim: the connection works and another login can compact later.
    QCOMPARE(m_first->data.claim().state(), DatabaseClaim::State::Shared);
    QCOMPARE(number(m_first->data, QStringLiteral("select count(*) from kelas$")), 1);
    Client third(m_db->config());
    QVERIFY(third.login());
    // Refused because of the first client's shared claim. In the "logout" row the second client's
    // connection is open too, yet it did not stop the first: the claim decides, not the
    // connection.
    QVERIFY(!third.actions().compactDatabase());
    m_first->data.close();
    third.messenger.clear();
    // With the first client closed nobody else has a claim, so the same request now succeeds.
    QVERIFY(third.actions().compactDatabase());
}

void TestMaintenance::compactionCountsEveryTable()
{
    // The fixed tables and five test tables, some with rows deleted to leave space.
    for (int i = 1; i <= 5; ++i) {
        // Tables created at run time, outside the fixed schema; compaction has to find them in the
        // database itself to count them.
        const QString name = QStringLiteral("UJIAN%1").arg(i);
        QVERIFY(exec(m_first->data, QStringLiteral("create table %1 (ID integer, IDMurid "
                                                   "integer)")
                                        .arg(name)));
        for (int row = 0; row < 20; ++row)
            QVERIFY(exec(m_first->data,
                         QStringLiteral("insert into %1 (ID, IDMurid) values (?, ?)").arg(name),
                         {row, row}));
        // IDs run from 0 to 19, so removing those below 10 leaves 10 rows, the number expected
        // after compaction.
        QVERIFY(exec(m_first->data, QStringLiteral("delete from %1 where ID < 10").arg(name)));
    }
    QVERIFY(m_first->actions().compactDatabase());
    // The whole message is compared: the number of fixed tables plus the five made above, so a
    // table left out or counted twice changes the text.
    QCOMPARE(m_first->messenger.entries(),
             QList<Entry>{RecordingMessenger::information(
                 QStringLiteral("Selesai compact database. Bil fail=%1")
                     .arg(Schema::fixedTables().size() + 5))});
    QCOMPARE(number(m_first->data, QStringLiteral("select count(*) from UJIAN3")), 10);
    // The one account is the administrator that init() installed.
    QCOMPARE(number(m_first->data, QStringLiteral("select count(*) from pengguna$")), 1);
}

void TestMaintenance::integrityCheck_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("Yes deletes them") << true;
    QTest::newRow("No deletes nothing") << false;
}

// Goes through the check twice: first with the row's answer, then again to see what that answer
// left behind.
void TestMaintenance::integrityCheck()
{
    QFETCH(bool, yes);
    Tdata& data = m_first->data;
    for (const char* kod : {"1A", "1B"})
        QVERIFY(exec(data, QStringLiteral("insert into kelas$ (Kod, Nama) values (?, ?)"),
                     {QString::fromLatin1(kod), QString::fromLatin1(kod)}));
    // Two pupils of 1A stay; four of 1B (one without a name, as an import may leave it) lose
    // their class; a pupil with no class at all is not taken for one of a deleted class.
    const QList<QPair<QVariant, QVariant>> pupils = {
        {QStringLiteral("ALI"), QStringLiteral("1A")},
        {QStringLiteral("AMIN"), QStringLiteral("1A")},
        {QStringLiteral("BADRUL"), QStringLiteral("1B")},
        {QStringLiteral("BALQIS"), QStringLiteral("1B")},
        {QStringLiteral("BAHARI"), QStringLiteral("1B")},
        {QVariant(QMetaType(QMetaType::QString)), QStringLiteral("1B")},
        {QStringLiteral("TIADA KELAS"), QVariant(QMetaType(QMetaType::QString))},
    };
    for (const auto& p : pupils)
        QVERIFY(exec(data, QStringLiteral("insert into murid$ (NamaMurid, Kelas) values (?, ?)"),
                     {p.first, p.second}));
    // Deleting the class by plain SQL leaves its pupils pointing at a code that no longer exists,
    // which is the state the check looks for.
    QVERIFY(exec(data, QStringLiteral("delete from kelas$ where Kod = ?"), {QStringLiteral("1B")}));

    // The answer is queued before the action, which asks its question while it runs.
    m_first->messenger.setNextAnswer(yes ? Answer::Yes : Answer::No);
    QCOMPARE(m_first->actions().checkIntegrity(), yes);
    // Four is the number of pupils in 1B, the nameless one included. The pupil whose class is null
    // is not among them, although null matches no class code either.
    const Entry question = RecordingMessenger::yesNo(
        QStringLiteral("Terdapat 4 murid \ryang mempunyai kelas yang tidak konsisten\rdengan kod "
                       "kelas di sekolah anda. Adakah anda\ringin hapuskan rekod ini?"));
    if (yes)
        QCOMPARE(m_first->messenger.entries(),
                 (QList<Entry>{question, RecordingMessenger::information(
                                             QStringLiteral("4 rekod dihapuskan."))}));
    else
        QCOMPARE(m_first->messenger.entries(), QList<Entry>{question});
    // Seven pupils went in. Yes removes the four of 1B and leaves two of 1A and the one without a
    // class, so 3; No leaves 7.
    QCOMPARE(number(data, QStringLiteral("select count(*) from murid$")), yes ? 3 : 7);
    QCOMPARE(number(data, QStringLiteral("select count(*) from murid$ where Kelas = '1A'")), 2);

    // The second run shows the lasting effect: after Yes nothing is inconsistent and no question
    // comes, so the queued answer goes unused; after No the same four are reported again.
    m_first->messenger.clear();
    m_first->messenger.setNextAnswer(Answer::No);
    m_first->actions().checkIntegrity();
    if (yes)
        QCOMPARE(m_first->messenger.entries(), QList<Entry>{RecordingMessenger::information(
                                                   QStringLiteral("Semakan integriti OK."))});
    else
        QCOMPARE(m_first->messenger.entries(), QList<Entry>{question});
}

// Takes a backup, changes the live data so that the two differ, restores, and then reads both the
// restored file and the one it replaced.
void TestMaintenance::backupAndRestore()
{
    Tdata& data = m_first->data;
    const QString backup = m_db->tempPath() + QStringLiteral("/sandaran.db");
    // On a server both calls do nothing but return the same text, which points to the server's own
    // tools. The first comparison spells it out, the second uses serverMessage().
    if (TestDatabase::isPostgres()) {
        QCOMPARE(DatabaseBackup::backup(data, backup),
                 QStringLiteral("Database pelayan tidak disandarkan oleh Markora. Gunakan pg_dump "
                                "di pelayan, contohnya:\rpg_dump -Fc -f datarendah.dump "
                                "datarendah\rdan pg_restore untuk memulihkannya."));
        QVERIFY(!QFile::exists(backup));
        QCOMPARE(DatabaseBackup::restore(m_db->config(), backup), DatabaseBackup::serverMessage());
        return;
    }
    for (const char* name : {"ALI", "BALQIS", "CHONG"})
        QVERIFY(exec(data, QStringLiteral("insert into murid$ (NamaMurid, Kelas) values (?, '1A')"),
                     {QString::fromLatin1(name)}));
    // A backup made while the client is logged in, over an older file of that name.
    QFile old(backup);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("lama");
    old.close();
    // These functions return the error text, so an empty string means success.
    QCOMPARE(DatabaseBackup::backup(data, backup), QString());
    QCOMPARE(DatabaseBackup::checkDatabaseFile(backup, true), QString());
    // The backup cannot be made over the database itself.
    QCOMPARE(DatabaseBackup::backup(data, m_db->config().file),
             QStringLiteral("Fail sandaran tidak boleh sama dengan fail database."));

    // The backup has three pupils and no SELEPAS; the live file now has two, one of them SELEPAS.
    // Counting rows and looking for that name therefore tells the files apart.
    QVERIFY(exec(data, QStringLiteral("delete from murid$ where NamaMurid <> 'ALI'")));
    QVERIFY(exec(data, QStringLiteral("insert into murid$ (NamaMurid) values ('SELEPAS')")));
    // A restore is refused while a client holds its claim, so this one closes first.
    m_first->data.close();

    QCOMPARE(DatabaseBackup::restore(m_db->config(), backup), QString());
    Client after(m_db->config());
    QVERIFY(after.login());
    QCOMPARE(number(after.data, QStringLiteral("select count(*) from murid$")), 3);
    QCOMPARE(number(after.data, QStringLiteral("select count(*) from murid$ where NamaMurid = "
                                               "'SELEPAS'")),
             0);
    // The file that was replaced is kept beside it.
    const QString kept = m_db->config().file + QStringLiteral(".bak");
    QCOMPARE(DatabaseBackup::checkDatabaseFile(kept, true), QString());
    Config keptConfig = m_db->config();
    // Pointing a copy of the configuration at the kept file lets a client log in to it like any
    // other database, which shows that it is complete and usable.
    keptConfig.file = kept;
    Client previous(keptConfig);
    QVERIFY(previous.login());
    QCOMPARE(number(previous.data, QStringLiteral("select count(*) from murid$ where NamaMurid = "
                                                  "'SELEPAS'")),
             1);
}

// The same restore is tried with the client logged in and again once its claim is released. The
// backup is taken before any pupil exists, so 1 row means the live file and 0 the restored one.
void TestMaintenance::restoreRefusesWhileAClientHoldsTheFile()
{
    if (TestDatabase::isPostgres())
        QSKIP("restore is for the embedded database; the server's refusal is in backupAndRestore");
    const QString backup = m_db->tempPath() + QStringLiteral("/sandaran.db");
    QCOMPARE(DatabaseBackup::backup(m_first->data, backup), QString());
    QVERIFY(exec(m_first->data, QStringLiteral("insert into murid$ (NamaMurid) values ('BARU')")));
    QCOMPARE(DatabaseBackup::restore(m_db->config(), backup),
             QStringLiteral("Database sedang digunakan. Sila logout semua pengguna dahulu."));
    // The refusal comes before the current file is set aside, so there is no kept copy yet.
    QVERIFY(!QFile::exists(m_db->config().file + QStringLiteral(".bak")));
    QCOMPARE(number(m_first->data, QStringLiteral("select count(*) from murid$")), 1);
    // Once the client has logged out, the restore goes ahead; the connection that logout
    // kept open is opened anew by the next login, which then sees the restored file.
    m_first->data.claim().release(m_first->data.claimTarget());
    QVERIFY(m_first->data.isOpen());
    QCOMPARE(DatabaseBackup::restore(m_db->config(), backup), QString());
    QVERIFY(QFile::exists(m_db->config().file + QStringLiteral(".bak")));
    QVERIFY(m_first->login());
    QCOMPARE(number(m_first->data, QStringLiteral("select count(*) from murid$")), 0);
    // Written through the client whose connection was open during the restore. An open handle can
    // go on pointing at a replaced file, so a second client reads the row back by path to show
    // that it reached the new one.
    QVERIFY(exec(m_first->data, QStringLiteral("insert into murid$ (NamaMurid) values ('KINI')")));
    m_first->data.close();
    Client reader(m_db->config());
    QVERIFY(reader.login());
    QCOMPARE(number(reader.data, QStringLiteral("select count(*) from murid$")), 1);
}

// `content` is either the bytes to write or one of two keywords, "sqlite-empty" and "cut", from
// which the test builds the file.
void TestMaintenance::restoreRefusesWhatIsNoMarkoraDatabase_data()
{
    QTest::addColumn<QByteArray>("content");
    QTest::addColumn<QString>("expected"); // %1: the file
    QTest::newRow("text") << QByteArray("bukan database\n")
                          << "Fail %1 bukan database Markora yang sah.";
    QTest::newRow("SQLite without the fixed tables")
        << QByteArray("sqlite-empty") << "Fail %1 bukan database Markora yang sah.";
    // This file still has a valid SQLite header, so it gets as far as the integrity check and
    // fails there, with a different message from the other two.
    QTest::newRow("cut short") << QByteArray("cut") << "Semakan integriti fail %1 gagal.";
}

void TestMaintenance::restoreRefusesWhatIsNoMarkoraDatabase()
{
    if (TestDatabase::isPostgres())
        QSKIP("restore is for the embedded database");
    QFETCH(QByteArray, content);
    QFETCH(QString, expected);
    const QString file = m_db->tempPath() + QStringLiteral("/bukan.db");
    if (content == "sqlite-empty") {
        {
            QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "kosong");
            db.setDatabaseName(file);
            QVERIFY(db.open());
            QSqlQuery q(db);
            // SQLite writes nothing to a new file until something is stored, so an unrelated table
            // is created to make it a real database.
            QVERIFY(q.exec(QStringLiteral("create table lain (x integer)")));
            db.close();
        }
        // Called after the block, when `db` and `q` are gone, as Qt requires.
        QSqlDatabase::removeDatabase("kosong");
    } else if (content == "cut") {
        // A real backup with its second half gone.
        QCOMPARE(DatabaseBackup::backup(m_first->data, file), QString());
        QFile f(file);
        QVERIFY(f.open(QIODevice::ReadWrite));
        QByteArray bytes = f.readAll();
        // More than 8192 bytes means that at least one whole block of 4096 follows the first, so
        // the overwriting below surely destroys content.
        QVERIFY(bytes.size() > 8192);
        // Page 2 onwards overwritten with noise: the header stays, the tables do not.
        for (qsizetype i = 4096; i < bytes.size(); ++i)
            bytes[i] = char(i * 7);
        // readAll() left the position at the end. Without going back, the altered bytes would be
        // appended and the good ones would stay in front.
        f.seek(0);
        f.write(bytes);
        f.close();
    } else {
        QFile f(file);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
    }
    // A row in the live database, counted at the end to show that the refused restore left it in
    // place.
    QVERIFY(exec(m_first->data, QStringLiteral("insert into murid$ (NamaMurid) values ('KEKAL')")));
    // Closed first, so that the refusal is due to the file and not to a client's claim.
    m_first->data.close();
    QCOMPARE(DatabaseBackup::restore(m_db->config(), file),
             expected.isEmpty() ? QString() : expected.arg(file));
    QVERIFY(!QFile::exists(m_db->config().file + QStringLiteral(".bak")));
    Client after(m_db->config());
    QVERIFY(after.login());
    QCOMPARE(number(after.data, QStringLiteral("select count(*) from murid$")), 1);
    // Whatever version was restored, the login leaves it at this program's.
    QCOMPARE(Schema::version(after.data), std::optional<int>(Schema::currentVersion()));
}

void TestMaintenance::restoreChecksTheTablesOfTheVersion_data()
{
    // Statements that change a good backup; the message with %1 the file, empty when the
    // file is restored.
    QTest::addColumn<QStringList>("changes");
    QTest::addColumn<QString>("expected");
    const int current = SchemaShape::newestVersion();
    // The version is joined on with + and not filled in by arg(), which would put it into %1, the
    // place kept for the file name. The names of what is missing follow in each row.
    const QString incomplete =
        QStringLiteral("Fail %1 bukan database Markora yang lengkap (versi skema ") +
        QString::number(current) + QStringLiteral("). Yang tiada: ");
    // The login column is taken away by building the table again without it under another name,
    // then dropping the original and renaming the new one.
    const QString withoutLogin = QStringLiteral(
        "create table p (katalaluan text(255), nama text(60), level integer, kelas text(4), "
        "tingkatan text(1))");
    QTest::newRow("the login column missing")
        << QStringList{withoutLogin, "drop table pengguna$", "alter table p rename to pengguna$"}
        << incomplete + QStringLiteral("pengguna$.namalogin.");
    // The message lists murid$ before matapelajaran$ although the columns are dropped the other
    // way round, so the order is that of the check and not of the changes.
    QTest::newRow("columns of two tables missing")
        << QStringList{"alter table matapelajaran$ drop column Ringkas",
                       "alter table murid$ drop column Alamat2"}
        << incomplete + QStringLiteral("murid$.Alamat2, matapelajaran$.Ringkas.");
    // A table that is missing altogether is reported by its name alone, without its columns.
    QTest::newRow("a table missing")
        << QStringList{"drop table kedudukan$"} << incomplete + QStringLiteral("kedudukan$.");
    // The tables of version 2 (the results' states, the trail): a first-version backup is taken
    // and brought up to date at the next login; one of version 2 without them is not.
    const int newer = SchemaShape::newestVersion() + 1;
    QTest::newRow("a table of this version missing")
        << QStringList{"drop table statuskeputusan$"}
        << incomplete + QStringLiteral("statuskeputusan$.");
    QTest::newRow("the trail of this version missing")
        << QStringList{"drop table sejarahmarkah$"}
        << incomplete + QStringLiteral("sejarahmarkah$.");
    // With the version table gone as well, nothing records a version and the file counts as one of
    // the first, which did not have the other two tables. The row above, where the version is
    // still recorded, is refused for lacking one of them.
    QTest::newRow("a first-version file, brought up to date at login")
        << QStringList{"drop table statuskeputusan$", "drop table sejarahmarkah$",
                       "drop table versiskema$"}
        << QString();
    // arg() applies to the second literal only, because the member call binds before +. Its %1 and
    // %2 take the versions, while the %1 of the first literal waits for the file name.
    QTest::newRow("a newer version")
        << QStringList{QStringLiteral("update versiskema$ set Versi = %1").arg(newer)}
        << QStringLiteral("Fail %1 dibuat oleh versi Markora yang lebih baharu ") +
               QStringLiteral("(versi skema %1; program ini hingga versi %2).")
                   .arg(newer)
                   .arg(newer - 1);
    // Both rows hold the same, current version. The file is refused all the same, as a single row
    // is required.
    QTest::newRow("two versions recorded")
        << QStringList{QStringLiteral("insert into versiskema$ values (%1)").arg(current)}
        << QStringLiteral("Fail %1 bukan database Markora yang sah.");
    QTest::newRow("a version that is no number")
        << QStringList{"drop table versiskema$", "create table versiskema$ (Versi text)",
                       "insert into versiskema$ values ('satu')"}
        << QStringLiteral("Fail %1 bukan database Markora yang sah.");
    QTest::newRow("the version it records, with its tables") << QStringList{} << QString();
    // SQLite ignores case in names, so the check has to as well. For the same reason the table is
    // renamed by way of `p`: a new name that differs only in capitals would clash with the old
    // one. The extra table is no ground for refusal.
    QTest::newRow("names in other capitals, a table of its own")
        << QStringList{"alter table pengguna$ rename column namalogin to NAMALOGIN",
                       "alter table pengguna$ rename to p", "alter table p rename to PENGGUNA$",
                       "create table catatan (x integer)"}
        << QString();
}

// Alters a good backup by the row's statements and restores it. DULU is in both files and KINI
// only in the live one, so 1 pupil afterwards means the backup is in place and 2 would mean the
// live file.
void TestMaintenance::restoreChecksTheTablesOfTheVersion()
{
    if (TestDatabase::isPostgres())
        QSKIP("restore is for the embedded database");
    QFETCH(QStringList, changes);
    QFETCH(QString, expected);
    const QString file = m_db->tempPath() + QStringLiteral("/sandaran.db");
    QVERIFY(exec(m_first->data, QStringLiteral("insert into murid$ (NamaMurid) values ('DULU')")));
    QCOMPARE(DatabaseBackup::backup(m_first->data, file), QString());
    QVERIFY(alterFile(file, changes));
    QVERIFY(exec(m_first->data, QStringLiteral("insert into murid$ (NamaMurid) values ('KINI')")));
    m_first->data.close();
    const QString database = m_db->config().file;
    QFile current(database);
    QVERIFY(current.open(QIODevice::ReadOnly));
    // Read once the client has closed, so that its last writes are in the file and nothing changes
    // it before the restore.
    const QByteArray before = current.readAll();
    current.close();

    // For the rows that succeed `expected` is empty; arg() finds no marker there and the string
    // stays empty, which is also what a successful restore returns.
    QCOMPARE(DatabaseBackup::restore(m_db->config(), file), expected.arg(file));
    // Checked before the outcomes part, since neither a refused nor a completed restore may leave
    // a temporary.
    QVERIFY(temporariesIn(m_db->tempPath()).isEmpty());
    if (!expected.isEmpty()) {
        // Nothing changed: the file byte for byte, and no copy kept.
        QVERIFY(current.open(QIODevice::ReadOnly));
        QCOMPARE(current.readAll(), before);
        QVERIFY(!QFile::exists(database + QStringLiteral(".bak")));
        return;
    }
    Client after(m_db->config());
    QVERIFY(after.login());
    QCOMPARE(number(after.data, QStringLiteral("select count(*) from murid$")), 1);
}

void TestMaintenance::restoreFromTheKeptCopy()
{
    if (TestDatabase::isPostgres())
        QSKIP("restore is for the embedded database");
    // A restore undone: the copy it kept is itself restored.
    const QString backup = m_db->tempPath() + QStringLiteral("/sandaran.db");
    // Taken while there are no pupils. Two are added afterwards, so 0 means the backup is in place
    // and 2 the file it replaced.
    QCOMPARE(DatabaseBackup::backup(m_first->data, backup), QString());
    for (const char* name : {"ALI", "BALQIS"})
        QVERIFY(exec(m_first->data, QStringLiteral("insert into murid$ (NamaMurid) values (?)"),
                     {QString::fromLatin1(name)}));
    m_first->data.close();
    const QString kept = m_db->config().file + QStringLiteral(".bak");
    QCOMPARE(DatabaseBackup::restore(m_db->config(), backup), QString());
    {
        // The block ends this client, and its claim with it, before the second restore, which
        // would otherwise be refused.
        Client restored(m_db->config());
        QVERIFY(restored.login());
        QCOMPARE(number(restored.data, QStringLiteral("select count(*) from murid$")), 0);
    }
    // The source is also the path where a restore keeps the file it replaces. The count of 2 below
    // shows that its content was taken before that path was written over.
    QCOMPARE(DatabaseBackup::restore(m_db->config(), kept), QString());
    Client undone(m_db->config());
    QVERIFY(undone.login());
    QCOMPARE(number(undone.data, QStringLiteral("select count(*) from murid$")), 2);
    QVERIFY(temporariesIn(m_db->tempPath()).isEmpty());
}

// Lays out four temporaries by hand and clears them in two steps: at a start, going by the note
// and the locks, and during a backup, going by the folder it writes to.
void TestMaintenance::stoppedBackupsLeaveNoTemporary()
{
    if (TestDatabase::isPostgres())
        QSKIP("the server's database is backed up by the server's tools");
    // What backups stopped midway left: a temporary each, beside their targets, named in the
    // note beside the database; one backup is still writing its own (it holds its lock).
    const QString database = m_db->config().file;
    QDir dir(m_db->tempPath());
    QVERIFY(dir.mkpath(QStringLiteral("sandaran")));
    const QString elsewhere = dir.filePath(QStringLiteral("sandaran"));
    // Builds a name such as `.isnin.db.Ab12Cd` followed by the suffix: hidden, with the target's
    // name and a random-looking part.
    const auto temporary = [](const QString& folder, const QString& name) {
        return folder + QStringLiteral("/.") + name + QStringLiteral(".Ab12Cd") +
               DatabaseBackup::temporarySuffix();
    };
    const QString stoppedElsewhere = temporary(elsewhere, QStringLiteral("isnin.db"));
    const QString stoppedBeside = temporary(m_db->tempPath(), QStringLiteral("selasa.db"));
    const QString running = temporary(elsewhere, QStringLiteral("rabu.db"));
    const QString notNoted = temporary(elsewhere, QStringLiteral("khamis.db"));
    for (const QString& path : {stoppedElsewhere, stoppedBeside, running, notNoted}) {
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("SQLite format 3");
    }
    QFile note(DatabaseBackup::pendingNoteFor(database));
    QVERIFY(note.open(QIODevice::WriteOnly));
    // One path to a line, with a newline after the last. The fourth temporary is left out on
    // purpose.
    note.write((QStringList{stoppedElsewhere, stoppedBeside, running}.join('\n') + '\n').toUtf8());
    note.close();
    QFile held(running);
    QVERIFY(held.open(QIODevice::ReadOnly));
    // flock() locks belong to the opened file, so a second opening conflicts even within one
    // process, and the test can play the running backup itself. LOCK_NB makes a conflict fail at
    // once instead of waiting.
    QCOMPARE(::flock(held.handle(), LOCK_EX | LOCK_NB), 0);

    // The next start.
    DatabaseBackup::removeStaleBackups(database);
    QVERIFY(!QFile::exists(stoppedElsewhere));
    QVERIFY(!QFile::exists(stoppedBeside));
    QVERIFY(QFile::exists(running));
    QVERIFY(note.open(QIODevice::ReadOnly));
    // The note is rewritten rather than deleted: the entries dealt with are gone, and the locked
    // one stays for a later start.
    QCOMPARE(note.readAll(), (running + '\n').toUtf8());
    note.close();

    // The next backup into that folder removes what is no longer written there, noted or
    // not, and its own temporary is gone once it is done; the note with it.
    held.close();
    // Closing `held` gave up the lock, so the third temporary now counts as abandoned. The fourth
    // is in no note and can be found only by looking through the target's folder.
    QCOMPARE(DatabaseBackup::backup(m_first->data, elsewhere + QStringLiteral("/jumaat.db")),
             QString());
    QCOMPARE(temporariesIn(elsewhere), QStringList());
    QCOMPARE(DatabaseBackup::checkDatabaseFile(elsewhere + QStringLiteral("/jumaat.db"), true),
             QString());
    // With no temporary left to name, the note itself has to be gone after this call.
    DatabaseBackup::removeStaleBackups(database);
    QVERIFY(!note.exists());
}

// No window is needed: messages, dialogs and progress are played by test objects, so a core
// application is enough.
QTEST_GUILESS_MAIN(TestMaintenance)
#include "tst_maintenance.moc"
