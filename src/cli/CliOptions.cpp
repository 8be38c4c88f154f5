#include "cli/CliOptions.h"

namespace markora {

std::optional<CliOptions> CliOptions::parse(const QStringList& args, QString* problem)
{
    CliOptions o;
    int i = 0;
    QStringList given; // every option at most once (--yes and --stale-ok excepted: no value)
    auto needValue = [&](const QString& name) -> std::optional<QString> {
        if (given.contains(name)) {
            *problem = repeatedMessage(name);
            return std::nullopt;
        }
        given << name;
        if (i + 1 >= args.size() || args.at(i + 1).startsWith(QLatin1String("--"))) {
            *problem = QStringLiteral("%1 memerlukan nilai.").arg(name);
            return std::nullopt;
        }
        return args.at(++i);
    };
    for (; i < args.size(); ++i) {
        const QString& a = args.at(i);
        if (a == QLatin1String("--yes")) {
            o.assumeYes = true;
        } else if (a == QLatin1String("--stale-ok")) {
            o.staleOk = true;
        } else if (!o.command.isEmpty()) {
            // The command's options: a second one would be dropped without a word.
            if (a.startsWith(QLatin1String("--")) && !repeatable(o.command, a)) {
                if (given.contains(a)) {
                    *problem = repeatedMessage(a);
                    return std::nullopt;
                }
                given << a;
            }
            o.arguments << a;
        } else if (a == QLatin1String("--config")) {
            const auto v = needValue(a);
            if (!v)
                return std::nullopt;
            o.configPath = *v;
        } else if (a == QLatin1String("--login")) {
            const auto v = needValue(a);
            if (!v)
                return std::nullopt;
            o.login = *v;
        } else if (a.startsWith(QLatin1String("--")) && a != QLatin1String("--help")) {
            *problem = QStringLiteral("Pilihan tidak dikenali: %1").arg(a);
            return std::nullopt;
        } else {
            o.command = a == QLatin1String("--help") ? QStringLiteral("help") : a;
        }
    }
    if (o.command.isEmpty()) {
        *problem = QStringLiteral("Tiada arahan diberi.");
        return std::nullopt;
    }
    return o;
}

QString CliOptions::repeatedMessage(const QString& name)
{
    return QStringLiteral("%1 diberi lebih daripada sekali.").arg(name);
}

std::optional<QString> CliOptions::option(const QString& name) const
{
    const qsizetype at = arguments.indexOf(name);
    if (at < 0 || at + 1 >= arguments.size())
        return std::nullopt;
    return arguments.at(at + 1);
}

QStringList CliOptions::values(const QString& name) const
{
    QStringList out;
    for (int i = 0; i + 1 < arguments.size(); ++i) {
        if (arguments.at(i) == name)
            out << arguments.at(++i);
    }
    return out;
}

bool CliOptions::repeatable(const QString& command, const QString& option)
{
    return command == QLatin1String("grade-descriptions") && option == QLatin1String("--set");
}

QString CliOptions::optionProblem(const QStringList& optionsWithValues) const
{
    for (int i = 0; i < arguments.size(); ++i) {
        const QString& a = arguments.at(i);
        if (optionsWithValues.contains(a)) {
            if (i + 1 >= arguments.size())
                return QStringLiteral("%1 memerlukan nilai.").arg(a);
            ++i;
        } else if (a.startsWith(QLatin1String("--"))) {
            return QStringLiteral("Pilihan tidak dikenali: %1").arg(a);
        }
    }
    return {};
}

QStringList CliOptions::positional(const QStringList& optionsWithValues) const
{
    QStringList out;
    for (int i = 0; i < arguments.size(); ++i) {
        if (optionsWithValues.contains(arguments.at(i))) {
            ++i;
            continue;
        }
        if (!arguments.at(i).startsWith(QLatin1String("--")))
            out << arguments.at(i);
    }
    return out;
}

} // namespace markora
