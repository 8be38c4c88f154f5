#pragma once

#include "core/ActionSpec.h"

#include <functional>

namespace markora {

class Tdata;
struct LoginContext;
class Messenger;
class GatePickers;

// The checks every action runs first, in order: access level, class scope, test or exam
// level choice, the exam-level refusal, the results-processed guard. The first refusal
// shows its one message and ends the action with nothing changed.
class ActionGate
{
public:
    enum class Outcome
    {
        Pass,
        Refused,
        Cancelled,
        Busy
    };

    ActionGate(Tdata& data, LoginContext& context, Messenger& messenger, GatePickers& pickers);

    // What the guard does with results that are out of date: ask (Ya processes first, for
    // users whose level may process; Tidak prints with the pages saying so; Batal ends the
    // action), refuse with the question's text, or print with the pages saying so.
    enum class StaleResults
    {
        Ask,
        Refuse,
        Print
    };
    void setStaleResults(StaleResults handling) { m_stale = handling; }
    // Processes the current test's results for Ya; true when they are processed after it.
    using Reprocess = std::function<bool()>;
    void setReprocess(Reprocess reprocess) { m_reprocess = std::move(reprocess); }

    Outcome run(const ActionSpec& actionRow);

    static QString notAvailableMessage(const ActionSpec& actionRow);

private:
    Tdata& m_data;
    LoginContext& m_context;
    Messenger& m_messenger;
    GatePickers& m_pickers;
    StaleResults m_stale = StaleResults::Ask;
    Reprocess m_reprocess;

    Outcome guard();
};

} // namespace markora
