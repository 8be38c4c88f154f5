#include "pupils/widgets/PupilFeature.h"

#include "core/ActionHandlers.h"
#include "pupils/PupilActions.h"
#include "pupils/widgets/WindowPupilDialogs.h"
#include "ui/FeatureContext.h"

namespace markora {

PupilFeature::PupilFeature(FeatureContext& context, ActionHandlers& handlers)
{
    PupilDialogs* dialogs = context.screens.pupils;
    if (!dialogs) {
        m_ownDialogs =
            std::make_unique<WindowPupilDialogs>(context.services.messenger, context.parent);
        dialogs = m_ownDialogs.get();
    }
    m_actions = std::make_unique<PupilActions>(context.services, context.pickers.classes, *dialogs);
    PupilActions* a = m_actions.get();
    handlers.add(ActionId::acClassSetting, [a] { a->classSetting(); });
    handlers.add(ActionId::acEditProfile, [a] { a->editProfile(); });
    handlers.add(ActionId::acDeleteProfile, [a] { a->deleteProfile(); });
    handlers.add(ActionId::acChangeClassIndividual, [a] { a->changeClassIndividual(); });
    handlers.add(ActionId::acChangeClassGroup, [a] { a->changeClassGroup(); });
}

PupilFeature::~PupilFeature() = default;

} // namespace markora
