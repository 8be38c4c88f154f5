#include "support/RecordingMessenger.h"

namespace markora::test {

void RecordingMessenger::show(MessageKind kind, const QString& text)
{
    Entry::Type t = Entry::Type::Plain;
    if (kind == MessageKind::Error)
        t = Entry::Type::Error;
    else if (kind == MessageKind::Information)
        t = Entry::Type::Information;
    m_entries.append({t, text});
}

Answer RecordingMessenger::ask(QuestionKind kind, const QString& text)
{
    Entry::Type t = Entry::Type::OkCancelQuestion;
    if (kind == QuestionKind::YesNo)
        t = Entry::Type::YesNoQuestion;
    else if (kind == QuestionKind::YesNoCancel)
        t = Entry::Type::YesNoCancelQuestion;
    m_entries.append({t, text});
    if (m_answers.isEmpty()) {
        ++m_unanswered;
        return kind == QuestionKind::YesNo ? Answer::No : Answer::Cancel;
    }
    return m_answers.takeFirst();
}

QStringList RecordingMessenger::texts() const
{
    QStringList out;
    for (const Entry& e : m_entries)
        out << e.text;
    return out;
}

QString RecordingMessenger::describe() const
{
    static const char* names[] = {"error",  "information", "plain",
                                  "yes/no", "ok/cancel",   "yes/no/cancel"};
    QStringList out;
    for (const Entry& e : m_entries)
        out << QStringLiteral("%1: %2").arg(QString::fromLatin1(names[int(e.type)]),
                                            Messenger::displayText(e.text));
    return out.isEmpty() ? QStringLiteral("(no messages)") : out.join(QStringLiteral(" | "));
}

} // namespace markora::test
