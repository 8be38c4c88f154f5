#include "support/ScriptedResultsDialogs.h"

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

} // namespace markora::test
