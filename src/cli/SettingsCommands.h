#pragma once

#include "cli/CliSession.h"

namespace markora {

// The settings of the school: the ranking setting and the grade descriptions.
class SettingsCommands : public CliCommandGroup
{
public:
    explicit SettingsCommands(CliSession& session) : CliCommandGroup(session) {}

    int rankingSettings();
    // grade-descriptions: the descriptions shown, or changed by --set and then shown.
    int gradeDescriptions();

private:
    int printGradeDescriptions();
};

} // namespace markora
