#include "marks/widgets/GradeColours.h"

#include <QBrush>
#include <QFont>

namespace markora {

QVariant GradeColours::foreground(const QString& grade)
{
    if (grade == QLatin1String("D") || grade == QLatin1String("E"))
        return QBrush(QColor(0xc0, 0x00, 0x00));
    if (grade == QLatin1String("T"))
        return QBrush(QColor(0x00, 0x40, 0xc0));
    return {};
}

QVariant GradeColours::font(const QString& grade)
{
    if (grade == QLatin1String("D") || grade == QLatin1String("E") || grade == QLatin1String("T")) {
        QFont f;
        f.setBold(true);
        return f;
    }
    return {};
}

} // namespace markora
