#include "prints/widgets/WindowReportDialogs.h"

#include "prints/ClassAdminPrints.h"
#include "prints/SubjectAnalyses.h"
#include "prints/widgets/InputBox.h"
#include "prints/widgets/TfrmPilihMurid.h"

namespace markora {

std::optional<QString> WindowReportDialogs::askExamName(const QString& proposed)
{
    return InputBox::ask(ClassAdminPrints::examNameCaption(), ClassAdminPrints::examNamePrompt(),
                         proposed, m_parent);
}

std::optional<QString> WindowReportDialogs::askPupilCount(const QString& proposed)
{
    return InputBox::ask(SubjectAnalyses::countCaption(), SubjectAnalyses::countPrompt(), proposed,
                         m_parent);
}

std::optional<qint64> WindowReportDialogs::pickHistoryPupil(const QList<ChoiceItem>& pupils)
{
    TfrmPilihMurid dialog(pupils, m_parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.chosenId();
}

} // namespace markora
