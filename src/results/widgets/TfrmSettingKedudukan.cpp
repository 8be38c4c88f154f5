#include "results/widgets/TfrmSettingKedudukan.h"

#include "core/Messenger.h"
#include "pupils/widgets/HeadingItemDelegate.h"
#include "results/RankingSettingEditor.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace markora {

TfrmSettingKedudukan::TfrmSettingKedudukan(RankingSettingEditor& editor, Messenger& messenger,
                                           QWidget* parent)
    : StandardDialog(QStringLiteral("TfrmSettingKedudukan"), QStringLiteral("Setting Kedudukan"),
                     Border::Fixed, parent),
      m_editor(editor), m_messenger(messenger)
{
    auto* layout = new QVBoxLayout(this);

    auto* top = new QHBoxLayout;
    m_tambah = new QPushButton(QStringLiteral("Tambah"), this);
    m_tambah->setObjectName(QStringLiteral("btnTambah"));
    m_reset = new QPushButton(QStringLiteral("Reset"), this);
    m_reset->setObjectName(QStringLiteral("btnReset"));
    for (QPushButton* b : {m_tambah, m_reset}) {
        b->setAutoDefault(false);
        top->addWidget(b);
    }
    top->addStretch(1);
    layout->addLayout(top);

    auto* lists = new QHBoxLayout;
    auto list = [this, lists](const QString& name) {
        auto* l = new QListWidget(this);
        l->setObjectName(name);
        l->setItemDelegate(new HeadingItemDelegate(l));
        l->setSelectionMode(QAbstractItemView::SingleSelection);
        l->setFixedSize(190, 160);
        lists->addWidget(l);
        return l;
    };
    m_available = list(QStringLiteral("lstPilih"));
    m_chosen = list(QStringLiteral("lstSetting"));
    layout->addLayout(lists);

    auto* compulsory = new QHBoxLayout;
    auto* label = new QLabel(compulsoryLabel(), this);
    label->setObjectName(QStringLiteral("lblWajibLulus"));
    m_compulsory = new QComboBox(this);
    m_compulsory->setObjectName(QStringLiteral("cmbWajibLulus"));
    m_compulsory->addItems(m_editor.compulsoryChoices());
    m_compulsory->setCurrentIndex(m_editor.compulsoryIndex());
    label->setBuddy(m_compulsory);
    compulsory->addWidget(label);
    compulsory->addWidget(m_compulsory, 1);
    layout->addLayout(compulsory);

    addButtons(layout, Buttons::OkOnly);

    connect(m_tambah, &QPushButton::clicked, this, &TfrmSettingKedudukan::btnTambahClick);
    connect(m_reset, &QPushButton::clicked, this, &TfrmSettingKedudukan::btnResetClick);
    showLists(-1);
}

void TfrmSettingKedudukan::showLists(int selected)
{
    m_available->clear();
    m_available->addItems(m_editor.available());
    m_chosen->clear();
    m_chosen->addItems(m_editor.chosen());
    if (selected >= 0 && selected < m_available->count())
        m_available->setCurrentRow(selected);
}

void TfrmSettingKedudukan::btnTambahClick()
{
    const QListWidgetItem* item = m_available->currentItem();
    int selected = item && item->isSelected() ? m_available->row(item) : -1;
    switch (m_editor.add(selected)) {
    case RankingSettingEditor::AddOutcome::NothingSelected:
        m_messenger.error(RankingSettingEditor::nothingSelectedMessage());
        break;
    case RankingSettingEditor::AddOutcome::Heading:
        break;
    case RankingSettingEditor::AddOutcome::Added:
        showLists(selected);
        break;
    }
}

void TfrmSettingKedudukan::btnResetClick()
{
    m_editor.reset();
    showLists(-1);
}

void TfrmSettingKedudukan::confirm()
{
    m_editor.setCompulsoryIndex(m_compulsory->currentIndex());
    accept();
}

} // namespace markora
