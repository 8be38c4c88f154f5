#pragma once

#include "pickers/PickerRules.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

namespace markora {

class Tdata;
struct LoginContext;
struct SchoolClass;

// The class items (code "4A", text "4A - 4 AMANAH") each class picker offers, narrowed by the
// user's access level where the picker's rules say so. Every value (class code, Darjah) is bound; a
// query that fails offers no class.
class ClassChoices
{
public:
    // Every class by code (the single-class picker for any user).
    static QList<ChoiceItem> all(Tdata& data);

    // The single-class picker of the mark actions: a Darjah supervisor (level 3) gets the
    // classes whose code begins with the own Darjah; every other level every class.
    static QList<ChoiceItem> forMarks(Tdata& data, const LoginContext& context);

    // The classes that have pupils, by code: level 2 only the own class, level 3 only the
    // classes of the own Darjah, every other level all of them.
    static QList<ChoiceItem> withPupils(Tdata& data, const LoginContext& context);

    // The classes whose pupils have a row in the test's table, by code, whatever the level.
    // A name that breaks the test name rule offers no class.
    static QList<ChoiceItem> inTest(Tdata& data, const QString& testName);

    // The classes whose pupils have a row in the test's table, narrowed by the user's access
    // level as withPupils() narrows: the classes of inTest() that withPupils() also offers,
    // by code.
    static QList<ChoiceItem> inTestWithinScope(Tdata& data, const LoginContext& context,
                                               const QString& testName);

private:
    static QList<ChoiceItem> items(const QList<SchoolClass>& classes);
};

} // namespace markora
