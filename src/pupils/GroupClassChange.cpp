#include "pupils/GroupClassChange.h"

#include "core/CursorControl.h"
#include "core/LoginContext.h"
#include "core/Messenger.h"
#include "core/ResultsGuard.h"
#include "core/ScopedTransaction.h"
#include "core/Tdata.h"
#include "data/ClassStore.h"
#include "data/PupilStore.h"

#include <algorithm>

namespace markora {

GroupClassChange::GroupClassChange(Tdata& data, const LoginContext& context, Messenger& messenger,
                                   CursorControl& cursor)
    : m_data(data), m_context(context), m_messenger(messenger), m_cursor(cursor)
{
}

QString GroupClassChange::mappingLine(const QString& oldCode, const QString& newCode)
{
    return oldCode + separator() + newCode;
}

QString GroupClassChange::oldCodeOf(const QString& line)
{
    const int at = int(line.indexOf(QStringLiteral(" <")));
    return at < 0 ? line : line.left(at);
}

QString GroupClassChange::newCodeOf(const QString& line)
{
    const int at = int(line.indexOf(QStringLiteral("> ")));
    return at < 0 ? QString() : line.mid(at + 2);
}

QString GroupClassChange::changedMessage(int total)
{
    return QStringLiteral("Seramai ") + QString::number(total) +
           QStringLiteral(" murid telah diubah kelas.");
}

void GroupClassChange::sortList(QStringList& list)
{
    std::stable_sort(list.begin(), list.end(), [](const QString& a, const QString& b) {
        if (isHeading(a) != isHeading(b))
            return isHeading(a);
        return a.compare(b, Qt::CaseInsensitive) < 0;
    });
}

QStringList GroupClassChange::pupilClasses(bool onlyWithClassRow) const
{
    // A Darjah supervisor sees the classes of the Darjah, with a class row or not.
    const bool supervisor = m_context.accessLevel == AccessLevel::PenyeliaDarjah;
    return PupilStore::classCodes(
               m_data, supervisor ? std::optional<QString>(m_context.userDarjah) : std::nullopt,
               !supervisor && onlyWithClassRow)
        .value_or(QStringList()); // a list that cannot be read stays empty
}

QStringList GroupClassChange::classCodes() const
{
    const std::optional<QString> darjah = m_context.accessLevel == AccessLevel::PenyeliaDarjah
                                              ? std::optional<QString>(m_context.userDarjah)
                                              : std::nullopt;
    const markora::Result<QStringList> codes = ClassStore::codes(m_data, darjah);
    return codes ? *codes : QStringList(); // a list that cannot be read stays empty
}

void GroupClassChange::fillOld(bool onlyWithClassRow)
{
    m_old = QStringList{oldHeading()} + pupilClasses(onlyWithClassRow);
    sortList(m_old);
}

void GroupClassChange::create()
{
    fillOld(false);
    m_mappings = {mappingHeading()};
    m_new = QStringList{newHeading()} + classCodes();
    sortList(m_new);
    m_enabled = true;
}

bool GroupClassChange::map(const QString& oldItem, const QString& newItem)
{
    if (!m_enabled || oldItem.isEmpty() || newItem.isEmpty() || isHeading(oldItem) ||
        isHeading(newItem))
        return false;
    if (!m_old.contains(oldItem) || !m_new.contains(newItem))
        return false;
    m_mappings << mappingLine(oldItem, newItem);
    sortList(m_mappings);
    m_old.removeOne(oldItem);
    m_enabled = false;
    return true;
}

void GroupClassChange::refresh()
{
    m_mappings = {mappingHeading()};
    fillOld(true);
    m_enabled = true;
}

void GroupClassChange::reset()
{
    m_enabled = true;
    m_mappings = {mappingHeading()};
}

GroupClassChange::Outcome GroupClassChange::apply()
{
    m_total = 0;
    QStringList lines;
    for (const QString& item : std::as_const(m_mappings))
        if (!isHeading(item))
            lines << item;
    if (lines.isEmpty()) {
        m_messenger.information(noChangeMessage());
        return Outcome::NoChange;
    }
    if (!m_messenger.confirmOk(confirmMessage()))
        return Outcome::Cancelled;

    BusyCursor busy(m_cursor);
    ScopedTransaction transaction(m_data);
    if (!transaction.begin()) {
        // Nothing has been written yet.
        m_messenger.error(notStartedMessage());
        busy.release();
        reset();
        return Outcome::Failed;
    }
    int total = 0;
    bool ok = true;
    for (const QString& line : std::as_const(lines)) {
        if (!ResultsGuard::classChanged(m_data, oldCodeOf(line), m_context.loginName,
                                        ResultsGuard::pupilMovedReason())) {
            ok = false;
            break;
        }
        const std::optional<int> moved =
            PupilStore::moveClass(m_data, oldCodeOf(line), newCodeOf(line));
        if (!moved) {
            ok = false;
            break;
        }
        total += *moved;
    }
    if (ok)
        ok = transaction.commit();
    if (!ok) {
        transaction.rollback();
        m_messenger.error(failedMessage());
        busy.release();
        reset();
        return Outcome::Failed;
    }
    busy.release();
    m_total = total;
    m_messenger.information(changedMessage(total));
    reset();
    return Outcome::Changed;
}

} // namespace markora
