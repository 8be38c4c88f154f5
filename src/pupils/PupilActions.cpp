#include "pupils/PupilActions.h"

#include "core/ClassPickers.h"
#include "core/CursorControl.h"
#include "core/LoginContext.h"
#include "core/Messenger.h"
#include "core/ResultsGuard.h"
#include "core/ScopedTransaction.h"
#include "core/Tdata.h"
#include "data/PupilStore.h"
#include "pupils/ClassTable.h"
#include "pupils/GroupClassChange.h"
#include "pupils/IndividualClassChange.h"
#include "pupils/PupilDialogs.h"
#include "pupils/PupilTable.h"

namespace markora {

PupilActions::PupilActions(AppServices& services, ClassPickers& classes, PupilDialogs& dialogs)
    : m_services(services), m_classes(classes), m_dialogs(dialogs)
{
}

QString PupilActions::deleteQuestion()
{
    return QStringLiteral("Profil murid bagi kelas-kelas yang dipilih\rakan dihapuskan daripada "
                          "database. Adakah\randa pasti?");
}

QString PupilActions::transactionFailedMessage()
{
    return QStringLiteral("Transaksi gagal.");
}
QString PupilActions::deleteFailedMessage()
{
    return QStringLiteral("Transaksi gagal");
}
QString PupilActions::deletedMessage(int rows)
{
    return QString::number(rows) + QStringLiteral(" rekod dihapuskan.");
}

void PupilActions::classSetting()
{
    ClassTable table(m_services.data, m_services.messenger);
    if (!table.open())
        return; // the table has said why
    m_dialogs.editClasses(table);
    table.close(); // drops a row that was not stored
}

void PupilActions::editProfile()
{
    const std::optional<QString> code = m_classes.pickAnyClass();
    if (!code)
        return;
    m_services.context.chosenClass = *code;
    PupilTable table(m_services.data, m_services.messenger, m_services.context);
    if (!table.openForChosenClass())
        return;
    m_dialogs.editProfiles(table, m_search);
    if (table.isOpen()) {
        table.cancel(); // the window has gone without closing its table: nothing more is stored
        table.close();
    }
}

int PupilActions::deleteProfile()
{
    const std::optional<QStringList> codes = m_classes.pickClassGroup(m_services.context);
    if (!codes || codes->isEmpty())
        return -1;
    if (!m_services.messenger.confirmOk(deleteQuestion()))
        return -1;

    BusyCursor busy(m_services.cursor);
    ScopedTransaction transaction(m_services.data);
    if (!transaction.begin()) {
        m_services.messenger.error(transactionFailedMessage());
        busy.release();
        return -1;
    }
    // One statement for all the classes, one bound value per code. It does not pass through
    // the pupil table, so the pupil rights do not apply: the action's level is the only check.
    bool marked = true;
    for (const QString& code : *codes)
        marked = marked &&
                 ResultsGuard::classChanged(m_services.data, code, m_services.context.loginName,
                                            ResultsGuard::pupilDeletedReason());
    const std::optional<int> deleted =
        marked ? PupilStore::removeClasses(m_services.data, *codes) : std::optional<int>();
    if (!deleted || !transaction.commit()) {
        transaction.rollback(); // nothing is deleted and no transaction stays open
        m_services.messenger.error(deleteFailedMessage());
        busy.release();
        return -1;
    }
    busy.release();
    m_services.messenger.information(deletedMessage(*deleted));
    return *deleted;
}

void PupilActions::changeClassIndividual()
{
    IndividualClassChange change(m_services.data, m_services.context, m_services.messenger,
                                 m_services.cursor, m_services.progress);
    if (!change.load())
        return;
    m_dialogs.changeClassesIndividually(change);
}

void PupilActions::changeClassGroup()
{
    GroupClassChange change(m_services.data, m_services.context, m_services.messenger,
                            m_services.cursor);
    change.create();
    m_dialogs.changeClassesByGroup(change);
}

} // namespace markora
