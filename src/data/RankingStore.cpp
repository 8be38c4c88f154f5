#include "data/RankingStore.h"

#include "core/SqlStatement.h"

namespace markora {

QStringList RankingStore::columns()
{
    QStringList names;
    for (int i = 1; i <= RankingSetting::criterionCount; ++i)
        names << medan(i);
    return names << wajibLulusPmr();
}

std::optional<RankingSetting> RankingStore::read(Tdata& data, QString* error)
{
    const SqlResult r = SqlStatement::select(data, QStringLiteral("select ") +
                                                       columns().join(QStringLiteral(", ")) +
                                                       QStringLiteral(" from ") + table());
    if (!r) {
        if (error)
            *error = r.error;
        return std::nullopt;
    }
    RankingSetting setting;
    if (r.rows.isEmpty())
        return setting;
    // As stored: a name with a blank around it is not one of the criteria.
    for (int i = 0; i < RankingSetting::criterionCount; ++i)
        setting.criteria[i] = r.rows.value(0, medan(i + 1)).toString();
    const QVariant subject = r.rows.value(0, wajibLulusPmr());
    if (!subject.isNull())
        setting.compulsorySubject = subject.toString();
    return setting;
}

bool RankingStore::insert(Tdata& data, const RankingSetting& setting, QString* error)
{
    QVariantList values;
    for (const QString& criterion : setting.criteria)
        values << criterion;
    values << (setting.compulsorySubject ? QVariant(*setting.compulsorySubject) : QVariant());
    const SqlResult r = SqlStatement::exec(
        data,
        QStringLiteral("insert into ") + table() + QStringLiteral(" (") +
            columns().join(QStringLiteral(", ")) + QStringLiteral(") values (?, ?, ?, ?, ?, ?)"),
        values);
    if (!r && error)
        *error = r.error;
    return r.ok;
}

bool RankingStore::writeCriteria(
    Tdata& data, const std::array<QString, RankingSetting::criterionCount>& criteria,
    QString* error)
{
    QStringList sets;
    QVariantList values;
    for (int i = 0; i < RankingSetting::criterionCount; ++i) {
        sets << medan(i + 1) + QStringLiteral(" = ?");
        values << criteria[i];
    }
    // The table has one row; the statement has no condition, so no row keeps an old setting.
    const SqlResult r =
        SqlStatement::exec(data,
                           QStringLiteral("update ") + table() + QStringLiteral(" set ") +
                               sets.join(QStringLiteral(", ")),
                           values);
    if (!r && error)
        *error = r.error;
    return r.ok;
}

bool RankingStore::writeCompulsorySubject(Tdata& data, const std::optional<QString>& code,
                                          QString* error)
{
    const SqlResult r =
        SqlStatement::exec(data,
                           QStringLiteral("update ") + table() + QStringLiteral(" set ") +
                               wajibLulusPmr() + QStringLiteral(" = ?"),
                           {code ? QVariant(*code) : QVariant(QMetaType::fromType<QString>())});
    if (!r && error)
        *error = r.error;
    return r.ok;
}

} // namespace markora
