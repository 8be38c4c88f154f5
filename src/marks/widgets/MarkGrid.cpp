#include "marks/widgets/MarkGrid.h"

#include <QHeaderView>
#include <QKeyEvent>

namespace markora {

MarkGrid::MarkGrid(QWidget* parent) : QTableView(parent)
{
    setSelectionBehavior(QAbstractItemView::SelectItems);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::DoubleClicked |
                    QAbstractItemView::EditKeyPressed);
    setTabKeyNavigation(false);
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 8);
    verticalHeader()->hide();
    horizontalHeader()->setHighlightSections(false);
}

bool MarkGrid::commitOpenEditor()
{
    const QModelIndex current = currentIndex();
    QWidget* editor = current.isValid() ? indexWidget(current) : nullptr;
    if (!editor)
        return false;
    commitData(editor);
    QTableView::closeEditor(editor, QAbstractItemDelegate::NoHint);
    return true;
}

void MarkGrid::moveDown()
{
    const QModelIndex current = currentIndex();
    if (!current.isValid() || current.row() + 1 >= model()->rowCount())
        return;
    setCurrentIndex(model()->index(current.row() + 1, current.column()));
}

void MarkGrid::keyPressEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Enter never reaches the window's default button: in the grid it means "next pupil".
        // An editor's Enter comes here after the editor has seen it; the editor then closes
        // and closeEditor() moves down.
        if (state() != QAbstractItemView::EditingState)
            moveDown();
        event->accept();
        return;
    }
    const QString text = event->text();
    if (m_filter && text.size() == 1 && text.front().isPrint()) {
        const std::optional<QChar> passed = m_filter(text.front());
        if (!passed) {
            event->accept(); // dropped: it neither types nor starts editing
            return;
        }
        if (*passed != text.front()) {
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
    QTableView::closeEditor(editor, hint == QAbstractItemDelegate::SubmitModelCache
                                        ? QAbstractItemDelegate::NoHint
                                        : hint);
    // Enter in the editor: the cell is stored; on to the next pupil.
    if (hint == QAbstractItemDelegate::SubmitModelCache)
        moveDown();
}

} // namespace markora
