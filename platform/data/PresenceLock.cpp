#include "platform/data/PresenceLock.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

PresenceLock::~PresenceLock() { release(); }

bool PresenceLock::acquire(const QString &path, int operation)
{
    release();
    const QByteArray name = QFile::encodeName(path);
    // The lock file is shared by every user of the database folder; one that
    // another user created may be read-only to us, and flock needs no write
    // access. O_CLOEXEC: programs we start must not inherit our presence.
    int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        const int refused = errno;
        fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        // No lock file yet in a folder we cannot write: the folder is the
        // reason, not the missing file.
        if (fd < 0 && errno == ENOENT)
            errno = refused;
    }
    if (fd < 0)
        return false;
    int rc;
    do {
        rc = ::flock(fd, operation);
    } while (rc != 0 && errno == EINTR);
    if (rc != 0) {
        ::close(fd);
        return false;
    }
    fd_ = fd;
    return true;
}

bool PresenceLock::acquireShared(const QString &path) { return acquire(path, LOCK_SH); }

bool PresenceLock::tryAcquireExclusive(const QString &path) { return acquire(path, LOCK_EX | LOCK_NB); }

void PresenceLock::release()
{
    if (fd_ >= 0) {
        ::flock(fd_, LOCK_UN);
        ::close(fd_);
        fd_ = -1;
    }
}
