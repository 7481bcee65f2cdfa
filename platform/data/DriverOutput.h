#pragma once
// What a database driver writes to the process's standard error instead of
// handing it back with its error: the PostgreSQL client library warns there
// of a password file others can read and then reports only that no password
// was supplied; the SQLite driver says there why an extension did not load.

#include <QString>

// While it lives, whatever the process writes to standard error is kept
// aside; finish() (or the end of its life) passes it on to the real standard
// error and gives it back, so that nothing written meanwhile is lost.
class CapturedStandardError
{
public:
    CapturedStandardError();
    ~CapturedStandardError();
    CapturedStandardError(const CapturedStandardError &) = delete;
    CapturedStandardError &operator=(const CapturedStandardError &) = delete;

    // What was written since the start, trimmed; standard error is the real
    // one again afterwards. Empty when nothing was (or could be) kept aside.
    QString finish();

private:
    int saved_ = -1;   // the real standard error
    int captured_ = -1; // where it went meanwhile
};
