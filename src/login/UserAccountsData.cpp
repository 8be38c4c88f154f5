#include "login/UserAccountsData.h"

#include "core/Messenger.h"
#include "login/AccountChoices.h"
#include "login/AccountTable.h"

namespace markora {

UserAccountsData::UserAccountsData() = default;
UserAccountsData::UserAccountsData(UserAccountsData&&) noexcept = default;
UserAccountsData& UserAccountsData::operator=(UserAccountsData&&) noexcept = default;
UserAccountsData::~UserAccountsData() = default;

std::optional<UserAccountsData> UserAccountsData::load(Tdata& data, Messenger& messenger)
{
    QString error;
    const auto codes = AccountChoices::classCodes(data, &error);
    if (!codes) {
        messenger.error(QStringLiteral("Gagal membaca senarai kelas."));
        return std::nullopt;
    }
    UserAccountsData loaded;
    loaded.classCodes = *codes;
    loaded.accounts = std::make_unique<AccountTable>(data, messenger);
    if (!loaded.accounts->open()) // a failed read shows its own message
        return std::nullopt;
    return loaded;
}

} // namespace markora
