#include "pickers/SubjectChoices.h"

#include "core/SqlNames.h"
#include "core/Tdata.h"
#include "data/SubjectStore.h"
#include "pickers/PickerRules.h"

#include <algorithm>
#include <QHash>

namespace markora {

QList<ChoiceItem> SubjectChoices::all(Tdata& data)
{
    QList<ChoiceItem> list;
    for (const Subject& s : SubjectStore::all(data).value_or(QList<Subject>()))
        list << PickerRules::item(s.kod, s.nama);
    return list;
}

QList<ChoiceItem> SubjectChoices::knownOfTest(Tdata& data, const QString& testName)
{
    return ofTest(data, testName, false);
}

QList<ChoiceItem> SubjectChoices::everyOfTest(Tdata& data, const QString& testName)
{
    return ofTest(data, testName, true);
}

QList<ChoiceItem> SubjectChoices::ofTest(Tdata& data, const QString& testName, bool keepUnknown)
{
    QList<ChoiceItem> list;
    // Column names are read only for a name that passed the test name rule.
    if (!SqlNames::isTestName(testName))
        return list;
    const std::optional<QList<Subject>> subjects = SubjectStore::all(data);
    if (!subjects)
        return list;
    QHash<QString, QString> names;
    for (const Subject& s : *subjects)
        names.insert(s.kod, s.nama);

    for (const QString& column : data.columnNames(testName)) {
        if (!SqlNames::isMarkColumn(column))
            continue;
        const QString code = SqlNames::subjectCodeOf(column);
        const auto found = names.constFind(code);
        if (found == names.constEnd() && !keepUnknown)
            continue;
        list << PickerRules::item(code, found == names.constEnd() ? QString() : *found);
    }
    sortByText(list);
    return list;
}

} // namespace markora
