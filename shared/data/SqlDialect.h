#pragma once
// Where the two engines the data source may reach differ: the embedded SQLite
// file and a database server (PostgreSQL). The stores and windows write their
// statements once, in SQLite's form; the connection runs each through
// EngineStatement, and the few things that have no common form (the write
// lock, the joined list rows, the change check, the schema's catalogue and
// types) are asked of this file. Nobody else tests which engine runs.

#include "platform/data/OdbcText.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

class QSqlError;
class QSqlQuery;

enum class SqlEngine { Sqlite, Server };

// The engine a data source's driver reaches: a server for the PostgreSQL
// driver (by its registered name or its library), SQLite otherwise.
SqlEngine EngineOfDriver(const QString &driver);

// The engine of the open connection (SQLite while none is open). Set by the
// connection when it opens.
SqlEngine CurrentEngine();
void SetCurrentEngine(SqlEngine engine);

// `sql`, written for SQLite, in the form the open connection's engine runs.
QString EngineStatement(const QString &sql);
// The server's form of an SQLite statement: every name folded to lower case
// (the server folds only ASCII letters, so "KUNDNR_KÖP" and "kundnr_köp" would
// be two names) and quoted; SQLite's own functions (char, ifnull, instr,
// group_concat) by their server names; LIKE as the server's ILIKE, with no
// escape character for a bound pattern that names none (SQLite has none
// then). rowid stays rowid: every server table has a row-number column of
// that name (see AddRowNumberStatement). Texts in single quotes are left as
// they are. CAST(x AS INTEGER) reads a text as SQLite does, as far as it
// holds a whole number ('12a' is 12, '500,5' 500, '' 0), where the server's
// own cast would fail the statement.
QString ServerStatement(const QString &sql);

// A value to bind, in the form the open connection's engine compares as
// SQLite does. The server's driver sends a number with its type, and the
// server has no comparison of a text column with a number (SQLite converts);
// a text it types from where the value stands. So on the server a number,
// null or not, goes as its text.
QVariant EngineValue(const QVariant &value);

// The statements a new connection runs before any other (none on SQLite):
// on the server, the schema of our own that holds SQLite's functions (see
// EngineSupportStatements) is put at the end of the search path, so that the
// programs' statements find them and nobody else's SQL meets them.
QStringList SessionStartStatements();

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
};
// The waits the server connections opened from now on get; tests shorten
// them.
void SetServerWaits(const ServerWaits &waits);

// The server driver's connection attributes ("Key=value;…") the programs
// open a server data source with, over the data source's own: how statements
// travel and how long they wait (ServerWaits), and the driver's own logging
// off, never what statements mean.
QString ServerConnectionAttributes();

// The statements that begin a transaction that may write (see DbTransaction),
// run in order: on SQLite a transaction that takes the write lock at its
// first write, on the server one that takes it at its start, as every writer
// there does (a writer that took it only at its first write would hold the
// rows it wrote while it waits, and two such writers could wait for each
// other).
QStringList BeginStatements();
// The statements that begin a transaction holding the database's write lock
// from its start (see DbWriteTransaction), run in order.
QStringList BeginWriteStatements();
// The statements that begin a read-only transaction that sees the whole
// database as of one moment, whatever others commit meanwhile (a copy reads
// in one).
QStringList BeginSnapshotStatements();
// True when a statement failed because the connection to the server was cut
// (the server restarted or ended the session, the network went away).
bool IsConnectionLost(const QSqlError &error);
// True when a statement gave up waiting for a lock another program held
// (SQLite's busy time-out, the server's lock_timeout).
bool IsLockWaitOver(const QSqlError &error);

// The statement that sets the connection's page cache to `kib` KiB; empty
// where the engine keeps no cache per connection (the server).
QString PageCacheStatement(int kib);
// The statement that refreshes the engine's figures about `tables` after
// many rows were written into them, so that its plans fit the rows; empty
// where the engine keeps none worth refreshing (SQLite, whose planner copes
// without them).
QString AnalyzeTablesStatement(const QStringList &tables);

// One statement that gives every row of `from` as one text: the values of
// `columns` joined by the unit separator (character 31), null as the empty
// text and a separator inside a value as a blank, the rows joined by the
// record separator (character 30) in the order `from` gives them; null when
// there is no row.
QString ListRowsStatement(const QStringList &columns, const QString &from);
// How that one long text is read from the statement (ReadWholeTextUnits): from
// SQLite as the UTF-8 it keeps, the fastest; from the server as wide
// characters, which its driver hands over whole whatever the process's
// locale, where it converts a narrow text into the locale's character set
// and fails on å, ä and ö under a POSIX one.
OdbcTextForm LongTextForm();

// The change check of screens that follow the database: a statement whose one
// value changes whenever the tables change.
QString ChangeStampStatement();
// What the schema upgrade runs so that the server takes SQLite's statements
// (nothing on SQLite): a counter row that statement triggers on `tables` bump
// once per transaction for ChangeStampStatement; SQLite's typeof(), quote()
// of a number, unicode(), LIKE of a whole number and CAST of a text to a
// whole number, in a schema of our own; and a row number for every table
// that has none yet (a database of an earlier version), given in the order
// the rows were stored. What an earlier version made in the tables' own
// schema moves to ours.
QStringList EngineSupportStatements(const QStringList &tables);
// A statement whose one value is true when the database has everything
// EngineSupportStatements makes; empty where the engine needs nothing.
QString EngineSupportPresentStatement();
// The statement that gives a new table of the server its row number: SQLite's
// rowid, the order in which the rows were added, which an update leaves as it
// is. Empty on SQLite, where every table has one of its own.
QString AddRowNumberStatement(const QString &table);

// What the upgrade runs after the indexes, so that the object search's LIKE
// with a wildcard in front need not read every description on the server
// (nothing on SQLite, which reads its file faster than the server its
// table): a trigram index on the description, from the server's own
// extension pg_trgm. A role that may not make the extension (it lacks the
// right to create in the database, or the server lacks the extension) leaves
// it unmade without failing, and the search then reads every description as
// before; the index is made where the extension is there, whoever made it.
QStringList SearchIndexStatements();

// Whether a search read in chunks (each after the last hit of the chunk
// before, see ObjectStore::SearchDescriptions) costs each chunk only its own
// rows: on SQLite, which walks the index of auction and number from the key,
// yes. On the server, whose trigram index (SearchIndexStatements) finds every
// hit and sorts them for any chunk, no: there the rest after the first chunk
// comes in one statement.
bool ChunkedSearchPays();

// A key the server holds unique: the auction's name as the programs compare
// it (letter case ignored) and the customer number. The programs test a name
// or number under the write lock before they write it; the server's index is
// a second line of defence behind them (SQLite's file, one writer at a time,
// needs none). Each in the server's own words.
struct UniqueKey {
    QString duplicates; // the values more than one row holds, one per row
    QString create;     // makes the index (when it is not there)
    QString heldTwice;  // the refusal of a database that holds such values, before their list
};
QList<UniqueKey> UniqueKeys();
// True when `failed`, a write that just failed, was refused by one of the
// server's unique keys: another workstation wrote that name or number.
bool IsUniqueKeyRefusal(const QSqlQuery &failed);

// The names of the tables in the database (one per row) and of the columns of
// the table bound to its one "?".
QString TableNamesStatement();
// The names of the tables and views of the whole server database, whoever
// made them, in any schema but the server's own and ours (a name outside the
// schema our tables are in as "schema.name"); empty on SQLite, whose file is
// checked before it is opened.
QString AllServerTablesStatement();
QString ColumnNamesStatement();
// A statement giving the database's size in bytes where the engine keeps its
// own files (the server); empty where the database is a file to measure.
QString DatabaseSizeStatement();
// A statement giving how many other programs are connected to the database,
// where the engine can tell (the server); empty where the presence lock
// beside the database file tells.
QString OtherConnectionsStatement();
// The statement that compacts `tables` and refreshes the engine's figures
// about them, run outside a transaction (the server's VACUUM); empty where
// the database is a file compacted into a copy.
QString CompactTablesStatement(const QStringList &tables);
// The engine's version text for the system information.
QString EngineVersionStatement();
// A column type as the schema declares it for SQLite ("TEXT", "INTEGER",
// "REAL", with a size for a limited text) in the engine's own words: on the
// server whole numbers stay 64-bit, REAL is double precision and a sized text
// a varchar of that size.
QString ColumnType(const QString &sqliteType, int size = 0);
