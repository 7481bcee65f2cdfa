#pragma once
// The rules of advance bids that hold numbers: the buyer and price of a
// bid-only object (`typ` "A") from its bids, the direct winning bid of the
// object view's bid panel, the checks of a typed bid amount, and which bids
// still count once alternative bids have lost their purpose.
//
// Plain functions: the bid windows read the rows, call these, and write the
// result (`kundnr_köp`, `pris`, `betald` 'Nej', the object list's row).

#include <QList>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <optional>

// One advance bid as the rules see it: the bidder's customer number as
// stored in `anbud`.`kundnr` and the whole-number value of its `pris`
// (int(pris); IntOfNumberText of Money.h reads it).
struct AdvanceBid
{
    QString customer;
    qint64 amount = 0;
};

// A customer number as it goes into `kundnr_köp`: trimmed, and a number of
// digits only written as its whole number without leading zeros ("007" gives
// "7"), so that every window that compares buyer numbers as text finds it.
// Any other text is only trimmed.
QString NormalizedCustomerNumber(QStringView customer);

// A typed customer number as the whole number it names: trimmed, a Swedish
// number ("007" is 7, "1 234" is 1234) whose value is whole. nullopt for the
// empty text, a text that is no number, a number with decimals ("1,5") and
// one beyond 10^12: none of them can name a customer.
std::optional<qint64> WholeCustomerNumber(QStringView typed);

// The bids highest amount first. Bids of equal amount keep the order given,
// so the earlier bid (callers pass them in the order they were stored) ranks
// first.
QList<AdvanceBid> RankBids(QList<AdvanceBid> bids);

// `BidIncrement` as the bid-only rule uses it: 0 (and any value below, which
// the settings window never stores) counts as 1.
qint64 EffectiveBidIncrement(qint64 bidIncrement);

// Buyer and price of a bid-only object.
struct BidOnlyDecision
{
    QString buyer;         // `kundnr_köp`: "" when no bid is left
    qint64 price = 0;      // `pris`: 0 when no bid is left
    qint64 highestBid = 0; // "Högsta anbud": the top bid's amount, 0 when none
};

// Decides a bid-only object from all its bids (alternative bids included):
// - no bid: no buyer, price 0;
// - one bid: that bidder at `MinimumBidPrice`, whatever the bid's amount,
//   also when the bid is lower;
// - two or more: the highest bidder at the smaller of his bid and the second
//   bid plus the increment (bids 1000 and 800: 850 with increment 50, 1000
//   with 300, 801 with 0).
BidOnlyDecision DecideBidOnlyObject(const QList<AdvanceBid> &bids, qint64 minimumBidPrice, qint64 bidIncrement);

// The fixed step of the object view's direct winning bid, in kronor (not
// `BidIncrement`).
inline constexpr qint64 kDirectWinningBidStep = 25;

// "Direkt vinnande anbud" from the valid bids' amounts, in any order: the top
// bid alone when there are fewer than two, else the smaller of the top bid
// and the second plus 25 (1000 and 900 give 925, 1000 and 990 give 1000).
// nullopt when there is no bid.
std::optional<qint64> DirectWinningBid(const QList<qint64> &amounts);

// A typed bid amount, checked in the order the advance-bid save checks it.
enum class BidAmountProblem
{
    None,
    // An apostrophe, or anything but the digits 0-9 after trimming:
    // "Du försöker spara undan ett felaktigt pris!".
    Invalid,
    // Empty after trimming: "Anbudspris saknas för kunden".
    Missing,
};
struct BidAmountEntry
{
    BidAmountProblem problem = BidAmountProblem::None;
    qint64 amount = 0;
    // The stored form, `anbud`.`pris`: the decimal text of the whole number
    // ("0500" and " 500 " give "500"); also what the same-amount test compares.
    QString storedText;
};
BidAmountEntry CheckBidAmount(QStringView typed);

// True when an ordinary bid's amount is below the reserve shown (its whole
// part); an empty reserve, or one that is no number, counts as 0.
bool BidBelowReserve(qint64 amount, QStringView reserve);

// An alternative bid must lie on the first bid's object or a later one.
bool AlternativeBidAllowed(double firstObjectNumber, double alternativeObjectNumber);

// --- Valid bids ------------------------------------------------------------------

// An advance bid on the shown object with its link: for an alternative bid
// the number of the object it stands in for (`ref_objektnummer`), nullopt for
// an ordinary bid.
struct LinkedBid
{
    QString customer;
    qint64 amount = 0;
    std::optional<double> linkedObject;
};

// A sold object: its number and its buyer (`kundnr_köp`).
struct Purchase
{
    double objectNumber = 0;
    QString buyer;
};

// The valid bids: every ordinary bid, and every alternative bid whose
// customer has not bought the object it is linked to. `purchases` are the
// sold objects whose numbers the alternative bids link to, taken from every
// auction (a purchase of a linked number in any auction voids the bid).
// Customer numbers are compared in their normalized form. Order is kept.
QList<LinkedBid> ValidBids(const QList<LinkedBid> &bids, const QList<Purchase> &purchases);
