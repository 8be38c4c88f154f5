#pragma once

#include "pickers/PickerRules.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace markora {

class Tdata;

// The subject items (code "02", text "02 - BAHASA INGGERIS") the subject pickers offer. The
// subjects of a test are its mark columns (m + code, recognised by the column rule, so MPGagalSatu
// is never one); a test name that breaks the test name rule, or a query that fails, offers nothing.
class SubjectChoices
{
public:
    // Every subject by code.
    static QList<ChoiceItem> all(Tdata& data);

    // The subjects of the test whose code is a known subject, sorted by text. A column whose
    // code is not a known subject is left out.
    static QList<ChoiceItem> knownOfTest(Tdata& data, const QString& testName);

    // Every subject of the test, sorted by text. A column whose code is no longer a
    // known subject is still offered, with an empty name ("07 - ").
    static QList<ChoiceItem> everyOfTest(Tdata& data, const QString& testName);

private:
    static QList<ChoiceItem> ofTest(Tdata& data, const QString& testName, bool keepUnknown);
};

} // namespace markora
