#pragma once

#include "prints/ReportDialogs.h"

class QWidget;

namespace markora {

// The print actions' input boxes as the program shows them, modally over `parent`.
class WindowReportDialogs : public ReportDialogs
{
public:
    explicit WindowReportDialogs(QWidget* parent = nullptr) : m_parent(parent) {}

    std::optional<QString> askExamName(const QString& proposed) override;
    std::optional<QString> askPupilCount(const QString& proposed) override;
    std::optional<qint64> pickHistoryPupil(const QList<ChoiceItem>& pupils) override;

private:
    QWidget* m_parent;
};

} // namespace markora
