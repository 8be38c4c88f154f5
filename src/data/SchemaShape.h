#pragma once

#include "data/Schema.h"

#include <QSqlDatabase>
#include <QString>
#include <QStringList>

namespace markora {

// What a database of each schema version must hold, for a file that is checked before the
// program takes it (a backup before it is restored). A database records its version in the
// one-row table versiskema$ (column Versi); a database without that table is of version 1,
// the seven fixed tables as first laid out; version 2 adds the trail of mark changes
// (sejarahmarkah$). A file of an older version is taken when it holds
// what its version holds (logging in brings it up to date); one of a newer version than the
// program knows is not.
class SchemaShape
{
public:
    // The newest version this program knows.
    static int newestVersion();
    static QString versionTable() { return Schema::versionTable(); }
    static QString versionColumn() { return Schema::versionColumn(); }

    // The fixed tables, each with the columns it has, in a database of `version` (1 up to
    // newestVersion()); empty for any other version.
    static QList<Schema::Table> tablesOf(int version);

    struct Finding
    {
        int version = 0;         // as the file says, or 1 without versiskema$
        QString problem;         // empty when the file has the shape of its version
        QStringList missing;     // "kelas$", "pengguna$.namalogin": what it lacks
        bool noneOfThem = false; // not one of the fixed tables is there
    };
    // Reads the tables and columns of an open SQLite connection (statements only read).
    // `file` names the file in the messages.
    static Finding check(QSqlDatabase& db, const QString& file);
};

} // namespace markora
