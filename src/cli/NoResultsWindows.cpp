#include "cli/NoResultsWindows.h"

#include "core/Messenger.h"
#include "data/Completeness.h"

namespace markora {

bool NoResultsWindows::confirmIncomplete(const QString&, ExamLevel examLevel,
                                         const QList<MissingLine>& lines)
{
    m_messenger.information(missingCountText(examLevel, Completeness::total(lines)));
    return true;
}

QString NoResultsWindows::missingCountText(ExamLevel examLevel, int pupils)
{
    return (examLevel == ExamLevel::RealExamination ? QStringLiteral("Gred belum diisi: %1")
                                                    : QStringLiteral("Markah belum diisi: %1"))
        .arg(pupils);
}

} // namespace markora
