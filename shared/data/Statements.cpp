// The statements every part of the program shares: a statement prepared,
// bound and run on its connection (ExecBound), names that may stand where no
// value can be bound, the two small lookups, the engine's table figures and
// the change stamp.

#include "shared/data/modAccessHandler.h"

#include "shared/data/ConnectionState.h"
#include "shared/data/DbResult.h"
#include "shared/data/SqlDialect.h"
#include "shared/data/Statement.h"

#include <QRegularExpression>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>

using namespace connection;

namespace {

// A name in brackets is always a name to SQLite; in double quotes an unknown
// column would silently become a text constant ("SELECT "nix" FROM t" gives
// 'nix' for every row).
QString quoted(const QString &identifier) { return '[' + identifier + ']'; }

} // namespace

bool IsPlainIdentifier(const QString &name)
{
    if (name.isEmpty() || name.size() > 128)
        return false;
    for (const QChar c : name)
        if (!c.isLetterOrNumber() && c != '_')
            return false;
    return true;
}

QString LookupFirstValue(const QString &column, const QString &table)
{
    if (!IsDatabaseOpen() || !IsPlainIdentifier(column) || !IsPlainIdentifier(table))
        return {};
    Statement query(gblConnection());
    if (!query.run("SELECT " + quoted(column) + " FROM " + quoted(table)) || !query.next())
        return {};
    return query.value(0).toString();
}

bool UpdateColumn(const QString &column, const QString &value, const QString &table)
{
    if (!IsDatabaseOpen() || !IsPlainIdentifier(column) || !IsPlainIdentifier(table))
        return false;
    DbTransaction transaction;
    if (!transaction.isActive())
        return false;
    Statement query(gblConnection());
    if (!query.run("UPDATE " + quoted(table) + " SET " + quoted(column) + " = ?", {value}))
        return false;
    return transaction.commit();
}

bool AnalyzeTables(const QStringList &tables, QString *error)
{
    Statement query(gblConnection());
    const EngineSql statement = query.dialect().analyzeTablesStatement(tables);
    if (statement.isEmpty() || query.run(statement))
        return true;
    const QString reason = dbErrorText(query.lastError());
    qWarning("Cannot refresh the figures of the tables %s: %s", qPrintable(tables.join(u',')), qPrintable(reason));
    if (error)
        *error = reason;
    return false;
}

namespace {

// True when `sql` changes rows.
bool isWrite(const QString &sql)
{
    static const QRegularExpression write(QStringLiteral("^\\s*(insert|update|delete)\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    return write.match(sql).hasMatch();
}

// Ends the transaction of its own that a write outside one ran in (see
// ExecBound) on the connection of `driver`: committed when `commit`, rolled
// back otherwise. False unless committed.
bool endOwnTransaction(const QSqlDriver *driver, bool commit)
{
    QSqlQuery end(driver->createResult());
    if (commit && end.exec(QStringLiteral("COMMIT")))
        return true;
    end.exec(QStringLiteral("ROLLBACK"));
    return false;
}

} // namespace

bool ExecBound(QSqlQuery &query, const QString &sql, const QVariantList &values)
{
    ReopenIfLost(query.driver());
    query.setForwardOnly(true);
    // On the server a write outside a transaction runs in one of its own, so
    // that it takes the write lock first as every writer does there: a test
    // and a write in one statement ("insert unless the name is taken") then
    // see every other writer's work. SQLite's file takes its lock itself.
    const SqlDialect &dialect = DialectOf(query.driver());
    const bool ownTransaction =
        dialect.writeTakesItsOwnTransaction() && isWrite(sql) && !state().transactions.contains(query.driver());
    if (ownTransaction) {
        // On the query itself, so that a failure is its own.
        for (const EngineSql &statement : dialect.beginWriteStatements()) {
            if (!query.exec(statement.text())) {
                endOwnTransaction(query.driver(), false);
                return false;
            }
        }
    }
    const SqlDialect::Prepared read = dialect.prepare(sql);
    bool done = read.refusal.isEmpty() && query.prepare(read.sql.text());
    if (done) {
        for (const QVariant &value : values)
            query.addBindValue(dialect.value(value));
        done = query.exec();
    }
    // A commit that fails leaves nothing written: the connection was cut,
    // which is what dbErrorText then reports.
    if (ownTransaction)
        done = endOwnTransaction(query.driver(), done);
    return done;
}

std::optional<qint64> DatabaseChangeStamp(const QSqlDatabase &db)
{
    Statement query(db);
    if (!query.run(query.dialect().changeStampStatement()) || !query.next())
        return std::nullopt;
    return query.value(0).toLongLong();
}
