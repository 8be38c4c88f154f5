#include "marks/widgets/PupilSubjectsModel.h"

#include "core/Messenger.h"
#include "marks/PupilSubjectBuffer.h"

namespace markora {

PupilSubjectsModel::PupilSubjectsModel(PupilSubjectBuffer& buffer, Messenger& messenger,
                                       QObject* parent)
    : GradeGridModel({{QStringLiteral("Kod"), QStringLiteral("Kod")},
                      {QStringLiteral("NamaMPel"), QStringLiteral("Mata Pelajaran"), true},
                      {QStringLiteral("Markah"), QStringLiteral("Markah"), false, true},
                      {QStringLiteral("Gred"), QStringLiteral("Gred"), false, true, true}},
                     buffer.kind() == PupilSubjectBuffer::Kind::Marks ? Mark : Grade, parent),
      m_buffer(buffer), m_messenger(messenger)
{
}

const DataSet& PupilSubjectsModel::rows() const
{
    return m_buffer.rows();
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
    rowChanged(row);
    if (!message.isEmpty())
        m_messenger.error(message);
    if (!stored)
        Q_EMIT refused(index, value.toString());
    return true;
}

void PupilSubjectsModel::pasteColumn(int fromRow, const QStringList& values)
{
    const MarkPaste::Outcome out = m_buffer.paste(fromRow, values);
    if (fromRow < rowCount())
        Q_EMIT dataChanged(index(fromRow, 0), index(rowCount() - 1, ColumnCount - 1));
    const QString message = MarkPaste::message(out, [this](int row) {
        return m_buffer.rows().text(row, QStringLiteral("Kod")) + QStringLiteral(" ") +
               m_buffer.rows().text(row, QStringLiteral("NamaMPel"));
    });
    if (!message.isEmpty())
        m_messenger.error(message);
}

} // namespace markora
