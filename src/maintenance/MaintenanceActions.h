#pragma once

#include "core/AppServices.h"

#include <QString>

namespace markora {

class MaintenanceDialogs;

// The maintenance actions of the main window, after the action's gate has passed (level 5).
class MaintenanceActions
{
public:
    MaintenanceActions(AppServices& services, MaintenanceDialogs& dialogs);

    // acCompactDatabase: refused while another client holds the database; otherwise every
    // table compacted under the busy cursor and the count of tables told. True when done.
    bool compactDatabase();
    // acCheckIntegrity: the pupils whose class is no class of the register; asked, then
    // deleted in one transaction and counted. True when pupils were deleted.
    bool checkIntegrity();
    // acInsertLogo: a bitmap chosen and put in place of logo.bmp. True when it was.
    bool insertLogo();

    static QString exclusiveRefusal()
    {
        return QStringLiteral("Gagal membuka database secara exclusive.");
    }
    static QString compactedMessage(int tables)
    {
        return QStringLiteral("Selesai compact database. Bil fail=") + QString::number(tables);
    }
    static QString compactFailure() { return QStringLiteral("Gagal compact database."); }
    static QString integrityOk() { return QStringLiteral("Semakan integriti OK."); }
    static QString integrityQuestion(qint64 count);
    static QString deletedMessage(int count)
    {
        return QString::number(count) + QStringLiteral(" rekod dihapuskan.");
    }
    static QString transactionFailed() { return QStringLiteral("Transaksi gagal."); }
    static QString readFailure() { return QStringLiteral("Gagal membaca rekod murid."); }
    static QString logoDone() { return QStringLiteral("Berjaya memasukkan logo sekolah."); }
    static QString logoFailed() { return QStringLiteral("Gagal memasukkan logo sekolah."); }

private:
    AppServices& m_services;
    MaintenanceDialogs& m_dialogs;
};

} // namespace markora
