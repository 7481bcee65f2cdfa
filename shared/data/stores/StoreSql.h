#pragma once
// What the stores share when they build and run a statement: a quoted table
// name, reads that hand each row to a function and give the rows back, and
// reads of a single value; a failure is the database's error.

#include "shared/data/DbResult.h"
#include "shared/data/CommonSql.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/Statement.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <optional>
#include <type_traits>

namespace store_sql {

// The table's name quoted, since some names hold letters outside ASCII.
inline QString table(const char *name) { return CommonName(name); }

// The rows a statement that writes many at once (a multi-row insert, an IN
// list) takes at most: one round trip to a server for a whole payment, and
// its values well below SQLite's limit of bound values.
inline constexpr qsizetype kRowsPerStatement = 500;

// `count` groups of `group` joined by ", " (a VALUES row "(?, ?)" or one "?"
// of an IN list).
inline QString repeated(const QString &group, qsizetype count)
{
    QString out;
    out.reserve((group.size() + 2) * count);
    for (qsizetype i = 0; i < count; ++i) {
        if (i)
            out += QLatin1String(", ");
        out += group;
    }
    return out;
}

// A column's text; a null value gives a null text.
inline QString textOf(const QVariant &value) { return value.isNull() ? QString() : value.toString(); }

template <typename Take> using RowOf = std::invoke_result_t<Take, const QSqlQuery &>;

// Runs `sql` with `values` bound and gives every row as `take` reads it.
template <typename Take>
DbResult<QList<RowOf<Take>>> readRows(const QSqlDatabase &db, const QString &sql, const QVariantList &values, Take take)
{
    Statement query(db);
    if (!query.run(sql, values))
        return query.lastError();
    QList<RowOf<Take>> rows;
    while (query.next())
        rows.append(take(query.query()));
    if (query.lastError().isValid())
        return query.lastError();
    return rows;
}

// Runs `sql` with `values` bound and gives the first row as `take` reads it;
// nullopt when there is none.
template <typename Take>
DbResult<std::optional<RowOf<Take>>> readFirst(const QSqlDatabase &db, const QString &sql, const QVariantList &values,
                                               Take take)
{
    Statement query(db);
    if (!query.run(sql, values))
        return query.lastError();
    if (query.next())
        return std::optional<RowOf<Take>>(take(query.query()));
    if (query.lastError().isValid())
        return query.lastError();
    return std::optional<RowOf<Take>>();
}

// The first column of the first row; a null value when there is no row.
inline DbResult<QVariant> readValue(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    Statement query(db);
    if (!query.run(sql, values))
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
