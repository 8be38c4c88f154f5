#include "core/SqlStatement.h"

#include "core/Tdata.h"

#include <QSqlError>
#include <QSqlQuery>

namespace markora {

namespace {

SqlResult run(Tdata& data, const QString& sql, const QVariantList& values, bool wantRows)
{
    SqlResult result;
    if (!data.isOpen()) {
        result.error = QStringLiteral("Sambungan ke database belum dibuka.");
        return result;
    }
    QSqlQuery q(data.database());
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
        result.connectionLost = data.connectionLost();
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

SqlResult SqlStatement::select(Tdata& data, const QString& sql, const QVariantList& values)
{
    return run(data, sql, values, true);
}

} // namespace markora
