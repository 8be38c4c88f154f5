#pragma once

#include "prints/ReportDialogs.h"

namespace markora {

// The print actions' input boxes answered from the command line: --exam-name and --count,
// or the proposed text when it is not given.
class ArgumentReportDialogs : public ReportDialogs
{
public:
    std::optional<QString> examName;
    std::optional<QString> pupilCount;

    std::optional<QString> askExamName(const QString& proposed) override;
    std::optional<QString> askPupilCount(const QString& proposed) override;
    // mark-history reads its pupil from --pupil and asks nothing.
    std::optional<qint64> pickHistoryPupil(const QList<ChoiceItem>&) override { return 0; }
};

} // namespace markora
