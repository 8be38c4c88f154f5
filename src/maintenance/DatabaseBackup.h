#pragma once

#include "core/Config.h"
#include "core/OutputPath.h"

#include <QString>

namespace markora {

class Tdata;

// Backup and restore of the embedded database. A backup is a consistent copy made while
// clients may be working (SQLite VACUUM INTO), checked before it takes the given name. A
// restore needs the database to itself (no client holds its claim), checks that the file is
// a whole Markora database (SQLite, its own check, and every table and column of the schema
// version it records: SchemaShape), keeps the current file as <file>.bak and puts the backup
// in place; a file refused changes nothing.
// The server's database is backed up with the server's own tools (pg_dump, pg_restore).
class DatabaseBackup
{
public:
    // Empty on success, otherwise the message in Malay.
    static QString backup(Tdata& data, const QString& target);
    static QString restore(const Config& config, const QString& source);

    // Empty when `path` is an SQLite file whose own check passes and that holds the fixed
    // tables; otherwise the message.
    static QString checkDatabaseFile(const QString& path, bool needFixedTables);

    static QString keptCopyFor(const QString& databaseFile)
    {
        return OutputPath::keptCopyFor(databaseFile);
    }

    // A backup is written under a hidden temporary name ending so beside its target.
    static QString temporarySuffix() { return QStringLiteral(".sandaran-sementara"); }
    // Beside the database: the temporaries of the backups under way, one a line.
    static QString pendingNoteFor(const QString& databaseFile)
    {
        return databaseFile + QStringLiteral(".sandaran");
    }
    // Removes the temporaries that backups of `databaseFile` (and restores of it) left when
    // they were stopped midway (the program calls it at start); one still being written is
    // left alone.
    static void removeStaleBackups(const QString& databaseFile);
    // The same for the temporaries in one folder (a backup calls it for its target's folder).
    static void removeStaleTemporaries(const QString& folder);
    static QString serverMessage()
    {
        return QStringLiteral("Database pelayan tidak disandarkan oleh Markora. Gunakan pg_dump "
                              "di pelayan, contohnya:\rpg_dump -Fc -f datarendah.dump datarendah\r"
                              "dan pg_restore untuk memulihkannya.");
    }
    static QString busyMessage()
    {
        return QStringLiteral("Database sedang digunakan. Sila logout semua pengguna dahulu.");
    }
};

} // namespace markora
