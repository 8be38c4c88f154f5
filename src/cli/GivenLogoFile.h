#pragma once

#include "maintenance/MaintenanceDialogs.h"

#include <QString>
#include <utility>

namespace markora {

// The logo file of set-logo, given on the command line.
class GivenLogoFile : public MaintenanceDialogs
{
public:
    explicit GivenLogoFile(QString file) : m_file(std::move(file)) {}
    std::optional<QString> chooseLogoFile(const QString&) override { return m_file; }

private:
    QString m_file;
};

} // namespace markora
