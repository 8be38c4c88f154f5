#pragma once

#include "core/Messenger.h"

#include <cstdio>

namespace markora {

// Messages as lines for the command-line tool: information on stdout, errors and questions
// on stderr. A question is asked on the terminal when there is one; otherwise the
// --yes choice answers it (OK/Yes with it, No/Cancel without; a Yes/No/Cancel question is
// answered Yes with it and Cancel without).
class ConsoleMessenger : public Messenger
{
public:
    explicit ConsoleMessenger(bool assumeYes, FILE* out = stdout, FILE* err = stderr,
                              FILE* in = stdin);

    void show(MessageKind kind, const QString& text) override;
    Answer ask(QuestionKind kind, const QString& text) override;

private:
    bool m_assumeYes;
    FILE* m_out;
    FILE* m_err;
    FILE* m_in;
};

} // namespace markora
