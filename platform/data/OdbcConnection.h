#pragma once
// What the ODBC driver knows of a connection without asking the server.

#include <QSqlDatabase>

// True when the driver has found the connection `db` cut (the server went
// away, restarted or ended the session): its next statement cannot succeed.
// The driver finds out only when a statement fails, so a connection cut since
// its last statement still counts as alive. False for a connection that is
// not an ODBC one or whose driver cannot tell.
bool OdbcConnectionDead(const QSqlDatabase &db);
