#pragma once

#include <memory>

namespace markora {

class ActionHandlers;
class ActionIcons;
class MaintenanceActions;
class MaintenanceDialogs;
struct FeatureContext;

// The database maintenance actions: compaction, the integrity check, the school logo. Their
// icons are the main window's own.
class MaintenanceFeature
{
public:
    MaintenanceFeature(FeatureContext& context, ActionHandlers& handlers, ActionIcons& icons);
    ~MaintenanceFeature();

private:
    std::unique_ptr<MaintenanceDialogs> m_ownDialogs;
    std::unique_ptr<MaintenanceActions> m_actions;
};

} // namespace markora
