#pragma once

#include <array>
#include <optional>

namespace markora {

// The grading scheme of one subject: the lowest marks that earn the grades A, B, C and D
// (LowerBound1 to LowerBound4 of matapelajaran$); a mark below the last earns E.
//
// A blank bound (nullopt) counts as lower than every number and equal to another blank
// bound, both when a subject is stored and when a mark is graded: every mark reaches a
// blank bound, so with a blank LowerBound4 no mark earns E.
struct SubjectBounds
{
    static constexpr int count = 4;
    std::array<std::optional<int>, count> lower;

    // a > b, a blank being lower than every number and equal to another blank.
    static bool above(const std::optional<int>& a, const std::optional<int>& b);
    // mark >= bound; every mark reaches a blank bound.
    static bool reaches(int mark, const std::optional<int>& bound);
};

} // namespace markora
