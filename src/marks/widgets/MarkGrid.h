#pragma once

#include <optional>
#include <QTableView>

namespace markora {

// The grid of the entry windows, made for typing a column of marks without the mouse:
// typing a character the column's key filter lets through starts editing the cell (others
// are dropped), Enter stores the cell and moves down to the next row's cell, and Enter on a
// cell not in editing moves down as well. No key adds a row.
class MarkGrid : public QTableView
{
    Q_OBJECT
public:
    using KeyFilter = std::optional<QChar> (*)(QChar);

    explicit MarkGrid(QWidget* parent = nullptr);
    void setKeyFilter(KeyFilter filter) { m_filter = filter; }
    KeyFilter keyFilter() const { return m_filter; }

    // Takes what an open editor holds into the model and closes it; false when none was open.
    bool commitOpenEditor();
    // Moves the current cell one row down, in the same column, when there is a row below.
    void moveDown();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEditor(QWidget* editor, QAbstractItemDelegate::EndEditHint hint) override;

private:
    KeyFilter m_filter = nullptr;
};

} // namespace markora
