#include "core/ConsoleMessenger.h"

#include <unistd.h>

namespace markora {

ConsoleMessenger::ConsoleMessenger(bool assumeYes, FILE* out, FILE* err, FILE* in)
    : m_assumeYes(assumeYes), m_out(out), m_err(err), m_in(in)
{
}

void ConsoleMessenger::show(MessageKind kind, const QString& text)
{
    FILE* stream = kind == MessageKind::Error ? m_err : m_out;
    std::fputs(displayText(text).toUtf8().constData(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

Answer ConsoleMessenger::ask(QuestionKind kind, const QString& text)
{
    // What each kind's accepting and declining answers are; a three-way question declines
    // with Cancel, so that nothing is thrown away without a "Tidak".
    const Answer yes = kind == QuestionKind::OkCancel ? Answer::Ok : Answer::Yes;
    const Answer no = kind == QuestionKind::YesNo ? Answer::No : Answer::Cancel;
    std::fputs(displayText(text).toUtf8().constData(), m_err);
    if (m_assumeYes) {
        std::fputs(" [--yes]\n", m_err);
        return yes;
    }
    if (!isatty(fileno(m_in)) || !isatty(fileno(m_err))) {
        std::fputs(kind == QuestionKind::YesNoCancel ? " [tiada --yes: batal]\n"
                                                     : " [tiada --yes: tidak]\n",
                   m_err);
        return no;
    }
    const char* choices = " (ok/batal) ";
    if (kind == QuestionKind::YesNo)
        choices = " (y/t) ";
    else if (kind == QuestionKind::YesNoCancel)
        choices = " (y/t/b) ";
    std::fputs(choices, m_err);
    std::fflush(m_err);
    char line[64] = {};
    if (!std::fgets(line, sizeof line, m_in))
        return no;
    const QString reply = QString::fromLocal8Bit(line).trimmed().toLower();
    const bool accepted = reply == QLatin1String("y") || reply == QLatin1String("ya") ||
                          reply == QLatin1String("yes") || reply == QLatin1String("ok");
    if (accepted)
        return yes;
    const bool refused = reply == QLatin1String("t") || reply == QLatin1String("tidak") ||
                         reply == QLatin1String("n") || reply == QLatin1String("no");
    return kind == QuestionKind::YesNoCancel && refused ? Answer::No : no;
}

} // namespace markora
