#pragma once

#include "pickers/TestChoices.h"
#include "ui/StandardDialog.h"

class QComboBox;
class QLabel;

namespace markora {

// "Pilih Ujian": one test of the registry, with its exam level and description shown under
// the list. The caller reads the registry (TestChoices) and, when it is empty, shows
// emptyMessage() before building the window, which then leaves only "Batal".
class TfrmPilihUjian : public StandardDialog
{
    Q_OBJECT
public:
    TfrmPilihUjian(TestChoices choices, int remembered, QWidget* parent = nullptr);

    int selectedIndex() const;
    QString testName() const;                   // the list's text, as stored in the registry
    std::optional<ExamLevel> examLevel() const; // Peringkat of the selected test
    QString description() const;                // Keterangan of the selected test, empty when null
    QString infoText() const { return m_choices.infoText(); }

    static QString emptyMessage();

private:
    void showSelected(int row);

    TestChoices m_choices;
    QComboBox* m_list;
    QLabel* m_info;
};

} // namespace markora
