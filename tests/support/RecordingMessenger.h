#pragma once

#include "core/Messenger.h"

#include <QList>
#include <QString>

namespace markora::test {

// Records every message and question with its kind and exact text, and answers questions
// from a script. A question with no scripted answer is answered No (a yes/no one) or Cancel
// and noted.
class RecordingMessenger : public Messenger
{
public:
    struct Entry
    {
        enum class Type
        {
            Error,
            Information,
            Plain,
            YesNoQuestion,
            OkCancelQuestion,
            YesNoCancelQuestion
        } type;
        QString text;
        bool operator==(const Entry& o) const { return type == o.type && text == o.text; }
    };

    void show(MessageKind kind, const QString& text) override;
    Answer ask(QuestionKind kind, const QString& text) override;

    void setNextAnswer(Answer answer) { m_answers.append(answer); }

    const QList<Entry>& entries() const { return m_entries; }
    QStringList texts() const;
    QString describe() const; // for failure messages
    int unansweredQuestions() const { return m_unanswered; }
    void clear()
    {
        m_entries.clear();
        m_answers.clear();
        m_unanswered = 0;
    }

    static Entry error(const QString& t) { return {Entry::Type::Error, t}; }
    static Entry information(const QString& t) { return {Entry::Type::Information, t}; }
    static Entry plain(const QString& t) { return {Entry::Type::Plain, t}; }
    static Entry yesNo(const QString& t) { return {Entry::Type::YesNoQuestion, t}; }
    static Entry okCancel(const QString& t) { return {Entry::Type::OkCancelQuestion, t}; }
    static Entry yesNoCancel(const QString& t) { return {Entry::Type::YesNoCancelQuestion, t}; }

private:
    QList<Entry> m_entries;
    QList<Answer> m_answers;
    int m_unanswered = 0;
};

} // namespace markora::test
