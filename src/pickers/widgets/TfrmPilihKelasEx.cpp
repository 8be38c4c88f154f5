#include "pickers/widgets/TfrmPilihKelasEx.h"

namespace markora {

TfrmPilihKelasEx::TfrmPilihKelasEx(const QStringList& items, int remembered, QWidget* parent)
    : TfrmPilihKelas(QStringLiteral("TfrmPilihKelasEx"), items, remembered, parent)
{
}

} // namespace markora
