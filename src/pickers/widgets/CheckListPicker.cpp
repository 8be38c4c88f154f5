#include "pickers/widgets/CheckListPicker.h"

#include "core/Messenger.h"
#include "pickers/PickerRules.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace markora {

QString CheckListPicker::classHeading()
{
    return QStringLiteral("Sila pilih kelas-kelas daripada di bawah");
}
QString CheckListPicker::subjectHeading()
{
    return QStringLiteral("Sila pilih mata pelajaran daripada di bawah");
}

CheckListPicker::CheckListPicker(const Setup& setup, Messenger& messenger, QWidget* parent)
    : StandardDialog(setup.objectName, setup.caption, Border::Sizeable, parent),
      m_messenger(messenger), m_nothingTicked(setup.nothingTickedMessage)
{
    auto* layout = new QVBoxLayout(this);
    addHeading(layout, setup.heading);
    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("lstPilihan"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    layout->addWidget(m_list, 1);

    auto* bottom = new QHBoxLayout;
    m_all = new QCheckBox(QStringLiteral("Semua"), this);
    m_all->setObjectName(QStringLiteral("chkSemua"));
    bottom->addWidget(m_all);
    bottom->addStretch(1);
    layout->addLayout(bottom);
    addButtons(bottom, Buttons::OkCancel);
    connect(m_all, &QCheckBox::toggled, this, &CheckListPicker::tickAll);
    resize(360, 420);

    okButton()->setEnabled(true);
    if (setup.items.isEmpty() && setup.okNeedsItems) {
        okButton()->setEnabled(false);
        return;
    }
    for (const ChoiceItem& choice : setup.items) {
        auto* item = new QListWidgetItem(choice.text, m_list);
        item->setData(Qt::UserRole, choice.code);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    m_all->setChecked(false);
}

void CheckListPicker::tickAll(bool ticked)
{
    for (int i = 0; i < m_list->count(); ++i)
        m_list->item(i)->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

QStringList CheckListPicker::items() const
{
    QStringList list;
    for (int i = 0; i < m_list->count(); ++i)
        list << m_list->item(i)->text();
    return list;
}

QStringList CheckListPicker::tickedItems() const
{
    QStringList list;
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->checkState() == Qt::Checked)
            list << m_list->item(i)->text();
    return list;
}

void CheckListPicker::confirm()
{
    m_chosen.clear();
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->checkState() == Qt::Checked)
            m_chosen << m_list->item(i)->data(Qt::UserRole).toString();
    if (m_chosen.isEmpty() && !m_nothingTicked.isEmpty())
        m_messenger.error(m_nothingTicked);
    accept();
}

} // namespace markora
