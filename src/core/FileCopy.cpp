#include "core/FileCopy.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace markora {

int copyFile(const QString& source, const QString& destination)
{
    const QFileInfo src(source);
    const QFileInfo dst(destination);
    if (!src.isFile())
        return -1;
    // Rewriting a file while reading it would destroy it.
    if (dst.exists() && src.canonicalFilePath() == dst.canonicalFilePath())
        return -1;

    QFile in(source);
    if (!in.open(QIODevice::ReadOnly))
        return -1;
    // Written beside the destination and renamed over it when whole: a failure on the way
    // leaves the file that was there as it was.
    QSaveFile out(destination);
    if (!out.open(QIODevice::WriteOnly))
        return -1;
    char buffer[64 * 1024];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        if (out.write(buffer, n) != n)
            return -1; // the temporary file goes with `out`
    }
    return out.commit() ? 0 : -1;
}

} // namespace markora
