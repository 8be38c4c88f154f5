#include "GradeAverages.h"

namespace markora {

std::optional<double> GradeAverages::gpmp(int a, int b, int c, int d, int e)
{
    return average(weightSum(a, b, c, d, e), static_cast<long long>(a) + b + c + d + e);
}

long long GradeAverages::weightSum(int a, int b, int c, int d, int e)
{
    return static_cast<long long>(a) + 2LL * b + 3LL * c + 4LL * d + 5LL * e;
}

std::optional<double> GradeAverages::percent(int part, int whole)
{
    if (whole <= 0)
        return std::nullopt;
    return 100.0 * part / whole;
}

std::optional<double> GradeAverages::average(long long weights, long long candidates)
{
    if (candidates <= 0)
        return std::nullopt;
    return static_cast<double>(weights) / static_cast<double>(candidates);
}

} // namespace markora
