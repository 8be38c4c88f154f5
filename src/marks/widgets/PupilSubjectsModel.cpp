#include "marks/widgets/PupilSubjectsModel.h"

#include "core/Messenger.h"
#include "marks/PupilSubjectBuffer.h"
#include "marks/widgets/GradeColours.h"

namespace markora {

namespace {

const QString fieldOf[] = {QStringLiteral("Kod"), QStringLiteral("NamaMPel"),
                           QStringLiteral("Markah"), QStringLiteral("Gred")};

} // namespace

PupilSubjectsModel::PupilSubjectsModel(PupilSubjectBuffer& buffer, Messenger& messenger,
                                       QObject* parent)
    : QAbstractTableModel(parent), m_buffer(buffer), m_messenger(messenger)
{
}

void PupilSubjectsModel::reload()
{
    beginResetModel();
    endResetModel();
}

int PupilSubjectsModel::editableColumn() const
{
    return m_buffer.kind() == PupilSubjectBuffer::Kind::Marks ? Mark : Grade;
}

int PupilSubjectsModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : m_buffer.rowCount();
}

int PupilSubjectsModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant PupilSubjectsModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.column() >= ColumnCount)
        return {};
    const QString grade = m_buffer.rows().text(index.row(), fieldOf[Grade]);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return m_buffer.rows().text(index.row(), fieldOf[index.column()]);
    case Qt::TextAlignmentRole:
        return index.column() == Name ? QVariant(int(Qt::AlignLeft | Qt::AlignVCenter))
                                      : QVariant(int(Qt::AlignCenter));
    case Qt::ForegroundRole:
        return index.column() >= Mark ? GradeColours::foreground(grade) : QVariant();
    case Qt::FontRole:
        return index.column() == Grade ? GradeColours::font(grade) : QVariant();
    default:
        return {};
    }
}

QVariant PupilSubjectsModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return QAbstractTableModel::headerData(section, orientation, role);
    switch (section) {
    case Code:
        return QStringLiteral("Kod");
    case Name:
        return QStringLiteral("Mata Pelajaran");
    case Mark:
        return QStringLiteral("Markah");
    case Grade:
        return QStringLiteral("Gred");
    default:
        return {};
    }
}

Qt::ItemFlags PupilSubjectsModel::flags(const QModelIndex& index) const
{
    Qt::ItemFlags f = QAbstractTableModel::flags(index);
    if (index.column() == editableColumn())
        f |= Qt::ItemIsEditable;
    return f;
}

bool PupilSubjectsModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.column() != editableColumn() || role != Qt::EditRole)
        return false;
    const int row = index.row();
    bool stored = true;
    QString message;
    if (m_buffer.kind() == PupilSubjectBuffer::Kind::Marks) {
        const auto out = m_buffer.storeMark(row, value);
        stored = out.stored;
        message = out.message;
    } else {
        m_buffer.storeGrade(row, value);
    }
    Q_EMIT dataChanged(this->index(row, Mark), this->index(row, Grade));
    if (!message.isEmpty())
        m_messenger.error(message);
    if (!stored)
        Q_EMIT refused(index);
    return true;
}

} // namespace markora
