#include "core/ResultListOrder.h"

#include <QStringList>

namespace markora {

QList<ResultColumn> ResultListOrder::allColumns()
{
    return {ResultColumn::Jumlah, ResultColumn::Peratus, ResultColumn::GredPurata,
            ResultColumn::KedKelas, ResultColumn::KedTingkatan};
}

QList<ResultSortKey> ResultListOrder::allKeys()
{
    return {
        ResultSortKey::GradeAnalysis, ResultSortKey::Gender,        ResultSortKey::Class,
        ResultSortKey::Name,          ResultSortKey::IndexNumber,   ResultSortKey::GradeAverage,
        ResultSortKey::Percentage,    ResultSortKey::ClassPosition, ResultSortKey::DarjahPosition};
}

QString ResultListOrder::ordering(ResultSortKey key)
{
    switch (key) {
    case ResultSortKey::GradeAnalysis:
        return QStringLiteral("BilA desc,BilB desc,BilC desc,BilD desc,BilE desc");
    case ResultSortKey::Gender:
        return QStringLiteral("Jantina");
    case ResultSortKey::Class:
        return QStringLiteral("Kelas");
    case ResultSortKey::Name:
        return QStringLiteral("NamaMurid");
    case ResultSortKey::IndexNumber:
        return QStringLiteral("AngkaGiliran");
    case ResultSortKey::GradeAverage:
        return QStringLiteral("GP");
    case ResultSortKey::Percentage:
        return QStringLiteral("Peratus desc");
    case ResultSortKey::ClassPosition:
        return QStringLiteral("KedKelas");
    case ResultSortKey::DarjahPosition:
        return QStringLiteral("KedTingkatan");
    }
    return QString();
}

QString ResultListOrder::sortClause() const
{
    QStringList parts;
    for (ResultSortKey key : keys)
        parts << ordering(key);
    return parts.isEmpty() ? QString() : QStringLiteral("Order by ") + parts.join(QLatin1Char(','));
}

QString ResultListOrder::orderBy(const QString& name, const QString& id) const
{
    QStringList parts;
    for (ResultSortKey key : keys)
        parts << ordering(key);
    parts << name << id;
    return QStringLiteral("Order by ") + parts.join(QLatin1Char(','));
}

} // namespace markora
