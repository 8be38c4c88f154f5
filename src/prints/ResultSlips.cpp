#include "prints/ResultSlips.h"

#include "core/ClassPickers.h"
#include "core/CursorControl.h"
#include "core/LoginContext.h"
#include "core/Messenger.h"
#include "core/Tdata.h"
#include "data/AccountStore.h"
#include "data/GradeDescriptionStore.h"
#include "data/PupilStore.h"
#include "data/SubjectStore.h"
#include "data/TestRows.h"
#include "prints/ReportRun.h"
#include "prints/ReportRunner.h"
#include "prints/SlipDetails.h"
#include "reports/ReportEngine.h"

#include <optional>

namespace markora {

namespace {

// Everything the slips read besides the master rows; nullopt when any of it cannot be read.
std::optional<SlipLookups> readLookups(Tdata& data)
{
    SlipLookups lookups;
    const auto subjects = SubjectStore::all(data);
    const auto grades = GradeDescriptionStore::all(data);
    const auto classCounts = PupilStore::countsByClass(data);
    const auto darjahCounts = PupilStore::countsByDarjah(data);
    const auto teachers = AccountStore::withClass(data);
    if (!subjects || !grades || !classCounts || !darjahCounts || !teachers)
        return std::nullopt;
    lookups.setSubjects(*subjects);
    lookups.setGrades(*grades);
    lookups.classCounts = *classCounts;
    lookups.darjahCounts = *darjahCounts;
    lookups.teachers = *teachers;
    return lookups;
}

} // namespace

ResultSlips::ResultSlips(ReportRunner& runner, ClassPickers& classes)
    : m_runner(runner), m_classes(classes)
{
}

QString ResultSlips::templateFor(bool economy, ExamLevel examLevel)
{
    const bool real = examLevel == ExamLevel::RealExamination;
    if (economy)
        return real ? QStringLiteral("slipekonsebenar.frf") : QStringLiteral("slipekon.frf");
    return real ? QStringLiteral("slipsebenar.frf") : QStringLiteral("slip.frf");
}

bool ResultSlips::printSlips()
{
    return print(false);
}

bool ResultSlips::printSlipEcon()
{
    return print(true);
}

bool ResultSlips::print(bool economy)
{
    LoginContext& context = m_runner.context();
    const std::optional<QStringList> classes = m_classes.pickClassesInTest(context);
    if (!classes || classes->isEmpty())
        return false;
    const ExamLevel examLevel = context.examLevel.value_or(ExamLevel::SchoolTest);
    const bool real = examLevel == ExamLevel::RealExamination;
    Tdata& data = m_runner.data();

    // The lookups, the test's subject codes and the pupils, under the busy cursor; the cursor
    // is back before anything is said.
    std::optional<SlipLookups> lookups;
    std::optional<QStringList> codes;
    std::optional<DataSet> pupils;
    {
        BusyCursor busy(m_runner.cursor());
        const TestRows rows(data, context.currentTest);
        lookups = readLookups(data);
        if (lookups)
            codes = rows.subjectCodes();
        if (codes)
            pupils = rows.slipRowsOfClasses(*classes);
    }
    if (!pupils) {
        m_runner.messenger().error(data.connectionLost() ? Tdata::lostConnectionMessage()
                                                         : ReportRunner::readFailedMessage());
        return false;
    }
    if (pupils->isEmpty()) {
        m_runner.messenger().error(noRecordMessage());
        return false;
    }

    // Declared before the run, so that the engine lets go of the rows before they are freed.
    SlipDetails details(examLevel, *codes, std::move(*lookups));
    ReportRun run(m_runner);
    if (!run.load(templateFor(economy, examLevel)))
        return false;
    run.bindMaster(std::move(*pupils));
    reports::ReportEngine& engine = m_runner.engine();
    engine.setDataSet(reports::DetailLink, &details.rows());
    const bool withTeacher = !economy && !real;
    const DataSet& master = run.master();
    auto moveTo = [&engine, &details, &master, withTeacher](int row) {
        details.fill(master, row);
        if (withTeacher)
            engine.setVariable(teacherVariable(),
                               details.teacherOf(master.text(row, QStringLiteral("Kelas"))));
    };
    moveTo(0);
    engine.setMasterMoved(moveTo);

    bool ok = true;
    if (real) {
        ok = engine.setHighlight(QStringLiteral("gred"), highlightCondition()) && ok;
    } else {
        ok = engine.setHighlight(QStringLiteral("Markah"), highlightCondition()) && ok;
        ok = engine.setHighlight(QStringLiteral("Gred"), highlightCondition()) && ok;
    }
    if (economy)
        ok =
            run.writeStandard(ReportRun::Standard::Sekolah | ReportRun::Standard::Keterangan) && ok;
    else
        ok = run.writeStandard(ReportRun::Standard::Logo | ReportRun::Standard::Sekolah |
                                   ReportRun::Standard::UserName | ReportRun::Standard::Keterangan |
                                   ReportRun::Standard::Tajuk,
                               title()) &&
             ok;
    if (!ok)
        return false;
    return run.show();
}

} // namespace markora
