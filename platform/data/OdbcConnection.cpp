#include "platform/data/OdbcConnection.h"

#include <QMetaObject>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlResult>
#include <QVariant>

#include <sql.h>
#include <sqlext.h>

#include <cstring>

bool OdbcConnectionDead(const QSqlDatabase &db)
{
    const QSqlDriver *driver = db.driver();
    if (!driver || !db.isOpen() || qstrcmp(driver->metaObject()->className(), "QODBCDriver") != 0)
        return false;
    const QVariant handle = driver->handle();
    if (handle.metaType() != QMetaType::fromType<SQLHANDLE>())
        return false;
    const SQLHANDLE connection = *static_cast<const SQLHANDLE *>(handle.constData());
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
    if (!SQL_SUCCEEDED(SQLGetDiagRec(SQL_HANDLE_STMT, statement, 1, state, &native, nullptr, 0, &length)))
        return {};
    return QString::fromLatin1(reinterpret_cast<const char *>(state));
}
