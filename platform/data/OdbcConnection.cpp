#include "platform/data/OdbcConnection.h"

#include <QMetaObject>
#include <QSqlDriver>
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
