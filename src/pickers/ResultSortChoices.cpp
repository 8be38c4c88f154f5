#include "pickers/ResultSortChoices.h"

namespace markora {

QString ResultSortChoices::columnCaption(ResultColumn column)
{
    switch (column) {
    case ResultColumn::Jumlah:
        return QStringLiteral("Jumlah");
    case ResultColumn::Peratus:
        return QStringLiteral("Peratus");
    case ResultColumn::GredPurata:
        return QStringLiteral("Gred Purata");
    case ResultColumn::KedKelas:
        return QStringLiteral("Kedudukan Dlm Kelas");
    case ResultColumn::KedTingkatan:
        return QStringLiteral("Kedudukan Dlm Darjah");
    }
    return QString();
}

QString ResultSortChoices::keyCaption(ResultSortKey key)
{
    switch (key) {
    case ResultSortKey::GradeAnalysis:
        return QStringLiteral("Analisa Gred");
    case ResultSortKey::Gender:
        return QStringLiteral("Jantina");
    case ResultSortKey::Class:
        return QStringLiteral("Kelas");
    case ResultSortKey::Name:
        return QStringLiteral("Nama Murid");
    case ResultSortKey::IndexNumber:
        return QStringLiteral("Angka Giliran");
    case ResultSortKey::GradeAverage:
        return QStringLiteral("Gred Purata");
    case ResultSortKey::Percentage:
        return QStringLiteral("Peratus");
    case ResultSortKey::ClassPosition:
        return QStringLiteral("Ked Kelas");
    case ResultSortKey::DarjahPosition:
        return QStringLiteral("Ked Tingkatan");
    }
    return QString();
}

std::optional<ResultSortKey> ResultSortChoices::keyOf(const QString& caption)
{
    for (ResultSortKey key : ResultListOrder::allKeys())
        if (keyCaption(key) == caption)
            return key;
    return std::nullopt;
}

QList<ResultSortKey> ResultSortChoices::keysOffered(ExamLevel examLevel)
{
    QList<ResultSortKey> keys;
    for (ResultSortKey key : ResultListOrder::allKeys()) {
        const bool realOnly = key == ResultSortKey::IndexNumber;
        const bool schoolOnly = key == ResultSortKey::Percentage ||
                                key == ResultSortKey::ClassPosition ||
                                key == ResultSortKey::DarjahPosition;
        const bool real = examLevel == ExamLevel::RealExamination;
        if ((real && schoolOnly) || (!real && realOnly))
            continue;
        keys << key;
    }
    return keys;
}

QStringList ResultSortChoices::captionsOffered(ExamLevel examLevel)
{
    QStringList captions;
    for (ResultSortKey key : keysOffered(examLevel))
        captions << keyCaption(key);
    return captions;
}

ResultSortChoices::ResultSortChoices(ExamLevel examLevel) : m_examLevel(examLevel)
{
    m_items[0] = captionsOffered(examLevel);
}

bool ResultSortChoices::isEnabled(ResultColumn column) const
{
    return m_examLevel != ExamLevel::RealExamination || column == ResultColumn::GredPurata;
}

bool ResultSortChoices::isTicked(ResultColumn column) const
{
    return m_ticked.contains(column);
}

bool ResultSortChoices::tick(ResultColumn column, bool ticked)
{
    if (!isEnabled(column))
        return false;
    m_ticked.removeAll(column);
    if (ticked)
        m_ticked << column;
    return true;
}

QStringList ResultSortChoices::items(int list) const
{
    return valid(list) ? m_items[list] : QStringList();
}

QString ResultSortChoices::chosen(int list) const
{
    return valid(list) ? m_chosen[list] : QString();
}

bool ResultSortChoices::isShown(int list) const
{
    return valid(list) && m_shown[list];
}

bool ResultSortChoices::choose(int list, const QString& caption)
{
    if (!valid(list) || !m_shown[list] || (!caption.isEmpty() && !m_items[list].contains(caption)))
        return false;
    m_chosen[list] = caption;
    refillFrom(list + 1);
    return true;
}

void ResultSortChoices::refillFrom(int list)
{
    for (int next = list; next < listCount; ++next) {
        QStringList offered = captionsOffered(m_examLevel);
        for (int before = 0; before < next; ++before)
            offered.removeAll(m_chosen[before]);
        m_items[next] = offered;
        m_chosen[next].clear();
        m_shown[next] = !m_chosen[next - 1].isEmpty();
    }
}

ResultListOrder ResultSortChoices::result() const
{
    ResultListOrder order;
    for (ResultColumn column : ResultListOrder::allColumns())
        if (isTicked(column))
            order.columns << column;
    if (m_chosen[0].isEmpty())
        return order;
    for (const QString& caption : m_chosen)
        if (const std::optional<ResultSortKey> key = keyOf(caption))
            order.keys << *key;
    return order;
}

} // namespace markora
