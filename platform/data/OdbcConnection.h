#pragma once
// What the ODBC driver knows of a connection, and of a statement that
// failed, without asking the server.

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

// True when the driver has found the connection `db` cut (the server went
// away, restarted or ended the session): its next statement cannot succeed.
// The driver finds out only when a statement fails, so a connection cut since
// its last statement still counts as alive. False for a connection that is
// not an ODBC one or whose driver cannot tell.
bool OdbcConnectionDead(const QSqlDatabase &db);

// The SQLSTATE of the failure of `query`'s last statement, as the driver
// reports it (Qt keeps only the driver's own number and words); empty when the
// statement did not fail, or `query` is not an ODBC one.
QString OdbcStatementState(const QSqlQuery &query);
