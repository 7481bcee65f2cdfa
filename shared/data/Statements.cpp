// The statements every part of the program shares: names that may stand
// where no value can be bound, the two small lookups, the engine's table
// figures and the change stamp.

#include "shared/data/modAccessHandler.h"
#include "shared/data/CommonSql.h"

#include "shared/data/DbResult.h"
#include "shared/data/SqlDialect.h"
#include "shared/data/Statement.h"

#include <QSqlError>

// True for 1 to 128 characters, each a letter, digit or underscore; LookupFirstValue and
// UpdateColumn refuse any other name before putting it into the statement text.
bool IsPlainIdentifier(const QString &name)
{
    if (name.isEmpty() || name.size() > 128)
        return false;
    for (const QChar c : name)
        if (!c.isLetterOrNumber() && c != '_')
            return false;
    return true;
}

// The value in the first row the engine returns. Empty when no connection is open, a name is
// refused, the statement fails or the table has no rows, so an empty result does not tell these
// apart.
QString LookupFirstValue(const QString &column, const QString &table)
{
    if (!IsDatabaseOpen() || !IsPlainIdentifier(column) || !IsPlainIdentifier(table))
        return {};
    Statement query(gblConnection());
    if (!query.run("SELECT " + CommonName(column) + " FROM " + CommonName(table)) || !query.next())
        return {};
    return query.value(0).toString();
}

// Sets the column in every row of the table, since there is no WHERE. A failed update returns
// before commit, leaving the transaction's destructor to roll it back.
bool UpdateColumn(const QString &column, const QString &value, const QString &table)
{
    if (!IsDatabaseOpen() || !IsPlainIdentifier(column) || !IsPlainIdentifier(table))
        return false;
    DbTransaction transaction;
    if (!transaction.isActive())
        return false;
    Statement query(gblConnection());
    if (!query.run("UPDATE " + CommonName(table) + " SET " + CommonName(column) + " = ?", {value}))
        return false;
    return transaction.commit();
}

bool AnalyzeTables(const QStringList &tables, QString *error)
{
    const LongServerWork longWork;
    Statement query(gblConnection());
    const EngineSql statement = query.dialect().analyzeTablesStatement(tables);
    // An engine without such a statement gives an empty one; that counts as success.
    if (statement.isEmpty() || query.run(statement))
        return true;
    const QString reason = dbErrorText(query.lastError());
    qWarning("Cannot refresh the figures of the tables %s: %s", qPrintable(tables.join(u',')), qPrintable(reason));
    if (error)
        *error = reason;
    return false;
}

// For example, planned 1000 needs at least 100 added, while planned 5 gives 5/10 = 0, so any added
// row is enough. A negative planned count means unknown, and then refreshing is always worthwhile.
bool FiguresWorthRefreshing(qint64 added, qint64 planned)
{
    if (added <= 0)
        return false;
    return planned < 0 || added >= planned / 10;
}

bool AnalyzeTableAfterAdding(const QString &table, qint64 added, QString *error)
{
    Statement query(gblConnection());
    const EngineSql planned = query.dialect().plannedRowsStatement(table);
    if (planned.isEmpty())
        return true;
    // Stays -1 when the count cannot be read, so the table is refreshed anyway.
    qint64 rows = -1;
    if (query.run(planned) && query.next())
        rows = query.value(0).toLongLong();
    else
        qWarning("Cannot read the figures of the table %s: %s", qPrintable(table),
                 qPrintable(dbErrorText(query.lastError())));
    // Releases the count's result before AnalyzeTables runs on the same connection.
    query.finish();
    if (!FiguresWorthRefreshing(added, rows))
        return true;
    return AnalyzeTables({table}, error);
}

// Empty when the statement fails or returns no row.
std::optional<qint64> DatabaseChangeStamp(const QSqlDatabase &db)
{
    Statement query(db);
    if (!query.run(query.dialect().changeStampStatement()) || !query.next())
        return std::nullopt;
    return query.value(0).toLongLong();
}
