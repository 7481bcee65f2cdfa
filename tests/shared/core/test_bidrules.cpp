/*
 * Data-driven Qt tests that fix the rules in BidRules: deciding a bid-only object from its advance
 * bids, the winning amount of a direct sale, checking a typed bid amount, comparing a bid with a
 * reserve given as text, the order check for alternative bids, normalizing customer numbers, and
 * dropping bids tied to objects their bidder has already bought. Each _data slot writes its cases
 * as short text rows, which bidsFrom or an inline split turns into lists. The paired slot then
 * calls the rule once per row and compares each field of the result. bidsLeftAfterRemovals instead
 * calls one rule again and again on a single list as it shrinks. The class has no fields, so no
 * state passes between slots.
 */
#include "shared/core/BidRules.h"

#include <QTest>

// Without this declaration, QTest::addColumn and QFETCH cannot store std::optional<qint64> in a
// data table, and directWinningBid_data would not compile.
Q_DECLARE_METATYPE(std::optional<qint64>)

namespace {

// "7:1000,12:800" -> bids of customer 7 at 1000 and customer 12 at 800, in
// that order.
QList<AdvanceBid> bidsFrom(const QString &text)
{
    // Bids keep the order of the text, which the tie rows depend on. SkipEmptyParts turns "" into
    // an empty list. The customer number stays as typed, so "007" reaches the rule unnormalized.
    QList<AdvanceBid> bids;
    for (const QString &item : text.split(u',', Qt::SkipEmptyParts)) {
        const QStringList parts = item.split(u':');
        bids.append({parts.at(0), parts.at(1).toLongLong()});
    }
    return bids;
}

} // namespace

class BidRulesTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void bidOnlyObject_data()
    {
        QTest::addColumn<QString>("bids");
        QTest::addColumn<qlonglong>("minimumPrice");
        QTest::addColumn<qlonglong>("increment");
        QTest::addColumn<QString>("buyer");
        QTest::addColumn<qlonglong>("price");
        QTest::addColumn<qlonglong>("highest");

        // With no bids, the expected buyer is empty and both price and highest bid are 0.
        QTest::newRow("no bid: no buyer") << "" << 500LL << 50LL << "" << 0LL << 0LL;
        // A single bid still wins even below the minimum: the buyer pays the minimum of 500, and
        // 300 is reported as the highest bid.
        QTest::newRow("one bid below the minimum price") << "7:300" << 500LL << 50LL << "7" << 500LL << 300LL;
        QTest::newRow("one bid above the minimum price") << "7:800" << 500LL << 50LL << "7" << 500LL << 800LL;
        // The price is the second bid plus the increment: 800 + 50 = 850, which stays below the
        // winner's 1000.
        QTest::newRow("two bids, increment 50") << "7:1000,12:800" << 500LL << 50LL << "7" << 850LL << 1000LL;
        // 800 + 300 = 1100 would exceed the winner's own bid, so the price is capped at 1000.
        QTest::newRow("two bids, increment 300") << "7:1000,12:800" << 500LL << 300LL << "7" << 1000LL << 1000LL;
        // An increment of 0 or less is treated as 1, giving 800 + 1 = 801.
        QTest::newRow("two bids, increment 0 counts as 1") << "7:1000,12:800" << 500LL << 0LL << "7" << 801LL
                                                            << 1000LL;
        QTest::newRow("two bids, negative increment counts as 1") << "7:1000,12:800" << 500LL << -5LL << "7" << 801LL
                                                                   << 1000LL;
        QTest::newRow("difference equal to the increment") << "7:1000,12:800" << 500LL << 200LL << "7" << 1000LL
                                                            << 1000LL;
        QTest::newRow("bids given lowest first") << "12:800,7:1000" << 500LL << 50LL << "7" << 850LL << 1000LL;
        // Only the top two bids matter here: the runner-up's 900 plus 50 gives 950, and the lowest
        // bid, 800, plays no part.
        QTest::newRow("three bids: the two highest decide") << "12:800,7:1000,3:900" << 500LL << 50LL << "7" << 950LL
                                                             << 1000LL;
        // With equal top bids, the earlier-listed bidder wins and pays the full bid, since nobody
        // outbid him.
        QTest::newRow("equal bids: the earlier wins at his bid") << "7:1000,12:1000" << 500LL << 50LL << "7"
                                                                  << 1000LL << 1000LL;
        QTest::newRow("equal bids the other way round") << "12:1000,7:1000" << 500LL << 50LL << "12" << 1000LL
                                                         << 1000LL;
        // The buyer comes back normalized, so "007" is expected as "7".
        QTest::newRow("buyer written as a whole number") << "007:1000,12:800" << 500LL << 50LL << "7" << 850LL
                                                          << 1000LL;
    }
    void bidOnlyObject()
    {
        QFETCH(QString, bids);
        QFETCH(qlonglong, minimumPrice);
        QFETCH(qlonglong, increment);
        QFETCH(QString, buyer);
        QFETCH(qlonglong, price);
        QFETCH(qlonglong, highest);
        const BidOnlyDecision d = DecideBidOnlyObject(bidsFrom(bids), minimumPrice, increment);
        QCOMPARE(d.buyer, buyer);
        QCOMPARE(d.price, price);
        QCOMPARE(d.highestBid, highest);
    }

    // Bids removed one by one: the object is decided anew from what is left.
    void bidsLeftAfterRemovals()
    {
        QList<AdvanceBid> bids = bidsFrom("17:1200,22:1000,30:700");
        const qint64 minimum = 100;
        const qint64 increment = 50;

        BidOnlyDecision d = DecideBidOnlyObject(bids, minimum, increment);
        QCOMPARE(d.buyer, QString("17"));
        QCOMPARE(d.price, qint64(1050));

        bids.removeAt(0); // 17's bid goes: 22 and 30 are left
        d = DecideBidOnlyObject(bids, minimum, increment);
        QCOMPARE(d.buyer, QString("22"));
        // With 17's bid gone, 22 wins against 30's 700: 700 + 50 = 750.
        QCOMPARE(d.price, qint64(750));
        QCOMPARE(d.highestBid, qint64(1000));

        bids.removeAt(0); // one bid left: the minimum price, the bid as the highest
        d = DecideBidOnlyObject(bids, minimum, increment);
        QCOMPARE(d.buyer, QString("30"));
        QCOMPARE(d.price, minimum);
        QCOMPARE(d.highestBid, qint64(700));

        bids.removeAt(0); // none left: no buyer, price 0, highest 0
        d = DecideBidOnlyObject(bids, minimum, increment);
        QCOMPARE(d.buyer, QString());
        QCOMPARE(d.price, qint64(0));
        QCOMPARE(d.highestBid, qint64(0));
    }

    void directWinningBid_data()
    {
        QTest::addColumn<QString>("amounts");
        QTest::addColumn<std::optional<qint64>>("expected");

        // These rows fix expected outputs only. A gap of 100 between the top two gives 925, while
        // gaps of 10 and 25 give the higher bid itself. A third, lower amount is ignored, and an
        // empty list gives no value.
        QTest::newRow("1000 and 900") << "1000,900" << std::optional<qint64>(925);
        QTest::newRow("1000 and 990") << "1000,990" << std::optional<qint64>(1000);
        QTest::newRow("1000 and 975") << "1000,975" << std::optional<qint64>(1000);
        QTest::newRow("single bid") << "800" << std::optional<qint64>(800);
        QTest::newRow("two equal bids") << "1000,1000" << std::optional<qint64>(1000);
        QTest::newRow("any order, third ignored") << "100,900,1000" << std::optional<qint64>(925);
        QTest::newRow("no bid") << "" << std::optional<qint64>();
    }
    void directWinningBid()
    {
        QFETCH(QString, amounts);
        QFETCH(std::optional<qint64>, expected);
        QList<qint64> list;
        // SkipEmptyParts makes the "no bid" row an empty list, which must yield an empty optional.
        for (const QString &a : amounts.split(u',', Qt::SkipEmptyParts))
            list.append(a.toLongLong());
        QCOMPARE(DirectWinningBid(list), expected);
    }

    void bidAmount_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("problem");
        QTest::addColumn<QString>("stored");

        // The column holds ints, so the enum values are cast here and the result is cast back
        // before comparing.
        const int none = int(BidAmountProblem::None);
        const int invalid = int(BidAmountProblem::Invalid);
        const int missing = int(BidAmountProblem::Missing);
        QTest::newRow("plain") << "500" << none << "500";
        QTest::newRow("leading zero") << "0500" << none << "500";
        QTest::newRow("blanks around") << " 500 " << none << "500";
        QTest::newRow("zero") << "0" << none << "0";
        QTest::newRow("empty") << "" << missing << "";
        QTest::newRow("blank") << "   " << missing << "";
        QTest::newRow("letters") << "12a" << invalid << "";
        QTest::newRow("decimal comma") << "12,5" << invalid << "";
        QTest::newRow("blank inside") << "1 000" << invalid << "";
        QTest::newRow("apostrophe") << "5'00" << invalid << "";
        // The apostrophe makes this invalid rather than missing. The check for it runs before the
        // test for text that is blank after trimming.
        QTest::newRow("apostrophe alone is checked before empty") << " ' " << invalid << "";
        // Twenty digits go beyond the qint64 range, so the amount counts as invalid, not clipped.
        QTest::newRow("too many digits") << "99999999999999999999" << invalid << "";
    }
    void bidAmount()
    {
        QFETCH(QString, typed);
        QFETCH(int, problem);
        QFETCH(QString, stored);
        const BidAmountEntry e = CheckBidAmount(typed);
        QCOMPARE(int(e.problem), problem);
        QCOMPARE(e.storedText, stored);
        // On success, the parsed amount must print back as exactly the stored text: "0500" becomes
        // 500 and is stored as "500".
        if (e.problem == BidAmountProblem::None)
            QCOMPARE(QString::number(e.amount), stored);
    }

    void reserveAndOrder()
    {
        // Only the whole part before a decimal comma counts, so 999 is below "1000,9" but 1000 is
        // not. An empty, blank or non-numeric reserve never puts a bid below it.
        QVERIFY(BidBelowReserve(999, u"1000"));
        QVERIFY(!BidBelowReserve(1000, u"1000"));
        QVERIFY(BidBelowReserve(999, u"1000,9")); // whole part of the reserve
        QVERIFY(!BidBelowReserve(1000, u"1000,9"));
        QVERIFY(!BidBelowReserve(0, u""));
        QVERIFY(!BidBelowReserve(5, u"  "));
        QVERIFY(!BidBelowReserve(5, u"abc"));

        // The check passes when the second value is at least the first, fractions included: 10.2
        // after 10.1 passes, 10 after 10.1 does not.
        QVERIFY(!AlternativeBidAllowed(8, 5));
        QVERIFY(AlternativeBidAllowed(8, 8));
        QVERIFY(AlternativeBidAllowed(8, 9));
        QVERIFY(AlternativeBidAllowed(10.1, 10.2));
        QVERIFY(!AlternativeBidAllowed(10.1, 10));
    }

    void customerNumbers_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("normalized");
        QTest::newRow("leading zeros") << "007" << "7";
        QTest::newRow("blanks") << " 12 " << "12";
        QTest::newRow("zero") << "0" << "0";
        QTest::newRow("zeros") << "000" << "0";
        // Text that is not a number is only trimmed, never otherwise changed.
        QTest::newRow("not a number") << " 12a " << "12a";
        QTest::newRow("empty") << "" << "";
    }
    void customerNumbers()
    {
        QFETCH(QString, typed);
        QFETCH(QString, normalized);
        QCOMPARE(NormalizedCustomerNumber(typed), normalized);
    }

    void validBids_data()
    {
        QTest::addColumn<QString>("purchases"); // object:buyer, separated by ","
        QTest::addColumn<QString>("kept");      // the kept bids' amounts

        // On the shown object: 17's alternative bid of 500 linked to object 10,
        // 17's ordinary bid of 400, 22's alternative bid of 300 linked to 10,
        // and 30's alternative bid of 200 linked to 10,1.
        QTest::newRow("nothing bought") << "" << "500,400,300,200";
        // Buying object 10 drops only 17's bid linked to 10, which is 500. His unlinked 400 stays.
        QTest::newRow("17 bought object 10") << "10:17" << "400,300,200";
        // The buyer's number is compared after normalizing, so "017" still matches bidder 17.
        QTest::newRow("bought with leading zero") << "10:017" << "400,300,200";
        // Only a purchase by the bid's own bidder removes it. Buyer 18 removes nothing.
        QTest::newRow("another buyer of object 10") << "10:18" << "500,400,300,200";
        QTest::newRow("17 bought another object") << "11:17" << "500,400,300,200";
        // 10.1 is its own object, distinct from 10: it removes only 30's bid, while 22's bid goes
        // with object 10.
        QTest::newRow("both linked purchases") << "10:22,10.1:30" << "500,400";
    }
    void validBids()
    {
        QFETCH(QString, purchases);
        QFETCH(QString, kept);
        // Each bid has a bidder, an amount and an optional linked object number. std::nullopt
        // marks a bid that is linked to no object.
        const QList<LinkedBid> bids = {
            {"17", 500, 10.0},
            {"17", 400, std::nullopt},
            {"22", 300, 10.0},
            {"30", 200, 10.1},
        };
        QList<Purchase> bought;
        for (const QString &item : purchases.split(u',', Qt::SkipEmptyParts)) {
            const QStringList parts = item.split(u':');
            bought.append({parts.at(0).toDouble(), parts.at(1)});
        }
        QStringList amounts;
        // The kept bids are compared in order, so ValidBids must preserve their input order.
        for (const LinkedBid &b : ValidBids(bids, bought))
            amounts.append(QString::number(b.amount));
        QCOMPARE(amounts.join(u','), kept);
    }
};

// QTEST_GUILESS_MAIN fits here because every call is a plain function, and no widget is created.
QTEST_GUILESS_MAIN(BidRulesTest)
#include "test_bidrules.moc"
