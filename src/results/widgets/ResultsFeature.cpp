#include "results/widgets/ResultsFeature.h"

#include "core/ActionHandlers.h"
#include "results/ResultsActions.h"
#include "results/widgets/WindowResultsDialogs.h"
#include "ui/FeatureContext.h"

namespace markora {

ResultsFeature::ResultsFeature(FeatureContext& context, ActionHandlers& handlers)
{
    ResultsDialogs* dialogs = context.screens.results;
    if (!dialogs) {
        m_ownDialogs = std::make_unique<WindowResultsDialogs>(context.parent);
        dialogs = m_ownDialogs.get();
    }
    m_actions = std::make_unique<ResultsActions>(context.services, context.pickers.subjects, *dialogs);
    ResultsActions* a = m_actions.get();
    handlers.add(ActionId::acModifySubjects, [a] { a->modifySubjects(); });
    handlers.add(ActionId::acProcessMarks, [a] { a->processMarks(); });
}

ResultsFeature::~ResultsFeature() = default;

} // namespace markora
