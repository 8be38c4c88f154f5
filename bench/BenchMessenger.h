#pragma once

#include "core/Messenger.h"

namespace markora {

// The messages of a benchmark's program: errors on standard error, nothing else; every
// question answered No. The last message and the number of errors are kept for the checks.
class BenchMessenger : public Messenger
{
public:
    void show(MessageKind kind, const QString& text) override;
    Answer ask(QuestionKind, const QString&) override { return Answer::No; }

    QString last;
    int errors = 0;
};

} // namespace markora
