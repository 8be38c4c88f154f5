#pragma once

#include "cli/CliSession.h"

namespace markora {

// The imports from a file the user names.
class ImportCommands : public CliCommandGroup
{
public:
    explicit ImportCommands(CliSession& session) : CliCommandGroup(session) {}

    // import-pupils: the pupils of a sheet, by the user's mapping of its columns.
    int importPupils();
};

} // namespace markora
