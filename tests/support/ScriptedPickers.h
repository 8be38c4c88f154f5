#pragma once

#include "core/GatePickers.h"
#include "login/LoginDialogs.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace markora::test {

// Pickers answered from a script. Each call is logged by name ("class", "test", "level");
// an unscripted call is answered Cancel.
class ScriptedPickers : public GatePickers
{
public:
    struct TestChoice
    {
        QString name;
        QString description;
        int examLevel = 1;
    };

    void nextClass(const QString& code) { m_classes << code; }
    void nextTest(const TestChoice& test) { m_tests << test; }
    void nextExamLevel(int level) { m_levels << level; }

    bool pickClass(LoginContext& context) override;
    bool pickTest(LoginContext& context) override;
    bool pickExamLevel(LoginContext& context) override;

    QStringList calls;

private:
    QStringList m_classes;
    QList<TestChoice> m_tests;
    QList<int> m_levels;
};

// The login and password dialogs answered from a script.
class ScriptedLoginDialogs : public LoginDialogs
{
public:
    void nextLogin(const LoginInput& input) { m_logins << input; }
    void nextPasswordChange(const std::optional<PasswordChangeInput>& input) { m_changes << input; }

    LoginInput askLogin() override;
    std::optional<PasswordChangeInput> askPasswordChange() override;

    int asked = 0;

private:
    QList<LoginInput> m_logins;
    QList<std::optional<PasswordChangeInput>> m_changes;
};

} // namespace markora::test
