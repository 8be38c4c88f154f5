#include "marks/widgets/SubjectMarksModel.h"

#include "core/Messenger.h"
#include "marks/SubjectMarkBuffer.h"
#include "marks/widgets/GradeColours.h"

namespace markora {

namespace {

const QString kName = QStringLiteral("NamaMurid");
const QString kMark = QStringLiteral("Markah");
const QString kGrade = QStringLiteral("Gred");

} // namespace

SubjectMarksModel::SubjectMarksModel(SubjectMarkBuffer& buffer, Messenger& messenger,
                                     QObject* parent)
    : QAbstractTableModel(parent), m_buffer(buffer), m_messenger(messenger)
{
}

int SubjectMarksModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_buffer.rowCount();
}

int SubjectMarksModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant SubjectMarksModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid())
        return {};
    const int row = index.row();
    const QString grade = m_buffer.rows().text(row, kGrade);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        if (index.column() == Name)
            return m_buffer.rows().text(row, kName);
        return m_buffer.rows().text(row, index.column() == Mark ? kMark : kGrade);
    case Qt::TextAlignmentRole:
        return index.column() == Name ? QVariant(int(Qt::AlignLeft | Qt::AlignVCenter))
                                      : QVariant(int(Qt::AlignCenter));
    case Qt::ForegroundRole:
        return index.column() == Name ? QVariant() : GradeColours::foreground(grade);
    case Qt::FontRole:
        return index.column() == Grade ? GradeColours::font(grade) : QVariant();
    default:
        return {};
    }
}

QVariant SubjectMarksModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Name:
        return QStringLiteral("Nama Murid");
    case Mark:
        return QStringLiteral("Markah");
    case Grade:
        return QStringLiteral("Gred");
    default:
        return {};
    }
}

Qt::ItemFlags SubjectMarksModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.column() == Mark)
        f |= Qt::ItemIsEditable;
    return f;
}

bool SubjectMarksModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.column() != Mark || role != Qt::EditRole)
        return false;
    const QString message = m_buffer.storeMark(index.row(), value);
    Q_EMIT dataChanged(this->index(index.row(), Mark), this->index(index.row(), Grade));
    if (!message.isEmpty())
        m_messenger.error(message);
    return true;
}

} // namespace markora
