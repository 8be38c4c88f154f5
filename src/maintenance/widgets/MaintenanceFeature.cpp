#include "maintenance/widgets/MaintenanceFeature.h"

#include "core/ActionHandlers.h"
#include "maintenance/MaintenanceActions.h"
#include "maintenance/widgets/WindowMaintenanceDialogs.h"
#include "ui/FeatureServices.h"

namespace markora {

MaintenanceFeature::MaintenanceFeature(FeatureServices& context, MaintenanceDialogs* dialogs,
                                       ActionHandlers& handlers, ActionIcons& /*icons*/)
{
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
