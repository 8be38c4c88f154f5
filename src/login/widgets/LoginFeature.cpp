#include "login/widgets/LoginFeature.h"

#include "core/ActionHandlers.h"
#include "login/LoginFlow.h"
#include "login/widgets/TfrmUrusPengguna.h"
#include "login/widgets/WindowLoginDialogs.h"
#include "ui/FeatureContext.h"

namespace markora {

LoginFeature::LoginFeature(FeatureContext& context, ActionHandlers& handlers)
    : m_context(context), m_dialogs(context.screens.login)
{
    if (!m_dialogs) {
        m_ownDialogs = std::make_unique<WindowLoginDialogs>(context.parent);
        m_dialogs = m_ownDialogs.get();
    }
    handlers.add(ActionId::acLogin, [this] { flow().login(); });
    handlers.add(ActionId::acLogout, [this] { flow().logout(); });
    handlers.add(ActionId::acChangePassword, [this] { flow().changePassword(); });
    handlers.add(ActionId::acManageUsers,
                 [this] { TfrmUrusPengguna::run(m_context.services, m_context.parent); });
}

LoginFeature::~LoginFeature() = default;

LoginFlow LoginFeature::flow()
{
    return LoginFlow(m_context.services, *m_dialogs, m_context.setLoggedIn);
}

} // namespace markora
