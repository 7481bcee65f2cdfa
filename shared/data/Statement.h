#pragma once
// The one way the data layer runs SQL. A Statement belongs to a connection
// and speaks through that connection's dialect (SqlDialect.h): a statement in
// the programs' common form (a QString, see CommonSql.h) is read and handed
// to the engine in its own words, one a dialect wrote (EngineSql) as it is;
// every value is bound as the engine compares it. Before the first statement
// of an action a lost server connection is opened again (ReopenIfLost), and
// on a server a write outside any transaction runs in one of its own that
// takes the write lock first, as every writer does there.

#include "shared/data/SqlDialect.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>

class Statement
{
public:
    explicit Statement(const QSqlDatabase &db);
    Statement(const Statement &) = delete;
    Statement &operator=(const Statement &) = delete;

    const SqlDialect &dialect() const { return *dialect_; }

    // Prepares `sql`; false when it could not be, with the reason in
    // lastError() (a statement not in the common form is refused before the
    // engine sees it).
    bool prepare(const QString &sql);
    bool prepare(const EngineSql &sql);
    // Binds `values` in order to what was prepared and runs it, as often as
    // wanted; false on a failure, described by lastError().
    bool run(const QVariantList &values = {});
    // Prepares and runs in one.
    bool run(const QString &sql, const QVariantList &values = {});
    bool run(const EngineSql &sql, const QVariantList &values = {});
    // Runs each of `statements` in order; false at the first that fails.
    bool runEach(const EngineSqlList &statements);

    // The rows of what ran, forward only.
    bool next() { return query_.next(); }
    QVariant value(int column) const { return query_.value(column); }
    bool isNull(int column) const { return query_.isNull(column); }
    int numRowsAffected() const { return query_.numRowsAffected(); }
    // Ends the reading of the rows, so that the connection may run another
    // statement (SQLite's ODBC driver runs one at a time).
    void finish() { query_.finish(); }
    QSqlError lastError() const { return error_.isValid() ? error_ : query_.lastError(); }
    // The statement as the driver runs it: for readers that take the ODBC
    // statement itself (a long text, the driver's state of a failure) and for
    // functions that read a row from a QSqlQuery.
    const QSqlQuery &query() const { return query_; }

private:
    bool refuse(const QString &why);

    QSqlQuery query_;
    const SqlDialect *dialect_;
    QSqlError error_;       // a failure of our own, before the engine's
    QString common_;        // what was prepared, in the common form (or none)
    bool writes_ = false;   // what was prepared changes rows
    bool prepared_ = false; // something was prepared to run
};
