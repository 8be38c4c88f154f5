#pragma once

#include "pickers/widgets/TfrmPilihKelas.h"

namespace markora {

// "Pilih Kelas" for the mark actions: a Darjah supervisor is offered the classes of the own
// Darjah, the examination secretary and the administrator every class.
class TfrmPilihKelasEx : public TfrmPilihKelas
{
    Q_OBJECT
public:
    // items: ClassChoices::forMarks.
    TfrmPilihKelasEx(const QList<ChoiceItem>& items, int remembered, QWidget* parent = nullptr);
};

} // namespace markora
