#pragma once

#include <QAbstractTableModel>
#include <QList>
#include <QStringList>

namespace markora {

class DataSet;

// What the grids of marks entry share: columns over a buffer's fields, each with its title,
// names left-aligned and codes, marks and grades centred, grades D and E in red and T in
// blue, and one editable column. Storing what is typed, or pasted, is the subclass's.
class GradeGridModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    struct Column
    {
        QString field;
        QString title;
        bool leftAligned = false; // names; the others are centred
        bool coloured = false;    // marks and grades take the colour of the row's grade
        bool grade = false;       // the grade itself, also bold when it stands out
    };

    GradeGridModel(QList<Column> columns, int editableColumn, QObject* parent);

    int editableColumn() const { return m_editable; }
    // The buffer now holds other rows.
    void reload();

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

    // Stores a pasted column into the editable column from `fromRow` down, each value through
    // the column's rule; the values refused are left empty and named in one message.
    virtual void pasteColumn(int fromRow, const QStringList& values) = 0;

Q_SIGNALS:
    // What was typed into `index` was refused (its message shown): the grid puts the user
    // back into the cell with `typed`, to correct it.
    void refused(const QModelIndex& index, const QString& typed);

protected:
    virtual const DataSet& rows() const = 0;
    // The row's cells changed (after a store).
    void rowChanged(int row);

private:
    QList<Column> m_columns;
    int m_editable;
    int m_gradeColumn = -1;
};

} // namespace markora
