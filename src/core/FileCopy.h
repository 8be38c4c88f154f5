#pragma once

#include <QSaveFile>
#include <QString>

#include <functional>

namespace markora {

// A QSaveFile that takes a short write for a failure. The system writes as much as fits and
// reports the full disk (or the size limit) only at the next write, and QSaveFile::commit()
// writes out its buffer without looking at the result: either way QSaveFile would put the
// part that was written in place of the old file. Here a write that is not whole fails, and
// so does every write after it and commit(), which keeps the old file.
class SaveFile : public QSaveFile
{
public:
    using QSaveFile::QSaveFile;
    bool commit();

protected:
    qint64 writeData(const char* data, qint64 len) override;

private:
    bool m_short = false;
};

// Copies source to destination (created or overwritten). 0 on success, -1 on any failure;
// never shows a message: the caller reports. Copying a file onto itself fails. The copy is
// written beside the destination and renamed over it, so a failure keeps the old file whole.
int copyFile(const QString& source, const QString& destination);

// For a library that writes only to a file it names itself: `write` is given the name of a
// new file in a temporary folder of its own; when it returns true the whole file is copied
// over `destination` as copyFile does, so a failure on the way keeps the old file whole. The
// temporary folder goes in every case. False with a reason in `error` when `write` fails
// (it sets the reason) or the copy does.
bool writeThroughTemporary(const QString& destination,
                           const std::function<bool(const QString& file, QString* error)>& write,
                           QString* error);

} // namespace markora
