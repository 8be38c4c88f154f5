#include "pickers/widgets/TfrmPilihKelasEx.h"

namespace markora {

TfrmPilihKelasEx::TfrmPilihKelasEx(const QList<ChoiceItem>& items, int remembered, QWidget* parent)
    : TfrmPilihKelas(QStringLiteral("TfrmPilihKelasEx"), items, remembered, parent)
{
}

} // namespace markora
