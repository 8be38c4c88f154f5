#include "results/widgets/TfrmSetKeteranganGred.h"

#include "results/GradeDescriptionTable.h"
#include "ui/RecordTableModel.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace markora {

namespace {

// The grade as printed, centred in its cell.
class CentredDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        option->displayAlignment = Qt::AlignCenter;
    }
};

} // namespace

// The description cell takes no more than its column holds. It knows its open editor, so
// that OK and closing find it whichever widget has the focus.
class TfrmSetKeteranganGred::DescriptionDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override
    {
        QWidget* editor = QStyledItemDelegate::createEditor(parent, option, index);
        if (auto* line = qobject_cast<QLineEdit*>(editor)) {
            line->setObjectName(QStringLiteral("edKeterangan"));
            line->setMaxLength(GradeDescriptionTable::descriptionLength);
        }
        m_open = editor;
        return editor;
    }
    void destroyEditor(QWidget* editor, const QModelIndex& index) const override
    {
        if (m_open == editor)
            m_open = nullptr;
        QStyledItemDelegate::destroyEditor(editor, index);
    }
    QWidget* openEditor() const { return m_open; }

private:
    mutable QPointer<QWidget> m_open;
};

// The grid of the descriptions. A click on a cell that was already chosen (the row is) opens
// its editor when the button is released, not after the double-click time, so that no key
// typed right after the click goes to the grid; and keys never search the grid for a row.
class TfrmSetKeteranganGred::DescriptionGrid : public QTableView
{
public:
    using QTableView::QTableView;
    void keyboardSearch(const QString&) override {}

protected:
    void mousePressEvent(QMouseEvent* event) override
    {
        const QModelIndex at = indexAt(event->position().toPoint());
        m_pressedChosen = event->button() == Qt::LeftButton && at.isValid() &&
                          state() != EditingState && selectionModel()->isSelected(at);
        QTableView::mousePressEvent(event);
    }
    void mouseReleaseEvent(QMouseEvent* event) override
    {
        const QModelIndex at = indexAt(event->position().toPoint());
        const bool open = m_pressedChosen && event->button() == Qt::LeftButton && at.isValid() &&
                          at == currentIndex() && (at.flags() & Qt::ItemIsEditable);
        m_pressedChosen = false;
        QTableView::mouseReleaseEvent(event);
        if (open && state() != EditingState)
            edit(at);
    }

private:
    bool m_pressedChosen = false;
};

TfrmSetKeteranganGred::TfrmSetKeteranganGred(GradeDescriptionTable& table, QWidget* parent)
    : StandardDialog(QStringLiteral("TfrmSetKeteranganGred"), QStringLiteral("Set Keterangan Gred"),
                     Border::Fixed, parent),
      m_table(table)
{
    auto* layout = new QVBoxLayout(this);

    m_label = new QLabel(labelText(), this);
    m_label->setObjectName(QStringLiteral("Label1"));
    layout->addWidget(m_label);

    m_model = new RecordTableModel(m_table, this);
    m_model->setColumns(
        {{GradeDescriptionTable::gredDisplay(), QStringLiteral("Gred"), true},
         {GradeDescriptionTable::keterangan(), QStringLiteral("Keterangan"), false}});
    m_grid = new DescriptionGrid(this);
    m_grid->setObjectName(QStringLiteral("RzDBGrid1"));
    m_grid->setItemDelegateForColumn(0, new CentredDelegate(m_grid));
    m_description = new DescriptionDelegate(m_grid);
    m_grid->setItemDelegateForColumn(1, m_description);
    m_grid->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                            QAbstractItemView::EditKeyPressed);
    m_model->attachView(m_grid);
    m_grid->setAlternatingRowColors(true);
    m_grid->verticalHeader()->setDefaultSectionSize(m_grid->fontMetrics().height() + 8);
    m_grid->verticalHeader()->setFixedWidth(16);
    m_grid->horizontalHeader()->setHighlightSections(false);
    m_grid->horizontalHeader()->setStretchLastSection(true);
    const QFontMetrics fm = m_grid->fontMetrics();
    m_grid->setColumnWidth(0, fm.horizontalAdvance(QStringLiteral("Gred")) + 30);
    // Room for the longest description the column holds in capitals of average width.
    const int descriptionWidth =
        fm.horizontalAdvance(QStringLiteral("BELUM MENCAPAI TAHAP MINIMUM ")) * 2 + 12;
    m_grid->setColumnWidth(1, descriptionWidth);
    int width = m_grid->verticalHeader()->width() + 2 * m_grid->frameWidth() +
                m_grid->columnWidth(0) + descriptionWidth + 4;
    m_grid->setFixedWidth(width);
    // Every row shows without scrolling (a level has six or seven).
    const int rows = qMax(7, m_table.rowCount());
    m_grid->setFixedHeight(m_grid->horizontalHeader()->sizeHint().height() +
                           rows * m_grid->verticalHeader()->defaultSectionSize() +
                           2 * m_grid->frameWidth());
    m_grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    layout->addWidget(m_grid);

    addButtons(layout, Buttons::OkOnly);
}

TfrmSetKeteranganGred::~TfrmSetKeteranganGred()
{
    // The grid and its editor go before the table they show.
    delete m_grid;
}

void TfrmSetKeteranganGred::showEvent(QShowEvent* event)
{
    StandardDialog::showEvent(event);
    m_grid->setFocus();
}

void TfrmSetKeteranganGred::confirm()
{
    // A cell still being typed in is taken into the row first.
    closeOpenEditor(true);
    if (!m_table.finishEditing())
        return;
    accept();
}

void TfrmSetKeteranganGred::closeOpenEditor(bool keepTyped)
{
    QWidget* editor = m_description->openEditor();
    if (!editor)
        return;
    if (keepTyped)
        QMetaObject::invokeMethod(m_grid, "commitData", Qt::DirectConnection,
                                  Q_ARG(QWidget*, editor));
    QMetaObject::invokeMethod(
        m_grid, "closeEditor", Qt::DirectConnection, Q_ARG(QWidget*, editor),
        Q_ARG(QAbstractItemDelegate::EndEditHint,
              keepTyped ? QAbstractItemDelegate::NoHint : QAbstractItemDelegate::RevertModelCache));
}

bool TfrmSetKeteranganGred::editorChanged() const
{
    auto* line = qobject_cast<QLineEdit*>(m_description->openEditor());
    if (!line)
        return false;
    const QModelIndex at = m_grid->currentIndex();
    return line->text() != at.siblingAtColumn(1).data(Qt::EditRole).toString();
}

void TfrmSetKeteranganGred::reject()
{
    if (!closeWithoutSaving(m_table.messenger(), savePrompt(),
                            editorChanged() || m_table.isChanged()))
        return;
    // What was typed and not stored goes with the window.
    closeOpenEditor(false);
    m_table.cancel();
    QDialog::reject();
}

} // namespace markora
