// The SQLite dialect: the database is a file the programs copy, compact and
// measure themselves; statements in the common form run as they are written
// (the common form is a part of SQLite's), after the same reading as on the
// server, so that a statement only the server would misread fails here too.

#include "shared/data/SqlDialect.h"

#include <QSqlError>
#include <QSqlQuery>

namespace {

class SqliteDialect final : public SqlDialect
{
public:
    SqlEngine engine() const override { return SqlEngine::Sqlite; }
    QString engineName() const override { return QStringLiteral("SQLite"); }

    QVariant value(const QVariant &value) const override { return value; }

    // In double quotes, a double quote inside doubled.
    QString quotedName(const QString &name) const override
    {
        return u'"' + QString(name).replace(u'"', QLatin1String("\"\"")) + u'"';
    }

    bool databaseIsAFile() const override { return true; }
    QString connectionAttributes() const override { return {}; }
    EngineSqlList sessionStartStatements() const override { return {}; }
    EngineSql pageCacheStatement(int kib) const override
    {
        return engineSql(QStringLiteral("PRAGMA cache_size = -%1").arg(kib));
    }
    // As the UTF-8 the file keeps, the fastest.
    OdbcTextForm longTextForm() const override { return OdbcTextForm::Utf8; }

    // The file is on this computer: no connection to lose.
    bool isConnectionLost(const QSqlError &) const override { return false; }

    bool isLockWaitOver(const QSqlError &error) const override
    {
        // SQLITE_BUSY and SQLITE_LOCKED, which the driver gives only in
        // SQLite's words.
        const QString text = error.databaseText();
        return text.contains(QLatin1String("database is locked")) ||
               text.contains(QLatin1String("database table is locked"));
    }

    // The file takes one writer at a time and the programs test a key under
    // its lock before they write it: no unique key behind them.
    bool isUniqueKeyRefusal(const QSqlQuery &) const override { return false; }

    // Takes the write lock at its first write.
    EngineSqlList beginStatements() const override { return {engineSql(QStringLiteral("BEGIN"))}; }
    EngineSqlList beginWriteStatements() const override { return {engineSql(QStringLiteral("BEGIN IMMEDIATE"))}; }
    // A read transaction of SQLite sees the file as of its first read.
    EngineSqlList beginSnapshotStatements() const override { return {engineSql(QStringLiteral("BEGIN"))}; }
    // The file's lock queues every writer by itself.
    bool writeTakesItsOwnTransaction() const override { return false; }

    EngineSql listRowsStatement(const QStringList &columns, const QString &from, QString *refusal) const override
    {
        for (const QString &part : columns + QStringList{QStringLiteral("SELECT 1 FROM ") + from}) {
            const Prepared read = prepare(part);
            if (!read.refusal.isEmpty()) {
                if (refusal)
                    *refusal = read.refusal;
                return {};
            }
        }
        // list_row is the programs' own function of the connection. The rows
        // come to group_concat in the order of the inner statement: an ORDER
        // BY there keeps SQLite from merging the two.
        return engineSql(
            QStringLiteral("SELECT group_concat(listed, char(30)) FROM (SELECT list_row(%1) AS listed FROM %2)")
                .arg(columns.join(QStringLiteral(", ")), from));
    }

    EngineSql changeStampStatement() const override { return engineSql(QStringLiteral("PRAGMA data_version")); }

    // Yes: each chunk walks the index of auction and number from the key.
    bool chunkedSearchPays() const override { return true; }

    // The file is copied with SQLite itself, never read in batches.
    EngineSql openCursorStatement(const QString &, const QString &, QString *refusal) const override
    {
        if (refusal)
            *refusal = QStringLiteral("SQLite has no cursors");
        return {};
    }
    EngineSql fetchCursorStatement(const QString &, int) const override { return {}; }
    EngineSql closeCursorStatement(const QString &) const override { return {}; }

    QString columnType(const QString &sqliteType, int size) const override
    {
        const QString type = sqliteType.toUpper();
        return size > 0 ? QStringLiteral("%1(%2)").arg(type).arg(size) : type;
    }

    EngineSqlList engineSupportStatements(const QStringList &) const override { return {}; }
    EngineSql engineSupportPresentStatement() const override { return {}; }
    // SQLite reads its file faster than the server its table: the search
    // needs no index of its own.
    EngineSqlList searchIndexStatements() const override { return {}; }
    QList<UniqueKey> uniqueKeys() const override { return {}; }
    // The planner copes without refreshed figures.
    EngineSql analyzeTablesStatement(const QStringList &) const override { return {}; }
    // The file is compacted into a copy (FileMaintenance.cpp).
    EngineSql compactTablesStatement(const QStringList &) const override { return {}; }

    EngineSql tableNamesStatement() const override
    {
        return engineSql(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table'"));
    }
    EngineSql columnNamesStatement() const override
    {
        return engineSql(QStringLiteral("SELECT name FROM pragma_table_info(?)"));
    }
    // The file is checked before it is opened.
    EngineSql otherSystemsTablesStatement() const override { return {}; }
    // The file is measured.
    EngineSql databaseSizeStatement() const override { return {}; }
    // The presence lock beside the file tells.
    EngineSql otherConnectionsStatement() const override { return {}; }
    EngineSql versionStatement() const override { return engineSql(QStringLiteral("SELECT sqlite_version()")); }

protected:
    QString formOf(const QString &sql, const QString &) const override { return sql; }
    // Every SQLite table has a row number of its own.
    EngineSqlList afterCreateTableStatements(const QString &) const override { return {}; }
};

} // namespace

const SqlDialect &SqlDialect::Sqlite()
{
    static const SqliteDialect dialect;
    return dialect;
}
