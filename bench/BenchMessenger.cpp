/*
 * Keeps each message's raw text as the last one; only errors are counted and printed.
 */
#include "BenchMessenger.h"

#include <cstdio>

namespace markora {

void BenchMessenger::show(MessageKind kind, const QString& text)
{
    last = text;
    if (kind == MessageKind::Error) {
        ++errors;
        std::fprintf(stderr, "error: %s\n", qPrintable(Messenger::displayText(text)));
    }
}

} // namespace markora
