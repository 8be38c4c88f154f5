#include "maintenance/LogoFile.h"

#include "core/AppPaths.h"
#include "core/FileCopy.h"

#include <QImage>
#include <QImageReader>

namespace markora {

QString LogoFile::path()
{
    return AppPaths::resolve(fileName());
}

bool LogoFile::install(const QString& source, const QString& target)
{
    QImageReader reader(source, "bmp");
    reader.setDecideFormatFromContent(false);
    if (reader.read().isNull())
        return false;
    return copyFile(source, target) == 0;
}

} // namespace markora
