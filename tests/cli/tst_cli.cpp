// markora-cli as a school's administrator runs it: separate processes, passwords on stdin.
#include "core/SqlStatement.h"
#include "core/Tdata.h"
#include "data/AccountStore.h"
#include "data/PasswordHash.h"
#include "support/CliProcess.h"
#include "support/TestDatabase.h"

#include <QProcess>
#include <QtTest>

using namespace markora;
using markora::test::demoAccount;
using markora::test::runCli;
using markora::test::TestDatabase;
using Run = markora::test::CliRun;

// Runs markora-cli against a freshly reset database and checks its exit status, its two outputs
// and what the database holds afterwards. init prepares the database and its config file; install
// then creates the Administrator rosnah, and asAdmin runs commands under that account, so install
// has to come first. installDemo adds a small sample school. columnsOf, registry and
// schoolSnapshot read over a connection of the test process, so they show what was stored and not
// what was printed. The tests expect status 0 for success, 1 for a refusal or failure and 2 for
// wrong usage.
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
    void unreadableConfig_data();
    void unreadableConfig();
    void missingConfigStops();
    void demoCreatesTests();
    void demoFailureKeepsNothing_data();
    void demoFailureKeepsNothing();
    void demoRace();
    void demoSeedGivesTheSameSchool();
    void demoUsageErrors_data();
    void demoUsageErrors();
    void testFileCommands();
    void testFileUsageErrors_data();
    void testFileUsageErrors();
    void testFileCommandsNeedLevelFour();

private:
    std::unique_ptr<TestDatabase> m_db;
    // Path of the ini file that m_db wrote for its own database; the two are replaced together in
    // init and belong together.
    QString m_config;
    Run install();
    Run asAdmin(const QStringList& args);
    Run installDemo();
    QStringList columnsOf(const QString& test);
    QStringList registry();
    QStringList schoolSnapshot();
};

// Qt Test calls this before each test and again before each data row, so no row sees the accounts
// or test files of the one before. A test that needs an account therefore has to call install
// itself.
void TestCli::init()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY2(m_db->reset(), qPrintable(m_db->error()));
    m_config = m_db->writeConfigIni();
    QVERIFY(!m_config.isEmpty());
}

// The password goes in on standard input as one line, never as an argument. Sulit99 has 7
// characters and so satisfies the rule of 5 to 8; asAdmin depends on this same login and password.
Run TestCli::install()
{
    return runCli(
        {"--config", m_config, "init", "--admin-login", "rosnah", "--admin-name", "PUAN ROSNAH"},
        "Sulit99\n");
}

void TestCli::initInstallsOnceAndNeverShowsThePassword()
{
    const Run first = install();
    QVERIFY2(first.status == 0, qPrintable(first.err));
    // The same text as in the window version of the set-up, but with \n where that one has \r.
    QVERIFY(first.out.contains(
        QStringLiteral("Pemasangan berjaya.\nAkaun Administrator rosnah telah dibina.")));
    QVERIFY(!first.out.contains(QStringLiteral("Sulit99")) &&
            !first.err.contains(QStringLiteral("Sulit99")));

    Tdata data;
    data.configure(m_db->config());
    // open() gives something that tests true when it has failed, so the negation means success.
    // SqlResult works the other way round and tests true on success.
    QVERIFY(!data.open());
    const SqlResult r =
        SqlStatement::select(data, QStringLiteral("select katalaluan, level, nama from pengguna$"));
    QCOMPARE(r.rows.rowCount(), 1);
    // contains() is used instead of a comparison so that a stored value with the plain password
    // somewhere inside it fails too.
    QVERIFY(!r.rows.text(0, QStringLiteral("katalaluan")).contains(QStringLiteral("Sulit99")));
    // Level 5 is the Administrator, the account that may run demo; level 4 is refused it in
    // demoNeedsAdministrator.
    QCOMPARE(r.rows.value(0, QStringLiteral("level")).toInt(), 5);
    data.close();

    // A database that already has its Administrator refuses a second init, even with the very same
    // values, and the status is 1 because the arguments themselves are correct.
    const Run second = install();
    QCOMPARE(second.status, 1);
    QVERIFY2(second.err.contains(QStringLiteral("Database ini telah dipasang")),
             qPrintable(second.err));
}

void TestCli::usageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("no command") << QStringList{};
    QTest::newRow("unknown command") << QStringList{"hapus-semua"};
    QTest::newRow("unknown option") << QStringList{"--server", "x", "demo"};
    QTest::newRow("--login without value") << QStringList{"--login"};
    QTest::newRow("init without name") << QStringList{"init", "--admin-login", "rosnah"};
    QTest::newRow("demo without login") << QStringList{"demo"};
    // A second value would be dropped without a word.
    QTest::newRow("--login twice")
        << QStringList{"--login", "rosnah", "--login", "admin", "whoami"};
    // usageErrors already puts a --config in front of each row, so the one given here is the
    // second.
    QTest::newRow("--config twice")
        << QStringList{"--config", "lain.ini", "--login", "rosnah", "whoami"};
    // All required options are present, so the repeated --admin-login is the only thing wrong with
    // this row.
    QTest::newRow("init option twice") << QStringList{
        "init", "--admin-login", "rosnah", "--admin-login", "aminah", "--admin-name", "PUAN"};
}

void TestCli::usageErrors()
{
    QFETCH(QStringList, args);
    // No account has been installed and no password is given, so status 2 shows that the arguments
    // are judged before any login is tried; a refused login would end with 1.
    const Run r = runCli(QStringList{"--config", m_config} + args);
    QCOMPARE(r.status, 2);
    QVERIFY(!r.err.isEmpty());
}

void TestCli::loginRefusals_data()
{
    QTest::addColumn<QString>("login");
    QTest::addColumn<QByteArray>("password");
    QTest::addColumn<QString>("message");
    QTest::newRow("wrong password")
        << "rosnah" << QByteArray("salah99\n") << "Kata laluan salah.\n";
    QTest::newRow("wrong case") << "PENTADBIR" << QByteArray("Sulit99\n") << "Nama login salah.\n";
    // With nothing on standard input there is no line to read, and the message has to say so
    // instead of calling the password wrong.
    QTest::newRow("no password") << "rosnah" << QByteArray() << "Kata laluan tidak dibaca.";
    // Cut to 8 characters this name would be penyelia, an account that exists with exactly this
    // password. The row fails if a name is shortened before it is looked up.
    QTest::newRow("an account's name and more")
        << "penyeliaXYZ" << QByteArray("Selia88\n")
        << "Nama login salah.\nNama login dan kata laluan\nadalah case sensitif.\n";
}

void TestCli::loginRefusals()
{
    QFETCH(QString, login);
    QFETCH(QByteArray, password);
    QFETCH(QString, message);
    QCOMPARE(install().status, 0);
    {
        // An account whose name takes all 8 characters.
        Tdata data;
        data.configure(m_db->config());
        QVERIFY(!data.open());
        // Declared outside the check so that the failure text can take the error's detail from it.
        Result<void> inserted;
        QVERIFY2(
            (inserted = AccountStore::insert(
                 data, {QStringLiteral("penyelia"), PasswordHash::hash(QStringLiteral("Selia88")),
                        QStringLiteral("CIKGU LIM"), 5, QString(), QString()}))
                .ok(),
            qPrintable(inserted.error().detail));
    }
    // The command is one that the account could run, so the refusal can only come from the login.
    // Nothing may appear on standard output by then.
    const Run r = runCli({"--config", m_config, "--login", login, "demo"}, password);
    QCOMPARE(r.status, 1);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    QVERIFY(r.out.isEmpty());
}

void TestCli::demoNeedsAdministrator()
{
    QCOMPARE(install().status, 0);
    // The --yes option answers the command's questions, since there is no one at the keyboard.
    const Run demo =
        runCli({"--config", m_config, "--login", "rosnah", "--yes", "demo"}, "Sulit99\n");
    QVERIFY2(demo.status == 0, qPrintable(demo.err));
    QVERIFY(demo.out.contains(QStringLiteral("Data contoh telah dimasukkan: 18 kelas")));

    // A printed account of level 4 logs in but is refused the administrator's command.
    const QRegularExpression line(
        QStringLiteral("^\\s+(\\S+)\\s+Taraf SU Peperiksaan\\s+kata laluan: (\\S+)$"),
        QRegularExpression::MultilineOption);
    // Login and password are taken from the list of accounts that demo prints. With the multiline
    // option ^ and $ match at every line, so the pattern finds the one line for this level in the
    // whole output.
    const auto m = line.match(demo.out);
    QVERIFY2(m.hasMatch(), qPrintable(demo.out));
    // The login itself succeeds with the printed password; status 1 comes from the level check
    // that follows it.
    const Run refused = runCli({"--config", m_config, "--login", m.captured(1), "demo"},
                               m.captured(2).toUtf8() + "\n");
    QCOMPARE(refused.status, 1);
    QVERIFY2(refused.err.contains(QStringLiteral("Anda tidak mempunyai hak untuk\nproses "
                                                 "berkenaan. Sila hubungi\nadmin untuk bantuan.")),
             qPrintable(refused.err));
}

void TestCli::unreadableConfig_data()
{
    // What --config names, and the message. A file that cannot be taken is reported once and
    // the defaults apply, as in the program: server mode without a server name, so the command
    // goes on to fail at the connection.
    QTest::addColumn<QString>("kind");
    // The part of the message after the path. Here the line break is \n, while the window version
    // of the same message has \r.
    QTest::addColumn<QString>("message");
    QTest::newRow("a folder") << "folder"
                              << " tidak dapat dibaca.\nTetapan lalai digunakan.";
    QTest::newRow("an endless device") << "/dev/zero"
                                       << " tidak dapat dibaca.\nTetapan lalai digunakan.";
    QTest::newRow("over 1 MB") << "big"
                               << " terlalu besar (melebihi 1 MB).\nTetapan lalai digunakan.";
}

void TestCli::unreadableConfig()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    // For the device the kind is already the path; the other two kinds are replaced below by
    // something made in the test's folder.
    QString path = kind;
    if (kind == QLatin1String("folder")) {
        path = QDir(m_db->tempPath()).filePath(QStringLiteral("bukanfail.ini"));
        QVERIFY(QDir().mkdir(path));
    } else if (kind == QLatin1String("big")) {
        path = QDir(m_db->tempPath()).filePath(QStringLiteral("besar.ini"));
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // Were it taken, its database would be made in the test's folder, not beside the program.
        f.write("[Database]\nEngine=embedded\nFile=" +
                QFile::encodeName(QDir(m_db->tempPath()).filePath(QStringLiteral("besar.db"))) +
                "\n");
        // 1048576 bytes of padding, so together with the lines above the file is over the limit.
        // Its settings are valid, which leaves the size as the only reason to refuse it.
        f.write(QByteArray(1024 * 1024, ';'));
    }
    // With the defaults in force, init tries to reach a server that has no name. The status is
    // therefore 1, and the connection message follows the one about the file.
    const Run r = runCli({"--config", path, "init", "--admin-login", "rosnah", "--admin-name", "X"},
                         "Sulit99\n");
    QCOMPARE(r.status, 1);
    const QString reported = QStringLiteral("Fail konfigurasi ") + path + message;
    // Counted and not just searched for, because a second report of the same file would otherwise
    // go unnoticed.
    QCOMPARE(r.err.count(reported), 1);
    QVERIFY2(r.err.contains(QStringLiteral("Gagal menyambung ke server. Sila periksa konfigurasi\n "
                                           "network anda dan pastikan bahawa server sedang "
                                           "beroperasi.")),
             qPrintable(r.err));
}

// A config file named on the command line must exist. This differs from the windowed program,
// which passes over a missing file without a word and starts with the defaults.
void TestCli::missingConfigStops()
{
    const QString missing = QDir(m_db->tempPath()).filePath(QStringLiteral("tiada.ini"));
    const Run r =
        runCli({"--config", missing, "init", "--admin-login", "rosnah", "--admin-name", "X"});
    QCOMPARE(r.status, 1);
    // The whole error output is compared, so the command must stop at this message and not go on
    // to try a connection.
    QCOMPARE(r.err.trimmed(),
             QStringLiteral("Fail konfigurasi ") + missing + QStringLiteral(" tidak wujud."));
}

Run TestCli::asAdmin(const QStringList& args)
{
    // The caller's arguments come after the login, so a list may begin with a general option such
    // as --yes before the command's name.
    return runCli(QStringList{"--config", m_config, "--login", "rosnah"} + args, "Sulit99\n");
}

Run TestCli::installDemo()
{
    const Run installed = install();
    // A failed installation is handed back as it is, so the caller's check of the status reports
    // the real cause and not a failed login afterwards.
    if (installed.status != 0)
        return installed;
    return asAdmin({"--yes", "demo", "--pupils", "18"});
}

// Column names of a test table and the registry rows, read on a connection of the test's own.
QStringList TestCli::columnsOf(const QString& test)
{
    Tdata data;
    data.configure(m_db->config());
    // A failed connection gives an empty list, just as a table that is gone does. A test that
    // expects an empty list should also look at the registry, as testFileCommands does.
    if (data.open())
        return {};
    QStringList names = data.columnNames(test);
    // PostgreSQL folds unquoted names to lower case while SQLite keeps them as written, so the
    // names are brought to one form before they are compared.
    for (QString& n : names)
        n = n.toLower();
    return names;
}

QStringList TestCli::registry()
{
    Tdata data;
    data.configure(m_db->config());
    if (data.open())
        return {};
    // The order by gives the rows a fixed sequence, so tests can compare the whole list. Each row
    // becomes name, description and level joined by bars, for instance UPSR2026|UPSR SEBENAR
    // 2026|2.
    const SqlResult r = SqlStatement::select(
        data,
        QStringLiteral("select NamaUjian, Keterangan, Peringkat from ujian$ order by NamaUjian"));
    QStringList rows;
    for (int i = 0; i < r.rows.rowCount(); ++i)
        rows << r.rows.text(i, QStringLiteral("NamaUjian")) + QLatin1Char('|') +
                    r.rows.text(i, QStringLiteral("Keterangan")) + QLatin1Char('|') +
                    r.rows.text(i, QStringLiteral("Peringkat"));
    return rows;
}

void TestCli::demoCreatesTests()
{
    QCOMPARE(install().status, 0);
    // Having no test files is a normal answer, not an error: the status is 0 and the message goes
    // to standard output.
    const Run empty = asAdmin({"tests"});
    QCOMPARE(empty.status, 0);
    QCOMPARE(empty.out, QStringLiteral("Tiada fail ujian. Sila bina terlebih dahulu.\n"));

    const Run demo = asAdmin({"--yes", "demo", "--pupils", "18"});
    QVERIFY2(demo.status == 0, qPrintable(demo.err));
    QVERIFY2(
        demo.out.contains(QStringLiteral("Fail ujian contoh: PPT2026 (UPSR, 15 mata pelajaran), "
                                         "UPSR2026 (UPSR SEBENAR, 6 mata pelajaran).\n")),
        qPrintable(demo.out));
    QCOMPARE(registry(), (QStringList{"PPT2026|PEPERIKSAAN PERTENGAHAN TAHUN 2026|1",
                                      "UPSR2026|UPSR SEBENAR 2026|2"}));
    const QStringList school = columnsOf(QStringLiteral("PPT2026"));
    // A test table has 2 + 19 = 21 fixed columns and then a pair for each subject, its mark (m)
    // and its grade (g). Fifteen subjects give 21 + 30 = 51.
    QCOMPARE(school.size(), 2 + 19 + 2 * 15);
    // Counted from zero, column 21 is the first one after the fixed columns, where the first
    // subject's pair begins.
    QCOMPARE(school.mid(21, 2), (QStringList{"m01", "g01"}));
    QCOMPARE(school.last(), QStringLiteral("g15"));
    // Six subjects give 21 + 12 = 33 columns.
    QCOMPARE(columnsOf(QStringLiteral("UPSR2026")).size(), 2 + 19 + 2 * 6);

    const Run listed = asAdmin({"tests"});
    QCOMPARE(listed.status, 0);
    // Empty pieces are dropped because the output ends with a line break. What is left is one
    // heading and one line for each of the two tests.
    const QStringList lines = listed.out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    QCOMPARE(lines.size(), 3);
    // The processing time differs from run to run, so only its layout is matched; the name, level
    // and description around it are fixed.
    QVERIFY2(lines.at(1).contains(QRegularExpression(QStringLiteral(
                 "^PPT2026\\s+1 UPSR\\s+Diproses \\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d\\s+"
                 "PEPERIKSAAN PERTENGAHAN TAHUN 2026$"))),
             qPrintable(lines.at(1)));
    QVERIFY2(lines.at(2).contains(QRegularExpression(
                 QStringLiteral("^UPSR2026\\s+2 UPSR SEBENAR\\s+Diproses \\d\\d/\\d\\d/\\d{4} "
                                "\\d\\d:\\d\\d\\s+UPSR SEBENAR 2026$"))),
             qPrintable(lines.at(2)));
}

void TestCli::demoFailureKeepsNothing_data()
{
    QTest::addColumn<QString>("refusedTest"); // the registry row the engine refuses
    QTest::newRow("first test") << "PPT2026";
    // Here the refusal comes after PPT2026 has been made, so a complete test table and its
    // registry row have to be taken back as well.
    QTest::newRow("second test") << "UPSR2026";
}

// The school is written before its test files; a test that fails takes the school with it,
// no password is shown, and demo can run again.
void TestCli::demoFailureKeepsNothing()
{
    QFETCH(QString, refusedTest);
    QCOMPARE(install().status, 0);
    {
        Tdata data;
        data.configure(m_db->config());
        QVERIFY(!data.open());
        // The refusal is planted in the database, so the command runs unchanged and meets a real
        // engine error. PostgreSQL gets a check constraint on the name, SQLite a trigger that
        // aborts the insert.
        const SqlResult r = SqlStatement::exec(
            data, TestDatabase::isPostgres()
                      ? QStringLiteral("alter table ujian$ add constraint tolakujian check "
                                       "(NamaUjian <> '%1')")
                            .arg(refusedTest)
                      : QStringLiteral("create trigger tolakujian before insert on ujian$ when "
                                       "new.NamaUjian = '%1' begin select raise(abort, "
                                       "'tolakujian'); end")
                            .arg(refusedTest));
        QVERIFY2(r, qPrintable(r.error));
    }
    const Run failed = asAdmin({"--yes", "demo", "--pupils", "18"});
    QCOMPARE(failed.status, 1);
    // The first message says which step failed, the second that the whole school was withdrawn;
    // both belong to the error output.
    QVERIFY2(failed.err.contains(QStringLiteral("Gagal mengemaskini rekod dalaman ujian.\n")),
             qPrintable(failed.err));
    QVERIFY2(failed.err.contains(
                 QStringLiteral("Data contoh tidak dimasukkan; tiada perubahan dibuat.\n")),
             qPrintable(failed.err));
    // The passwords belong to accounts that no longer exist after the failure, so printing them,
    // even before the failure was known, would mislead the administrator.
    QVERIFY2(!failed.out.contains(QStringLiteral("kata laluan")), qPrintable(failed.out));
    QVERIFY2(!failed.out.contains(QStringLiteral("telah dimasukkan")), qPrintable(failed.out));
    {
        Tdata data;
        data.configure(m_db->config());
        QVERIFY(!data.open());
        // One row with five counts, in the order classes, pupils, subjects, accounts, tests.
        const SqlResult r = SqlStatement::select(
            data, QStringLiteral("select (select count(*) from kelas$), (select count(*) from "
                                 "murid$), (select count(*) from matapelajaran$), (select "
                                 "count(*) from pengguna$), (select count(*) from ujian$)"));
        QVERIFY2(r, qPrintable(r.error));
        QList<int> counts;
        for (const QVariant& v : r.rows.row(0))
            counts << v.toInt();
        QCOMPARE(counts, (QList<int>{0, 0, 0, 1, 0})); // the Administrator only
        // The empty registry is not enough: a table could remain without its row, so the tables
        // are looked for by name too.
        QVERIFY(!data.tableExists(QStringLiteral("PPT2026")));
        QVERIFY(!data.tableExists(QStringLiteral("UPSR2026")));
        // The obstacle has to go before demo is run again, or the second run would fail in the
        // same way.
        const SqlResult undo = SqlStatement::exec(
            data, TestDatabase::isPostgres()
                      ? QStringLiteral("alter table ujian$ drop constraint tolakujian")
                      : QStringLiteral("drop trigger tolakujian"));
        QVERIFY2(undo, qPrintable(undo.error));
    }
    // Succeeding now also shows that the failed run left nothing behind, because demo refuses a
    // database that already has classes, pupils or subjects.
    const Run again = asAdmin({"--yes", "demo", "--pupils", "18"});
    QVERIFY2(again.status == 0, qPrintable(again.err));
    QVERIFY(again.out.contains(QStringLiteral("kata laluan: ")));
    QCOMPARE(registry(), (QStringList{"PPT2026|PEPERIKSAAN PERTENGAHAN TAHUN 2026|1",
                                      "UPSR2026|UPSR SEBENAR 2026|2"}));
}

// The pupils (name, class, sex) and the school test's results, one line each.
QStringList TestCli::schoolSnapshot()
{
    Tdata data;
    data.configure(m_db->config());
    if (data.open())
        return {};
    QStringList lines;
    // Ordered by ID, as are the results below, so two snapshots can be compared line by line
    // whatever order the engine would choose by itself.
    const SqlResult pupils = SqlStatement::select(
        data, QStringLiteral("select ID, NamaMurid, Kelas, Jantina from murid$ order by ID"));
    for (int i = 0; i < pupils.rows.rowCount(); ++i)
        lines << pupils.rows.row(i).at(0).toString() + QLatin1Char('|') +
                     pupils.rows.text(i, QStringLiteral("NamaMurid")) + QLatin1Char('|') +
                     pupils.rows.text(i, QStringLiteral("Kelas")) + QLatin1Char('|') +
                     pupils.rows.text(i, QStringLiteral("Jantina"));
    const SqlResult marks = SqlStatement::select(
        data, QStringLiteral("select ID, M01, G01, M02 from PPT2026 order by ID"));
    for (int i = 0; i < marks.rows.rowCount(); ++i) {
        QStringList cells;
        for (const QVariant& v : marks.rows.row(i))
            cells << v.toString();
        lines << cells.join(QLatin1Char('|'));
    }
    // If either query failed the list is empty, so half a snapshot is never compared with a full
    // one.
    return pupils && marks ? lines : QStringList{};
}

void TestCli::demoSeedGivesTheSameSchool()
{
    QCOMPARE(install().status, 0);
    const Run first = asAdmin({"--yes", "demo", "--pupils", "18", "--seed", "7"});
    QVERIFY2(first.status == 0, qPrintable(first.err));
    const QStringList seven = schoolSnapshot();
    // One line for each of the 18 pupils and one for each of their results make 36. The check also
    // rules out an empty snapshot, which would compare equal to another empty one below.
    QCOMPARE(seven.size(), 2 * 18);

    // The reset removes the Administrator along with the school, so install has to run again
    // before asAdmin can log in. The path in m_config stays in use.
    QVERIFY2(m_db->reset(), qPrintable(m_db->error()));
    QCOMPARE(install().status, 0);
    const Run again = asAdmin({"--yes", "demo", "--pupils", "18", "--seed", "7"});
    QVERIFY2(again.status == 0, qPrintable(again.err));
    QCOMPARE(schoolSnapshot(), seven);

    QVERIFY2(m_db->reset(), qPrintable(m_db->error()));
    QCOMPARE(install().status, 0);
    const Run other = asAdmin({"--yes", "demo", "--pupils", "18", "--seed", "8"});
    QVERIFY2(other.status == 0, qPrintable(other.err));
    const QStringList eight = schoolSnapshot();
    // Equal sizes show that the seed changes what the school contains and not how many pupils it
    // has.
    QCOMPARE(eight.size(), seven.size());
    QVERIFY(eight != seven);
}

void TestCli::demoUsageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("message");
    QTest::newRow("seed zero") << QStringList{"--seed", "0"}
                               << "--seed memerlukan nombor bulat yang positif.";
    QTest::newRow("seed not a number")
        << QStringList{"--seed", "tujuh"} << "--seed memerlukan nombor bulat yang positif.";
    QTest::newRow("seed negative")
        << QStringList{"--seed", "-3"} << "--seed memerlukan nombor bulat yang positif.";
    QTest::newRow("seed without value") << QStringList{"--seed"} << "--seed memerlukan nilai.";
    // If an unknown option were passed over, demo would write a school with a seed the user did
    // not ask for.
    QTest::newRow("misspelt option")
        << QStringList{"--sed", "7"} << "Pilihan tidak dikenali: --sed";
    QTest::newRow("stray word") << QStringList{"sekolah"} << "Penggunaan: markora-cli";
}

// Refused before anything is written: the database stays without a school.
void TestCli::demoUsageErrors()
{
    QFETCH(QStringList, args);
    QFETCH(QString, message);
    QCOMPARE(install().status, 0);
    // The row's arguments come after the command's name, so they are read as options of demo
    // itself.
    const Run r = asAdmin(QStringList{"--yes", "demo"} + args);
    QCOMPARE(r.status, 2);
    QVERIFY2(r.err.contains(message), qPrintable(r.err));
    // The registry is read directly, and the command is asked as well below, so the stored state
    // and the answer to the user are both covered.
    QCOMPARE(registry(), QStringList{});
    const Run listed = asAdmin({"tests"});
    QCOMPARE(listed.out, QStringLiteral("Tiada fail ujian. Sila bina terlebih dahulu.\n"));
}

// Two workstations asking for the sample school at once: one school, and the other is told
// in Malay, without the engine's or driver's English.
void TestCli::demoRace()
{
    QCOMPARE(install().status, 0);
    // The processes are started here and not through runCli, which returns only when its command
    // has ended; these two have to run at the same time.
    auto start = [&](QProcess& p) {
        p.setProgram(qEnvironmentVariable("MARKORA_BUILD_DIR") + QStringLiteral("/markora-cli"));
        // Ten times the 18 pupils of the other tests makes each run longer, so the two are more
        // likely to overlap.
        p.setArguments(
            {"--config", m_config, "--login", "rosnah", "--yes", "demo", "--pupils", "180"});
        p.start();
        QVERIFY(p.waitForStarted());
        p.write("Sulit99\n");
        // Closing the channel ends the command's input, so it cannot wait for more after the
        // password line.
        p.closeWriteChannel();
    };
    QProcess first, second;
    // Both are started before either is waited for; waiting in between would turn the race into
    // two runs in a row.
    start(first);
    start(second);
    QVERIFY(first.waitForFinished(120000));
    QVERIFY(second.waitForFinished(120000));
    const QList<QProcess*> runs = {&first, &second};
    int succeeded = 0;
    for (QProcess* p : runs) {
        const QString out = QString::fromUtf8(p->readAllStandardOutput());
        const QString err = QString::fromUtf8(p->readAllStandardError());
        if (p->exitCode() == 0) {
            ++succeeded;
            QVERIFY2(out.contains(QStringLiteral("kata laluan: ")), qPrintable(out));
            continue;
        }
        QCOMPARE(p->exitCode(), 1);
        QVERIFY2(!out.contains(QStringLiteral("kata laluan")), qPrintable(out));
        // Which message the loser gives depends on timing. It may find the other's data when it
        // looks, or it may look too early, start writing and then meet records that the winner has
        // stored. Both are correct.
        QVERIFY2(err.contains(QStringLiteral(
                     "Database ini sudah mempunyai data (kelas, murid atau mata pelajaran).")) ||
                     err.contains(QStringLiteral(
                         "Data contoh tidak dimasukkan; tiada perubahan dibuat.\nRekod yang "
                         "sama sudah wujud dalam database")),
                 qPrintable(err));
        // Words that appear in raw messages of the engine or the driver; finding one would mean
        // that such a message had been passed on to the user.
        for (const char* english : {"ERROR", "duplicate", "Unable", "transaction", "QPSQL"})
            QVERIFY2(!err.contains(QLatin1String(english)), qPrintable(err));
    }
    // Exactly one: two successes would mean a doubled school, and none would mean that the two
    // runs had stopped each other.
    QCOMPARE(succeeded, 1);
    QCOMPARE(registry(), (QStringList{"PPT2026|PEPERIKSAAN PERTENGAHAN TAHUN 2026|1",
                                      "UPSR2026|UPSR SEBENAR 2026|2"}));
}

void TestCli::testFileCommands()
{
    const Run demo = installDemo();
    QVERIFY2(demo.status == 0, qPrintable(demo.err));
    // One command with everything expected of it, so that a long session can be written as a
    // table.
    struct Step
    {
        QStringList args;
        int status;
        QString out; // the whole standard output
        QString err; // a part of the error output
    };
    // The steps run in this order on one database and build on each other. UJIAN_1 is refused
    // because ujian_1 was created just before, as names are kept in capitals. The unanswered
    // add-subjects leaves 03 and 04 out, so the same request with --yes can still add them, and 02
    // can be removed because the first step put it in. A step that is inserted or moved may change
    // what the later ones meet.
    const QList<Step> steps = {
        {{"create-test", "ujian_1", "--level", "1", "--description", "UJIAN BULANAN", "--subjects",
          "01,02"},
         0,
         "Berjaya membina fail\n",
         ""},
        {{"create-test", "UJIAN_1", "--level", "2"},
         1,
         "",
         "Nama ujian telah wujud.\nSila pilih nama ujian baru.\n"},
        {{"create-test", "1UJIAN", "--level", "1"},
         1,
         "",
         "Nama fail ujian mesti bermula dengan alphabet.\n"},
        {{"create-test", "u;drop table murid$", "--level", "1"},
         1,
         "",
         "Nama fail ujian mesti bermula dengan alphabet.\n"},
        {{"create-test", "ABCDEFGHIJKLMNOP", "--level", "1"},
         1,
         "",
         "Nama fail ujian mesti bermula dengan alphabet.\n"},
        {{"create-test", "", "--level", "1"}, 1, "", "Nama ujian mesti diisi.\n"},
        {{"create-test", "BARU", "--level", "1", "--subjects", "01,99"},
         1,
         "",
         "Mata pelajaran 99 tiada dalam database.\n"},
        // Questions without --yes are answered Cancel.
        {{"add-subjects", "ujian_1", "03,04"},
         1,
         "",
         "dengan menambah 2 mata pelajaran ini? [tiada --yes: tidak]"},
        {{"--yes", "add-subjects", "ujian_1", "04,03"},
         0,
         "Berjaya mengubah struktur fail ujian.\n",
         "Anda pasti ingin mengubah struktur fail ujian\ndengan menambah 2 mata pelajaran ini? "
         "[--yes]"},
        {{"--yes", "add-subjects", "ujian_1", "01"},
         1,
         "",
         "Mata pelajaran 01 tidak boleh ditambah dalam fail ujian UJIAN_1.\n"},
        {{"--yes", "add-subjects", "ujian_1", ""},
         1,
         "",
         "Sila pilih mata pelajaran untuk \nditambah dalam UJIAN_1\n"},
        {{"--yes", "add-subjects", "UPSR2026", "07"},
         1,
         "",
         "Tidak dibenarkan mengubah\nstruktur fail peperiksaan sebenar\n"},
        {{"--yes", "remove-subjects", "UPSR2026", "01"},
         1,
         "",
         "Tidak dibenarkan mengubah\nstruktur fail peperiksaan sebenar\n"},
        {{"--yes", "add-subjects", "TIADA", "07"},
         1,
         "",
         "Fail ujian TIADA tiada dalam database.\n"},
        {{"remove-subjects", "ujian_1", "02"},
         1,
         "",
         "1 mata pelajaran akan dihapuskan daripada fail\nujian UJIAN_1. Adakah anda pasti? [tiada "
         "--yes: tidak]"},
        {{"--yes", "remove-subjects", "ujian_1", "02"},
         0,
         "Berjaya mengubah struktur fail ujian.\n",
         "Adakah anda pasti? [--yes]"},
        {{"--yes", "remove-subjects", "ujian_1", "09"},
         1,
         "",
         "Mata pelajaran 09 tiada dalam fail ujian UJIAN_1.\n"},
    };
    for (const Step& step : steps) {
        const Run r = asAdmin(step.args);
        // The command and its error output go into the failure text, because the row that failed
        // could not be told from the loop alone.
        const QString what = step.args.join(QLatin1Char(' ')) + QStringLiteral(": ") + r.err;
        QVERIFY2(r.status == step.status, qPrintable(what));
        // Standard output has to match completely, so a refused command must print nothing there;
        // of the error output only a part is looked for.
        QVERIFY2(r.out == step.out, qPrintable(what + QStringLiteral(" | out: ") + r.out));
        QVERIFY2(r.err.contains(step.err), qPrintable(what));
    }
    // Added in list order after the others, 02 removed, nothing else created.
    const QStringList columns = columnsOf(QStringLiteral("UJIAN_1"));
    // Starts after the 21 fixed columns. The table was made with 01 and 02, then 04,03 was added
    // and 02 removed, which leaves 01, 03 and 04.
    QCOMPARE(columns.mid(21), (QStringList{"m01", "g01", "m03", "g03", "m04", "g04"}));
    QCOMPARE(registry(), (QStringList{"PPT2026|PEPERIKSAAN PERTENGAHAN TAHUN 2026|1",
                                      "UJIAN_1|UJIAN BULANAN|1", "UPSR2026|UPSR SEBENAR 2026|2"}));

    // Without --yes the question is answered with no, which counts as a refusal: status 1, and the
    // three tests stay registered.
    const Run declined = asAdmin({"delete-test", "ujian_1"});
    QCOMPARE(declined.status, 1);
    QVERIFY2(declined.err.contains(
                 QStringLiteral("Anda ingin hapuskan ujian UJIAN_1? [tiada --yes: tidak]")),
             qPrintable(declined.err));
    QCOMPARE(registry().size(), 3);
    const Run deleted = asAdmin({"--yes", "delete-test", "ujian_1"});
    QCOMPARE(deleted.status, 0);
    QCOMPARE(deleted.out, QStringLiteral("Ujian UJIAN_1 telah dihapuskan daripada database.\n"));
    // The row and the table are checked separately, because deleting a test has to remove both.
    QCOMPARE(registry().size(), 2);
    QVERIFY(columnsOf(QStringLiteral("UJIAN_1")).isEmpty());
}

void TestCli::testFileUsageErrors_data()
{
    QTest::addColumn<QStringList>("args");
    QTest::newRow("create-test without name") << QStringList{"create-test", "--level", "1"};
    QTest::newRow("create-test without level") << QStringList{"create-test", "UJIAN1"};
    QTest::newRow("create-test level 3") << QStringList{"create-test", "UJIAN1", "--level", "3"};
    QTest::newRow("create-test unknown option")
        << QStringList{"create-test", "UJIAN1", "--level", "1", "--jenis", "x"};
    // Codes are written with two digits, so 1 is refused and not read as 01.
    QTest::newRow("create-test bad code")
        << QStringList{"create-test", "UJIAN1", "--level", "1", "--subjects", "1,02"};
    QTest::newRow("create-test code twice")
        << QStringList{"create-test", "UJIAN1", "--level", "1", "--subjects", "02,02"};
    // A description of 51 characters is refused as a whole, instead of being shortened without
    // telling the user.
    QTest::newRow("create-test description too long") << QStringList{
        "create-test", "UJIAN1", "--level", "1", "--description", QString(51, QLatin1Char('A'))};
    QTest::newRow("add-subjects without codes") << QStringList{"add-subjects", "UJIAN1"};
    // The quote has to be stopped while the arguments are read, before the code can become part of
    // a column name in a statement.
    QTest::newRow("add-subjects code with a quote") << QStringList{"add-subjects", "UJIAN1", "0'"};
    // Several codes go into one argument, separated by commas; a second argument is not taken as
    // another code.
    QTest::newRow("remove-subjects extra argument")
        << QStringList{"remove-subjects", "UJIAN1", "01", "02"};
    QTest::newRow("delete-test without name") << QStringList{"delete-test"};
    QTest::newRow("create-test --subjects twice") << QStringList{
        "create-test", "UJIAN1", "--level", "1", "--subjects", "01", "--subjects", "02"};
    QTest::newRow("create-test --level twice")
        << QStringList{"create-test", "UJIAN1", "--level", "1", "--level", "2"};
}

void TestCli::testFileUsageErrors()
{
    QFETCH(QStringList, args);
    // The account exists and asAdmin gives the right password, so the refusal can only be due to
    // the arguments. Compare testFileCommands, where a well-formed command with an unsuitable name
    // ends with status 1.
    QCOMPARE(install().status, 0);
    const Run r = asAdmin(args);
    QVERIFY2(r.status == 2, qPrintable(r.err));
    QVERIFY(r.err.contains(QStringLiteral("Cuba: markora-cli help")));
    // Checked for the create-test rows above all: a command refused for its arguments must not
    // have registered a test.
    QVERIFY(registry().isEmpty());
}

void TestCli::testFileCommandsNeedLevelFour()
{
    const Run demo = installDemo();
    QVERIFY2(demo.status == 0, qPrintable(demo.err));
    // Finds the login (first) and the password line (second) of the account with this level in
    // what demo printed.
    auto account = [&](const QString& level) { return demoAccount(demo.out, level); };
    const auto supervisor = account(QStringLiteral("Penyelia Darjah"));
    const auto examSecretary = account(QStringLiteral("SU Peperiksaan"));
    // Checked at once, because an empty login would make the commands below fail at the login and
    // not at the level.
    QVERIFY2(!supervisor.first.isEmpty() && !examSecretary.first.isEmpty(), qPrintable(demo.out));

    const QString refusal = QStringLiteral(
        "Anda tidak mempunyai hak untuk\nproses berkenaan. Sila hubungi\nadmin untuk bantuan.");
    // The commands that would otherwise ask carry --yes, so status 1 cannot come from a declined
    // question. The arguments are well formed, which leaves the account's level as the reason.
    const QList<QStringList> commands = {{"create-test", "UJIAN9", "--level", "1"},
                                         {"--yes", "add-subjects", "PPT2026", "01"},
                                         {"--yes", "remove-subjects", "PPT2026", "01"},
                                         {"--yes", "delete-test", "PPT2026"}};
    for (const QStringList& args : commands) {
        // The supervisor logs in with a valid password, so the refusal text has to be the one
        // about rights and not the one about a wrong login.
        const Run r = runCli(QStringList{"--config", m_config, "--login", supervisor.first} + args,
                             supervisor.second);
        QVERIFY2(r.status == 1 && r.err.contains(refusal),
                 qPrintable(args.join(' ') + ": " + r.err));
    }
    QCOMPARE(registry().size(), 2);
    // 51 is again 21 fixed columns and 15 pairs: the refused add and remove have not touched the
    // table.
    QCOMPARE(columnsOf(QStringLiteral("PPT2026")).size(), 51);

    // The exam secretary is the lowest level in this test that may create a test file. The codes
    // are given out of order on purpose, as 05,01, and the columns must come out as 01, 05.
    const Run created = runCli({"--config", m_config, "--login", examSecretary.first, "create-test",
                                "UJIAN9", "--level", "1", "--subjects", "05,01"},
                               examSecretary.second);
    QVERIFY2(created.status == 0, qPrintable(created.err));
    // The subject picker lists by Kod and hands the ticked codes back in that order.
    QCOMPARE(columnsOf(QStringLiteral("UJIAN9")).mid(21),
             (QStringList{"m01", "g01", "m05", "g05"}));
}

// Creates only a QCoreApplication, as nothing here opens a window; the event loop support is
// enough for QProcess.
QTEST_GUILESS_MAIN(TestCli)
#include "tst_cli.moc"
