#include "results/WindowResultsDialogs.h"

#include "results/TfrmEditMataPelajaran.h"

namespace markora {

bool WindowResultsDialogs::editSubjects(SubjectTable& table)
{
    TfrmEditMataPelajaran window(table, m_parent);
    if (!window.FormCreate())
        return false;
    window.exec();
    return window.changeFlag();
}

} // namespace markora
