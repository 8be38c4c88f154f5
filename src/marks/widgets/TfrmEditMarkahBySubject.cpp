#include "marks/widgets/TfrmEditMarkahBySubject.h"

#include "marks/GradeKeys.h"
#include "marks/SubjectMarkBuffer.h"
#include "marks/widgets/GradeCellDelegate.h"
#include "marks/widgets/MarkGrid.h"
#include "marks/widgets/SubjectMarksModel.h"

#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QScreen>
#include <QVBoxLayout>

namespace markora {

TfrmEditMarkahBySubject::TfrmEditMarkahBySubject(const QString& caption, SubjectMarkBuffer& buffer,
                                                 Messenger& messenger, Save save, QWidget* parent)
    : StandardDialog(QStringLiteral("TfrmEditMarkahBySubject"), caption, Border::Sizeable, parent),
      m_buffer(buffer), m_messenger(messenger), m_save(std::move(save))
{
    setWindowFlag(Qt::WindowMinMaxButtonsHint, true);
    auto* layout = new QVBoxLayout(this);
    m_label = new QLabel(instruction(), this);
    m_label->setObjectName(QStringLiteral("lblArahan"));
    layout->addWidget(m_label);

    m_grid = new MarkGrid(this);
    m_grid->setObjectName(QStringLiteral("RzDBGrid1"));
    m_grid->setKeyFilter(&GradeKeys::mark);
    m_model = new SubjectMarksModel(buffer, messenger, this);
    m_grid->setModel(m_model);
    m_grid->setItemDelegateForColumn(SubjectMarksModel::Mark,
                                     new GradeCellDelegate(3, &GradeKeys::mark, m_grid));
    QHeaderView* header = m_grid->horizontalHeader();
    header->setSectionResizeMode(SubjectMarksModel::Name, QHeaderView::Stretch);
    header->setSectionResizeMode(SubjectMarksModel::Mark, QHeaderView::ResizeToContents);
    header->setSectionResizeMode(SubjectMarksModel::Grade, QHeaderView::ResizeToContents);
    header->setMinimumSectionSize(70);
    layout->addWidget(m_grid, 1);
    addButtons(layout, Buttons::OkOnly);
    // The marks are typed from the first pupil on.
    if (m_model->rowCount() > 0)
        m_grid->setCurrentIndex(m_model->index(0, SubjectMarksModel::Mark));
    m_grid->setFocus();
    // Wide enough for the longest name of the class (up to most of the screen), so that
    // names of 80 characters are read whole.
    int widest = 0;
    const QFontMetrics metrics(m_grid->font());
    for (int r = 0; r < m_model->rowCount(); ++r)
        widest = qMax(widest, metrics.horizontalAdvance(
                                  m_model->index(r, SubjectMarksModel::Name).data().toString()));
    int width = widest + 2 * 70 + 80;
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        width = qMin(width, screen->availableGeometry().width() * 9 / 10);
    resize(qMax(560, width), 620);
}

void TfrmEditMarkahBySubject::confirm()
{
    if (m_grid->commitOpenEditor() && m_grid->commitRefused())
        return; // its message is shown and the typist is put back on it
    if (!m_save || m_save())
        accept();
}

void TfrmEditMarkahBySubject::reject()
{
    if (closeWithoutSaving(m_messenger, savePrompt(),
                           m_grid->hasUncommittedEdit() || m_buffer.isModified()))
        StandardDialog::reject();
}

} // namespace markora
