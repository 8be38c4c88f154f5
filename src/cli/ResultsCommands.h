#pragma once

#include "cli/CliSession.h"

namespace markora {

// A test's results: processed, and exported as a table.
class ResultsCommands : public CliCommandGroup
{
public:
    explicit ResultsCommands(CliSession& session) : CliCommandGroup(session) {}

    // process: the results of a test, and for a school test its positions.
    int process();
    // results: the result columns of a test written to csv or xlsx.
    int results();
};

} // namespace markora
