#include "core/FileCopy.h"

#include <QFile>
#include <QFileInfo>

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
    QFile out(destination);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return -1;
    char buffer[64 * 1024];
    for (;;) {
        const qint64 n = in.read(buffer, sizeof buffer);
        if (n < 0)
            return -1;
        if (n == 0)
            break;
        if (out.write(buffer, n) != n)
            return -1;
    }
    if (!out.flush())
        return -1;
    out.close();
    return out.error() == QFileDevice::NoError ? 0 : -1;
}

} // namespace markora
