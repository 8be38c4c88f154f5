#pragma once

#include "core/Result.h"

#include <QString>
#include <QVariant>

namespace markora {

// A pupil's mark of one subject as the program carries it from the keyboard (or a sheet) to
// the test table: no mark, absent ("T"), or a whole number from 0 to 100. It is made only by
// the one mark rule (parse) or from a number known to be in range, so a Mark is always one a
// test table may hold.
//   null, empty or blanks       -> no mark
//   "T" or "t"                  -> absent
//   digits only, 0 to 100       -> the number; leading zeros go ("085" is 85)
//   digits above 100            -> refused with aboveHundredMessage()
//   anything else ("T5", "-3")  -> refused with notNumberMessage()
class Mark
{
public:
    enum class Kind : quint8
    {
        None,
        Absent,
        Score
    };

    static const QString& aboveHundredMessage(); // "Nilai markah tidak sah."
    static const QString& notNumberMessage();    // "Nilai markah tidak sah"

    // No mark.
    constexpr Mark() = default;
    static constexpr Mark absent() { return Mark(Kind::Absent, 0); }
    // `value` must be from 0 to 100.
    static Mark score(int value);

    // The mark rule on a typed, pasted or stored text; the Error's message is the one to show.
    static Result<Mark> parse(const QString& text);
    // The same on a cell's value (null: no mark).
    static Result<Mark> parse(const QVariant& value);

    Kind kind() const { return m_kind; }
    bool isNone() const { return m_kind == Kind::None; }
    bool isAbsent() const { return m_kind == Kind::Absent; }
    bool isScore() const { return m_kind == Kind::Score; }
    // The number of a score; 0 otherwise.
    int value() const { return m_value; }

    // As stored and shown: "T", "85"; a null text for no mark.
    QString text() const;
    // As bound and held in a row: null for no mark, else text().
    QVariant toVariant() const;

    bool operator==(const Mark&) const = default;

private:
    constexpr Mark(Kind kind, quint8 value) : m_kind(kind), m_value(value) {}

    Kind m_kind = Kind::None;
    quint8 m_value = 0;
};

} // namespace markora
