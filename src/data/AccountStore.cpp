/*
 * Builds and runs the SQL for the user accounts through SqlStatement and maps rows to Account
 * values. The calls share no state: each takes the Tdata to work on, binds its values as
 * parameters and turns a failed statement into an Error with a fixed message plus the engine's
 * text. Table and column names come from the class's own functions, so statements and row lookups
 * stay in step.
 */
#include "data/AccountStore.h"

#include "core/SqlStatement.h"
#include "core/Tdata.h"

#include <algorithm>

namespace markora {

namespace {

QString trimmedText(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString().trimmed();
}

} // namespace

QStringList AccountStore::columns()
{
    // insert() binds its six values in this order and writes six placeholders, so a column added
    // or moved here must be matched there.
    return {namaLogin(), kataLaluan(), nama(), level(), kelas(), tingkatan()};
}

Result<std::optional<Account>> AccountStore::find(Tdata& data, const QString& loginName)
{
    const SqlResult r =
        SqlStatement::select(data,
                             QStringLiteral("select ") + columns().join(QStringLiteral(", ")) +
                                 QStringLiteral(" from ") + table() + QStringLiteral(" where ") +
                                 namaLogin() + QStringLiteral(" = ?"),
                             {loginName});
    if (!r)
        return Error{readFailedMessage(), r.error};
    for (int i = 0; i < r.rows.rowCount(); ++i) {
        // The comparison is exact on both engines; check again in case a column collation
        // ignores case.
        if (r.rows.text(i, namaLogin()) != loginName)
            continue;
        Account a;
        a.loginName = r.rows.text(i, namaLogin());
        a.passwordHash = r.rows.text(i, kataLaluan());
        a.name = r.rows.text(i, nama());
        // Kept as a variant so that a null level stays distinguishable from a number.
        a.level = r.rows.value(i, level());
        a.kelas = trimmedText(r.rows.value(i, kelas()));
        a.tingkatan = trimmedText(r.rows.value(i, tingkatan()));
        return std::optional<Account>(a);
    }
    // No exact match is a success holding nullopt, which the caller can tell apart from a failed
    // read.
    return std::optional<Account>();
}

Result<void> AccountStore::insert(Tdata& data, const Account& account)
{
    const SqlResult r = SqlStatement::exec(
        data,
        QStringLiteral("insert into ") + table() + QStringLiteral(" (") +
            columns().join(QStringLiteral(", ")) + QStringLiteral(") values (?, ?, ?, ?, ?, ?)"),
        {account.loginName, account.passwordHash, account.name, account.level, account.kelas,
         account.tingkatan});
    if (!r)
        return Error{writeFailedMessage(), r.error};
    return {};
}

Result<void> AccountStore::setPasswordHash(Tdata& data, const QString& loginName,
                                           const QString& hash)
{
    const SqlResult r = SqlStatement::exec(
        data,
        QStringLiteral("update ") + table() + QStringLiteral(" set ") + kataLaluan() +
            QStringLiteral(" = ? where ") + namaLogin() + QStringLiteral(" = ?"),
        {hash, loginName});
    if (!r)
        return Error{writeFailedMessage(), r.error};
    // An update that matches no row is no SQL error, so the affected row count has to reveal a
    // missing account.
    if (r.rowsAffected != 1)
        return Error{notFoundMessage(), {}};
    return {};
}

Result<QStringList> AccountStore::loginNames(Tdata& data)
{
    const SqlResult r = SqlStatement::select(data, QStringLiteral("select ") + namaLogin() +
                                                       QStringLiteral(" from ") + table());
    if (!r)
        return Error{readFailedMessage(), r.error};
    QStringList names;
    for (int i = 0; i < r.rows.rowCount(); ++i)
        names << r.rows.text(i, namaLogin());
    return names;
}

Result<QList<Account>> AccountStore::withClass(Tdata& data)
{
    const SqlResult r = SqlStatement::select(
        data, QStringLiteral("select ") + namaLogin() + QStringLiteral(", ") + nama() +
                  QStringLiteral(", ") + kelas() + QStringLiteral(" from ") + table());
    if (!r)
        return Error{readFailedMessage(), r.error};
    QList<Account> accounts;
    for (int i = 0; i < r.rows.rowCount(); ++i) {
        // passwordHash, level and tingkatan are left unset, so this Account must not be used as a
        // complete record.
        Account a;
        a.loginName = r.rows.value(i, namaLogin()).toString();
        a.name = r.rows.value(i, nama()).toString();
        a.kelas = r.rows.text(i, kelas());
        if (!a.kelas.isEmpty())
            accounts << a;
    }
    // Sorted here rather than by the database, whose collation may differ. QString compares code
    // units, so "Zaki" comes before "ali".
    std::sort(accounts.begin(), accounts.end(),
              [](const Account& a, const Account& b) { return a.loginName < b.loginName; });
    return accounts;
}

} // namespace markora
