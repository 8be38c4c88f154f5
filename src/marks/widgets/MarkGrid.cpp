/*
 * Turns key presses into cell edits, moves and requests for another pupil. A key goes through
 * keyPressEvent(), which steps, moves, clears or pastes, or hands a filtered character to the base
 * view, which opens an editor with it. The editor's text reaches the model through commitData(),
 * and closeEditor() then chooses where to go next. If the model refuses the text, refused() keeps
 * cell and text in m_refusedAt and m_refusedText until reopenRefused() puts the user back; while
 * m_refusedAt is valid, closeEditor() does not move down.
 */
#include "marks/widgets/MarkGrid.h"

#include "marks/MarkPaste.h"
#include "marks/widgets/GradeGridModel.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimer>

namespace markora {

MarkGrid::MarkGrid(QWidget* parent) : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // Merely moving to a cell is not a trigger, so an editor opens only on a key or a double
    // click.
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::EditKeyPressed);
    // Tab leaves the grid for the next widget instead of walking through its cells.
    setTabKeyNavigation(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
}

void MarkGrid::setModel(QAbstractItemModel* model)
{
    QTableView::setModel(model);
    if (auto* grid = qobject_cast<GradeGridModel*>(model))
        connect(grid, &GradeGridModel::refused, this, &MarkGrid::refused);
}

bool MarkGrid::commitOpenEditor()
{
    const QModelIndex current = currentIndex();
    QWidget* editor = current.isValid() ? indexWidget(current) : nullptr;
    // Reset even when no editor is open, so commitRefused() speaks of the latest call alone.
    m_commitRefused = false;
    if (!editor)
        return false;
    // The model may call refused() before this returns; closeEditor() then reopens the cell. True
    // therefore means that an editor was open, not that its value was stored.
    commitData(editor);
    closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}

bool MarkGrid::hasUncommittedEdit() const
{
    const QModelIndex current = currentIndex();
    auto* edit = current.isValid() ? qobject_cast<QLineEdit*>(indexWidget(current)) : nullptr;
    if (!edit)
        return false;
    // Outer blanks and case do not count as a change: "b " typed over "B" is no edit.
    return edit->text().trimmed().compare(current.data(Qt::EditRole).toString(),
                                          Qt::CaseInsensitive) != 0;
}

void MarkGrid::moveDown()
{
    const QModelIndex current = currentIndex();
    if (!current.isValid() || current.row() + 1 >= model()->rowCount())
        return;
    setCurrentIndex(model()->index(current.row() + 1, current.column()));
}

void MarkGrid::refused(const QModelIndex& index, const QString& typed)
{
    // The editor that held the value is still closing (and a message box may have taken the
    // focus meanwhile): it opens again when it has closed, or once the event loop runs when
    // it was closed by other means than the grid's own.
    m_refusedAt = index;
    m_refusedText = typed;
    m_commitRefused = true;
    // Both this timer and closeEditor() lead to reopenRefused(). The first to run clears
    // m_refusedAt, and the other then returns at once.
    QTimer::singleShot(0, this, &MarkGrid::reopenRefused);
}

void MarkGrid::reopenRefused()
{
    const QPersistentModelIndex at = m_refusedAt;
    // Cleared before any editor is touched, so that a closeEditor() set off below does not find
    // the refusal still pending.
    m_refusedAt = QPersistentModelIndex();
    if (!at.isValid())
        return;
    // The base version is called so that closing another cell's editor neither stores its text nor
    // moves down.
    if (QWidget* open = indexWidget(currentIndex()); open && currentIndex() != at)
        QTableView::closeEditor(open, QAbstractItemDelegate::RevertModelCache);
    setCurrentIndex(at);
    setFocus();
    if (!indexWidget(at))
        edit(at);
    if (auto* editor = qobject_cast<QLineEdit*>(indexWidget(at))) {
        // A newly opened editor shows the model's value, so the refused text has to be put back.
        editor->setText(m_refusedText);
        editor->selectAll();
        editor->setFocus();
    }
}

void MarkGrid::pasteColumn()
{
    auto* grid = qobject_cast<GradeGridModel*>(model());
    const QClipboard* clipboard = QGuiApplication::clipboard();
    if (!grid || !clipboard)
        return;
    const QStringList values = MarkPaste::column(clipboard->text());
    if (values.isEmpty())
        return;
    const QModelIndex current = currentIndex();
    grid->pasteColumn(current.isValid() ? current.row() : 0, values);
}

bool MarkGrid::takeStepKey(const QKeyEvent* event)
{
    if (!m_stepKeys)
        return false;
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (event->key() == Qt::Key_PageDown ||
        (enter && event->modifiers().testFlag(Qt::ControlModifier))) {
        Q_EMIT step(1);
        return true;
    }
    if (event->key() == Qt::Key_PageUp) {
        Q_EMIT step(-1);
        return true;
    }
    return false;
}

void MarkGrid::keyPressEvent(QKeyEvent* event)
{
    // Must come before the Enter branch, which would treat Ctrl+Enter as a plain move down.
    if (takeStepKey(event)) {
        event->accept();
        return;
    }
    const bool editing = state() == QAbstractItemView::EditingState;
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter never reaches the window's default button: in the grid it means "next pupil".
        // An editor's Enter comes here after the editor has seen it; the editor then closes
        // and closeEditor() moves down.
        if (!editing) {
            const QModelIndex current = currentIndex();
            if (m_stepKeys && current.isValid() && current.row() + 1 >= model()->rowCount())
                Q_EMIT step(1);
            else
                moveDown();
        }
        event->accept();
        return;
    }
    if (event->matches(QKeySequence::Paste)) {
        if (!editing)
            pasteColumn();
        event->accept();
        return;
    }
    if (!editing && (event->key() == Qt::Key_Delete || event->key() == Qt::Key_Backspace)) {
        const QModelIndex current = currentIndex();
        // Clearing uses the same setData() as typing, so the model's rule applies; cells that are
        // not editable are left alone.
        if (current.isValid() && (model()->flags(current) & Qt::ItemIsEditable))
            model()->setData(current, QVariant(), Qt::EditRole);
        event->accept();
        return;
    }
    const QString text = event->text();
    // Keys without a single printable character, such as F2 and the arrows, bypass the filter.
    if (m_filter && text.size() == 1 && text.front().isPrint()) {
        const std::optional<QChar> passed = m_filter(text.front());
        if (!passed) {
            event->accept(); // dropped: it neither types nor starts editing
            return;
        }
        if (*passed != text.front()) {
            // If the filter turns "a" into "A", the base view gets a copy of the event carrying
            // "A", and the editor starts with that.
            QKeyEvent upper(event->type(), event->key(), event->modifiers(), QString(*passed),
                            event->isAutoRepeat(), ushort(event->count()));
            QTableView::keyPressEvent(&upper);
            return;
        }
    }
    QTableView::keyPressEvent(event);
}

void MarkGrid::closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint)
{
    // With SubmitModelCache the base view would also call the model's submit(); here the hint only
    // marks Enter.
    QTableView::closeEditor(editor, hint == QAbstractItemDelegate::SubmitModelCache
                                        ? QAbstractItemDelegate::NoHint
                                        : hint);
    // Checked after the base has closed the old editor, which indexWidget() would otherwise still
    // find. Returning here keeps a refused Enter from moving on.
    if (refusalPending())
        return reopenRefused();
    // Enter in the editor: the cell is stored; on to the next pupil.
    if (hint != QAbstractItemDelegate::SubmitModelCache)
        return;
    const QModelIndex current = currentIndex();
    // With 10 rows and row 9 current, 9 + 1 >= 10 asks for the next pupil; from row 8 it moves to
    // row 9.
    if (m_stepKeys && current.isValid() && current.row() + 1 >= model()->rowCount())
        Q_EMIT step(1);
    else
        moveDown();
}

} // namespace markora
