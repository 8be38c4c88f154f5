#pragma once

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
    // when there is none or the read failed. `error` (may be null) is set to the engine's text
    // when the read failed and cleared otherwise.
    static std::optional<Account> find(Tdata& data, const QString& loginName, QString* error);
    // Inserts a new account; the caller has hashed the password.
    static bool insert(Tdata& data, const Account& account, QString* error);
    // Stores `hash` as the password of the account named exactly `loginName`. True only when
    // that one account was changed.
    static bool setPasswordHash(Tdata& data, const QString& loginName, const QString& hash,
                                QString* error = nullptr);
    // The login names of every account, Administrators included; nullopt when they cannot be
    // read (the engine's text in `error`).
    static std::optional<QStringList> loginNames(Tdata& data, QString* error = nullptr);
    // The login name, name and class of every account that has a class, by login name (compared
    // character by character, the same on every engine); the hash is not read. nullopt when
    // they cannot be read.
    static std::optional<QList<Account>> withClass(Tdata& data, QString* error = nullptr);
};

} // namespace markora
