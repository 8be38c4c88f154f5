#include "pickers/widgets/TfrmPilihKelas.h"

#include "pickers/PickerRules.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace markora {

QString TfrmPilihKelas::emptyMessage()
{
    return QStringLiteral("Tiada kelas.");
}

TfrmPilihKelas::TfrmPilihKelas(const QList<ChoiceItem>& items, int remembered, QWidget* parent)
    : TfrmPilihKelas(QStringLiteral("TfrmPilihKelas"), items, remembered, parent)
{
}

TfrmPilihKelas::TfrmPilihKelas(const QString& objectName, const QList<ChoiceItem>& items,
                               int remembered, QWidget* parent)
    : StandardDialog(objectName, QStringLiteral("Pilih Kelas"), Border::Fixed, parent)
{
    auto* layout = new QVBoxLayout(this);
    addHeading(layout, QStringLiteral("Sila pilih salah satu kelas daripada di bawah"));
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Kelas"), this);
    label->setObjectName(QStringLiteral("lblKelas"));
    m_list = new QComboBox(this);
    m_list->setObjectName(QStringLiteral("cbKelas"));
    m_list->setMinimumContentsLength(20);
    label->setBuddy(m_list);
    row->addWidget(label);
    row->addWidget(m_list, 1);
    layout->addLayout(row);
    addButtons(layout, Buttons::OkCancel);

    okButton()->setEnabled(true);
    if (items.isEmpty()) {
        okButton()->setEnabled(false);
        return;
    }
    for (const ChoiceItem& item : items)
        m_list->addItem(item.text, item.code);
    m_list->setCurrentIndex(
        PickerRules::initialRow(remembered, m_list->count(), PickerRules::Fallback::None));
}

QStringList TfrmPilihKelas::items() const
{
    QStringList list;
    for (int i = 0; i < m_list->count(); ++i)
        list << m_list->itemText(i);
    return list;
}

int TfrmPilihKelas::selectedIndex() const
{
    return m_list->currentIndex();
}

QString TfrmPilihKelas::chosenCode() const
{
    return m_list->currentIndex() < 0 ? QString() : m_list->currentData().toString();
}

} // namespace markora
