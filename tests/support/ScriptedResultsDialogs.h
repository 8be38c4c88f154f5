#pragma once

#include "data/Completeness.h"
#include "results/ResultsDialogs.h"

#include <functional>
#include <QList>
#include <QStringList>

namespace markora::test {

// The results windows answered from a script. Every call is logged by name ("subjects",
// "ranking setting"); an unscripted subject window is closed at once without a key typed.
class ScriptedResultsDialogs : public ResultsDialogs
{
public:
    using SubjectScript = std::function<void(SubjectTable&)>;

    // What the user does in the subject window (through the table, as the grid does), and
    // whether a character key was typed in its grid. Closing then stores a pending row the
    // way the window's close does.
    void nextSubjects(const SubjectScript& script, bool keyTyped)
    {
        m_subjects << qMakePair(script, keyTyped);
    }

    bool editSubjects(SubjectTable& table) override;

    // What the user does in the ranking settings window and whether he closes it with OK.
    // An unscripted window is closed at once without OK.
    using RankingScript = std::function<void(RankingSettingEditor&, Messenger&)>;
    void nextRankingSetting(const RankingScript& script, bool ok)
    {
        m_rankings << qMakePair(script, ok);
    }
    // Logged as "ranking setting", with the lists as the window opened over them.
    bool editRankingSetting(RankingSettingEditor& editor, Messenger& messenger) override;
    QStringList rankingAvailable; // the last window's lists as it opened
    QStringList rankingChosen;

    // What the user does in the grade descriptions window (through the table, as the grid
    // does) and whether he closes it with OK. Logged as "grade descriptions", with the
    // rows' grades as it opened; an unscripted window is closed at once without OK.
    using GradeScript = std::function<void(GradeDescriptionTable&)>;
    void nextGradeDescriptions(const GradeScript& script, bool ok)
    {
        m_grades << qMakePair(script, ok);
    }
    bool editGradeDescriptions(GradeDescriptionTable& table) override;
    QStringList gradesShown;

    // The completeness table before processing: the answers in turn, true for "Teruskan";
    // once they run out (or unscripted) "Teruskan". Logged as "incomplete", with the lines
    // shown.
    void nextIncomplete(bool proceed) { m_incomplete << proceed; }
    bool confirmIncomplete(const QString& testName, ExamLevel examLevel,
                           const QList<MissingLine>& lines) override;
    QList<MissingLine> incompleteShown;
    QString incompleteTest;

    QStringList calls;
    bool closedEditing = false; // the last window was left with a row still in editing

private:
    QList<QPair<SubjectScript, bool>> m_subjects;
    QList<QPair<RankingScript, bool>> m_rankings;
    QList<QPair<GradeScript, bool>> m_grades;
    QList<bool> m_incomplete;
};

} // namespace markora::test
