/*
 * Reads the bids on one object in one auction: its highest advance bids and its number of
 * telephone bids. Each read builds its statement around a table name from Schema, binds the object
 * number and auction name (and the limit) through ExecBound, and hands back the rows or the
 * database's error.
 */
#include "shared/data/stores/DisplayObjectReads.h"

#include "shared/core/Schema.h"
#include "shared/data/modAccessHandler.h"

#include <QSqlError>
#include <QSqlQuery>

namespace DisplayObjectReads {
namespace {

QString topBidsStatement()
{
    // The cast orders the prices as numbers even when they are stored as text, so "1200" comes
    // before "900"; the limit is the third bound value.
    return QStringLiteral("SELECT pris FROM %1 WHERE objektnummer = ? AND auktionsnamn = ? "
                          "ORDER BY CAST(pris AS INTEGER) DESC LIMIT ?")
        .arg(QString::fromUtf8(Schema::kAnbud));
}

QString phoneBidsStatement()
{
    return QStringLiteral("SELECT count(*) FROM %1 WHERE objektnummer = ? AND auktionsnamn = ?")
        .arg(QString::fromUtf8(Schema::kTelefonBud));
}

} // namespace

DbResult<QList<QVariant>> ReadTopAdvanceBids(const QSqlDatabase &db, const QString &auction, double number, int limit)
{
    QSqlQuery query(db);
    if (!ExecBound(query, topBidsStatement(), {number, auction, limit}))
        return query.lastError();
    QList<QVariant> bids;
    while (query.next())
        bids << query.value(0);
    if (query.lastError().isValid())
        return query.lastError();
    return bids;
}

DbResult<int> CountPhoneBids(const QSqlDatabase &db, const QString &auction, double number)
{
    QSqlQuery query(db);
    if (!ExecBound(query, phoneBidsStatement(), {number, auction}))
        return query.lastError();
    // count(*) gives one row; when next() yields none, the count reads as 0.
    return query.next() ? query.value(0).toInt() : 0;
}

QStringList Statements()
{
    return {topBidsStatement(), phoneBidsStatement()};
}

} // namespace DisplayObjectReads
