#pragma once

#include "core/Messenger.h"

namespace markora {

// Passes every message on and remembers whether a flow ended in an error or a question was
// declined, for the exit status of a flow that returns nothing.
class TrackingMessenger : public Messenger
{
public:
    explicit TrackingMessenger(Messenger& inner) : m_inner(inner) {}
    void show(MessageKind kind, const QString& text) override;
    Answer ask(QuestionKind kind, const QString& text) override;
    int errors = 0;
    bool declined = false;

private:
    Messenger& m_inner;
};

} // namespace markora
