#pragma once

#include <memory>

namespace markora {

class ActionHandlers;
class ActionIcons;
class PupilActions;
class PupilDialogs;
struct FeatureContext;

// The class and pupil actions: the class list, pupil profiles, deleting pupils, class changes.
class PupilFeature
{
public:
    // Registers the handler and the icon of each of its actions.
    PupilFeature(FeatureContext& context, ActionHandlers& handlers, ActionIcons& icons);
    ~PupilFeature();

private:
    std::unique_ptr<PupilDialogs> m_ownDialogs;
    std::unique_ptr<PupilActions> m_actions;
};

} // namespace markora
