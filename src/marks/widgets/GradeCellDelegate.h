#pragma once

#include "marks/widgets/MarkGrid.h"

#include <QStyledItemDelegate>

namespace markora {

// The editor of a mark or grade cell: at most `maxLength` characters, each typed one through
// the column's key filter (made upper case, others dropped). A character past the length is
// refused with a beep (`keyRefused`), never cut from what was typed, and so is a paste that
// would not fit; a paste of several lines goes to the grid as a column. Page Down, Page Up
// and Ctrl+Enter go to the grid's step keys. What is typed reaches the model when the editor
// closes (Enter, another cell), so the rule runs once on the whole mark. Grades D and E
// stand out in red, T (absent) in blue.
class GradeCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    GradeCellDelegate(int maxLength, MarkGrid::KeyFilter filter, MarkGrid* grid);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

Q_SIGNALS:
    void keyRefused();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What typing or pasting `text` into the editor would leave fits the length.
    bool fits(const class QLineEdit* edit, const QString& text) const;
    void refuseKey();

    int m_maxLength;
    MarkGrid::KeyFilter m_filter;
    MarkGrid* m_grid;
};

} // namespace markora
