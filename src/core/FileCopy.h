#pragma once

#include <QString>

namespace markora {

// Copies source to destination (created or overwritten). 0 on success, -1 on any failure;
// never shows a message: the caller reports. Copying a file onto itself fails. The copy is
// written beside the destination and renamed over it, so a failure keeps the old file whole.
int copyFile(const QString& source, const QString& destination);

} // namespace markora
