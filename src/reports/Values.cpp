/*
 * Classifies variant values and turns them into numbers, display text and truth values. The two
 * type checks decide by the stored type alone, and the conversions branch on them. Each conversion
 * deals with null first, giving no number, empty text or false, so a missing value stays distinct
 * from a numeric 0. Nothing here keeps state between calls except one compiled pattern.
 */
#include "reports/Values.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>

#include <cmath>

namespace markora::reports {

namespace value {

bool isNumberType(const QVariant& v)
{
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Long:
    case QMetaType::ULong:
        return true;
    default:
        return false;
    }
}

bool isIntegerType(const QVariant& v)
{
    return isNumberType(v) && v.typeId() != QMetaType::Double && v.typeId() != QMetaType::Float;
}

std::optional<double> toNumber(const QVariant& v)
{
    if (v.isNull())
        return std::nullopt;
    if (isNumberType(v))
        return v.toDouble();
    if (v.typeId() == QMetaType::Bool)
        return v.toBool() ? 1.0 : 0.0;
    if (v.typeId() == QMetaType::QString) {
        const QString t = v.toString().trimmed();
        if (t.isEmpty())
            return std::nullopt;
        bool ok = false;
        // The C locale goes first, so "1.234" reads as 1.234 even where the workstation groups
        // thousands with a dot; swapping the two attempts would change such values.
        const double d = QLocale::c().toDouble(t, &ok);
        if (ok)
            return d;
        const double l = QLocale().toDouble(t, &ok); // the workstation's decimal separator
        if (ok)
            return l;
    }
    return std::nullopt;
}

QString toText(const QVariant& v)
{
    if (v.isNull())
        return QString();
    switch (v.typeId()) {
    case QMetaType::QString:
        return v.toString();
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = v.toDouble();
        if (std::isnan(d) || std::isinf(d))
            return QString();
        QLocale loc;
        loc.setNumberOptions(QLocale::OmitGroupSeparator);
        // Fifteen significant digits hide binary rounding: 0.1 + 0.2 shows as 0.3, not
        // 0.30000000000000004. From 1e15 on, 'g' switches to exponent form.
        return loc.toString(d, 'g', 15);
    }
    case QMetaType::QDate:
        return v.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case QMetaType::QDateTime:
        return v.toDateTime().toString(QStringLiteral("dd/MM/yyyy hh:mm"));
    case QMetaType::QTime:
        return v.toTime().toString(QStringLiteral("hh:mm"));
    default:
        if (isIntegerType(v))
            return QString::number(v.toLongLong());
        return v.toString();
    }
}

bool toBool(const QVariant& v)
{
    if (v.isNull())
        return false;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    if (isNumberType(v))
        return v.toDouble() != 0.0;
    // Text is compared as text, not converted: "0" and "FALSE" are false, but "0.0" is true
    // although toNumber gives 0 for it.
    const QString t = toText(v).trimmed();
    return !(t.isEmpty() || t == QLatin1String("0") ||
             t.compare(QLatin1String("false"), Qt::CaseInsensitive) == 0);
}

bool looksNumeric(const QString& text)
{
    // Nothing is trimmed, and grouping is not accepted: "-12,5" matches, while " 5", "+5", ".5"
    // and "1.234,5" do not.
    static const QRegularExpression re(QStringLiteral("^-?(0|[1-9][0-9]*)([.,][0-9]+)?$"));
    return re.match(text).hasMatch();
}

} // namespace value

} // namespace markora::reports
