#pragma once

#include "core/Result.h"
#include "data/Account.h"

#include <optional>
#include <QList>
#include <QString>
#include <QStringList>

namespace markora {

class Tdata;

// The statements and column names of the user accounts (pengguna$). Passwords are stored
// only as hashes; the callers hash them.
class AccountStore
{
public:
    static QString table() { return QStringLiteral("pengguna$"); }
    static QString namaLogin() { return QStringLiteral("namalogin"); }
    static QString kataLaluan() { return QStringLiteral("katalaluan"); }
    static QString nama() { return QStringLiteral("nama"); }
    static QString level() { return QStringLiteral("level"); }
    static QString kelas() { return QStringLiteral("kelas"); }
    static QString tingkatan() { return QStringLiteral("tingkatan"); }
    static QStringList columns();

    // The account whose login name equals `loginName` exactly (letter case included); nullopt
    // when there is none. A failed read is the Error readFailedMessage() with the engine's text.
    static Result<std::optional<Account>> find(Tdata& data, const QString& loginName);
    // Inserts a new account; the caller has hashed the password. A failure is the Error
    // writeFailedMessage() with the engine's text.
    static Result<void> insert(Tdata& data, const Account& account);
    // Stores `hash` as the password of the account named exactly `loginName`. A success only
    // when that one account was changed; no such account is the Error notFoundMessage().
    static Result<void> setPasswordHash(Tdata& data, const QString& loginName, const QString& hash);
    // The login names of every account, Administrators included.
    static Result<QStringList> loginNames(Tdata& data);
    // The login name, name and class of every account that has a class, by login name (compared
    // character by character, the same on every engine); the hash is not read.
    static Result<QList<Account>> withClass(Tdata& data);

    static QString readFailedMessage() { return QStringLiteral("Gagal membaca akaun pengguna."); }
    static QString writeFailedMessage()
    {
        return QStringLiteral("Gagal menyimpan akaun pengguna.");
    }
    static QString notFoundMessage() { return QStringLiteral("Akaun pengguna tidak wujud."); }
};

} // namespace markora
