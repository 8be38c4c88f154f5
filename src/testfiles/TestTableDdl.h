#pragma once

#include "core/SqlDialect.h"

#include <optional>
#include <QStringList>

namespace markora {

// The statements that create, lock, drop and alter test tables. Each refuses (nullopt) a
// test name or column that breaks the name rules of SqlNames, so a hostile name never
// reaches the database.
class TestTableDdl
{
public:
    explicit TestTableDdl(const SqlDialect& dialect) : m_dialect(dialect) {}

    // The result columns of every test table (SqlNames::resultColumns()), in order, as their
    // definitions are written: "BilA byte default 0".
    static QStringList resultColumnDefinitions();
    // "m" + K + " char(3)", "g" + K + " char(1)" for every code K, in order.
    static QStringList subjectColumnDefinitions(const QStringList& codes);

    std::optional<QString> createTable(const QString& testName,
                                       const QStringList& definitions) const;
    std::optional<QString> createIndex(const QString& testName) const;
    // Finds (one bound value: the name in lower case) an index or sequence already called
    // `testName`, which a new test table could not share its name with. nullopt for a name
    // that breaks the test name rule.
    std::optional<QString> engineObjectNamed(const QString& testName) const;
    // Serialises the routines that create, drop or alter test tables across workstations:
    // on PostgreSQL an advisory lock held to the end of the transaction. SQLite needs no
    // statement: its write transactions take the database's write lock at their start.
    std::optional<QString> lockTestFiles() const;
    std::optional<QString> dropTable(const QString& testName) const;
    std::optional<QString> addColumn(const QString& testName, const QString& definition) const;
    std::optional<QString> dropColumn(const QString& testName, const QString& column) const;
    // The names of a test table's index and (PostgreSQL) primary key. Each holds a "$", which
    // the test name rule refuses, so no test name can ever meet them.
    static QString indexName(const QString& testName);
    static QString primaryKeyName(const QString& testName);

private:
    const SqlDialect& m_dialect;
};

} // namespace markora
