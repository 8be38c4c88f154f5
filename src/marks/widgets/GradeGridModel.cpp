#include "marks/widgets/GradeGridModel.h"

#include "core/DataSet.h"
#include "marks/widgets/GradeColours.h"

namespace markora {

GradeGridModel::GradeGridModel(QList<Column> columns, int editableColumn, QObject* parent)
    : QAbstractTableModel(parent), m_columns(std::move(columns)), m_editable(editableColumn)
{
    for (int c = 0; c < m_columns.size(); ++c)
        if (m_columns.at(c).grade)
            m_gradeColumn = c;
}

void GradeGridModel::reload()
{
    beginResetModel();
    endResetModel();
}

void GradeGridModel::rowChanged(int row)
{
    Q_EMIT dataChanged(index(row, 0), index(row, columnCount() - 1));
}

int GradeGridModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : rows().rowCount();
}

int GradeGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant GradeGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() >= m_columns.size())
        return {};
    const Column& column = m_columns.at(index.column());
    const QString grade = m_gradeColumn >= 0
                              ? rows().text(index.row(), m_columns.at(m_gradeColumn).field)
                              : QString();
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return rows().text(index.row(), column.field);
    case Qt::ToolTipRole:
        // A name too long for its column is read whole from its tip.
        return column.leftAligned ? QVariant(rows().text(index.row(), column.field)) : QVariant();
    case Qt::TextAlignmentRole:
        return column.leftAligned ? QVariant(int(Qt::AlignLeft | Qt::AlignVCenter))
                                  : QVariant(int(Qt::AlignCenter));
    case Qt::ForegroundRole:
        return column.coloured ? GradeColours::foreground(grade) : QVariant();
    case Qt::FontRole:
        return column.grade ? GradeColours::font(grade) : QVariant();
    default:
        return {};
    }
}

QVariant GradeGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole || section >= m_columns.size())
        return QAbstractTableModel::headerData(section, orientation, role);
    return m_columns.at(section).title;
}

Qt::ItemFlags GradeGridModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.column() == m_editable)
        f |= Qt::ItemIsEditable;
    return f;
}

} // namespace markora
