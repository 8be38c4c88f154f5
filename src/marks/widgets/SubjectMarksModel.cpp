#include "marks/widgets/SubjectMarksModel.h"

#include "core/Messenger.h"
#include "marks/SubjectMarkBuffer.h"

namespace markora {

SubjectMarksModel::SubjectMarksModel(SubjectMarkBuffer& buffer, Messenger& messenger,
                                     QObject* parent)
    : GradeGridModel({{QStringLiteral("NamaMurid"), QStringLiteral("Nama Murid"), true},
                      {QStringLiteral("Markah"), QStringLiteral("Markah"), false, true},
                      {QStringLiteral("Gred"), QStringLiteral("Gred"), false, true, true}},
                     Mark, parent),
      m_buffer(buffer), m_messenger(messenger)
{
}

const DataSet& SubjectMarksModel::rows() const
{
    return m_buffer.rows();
}

bool SubjectMarksModel::setData(const QModelIndex& index, const QVariant& value, int role)
{
    if (!index.isValid() || index.column() != Mark || role != Qt::EditRole)
        return false;
    const QString message = m_buffer.storeMark(index.row(), value);
    rowChanged(index.row());
    if (!message.isEmpty()) {
        m_messenger.error(message);
        Q_EMIT refused(index, value.toString());
    }
    return true;
}

void SubjectMarksModel::pasteColumn(int fromRow, const QStringList& values)
{
    const MarkPaste::Outcome out = m_buffer.paste(fromRow, values);
    if (fromRow < rowCount())
        Q_EMIT dataChanged(index(fromRow, 0), index(rowCount() - 1, ColumnCount - 1));
    const QString message = MarkPaste::message(
        out, [this](int row) { return m_buffer.rows().text(row, QStringLiteral("NamaMurid")); });
    if (!message.isEmpty())
        m_messenger.error(message);
}

} // namespace markora
