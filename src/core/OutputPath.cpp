#include "core/OutputPath.h"

#include "core/DatabaseClaim.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QMutex>

namespace markora {

namespace {

struct Guarded
{
    QMutex mutex;
    QHash<QString, int> files; // absolute database file -> how many guards
};

Guarded& guarded()
{
    static Guarded g;
    return g;
}

QString absolute(const QString& path)
{
    return QFileInfo(path).absoluteFilePath();
}

} // namespace

void OutputPath::guard(const QString& databaseFile)
{
    if (databaseFile.isEmpty())
        return;
    Guarded& g = guarded();
    const QMutexLocker lock(&g.mutex);
    ++g.files[absolute(databaseFile)];
}

void OutputPath::release(const QString& databaseFile)
{
    if (databaseFile.isEmpty())
        return;
    Guarded& g = guarded();
    const QMutexLocker lock(&g.mutex);
    const auto it = g.files.find(absolute(databaseFile));
    if (it != g.files.end() && --it.value() <= 0)
        g.files.erase(it);
}

QString OutputPath::resolved(const QString& path)
{
    QFileInfo info(absolute(path));
    // A dangling link is followed (writing through it would create its target), a few links
    // deep: a ring of links ends as the name it was reached by.
    for (int hops = 0; hops < 40; ++hops) {
        if (info.exists()) {
            const QString canonical = info.canonicalFilePath();
            if (!canonical.isEmpty())
                return canonical;
        }
        if (!info.isSymLink())
            break;
        const QString target = info.symLinkTarget();
        if (target.isEmpty() || target == info.absoluteFilePath())
            break;
        info = QFileInfo(target);
    }
    const QString folder = info.dir().canonicalPath();
    if (folder.isEmpty())
        return QDir::cleanPath(info.absoluteFilePath());
    return folder + QLatin1Char('/') + info.fileName();
}

QStringList OutputPath::databaseFiles(const QString& databaseFile)
{
    if (databaseFile.isEmpty())
        return {};
    return {databaseFile,
            databaseFile + QStringLiteral("-journal"),
            databaseFile + QStringLiteral("-wal"),
            databaseFile + QStringLiteral("-shm"),
            DatabaseClaim::lockFileFor(databaseFile),
            keptCopyFor(databaseFile)};
}

QString OutputPath::refusedMessage(const QString& path)
{
    return QStringLiteral("Fail %1 ialah fail database yang sedang digunakan dan tidak boleh "
                          "ditulis ganti. Sila pilih nama fail lain.")
        .arg(path);
}

QString OutputPath::refusal(const QString& path, const QString& databaseFile)
{
    if (path.isEmpty() || databaseFile.isEmpty())
        return {};
    const QString target = resolved(path);
    // The database's name may itself be a link, or reached through one: its files are
    // compared both as named (resolved beside it) and beside the file it stands for.
    QStringList bases{databaseFile};
    const QString realFile = resolved(databaseFile);
    if (realFile != absolute(databaseFile))
        bases << realFile;
    for (const QString& base : bases)
        for (const QString& file : databaseFiles(base))
            if (resolved(file) == target)
                return refusedMessage(path);
    return {};
}

QString OutputPath::refusal(const QString& path)
{
    QStringList files;
    {
        Guarded& g = guarded();
        const QMutexLocker lock(&g.mutex);
        files = g.files.keys();
    }
    for (const QString& file : files)
        if (QString problem = refusal(path, file); !problem.isEmpty())
            return problem;
    return {};
}

} // namespace markora
