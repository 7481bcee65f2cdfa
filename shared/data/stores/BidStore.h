#pragma once
// The bids of an auction: the advance bids (`anbud`), with the one place
// where a bid-only object (`typ` "A") gets its buyer and price from the bids
// it has, and the telephone bids (`telefon_bud`). The writers that change
// several rows run them in one transaction of their own, so a failure
// anywhere leaves the bids and the object as they were.
//
// Every statement runs on the connection given, for the auction given, with
// every value bound. Customer numbers of advance bids are the normalized
// digits of NormalizedCustomerNumber ("0012" is stored as "12"), amounts the
// stored form of CheckBidAmount ("0500" is stored as "500"), object numbers
// doubles. A failure comes back as the database's error in the DbResult;
// nothing here shows a message.

#include "shared/core/BidRules.h"
#include "shared/data/DbResult.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>

#include <optional>

// An advance bid to be stored.
struct NewBid
{
    QString customer; // normalized customer number
    double object = 0;
    QString amount;   // stored form of the amount
    // For an alternative bid: the object of the customer's first bid.
    std::optional<double> linkedObject;
};

// A stored advance bid as the bid lists show it.
struct StoredBid
{
    QString customer; // `kundnr` as stored; null when the row has none
    double object = 0;
    QString amount;   // `pris` as stored; null when the row has none
    std::optional<double> linkedObject;
};

// A telephone bid: the customer will bid on the object by telephone.
struct PhoneBid
{
    QString customer; // `KUNDNR` as stored
    double object = 0;
    QString note;
};

// What storing advance bids came to, when no statement failed.
struct StoreBidsResult
{
    enum Outcome {
        Stored,        // every bid is stored and its object decided anew
        AmountTaken,   // a bid on the same object at the same amount exists
        ObjectMissing, // the auction has no object of a bid's number
    } outcome = Stored;
    qint64 refused = -1;   // AmountTaken, ObjectMissing: the index of the bid refused
    qint64 sameAmount = 0; // AmountTaken: the bids at that amount
};

namespace BidStore {

// --- Advance bids: reading ------------------------------------------------------------

// Bids on the object whose stored amount is `amount`, whoever placed them.
DbResult<qint64> CountBidsAtAmount(const QSqlDatabase &db, const QString &auction, double object,
                                   const QString &amount);
// The customer's bids on the object itself (not the alternative bids linked
// to it).
DbResult<qint64> CountCustomerBids(const QSqlDatabase &db, const QString &auction, const QString &customer,
                                   double object);

// The bids on the object, highest amount first (the whole-number value of
// `pris`), bids of equal amount in the order they were stored.
DbResult<QList<StoredBid>> BidsOnObject(const QSqlDatabase &db, const QString &auction, double object);
// The customer's bids in the auction, by object number.
DbResult<QList<StoredBid>> BidsOfCustomer(const QSqlDatabase &db, const QString &auction, const QString &customer);

// The bids on the object in the order they were stored, while the auction
// has an object of that number (none when it has not).
DbResult<QList<StoredBid>> BidsOnExistingObject(const QSqlDatabase &db, const QString &auction, double object);
// The objects of the auction that the alternative bids on `object` stand in
// for, with their buyers (`kundnr_köp` as stored).
DbResult<QList<Purchase>> PurchasesOfLinkedObjects(const QSqlDatabase &db, const QString &auction, double object);

// --- Advance bids: writing ------------------------------------------------------------

// Stores the bids (a first bid and its alternative, or one bid) and decides
// their objects anew (DecideBidOnlyObject with gblSettings' MinimumBidPrice
// and BidIncrement, writing buyer, price and `betald` 'Nej' of a bid-only
// object), in one transaction: all of it or nothing. The window's tests for
// a free amount and an existing object are made again under the write lock,
// which the transaction holds from its start, so that a bid another
// workstation stored meanwhile is never matched at the same amount.
DbResult<StoreBidsResult> StoreBids(const QSqlDatabase &db, const QString &auction, const QList<NewBid> &bids);

// Removes the customer's bids on the object and the customer's alternative
// bids linked to it, and decides the object anew, in one write transaction.
DbResult<void> RemoveCustomerBids(const QSqlDatabase &db, const QString &auction, const QString &customer,
                                  double object);

// --- Telephone bids ---------------------------------------------------------------------

// How many telephone bids the object has.
DbResult<qint64> CountPhoneBids(const QSqlDatabase &db, const QString &auction, double object);
// The telephone bids on the object in the order they were stored.
DbResult<QList<PhoneBid>> PhoneBidsOnObject(const QSqlDatabase &db, const QString &auction, double object);
// The customers with telephone bids in the auction, once each, by number.
DbResult<QStringList> PhoneBidCustomers(const QSqlDatabase &db, const QString &auction);
// The customer's telephone bids in the auction, by object number.
DbResult<QList<PhoneBid>> PhoneBidsOfCustomer(const QSqlDatabase &db, const QString &auction, qint64 customer);
// Adds a telephone bid, in a transaction of its own.
DbResult<void> AddPhoneBid(const QSqlDatabase &db, const QString &auction, qint64 customer, double object,
                           const QString &note);
// Removes the customer's telephone bids on the object, in a transaction of
// its own.
DbResult<void> RemovePhoneBids(const QSqlDatabase &db, const QString &auction, qint64 customer, double object);

// Every statement this store runs, each once.
QStringList Statements();
// The statements of Statements() that run inside the write lock, where
// their cost is every other workstation's wait (see AllWriteLockStatements()).
QStringList WriteLockStatements();

} // namespace BidStore
