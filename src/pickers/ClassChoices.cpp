#include "pickers/ClassChoices.h"

#include "core/LoginContext.h"
#include "core/Tdata.h"
#include "data/ClassStore.h"
#include "data/TestRows.h"
#include "pickers/PickerRules.h"

namespace markora {

QStringList ClassChoices::items(const QList<SchoolClass>& classes)
{
    QStringList list;
    for (const SchoolClass& c : classes)
        list << PickerRules::itemText(c.kod, c.nama);
    return list;
}

QStringList ClassChoices::all(Tdata& data)
{
    return items(ClassStore::all(data).value_or(QList<SchoolClass>()));
}

QStringList ClassChoices::forMarks(Tdata& data, const LoginContext& context)
{
    if (context.accessLevel != AccessLevel::PenyeliaDarjah)
        return all(data);
    return items(ClassStore::all(data, context.userDarjah).value_or(QList<SchoolClass>()));
}

QStringList ClassChoices::withPupils(Tdata& data, const LoginContext& context)
{
    const std::optional<QString> ownClass = context.accessLevel == AccessLevel::GuruKelas
                                                ? std::optional<QString>(context.userClass)
                                                : std::nullopt;
    const std::optional<QString> darjah = context.accessLevel == AccessLevel::PenyeliaDarjah
                                              ? std::optional<QString>(context.userDarjah)
                                              : std::nullopt;
    return items(ClassStore::withPupils(data, ownClass, darjah));
}

QStringList ClassChoices::inTest(Tdata& data, const QString& testName)
{
    QStringList list;
    for (const ClassInTest& c : TestRows(data, testName).classes().value_or(QList<ClassInTest>()))
        list << PickerRules::itemText(c.kod, c.nama);
    return list;
}

QStringList ClassChoices::inTestWithinScope(Tdata& data, const LoginContext& context,
                                            const QString& testName)
{
    const QStringList inScope = PickerRules::codesOf(withPupils(data, context));
    QStringList list;
    for (const QString& item : inTest(data, testName))
        if (inScope.contains(PickerRules::codeOf(item)))
            list << item;
    return list;
}

} // namespace markora
