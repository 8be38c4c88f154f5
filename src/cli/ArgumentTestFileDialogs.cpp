/*
 * Answers the subject check lists of the test-file windows from the codes field, refusing the
 * whole request at the first code not offered.
 */
#include "cli/ArgumentTestFileDialogs.h"

#include "core/LoginContext.h"
#include "core/Messenger.h"
#include "testfiles/TestSubjects.h"

namespace markora {

std::optional<QStringList>
ArgumentTestFileDialogs::askSubjectsToRemove(const QList<ChoiceItem>& items)
{
    return tick(items, QStringLiteral("Mata pelajaran %1 tiada dalam fail ujian %2."));
}

std::optional<QStringList> ArgumentTestFileDialogs::tick(const QList<ChoiceItem>& checkList,
                                                         const QString& notOffered)
{
    const QStringList offered = choiceCodes(checkList);
    for (const QString& code : codes) {
        if (!offered.contains(code)) {
            // notOffered needs %1 for the code and %2 for the test.
            m_messenger.error(notOffered.arg(code, m_context.currentTest));
            return std::nullopt;
        }
    }
    // Returns item texts, not codes; with no codes the list is empty, which is not a cancel.
    QStringList ticked;
    for (const ChoiceItem& item : checkList)
        if (codes.contains(item.code))
            ticked << item.text;
    return ticked;
}

} // namespace markora
