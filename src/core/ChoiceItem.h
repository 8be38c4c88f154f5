#pragma once

#include <algorithm>
#include <QList>
#include <QString>
#include <QStringList>

namespace markora {

// One item a picker or a check list offers: the code it stands for and the text its list shows
// ("4A" and "4A - 4 AMANAH"). Whoever needs the code takes it from here, never from the text.
struct ChoiceItem
{
    QString code;
    QString text;

    friend bool operator==(const ChoiceItem&, const ChoiceItem&) = default;
};

// The codes and the texts of the given items, in their order.
inline QStringList choiceCodes(const QList<ChoiceItem>& items)
{
    QStringList codes;
    codes.reserve(items.size());
    for (const ChoiceItem& item : items)
        codes << item.code;
    return codes;
}

inline QStringList choiceTexts(const QList<ChoiceItem>& items)
{
    QStringList texts;
    texts.reserve(items.size());
    for (const ChoiceItem& item : items)
        texts << item.text;
    return texts;
}

// The codes of the items whose texts are in `texts` (what a window hands back ticked), in the
// order of `texts`; a text that is no item's gives no code.
inline QStringList choiceCodesOfTexts(const QList<ChoiceItem>& items, const QStringList& texts)
{
    QStringList codes;
    for (const QString& text : texts)
        for (const ChoiceItem& item : items)
            if (item.text == text) {
                codes << item.code;
                break;
            }
    return codes;
}

// The items sorted by text, as the sorted lists show them.
inline void sortByText(QList<ChoiceItem>& items)
{
    std::sort(items.begin(), items.end(),
              [](const ChoiceItem& a, const ChoiceItem& b) { return a.text < b.text; });
}

} // namespace markora
