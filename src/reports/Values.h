#pragma once

#include <QString>
#include <QVariant>

#include <optional>

namespace markora::reports {

// Rules for values, shared by the evaluator, display formats and exports.
namespace value {
bool isNumberType(const QVariant& v);
bool isIntegerType(const QVariant& v);             // a number type other than double and float
std::optional<double> toNumber(const QVariant& v); // numbers, and text that reads as a number
QString toText(const QVariant& v);                 // as shown when no display format applies
bool toBool(const QVariant& v);
// Text that an export may write as a number: digits with an optional sign and decimals, and
// no leading zero (an index number like "0123" stays text).
bool looksNumeric(const QString& text);
} // namespace value

} // namespace markora::reports
