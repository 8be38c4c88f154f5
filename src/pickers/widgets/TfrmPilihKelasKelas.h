#pragma once

#include "pickers/widgets/CheckListPicker.h"

namespace markora {

// "Pilih Kelas-Kelas": the classes whose pupils have a row in the current test, for every user;
// an empty list has no message.
class TfrmPilihKelasKelas : public CheckListPicker
{
    Q_OBJECT
public:
    // items: ClassChoices::inTest.
    TfrmPilihKelasKelas(const QList<ChoiceItem>& items, Messenger& messenger,
                        QWidget* parent = nullptr);

private:
    static Setup setup(const QList<ChoiceItem>& items);
};

} // namespace markora
