#pragma once

#include "pickers/PickerRules.h"
#include "ui/StandardDialog.h"

#include <QStringList>

class QComboBox;

namespace markora {

// "Pilih Mata Pelajaran": one known subject of the current test in a sorted combo box that
// also takes typing. It has only "OK"; closing the window by its close box is the cancel.
// The result is the combo box's text ("01 - BAHASA MELAYU") and its code ("01").
class TfrmPilihSatuMataPelajaran : public StandardDialog
{
    Q_OBJECT
public:
    // items: SubjectChoices::knownOfTest.
    TfrmPilihSatuMataPelajaran(const QList<ChoiceItem>& items, int remembered,
                               QWidget* parent = nullptr);

    QStringList items() const;
    int selectedIndex() const;
    QString text() const;
    QString chosenCode() const;

private:
    QComboBox* m_list;
};

} // namespace markora
