#include "results/widgets/ResultsFeature.h"

#include "core/ActionHandlers.h"
#include "results/ResultsActions.h"
#include "results/widgets/ResultsIcons.h"
#include "results/widgets/WindowResultsDialogs.h"
#include "ui/ActionIcons.h"
#include "ui/FeatureServices.h"

namespace markora {

ResultsFeature::ResultsFeature(FeatureServices& context, ResultsDialogs* dialogs,
                               ActionHandlers& handlers, ActionIcons& icons)
{
    if (!dialogs) {
        m_ownDialogs = std::make_unique<WindowResultsDialogs>(context.parent);
        dialogs = m_ownDialogs.get();
    }
    m_actions =
        std::make_unique<ResultsActions>(context.services, context.pickers.subjects, *dialogs);
    ResultsActions* a = m_actions.get();
    handlers.add(ActionId::acModifySubjects, [a] { a->modifySubjects(); });
    icons.add(ActionId::acModifySubjects, icons::drawModifySubjects);
    handlers.add(ActionId::acProcessMarks, [a] { a->processMarks(); });
    handlers.add(ActionId::acProcessResults, [a] { a->processResults(); });
    icons.add(ActionId::acProcessMarks, icons::drawProcessMarks);
    handlers.add(ActionId::acModifyPositionSetting, [a] { a->modifyPositionSetting(); });
    icons.add(ActionId::acModifyPositionSetting, icons::drawModifyPositionSetting);
    handlers.add(ActionId::acSetGradeDescriptions, [a] { a->setGradeDescriptions(); });
    icons.add(ActionId::acSetGradeDescriptions, icons::drawSetGradeDescriptions);
    icons.add(ActionId::acProcessResults, icons::drawProcessResults);
}

ResultsFeature::~ResultsFeature() = default;

} // namespace markora
