#include "pickers/widgets/TfrmPilihSatuMataPelajaran.h"

#include "pickers/PickerRules.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace markora {

TfrmPilihSatuMataPelajaran::TfrmPilihSatuMataPelajaran(const QList<ChoiceItem>& items,
                                                       int remembered, QWidget* parent)
    : StandardDialog(QStringLiteral("TfrmPilihSatuMataPelajaran"),
                     QStringLiteral("Pilih Mata Pelajaran"), Border::Fixed, parent)
{
    auto* layout = new QVBoxLayout(this);
    addHeading(layout, QStringLiteral("Sila pilih salah satu mata pelajaran daripada di bawah"));
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Mata Pelajaran"), this);
    label->setObjectName(QStringLiteral("lblMataPelajaran"));
    m_list = new QComboBox(this);
    m_list->setObjectName(QStringLiteral("cbMataPelajaran"));
    m_list->setEditable(true);
    // Typed text is the result as it stands; it never becomes an item, so the list stays sorted.
    m_list->setInsertPolicy(QComboBox::NoInsert);
    m_list->setMinimumContentsLength(28);
    label->setBuddy(m_list);
    row->addWidget(label);
    row->addWidget(m_list, 1);
    layout->addLayout(row);
    addButtons(layout, Buttons::OkOnly);

    for (const ChoiceItem& item : items)
        m_list->addItem(item.text, item.code);
    m_list->setCurrentIndex(
        PickerRules::initialRow(remembered, m_list->count(), PickerRules::Fallback::None));
}

QStringList TfrmPilihSatuMataPelajaran::items() const
{
    QStringList list;
    for (int i = 0; i < m_list->count(); ++i)
        list << m_list->itemText(i);
    return list;
}

int TfrmPilihSatuMataPelajaran::selectedIndex() const
{
    return m_list->currentIndex();
}
QString TfrmPilihSatuMataPelajaran::text() const
{
    return m_list->currentText();
}
QString TfrmPilihSatuMataPelajaran::chosenCode() const
{
    // An item as listed gives its own code; only a text typed over it is read for one.
    const int row = m_list->currentIndex();
    if (row >= 0 && m_list->itemText(row) == text())
        return m_list->itemData(row).toString();
    return PickerRules::codeOf(text());
}

} // namespace markora
