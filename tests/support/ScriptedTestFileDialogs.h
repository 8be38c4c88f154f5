#pragma once

#include "testfiles/TestFileDialogs.h"

#include <functional>
#include <QList>

namespace markora::test {

// The test-file windows answered from a script. Every call is logged by name ("newTest",
// "addSubjects", "removeSubjects", "descriptions") together with what the window was given;
// an unscripted window is answered Batal.
class ScriptedTestFileDialogs : public TestFileDialogs
{
public:
    using DescriptionScript = std::function<void(TestDescriptionTable&)>;

    void nextNewTest(const NewTest& answer) { m_newTests << answer; }
    // The items to tick, by text or by code (nullopt: Batal). They come back in the window's
    // list order; what the window does not offer cannot be ticked.
    void nextSubjectsToAdd(const std::optional<QStringList>& ticked) { m_adds << ticked; }
    void nextSubjectsToRemove(const std::optional<QStringList>& ticked) { m_removes << ticked; }
    // What the user does in the description editor; `pressOk` then stores a changed row
    // the way the window's OK does.
    void nextDescriptions(const DescriptionScript& script, bool pressOk = true)
    {
        m_descriptions << qMakePair(script, pressOk);
    }

    NewTest askNewTest() override;
    std::optional<QStringList> askSubjectsToAdd(const QStringList& listedItems,
                                                const QList<ChoiceItem>& addableItems) override;
    std::optional<QStringList> askSubjectsToRemove(const QList<ChoiceItem>& items) override;
    void editDescriptions(TestDescriptionTable& table) override;

    QStringList calls;
    QStringList shownListed;    // the add window's upper list, as last shown
    QStringList shownCheckList; // the check list of the add or remove window, as last shown

private:
    static std::optional<QStringList> tick(const QList<ChoiceItem>& checkList,
                                           const std::optional<QStringList>& wanted);

    QList<NewTest> m_newTests;
    QList<std::optional<QStringList>> m_adds;
    QList<std::optional<QStringList>> m_removes;
    QList<QPair<DescriptionScript, bool>> m_descriptions;
};

} // namespace markora::test
