#pragma once

#include "cli/CliSession.h"
#include "core/ChoiceItem.h"

namespace markora {

// The marks of one class in a test: the fill-in sheet written and read back, the marks shown
// and deleted.
class MarksCommands : public CliCommandGroup
{
public:
    explicit MarksCommands(CliSession& session) : CliCommandGroup(session) {}

    // marks-sheet, import-marks, show-marks and delete-marks.
    int marks(const QString& command);

private:
    int showMarks(const QList<ChoiceItem>& subjectItems);
};

} // namespace markora
