#pragma once

#include <memory>

namespace markora {

class ActionHandlers;
class ActionIcons;
class LoginDialogs;
class LoginFlow;
struct FeatureContext;

// The login actions: login, logout, password change and the user accounts.
class LoginFeature
{
public:
    // Registers the handler and the icon of each of its actions.
    LoginFeature(FeatureContext& context, ActionHandlers& handlers, ActionIcons& icons);
    ~LoginFeature();

private:
    LoginFlow flow();

    FeatureContext& m_context;
    std::unique_ptr<LoginDialogs> m_ownDialogs;
    LoginDialogs* m_dialogs;
};

} // namespace markora
