/*
 * Reads one customer's bought objects, delivered objects and advance bids, for one auction or for
 * all. Each reader builds its SQL through withAuction, which adds the auction test only for a
 * non-empty auction and always orders by rowid. run then binds the customer and, only in that same
 * case, the auction, so the placeholders and the values always agree. Object and bid numbers pass
 * through numberText to get their shown form.
 */
#include "shared/data/stores/CustomerActivityReads.h"

#include "shared/core/ObjectNumbers.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/Statement.h"

#include <QVariant>

namespace CustomerActivityReads {

namespace {

// objects reads these by position 0 to 6, so any change to this order must be matched there.
const QString kObjectColumns =
    QStringLiteral("objektnr, beskrivning, pris, betald, auktionsnamn, kundnr_köp, återköp");

// The rows in the order they were written, whichever index finds them (an
// index on the customer would otherwise order them by auction and number).
QString withAuction(QString sql, const QString &auction)
{
    // An empty auction adds no filter, so rows from every auction come back.
    if (!auction.isEmpty())
        sql += QStringLiteral(" AND auktionsnamn = ?");
    return sql + QStringLiteral(" ORDER BY rowid");
}

QString objectStatement(const char *customerColumn, const QString &auction)
{
    // The customer column is pasted into the SQL rather than bound, so only the two fixed names
    // passed by BoughtObjects and DeliveredObjects should reach it.
    return withAuction(QStringLiteral("SELECT %1 FROM objekt WHERE \"%2\" = ?")
                           .arg(kObjectColumns, QString::fromUtf8(customerColumn)),
                       auction);
}

QString bidStatement(const QString &auction)
{
    return withAuction(
        QStringLiteral("SELECT objektnummer, ref_objektnummer, pris, auktionsnamn FROM anbud WHERE kundnr = ?"),
        auction);
}

// An object or bid number as shown: the shown form of a number; anything
// else a damaged row may hold, as it stands.
QString numberText(const QVariant &value)
{
    bool isNumber = false;
    const double number = value.toDouble(&isNumber);
    // Only a value that is not text gets the shown form, e.g. 12.5 becomes "12,5"; a value stored
    // as text, even "12", is returned exactly as stored.
    if (isNumber && value.typeId() != QMetaType::QString)
        return ObjectNumberText(number);
    return value.toString();
}

bool run(Statement &query, const QString &sql, const QString &customer, const QString &auction)
{
    // The customer goes first and the auction second, matching `kundnr = ?` before `auktionsnamn =
    // ?`.
    QVariantList values{customer};
    if (!auction.isEmpty())
        values << auction;
    return query.run(sql, values);
}

DbResult<QList<ActivityObject>> objects(const QSqlDatabase &db, const char *customerColumn,
                                        const QString &customer, const QString &auction)
{
    Statement query(db);
    if (!run(query, objectStatement(customerColumn, auction), customer, auction))
        return query.lastError();
    QList<ActivityObject> rows;
    while (query.next()) {
        ActivityObject row;
        row.number = numberText(query.value(0));
        row.description = query.value(1).toString();
        row.price = query.value(2).toString();
        row.paid = query.value(3).toString();
        row.auction = query.value(4).toString();
        row.buyer = query.value(5).toString();
        row.boughtBack = query.value(6).toString();
        rows << row;
    }
    // next() also returns false when reading fails partway, so the error check tells a failure
    // apart from the end of the rows.
    if (query.lastError().isValid())
        return query.lastError();
    return rows;
}

} // namespace

DbResult<QList<ActivityObject>> BoughtObjects(const QSqlDatabase &db, const QString &customer,
                                              const QString &auction)
{
    return objects(db, "kundnr_köp", customer, auction);
}

DbResult<QList<ActivityObject>> DeliveredObjects(const QSqlDatabase &db, const QString &customer,
                                                 const QString &auction)
{
    return objects(db, "kundnr_sälj", customer, auction);
}

DbResult<QList<ActivityBid>> Bids(const QSqlDatabase &db, const QString &customer, const QString &auction)
{
    Statement query(db);
    if (!run(query, bidStatement(auction), customer, auction))
        return query.lastError();
    QList<ActivityBid> rows;
    while (query.next()) {
        ActivityBid row;
        row.number = numberText(query.value(0));
        const QVariant reference = query.value(1);
        bool isNumber = false;
        reference.toDouble(&isNumber);
        // A null or non-numeric `ref_objektnummer` leaves the reference nullopt, so the row counts
        // as a plain bid.
        if (!reference.isNull() && isNumber)
            row.reference = numberText(reference);
        row.price = query.value(2).toString();
        row.auction = query.value(3).toString();
        rows << row;
    }
    if (query.lastError().isValid())
        return query.lastError();
    return rows;
}

QStringList Statements()
{
    // The SQL depends only on whether the auction is empty, so these two forms per reader cover
    // every statement the readers can run.
    const QString some = QStringLiteral("x");
    return {objectStatement("kundnr_köp", {}), objectStatement("kundnr_köp", some),
            objectStatement("kundnr_sälj", {}), objectStatement("kundnr_sälj", some),
            bidStatement({}),                   bidStatement(some)};
}

} // namespace CustomerActivityReads
