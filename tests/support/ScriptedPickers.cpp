#include "support/ScriptedPickers.h"

#include "core/LoginContext.h"

namespace markora::test {

std::optional<QString> ScriptedPickers::pickClass(const LoginContext&)
{
    calls << QStringLiteral("class");
    if (m_classes.isEmpty())
        return std::nullopt;
    return m_classes.takeFirst();
}

std::optional<ChosenTest> ScriptedPickers::pickTest()
{
    calls << QStringLiteral("test");
    if (m_tests.isEmpty())
        return std::nullopt;
    const TestChoice t = m_tests.takeFirst();
    return ChosenTest{t.name, t.description, examLevelFromNumber(t.examLevel)};
}

std::optional<ExamLevel> ScriptedPickers::pickExamLevel()
{
    calls << QStringLiteral("level");
    if (m_levels.isEmpty())
        return std::nullopt;
    return examLevelFromNumber(m_levels.takeFirst());
}

std::optional<QString> ScriptedPickers::pickAnyClass()
{
    calls << QStringLiteral("anyClass");
    if (m_classes.isEmpty())
        return std::nullopt;
    return m_classes.takeFirst();
}

std::optional<QStringList> ScriptedPickers::list(const QString& picker)
{
    calls << picker;
    auto& answers = m_lists[picker];
    return answers.isEmpty() ? std::nullopt : answers.takeFirst();
}

std::optional<QString> ScriptedPickers::text(const QString& picker)
{
    calls << picker;
    auto& answers = m_texts[picker];
    return answers.isEmpty() ? std::nullopt : answers.takeFirst();
}

std::optional<QStringList> ScriptedPickers::pickClassGroup(const LoginContext&)
{
    return list(QStringLiteral("classGroup"));
}
std::optional<QStringList> ScriptedPickers::pickClassesInTest(const LoginContext&)
{
    return list(QStringLiteral("classesInTest"));
}
std::optional<QStringList> ScriptedPickers::pickSubjects()
{
    return list(QStringLiteral("subjects"));
}
std::optional<QString> ScriptedPickers::pickOneSubject(const LoginContext&)
{
    return text(QStringLiteral("oneSubject"));
}
std::optional<QStringList> ScriptedPickers::pickSubjectsOfTest(const LoginContext&)
{
    return list(QStringLiteral("subjectsOfTest"));
}
std::optional<SortOrder> ScriptedPickers::pickSortOrder()
{
    calls << QStringLiteral("sortOrder");
    return m_sortOrders.isEmpty() ? std::nullopt : m_sortOrders.takeFirst();
}
std::optional<ResultListOrder> ScriptedPickers::pickResultListOrder(ExamLevel examLevel)
{
    calls << QStringLiteral("resultListOrder");
    resultListLevels << examLevelNumber(examLevel);
    return m_resultOrders.isEmpty() ? std::nullopt : m_resultOrders.takeFirst();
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
