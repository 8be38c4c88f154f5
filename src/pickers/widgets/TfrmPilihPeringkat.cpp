#include "pickers/widgets/TfrmPilihPeringkat.h"

#include "pickers/PickerRules.h"

#include <QComboBox>
#include <QVBoxLayout>

namespace markora {

TfrmPilihPeringkat::TfrmPilihPeringkat(int remembered, QWidget* parent)
    : StandardDialog(QStringLiteral("TfrmPilihPeringkat"), QStringLiteral("Pilih Peringkat"),
                     Border::Fixed, parent)
{
    auto* layout = new QVBoxLayout(this);
    addHeading(layout, QStringLiteral("Pilih peringkat ujian"));
    m_list = new QComboBox(this);
    m_list->setObjectName(QStringLiteral("cbPeringkat"));
    m_list->setMinimumContentsLength(20);
    m_list->addItems(PickerRules::examLevelItems());
    m_list->setCurrentIndex(
        PickerRules::initialRow(remembered, m_list->count(), PickerRules::Fallback::First));
    layout->addWidget(m_list);
    addButtons(layout, Buttons::OkCancel);
}

int TfrmPilihPeringkat::selectedIndex() const
{
    return m_list->currentIndex();
}
std::optional<ExamLevel> TfrmPilihPeringkat::examLevel() const
{
    return PickerRules::examLevelAt(m_list->currentIndex());
}

} // namespace markora
