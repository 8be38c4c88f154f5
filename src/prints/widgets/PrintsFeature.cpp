#include "prints/widgets/PrintsFeature.h"

#include "core/ActionHandlers.h"
#include "prints/ClassAdminPrints.h"
#include "prints/ReportRunner.h"
#include "prints/widgets/WindowReportDialogs.h"
#include "reports/ReportEngine.h"
#include "reports/widgets/ReportPreview.h"
#include "ui/FeatureContext.h"

namespace markora {

PrintsFeature::PrintsFeature(FeatureContext& context, ActionHandlers& handlers)
{
    AppServices& s = context.services;
    m_engine = std::make_unique<reports::ReportEngine>(s.messenger);
    m_engine->setProgressFactory(&s.progress);
    reports::PreviewPresenter* preview = context.screens.preview;
    if (!preview) {
        m_ownPreview = std::make_unique<reports::ModalPreviewPresenter>(context.parent);
        preview = m_ownPreview.get();
    }
    ReportDialogs* dialogs = context.screens.reports;
    if (!dialogs) {
        m_ownDialogs = std::make_unique<WindowReportDialogs>(context.parent);
        dialogs = m_ownDialogs.get();
    }
    m_runner =
        std::make_unique<ReportRunner>(s, context.pickers.classes, *m_engine, *preview);
    m_classPrints = std::make_unique<ClassAdminPrints>(*m_runner, context.pickers.sort, *dialogs);
    ClassAdminPrints* p = m_classPrints.get();
    handlers.add(ActionId::acPrintMarkSheet, [p] { p->printMarkSheet(); });
    handlers.add(ActionId::acPrintTableSlips, [p] { p->printTableSlips(); });
    handlers.add(ActionId::acPrintEnvelopes, [p] { p->printEnvelopes(); });
}

PrintsFeature::~PrintsFeature() = default;

} // namespace markora
