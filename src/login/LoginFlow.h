#pragma once

#include <functional>

namespace markora {

struct AppServices;
class Tdata;
struct LoginContext;
class Messenger;
class CursorControl;
class LoginDialogs;

// Login, logout and password change as the main window runs them.
class LoginFlow
{
public:
    using SetLoggedIn = std::function<void(bool)>;

    LoginFlow(AppServices& services, LoginDialogs& dialogs, SetLoggedIn setLoggedIn);

    bool login();
    bool logout();
    bool changePassword();

private:
    Tdata& m_data;
    LoginContext& m_context;
    Messenger& m_messenger;
    CursorControl& m_cursor;
    LoginDialogs& m_dialogs;
    SetLoggedIn m_setLoggedIn;
};

} // namespace markora
