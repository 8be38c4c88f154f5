// Every file a user names for markora-cli to write (a report, the results, a marks sheet,
// the import's log, a backup) is refused when it is one of the files of the database in use
// (the database, its journal, WAL and shared-memory files, the lock file, the copy a restore
// keeps), also when it is reached through a symbolic link or "..": nothing is written and
// the database is whole afterwards. A name beside them, or the database's name in another
// folder, is written.
#include "core/DatabaseClaim.h"
#include "core/OutputPath.h"
#include "core/SqlStatement.h"
#include "core/Tdata.h"
#include "support/CliProcess.h"
#include "support/TestDatabase.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QtTest>

using namespace markora;
using markora::test::runCli;
using markora::test::TestDatabase;
using Run = markora::test::CliRun;

namespace {

const QString kLogin = QStringLiteral("rosnah");
const QString kPassword = QStringLiteral("Sulit99");

// What a path holds: its bytes' hash, or nothing when there is no such file.
QByteArray contentOf(const QString& path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256).toHex();
}

QStringList folderListing(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

} // namespace

class TestOutputs : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void initTestCase();
    void init();
    void cleanup();
    void databaseFilesAreRefused_data();
    void databaseFilesAreRefused();
    void otherFilesAreWritten_data();
    void otherFilesAreWritten();

private:
    Run cli(const QStringList& args);
    QStringList commandFor(const QString& command, const QString& target) const;
    QString database() const { return m_db->config().file; }

    std::unique_ptr<TestDatabase> m_db;
    QString m_config;
    QString m_test;
    QString m_class;
    QString m_subject;
    qint64 m_pupils = 0;
    QString m_source; // a pupil file to import
};

void TestOutputs::initTestCase()
{
    if (TestDatabase::isPostgres())
        QSKIP("the server's database is no file of this machine: nothing beside it to guard");
}

void TestOutputs::init()
{
    m_db = std::make_unique<TestDatabase>();
    QVERIFY2(m_db->createInstalled(kLogin, kPassword), qPrintable(m_db->error()));
    m_db->data().close();
    m_config = m_db->writeConfigIni();
    // A school whose reports, results and sheets would be written if nothing refused them.
    Run r = cli({"--yes", "demo", "--pupils", "24"});
    QVERIFY2(r.status == 0, qPrintable(r.err));
    const QRegularExpression tests(QStringLiteral("Fail ujian contoh: ([A-Za-z0-9_]+)"));
    const QRegularExpressionMatch m = tests.match(r.out);
    QVERIFY2(m.hasMatch(), qPrintable(r.out));
    m_test = m.captured(1);
    r = cli({"process", m_test});
    QVERIFY2(r.status == 0, qPrintable(r.err));

    Tdata data;
    data.configure(m_db->config());
    QVERIFY(!data.open());
    const SqlResult first = SqlStatement::select(
        data, QStringLiteral("select min(Kelas), (select min(Kod) from matapelajaran$), "
                             "count(*) from murid$"));
    QVERIFY2(first.ok && first.rows.rowCount() == 1, qPrintable(first.error));
    m_class = first.rows.value(0, 0).toString();
    m_subject = first.rows.value(0, 1).toString();
    m_pupils = first.rows.value(0, 2).toLongLong();
    QVERIFY(!m_class.isEmpty() && !m_subject.isEmpty() && m_pupils > 0);
    data.close();

    m_source = m_db->tempPath() + QStringLiteral("/murid.csv");
    QFile f(m_source);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write("NamaMurid,Kelas\nMURID BARU,1A\n");
}

void TestOutputs::cleanup()
{
    m_db.reset();
}

Run TestOutputs::cli(const QStringList& args)
{
    return runCli(QStringList{"--config", m_config, "--login", kLogin} + args,
                  kPassword.toUtf8() + '\n');
}

QStringList TestOutputs::commandFor(const QString& command, const QString& target) const
{
    if (command == QLatin1String("report"))
        return {"report", "acPrintMarkSheet", "--classes", m_class, "--output", target};
    if (command == QLatin1String("results"))
        return {"results", m_test, "--output", target};
    if (command == QLatin1String("marks-sheet"))
        return {"--yes",     "marks-sheet", m_test,     "--class", m_class,
                "--subject", m_subject,     "--output", target};
    if (command == QLatin1String("import-pupils"))
        return {"import-pupils", m_source, "--map", "NamaMurid=NamaMurid,Kelas=Kelas",
                "--log",         target};
    return {"backup", target};
}

void TestOutputs::databaseFilesAreRefused_data()
{
    // The command, the database file aimed at (an ending added to the database's name), and
    // how the target names it: "as is", through "..", or through a link whose name has the
    // ending the command writes (a link to the file, or the file in a linked folder).
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("ending");
    QTest::addColumn<QString>("way");
    QTest::addColumn<QString>("linkSuffix"); // for the commands that want one
    const struct
    {
        const char* command;
        const char* suffix;
    } commands[] = {{"report", ".pdf"},
                    {"results", ".csv"},
                    {"marks-sheet", ".xlsx"},
                    {"import-pupils", ""},
                    {"backup", ""}};
    const char* endings[] = {"", "-journal", "-wal", "-shm", ".lock", ".bak"};
    for (const auto& c : commands) {
        const bool anyName = *c.suffix == '\0';
        for (const char* ending : endings) {
            const char* way = anyName ? "as is" : "link";
            QTest::addRow("%s %s%s", c.command, way, ending)
                << c.command << ending << way << c.suffix;
        }
        QTest::addRow("%s link to the folder", c.command)
            << c.command << QString() << "linked folder" << c.suffix;
        if (anyName)
            QTest::addRow("%s ..", c.command) << c.command << QString() << ".." << c.suffix;
    }
    // The link itself is followed when the command runs elsewhere, too.
    QTest::addRow("backup link") << "backup" << QString() << "link"
                                 << ".db";
    QTest::addRow("import-pupils link .lock") << "import-pupils"
                                              << ".lock"
                                              << "link"
                                              << ".log";
}

void TestOutputs::databaseFilesAreRefused()
{
    QFETCH(QString, command);
    QFETCH(QString, ending);
    QFETCH(QString, way);
    QFETCH(QString, linkSuffix);
    const QString aimed = database() + ending;
    // The copy a restore keeps is there as an earlier restore left it.
    if (ending == QLatin1String(".bak")) {
        QFile kept(aimed);
        QVERIFY(kept.open(QIODevice::WriteOnly));
        kept.write("salinan database lama");
    }
    QDir elsewhere(m_db->tempPath());
    QVERIFY(elsewhere.mkpath(QStringLiteral("lain/dalam")));
    QString target;
    if (way == QLatin1String("as is")) {
        target = aimed;
    } else if (way == QLatin1String("..")) {
        target =
            m_db->tempPath() + QStringLiteral("/lain/dalam/../../") + QFileInfo(aimed).fileName();
    } else if (way == QLatin1String("link")) {
        target = m_db->tempPath() + QStringLiteral("/lain/sasaran") + linkSuffix;
        QVERIFY(QFile::link(aimed, target));
    } else {
        // The database's folder under another name; the database's own name inside.
        const QString linked = m_db->tempPath() + QStringLiteral("/lain/pautan");
        QVERIFY(QFile::link(m_db->tempPath(), linked));
        target = linked + QLatin1Char('/') + QFileInfo(database()).fileName();
        if (!linkSuffix.isEmpty()) {
            // The command wants its ending: a link beside the database, with that ending,
            // reached through the linked folder.
            QVERIFY(QFile::link(database(), database() + linkSuffix));
            target += linkSuffix;
        }
    }
    const QByteArray before = contentOf(aimed);
    const QByteArray databaseBefore = contentOf(database());
    const QStringList listing = folderListing(m_db->tempPath());

    const Run r = cli(commandFor(command, target));
    QCOMPARE(r.status, 1);
    // A backup over the database itself keeps its own words.
    const QString refusal = command == QLatin1String("backup") && ending.isEmpty()
                                ? QStringLiteral("Fail sandaran tidak boleh sama dengan fail "
                                                 "database.")
                                : OutputPath::refusedMessage(target);
    QVERIFY2(r.err.contains(refusal), qPrintable(r.err));
    QCOMPARE(contentOf(aimed), before);
    QCOMPARE(contentOf(database()), databaseBefore);
    QCOMPARE(folderListing(m_db->tempPath()), listing);
    // The database still opens and holds its pupils; the import wrote none.
    Tdata data;
    data.configure(m_db->config());
    QVERIFY(!data.open());
    QCOMPARE(SqlStatement::number(data, QStringLiteral("select count(*) from murid$")).value_or(-1),
             m_pupils);
}

void TestOutputs::otherFilesAreWritten_data()
{
    QTest::addColumn<QString>("command");
    QTest::addColumn<QString>("name"); // in the folder given
    QTest::addColumn<bool>("besideDatabase");
    QTest::newRow("report beside the database") << "report"
                                                << "laporan.pdf" << true;
    QTest::newRow("results beside the database") << "results"
                                                 << "keputusan.xlsx" << true;
    QTest::newRow("marks sheet beside the database") << "marks-sheet"
                                                     << "markah.csv" << true;
    QTest::newRow("log named like the journal elsewhere") << "import-pupils"
                                                          << "datarendah.db-journal" << false;
    QTest::newRow("backup named like the database elsewhere") << "backup"
                                                              << "datarendah.db" << false;
}

void TestOutputs::otherFilesAreWritten()
{
    QFETCH(QString, command);
    QFETCH(QString, name);
    QFETCH(bool, besideDatabase);
    QDir dir(m_db->tempPath());
    QVERIFY(dir.mkpath(QStringLiteral("lain")));
    const QString target =
        (besideDatabase ? m_db->tempPath() : m_db->tempPath() + QStringLiteral("/lain")) +
        QLatin1Char('/') + name;
    const Run r = cli(commandFor(command, target));
    QVERIFY2(r.status == 0, qPrintable(r.err));
    QVERIFY(QFileInfo(target).size() > 0);
}

QTEST_GUILESS_MAIN(TestOutputs)
#include "tst_outputs.moc"
