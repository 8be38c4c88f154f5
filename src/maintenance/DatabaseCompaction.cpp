#include "maintenance/DatabaseCompaction.h"

#include "core/DatabaseClaim.h"
#include "core/SqlStatement.h"
#include "core/Tdata.h"

#include <QSqlError>
#include <QSqlQuery>

namespace markora {

namespace {

QString quoted(const QString& name)
{
    QString inner = name;
    inner.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + inner + QLatin1Char('"');
}

bool execPlain(Tdata& data, const QString& sql, QString* detail)
{
    QSqlQuery q(data.database());
    if (q.exec(sql))
        return true;
    *detail = q.lastError().text();
    return false;
}

DatabaseCompaction::Result compactServer(Tdata& data)
{
    DatabaseCompaction::Result result;
    const SqlResult names = SqlStatement::select(
        data, QStringLiteral("select tablename from pg_catalog.pg_tables where schemaname = "
                             "'public' order by tablename"));
    if (!names) {
        result.detail = names.error;
        return result;
    }
    QStringList tables;
    for (int i = 0; i < names.rows.rowCount(); ++i) {
        const QString table = QStringLiteral("public.") + quoted(names.rows.value(i, 0).toString());
        if (!execPlain(data, QStringLiteral("vacuum full ") + table, &result.detail))
            return result;
        tables << table;
    }
    // The school's tables only: the server's own catalogs are not this role's to analyze.
    if (!tables.isEmpty() &&
        !execPlain(data, QStringLiteral("analyze ") + tables.join(QStringLiteral(", ")),
                   &result.detail))
        return result;
    result.outcome = DatabaseCompaction::Result::Outcome::Done;
    result.tables = names.rows.rowCount();
    return result;
}

DatabaseCompaction::Result compactEmbedded(Tdata& data)
{
    DatabaseCompaction::Result result;
    const std::optional<qint64> count = SqlStatement::number(
        data,
        QStringLiteral("select count(*) from sqlite_master where type = 'table' and name not "
                       "like 'sqlite\\_%' escape '\\'"),
        {}, &result.detail);
    if (!count)
        return result;
    if (!execPlain(data, QStringLiteral("vacuum"), &result.detail))
        return result;
    result.outcome = DatabaseCompaction::Result::Outcome::Done;
    result.tables = int(*count);
    return result;
}

} // namespace

DatabaseCompaction::Result DatabaseCompaction::run(Tdata& data)
{
    Result result;
    if (!data.isOpen() || data.inTransaction()) {
        result.detail = QStringLiteral("database tidak terbuka atau transaksi sedang berjalan");
        return result;
    }
    DatabaseClaim& claim = data.claim();
    const DatabaseClaim::State held = claim.state();
    if (!claim.tryExclusive(data.claimTarget())) {
        result.outcome = Result::Outcome::Refused;
        return result;
    }
    result = data.engine() == Engine::Server ? compactServer(data) : compactEmbedded(data);
    // A broken server connection is opened again; the claim follows the new session.
    data.ensureConnected();
    if (held == DatabaseClaim::State::Shared)
        claim.backToShared(data.claimTarget());
    else
        claim.release(data.claimTarget());
    return result;
}

} // namespace markora
