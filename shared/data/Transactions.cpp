// Transactions on the shared connection (DbTransaction, DbWriteTransaction,
// DbSnapshotTransaction), begun, committed and rolled back with the engine's
// own statements, and counted per connection so that a lost server connection
// is never opened again under an open transaction.

#include "shared/data/modAccessHandler.h"

#include "shared/data/ConnectionState.h"
#include "shared/data/SqlDialect.h"
#include "shared/data/Statement.h"

#include <QSqlError>

#include <utility>

using namespace connection;

DbTransaction::DbTransaction(QSqlDatabase db) : DbTransaction(std::move(db), &SqlDialect::beginStatements) {}

DbTransaction::DbTransaction(QSqlDatabase db, BeginStatements begin) : db_(std::move(db))
{
    ReopenIfLost(db_.driver());
    if (!db_.isValid() || !db_.isOpen()) {
        error_ = QSqlError(QStringLiteral("No database connection"), QString(), QSqlError::ConnectionError);
        return;
    }
    active_ = true;
    ++state().transactions[db_.driver()];
    Statement query(db_);
    for (const EngineSql &statement : (query.dialect().*begin)()) {
        if (!query.run(statement)) {
            const QSqlError failure = query.lastError();
            rollback();
            error_ = failure;
            return;
        }
    }
}

DbTransaction::~DbTransaction() { rollback(); }

bool DbTransaction::run(const EngineSql &statement)
{
    Statement query(db_);
    if (query.run(statement))
        return true;
    if (!error_.isValid())
        error_ = query.lastError();
    return false;
}

bool DbTransaction::commit()
{
    if (!active_)
        return false;
    if (run(DialectOf(db_).commitStatement())) {
        active_ = false;
        ended(db_.driver());
        return true;
    }
    // A failed commit may leave the transaction open (a busy database) or
    // the engine may have undone it already (a full disk); the rollback ends
    // it in both cases, and its own complaint about a transaction that is no
    // longer there is no news.
    rollback();
    return false;
}

void DbTransaction::rollback()
{
    if (!active_)
        return;
    active_ = false;
    // Still counted as open while the rollback runs, so that a lost server
    // connection is not opened again for it (the server undid the
    // transaction with the session).
    Statement query(db_);
    query.run(query.dialect().rollbackStatement());
    ended(db_.driver());
}

void DbTransaction::ended(const QSqlDriver *driver)
{
    QHash<const QSqlDriver *, int> &open = state().transactions;
    if (--open[driver] <= 0)
        open.remove(driver);
}

DbWriteTransaction::DbWriteTransaction(QSqlDatabase db) : DbTransaction(std::move(db), &SqlDialect::beginWriteStatements)
{
}

DbSnapshotTransaction::DbSnapshotTransaction(QSqlDatabase db)
    : DbTransaction(std::move(db), &SqlDialect::beginSnapshotStatements)
{
}
