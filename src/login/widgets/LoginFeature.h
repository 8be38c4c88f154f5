#pragma once

#include <memory>

namespace markora {

class ActionHandlers;
class ActionIcons;
class LoginDialogs;
class LoginFlow;
struct FeatureServices;

// The login actions: login, logout, password change and the user accounts.
class LoginFeature
{
public:
    // Registers the handler and the icon of each of its actions.
    // Dialogs left null are the program's own windows.
    LoginFeature(FeatureServices& context, LoginDialogs* dialogs, ActionHandlers& handlers,
                 ActionIcons& icons);
    ~LoginFeature();

private:
    LoginFlow flow();

    FeatureServices& m_context;
    std::unique_ptr<LoginDialogs> m_ownDialogs;
    LoginDialogs* m_dialogs;
};

} // namespace markora
