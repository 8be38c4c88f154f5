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

} // namespace markora
