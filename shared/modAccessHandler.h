#pragma once
// The program's one connection to the shared database, the data-source
// registration, the database folder, two small shared statements, and the
// file maintenance (compaction, backup, size).

#include <QSqlDatabase>
#include <QString>

// The data source every program opens.
inline constexpr const char *kDataSourceName = "KlubbaV2";
// The driver of the data source (Debian's libsqliteodbc).
inline constexpr const char *kOdbcDriver = "SQLite3";
// How long a statement waits for another program's write lock, in ms.
inline constexpr int kBusyTimeoutMs = 30000;

// The open connection (invalid while closed). Every window runs its
// statements on it; nobody opens a second one.
QSqlDatabase gblConnection();

// Writes the user data source `name` for the SQLite file "<folder>/<name>.mdb",
// loading our Unicode extension from the program folder. False on failure.
bool RegisterDataSource(const QString &name, const QString &folder);
// Opens the connection to the data source; false on any failure (a missing
// data source or database file included).
bool OpenDatabaseConnection(const QString &name);
// Closes the connection; closing what is closed does nothing.
void CloseDatabaseConnection();
bool IsDatabaseOpen();

// The data-source name of the open connection ("KlubbaV2"); empty when closed.
QString GetDatabaseName();
// Full path of the database file the open connection uses, as the data
// source's Database entry names it; empty when closed.
QString GetDatabaseFilePath();
// Folder of that file, without a trailing "/"; empty when closed.
QString GetDatabaseFolder();

// Value of the first column of the first row of "SELECT column FROM table",
// or the empty text (empty table, unknown name, no connection).
QString LookupFirstValue(const QString &column, const QString &table);
// Sets `column` to `value` on every row of `table` in one transaction.
bool UpdateColumn(const QString &column, const QString &value, const QString &table);

// Compacts the database file in place when nobody else has it open. True when
// compacted or skipped because the database is in use; false on failure. The
// connection is open again afterwards.
bool CompactDatabase();
// Writes a consistent dated copy "<name>#yyyy-MM-dd#HH.mm.ss#.mdb" into
// `backupFolder`; when more than `keep` copies are there, deletes the one whose
// name sorts lowest. False when the copy could not be made.
bool BackupDatabase(const QString &backupFolder, int keep);
// Size of "KlubbaV2.mdb" in the database folder in thousands of bytes, halves
// to even; 0 when there is no such file or no connection.
qint64 GetDatabaseSizeKB();

// A transaction on the shared connection that rolls back unless committed.
class DbTransaction
{
public:
    explicit DbTransaction(QSqlDatabase db = gblConnection());
    ~DbTransaction();
    DbTransaction(const DbTransaction &) = delete;
    DbTransaction &operator=(const DbTransaction &) = delete;

    bool isActive() const { return active_; }
    bool commit();
    void rollback();

private:
    QSqlDatabase db_;
    bool active_ = false;
};

// True when `name` is a plain table or column name (letters, digits, "_"), so
// that it can stand in a statement where no value can be bound.
bool IsPlainIdentifier(const QString &name);
