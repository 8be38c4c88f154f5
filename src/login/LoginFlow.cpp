#include "login/LoginFlow.h"

#include "core/AppServices.h"
#include "core/CursorControl.h"
#include "core/LoginContext.h"
#include "core/Messenger.h"
#include "core/ScopedTransaction.h"
#include "core/Tdata.h"
#include "data/AccountStore.h"
#include "data/PasswordHash.h"
#include "login/LoginDialogs.h"
#include "login/LoginService.h"

namespace markora {

LoginFlow::LoginFlow(AppServices& services, LoginDialogs& dialogs, SetLoggedIn setLoggedIn)
    : m_data(services.data), m_context(services.context), m_messenger(services.messenger),
      m_cursor(services.cursor), m_dialogs(dialogs), m_setLoggedIn(std::move(setLoggedIn))
{
}

bool LoginFlow::login()
{
    const LoginInput input = m_dialogs.askLogin();
    const QString name = input.loginName.trimmed();
    m_context.loginName = name.left(LoginService::maxLoginLength);
    if (!input.accepted || name.isEmpty())
        return false;

    BusyCursor busy(m_cursor);
    const LoginService::Result r =
        LoginService::login(m_data, m_context, name, input.password, input.server);
    if (!r.ok()) {
        busy.release();
        m_messenger.error(r.message);
        return false;
    }
    m_messenger.information(r.message);
    m_setLoggedIn(true);
    return true;
}

bool LoginFlow::logout()
{
    if (!m_messenger.confirmYes(QStringLiteral("Anda ingin logout?")))
        return false;
    m_setLoggedIn(false);
    m_data.claim().release(m_data.claimTarget()); // the connection stays open, the claim goes
    m_messenger.plain(QStringLiteral("Bye-bye..Terima kasih."));
    return true;
}

bool LoginFlow::changePassword()
{
    const auto input = m_dialogs.askPasswordChange();
    if (!input)
        return false;
    const QString current = input->current.trimmed();
    const QString fresh = input->newPassword.trimmed();
    const QString again = input->again.trimmed();
    const QString unchanged = QStringLiteral("\r\nKatalaluan tidak diubah.");

    QString error;
    const auto account = AccountStore::find(m_data, m_context.loginName, &error);
    if (!error.isEmpty()) {
        m_messenger.error(QStringLiteral("Gagal membaca akaun pengguna.") + unchanged);
        return false;
    }
    if (!account || !PasswordHash::verify(current, account->passwordHash)) {
        m_messenger.error(QStringLiteral("Katalaluan sekarang salah.") + unchanged);
        return false;
    }
    if (fresh != again) {
        m_messenger.error(QStringLiteral("Dua katalaluan baru yang ditaipkan tidak sama.") +
                          unchanged);
        return false;
    }
    if (fresh.size() < PasswordHash::minLength) {
        m_messenger.error(QStringLiteral("Panjang katalaluan tidak boleh kurang 5 aksara.") +
                          unchanged);
        return false;
    }

    const QString hash = PasswordHash::hash(fresh);
    bool written = false;
    {
        BusyCursor busy(m_cursor);
        ScopedTransaction tx(m_data);
        if (!hash.isEmpty() && tx.begin()) {
            written =
                AccountStore::setPasswordHash(m_data, m_context.loginName, hash) && tx.commit();
        }
    } // not committed: rolled back
    if (!written) {
        m_messenger.error(QStringLiteral("Gagal menulis ke fail.") + unchanged);
        return false;
    }
    m_messenger.information(QStringLiteral(
        "Tukar katalaluan berjaya.\r\nGunakan katalaluan baru pada login akan datang."));
    return true;
}

} // namespace markora
