#include "marks/SubjectMarkBuffer.h"

namespace markora {

const QStringList& SubjectMarkBuffer::fieldNames()
{
    static const QStringList names{QStringLiteral("ID"),     QStringLiteral("NamaMurid"),
                                   QStringLiteral("Kelas"),  QStringLiteral("Jantina"),
                                   QStringLiteral("Markah"), QStringLiteral("Gred")};
    return names;
}

SubjectMarkBuffer::SubjectMarkBuffer(const GradingScheme& scheme, const QString& code)
    : m_code(code), m_rule(scheme, MarkEntryRule::Invalid::Empty), m_rows(fieldNames())
{
}

QStringList SubjectMarkBuffer::fill(const DataSet& rows)
{
    m_rows.clearRows();
    QList<int> from;
    for (const QString& name : fieldNames())
        from << rows.fieldIndex(name);
    QStringList messages;
    for (int r = 0; r < rows.rowCount(); ++r) {
        QVariantList values;
        for (const int f : from)
            values << (f >= 0 ? rows.value(r, f) : QVariant());
        const int row = m_rows.appendRow(values);
        const QString message = storeMark(row, m_rows.value(row, QStringLiteral("Markah")));
        if (!message.isEmpty())
            messages << message;
    }
    markSaved();
    return messages;
}

QString SubjectMarkBuffer::storeMark(int row, const QVariant& typed)
{
    const MarkEntryRule::Outcome out =
        m_rule.store(m_code, typed, m_rows.value(row, QStringLiteral("Gred")));
    m_rows.setValue(row, QStringLiteral("Markah"), out.mark);
    m_rows.setValue(row, QStringLiteral("Gred"), out.grade);
    return out.message;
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

namespace {
// Marks compared as the rule leaves them: null for none, else the plain text.
bool sameMark(const QVariant& a, const QVariant& b)
{
    return a.isNull() == b.isNull() && a.toString() == b.toString();
}
} // namespace

bool SubjectMarkBuffer::isModified() const
{
    for (int r = 0; r < rowCount(); ++r)
        if (!sameMark(m_rows.value(r, QStringLiteral("Markah")), m_saved.value(r)))
            return true;
    return false;
}

void SubjectMarkBuffer::markSaved()
{
    m_saved.clear();
    for (int r = 0; r < rowCount(); ++r)
        m_saved << m_rows.value(r, QStringLiteral("Markah"));
}

} // namespace markora
