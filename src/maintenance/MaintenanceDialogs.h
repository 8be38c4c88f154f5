#pragma once

#include <optional>
#include <QString>

namespace markora {

// The windows of the maintenance actions, as their flows see them. The program shows them;
// tests and the command-line tool answer from what they were given.
class MaintenanceDialogs
{
public:
    virtual ~MaintenanceDialogs() = default;

    // The file-open dialog of the school logo ("Sila pilih fail bitmap", bitmaps only),
    // opening in `folder`. The chosen file, nullopt on Cancel.
    virtual std::optional<QString> chooseLogoFile(const QString& folder) = 0;
};

} // namespace markora
