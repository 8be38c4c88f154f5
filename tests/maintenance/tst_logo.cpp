// Setting the school logo: only a readable bitmap replaces logo.bmp, and a failure of any
// kind leaves the logo that was there whole.
#include "core/AppPaths.h"
#include "core/CursorControl.h"
#include "core/LoginContext.h"
#include "core/Progress.h"
#include "core/Tdata.h"
#include "maintenance/MaintenanceActions.h"
#include "maintenance/MaintenanceDialogs.h"
#include "support/RecordingMessenger.h"

#include <csignal>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>
#include <sys/resource.h>
#include <unistd.h>

using namespace markora;
using markora::test::RecordingMessenger;
using Entry = RecordingMessenger::Entry;

namespace {

// Plays the file dialog: it answers with the path put in `file`, or Cancel while `file` is empty,
// and notes the folder it was asked to show so that a test can compare it.
class ChosenFile : public MaintenanceDialogs
{
public:
    std::optional<QString> chooseLogoFile(const QString& folder) override
    {
        shownIn = folder;
        return file;
    }
    std::optional<QString> file;
    QString shownIn;
};

// Encodes a one-colour image in memory. Size and colour differ between the old and the new logo,
// so comparing bytes tells which of them is on disk.
QByteArray bitmap(int width, int height, QRgb colour, const char* format = "BMP")
{
    QImage image(width, height, QImage::Format_RGB32);
    image.fill(colour);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A short write counts as failure. The file is flushed and closed as `f` goes out of scope, so the
// caller finds it complete.
bool writeFile(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// A file that cannot be opened reads as a marker that equals neither bitmap, so a logo that has
// vanished fails the comparison.
QByteArray readFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<tiada>");
}

// Lowers the largest file this process may write for its lifetime; such a write then fails
// part way (EFBIG), also for root.
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_old);
        // Going over the limit raises SIGXFSZ, which by default ends the process; ignored, it lets
        // the write return an error that the code under test can handle.
        m_previousHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit lowered = m_old;
        // Only the soft limit drops. The hard one stays, since an ordinary user could not raise it
        // again in the destructor.
        lowered.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &lowered);
    }
    ~FileSizeLimit()
    {
        // The limit is lifted before the handler returns, so no write can meet the signal's
        // default action in between.
        setrlimit(RLIMIT_FSIZE, &m_old);
        std::signal(SIGXFSZ, m_previousHandler);
    }

private:
    rlimit m_old{};
    void (*m_previousHandler)(int) = nullptr;
};

} // namespace

class TestLogo : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void insertLogo_data();
    void insertLogo();
    void cancelEndsWithoutAMessage();
};

// `choice` is a file name except in the last two rows, where it names a condition and the source
// is a good bitmap.
void TestLogo::insertLogo_data()
{
    QTest::addColumn<QString>("choice"); // what is chosen
    QTest::addColumn<bool>("replaced");
    QTest::newRow("a bitmap") << "baru.bmp" << true;
    QTest::newRow("a bitmap with another ending") << "baru.BMP" << true;
    QTest::newRow("a PNG named .bmp") << "png.bmp" << false;
    // The text begins with "BM", the signature of a bitmap, so looking at the first two bytes
    // would not be enough to refuse it.
    QTest::newRow("text named .bmp") << "teks.bmp" << false;
    QTest::newRow("a file that is not there") << "tiada.bmp" << false;
    QTest::newRow("logo.bmp itself") << "logo.bmp" << false;
    // The path differs as text but leads to the same file, so comparing strings would miss it.
    QTest::newRow("logo.bmp through another path") << "sub/../logo.bmp" << false;
    QTest::newRow("the folder cannot be written") << "readonly" << false;
    QTest::newRow("the write fails part way") << "toolarge" << false;
}

void TestLogo::insertLogo()
{
    QFETCH(QString, choice);
    QFETCH(bool, replaced);
    QTemporaryDir program;
    QTemporaryDir elsewhere;
    // "sub/../logo.bmp" resolves only if the folder `sub` exists.
    QVERIFY(QDir(program.path()).mkdir(QStringLiteral("sub")));
    AppPaths::setProgramFolder(program.path());
    const QString logo = program.filePath(QStringLiteral("logo.bmp"));
    const QByteArray oldLogo = bitmap(40, 30, qRgb(200, 0, 0));
    QVERIFY(writeFile(logo, oldLogo));

    const QByteArray good = bitmap(120, 80, qRgb(0, 0, 200));
    QVERIFY(good != oldLogo);
    // For "tiada.bmp" no branch below writes anything, so the path leads nowhere.
    QString source = elsewhere.filePath(choice);
    if (choice == QLatin1String("png.bmp"))
        QVERIFY(writeFile(source, bitmap(50, 50, qRgb(0, 200, 0), "PNG")));
    else if (choice == QLatin1String("teks.bmp"))
        QVERIFY(writeFile(source, "BM ini bukan gambar\n"));
    else if (choice == QLatin1String("logo.bmp") || choice.startsWith(QLatin1String("sub/")))
        source = program.filePath(choice);
    else if (choice != QLatin1String("tiada.bmp"))
        QVERIFY(writeFile(source = elsewhere.filePath(QStringLiteral("baru.bmp")), good));
    if (choice == QLatin1String("baru.BMP")) {
        QVERIFY(QFile::rename(source, elsewhere.filePath(choice)));
        source = elsewhere.filePath(choice);
    }

    std::unique_ptr<FileSizeLimit> limit;
    if (choice == QLatin1String("readonly")) {
        // Without the write bit no file can be created or renamed in the folder. Root is not bound
        // by this, which access() reveals; the row is then skipped.
        QVERIFY(QFile::setPermissions(program.path(), QFile::ReadOwner | QFile::ExeOwner));
        if (access(QFile::encodeName(program.path()).constData(), W_OK) == 0) {
            QFile::setPermissions(program.path(),
                                  QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
            QSKIP("this user writes to any folder; the failed write is the next row");
        }
    } else if (choice == QLatin1String("toolarge")) {
        // Set after the fixtures are written, as the good bitmap itself is twice this size.
        limit = std::make_unique<FileSizeLimit>(rlim_t(good.size() / 2));
    }

    Tdata data;
    LoginContext context;
    RecordingMessenger messenger;
    CursorControl cursor;
    RecordingProgressFactory progress;
    AppServices services{data, context, messenger, cursor, progress};
    ChosenFile dialogs;
    dialogs.file = source;
    const bool done = MaintenanceActions(services, dialogs).insertLogo();
    // Limit and permissions go back before the comparisons, which may return early; the temporary
    // folder could not be emptied otherwise.
    limit.reset();
    QFile::setPermissions(program.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    QCOMPARE(done, replaced);
    QCOMPARE(dialogs.shownIn, program.path());
    QCOMPARE(messenger.entries(),
             QList<Entry>{replaced ? RecordingMessenger::information(
                                         QStringLiteral("Berjaya memasukkan logo sekolah."))
                                   : RecordingMessenger::error(
                                         QStringLiteral("Gagal memasukkan logo sekolah."))});
    // On success the logo is the chosen file byte for byte, not an image encoded again.
    QCOMPARE(readFile(logo), replaced ? good : oldLogo);
    // Nothing half-written is left beside the logo.
    QCOMPARE(QDir(program.path()).entryList(QDir::Files | QDir::Hidden),
             QStringList{QStringLiteral("logo.bmp")});
}

// The folder starts without a logo, so the last check shows that Cancel creates none.
void TestLogo::cancelEndsWithoutAMessage()
{
    QTemporaryDir program;
    AppPaths::setProgramFolder(program.path());
    Tdata data;
    LoginContext context;
    RecordingMessenger messenger;
    CursorControl cursor;
    RecordingProgressFactory progress;
    AppServices services{data, context, messenger, cursor, progress};
    ChosenFile dialogs; // no file: Cancel
    QVERIFY(!MaintenanceActions(services, dialogs).insertLogo());
    QVERIFY(messenger.entries().isEmpty());
    QVERIFY(!QFile::exists(program.filePath(QStringLiteral("logo.bmp"))));
}

QTEST_GUILESS_MAIN(TestLogo)
#include "tst_logo.moc"
