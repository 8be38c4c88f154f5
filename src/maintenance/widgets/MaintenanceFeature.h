#pragma once

#include <memory>

namespace markora {

class ActionHandlers;
class ActionIcons;
class MaintenanceActions;
class MaintenanceDialogs;
struct FeatureServices;

// The database maintenance actions: compaction, the integrity check, the school logo. Their
// icons are the main window's own.
class MaintenanceFeature
{
public:
    // Dialogs left null are the program's own windows.
    MaintenanceFeature(FeatureServices& context, MaintenanceDialogs* dialogs,
                       ActionHandlers& handlers, ActionIcons& icons);
    ~MaintenanceFeature();

private:
    std::unique_ptr<MaintenanceDialogs> m_ownDialogs;
    std::unique_ptr<MaintenanceActions> m_actions;
};

} // namespace markora
