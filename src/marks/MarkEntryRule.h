#pragma once

#include "core/Mark.h"

#include <QString>
#include <QVariant>

namespace markora {

class GradingScheme;

// What the entry screens and the marks import do with a mark when a row is stored: the mark
// is checked, written in its plain form and graded by the mark-to-grade rule.
//   no mark (null, empty or blanks)  -> mark and grade null
//   "T" (absent; "t" too)            -> mark "T", grade "T"
//   a whole number 0 to 100          -> the number without leading zeros ("085" -> "85") and
//                                       its grade; when the subject is not in the scheme the
//                                       grade stays as it was
//   a number above 100               -> refused with "Nilai markah tidak sah."
//   anything else ("T5", "1T", "-3") -> refused with "Nilai markah tidak sah"
// The mark itself is read by Mark::parse. A refused mark is either emptied (entry by subject,
// the import: the row is stored without a mark) or kept as typed with the row not stored
// (entry by pupil, whose buffer keeps the typed text in its row): the caller says which.
class MarkEntryRule
{
public:
    enum class Invalid
    {
        Empty,
        Refuse
    };

    struct Outcome
    {
        bool stored = true; // false: Invalid::Refuse and the mark was refused
        Mark mark;          // the mark the row holds after the rule (none when refused)
        QVariant grade;     // null: no grade; the grade before when refused
        QString message;    // the error to show; empty when the mark is valid
    };

    static const QString& aboveHundredMessage(); // "Nilai markah tidak sah."
    static const QString& notNumberMessage();    // "Nilai markah tidak sah"

    MarkEntryRule(const GradingScheme& scheme, Invalid invalid)
        : m_scheme(scheme), m_invalid(invalid)
    {
    }

    // `grade` is the row's grade before the rule runs (it stays when the subject is unknown).
    Outcome store(const QString& code, const QVariant& mark, const QVariant& grade) const;

private:
    const GradingScheme& m_scheme;
    Invalid m_invalid;
};

} // namespace markora
