#include "cli/ArgumentTestFileDialogs.h"

#include "core/LoginContext.h"
#include "core/Messenger.h"
#include "testfiles/TestSubjects.h"

namespace markora {

std::optional<QStringList> ArgumentTestFileDialogs::askSubjectsToRemove(const QStringList& items)
{
    return tick(items, QStringLiteral("Mata pelajaran %1 tiada dalam fail ujian %2."));
}

std::optional<QStringList> ArgumentTestFileDialogs::tick(const QStringList& checkList,
                                                         const QString& notOffered)
{
    const QStringList offered = TestSubjects::itemCodes(checkList);
    for (const QString& code : codes) {
        if (!offered.contains(code)) {
            m_messenger.error(notOffered.arg(code, m_context.currentTest));
            return std::nullopt;
        }
    }
    QStringList ticked;
    for (const QString& item : checkList)
        if (codes.contains(TestSubjects::itemCode(item)))
            ticked << item;
    return ticked;
}

} // namespace markora
