#pragma once
// Tells whether another copy of the same program file is running. The first
// copy holds a lock file for its whole life; the lock is keyed on the program
// file as the program folder names it, so copies started from different
// program folders do not see each other. The kernel-backed check of the
// holder's process id makes a lock left behind by a crashed copy count as
// free.

#include <QString>

#include <memory>

class QLockFile;

// Path of the lock file for a program file: a name derived from a hash of
// the file's absolute path, in the temporary folder.
QString InstanceLockPath(const QString &programFile);

class SingleInstance
{
public:
    // Tries to take the lock of `programFile` at once.
    explicit SingleInstance(const QString &programFile);
    ~SingleInstance();
    SingleInstance(const SingleInstance &) = delete;
    SingleInstance &operator=(const SingleInstance &) = delete;

    // True when another running copy held the lock when this one started.
    bool anotherCopyRunning() const { return !owned_; }

private:
    std::unique_ptr<QLockFile> lock_;
    bool owned_ = false;
};
