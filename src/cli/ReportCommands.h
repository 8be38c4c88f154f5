#pragma once

#include "cli/CliSession.h"

namespace markora {

// The reports: every print action by name, the trail of mark changes and the marks not yet
// entered.
class ReportCommands : public CliCommandGroup
{
public:
    explicit ReportCommands(CliSession& session) : CliCommandGroup(session) {}

    // report ACTION: one print action to a file.
    int report();
    // mark-history: the trail of a test's mark changes, on the terminal or to a file.
    int markHistory();
    // missing-marks: what is still missing in a test; SomethingMissing when anything is.
    int missingMarks();
};

} // namespace markora
