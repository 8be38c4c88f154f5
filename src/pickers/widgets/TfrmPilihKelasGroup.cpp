#include "pickers/widgets/TfrmPilihKelasGroup.h"

namespace markora {

QString TfrmPilihKelasGroup::emptyMessage()
{
    return QStringLiteral("Tiada kelas berkenaan.");
}

CheckListPicker::Setup TfrmPilihKelasGroup::setup(const QList<ChoiceItem>& items)
{
    return {QStringLiteral("TfrmPilihKelasGroup"),
            QStringLiteral("Pilih Kelas"),
            classHeading(),
            items,
            true,
            QStringLiteral("Sila pilih kelas.")};
}

TfrmPilihKelasGroup::TfrmPilihKelasGroup(const QList<ChoiceItem>& items, Messenger& messenger,
                                         QWidget* parent)
    : CheckListPicker(setup(items), messenger, parent)
{
}

} // namespace markora
