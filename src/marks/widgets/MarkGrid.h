#pragma once

#include <optional>
#include <QPersistentModelIndex>
#include <QTableView>

namespace markora {

// The grid of the entry windows, made for typing a column of marks without the mouse:
// typing a character the column's key filter lets through starts editing the cell (others
// are dropped), Enter stores the cell and moves down to the next row's cell, and Enter on a
// cell not in editing moves down as well. No key adds a row.
//   Delete and Backspace on a cell not in editing clear it.
//   Ctrl+V pastes the clipboard's first column from the current row down (the model's rule
//   stores each value; nothing is saved by it).
//   A typed value the model refuses keeps the user in its cell: the editor opens again with
//   what was typed, all of it selected, so the next keys replace it.
//   With step keys on (entry by pupil), Page Down and Ctrl+Enter ask for the next pupil,
//   Page Up for the previous one, and Enter on the last row for the next one (`step`).
class MarkGrid : public QTableView
{
    Q_OBJECT
public:
    using KeyFilter = std::optional<QChar> (*)(QChar);

    explicit MarkGrid(QWidget* parent = nullptr);
    void setKeyFilter(KeyFilter filter) { m_filter = filter; }
    KeyFilter keyFilter() const { return m_filter; }
    void setStepKeys(bool on) { m_stepKeys = on; }

    void setModel(QAbstractItemModel* model) override;

    // Takes what an open editor holds into the model and closes it; false when none was open.
    // When the model refused it, the editor opens again on it (commitRefused()).
    bool commitOpenEditor();
    bool commitRefused() const { return m_commitRefused; }
    // An editor is open and holds other than its cell shows.
    bool hasUncommittedEdit() const;
    bool isEditing() const { return state() == QAbstractItemView::EditingState; }
    // A typed value was refused and the user is still to be put back into its cell.
    bool refusalPending() const { return m_refusedAt.isValid(); }
    // Moves the current cell one row down, in the same column, when there is a row below.
    void moveDown();
    // Pastes the clipboard's text as a column from the current row down.
    void pasteColumn();
    // Page Down, Page Up and Ctrl+Enter with step keys on: asks for the step and returns true.
    bool takeStepKey(const QKeyEvent* event);

Q_SIGNALS:
    // +1: the next pupil; -1: the previous one.
    void step(int direction);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    void refused(const QModelIndex& index, const QString& typed);
    void reopenRefused();

    KeyFilter m_filter = nullptr;
    bool m_stepKeys = false;
    QPersistentModelIndex m_refusedAt;
    QString m_refusedText;
    bool m_commitRefused = false;
};

} // namespace markora
