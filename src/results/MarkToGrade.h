#pragma once

#include <optional>
#include <QByteArrayView>
#include <QVariant>

namespace markora {

class GradingScheme;
struct SubjectBounds;

// The mark-to-grade rule, applied by every marks-entry screen when it stores a mark and by
// the re-grading of stored marks. Given the subject's code and the mark as the test table
// holds it:
//   null                         -> a null grade (the re-grading passes a null mark as empty)
//   empty (or only blanks)       -> an empty grade ""
//   "T" (absent)                 -> "T"
//   a whole number, e.g. "85"    -> "A" when it reaches LowerBound1, else "B" when it
//                                   reaches LowerBound2, "C", "D", and "E" below LowerBound4;
//                                   a mark equal to a bound earns the higher grade, and every
//                                   mark reaches a blank bound
// nullopt means that no grade is defined and the stored grade stays as it is: the subject
// is not in the scheme (it was deleted after the test was built), or the mark is neither
// empty, "T" nor a whole number.
std::optional<QVariant> markToGrade(const GradingScheme& scheme, const QString& code,
                                    const QVariant& mark);

// The grades the rule gives, for callers that grade many marks without making texts.
enum class MarkGrade : quint8
{
    Null,
    Empty,
    T,
    A,
    B,
    C,
    D,
    E
};
// The same rule on a mark's stored text (UTF-8; nullptr data with a negative size: null),
// with the subject's bounds already looked up (nullptr: not in the scheme).
std::optional<MarkGrade> markToGrade(const SubjectBounds* bounds, const char* utf8, qsizetype size);
// The grade's text: "" for Empty, "A" for A; empty for Null.
QByteArrayView gradeText(MarkGrade grade);

} // namespace markora
