#include "maintenance/MaintenanceActions.h"

#include "core/AppPaths.h"
#include "core/CursorControl.h"
#include "core/LoginContext.h"
#include "core/Messenger.h"
#include "core/ResultsGuard.h"
#include "core/ScopedTransaction.h"
#include "core/Tdata.h"
#include "data/PupilStore.h"
#include "data/ResultStateStore.h"
#include "maintenance/DatabaseCompaction.h"
#include "maintenance/LogoFile.h"
#include "maintenance/MaintenanceDialogs.h"

namespace markora {

MaintenanceActions::MaintenanceActions(AppServices& services, MaintenanceDialogs& dialogs)
    : m_services(services), m_dialogs(dialogs)
{
}

QString MaintenanceActions::integrityQuestion(qint64 count)
{
    return QStringLiteral("Terdapat ") + QString::number(count) + QStringLiteral(" murid ") +
           QStringLiteral("\r") + QStringLiteral("yang mempunyai kelas yang tidak konsisten") +
           QStringLiteral("\r") + QStringLiteral("dengan kod kelas di sekolah anda. Adakah anda") +
           QStringLiteral("\r") + QStringLiteral("ingin hapuskan rekod ini?");
}

bool MaintenanceActions::compactDatabase()
{
    DatabaseCompaction::Result result;
    {
        BusyCursor busy(m_services.cursor);
        result = DatabaseCompaction::run(m_services.data);
    }
    switch (result.outcome) {
    case DatabaseCompaction::Result::Outcome::Refused:
        m_services.messenger.error(exclusiveRefusal());
        return false;
    case DatabaseCompaction::Result::Outcome::Failed:
        m_services.messenger.error(result.detail.isEmpty()
                                       ? compactFailure()
                                       : compactFailure() + QStringLiteral("\r") + result.detail);
        return false;
    case DatabaseCompaction::Result::Outcome::Done:
        break;
    }
    m_services.messenger.information(compactedMessage(result.tables));
    return true;
}

bool MaintenanceActions::checkIntegrity()
{
    Tdata& data = m_services.data;
    Messenger& messenger = m_services.messenger;
    const std::optional<qint64> count = PupilStore::countWithoutClass(data);
    if (!count) {
        messenger.error(readFailure());
        return false;
    }
    if (*count == 0) {
        messenger.information(integrityOk());
        return false;
    }
    if (!messenger.confirmYes(integrityQuestion(*count)))
        return false;
    ScopedTransaction transaction(data);
    if (!transaction.begin()) {
        messenger.error(transactionFailed());
        return false;
    }
    // The tests in which they have rows lose them from their results.
    const std::optional<QList<qint64>> leaving = PupilStore::idsWithoutClass(data);
    const std::optional<int> deleted = leaving && ResultStateStore::markOutOfDateWithPupils(
                                                      data, *leaving, m_services.context.loginName,
                                                      ResultsGuard::pupilDeletedReason())
                                           ? PupilStore::removeWithoutClass(data)
                                           : std::nullopt;
    if (!deleted) {
        transaction.rollback();
        messenger.error(transactionFailed());
        return false;
    }
    if (!transaction.commit()) {
        messenger.error(transactionFailed());
        return false;
    }
    messenger.information(deletedMessage(*deleted));
    return true;
}

bool MaintenanceActions::insertLogo()
{
    const std::optional<QString> chosen = m_dialogs.chooseLogoFile(AppPaths::programFolder());
    if (!chosen)
        return false;
    if (!LogoFile::install(*chosen, LogoFile::path())) {
        m_services.messenger.error(logoFailed());
        return false;
    }
    m_services.messenger.information(logoDone());
    return true;
}

} // namespace markora
