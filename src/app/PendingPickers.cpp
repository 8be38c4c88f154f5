#include "app/PendingPickers.h"

#include "core/Messenger.h"

namespace markora {

bool PendingPickers::pickClass(LoginContext&)
{
    m_messenger.information(QStringLiteral("Pemilihan kelas belum tersedia dalam versi ini."));
    return false;
}

bool PendingPickers::pickTest(LoginContext&)
{
    m_messenger.information(QStringLiteral("Pemilihan ujian belum tersedia dalam versi ini."));
    return false;
}

bool PendingPickers::pickExamLevel(LoginContext&)
{
    m_messenger.information(QStringLiteral("Pemilihan peringkat peperiksaan belum tersedia dalam versi ini."));
    return false;
}

} // namespace markora
