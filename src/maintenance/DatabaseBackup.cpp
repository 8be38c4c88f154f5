#include "maintenance/DatabaseBackup.h"

#include "core/DatabaseClaim.h"
#include "core/FileCopy.h"
#include "core/SqlNames.h"
#include "core/SqlStatement.h"
#include "core/Tdata.h"
#include "data/Schema.h"

#include <atomic>
#include <cstdio>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>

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
        if (needFixedTables) {
            const QStringList tables = db.tables(QSql::Tables);
            // A backup of an earlier version is brought up to date at the next login.
            for (const QString& name : SqlNames::firstVersionTables())
                if (!tables.contains(name, Qt::CaseInsensitive))
                    return notMarkora(path);
        }
        return {};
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
    const QFileInfo targetInfo(absolute);
    if (!targetInfo.dir().exists())
        return QStringLiteral("Folder %1 tidak wujud.").arg(targetInfo.absolutePath());

    // The copy is made under a temporary name beside the target and takes the name only
    // when it is whole and checked.
    QTemporaryFile temp(targetInfo.absolutePath() + QStringLiteral("/.") + targetInfo.fileName() +
                        QStringLiteral(".XXXXXX"));
    if (!temp.open())
        return QStringLiteral("Gagal menulis fail sandaran %1.").arg(absolute);
    temp.close(); // an empty file: VACUUM INTO writes into it
    const SqlResult copied =
        SqlStatement::exec(data, QStringLiteral("vacuum into ?"), {temp.fileName()});
    if (!copied)
        return QStringLiteral("Gagal membuat sandaran database.\r") + copied.error;
    if (const QString problem = checkDatabaseFile(temp.fileName(), true); !problem.isEmpty())
        return QStringLiteral("Sandaran yang dibuat rosak.\r") + problem;
    if (std::rename(QFile::encodeName(temp.fileName()).constData(),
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
    if (copyFile(absolute, database) != 0)
        return QStringLiteral("Gagal memulihkan database daripada %1.").arg(absolute);
    if (!existed)
        QFile::setPermissions(database, QFile::ReadOwner | QFile::WriteOwner);
    return {};
}

} // namespace markora
