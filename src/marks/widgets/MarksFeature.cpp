#include "marks/widgets/MarksFeature.h"

#include "core/ActionHandlers.h"
#include "core/AppServices.h"
#include "marks/MarksActions.h"
#include "marks/widgets/MarksIcons.h"
#include "marks/widgets/WindowMarksDialogs.h"
#include "ui/ActionIcons.h"
#include "ui/FeatureServices.h"

namespace markora {

MarksFeature::MarksFeature(FeatureServices& context, MarksDialogs* dialogs,
                           ActionHandlers& handlers, ActionIcons& icons)
{
    if (!dialogs) {
        m_ownDialogs =
            std::make_unique<WindowMarksDialogs>(context.parent, context.services.messenger);
        dialogs = m_ownDialogs.get();
    }
    m_actions = std::make_unique<MarksActions>(context.services, context.pickers.sort,
                                               context.pickers.subjects, *dialogs);
    MarksActions* a = m_actions.get();
    handlers.add(ActionId::acEditMarkahBySubject, [a] { a->editMarkahBySubject(); });
    icons.add(ActionId::acEditMarkahBySubject, icons::drawEditMarkahBySubject);
    handlers.add(ActionId::acEditMarkIndividual, [a] { a->editMarkIndividual(); });
    icons.add(ActionId::acEditMarkIndividual, icons::drawEditMarkIndividual);
    handlers.add(ActionId::acDeleteMarks, [a] { a->deleteMarks(); });
    icons.add(ActionId::acDeleteMarks, icons::drawDeleteMarks);
}

MarksFeature::~MarksFeature() = default;

} // namespace markora
