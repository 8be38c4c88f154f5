#pragma once

#include <memory>

namespace markora {

class ActionHandlers;
class ActionIcons;
class ClassAdminPrints;
class DistributionReports;
class GenderFailureReports;
class MissingMarksReport;
class MarkHistoryReport;
class ReportDialogs;
class ReportRunner;
class ResultSlips;
class StudentResultLists;
class SubjectAnalyses;
struct FeatureServices;
namespace reports {
class ReportEngine;
class PreviewPresenter;
} // namespace reports

// The print actions: the report engine and runner they share, and the reports.
class PrintsFeature
{
public:
    // Registers the handler and the icon of each of its actions.
    // The dialogs and the preview left null are the program's own windows.
    PrintsFeature(FeatureServices& context, ReportDialogs* dialogs,
                  reports::PreviewPresenter* preview, ActionHandlers& handlers, ActionIcons& icons);
    ~PrintsFeature();

private:
    std::unique_ptr<reports::ReportEngine> m_engine;
    std::unique_ptr<reports::PreviewPresenter> m_ownPreview;
    std::unique_ptr<ReportDialogs> m_ownDialogs;
    std::unique_ptr<ReportRunner> m_runner;
    std::unique_ptr<ClassAdminPrints> m_classPrints;
    std::unique_ptr<ResultSlips> m_slips;
    std::unique_ptr<StudentResultLists> m_resultLists;
    std::unique_ptr<SubjectAnalyses> m_subjectAnalyses;
    std::unique_ptr<DistributionReports> m_distributions;
    std::unique_ptr<GenderFailureReports> m_genderFailure;
    std::unique_ptr<MissingMarksReport> m_missingMarks;
    std::unique_ptr<MarkHistoryReport> m_markHistory;
};

} // namespace markora
