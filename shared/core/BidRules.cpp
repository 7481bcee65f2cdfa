/*
 * Holds the bid rules. Customer numbers are compared without leading zeros, advance bids are
 * ranked by amount, and a separate rule prices an object sold on bids alone. Other rules give the
 * winning amount of a direct bid, check a typed bid amount, test an amount against the reserve,
 * and decide which linked bids still count after purchases. Every function works only on the
 * values handed in and touches no shared state. The amounts are whole qint64 numbers.
 */
#include "shared/core/BidRules.h"

#include "platform/core/Numbers.h"
#include "shared/core/Money.h"

#include <algorithm>

QString NormalizedCustomerNumber(QStringView customer)
{
    const QStringView t = customer.trimmed();
    if (t.isEmpty() || !IsDigitsText(t))
        return t.toString();
    qsizetype first = 0;
    // Stops one short of the end so an all-zero number keeps one digit: "007" gives "7" and "000"
    // gives "0".
    while (first + 1 < t.size() && t[first] == u'0')
        ++first;
    return t.sliced(first).toString();
}

std::optional<qint64> WholeCustomerNumber(QStringView typed)
{
    const std::optional<qint64> whole = IntOfNumberText(typed);
    // A fraction left over the whole part means it is no whole number.
    if (!whole || NumberTextGreaterThan(typed, *whole))
        return std::nullopt;
    return whole;
}

QList<AdvanceBid> RankBids(QList<AdvanceBid> bids)
{
    // stable_sort keeps equal amounts in their given order, so the earlier of two equal bids ranks
    // first.
    std::stable_sort(bids.begin(), bids.end(),
                     [](const AdvanceBid &a, const AdvanceBid &b) { return a.amount > b.amount; });
    return bids;
}

// An increment of 0 or below counts as 1.
qint64 EffectiveBidIncrement(qint64 bidIncrement) { return bidIncrement > 0 ? bidIncrement : 1; }

BidOnlyDecision DecideBidOnlyObject(const QList<AdvanceBid> &bids, qint64 minimumBidPrice, qint64 bidIncrement)
{
    BidOnlyDecision decision;
    if (bids.isEmpty())
        return decision;
    const QList<AdvanceBid> ranked = RankBids(bids);
    const AdvanceBid &top = ranked.first();
    decision.buyer = NormalizedCustomerNumber(top.customer);
    decision.highestBid = top.amount;
    // A sole bidder pays the minimum bid price, not the amount of the bid.
    if (ranked.size() == 1) {
        decision.price = minimumBidPrice;
        return decision;
    }
    const qint64 second = ranked.at(1).amount;
    const qint64 increment = EffectiveBidIncrement(bidIncrement);
    // The price is the second bid plus the increment, capped at the top bid. Top 500, second 400
    // and increment 50 give 450. Top 420 gives 420, and so does a gap exactly equal to the
    // increment.
    decision.price = top.amount - second > increment ? second + increment : top.amount;
    return decision;
}

std::optional<qint64> DirectWinningBid(const QList<qint64> &amounts)
{
    if (amounts.isEmpty())
        return std::nullopt;
    QList<qint64> sorted = amounts;
    std::sort(sorted.begin(), sorted.end(), std::greater<>());
    if (sorted.size() < 2)
        return sorted.first();
    // One amount wins as it is. With more, the highest is capped at the second highest plus
    // kDirectWinningBidStep.
    return std::min(sorted.at(0), sorted.at(1) + kDirectWinningBidStep);
}

BidAmountEntry CheckBidAmount(QStringView typed)
{
    BidAmountEntry entry;
    const QStringView t = typed.trimmed();
    // The apostrophe is tested on the untrimmed text, so one even among surrounding blanks makes
    // the entry Invalid rather than Missing.
    if (typed.contains(u'\'')) {
        entry.problem = BidAmountProblem::Invalid;
    } else if (t.isEmpty()) {
        entry.problem = BidAmountProblem::Missing;
    } else if (!IsDigitsText(t)) {
        entry.problem = BidAmountProblem::Invalid;
    } else if (const std::optional<qint64> value = IntOfNumberText(t)) {
        entry.amount = *value;
        // The stored text is rebuilt from the parsed value rather than copied from what was typed.
        entry.storedText = QString::number(*value);
    } else {
        entry.problem = BidAmountProblem::Invalid; // too many digits for an amount
    }
    return entry;
}

bool BidBelowReserve(qint64 amount, QStringView reserve)
{
    // A blank reserve, or one that is no number, counts as 0, so no amount of zero or more falls
    // below it.
    const qint64 reserveWhole = reserve.trimmed().isEmpty() ? 0 : IntOfNumberText(reserve).value_or(0);
    return amount < reserveWhole;
}

bool AlternativeBidAllowed(double firstObjectNumber, double alternativeObjectNumber)
{
    // An alternative may be the same object or one with a higher number, never a lower one.
    return alternativeObjectNumber >= firstObjectNumber;
}

QList<LinkedBid> ValidBids(const QList<LinkedBid> &bids, const QList<Purchase> &purchases)
{
    QList<LinkedBid> valid;
    for (const LinkedBid &bid : bids) {
        bool voided = false;
        // Only bids linked to another object can be voided. Such a bid is dropped when a purchase
        // of that object has the same buyer, compared without leading zeros. An empty customer
        // never matches.
        if (bid.linkedObject) {
            const QString customer = NormalizedCustomerNumber(bid.customer);
            voided = std::any_of(purchases.begin(), purchases.end(), [&](const Purchase &p) {
                return p.objectNumber == *bid.linkedObject && !customer.isEmpty() &&
                       NormalizedCustomerNumber(p.buyer) == customer;
            });
        }
        if (!voided)
            valid.append(bid);
    }
    return valid;
}
