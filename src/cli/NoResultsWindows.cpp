#include "cli/NoResultsWindows.h"

#include "core/Messenger.h"
#include "data/Completeness.h"

namespace markora {

bool NoResultsWindows::confirmIncomplete(const QString&, int examLevel,
                                         const QList<MissingLine>& lines)
{
    m_messenger.information(missingCountText(examLevel, Completeness::total(lines)));
    return true;
}

QString NoResultsWindows::missingCountText(int examLevel, int pupils)
{
    return (examLevel == 2 ? QStringLiteral("Gred belum diisi: %1")
                           : QStringLiteral("Markah belum diisi: %1"))
        .arg(pupils);
}

} // namespace markora
