#pragma once

#include "cli/CliSession.h"

namespace markora {

// The test files: the list of tests, and creating, deleting and changing the subjects of one.
class TestFileCommands : public CliCommandGroup
{
public:
    explicit TestFileCommands(CliSession& session) : CliCommandGroup(session) {}

    // tests: every registered test with its exam level, result state and description.
    int tests();
    // create-test, add-subjects, remove-subjects and delete-test.
    int testFile(const QString& command);
};

} // namespace markora
