#pragma once

#include <QString>

namespace markora {

// Copies source to destination (created or overwritten). 0 on success, -1 on any failure;
// never shows a message: the caller reports. Copying a file onto itself fails.
int copyFile(const QString& source, const QString& destination);

} // namespace markora
