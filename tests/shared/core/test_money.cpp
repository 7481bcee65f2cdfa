/*
 * Checks the auction money rules with Qt Test, where most checks come as a pair: a *_data slot
 * fills a table of rows and its partner slot fetches one row at a time and compares. Amounts are
 * exact Money values in ten-thousandths of a krona, read from texts with a comma decimal sign.
 * ParseAuctionFees turns the auction's VAT, buyer-fee and hammer-fee texts into AuctionFees, which
 * the object view's load and recalculation, the payment desk's buyer totals and the document lines
 * all take together with DdsSettings for droit de suite. currentState writes the shared globals
 * that CurrentAuctionFees and CurrentDdsSettings read.
 */
#include "shared/core/CurrentAuction.h"
#include "shared/core/Money.h"
#include "shared/data/modFilSparning.h"
#include "platform/core/Numbers.h"

#include <QTest>

#include <cmath>
#include <numeric>

// Fees, VAT and droit de suite, exactly, as the object view, the payment desk
// and the documents work them out.
class MoneyTest : public QObject
{
    Q_OBJECT

    static AuctionFees fees(const char *vat, const char *fee, const char *hammer, bool vatFree = false)
    {
        // Test shorthand: the three fee texts come as UTF-8 literals, and the auction counts as
        // not VAT-free unless vatFree is passed.
        return ParseAuctionFees(vatFree, QString::fromUtf8(vat), QString::fromUtf8(fee), QString::fromUtf8(hammer));
    }

private Q_SLOTS:
    // Units are ten-thousandths of a krona, so 617000 is 61,7. floor goes toward minus infinity,
    // so -0,5 gives -1. roundHalfEven sends exact halves to the even neighbour: 22,5 gives 22,
    // 17,5 gives 18 and -2,5 gives -2. The text drops trailing zeros and uses a comma.
    void amounts_data()
    {
        QTest::addColumn<qlonglong>("units");
        QTest::addColumn<qlonglong>("floor");
        QTest::addColumn<qlonglong>("halfEven");
        QTest::addColumn<QString>("text");

        QTest::newRow("61,7") << 617000LL << 61LL << 62LL << "61,7";
        QTest::newRow("117,25") << 1172500LL << 117LL << 117LL << "117,25";
        QTest::newRow("22,5 to even below") << 225000LL << 22LL << 22LL << "22,5";
        QTest::newRow("17,5 to even above") << 175000LL << 17LL << 18LL << "17,5";
        QTest::newRow("whole") << 630000LL << 63LL << 63LL << "63";
        QTest::newRow("zero") << 0LL << 0LL << 0LL << "0";
        QTest::newRow("smallest unit") << 1LL << 0LL << 0LL << "0,0001";
        QTest::newRow("-0,5") << -5000LL << -1LL << 0LL << "-0,5";
        QTest::newRow("-2,5") << -25000LL << -3LL << -2LL << "-2,5";
        QTest::newRow("-1,5") << -15000LL << -2LL << -2LL << "-1,5";
        // Beyond 15 significant digits the shown text is the 15-digit form.
        QTest::newRow("18 digits") << 123456789012345678LL << 12345678901234LL << 12345678901235LL
                                   << "12345678901234,6";
    }
    // Builds each Money from raw units and checks both roundings and the shown text against the
    // row.
    void amounts()
    {
        QFETCH(qlonglong, units);
        QFETCH(qlonglong, floor);
        QFETCH(qlonglong, halfEven);
        QFETCH(QString, text);
        const Money m = Money::fromUnits(units);
        QCOMPARE(m.floor(), floor);
        QCOMPARE(m.roundHalfEven(), halfEven);
        QCOMPARE(m.text(), text);
    }

    // IntOfNumberText yields the floor of the written value, so -0,5 gives -1 and 1,0005E3
    // (1000,5) gives 1000. Blanks around the text or between digit groups are allowed. An empty
    // text, letters, a point as decimal sign, or 1E13, which is out of range, give no number.
    void numberTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("isNumber");
        QTest::addColumn<qlonglong>("whole");
        QTest::addColumn<bool>("above1000");

        QTest::newRow("plain") << "1234" << true << 1234LL << true;
        QTest::newRow("equal is not above") << "1000" << true << 1000LL << false;
        QTest::newRow("half a krona above") << "1000,5" << true << 1000LL << true;
        // The expected true needs an exact comparison, since a double would read this text as
        // plain 1000.
        QTest::newRow("tiny fraction above") << "1000,0000000000000000001" << true << 1000LL << true;
        QTest::newRow("grouped with decimals") << "1 234,9" << true << 1234LL << true;
        QTest::newRow("blanks around") << " 12 " << true << 12LL << false;
        QTest::newRow("negative half") << "-0,5" << true << -1LL << false;
        QTest::newRow("exponent") << "1E+3" << true << 1000LL << false;
        QTest::newRow("exponent with decimals") << "1,0005E3" << true << 1000LL << true;
        QTest::newRow("empty") << "" << false << 0LL << false;
        QTest::newRow("letters") << "12a" << false << 0LL << false;
        QTest::newRow("point is no decimal sign") << "12.5" << false << 0LL << false;
        QTest::newRow("out of range") << "1E13" << false << 0LL << false;
    }
    void numberTexts()
    {
        QFETCH(QString, text);
        QFETCH(bool, isNumber);
        QFETCH(qlonglong, whole);
        QFETCH(bool, above1000);
        // A text that gives no number is expected to answer false to the threshold test as well,
        // as the rows for empty, letters and 1E13 show.
        const std::optional<qint64> value = IntOfNumberText(text);
        QCOMPARE(value.has_value(), isNumber);
        if (isNumber)
            QCOMPARE(*value, whole);
        QCOMPARE(NumberTextGreaterThan(text, 1000), above1000);
    }

    // Expected parse of the three fee texts. The VAT percent keeps only its integer part, so 25,5
    // gives 25. The buyer fee becomes hundredths of a percent with the third decimal rounded half
    // to even, so 12,125 gives 1212 and 12,1251 gives 1213. The hammer fee keeps its integer part
    // but its text as stored. Empty or blank texts count as 0 and stay valid.
    void auctionFees_data()
    {
        QTest::addColumn<QString>("vat");
        QTest::addColumn<QString>("fee");
        QTest::addColumn<QString>("hammer");
        QTest::addColumn<qlonglong>("vatPercent");
        QTest::addColumn<qlonglong>("feeHundredths");
        QTest::addColumn<qlonglong>("hammerFee");
        QTest::addColumn<QString>("hammerText");
        QTest::addColumn<QString>("validity"); // vat, fee, hammer: 1 valid, 0 not

        QTest::newRow("whole numbers") << "25" << "18" << "20" << 25LL << 1800LL << 20LL << "20" << "111";
        QTest::newRow("fee with comma") << "25" << "12,5" << "0" << 25LL << 1250LL << 0LL << "0" << "111";
        QTest::newRow("fee with point") << "25" << "12.5" << "0" << 25LL << 1250LL << 0LL << "0" << "111";
        QTest::newRow("17,5 %") << "25" << "17,5" << "0" << 25LL << 1750LL << 0LL << "0" << "111";
        QTest::newRow("fee below one") << "25" << ",5" << "0" << 25LL << 50LL << 0LL << "0" << "111";
        QTest::newRow("third decimal half to even") << "25" << "12,125" << "0" << 25LL << 1212LL << 0LL << "0" << "111";
        QTest::newRow("third decimal above half") << "25" << "12,1251" << "0" << 25LL << 1213LL << 0LL << "0" << "111";
        QTest::newRow("empty texts count as 0") << "" << "" << "" << 0LL << 0LL << 0LL << "0" << "111";
        QTest::newRow("blank texts count as 0") << "  " << " " << "  " << 0LL << 0LL << 0LL << "0" << "111";
        QTest::newRow("VAT stored with a blank") << " 25" << "0" << "20 " << 25LL << 0LL << 20LL << "20 " << "111";
        QTest::newRow("VAT decimals dropped") << "25,5" << "0" << "0" << 25LL << 0LL << 0LL << "0" << "111";
        QTest::newRow("hammer fee decimals dropped") << "25" << "0" << "20,75" << 25LL << 0LL << 20LL << "20,75"
                                                     << "111";
        // A text that is no number sets only its own flag and value to 0, and the other two fields
        // parse as usual. A hammer fee that is no number also shows as the text 0.
        QTest::newRow("VAT no number") << "abc" << "10" << "20" << 0LL << 1000LL << 20LL << "20" << "011";
        QTest::newRow("fee no number") << "25" << "12a" << "20" << 25LL << 0LL << 20LL << "20" << "101";
        // The fee takes a comma or a point as decimal sign, but a text holding both is rejected.
        QTest::newRow("fee with both signs") << "25" << "1.234,5" << "20" << 25LL << 0LL << 20LL << "20" << "101";
        QTest::newRow("hammer fee no number") << "25" << "10" << "x" << 25LL << 1000LL << 0LL << "0" << "110";
    }
    void auctionFees()
    {
        QFETCH(QString, vat);
        QFETCH(QString, fee);
        QFETCH(QString, hammer);
        QFETCH(qlonglong, vatPercent);
        QFETCH(qlonglong, feeHundredths);
        QFETCH(qlonglong, hammerFee);
        QFETCH(QString, hammerText);
        QFETCH(QString, validity);
        const AuctionFees f = ParseAuctionFees(false, vat, fee, hammer);
        QCOMPARE(f.vatPercent, vatPercent);
        QCOMPARE(f.buyerFeeHundredths, feeHundredths);
        QCOMPARE(f.hammerFee, hammerFee);
        QCOMPARE(f.hammerFeeText, hammerText);
        // Joins the three validity flags as digits, VAT first; for example, 101 when only the fee
        // failed.
        QCOMPARE(QString("%1%2%3").arg(int(f.vatPercentValid)).arg(int(f.buyerFeeValid)).arg(int(f.hammerFeeValid)),
                 validity);
        // isValid must agree with all three flags being set.
        QCOMPARE(f.isValid(), validity == "111");
    }

    void currentState()
    {
        // gblVatFree 1 gives vatFree true and 0 gives false, read afresh on each call. The fee
        // text 2,5 comes back as 250 hundredths, as in auctionFees.
        gblVatFree = 1;
        gblVatPercent = "12";
        gblBuyerFeePercent = "2,5";
        gblHammerFee = "15";
        const AuctionFees f = CurrentAuctionFees();
        QVERIFY(f.vatFree);
        QCOMPARE(f.vatPercent, 12);
        QCOMPARE(f.buyerFeeHundredths, 250);
        QCOMPARE(f.hammerFee, 15);
        gblVatFree = 0;
        QVERIFY(!CurrentAuctionFees().vatFree);

        // CurrentDdsSettings is expected to take its percent and threshold from gblSettings.
        gblSettings.DdsPercent = 5;
        gblSettings.DdsThreshold = 2000;
        const DdsSettings dds = CurrentDdsSettings();
        QCOMPARE(dds.percent, 5);
        QCOMPARE(dds.threshold, 2000);
    }

    void droitDeSuiteMark()
    {
        // Only the text Droit De Suite marks a lot here; 0 (with or without blanks), empty and
        // null do not. RoyaltyOn returns exact Money: 5 % of 1234 is 61,7, and 5 % of 2345 is
        // 117,25, that is 1172500 units.
        QVERIFY(IsDroitDeSuiteMarked(u"Droit De Suite"));
        QVERIFY(!IsDroitDeSuiteMarked(u"0"));
        QVERIFY(!IsDroitDeSuiteMarked(u" 0 "));
        QVERIFY(!IsDroitDeSuiteMarked(u""));
        QVERIFY(!IsDroitDeSuiteMarked(QString()));
        QCOMPARE(RoyaltyOn(1234, 5).text(), QString("61,7"));
        QCOMPARE(RoyaltyOn(2345, 5), Money::fromUnits(1172500));
    }

    // The object view's load: fees cut (Int), royalty from the stored price.
    void objectAtLoad_data()
    {
        // Columns are the stored lot fields (price, top_bud, the bought-back flag, the DDS mark),
        // then the auction fee texts, then what the load should show.
        QTest::addColumn<QString>("pris");
        QTest::addColumn<QString>("topBud");
        QTest::addColumn<QString>("aterkop");
        QTest::addColumn<QString>("dds");
        QTest::addColumn<QString>("vat");
        QTest::addColumn<QString>("fee");
        QTest::addColumn<QString>("hammer");
        QTest::addColumn<bool>("vatFree");
        QTest::addColumn<QString>("priceText");
        QTest::addColumn<qlonglong>("vatAmount");
        QTest::addColumn<qlonglong>("feeAmount");
        QTest::addColumn<QString>("royalty");
        QTest::addColumn<qlonglong>("total");
        QTest::addColumn<bool>("valid");

        // none is a null QString, kept apart from the empty text "" in one bought-back row; both
        // lead to price 0.
        const QString none;
        const QString dds = "Droit De Suite";
        // DDS 5 % above 1000 in every row.
        QTest::newRow("12,5 % of 140 rounds to 18") << "140" << none << "0" << "0" << "25" << "12,5" << "0" << false
                                                     << "140" << 35LL << 18LL << "0" << 193LL << true;
        // 18 % of 333 is 59,94 and shows as 60. 25 % VAT of 333 is 83,25 and shows as 83. Total:
        // 333 + 83 + 60 + 20 hammer fee = 496.
        QTest::newRow("18 % of 333 rounds to 60") << "333" << none << "0" << "0" << "25" << "18" << "20" << false
                                                   << "333" << 83LL << 60LL << "0" << 496LL << true;
        // 12,5 % of 180 is 22,5 and shows as 22, while 17,5 for 140 showed 18: exact halves go to
        // the even krona.
        QTest::newRow("12,5 % of 180 is 22") << "180" << none << "0" << "0" << "25" << "12,5" << "0" << false << "180"
                                              << 45LL << 22LL << "0" << 247LL << true;
        // 17,5 % of 360 is exactly 63; exactWhereDoublesFail shows a double giving 62.
        QTest::newRow("17,5 % of 360 is 63") << "360" << none << "0" << "0" << "25" << "17,5" << "0" << false << "360"
                                              << 90LL << 63LL << "0" << 513LL << true;
        QTest::newRow("29 % VAT of 100 is 29") << "100" << none << "0" << "0" << "29" << "0" << "0" << false << "100"
                                                << 29LL << 0LL << "0" << 129LL << true;
        // 25 % VAT of 1234 is 308,5 and shows as 308. The total 1234 + 308 + 61,7 = 1603,7 keeps
        // only 1603, while the royalty text keeps its decimal.
        QTest::newRow("royalty keeps decimals, total its whole part")
            << "1234" << none << "0" << dds << "25" << "0" << "0" << false << "1234" << 308LL << 0LL << "61,7"
            << 1603LL << true;
        // Royalty needs a price strictly above the threshold, so 1000 gives none and 1001 gives 5
        // % of 1001 = 50,05.
        QTest::newRow("price at the threshold: no royalty") << "1000" << none << "0" << dds << "0" << "0" << "0"
                                                             << false << "1000" << 0LL << 0LL << "0" << 1000LL << true;
        QTest::newRow("one krona above: royalty") << "1001" << none << "0" << dds << "0" << "0" << "0" << false
                                                  << "1001" << 0LL << 0LL << "50,05" << 1051LL << true;
        // The stored 1000,7 shows as 1000, and that shown whole price is compared with the
        // threshold, so there is no royalty.
        QTest::newRow("stored decimals: the price shown decides the royalty")
            << "1000,7" << none << "0" << dds << "0" << "0" << "0" << false << "1000" << 0LL << 0LL << "0" << 1000LL
            << true;
        QTest::newRow("not marked: no royalty") << "5000" << none << "0" << "0" << "0" << "0" << "0" << false << "5000"
                                                << 0LL << 0LL << "0" << 5000LL << true;
        // With price 0 the VAT and fee are 0, but the hammer fee of 20 still makes the total.
        QTest::newRow("unsold pays the hammer fee") << "0" << none << "0" << "0" << "25" << "12,5" << "20" << false
                                                    << "0" << 0LL << 0LL << "0" << 20LL << true;
        // VAT-free: no VAT, fee 10 % of 1000 = 100, total 1000 + 100 + 20 = 1120.
        QTest::newRow("VAT-free auction") << "1000" << none << "0" << "0" << "25" << "10" << "20" << true << "1000"
                                          << 0LL << 100LL << "0" << 1120LL << true;
        // For a bought-back lot (flag 1) the shown price comes from top_bud: VAT 225, fee 12,5 %
        // of 900 = 112,5 shown as 112, total 1237.
        QTest::newRow("bought back: fees on top_bud") << "0" << "900" << "1" << dds << "25" << "12,5" << "0" << false
                                                      << "900" << 225LL << 112LL << "0" << 1237LL << true;
        // The royalty too is worked on top_bud: 5 % of 2000 = 100, total 2100.
        QTest::newRow("bought back: royalty on top_bud, as the save has it")
            << "0" << "2000" << "1" << dds << "0" << "0" << "0" << false << "2000" << 0LL << 0LL << "100" << 2100LL
            << true;
        // Without top_bud, null or empty, the price is 0 and only the hammer fee is left: 20 in
        // this row, 0 in the next.
        QTest::newRow("bought back without top_bud") << "0" << none << "1" << "0" << "25" << "10" << "20" << false
                                                     << "0" << 0LL << 0LL << "0" << 20LL << true;
        QTest::newRow("bought back with empty top_bud") << "0" << "" << "1" << "0" << "25" << "10" << "0" << false
                                                        << "0" << 0LL << 0LL << "0" << 0LL << true;
        // A null price shows as 0 and stays valid, whereas 12a marks the result invalid with every
        // amount 0.
        QTest::newRow("null price shows 0") << none << none << "0" << dds << "25" << "10" << "0" << false << "0" << 0LL
                                            << 0LL << "0" << 0LL << true;
        QTest::newRow("price that is no number") << "12a" << none << "0" << "0" << "25" << "10" << "0" << false << "0"
                                                 << 0LL << 0LL << "0" << 0LL << false;
    }
    void objectAtLoad()
    {
        QFETCH(QString, pris);
        QFETCH(QString, topBud);
        QFETCH(QString, aterkop);
        QFETCH(QString, dds);
        QFETCH(QString, vat);
        QFETCH(QString, fee);
        QFETCH(QString, hammer);
        QFETCH(bool, vatFree);
        QFETCH(QString, priceText);
        QFETCH(qlonglong, vatAmount);
        QFETCH(qlonglong, feeAmount);
        QFETCH(QString, royalty);
        QFETCH(qlonglong, total);
        QFETCH(bool, valid);

        const AuctionFees f = ParseAuctionFees(vatFree, vat, fee, hammer);
        // Every row runs with DDS 5 % above 1000. The text forms of VAT, fee and total must equal
        // the plain number of their whole amounts.
        const ObjectFees o = ObjectFeesAtLoad({pris, topBud, aterkop, dds}, f, DdsSettings{5, 1000});
        QCOMPARE(o.valid, valid);
        QCOMPARE(o.priceText, priceText);
        QCOMPARE(o.vat, vatAmount);
        QCOMPARE(o.vatText(), QString::number(vatAmount));
        QCOMPARE(o.buyerFee, feeAmount);
        QCOMPARE(o.buyerFeeText(), QString::number(feeAmount));
        QCOMPARE(o.royaltyText(), royalty);
        // royaltyApplies must be set exactly when the royalty text is not 0.
        QCOMPARE(o.royaltyApplies, royalty != "0");
        // The hammer fee text passes through unchanged from the parsed fees.
        QCOMPARE(o.hammerFeeText, f.hammerFeeText);
        QCOMPARE(o.total, total);
        QCOMPARE(o.totalText(), QString::number(total));
    }

    // The recalculation before a save: the fee rounded half to even.
    void objectOnRecalculation_data()
    {
        // priceBox is the text typed in the price box, and loadedDds is the mark read at load.
        QTest::addColumn<QString>("priceBox");
        QTest::addColumn<QString>("loadedDds");
        QTest::addColumn<bool>("vatFree");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<QString>("priceText");
        QTest::addColumn<qlonglong>("vatAmount");
        QTest::addColumn<qlonglong>("feeAmount");
        QTest::addColumn<QString>("royalty");
        QTest::addColumn<qlonglong>("total");

        const QString dds = "Droit De Suite";
        // VAT 25 %, fee 12,5 %, hammer fee 20, DDS 5 % above 1000.
        QTest::newRow("12,5 % of 140 rounds to 18") << "140" << "0" << false << true << "140" << 35LL << 18LL << "0"
                                                    << 213LL;
        QTest::newRow("12,5 % of 180 rounds to 22") << "180" << "0" << false << true << "180" << 45LL << 22LL << "0"
                                                    << 267LL;
        // An empty or blank box counts as 0, leaving only the hammer fee of 20, whatever the
        // loaded mark.
        QTest::newRow("empty box becomes 0") << "" << "0" << false << true << "0" << 0LL << 0LL << "0" << 20LL;
        QTest::newRow("blank box becomes 0") << "   " << dds << false << true << "0" << 0LL << 0LL << "0" << 20LL;
        // The threshold is strict: 1000 gives VAT 250, fee 125, no royalty, total 1000 + 250 + 125
        // + 20 = 1395.
        QTest::newRow("at the threshold") << "1000" << dds << false << true << "1000" << 250LL << 125LL << "0"
                                          << 1395LL;
        // VAT 250,25 shows as 250, fee 125,125 as 125, royalty 50,05. Total: 1001 + 250 + 125 + 20
        // + 50,05 = 1446,05, kept as 1446.
        QTest::newRow("above the threshold") << "1001" << dds << false << true << "1001" << 250LL << 125LL << "50,05"
                                             << 1446LL;
        // 1000,5 is above 1000, so the royalty applies, yet it and the other amounts match the
        // whole part 1000: royalty 50, total 1000 + 250 + 125 + 20 + 50 = 1445. The price text
        // keeps what was typed.
        QTest::newRow("decimals above the threshold") << "1000,5" << dds << false << true << "1000,5" << 250LL
                                                      << 125LL << "50" << 1445LL;
        // The mark comes from loadedDds, so 0 means no royalty even at 5000.
        QTest::newRow("loaded flag 0 decides") << "5000" << "0" << false << true << "5000" << 1250LL << 625LL << "0"
                                               << 6895LL;
        QTest::newRow("VAT-free") << "1000" << "0" << true << true << "1000" << 0LL << 125LL << "0" << 1145LL;
        // Negative prices are accepted: VAT 25 % of -5 = -1,25 shows as -2 and the fee -0,625 as
        // -1. Total: -5 - 2 - 1 + 20 = 12.
        QTest::newRow("negative price") << "-5" << "0" << false << true << "-5" << -2LL << -1LL << "0" << 12LL;
        // A box that is no number makes the result invalid with zero amounts, but the price text
        // keeps what was typed.
        QTest::newRow("letters") << "12a" << dds << false << false << "12a" << 0LL << 0LL << "0" << 0LL;
        QTest::newRow("decimal point") << "12.5" << dds << false << false << "12.5" << 0LL << 0LL << "0" << 0LL;
    }
    void objectOnRecalculation()
    {
        QFETCH(QString, priceBox);
        QFETCH(QString, loadedDds);
        QFETCH(bool, vatFree);
        QFETCH(bool, valid);
        QFETCH(QString, priceText);
        QFETCH(qlonglong, vatAmount);
        QFETCH(qlonglong, feeAmount);
        QFETCH(QString, royalty);
        QFETCH(qlonglong, total);

        // Every row uses VAT 25, fee 12,5 % and hammer fee 20 through the fees helper, with DDS 5
        // % above 1000.
        const ObjectFees o =
            ObjectFeesOnRecalculation(priceBox, loadedDds, fees("25", "12,5", "20", vatFree), DdsSettings{5, 1000});
        QCOMPARE(o.valid, valid);
        QCOMPARE(o.priceText, priceText);
        QCOMPARE(o.vat, vatAmount);
        QCOMPARE(o.buyerFee, feeAmount);
        QCOMPARE(o.royaltyText(), royalty);
        QCOMPARE(o.total, total);
        // The hammer fee text is checked only for valid rows.
        if (valid)
            QCOMPARE(o.hammerFeeText, QString("20"));
    }

    // Where a double computation is off by a krona, the exact one is right.
    void exactWhereDoublesFail()
    {
        // The double forms of the rules, as a binary-floating-point program would have them.
        QCOMPARE(std::floor(360 * (17.5 / 100)), 62.0);
        // 0,175 and 0,29 have no exact binary form, so these products land just below 63 and 29,
        // and floor drops a krona.
        QCOMPARE(std::floor(100 * (29 / 100.0)), 28.0);

        // Default DdsSettings are enough, since no lot here is marked.
        const ObjectFees load = ObjectFeesAtLoad({"360", {}, "0", "0"}, fees("29", "17,5", "0"), {});
        QCOMPARE(load.buyerFee, 63);
        QCOMPARE(ObjectFeesAtLoad({"100", {}, "0", "0"}, fees("29", "0", "0"), {}).vat, 29);
        QCOMPARE(ObjectFeesOnRecalculation(u"360", u"0", fees("25", "17,5", "0"), {}).buyerFee, 63);
        // The desk takes a list of price and mark pairs, here one unmarked lot at 360.
        const BuyerTotals desk = BuyerTotalsAtDesk({{"360", "0"}}, fees("25", "17,5", "0"), {});
        QCOMPARE(desk.buyerFee, 63);
        // The desk rounds the fee half to even: 7 % of 150 is 10,5 and gives
        // 10, where the double 0,07 × 150 = 10,500000000000002 gives 11.
        QCOMPARE(RoundHalfEven(150 * (7 / 100.0)), 11.0);
        QCOMPARE(BuyerTotalsAtDesk({{"150", "0"}}, fees("25", "7", "0"), {}).buyerFee, 10);
        // The document line keeps the fee as Money, so it is compared with 63 whole kronor.
        QCOMPARE(DocumentLineFor(u"360", u"0", fees("25", "17,5", "0"), {}).buyerFee, Money::fromKronor(63));
    }

    // What a loaded lot shows is what its save stores and its cash sale
    // books: the load and the recalculation follow one rule.
    void loadAndRecalculationAgree()
    {
        // Each price goes through the load and then through the recalculation, fed with the load's
        // shown price text. The buyer fee, royalty and total must come out the same. Every lot is
        // marked, so 1001 brings a royalty.
        for (const QString price : {"140", "180", "333", "1001"}) {
            // 333 uses an 18 % fee, as in objectAtLoad; the others use 12,5 %.
            const AuctionFees f = fees("25", price == "333" ? "18" : "12,5", "20");
            const ObjectFees load = ObjectFeesAtLoad({price, {}, "0", "Droit De Suite"}, f, DdsSettings{5, 1000});
            const ObjectFees again = ObjectFeesOnRecalculation(load.priceText, u"Droit De Suite", f, DdsSettings{5, 1000});
            QCOMPARE(load.buyerFee, again.buyerFee);
            QCOMPARE(load.royalty, again.royalty);
            QCOMPARE(load.total, again.total);
        }
    }

    // The desk works on sums. In the worked example, 1500 + 2345 + 1250 = 5095. The fee is 18 % =
    // 917,1, kept as 917. VAT is 25 % of the price sum, 1273,75, giving 1274. Hammer fees are 3 ×
    // 20. Only 2345 exceeds 2000, giving royalty 117,25 on one object. The total 7463,25 is kept
    // as 7463.
    void paymentDesk_data()
    {
        QTest::addColumn<QString>("objects"); // pris:D (marked) or pris, separated by ";"
        QTest::addColumn<QString>("vat");
        QTest::addColumn<bool>("vatFree");
        QTest::addColumn<bool>("valid");
        QTest::addColumn<qlonglong>("count");
        QTest::addColumn<qlonglong>("priceSum");
        QTest::addColumn<qlonglong>("fee");
        QTest::addColumn<qlonglong>("vatAmount");
        QTest::addColumn<qlonglong>("hammer");
        QTest::addColumn<QString>("royalty");
        QTest::addColumn<qlonglong>("royaltyObjects");
        QTest::addColumn<qlonglong>("total");

        // Fee 18 %, hammer fee 20, DDS 5 % above 2000.
        QTest::newRow("worked example") << "1500;2345:D;1250:D" << "25" << false << true << 3LL << 5095LL << 917LL
                                        << 1274LL << 60LL << "117,25" << 1LL << 7463LL;
        // 25 % of 5250 is 1312,5, which goes to the even 1312.
        QTest::newRow("VAT half to even") << "5250" << "25" << false << true << 1LL << 5250LL << 945LL << 1312LL
                                          << 20LL << "0" << 0LL << 7527LL;
        // VAT-free leaves VAT out: 5095 + 917 + 60 + 117,25 = 6189,25, kept as 6189.
        QTest::newRow("VAT-free: no VAT in the total") << "1500;2345:D;1250:D" << "25" << true << true << 3LL
                                                       << 5095LL << 917LL << 0LL << 60LL << "117,25" << 1LL << 6189LL;
        // The VAT text 12,5 is taken as 12 %, so VAT is 120 on 1000.
        QTest::newRow("fractional VAT works as whole") << "1000" << "12,5" << false << true << 1LL << 1000LL << 180LL
                                                       << 120LL << 20LL << "0" << 0LL << 1320LL;
        // 2000 is not above the threshold and 2001 is, giving royalty 100,05. The fee is 18 % of
        // 4001 = 720,18, kept as 720.
        QTest::newRow("price at the threshold") << "2000:D;2001:D" << "0" << false << true << 2LL << 4001LL << 720LL
                                                << 0LL << 40LL << "100,05" << 1LL << 4861LL;
        QTest::newRow("no objects") << "" << "25" << false << true << 0LL << 0LL << 0LL << 0LL << 0LL << "0" << 0LL
                                    << 0LL;
        // The unparsable second price makes the totals invalid. The slot then checks only the
        // object count, expected as 1.
        QTest::newRow("price that is no number") << "100;abc" << "25" << false << false << 1LL << 0LL << 0LL << 0LL
                                                 << 0LL << "0" << 0LL << 0LL;
    }
    void paymentDesk()
    {
        QFETCH(QString, objects);
        QFETCH(QString, vat);
        QFETCH(bool, vatFree);
        QFETCH(bool, valid);
        QFETCH(qlonglong, count);
        QFETCH(qlonglong, priceSum);
        QFETCH(qlonglong, fee);
        QFETCH(qlonglong, vatAmount);
        QFETCH(qlonglong, hammer);
        QFETCH(QString, royalty);
        QFETCH(qlonglong, royaltyObjects);
        QFETCH(qlonglong, total);

        QList<BoughtObject> list;
        // SkipEmptyParts turns the empty text into no objects. A :D suffix is cut off and replaced
        // by the Droit De Suite mark; other lots carry 0.
        for (const QString &item : objects.split(u';', Qt::SkipEmptyParts)) {
            const bool marked = item.endsWith(":D");
            list.append({marked ? item.chopped(2) : item, marked ? "Droit De Suite" : "0"});
        }
        const BuyerTotals t = BuyerTotalsAtDesk(list, ParseAuctionFees(vatFree, vat, u"18", u"20"), {5, 2000});
        QCOMPARE(t.valid, valid);
        QCOMPARE(t.objectCount, count);
        if (!valid)
            return;
        QCOMPARE(t.priceSum, priceSum);
        QCOMPARE(t.buyerFee, fee);
        QCOMPARE(t.vat, vatAmount);
        QCOMPARE(t.hammerFees, hammer);
        QCOMPARE(t.royalty.text(), royalty);
        QCOMPARE(t.royaltyObjects, royaltyObjects);
        QCOMPARE(t.total, total);
    }

    // Document lines keep exact Money with decimals. With VAT added, VAT is 25 % of the price. In
    // a VAT-free auction it is the part inside fee plus hammer fee, whose sum is first rounded
    // half to even: 250 + 50 gives 300 × 25 / 125 = 60, 0,5 + 300 = 300,5 gives 300 and again 60,
    // and 1,5 + 300 = 301,5 gives 302 and 60,4.
    void documentLines_data()
    {
        QTest::addColumn<QString>("pris");
        QTest::addColumn<QString>("dds");
        QTest::addColumn<QString>("fee");
        QTest::addColumn<QString>("hammer");
        QTest::addColumn<bool>("vatFree");
        QTest::addColumn<QString>("royalty"); // empty: does not apply
        QTest::addColumn<QString>("feeAmount");
        QTest::addColumn<QString>("vatAmount");
        QTest::addColumn<QString>("total");

        // VAT 25 %, DDS 5 % above 1000.
        QTest::newRow("VAT-free: VAT inside the fees") << "1000" << "0" << "25" << "50" << true << "" << "250" << "60"
                                                       << "1300";
        QTest::newRow("VAT added") << "1000" << "0" << "25" << "50" << false << "" << "250" << "250" << "1550";
        QTest::newRow("fee sum 300,5 rounds to 300") << "4" << "0" << "12,5" << "300" << true << "" << "0,5" << "60"
                                                     << "304,5";
        QTest::newRow("fee sum 301,5 rounds to 302") << "12" << "0" << "12,5" << "300" << true << "" << "1,5"
                                                     << "60,4" << "313,5";
        // The fee stays 17,5 unrounded: 140 + 17,5 + 35 = 192,5.
        QTest::newRow("fee unrounded") << "140" << "0" << "12,5" << "0" << false << "" << "17,5" << "35" << "192,5";
        QTest::newRow("royalty at the threshold") << "1000" << "Droit De Suite" << "0" << "0" << false << "" << "0"
                                                  << "250" << "1250";
        // Royalty 61,7 and VAT 308,5 both keep their decimals: 1234 + 308,5 + 61,7 = 1604,2.
        QTest::newRow("royalty above the threshold") << "1234" << "Droit De Suite" << "0" << "0" << false << "61,7"
                                                     << "0" << "308,5" << "1604,2";
    }
    void documentLines()
    {
        QFETCH(QString, pris);
        QFETCH(QString, dds);
        QFETCH(QString, fee);
        QFETCH(QString, hammer);
        QFETCH(bool, vatFree);
        QFETCH(QString, royalty);
        QFETCH(QString, feeAmount);
        QFETCH(QString, vatAmount);
        QFETCH(QString, total);

        // VAT is 25 in every row, and each row must come out valid.
        const DocumentLine line = DocumentLineFor(pris, dds, ParseAuctionFees(vatFree, u"25", fee, hammer), {5, 1000});
        QVERIFY(line.valid);
        QCOMPARE(line.royaltyApplies, !royalty.isEmpty());
        // At or below the threshold the royalty value is left unchecked.
        if (line.royaltyApplies)
            QCOMPARE(line.royalty.text(), royalty);
        QCOMPARE(line.buyerFee.text(), feeAmount);
        QCOMPARE(line.vat.text(), vatAmount);
        QCOMPARE(line.total.text(), total);
    }

    void vatInsideFeesToFourDecimals()
    {
        // 100 × 12 / 112 = 10,714285...
        const DocumentLine line = DocumentLineFor(u"0", u"0", ParseAuctionFees(true, u"12", u"0", u"100"), {});
        // VAT inside the hammer fee is kept to four decimals, the Money unit. The total stays 100
        // since VAT-free adds no VAT.
        QCOMPARE(line.vat.text(), QString("10,7143"));
        QCOMPARE(line.total.text(), QString("100"));
    }

    // Exact row amounts (in kronor, "17,5") spread to whole kronor adding
    // up to a total.
    void spreadOverRows_data()
    {
        // In every row the spread adds up to the total. Spare kronor go first to the largest
        // fractional parts: 180,36 + 250,5 + 0,9 floor to 430 against 432, so 0,9 and 0,5 gain one
        // each. On equal parts the earlier row wins.
        QTest::addColumn<QString>("exact");
        QTest::addColumn<qlonglong>("total");
        QTest::addColumn<QString>("rows");
        QTest::newRow("whole amounts stay") << "650;900;75" << 1625LL << "650;900;75";
        QTest::newRow("largest remainder first") << "180,36;250,5;0,9" << 432LL << "180;251;1";
        QTest::newRow("equal remainders: the earlier row") << "12,5;12,5;12,5" << 38LL << "13;13;12";
        // A single row just takes the total, even below its amount.
        QTest::newRow("one row states the total") << "251,25" << 250LL << "250";
        QTest::newRow("shortfall from the smallest remainder") << "10,75;20,25;30,5" << 60LL << "10;20;30";
        QTest::newRow("shortfall, equal remainders: the later row") << "10,5;20,5" << 30LL << "10;20";
        // With more kronor left than rows they go round again: 1 + 1 to 7 leaves 5, giving 4 and
        // 3.
        QTest::newRow("more left than rows") << "1;1" << 7LL << "4;3";
        // Zero amounts stay 0. 61,7 and 100,3 floor to 161 against 162, so the larger part 0,7
        // takes the extra krona.
        QTest::newRow("zero amounts get nothing") << "0;61,7;0;100,3" << 162LL << "0;62;0;100";
        QTest::newRow("no rows") << "" << 0LL << "";
    }
    void spreadOverRows()
    {
        QFETCH(QString, exact);
        QFETCH(qlonglong, total);
        QFETCH(QString, rows);
        QList<Money> amounts;
        for (const QString &item : exact.split(u';', Qt::SkipEmptyParts)) {
            const QString whole = item.section(u',', 0, 0);
            const QString fraction = item.section(u',', 1, 1);
            // Turns a text like 180,36 into units: the fraction is padded on the right to four
            // digits, so 36 becomes 3600 and the amount 1803600. An empty fraction pads to 0.
            amounts.append(Money::fromUnits(whole.toLongLong() * Money::kUnitsPerKrona +
                                            fraction.leftJustified(4, u'0').toLongLong()));
        }
        QStringList got;
        qint64 sum = 0;
        for (const qint64 row : SpreadOverRows(amounts, total)) {
            got << QString::number(row);
            sum += row;
        }
        QCOMPARE(got.join(u';'), rows);
        QCOMPARE(sum, total);
    }

    // PriceIncludingVat adds the VAT percent to a whole price and rounds half to even: 50 × 1,25 =
    // 62,5 gives 62, 150 × 1,25 = 187,5 gives 188, and 175 × 1,12 = 196 exactly.
    void priceIncludingVat_data()
    {
        QTest::addColumn<qlonglong>("price");
        QTest::addColumn<qlonglong>("vat");
        QTest::addColumn<qlonglong>("result");
        QTest::newRow("1000") << 1000LL << 25LL << 1250LL;
        QTest::newRow("62,5 to even") << 50LL << 25LL << 62LL;
        QTest::newRow("187,5 to even") << 150LL << 25LL << 188LL;
        QTest::newRow("no VAT") << 150LL << 0LL << 150LL;
        QTest::newRow("12 %") << 175LL << 12LL << 196LL;
    }
    void priceIncludingVat()
    {
        QFETCH(qlonglong, price);
        QFETCH(qlonglong, vat);
        QFETCH(qlonglong, result);
        QCOMPARE(PriceIncludingVat(price, vat), result);
    }

    // A page's VAT column adds up to the VAT-inclusive sum under it, where
    // rows rounded one by one do not.
    void pricesIncludingVat_data()
    {
        QTest::addColumn<QList<qint64>>("prices");
        QTest::addColumn<qlonglong>("vat");
        QTest::addColumn<QList<qint64>>("rows");
        // One by one: 62 + 62 = 124 under a sum of 125.
        QTest::newRow("two halves") << QList<qint64>{50, 50} << 25LL << QList<qint64>{63, 62};
        // The rows are VAT-inclusive prices summing to the rounded VAT-inclusive price of the
        // whole column. Where rounding leaves a krona over, the earlier row takes it, as 63 before
        // 62.
        QTest::newRow("a single row is rounded as the sum") << QList<qint64>{150} << 25LL << QList<qint64>{188};
        // 1050 × 1,25 = 1312,5 goes to 1312, and 62 + 1250 meet it.
        QTest::newRow("sum 1050") << QList<qint64>{50, 1000} << 25LL << QList<qint64>{62, 1250};
        // 187,5 + 62,5 + 1250: one by one 188 + 62 + 1250, the same sum.
        QTest::newRow("halves that even out") << QList<qint64>{150, 50, 1000} << 25LL << QList<qint64>{188, 62, 1250};
        // 112 × 1,12 = 125,44 three times: one by one 375 under 376.
        QTest::newRow("12 %, remainders below a half") << QList<qint64>{112, 112, 112} << 12LL
                                                       << QList<qint64>{126, 125, 125};
        QTest::newRow("no VAT") << QList<qint64>{7, 9} << 0LL << QList<qint64>{7, 9};
        // A price of 0 stays 0. 10 × 1,25 = 12,5 gives 12 for the sum and for its row.
        QTest::newRow("a price that counted 0") << QList<qint64>{0, 10} << 25LL << QList<qint64>{0, 12};
        QTest::newRow("no rows") << QList<qint64>{} << 25LL << QList<qint64>{};
    }
    void pricesIncludingVat()
    {
        QFETCH(QList<qint64>, prices);
        QFETCH(qlonglong, vat);
        QFETCH(QList<qint64>, rows);
        // Checks each row and that the rows add up to PriceIncludingVat of the summed prices. The
        // accumulate starts from qint64(0), so the sum stays 64-bit.
        const QList<qint64> got = PricesIncludingVat(prices, vat);
        QCOMPARE(got, rows);
        QCOMPARE(std::accumulate(got.begin(), got.end(), qint64(0)),
                 PriceIncludingVat(std::accumulate(prices.begin(), prices.end(), qint64(0)), vat));
    }
};

// Runs the test class without a GUI application. The moc include supplies the Q_OBJECT code for a
// class declared in this .cpp file.
QTEST_GUILESS_MAIN(MoneyTest)
#include "test_money.moc"
