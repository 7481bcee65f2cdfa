/*
 * Refreshes one row of the object list after a bid change. It finds the row by the object's number
 * as shown, reads the object from the object table, counts its advance bids, and rewrites the row
 * with WriteObjectRow, keeping the description cell's old text.
 */
#include "ObjectListRowUpdate.h"

#include "BidStore.h"
#include "CurrentAuction.h"
#include "FlexGrid.h"
#include "ObjectListGrid.h"
#include "ObjectNumbers.h"
#include "Schema.h"
#include "modAccessHandler.h"

#include <QSqlError>
#include <QSqlQuery>

bool RewriteObjectListRow(FlexGrid &grid, double number, const QPixmap &bidIcon, QString *error)
{
    const int row = grid.findRow(ObjectNumberText(number), kColObjectNumber);
    // Row 0 is the header, so a result below 1 means the object is not listed and there is nothing
    // to rewrite.
    if (row < 1)
        return true;

    QSqlQuery query(gblConnection());
    query.setForwardOnly(true);
    bool ok = query.prepare(QStringLiteral("SELECT objektnr, kundnr_sälj, beskrivning, CATEGORY, kundnr_köp, pris, "
                                           "betald, återköp, typ FROM %1 WHERE objektnr = ? AND auktionsnamn = ?")
                                .arg(QString::fromUtf8(Schema::kObjekt)));
    if (ok) {
        query.addBindValue(number);
        query.addBindValue(gblCurrentAuction);
        ok = query.exec();
    }
    if (!ok) {
        if (error)
            *error = query.lastError().text().trimmed();
        return false;
    }
    if (!query.next())
        return true; // deleted meanwhile: the next reload drops the row
    ObjectListRow object;
    object.number = query.value(0);
    object.seller = query.value(1).toString();
    object.description = query.value(2).toString();
    object.category = query.value(3).toString();
    object.buyer = query.value(4).toString();
    object.price = query.value(5).toString();
    object.paid = query.value(6).toString();
    object.buyBack = query.value(7).toString();
    object.type = query.value(8).toString();
    // The result set is released here, before CountBids makes its own read.
    query.finish();

    const qint64 bids = CountBids(gblCurrentAuction, number, error);
    if (bids < 0)
        return false;
    // WriteObjectRow writes the description from the database row, so the text shown now is saved
    // first and written back after it.
    const QString description = grid.textMatrix(row, kColDescription);
    // With a count of 0 the row gets an empty pixmap, which takes away any bid icon the row had.
    WriteObjectRow(grid, row, object, PaidText::Translated, bids > 0 ? bidIcon : QPixmap());
    grid.setTextMatrix(row, kColDescription, description);
    return true;
}
