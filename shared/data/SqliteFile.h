#pragma once
// A database file opened through SQLite itself, beside the shared connection:
// the file maintenance copies and checks with it, the opening reads a file's
// tables with it before the driver may write into it, and the copies between
// a server and a file write and read the file with it. Internal to
// shared/data.

#include <QString>

struct sqlite3;

namespace connection {

// What went wrong in the file maintenance: a number (SQLite's result code or
// the system's errno) and a description in the user's words, as the messages
// show them.
struct Failure {
    int code = 0;
    QString text;
    bool isSet() const { return !text.isEmpty(); }
};

// Runs one statement at a time on a file through SQLite itself.
class SqliteFile
{
public:
    // How the file is shared with other connections. Immutable: read as a
    // file nobody changes while it is open, with no lock taken and no log or
    // index made beside it (a WAL file's log is not read); with
    // SQLITE_OPEN_READONLY only.
    enum class Access { Shared, Immutable };

    SqliteFile(const QString &path, int flags, Access access = Access::Shared);
    ~SqliteFile();
    SqliteFile(const SqliteFile &) = delete;
    SqliteFile &operator=(const SqliteFile &) = delete;

    bool ok() const { return !failure_.isSet(); }
    Failure failure() const { return failure_; }

    // Executes `sql` with one optional text parameter; the first column of the
    // first row (if any) goes to *firstValue.
    bool run(const char *sql, const QString &parameter = QString(), QString *firstValue = nullptr);
    // Executes `sql`, which may hold several statements and binds nothing;
    // false with the failure and the start of `sql` in *error.
    bool exec(const QString &sql, QString *error);
    // The file's last failure in the user's words.
    QString message() const;
    sqlite3 *handle() const { return db_; }

private:
    void setFailure();

    sqlite3 *db_ = nullptr;
    Failure failure_;
};

} // namespace connection
