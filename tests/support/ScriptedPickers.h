#pragma once

#include "core/ClassPickers.h"
#include "core/GatePickers.h"
#include "core/SortPicker.h"
#include "core/SubjectPickers.h"
#include "login/LoginDialogs.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

namespace markora::test {

// Pickers answered from a script. Each call is logged by name ("class", "test", "level",
// "anyClass", "classGroup", "classesInTest", "subjects", "oneSubject", "subjectsOfTest",
// "sortOrder", "resultListOrder"); an unscripted call is answered Cancel. One object answers every
// picker interface, so the calls of a whole action are logged in their order.
class ScriptedPickers : public GatePickers,
                        public ClassPickers,
                        public SubjectPickers,
                        public SortPicker
{
public:
    struct TestChoice
    {
        QString name;
        QString description;
        int examLevel = 1; // as the registry stores it; not 1 or 2: no level
    };

    void nextClass(const QString& code) { m_classes << code; }
    void nextTest(const TestChoice& test) { m_tests << test; }
    void nextExamLevel(int level) { m_levels << level; }

    std::optional<QString> pickClass(const LoginContext& context) override;
    std::optional<ChosenTest> pickTest() override;
    std::optional<ExamLevel> pickExamLevel() override;

    // A class code for pickAnyClass comes from nextClass too.
    void nextList(const QString& picker, const std::optional<QStringList>& answer)
    {
        m_lists[picker] << answer;
    }
    void nextText(const QString& picker, const std::optional<QString>& answer)
    {
        m_texts[picker] << answer;
    }
    void nextSortOrder(const std::optional<SortOrder>& answer) { m_sortOrders << answer; }
    void nextResultListOrder(const std::optional<ResultListOrder>& answer)
    {
        m_resultOrders << answer;
    }

    std::optional<QString> pickAnyClass() override;
    std::optional<QStringList> pickClassGroup(const LoginContext& context) override;
    std::optional<QStringList> pickClassesInTest(const LoginContext& context) override;
    std::optional<QStringList> pickSubjects() override;
    std::optional<QString> pickOneSubject(const LoginContext& context) override;
    std::optional<QStringList> pickSubjectsOfTest(const LoginContext& context) override;
    std::optional<SortOrder> pickSortOrder() override;
    // Logged as "resultListOrder"; the exam level asked for is kept in resultListLevels, as
    // its number.
    std::optional<ResultListOrder> pickResultListOrder(ExamLevel examLevel) override;

    QStringList calls;
    QList<int> resultListLevels;

private:
    std::optional<QStringList> list(const QString& picker);
    std::optional<QString> text(const QString& picker);

    QHash<QString, QList<std::optional<QStringList>>> m_lists;
    QHash<QString, QList<std::optional<QString>>> m_texts;
    QList<std::optional<SortOrder>> m_sortOrders;
    QList<std::optional<ResultListOrder>> m_resultOrders;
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
