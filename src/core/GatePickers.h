#pragma once

#include "core/TestPickers.h"

namespace markora {

struct LoginContext;

// The pickers an action gate may show: the test and exam-level pickers, and the class of the
// action's class scope. Each hands back what was confirmed and nullopt on Cancel (the action
// then ends without a message); the gate writes the login context.
class GatePickers : public TestPickers
{
public:
    // One class (narrowed to the user's Darjah for a Darjah supervisor): the chosen class
    // code, empty when none was selected.
    virtual std::optional<QString> pickClass(const LoginContext& context) = 0;
};

} // namespace markora
