#pragma once
// What the auction, language-name, category and customer-register stores
// share when they build and run a statement: a quoted table name and the
// reads of a single value, their failure as the database's error.

#include "shared/data/DbResult.h"
#include "shared/data/modAccessHandler.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>

namespace store_sql {

// The table's name quoted, since some names hold letters outside ASCII.
inline QString table(const char *name) { return u'"' + QString::fromUtf8(name) + u'"'; }

// The first column of the first row; a null value when there is no row.
inline DbResult<QVariant> readValue(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    QSqlQuery query(db);
    if (!ExecBound(query, sql, values))
        return query.lastError();
    if (query.next())
        return query.value(0);
    if (query.lastError().isValid())
        return query.lastError();
    return QVariant();
}

// A count(*) read with readValue.
inline DbResult<qint64> readCount(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    DbResult<QVariant> value = readValue(db, sql, values);
    if (!value)
        return value.error();
    return value->toLongLong();
}

} // namespace store_sql
