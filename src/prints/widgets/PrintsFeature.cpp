#include "prints/widgets/PrintsFeature.h"

#include "core/ActionHandlers.h"
#include "prints/ClassAdminPrints.h"
#include "prints/DistributionReports.h"
#include "prints/GenderFailureReports.h"
#include "prints/MarkHistoryReport.h"
#include "prints/MissingMarksReport.h"
#include "prints/ReportRunner.h"
#include "prints/ResultSlips.h"
#include "prints/StudentResultLists.h"
#include "prints/SubjectAnalyses.h"
#include "prints/widgets/PrintIcons.h"
#include "prints/widgets/WindowReportDialogs.h"
#include "reports/ReportEngine.h"
#include "reports/widgets/ReportPreview.h"
#include "ui/ActionIcons.h"
#include "ui/FeatureServices.h"

namespace markora {

PrintsFeature::PrintsFeature(FeatureServices& context, ReportDialogs* dialogs,
                             reports::PreviewPresenter* preview, ActionHandlers& handlers,
                             ActionIcons& icons)
{
    AppServices& s = context.services;
    m_engine = std::make_unique<reports::ReportEngine>(s.messenger);
    m_engine->setProgressFactory(&s.progress);
    if (!preview) {
        m_ownPreview = std::make_unique<reports::ModalPreviewPresenter>(context.parent);
        preview = m_ownPreview.get();
    }
    if (!dialogs) {
        m_ownDialogs = std::make_unique<WindowReportDialogs>(context.parent);
        dialogs = m_ownDialogs.get();
    }
    m_runner = std::make_unique<ReportRunner>(s, context.pickers.classes, *m_engine, *preview);
    m_classPrints = std::make_unique<ClassAdminPrints>(*m_runner, context.pickers.sort, *dialogs);
    ClassAdminPrints* p = m_classPrints.get();
    handlers.add(ActionId::acPrintMarkSheet, [p] { p->printMarkSheet(); });
    icons.add(ActionId::acPrintMarkSheet, icons::drawPrintMarkSheet);
    handlers.add(ActionId::acPrintTableSlips, [p] { p->printTableSlips(); });
    icons.add(ActionId::acPrintTableSlips, icons::drawPrintTableSlips);
    handlers.add(ActionId::acPrintEnvelopes, [p] { p->printEnvelopes(); });
    icons.add(ActionId::acPrintEnvelopes, icons::drawPrintEnvelopes);
    m_slips = std::make_unique<ResultSlips>(*m_runner, context.pickers.classes);
    ResultSlips* slips = m_slips.get();
    handlers.add(ActionId::acPrintSlips, [slips] { slips->printSlips(); });
    icons.add(ActionId::acPrintSlips, icons::drawPrintSlips);
    handlers.add(ActionId::acPrintSlipEcon, [slips] { slips->printSlipEcon(); });
    icons.add(ActionId::acPrintSlipEcon, icons::drawPrintSlipEcon);
    m_resultLists = std::make_unique<StudentResultLists>(
        *m_runner, context.pickers.classes, context.pickers.subjects, context.pickers.sort);
    StudentResultLists* lists = m_resultLists.get();
    handlers.add(ActionId::acPrintStudentsSubjects, [lists] { lists->printStudentsSubjects(); });
    icons.add(ActionId::acPrintStudentsSubjects, icons::drawPrintStudentsSubjects);
    handlers.add(ActionId::acPrintGradesAnalysis, [lists] { lists->printGradesAnalysis(); });
    icons.add(ActionId::acPrintGradesAnalysis, icons::drawPrintGradesAnalysis);
    m_subjectAnalyses = std::make_unique<SubjectAnalyses>(*m_runner, context.pickers.classes,
                                                          context.pickers.subjects, *dialogs);
    SubjectAnalyses* analyses = m_subjectAnalyses.get();
    handlers.add(ActionId::acPrintBestStudentMP, [analyses] { analyses->printBestPupils(); });
    icons.add(ActionId::acPrintBestStudentMP, icons::drawPrintBestStudentMP);
    handlers.add(ActionId::acPrintSubjects, [analyses] { analyses->printSubjects(); });
    icons.add(ActionId::acPrintSubjects, icons::drawPrintSubjects);
    handlers.add(ActionId::acCetakPrestasiMarkahMPel, [analyses] { analyses->printMeanMarks(); });
    icons.add(ActionId::acCetakPrestasiMarkahMPel, icons::drawCetakPrestasiMarkahMPel);
    handlers.add(ActionId::acCetakAnaSatuMP, [analyses] { analyses->printOneSubject(); });
    icons.add(ActionId::acCetakAnaSatuMP, icons::drawCetakAnaSatuMP);
    // The icons of the distributions and the gender and single-failure reports (their
    // handlers are below).
    icons.add(ActionId::acTaburanBIlA, icons::drawTaburanBilA);
    icons.add(ActionId::acTaburanLulus, icons::drawTaburanLulus);
    icons.add(ActionId::acTaburanGagal, icons::drawTaburanGagal);
    icons.add(ActionId::acPrintBilGagalSatu, icons::drawPrintBilGagalSatu);
    icons.add(ActionId::acPrintSenaraiGagalSatu, icons::drawPrintSenaraiGagalSatu);
    icons.add(ActionId::acPrintOverallByGender, icons::drawPrintOverallByGender);
    icons.add(ActionId::acPrintSubjectsByGender, icons::drawPrintSubjectsByGender);
    icons.addDistributionButton(icons::drawTaburan);
    // The distributions and the gender and single-failure reports (their icons are above).
    m_distributions = std::make_unique<DistributionReports>(*m_runner, context.pickers.classes);
    DistributionReports* dist = m_distributions.get();
    handlers.add(ActionId::acTaburanBIlA, [dist] { dist->printGradeA(); });
    handlers.add(ActionId::acTaburanLulus, [dist] { dist->printMinimum(); });
    handlers.add(ActionId::acTaburanGagal, [dist] { dist->printFailed(); });
    m_genderFailure = std::make_unique<GenderFailureReports>(*m_runner, context.pickers.classes,
                                                             context.pickers.subjects);
    GenderFailureReports* gf = m_genderFailure.get();
    handlers.add(ActionId::acPrintBilGagalSatu, [gf] { gf->printSingleFailureCounts(); });
    handlers.add(ActionId::acPrintSenaraiGagalSatu, [gf] { gf->printSingleFailureList(); });
    handlers.add(ActionId::acPrintOverallByGender, [gf] { gf->printOverallByGender(); });
    handlers.add(ActionId::acPrintSubjectsByGender, [gf] { gf->printSubjectsByGender(); });
    m_missingMarks = std::make_unique<MissingMarksReport>(*m_runner, context.pickers.classes);
    MissingMarksReport* missing = m_missingMarks.get();
    handlers.add(ActionId::acPrintMissingMarks, [missing] { missing->print(); });
    icons.add(ActionId::acPrintMissingMarks, icons::drawPrintMissingMarks);
    m_markHistory =
        std::make_unique<MarkHistoryReport>(*m_runner, context.pickers.classes, *dialogs);
    MarkHistoryReport* history = m_markHistory.get();
    handlers.add(ActionId::acPrintMarkHistory, [history] { history->print(); });
    icons.add(ActionId::acPrintMarkHistory, icons::drawPrintMarkHistory);
}

PrintsFeature::~PrintsFeature() = default;

} // namespace markora
