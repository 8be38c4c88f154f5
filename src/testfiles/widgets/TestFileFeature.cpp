#include "testfiles/widgets/TestFileFeature.h"

#include "core/ActionHandlers.h"
#include "core/GatePickers.h"
#include "testfiles/TestFileActions.h"
#include "testfiles/widgets/TestFileIcons.h"
#include "testfiles/widgets/WindowTestFileDialogs.h"
#include "ui/ActionIcons.h"
#include "ui/FeatureServices.h"

namespace markora {

TestFileFeature::TestFileFeature(FeatureServices& context, TestFileDialogs* dialogs,
                                 ActionHandlers& handlers, ActionIcons& icons)
{
    if (!dialogs) {
        m_ownDialogs = std::make_unique<WindowTestFileDialogs>(context.parent);
        dialogs = m_ownDialogs.get();
    }
    m_actions = std::make_unique<TestFileActions>(context.services, context.pickers.gate,
                                                  context.pickers.subjects, *dialogs);
    TestFileActions* a = m_actions.get();
    handlers.add(ActionId::acCreateTest, [a] { a->createTest(); });
    icons.add(ActionId::acCreateTest, icons::drawCreateTest);
    handlers.add(ActionId::acDeleteTest, [a] { a->deleteTest(); });
    icons.add(ActionId::acDeleteTest, icons::drawDeleteTest);
    handlers.add(ActionId::acChangeDescription, [a] { a->changeDescription(); });
    icons.add(ActionId::acChangeDescription, icons::drawChangeDescription);
    handlers.add(ActionId::acAddSubjects, [a] { a->addSubjects(); });
    icons.add(ActionId::acAddSubjects, icons::drawAddSubjects);
    handlers.add(ActionId::acDeleteSubjects, [a] { a->removeSubjects(); });
    icons.add(ActionId::acDeleteSubjects, icons::drawDeleteSubjects);
}

TestFileFeature::~TestFileFeature() = default;

} // namespace markora
