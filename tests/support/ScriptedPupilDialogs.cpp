#include "support/ScriptedPupilDialogs.h"

#include "pupils/IndividualClassChange.h"
#include "pupils/PupilTable.h"

namespace markora::test {

void ScriptedPupilDialogs::editClasses(ClassTable& table)
{
    calls << QStringLiteral("classes");
    if (!m_classes.isEmpty())
        m_classes.takeFirst()(table);
}

void ScriptedPupilDialogs::editProfiles(PupilTable& table, PupilSearch& search)
{
    calls << QStringLiteral("profiles");
    if (!m_profiles.isEmpty())
        m_profiles.takeFirst()(table, search);
    if (!table.unfilterAndClose()) {
        ++closeRefusals;
        table.cancel();
        table.unfilterAndClose();
    }
}

void ScriptedPupilDialogs::changeClassesIndividually(IndividualClassChange& change)
{
    calls << QStringLiteral("individual");
    if (!m_individual.isEmpty() && m_individual.takeFirst()(change))
        change.apply();
}

void ScriptedPupilDialogs::changeClassesByGroup(GroupClassChange& change)
{
    calls << QStringLiteral("group");
    if (!m_group.isEmpty())
        m_group.takeFirst()(change);
}

} // namespace markora::test
