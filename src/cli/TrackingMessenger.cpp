#include "cli/TrackingMessenger.h"

namespace markora {

void TrackingMessenger::show(MessageKind kind, const QString& text)
{
    if (kind == MessageKind::Error)
        ++errors;
    m_inner.show(kind, text);
}

Answer TrackingMessenger::ask(QuestionKind kind, const QString& text)
{
    const Answer answer = m_inner.ask(kind, text);
    if (answer == Answer::No || answer == Answer::Cancel)
        declined = true;
    return answer;
}

} // namespace markora
