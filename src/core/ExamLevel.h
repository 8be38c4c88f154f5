#pragma once

#include <optional>
#include <QString>
#include <QVariant>

namespace markora {

// The exam level of a test. A school test ("UPSR") has marks entered and grades computed from
// them; the real examination ("UPSR SEBENAR") has grades entered. The database and the
// command line hold it as the number 1 or 2 (Peringkat): the two functions below are the only
// conversions, used where a value is read from or written to them.
enum class ExamLevel
{
    SchoolTest = 1,
    RealExamination = 2,
};

// The stored number of a level: 1 or 2.
constexpr int examLevelNumber(ExamLevel level)
{
    return static_cast<int>(level);
}

// The level a stored number names; nullopt for any number other than 1 or 2.
constexpr std::optional<ExamLevel> examLevelFromNumber(int number)
{
    switch (number) {
    case 1:
        return ExamLevel::SchoolTest;
    case 2:
        return ExamLevel::RealExamination;
    default:
        return std::nullopt;
    }
}

// The level a stored value names: a whole number 1 or 2; null or any other value is nullopt.
inline std::optional<ExamLevel> examLevelFromStored(const QVariant& value)
{
    bool ok = false;
    const int number = value.toInt(&ok);
    return ok ? examLevelFromNumber(number) : std::nullopt;
}

// "UPSR" or "UPSR SEBENAR".
inline QString examLevelName(ExamLevel level)
{
    return level == ExamLevel::RealExamination ? QStringLiteral("UPSR SEBENAR")
                                               : QStringLiteral("UPSR");
}

// The name of a level, empty for none.
inline QString examLevelName(const std::optional<ExamLevel>& level)
{
    return level ? examLevelName(*level) : QString();
}

// The stored number and the name, "1 UPSR" or "2 UPSR SEBENAR"; empty for none.
inline QString examLevelCaption(const std::optional<ExamLevel>& level)
{
    return level
               ? QString::number(examLevelNumber(*level)) + QLatin1Char(' ') + examLevelName(*level)
               : QString();
}

} // namespace markora
