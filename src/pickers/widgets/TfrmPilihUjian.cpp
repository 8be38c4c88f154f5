#include "pickers/widgets/TfrmPilihUjian.h"

#include "core/Messenger.h"
#include "pickers/PickerRules.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

namespace markora {

QString TfrmPilihUjian::emptyMessage()
{
    return QStringLiteral("Tiada fail ujian. Sila bina terlebih dahulu.");
}

TfrmPilihUjian::TfrmPilihUjian(TestChoices choices, int remembered, QWidget* parent)
    : StandardDialog(QStringLiteral("TfrmPilihUjian"), QStringLiteral("Pilih Ujian"), Border::Fixed,
                     parent),
      m_choices(std::move(choices))
{
    auto* layout = new QVBoxLayout(this);
    addHeading(layout, QStringLiteral("Sila pilih salah satu daripada ujian di bawah"));
    auto* label = new QLabel(QStringLiteral("Pilih ujian di bawah"), this);
    label->setObjectName(QStringLiteral("lblPilih"));
    layout->addWidget(label);
    m_list = new QComboBox(this);
    m_list->setObjectName(QStringLiteral("cbUjian"));
    m_list->setMinimumContentsLength(16);
    label->setBuddy(m_list);
    layout->addWidget(m_list);
    m_info = new QLabel(this);
    m_info->setObjectName(QStringLiteral("lblMaklumat"));
    // Peringkat, Keterangan and the state of the results: room for all three lines.
    m_info->setMinimumHeight(3 * m_info->fontMetrics().lineSpacing());
    layout->addWidget(m_info);
    addButtons(layout, Buttons::OkCancel);

    okButton()->setEnabled(true);
    if (m_choices.isEmpty()) {
        okButton()->setEnabled(false);
        return;
    }
    m_list->addItems(m_choices.names());
    m_list->setCurrentIndex(
        PickerRules::initialRow(remembered, m_list->count(), PickerRules::Fallback::First));
    showSelected(m_list->currentIndex());
    connect(m_list, &QComboBox::currentIndexChanged, this, &TfrmPilihUjian::showSelected);
}

void TfrmPilihUjian::showSelected(int row)
{
    m_choices.select(row);
    m_info->setText(Messenger::displayText(m_choices.infoText()));
}

int TfrmPilihUjian::selectedIndex() const
{
    return m_list->currentIndex();
}
QString TfrmPilihUjian::testName() const
{
    return m_list->currentText();
}
std::optional<ExamLevel> TfrmPilihUjian::examLevel() const
{
    return m_choices.selectedExamLevel();
}
QString TfrmPilihUjian::description() const
{
    return m_choices.selectedDescription();
}

} // namespace markora
