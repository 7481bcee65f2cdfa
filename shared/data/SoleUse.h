#pragma once
// Whether other programs have the database open, for work that must be its
// only user (a move to another engine, the server's compaction): every
// program holds the presence lock beside an SQLite file while it is
// connected, and a server counts the sessions connected to it. Implemented
// with the file maintenance (FileMaintenance.cpp).

#include "platform/data/PresenceLock.h"
#include "shared/data/DbResult.h"

#include <QString>

// Takes the presence lock of the SQLite file `file` exclusively into *lock,
// so that no program opens the file while *lock is held (one that starts
// meanwhile waits for it, as for a compaction). False when another program
// has the file open (*inUse set) or the lock cannot be taken (the reason,
// in the user's words, in *why). Where no lock file is beside the file and
// none can be made (a folder of another user's), no program has opened it
// there: true without a lock.
bool TakeSoleUse(const QString &file, PresenceLock *lock, bool *inUse, QString *why);

// How many other sessions are connected to the server database of the open
// connection: every program on every workstation holds one while it runs,
// whatever role it logs in as (an administrator's own session counts too).
// Nothing to count on SQLite, where the presence lock tells: 0 there.
DbResult<qint64> OtherServerSessions();
