#pragma once

#include <QString>
#include <QStringList>

namespace markora {

class Tdata;

// The layout of the fixed tables, written once and mapped to the engine in use.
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
    // The fixed tables that already exist in the open database.
    static QStringList existingFixedTables(const Tdata& data);
};

} // namespace markora
