#pragma once
// An SQLite table made anew with the lasting row key (SqliteDialect's
// rowKeyStatements): SQLite adds no key to a table that has rows, so the
// table is declared again from its own declaration, as the house made it,
// with the key in it. The declaration is read far enough to place the key:
// its columns before its table constraints (a UNIQUE, CHECK, FOREIGN KEY or
// PRIMARY KEY at the end), a primary key of its own turned into what SQLite
// allows beside the key, options such as STRICT kept. Internal to
// shared/data.

#include <QString>
#include <QStringList>

// What the catalogue says of the table (SqliteDialect's
// rowKeyDeclarationsStatement).
struct SqliteTableFacts {
    QString declaration;         // its CREATE TABLE, as sqlite_master keeps it
    QString ownKey;              // the column that is its own integer primary key (its rowid), if any
    QStringList enforcedForeign; // tables tied to it by a foreign key the connection enforces
};

// The statements that make `table` (its `columns` as pragma_table_info gives
// them, in stored order) anew as `passing`, with every row and value: the
// new table with `keyClause` (the key's column declared), and the copy of the
// rows into it. An integer primary key of the table's own is the row's
// number already: it becomes the key itself, AUTOINCREMENT added, so that
// whatever fills it goes on as before. Any other primary key becomes a
// UNIQUE of the same columns (which is what it is in a table with row
// numbers; a WITHOUT ROWID table's key columns stay required), since a table
// has one primary key. Rows keep their row numbers; a table without any (WITHOUT
// ROWID) numbers them in its key's order.
struct SqliteKeyedTable {
    QString create;
    QString copy;
};
// False with *refusal set, in the user's language, naming the table's shape
// and what to do, when the table cannot be made so.
bool MakeSqliteKeyedTable(const QString &table, const QStringList &columns, const SqliteTableFacts &facts,
                          const QString &passing, const QString &keyClause, SqliteKeyedTable *made, QString *refusal);
