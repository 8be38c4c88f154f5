#pragma once

#include <optional>
#include <QString>
#include <QStringList>

namespace markora {

// markora-cli [--config FILE] [--login LOGIN] [--yes] COMMAND [ARGS...]
// --yes may stand anywhere; --config and --login come before the command. Every other
// option is given at most once, but for the ones a command takes repeatedly (repeatable()).
struct CliOptions
{
    QString configPath; // empty: config.ini beside the program
    QString login;
    bool assumeYes = false;
    // The reports print from results that are out of date, every page saying so.
    bool staleOk = false;
    QString command;
    QStringList arguments; // after the command, --yes removed

    // nullopt with `problem` set on a usage error.
    static std::optional<CliOptions> parse(const QStringList& args, QString* problem);
    // The usage error of an option given twice: "--login diberi lebih daripada sekali."
    static QString repeatedMessage(const QString& name);

    // Value of "--name VALUE" among the command's arguments; `present` tells whether it was given.
    std::optional<QString> option(const QString& name) const;
    // Every value of an option that may be given repeatedly, in the order given.
    QStringList values(const QString& name) const;
    // Whether `command` takes `option` more than once (grade-descriptions --set).
    static bool repeatable(const QString& command, const QString& option);
    // The first problem with the command's options: an option that is not one of
    // `optionsWithValues`, or one of them without its value. Empty when all is well.
    QString optionProblem(const QStringList& optionsWithValues) const;
    // Arguments that are neither options nor option values.
    QStringList positional(const QStringList& optionsWithValues) const;
};

} // namespace markora
