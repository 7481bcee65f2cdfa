/*
 * Keeps the advance bids and telephone bids of an auction's objects: it counts, lists, adds and
 * removes them, always through Statement with bound values. Adding or removing advance bids runs
 * in a write transaction, and each object touched is then decided anew: for an object of type "A"
 * its buyer and price are computed by DecideBidOnlyObject from all its bids and written to the
 * object row in the same transaction. Telephone bid writes each run alone in a plain transaction
 * and never touch the object row. Statements() and WriteLockStatements() return the texts for the
 * statement test.
 */
#include "shared/data/stores/BidStore.h"

#include "shared/core/Money.h"
#include "shared/core/ObjectNumbers.h"
#include "shared/core/Schema.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modFilSparning.h"
#include "shared/data/Statement.h"
#include "shared/data/stores/ObjectStore.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace BidStore {
namespace {

QString bids() { return QString::fromUtf8(Schema::kAnbud); }
// In lower case: the schema spells it in capitals, which a statement reads
// as a keyword.
QString phoneBids() { return QString::fromUtf8(Schema::kTelefonBud).toLower(); }

// --- The statements ------------------------------------------------------------------

QString countAtAmountStatement()
{
    // The values are bound as pris, auktionsnamn, objektnummer; CountBidsAtAmount passes them in
    // that order.
    return QStringLiteral("SELECT count(*) FROM %1 WHERE pris = ? AND auktionsnamn = ? AND objektnummer = ?")
        .arg(bids());
}

// The bound order here is kundnr, objektnummer, auktionsnamn, which is not the order of the
// statement above; each caller's list follows its own text.
QString countCustomerStatement()
{
    return QStringLiteral("SELECT count(*) FROM %1 WHERE kundnr = ? AND objektnummer = ? AND auktionsnamn = ?")
        .arg(bids());
}

// The trailing space lets a WHERE clause be appended. The four columns are the ones storedBidFrom
// reads by position.
QString bidColumns()
{
    return QStringLiteral("SELECT kundnr, objektnummer, pris, ref_objektnummer FROM %1 ").arg(bids());
}

// The whole-number value ranks; the row order settles equal amounts.
QString onObjectStatement()
{
    // For example, stored amounts "900" and "1000" would sort "900" first as text; cast to
    // integers, 1000 comes first, and two bids of 1000 keep the order they were entered in.
    return bidColumns() + QStringLiteral("WHERE objektnummer = ? AND auktionsnamn = ? "
                                         "ORDER BY CAST(pris AS INTEGER) DESC, rowid");
}

QString ofCustomerStatement()
{
    return bidColumns() + QStringLiteral("WHERE auktionsnamn = ? AND kundnr = ? ORDER BY objektnummer, rowid");
}

QString onExistingObjectStatement()
{
    // The join with the object table drops any bid whose object row no longer exists in the
    // auction.
    return QStringLiteral("SELECT a.kundnr, a.objektnummer, a.pris, a.ref_objektnummer FROM %1 AS a, %2 AS o "
                          "WHERE a.objektnummer = ? AND a.auktionsnamn = ? "
                          "AND a.auktionsnamn = o.auktionsnamn AND a.objektnummer = o.objektnr "
                          "ORDER BY a.rowid")
        .arg(bids(), QString::fromUtf8(Schema::kObjekt));
}

QString linkedPurchasesStatement()
{
    // Gives the buyers of the objects that the bids on `object` point to through ref_objektnummer.
    // The auction is bound twice, so the values are {auction, auction, object}.
    return QStringLiteral("SELECT objektnr, kundnr_köp FROM %1 WHERE auktionsnamn = ? AND objektnr IN "
                          "(SELECT ref_objektnummer FROM %2 WHERE auktionsnamn = ? AND objektnummer = ? "
                          "AND ref_objektnummer IS NOT NULL) ORDER BY objektnr, rowid")
        .arg(QString::fromUtf8(Schema::kObjekt), bids());
}

QString insertStatement()
{
    // Five placeholders; StoreBids binds a typed null when the bid links to no object.
    return QStringLiteral("INSERT INTO %1 (kundnr, objektnummer, pris, auktionsnamn, ref_objektnummer) "
                          "VALUES (?, ?, ?, ?, ?)")
        .arg(bids());
}

QString removeOwnStatement()
{
    return QStringLiteral("DELETE FROM %1 WHERE kundnr = ? AND objektnummer = ? AND auktionsnamn = ?").arg(bids());
}

QString removeLinkedStatement()
{
    // Removes the customer's bids that point at the object through their link, not the bids placed
    // on it. It takes the same three values in the same order as removeOwnStatement, so
    // RemoveCustomerBids runs both with one list.
    return QStringLiteral("DELETE FROM %1 WHERE kundnr = ? AND ref_objektnummer = ? AND auktionsnamn = ?").arg(bids());
}

QString countPhoneStatement()
{
    return QStringLiteral("SELECT count(*) FROM %1 WHERE objektnummer = ? AND auktionsnamn = ?").arg(phoneBids());
}

QString phoneOnObjectStatement()
{
    return QStringLiteral("SELECT kundnr, objektnummer, notering FROM %1 WHERE objektnummer = ? AND auktionsnamn = ? "
                          "ORDER BY rowid")
        .arg(phoneBids());
}

QString phoneCustomersStatement()
{
    // Each customer with a telephone bid in the auction appears once.
    return QStringLiteral("SELECT DISTINCT kundnr FROM %1 WHERE auktionsnamn = ? ORDER BY kundnr").arg(phoneBids());
}

QString phoneOfCustomerStatement()
{
    return QStringLiteral("SELECT kundnr, objektnummer, notering FROM %1 WHERE kundnr = ? AND auktionsnamn = ? "
                          "ORDER BY objektnummer, rowid")
        .arg(phoneBids());
}

QString addPhoneStatement()
{
    return QStringLiteral("INSERT INTO %1 (kundnr, objektnummer, notering, auktionsnamn) VALUES (?, ?, ?, ?)")
        .arg(phoneBids());
}

QString removePhoneStatement()
{
    return QStringLiteral("DELETE FROM %1 WHERE kundnr = ? AND objektnummer = ? AND auktionsnamn = ?").arg(phoneBids());
}

// --- Running them --------------------------------------------------------------------

DbResult<qint64> countOf(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    Statement query(db);
    // count(*) always gives one row, so a missing row is treated as a failure and its error is
    // returned.
    if (!query.run(sql, values) || !query.next())
        return query.lastError();
    return query.value(0).toLongLong();
}

// Every row of `sql`, each made by `read`.
template <typename Row, typename Read>
DbResult<QList<Row>> readRows(const QSqlDatabase &db, const QString &sql, const QVariantList &values, Read read)
{
    // next() returns false both at the end and on a failure, hence the error check after the loop.
    Statement query(db);
    if (!query.run(sql, values))
        return query.lastError();
    QList<Row> rows;
    while (query.next())
        rows << read(query.query());
    if (query.lastError().isValid())
        return query.lastError();
    return rows;
}

// kundnr, objektnummer, pris, REF_OBJEKTNUMMER.
StoredBid storedBidFrom(const QSqlQuery &query)
{
    StoredBid bid;
    bid.customer = query.value(0).toString();
    // Object numbers are read as doubles, the same type the callers bind them as.
    bid.object = query.value(1).toDouble();
    bid.amount = query.value(2).toString();
    if (!query.value(3).isNull())
        bid.linkedObject = query.value(3).toDouble();
    return bid;
}

// KUNDNR, OBJEKTNUMMER, NOTERING.
PhoneBid phoneBidFrom(const QSqlQuery &query)
{
    // Reads by position: kundnr, objektnummer, notering.
    return PhoneBid{query.value(0).toString(), query.value(1).toDouble(), query.value(2).toString()};
}

DbResult<void> execute(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    Statement query(db);
    if (!query.run(sql, values))
        return query.lastError();
    return {};
}

// One writing statement in a transaction of its own.
DbResult<void> writeInTransaction(const QSqlDatabase &db, const QString &sql, const QVariantList &values)
{
    // An error returns before commit, so that statement is never committed.
    DbTransaction transaction(db);
    if (!transaction.isActive())
        return transaction.lastError();
    if (DbResult<void> written = execute(db, sql, values); !written)
        return written;
    if (!transaction.commit())
        return transaction.lastError();
    return {};
}

// Decides a bid-only object anew from the bids it has and writes its buyer,
// price and `betald` 'Nej'; any other object is left alone. Opens no
// transaction of its own: the callers run it inside theirs.
DbResult<void> redecideBidOnlyObject(const QSqlDatabase &db, const QString &auction, double object)
{
    // An object that is missing, or whose type is not "A", is left untouched and counts as
    // success.
    const DbResult<std::optional<ObjectRow>> found =
        ObjectStore::FindObject(db, auction, object, ObjectStore::Neighbour::Exact);
    if (!found)
        return found.error();
    if (!found->has_value() || (*found)->type != QLatin1String("A"))
        return {};

    const DbResult<QList<StoredBid>> stored = BidsOnObject(db, auction, object);
    if (!stored)
        return stored.error();
    QList<AdvanceBid> advance;
    // An amount that IntOfNumberText cannot read as a whole number counts as 0 in the decision.
    // The bids arrive highest first, and equal amounts come in the order they were entered.
    for (const StoredBid &bid : *stored)
        advance << AdvanceBid{bid.customer, IntOfNumberText(bid.amount).value_or(0)};
    // The minimum price and the increment come from the global settings as they stand at the time
    // of the call.
    const BidOnlyDecision decision =
        DecideBidOnlyObject(advance, gblSettings.MinimumBidPrice, gblSettings.BidIncrement);

    // The buyer is bound as text, and the price as the decision's number written out in decimal.
    const DbResult<qint64> written = ObjectStore::WriteBidOnlyDecision(db, auction, object, BoundText(decision.buyer),
                                                                       QString::number(decision.price));
    if (!written)
        return written.error();
    // One object was meant; the caller's transaction undoes the change.
    if (*written > 1)
        return QSqlError(QString(), SeveralObjectsWithNumberText(object));
    return {};
}

} // namespace

DbResult<qint64> CountBidsAtAmount(const QSqlDatabase &db, const QString &auction, double object, const QString &amount)
{
    return countOf(db, countAtAmountStatement(), {amount, auction, object});
}

DbResult<qint64> CountCustomerBids(const QSqlDatabase &db, const QString &auction, const QString &customer,
                                   double object)
{
    return countOf(db, countCustomerStatement(), {customer, object, auction});
}

DbResult<QList<StoredBid>> BidsOnObject(const QSqlDatabase &db, const QString &auction, double object)
{
    return readRows<StoredBid>(db, onObjectStatement(), {object, auction}, storedBidFrom);
}

DbResult<QList<StoredBid>> BidsOfCustomer(const QSqlDatabase &db, const QString &auction, const QString &customer)
{
    return readRows<StoredBid>(db, ofCustomerStatement(), {auction, customer}, storedBidFrom);
}

DbResult<QList<StoredBid>> BidsOnExistingObject(const QSqlDatabase &db, const QString &auction, double object)
{
    return readRows<StoredBid>(db, onExistingObjectStatement(), {object, auction}, storedBidFrom);
}

DbResult<QList<Purchase>> PurchasesOfLinkedObjects(const QSqlDatabase &db, const QString &auction, double object)
{
    return readRows<Purchase>(db, linkedPurchasesStatement(), {auction, auction, object}, [](const QSqlQuery &query) {
        return Purchase{query.value(0).toDouble(), query.value(1).toString()};
    });
}

DbResult<StoreBidsResult> StoreBids(const QSqlDatabase &db, const QString &auction, const QList<NewBid> &newBids)
{
    // Every insert and every new decision below share this one transaction, so a return before
    // commit leaves none of them committed.
    DbWriteTransaction transaction(db);
    if (!transaction.isActive())
        return transaction.lastError();
    // refused holds the index in newBids of the first bid that was turned down, and sameAmount the
    // number of stored bids that already have its amount on that object.
    StoreBidsResult result;
    QList<double> objects;
    for (qsizetype i = 0; i < newBids.size(); ++i) {
        const NewBid &bid = newBids[i];
        // A second bid with an amount already stored for the same object refuses the whole batch,
        // including the bids before it in the list.
        const DbResult<qint64> same = CountBidsAtAmount(db, auction, bid.object, bid.amount);
        if (!same)
            return same.error();
        if (*same > 0) {
            result.outcome = StoreBidsResult::AmountTaken;
            result.refused = i;
            result.sameAmount = *same;
            return result;
        }
        // A bid on an object number that has no object row in the auction is refused as well.
        const DbResult<qint64> present = ObjectStore::CountObjectsWithNumber(db, auction, bid.object);
        if (!present)
            return present.error();
        if (*present == 0) {
            result.outcome = StoreBidsResult::ObjectMissing;
            result.refused = i;
            return result;
        }
        // With no link, a null of type double is bound, so the column receives a typed null.
        const QVariant link = bid.linkedObject ? QVariant(*bid.linkedObject) : QVariant(QMetaType::fromType<double>());
        if (DbResult<void> stored = execute(db, insertStatement(), {bid.customer, bid.object, bid.amount, auction, link});
            !stored)
            return stored.error();
        // Each object is kept once, in the order it was first seen, so an object that receives
        // three new bids is still decided only once.
        if (!objects.contains(bid.object))
            objects << bid.object;
    }
    // The decisions run only after every insert, so each one sees all of the batch's bids.
    for (double object : objects)
        if (DbResult<void> decided = redecideBidOnlyObject(db, auction, object); !decided)
            return decided.error();
    if (!transaction.commit())
        return transaction.lastError();
    // Stored is set only after the commit has succeeded; every refusal returns earlier with its
    // own outcome.
    result.outcome = StoreBidsResult::Stored;
    return result;
}

// Removes both the customer's own bids on the object and the customer's bids that link to it, then
// decides the object anew from the bids left.
DbResult<void> RemoveCustomerBids(const QSqlDatabase &db, const QString &auction, const QString &customer, double object)
{
    // The object is decided anew from the bids left: read, then written.
    DbWriteTransaction transaction(db);
    if (!transaction.isActive())
        return transaction.lastError();
    for (const QString &sql : {removeOwnStatement(), removeLinkedStatement()})
        if (DbResult<void> removed = execute(db, sql, {customer, object, auction}); !removed)
            return removed;
    if (DbResult<void> decided = redecideBidOnlyObject(db, auction, object); !decided)
        return decided;
    if (!transaction.commit())
        return transaction.lastError();
    return {};
}

DbResult<qint64> CountPhoneBids(const QSqlDatabase &db, const QString &auction, double object)
{
    return countOf(db, countPhoneStatement(), {object, auction});
}

DbResult<QList<PhoneBid>> PhoneBidsOnObject(const QSqlDatabase &db, const QString &auction, double object)
{
    return readRows<PhoneBid>(db, phoneOnObjectStatement(), {object, auction}, phoneBidFrom);
}

// The customer numbers come back as their text form, in the order of the statement.
DbResult<QStringList> PhoneBidCustomers(const QSqlDatabase &db, const QString &auction)
{
    DbResult<QList<QString>> customers = readRows<QString>(
        db, phoneCustomersStatement(), {auction}, [](const QSqlQuery &query) { return query.value(0).toString(); });
    if (!customers)
        return customers.error();
    return QStringList(*customers);
}

// The customer is bound as a number here, while the advance bid reads bind it as text.
DbResult<QList<PhoneBid>> PhoneBidsOfCustomer(const QSqlDatabase &db, const QString &auction, qint64 customer)
{
    return readRows<PhoneBid>(db, phoneOfCustomerStatement(), {customer, auction}, phoneBidFrom);
}

// A telephone bid goes into its own transaction and leaves the object row as it is.
DbResult<void> AddPhoneBid(const QSqlDatabase &db, const QString &auction, qint64 customer, double object,
                           const QString &note)
{
    return writeInTransaction(db, addPhoneStatement(), {customer, object, note, auction});
}

DbResult<void> RemovePhoneBids(const QSqlDatabase &db, const QString &auction, qint64 customer, double object)
{
    return writeInTransaction(db, removePhoneStatement(), {customer, object, auction});
}

// All fifteen texts, each once, including the ones the helpers above run.
QStringList Statements()
{
    return {countAtAmountStatement(),   countCustomerStatement(),  onObjectStatement(),
            ofCustomerStatement(),      onExistingObjectStatement(), linkedPurchasesStatement(),
            insertStatement(),          removeOwnStatement(),      removeLinkedStatement(),
            countPhoneStatement(),      phoneOnObjectStatement(),  phoneCustomersStatement(),
            phoneOfCustomerStatement(), addPhoneStatement(),       removePhoneStatement()};
}

// The statements that run inside a write transaction: the amount count and the object's bid list
// run there through StoreBids and the new decision, beside the inserts and removals.
QStringList WriteLockStatements()
{
    return {countAtAmountStatement(), onObjectStatement(), insertStatement(),     removeOwnStatement(),
            removeLinkedStatement(),  addPhoneStatement(), removePhoneStatement()};
}

} // namespace BidStore
