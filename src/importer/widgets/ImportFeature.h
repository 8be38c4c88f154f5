#pragma once

#include <memory>

namespace markora {

class ActionHandlers;
class ActionIcons;
class ImportDialogs;
struct FeatureServices;

// The pupil import ("Impot Data Murid"): its handler opens the import wizard over the shared
// database.
class ImportFeature
{
public:
    // Dialogs left null are the program's own windows.
    ImportFeature(FeatureServices& context, ImportDialogs* dialogs, ActionHandlers& handlers,
                  ActionIcons& icons);
    ~ImportFeature();

private:
    std::unique_ptr<ImportDialogs> m_ownDialogs;
};

} // namespace markora
