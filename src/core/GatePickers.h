#pragma once

namespace markora {

struct LoginContext;

// The pickers an action gate may show. Each writes its fields of the login context only
// when it is confirmed, and returns false on Cancel (the action then ends without a message).
class GatePickers
{
public:
    virtual ~GatePickers() = default;
    // One class (narrowed to the user's Darjah for a Darjah supervisor): the chosen class code.
    virtual bool pickClass(LoginContext& context) = 0;
    // The current test: its name, description and exam level.
    virtual bool pickTest(LoginContext& context) = 0;
    // The exam level alone.
    virtual bool pickExamLevel(LoginContext& context) = 0;
};

} // namespace markora
