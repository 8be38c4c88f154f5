#pragma once

#include "core/ExamLevel.h"

#include <QtGlobal>

namespace markora::test {

// The level a table of cases names by its stored number (1 or 2); any other number is a fault
// in the table.
inline ExamLevel levelOf(int number)
{
    const std::optional<ExamLevel> level = examLevelFromNumber(number);
    if (!level)
        qFatal("not an exam level: %d", number);
    return *level;
}

} // namespace markora::test
