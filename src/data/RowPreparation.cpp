#include "data/RowPreparation.h"

#include "core/SqlNames.h"
#include "core/SqlStatement.h"
#include "core/Tdata.h"
#include "data/PupilStore.h"

namespace markora {

RowPreparation::RowPreparation(Tdata& data, const QString& testName)
    : m_data(data), m_table(SqlNames::testTable(data.dialect(), testName))
{
}

std::optional<RowPreparation::PrepareStatements> RowPreparation::prepareStatements() const
{
    if (!m_table)
        return std::nullopt;
    const QString& t = *m_table;
    // Both statements find their rows through the index on IDMurid and the register's key.
    // The orphans are looked for among the test's (IDMurid, ID) pairs, which SQLite reads
    // from the index alone instead of every wide row, then deleted by ID.
    return PrepareStatements{
        QStringLiteral("delete from ") + t + QStringLiteral(" where ID in (select o.ID from ") + t +
            QStringLiteral(" o where ") + PupilStore::isGone(QStringLiteral("o.IDMurid")) +
            QLatin1Char(')'),
        QStringLiteral("insert into ") + t + QStringLiteral(" (IDMurid, GP) ") +
            PupilStore::ofClassWithoutRowIn(t, QStringLiteral("Null"))};
}

bool RowPreparation::prepareClass(const QString& classCode, QString* error, int* changed) const
{
    const std::optional<PrepareStatements> sql = prepareStatements();
    if (!sql)
        return false;
    const SqlResult orphans = SqlStatement::exec(m_data, sql->orphans);
    if (!orphans) {
        if (error)
            *error = orphans.error;
        return false;
    }
    const SqlResult missing = SqlStatement::exec(m_data, sql->missing, {classCode});
    if (!missing) {
        if (error)
            *error = missing.error;
        return false;
    }
    if (changed)
        *changed = orphans.rowsAffected + missing.rowsAffected;
    return true;
}

std::optional<int> RowPreparation::deleteClass(const QString& classCode) const
{
    if (!m_table)
        return std::nullopt;
    const SqlResult r = SqlStatement::exec(m_data,
                                           QStringLiteral("delete from ") + *m_table +
                                               QStringLiteral(" where IDMurid in (") +
                                               PupilStore::idsOfClass() + QLatin1Char(')'),
                                           {classCode});
    if (!r)
        return std::nullopt;
    return r.rowsAffected;
}

} // namespace markora
