#pragma once
#include <QString>

// Stands in for the database engine's ".ldb" lock file: every program holds a
// shared flock on it while connected; whoever gets it exclusively knows that
// nobody else has the database open. The kernel drops the lock when a process
// dies, so a crash never leaves the database looking "in use".
//
// A program whose opening fails removes the lock file it made (abandon), so
// that a refused start leaves nothing beside the database. Every lock is
// therefore taken on the file the name stands for once locked: a lock taken
// on a file removed meanwhile is given up and taken again on the new one, so
// that two programs never hold locks on two different files of one name.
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
    // Releases the lock, and removes the lock file when this lock made it and
    // no other program holds it (nor can take it meanwhile).
    void abandon();
    bool isHeld() const { return fd_ >= 0; }

private:
    bool acquire(const QString &path, int operation);
    int fd_ = -1;
    QByteArray path_;  // the lock file's name, while held
    bool made_ = false; // this lock made the file
};
