#include "results/widgets/TfrmMarkahBelumLengkap.h"

#include "data/Completeness.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>

namespace markora {

TfrmMarkahBelumLengkap::TfrmMarkahBelumLengkap(const QString& testName, ExamLevel examLevel,
                                               const QList<MissingLine>& lines, QWidget* parent)
    : StandardDialog(QStringLiteral("TfrmMarkahBelumLengkap"), caption(), Border::Sizeable, parent)
{
    auto* layout = new QVBoxLayout(this);
    addHeading(layout, headingText(testName, examLevel, Completeness::total(lines)));

    const QStringList headings = Completeness::headings();
    m_table = new QTableWidget(int(lines.size()), int(headings.size()), this);
    m_table->setObjectName(QStringLiteral("grdBelumLengkap"));
    m_table->setHorizontalHeaderLabels(headings);
    m_table->verticalHeader()->hide();
    m_table->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_table->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_table->setWordWrap(true);
    for (int r = 0; r < lines.size(); ++r) {
        const MissingLine& line = lines.at(r);
        const QString subject =
            line.subject.isEmpty() ? line.code : line.code + QStringLiteral(" ") + line.subject;
        auto* count = new QTableWidgetItem(QString::number(line.pupils));
        count->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_table->setItem(r, 0, new QTableWidgetItem(line.kelas));
        m_table->setItem(r, 1, new QTableWidgetItem(subject));
        m_table->setItem(r, 2, count);
        m_table->setItem(r, 3, new QTableWidgetItem(Completeness::namesText(line)));
    }
    m_table->horizontalHeader()->setStretchLastSection(true);
    m_table->resizeColumnsToContents();
    m_table->setColumnWidth(3, qMax(m_table->columnWidth(3), 260));
    m_table->resizeRowsToContents();
    m_table->setMinimumSize(640, 260);
    layout->addWidget(m_table);

    addButtons(layout, Buttons::OkCancel);
    okButton()->setText(QStringLiteral("Teruskan"));
    okButton()->setObjectName(QStringLiteral("btnTeruskan"));
}

QString TfrmMarkahBelumLengkap::headingText(const QString& testName, ExamLevel examLevel,
                                            int pupils)
{
    return (examLevel == ExamLevel::RealExamination
                ? QStringLiteral("Gred belum diisi bagi ujian %1 (%2 murid):")
                : QStringLiteral("Markah belum diisi bagi ujian %1 (%2 murid):"))
        .arg(testName)
        .arg(pupils);
}

} // namespace markora
