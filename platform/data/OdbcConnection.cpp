/*
 * Reaches past Qt's SQL classes to the ODBC handles they hold: the connection's, to ask whether
 * the driver marked it dead, and a statement's, to read the SQLSTATE of its first diagnostic
 * record. Each answers only for Qt's ODBC driver, recognised by its class name.
 */
#include "platform/data/OdbcConnection.h"

#include <QMetaObject>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlResult>
#include <QVariant>

#include <sql.h>
#include <sqlext.h>

#include <cstring>

namespace {

// The ODBC connection handle of `db`; null unless it is an open ODBC one.
SQLHANDLE connectionHandle(const QSqlDriver *driver)
{
    if (!driver || !driver->isOpen() || qstrcmp(driver->metaObject()->className(), "QODBCDriver") != 0)
        return nullptr;
    const QVariant handle = driver->handle();
    // Checked before the cast below, which reads the variant's bytes as an SQLHANDLE.
    if (handle.metaType() != QMetaType::fromType<SQLHANDLE>())
        return nullptr;
    return *static_cast<const SQLHANDLE *>(handle.constData());
}

} // namespace

bool OdbcConnectionDead(const QSqlDatabase &db)
{
    const SQLHANDLE connection = connectionHandle(db.driver());
    if (!connection)
        return false;
    // Starts false, so only an explicit SQL_CD_TRUE from a successful call counts as dead.
    SQLUINTEGER dead = SQL_CD_FALSE;
    return SQL_SUCCEEDED(SQLGetConnectAttr(connection, SQL_ATTR_CONNECTION_DEAD, &dead, 0, nullptr)) &&
           dead == SQL_CD_TRUE;
}

QString OdbcStatementState(const QSqlQuery &query)
{
    const QSqlDriver *driver = query.driver();
    const QVariant handle = query.result() ? query.result()->handle() : QVariant();
    if (!driver || qstrcmp(driver->metaObject()->className(), "QODBCDriver") != 0 ||
        handle.metaType() != QMetaType::fromType<SQLHANDLE>() || !query.lastError().isValid())
        return {};
    const SQLHANDLE statement = *static_cast<const SQLHANDLE *>(handle.constData());
    SQLCHAR state[SQL_SQLSTATE_SIZE + 1] = {};
    SQLINTEGER native = 0;
    SQLSMALLINT length = 0;
    // Only the state is asked for: the message buffer is null with room 0.
    if (!SQL_SUCCEEDED(SQLGetDiagRec(SQL_HANDLE_STMT, statement, 1, state, &native, nullptr, 0, &length)))
        return {};
    return QString::fromLatin1(reinterpret_cast<const char *>(state));
}
