#pragma once

#include "pickers/widgets/CheckListPicker.h"

namespace markora {

// "Pilih Kelas": the classes that have pupils (narrowed to the own class for a class teacher
// and to the own Darjah for a Darjah supervisor).
class TfrmPilihKelasGroup : public CheckListPicker
{
    Q_OBJECT
public:
    // items: ClassChoices::withPupils. When it is empty the caller shows emptyMessage() first.
    TfrmPilihKelasGroup(const QList<ChoiceItem>& items, Messenger& messenger,
                        QWidget* parent = nullptr);

    static QString emptyMessage(); // "Tiada kelas berkenaan."

private:
    static Setup setup(const QList<ChoiceItem>& items);
};

} // namespace markora
