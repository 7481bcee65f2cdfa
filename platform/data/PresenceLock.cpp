#include "platform/data/PresenceLock.h"

#include <QFile>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr int kRounds = 1000;

// Opens the lock file `name`, making it when it is not there (*made then
// set); -1 with errno set when it can be neither opened nor made.
int openLockFile(const QByteArray &name, bool *made)
{
    // The lock file is shared by every user of the database folder; one that
    // another user created may be read-only to us, and flock needs no write
    // access. O_CLOEXEC: programs we start must not inherit our presence.
    *made = false;
    int fd = ::open(name.constData(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
        *made = true;
        return fd;
    }
    if (errno == EEXIST)
        fd = ::open(name.constData(), O_RDWR | O_CLOEXEC);
    if (fd < 0 && (errno == EACCES || errno == EROFS || errno == EPERM)) {
        const int refused = errno;
        fd = ::open(name.constData(), O_RDONLY | O_CLOEXEC);
        // No lock file yet in a folder we cannot write: the folder is the
        // reason, not the missing file.
        if (fd < 0 && errno == ENOENT)
            errno = refused;
    }
    return fd;
}

// Whether `fd` is still the file named `name` (not removed, nor replaced).
bool stillNamed(int fd, const QByteArray &name)
{
    struct stat held {};
    struct stat named {};
    return ::fstat(fd, &held) == 0 && ::stat(name.constData(), &named) == 0 && held.st_dev == named.st_dev &&
        held.st_ino == named.st_ino;
}

} // namespace

PresenceLock::~PresenceLock() { release(); }

bool PresenceLock::acquire(const QString &path, int operation)
{
    release();
    const QByteArray name = QFile::encodeName(path);
    // Each round lost to a removal is another program's failed opening: a
    // few at most.
    for (int round = 0; round < kRounds; ++round) {
        bool made = false;
        const int fd = openLockFile(name, &made);
        if (fd < 0)
            return false;
        int rc;
        do {
            rc = ::flock(fd, operation);
        } while (rc != 0 && errno == EINTR);
        if (rc != 0) {
            const int error = errno;
            ::close(fd);
            errno = error;
            return false;
        }
        // A program whose opening failed removed the file between our open
        // and our lock: this lock is on a file nobody else sees.
        if (!stillNamed(fd, name)) {
            ::close(fd);
            continue;
        }
        fd_ = fd;
        path_ = name;
        made_ = made;
        return true;
    }
    errno = ESTALE;
    return false;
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
    path_.clear();
    made_ = false;
}

void PresenceLock::abandon()
{
    // Removed only while held exclusively: whoever opened it meanwhile finds
    // it gone once it has its lock, and takes one on a new file. A file that
    // was there before is not ours to remove.
    if (fd_ >= 0 && made_ && ::flock(fd_, LOCK_EX | LOCK_NB) == 0)
        ::unlink(path_.constData());
    release();
}
