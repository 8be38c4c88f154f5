// markora-cli as a school's administrator runs it: separate processes, passwords on stdin.
#include "core/SqlStatement.h"
#include "support/TestDatabase.h"

#include <QProcess>
#include <QtTest>

using namespace markora;
using markora::test::TestDatabase;

namespace {
// The result of one process after it ended, with both output streams decoded as UTF-8.
struct Run
{
    // -1 lies outside the codes 0, 1 and 2 the tests compare with, so a crashed process can't pass
    // for a refusal.
    int status = -1;
    QString out;
    QString err;
};

// Runs one command from start to end and collects its output. The program is looked up under
// MARKORA_BUILD_DIR, so that variable must be set before the tests run.
Run cli(const QStringList& args, const QByteArray& input = {})
{
    QProcess p;
    p.setProgram(qEnvironmentVariable("MARKORA_BUILD_DIR") + QStringLiteral("/markora-cli"));
    p.setArguments(args);
    p.start();
    p.waitForStarted();
    p.write(input);
    // The child sees end of input once the written bytes are through. With an empty input it meets
    // that end at once instead of waiting for a password.
    p.closeWriteChannel();
    if (!p.waitForFinished(120000))
        p.kill();
    // An exit code means something only after a normal exit, hence the check before it is used.
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1, QString::fromUtf8(p.readAllStandardOutput()),
            QString::fromUtf8(p.readAllStandardError())};
}
} // namespace

class TestCli : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void init();
    void initInstallsOnceAndNeverShowsThePassword();
    void usageErrors_data();
    void usageErrors();
    void loginRefusals_data();
    void loginRefusals();
    void demoNeedsAdministrator();
    void unreadableConfig();

private:
    std::unique_ptr<TestDatabase> m_db;
    QString m_config;
    Run install();
};

// QtTest calls this before every test function and before every data row, so each row works on its
// own freshly reset database. A failed check here skips the test that would follow.
void TestCli::init()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY2(m_db->reset(), qPrintable(m_db->error()));
    m_config = m_db->writeConfigIni();
    QVERIFY(!m_config.isEmpty());
}

// Returns the run unchecked, because one caller expects the second installation to fail.
Run TestCli::install()
{
    return cli({"--config", m_config, "init", "--admin-login", "rosnah", "--admin-name", "PUAN ROSNAH"}, "Sulit99\n");
}

void TestCli::initInstallsOnceAndNeverShowsThePassword()
{
    const Run first = install();
    QVERIFY2(first.status == 0, qPrintable(first.err));
    QVERIFY(first.out.contains(QStringLiteral("Pemasangan berjaya.\nAkaun Administrator rosnah telah dibina.")));
    QVERIFY(!first.out.contains(QStringLiteral("Sulit99")) && !first.err.contains(QStringLiteral("Sulit99")));

    Tdata data;
    data.configure(m_db->config());
    // open() gives a value that tests false on success, so the negation here means "opened".
    QVERIFY(!data.open());
    const SqlResult r = SqlStatement::select(data, QStringLiteral("select katalaluan, level, nama from pengguna$"));
    QCOMPARE(r.rows.rowCount(), 1);
    // Searching for the password, rather than comparing, also catches it inside a longer stored
    // text.
    QVERIFY(!r.rows.text(0, QStringLiteral("katalaluan")).contains(QStringLiteral("Sulit99")));
    QCOMPARE(r.rows.value(0, QStringLiteral("level")).toInt(), 5);
    data.close();

    const Run second = install();
    QCOMPARE(second.status, 1);
    QVERIFY2(second.err.contains(QStringLiteral("Database ini telah dipasang")), qPrintable(second.err));
}

void TestCli::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("no command") << QStringList{};
    QTest::newRow("unknown command") << QStringList{"hapus-semua"};
    // "demo" is a known command, so the row turns on the option in front of it.
    QTest::newRow("unknown option") << QStringList{"--server", "x", "demo"};
    QTest::newRow("--login without value") << QStringList{"--login"};
    QTest::newRow("init without name") << QStringList{"init", "--admin-login", "rosnah"};
    QTest::newRow("demo without login") << QStringList{"demo"};
}

// Wrong command lines end with 2, apart from the 1 of a command that was understood but refused.
void TestCli::usageErrors()
{
    QFETCH(QStringList, args);
    const Run r = cli(QStringList{"--config", m_config} + args);
    QCOMPARE(r.status, 2);
    QVERIFY(!r.err.isEmpty());
}

void TestCli::loginRefusals_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<QString>("message");
    QTest::newRow("wrong password") << "rosnah" << QByteArray("salah99\n") << "Kata laluan salah.\n";
    // The password is the one install() set, so the refusal comes from the login name alone.
    QTest::newRow("wrong case") << "PENTADBIR" << QByteArray("Sulit99\n") << "Nama login salah.\n";
    QTest::newRow("no password") << "rosnah" << QByteArray() << "Kata laluan tidak dibaca.";
}

void TestCli::loginRefusals()
{
    QFETCH(QString, login);
    QFETCH(QByteArray, password);
    QFETCH(QString, message);
    QCOMPARE(install().status, 0);
    const Run r = cli({"--config", m_config, "--login", login, "demo"}, password);
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    // A refused command must leave standard output empty; the reason goes to standard error only.
    QVERIFY(r.out.isEmpty());
}

void TestCli::demoNeedsAdministrator()
{
    QCOMPARE(install().status, 0);
    const Run demo = cli({"--config", m_config, "--login", "rosnah", "--yes", "demo"}, "Sulit99\n");
    QVERIFY2(demo.status == 0, qPrintable(demo.err));
    QVERIFY(demo.out.contains(QStringLiteral("Data contoh telah dimasukkan: 18 kelas")));

    // A printed account of level 4 logs in but is refused the administrator's command.
    const QRegularExpression line(QStringLiteral("^\\s+(\\S+)\\s+SU Peperiksaan\\s+kata laluan: (\\S+)$"), QRegularExpression::MultilineOption);
    // Multiline mode lets ^ and $ match at single lines of the printed account list. Group 1 is
    // the login and group 2 its password, which then serve for a real login.
    const auto m = line.match(demo.out);
    QVERIFY2(m.hasMatch(), qPrintable(demo.out));
    const Run refused = cli({"--config", m_config, "--login", m.captured(1), "demo"}, m.captured(2).toUtf8() + "\n");
    QCOMPARE(refused.status, 1);
    QVERIFY2(refused.err.contains(QStringLiteral("Anda tidak mempunyai hak untuk\nproses berkenaan. Sila hubungi\nadmin untuk bantuan.")),
             qPrintable(refused.err));
}

void TestCli::unreadableConfig()
{
    // A folder with an .ini name exists but can't be read as a file, which is a different case
    // from the path below it that was never created.
    const QString folder = QDir(m_db->tempPath()).filePath(QStringLiteral("bukanfail.ini"));
    QVERIFY(QDir().mkdir(folder));
    const Run r = cli({"--config", folder, "init", "--admin-login", "rosnah", "--admin-name", "X"}, "Sulit99\n");
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains(QStringLiteral("tidak dapat dibaca")), qPrintable(r.err));
    const Run missing = cli({"--config", folder + QStringLiteral("/tiada.ini"), "init", "--admin-login", "rosnah", "--admin-name", "X"});
    QCOMPARE(missing.status, 1);
}

// No widgets are used here, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
