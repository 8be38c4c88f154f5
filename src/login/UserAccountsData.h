#pragma once

#include <memory>
#include <optional>
#include <QStringList>

namespace markora {

class AccountTable;
class Messenger;
class Tdata;

// What the user-accounts window shows, read before the window is built: the class codes of
// the register (its Kelas and Darjah lists) and the accounts, opened.
struct UserAccountsData
{
    std::unique_ptr<AccountTable> accounts;
    QStringList classCodes;

    // Reads both. A failure is reported through the messenger ("Gagal membaca senarai
    // kelas.", or the accounts table's own message) and gives nullopt.
    static std::optional<UserAccountsData> load(Tdata& data, Messenger& messenger);

    UserAccountsData();
    UserAccountsData(UserAccountsData&&) noexcept;
    UserAccountsData& operator=(UserAccountsData&&) noexcept;
    ~UserAccountsData();
};

} // namespace markora
