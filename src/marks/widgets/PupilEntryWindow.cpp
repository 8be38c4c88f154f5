#include "marks/widgets/PupilEntryWindow.h"

#include "marks/GradeKeys.h"
#include "marks/PupilMarksSession.h"
#include "marks/widgets/GradeCellDelegate.h"
#include "marks/widgets/MarkGrid.h"
#include "marks/widgets/PupilSubjectsModel.h"

#include <QGridLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace markora {

PupilEntryWindow::PupilEntryWindow(const QString& objectName, const QString& caption,
                                   PupilMarksSession& session, PupilSearch& search,
                                   Messenger& messenger, QWidget* parent)
    : StandardDialog(objectName, caption, Border::Fixed, parent), m_session(session),
      m_searchState(search), m_messenger(messenger)
{
    setWindowFlag(Qt::WindowMinimizeButtonHint, true);
    setWindowFlag(Qt::WindowMaximizeButtonHint, false);
    m_inputBox = [this](const QString& title, const QString& prompt, const QString& proposed) {
        bool ok = false;
        const QString answer =
            QInputDialog::getText(this, title, prompt, QLineEdit::Normal, proposed, &ok);
        return ok ? answer : proposed;
    };
    const bool marks = session.buffer().kind() == PupilSubjectBuffer::Kind::Marks;

    auto* layout = new QVBoxLayout(this);
    auto* panel = new QGridLayout;
    auto caption_ = [this](const QString& text) {
        auto* l = new QLabel(text, this);
        QFont f = l->font();
        f.setBold(true);
        l->setFont(f);
        return l;
    };
    m_name = new QLabel(this);
    m_name->setObjectName(QStringLiteral("lblNamaMurid"));
    m_name->setTextInteractionFlags(Qt::TextSelectableByMouse);
    m_birth = new QLabel(this);
    m_birth->setObjectName(QStringLiteral("lblNoSijilLahir"));
    m_birth->setTextInteractionFlags(Qt::TextSelectableByMouse);
    panel->addWidget(caption_(QStringLiteral("Nama Murid")), 0, 0);
    panel->addWidget(m_name, 0, 1);
    panel->addWidget(caption_(QStringLiteral("No Sijil Lahir")), 1, 0);
    panel->addWidget(m_birth, 1, 1);
    panel->setColumnStretch(1, 1);

    auto* tools = new QHBoxLayout;
    m_search = new QPushButton(QStringLiteral("Cari"), this);
    m_search->setObjectName(QStringLiteral("btnCari"));
    m_search->setAutoDefault(false);
    connect(m_search, &QPushButton::clicked, this, [this] { RzButton3Click(); });
    tools->addWidget(m_search);
    tools->addStretch(1);
    const struct
    {
        const char* name;
        QString hint;
        QStyle::StandardPixmap icon;
    } nav[4] = {{"btnPertama", QStringLiteral("Murid pertama"), QStyle::SP_MediaSkipBackward},
                {"btnSebelum", QStringLiteral("Murid sebelum"), QStyle::SP_MediaSeekBackward},
                {"btnSelepas", QStringLiteral("Murid selepas"), QStyle::SP_MediaSeekForward},
                {"btnAkhir", QStringLiteral("Murid akhir"), QStyle::SP_MediaSkipForward}};
    for (int i = 0; i < 4; ++i) {
        m_nav[i] = new QToolButton(this);
        m_nav[i]->setObjectName(QString::fromLatin1(nav[i].name));
        m_nav[i]->setToolTip(nav[i].hint);
        m_nav[i]->setIcon(style()->standardIcon(nav[i].icon));
        tools->addWidget(m_nav[i]);
    }
    connect(m_nav[0], &QToolButton::clicked, this, [this] { moveTo(0); });
    connect(m_nav[1], &QToolButton::clicked, this,
            [this] { moveTo(qMax(0, m_session.current() - 1)); });
    connect(m_nav[2], &QToolButton::clicked, this,
            [this] { moveTo(qMin(m_session.count() - 1, m_session.current() + 1)); });
    connect(m_nav[3], &QToolButton::clicked, this, [this] { moveTo(m_session.count() - 1); });
    panel->addLayout(tools, 0, 2, 2, 1);
    layout->addLayout(panel);

    m_grid = new MarkGrid(this);
    m_grid->setObjectName(QStringLiteral("RzDBGrid1"));
    m_model = new PupilSubjectsModel(session.buffer(), messenger, this);
    m_grid->setModel(m_model);
    const MarkGrid::KeyFilter filter = marks ? &GradeKeys::mark : &GradeKeys::grade;
    m_grid->setKeyFilter(filter);
    m_grid->setItemDelegateForColumn(m_model->editableColumn(),
                                     new GradeCellDelegate(marks ? 3 : 1, filter, m_grid));
    m_grid->setColumnHidden(PupilSubjectsModel::Mark, !marks);
    // The name panel is as wide as the longest name of the class, so the window keeps its
    // size from pupil to pupil and every name is shown whole.
    int widest = 0;
    for (int r = 0; r < session.count(); ++r)
        widest = qMax(widest, m_name->fontMetrics().horizontalAdvance(
                                  session.pupils().text(r, QStringLiteral("NamaMurid"))));
    m_name->setMinimumWidth(widest);
    QHeaderView* header = m_grid->horizontalHeader();
    header->setSectionResizeMode(QHeaderView::Fixed);
    header->setSectionResizeMode(PupilSubjectsModel::Name, QHeaderView::Stretch);
    header->resizeSection(PupilSubjectsModel::Code, 50);
    header->resizeSection(PupilSubjectsModel::Name, 300);
    header->resizeSection(PupilSubjectsModel::Mark, 70);
    header->resizeSection(PupilSubjectsModel::Grade, 60);
    m_grid->setMinimumSize(50 + 300 + (marks ? 70 : 0) + 60 + 24, 360);
    // The grid's keys for the next and previous pupil move as the navigator does, once the
    // key has been dealt with.
    m_grid->setStepKeys(true);
    connect(
        m_grid, &MarkGrid::step, this,
        [this](int direction) {
            moveTo(qBound(0, m_session.current() + direction, m_session.count() - 1));
        },
        Qt::QueuedConnection);
    layout->addWidget(m_grid, 1);
    addButtons(layout, Buttons::OkOnly);
    showPupil();
}

void PupilEntryWindow::showPupil()
{
    const int row = m_session.current();
    const DataSet& pupils = m_session.pupils();
    m_name->setText(row >= 0 ? pupils.text(row, QStringLiteral("NamaMurid")) : QString());
    m_birth->setText(row >= 0 ? pupils.text(row, QStringLiteral("NoSijilLahir")) : QString());
    m_model->reload();
    if (m_model->rowCount() > 0)
        m_grid->setCurrentIndex(m_model->index(0, m_model->editableColumn()));
    m_grid->setFocus();
}

bool PupilEntryWindow::storeOpenEditor()
{
    return !m_grid->commitOpenEditor() || !m_session.buffer().editingRow();
}

void PupilEntryWindow::moveTo(int index)
{
    if (storeOpenEditor() && m_session.moveTo(index))
        showPupil();
    else
        showRefusedMark();
}

void PupilEntryWindow::showRefusedMark()
{
    const std::optional<int> row = m_session.buffer().editingRow();
    if (!row || m_grid->isEditing())
        return;
    const QModelIndex at = m_model->index(*row, m_model->editableColumn());
    m_grid->setCurrentIndex(at);
    m_grid->setFocus();
    m_grid->edit(at);
    if (auto* editor = qobject_cast<QLineEdit*>(m_grid->indexWidget(at)))
        editor->selectAll();
}

PupilSearch::Outcome PupilEntryWindow::RzButton3Click()
{
    if (!storeOpenEditor())
        return PupilSearch::Outcome::NoAnswer;
    return m_searchState.run([this](const QString& text) { return m_session.firstMatch(text); },
                             [this](int row) { moveTo(row); }, m_messenger, m_inputBox);
}

void PupilEntryWindow::confirm()
{
    if (storeOpenEditor() && m_session.finish())
        accept();
    else
        showRefusedMark();
}

void PupilEntryWindow::reject()
{
    if (closeWithoutSaving(m_messenger, savePrompt(),
                           m_grid->hasUncommittedEdit() || m_session.buffer().isModified()))
        StandardDialog::reject();
}

} // namespace markora
