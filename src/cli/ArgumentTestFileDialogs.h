#pragma once

#include "testfiles/TestFileDialogs.h"

namespace markora {

class Messenger;
struct LoginContext;

// The test-file windows answered from the command line: the new test's name and description,
// and the codes to tick in the add or remove window.
class ArgumentTestFileDialogs : public TestFileDialogs
{
public:
    ArgumentTestFileDialogs(const LoginContext& context, Messenger& messenger)
        : m_context(context), m_messenger(messenger)
    {
    }

    QString name;
    QString description;
    QStringList codes;

    NewTest askNewTest() override { return {true, name, description}; }
    std::optional<QStringList> askSubjectsToAdd(const QStringList&,
                                                const QList<ChoiceItem>& addableItems) override
    {
        if (addableItems.isEmpty())
            return QStringList(); // the window's OK then does nothing
        return tick(addableItems,
                    QStringLiteral("Mata pelajaran %1 tidak boleh ditambah dalam fail ujian %2."));
    }
    std::optional<QStringList> askSubjectsToRemove(const QList<ChoiceItem>& items) override;
    void editDescriptions(TestDescriptionTable&) override {}

private:
    // The texts of the check list's items whose codes were named, in list order.
    std::optional<QStringList> tick(const QList<ChoiceItem>& checkList, const QString& notOffered);

    const LoginContext& m_context;
    Messenger& m_messenger;
};

} // namespace markora
