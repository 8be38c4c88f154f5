/*
 * Turns a typed mark into the mark and grade a row will hold. Parsing comes first, then the cases
 * without a lookup (none, absent), and last the grading scheme.
 */
#include "marks/MarkEntryRule.h"

#include "results/GradingScheme.h"
#include "results/MarkToGrade.h"

namespace markora {

const QString& MarkEntryRule::aboveHundredMessage()
{
    return Mark::aboveHundredMessage();
}

const QString& MarkEntryRule::notNumberMessage()
{
    return Mark::notNumberMessage();
}

MarkEntryRule::Outcome MarkEntryRule::store(const QString& code, const QVariant& mark,
                                            const QVariant& grade) const
{
    Outcome out;
    const Result<Mark> parsed = Mark::parse(mark);
    if (!parsed) {
        out.message = parsed.error().message;
        // Under Invalid::Empty the row is still stored, with mark and grade both empty.
        if (m_invalid == Invalid::Refuse) {
            out.stored = false;
            out.grade = grade;
        }
        return out;
    }
    out.mark = *parsed;
    if (out.mark.isNone())
        return out; // no mark, no grade
    if (out.mark.isAbsent()) {
        out.grade = QStringLiteral("T");
        return out;
    }
    // nullopt means the scheme gave no answer, so the earlier grade stays.
    const std::optional<QVariant> graded = markToGrade(m_scheme, code, out.mark.text());
    out.grade = graded ? *graded : grade;
    return out;
}

} // namespace markora
