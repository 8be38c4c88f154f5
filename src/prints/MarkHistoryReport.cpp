#include "prints/MarkHistoryReport.h"

#include "core/ClassPickers.h"
#include "core/CursorControl.h"
#include "core/LoginContext.h"
#include "core/Messenger.h"
#include "core/Tdata.h"
#include "pickers/ClassChoices.h"
#include "pickers/PickerRules.h"
#include "prints/MarkHistoryTable.h"
#include "prints/ReportDialogs.h"
#include "prints/ReportRun.h"
#include "prints/ReportRunner.h"

#include <algorithm>
#include <QSet>

namespace markora {

MarkHistoryReport::MarkHistoryReport(ReportRunner& runner, ClassPickers& classes,
                                     ReportDialogs& dialogs)
    : m_runner(runner), m_classes(classes), m_dialogs(dialogs)
{
}

std::optional<QList<MarkHistoryEntry>> MarkHistoryReport::read(const MarkHistoryQuery& query)
{
    std::optional<QList<MarkHistoryEntry>> entries;
    QString error;
    {
        BusyCursor busy(m_runner.cursor());
        entries = MarkHistoryStore::read(m_runner.data(), query, &error);
    }
    if (!entries)
        m_runner.messenger().error(m_runner.data().connectionLost() ? Tdata::lostConnectionMessage()
                                                                    : readFailedMessage());
    return entries;
}

bool MarkHistoryReport::print()
{
    LoginContext& context = m_runner.context();
    MarkHistoryQuery query;
    query.test = context.currentTest;
    if (!context.chosenClass.isEmpty()) {
        query.classCodes = {context.chosenClass};
    } else {
        const std::optional<QStringList> picked = m_classes.pickClassesInTest(context);
        if (!picked || picked->isEmpty())
            return false;
        const QStringList offered =
            PickerRules::codesOf(ClassChoices::inTest(m_runner.data(), query.test));
        if (*picked != offered)
            query.classCodes = *picked;
    }
    std::optional<QList<MarkHistoryEntry>> entries = read(query);
    if (!entries)
        return false;

    QString pupilName;
    if (query.classCodes.size() == 1 && !entries->isEmpty()) {
        // The pupils with changes, by name.
        QList<const MarkHistoryEntry*> pupils;
        QSet<qint64> seen;
        for (const MarkHistoryEntry& e : *entries)
            if (!seen.contains(e.pupilId)) {
                seen.insert(e.pupilId);
                pupils << &e;
            }
        std::sort(pupils.begin(), pupils.end(), [](const auto* a, const auto* b) {
            return a->namaMurid != b->namaMurid ? a->namaMurid < b->namaMurid
                                                : a->pupilId < b->pupilId;
        });
        QList<ChoiceItem> items;
        for (const MarkHistoryEntry* e : pupils)
            items << PickerRules::item(QString::number(e->pupilId), e->namaMurid);
        const std::optional<qint64> pupil = m_dialogs.pickHistoryPupil(items);
        if (!pupil)
            return false;
        if (*pupil != 0) {
            query.pupilId = *pupil;
            QList<MarkHistoryEntry> own;
            for (const MarkHistoryEntry& e : *entries)
                if (e.pupilId == *pupil) {
                    pupilName = e.namaMurid;
                    own << e;
                }
            *entries = own;
        }
    }
    return show(*entries, query, pupilName);
}

bool MarkHistoryReport::print(const MarkHistoryQuery& query)
{
    const std::optional<QList<MarkHistoryEntry>> entries = read(query);
    if (!entries)
        return false;
    QString pupilName;
    if (query.pupilId && !entries->isEmpty())
        pupilName = entries->first().namaMurid;
    return show(*entries, query, pupilName);
}

QString MarkHistoryReport::filterLine(const MarkHistoryQuery& query, const QString& pupilName)
{
    QStringList parts;
    if (query.pupilId)
        parts << (pupilName.isEmpty()
                      ? QStringLiteral("MURID %1").arg(*query.pupilId)
                      : QStringLiteral("MURID %1 %2").arg(*query.pupilId).arg(pupilName));
    if (query.since)
        parts
            << QStringLiteral("SEJAK %1").arg(query.since->toString(QStringLiteral("dd/MM/yyyy")));
    return parts.join(QStringLiteral(", "));
}

bool MarkHistoryReport::show(const QList<MarkHistoryEntry>& entries, const MarkHistoryQuery& query,
                             const QString& pupilName)
{
    ReportRun run(m_runner);
    if (!run.load(templateName()))
        return false;
    run.bindMaster(MarkHistoryTable::dataSet(entries));
    using S = ReportRun::Standard;
    if (!run.writeStandard(S::Sekolah | S::UserName | S::Keterangan | S::Tajuk, title()))
        return false;
    const QString classLine = query.classCodes.isEmpty()
                                  ? QStringLiteral("SEMUA KELAS")
                                  : ReportRunner::classLine(query.classCodes);
    if (!run.write(QStringLiteral("Ujian"), QStringLiteral("UJIAN ") + query.test) ||
        !run.write(QStringLiteral("Kelas"), classLine) ||
        !run.write(QStringLiteral("Tapisan"), filterLine(query, pupilName)))
        return false;
    return run.show();
}

} // namespace markora
