// Transactions on the shared connection (DbTransaction, DbWriteTransaction,
// DbSnapshotTransaction), begun, committed and rolled back with the engine's
// own statements, and counted per connection so that a lost server connection
// is never opened again under an open transaction.

#include "shared/data/modAccessHandler.h"

#include "shared/data/ConnectionState.h"
#include "shared/data/SqlDialect.h"

#include <QSqlError>
#include <QSqlQuery>

#include <utility>

using namespace connection;

DbTransaction::DbTransaction(QSqlDatabase db) : DbTransaction(std::move(db), BeginStatements()) {}

DbTransaction::DbTransaction(QSqlDatabase db, const QStringList &beginStatements) : db_(std::move(db))
{
    ReopenIfLost(db_.driver());
    if (!db_.isValid() || !db_.isOpen()) {
        error_ = QSqlError(QStringLiteral("No database connection"), QString(), QSqlError::ConnectionError);
        return;
    }
    active_ = true;
    ++state().transactions[db_.driver()];
    for (const QString &statement : beginStatements) {
        QSqlQuery query(db_);
        if (!query.exec(statement)) {
            const QSqlError failure = query.lastError();
            rollback();
            error_ = failure;
            return;
        }
    }
}

DbTransaction::~DbTransaction() { rollback(); }

bool DbTransaction::run(const QString &statement)
{
    QSqlQuery query(db_);
    if (query.exec(statement))
        return true;
    if (!error_.isValid())
        error_ = query.lastError();
    return false;
}

bool DbTransaction::commit()
{
    if (!active_)
        return false;
    if (run(QStringLiteral("COMMIT"))) {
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
    ended(db_.driver());
    QSqlQuery query(db_);
    query.exec(QStringLiteral("ROLLBACK"));
}

void DbTransaction::ended(const QSqlDriver *driver)
{
    QHash<const QSqlDriver *, int> &open = state().transactions;
    if (--open[driver] <= 0)
        open.remove(driver);
}

DbWriteTransaction::DbWriteTransaction(QSqlDatabase db) : DbTransaction(std::move(db), BeginWriteStatements()) {}

DbSnapshotTransaction::DbSnapshotTransaction(QSqlDatabase db) : DbTransaction(std::move(db), BeginSnapshotStatements()) {}
