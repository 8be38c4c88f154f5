#pragma once

#include <optional>

namespace markora {

// The grade averages the subject analyses print beside the grade counts. A grade weighs its
// place in the scale (A 1, B 2, C 3, D 4, E 5); the lower the average, the better. Only the
// candidates with a grade A to E count: T (absent) and R have no weight.
class GradeAverages
{
public:
    // The subject grade average (GPMP): (1A + 2B + 3C + 4D + 5E) / (A + B + C + D + E);
    // nullopt when the subject has no candidate.
    static std::optional<double> gpmp(int a, int b, int c, int d, int e);

    // The sum of weights 1A + 2B + 3C + 4D + 5E, the numerator of the averages (the school
    // average GPS adds these up over its subjects and divides by their candidates).
    static long long weightSum(int a, int b, int c, int d, int e);

    // `part` as a percentage of `whole`; nullopt when `whole` is not above zero.
    static std::optional<double> percent(int part, int whole);

    // weights / candidates; nullopt when there is no candidate.
    static std::optional<double> average(long long weights, long long candidates);
};

} // namespace markora
