#include "marks/SubjectMarkBuffer.h"

namespace markora {

namespace {
const QString kId = QStringLiteral("ID");
const QString kMark = QStringLiteral("Markah");
const QString kGrade = QStringLiteral("Gred");
} // namespace

const QStringList& SubjectMarkBuffer::fieldNames()
{
    static const QStringList names{kId,
                                   QStringLiteral("NamaMurid"),
                                   QStringLiteral("Kelas"),
                                   QStringLiteral("Jantina"),
                                   kMark,
                                   kGrade};
    return names;
}

SubjectMarkBuffer::SubjectMarkBuffer(const GradingScheme& scheme, const QString& code)
    : m_code(code), m_rule(scheme, MarkEntryRule::Invalid::Empty), m_rows(fieldNames())
{
}

QStringList SubjectMarkBuffer::fill(const DataSet& rows)
{
    m_rows.clearRows();
    m_marks.clear();
    QList<int> from;
    for (const QString& name : fieldNames())
        from << rows.fieldIndex(name);
    QStringList messages;
    for (int r = 0; r < rows.rowCount(); ++r) {
        QVariantList values;
        for (const int f : from)
            values << (f >= 0 ? rows.value(r, f) : QVariant());
        const int row = m_rows.appendRow(values);
        m_marks << Mark();
        const QString message = storeMark(row, m_rows.value(row, kMark));
        if (!message.isEmpty())
            messages << message;
    }
    markSaved();
    return messages;
}

QString SubjectMarkBuffer::storeMark(int row, const QVariant& typed)
{
    const MarkEntryRule::Outcome out = m_rule.store(m_code, typed, m_rows.value(row, kGrade));
    m_marks[row] = out.mark;
    m_rows.setValue(row, kMark, out.mark.toVariant());
    m_rows.setValue(row, kGrade, out.grade);
    return out.message;
}

qint64 SubjectMarkBuffer::pupilId(int row) const
{
    return m_rows.value(row, kId).toLongLong();
}

QVariant SubjectMarkBuffer::grade(int row) const
{
    return m_rows.value(row, kGrade);
}

MarkPaste::Outcome SubjectMarkBuffer::paste(int fromRow, const QStringList& values)
{
    MarkPaste::Outcome out;
    for (int i = 0; i < values.size(); ++i) {
        const int row = fromRow + i;
        if (row >= rowCount()) {
            out.pastLastRow = int(values.size()) - i;
            break;
        }
        if (!storeMark(row, values.at(i)).isEmpty())
            out.refused << MarkPaste::Refused{row, values.at(i)};
    }
    return out;
}

bool SubjectMarkBuffer::isModified() const
{
    return m_marks != m_saved;
}

void SubjectMarkBuffer::markSaved()
{
    m_saved = m_marks;
}

} // namespace markora
