#pragma once
// Copies between a server database and an SQLite file of the same tables: a
// backup or an upload of a server database is such a file, so that it opens
// with the same programs, isql and sqlite3 whatever the engine; and a house
// moves its database to a server and back with them.

#include <QList>
#include <QSqlDatabase>
#include <QString>

// One table a copy wrote, with its rows.
struct TableRowCount {
    QString table;
    qint64 rows = 0;
};

// Fills the empty SQLite file `target` with the tables of the schema as the
// upgrade leaves an SQLite database, and with the rows the server database on
// `db` holds as of one moment: everything is read in one read-only
// transaction that sees one snapshot, and written with one prepared insert
// per table in one SQLite transaction. Every table's rows are counted in the
// copy and compared with the server's count in the same snapshot. False with
// the reason in *error; *copied (when given) lists the tables and rows.
bool CopyServerToSqliteFile(const QSqlDatabase &db, const QString &target, QList<TableRowCount> *copied,
                            QString *error);

// Copies the SQLite database file `source` (the delivered one or a house's
// own, of any version the upgrade knows) into the server database of the
// shared connection, which must hold no table, in one write transaction: the
// source's tables with their columns (those the schema knows as the upgrade
// makes them on the server), all their rows as of one moment and numbered on
// the server in the file's row order, a row count per
// table checked, and then the schema upgrade, so that an older database
// arrives current. Nothing is left on the server when it fails. False with the
// reason in *error; *copied (when given) lists the tables and rows copied.
bool CopySqliteFileToServer(const QString &source, QList<TableRowCount> *copied, QString *error);


// Why SQLite failed with the result `code` and its `message`: in the user's
// words where the reason is one a file system gives (a full disk, a disk
// error, no permission), else SQLite's own message.
QString SqliteFailureText(int code, const QString &message);

// The tables of the SQLite database file `file` with their rows, in the order
// the file stores them; false with the reason in *error.
bool CountSqliteFileRows(const QString &file, QList<TableRowCount> *tables, QString *error);
