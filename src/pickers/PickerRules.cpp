#include "pickers/PickerRules.h"

#include "core/LoginContext.h"

namespace markora {

QString PickerRules::itemText(const QString& code, const QString& name)
{
    return code + QStringLiteral(" - ") + name;
}

ChoiceItem PickerRules::item(const QString& code, const QString& name)
{
    return {code, itemText(code, name)};
}

QString PickerRules::codeOf(const QString& typedText)
{
    const qsizetype blank = typedText.indexOf(QLatin1Char(' '));
    return blank < 0 ? typedText : typedText.left(blank);
}

QStringList PickerRules::codesOf(const QList<ChoiceItem>& items)
{
    return choiceCodes(items);
}

QStringList PickerRules::textsOf(const QList<ChoiceItem>& items)
{
    return choiceTexts(items);
}

int PickerRules::initialRow(int remembered, int count, Fallback fallback)
{
    if (remembered >= 0 && remembered < count)
        return remembered;
    return fallback == Fallback::First && count > 0 ? 0 : -1;
}

QStringList PickerRules::examLevelItems()
{
    return {examLevelName(ExamLevel::SchoolTest), examLevelName(ExamLevel::RealExamination)};
}

std::optional<ExamLevel> PickerRules::examLevelAt(int row)
{
    return row >= 0 && row < examLevelItems().size() ? examLevelFromNumber(row + 1) : std::nullopt;
}

} // namespace markora
