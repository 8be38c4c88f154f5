#include "testfiles/TestTableDdl.h"

#include "core/ResultColumns.h"
#include "core/SqlNames.h"

namespace markora {

QStringList TestTableDdl::resultColumnDefinitions()
{
    static const QStringList defs = [] {
        QStringList out;
        for (const ResultColumnSpec& c : resultColumnTable())
            out << c.name + QLatin1Char(' ') + c.definition;
        return out;
    }();
    return defs;
}

QStringList TestTableDdl::subjectColumnDefinitions(const QStringList& codes)
{
    QStringList defs;
    for (const QString& code : codes) {
        if (!SqlNames::isSubjectCode(code))
            continue;
        defs << SqlNames::markColumn(code) + QStringLiteral(" char(3)")
             << SqlNames::gradeColumn(code) + QStringLiteral(" char(1)");
    }
    return defs;
}

std::optional<QString> TestTableDdl::createTable(const QString& testName,
                                                 const QStringList& definitions) const
{
    const auto table = SqlNames::testTable(m_dialect, testName);
    if (!table)
        return std::nullopt;
    // PostgreSQL would name the key <table>_pkey, a name another test could take.
    const QString key = m_dialect.isPostgres()
                            ? QStringLiteral("serial constraint ") +
                                  m_dialect.objectName(primaryKeyName(testName)) +
                                  QStringLiteral(" primary key")
                            : m_dialect.autoIncKey();
    QStringList columns{QStringLiteral("ID ") + key, QStringLiteral("IDMurid integer")};
    for (const QString& d : definitions) {
        const auto def = ColumnDefinition::parse(d);
        if (!def)
            return std::nullopt;
        columns << def->toSql(m_dialect);
    }
    return QStringLiteral("CREATE TABLE ") + *table + QStringLiteral(" (") +
           columns.join(QLatin1Char(',')) + QLatin1Char(')');
}

QString TestTableDdl::indexName(const QString& testName)
{
    // Index names are shared with the tables on both engines: each test table gets its own.
    return QStringLiteral("IDMuridIdx$") + testName.toLower();
}

QString TestTableDdl::primaryKeyName(const QString& testName)
{
    return testName.toLower() + QStringLiteral("$pkey");
}

std::optional<QString> TestTableDdl::createIndex(const QString& testName) const
{
    const auto table = SqlNames::testTable(m_dialect, testName);
    if (!table)
        return std::nullopt;
    return QStringLiteral(" create index ") + m_dialect.objectName(indexName(testName)) +
           QStringLiteral(" on ") + *table + QStringLiteral(" (IDMurid)");
}

std::optional<QString> TestTableDdl::engineObjectNamed(const QString& testName) const
{
    if (!SqlNames::isTestName(testName))
        return std::nullopt;
    if (m_dialect.isPostgres())
        // i: index, I: partitioned index, S: sequence (a serial column's, <table>_id_seq).
        return QStringLiteral(
            "select c.relname from pg_catalog.pg_class c join pg_catalog.pg_namespace n on "
            "n.oid = c.relnamespace where n.nspname = 'public' and c.relkind in ('i', 'I', 'S') "
            "and c.relname = ?");
    return QStringLiteral(
        "select name from sqlite_master where type = 'index' and lower(name) = ?");
}

std::optional<QString> TestTableDdl::lockTestFiles() const
{
    if (!m_dialect.isPostgres())
        return std::nullopt;
    // One fixed key for every test-file routine ("MRKTFILE").
    constexpr qint64 key = 0x4D524B5446494C45;
    return QStringLiteral("select pg_catalog.pg_advisory_xact_lock(") + QString::number(key) +
           QLatin1Char(')');
}

std::optional<QString> TestTableDdl::dropTable(const QString& testName) const
{
    const auto table = SqlNames::testTable(m_dialect, testName);
    if (!table)
        return std::nullopt;
    return QStringLiteral("drop table ") + *table;
}

std::optional<QString> TestTableDdl::addColumn(const QString& testName,
                                               const QString& definition) const
{
    const auto table = SqlNames::testTable(m_dialect, testName);
    const auto def = ColumnDefinition::parse(definition);
    if (!table || !def || !SqlNames::isSubjectColumn(def->name))
        return std::nullopt;
    return QStringLiteral("alter table ") + *table + QStringLiteral(" add column ") +
           def->toSql(m_dialect);
}

std::optional<QString> TestTableDdl::dropColumn(const QString& testName,
                                                const QString& column) const
{
    const auto table = SqlNames::testTable(m_dialect, testName);
    if (!table || !SqlNames::isSubjectColumn(column))
        return std::nullopt;
    return QStringLiteral("alter table ") + *table + QStringLiteral(" drop column ") + column;
}

} // namespace markora
