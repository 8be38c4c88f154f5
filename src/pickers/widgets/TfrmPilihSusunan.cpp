#include "pickers/widgets/TfrmPilihSusunan.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace markora {

namespace {

QString boxName(ResultColumn column)
{
    switch (column) {
    case ResultColumn::Jumlah:
        return QStringLiteral("chkJumlah");
    case ResultColumn::Peratus:
        return QStringLiteral("chkPeratus");
    case ResultColumn::GredPurata:
        return QStringLiteral("chkGP");
    case ResultColumn::KedKelas:
        return QStringLiteral("chkKedKelas");
    case ResultColumn::KedTingkatan:
        return QStringLiteral("chkKedTingkatan");
    }
    return QString();
}

} // namespace

QString TfrmPilihSusunan::heading()
{
    return QStringLiteral("Medan-medan lain yang hendak dimasukkan dalam cetakan dan kaedah "
                          "susunan senarai yang hendak dicetak");
}

TfrmPilihSusunan::TfrmPilihSusunan(ExamLevel examLevel, QWidget* parent)
    : StandardDialog(QStringLiteral("TfrmPilihSusunan"), QStringLiteral("Pilih kaedah susunan"),
                     Border::Fixed, parent),
      m_choices(examLevel)
{
    auto* layout = new QVBoxLayout(this);
    addHeading(layout, heading())->setWordWrap(true);

    auto* fields = new QGroupBox(QStringLiteral("Medan-medan lain"), this);
    fields->setObjectName(QStringLiteral("grpMedan"));
    auto* fieldsLayout = new QVBoxLayout(fields);
    const QList<ResultColumn> columns = ResultListOrder::allColumns();
    for (int i = 0; i < columns.size(); ++i) {
        const ResultColumn column = columns.at(i);
        auto* box = new QCheckBox(ResultSortChoices::columnCaption(column), fields);
        box->setObjectName(boxName(column));
        box->setChecked(false);
        box->setEnabled(m_choices.isEnabled(column));
        connect(box, &QCheckBox::toggled, this, [this, column, box](bool on) {
            if (!m_choices.tick(column, on)) {
                const QSignalBlocker block(box);
                box->setChecked(m_choices.isTicked(column));
            }
        });
        fieldsLayout->addWidget(box);
        m_boxes[size_t(i)] = box;
    }
    layout->addWidget(fields);

    auto* keys = new QGroupBox(QStringLiteral("Keutamaan medan"), this);
    keys->setObjectName(QStringLiteral("grpKeutamaan"));
    auto* keysLayout = new QVBoxLayout(keys);
    for (int list = 0; list < ResultSortChoices::listCount; ++list) {
        auto* combo = new QComboBox(keys);
        combo->setObjectName(QStringLiteral("cbKeutamaan%1").arg(list + 1));
        combo->setMinimumContentsLength(18);
        // A hidden list keeps its place, so the window does not change size as lists appear.
        QSizePolicy policy = combo->sizePolicy();
        policy.setRetainSizeWhenHidden(true);
        combo->setSizePolicy(policy);
        connect(combo, &QComboBox::currentIndexChanged, this, [this, list] { chosen(list); });
        keysLayout->addWidget(combo);
        m_lists[size_t(list)] = combo;
    }
    layout->addWidget(keys);
    addButtons(layout, Buttons::OkCancel);
    showChoices();
}

QCheckBox* TfrmPilihSusunan::checkBox(ResultColumn column) const
{
    const int at = int(ResultListOrder::allColumns().indexOf(column));
    return at < 0 ? nullptr : m_boxes[size_t(at)];
}

QComboBox* TfrmPilihSusunan::sortList(int list) const
{
    return list >= 0 && list < ResultSortChoices::listCount ? m_lists[size_t(list)] : nullptr;
}

void TfrmPilihSusunan::chosen(int list)
{
    m_choices.choose(list, m_lists[size_t(list)]->currentText());
    showChoices();
}

void TfrmPilihSusunan::showChoices()
{
    for (int list = 0; list < ResultSortChoices::listCount; ++list) {
        QComboBox* combo = m_lists[size_t(list)];
        const QSignalBlocker block(combo);
        combo->clear();
        combo->addItems(m_choices.items(list));
        combo->setCurrentIndex(combo->findText(m_choices.chosen(list)));
        combo->setVisible(m_choices.isShown(list));
    }
}

void TfrmPilihSusunan::confirm()
{
    m_result = m_choices.result();
    accept();
}

} // namespace markora
