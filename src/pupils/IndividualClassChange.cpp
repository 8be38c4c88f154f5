#include "pupils/IndividualClassChange.h"

#include "core/CursorControl.h"
#include "core/LoginContext.h"
#include "core/Messenger.h"
#include "core/Progress.h"
#include "core/ResultsGuard.h"
#include "core/ScopedTransaction.h"
#include "core/Tdata.h"
#include "data/ClassStore.h"
#include "data/PupilStore.h"

namespace markora {

IndividualClassChange::IndividualClassChange(Tdata& data, const LoginContext& context,
                                             Messenger& messenger, CursorControl& cursor,
                                             ProgressFactory& progress)
    : m_data(data), m_context(context), m_messenger(messenger), m_cursor(cursor),
      m_progress(progress)
{
}

QString IndividualClassChange::stoppedMessage(int written, int total)
{
    return QStringLiteral("Gagal menulis kelas murid ke database.\rUbah kelas dihentikan: %1 "
                          "daripada %2 murid telah "
                          "ditulis,\r%3 murid lagi tidak ditulis.")
        .arg(written)
        .arg(total)
        .arg(total - written);
}

bool IndividualClassChange::load()
{
    BusyCursor busy(m_cursor);
    const std::optional<QString> darjah = m_context.accessLevel == AccessLevel::PenyeliaDarjah
                                              ? std::optional<QString>(m_context.userDarjah)
                                              : std::nullopt;
    const std::optional<QList<Pupil>> pupils = PupilStore::placements(m_data, darjah);
    const std::optional<markora::Result<QStringList>> codes =
        pupils ? std::optional(ClassStore::codes(m_data, darjah)) : std::nullopt;
    if (!pupils || !*codes) {
        busy.release();
        m_messenger.error(QStringLiteral("Gagal membaca data."));
        return false;
    }

    m_rows.clear();
    for (const Pupil& p : *pupils)
        m_rows.append({p.id, p.namaMurid, p.kelas, p.kelas});
    m_codes = **codes;
    return true;
}

bool IndividualClassChange::setClass(int row, const QString& code)
{
    if (row < 0 || row >= rowCount() || !m_codes.contains(code))
        return false;
    m_rows[row].kelas = code;
    return true;
}

IndividualClassChange::Result IndividualClassChange::apply()
{
    Result result;
    result.total = rowCount();
    std::unique_ptr<Progress> progress = m_progress.create();
    progress->setStatus(statusText());
    progress->setTotalParts(result.total);
    for (Row& row : m_rows) {
        progress->step();
        progress->addPart();
        // Each update stands by itself: no transaction around the loop. A pupil who changes
        // class makes the tests in which he has a row out of date, in his update's
        // transaction.
        bool written = false;
        if (row.kelas == row.was) {
            written = PupilStore::setClass(m_data, row.id, row.kelas);
        } else {
            ScopedTransaction transaction(m_data);
            written = transaction.begin() &&
                      ResultsGuard::pupilChanged(m_data, row.id.toLongLong(), m_context.loginName,
                                                 ResultsGuard::pupilMovedReason()) &&
                      PupilStore::setClass(m_data, row.id, row.kelas) && transaction.commit();
        }
        if (!written) {
            result.ok = false;
            progress.reset(); // released before the message
            m_messenger.error(stoppedMessage(result.written, result.total));
            return result;
        }
        row.was = row.kelas;
        ++result.written;
    }
    return result;
}

} // namespace markora
