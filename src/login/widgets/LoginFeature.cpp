#include "login/widgets/LoginFeature.h"

#include "core/ActionHandlers.h"
#include "login/LoginFlow.h"
#include "login/widgets/LoginIcons.h"
#include "login/widgets/TfrmUrusPengguna.h"
#include "login/widgets/WindowLoginDialogs.h"
#include "ui/ActionIcons.h"
#include "ui/FeatureServices.h"

namespace markora {

LoginFeature::LoginFeature(FeatureServices& context, LoginDialogs* dialogs,
                           ActionHandlers& handlers, ActionIcons& icons)
    : m_context(context), m_dialogs(dialogs)
{
    if (!m_dialogs) {
        m_ownDialogs = std::make_unique<WindowLoginDialogs>(context.parent);
        m_dialogs = m_ownDialogs.get();
    }
    handlers.add(ActionId::acLogin, [this] { flow().login(); });
    icons.add(ActionId::acLogin, icons::drawLogin);
    handlers.add(ActionId::acLogout, [this] { flow().logout(); });
    icons.add(ActionId::acLogout, icons::drawLogout);
    handlers.add(ActionId::acChangePassword, [this] { flow().changePassword(); });
    icons.add(ActionId::acChangePassword, icons::drawChangePassword);
    handlers.add(ActionId::acManageUsers,
                 [this] { TfrmUrusPengguna::run(m_context.services, m_context.parent); });
    icons.add(ActionId::acManageUsers, icons::drawManageUsers);
}

LoginFeature::~LoginFeature() = default;

LoginFlow LoginFeature::flow()
{
    return LoginFlow(m_context.services, *m_dialogs, m_context.setLoggedIn);
}

} // namespace markora
