#include "data/TestRegistry.h"

#include "core/SqlStatement.h"

namespace markora {

namespace {

QString selectAll()
{
    return QStringLiteral("select ") + TestRegistry::namaUjian() + QStringLiteral(", ") +
           TestRegistry::keterangan() + QStringLiteral(", ") + TestRegistry::peringkat() +
           QStringLiteral(" from ") + TestRegistry::table();
}

RegisteredTest testOf(const DataSet& rows, int row)
{
    return {rows.text(row, TestRegistry::namaUjian()), rows.text(row, TestRegistry::keterangan()),
            examLevelFromStored(rows.value(row, TestRegistry::peringkat()))};
}

} // namespace

std::optional<QList<RegisteredTest>> TestRegistry::all(Tdata& data)
{
    const SqlResult r =
        SqlStatement::select(data, selectAll() + QStringLiteral(" order by ") + namaUjian());
    if (!r)
        return std::nullopt;
    QList<RegisteredTest> tests;
    for (int row = 0; row < r.rows.rowCount(); ++row)
        tests << testOf(r.rows, row);
    return tests;
}

std::optional<RegisteredTest> TestRegistry::find(Tdata& data, const QString& name)
{
    const SqlResult r = SqlStatement::select(
        data, selectAll() + QStringLiteral(" where upper(") + namaUjian() + QStringLiteral(") = ?"),
        {name.toUpper()});
    if (!r || r.rows.isEmpty())
        return std::nullopt;
    return testOf(r.rows, 0);
}

std::optional<bool> TestRegistry::contains(Tdata& data, const QString& name)
{
    const SqlResult r = SqlStatement::select(
        data,
        QStringLiteral("select ") + namaUjian() + QStringLiteral(" from ") + table() +
            QStringLiteral(" where ") + namaUjian() + QStringLiteral(" = ?"),
        {name});
    if (!r)
        return std::nullopt;
    return !r.rows.isEmpty();
}

bool TestRegistry::add(Tdata& data, const RegisteredTest& test)
{
    return bool(SqlStatement::exec(
        data,
        QStringLiteral("insert into ") + table() + QStringLiteral(" (") + namaUjian() +
            QStringLiteral(", ") + keterangan() + QStringLiteral(", ") + peringkat() +
            QStringLiteral(") values (?, ?, ?)"),
        {test.name, test.description,
         test.examLevel ? QVariant(examLevelNumber(*test.examLevel)) : QVariant()}));
}

bool TestRegistry::remove(Tdata& data, const QString& name)
{
    return bool(SqlStatement::exec(data,
                                   QStringLiteral("delete from ") + table() +
                                       QStringLiteral(" where ") + namaUjian() +
                                       QStringLiteral(" = ?"),
                                   {name}));
}

} // namespace markora
