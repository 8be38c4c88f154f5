#pragma once

#include "cli/CliSession.h"

namespace markora {

// The database itself: its installation, the sample school, compaction, the integrity check,
// the logo, backup and restore.
class MaintenanceCommands : public CliCommandGroup
{
public:
    explicit MaintenanceCommands(CliSession& session) : CliCommandGroup(session) {}

    // init: the fixed tables and the first Administrator.
    int init();
    // demo: the sample school with its two tests, their marks and results.
    int demo();
    // compact, check-integrity and set-logo.
    int maintenance(const QString& command);
    // backup FILE: a copy of the embedded database.
    int backup();
    // restore: run without a login, on the database file of the configuration.
    int restore();

private:
    bool createDemoTests(QStringList* created, quint32 seed);
};

} // namespace markora
