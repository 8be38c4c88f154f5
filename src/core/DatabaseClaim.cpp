#include "core/DatabaseClaim.h"

#include <cerrno>
#include <fcntl.h>
#include <QFile>
#include <QSqlQuery>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace markora {

namespace {

int flockRetrying(int fd, int operation)
{
    int rc = 0;
    do {
        rc = ::flock(fd, operation);
    } while (rc != 0 && errno == EINTR);
    return rc;
}

} // namespace

DatabaseClaim::~DatabaseClaim()
{
    if (m_fd >= 0)
        ::close(m_fd);
}

bool DatabaseClaim::openLockFile(const QString& databaseFile)
{
    const QString path = lockFileFor(databaseFile);
    if (m_fd >= 0 && path == m_lockFile)
        return true;
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = ::open(QFile::encodeName(path).constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
    m_lockFile = path;
    return m_fd >= 0;
}

bool DatabaseClaim::serverCall(const ClaimTarget& target, const char* function)
{
    QSqlQuery q(target.database);
    const QString sql = QStringLiteral("select pg_catalog.%1(%2)")
                            .arg(QLatin1String(function), QString::number(serverKey));
    if (!q.exec(sql) || !q.next())
        return false;
    // The try_ and unlock functions answer true or false; the waiting ones return void.
    const bool answers =
        qstrncmp(function, "pg_try_", 7) == 0 || qstrncmp(function, "pg_advisory_unlock", 18) == 0;
    return !answers || q.value(0).toBool();
}

bool DatabaseClaim::takeShared(const ClaimTarget& target)
{
    if (m_state == State::Shared)
        return true;
    if (m_state == State::Exclusive)
        return backToShared(target);
    if (!target.open)
        return false;
    bool ok = false;
    if (target.engine == Engine::Server)
        ok = serverCall(target, "pg_advisory_lock_shared");
    else
        ok = openLockFile(target.file) && flockRetrying(m_fd, LOCK_SH) == 0;
    if (ok)
        m_state = State::Shared;
    return ok;
}

bool DatabaseClaim::tryExclusive(const ClaimTarget& target)
{
    if (m_state == State::Exclusive)
        return true;
    if (!target.open)
        return false;
    const bool hadShared = m_state == State::Shared;
    bool ok = false;
    if (target.engine == Engine::Server) {
        if (hadShared)
            serverCall(target, "pg_advisory_unlock_shared");
        m_state = State::None;
        ok = serverCall(target, "pg_try_advisory_lock");
    } else if (openLockFile(target.file)) {
        // Converting a flock is not atomic and a refused conversion loses the old lock:
        // unlock first, and take the shared one again below when refused.
        if (hadShared)
            flockRetrying(m_fd, LOCK_UN);
        m_state = State::None;
        ok = flockRetrying(m_fd, LOCK_EX | LOCK_NB) == 0;
    }
    if (ok) {
        m_state = State::Exclusive;
        return true;
    }
    if (hadShared)
        takeShared(target);
    return false;
}

bool DatabaseClaim::backToShared(const ClaimTarget& target)
{
    if (m_state != State::Exclusive)
        return takeShared(target);
    bool ok = false;
    if (target.engine == Engine::Server) {
        // Shared first, then the exclusive one dropped: no other client slips in between.
        ok = serverCall(target, "pg_advisory_lock_shared");
        serverCall(target, "pg_advisory_unlock");
    } else {
        ok = m_fd >= 0 && flockRetrying(m_fd, LOCK_SH) == 0;
    }
    m_state = ok ? State::Shared : State::None;
    return ok;
}

void DatabaseClaim::release(const ClaimTarget& target)
{
    if (m_state == State::None)
        return;
    if (target.engine == Engine::Server) {
        if (target.open)
            serverCall(target, m_state == State::Shared ? "pg_advisory_unlock_shared"
                                                        : "pg_advisory_unlock");
    } else {
        releaseFile();
    }
    m_state = State::None;
}

void DatabaseClaim::renew(const ClaimTarget& target)
{
    const State held = m_state;
    if (held == State::None || target.engine != Engine::Server)
        return; // a lock file's claim survives a new connection
    m_state = State::None;
    if (held == State::Shared)
        takeShared(target);
    else if (serverCall(target, "pg_try_advisory_lock"))
        m_state = State::Exclusive;
}

bool DatabaseClaim::tryExclusiveFile(const QString& databaseFile)
{
    if (!openLockFile(databaseFile))
        return false;
    if (flockRetrying(m_fd, LOCK_EX | LOCK_NB) != 0)
        return false;
    m_state = State::Exclusive;
    return true;
}

void DatabaseClaim::noteOpenedFile(const QString& databaseFile)
{
    struct stat st
    {
    };
    m_fileNoted = ::stat(QFile::encodeName(databaseFile).constData(), &st) == 0;
    m_fileDevice = m_fileNoted ? quint64(st.st_dev) : 0;
    m_fileInode = m_fileNoted ? quint64(st.st_ino) : 0;
}

bool DatabaseClaim::fileReplaced(const QString& databaseFile) const
{
    if (!m_fileNoted)
        return false;
    struct stat st
    {
    };
    if (::stat(QFile::encodeName(databaseFile).constData(), &st) != 0)
        return true;
    return quint64(st.st_dev) != m_fileDevice || quint64(st.st_ino) != m_fileInode;
}

void DatabaseClaim::releaseFile()
{
    if (m_fd >= 0) {
        ::close(m_fd); // closing the descriptor drops its flock
        m_fd = -1;
    }
    m_state = State::None;
}

} // namespace markora
