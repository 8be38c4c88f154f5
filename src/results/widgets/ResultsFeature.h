#pragma once

#include <memory>

namespace markora {

class ActionHandlers;
class ActionIcons;
class ResultsActions;
class ResultsDialogs;
struct FeatureServices;

// The results actions: the subjects and their grading scheme, re-grading a test.
class ResultsFeature
{
public:
    // Registers the handler and the icon of each of its actions.
    // Dialogs left null are the program's own windows.
    ResultsFeature(FeatureServices& context, ResultsDialogs* dialogs, ActionHandlers& handlers,
                   ActionIcons& icons);
    ~ResultsFeature();

private:
    std::unique_ptr<ResultsDialogs> m_ownDialogs;
    std::unique_ptr<ResultsActions> m_actions;
};

} // namespace markora
