// The SQLite dialect: the database is a file the programs copy, compact and
// measure themselves; statements in the common form run as they are written
// (the common form is a part of SQLite's), after the same reading as on the
// server, so that a statement only the server would misread fails here too.
// What a server needs the file does not: no connection to lose, no support
// to make, no unique keys behind the programs' own tests under the file's
// lock (which queues every writer by itself), no cursors (the file is copied
// with SQLite itself), no catalogue of other systems (the file is checked
// before it is opened), no figures to refresh; its size is measured and the
// presence lock beside it tells who else has it open.

#include "shared/data/SqlDialect.h"

#include "shared/core/Schema.h"
#include "shared/core/modLang.h"
#include "shared/data/DbResult.h"
#include "shared/data/PageCache.h"
#include "shared/data/SqliteKeyedTable.h"
#include "shared/data/Statement.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// The marks of rowKeyDeclarationsStatement's rows.
constexpr const char *kDeclaredTable = "table:";
constexpr const char *kOwnKey = "ownkey:";
constexpr const char *kEnforcedForeign = "foreign:";
constexpr const char *kReplayed = "replay:";

// The condition that the column p of pragma_table_info(t.name) is the
// table's rowid: the table's one primary key, declared INTEGER, without an
// index of its own (which any other primary key has, that of a WITHOUT ROWID
// table and an "INTEGER PRIMARY KEY DESC" of a column among them).
QString ownIntegerKey()
{
    return QStringLiteral(
        "p.pk = 1 AND upper(p.type) = 'INTEGER' AND (SELECT count(*) FROM pragma_table_info(t.name) q "
        "WHERE q.pk > 0) = 1 AND NOT EXISTS (SELECT 1 FROM pragma_index_list(t.name) i WHERE i.origin = 'pk')");
}

class SqliteDialect final : public SqlDialect
{
public:
    SqlEngine engine() const override { return SqlEngine::Sqlite; }

    QVariant value(const QVariant &value) const override { return value; }

    // In double quotes, a double quote inside doubled.
    QString quotedName(const QString &name) const override
    {
        return u'"' + QString(name).replace(u'"', QLatin1String("\"\"")) + u'"';
    }

    bool databaseIsAFile() const override { return true; }
    // The driver opens any file lazily and only writes to stderr when the
    // extension named by LoadExt does not load; ask the new connection
    // itself before anyone relies on it. It must also have opened `file`,
    // the one whose presence lock we hold and whose folder the programs use:
    // the driver manager answers the driver's look-up of the data source from
    // a cache that does not see a file edited by hand for a while.
    QString connectionFault(const QSqlDatabase &db, const QString &file) const override
    {
        Statement query(db);
        if (!query.run(engineSql(QStringLiteral("SELECT count(*) FROM sqlite_master"))) || !query.next())
            return dbReasonText(query.lastError());
        if (!query.run(engineSql(QStringLiteral("SELECT 'åäö', upper('åäö')"))) || !query.next())
            return dbReasonText(query.lastError());
        const QString plain = query.value(0).toString();
        const QString upper = query.value(1).toString();
        if (plain != QStringLiteral("åäö"))
            return Translate(
                       QStringLiteral("Svenska tecken kommer inte oförändrade fram mellan programmet och databasen "
                                      "(teckenkonverteringen i ODBC):")) +
                QStringLiteral(" \"åäö\" → \"") + plain + u'"';
        if (upper != QStringLiteral("ÅÄÖ"))
            return Translate(QStringLiteral("Datakällans tillägg för svenska bokstäver (LoadExt) är inte laddat:")) +
                QStringLiteral(" upper('åäö') → \"") + upper + u'"';
        if (!query.run(engineSql(QStringLiteral("PRAGMA database_list"))))
            return dbReasonText(query.lastError());
        QString opened;
        while (query.next())
            if (query.value(1).toString() == QLatin1String("main"))
                opened = query.value(2).toString();
        if (QFileInfo(opened).canonicalFilePath() != QFileInfo(file).canonicalFilePath())
            return Translate(QStringLiteral("Drivrutinen öppnade %1 i stället för %2")).arg(opened, file);
        if (!query.runEach(sessionStartStatements()))
            return dbReasonText(query.lastError());
        // The program's page cache (PageCache.h); SQLite drops what it holds
        // whenever another program writes.
        if (!query.run(pageCacheStatement(kProgramPageCacheKiB)))
            return dbReasonText(query.lastError());
        return {};
    }
    // The wait for another program's lock is the driver's alone. The driver
    // hands SQLite a busy handler that waits the data source's Timeout, and
    // when a statement still finds the file locked it runs it again in a
    // wait of its own that starts the clock anew: two whole time-outs. Without
    // SQLite's handler a locked statement comes back at once and the driver's
    // own wait, which ends after its Timeout, is the only one.
    EngineSqlList sessionStartStatements() const override
    {
        return {engineSql(QStringLiteral("PRAGMA busy_timeout = 0"))};
    }
    EngineSql pageCacheStatement(int kib) const override
    {
        return engineSql(QStringLiteral("PRAGMA cache_size = -%1").arg(kib));
    }
    // As the UTF-8 the file keeps, the fastest.
    OdbcTextForm longTextForm() const override { return OdbcTextForm::Utf8; }

    bool isLockWaitOver(const QSqlError &error) const override
    {
        // SQLITE_BUSY and SQLITE_LOCKED, which the driver gives only in
        // SQLite's words.
        const QString text = error.databaseText();
        return text.contains(QLatin1String("database is locked")) ||
            text.contains(QLatin1String("database table is locked"));
    }

    // SQLITE_FULL, which the driver gives in SQLite's words and number.
    bool isDiskFull(const QSqlError &error) const override
    {
        return error.databaseText().contains(QLatin1String("database or disk is full"));
    }
    // SQLITE_CORRUPT and SQLITE_IOERR, in SQLite's words as the driver gives
    // them.
    bool isDamaged(const QSqlError &error) const override
    {
        const QString text = error.databaseText();
        return text.contains(QLatin1String("database disk image is malformed")) ||
            text.contains(QLatin1String("disk I/O error"));
    }
    bool isSchemaMissing(const QSqlError &error) const override
    {
        const QString text = error.databaseText();
        return text.contains(QLatin1String("no such table")) || text.contains(QLatin1String("no such column"));
    }

    // Takes the write lock at its first write.
    EngineSqlList beginStatements() const override { return {engineSql(QStringLiteral("BEGIN"))}; }
    EngineSqlList beginWriteStatements() const override { return {engineSql(QStringLiteral("BEGIN IMMEDIATE"))}; }
    // A read transaction of SQLite sees the file as of its first read.
    EngineSqlList beginSnapshotStatements() const override { return {engineSql(QStringLiteral("BEGIN"))}; }

    EngineSql listRowsStatement(const QStringList &columns, const QString &from, QString *refusal) const override
    {
        for (const QString &part : columns + QStringList{QStringLiteral("SELECT 1 FROM ") + from})
            if (engineForm(part, refusal).isNull())
                return {};
        // list_row is the programs' own function of the connection. The rows
        // come to group_concat in the order of the inner statement: an ORDER
        // BY there keeps SQLite from merging the two.
        return engineSql(QStringLiteral("SELECT count(*), group_concat(listed, char(30, 30)) FROM (SELECT "
                                        "list_row(%1) AS listed FROM %2)")
                             .arg(columns.join(QStringLiteral(", ")), from));
    }

    EngineSql changeStampStatement() const override { return engineSql(QStringLiteral("PRAGMA data_version")); }

    // The write-ahead log into the file, passively: a copy of the file alone
    // then holds the day, and no reader or writer is kept waiting.
    EngineSql checkpointStatement() const override
    {
        return engineSql(QStringLiteral("PRAGMA wal_checkpoint(PASSIVE)"));
    }

    // Yes: each chunk walks the index of auction and number from the key.
    bool chunkedSearchPays() const override { return true; }

    QString columnType(const QString &sqliteType, int size) const override
    {
        const QString type = sqliteType.toUpper();
        return size > 0 ? QStringLiteral("%1(%2)").arg(type).arg(size) : type;
    }

    // A column that stands for the row's own number (an INTEGER PRIMARY KEY
    // does), which AUTOINCREMENT keeps from ever being handed out again:
    // without it SQLite gives a new row the number of the newest row
    // deleted, and a window still showing that row would write into the new
    // one.
    QString rowKeyClause() const override
    {
        return quotedName(QString::fromUtf8(Schema::kRowKey)) + QStringLiteral(" INTEGER PRIMARY KEY AUTOINCREMENT");
    }
    // The table's rowid stands for a column of its own, an integer primary
    // key (no other primary key beside it, no index of its own for it),
    // whose numbers AUTOINCREMENT keeps from being handed out again, and no
    // other column takes the name the programs reach it by.
    EngineSql rowKeyPresentStatement() const override
    {
        return engineSql(
            QStringLiteral("WITH t(name) AS (SELECT ?) SELECT EXISTS (SELECT 1 FROM t, sqlite_master m, "
                           "pragma_table_info(t.name) p WHERE m.type = 'table' AND m.name = t.name AND m.sql LIKE "
                           "'%AUTOINCREMENT%' AND %1 AND NOT EXISTS (SELECT 1 FROM pragma_table_xinfo(t.name) x "
                           "WHERE lower(x.name) = 'rowid' AND x.pk = 0))")
                .arg(ownIntegerKey()));
    }
    // The table's declaration, the column that is its own integer primary
    // key, the tables whose foreign keys the connection enforces that point
    // at it, and the declarations of its indexes and triggers, one a row,
    // each after its mark (rowKeyStatements).
    EngineSql rowKeyDeclarationsStatement() const override
    {
        return engineSql(
            QStringLiteral(
                "WITH t(name) AS (SELECT ?) "
                "SELECT '%1' || m.sql, 1, m.rowid FROM t, sqlite_master m WHERE m.type = 'table' AND m.name = t.name "
                "UNION ALL SELECT '%2' || p.name, 2, 0 FROM t, pragma_table_info(t.name) p WHERE %3 "
                "UNION ALL SELECT DISTINCT '%4' || m.name, 3, m.rowid FROM t, sqlite_master m, "
                "pragma_foreign_key_list(m.name) f WHERE m.type = 'table' AND lower(f.\"table\") = lower(t.name) AND "
                "(SELECT foreign_keys FROM pragma_foreign_keys) = 1 "
                "UNION ALL SELECT '%5' || m.sql, 4, m.rowid FROM t, sqlite_master m WHERE m.tbl_name = t.name AND "
                "m.type <> 'table' AND m.sql IS NOT NULL ORDER BY 2, 3")
                .arg(QLatin1String(kDeclaredTable), QLatin1String(kOwnKey), ownIntegerKey(),
                     QLatin1String(kEnforcedForeign), QLatin1String(kReplayed)));
    }
    // What AUTOINCREMENT keeps.
    EngineSql rowKeyHandedOutStatement() const override
    {
        return engineSql(QStringLiteral("SELECT max(seq) FROM sqlite_sequence WHERE name = ?"));
    }
    // SQLite adds no key to a table that has rows: the table is made anew
    // from its own declaration with the key (SqliteKeyedTable.h), every row
    // copied with its number, and its indexes and triggers made again as they
    // were declared; its views see the new table by its name.
    EngineSqlList rowKeyStatements(const QString &table, const QStringList &columns, const QStringList &declarations,
                                   QString *refusal) const override
    {
        SqliteTableFacts facts;
        QStringList replayed;
        for (const QString &row : declarations) {
            const auto marked = [&row](const char *mark, QString *value) {
                if (!row.startsWith(QLatin1String(mark)))
                    return false;
                *value = row.mid(qsizetype(qstrlen(mark)));
                return true;
            };
            QString value;
            if (marked(kDeclaredTable, &value))
                facts.declaration = value;
            else if (marked(kOwnKey, &value))
                facts.ownKey = value;
            else if (marked(kEnforcedForeign, &value))
                facts.enforcedForeign << value;
            else if (marked(kReplayed, &value))
                replayed << value;
        }
        const QString passing = quotedName(QStringLiteral("klubbix_rowkey_") + table);
        SqliteKeyedTable made;
        if (!MakeSqliteKeyedTable(table, columns, facts, passing, rowKeyClause(), &made, refusal))
            return {};
        EngineSqlList statements{
            engineSql(made.create),
            engineSql(made.copy),
            engineSql(QStringLiteral("DROP TABLE %1").arg(quotedName(table))),
            // As the name alone: a view of the table (a house's own) would
            // otherwise be checked while the table is missing, and refuse.
            engineSql(QStringLiteral("PRAGMA legacy_alter_table = ON")),
            engineSql(QStringLiteral("ALTER TABLE %1 RENAME TO %2").arg(passing, quotedName(table))),
            engineSql(QStringLiteral("PRAGMA legacy_alter_table = OFF")),
        };
        for (const QString &declaration : std::as_const(replayed))
            statements << engineSql(declaration);
        return statements;
    }

    // Not SQLite's own (sqlite_sequence, which keeps the keys handed out).
    EngineSql tableNamesStatement() const override
    {
        return engineSql(
            QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND substr(name, 1, 7) <> 'sqlite_'"));
    }
    EngineSql columnNamesStatement() const override
    {
        return engineSql(QStringLiteral("SELECT name FROM pragma_table_info(?)"));
    }
    EngineSql indexNamesStatement() const override
    {
        return engineSql(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'index'"));
    }
    EngineSql versionStatement() const override { return engineSql(QStringLiteral("SELECT sqlite_version()")); }

protected:
    QString formOf(const QString &sql, const QString &) const override { return sql; }
};

} // namespace

const SqlDialect &SqlDialect::Sqlite()
{
    static const SqliteDialect dialect;
    return dialect;
}

// SQLITE_NOTADB ("file is not a database", once "file is encrypted or is not
// a database"), which the driver gives in SQLite's words and number.
bool IsNotADatabase(const QSqlError &error)
{
    return error.databaseText().contains(QLatin1String("is not a database"));
}
