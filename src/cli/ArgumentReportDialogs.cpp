/*
 * Answers the exam-name and pupil-count questions without a window; an option given as empty text
 * still replaces the proposal.
 */
#include "cli/ArgumentReportDialogs.h"

namespace markora {

std::optional<QString> ArgumentReportDialogs::askExamName(const QString& proposed)
{
    return examName.value_or(proposed);
}

std::optional<QString> ArgumentReportDialogs::askPupilCount(const QString& proposed)
{
    return pupilCount.value_or(proposed);
}

} // namespace markora
