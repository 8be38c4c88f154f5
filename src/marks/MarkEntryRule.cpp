#include "marks/MarkEntryRule.h"

#include "results/GradingScheme.h"
#include "results/MarkToGrade.h"

namespace markora {

namespace {

bool allDigits(const QString& text)
{
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return !text.isEmpty();
}

} // namespace

const QString& MarkEntryRule::aboveHundredMessage()
{
    static const QString text = QStringLiteral("Nilai markah tidak sah.");
    return text;
}

const QString& MarkEntryRule::notNumberMessage()
{
    static const QString text = QStringLiteral("Nilai markah tidak sah");
    return text;
}

MarkEntryRule::Outcome MarkEntryRule::store(const QString& code, const QVariant& mark,
                                            const QVariant& grade) const
{
    Outcome out;
    const QString text = mark.isNull() ? QString() : mark.toString().trimmed().toUpper();
    if (text.isEmpty())
        return out; // no mark, no grade
    if (text == QLatin1String("T")) {
        out.mark = out.grade = QStringLiteral("T");
        return out;
    }
    // Digits only: a sign, a space inside or a decimal point is not a whole number. The value
    // is read from the digits after the leading zeros, so that a long run of digits cannot
    // overflow into a small number.
    QString digits = text;
    while (digits.size() > 1 && digits.front() == QLatin1Char('0'))
        digits.remove(0, 1);
    if (!allDigits(text))
        out.message = notNumberMessage();
    else if (digits.size() > 3 || digits.toInt() > 100)
        out.message = aboveHundredMessage();
    if (!out.message.isEmpty()) {
        if (m_invalid == Invalid::Refuse) {
            out.stored = false;
            out.mark = mark;
            out.grade = grade;
        }
        return out;
    }
    out.mark = digits;
    const std::optional<QVariant> graded = markToGrade(m_scheme, code, digits);
    out.grade = graded ? *graded : grade;
    return out;
}

} // namespace markora
