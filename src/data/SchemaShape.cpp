/*
 * Decides whether an open database has the tables and columns that its schema version calls for.
 * The version comes from the version table, or is 1 without one; check then builds the expected
 * layout with tablesOf and lists what is absent. An older layout is not written out anywhere: it
 * is the current fixed tables filtered through the additions list, so a table or column added to
 * the schema needs its entry there too.
 */
#include "data/SchemaShape.h"

#include <QSqlQuery>
#include <QVariant>

#include <algorithm>

namespace markora {

namespace {

// A table or a column that came with a later version than the first: table, column (empty
// for the whole table) and the version it came with. What is not listed is there from
// version 1.
struct Addition
{
    QString table;
    QString column;
    int version;
};
const QList<Addition>& additions()
{
    static const QList<Addition> list{
        {QStringLiteral("versiskema$"), {}, 2},
        {QStringLiteral("statuskeputusan$"), {}, 2},
        {QStringLiteral("sejarahmarkah$"), {}, 2}, // the trail of mark changes
    };
    return list;
}

// Takes the highest version among the entries that apply, starting from 1. An entry without a
// column covers the whole table, so sejarahmarkah$ and each of its columns give 2. When asked with
// an empty column, an entry for a single column does not match, so it cannot raise the version of
// its table.
int versionOf(const QString& table, const QString& column)
{
    int version = 1;
    for (const Addition& a : additions()) {
        if (table.compare(a.table, Qt::CaseInsensitive) != 0)
            continue;
        if (a.column.isEmpty() || column.compare(a.column, Qt::CaseInsensitive) == 0)
            version = std::max(version, a.version);
    }
    return version;
}

// Ignores case, as SQLite does for table and column names.
bool containsName(const QStringList& names, const QString& name)
{
    return names.contains(name, Qt::CaseInsensitive);
}

} // namespace

int SchemaShape::newestVersion()
{
    return Schema::currentVersion();
}

QList<Schema::Table> SchemaShape::tablesOf(int version)
{
    if (version < 1 || version > newestVersion())
        return {};
    QList<Schema::Table> tables;
    for (const Schema::Table& table : Schema::fixedTables()) {
        if (versionOf(table.name, {}) > version)
            continue;
        // Only the columns are filtered; tableConstraints and indexes stay as in the current
        // layout.
        Schema::Table kept = table;
        kept.columns.clear();
        for (const Schema::Column& column : table.columns)
            if (versionOf(table.name, column.name) <= version)
                kept.columns << column;
        tables << kept;
    }
    return tables;
}

SchemaShape::Finding SchemaShape::check(QSqlDatabase& db, const QString& file)
{
    Finding found;
    const QString notMarkora = QStringLiteral("Fail %1 bukan database Markora yang sah.").arg(file);
    const QStringList tables = db.tables(QSql::Tables);

    found.version = 1;
    if (containsName(tables, versionTable())) {
        QSqlQuery q(db);
        // Fixed names only; nothing of the file goes into the statement.
        if (!q.exec(QStringLiteral("select %1 from %2").arg(versionColumn(), versionTable()))) {
            found.problem = notMarkora;
            return found;
        }
        QList<QVariant> values;
        while (q.next())
            values << q.value(0);
        bool isNumber = false;
        // Exactly one row with a whole number from 1 up is accepted. No row, or two rows, leave
        // isNumber false.
        const int version = values.size() == 1 ? values.first().toInt(&isNumber) : 0;
        if (!isNumber || version < 1) {
            found.problem = notMarkora;
            return found;
        }
        found.version = version;
    }
    // Must come before tablesOf, which gives an empty list for a newer version; the file would
    // then be reported as holding none of the tables.
    if (found.version > newestVersion()) {
        found.problem = QStringLiteral("Fail %1 dibuat oleh versi Markora yang lebih baharu "
                                       "(versi skema %2; program ini hingga versi %3).")
                            .arg(file)
                            .arg(found.version)
                            .arg(newestVersion());
        return found;
    }

    const QList<Schema::Table> wanted = tablesOf(found.version);
    int present = 0;
    for (const Schema::Table& table : wanted) {
        if (!containsName(tables, table.name)) {
            found.missing << table.name;
            continue;
        }
        ++present;
        QSqlQuery q(db);
        QStringList columns;
        // The name is bound as a value here. If the statement fails, columns stays empty and every
        // column of the table is listed as missing.
        if (q.prepare(QStringLiteral("select name from pragma_table_info(?)"))) {
            q.addBindValue(table.name);
            if (q.exec())
                while (q.next())
                    columns << q.value(0).toString();
        }
        for (const Schema::Column& column : table.columns)
            if (!containsName(columns, column.name))
                found.missing << table.name + QLatin1Char('.') + column.name;
    }
    // A table counts as present by its name, whatever columns it lacks. A version 2 file with
    // versiskema$ alone is therefore incomplete, not without any fixed table.
    if (present == 0) {
        found.noneOfThem = true;
        found.problem = notMarkora;
    } else if (!found.missing.isEmpty()) {
        found.problem = QStringLiteral("Fail %1 bukan database Markora yang lengkap (versi skema "
                                       "%2). Yang tiada: %3.")
                            .arg(file)
                            .arg(found.version)
                            .arg(found.missing.join(QStringLiteral(", ")));
    }
    return found;
}

} // namespace markora
