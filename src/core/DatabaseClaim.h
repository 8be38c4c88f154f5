#pragma once

#include "core/Config.h"

#include <QSqlDatabase>
#include <QString>

namespace markora {

// The connection a claim is taken on: on the server the claim belongs to its session, on the
// embedded engine to the lock file beside its database file.
struct ClaimTarget
{
    QSqlDatabase database;
    Engine engine = Engine::Embedded;
    QString file; // the embedded database file
    bool open = false;
};

// Every logged-in client holds a shared claim on its database; a task that needs the database
// to itself (compaction, putting a backup in place) takes the exclusive claim without waiting,
// which fails while any other client holds its shared one.
//
//   server (PostgreSQL): a session-level advisory lock on one fixed key, shared or exclusive;
//   embedded (SQLite):   flock() on the lock file beside the database file (<file>.lock).
//
// The claims of two clients in one process are separate (each opens the lock file itself).
class DatabaseClaim
{
public:
    enum class State
    {
        None,
        Shared,
        Exclusive
    };

    DatabaseClaim() = default;
    ~DatabaseClaim();
    DatabaseClaim(const DatabaseClaim&) = delete;
    DatabaseClaim& operator=(const DatabaseClaim&) = delete;

    State state() const { return m_state; }

    // The shared claim, waiting while another client holds the exclusive one. The database
    // must be open. False when the claim could not be taken.
    bool takeShared(const ClaimTarget& target);
    // Drops this client's shared claim and tries the exclusive one without waiting. On
    // refusal the shared claim is taken back (when it was held) and false is returned.
    bool tryExclusive(const ClaimTarget& target);
    // From the exclusive claim back to the shared one.
    bool backToShared(const ClaimTarget& target);
    // Drops whatever is held.
    void release(const ClaimTarget& target);
    // After the connection was opened anew (the server's session is new): takes again what
    // was held before.
    void renew(const ClaimTarget& target);

    // For a tool that works on an embedded database file with no connection of its own:
    // the exclusive claim on `databaseFile`'s lock file, without waiting. Held until
    // releaseFile() or destruction.
    bool tryExclusiveFile(const QString& databaseFile);
    void releaseFile();

    // The embedded file as the connection opened it; fileReplaced() is true once another file
    // took its name (a restore while this client was logged out), so the connection must be
    // opened again before it is used.
    void noteOpenedFile(const QString& databaseFile);
    bool fileReplaced(const QString& databaseFile) const;

    static QString lockFileFor(const QString& databaseFile)
    {
        return databaseFile + QStringLiteral(".lock");
    }
    // The advisory lock key on the server ("MRKCLAIM").
    static constexpr qint64 serverKey = 0x4D524B434C41494D;

private:
    bool openLockFile(const QString& databaseFile);
    static bool serverCall(const ClaimTarget& target, const char* function);

    State m_state = State::None;
    int m_fd = -1;
    QString m_lockFile;
    bool m_fileNoted = false;
    quint64 m_fileDevice = 0;
    quint64 m_fileInode = 0;
};

} // namespace markora
