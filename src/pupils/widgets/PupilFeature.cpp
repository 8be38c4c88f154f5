#include "pupils/widgets/PupilFeature.h"

#include "core/ActionHandlers.h"
#include "pupils/PupilActions.h"
#include "pupils/widgets/PupilIcons.h"
#include "pupils/widgets/WindowPupilDialogs.h"
#include "ui/ActionIcons.h"
#include "ui/FeatureServices.h"

namespace markora {

PupilFeature::PupilFeature(FeatureServices& context, PupilDialogs* dialogs,
                           ActionHandlers& handlers, ActionIcons& icons)
{
    if (!dialogs) {
        m_ownDialogs =
            std::make_unique<WindowPupilDialogs>(context.services.messenger, context.parent);
        dialogs = m_ownDialogs.get();
    }
    m_actions = std::make_unique<PupilActions>(context.services, context.pickers.classes, *dialogs);
    PupilActions* a = m_actions.get();
    handlers.add(ActionId::acClassSetting, [a] { a->classSetting(); });
    icons.add(ActionId::acClassSetting, icons::drawClassSetting);
    handlers.add(ActionId::acEditProfile, [a] { a->editProfile(); });
    icons.add(ActionId::acEditProfile, icons::drawEditProfile);
    handlers.add(ActionId::acDeleteProfile, [a] { a->deleteProfile(); });
    icons.add(ActionId::acDeleteProfile, icons::drawDeleteProfile);
    handlers.add(ActionId::acChangeClassIndividual, [a] { a->changeClassIndividual(); });
    icons.add(ActionId::acChangeClassIndividual, icons::drawChangeClassIndividual);
    handlers.add(ActionId::acChangeClassGroup, [a] { a->changeClassGroup(); });
    icons.add(ActionId::acChangeClassGroup, icons::drawChangeClassGroup);
    // The pupil import is registered by the importer's feature; its icon stands here.
    icons.add(ActionId::acImpotDataMurid, icons::drawImportPupils);
}

PupilFeature::~PupilFeature() = default;

} // namespace markora
