#pragma once

#include <memory>

namespace markora {

class ActionHandlers;
class ActionIcons;
class TestFileActions;
class TestFileDialogs;
struct FeatureServices;

// The test-file actions: create and delete a test, its description, its subjects.
class TestFileFeature
{
public:
    // Registers the handler and the icon of each of its actions.
    // Dialogs left null are the program's own windows.
    TestFileFeature(FeatureServices& context, TestFileDialogs* dialogs, ActionHandlers& handlers,
                    ActionIcons& icons);
    ~TestFileFeature();

private:
    std::unique_ptr<TestFileDialogs> m_ownDialogs;
    std::unique_ptr<TestFileActions> m_actions;
};

} // namespace markora
