#include "pupils/PupilTable.h"

#include "core/AccessRules.h"
#include "core/LoginContext.h"
#include "core/Messenger.h"
#include "core/ResultsGuard.h"
#include "data/PupilStore.h"

namespace markora {

namespace {
const QString kId = PupilStore::id();
const QString kNama = PupilStore::namaMurid();
const QString kSijil = PupilStore::noSijilLahir();
const QString kKelas = PupilStore::kelas();

QString rawText(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}
} // namespace

PupilTable::PupilTable(Tdata& data, Messenger& messenger, const LoginContext& context,
                       QObject* parent)
    : RecordTable(data, messenger, PupilStore::table(), parent), m_context(context)
{
    setColumns(columns());
    setKeyColumns({kId});
    setReadOnlyColumns({kId});
    setHiddenColumns({kId});
    // Any stable order will do; names read best, and the key keeps equal names in place.
    setOrder({kNama, kId});
}

QStringList PupilTable::columns()
{
    return PupilStore::columns();
}

bool PupilTable::openForChosenClass()
{
    setFilter(kKelas + QStringLiteral(" = ?"), {m_context.chosenClass});
    return open();
}

bool PupilTable::unfilterAndClose()
{
    if (!isOpen())
        return true;
    // Removing the filter finishes a pending edit first; the rows themselves are not read
    // again, since the table is closed at once.
    if (!finishEditing())
        return false;
    setFilter(QString());
    close();
    return true;
}

bool PupilTable::mayChange(const LoginContext& context, const QString& classCode)
{
    const QString code = classCode.trimmed();
    switch (context.accessLevel) {
    case AccessLevel::GuruKelas:
        return !code.isEmpty() && context.userClass.trimmed() == code;
    case AccessLevel::PenyeliaDarjah:
        return !code.isEmpty() && context.userDarjah.trimmed() == code.left(1);
    default:
        return context.accessLevel >= AccessLevel::SuPeperiksaan;
    }
}

QString PupilTable::refusalMessage()
{
    return AccessRules::refusalMessage();
}
QString PupilTable::nameMissingMessage()
{
    return QStringLiteral("Nama mesti diisi.");
}
QString PupilTable::postFailedMessage()
{
    return QStringLiteral("Gagal menulis ke fail.\rSila semak no sijil lahir.");
}

bool PupilTable::allowed()
{
    if (mayChange(m_context, m_context.chosenClass))
        return true;
    messenger().error(refusalMessage());
    return false;
}

bool PupilTable::beforeInsert()
{
    return allowed();
}
bool PupilTable::beforeEdit()
{
    return allowed();
}
bool PupilTable::beforeDelete()
{
    return allowed();
}

bool PupilTable::writeWithDelete(QString* error)
{
    // The tests in which he has a row lose him from their results.
    const qint64 id = storedValue(currentRow(), QStringLiteral("ID")).toLongLong();
    if (ResultsGuard::pupilChanged(data(), id, m_context.loginName,
                                   ResultsGuard::pupilDeletedReason()))
        return true;
    if (error)
        *error = QStringLiteral("Gagal menanda keputusan ujian murid ini.");
    return false;
}

bool PupilTable::beforePost()
{
    if (rawText(value(kNama)).trimmed().isEmpty()) {
        messenger().error(nameMissingMessage());
        return false;
    }
    if (rawText(value(kKelas)) != m_context.chosenClass)
        setValue(kKelas, m_context.chosenClass);
    if (!value(kSijil).isNull() && rawText(value(kSijil)).trimmed().isEmpty())
        setValue(kSijil, QVariant());
    return true;
}

void PupilTable::onPostError(const QString&)
{
    messenger().error(postFailedMessage());
}

} // namespace markora
