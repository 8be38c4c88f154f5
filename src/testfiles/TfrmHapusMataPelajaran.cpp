#include "testfiles/TfrmHapusMataPelajaran.h"

#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace markora {

TfrmHapusMataPelajaran::TfrmHapusMataPelajaran(const QStringList& items, QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("TfrmHapusMataPelajaran"));
    setWindowTitle(QStringLiteral("Pinda Struktur Fail Ujian - Hapus Mata Pelajaran"));
    setWindowFlags((windowFlags() & ~Qt::WindowContextHelpButtonHint) | Qt::MSWindowsFixedSizeDialogHint);

    auto* layout = new QVBoxLayout(this);
    auto* heading = new QLabel(QStringLiteral("Sila pilih mata pelajaran yang hendak dihapuskan daripada fail ujian"), this);
    heading->setObjectName(QStringLiteral("lblArahan"));
    heading->setWordWrap(true);
    layout->addWidget(heading);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("clbHapus"));
    m_list->setSortingEnabled(true);
    m_list->setMinimumSize(360, 260);
    for (const QString& text : items) {
        auto* item = new QListWidgetItem(text, m_list);
        item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable | Qt::ItemIsSelectable);
        item->setCheckState(Qt::Unchecked);
    }
    layout->addWidget(m_list);

    auto* buttons = new QDialogButtonBox(this);
    auto* ok = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::AcceptRole);
    ok->setObjectName(QStringLiteral("btnOK"));
    ok->setDefault(true);
    auto* cancel = buttons->addButton(QStringLiteral("Batal"), QDialogButtonBox::RejectRole);
    cancel->setObjectName(QStringLiteral("btnBatal"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

void TfrmHapusMataPelajaran::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

QStringList TfrmHapusMataPelajaran::checkListItems() const
{
    QStringList out;
    for (int i = 0; i < m_list->count(); ++i)
        out << m_list->item(i)->text();
    return out;
}

QStringList TfrmHapusMataPelajaran::tickedItems() const
{
    QStringList out;
    for (int i = 0; i < m_list->count(); ++i)
        if (m_list->item(i)->checkState() == Qt::Checked)
            out << m_list->item(i)->text();
    return out;
}

void TfrmHapusMataPelajaran::setTicked(const QString& text, bool ticked)
{
    for (QListWidgetItem* item : m_list->findItems(text, Qt::MatchExactly))
        item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
}

} // namespace markora
