#include "pickers/widgets/TfrmPilihKelasKelas.h"

namespace markora {

CheckListPicker::Setup TfrmPilihKelasKelas::setup(const QList<ChoiceItem>& items)
{
    return {QStringLiteral("TfrmPilihKelasKelas"),
            QStringLiteral("Pilih Kelas-Kelas"),
            classHeading(),
            items,
            false,
            QStringLiteral("Sila pilih kelas")};
}

TfrmPilihKelasKelas::TfrmPilihKelasKelas(const QList<ChoiceItem>& items, Messenger& messenger,
                                         QWidget* parent)
    : CheckListPicker(setup(items), messenger, parent)
{
}

} // namespace markora
