#include "marks/MarkImportCheck.h"

#include "marks/MarkEntryRule.h"

#include <QHash>

namespace markora {

namespace {

// Names are compared as a reader would: letter case and runs of blanks do not count.
QString comparable(const QString& name)
{
    return name.simplified().toCaseFolded();
}

// A stored value as the rule writes it (null and blanks alike: none).
QString storedText(const QVariant& value)
{
    return value.isNull() ? QString() : value.toString().trimmed();
}

} // namespace

MarkImportCheck::Result MarkImportCheck::check(const FilledMarkSheet& sheet,
                                               const QList<Pupil>& pupils,
                                               const QHash<qint64, Stored>& stored,
                                               const GradingScheme& scheme, const QString& code)
{
    QHash<qint64, QString> names;
    for (const Pupil& p : pupils)
        names.insert(p.id, p.name);
    const MarkEntryRule rule(scheme, MarkEntryRule::Invalid::Refuse);
    Result result;
    QHash<qint64, int> seen; // pupil -> line
    for (const FilledMarkSheet::Line& line : sheet.lines) {
        const QString at = QStringLiteral("Baris %1: ").arg(line.lineNumber);
        bool ok = false;
        const qint64 id = line.id.toLongLong(&ok);
        if (!ok || !names.contains(id)) {
            result.faults << at + QStringLiteral("ID %1 bukan murid kelas ini.").arg(line.id);
            continue;
        }
        if (comparable(line.name) != comparable(names.value(id))) {
            result.faults << at + QStringLiteral("nama %1 tidak sama dengan nama murid ID %2 (%3).")
                                      .arg(line.name, QString::number(id), names.value(id));
            continue;
        }
        if (seen.contains(id)) {
            result.faults << at + QStringLiteral("murid ID %1 sudah ada pada baris %2.")
                                      .arg(QString::number(id), QString::number(seen.value(id)));
            continue;
        }
        seen.insert(id, line.lineNumber);
        if (line.mark.trimmed().isEmpty()) {
            ++result.leftEmpty;
            continue;
        }
        const Stored before = stored.value(id);
        const MarkEntryRule::Outcome out = rule.store(code, line.mark, before.grade);
        if (!out.stored) {
            result.faults << at + QStringLiteral("markah \"%1\" tidak sah.").arg(line.mark);
            continue;
        }
        const QString oldMark = storedText(before.mark);
        if (oldMark.isEmpty()) {
            ++result.added;
        } else if (oldMark == out.mark.text() &&
                   storedText(before.grade) == storedText(out.grade)) {
            ++result.unchanged;
            continue;
        } else {
            ++result.changed;
        }
        result.marks << MarkLine{id, out.mark, out.grade};
    }
    if (!result.accepted()) {
        result.marks.clear();
        result.added = result.changed = result.unchanged = result.leftEmpty = 0;
    }
    return result;
}

} // namespace markora
