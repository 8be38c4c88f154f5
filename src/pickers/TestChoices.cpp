#include "pickers/TestChoices.h"

#include "core/LoginContext.h"
#include "data/ResultStateStore.h"

namespace markora {

TestChoices::TestChoices(Tdata& data)
    : m_tests(TestRegistry::all(data).value_or(QList<RegisteredTest>()))
{
    for (const RegisteredTest& test : m_tests) {
        const std::optional<ResultState> state = ResultStateStore::read(data, test.name);
        m_states << (state ? state->caption() : QString());
    }
}

QStringList TestChoices::names() const
{
    QStringList list;
    for (const RegisteredTest& test : m_tests)
        list << test.name;
    return list;
}

void TestChoices::select(int row)
{
    m_selected = row >= 0 && row < int(m_tests.size()) ? row : -1;
}

QString TestChoices::selectedName() const
{
    return m_selected < 0 ? QString() : m_tests.at(m_selected).name;
}

std::optional<ExamLevel> TestChoices::selectedExamLevel() const
{
    return m_selected < 0 ? std::nullopt : m_tests.at(m_selected).examLevel;
}

QString TestChoices::selectedDescription() const
{
    return m_selected < 0 ? QString() : m_tests.at(m_selected).description;
}

QString TestChoices::selectedState() const
{
    return m_selected < 0 ? QString() : m_states.value(m_selected);
}

QString TestChoices::infoText() const
{
    if (m_selected < 0)
        return QString();
    const QString state = selectedState();
    return infoText(selectedExamLevel(), selectedDescription()) +
           (state.isEmpty() ? QString() : QStringLiteral("\rKeputusan: ") + state);
}

QString TestChoices::infoText(const std::optional<ExamLevel>& examLevel, const QString& description)
{
    return QStringLiteral("Peringkat: ") + examLevelName(examLevel) + QStringLiteral("\r") +
           QStringLiteral("Keterangan:") + description;
}

} // namespace markora
