#include "prints/widgets/TfrmPilihMurid.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

namespace markora {

TfrmPilihMurid::TfrmPilihMurid(const QList<ChoiceItem>& pupils, QWidget* parent)
    : StandardDialog(QStringLiteral("TfrmPilihMurid"), QStringLiteral("Pilih Murid"), Border::Fixed,
                     parent)
{
    auto* layout = new QVBoxLayout(this);
    addHeading(layout, QStringLiteral("Pilih seorang murid, atau semua murid kelas ini"));
    auto* row = new QHBoxLayout;
    auto* label = new QLabel(QStringLiteral("Murid"), this);
    label->setObjectName(QStringLiteral("lblMurid"));
    m_list = new QComboBox(this);
    m_list->setObjectName(QStringLiteral("cbMurid"));
    m_list->setMinimumContentsLength(36);
    label->setBuddy(m_list);
    row->addWidget(label);
    row->addWidget(m_list, 1);
    layout->addLayout(row);
    addButtons(layout, Buttons::OkCancel);
    m_list->addItem(everyPupilItem());
    for (const ChoiceItem& pupil : pupils)
        m_list->addItem(pupil.text, pupil.code);
    m_list->setCurrentIndex(0);
}

QStringList TfrmPilihMurid::items() const
{
    QStringList list;
    for (int i = 0; i < m_list->count(); ++i)
        list << m_list->itemText(i);
    return list;
}

void TfrmPilihMurid::select(int index)
{
    m_list->setCurrentIndex(index);
}

qint64 TfrmPilihMurid::chosenId() const
{
    if (m_list->currentIndex() <= 0)
        return 0;
    return m_list->currentData().toString().toLongLong();
}

} // namespace markora
