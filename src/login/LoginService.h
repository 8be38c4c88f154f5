#pragma once

#include <functional>

#include "core/Messenger.h"

#include <QString>

namespace markora {

class Tdata;
struct LoginContext;

// The login itself, shared by the program's login dialog and the command-line tool: the
// connection opened in its three steps, the account read with the login name bound, the
// password verified against its hash, the login context filled.
class LoginService
{
public:
    enum class Outcome
    {
        Ignored,   // empty login name: nothing happens, no message
        Transport, // includes a server name typed while the transport is open
        Engine,
        Database,
        ReadFailed,
        UnknownLogin,
        WrongPassword,
        InvalidLevel,
        LoggedIn,
    };

    struct Result
    {
        Outcome outcome = Outcome::Ignored;
        MessageKind kind = MessageKind::Information;
        QString message; // empty for Ignored
        QString detail;  // the engine's own words, for the command-line tool; never a password
        bool ok() const { return outcome == Outcome::LoggedIn; }
    };

    // loginName, password and server as typed; they are trimmed here. The password is used
    // for the check and not kept.
    static Result login(Tdata& data, LoginContext& context, const QString& loginName,
                        const QString& password, const QString& server = {});

    static QString welcomeMessage(const QString& name, const LoginContext& context);
    static QString messageFor(Outcome outcome);
    // Follows the database message when the database opened but has not been set up.
    static QString notInstalledHint();
    static constexpr int maxLoginLength = 8;
};

} // namespace markora
