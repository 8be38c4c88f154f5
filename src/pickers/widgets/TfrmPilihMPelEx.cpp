#include "pickers/widgets/TfrmPilihMPelEx.h"

namespace markora {

CheckListPicker::Setup TfrmPilihMPelEx::setup(const QStringList& items)
{
    return {QStringLiteral("TfrmPilihMPelEx"),
            QStringLiteral("Pilih Mata Pelajaran"),
            subjectHeading(),
            items,
            false,
            QString()};
}

TfrmPilihMPelEx::TfrmPilihMPelEx(const QStringList& items, Messenger& messenger, QWidget* parent)
    : CheckListPicker(setup(items), messenger, parent)
{
}

} // namespace markora
