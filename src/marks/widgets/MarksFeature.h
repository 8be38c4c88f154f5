#pragma once

#include <memory>

namespace markora {

class ActionHandlers;
class ActionIcons;
class MarksActions;
class MarksDialogs;
struct FeatureServices;

// The marks entry actions: by subject, by pupil, and deleting a class's marks.
class MarksFeature
{
public:
    // Registers the handler and the icon of each of its actions.
    // Dialogs left null are the program's own windows.
    MarksFeature(FeatureServices& context, MarksDialogs* dialogs, ActionHandlers& handlers,
                 ActionIcons& icons);
    ~MarksFeature();

private:
    std::unique_ptr<MarksDialogs> m_ownDialogs;
    std::unique_ptr<MarksActions> m_actions;
};

} // namespace markora
