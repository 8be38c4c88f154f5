#include "maintenance/DatabaseBackup.h"

#include "core/DatabaseClaim.h"
#include "core/FileCopy.h"
#include "core/OutputPath.h"
#include "core/SqlStatement.h"
#include "core/Tdata.h"
#include "data/SchemaShape.h"

#include <atomic>
#include <cstdio>
#include <fcntl.h>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <sys/file.h>
#include <unistd.h>

namespace markora {

namespace {

QString nextConnectionName()
{
    static std::atomic<int> counter{0};
    return QStringLiteral("markora-backup-check-%1").arg(++counter);
}

bool sameFile(const QString& a, const QString& b)
{
    const QFileInfo fa(a);
    const QFileInfo fb(b);
    if (fa.exists() && fb.exists())
        return fa.canonicalFilePath() == fb.canonicalFilePath();
    return fa.absoluteFilePath() == fb.absoluteFilePath();
}

// Opens an SQLite file on a connection of its own and runs `work` on it; `openFailure` when
// it cannot be opened.
template <class Work>
QString withFile(const QString& path, bool readOnly, const QString& openFailure, Work work)
{
    const QString name = nextConnectionName();
    QString problem;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(path);
        if (readOnly)
            db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open())
            problem = openFailure;
        else
            problem = work(db);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return problem;
}

QString notMarkora(const QString& path)
{
    return QStringLiteral("Fail %1 bukan database Markora yang sah.").arg(path);
}

// The bytes of `source` written into the open, empty `target` and on the disk.
bool copyInto(const QString& source, QFile& target)
{
    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return false;
    char buffer[64 * 1024];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0)
            return false;
        if (n == 0)
            break;
        if (target.write(buffer, n) != n)
            return false;
    }
    return target.flush() && ::fsync(target.handle()) == 0;
}

// Runs `work` on the lines of the note at `path` under an exclusive lock on it and writes
// back what `work` leaves (the note goes when nothing is left).
template <class Work> void editNote(const QString& path, Work work)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    if (fd < 0)
        return;
    if (::flock(fd, LOCK_EX) != 0) {
        ::close(fd);
        return;
    }
    QFile file;
    if (file.open(fd, QIODevice::ReadWrite)) {
        QStringList lines =
            QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        work(lines);
        if (lines.isEmpty()) {
            QFile::remove(path);
        } else {
            file.resize(0);
            file.seek(0);
            file.write((lines.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
            file.flush();
        }
        file.close();
    }
    ::close(fd); // also drops the lock
}

// A temporary of a backup under way is locked by it; one that can be locked was left by a
// backup that did not end. Removed then; false when it is still in use.
bool removeIfStale(const QString& path)
{
    const int fd = ::open(QFile::encodeName(path).constData(), O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return !QFileInfo::exists(path);
    const bool stale = ::flock(fd, LOCK_EX | LOCK_NB) == 0;
    if (stale)
        QFile::remove(path);
    ::close(fd);
    return stale;
}

// The temporary's name in the database's note for as long as the backup runs.
class PendingNote
{
public:
    PendingNote(QString note, QString temporary)
        : m_note(std::move(note)), m_temporary(std::move(temporary))
    {
        if (!m_note.isEmpty())
            editNote(m_note, [this](QStringList& lines) { lines << m_temporary; });
    }
    ~PendingNote()
    {
        if (!m_note.isEmpty())
            editNote(m_note, [this](QStringList& lines) { lines.removeAll(m_temporary); });
    }
    PendingNote(const PendingNote&) = delete;
    PendingNote& operator=(const PendingNote&) = delete;

private:
    QString m_note;
    QString m_temporary;
};

} // namespace

QString DatabaseBackup::checkDatabaseFile(const QString& path, bool needFixedTables)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("Fail %1 tidak boleh dibaca.").arg(path);
    if (file.read(16) != QByteArray("SQLite format 3\0", 16))
        return notMarkora(path);
    file.close();
    const QString damaged = QStringLiteral("Semakan integriti fail %1 gagal.").arg(path);
    return withFile(path, true, damaged, [&](QSqlDatabase& db) -> QString {
        QSqlQuery q(db);
        if (!q.exec(QStringLiteral("PRAGMA integrity_check")) || !q.next() ||
            q.value(0).toString() != QLatin1String("ok"))
            return damaged;
        if (needFixedTables)
            return SchemaShape::check(db, path).problem;
        return {};
    });
}

void DatabaseBackup::removeStaleTemporaries(const QString& folder)
{
    const QDir dir(folder);
    const QStringList names =
        dir.entryList({QStringLiteral(".*") + temporarySuffix()}, QDir::Files | QDir::Hidden);
    for (const QString& name : names)
        removeIfStale(dir.filePath(name));
}

void DatabaseBackup::removeStaleBackups(const QString& databaseFile)
{
    if (databaseFile.isEmpty())
        return;
    // A restore stopped midway leaves its copy beside the database.
    removeStaleTemporaries(QFileInfo(databaseFile).absolutePath());
    if (!QFileInfo::exists(pendingNoteFor(databaseFile)))
        return;
    editNote(pendingNoteFor(databaseFile), [](QStringList& lines) {
        QStringList kept;
        for (const QString& line : lines)
            // Only a name this program gives its temporaries.
            if (!line.endsWith(temporarySuffix()) || !removeIfStale(line))
                kept << line;
        lines = kept;
    });
}

QString DatabaseBackup::backup(Tdata& data, const QString& target)
{
    if (data.engine() == Engine::Server)
        return serverMessage();
    if (!data.isOpen())
        return QStringLiteral("Database tidak terbuka.");
    if (data.inTransaction())
        return QStringLiteral("Sandaran tidak boleh dibuat di dalam transaksi.");
    if (target.trimmed().isEmpty())
        return QStringLiteral("Nama fail sandaran tidak diberi.");
    const QString absolute = QFileInfo(target).absoluteFilePath();
    if (sameFile(absolute, data.config().file))
        return QStringLiteral("Fail sandaran tidak boleh sama dengan fail database.");
    if (const QString refused = OutputPath::refusal(target, data.config().file); !refused.isEmpty())
        return refused;
    const QFileInfo targetInfo(absolute);
    if (!targetInfo.dir().exists())
        return QStringLiteral("Folder %1 tidak wujud.").arg(targetInfo.absolutePath());

    // What an earlier backup into this folder left when it was stopped.
    removeStaleTemporaries(targetInfo.absolutePath());
    // The copy is made under a temporary name beside the target and takes the name only
    // when it is whole and checked. While it is written this backup holds a lock on it and
    // its name is noted beside the database, so that the next start (or the next backup into
    // the folder) removes it when the program was stopped midway.
    QTemporaryFile temp(targetInfo.absolutePath() + QStringLiteral("/.") + targetInfo.fileName() +
                        QStringLiteral(".XXXXXX") + temporarySuffix());
    if (!temp.open() || ::flock(temp.handle(), LOCK_EX | LOCK_NB) != 0)
        return QStringLiteral("Gagal menulis fail sandaran %1.").arg(absolute);
    const QString database = data.config().file;
    PendingNote note(pendingNoteFor(database), temp.fileName());
    // The file stays open (empty, locked) while VACUUM INTO writes into it by its name.
    const SqlResult copied =
        SqlStatement::exec(data, QStringLiteral("vacuum into ?"), {temp.fileName()});
    if (!copied)
        return QStringLiteral("Gagal membuat sandaran database.\r") + copied.error;
    if (const QString problem = checkDatabaseFile(temp.fileName(), true); !problem.isEmpty())
        return QStringLiteral("Sandaran yang dibuat rosak.\r") + problem;
    if (::fsync(temp.handle()) != 0 || std::rename(QFile::encodeName(temp.fileName()).constData(),
                                                   QFile::encodeName(absolute).constData()) != 0)
        return QStringLiteral("Gagal menulis fail sandaran %1.").arg(absolute);
    temp.setAutoRemove(false);
    return {};
}

QString DatabaseBackup::restore(const Config& config, const QString& source)
{
    if (config.engine == Engine::Server)
        return serverMessage();
    const QString database = config.file;
    if (database.isEmpty())
        return QStringLiteral("Fail database tidak ditetapkan dalam konfigurasi.");
    const QString absolute = QFileInfo(source).absoluteFilePath();
    if (sameFile(absolute, database))
        return QStringLiteral("Fail sandaran tidak boleh sama dengan fail database.");
    if (!QFileInfo(database).dir().exists())
        return QStringLiteral("Folder %1 tidak wujud.").arg(QFileInfo(database).absolutePath());

    // Held to the end: no client logs in while the file is changed.
    DatabaseClaim claim;
    if (!claim.tryExclusiveFile(database))
        return busyMessage();
    if (const QString problem = checkDatabaseFile(absolute, true); !problem.isEmpty())
        return problem;
    // The backup is copied beside the database first and that copy checked and put in place:
    // what goes in is what was checked, even when the backup named is the kept copy that
    // the next step replaces.
    // A database named through a link is replaced where the link points.
    const QFileInfo databaseInfo(OutputPath::resolved(database));
    QTemporaryFile incoming(databaseInfo.absolutePath() + QStringLiteral("/.") +
                            databaseInfo.fileName() + QStringLiteral(".XXXXXX") +
                            temporarySuffix());
    if (!incoming.open() || ::flock(incoming.handle(), LOCK_EX | LOCK_NB) != 0 ||
        !copyInto(absolute, incoming))
        return QStringLiteral("Gagal memulihkan database daripada %1.").arg(absolute);
    if (const QString problem = checkDatabaseFile(incoming.fileName(), true); !problem.isEmpty())
        return problem;

    const bool existed = QFileInfo::exists(database);
    if (existed) {
        // Opening the current file once settles what a crash may have left in its journal
        // before its bytes are copied.
        const QString unreadable = QStringLiteral("Gagal membaca database %1.").arg(database);
        const QString opened =
            withFile(database, false, unreadable, [&](QSqlDatabase& db) -> QString {
                QSqlQuery q(db);
                return q.exec(QStringLiteral("select count(*) from sqlite_master")) ? QString()
                                                                                    : unreadable;
            });
        if (!opened.isEmpty())
            return opened;
        if (copyFile(database, keptCopyFor(database)) != 0)
            return QStringLiteral("Gagal menyimpan salinan %1.").arg(keptCopyFor(database));
        QFile::setPermissions(keptCopyFor(database), QFile::ReadOwner | QFile::WriteOwner);
    }
    // The copy keeps the permissions of the file it replaces (a new one is the owner's only,
    // as the temporary file was made) and takes its name.
    if (existed)
        incoming.setPermissions(QFile(databaseInfo.absoluteFilePath()).permissions());
    if (std::rename(QFile::encodeName(incoming.fileName()).constData(),
                    QFile::encodeName(databaseInfo.absoluteFilePath()).constData()) != 0)
        return QStringLiteral("Gagal memulihkan database daripada %1.").arg(absolute);
    incoming.setAutoRemove(false);
    return {};
}

} // namespace markora
