#pragma once

#include "core/ExamLevel.h"

#include <optional>
#include <QString>

namespace markora {

// A test as the test picker lists it.
struct ChosenTest
{
    QString name;
    QString description;                // empty when the test has none
    std::optional<ExamLevel> examLevel; // none when its stored number is neither 1 nor 2
};

// The test picker and the exam-level picker. Each hands back what was confirmed and nullopt
// on Cancel (the action then ends without a message); the caller writes the login context.
class TestPickers
{
public:
    virtual ~TestPickers() = default;
    // The current test: its name, description and exam level.
    virtual std::optional<ChosenTest> pickTest() = 0;
    // The exam level alone.
    virtual std::optional<ExamLevel> pickExamLevel() = 0;
};

} // namespace markora
