#include "pupils/PupilSearch.h"

#include "core/Messenger.h"
#include "pupils/PupilTable.h"

namespace markora {

int PupilSearch::firstMatch(const PupilTable& table, const QString& text)
{
    for (int row = 0; row < table.rowCount(); ++row) {
        const QVariant name = table.storedValue(row, QStringLiteral("NamaMurid"));
        if (!name.isNull() && name.toString().startsWith(text, Qt::CaseInsensitive))
            return row;
    }
    return -1;
}

PupilSearch::Outcome PupilSearch::run(PupilTable& table, Messenger& messenger,
                                      const InputBox& inputBox)
{
    // The table holds only the pupils of the class shown, so only they are searched.
    return run([&table](const QString& text) { return firstMatch(table, text); },
               // a pending edit is stored first; a refusal keeps the current pupil
               [&table](int row) { table.goTo(row); }, messenger, inputBox);
}

PupilSearch::Outcome PupilSearch::run(const std::function<int(const QString&)>& firstMatch,
                                      const std::function<void(int)>& goTo, Messenger& messenger,
                                      const InputBox& inputBox)
{
    const QString answer = inputBox ? inputBox(title(), prompt(), m_remembered) : m_remembered;
    if (answer.isEmpty())
        return Outcome::NoAnswer;
    m_remembered = answer;
    const int row = firstMatch(answer);
    if (row < 0) {
        messenger.error(notFoundMessage());
        return Outcome::NotFound;
    }
    goTo(row);
    return Outcome::Found;
}

} // namespace markora
