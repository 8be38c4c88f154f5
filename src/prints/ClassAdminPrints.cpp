#include "prints/ClassAdminPrints.h"

#include "core/Messenger.h"
#include "core/SortPicker.h"
#include "prints/ReportDialogs.h"
#include "prints/ReportRun.h"
#include "prints/ReportRunner.h"

namespace markora {

namespace {

// The pupils of the chosen classes, with the class's name beside its code. Only classes of
// kelas$ can be chosen, so the join keeps every pupil of the chosen classes.
QString pupilsOfClasses(const QString& columns, int classCount)
{
    return QStringLiteral("select %1 from murid$ inner join kelas$ on murid$.Kelas = kelas$.Kod "
                          "where murid$.Kelas in (%2)")
        .arg(columns, ReportRunner::placeholders(classCount));
}

const QString everyPupilColumn = QStringLiteral("murid$.*, kelas$.Nama as NamaKelas");

} // namespace

ClassAdminPrints::ClassAdminPrints(ReportRunner& runner, SortPicker& sort, ReportDialogs& dialogs)
    : m_runner(runner), m_sort(sort), m_dialogs(dialogs)
{
}

QString ClassAdminPrints::orderBy(const SortOrder& order)
{
    QStringList expressions;
    for (SortKey key : order) {
        switch (key) {
        case SortKey::Class:
            expressions << QStringLiteral("Kelas");
            break;
        case SortKey::GenderMaleFirst:
            expressions << QStringLiteral("Jantina");
            break;
        case SortKey::GenderFemaleFirst:
            expressions << QStringLiteral("Jantina desc");
            break;
        case SortKey::Name:
            expressions << QStringLiteral("NamaMurid");
            break;
        }
    }
    return expressions.isEmpty() ? QString()
                                 : QStringLiteral("Order By ") + expressions.join(QLatin1Char(','));
}

QString ClassAdminPrints::markSheetSql(int classCount, const SortOrder& order)
{
    const QString sql = pupilsOfClasses(everyPupilColumn, classCount);
    const QString ordering = orderBy(order);
    return ordering.isEmpty() ? sql : sql + QLatin1Char(' ') + ordering;
}

QString ClassAdminPrints::tableSlipsSql(int classCount)
{
    return pupilsOfClasses(everyPupilColumn, classCount) +
           QStringLiteral(" order by murid$.AngkaGiliran");
}

QString ClassAdminPrints::envelopesSql(int classCount)
{
    return pupilsOfClasses(
               QStringLiteral("murid$.NamaWaris, murid$.Alamat1, murid$.Alamat2, murid$.Poskod, "
                              "murid$.Bandar, murid$.Negeri"),
               classCount) +
           QStringLiteral(" order by murid$.NamaWaris");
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
    std::optional<DataSet> pupils =
        m_runner.query(markSheetSql(int(classes->size()), *order), ReportRunner::values(*classes));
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
    std::optional<DataSet> pupils =
        m_runner.query(tableSlipsSql(int(classes->size())), ReportRunner::values(*classes));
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
    std::optional<DataSet> guardians =
        m_runner.query(envelopesSql(int(classes->size())), ReportRunner::values(*classes));
    if (!guardians)
        return false;

    ReportRun run(m_runner);
    if (!run.load(envelopesTemplate()))
        return false;
    run.bindMaster(std::move(*guardians));
    return run.show();
}

} // namespace markora
