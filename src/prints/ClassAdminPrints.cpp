#include "prints/ClassAdminPrints.h"

#include "core/Messenger.h"
#include "core/SortPicker.h"
#include "data/PupilStore.h"
#include "prints/ReportDialogs.h"
#include "prints/ReportRun.h"
#include "prints/ReportRunner.h"

namespace markora {

namespace {

// The mark sheet's and the table slips' pupils: everything of the pupil and the class's name.
PupilList markSheetList(const SortOrder& order)
{
    return {PupilList::Fields::Profile, PupilList::Order::Keys, order};
}

const PupilList tableSlipsList{PupilList::Fields::Profile, PupilList::Order::IndexNumber, {}};
const PupilList envelopesList{
    PupilList::Fields::GuardianAddress, PupilList::Order::GuardianName, {}};

} // namespace

ClassAdminPrints::ClassAdminPrints(ReportRunner& runner, SortPicker& sort, ReportDialogs& dialogs)
    : m_runner(runner), m_sort(sort), m_dialogs(dialogs)
{
}

bool ClassAdminPrints::ordersByClassFirst(const SortOrder& order)
{
    return !order.isEmpty() && order.first() == SortKey::Class;
}

bool ClassAdminPrints::printMarkSheet()
{
    const std::optional<QStringList> classes = m_runner.chooseClassGroup();
    if (!classes)
        return false;
    const std::optional<SortOrder> order = m_sort.pickSortOrder();
    if (!order)
        return false;
    std::optional<DataSet> pupils = m_runner.read(
        [&](Tdata& data) { return PupilStore::classList(data, *classes, markSheetList(*order)); });
    if (!pupils)
        return false;
    if (pupils->isEmpty()) {
        m_runner.messenger().information(noRecordMessage());
        return false;
    }

    ReportRun run(m_runner);
    if (!run.load(markSheetTemplate()))
        return false;
    run.bindMaster(std::move(*pupils));
    run.writeStandard(ReportRun::Standard::Sekolah | ReportRun::Standard::UserName);
    run.write(QStringLiteral("Keterangan"), markSheetHeading());
    run.empty(QStringLiteral("Tajuk"));
    if (!ordersByClassFirst(*order))
        run.ungroup(markSheetClassGroup());
    return run.show();
}

bool ClassAdminPrints::printTableSlips()
{
    const std::optional<QStringList> classes = m_runner.chooseClassGroup();
    if (!classes)
        return false;
    std::optional<DataSet> pupils = m_runner.read(
        [&](Tdata& data) { return PupilStore::classList(data, *classes, tableSlipsList); });
    if (!pupils)
        return false;
    if (pupils->isEmpty()) {
        m_runner.messenger().error(noRecordMessage());
        return false;
    }
    const std::optional<QString> examName = m_dialogs.askExamName(m_examName);
    if (!examName)
        return false;
    m_examName = *examName;

    ReportRun run(m_runner);
    if (!run.load(tableSlipsTemplate()))
        return false;
    run.bindMaster(std::move(*pupils));
    run.writeStandard(ReportRun::Standard::Sekolah);
    run.write(QStringLiteral("Peperiksaan"), m_examName);
    return run.show();
}

bool ClassAdminPrints::printEnvelopes()
{
    const std::optional<QStringList> classes = m_runner.chooseClassGroup();
    if (!classes)
        return false;
    // One envelope per pupil, also for pupils who share a guardian; none is no message.
    std::optional<DataSet> guardians = m_runner.read(
        [&](Tdata& data) { return PupilStore::classList(data, *classes, envelopesList); });
    if (!guardians)
        return false;

    ReportRun run(m_runner);
    if (!run.load(envelopesTemplate()))
        return false;
    run.bindMaster(std::move(*guardians));
    return run.show();
}

} // namespace markora
