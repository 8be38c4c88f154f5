#include "maintenance/widgets/MaintenanceFeature.h"

#include "core/ActionHandlers.h"
#include "maintenance/MaintenanceActions.h"
#include "maintenance/widgets/WindowMaintenanceDialogs.h"
#include "ui/FeatureContext.h"

namespace markora {

MaintenanceFeature::MaintenanceFeature(FeatureContext& context, ActionHandlers& handlers,
                                       ActionIcons& /*icons*/)
{
    MaintenanceDialogs* dialogs = context.screens.maintenance;
    if (!dialogs) {
        m_ownDialogs = std::make_unique<WindowMaintenanceDialogs>(context.parent);
        dialogs = m_ownDialogs.get();
    }
    m_actions = std::make_unique<MaintenanceActions>(context.services, *dialogs);
    MaintenanceActions* a = m_actions.get();
    handlers.add(ActionId::acCompactDatabase, [a] { a->compactDatabase(); });
    handlers.add(ActionId::acCheckIntegrity, [a] { a->checkIntegrity(); });
    handlers.add(ActionId::acInsertLogo, [a] { a->insertLogo(); });
}

MaintenanceFeature::~MaintenanceFeature() = default;

} // namespace markora
