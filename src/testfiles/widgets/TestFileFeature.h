#pragma once

#include <memory>

namespace markora {

class ActionHandlers;
class ActionIcons;
class TestFileActions;
class TestFileDialogs;
struct FeatureContext;

// The test-file actions: create and delete a test, its description, its subjects.
class TestFileFeature
{
public:
    // Registers the handler and the icon of each of its actions.
    TestFileFeature(FeatureContext& context, ActionHandlers& handlers, ActionIcons& icons);
    ~TestFileFeature();

private:
    std::unique_ptr<TestFileDialogs> m_ownDialogs;
    std::unique_ptr<TestFileActions> m_actions;
};

} // namespace markora
