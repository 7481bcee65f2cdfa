#pragma once
// The program's one connection to the shared database, built by job: the
// opening (ConnectionOpening.cpp), Statements.cpp, Transactions.cpp, the file
// maintenance (FileMaintenance.cpp) and the schema definitions (see below).
// Every statement runs through Statement (Statement.h) in the dialect of its
// connection (SqlDialect.h).

#include "shared/data/SqlDialect.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>
#include <QVariantList>

#include <optional>

class QSqlDriver;
class QSqlQuery;

// The data source every program opens.
inline constexpr const char *kDataSourceName = "KlubbaV2";
// The driver of the data source (Debian's libsqliteodbc).
inline constexpr const char *kOdbcDriver = "SQLite3";
// How long a statement waits for another program's write lock, in ms.
inline constexpr int kBusyTimeoutMs = 30000;

// The open connection (invalid while closed). Every window runs its
// statements on it; nobody opens a second one. Asking for it never waits for
// the server: a lost server connection is opened again where an action
// begins (ReopenIfLost).
QSqlDatabase gblConnection();
// The beginning of an action on the connection whose driver is `driver`: a
// statement or a transaction begun while no transaction is open (Statement
// and DbTransaction call it). When that is the program's server connection
// and it was lost, a new one to the same data source takes its place, in place, so
// that every copy of it follows; while the server cannot be reached it is
// tried at most every 2 seconds, and each try waits at most the connect
// time-out. Never while a transaction is open (see DbTransaction).
void ReopenIfLost(const QSqlDriver *driver);
// True when the open connection is a server connection that was lost (its
// last statement found it cut, and it was not opened again yet).
bool DatabaseConnectionLost();

// Every statement is prepared, bound and run through Statement
// (shared/data/Statement.h).

// A text as a bound value. Qt binds a null QString as NULL, while the schema
// and every reader mean "none" by the empty text (no buyer is '', not NULL):
// bind user and decided texts through this.
inline QString BoundText(const QString &text) { return text.isNull() ? QStringLiteral("") : text; }

// Writes the user data source `name` for the SQLite file "<folder>/<name>.mdb",
// loading our Unicode extension from the program folder, with every commit
// synced to the disk. False on failure.
bool RegisterDataSource(const QString &name, const QString &folder);
// True when the user or system data source `name` is registered (whether or
// not its file can be opened).
bool DataSourceExists(const QString &name);
// Why the connection could not be opened: the database file the data source
// names (empty when it names none) and the reason, in the user's words (or
// the engine's own, where they are the only ones there are).
struct DatabaseOpenFailure {
    QString file;
    QString reason;
    // The reason is that the database file's folder cannot be written (a
    // read-only mount, another user's folder), which a program that saves
    // there names as it names a shared folder it cannot write.
    bool folderNotWritable = false;
    // The reason is that the main program has not set the database up for
    // this release: the data source is not registered, or (OpenSetUpDatabase)
    // the database is older than this release.
    bool notSetUp = false;
};
// Opens the connection to the data source; false on any failure (a missing
// data source or database file included), with the reason in *why. An empty
// server database is opened (the main program's upgrade makes its tables). A
// database that is not an auction database (another system's SQLite file or
// server database, an empty file) is refused before anything is written into
// it (see NotAnAuctionDatabaseFile). A user data source written without the
// full commit sync (by an earlier version) gets it first.
bool OpenDatabaseConnection(const QString &name, DatabaseOpenFailure *why = nullptr);
// Why the programs cannot write in `folder`, in the user's words with the
// folder; empty when they can. A file of the room an opening of the database
// needs beside it is written there and removed again, so that a full disk
// is named as such.
QString CannotWriteInFolder(const QString &folder);
// Why the SQLite file `file` is not an auction database, in the user's words
// (an empty file, one that is no SQLite database at all, one without any of
// the delivered tables, or one with a table of one of our names that is not
// ours); empty when it may be one. The file is only read.
QString NotAnAuctionDatabaseFile(const QString &file);
// Only the main program sets the database up: at its start it registers the
// data source when there is none (ConnectAtStartUp) and brings the database
// up to date (UpgradeDatabaseSchema, modCheckVersions.h). Every other program
// opens the database as the main program left it and changes nothing of it
// (OpenSetUpDatabase, or OpenDatabaseConnection where an older database will
// do).
//
// The start-up of the main program: opens the data source `name`. Only when
// the data source is not registered yet (a first start) it is registered for
// the database "<programFolder>/<name>.mdb" and opened. A registered data
// source names the database the workstations share: when its file cannot be
// opened it is left as it is, so that no program ever works on another
// database unnoticed. False when no connection was made, with the reason in
// *why.
bool ConnectAtStartUp(const QString &name, const QString &programFolder, DatabaseOpenFailure *why);
// OpenDatabaseConnection for a program that reads what the main program
// keeps there, of any version: an empty server database, which only the main
// program sets up (or a move fills), is refused with why->notSetUp and its
// name.
bool OpenFilledDatabase(const QString &name, DatabaseOpenFailure *why);
// OpenDatabaseConnection for a program that needs the database as this
// release's upgrade leaves it: a database that lacks a table or column the
// upgrade makes (or, on a server, what the upgrade makes for the programs'
// statements) is refused, with why->notSetUp, before anything is written into
// it or made beside it (no log, index or presence lock). A data source that
// is not registered is refused likewise, and never registered here.
bool OpenSetUpDatabase(const QString &name, DatabaseOpenFailure *why);
// Why the open database is older than this release as OpenSetUpDatabase
// judges it (what the upgrade makes that it lacks), in the user's words, or
// the engine's reason when its catalogue cannot be read; empty when the
// programs can work on it.
QString OpenDatabaseOlderThanThisRelease();
// The folder the workstations share as the data source `name` names it,
// without opening it: that of its database file, or a server data source's
// KlubbixFolder; empty when it names none (not registered).
QString DataSourceFolder(const QString &name);
// The lines the start-up message adds to its text: an empty line, the file
// (when the data source names one) and the reason.
QString DescribeOpenFailure(const DatabaseOpenFailure &failure);
// Closes the connection, folding the write-ahead log into the database file
// first (CheckpointDatabase); closing what is closed does nothing.
void CloseDatabaseConnection();
// Folds what has been committed into the SQLite database file itself, as far
// as the other programs' reads allow and without waiting for them (a passive
// checkpoint of the write-ahead log), so that a copy of the file alone holds
// it once writing pauses: run when a program ends (its connection closes, or
// its event loop ends) and by FoldLogWhenIdle. Outside any transaction.
// Nothing on a server. False when it could not run, or a reader held part of
// the log back (the next checkpoint folds it in); the failure is written to
// the program's warnings, never shown.
bool CheckpointDatabase();
// CheckpointDatabase once the program has gone a second without a further
// call, off the keystroke that wrote (a checkpoint costs up to a
// millisecond); again a second later while another program's read or a
// transaction of this one holds it back; and at the latest when the program
// ends, also where its event loop never ran. Called after money is booked
// (a payment, a cash sale) and after an import, whose rows a copy of the
// file alone then holds. At once where no event loop can run; nothing on a
// server.
void FoldLogWhenIdle();
bool IsDatabaseOpen();

// The data-source name of the open connection ("KlubbaV2"); empty when closed.
QString GetDatabaseName();
// Full path of the database file the open connection uses, as the data
// source's Database entry names it; empty when closed or on a server.
QString GetDatabaseFilePath();
// The folder the workstations share, without a trailing "/": that of the
// database file, or on a server the data source's KlubbixFolder; empty when
// closed.
QString GetDatabaseFolder();
// Which database the open connection works on, as the programs name it to the
// user: of a file its full path ("<folder>/KlubbaV2.mdb"), of a server the
// database and the server as the data source names them ("KlubbaV2 på
// servern 10.0.0.5"); empty when closed.
QString DatabaseShownName();

// Value of the first column of the first row of "SELECT column FROM table",
// or the empty text (empty table, unknown name, no connection).
QString LookupFirstValue(const QString &column, const QString &table);
// Sets `column` to `value` on every row of `table` in one transaction.
bool UpdateColumn(const QString &column, const QString &value, const QString &table);

// Refreshes the engine's figures about `tables` after many rows were written
// into them (a move to the server, a bulk import), so that it plans its
// statements for the rows they hold now instead of for empty tables; nothing
// to do on SQLite. Runs outside any transaction. False with the engine's
// reason in *error.
bool AnalyzeTables(const QStringList &tables, QString *error = nullptr);

// Whether `added` rows written into a table that the engine's figures give
// `planned` rows (negative: no figures yet) are worth refreshing the figures
// at once: a tenth of the planned rows or more. A smaller change is left to
// the server's own maintenance, which refreshes a table's figures once about
// a tenth of its rows changed since the last time.
bool FiguresWorthRefreshing(qint64 added, qint64 planned);

// AnalyzeTables for `table` after a bulk write added `added` rows to it, when
// FiguresWorthRefreshing says so: refreshing a big table's figures costs a
// sample of the whole table whatever the import's size.
bool AnalyzeTableAfterAdding(const QString &table, qint64 added, QString *error = nullptr);

// Compacts the database file in place when nobody else has it open (on a
// server: the server compacts our tables when no other program is connected).
// True when compacted or skipped because the database is in use; false on
// failure, with what failed and why, in the user's words, in *why (left
// empty when the connection could not be opened again: that is reported
// here, as a fatal error). The connection is open again afterwards.
bool CompactDatabase(QString *why = nullptr);
// Writes a consistent dated copy "<name>#yyyy-MM-dd#HH.mm.ss#.mdb" into
// `backupFolder` (of a server database: an SQLite file of the same tables made
// from one snapshot, readable by this user alone); when more than `keep` copies are there, deletes the one whose
// name sorts lowest. False when the copy could not be made (or the oldest
// not deleted), with what failed and why, in the user's words, in *why.
bool BackupDatabase(const QString &backupFolder, int keep, QString *why = nullptr);
// Why a copy of the database could not be made: the system's error number
// (ENOENT for a missing source or target folder, EEXIST for a target that is
// already there) or SQLite's result code, and a description.
struct DatabaseCopyFailure {
    int code = 0;
    QString text;
    // The database file to copy is not there.
    bool sourceMissing = false;
};
// Writes a consistent copy of `databaseFile` to `target`, as of one moment even
// while other programs write, for handing the database to someone else. The
// target must not exist: it is created with the database file's permissions
// before anything is written into it, flushed to the disk and checked
// (PRAGMA quick_check). On failure nothing is left at `target` and *failure
// says why. Needs no connection. With `held`, the copy stays locked as while
// it was written until `held` lets go of it (see HeldCopy).
class HeldCopy;
bool SnapshotDatabase(const QString &databaseFile, const QString &target, DatabaseCopyFailure *failure = nullptr,
                      HeldCopy *held = nullptr);
// The copy an upload sends: of the database the data source `name` reaches,
// written to `target` as SnapshotDatabase writes it. For an SQLite data source
// that is a copy of `databaseFile`; for a server, an SQLite file of the same
// tables made from one snapshot of the server database, readable by this user
// alone (an empty one is refused, as OpenFilledDatabase refuses it); the
// program's connection is opened for it and closed again, so call it only
// while none is open (KlubbixFTP, klubbix-move).
bool SnapshotDataSource(const QString &name, const QString &databaseFile, const QString &target,
                        DatabaseCopyFailure *failure = nullptr, HeldCopy *held = nullptr);
// A copy of the database in use by this program (an upload reads it): it keeps
// the lock it was written under, so that RemoveAbandonedCopy elsewhere leaves
// it alone, and it is removed when the holder goes. A copy left behind by a
// run that was killed has lost its lock.
class HeldCopy
{
public:
    HeldCopy() = default;
    ~HeldCopy();
    HeldCopy(const HeldCopy &) = delete;
    HeldCopy &operator=(const HeldCopy &) = delete;

    // Empty when nothing is held.
    const QString &path() const { return path_; }
    // Removes the copy now; false with the system's reason when it cannot be.
    bool remove(QString *error);
    // Gives the whole copy its final name `target`, which must not exist
    // (a file that appeared there meanwhile is never replaced), on the disk;
    // it is then kept and no longer held. False with the system's reason
    // when it cannot be.
    bool keepAs(const QString &target, QString *error);

private:
    friend void HoldCopy(HeldCopy *held, const QString &path, int fd);
    void release();

    QString path_;
    int fd_ = -1;
};
// Removes the copy `path` (and a journal beside it) when nobody holds it any
// more; true when it was removed.
bool RemoveAbandonedCopy(const QString &path);
// Size of "KlubbaV2.mdb" in the database folder in thousands of bytes, halves
// to even; 0 when there is no such file or no connection.
qint64 GetDatabaseSizeKB();

// A number that changes whenever another connection has committed a change
// to the database since the last call on `db` (SQLite's data_version). A
// cheap check for screens that follow the database; nothing when it cannot be
// read.
std::optional<qint64> DatabaseChangeStamp(const QSqlDatabase &db);

// A transaction on the shared connection that rolls back unless committed.
// It is begun, committed and rolled back with the engine's own statements, so
// that no failure can leave the driver switched out of its autocommit mode:
// whatever way a transaction ends (committed, a commit or statement failed, a
// rollback failed because the engine had already undone everything), the
// connection is back in autocommit mode and the next transaction starts clean.
// A transaction whose server connection was cut is not done: its statements
// and its commit fail, and the connection is opened again (ReopenIfLost, where
// the next action begins) only once it has ended. On a server every such transaction takes the write
// lock at its begin, as DbWriteTransaction does (see
// SqlDialect::beginStatements): one writer at a time, as SQLite's file has
// them.
class DbTransaction
{
public:
    explicit DbTransaction(QSqlDatabase db = gblConnection());
    ~DbTransaction();
    DbTransaction(const DbTransaction &) = delete;
    DbTransaction &operator=(const DbTransaction &) = delete;

    bool isActive() const { return active_; }
    // False when the commit failed; the transaction is then rolled back and
    // lastError() holds the commit's own failure.
    bool commit();
    void rollback();
    // The first failure of the transaction itself (begin or commit); a later
    // failure of the rollback that follows never replaces it.
    QSqlError lastError() const { return error_; }

protected:
    // Begun with what `begin` of the connection's dialect gives.
    using BeginStatements = QList<EngineSql> (SqlDialect::*)() const;
    DbTransaction(QSqlDatabase db, BeginStatements begin);

private:
    bool run(const EngineSql &statement);
    static void ended(const QSqlDriver *driver);

    QSqlDatabase db_;
    QSqlError error_;
    bool active_ = false;
};

// A read-only transaction that sees the whole database as of one moment,
// whatever others commit meanwhile: a copy of the database reads in one.
class DbSnapshotTransaction : public DbTransaction
{
public:
    explicit DbSnapshotTransaction(QSqlDatabase db = gblConnection());
};

// A transaction that takes the database's write lock at its start (SQLite's
// BEGIN IMMEDIATE; on a server one lock all workstations share). Every test followed by a write that relies on it ("is this
// number free?", "the greatest plus one", "does this row exist?") runs in
// one, so that no other workstation can write between the test and the write;
// it also waits for another workstation's write in the ordinary busy wait,
// where a transaction that began as a reader could never become a writer once
// someone else had committed.
class DbWriteTransaction : public DbTransaction
{
public:
    explicit DbWriteTransaction(QSqlDatabase db = gblConnection());
};

// True when `name` is a plain table or column name (letters, digits, "_"), so
// that it can stand in a statement where no value can be bound.
bool IsPlainIdentifier(const QString &name);

// ---------------------------------------------------------------------------
// Schema definitions (implemented in modAccessHandlerDefinitions.cpp).
//
// The small table and column definitions that the schema upgrade is made of,
// and the engine's version for the system information. Only the upgrade
// changes the schema. Names are looked up in the engine's own lists of tables
// and columns and matched without regard to case, å, ä and ö included, so
// "SPRÅK" finds the table "språk". Each returns true when the work is done or
// was done already, and false with the engine's reason in *error when a change
// could not be made. Run them inside a transaction (the upgrade runs all its
// steps in one), so that a failure leaves nothing half done.
// ---------------------------------------------------------------------------

#include <QList>
#include <QStringList>

// Column type codes as the upgrade's steps give them (passed as text).
inline constexpr int kFieldInteger = 3; // 16-bit whole number; stored as INTEGER
inline constexpr int kFieldLong = 4;    // 32-bit whole number; stored as INTEGER
inline constexpr int kFieldDouble = 7;  // stored as REAL
inline constexpr int kFieldDate = 8;    // date text; stored as TEXT
inline constexpr int kFieldText = 10;   // text of at most `size` characters
inline constexpr int kFieldMemo = 12;   // long text

// One column as the upgrade defines it. A text or date column with a size is
// declared "TEXT(size)" and refuses longer values through a CHECK constraint;
// a required column is NOT NULL; a text or memo column that does not allow the
// empty text refuses it through a CHECK constraint.
struct FieldDefinition {
    QString name;         // stored in upper case
    QString typeCode;     // one of the codes above, as text
    int size = 0;         // 0 to 255; the maximum length of a text or date column, 0 = none
    bool required = false;
    bool allowZeroLength = true;
};

// Adds `column` (stored in upper case) to `table` unless a column of that name
// exists. When it was added and the table has a row, the first row (lowest
// rowid) gets `firstRowValue` unless that is empty; an empty table gets none.
bool AddFieldIfMissing(const QString &column, const QString &typeCode, int size, bool required,
                       bool allowZeroLength, const QString &firstRowValue, const QString &table,
                       QString *error = nullptr);
// Creates `table`, named as given, with `columns` in that order, unless a table
// of that name exists (its columns are then left to AddFieldIfMissing).
bool CreateTableIfMissing(const QString &table, const QList<FieldDefinition> &columns,
                          QString *error = nullptr);
// Creates the tables that come with the delivered database, with their
// delivered columns and indexes, where they are missing (a new, empty server
// database has none).
bool CreateDeliveredTablesIfMissing(QString *error = nullptr);
// Creates the indexes of the tables the upgrade creates where they are
// missing (run once those tables are there), and the object search's index
// where the engine has one (SqlDialect::searchIndexStatements).
bool CreateUpgradeIndexesIfMissing(QString *error = nullptr);
// The names of the tables in the database, as the engine's catalogue spells
// them; false with the engine's reason in *error when the list cannot be read.
bool ListTables(QStringList *names, QString *error = nullptr);
// False only when the database surely lacks the delivered tables (the list
// of tables was read and the object table is not in it).
bool DeliveredTablesPresent();
// Creates what the engine needs to run the programs' statements, such as what
// the screens that follow the database need to see a change (see
// DatabaseChangeStamp); nothing where the engine needs nothing.
bool CreateEngineSupport(QString *error = nullptr);
// Makes the unique keys the engine holds beside the programs' own tests (see
// SqlDialect::uniqueKeys; nothing on SQLite). A database where two rows hold one such
// name or number is refused, the values named in *error, and nothing made.
bool CreateUniqueKeys(QString *error = nullptr);
// Gives each table whose rows keep a lasting key (Schema::Table::lastingRowKey)
// that key where it lacks it, keeping every column, value, row number, index
// and trigger (on SQLite the table is made anew). Run in the upgrade's write
// transaction.
bool CreateRowKeysIfMissing(QString *error = nullptr);
// True when every such table on `db` has its key; false when one lacks it, or
// with the reason in *error when that cannot be read.
bool RowKeysPresent(const QSqlDatabase &db, QString *error = nullptr);
// True when every index of the schema (Schema::DeliveredIndexStatements,
// Schema::UpgradeIndexStatements) is there; false when one is missing or the
// list cannot be read.
bool IndexesPresent();
// True when the database has everything CreateEngineSupport and
// CreateUniqueKeys make (always on SQLite); false when something is missing
// (a server database of an earlier version) or the check cannot be read.
bool EngineSupportPresent();
// Drops `column` of `table` with its contents; a missing column or table is
// nothing to do.
bool DropColumn(const QString &table, const QString &column, QString *error = nullptr);
// Inserts one row of `values` into `columns` of `table` when the table has no
// row; a table with rows is left as it is.
bool InsertRowIfEmpty(const QString &table, const QStringList &columns, const QStringList &values,
                      QString *error = nullptr);
// The database engine's version text (SQLite's, e.g. "3.40.1"); "0" when it
// cannot be read (no connection included).
QString GetDatabaseVersion();
