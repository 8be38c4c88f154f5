#pragma once

#include <optional>
#include <QString>
#include <QStringList>

namespace markora {

struct LoginContext;

// The class pickers of the actions (the class of an action's class scope is the gate's).
// Each hands back class codes in the picker's list order, nullopt on Cancel (the action then
// ends without a message) and an empty code or list when it was confirmed with nothing chosen.
class ClassPickers
{
public:
    virtual ~ClassPickers() = default;
    // One class of all classes: the chosen class code.
    virtual std::optional<QString> pickAnyClass() = 0;
    // Several classes that have pupils (narrowed for levels 2 and 3).
    virtual std::optional<QStringList> pickClassGroup(const LoginContext& context) = 0;
    // Several classes whose pupils have rows in the current test.
    virtual std::optional<QStringList> pickClassesInTest(const LoginContext& context) = 0;
};

} // namespace markora
