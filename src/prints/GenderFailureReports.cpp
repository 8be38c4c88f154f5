#include "prints/GenderFailureReports.h"

#include "core/ClassPickers.h"
#include "core/CursorControl.h"
#include "core/LoginContext.h"
#include "core/Messenger.h"
#include "core/SubjectPickers.h"
#include "core/Tdata.h"
#include "data/ReportQueries.h"
#include "data/SubjectStore.h"
#include "prints/GenderFailureData.h"
#include "prints/GradeAverages.h"
#include "prints/ReportRun.h"
#include "prints/ReportRunner.h"

namespace markora {

GenderFailureReports::GenderFailureReports(ReportRunner& runner, ClassPickers& classes,
                                           SubjectPickers& subjects)
    : m_runner(runner), m_classes(classes), m_subjects(subjects)
{
}

QString GenderFailureReports::averageText(const std::optional<double>& average)
{
    return average ? QString::number(*average, 'f', 2) : QStringLiteral("-");
}

bool GenderFailureReports::printOverallByGender()
{
    LoginContext& context = m_runner.context();
    const std::optional<QStringList> classes = m_classes.pickClassesInTest(context);
    if (!classes || classes->isEmpty())
        return false;
    const std::optional<QList<GenderOverall>> rows =
        m_runner.fetch<QList<GenderOverall>>([&](Tdata& data) {
            return ReportQueries::genderOverall(data, context.currentTest, *classes);
        });
    if (!rows)
        return false;
    ReportRun run(m_runner);
    if (!run.load(overallTemplate()))
        return false;
    run.bindMaster(GenderFailureData::overallTable(*rows));
    using S = ReportRun::Standard;
    if (!run.writeStandard(S::Sekolah | S::UserName | S::Keterangan | S::Tajuk, overallTitle()))
        return false;
    return run.show();
}

bool GenderFailureReports::printSubjectsByGender()
{
    LoginContext& context = m_runner.context();
    const std::optional<QStringList> classes = m_classes.pickClassesInTest(context);
    if (!classes || classes->isEmpty())
        return false;
    const std::optional<QStringList> codes = m_subjects.pickSubjectsOfTest(context);
    if (!codes || codes->isEmpty())
        return false;
    const std::optional<DataSet> rows = m_runner.fetch<DataSet>([&](Tdata& data) {
        return ReportQueries::pupilTestRows(data, context.currentTest, *classes);
    });
    if (!rows)
        return false;
    if (rows->isEmpty()) {
        m_runner.messenger().error(noRecordMessage());
        return false;
    }
    std::optional<QList<Subject>> subjects;
    {
        BusyCursor busy(m_runner.cursor());
        subjects = SubjectStore::all(m_runner.data());
    }
    if (!subjects) {
        m_runner.messenger().error(m_runner.data().connectionLost()
                                       ? Tdata::lostConnectionMessage()
                                       : ReportRunner::readFailedMessage());
        return false;
    }
    QHash<QString, QString> names, ambilKira;
    for (const Subject& s : *subjects) {
        names.insert(s.kod, s.nama);
        ambilKira.insert(s.kod.trimmed(), s.ambilKira);
    }
    DataSet counts = GenderFailureData::gradeCounts(*rows, *codes, names);
    const QString average = averageText(GenderFailureData::schoolAverage(
        counts, ambilKira, context.examLevel.value_or(ExamLevel::SchoolTest)));

    ReportRun run(m_runner);
    if (!run.load(subjectsTemplate()))
        return false;
    run.bindMaster(std::move(counts));
    using S = ReportRun::Standard;
    if (!run.writeStandard(S::Sekolah | S::UserName | S::Keterangan | S::Tajuk, subjectsTitle()))
        return false;
    if (!run.write(schoolAverageObject(), average) ||
        !run.write(GradeAverages::gpsNoteObject(), GradeAverages::gpsNote()))
        return false;
    return run.show();
}

bool GenderFailureReports::printSingleFailureCounts()
{
    return printSingleFailure(Failure::Counts);
}

bool GenderFailureReports::printSingleFailureList()
{
    return printSingleFailure(Failure::List);
}

bool GenderFailureReports::printSingleFailure(Failure which)
{
    LoginContext& context = m_runner.context();
    const std::optional<QStringList> classes = m_classes.pickClassesInTest(context);
    if (!classes || classes->isEmpty())
        return false;
    std::optional<DataSet> rows;
    if (which == Failure::Counts) {
        const auto counts = m_runner.fetch<QList<SingleFailureCount>>([&](Tdata& data) {
            return ReportQueries::singleFailureCounts(data, context.currentTest, *classes);
        });
        if (counts)
            rows = GenderFailureData::failureCountsTable(*counts);
    } else {
        const auto pupils = m_runner.fetch<QList<SingleFailurePupil>>([&](Tdata& data) {
            return ReportQueries::singleFailurePupils(data, context.currentTest, *classes);
        });
        if (pupils)
            rows = GenderFailureData::failurePupilsTable(*pupils);
    }
    if (!rows)
        return false;
    ReportRun run(m_runner);
    if (!run.load(which == Failure::Counts ? countsTemplate() : listTemplate()))
        return false;
    run.bindMaster(std::move(*rows));
    using S = ReportRun::Standard;
    if (!run.writeStandard(S::Sekolah | S::UserName | S::Keterangan | S::Tajuk | S::Kelas,
                           which == Failure::Counts ? countsTitle() : listTitle(), *classes))
        return false;
    return run.show();
}

} // namespace markora
