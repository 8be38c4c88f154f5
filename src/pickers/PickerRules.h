#pragma once

#include "core/ChoiceItem.h"
#include "core/ExamLevel.h"

#include <optional>
#include <QList>
#include <QString>
#include <QStringList>

namespace markora {

// The small rules every picker shares: how an item is written, what its code is, and which
// item a picker selects when it opens again.
class PickerRules
{
public:
    // A class or subject item: code + " - " + name ("4A - 4 AMANAH", "07 - ").
    static QString itemText(const QString& code, const QString& name);
    static ChoiceItem item(const QString& code, const QString& name);
    // The code in a text typed into an editable picker, which is no item: the text up to its
    // first blank (the whole text when it has none). An item's code is its `code`.
    static QString codeOf(const QString& typedText);
    // The codes and the texts of the given items, in their order.
    static QStringList codesOf(const QList<ChoiceItem>& items);
    static QStringList textsOf(const QList<ChoiceItem>& items);

    // What a picker selects when it opens: the remembered row while it is inside the list;
    // otherwise the first row (Fallback::First) or no row at all (-1, Fallback::None).
    enum class Fallback
    {
        First,
        None
    };
    static int initialRow(int remembered, int count, Fallback fallback);

    // The exam levels in the order the exam-level picker lists them ("UPSR", "UPSR SEBENAR"),
    // and the level of the item at `row` (none outside the list).
    static QStringList examLevelItems();
    static std::optional<ExamLevel> examLevelAt(int row);
};

} // namespace markora
