#pragma once

#include "core/GatePickers.h"

namespace markora {

class Messenger;

// Until the test and class pickers are part of the program, an action that needs one says
// so and ends.
class PendingPickers : public GatePickers
{
public:
    explicit PendingPickers(Messenger& messenger) : m_messenger(messenger) {}
    bool pickClass(LoginContext& context) override;
    bool pickTest(LoginContext& context) override;
    bool pickExamLevel(LoginContext& context) override;

private:
    Messenger& m_messenger;
};

} // namespace markora
