#pragma once

#include "results/ResultsDialogs.h"

namespace markora {

class Messenger;

// The results windows of the command line: none is shown, so a flow that needs one ends. The
// completeness table before processing is said as its count of pupils missing, and the
// processing goes on.
class NoResultsWindows : public ResultsDialogs
{
public:
    explicit NoResultsWindows(Messenger& messenger) : m_messenger(messenger) {}
    bool editSubjects(SubjectTable&) override { return false; }
    bool editRankingSetting(RankingSettingEditor&, Messenger&) override { return false; }
    bool editGradeDescriptions(GradeDescriptionTable&) override { return false; }
    bool confirmIncomplete(const QString&, ExamLevel examLevel,
                           const QList<MissingLine>& lines) override;
    // "Markah belum diisi: 3" ("Gred belum diisi: 3" in the real examination).
    static QString missingCountText(ExamLevel examLevel, int pupils);

private:
    Messenger& m_messenger;
};

} // namespace markora
