#pragma once
// Where the two engines the data source may reach differ: the embedded SQLite
// file and a database server (PostgreSQL). One dialect object per engine
// (SqliteDialect.cpp, ServerDialect.cpp), chosen for each connection from the
// connection itself (DialectOf), owns every difference: how a statement in
// the programs' common form (CommonSql.h) is handed to the engine, how values
// are bound, names and types, table definitions, transactions and the write
// lock, the joined list rows, the change stamp, the catalogue, size and
// version. Code outside the dialects asks them what to run; it never asks
// which engine runs.

#include "platform/data/OdbcText.h"
#include "platform/data/StatementDeadline.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <utility>

namespace Schema {
struct Column;
struct Table;
} // namespace Schema
class QSqlDatabase;
class QSqlDriver;
class QSqlError;
class QSqlQuery;

// The engines, for the tests that run on each and for the dialects
// themselves.
enum class SqlEngine { Sqlite, Server };

// A statement in one engine's own words. Only a dialect writes one, so a
// statement's text says by its type whether it is in the common form (a
// QString, read by CommonSql before it runs) or already in the engine's.
class EngineSql
{
public:
    EngineSql() = default;
    const QString &text() const { return text_; }
    bool isEmpty() const { return text_.isEmpty(); }

private:
    friend class SqlDialect;
    explicit EngineSql(QString text) : text_(std::move(text)) {}
    QString text_;
};
using EngineSqlList = QList<EngineSql>;

// How long a program waits for the database server before it gives up and
// says so, as SQLite's busy time-out bounds the wait for the file's lock.
struct ServerWaits {
    // For a new connection to be answered.
    int connectSeconds = 5;
    // For a server that has gone silent (switched off, a cable pulled, the
    // network cut) to be noticed during or between statements: TCP's
    // keepalives and its user time-out, where TCP alone would wait about 15
    // minutes.
    int silenceSeconds = 30;
    // For another workstation's write lock (or any other lock): as SQLite's
    // busy time-out.
    int lockWaitMs = 30000;
    // For the server to end a session that sits idle inside a transaction
    // (a workstation stopped in the middle of a save, whose kernel still
    // answers the keepalives) and let go of its locks: shorter than the lock
    // wait, so that a desk waiting behind it gets the lock within its wait.
    // No program waits for anything but the server inside a transaction.
    int idleInTransactionSeconds = 20;
    // For the answer to a statement, over the lock wait: a server that
    // acknowledges but never answers. Past it the statement is cancelled,
    // and when the cancel has not ended it within the connect time-out and a
    // second more, the connection is dropped.
    int answerMarginMs = 10000;
    // The same for a statement of long work, one statement that may
    // legitimately run for minutes (within a move, the schema upgrade,
    // compaction, the server's figures refreshed, a backup's copy). The
    // statements of an import are rows in batches, each as short as any
    // other write, and keep the ordinary bound.
    int longWorkSeconds = 3600;

    // The client library takes no connect time-out below 2 s.
    constexpr int connectTimeOutSeconds() const { return connectSeconds < 2 ? 2 : connectSeconds; }
    // The time a statement's cancel gets before the connection is dropped:
    // the cancel's own connect time-out and a second.
    constexpr int cancelGraceMs() const { return connectTimeOutSeconds() * 1000 + 1000; }
    // The longest a statement waits for a server that acknowledges what is
    // sent but never answers: its deadline, then the cancel's grace, then
    // the connection is dropped (the README's 46 seconds). A silent server
    // is noticed sooner, within silenceSeconds; a server that restarted cuts
    // the session at once.
    constexpr int noAnswerBoundMs() const { return lockWaitMs + answerMarginMs + cancelGraceMs(); }
};
// The waits the server connections opened from now on get; tests shorten
// them.
void SetServerWaits(const ServerWaits &waits);

// While one lives, the statements this thread runs are long work (see
// ServerWaits::longWorkSeconds).
class LongServerWork
{
public:
    LongServerWork();
    ~LongServerWork();
    LongServerWork(const LongServerWork &) = delete;
    LongServerWork &operator=(const LongServerWork &) = delete;
    static bool active();
};

// A key the engine holds unique behind the programs' own test under the
// write lock (the auction's name as the programs compare it, the customer
// number), in the engine's own words.
struct UniqueKey {
    EngineSql duplicates; // the values more than one row holds, one per row
    EngineSql create;     // makes the index (when it is not there)
    QString heldTwice;    // the refusal of a database that holds such values, before their list
};

// A column of a table to make, as the schema or the upgrade declares it.
struct ColumnDefinition {
    QString name;
    QString type;                // "INTEGER", "REAL" or "TEXT"
    int size = 0;                // the greatest length of a TEXT; 0 = none
    bool required = false;       // NOT NULL
    bool allowZeroLength = true; // a TEXT may be ''
    bool asDelivered = false;    // as the delivered file declares it: name and storage class alone
    // The table's lasting row key (Schema::kRowKey), declared as the engine
    // declares it (rowKeyClause); its other fields are not read.
    bool rowKey = false;
};

// Each answer below that may be "nothing" (an empty statement, text or list,
// false) is nothing unless a dialect says otherwise: a dialect states only
// what its engine does.
class SqlDialect
{
public:
    virtual ~SqlDialect() = default;

    // The one dialect of each engine.
    static const SqlDialect &Sqlite();
    static const SqlDialect &Server();

    virtual SqlEngine engine() const = 0;

    // ---- Statements and values

    // `common`, a statement in the programs' common form, in this engine's
    // words; with `refusal` set (and no text) when it is not in the common
    // form, on either engine, so that a statement only the server would
    // misread fails wherever it is tried. `writes` when it changes rows.
    struct Prepared {
        EngineSql sql;
        QString refusal;
        bool writes = false;
    };
    Prepared prepare(const QString &common) const;
    // A value to bind, in the form this engine compares as SQLite does.
    virtual QVariant value(const QVariant &value) const = 0;
    // `name` quoted as a name of this engine.
    virtual QString quotedName(const QString &name) const = 0;

    // ---- The database and the connection

    // True when the database is a file the programs copy, compact and measure
    // themselves (SQLite); false when the engine keeps its own files (the
    // server).
    virtual bool databaseIsAFile() const = 0;
    // The driver's connection attributes ("Key=value;…") a data source of
    // this engine is opened with, over the data source's own; empty when none.
    virtual QString connectionAttributes() const { return {}; }
    // What keeps the new connection `db` from serving the programs, in the
    // user's language; empty when nothing does. For a file, `file` is the one
    // the connection must have opened. Whatever a new connection must run
    // before any other statement it runs here.
    virtual QString connectionFault(const QSqlDatabase &db, const QString &file) const = 0;
    // What a new connection runs before any other statement (connectionFault
    // runs it).
    virtual EngineSqlList sessionStartStatements() const { return {}; }
    // Sets the connection's page cache to `kib` KiB; empty where the engine
    // keeps no cache per connection.
    virtual EngineSql pageCacheStatement(int /*kib*/) const { return {}; }
    // How a long text is read from a statement (ReadWholeTextUnits).
    virtual OdbcTextForm longTextForm() const = 0;
    // The watch over one call to the engine on the connection of `driver`
    // (StatementDeadline) for as long as it lives; none where the engine
    // answers by itself (a file on this computer waits only for its lock,
    // which its busy time-out bounds).
    virtual std::unique_ptr<StatementDeadline> watchStatement(const QSqlDriver * /*driver*/) const { return nullptr; }
    // The failure of the call `failed` just made, taken where it is seen
    // (Statement), while the driver still holds its diagnostics: the error
    // the checks below read. The driver's error as Qt keeps it unless the
    // engine says more.
    virtual QSqlError failureOf(const QSqlQuery &failed) const;
    // True when the connection was cut, so that nothing on it can succeed.
    virtual bool isConnectionLost(const QSqlError & /*error*/) const { return false; }
    // True when a statement gave up waiting for a lock another program held.
    virtual bool isLockWaitOver(const QSqlError &error) const = 0;
    // True when a write failed because the disk that holds the database is
    // full.
    virtual bool isDiskFull(const QSqlError &error) const = 0;
    // True when the database could not be read or written whole: a damaged
    // file or disk (SQLite), data or an index the server finds corrupt, or
    // an input/output error under it.
    virtual bool isDamaged(const QSqlError &error) const = 0;
    // True when a table or column a statement names is not in the database
    // (one the upgrade has not made, or that someone removed).
    virtual bool isSchemaMissing(const QSqlError &error) const = 0;
    // True when `failure`, of a write, was a refusal by one of the engine's
    // unique keys (uniqueKeys).
    virtual bool isUniqueKeyRefusal(const QSqlError & /*failure*/) const { return false; }

    // ---- Transactions

    // Begins a transaction that may write (DbTransaction).
    virtual EngineSqlList beginStatements() const = 0;
    // Begins one that holds the database's write lock from its start
    // (DbWriteTransaction).
    virtual EngineSqlList beginWriteStatements() const = 0;
    // Begins a read-only one that sees the whole database as of one moment.
    virtual EngineSqlList beginSnapshotStatements() const = 0;
    EngineSql commitStatement() const { return EngineSql(QStringLiteral("COMMIT")); }
    EngineSql rollbackStatement() const { return EngineSql(QStringLiteral("ROLLBACK")); }
    // True when a write run outside any transaction must run in one of its
    // own that takes the write lock first (beginWriteStatements), because the
    // engine would not queue it behind the other writers by itself.
    virtual bool writeTakesItsOwnTransaction() const { return false; }

    // ---- Reads the engines word apart

    // One statement that gives the number of rows of `from`, and every row
    // as one text as its second value: each value of `columns` followed
    // by the unit separator (character 31), null as the empty text, and a
    // NUL, record separator (character 30) or unit separator inside a value
    // written as the record separator and '0', 'r' or 'u'; the rows joined
    // by two record separators in the order `from` gives them; null when
    // there is no row (ListRows.h reads it). `columns` and `from` are in the
    // common form; *refusal is set when they are not.
    virtual EngineSql listRowsStatement(const QStringList &columns, const QString &from, QString *refusal) const = 0;
    // A statement whose one value changes whenever the tables change.
    virtual EngineSql changeStampStatement() const = 0;
    // Whether a search read in chunks (each after the last hit of the chunk
    // before) costs each chunk only its own rows.
    virtual bool chunkedSearchPays() const = 0;

    // Reading a table in batches (copies to a file): a cursor over every row
    // of `table` in the order of its row numbers, each row one JSON array of
    // `columns` (which keeps null, numbers and texts apart exactly), the
    // next `rows` rows of it, its end. Empty where the engine has none.
    virtual EngineSql rowsAsJsonCursorStatement(const QString & /*cursor*/, const QString & /*table*/,
                                                const QStringList & /*columns*/) const
    {
        return {};
    }
    virtual EngineSql fetchCursorStatement(const QString & /*cursor*/, int /*rows*/) const { return {}; }
    virtual EngineSql closeCursorStatement(const QString & /*cursor*/) const { return {}; }

    // ---- Tables and their support

    // A column type as the schema declares it for SQLite ("TEXT", "INTEGER",
    // "REAL", with a size for a limited text) in the engine's own words.
    virtual QString columnType(const QString &sqliteType, int size = 0) const = 0;
    // The one generator of table definitions: the upgrade, the delivered
    // file and the copies make their tables and columns with these.
    // A column's clause: its quoted name, its columnType and its
    // constraints (NOT NULL, a TEXT's greatest length, no '').
    QString columnClause(const ColumnDefinition &column) const;
    // The statements that make table `table` with `columns`, and what a new
    // table needs besides (the server's row number).
    EngineSqlList createTableStatements(const QString &table, const QList<ColumnDefinition> &columns) const;
    // ALTER TABLE `table` ADD COLUMN with `column`.
    EngineSql addColumnStatement(const QString &table, const ColumnDefinition &column) const;
    // ALTER TABLE `table` DROP COLUMN `column`.
    EngineSql dropColumnStatement(const QString &table, const QString &column) const;
    // What the schema upgrade runs so that this engine takes the common form
    // (nothing on SQLite), for the change stamp of `tables`.
    virtual EngineSqlList engineSupportStatements(const QStringList & /*tables*/) const { return {}; }
    // One value, true when the database has everything engineSupportStatements
    // makes; empty where the engine needs nothing.
    virtual EngineSql engineSupportPresentStatement() const { return {}; }
    // What the upgrade runs after the indexes for the object search.
    virtual EngineSqlList searchIndexStatements() const { return {}; }
    virtual QList<UniqueKey> uniqueKeys() const { return {}; }

    // ---- The lasting row key of a table (Schema::Table::lastingRowKey)

    // The key's clause in a CREATE TABLE; empty where the engine adds the
    // key after the table is made (the server's row number of every table).
    virtual QString rowKeyClause() const { return {}; }
    // One value, true when the table named by the statement's every "?" (as
    // the catalogue spells it) has the key: its rows numbered in `rowid` by
    // the engine, no number handed out twice.
    virtual EngineSql rowKeyPresentStatement() const = 0;
    // What rowKeyStatements needs to know of the table named by the one "?"
    // (its declaration, those of its indexes and triggers), one text a row in
    // the dialect's own form; empty where nothing is needed.
    virtual EngineSql rowKeyDeclarationsStatement() const { return {}; }
    // Where the key rowKeyStatements makes may refuse rows of `table` (its
    // `columns` in stored order) that share one row number: their list
    // (`duplicates`: a number with the rows that hold it, then the number
    // alone, a row each), read when those statements fail, and the refusal
    // before it (`heldTwice`, with %1 for the table and %2 for the numbers);
    // `create` is not read. Empty where the engine never numbers two rows
    // alike.
    virtual UniqueKey rowKeyUniqueness(const QString & /*table*/, const QStringList & /*columns*/) const { return {}; }
    // The statements that give `table` (as the catalogue spells it, with its
    // `columns` in stored order and the `declarations` read) the key, keeping
    // every column with its declaration, every value, row number, index and
    // trigger; run in a write transaction. Empty with *refusal set, in the
    // user's language, naming the table's shape and what to do, when the
    // table cannot be given the key so.
    virtual EngineSqlList rowKeyStatements(const QString &table, const QStringList &columns,
                                           const QStringList &declarations, QString *refusal) const = 0;
    // The greatest key ever handed out in the table named by the one "?",
    // null or 0 when none was.
    virtual EngineSql rowKeyHandedOutStatement() const = 0;
    // A copy into a new database (SqliteCopy.h) keeps every row's key and
    // what was handed out. `insert`, an INSERT in the common form that gives
    // the rows of such a table their keys, in the engine's words (empty with
    // *refusal set when it is not in the common form); and what makes the key
    // of `table` go on above every key there and `handedOut` (the source's
    // greatest ever handed out) once the rows are in, nothing where the
    // engine keeps that itself.
    EngineSql rowKeyInsertStatement(const QString &insert, QString *refusal) const;
    virtual EngineSqlList rowKeyCopyEndStatements(const QString & /*table*/, qint64 /*handedOut*/) const { return {}; }
    // Refreshes the engine's figures about `tables` after many rows were
    // written into them; empty where the engine keeps none worth refreshing.
    virtual EngineSql analyzeTablesStatement(const QStringList & /*tables*/) const { return {}; }
    // One value: the rows `table` holds by the figures the engine plans with,
    // negative before it has any; empty where analyzeTablesStatement is.
    virtual EngineSql plannedRowsStatement(const QString & /*table*/) const { return {}; }
    // Compacts `tables` outside a transaction; empty where the database is a
    // file compacted into a copy.
    virtual EngineSql compactTablesStatement(const QStringList & /*tables*/) const { return {}; }
    // Folds what was committed into the database's own file as far as the
    // other connections' reads allow, without waiting for them, outside a
    // transaction (CheckpointDatabase); one row whose second and third values
    // (what was to fold, what was folded) differ when a reader held part of
    // it back. Empty where the engine keeps its own files.
    virtual EngineSql checkpointStatement() const { return {}; }

    // ---- Catalogue, size and version

    // The names of the tables of the database, one per row.
    virtual EngineSql tableNamesStatement() const = 0;
    // The names of the columns of the table bound to its one "?".
    virtual EngineSql columnNamesStatement() const = 0;
    // The names of the indexes of the tables, one per row.
    virtual EngineSql indexNamesStatement() const = 0;
    // The names of every table and view of the whole database, whoever made
    // them, outside the engine's own and ours; empty where the database is a
    // file checked before it is opened.
    virtual EngineSql otherSystemsTablesStatement() const { return {}; }
    // The database's size in bytes; empty where the database is a file to
    // measure.
    virtual EngineSql databaseSizeStatement() const { return {}; }
    // How many other programs are connected; empty where the presence lock
    // beside the file tells.
    virtual EngineSql otherConnectionsStatement() const { return {}; }
    // The engine's version text.
    virtual EngineSql versionStatement() const = 0;

protected:
    // The engine's words for `sql`, which CommonSql read as `serverForm`.
    virtual QString formOf(const QString &sql, const QString &serverForm) const = 0;
    // What a new table needs after CREATE TABLE.
    virtual EngineSqlList afterCreateTableStatements(const QString & /*table*/) const { return {}; }
    // An INSERT in the engine's words (`engineInsert`) that gives the lasting
    // row key itself, as the engine takes it.
    virtual QString rowKeyInsertForm(const QString &engineInsert) const { return engineInsert; }
    static EngineSql engineSql(QString text) { return EngineSql(std::move(text)); }
    // `common`, a part of a statement in the common form, in this engine's
    // words; a null text with *refusal set when it is not in the common form.
    QString engineForm(const QString &common, QString *refusal) const;
};

// A column of the schema as a table of an SQLite file declares it: the
// delivered ones with their storage class alone, those of the upgrade as it
// adds them.
ColumnDefinition SchemaColumnDefinition(const Schema::Column &column);
// Every column of `table` so, and last its lasting row key where it has one.
QList<ColumnDefinition> SchemaColumnDefinitions(const Schema::Table &table);

// The dialect of the connection `db`, from what its driver says the database
// is; SQLite's for a connection that is not open.
const SqlDialect &DialectOf(const QSqlDatabase &db);
// The same for the connection whose driver is `driver`.
const SqlDialect &DialectOf(const QSqlDriver *driver);
// The dialect of the data source `name` before it is opened, from the driver
// it registers.
const SqlDialect &DialectOfDataSource(const QString &name);

// A failure's kind, whichever engine gave it (a failure carries no
// connection): asked of every dialect.
bool IsConnectionLost(const QSqlError &error);
bool IsLockWaitOver(const QSqlError &error);
// Opens `db` (QSqlDatabase::open) to the data source `name`, noting for a
// server the socket the opening added, which the watch over its statements
// drops when the server never answers.
bool OpenWatchedConnection(QSqlDatabase &db, const QString &name);
// That socket of the connection of `driver`; invalid when none was noted.
ConnectionSocket ConnectionSocketOf(const QSqlDriver *driver);
bool IsDiskFull(const QSqlError &error);
// True when the file opened is no database (or one damaged past reading):
// only a database that is a file can be that (SqliteDialect.cpp).
bool IsNotADatabase(const QSqlError &error);
bool IsDamaged(const QSqlError &error);
bool IsSchemaMissing(const QSqlError &error);
