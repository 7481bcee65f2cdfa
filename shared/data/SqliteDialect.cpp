// The SQLite dialect: the database is a file the programs copy, compact and
// measure themselves; statements in the common form run as they are written
// (the common form is a part of SQLite's), after the same reading as on the
// server, so that a statement only the server would misread fails here too.

#include "shared/data/SqlDialect.h"

#include "shared/core/modLang.h"
#include "shared/data/DbResult.h"
#include "shared/data/PageCache.h"
#include "shared/data/Statement.h"

#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>

namespace {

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
    QString connectionAttributes() const override { return {}; }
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
            return dbErrorText(query.lastError());
        if (!query.run(engineSql(QStringLiteral("SELECT 'åäö', upper('åäö')"))) || !query.next())
            return dbErrorText(query.lastError());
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
            return dbErrorText(query.lastError());
        QString opened;
        while (query.next())
            if (query.value(1).toString() == QLatin1String("main"))
                opened = query.value(2).toString();
        if (QFileInfo(opened).canonicalFilePath() != QFileInfo(file).canonicalFilePath())
            return QStringLiteral("the driver opened ") + opened + QStringLiteral(" instead of ") + file;
        // The program's page cache (PageCache.h); SQLite drops what it holds
        // whenever another program writes.
        if (!query.run(pageCacheStatement(kProgramPageCacheKiB)))
            return dbErrorText(query.lastError());
        return {};
    }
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

    // SQLITE_FULL, which the driver gives in SQLite's words and number.
    bool isDiskFull(const QSqlError &error) const override
    {
        return error.databaseText().contains(QLatin1String("database or disk is full"));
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
        for (const QString &part : columns + QStringList{QStringLiteral("SELECT 1 FROM ") + from})
            if (engineForm(part, refusal).isNull())
                return {};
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
    EngineSql rowsAsJsonCursorStatement(const QString &, const QString &, const QStringList &) const override
    {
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
