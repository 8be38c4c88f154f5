#pragma once

#include "core/ExamLevel.h"

#include <QList>
#include <QString>

namespace markora {

class GradeDescriptionTable;
class Messenger;
class RankingSettingEditor;
class SubjectTable;
struct MissingLine;

// The windows of the results actions, as their flows see them: each shows and collects, the
// flow decides. The program shows the windows; tests answer from a script.
class ResultsDialogs
{
public:
    virtual ~ResultsDialogs() = default;

    // TfrmEditMataPelajaran over the open subject table, modally. Every change goes through
    // the table's rules; closing stores a pending row as moving away does. Returns the
    // window's change flag: whether a character key was typed in its grid.
    virtual bool editSubjects(SubjectTable& table) = 0;
    // TfrmSettingKedudukan over the setting's rules, modally; "Tambah" with nothing selected
    // shows its box through `messenger`. True when closed with OK: the editor then holds what
    // is to be stored.
    virtual bool editRankingSetting(RankingSettingEditor& editor, Messenger& messenger) = 0;
    // TfrmSetKeteranganGred over the open grade descriptions, modally. Moving to another row
    // stores the one left; OK stores the current row when it was changed. True when closed
    // with OK; a change not stored is then left for the caller to drop.
    virtual bool editGradeDescriptions(GradeDescriptionTable& table) = 0;
    // The completeness table before the results of `testName` are processed, modally: one
    // line per class and subject with the pupils who have nothing entered (marks, or in the
    // real examination, exam level 2, grades) and their names when few. True for
    // "Teruskan" (process as usual), false for "Batal".
    virtual bool confirmIncomplete(const QString& testName, ExamLevel examLevel,
                                   const QList<MissingLine>& lines) = 0;
};

} // namespace markora
