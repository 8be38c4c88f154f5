#include "results/MarkToGrade.h"

#include "results/GradingScheme.h"

#include <charconv>

namespace markora {

namespace {

std::optional<MarkGrade> gradeOfNumber(const SubjectBounds& bounds, int value)
{
    static constexpr MarkGrade grades[SubjectBounds::count] = {MarkGrade::A, MarkGrade::B,
                                                               MarkGrade::C, MarkGrade::D};
    for (int i = 0; i < SubjectBounds::count; ++i)
        if (SubjectBounds::reaches(value, bounds.lower[i]))
            return grades[i];
    return MarkGrade::E;
}

// A trimmed text as a whole number in decimal with an optional sign.
std::optional<int> numberOfText(const QString& text)
{
    bool ok = false;
    const int value = text.toInt(&ok, 10);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// The digits of a trimmed ASCII text (not empty) as a whole number in decimal with an
// optional sign, as QString::toInt reads it.
std::optional<int> numberOfAscii(const char* begin, const char* end)
{
    const char* digits = begin;
    if (*digits == '+')
        ++digits;
    if (digits == end || (digits != begin && *digits == '-'))
        return std::nullopt;
    int value = 0;
    const auto [last, ec] = std::from_chars(digits, end, value, 10);
    if (ec != std::errc() || last != end)
        return std::nullopt;
    return value;
}

// The rule on a trimmed text held as a QString (any mark that is not plain ASCII).
std::optional<MarkGrade> gradeOfText(const SubjectBounds* bounds, const QString& text)
{
    if (text.isEmpty())
        return MarkGrade::Empty;
    if (text == QLatin1String("T"))
        return MarkGrade::T;
    if (!bounds)
        return std::nullopt;
    const std::optional<int> value = numberOfText(text);
    if (!value)
        return std::nullopt;
    return gradeOfNumber(*bounds, *value);
}

bool isAsciiSpace(char c)
{
    return c == ' ' || (c >= '\t' && c <= '\r');
}

// The stored bytes trimmed of ASCII blanks, when they are plain ASCII; false when any byte is
// not (the mark is then read as a QString, as the rule has always read it).
bool trimmedAscii(const char* utf8, qsizetype size, const char*& begin, const char*& end)
{
    for (qsizetype i = 0; i < size; ++i)
        if (uchar(utf8[i]) >= 0x80)
            return false;
    begin = utf8;
    end = utf8 + size;
    while (begin < end && isAsciiSpace(*begin))
        ++begin;
    while (end > begin && isAsciiSpace(end[-1]))
        --end;
    return true;
}

} // namespace

std::optional<MarkGrade> markToGrade(const SubjectBounds* bounds, const char* utf8, qsizetype size)
{
    if (size < 0)
        return MarkGrade::Null;
    const char* begin = nullptr;
    const char* end = nullptr;
    if (!trimmedAscii(utf8, size, begin, end)) // blanks and digits beyond ASCII
        return gradeOfText(bounds, QString::fromUtf8(utf8, size).trimmed());
    if (begin == end)
        return MarkGrade::Empty;
    if (end - begin == 1 && *begin == 'T')
        return MarkGrade::T;
    if (!bounds)
        return std::nullopt;
    const std::optional<int> value = numberOfAscii(begin, end);
    if (!value)
        return std::nullopt;
    return gradeOfNumber(*bounds, *value);
}

QByteArrayView gradeText(MarkGrade grade)
{
    switch (grade) {
    case MarkGrade::Null:
    case MarkGrade::Empty:
        return QByteArrayView("", 0);
    case MarkGrade::T:
        return "T";
    case MarkGrade::A:
        return "A";
    case MarkGrade::B:
        return "B";
    case MarkGrade::C:
        return "C";
    case MarkGrade::D:
        return "D";
    case MarkGrade::E:
        return "E";
    }
    return {};
}

std::optional<QVariant> markToGrade(const GradingScheme& scheme, const QString& code,
                                    const QVariant& mark)
{
    if (mark.isNull())
        return QVariant();
    // Shared texts: grading many marks makes no new string per grade.
    static const QVariant texts[] = {
        QVariant(),
        QVariant(QStringLiteral("")), // not a null text: it is written as empty, not as null
        QVariant(QStringLiteral("T")),
        QVariant(QStringLiteral("A")),
        QVariant(QStringLiteral("B")),
        QVariant(QStringLiteral("C")),
        QVariant(QStringLiteral("D")),
        QVariant(QStringLiteral("E")),
    };
    const QByteArray utf8 = mark.toString().toUtf8();
    const std::optional<MarkGrade> grade =
        markToGrade(scheme.find(code), utf8.constData(), utf8.size());
    if (!grade)
        return std::nullopt;
    return texts[int(*grade)];
}

} // namespace markora
