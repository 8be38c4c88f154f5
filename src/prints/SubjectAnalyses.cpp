#include "prints/SubjectAnalyses.h"

#include "core/ClassPickers.h"
#include "core/CursorControl.h"
#include "core/LoginContext.h"
#include "core/Messenger.h"
#include "core/SqlNames.h"
#include "core/SubjectPickers.h"
#include "core/Tdata.h"
#include "data/ReportQueries.h"
#include "data/SubjectStore.h"
#include "pickers/PickerRules.h"
#include "prints/GradeAverages.h"
#include "prints/ReportDialogs.h"
#include "prints/ReportRun.h"
#include "prints/ReportRunner.h"
#include "prints/StudentResultLists.h"
#include "prints/SubjectAnalysisData.h"
#include "reports/ReportEngine.h"

namespace markora {

SubjectAnalyses::SubjectAnalyses(ReportRunner& runner, ClassPickers& classes,
                                 SubjectPickers& subjects, ReportDialogs& dialogs)
    : m_runner(runner), m_classes(classes), m_subjects(subjects), m_dialogs(dialogs)
{
}

QString SubjectAnalyses::subjectsTitle()
{
    return QStringLiteral("ANALISA PENCAPAIAN GRED MATA PELAJARAN");
}
QString SubjectAnalyses::meanMarksTitle()
{
    return QStringLiteral("PENCAPAIAN MIN MARKAH MATA PELAJARAN");
}
QString SubjectAnalyses::oneSubjectTitle()
{
    return QStringLiteral("ANALISA PENCAPAIAN MATA PELAJARAN ");
}
QString SubjectAnalyses::bestPupilsTitle()
{
    return QStringLiteral("MURID TERBAIK MATA PELAJARAN ");
}
QString SubjectAnalyses::noRecordsMessage()
{
    return QStringLiteral("Tiada rekod.");
}
QString SubjectAnalyses::invalidCountMessage()
{
    return QStringLiteral("Nilai tak sah.");
}
QString SubjectAnalyses::tooFewRecordsMessage()
{
    return QStringLiteral("Nilai bilangan murid melebihi bilangan rekod.");
}
QString SubjectAnalyses::countCaption()
{
    return QStringLiteral("Bilangan");
}
QString SubjectAnalyses::countPrompt()
{
    return QStringLiteral("Bilangan murid dikehendaki: ");
}

std::optional<int> SubjectAnalyses::pupilCount(const QString& text)
{
    const QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    for (QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return std::nullopt;
    bool ok = false;
    const int n = t.toInt(&ok);
    if (!ok || n <= 0)
        return std::nullopt;
    return n;
}

QString SubjectAnalyses::twoDecimals(const std::optional<double>& value)
{
    return value ? QString::number(*value, 'f', 2) : QStringLiteral("-");
}

std::optional<DataSet> SubjectAnalyses::pupilRows(const QStringList& classes)
{
    const QString test = m_runner.context().currentTest;
    return m_runner.fetch<DataSet>(
        [&](Tdata& data) { return ReportQueries::resultListRows(data, test, classes, {}); });
}

Result<QString> SubjectAnalyses::subjectEntry(const QString& code)
{
    const Result<QHash<QString, QString>> names = SubjectStore::namesByCode(m_runner.data());
    if (!names)
        return names.error();
    return PickerRules::itemText(code, names->value(code));
}

bool SubjectAnalyses::printSubjects()
{
    LoginContext& context = m_runner.context();
    const std::optional<QStringList> classes = m_classes.pickClassesInTest(context);
    if (!classes || classes->isEmpty())
        return false;
    std::optional<QList<Subject>> subjects;
    {
        BusyCursor busy(m_runner.cursor());
        subjects = SubjectStore::all(m_runner.data());
    }
    if (!subjects) {
        m_runner.messenger().error(ReportRunner::readFailedMessage());
        return false;
    }
    const std::optional<DataSet> pupils = pupilRows(*classes);
    if (!pupils)
        return false;
    DataSet counts =
        SubjectAnalysisData::gradeCounts(*pupils, SubjectAnalysisData::byCode(*subjects));
    const PassSummary pass = SubjectAnalysisData::passSummary(*pupils);
    const std::optional<double> gps = SubjectAnalysisData::schoolAverage(
        counts, context.examLevel.value_or(ExamLevel::SchoolTest));

    ReportRun run(m_runner);
    if (!run.load(subjectsTemplate()))
        return false;
    run.bindMaster(std::move(counts));
    using S = ReportRun::Standard;
    bool ok = run.writeStandard(S::Sekolah | S::UserName | S::Keterangan | S::Tajuk | S::Kelas,
                                subjectsTitle(), *classes);
    ok = run.write(QStringLiteral("BilLulusSemua"), QString::number(pass.bilLulusSemua)) && ok;
    ok = run.write(QStringLiteral("BilAmbil"), QString::number(pass.bilAmbil)) && ok;
    if (const std::optional<double> per = pass.perLulusSemua())
        ok = run.write(QStringLiteral("PerLulusSemua"), twoDecimals(per)) && ok;
    ok = run.write(QStringLiteral("GPS"), twoDecimals(gps)) && ok;
    ok = run.write(GradeAverages::gpsNoteObject(), GradeAverages::gpsNote()) && ok;
    return ok && run.show();
}

bool SubjectAnalyses::printMeanMarks()
{
    LoginContext& context = m_runner.context();
    const std::optional<QStringList> classes = m_classes.pickClassesInTest(context);
    if (!classes || classes->isEmpty())
        return false;
    std::optional<QList<Subject>> subjects;
    {
        BusyCursor busy(m_runner.cursor());
        subjects = SubjectStore::all(m_runner.data());
    }
    if (!subjects) {
        m_runner.messenger().error(ReportRunner::readFailedMessage());
        return false;
    }
    const std::optional<DataSet> pupils = pupilRows(*classes);
    if (!pupils)
        return false;

    ReportRun run(m_runner);
    if (!run.load(meanMarksTemplate()))
        return false;
    run.bindMaster(
        SubjectAnalysisData::markTotals(*pupils, SubjectAnalysisData::byCode(*subjects)));
    using S = ReportRun::Standard;
    return run.writeStandard(S::Sekolah | S::UserName | S::Keterangan | S::Tajuk | S::Kelas,
                             meanMarksTitle(), *classes) &&
           run.show();
}

int SubjectAnalyses::printOneSubject()
{
    LoginContext& context = m_runner.context();
    const std::optional<QStringList> classes = m_classes.pickClassesInTest(context);
    if (!classes || classes->isEmpty())
        return 0;
    int shown = 0;
    for (;;) {
        const std::optional<QString> chosen = m_subjects.pickOneSubject(context);
        if (!chosen || chosen->isEmpty())
            break;
        const QString code = chosen->left(2);
        const std::optional<QList<ClassGradeCount>> grouped =
            m_runner.fetch<QList<ClassGradeCount>>([&](Tdata& data) {
                return ReportQueries::classGradeCounts(data, context.currentTest, code, *classes);
            });
        if (!grouped)
            break;
        DataSet table = SubjectAnalysisData::classCounts(*grouped);
        if (table.isEmpty()) {
            m_runner.messenger().error(noRecordsMessage());
            continue;
        }
        const Result<QString> entry = subjectEntry(code);
        if (!entry) {
            m_runner.messenger().error(entry.error().message);
            break;
        }
        ReportRun run(m_runner);
        if (!run.load(oneSubjectTemplate()))
            break;
        run.bindMaster(std::move(table));
        using S = ReportRun::Standard;
        if (!run.writeStandard(S::Sekolah | S::UserName | S::Keterangan | S::Tajuk | S::Kelas,
                               oneSubjectTitle() + *entry, *classes))
            break;
        if (run.show())
            ++shown;
    }
    return shown;
}

int SubjectAnalyses::printBestPupils()
{
    LoginContext& context = m_runner.context();
    const std::optional<QStringList> classes = m_classes.pickClassesInTest(context);
    if (!classes || classes->isEmpty())
        return 0;
    const std::optional<QString> typed = m_dialogs.askPupilCount(m_countText);
    if (typed)
        m_countText = *typed;
    const std::optional<int> count = typed ? pupilCount(*typed) : std::nullopt;
    if (!count) {
        m_runner.messenger().error(invalidCountMessage());
        return 0;
    }
    int shown = 0;
    for (;;) {
        const std::optional<QString> chosen = m_subjects.pickOneSubject(context);
        if (!chosen || chosen->isEmpty())
            break;
        const QString code = *chosen; // the picker hands out the code
        if (!SqlNames::isSubjectCode(code))
            break;
        const std::optional<DataSet> pupils = pupilRows(*classes);
        if (!pupils)
            break;
        DataSet best = SubjectAnalysisData::bestPupils(*pupils, code);
        if (best.isEmpty()) {
            m_runner.messenger().error(noRecordsMessage());
            continue;
        }
        if (best.rowCount() < *count) {
            m_runner.messenger().error(tooFewRecordsMessage());
            continue;
        }
        const Result<QString> entry = subjectEntry(code);
        if (!entry) {
            m_runner.messenger().error(entry.error().message);
            break;
        }
        ReportRun run(m_runner);
        if (!run.load(bestPupilsTemplate()))
            break;
        run.bindMaster(std::move(best));
        m_runner.engine().setRecordLimit(reports::MasterLink, *count);
        using S = ReportRun::Standard;
        if (!run.writeStandard(S::Sekolah | S::UserName | S::Keterangan | S::Tajuk | S::Kelas,
                               bestPupilsTitle() + *entry, *classes))
            break;
        if (run.show())
            ++shown;
        // The run's end resets the record limit to every record.
    }
    return shown;
}

} // namespace markora
