#pragma once

#include <optional>
#include <QString>
#include <QStringList>

namespace markora {

class Tdata;

// The layout of the fixed tables, written once and mapped to the engine in use, and the
// version of that layout a database holds.
class Schema
{
public:
    struct Column
    {
        QString name;
        QString type;       // in the school's SQL words: "AutoInc", "Integer", "text(60)", ...
        QString constraint; // "not null", "unique", "primary key" or empty
    };
    struct Table
    {
        QString name;
        QList<Column> columns;
        QStringList tableConstraints; // e.g. "primary key (Gred, Peringkat)"
        QStringList indexes;          // complete "create [unique] index ..." statements
    };

    static const QList<Table>& fixedTables();
    static QStringList createStatements(const Tdata& data);
    static QStringList createStatements(const Tdata& data, const Table& table);
    // The fixed tables that already exist in the open database.
    static QStringList existingFixedTables(const Tdata& data);

    // The layout's version. A database without the version table is of version 1 (the seven
    // tables of the first version); an installation writes the current one.
    static constexpr int currentVersion() { return 2; }
    static QString versionTable() { return QStringLiteral("versiskema$"); }
    static QString versionColumn() { return QStringLiteral("Versi"); }
    // The open database's version; nullopt when the version table cannot be read.
    static std::optional<int> version(Tdata& data, QString* error = nullptr);
    // Replaces the version row with the current version, within the caller's transaction.
    static bool writeVersion(Tdata& data, QString* error = nullptr);

    struct Upgrade
    {
        bool ok = false;
        int fromVersion = 0; // the version found
        bool upgraded = false;
        QString copy;    // SQLite: the copy of the file kept before upgrading
        QString message; // why not, in Malay
    };
    // Brings a database of an older version up to date in place, in one transaction: every
    // fixed table that is missing is created, every missing column added, the results'
    // states of the existing tests derived, the version written. On SQLite a copy of the
    // file is kept first (copyBeforeUpgrade). A database of a newer version is refused.
    static Upgrade upgrade(Tdata& data);
    static QString copyBeforeUpgrade(const QString& databaseFile, int fromVersion);
    static QString newerVersionMessage(int version);
};

} // namespace markora
