#include "results/widgets/WindowResultsDialogs.h"

#include "results/widgets/TfrmEditMataPelajaran.h"
#include "results/widgets/TfrmMarkahBelumLengkap.h"
#include "results/widgets/TfrmSetKeteranganGred.h"
#include "results/widgets/TfrmSettingKedudukan.h"

namespace markora {

bool WindowResultsDialogs::editSubjects(SubjectTable& table)
{
    TfrmEditMataPelajaran window(table, m_parent);
    if (!window.FormCreate())
        return false;
    window.exec();
    return window.changeFlag();
}

bool WindowResultsDialogs::editRankingSetting(RankingSettingEditor& editor, Messenger& messenger)
{
    TfrmSettingKedudukan window(editor, messenger, m_parent);
    return window.exec() == QDialog::Accepted;
}

bool WindowResultsDialogs::editGradeDescriptions(GradeDescriptionTable& table)
{
    TfrmSetKeteranganGred window(table, m_parent);
    return window.exec() == QDialog::Accepted;
}

bool WindowResultsDialogs::confirmIncomplete(const QString& testName, ExamLevel examLevel,
                                             const QList<MissingLine>& lines)
{
    TfrmMarkahBelumLengkap window(testName, examLevel, lines, m_parent);
    return window.exec() == QDialog::Accepted;
}

} // namespace markora
