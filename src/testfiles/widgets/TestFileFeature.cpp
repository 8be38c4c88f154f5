#include "testfiles/widgets/TestFileFeature.h"

#include "core/ActionHandlers.h"
#include "core/GatePickers.h"
#include "testfiles/TestFileActions.h"
#include "testfiles/widgets/WindowTestFileDialogs.h"
#include "ui/FeatureContext.h"

namespace markora {

TestFileFeature::TestFileFeature(FeatureContext& context, ActionHandlers& handlers)
{
    TestFileDialogs* dialogs = context.screens.testFiles;
    if (!dialogs) {
        m_ownDialogs = std::make_unique<WindowTestFileDialogs>(context.parent);
        dialogs = m_ownDialogs.get();
    }
    m_actions = std::make_unique<TestFileActions>(context.services, context.pickers.gate,
                                                  context.pickers.subjects, *dialogs);
    TestFileActions* a = m_actions.get();
    handlers.add(ActionId::acCreateTest, [a] { a->createTest(); });
    handlers.add(ActionId::acDeleteTest, [a] { a->deleteTest(); });
    handlers.add(ActionId::acChangeDescription, [a] { a->changeDescription(); });
    handlers.add(ActionId::acAddSubjects, [a] { a->addSubjects(); });
    handlers.add(ActionId::acDeleteSubjects, [a] { a->removeSubjects(); });
}

TestFileFeature::~TestFileFeature() = default;

} // namespace markora
