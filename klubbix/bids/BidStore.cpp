/*
 * Reads and changes advance bids in the anbud table and keeps the outcome of bid-only objects in
 * the object table. Queries bind their values in order through run, and failures put dbErrorText
 * into *error when one is given. StoreBids and RemoveCustomerBids each change the bids inside one
 * write transaction. They then call RedecideBidOnlyObject for each object they touched, which
 * ranks the remaining bids and writes buyer, price and unpaid status to an object of type "A". A
 * failure at any step returns before commit.
 */
#include "klubbix/bids/BidStore.h"

#include "shared/core/Money.h"
#include "shared/core/ObjectNumbers.h"
#include "shared/core/Schema.h"
#include "shared/data/DbResult.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modFilSparning.h"
#include "shared/data/stores/ObjectStore.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace klubbix {

namespace {

QString table(const char *name) { return QString::fromUtf8(name); }

void setError(QString *error, const QSqlError &failure)
{
    // A null `error` is allowed; the failure is then only reported through the return value.
    if (!error)
        return;
    *error = dbErrorText(failure);
}

// Prepares and runs `sql` with `values` bound in order. On a failure the
// database's description goes into *error.
bool run(QSqlQuery &query, const QString &sql, const QVariantList &values, QString *error)
{
    const bool ok = ExecBound(query, sql, values);
    if (!ok)
        setError(error, query.lastError());
    return ok;
}

// The first column of the first row of a count; -1 on a failure.
qint64 countOf(const QString &sql, const QVariantList &values, QString *error)
{
    // -1 marks a failure, since a count is never negative.
    QSqlQuery query(gblConnection());
    if (!run(query, sql, values, error))
        return -1;
    if (!query.next()) {
        setError(error, query.lastError());
        return -1;
    }
    return query.value(0).toLongLong();
}

QList<StoredBid> readBids(const QString &sql, const QVariantList &values, bool *ok, QString *error)
{
    QList<StoredBid> bids;
    QSqlQuery query(gblConnection());
    bool success = run(query, sql, values, error);
    // Columns are read by position, so they must keep the order given in bidColumns.
    while (success && query.next()) {
        StoredBid bid;
        bid.customer = query.value(0).toString();
        bid.object = query.value(1).toDouble();
        bid.amount = query.value(2).toString();
        // A null link leaves linkedObject unset.
        if (!query.value(3).isNull())
            bid.linkedObject = query.value(3).toDouble();
        bids << bid;
    }
    // A failure part-way through the rows is only visible after the loop, which would otherwise
    // return a partial list as success.
    if (success && query.lastError().isValid()) {
        setError(error, query.lastError());
        success = false;
    }
    if (ok)
        *ok = success;
    // On failure the caller gets an empty list and *ok false; an empty list with *ok true means
    // there are no bids.
    return success ? bids : QList<StoredBid>();
}

QString bidColumns()
{
    // The trailing space lets callers append their WHERE clause directly.
    return QStringLiteral("SELECT kundnr, objektnummer, pris, REF_OBJEKTNUMMER FROM %1 ").arg(table(Schema::kAnbud));
}

bool execute(const QString &sql, const QVariantList &values, QString *error)
{
    QSqlQuery query(gblConnection());
    return run(query, sql, values, error);
}

} // namespace

qint64 CountBids(const QString &auction, double object, QString *error)
{
    return countOf(QStringLiteral("SELECT count(*) FROM %1 WHERE objektnummer = ? AND auktionsnamn = ?")
                       .arg(table(Schema::kAnbud)),
                   {object, auction}, error);
}

qint64 CountBidsAtAmount(const QString &auction, double object, const QString &amount, QString *error)
{
    // `pris` is compared as the bound text, so "1500" and "1 500" count as different amounts.
    return countOf(QStringLiteral("SELECT count(*) FROM %1 WHERE pris = ? AND auktionsnamn = ? AND objektnummer = ?")
                       .arg(table(Schema::kAnbud)),
                   {amount, auction, object}, error);
}

qint64 CountCustomerBids(const QString &auction, const QString &customer, double object, QString *error)
{
    return countOf(QStringLiteral("SELECT count(*) FROM %1 WHERE kundnr = ? AND objektnummer = ? AND auktionsnamn = ?")
                       .arg(table(Schema::kAnbud)),
                   {customer, object, auction}, error);
}

bool ReadObjectReserve(const QString &auction, double object, QString *reserve, QString *error)
{
    // Cleared first, so an object that is not found gives an empty reserve and still returns true.
    reserve->clear();
    QSqlQuery query(gblConnection());
    if (!run(query,
             QStringLiteral("SELECT bevakningspris FROM %1 WHERE objektnr = ? AND auktionsnamn = ?")
                 .arg(table(Schema::kObjekt)),
             {object, auction}, error))
        return false;
    if (query.next())
        *reserve = query.value(0).toString();
    return true;
}

QList<StoredBid> BidsOnObject(const QString &auction, double object, bool *ok, QString *error)
{
    // The whole-number value ranks; the row order settles equal amounts.
    return readBids(bidColumns() +
                        QStringLiteral("WHERE objektnummer = ? AND auktionsnamn = ? "
                                       "ORDER BY CAST(pris AS INTEGER) DESC, rowid"),
                    {object, auction}, ok, error);
}

QList<StoredBid> BidsOfCustomer(const QString &auction, const QString &customer, bool *ok, QString *error)
{
    // Sorted by object, then by insertion order within each object.
    return readBids(bidColumns() + QStringLiteral("WHERE auktionsnamn = ? AND kundnr = ? ORDER BY objektnummer, rowid"),
                    {auction, customer}, ok, error);
}

std::optional<BidOnlyOutcome> RedecideBidOnlyObject(const QString &auction, double object, QString *error)
{
    QSqlQuery type(gblConnection());
    if (!run(type, QStringLiteral("SELECT typ FROM %1 WHERE objektnr = ? AND auktionsnamn = ?").arg(table(Schema::kObjekt)),
             {object, auction}, error))
        return std::nullopt;
    BidOnlyOutcome outcome;
    // A missing object or any type other than "A" counts as not bid-only, and nothing is written.
    outcome.bidOnly = type.next() && type.value(0).toString() == QLatin1String("A");
    // Releases the SELECT before later queries on the same connection.
    type.finish();
    if (!outcome.bidOnly)
        return outcome;

    bool ok = false;
    const QList<StoredBid> stored = BidsOnObject(auction, object, &ok, error);
    if (!ok)
        return std::nullopt;
    QList<AdvanceBid> bids;
    for (const StoredBid &bid : stored)
        bids << AdvanceBid{bid.customer, IntOfNumberText(bid.amount).value_or(0)};
    // Uses the minimum bid price and increment from the current settings.
    outcome.decision = DecideBidOnlyObject(bids, gblSettings.MinimumBidPrice, gblSettings.BidIncrement);

    QSqlQuery update(gblConnection());
    if (!run(update,
             QStringLiteral("UPDATE %1 SET kundnr_köp = ?, pris = ?, betald = 'Nej' "
                            "WHERE objektnr = ? AND auktionsnamn = ?")
                 .arg(table(Schema::kObjekt)),
             {BoundText(outcome.decision.buyer), QString::number(outcome.decision.price), object, auction}, error))
        return std::nullopt;
    // One object was meant; the caller's transaction undoes the change.
    if (update.numRowsAffected() > 1) {
        if (error)
            *error = SeveralObjectsWithNumberText(object);
        return std::nullopt;
    }
    return outcome;
}

StoreBidsResult StoreBids(const QString &auction, const QList<NewBid> &bids, QString *error)
{
    StoreBidsResult result;
    DbWriteTransaction transaction;
    if (!transaction.isActive()) {
        setError(error, transaction.lastError());
        return result;
    }
    QList<double> objects;
    for (qsizetype i = 0; i < bids.size(); ++i) {
        const NewBid &bid = bids[i];
        // Bids inserted earlier in this loop are already in the table, so a second new bid at the
        // same amount on the same object is refused.
        const qint64 same = CountBidsAtAmount(auction, bid.object, bid.amount, error);
        if (same < 0)
            return result;
        if (same > 0) {
            // `refused` is the index of the refused bid, and `sameAmount` is the number of stored
            // bids at that amount.
            result.outcome = StoreBidsResult::AmountTaken;
            result.refused = i;
            result.sameAmount = same;
            return result;
        }
        const DbResult<qint64> present = ObjectStore::CountObjectsWithNumber(gblConnection(), auction, bid.object);
        if (!present) {
            setError(error, present.error());
            return result;
        }
        if (*present == 0) {
            result.outcome = StoreBidsResult::ObjectMissing;
            result.refused = i;
            return result;
        }
        // No link binds a typed null double, so REF_OBJEKTNUMMER is stored as NULL.
        const QVariant link = bid.linkedObject ? QVariant(*bid.linkedObject) : QVariant(QMetaType::fromType<double>());
        if (!execute(QStringLiteral("INSERT INTO %1 (kundnr, objektnummer, pris, auktionsnamn, REF_OBJEKTNUMMER) "
                                    "VALUES (?, ?, ?, ?, ?)")
                         .arg(table(Schema::kAnbud)),
                     {bid.customer, bid.object, bid.amount, auction, link}, error))
            return result;
        // Each object is decided once, after all its bids are in.
        if (!objects.contains(bid.object))
            objects << bid.object;
    }
    // Deciding after all inserts means each decision sees every new bid; a failure here returns
    // before commit.
    for (double object : objects)
        if (!RedecideBidOnlyObject(auction, object, error))
            return result;
    if (!transaction.commit()) {
        setError(error, transaction.lastError());
        return result;
    }
    // Stored is set only once the commit has succeeded.
    result.outcome = StoreBidsResult::Stored;
    return result;
}

bool RemoveCustomerBids(const QString &auction, const QString &customer, double object, QString *error)
{
    // The object is decided anew from the bids left: read, then written.
    DbWriteTransaction transaction;
    if (!transaction.isActive()) {
        setError(error, transaction.lastError());
        return false;
    }
    const QString anbud = table(Schema::kAnbud);
    // Deletes the customer's bids on the object and the customer's bids that refer to it through
    // REF_OBJEKTNUMMER, before the decision reads what remains.
    if (!execute(QStringLiteral("DELETE FROM %1 WHERE kundnr = ? AND objektnummer = ? AND auktionsnamn = ?").arg(anbud),
                 {customer, object, auction}, error)
        || !execute(QStringLiteral("DELETE FROM %1 WHERE kundnr = ? AND REF_OBJEKTNUMMER = ? AND auktionsnamn = ?")
                        .arg(anbud),
                    {customer, object, auction}, error)
        || !RedecideBidOnlyObject(auction, object, error))
        return false;
    if (!transaction.commit()) {
        setError(error, transaction.lastError());
        return false;
    }
    return true;
}

} // namespace klubbix
