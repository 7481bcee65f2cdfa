#pragma once
// Tells whether another copy of the same program file is running. The first
// copy holds a lock file for its whole life; the lock is keyed on the program
// file as the program folder names it, so copies started from different
// program folders do not see each other. The kernel-backed check of the
// holder's process id makes a lock left behind by a crashed copy count as
// free.
//
// The lock lies in a folder of the user's own (the runtime folder, or else
// the cache folder), never in a folder that every account shares: another
// account can neither block a start by creating the file first nor be
// blocked by ours.

#include <QString>

#include <memory>

class QLockFile;

// The folder the locks lie in: $XDG_RUNTIME_DIR when it is set and is a
// folder that only this user owns and can enter; otherwise "klubbix" in the
// user's cache folder ($XDG_CACHE_HOME, or ~/.cache), created private. Empty
// when neither can be had.
QString InstanceLockFolder();

// Path of the lock file for a program file: a name derived from a hash of
// the file's absolute path, in InstanceLockFolder(). Empty when there is no
// folder for it.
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
    bool anotherCopyRunning() const { return running_; }

private:
    std::unique_ptr<QLockFile> lock_;
    bool running_ = false;
};
