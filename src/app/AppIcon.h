#pragma once

#include <QIcon>
#include <QPixmap>

namespace markora {

// The program's icon: a mark sheet with a grade badge, drawn at any size.
class AppIcon
{
public:
    static QPixmap pixmap(int size);
    static QIcon icon();
};

} // namespace markora
