#include "core/Mark.h"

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

const QString& Mark::aboveHundredMessage()
{
    static const QString text = QStringLiteral("Nilai markah tidak sah.");
    return text;
}

const QString& Mark::notNumberMessage()
{
    static const QString text = QStringLiteral("Nilai markah tidak sah");
    return text;
}

Mark Mark::score(int value)
{
    Q_ASSERT(value >= 0 && value <= 100);
    return Mark(Kind::Score, quint8(qBound(0, value, 100)));
}

Result<Mark> Mark::parse(const QString& typed)
{
    const QString text = typed.trimmed().toUpper();
    if (text.isEmpty())
        return Mark();
    if (text == QLatin1String("T"))
        return absent();
    // Digits only: a sign, a space inside or a decimal point is not a whole number. The value
    // is read from the digits after the leading zeros, so that a long run of digits cannot
    // overflow into a small number.
    if (!allDigits(text))
        return Result<Mark>::failure(notNumberMessage());
    QString digits = text;
    while (digits.size() > 1 && digits.front() == QLatin1Char('0'))
        digits.remove(0, 1);
    if (digits.size() > 3 || digits.toInt() > 100)
        return Result<Mark>::failure(aboveHundredMessage());
    return score(digits.toInt());
}

Result<Mark> Mark::parse(const QVariant& value)
{
    return value.isNull() ? Result<Mark>(Mark()) : parse(value.toString());
}

QString Mark::text() const
{
    switch (m_kind) {
    case Kind::None:
        return {};
    case Kind::Absent:
        return QStringLiteral("T");
    case Kind::Score:
        return QString::number(m_value);
    }
    return {};
}

QVariant Mark::toVariant() const
{
    return isNone() ? QVariant() : QVariant(text());
}

} // namespace markora
