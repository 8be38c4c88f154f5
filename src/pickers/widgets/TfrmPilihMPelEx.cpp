#include "pickers/widgets/TfrmPilihMPelEx.h"

namespace markora {

CheckListPicker::Setup TfrmPilihMPelEx::setup(const QList<ChoiceItem>& items)
{
    return {QStringLiteral("TfrmPilihMPelEx"),
            QStringLiteral("Pilih Mata Pelajaran"),
            subjectHeading(),
            items,
            false,
            QString()};
}

TfrmPilihMPelEx::TfrmPilihMPelEx(const QList<ChoiceItem>& items, Messenger& messenger,
                                 QWidget* parent)
    : CheckListPicker(setup(items), messenger, parent)
{
}

} // namespace markora
