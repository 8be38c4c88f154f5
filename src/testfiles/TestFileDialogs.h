#pragma once

#include "core/ChoiceItem.h"

#include <optional>
#include <QString>
#include <QStringList>

namespace markora {

class TestDescriptionTable;

// The windows of the test-file actions, as their flows see them: each shows and collects,
// the flow decides. The program shows the windows; tests and the command-line tool answer
// from a script.
class TestFileDialogs
{
public:
    struct NewTest
    {
        bool accepted = false; // OK (true) or Batal / the close box
        QString name;
        QString description;
    };

    virtual ~TestFileDialogs() = default;

    // TfrmMaklumatUjian: the typed name and description.
    virtual NewTest askNewTest() = 0;
    // TfrmTambahMataPelajaran: the texts of the test's subject items (information only) and
    // the check list of the subjects that can be added. OK gives the texts of the ticked items
    // in list order; Batal gives nullopt.
    virtual std::optional<QStringList> askSubjectsToAdd(const QStringList& listedItems,
                                                        const QList<ChoiceItem>& addableItems) = 0;
    // TfrmHapusMataPelajaran: the check list of the test's subject items. OK gives the texts
    // of the ticked items in list order; Batal gives nullopt.
    virtual std::optional<QStringList> askSubjectsToRemove(const QList<ChoiceItem>& items) = 0;
    // TfrmUbahKeteranganUjian over the open registry table. A changed row is stored on
    // moving to another row and on OK; whatever is still unstored when it returns is dropped.
    virtual void editDescriptions(TestDescriptionTable& table) = 0;
};

} // namespace markora
