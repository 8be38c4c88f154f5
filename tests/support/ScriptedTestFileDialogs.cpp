#include "support/ScriptedTestFileDialogs.h"

#include "testfiles/TestDescriptionTable.h"

namespace markora::test {

TestFileDialogs::NewTest ScriptedTestFileDialogs::askNewTest()
{
    calls << QStringLiteral("newTest");
    return m_newTests.isEmpty() ? NewTest{} : m_newTests.takeFirst();
}

std::optional<QStringList> ScriptedTestFileDialogs::tick(const QList<ChoiceItem>& checkList,
                                                         const std::optional<QStringList>& wanted)
{
    if (!wanted)
        return std::nullopt;
    // Only what the window offers can be ticked, and it comes back in the window's order.
    QStringList ticked;
    for (const ChoiceItem& item : checkList)
        if (wanted->contains(item.text) || wanted->contains(item.code))
            ticked << item.text;
    return ticked;
}

std::optional<QStringList>
ScriptedTestFileDialogs::askSubjectsToAdd(const QStringList& listedItems,
                                          const QList<ChoiceItem>& addableItems)
{
    calls << QStringLiteral("addSubjects");
    shownListed = listedItems;
    shownCheckList = choiceTexts(addableItems);
    return tick(addableItems, m_adds.isEmpty() ? std::nullopt : m_adds.takeFirst());
}

std::optional<QStringList>
ScriptedTestFileDialogs::askSubjectsToRemove(const QList<ChoiceItem>& items)
{
    calls << QStringLiteral("removeSubjects");
    shownListed.clear();
    shownCheckList = choiceTexts(items);
    return tick(items, m_removes.isEmpty() ? std::nullopt : m_removes.takeFirst());
}

void ScriptedTestFileDialogs::editDescriptions(TestDescriptionTable& table)
{
    calls << QStringLiteral("descriptions");
    if (m_descriptions.isEmpty())
        return;
    const auto [script, pressOk] = m_descriptions.takeFirst();
    script(table);
    if (pressOk)
        table.finishEditing();
}

} // namespace markora::test
