#pragma once

#include <QVariant>

namespace markora {

// How a grade cell draws attention: D and E in bold red, T (absent) in bold blue.
class GradeColours
{
public:
    static QVariant foreground(const QString& grade);
    static QVariant font(const QString& grade);
};

} // namespace markora
