/*
 * Supplies the web page generator: auction names, newest first, and one auction's objects as the
 * texts its result page shows. The objects come through ReadListRows, which hands each row's
 * columns to a callback in the order of objectColumns(). Statements() lists the two SQL texts.
 */
#include "shared/data/stores/ResultPageReads.h"

#include "shared/core/Schema.h"
#include "shared/data/Statement.h"
#include "shared/data/stores/ListRows.h"

#include <QSqlError>

namespace ResultPageReads {
namespace {

QString auctionNamesStatement()
{
    // Auctions with the same date keep their rowid order.
    return QStringLiteral("SELECT namn FROM %1 ORDER BY datum DESC, rowid").arg(Schema::kAuktion);
}

QStringList objectColumns()
{
    return {QStringLiteral("objektnr"), QStringLiteral("beskrivning"), QStringLiteral("kundnr_köp"),
            QStringLiteral("pris"), QStringLiteral("utropspris")};
}

QString objectsFrom()
{
    return QStringLiteral("%1 WHERE auktionsnamn = ? ORDER BY objektnr, rowid").arg(Schema::kObjekt);
}

} // namespace

DbResult<QStringList> ReadAuctionNamesNewestFirst(const QSqlDatabase &db)
{
    Statement query(db);
    if (!query.run(auctionNamesStatement()))
        return query.lastError();
    QStringList names;
    while (query.next())
        names << query.value(0).toString();
    // next() also returns false on an error, so the error check tells a failure apart from the end
    // of the rows.
    if (query.lastError().isValid())
        return query.lastError();
    return names;
}

DbResult<QList<ResultPageObject>> ReadResultPageObjects(const QSqlDatabase &db, const QString &auction)
{
    QList<ResultPageObject> rows;
    const DbResult<qint64> read =
        ReadListRows(db, objectColumns(), objectsFrom(), {auction}, [&rows](const QList<QStringView> &texts) {
            // The indexes follow the order of objectColumns() and the field order of
            // ResultPageObject.
            rows.append({texts[0].toString(), texts[1].toString(), texts[2].toString(), texts[3].toString(),
                         texts[4].toString()});
            return true;
        });
    if (!read)
        return read.error();
    return rows;
}

QStringList Statements()
{
    return {auctionNamesStatement(), ListRowsSelect(objectColumns(), objectsFrom())};
}

} // namespace ResultPageReads
