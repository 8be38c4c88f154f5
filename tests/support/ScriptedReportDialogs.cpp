#include "support/ScriptedReportDialogs.h"

namespace markora::test {

std::optional<QString> ScriptedReportDialogs::askExamName(const QString& proposedText)
{
    calls << QStringLiteral("examName");
    proposed << proposedText;
    return m_examNames.isEmpty() ? std::nullopt : m_examNames.takeFirst();
}

std::optional<QString> ScriptedReportDialogs::askPupilCount(const QString& proposedText)
{
    calls << QStringLiteral("pupilCount");
    proposed << proposedText;
    return m_pupilCounts.isEmpty() ? std::nullopt : m_pupilCounts.takeFirst();
}

} // namespace markora::test
