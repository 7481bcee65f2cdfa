#include "shared/data/stores/ResultPageReads.h"

#include "shared/core/Schema.h"
#include "shared/data/modAccessHandler.h"

#include <QSqlError>
#include <QSqlQuery>

namespace ResultPageReads {
namespace {

QString auctionNamesStatement()
{
    return QStringLiteral("SELECT namn FROM %1 ORDER BY datum DESC").arg(Schema::kAuktion);
}

QString objectsStatement()
{
    return QStringLiteral("SELECT objektnr, beskrivning, kundnr_köp, pris, utropspris FROM %1 "
                          "WHERE auktionsnamn = ? ORDER BY objektnr")
        .arg(Schema::kObjekt);
}

} // namespace

DbResult<QStringList> ReadAuctionNamesNewestFirst(const QSqlDatabase &db)
{
    QSqlQuery query(db);
    if (!ExecBound(query, auctionNamesStatement(), {}))
        return query.lastError();
    QStringList names;
    while (query.next())
        names << query.value(0).toString();
    if (query.lastError().isValid())
        return query.lastError();
    return names;
}

DbResult<QList<ResultPageObject>> ReadResultPageObjects(const QSqlDatabase &db, const QString &auction)
{
    QSqlQuery query(db);
    if (!ExecBound(query, objectsStatement(), {auction}))
        return query.lastError();
    QList<ResultPageObject> rows;
    while (query.next())
        rows.append({query.value(0), query.value(1), query.value(2), query.value(3), query.value(4)});
    if (query.lastError().isValid())
        return query.lastError();
    return rows;
}

QStringList Statements()
{
    return {auctionNamesStatement(), objectsStatement()};
}

} // namespace ResultPageReads
