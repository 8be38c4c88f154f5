#pragma once

#include "core/Messenger.h"

namespace markora {

// The messages of a benchmark's program: errors on standard error, nothing else; every
// question answered No.
class BenchMessenger : public Messenger
{
public:
    void show(MessageKind kind, const QString& text) override;
    Answer ask(QuestionKind, const QString&) override { return Answer::No; }
};

} // namespace markora
