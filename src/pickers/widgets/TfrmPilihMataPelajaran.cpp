#include "pickers/widgets/TfrmPilihMataPelajaran.h"

namespace markora {

QString TfrmPilihMataPelajaran::emptyMessage()
{
    return QStringLiteral("Tiada mata pelajaran.");
}

CheckListPicker::Setup TfrmPilihMataPelajaran::setup(const QList<ChoiceItem>& items)
{
    return {QStringLiteral("TfrmPilihMataPelajaran"),
            QStringLiteral("Pilih Mata Pelajaran"),
            subjectHeading(),
            items,
            true,
            QString()};
}

TfrmPilihMataPelajaran::TfrmPilihMataPelajaran(const QList<ChoiceItem>& items, Messenger& messenger,
                                               QWidget* parent)
    : CheckListPicker(setup(items), messenger, parent)
{
}

} // namespace markora
