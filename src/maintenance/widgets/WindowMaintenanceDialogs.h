#pragma once

#include "maintenance/MaintenanceDialogs.h"

class QWidget;

namespace markora {

// The program's maintenance windows.
class WindowMaintenanceDialogs : public MaintenanceDialogs
{
public:
    explicit WindowMaintenanceDialogs(QWidget* parent) : m_parent(parent) {}

    std::optional<QString> chooseLogoFile(const QString& folder) override;

    static QString logoDialogTitle() { return QStringLiteral("Sila pilih fail bitmap"); }
    static QString logoFilter() { return QStringLiteral("Fail Bitmap (*.bmp)"); }

private:
    QWidget* m_parent;
};

} // namespace markora
