#include "core/LoginContext.h"

namespace markora {

QString LoginContext::levelName(int level)
{
    switch (level) {
    case 1:
        return QStringLiteral("Semua Orang");
    case 2:
        return QStringLiteral("Guru Kelas");
    case 3:
        return QStringLiteral("Penyelia Darjah");
    case 4:
        return QStringLiteral("SU Peperiksaan");
    case 5:
        return QStringLiteral("Administrator");
    default:
        return {};
    }
}

} // namespace markora
