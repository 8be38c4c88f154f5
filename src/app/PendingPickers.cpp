#include "app/PendingPickers.h"

#include "core/Messenger.h"

namespace markora {

bool PendingPickers::pending()
{
    m_messenger.information(QStringLiteral("Pemilihan ini belum tersedia dalam versi ini."));
    return false;
}

bool PendingPickers::pickClass(LoginContext&) { return pending(); }
bool PendingPickers::pickTest(LoginContext&) { return pending(); }
bool PendingPickers::pickExamLevel(LoginContext&) { return pending(); }
bool PendingPickers::pickAnyClass(LoginContext&) { return pending(); }
std::optional<QStringList> PendingPickers::pickClassGroup(const LoginContext&) { return pending(), std::nullopt; }
std::optional<QStringList> PendingPickers::pickClassesInTest(const LoginContext&) { return pending(), std::nullopt; }
std::optional<QStringList> PendingPickers::pickSubjects() { return pending(), std::nullopt; }
std::optional<QString> PendingPickers::pickOneSubject(const LoginContext&) { return pending(), std::nullopt; }
std::optional<QStringList> PendingPickers::pickSubjectsOfTest(const LoginContext&) { return pending(), std::nullopt; }
std::optional<QString> PendingPickers::pickSortOrder() { return pending(), std::nullopt; }

} // namespace markora
