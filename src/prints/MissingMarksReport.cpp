#include "prints/MissingMarksReport.h"

#include "core/ClassPickers.h"
#include "core/CursorControl.h"
#include "core/LoginContext.h"
#include "core/Messenger.h"
#include "data/Completeness.h"
#include "prints/ReportRun.h"
#include "prints/ReportRunner.h"

namespace markora {

MissingMarksReport::MissingMarksReport(ReportRunner& runner, ClassPickers& classes)
    : m_runner(runner), m_classes(classes)
{
}

bool MissingMarksReport::print()
{
    LoginContext& context = m_runner.context();
    const std::optional<QStringList> classes = m_classes.pickClassesInTest(context);
    if (!classes || classes->isEmpty())
        return false;
    std::optional<DataSet> rows;
    QString error;
    {
        BusyCursor busy(m_runner.cursor());
        rows = Completeness::entries(m_runner.data(), context.currentTest,
                                     context.examLevel.value_or(ExamLevel::SchoolTest), *classes,
                                     &error);
    }
    if (!rows) {
        m_runner.messenger().error(error);
        return false;
    }
    ReportRun run(m_runner);
    if (!run.load(templateName()))
        return false;
    run.bindMaster(std::move(*rows));
    using S = ReportRun::Standard;
    if (!run.writeStandard(S::Sekolah | S::UserName | S::Keterangan | S::Tajuk | S::Kelas, title(),
                           *classes))
        return false;
    return run.show();
}

} // namespace markora
