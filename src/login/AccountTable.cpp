#include "login/AccountTable.h"

#include "core/LoginContext.h"
#include "core/Messenger.h"
#include "data/AccountStore.h"
#include "data/PasswordHash.h"

namespace markora {

namespace {
const QString kNamaLogin = AccountStore::namaLogin();
const QString kKataLaluan = AccountStore::kataLaluan();
const QString kNama = AccountStore::nama();
const QString kLevel = AccountStore::level();
const QString kKelas = AccountStore::kelas();
const QString kTingkatan = AccountStore::tingkatan();

QString rawText(const QVariant& v)
{
    return v.isNull() ? QString() : v.toString();
}
} // namespace

AccountTable::AccountTable(Tdata& data, Messenger& messenger, QObject* parent)
    : RecordTable(data, messenger, AccountStore::table(), parent)
{
    setColumns(AccountStore::columns());
    setKeyColumns({kNamaLogin});
    setHiddenColumns({kKataLaluan});
    setFilter(QStringLiteral("level < ?"), {LoginContext::highestLevel});
    setOrder({kNamaLogin});
    addBufferField(newPasswordField());
}

int AccountTable::level(bool* ok) const
{
    const QVariant v = value(kLevel);
    *ok = false;
    if (v.isNull())
        return 0;
    return v.toString().trimmed().toInt(ok);
}

QString AccountTable::refusal() const
{
    const QString login = rawText(value(kNamaLogin));
    if (login.isEmpty())
        return QStringLiteral("Nama login diperlukan.");
    if (login.trimmed().size() < minLength)
        return QStringLiteral("Nama login tidak kurang 5 aksara.");
    const QString typed = rawText(value(newPasswordField()));
    if (state() == State::Insert && typed.isEmpty())
        return QStringLiteral("Kata laluan diperlukan.");
    if (!typed.isEmpty() && typed.trimmed().size() < minLength)
        return QStringLiteral("Kata laluan tidak kurang 5 aksara.");
    if (text(kNama).isEmpty())
        return QStringLiteral("Nama diperlukan.");
    bool levelOk = false;
    const int lvl = level(&levelOk);
    if (levelOk && lvl == 2 && text(kKelas).isEmpty())
        return QStringLiteral("Kelas diperlukan.");
    if (levelOk && lvl == 3 && text(kTingkatan).isEmpty())
        return QStringLiteral("Darjah diperlukan.");
    if (!levelOk || lvl < 1 || lvl > highestEditableLevel)
        return QStringLiteral("Taraf pengguna diperlukan.");
    return {};
}

bool AccountTable::beforePost()
{
    bool levelOk = false;
    const int lvl = level(&levelOk);
    if (!levelOk || lvl != 2)
        setValue(kKelas, QString(""));
    if (!levelOk || lvl != 3)
        setValue(kTingkatan, QString(""));

    const QString refused = refusal();
    if (!refused.isEmpty()) {
        messenger().error(refused);
        return false;
    }

    // Stored as the login reads them: the name without blanks around it, the level a number.
    const QString login = rawText(value(kNamaLogin));
    if (login != login.trimmed())
        setValue(kNamaLogin, login.trimmed());
    setValue(kLevel, lvl);

    const QString typed = rawText(value(newPasswordField()));
    if (!typed.isEmpty()) {
        const QString hash = PasswordHash::hash(typed.trimmed());
        if (hash.isEmpty()) {
            messenger().error(QStringLiteral("Kata laluan tidak dapat disimpan."));
            return false;
        }
        setValue(kKataLaluan, hash);
    }
    return true;
}

void AccountTable::onPostError(const QString&)
{
    // The engine's text is not shown: it names the row, and the likely cause is plain.
    messenger().error(postFailedMessage());
}

} // namespace markora
