#pragma once

#include "marks/widgets/MarkGrid.h"

#include <QStyledItemDelegate>

namespace markora {

// The editor of a mark or grade cell: at most `maxLength` characters, each typed one through
// the column's key filter (made upper case, others dropped). What is typed reaches the model
// when the editor closes (Enter, another cell), so the rule runs once on the whole mark.
// Grades D and E stand out in red, T (absent) in blue.
class GradeCellDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    GradeCellDelegate(int maxLength, MarkGrid::KeyFilter filter, QObject* parent);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option,
                          const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model,
                      const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int m_maxLength;
    MarkGrid::KeyFilter m_filter;
};

} // namespace markora
