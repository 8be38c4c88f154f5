#include "core/SqlStatement.h"

#include "core/Tdata.h"

#include <QSqlError>
#include <QSqlQuery>

#include <memory>

namespace markora {

namespace {

SqlResult run(Tdata& data, const QString& sql, const QVariantList& values, bool wantRows)
{
    SqlResult result;
    if (!data.isOpen()) {
        result.error = QStringLiteral("Sambungan ke database belum dibuka.");
        return result;
    }
    auto query = std::make_unique<QSqlQuery>(data.database());
    QSqlQuery& q = *query;
    q.setForwardOnly(true);
    bool ok = false;
    if (values.isEmpty()) {
        ok = q.exec(sql);
    } else {
        ok = q.prepare(sql);
        if (ok) {
            for (const QVariant& v : values)
                q.addBindValue(v);
            ok = q.exec();
        }
    }
    if (!ok) {
        result.error = q.lastError().text();
        result.code = q.lastError().nativeErrorCode();
        result.connectionLost = data.connectionLost();
        // The server frees a prepared statement only once the failed transaction has ended.
        if (data.dialect().isPostgres() && data.inTransaction())
            data.keepUntilTransactionEnds(std::move(query));
        return result;
    }
    result.ok = true;
    result.rowsAffected = q.numRowsAffected();
    if (wantRows)
        result.rows = DataSet::fromQuery(q);
    return result;
}

} // namespace

SqlResult SqlStatement::exec(Tdata& data, const QString& sql, const QVariantList& values)
{
    return run(data, sql, values, false);
}

QString SqlStatement::explain(const QString& code)
{
    // PostgreSQL: unique_violation, in_failed_sql_transaction. SQLite (extended result
    // codes): a unique index, a primary key.
    if (code == QLatin1String("23505") || code == QLatin1String("2067") ||
        code == QLatin1String("1555"))
        return duplicateMessage();
    if (code == QLatin1String("25P02"))
        return abortedMessage();
    return {};
}

QString SqlStatement::describe(const SqlResult& failed)
{
    const QString known = explain(failed.code);
    return known.isEmpty() ? failed.error : known;
}

QString SqlStatement::placeholders(int count)
{
    QString marks;
    marks.reserve(count * 3);
    for (int i = 0; i < count; ++i)
        marks += i ? QStringLiteral(", ?") : QStringLiteral("?");
    return marks;
}

std::optional<qint64> SqlStatement::number(Tdata& data, const QString& sql,
                                           const QVariantList& values, QString* error)
{
    const SqlResult r = select(data, sql, values);
    if (!r || r.rows.isEmpty()) {
        if (error)
            *error = r.error;
        return std::nullopt;
    }
    return r.rows.value(0, 0).toLongLong();
}

SqlResult SqlStatement::select(Tdata& data, const QString& sql, const QVariantList& values)
{
    return run(data, sql, values, true);
}

} // namespace markora
