#include "login/LoginService.h"

#include "core/LoginContext.h"
#include "core/SqlNames.h"
#include "core/Tdata.h"
#include "data/AccountStore.h"
#include "data/PasswordHash.h"
#include "data/Schema.h"

namespace markora {

QString LoginService::messageFor(Outcome outcome)
{
    switch (outcome) {
    case Outcome::Ignored:
    case Outcome::LoggedIn:
        return {};
    case Outcome::Transport:
        return Tdata::stepMessage(Tdata::Step::Transport);
    case Outcome::Engine:
        return Tdata::stepMessage(Tdata::Step::Engine);
    case Outcome::Database:
        return Tdata::stepMessage(Tdata::Step::Database);
    case Outcome::ReadFailed:
        return QStringLiteral("Gagal membuka fail.");
    case Outcome::UnknownLogin:
        return QStringLiteral(
            "Nama login salah.\r\nNama login dan kata laluan\r\nadalah case sensitif.");
    case Outcome::WrongPassword:
        return QStringLiteral(
            "Kata laluan salah.\r\nNama login dan kata laluan\r\nadalah case sensitif.");
    case Outcome::InvalidLevel:
        return QStringLiteral("Akaun ini tidak mempunyai taraf pengguna yang sah (1 hingga "
                              "5).\rSila hubungi admin untuk bantuan.");
    }
    return {};
}

QString LoginService::notInstalledHint()
{
    return QStringLiteral("Database ini belum dipasang. Sila jalankan pemasangan (markora-cli "
                          "init) dahulu.");
}

QString LoginService::welcomeMessage(const QString& name, const LoginContext& context)
{
    return QStringLiteral("Login berjaya.\r\nSelamat datang ") + name + QStringLiteral("\r\n") +
           QStringLiteral("Taraf ") + LoginContext::levelName(toInt(context.accessLevel)) +
           QLatin1Char(' ') + context.userClass + context.userDarjah;
}

LoginService::Result LoginService::login(Tdata& data, LoginContext& context,
                                         const QString& loginName, const QString& password,
                                         const QString& server)
{
    auto refuse = [](Outcome outcome, const QString& detail = {}) {
        return Result{outcome, MessageKind::Error, messageFor(outcome), detail};
    };

    const QString name = loginName.trimmed();
    context.loginName = name.left(maxLoginLength);
    if (name.isEmpty())
        return {};

    const QString typedServer = server.trimmed();
    if (!typedServer.isEmpty() && !data.setServerName(typedServer))
        return refuse(Outcome::Transport,
                      QStringLiteral("nama server tidak boleh diubah semasa sambungan terbuka"));

    // A connection kept open over a logout may hold a file that a restore has replaced since.
    if (data.isOpen() && data.engine() == Engine::Embedded &&
        data.claim().fileReplaced(data.config().file))
        data.close();
    if (const auto err = data.open()) {
        switch (err->step) {
        case Tdata::Step::Transport:
            return refuse(Outcome::Transport, err->detail);
        case Tdata::Step::Engine:
            return refuse(Outcome::Engine, err->detail);
        case Tdata::Step::Database:
            return refuse(Outcome::Database, err->detail);
        }
    }

    // A database without the program's tables (an empty file, another program's database)
    // is not taken for one that lacks the account. A database of an earlier version, without
    // the tables that came later, is one.
    const QStringList tables = data.tables();
    for (const QString& fixed : SqlNames::firstVersionTables()) {
        if (!tables.contains(fixed, Qt::CaseInsensitive))
            return Result{Outcome::Database, MessageKind::Error,
                          messageFor(Outcome::Database) + QLatin1Char('\r') + notInstalledHint(),
                          QStringLiteral("jadual %1 tiada").arg(fixed)};
    }
    // An older database is brought up to date before the account is looked up.
    if (const Schema::Upgrade upgraded = Schema::upgrade(data); !upgraded.ok)
        return Result{Outcome::Database, MessageKind::Error, upgraded.message, {}};
    // No account has a longer name; cutting it would log in as the account of its first
    // characters.
    if (name.size() > maxLoginLength)
        return refuse(Outcome::UnknownLogin);

    QString error;
    const auto account = AccountStore::find(data, name, &error);
    if (!error.isEmpty())
        return refuse(Outcome::ReadFailed, error);
    if (!account)
        return refuse(Outcome::UnknownLogin);
    if (!PasswordHash::verify(password.trimmed(), account->passwordHash))
        return refuse(Outcome::WrongPassword);

    bool levelOk = false;
    const int level = account->level.isNull() ? 0 : account->level.toInt(&levelOk);
    if (!levelOk || level < LoginContext::lowestLevel || level > LoginContext::highestLevel)
        return refuse(Outcome::InvalidLevel);

    context.accessLevel = accessLevelFrom(level);
    context.userClass = account->kelas.trimmed().left(4);
    context.userDarjah = account->tingkatan.left(1);
    // The claim that keeps compaction from running under this client; without it (a lock
    // file that cannot be made) the login still goes on.
    data.claim().takeShared(data.claimTarget());
    return Result{
        Outcome::LoggedIn, MessageKind::Information, welcomeMessage(account->name, context), {}};
}

} // namespace markora
