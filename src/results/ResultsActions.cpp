#include "results/ResultsActions.h"

#include "core/CursorControl.h"
#include "core/LoginContext.h"
#include "core/Messenger.h"
#include "core/Progress.h"
#include "core/SubjectPickers.h"
#include "core/Tdata.h"
#include "data/Completeness.h"
#include "results/GradeDescriptionTable.h"
#include "results/MarkRegrader.h"
#include "results/RankingProcessor.h"
#include "results/RankingSettingEditor.h"
#include "results/ResultProcessor.h"
#include "results/ResultsDialogs.h"
#include "results/SubjectTable.h"

namespace markora {

ResultsActions::ResultsActions(AppServices& services, SubjectPickers& subjects,
                               ResultsDialogs& dialogs)
    : m_services(services), m_subjects(subjects), m_dialogs(dialogs)
{
}

bool ResultsActions::modifySubjects()
{
    SubjectTable table(m_services.data, m_services.messenger);
    table.setChangedBy(m_services.context.loginName);
    {
        BusyCursor busy(m_services.cursor);
        if (!table.open())
            return false; // the table has said why
    }
    const bool typed = m_dialogs.editSubjects(table);
    if (typed)
        m_services.messenger.information(changedReminder());
    table.close();
    return true;
}

bool ResultsActions::processMarks()
{
    if (m_services.context.currentTest.isEmpty())
        return false;
    const std::optional<QStringList> codes = m_subjects.pickSubjectsOfTest(m_services.context);
    if (!codes || codes->isEmpty())
        return false;
    MarkRegrader regrader(m_services.data, m_services.messenger, m_services.cursor,
                          m_services.progress);
    regrader.setLogin(m_services.context.loginName);
    return regrader.run(m_services.context.currentTest, *codes) == MarkRegrader::Outcome::Done;
}

bool ResultsActions::processResults()
{
    const QString testName = m_services.context.currentTest;
    if (testName.isEmpty())
        return false;
    // The engine's lost connection is said instead of the step's own failure.
    const auto failed = [this](const QString& message) {
        m_services.messenger.error(m_services.data.connectionLost() ? Tdata::lostConnectionMessage()
                                                                    : message);
    };
    // A test registered with a level that is neither 1 nor 2 cannot be processed.
    if (!m_services.context.examLevel) {
        failed(ResultProcessor::failedMessage());
        return false;
    }
    const ExamLevel examLevel = *m_services.context.examLevel;
    const bool schoolTest = examLevel == ExamLevel::SchoolTest;

    // What is still missing is shown first; Batal ends before anything is written.
    std::optional<QList<MissingLine>> missing;
    QString checkError;
    {
        BusyCursor busy(m_services.cursor);
        missing =
            Completeness::check(m_services.data, testName, examLevel, std::nullopt, &checkError);
    }
    if (!missing) {
        m_services.messenger.error(checkError);
        return false;
    }
    if (!missing->isEmpty() && !m_dialogs.confirmIncomplete(testName, examLevel, *missing))
        return false;

    ResultProcessor::Outcome computed;
    {
        BusyCursor busy(m_services.cursor);
        std::unique_ptr<Progress> progress = m_services.progress.create();
        progress->setStatus(computingStatus());
        ResultProcessor processor(m_services.data);
        if (m_rowsPerStatement > 0)
            processor.setRowsPerStatement(m_rowsPerStatement);
        if (schoolTest)
            processor.rankAfterwards(rankingStatus());
        computed = processor.run(testName, examLevel, *progress);
    }
    if (computed == ResultProcessor::Outcome::Done) {
        m_services.messenger.information(processedMessage(testName));
        return true;
    }
    failed(ResultProcessor::failedMessage());
    // A failed write took the positions with it: they were part of it. Otherwise a school
    // test is still ranked, on its results as they stand.
    const bool rankingTried = computed == ResultProcessor::Outcome::WriteFailed ||
                              computed == ResultProcessor::Outcome::CommitFailed;
    if (!schoolTest || rankingTried || m_services.data.connectionLost())
        return false;

    RankingProcessor::Outcome ranked;
    {
        BusyCursor busy(m_services.cursor);
        std::unique_ptr<Progress> progress = m_services.progress.create();
        progress->setStatus(rankingStatus());
        RankingProcessor ranking(m_services.data);
        if (m_rowsPerStatement > 0)
            ranking.setRowsPerStatement(m_rowsPerStatement);
        ranked = ranking.run(testName, examLevel, *progress);
    }
    if (ranked != RankingProcessor::Outcome::Done)
        failed(RankingProcessor::failedMessage());
    return false;
}

bool ResultsActions::modifyPositionSetting()
{
    std::optional<RankingSettingEditor> editor;
    {
        BusyCursor busy(m_services.cursor);
        editor.emplace(RankingSettingEditor::load(m_services.data, m_services.messenger));
    }
    if (!m_dialogs.editRankingSetting(*editor, m_services.messenger))
        return false;
    BusyCursor busy(m_services.cursor);
    return RankingSettingEditor::store(m_services.data, editor->setting(), m_services.messenger,
                                       m_services.context.loginName);
}

bool ResultsActions::setGradeDescriptions()
{
    GradeDescriptionTable table(m_services.data, m_services.messenger);
    {
        BusyCursor busy(m_services.cursor);
        if (!table.open())
            return false; // the table has said why
    }
    if (m_dialogs.editGradeDescriptions(table))
        table.finishEditing(); // a refusal has been shown; the row is dropped below
    table.close();             // drops a change that was not stored
    return true;
}

} // namespace markora
