#pragma once
// The advance bids of an auction in the database (`anbud`), and the one place
// where a bid-only object (`typ` "A") gets its buyer and price from the bids
// it has. The advance-bid window stores bids through it and the bid-removal
// window removes them; both leave every write of one command in one
// transaction, so a failure anywhere leaves the bids and the object as they
// were.
//
// Every value is bound. Customer numbers are the normalized digits of
// NormalizedCustomerNumber ("0012" is stored as "12"), amounts the stored
// form of CheckBidAmount ("0500" is stored as "500"), object numbers doubles.
// Functions that can fail return a failure value and put the database's
// description into *error.

#include "shared/core/BidRules.h"

#include <QList>
#include <QString>

#include <optional>

namespace klubbix {

// A bid to be stored.
struct NewBid
{
    QString customer; // normalized customer number
    double object = 0;
    QString amount;   // stored form of the amount
    // For an alternative bid: the object of the customer's first bid.
    std::optional<double> linkedObject;
};

// A stored bid as the bid lists show it.
struct StoredBid
{
    QString customer;
    double object = 0;
    QString amount; // `pris` as stored
    std::optional<double> linkedObject;
};

// --- Reading ---------------------------------------------------------------------

// Bids on the object (alternative bids included); -1 on a failure.
qint64 CountBids(const QString &auction, double object, QString *error = nullptr);
// Bids on the object whose stored amount is `amount`, whoever placed them; -1
// on a failure.
qint64 CountBidsAtAmount(const QString &auction, double object, const QString &amount,
                         QString *error = nullptr);
// The customer's bids on the object itself (not the alternative bids linked to
// it); -1 on a failure.
qint64 CountCustomerBids(const QString &auction, const QString &customer, double object,
                         QString *error = nullptr);

// The object's reserve price (`bevakningspris`) as stored; the empty text when
// it has none or the auction has no such object. False on a failure.
bool ReadObjectReserve(const QString &auction, double object, QString *reserve, QString *error = nullptr);

// The bids on the object, highest amount first (the whole-number value of
// `pris`), bids of equal amount in the order they were stored.
QList<StoredBid> BidsOnObject(const QString &auction, double object, bool *ok = nullptr,
                              QString *error = nullptr);
// The customer's bids in the auction, by object number.
QList<StoredBid> BidsOfCustomer(const QString &auction, const QString &customer, bool *ok = nullptr,
                                QString *error = nullptr);

// --- Writing ---------------------------------------------------------------------

struct BidOnlyOutcome
{
    bool bidOnly = false;     // false: not a bid-only object, nothing changed
    BidOnlyDecision decision; // the buyer and price written when bidOnly
};

// Decides a bid-only object anew from the bids it has (DecideBidOnlyObject
// with gblSettings' MinimumBidPrice and BidIncrement) and writes its buyer,
// price and `betald` 'Nej'; any other object is left alone. Opens no
// transaction of its own: the callers run it inside theirs. nullopt on a
// failure.
std::optional<BidOnlyOutcome> RedecideBidOnlyObject(const QString &auction, double object,
                                                    QString *error = nullptr);

// What storing bids came to.
struct StoreBidsResult
{
    enum Outcome {
        Stored,        // every bid is stored and its object decided anew
        AmountTaken,   // a bid on the same object at the same amount exists
        ObjectMissing, // the auction has no object of a bid's number
        Failed,        // a statement failed; *error says why
    } outcome = Failed;
    qint64 refused = -1;    // AmountTaken, ObjectMissing: the index of the bid refused
    qint64 sameAmount = 0;  // AmountTaken: the bids at that amount
};

// Stores the bids (a first bid and its alternative, or one bid) and decides
// their objects anew, in one transaction: all of it or nothing. The window's
// tests for a free amount and an existing object are made again under the
// write lock, which the transaction holds from its start, so that a bid
// another workstation stored meanwhile is never matched at the same amount.
StoreBidsResult StoreBids(const QString &auction, const QList<NewBid> &bids, QString *error = nullptr);

// Removes the customer's bids on the object and the customer's alternative
// bids linked to it, and decides the object anew, in one transaction.
bool RemoveCustomerBids(const QString &auction, const QString &customer, double object,
                        QString *error = nullptr);

} // namespace klubbix
