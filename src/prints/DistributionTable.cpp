#include "prints/DistributionTable.h"

#include "core/SqlNames.h"
#include "data/PupilStore.h"

#include <algorithm>
#include <numeric>
#include <QHash>

namespace markora {

namespace {

// t.BilA + t.BilB + ...: every name from the fixed list of result columns.
QString valueExpression(const QString& table, DistributionTable::Kind kind)
{
    QStringList terms;
    for (const QString& column : DistributionTable::valueColumns(kind))
        terms << table + QLatin1Char('.') + column;
    return QLatin1Char('(') + terms.join(QStringLiteral(" + ")) + QLatin1Char(')');
}

} // namespace

QString DistributionTable::valueName(Kind kind)
{
    switch (kind) {
    case Kind::GradeA:
        return QStringLiteral("BilA");
    case Kind::Minimum:
        return QStringLiteral("BilLulus");
    case Kind::Failed:
        return QStringLiteral("BilGagal");
    }
    return {};
}

QString DistributionTable::tableName(Kind kind)
{
    switch (kind) {
    case Kind::GradeA:
        return QStringLiteral("taburA");
    case Kind::Minimum:
        return QStringLiteral("taburlulus");
    case Kind::Failed:
        return QStringLiteral("taburgagal");
    }
    return {};
}

QString DistributionTable::title(Kind kind)
{
    switch (kind) {
    case Kind::GradeA:
        return QStringLiteral("TABURAN BIL MURID MENGIKUT BIL A YG DIPEROLEHI");
    case Kind::Minimum:
        return QStringLiteral("TABURAN BIL MURID MENGIKUT BIL GRED A-C YG DIPEROLEHI");
    case Kind::Failed:
        return QStringLiteral("TABURAN BIL MURID MENGIKUT BIL GRED D, E ATAU T");
    }
    return {};
}

QStringList DistributionTable::valueColumns(Kind kind)
{
    switch (kind) {
    case Kind::GradeA:
        return {QStringLiteral("BilA")};
    case Kind::Minimum:
        return {QStringLiteral("BilA"), QStringLiteral("BilB"), QStringLiteral("BilC")};
    case Kind::Failed:
        return {QStringLiteral("BilD"), QStringLiteral("BilE"), QStringLiteral("BilT")};
    }
    return {};
}

std::optional<QString> DistributionTable::groupCountsSql(const SqlDialect& dialect,
                                                         const QString& testName, Kind kind,
                                                         int classCount)
{
    const std::optional<QString> table = SqlNames::testTable(dialect, testName);
    if (!table)
        return std::nullopt;
    const QString pupils = PupilStore::table();
    const QString kelas = pupils + QLatin1Char('.') + PupilStore::kelas();
    const QString value = valueExpression(*table, kind);
    const QString count = QStringLiteral("count(") + pupils + QLatin1Char('.') +
                          PupilStore::namaMurid() + QLatin1Char(')');
    return QStringLiteral("select ") + kelas + QStringLiteral(" as ") + classField() +
           QStringLiteral(", ") + value + QStringLiteral(" as ") + valueName(kind) +
           QStringLiteral(", ") + count + QStringLiteral(" as ") + countField() +
           PupilStore::inTestOfClasses(*table, classCount) + QStringLiteral(" group by ") + kelas +
           QStringLiteral(", ") + value + QStringLiteral(" having ") + count +
           QStringLiteral(" > 0");
}

std::optional<QString> DistributionTable::valuesSql(const SqlDialect& dialect,
                                                    const QString& testName, Kind kind)
{
    const std::optional<QString> table = SqlNames::testTable(dialect, testName);
    if (!table)
        return std::nullopt;
    return QStringLiteral("select distinct ") + valueExpression(*table, kind) +
           QStringLiteral(" as v from ") + *table + QStringLiteral(" order by v desc");
}

QStringList DistributionTable::valueFields(const DataSet& values)
{
    QStringList fields;
    for (int r = 0; r < values.rowCount(); ++r) {
        const QVariant v = values.value(r, 0);
        if (v.isNull())
            continue;
        const QString name = QString::number(v.toLongLong());
        if (!fields.contains(name))
            fields << name;
    }
    return fields;
}

DataSet DistributionTable::build(const DataSet& groupCounts, Kind kind,
                                 const QStringList& valueFields)
{
    DataSet table(QStringList{classField()} + valueFields);
    // kelasidx: one row per class, found without regard to case.
    QHash<QString, int> rowOf;
    const QString valueField = valueName(kind);
    for (int r = 0; r < groupCounts.rowCount(); ++r) {
        const QVariant value = groupCounts.value(r, valueField);
        if (value.isNull())
            continue;
        const QString field = QString::number(value.toLongLong());
        if (!valueFields.contains(field))
            continue;
        const QString kelas = groupCounts.text(r, classField());
        const QString key = kelas.toUpper();
        auto found = rowOf.constFind(key);
        int row = 0;
        if (found == rowOf.constEnd()) {
            row = table.appendRow();
            table.setValue(row, 0, kelas);
            rowOf.insert(key, row);
        } else {
            row = *found;
        }
        table.setValue(row, field, groupCounts.value(r, countField()).toLongLong());
    }
    // The index is also the table's order.
    QList<int> order(table.rowCount());
    std::iota(order.begin(), order.end(), 0);
    std::stable_sort(order.begin(), order.end(), [&table](int a, int b) {
        return table.text(a, QStringLiteral("kelas"))
                   .compare(table.text(b, QStringLiteral("kelas")), Qt::CaseInsensitive) < 0;
    });
    DataSet sorted(table.fieldNames());
    for (int r : order)
        sorted.appendRow(table.row(r));
    return sorted;
}

} // namespace markora
