#pragma once

#include "prints/ReportDialogs.h"

#include <QList>
#include <QStringList>

namespace markora::test {

// The print actions' input boxes answered from a script. Every call is logged by name
// ("examName", "pupilCount", "historyPupil") with the text the box proposed; an unscripted box is
// answered Batal.
class ScriptedReportDialogs : public ReportDialogs
{
public:
    // The text typed before OK, or nullopt for Batal.
    void nextExamName(const std::optional<QString>& answer) { m_examNames << answer; }
    // The best pupils' number box ("pupilCount").
    void nextPupilCount(const std::optional<QString>& answer) { m_pupilCounts << answer; }

    // The mark history's pupil picker ("historyPupil"): the ID chosen, 0 for every pupil, or
    // nullopt for Batal. The items it offered are kept in historyPupils.
    void nextHistoryPupil(const std::optional<qint64>& answer) { m_historyPupils << answer; }

    std::optional<QString> askExamName(const QString& proposed) override;
    std::optional<QString> askPupilCount(const QString& proposed) override;
    std::optional<qint64> pickHistoryPupil(const QList<ChoiceItem>& pupils) override;

    QStringList calls;
    QStringList proposed; // what each box proposed, in order
    QStringList historyPupils;

private:
    QList<std::optional<QString>> m_examNames;
    QList<std::optional<QString>> m_pupilCounts;
    QList<std::optional<qint64>> m_historyPupils;
};

} // namespace markora::test
