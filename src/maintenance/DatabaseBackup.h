#pragma once

#include "core/Config.h"

#include <QString>

namespace markora {

class Tdata;

// Backup and restore of the embedded database. A backup is a consistent copy made while
// clients may be working (SQLite VACUUM INTO), checked before it takes the given name. A
// restore needs the database to itself (no client holds its claim), checks that the file is
// a whole Markora database, keeps the current file as <file>.bak and puts the backup in place.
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
        return databaseFile + QStringLiteral(".bak");
    }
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
