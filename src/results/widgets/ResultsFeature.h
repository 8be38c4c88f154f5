#pragma once

#include <memory>

namespace markora {

class ActionHandlers;
class ActionIcons;
class ResultsActions;
class ResultsDialogs;
struct FeatureContext;

// The results actions: the subjects and their grading scheme, re-grading a test.
class ResultsFeature
{
public:
    // Registers the handler and the icon of each of its actions.
    ResultsFeature(FeatureContext& context, ActionHandlers& handlers, ActionIcons& icons);
    ~ResultsFeature();

private:
    std::unique_ptr<ResultsDialogs> m_ownDialogs;
    std::unique_ptr<ResultsActions> m_actions;
};

} // namespace markora
