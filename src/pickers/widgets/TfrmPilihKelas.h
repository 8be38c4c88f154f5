#pragma once

#include "pickers/PickerRules.h"
#include "ui/StandardDialog.h"

#include <QStringList>

class QComboBox;

namespace markora {

// "Pilih Kelas": one class of every class. The remembered item is selected again while it is
// inside the list; otherwise no class is selected and the chosen code is empty. The caller
// loads the classes (ClassChoices::all) and, when there are none, shows emptyMessage() before
// building the window, which then leaves only "Batal".
class TfrmPilihKelas : public StandardDialog
{
    Q_OBJECT
public:
    TfrmPilihKelas(const QList<ChoiceItem>& items, int remembered, QWidget* parent = nullptr);

    QStringList items() const;
    int selectedIndex() const;
    QString chosenCode() const; // the code of the selected item; empty when none is selected

    static QString emptyMessage();

protected:
    // The same window for another set of classes (TfrmPilihKelasEx).
    TfrmPilihKelas(const QString& objectName, const QList<ChoiceItem>& items, int remembered,
                   QWidget* parent);

private:
    QComboBox* m_list;
};

} // namespace markora
