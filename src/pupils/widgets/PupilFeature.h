#pragma once

#include <memory>

namespace markora {

class ActionHandlers;
class ActionIcons;
class PupilActions;
class PupilDialogs;
struct FeatureServices;

// The class and pupil actions: the class list, pupil profiles, deleting pupils, class changes.
class PupilFeature
{
public:
    // Registers the handler and the icon of each of its actions.
    // Dialogs left null are the program's own windows.
    PupilFeature(FeatureServices& context, PupilDialogs* dialogs, ActionHandlers& handlers,
                 ActionIcons& icons);
    ~PupilFeature();

private:
    std::unique_ptr<PupilDialogs> m_ownDialogs;
    std::unique_ptr<PupilActions> m_actions;
};

} // namespace markora
