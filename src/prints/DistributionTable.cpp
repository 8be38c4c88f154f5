#include "prints/DistributionTable.h"

#include <algorithm>
#include <numeric>
#include <QHash>

namespace markora {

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

QStringList DistributionTable::valueFields(const QList<std::optional<qint64>>& values)
{
    QStringList fields;
    for (const std::optional<qint64>& v : values) {
        if (!v)
            continue;
        const QString name = QString::number(*v);
        if (!fields.contains(name))
            fields << name;
    }
    return fields;
}

DataSet DistributionTable::build(const QList<DistributionCount>& groupCounts,
                                 const QStringList& valueFields)
{
    DataSet table(QStringList{classField()} + valueFields);
    // kelasidx: one row per class, found without regard to case.
    QHash<QString, int> rowOf;
    for (const DistributionCount& count : groupCounts) {
        if (!count.value)
            continue;
        const QString field = QString::number(*count.value);
        if (!valueFields.contains(field))
            continue;
        const QString& kelas = count.kelas;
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
        table.setValue(row, field, count.bil);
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
