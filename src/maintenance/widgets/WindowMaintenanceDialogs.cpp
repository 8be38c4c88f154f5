#include "maintenance/widgets/WindowMaintenanceDialogs.h"

#include <QFileDialog>

namespace markora {

std::optional<QString> WindowMaintenanceDialogs::chooseLogoFile(const QString& folder)
{
    QFileDialog dialog(m_parent, logoDialogTitle(), folder, logoFilter());
    dialog.setObjectName(QStringLiteral("dlgLogoSekolah"));
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.selectNameFilter(logoFilter());
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return std::nullopt;
    return dialog.selectedFiles().first();
}

} // namespace markora
