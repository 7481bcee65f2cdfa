#include "shared/data/Statement.h"

#include "shared/data/ConnectionState.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/StatementRecord.h"

#include <QSqlDriver>

using namespace connection;

Statement::Statement(const QSqlDatabase &db) : query_(db), dialect_(&DialectOf(db))
{
    query_.setForwardOnly(true);
}

bool Statement::refuse(const QString &why)
{
    // Nothing stays prepared: a run after a refused prepare fails too.
    prepared_ = false;
    writes_ = false;
    common_.clear();
    error_ = QSqlError(QString(), why, QSqlError::StatementError);
    return false;
}

bool Statement::prepare(const QString &sql)
{
    const SqlDialect::Prepared read = dialect_->prepare(sql);
    if (!read.refusal.isEmpty())
        return refuse(QStringLiteral("Not in the common form: ") + read.refusal);
    if (!prepare(read.sql))
        return false;
    writes_ = read.writes;
    common_ = sql;
    return true;
}

bool Statement::prepare(const EngineSql &sql)
{
    error_ = QSqlError();
    writes_ = false;
    prepared_ = false;
    common_.clear();
    if (sql.isEmpty())
        return refuse(QStringLiteral("No statement for this engine"));
    // The beginning of an action: a lost server connection is opened again
    // first.
    ReopenIfLost(query_.driver());
    prepared_ = query_.prepare(sql.text());
    if (!prepared_)
        error_ = dialect_->failureOf(query_);
    return prepared_;
}

namespace {

// Runs `query` (`sql`, or what was prepared) under the dialect's watch; a
// failure goes to *error (unless it holds one already) as the dialect reads
// it, taken here while the driver still holds it. A statement whose deadline
// passed failed because the server did not answer in time, whether the
// cancel or the drop of the connection ended it: that is told as a cut
// connection (class 08), in the driver's words.
bool execWatched(const SqlDialect &dialect, QSqlQuery &query, const QString *sql, QSqlError *error)
{
    const std::unique_ptr<StatementDeadline> watch = dialect.watchStatement(query.driver());
    const bool done = sql ? query.exec(*sql) : query.exec();
    if (!done && error && !error->isValid()) {
        const QSqlError failure = dialect.failureOf(query);
        *error = watch && watch->passed() ? QSqlError(failure.driverText(), failure.databaseText(),
                                                      QSqlError::ConnectionError, QStringLiteral("08006"))
                                          : failure;
    }
    return done;
}

// Runs `sql` on the connection of `driver` beside the prepared statement.
bool runBeside(const SqlDialect &dialect, const QSqlDriver *driver, const EngineSql &sql, QSqlError *error)
{
    QSqlQuery side(driver->createResult());
    return execWatched(dialect, side, &sql.text(), error);
}

} // namespace

bool Statement::run(const QVariantList &values)
{
    if (!prepared_)
        return false;
    const QSqlDriver *driver = query_.driver();
    const bool ownTransaction =
        writes_ && dialect_->writeTakesItsOwnTransaction() && driver && !state().transactions.contains(driver);
    error_ = QSqlError();
    if (ownTransaction) {
        for (const EngineSql &begin : dialect_->beginWriteStatements()) {
            if (!runBeside(*dialect_, driver, begin, &error_)) {
                runBeside(*dialect_, driver, dialect_->rollbackStatement(), nullptr);
                return false;
            }
        }
    }
    for (const QVariant &value : values)
        query_.addBindValue(dialect_->value(value));
    bool done = execWatched(*dialect_, query_, nullptr, &error_);
    // A commit that fails leaves nothing written: the connection was cut,
    // which is what the error then reports.
    if (ownTransaction) {
        if (done && !runBeside(*dialect_, driver, dialect_->commitStatement(), &error_))
            done = false;
        if (!done)
            runBeside(*dialect_, driver, dialect_->rollbackStatement(), nullptr);
    }
    if (done && !common_.isEmpty())
        RecordRanStatement(common_);
    return done;
}

bool Statement::run(const QString &sql, const QVariantList &values)
{
    return prepare(sql) && run(values);
}

bool Statement::run(const EngineSql &sql, const QVariantList &values)
{
    return prepare(sql) && run(values);
}

bool Statement::runEach(const EngineSqlList &statements)
{
    for (const EngineSql &statement : statements)
        if (!run(statement))
            return false;
    return true;
}
