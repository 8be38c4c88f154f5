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

std::optional<qint64> ScriptedReportDialogs::pickHistoryPupil(const QList<ChoiceItem>& pupils)
{
    calls << QStringLiteral("historyPupil");
    historyPupils = choiceTexts(pupils);
    return m_historyPupils.isEmpty() ? std::nullopt : m_historyPupils.takeFirst();
}

} // namespace markora::test
