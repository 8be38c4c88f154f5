// Configuration, data sets, progress rounding, results of what can fail, file copy, messages
// on the console.
#include "core/AppPaths.h"
#include "core/Config.h"
#include "core/ConsoleMessenger.h"
#include "core/CursorControl.h"
#include "core/DataSet.h"
#include "core/FileCopy.h"
#include "core/IniFile.h"
#include "core/OutputPath.h"
#include "core/Progress.h"
#include "core/Result.h"
#include "core/Tdata.h"

#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

using namespace markora;

// Tests the settings loader, the guard on output paths, data sets, percentages, the result type,
// file copying, the busy cursor and console messages. Qt Test calls the private slots in the order
// of their declaration; a slot ending in _data fills a table, and its partner then runs once per
// row and fetches the columns by name. Tests that need real files make them in a QTemporaryDir of
// their own, which is removed when the slot returns. The program folder, the progress flag and the
// connections known to the output guard outlive a single object, so a test that changes them has
// to leave them as it found them.
class TestCore : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void outputPaths_data();
    void outputPaths();
    void outputGuardFollowsTheConnections();
    void configKeys();
    void configMissingOrWithoutEngine();
    void configProblems_data();
    void configProblems();
    void configFileNotTaken_data();
    void configFileNotTaken();
    void iniIgnoresCaseAndComments();
    void dataSetFieldsIgnoreCase();
    void percentRounding();
    void progressRunningFlag();
    void resultHoldsValueOrError();
    void fileCopy();
    void busyCursorRestoresOnEveryPath();
    void consoleMessages();

private:
    static QString write(const QTemporaryDir& dir, const QByteArray& text);
};

// The file name is fixed, so a second call with the same directory replaces the earlier text. The
// returned path is usable only as long as the caller's QTemporaryDir lives.
QString TestCore::write(const QTemporaryDir& dir, const QByteArray& text)
{
    const QString path = dir.filePath(QStringLiteral("config.ini"));
    QFile f(path);
    f.open(QIODevice::WriteOnly | QIODevice::Truncate);
    f.write(text);
    // The destructor of f flushes and closes the file on return, so the caller can load the path
    // at once and see the whole text.
    return path;
}

void TestCore::configKeys()
{
    QTemporaryDir dir;
    // A relative File= is resolved against the program folder, so this has to be set before
    // Config::load() runs.
    AppPaths::setProgramFolder(dir.path());
    // The lines end in CRLF, so the exact comparisons below also show that no carriage return
    // stays at the end of a value.
    const QString path = write(
        dir,
        "[Network]\r\nServerIP=pelayan.sekolah.local\r\n[Database]\r\nEngine=embedded\r\n"
        "File=data/markora.db\r\nPort=6543\r\nUser=guru\r\n[Sekolah]\r\nNama=SK TAMAN MELATI\r\n");
    const Config cfg = Config::load(path);
    QVERIFY2(cfg.problem.isEmpty(), qPrintable(cfg.problem));
    QCOMPARE(cfg.serverIp, QStringLiteral("pelayan.sekolah.local"));
    QCOMPARE(cfg.engine, Engine::Embedded);
    QCOMPARE(cfg.file,
             dir.filePath(QStringLiteral("data/markora.db"))); // relative to the program folder
    QCOMPARE(cfg.port, 6543);
    QCOMPARE(cfg.user, QStringLiteral("guru"));
    QCOMPARE(cfg.schoolName, QStringLiteral("SK TAMAN MELATI"));
    // The program folder is a static setting; left alone it would still name the temporary
    // directory after that is removed.
    AppPaths::setProgramFolder(QString());
}

void TestCore::configMissingOrWithoutEngine()
{
    QTemporaryDir dir;
    const Config missing = Config::load(dir.filePath(QStringLiteral("tiada.ini")));
    QCOMPARE(missing.engine, Engine::Server);
    QCOMPARE(missing.serverIp, QString()); // empty, not 127.0.0.1
    QVERIFY(missing.problem.isEmpty());    // nothing is reported at start-up

    const Config noEngine = Config::load(write(dir, "[Network]\nServerIP=10.0.0.5\n"));
    QCOMPARE(noEngine.engine, Engine::Server);
    QCOMPARE(noEngine.serverIp, QStringLiteral("10.0.0.5"));
    // The text has no Port, so 5432 is the default.
    QCOMPARE(noEngine.port, 5432);
    QVERIFY(noEngine.problem.isEmpty());
}

void TestCore::configProblems_data()
{
    // The second column is the rejected value itself: the message has to quote it, so that the
    // user can find it in the file.
    QTest::addColumn<QByteArray>("text");
    QTest::addColumn<QString>("mentions");
    QTest::newRow("unknown engine") << QByteArray("[Database]\nEngine=oracle\n") << "oracle";
    QTest::newRow("bad port") << QByteArray("[Database]\nEngine=server\nPort=lima\n") << "lima";
    // A port number has 16 bits and ends at 65535, so 70000 is a number but not a port.
    QTest::newRow("port out of range") << QByteArray("[Database]\nPort=70000\n") << "70000";
}

void TestCore::configProblems()
{
    QFETCH(QByteArray, text);
    QFETCH(QString, mentions);
    QTemporaryDir dir;
    const Config cfg = Config::load(write(dir, text));
    QVERIFY(cfg.problem.contains(mentions));
    // A value that is refused never leads to embedded mode; for the row with oracle this is the
    // fallback from an engine that is not known.
    QCOMPARE(cfg.engine, Engine::Server);
}

void TestCore::configFileNotTaken_data()
{
    // What the path names; the end of the message, or empty when the file is taken. The
    // settings in the file say embedded, so the defaults show as server mode.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("message");
    // Lines in a message are parted by a bare \r; consoleMessages() shows the console turning it
    // into a line feed.
    const QString unreadable = QStringLiteral(" tidak dapat dibaca.\rTetapan lalai digunakan.");
    QTest::newRow("a folder") << "folder" << unreadable;
    // Reading this device never reaches an end, so a loader that read until end of file before
    // looking at the size would hang here.
    QTest::newRow("an endless device") << "/dev/zero" << unreadable;
    // This file can be opened, but reading from offset 0 fails because nothing is normally mapped
    // at address 0. It covers a failure that comes after a successful open.
    QTest::newRow("a read error") << "/proc/self/mem" << unreadable;
    if (geteuid() != 0) // the superuser reads any file
        QTest::newRow("no permission") << "mode000" << unreadable;
    QTest::newRow("1 MB + 1 byte")
        << "over" << QStringLiteral(" terlalu besar (melebihi 1 MB).\rTetapan lalai digunakan.");
    QTest::newRow("exactly 1 MB") << "exact" << QString();
}

void TestCore::configFileNotTaken()
{
    QFETCH(QString, kind);
    QFETCH(QString, message);
    QTemporaryDir dir;
    // The two rows that name a system path use kind as the path itself; the branches below replace
    // it for the other rows.
    QString path = kind;
    const QByteArray settings = "[Database]\nEngine=embedded\n";
    if (kind == QLatin1String("folder")) {
        path = dir.filePath(QStringLiteral("config.ini"));
        QVERIFY(QDir().mkdir(path));
    } else if (kind == QLatin1String("mode000")) {
        path = write(dir, settings);
        // An empty set of permissions is mode 000, which keeps even the owner from reading.
        QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
    } else if (kind == QLatin1String("over") || kind == QLatin1String("exact")) {
        // 1024 * 1024 is 1048576 bytes, the largest size that is taken; the "over" row makes it
        // 1048577.
        const qint64 size = 1024 * 1024 + (kind == QLatin1String("over") ? 1 : 0);
        // The settings take 27 bytes, so "exact" is filled with 1048549 semicolons. They form one
        // last line that starts with ';' and is therefore a comment, which leaves the two settings
        // as they were.
        path = write(dir, settings + QByteArray(size - settings.size(), ';'));
        // Both rows depend on a single byte, so the size on disk is checked before the loader is
        // judged by it.
        QCOMPARE(QFileInfo(path).size(), size);
    }
    const Config cfg = Config::load(path);
    // Only the "exact" row has an empty message. Here embedded must come through, which proves
    // that the file was really read and not replaced by defaults.
    if (message.isEmpty()) {
        QVERIFY2(cfg.problem.isEmpty(), qPrintable(cfg.problem));
        QVERIFY(!cfg.defaultsUsed);
        QCOMPARE(cfg.engine, Engine::Embedded);
        return;
    }
    QCOMPARE(cfg.problem, QStringLiteral("Fail konfigurasi ") + path + message);
    QVERIFY(cfg.defaultsUsed);
    QCOMPARE(cfg.engine, Engine::Server);
    QCOMPARE(cfg.serverIp, QString());
}

void TestCore::iniIgnoresCaseAndComments()
{
    IniFile ini;
    // One text holds all the cases: a byte order mark before the first comment, both comment
    // signs, blanks around the value, the same key twice in different case, and a last line
    // without '='.
    ini.parse(QStringLiteral("\xFEFF; komen\n[network]\nserverip = 1.2.3.4 \n# "
                             "lagi\n[Network]\nServerIP=5.6.7.8\nrosak\n"));
    QCOMPARE(ini.value(QStringLiteral("Network"), QStringLiteral("ServerIP")),
             QStringLiteral("1.2.3.4"));
    QVERIFY(!ini.contains(QStringLiteral("Network"), QStringLiteral("rosak")));
}

void TestCore::dataSetFieldsIgnoreCase()
{
    DataSet set({QStringLiteral("namamurid"), QStringLiteral("m01")});
    // appendRow() returns the index of the new row, which the lookups below use.
    const int r = set.appendRow({QStringLiteral("ALI"), QStringLiteral("85 ")});
    QCOMPARE(set.value(r, QStringLiteral("NamaMurid")).toString(), QStringLiteral("ALI"));
    QCOMPARE(set.text(r, QStringLiteral("M01")), QStringLiteral("85")); // padded text is trimmed
    // An unknown field gives an invalid QVariant and no error, so a misspelt name shows up only as
    // a missing value.
    QVERIFY(!set.value(r, QStringLiteral("tiada")).isValid());
    QCOMPARE(set.addField(QStringLiteral("NAMAMURID")), 0); // no second field of the same name
    set.addField(QStringLiteral("Gred"));
    // Two fields from the constructor plus Gred; the repeated NAMAMURID returned the index of the
    // existing field and added nothing.
    QCOMPARE(set.fieldCount(), 3);
    // The row was there before the field, so the new cell in it has to be readable and empty.
    QVERIFY(set.value(r, QStringLiteral("gred")).isNull());
}

void TestCore::percentRounding()
{
    QList<int> shown;
    for (int done = 1; done <= 30; ++done)
        shown << percentDone(done, 30);
    // For 30 steps the exact values are 3.33, 6.67, 10 and 13.33, rounded to the nearest whole
    // number and not cut off: 6.67 gives 7.
    QCOMPARE(shown.mid(0, 4), QList<int>({3, 7, 10, 13}));
    QCOMPARE(shown.last(), 100);
    QCOMPARE(percentDone(1, 8), 13); // 12.5 rounds up
    QCOMPARE(percentDone(0, 8), 0);
    // With a total of 0 there is nothing left to do, which counts as finished; the case also keeps
    // the division from having a zero divisor.
    QCOMPARE(percentDone(0, 0), 100);
}

void TestCore::progressRunningFlag()
{
    QVERIFY(!Progress::running());
    {
        // The inner block limits the life of the progress object: the flag is up once create() has
        // returned and must be down again when p is gone.
        RecordingProgressFactory factory;
        auto p = factory.create();
        QVERIFY(Progress::running());
        p->setTotalParts(4);
        p->addPart();
        QCOMPARE(factory.last->partsDone, 1);
    }
    QVERIFY(!Progress::running());
}

void TestCore::resultHoldsValueOrError()
{
    // An empty value is a success, not a failure.
    const Result<QStringList> empty = QStringList();
    QVERIFY(empty.ok());
    QVERIFY(bool(empty));
    QVERIFY(empty->isEmpty());
    // error() may be called on a success too and then equals a default Error.
    QCOMPARE(empty.error(), Error());

    Result<QStringList> listed = QStringList{QStringLiteral("01"), QStringLiteral("02")};
    QVERIFY(listed.ok());
    listed->append(QStringLiteral("03"));
    // value() is called on an rvalue, so the list may be moved out; listed is not used after this.
    QCOMPARE(std::move(listed).value(), (QStringList{"01", "02", "03"}));

    // A failure keeps the Malay text and the engine's text apart.
    const Result<QString> failed =
        Result<QString>::failure(QStringLiteral("Gagal membaca data."), QStringLiteral("no such"));
    QVERIFY(!failed.ok());
    QVERIFY(!failed);
    QCOMPARE(failed.error().message, QStringLiteral("Gagal membaca data."));
    QCOMPARE(failed.error().detail, QStringLiteral("no such"));

    // An error handed on keeps what it says.
    const auto handedOn = [&]() -> Result<int> {
        // The types differ, Result<QString> in and Result<int> out, so only the Error can be
        // passed on; it converts to a failure of the new type.
        if (!failed)
            return failed.error();
        return 1;
    };
    QCOMPARE(handedOn().error(), failed.error());

    // A write: success when made empty; a failure even when the error has no text.
    const Result<void> written;
    QVERIFY(written.ok());
    QCOMPARE(written.error(), Error());
    const auto write = [](bool fails) -> Result<void> {
        if (fails)
            return Error{QStringLiteral("Gagal menyimpan data."), QStringLiteral("disk full")};
        return {};
    };
    QVERIFY(write(false).ok());
    const Result<void> refused = write(true);
    QVERIFY(!refused);
    QCOMPARE(refused.error().message, QStringLiteral("Gagal menyimpan data."));
    QCOMPARE(refused.error().detail, QStringLiteral("disk full"));
    // Failure is a state of its own and is not read from the text: an Error with both strings
    // empty still makes ok() false.
    QVERIFY(!Result<void>(Error()).ok());
    QVERIFY(!Result<void>::failure(QStringLiteral("Gagal.")).ok());
}

void TestCore::fileCopy()
{
    QTemporaryDir dir;
    const QString src = dir.filePath(QStringLiteral("logo.png"));
    QFile f(src);
    QVERIFY(f.open(QIODevice::WriteOnly));
    const QByteArray bytes(200000, 'x');
    f.write(bytes);
    // Closing writes out what QFile still buffers; otherwise copyFile() could read a shorter file.
    f.close();
    const QString dst = dir.filePath(QStringLiteral("logo.bmp"));
    // The extensions differ and the content is no image, yet the copy is expected byte for byte:
    // nothing is converted.
    QCOMPARE(copyFile(src, dst), 0);
    QFile copy(dst);
    QVERIFY(copy.open(QIODevice::ReadOnly));
    QCOMPARE(copy.readAll(), bytes);
    QCOMPARE(copyFile(dir.filePath(QStringLiteral("tiada.bmp")), dst), -1);
    // Missing folders on the way to the target are not created; the copy fails instead.
    QCOMPARE(copyFile(src, dir.filePath(QStringLiteral("tiada/folder/x.bmp"))), -1);
    // Copying a file onto itself would empty it: refused, the file stays whole.
    QCOMPARE(copyFile(dst, dst), -1);
    // The size also shows that the failed copy from the missing source, two calls earlier, did not
    // cut the existing target.
    QCOMPARE(QFileInfo(dst).size(), qint64(bytes.size()));
}

void TestCore::busyCursorRestoresOnEveryPath()
{
    CursorControl cursor;
    QList<int> depthInside;
    auto work = [&](bool fail) {
        BusyCursor busy(cursor);
        depthInside << cursor.depth();
        if (fail)
            return false; // an early return restores the cursor too
        // The destructor of busy still runs after release(), so it must not lower the depth a
        // second time; the check after work(false) expects 0, not -1.
        busy.release();
        depthInside << cursor.depth();
        return true;
    };
    QVERIFY(!work(true));
    QCOMPARE(cursor.depth(), 0);
    QVERIFY(work(false));
    QCOMPARE(cursor.depth(), 0);
    // The first 1 comes from the call that returns early; the 1 and 0 come from the second call,
    // before and after release().
    QCOMPARE(depthInside, QList<int>({1, 1, 0}));
}

void TestCore::consoleMessages()
{
    char* outBuf = nullptr;
    char* errBuf = nullptr;
    size_t outLen = 0, errLen = 0;
    // open_memstream() allocates the buffer and sets pointer and length; both can be relied on
    // only after a flush or close, and the caller has to free the buffer.
    FILE* out = open_memstream(&outBuf, &outLen);
    FILE* err = open_memstream(&errBuf, &errLen);
    // Input from /dev/null is at its end at once and is no terminal, so a question cannot wait for
    // a key.
    FILE* in = fopen("/dev/null", "r");
    {
        ConsoleMessenger no(false, out, err, in);
        // A bare \r here and \r\n in the next call must each come out as a single line feed, with
        // one more added at the end of the message.
        no.information(QStringLiteral("Berjaya.\rDua baris."));
        no.error(QStringLiteral("Gagal.\r\nLagi."));
        QCOMPARE(no.ask(QuestionKind::OkCancel, QStringLiteral("Hapus?")), Answer::Cancel);
        // Without --yes and without a terminal a three-way question keeps things as they are.
        QCOMPARE(no.yesNoCancel(QStringLiteral("Simpan dulu?")), Answer::Cancel);
        ConsoleMessenger yes(true, out, err, in);
        QCOMPARE(yes.ask(QuestionKind::YesNo, QStringLiteral("Logout?")), Answer::Yes);
        QCOMPARE(yes.yesNoCancel(QStringLiteral("Simpan semula?")), Answer::Yes);
    }
    // Closing comes before the buffers are read, as it brings outBuf, outLen and their
    // counterparts up to date, and after the messengers that write to the streams are gone.
    fclose(out);
    fclose(err);
    fclose(in);
    const QString o = QString::fromUtf8(outBuf, qsizetype(outLen));
    const QString e = QString::fromUtf8(errBuf, qsizetype(errLen));
    free(outBuf);
    free(errBuf);
    // The whole of the output is compared, so this also proves that no question or error text went
    // to it; those belong on the error stream.
    QCOMPARE(o, QStringLiteral("Berjaya.\nDua baris.\n"));
    QVERIFY(e.startsWith(QStringLiteral("Gagal.\nLagi.\n")));
    QVERIFY(e.contains(QStringLiteral("Hapus?")));
    QVERIFY(e.contains(QStringLiteral("Logout?")));
    QVERIFY(e.contains(QStringLiteral("Simpan dulu? [tiada --yes: batal]\n")));
    QVERIFY(e.contains(QStringLiteral("Simpan semula? [--yes]\n")));
}

void TestCore::outputPaths_data()
{
    // In a folder "f" with the database "f/data/datarendah.db" (and its lock file and kept
    // copy, as a login and a restore leave them): the output path, relative to "f", and
    // whether it is refused. "->" makes the path a symbolic link to what follows, also
    // relative to "f".
    QTest::addColumn<QString>("output");
    QTest::addColumn<bool>("refused");
    QTest::newRow("the database") << "data/datarendah.db" << true;
    QTest::newRow("its journal, not there") << "data/datarendah.db-journal" << true;
    QTest::newRow("its WAL") << "data/datarendah.db-wal" << true;
    QTest::newRow("its shared memory") << "data/datarendah.db-shm" << true;
    QTest::newRow("the lock file") << "data/datarendah.db.lock" << true;
    QTest::newRow("the kept copy") << "data/datarendah.db.bak" << true;
    QTest::newRow("through ..") << "lain/../data/./datarendah.db" << true;
    QTest::newRow("a link to it") << "laporan.pdf->data/datarendah.db" << true;
    QTest::newRow("a link to its WAL, not there") << "log.txt->data/datarendah.db-wal" << true;
    QTest::newRow("a linked folder") << "pautan->data" << true; // pautan/datarendah.db
    QTest::newRow("another name beside it") << "data/laporan.pdf" << false;
    QTest::newRow("its name in another folder") << "lain/datarendah.db" << false;
    // The guard has to compare whole file names; a test for a common beginning would refuse this
    // one as well.
    QTest::newRow("a longer name") << "data/datarendah.db2" << false;
    QTest::newRow("a link elsewhere") << "laporan.pdf->lain/laporan.pdf" << false;
    // Following the links has to come to an end although a.pdf and b.pdf point at each other; the
    // ring never reaches the database, so the path is allowed.
    QTest::newRow("a ring of links") << "lain/a.pdf->lain/b.pdf" << false; // b.pdf -> a.pdf
}

void TestCore::outputPaths()
{
    QFETCH(QString, output);
    QFETCH(bool, refused);
    QTemporaryDir folder;
    QDir f(folder.path());
    QVERIFY(f.mkpath(QStringLiteral("data")) && f.mkpath(QStringLiteral("lain")));
    const QString database = f.filePath(QStringLiteral("data/datarendah.db"));
    // Only these three files exist. The journal, WAL and shared memory rows are thus refused by
    // name, before SQLite has made such a file.
    for (const QString& made :
         {database, database + QStringLiteral(".lock"), database + QStringLiteral(".bak")}) {
        QFile file(made);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QString path = f.filePath(output);
    // indexOf() gives -1 without an arrow, and the path then stays as it is. For "log.txt->data/x"
    // the link is log.txt and the target starts two characters after the arrow's position.
    if (const qsizetype arrow = output.indexOf(QStringLiteral("->")); arrow > 0) {
        path = f.filePath(output.left(arrow));
        // QFile::link() takes the target first and the name of the link second; the target does
        // not have to exist.
        QVERIFY(QFile::link(f.filePath(output.mid(arrow + 2)), path));
        if (output.endsWith(QLatin1String("b.pdf")))
            QVERIFY(QFile::link(path, f.filePath(output.mid(arrow + 2))));
        // isDir() follows the link, so this holds for the pautan row only, where the database is
        // then addressed through the linked folder.
        if (QFileInfo(path).isDir())
            path += QStringLiteral("/datarendah.db");
    }
    const QString expected = refused ? OutputPath::refusedMessage(path) : QString();
    QCOMPARE(OutputPath::refusal(path, database), expected);
    // The database named through a link of its own is the same database.
    const QString named = f.filePath(QStringLiteral("nama.db"));
    QVERIFY(QFile::link(database, named));
    QCOMPARE(OutputPath::refusal(path, named), expected);
}

void TestCore::outputGuardFollowsTheConnections()
{
    QTemporaryDir folder;
    const QString database = folder.filePath(QStringLiteral("datarendah.db"));
    const QString journal = database + QStringLiteral("-journal");
    // Without a second argument the guard goes by the databases that are open at the moment; no
    // Tdata exists yet, so even this name is allowed.
    QCOMPARE(OutputPath::refusal(journal), QString());
    Config embedded;
    embedded.engine = Engine::Embedded;
    embedded.file = database;
    Config server;
    server.engine = Engine::Server;
    server.file = database; // no file of a server's
    {
        Tdata first;
        first.configure(embedded);
        QCOMPARE(OutputPath::refusal(journal), OutputPath::refusedMessage(journal));
        {
            // Two objects use the same database. When the second is destroyed the guard has to
            // keep the entry, because the first is still configured for it.
            Tdata second;
            second.configure(embedded);
        }
        // The first still works on it.
        QCOMPARE(OutputPath::refusal(journal), OutputPath::refusedMessage(journal));
        // Configuring the object for a server gives up the embedded file, and going back to
        // embedded below protects it again.
        first.configure(server);
        QCOMPARE(OutputPath::refusal(journal), QString());
        first.configure(embedded);
        QCOMPARE(OutputPath::refusal(database), OutputPath::refusedMessage(database));
    }
    QCOMPARE(OutputPath::refusal(database), QString());
}

// The generated main() uses a QCoreApplication, so the tests run without a display. The moc
// include after it is needed because the Q_OBJECT class is declared in a .cpp file.
QTEST_GUILESS_MAIN(TestCore)
#include "tst_core.moc"
