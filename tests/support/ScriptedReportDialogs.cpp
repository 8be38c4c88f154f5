#include "support/ScriptedReportDialogs.h"

namespace markora::test {

std::optional<QString> ScriptedReportDialogs::askExamName(const QString& proposedText)
{
    calls << QStringLiteral("examName");
    proposed << proposedText;
    return m_examNames.isEmpty() ? std::nullopt : m_examNames.takeFirst();
}

} // namespace markora::test
