#include "prints/DistributionReports.h"

#include "core/ClassPickers.h"
#include "core/CursorControl.h"
#include "core/LoginContext.h"
#include "core/Messenger.h"
#include "core/Tdata.h"
#include "data/ReportQueries.h"
#include "prints/ReportRun.h"
#include "prints/ReportRunner.h"
#include "reports/ReportEngine.h"

namespace markora {

DistributionReports::DistributionReports(ReportRunner& runner, ClassPickers& classes)
    : m_runner(runner), m_classes(classes)
{
}

bool DistributionReports::printGradeA()
{
    return print(DistributionTable::Kind::GradeA);
}

bool DistributionReports::printMinimum()
{
    return print(DistributionTable::Kind::Minimum);
}

bool DistributionReports::printFailed()
{
    return print(DistributionTable::Kind::Failed);
}

bool DistributionReports::print(DistributionTable::Kind kind)
{
    LoginContext& context = m_runner.context();
    const std::optional<QStringList> classes = m_classes.pickClassesInTest(context);
    if (!classes || classes->isEmpty())
        return false;
    const QString test = context.currentTest;

    // The group counts, then the values of the whole test, under the busy cursor.
    const QStringList columns = DistributionTable::valueColumns(kind);
    std::optional<QList<DistributionCount>> counts = m_runner.fetch<QList<DistributionCount>>(
        [&](Tdata& d) { return ReportQueries::distributionCounts(d, test, columns, *classes); });
    if (!counts)
        return false;
    if (counts->isEmpty()) {
        m_runner.messenger().error(noRecordMessage());
        return false;
    }
    const std::optional<QList<std::optional<qint64>>> values =
        m_runner.fetch<QList<std::optional<qint64>>>(
            [&](Tdata& d) { return ReportQueries::distributionValues(d, test, columns); });
    if (!values)
        return false;
    const QStringList fields = DistributionTable::valueFields(*values);
    if (fields.size() > DistributionTable::maxValues) {
        m_runner.messenger().error(tooManyValuesMessage());
        return false;
    }
    DataSet table;
    {
        BusyCursor busy(m_runner.cursor());
        table = DistributionTable::build(*counts, fields);
    }

    ReportRun run(m_runner);
    if (!run.load(templateName()))
        return false;
    run.bindMaster(std::move(table));
    using S = ReportRun::Standard;
    if (!run.writeStandard(S::Sekolah | S::UserName | S::Keterangan | S::Tajuk | S::Kelas,
                           DistributionTable::title(kind), *classes))
        return false;
    if (!fillSlots(fields))
        return false;
    return run.show();
}

bool DistributionReports::fillSlots(const QStringList& valueFields)
{
    reports::ReportEngine& engine = m_runner.engine();
    bool ok = true;
    for (int i = 0; i < valueFields.size(); ++i) {
        const int slot = i + 1;
        ok = engine.setText(headingObject(slot), valueFields.at(i)) && ok;
        ok = engine.setExpression(cellObject(slot),
                                  QStringLiteral("[\"%1\"]").arg(valueFields.at(i))) &&
             ok;
    }
    // The slots left over keep their lines and draw no frame or fill of their own.
    for (int slot = int(valueFields.size()) + 1; ok && slot <= DistributionTable::maxValues;
         ++slot) {
        for (const QString& name : {headingObject(slot), cellObject(slot)}) {
            if (reports::ReportObject* o =
                    engine.hasObject(name) ? engine.findObject(name) : nullptr) {
                o->frame = 0;
                o->fill = QColor();
            }
        }
    }
    return ok && !engine.failed();
}

} // namespace markora
