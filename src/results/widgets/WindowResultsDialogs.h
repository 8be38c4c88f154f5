#pragma once

#include "results/ResultsDialogs.h"

class QWidget;

namespace markora {

// The results windows as the program shows them, modally over `parent`.
class WindowResultsDialogs : public ResultsDialogs
{
public:
    explicit WindowResultsDialogs(QWidget* parent = nullptr) : m_parent(parent) {}

    bool editSubjects(SubjectTable& table) override;
    bool editRankingSetting(RankingSettingEditor& editor, Messenger& messenger) override;
    bool editGradeDescriptions(GradeDescriptionTable& table) override;
    bool confirmIncomplete(const QString& testName, ExamLevel examLevel,
                           const QList<MissingLine>& lines) override;

private:
    QWidget* m_parent;
};

} // namespace markora
