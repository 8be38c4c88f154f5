// markora-cli's maintenance commands as the administrator runs them: compact (refused while
// another client is logged in), check-integrity with and without --yes, set-logo beside the
// program, backup and restore of the embedded database; and the level they need.
#include "core/DatabaseClaim.h"
#include "core/LoginContext.h"
#include "core/SqlStatement.h"
#include "core/Tdata.h"
#include "data/AccountStore.h"
#include "data/PasswordHash.h"
#include "data/Schema.h"
#include "login/LoginService.h"
#include "maintenance/DatabaseBackup.h"
#include "support/CliProcess.h"
#include "support/TestDatabase.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QtTest>

using namespace markora;
using markora::test::runCli;
using markora::test::TestDatabase;
using Run = markora::test::CliRun;

namespace {

// Shared by both accounts that init() creates and by what cli() and setLogo() type into the tool,
// so the logins keep matching when it is changed here.
const QString kPassword = QStringLiteral("Sulit99");

// The -1 stands for a query that gave no number, so a failed select cannot pass for a count of 0
// or more.
qint64 number(Tdata& data, const QString& sql)
{
    return SqlStatement::number(data, sql).value_or(-1);
}

// A failing statement prints its SQL and the engine's error first, since the QVERIFY around the
// call would show nothing but the expression.
bool exec(Tdata& data, const QString& sql, const QVariantList& values = {})
{
    const SqlResult r = SqlStatement::exec(data, sql, values);
    if (!r)
        qWarning("%s: %s", qPrintable(sql), qPrintable(r.error));
    return r.ok;
}

// Gives the same bytes on each call: setLogo() writes one result to disk and compares the stored
// logo with a second one.
QByteArray bitmap()
{
    QImage image(64, 48, QImage::Format_RGB32);
    image.fill(qRgb(10, 120, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

} // namespace

// Each test runs the real command-line tool as a separate process against a throwaway database,
// then checks three things: the exit status, the exact texts on standard output and standard
// error, and the effect on the tables or files. Qt Test calls init() and cleanup() around every
// test function and every data row, so no row sees what another left. The test's own connection,
// m_db->data(), prepares rows beforehand and reads the outcome after the process has ended.
class TestMaintenanceCli : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void cleanup();
    void compact();
    void checkIntegrity_data();
    void checkIntegrity();
    void setLogo_data();
    void setLogo();
    void backupAndRestore();
    void stoppedBackupRemovedAtStart();
    void refusedBelowAdministrator_data();
    void refusedBelowAdministrator();

private:
    // Most commands run as the administrator rosnah. An empty login drops the --login option,
    // which is how the restore calls are made.
    Run cli(const QStringList& args, const QString& login = QStringLiteral("rosnah"));

    std::unique_ptr<TestDatabase> m_db;
    // Path of the ini file that points the tool at this test's database; it is handed over with
    // --config.
    QString m_config;
};

// Installs a database with rosnah as its first account and adds penyelia, who serves as the second
// client and as the user below the required level.
void TestMaintenanceCli::init()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY2(m_db->createInstalled(QStringLiteral("rosnah"), kPassword), qPrintable(m_db->error()));
    m_config = m_db->writeConfigIni();
    // Declared apart from the check so that the failure message can read the error from the same
    // result that the condition assigns.
    Result<void> inserted;
    QVERIFY2((inserted = AccountStore::insert(
                  m_db->data(), {QStringLiteral("penyelia"), PasswordHash::hash(kPassword),
                                 QStringLiteral("PENYELIA"), 4, QString(), QStringLiteral("5")}))
                 .ok(),
             qPrintable(inserted.error().detail));
}

void TestMaintenanceCli::cleanup()
{
    m_db.reset();
}

// Puts the options before the command, for example --config, the ini path, --login, rosnah,
// compact. The password and a line end go to standard input as if typed, also when no login is
// given.
Run TestMaintenanceCli::cli(const QStringList& args, const QString& login)
{
    QStringList all{"--config", m_config};
    if (!login.isEmpty())
        all << "--login" << login;
    return runCli(all + args, kPassword.toUtf8() + '\n');
}

// Runs the same command twice, with the second client's connection as the one thing that changes
// between a refusal and a success.
void TestMaintenanceCli::compact()
{
    // Another workstation logged in.
    Tdata other;
    // A second Tdata on the same configuration acts as the other workstation, separate from the
    // test's own connection.
    other.configure(m_db->config());
    LoginContext context;
    QVERIFY(LoginService::login(other, context, QStringLiteral("penyelia"), kPassword).ok());
    Run r = cli({"compact"});
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains(QStringLiteral("Gagal membuka database secara exclusive.\n")),
             qPrintable(r.err));
    QCOMPARE(r.out, QString());

    // Closing this connection is what lets the second run get the database to itself; leave it
    // open and the refusal above would repeat.
    other.close();
    r = cli({"compact"});
    QCOMPARE(r.status, 0);
    // Every table of the installation: the fixed tables only.
    QCOMPARE(r.out, QStringLiteral("Selesai compact database. Bil fail=%1\n")
                        .arg(Schema::fixedTables().size()));
}

void TestMaintenanceCli::checkIntegrity_data()
{
    QTest::addColumn<bool>("yes");
    QTest::newRow("--yes") << true;
    QTest::newRow("without --yes") << false;
}

// One class, 2A, exists and four pupils are added: one in 2A and three in 2B. The three without a
// matching class are the ones reported, so 4 - 3 = 1 pupil remains with --yes and all 4 without
// it.
void TestMaintenanceCli::checkIntegrity()
{
    QFETCH(bool, yes);
    Tdata& data = m_db->data();
    QVERIFY(exec(data, QStringLiteral("insert into kelas$ (Kod, Nama) values ('2A', '2 AMAN')")));
    for (const char* kelas : {"2A", "2B", "2B", "2B"})
        QVERIFY(exec(data, QStringLiteral("insert into murid$ (NamaMurid, Kelas) values (?, ?)"),
                     {QStringLiteral("MURID"), QString::fromLatin1(kelas)}));
    const QString question = QStringLiteral(
        "Terdapat 3 murid \nyang mempunyai kelas yang tidak konsisten\ndengan kod kelas di "
        "sekolah anda. Adakah anda\ningin hapuskan rekod ini?");
    // The question is expected on standard error in both cases; --yes answers it but does not hide
    // it. Standard output carries just the result.
    Run r = cli(yes ? QStringList{"--yes", "check-integrity"} : QStringList{"check-integrity"});
    QCOMPARE(r.status, yes ? 0 : 1);
    QVERIFY2(r.err.contains(question), qPrintable(r.err));
    QCOMPARE(r.out, yes ? QStringLiteral("3 rekod dihapuskan.\n") : QString());
    QCOMPARE(number(data, QStringLiteral("select count(*) from murid$")), yes ? 1 : 4);

    // Asked again without --yes: after the deletion there is nothing left to ask about, while the
    // untouched rows bring back the same question and status 1.
    r = cli({"check-integrity"});
    if (yes) {
        QCOMPARE(r.status, 0);
        QCOMPARE(r.out, QStringLiteral("Semakan integriti OK.\n"));
    } else {
        QCOMPARE(r.status, 1);
        QVERIFY(r.err.contains(question));
    }
}

void TestMaintenanceCli::setLogo_data()
{
    QTest::addColumn<bool>("bitmapGiven");
    QTest::newRow("a bitmap") << true;
    QTest::newRow("not a bitmap") << false;
}

// Starts the tool itself instead of using cli(), because the copy in the temporary folder has to
// be the program that runs. That folder and any logo in it vanish when the function ends.
void TestMaintenanceCli::setLogo()
{
    QFETCH(bool, bitmapGiven);
    // The logo goes beside the program: a copy of the tool in a folder of its own.
    QTemporaryDir program;
    const QString tool = program.filePath(QStringLiteral("markora-cli"));
    // MARKORA_BUILD_DIR must name the folder holding the built tool. QFile::copy carries the
    // permissions over, so the copy can be executed.
    QVERIFY(QFile::copy(qEnvironmentVariable("MARKORA_BUILD_DIR") + QStringLiteral("/markora-cli"),
                        tool));
    const QString source = m_db->tempPath() + QStringLiteral("/sekolah.bmp");
    QFile f(source);
    QVERIFY(f.open(QIODevice::WriteOnly));
    // Both cases use the name sekolah.bmp, so it is the content that decides between them, not the
    // extension.
    f.write(bitmapGiven ? bitmap() : QByteArray("bukan gambar"));
    f.close();

    QProcess p;
    p.start(tool, {"--config", m_config, "--login", "rosnah", "set-logo", source});
    QVERIFY(p.waitForStarted());
    p.write(kPassword.toUtf8() + '\n');
    // Ends the tool's input after the password, so a further read meets the end of input instead
    // of waiting.
    p.closeWriteChannel();
    QVERIFY(p.waitForFinished(60000));
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    const QString err = QString::fromUtf8(p.readAllStandardError());
    QCOMPARE(p.exitCode(), bitmapGiven ? 0 : 1);
    if (bitmapGiven) {
        QCOMPARE(out, QStringLiteral("Berjaya memasukkan logo sekolah.\n"));
        QFile logo(program.filePath(QStringLiteral("logo.bmp")));
        QVERIFY(logo.open(QIODevice::ReadOnly));
        // Byte for byte: the logo is stored as given, not encoded anew.
        QCOMPARE(logo.readAll(), bitmap());
    } else {
        QVERIFY2(err.contains(QStringLiteral("Gagal memasukkan logo sekolah.\n")), qPrintable(err));
        QVERIFY(!QFile::exists(program.filePath(QStringLiteral("logo.bmp"))));
    }
}

// On PostgreSQL both commands are expected to fail and name the server's own tools. On the
// embedded database the backup is taken first, a pupil is added after it, and the restore must
// make that pupil disappear.
void TestMaintenanceCli::backupAndRestore()
{
    const QString backup = m_db->tempPath() + QStringLiteral("/sandaran.db");
    Run r = cli({"backup", backup});
    if (TestDatabase::isPostgres()) {
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(QStringLiteral("pg_dump -Fc -f datarendah.dump datarendah")),
                 qPrintable(r.err));
        QVERIFY(!QFile::exists(backup));
        r = cli({"restore", backup}, {});
        QCOMPARE(r.status, 1);
        QVERIFY(r.err.contains(QStringLiteral("pg_restore")));
        return;
    }
    QCOMPARE(r.status, 0);
    QCOMPARE(r.out, QStringLiteral("Sandaran database disimpan dalam %1.\n").arg(backup));
    Tdata& data = m_db->data();
    // The marker row: a count of 1 means the current database, 0 means the restored one.
    QVERIFY(exec(data, QStringLiteral("insert into murid$ (NamaMurid) values ('SELEPAS')")));

    // Refused while a client is logged in.
    {
        // Lives in a block of its own so that the client is gone before the restore that has to
        // succeed.
        Tdata client;
        client.configure(m_db->config());
        LoginContext context;
        QVERIFY(LoginService::login(client, context, QStringLiteral("penyelia"), kPassword).ok());
        r = cli({"restore", backup}, {});
        QCOMPARE(r.status, 1);
        QVERIFY2(r.err.contains(QStringLiteral(
                     "Database sedang digunakan. Sila logout semua pengguna dahulu.")),
                 qPrintable(r.err));
        // The refused restore has left the current data in place, marker included.
        QCOMPARE(number(data, QStringLiteral("select count(*) from murid$")), 1);
    }
    // Closed so that the open() below reaches the restored file and not the old one, which is now
    // kept under the .bak name.
    data.close();
    r = cli({"restore", backup}, {});
    QCOMPARE(r.status, 0);
    const QString file = m_db->config().file;
    QCOMPARE(r.out, QStringLiteral("Database dipulihkan daripada %1.\nDatabase yang lama disimpan "
                                   "sebagai %2.\n")
                        .arg(backup, file + QStringLiteral(".bak")));
    QVERIFY(!data.open());
    QCOMPARE(number(data, QStringLiteral("select count(*) from murid$")), 0);
}

// No process is really killed: the leftover file and the note are written by hand as an
// interrupted backup would leave them.
void TestMaintenanceCli::stoppedBackupRemovedAtStart()
{
    if (TestDatabase::isPostgres())
        QSKIP("the server's database is backed up by the server's tools");
    // A backup stopped midway (the tool killed) left its temporary beside its target, named
    // in the note beside the database; the next run of the tool removes it, whatever it does.
    QTemporaryDir target;
    // The suffix comes from DatabaseBackup itself, so the name stays in step with what the
    // clean-up looks for.
    const QString left =
        target.filePath(QStringLiteral(".sandaran.db.x1Y2z3") + DatabaseBackup::temporarySuffix());
    QFile f(left);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(QByteArray(4096, 'x'));
    f.close();
    QFile note(DatabaseBackup::pendingNoteFor(m_db->config().file));
    QVERIFY(note.open(QIODevice::WriteOnly));
    // The note holds the full path of the leftover followed by a line end.
    note.write((left + '\n').toUtf8());
    note.close();
    // A command that has nothing to do with backups, which shows that the removal belongs to the
    // tool's start.
    const Run r = cli({"whoami"});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QVERIFY(!QFile::exists(left));
    QVERIFY(!note.exists());
}

// No row for restore: the other tests run it without a login, so there is no account level to
// refuse.
void TestMaintenanceCli::refusedBelowAdministrator_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("compact") << QStringList{"compact"};
    QTest::newRow("check-integrity") << QStringList{"--yes", "check-integrity"};
    QTest::newRow("set-logo") << QStringList{"set-logo", "x.bmp"};
    QTest::newRow("backup") << QStringList{"backup", "x.db"};
}

// The pupil in class 9Z has no class row added here, so check-integrity with --yes would have
// something to delete. The count staying at 1 shows that the refusal comes before any work.
void TestMaintenanceCli::refusedBelowAdministrator()
{
    QFETCH(QStringList, args);
    QVERIFY(exec(m_db->data(), QStringLiteral("insert into murid$ (NamaMurid, Kelas) values "
                                              "('TIADA', '9Z')")));
    const Run r = cli(args, QStringLiteral("penyelia"));
    QCOMPARE(r.status, 1);
    QCOMPARE(r.out, QString());
    QVERIFY2(r.err.contains(QStringLiteral("Anda tidak mempunyai hak untuk\nproses berkenaan. Sila "
                                           "hubungi\nadmin untuk bantuan.")),
             qPrintable(r.err));
    QCOMPARE(number(m_db->data(), QStringLiteral("select count(*) from murid$")), 1);
    QVERIFY(!QFile::exists(QStringLiteral("x.db")));
}

// A QCoreApplication is enough, so no display is needed; filling and saving a QImage works without
// a GUI application.
QTEST_GUILESS_MAIN(TestMaintenanceCli)
#include "tst_maintenancecli.moc"
