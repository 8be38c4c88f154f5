#include "reports/DisplayFormat.h"

#include "reports/Values.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>

#include <cmath>

namespace markora::reports {

namespace {

bool isNumberChar(QChar c)
{
    return c == QLatin1Char('#') || c == QLatin1Char('0') || c == QLatin1Char('.') ||
           c == QLatin1Char(',');
}

// Text around the number: quotes are taken away, what they hold is kept as written.
QString literalPart(const QString& s)
{
    QString out;
    QChar quote;
    for (QChar c : s) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                out += c;
        } else if (c == QLatin1Char('"') || c == QLatin1Char('\''))
            quote = c;
        else
            out += c;
    }
    return out;
}

bool looksLikeDatePattern(const QString& p)
{
    int letters = 0;
    for (QChar c : p) {
        const QChar l = c.toLower();
        if (l == QLatin1Char('d') || l == QLatin1Char('m') || l == QLatin1Char('y') ||
            l == QLatin1Char('h') || l == QLatin1Char('n') || l == QLatin1Char('s'))
            ++letters;
        else if (c == QLatin1Char('#') || c == QLatin1Char('0'))
            return false;
    }
    return letters > 0;
}

// d m y h n s (n for minutes, as the Pascal tradition writes them) to Qt's letters.
QString toQtDateFormat(const QString& p)
{
    QString out;
    for (QChar c : p) {
        switch (c.toLower().unicode()) {
        case 'd':
            out += QLatin1Char('d');
            break;
        case 'm':
            out += QLatin1Char('M');
            break;
        case 'y':
            out += QLatin1Char('y');
            break;
        case 'h':
            out += QLatin1Char('h');
            break;
        case 'n':
            out += QLatin1Char('m');
            break;
        case 's':
            out += QLatin1Char('s');
            break;
        default:
            if (c.isLetter()) {
                out += QLatin1Char('\'');
                out += c;
                out += QLatin1Char('\'');
            } else
                out += c;
        }
    }
    return out;
}

// The digits of |x| rounded half away from zero to `places` decimals, without a decimal point
// ("69.995", 2 gives "7000"). The value is first taken to 15 significant digits, so that 69.995
// stored as 69.99499999... still rounds up, as a reader of the printed number expects.
QString roundedDigits(double x, int places)
{
    const QString e = QString::number(std::fabs(x), 'e', 14); // d.dddddddddddddde+XX
    const int ePos = int(e.indexOf(QLatin1Char('e')));
    QString mantissa = e.left(ePos);
    mantissa.remove(QLatin1Char('.'));
    const int exponent = e.mid(ePos + 1).toInt();
    // Digits with the decimal point after position `point`.
    QString digits = mantissa;
    int point = exponent + 1;
    if (point <= 0) {
        digits.prepend(QString(-point + 1, QLatin1Char('0')));
        point = 1;
    }
    const int keep = point + places;
    while (digits.size() < keep + 1)
        digits += QLatin1Char('0');
    const bool up = digits.at(keep) >= QLatin1Char('5');
    digits.truncate(keep);
    if (up) {
        int i = keep - 1;
        for (; i >= 0; --i) {
            if (digits.at(i) == QLatin1Char('9'))
                digits[i] = QLatin1Char('0');
            else {
                digits[i] = QChar(digits.at(i).unicode() + 1);
                break;
            }
        }
        if (i < 0)
            digits.prepend(QLatin1Char('1'));
    }
    if (digits.isEmpty())
        digits = QStringLiteral("0");
    return digits;
}

} // namespace

DisplayFormat::DisplayFormat(const QString& pattern) : m_pattern(pattern)
{
    if (pattern.trimmed().isEmpty()) {
        m_pattern.clear();
        return;
    }
    if (looksLikeDatePattern(pattern)) {
        m_kind = Kind::Date;
        m_dateFormat = toQtDateFormat(pattern);
        return;
    }
    const int semi = int(pattern.indexOf(QLatin1Char(';')));
    const QString pos = semi >= 0 ? pattern.left(semi) : pattern;
    m_positive = parseSection(pos);
    if (semi >= 0) {
        m_negative = parseSection(pattern.mid(semi + 1));
        m_hasNegative = true;
    }
    m_kind = Kind::Number;
}

DisplayFormat::Section DisplayFormat::parseSection(const QString& s)
{
    Section sec;
    int first = -1, last = -1;
    for (int i = 0; i < s.size(); ++i) {
        if (s.at(i) == QLatin1Char('#') || s.at(i) == QLatin1Char('0')) {
            if (first < 0)
                first = i;
            last = i;
        }
    }
    if (first < 0) { // no digits: the whole section is text
        sec.prefix = literalPart(s);
        return sec;
    }
    // A decimal point right after the last digit place still belongs to the number.
    while (last + 1 < s.size() && isNumberChar(s.at(last + 1)))
        ++last;
    sec.prefix = literalPart(s.left(first));
    sec.suffix = literalPart(s.mid(last + 1));
    const QString num = s.mid(first, last - first + 1);
    const int dot = int(num.indexOf(QLatin1Char('.')));
    const QString intPart = dot >= 0 ? num.left(dot) : num;
    const QString decPart = dot >= 0 ? num.mid(dot + 1) : QString();
    sec.grouping = intPart.contains(QLatin1Char(','));
    sec.minInt = int(intPart.count(QLatin1Char('0')));
    for (QChar c : decPart) {
        if (c == QLatin1Char('0')) {
            ++sec.minDec;
            ++sec.maxDec;
        } else if (c == QLatin1Char('#'))
            ++sec.maxDec;
    }
    return sec;
}

QString DisplayFormat::formatSection(const Section& sec, double absValue) const
{
    const QLocale loc;
    QString digits = roundedDigits(absValue, sec.maxDec);
    while (digits.size() <= sec.maxDec)
        digits.prepend(QLatin1Char('0'));
    QString intDigits = digits.left(digits.size() - sec.maxDec);
    QString decDigits = digits.right(sec.maxDec);
    while (decDigits.size() > sec.minDec && decDigits.endsWith(QLatin1Char('0')))
        decDigits.chop(1);
    // Leading zeros beyond the pattern's "0" places go; at least minInt digits stay.
    while (intDigits.size() > 1 && intDigits.startsWith(QLatin1Char('0')))
        intDigits.remove(0, 1);
    if (intDigits == QLatin1String("0") && sec.minInt == 0)
        intDigits.clear();
    while (intDigits.size() < sec.minInt)
        intDigits.prepend(QLatin1Char('0'));
    if (sec.grouping && intDigits.size() > 3) {
        const QString sep = loc.groupSeparator();
        QString grouped;
        int count = 0;
        for (int i = int(intDigits.size()) - 1; i >= 0; --i) {
            grouped.prepend(intDigits.at(i));
            if (++count % 3 == 0 && i > 0)
                grouped.prepend(sep);
        }
        intDigits = grouped;
    }
    QString out = sec.prefix + intDigits;
    if (!decDigits.isEmpty())
        out += loc.decimalPoint() + decDigits;
    if (intDigits.isEmpty() && decDigits.isEmpty())
        out += QLatin1Char('0');
    return out + sec.suffix;
}

QString DisplayFormat::formatNumber(double v) const
{
    if (m_kind != Kind::Number)
        return value::toText(v);
    if (v < 0 && m_hasNegative)
        return formatSection(m_negative, -v);
    QString body = formatSection(m_positive, std::fabs(v));
    // A negative number that rounds to zero shows no sign.
    bool allZero = true;
    for (QChar c : body)
        if (c.isDigit() && c != QLatin1Char('0'))
            allZero = false;
    if (v < 0 && !allZero)
        body.prepend(QLatin1Char('-'));
    return body;
}

std::optional<QString> DisplayFormat::apply(const QVariant& v) const
{
    if (m_kind == Kind::None || v.isNull())
        return std::nullopt;
    if (m_kind == Kind::Date) {
        QDateTime dt;
        if (v.typeId() == QMetaType::QDate)
            dt = QDateTime(v.toDate(), QTime(0, 0));
        else if (v.typeId() == QMetaType::QDateTime)
            dt = v.toDateTime();
        else if (v.typeId() == QMetaType::QTime)
            dt = QDateTime(QDate(2000, 1, 1), v.toTime());
        else if (v.typeId() == QMetaType::QString) {
            dt = QDateTime::fromString(v.toString().trimmed(), Qt::ISODate);
            if (!dt.isValid()) {
                const QDate d = QDate::fromString(v.toString().trimmed(), Qt::ISODate);
                if (d.isValid())
                    dt = QDateTime(d, QTime(0, 0));
            }
        }
        if (!dt.isValid())
            return std::nullopt;
        return dt.toString(m_dateFormat);
    }
    const auto n = value::toNumber(v);
    if (!n)
        return std::nullopt;
    return formatNumber(*n);
}

} // namespace markora::reports
