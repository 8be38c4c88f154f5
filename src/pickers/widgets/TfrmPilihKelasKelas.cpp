#include "pickers/widgets/TfrmPilihKelasKelas.h"

namespace markora {

CheckListPicker::Setup TfrmPilihKelasKelas::setup(const QStringList& items)
{
    return {QStringLiteral("TfrmPilihKelasKelas"),
            QStringLiteral("Pilih Kelas-Kelas"),
            classHeading(),
            items,
            false,
            QStringLiteral("Sila pilih kelas")};
}

TfrmPilihKelasKelas::TfrmPilihKelasKelas(const QStringList& items, Messenger& messenger,
                                         QWidget* parent)
    : CheckListPicker(setup(items), messenger, parent)
{
}

} // namespace markora
