#include "marks/GradeKeys.h"

namespace markora {

namespace {

bool isControl(QChar c)
{
    return c == QLatin1Char('\b') || c == QLatin1Char('\r') || c == QLatin1Char('\n');
}

} // namespace

std::optional<QChar> GradeKeys::mark(QChar typed)
{
    const QChar c = typed.toUpper();
    if (isControl(c) || (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char('T'))
        return c;
    return std::nullopt;
}

std::optional<QChar> GradeKeys::grade(QChar typed)
{
    const QChar c = typed.toUpper();
    if (isControl(c) || (c >= QLatin1Char('A') && c <= QLatin1Char('E')) || c == QLatin1Char('R') ||
        c == QLatin1Char('T'))
        return c;
    return std::nullopt;
}

} // namespace markora
