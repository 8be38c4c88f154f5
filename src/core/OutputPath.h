#pragma once

#include <QString>
#include <QStringList>

namespace markora {

// The files a user may name as an output (a report's export, a sheet, the results, a log, a
// backup) must never be the database the program works on: writing one would destroy the
// data. Every writer asks refusal() before it writes a byte.
//
// The database files of an embedded database are the file itself, SQLite's journal, WAL and
// shared-memory files beside it, the lock file of the clients' claim (<file>.lock) and the
// copy a restore keeps (<file>.bak). A path is compared after its symbolic links and "..":
// an existing file by its canonical path, one not there yet by its folder's canonical path
// and its name.
class OutputPath
{
public:
    // The database file of every configured embedded connection in this process is guarded
    // (Tdata registers it while it is configured); guard() may be called more than once for
    // one file and each call is matched by one release().
    static void guard(const QString& databaseFile);
    static void release(const QString& databaseFile);

    // Empty when `path` may be written; otherwise the message in Malay.
    static QString refusal(const QString& path);
    // The same against one database file only.
    static QString refusal(const QString& path, const QString& databaseFile);

    // `path` with its links and ".." resolved, as far as the file or its folder exists.
    static QString resolved(const QString& path);
    // The files that belong to an embedded database `databaseFile`.
    static QStringList databaseFiles(const QString& databaseFile);
    // The copy of the database that a restore keeps beside it.
    static QString keptCopyFor(const QString& databaseFile)
    {
        return databaseFile + QStringLiteral(".bak");
    }
    static QString refusedMessage(const QString& path);
};

} // namespace markora
