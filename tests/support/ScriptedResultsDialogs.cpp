#include "support/ScriptedResultsDialogs.h"

#include "results/GradeDescriptionTable.h"
#include "results/RankingSettingEditor.h"
#include "results/SubjectTable.h"

namespace markora::test {

bool ScriptedResultsDialogs::editSubjects(SubjectTable& table)
{
    calls << QStringLiteral("subjects");
    closedEditing = false;
    if (m_subjects.isEmpty())
        return false;
    const auto [script, keyTyped] = m_subjects.takeFirst();
    if (script)
        script(table);
    // The window's close stores a pending row; a refusal would keep it open, which a
    // script cannot answer: it is noted and the row dropped.
    if (!table.finishEditing()) {
        closedEditing = true;
        table.cancel();
    }
    return keyTyped;
}

bool ScriptedResultsDialogs::editRankingSetting(RankingSettingEditor& editor, Messenger& messenger)
{
    calls << QStringLiteral("ranking setting");
    rankingAvailable = editor.available();
    rankingChosen = editor.chosen();
    if (m_rankings.isEmpty())
        return false;
    const auto [script, ok] = m_rankings.takeFirst();
    if (script)
        script(editor, messenger);
    return ok;
}

bool ScriptedResultsDialogs::editGradeDescriptions(GradeDescriptionTable& table)
{
    calls << QStringLiteral("grade descriptions");
    gradesShown.clear();
    for (int row = 0; row < table.rowCount(); ++row)
        gradesShown << table.storedValue(row, GradeDescriptionTable::gred()).toString();
    if (m_grades.isEmpty())
        return false;
    const auto [script, ok] = m_grades.takeFirst();
    if (script)
        script(table);
    // What the script left in editing is stored, or dropped, by the action.
    return ok;
}

bool ScriptedResultsDialogs::confirmIncomplete(const QString& testName, ExamLevel,
                                               const QList<MissingLine>& lines)
{
    calls << QStringLiteral("incomplete");
    incompleteTest = testName;
    incompleteShown = lines;
    return m_incomplete.isEmpty() ? true : m_incomplete.takeFirst();
}

} // namespace markora::test
