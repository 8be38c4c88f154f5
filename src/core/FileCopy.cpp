#include "core/FileCopy.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>
#include <QTemporaryDir>

namespace markora {

qint64 SaveFile::writeData(const char* data, qint64 len)
{
    if (m_short)
        return -1;
    const qint64 written = QSaveFile::writeData(data, len);
    if (written != len) {
        m_short = true;
        if (errorString().isEmpty() || error() == QFileDevice::NoError)
            setErrorString(QStringLiteral("ruang cakera tidak mencukupi"));
        return -1;
    }
    return written;
}

bool SaveFile::commit()
{
    // QSaveFile::commit() writes out what is still buffered but does not look at the result.
    if (!m_short && !flush())
        m_short = true;
    if (m_short) {
        const QString reason = errorString();
        cancelWriting();
        QSaveFile::commit(); // discards what was written
        setErrorString(reason);
        return false;
    }
    return QSaveFile::commit();
}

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
    SaveFile out(destination);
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

bool writeThroughTemporary(const QString& destination,
                           const std::function<bool(const QString& file, QString* error)>& write,
                           QString* error)
{
    QTemporaryDir folder;
    if (!folder.isValid()) {
        if (error)
            *error = folder.errorString();
        return false;
    }
    const QString file = folder.filePath(QFileInfo(destination).fileName());
    if (!write(file, error))
        return false;
    if (copyFile(file, destination) != 0) {
        if (error) {
            // The reason as the destination's folder gives it.
            QSaveFile probe(destination);
            *error = probe.open(QIODevice::WriteOnly) ? QStringLiteral("fail tidak dapat disalin")
                                                      : probe.errorString();
        }
        return false;
    }
    return true;
}

} // namespace markora
