#include "support/ScriptedPickers.h"

#include "core/LoginContext.h"

namespace markora::test {

bool ScriptedPickers::pickClass(LoginContext& context)
{
    calls << QStringLiteral("class");
    if (m_classes.isEmpty())
        return false;
    context.chosenClass = m_classes.takeFirst();
    return true;
}

bool ScriptedPickers::pickTest(LoginContext& context)
{
    calls << QStringLiteral("test");
    if (m_tests.isEmpty())
        return false;
    const TestChoice t = m_tests.takeFirst();
    context.currentTest = t.name;
    context.currentTestDescription = t.description;
    context.examLevel = t.examLevel;
    return true;
}

bool ScriptedPickers::pickExamLevel(LoginContext& context)
{
    calls << QStringLiteral("level");
    if (m_levels.isEmpty())
        return false;
    context.examLevel = m_levels.takeFirst();
    return true;
}

LoginInput ScriptedLoginDialogs::askLogin()
{
    ++asked;
    return m_logins.isEmpty() ? LoginInput{} : m_logins.takeFirst();
}

std::optional<PasswordChangeInput> ScriptedLoginDialogs::askPasswordChange()
{
    ++asked;
    return m_changes.isEmpty() ? std::nullopt : m_changes.takeFirst();
}

} // namespace markora::test
