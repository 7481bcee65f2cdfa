#pragma once
// What the connection's files share (opening, statements, transactions, file
// maintenance): the one connection's state and the name of its presence lock.
// Internal to shared/data: the windows include modAccessHandler.h.

#include "platform/data/PresenceLock.h"

#include <QElapsedTimer>
#include <QHash>
#include <QString>

class QSqlDriver;

namespace connection {

struct ConnectionState {
    QString name;      // data-source name the connection was opened with
    QString filePath;  // database file, from the data source's Database entry (SQLite)
    QString folder;    // the shared folder: the file's, or a server data source's KlubbixFolder
    PresenceLock presence;
    // DbTransactions begun and not yet ended, per connection: by its driver,
    // which a connection keeps when it is opened again.
    QHash<const QSqlDriver *, int> transactions;
    QElapsedTimer reopenFailed; // since the last failed attempt to replace a lost server connection
};

ConnectionState &state();

// The presence lock beside the database file `databaseFile` ("KlubbaV2.ldb").
QString lockFilePath(const QString &databaseFile);
// Why that lock could not be taken (the system's error `error`), in the
// user's words.
QString presenceLockFailure(const QString &databaseFile, int error);

} // namespace connection
