#include "results/SubjectTable.h"

#include "data/ResultStateStore.h"

#include "core/Messenger.h"
#include "core/SqlNames.h"

namespace markora {

SubjectTable::SubjectTable(Tdata& data, Messenger& messenger, QObject* parent)
    : RecordTable(data, messenger, SubjectStore::table(), parent)
{
    setColumns(columns());
    setKeyColumns({kod()});
    setOrder({kod()});
}

QString SubjectTable::rawText(const QString& field) const
{
    const QVariant v = value(field);
    return v.isNull() ? QString() : v.toString();
}

std::optional<int> SubjectTable::bound(int i, bool* ok) const
{
    *ok = true;
    const QString text = rawText(lowerBound(i)).trimmed();
    if (text.isEmpty())
        return std::nullopt;
    const int n = text.toInt(ok, 10);
    if (!*ok || n < 0) {
        *ok = false;
        return std::nullopt;
    }
    return n;
}

QString SubjectTable::refusal() const
{
    const QString code = rawText(kod());
    if (code.trimmed().isEmpty())
        return kodMissingMessage();
    if (rawText(ringkas()).trimmed().isEmpty())
        return shortNameMissingMessage();
    if (rawText(mataPelajaran()).trimmed().isEmpty())
        return nameMissingMessage();
    if (code.size() != 2)
        return kodSizeMessage();
    // The code names the subject's columns in every test table (m + code, g + code).
    if (!SqlNames::isSubjectCode(code))
        return kodDigitsMessage();
    SubjectBounds b;
    for (int i = 0; i < SubjectBounds::count; ++i) {
        bool ok = false;
        b.lower[i] = bound(i + 1, &ok);
        if (!ok)
            return boundNumberMessage();
    }
    for (const auto& lower : b.lower)
        if (lower && *lower > highestBound)
            return boundTooHighMessage();
    for (int i = 0; i + 1 < SubjectBounds::count; ++i)
        if (!SubjectBounds::above(b.lower[i], b.lower[i + 1]))
            return inconsistentMessage();
    return {};
}

bool SubjectTable::beforePost()
{
    const QString refused = refusal();
    if (!refused.isEmpty()) {
        messenger().error(refused);
        return false;
    }
    // A stored subject whose bounds or AmbilKira change feeds other results.
    m_resultsChanged.clear();
    const auto differs = [this](const QString& field) {
        const QVariant was = storedValue(currentRow(), field);
        const QVariant now = value(field);
        return was.isNull() != now.isNull() || was.toString().trimmed() != now.toString().trimmed();
    };
    // The bounds go into their integer columns as numbers (a blank as null).
    for (int i = 1; i <= SubjectBounds::count; ++i) {
        bool ok = false;
        const std::optional<int> b = bound(i, &ok);
        const QVariant stored = b ? QVariant(*b) : QVariant();
        const QVariant now = value(lowerBound(i));
        if (now.isNull() != stored.isNull() || now.userType() != stored.userType() || now != stored)
            setValue(lowerBound(i), stored);
    }
    if (state() == State::Edit) {
        bool changed = differs(ambilKira());
        for (int i = 1; i <= SubjectBounds::count; ++i)
            changed = changed || differs(lowerBound(i));
        if (changed)
            m_resultsChanged = storedValue(currentRow(), kod()).toString().trimmed();
    }
    return true;
}

bool SubjectTable::writeWithPost(bool inserting, QString* error)
{
    if (inserting || m_resultsChanged.isEmpty())
        return true;
    return ResultStateStore::markOutOfDateWithSubject(
        data(), m_resultsChanged, m_changedBy, ResultStateStore::subjectChangedReason(), error);
}

void SubjectTable::onPostError(const QString&)
{
    // The engine's text is not shown: it names the row, and the likely cause is plain.
    messenger().error(writeFailedMessage());
}

} // namespace markora
