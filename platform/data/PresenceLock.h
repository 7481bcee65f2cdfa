#pragma once
#include <QString>

// Stands in for the database engine's ".ldb" lock file: every program holds a
// shared flock on it while connected; whoever gets it exclusively knows that
// nobody else has the database open. The kernel drops the lock when a process
// dies, so a crash never leaves the database looking "in use".
class PresenceLock
{
public:
    PresenceLock() = default;
    ~PresenceLock();
    PresenceLock(const PresenceLock &) = delete;
    PresenceLock &operator=(const PresenceLock &) = delete;

    // Takes the shared lock (waits while someone holds it exclusively).
    bool acquireShared(const QString &path);
    // Takes the exclusive lock without waiting; false when others hold it.
    bool tryAcquireExclusive(const QString &path);
    void release();
    bool isHeld() const { return fd_ >= 0; }

private:
    bool acquire(const QString &path, int operation);
    int fd_ = -1;
};
