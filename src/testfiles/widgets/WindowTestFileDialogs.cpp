#include "testfiles/widgets/WindowTestFileDialogs.h"

#include "testfiles/widgets/TfrmHapusMataPelajaran.h"
#include "testfiles/widgets/TfrmMaklumatUjian.h"
#include "testfiles/widgets/TfrmTambahMataPelajaran.h"
#include "testfiles/widgets/TfrmUbahKeteranganUjian.h"

namespace markora {

TestFileDialogs::NewTest WindowTestFileDialogs::askNewTest()
{
    TfrmMaklumatUjian dialog(m_parent);
    const bool ok = dialog.exec() == QDialog::Accepted;
    return {ok, dialog.name(), dialog.description()};
}

std::optional<QStringList>
WindowTestFileDialogs::askSubjectsToAdd(const QStringList& listedItems,
                                        const QList<ChoiceItem>& addableItems)
{
    TfrmTambahMataPelajaran dialog(listedItems, choiceTexts(addableItems), m_parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.tickedItems();
}

std::optional<QStringList>
WindowTestFileDialogs::askSubjectsToRemove(const QList<ChoiceItem>& items)
{
    TfrmHapusMataPelajaran dialog(choiceTexts(items), m_parent);
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    return dialog.tickedItems();
}

void WindowTestFileDialogs::editDescriptions(TestDescriptionTable& table)
{
    TfrmUbahKeteranganUjian dialog(table, m_parent);
    dialog.exec();
}

} // namespace markora
