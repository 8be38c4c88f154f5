#pragma once

#include <QString>

namespace markora {

enum class MessageKind
{
    Error,
    Information,
    Plain
};
enum class QuestionKind
{
    YesNo,
    OkCancel,
    YesNoCancel // "Ya", "Tidak", "Batal": Yes, No or Cancel
};
enum class Answer
{
    Yes,
    No,
    Ok,
    Cancel
};

// Every message box and question of the program goes through this one interface: the
// program shows boxes, the command-line tool prints lines, tests record and answer.
// Texts use \r or \r\n as line breaks, as the program's messages are written.
class Messenger
{
public:
    virtual ~Messenger() = default;

    virtual void show(MessageKind kind, const QString& text) = 0;
    virtual Answer ask(QuestionKind kind, const QString& text) = 0;

    void error(const QString& text) { show(MessageKind::Error, text); }
    void information(const QString& text) { show(MessageKind::Information, text); }
    void plain(const QString& text) { show(MessageKind::Plain, text); }
    bool confirmYes(const QString& text) { return ask(QuestionKind::YesNo, text) == Answer::Yes; }
    bool confirmOk(const QString& text) { return ask(QuestionKind::OkCancel, text) == Answer::Ok; }
    Answer yesNoCancel(const QString& text) { return ask(QuestionKind::YesNoCancel, text); }

    // \r, \r\n and \n all become \n.
    static QString displayText(const QString& text);
};

} // namespace markora
