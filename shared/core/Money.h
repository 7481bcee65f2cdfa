#pragma once
// The money rules of the system: buyer's fee, hammer fee, VAT and the resale
// royalty (droit de suite, DDS) of one object and of a buyer's objects.
//
// Everything is computed exactly. Hammer prices and fees are whole kronor;
// the VAT and DDS percentages are whole numbers; the buyer's fee percentage
// may carry decimals and is held in hundredths of a per cent (17,5 % is 1750).
// Every product of these fits a whole number of ten-thousandths of a krona
// (`Money`), so nothing is ever left to binary floating point: 17,5 % of 360
// is 63, not the 62,999... a double gives.
//
// The windows round at different places, and each keeps its own rule:
//   object view (load and save)   fee rounded half to even, VAT cut (Int):
//                                 what a loaded lot shows is what its save
//                                 stores and its cash sale books
//   payment desk                  fee and VAT taken on the price sum, rounded
//                                 half to even; royalty summed unrounded
//   documents (receipt, invoice)  totals are the payment desk's; the object
//                                 rows are whole kronor that add up to them
//                                 (RowsAddingUpTo)
// The royalty keeps its decimals where it is shown and enters every total with
// its whole part (Int).
//
// No widgets, no database: the callers read the rows and the settings and
// show the messages (GetDdsThreshold, GetDdsRate, the invalid-price message).

#include <QList>
#include <QString>
#include <QStringView>
#include <QtGlobal>

#include <compare>
#include <optional>

// An exact amount of kronor with at most four decimals, held as a whole
// number of ten-thousandths of a krona (range about ±9,2E14 kronor).
class Money
{
public:
    static constexpr qint64 kUnitsPerKrona = 10000;

    constexpr Money() = default;
    static constexpr Money fromUnits(qint64 units) { return Money(units); }
    static constexpr Money fromKronor(qint64 kronor) { return Money(kronor * kUnitsPerKrona); }

    constexpr qint64 units() const { return m_units; }
    // The greatest whole krona not above the amount (Int): 61,7 gives 61,
    // -0,5 gives -1.
    qint64 floor() const;
    // The nearest whole krona, a half going to the even one: 22,5 gives 22,
    // 17,5 gives 18, -2,5 gives -2.
    qint64 roundHalfEven() const;
    bool isWhole() const { return m_units % kUnitsPerKrona == 0; }
    // The amount as the windows show a computed number: decimal comma, no
    // grouping, no trailing zeros ("61,7", "117,25", "0", "-12,5").
    QString text() const;
    double toDouble() const { return double(m_units) / kUnitsPerKrona; }

    friend constexpr bool operator==(Money a, Money b) = default;
    friend constexpr auto operator<=>(Money a, Money b) = default;

private:
    constexpr explicit Money(qint64 units) : m_units(units) {}
    qint64 m_units = 0;
};

// --- Reading number texts --------------------------------------------------

// Int of a number text (the greatest whole number not above its value),
// exact however many decimals it has. The text is a Swedish number as
// platform/Numbers.h reads it (blanks around, sign, decimal comma, blanks
// between thousands, exponent). nullopt for the empty text, a text that is no
// number, or a magnitude above 10^12.
std::optional<qint64> IntOfNumberText(QStringView text);

// True when the number text's value is strictly greater than `limit`,
// compared exactly ("1000,5" is greater than 1000, "1000" is not). False for
// a text that is no number.
bool NumberTextGreaterThan(QStringView text, qint64 limit);

// --- The fees of an auction --------------------------------------------------

// The fees of one auction, read from the texts of its `auktion` row (or the
// current-auction state that holds them). An empty or blank text counts as 0
// and is valid (the settings store "0" for an empty box, the creation of an
// auction may store the empty text). A text that is no number also counts as
// 0 but makes its flag false: the windows report it where a fee is used.
struct AuctionFees
{
    // VAT-free auction (`momsPåAv`): no VAT added to hammer prices.
    bool vatFree = false;
    // `moms`: the whole part of the VAT percentage (25,5 works as 25).
    qint64 vatPercent = 0;
    // `kopareavgift` in hundredths of a per cent, decimals kept: 12,5 % is
    // 1250. A decimal comma or a decimal point is accepted ("12,5", "12.5");
    // decimals beyond the second are rounded half to even.
    qint64 buyerFeeHundredths = 0;
    // `slagavgift`: the whole part of the hammer fee per object, kronor.
    qint64 hammerFee = 0;
    // `slagavgift` as stored, for the object view's hammer-fee box; "0" when
    // it is empty, blank or no number.
    QString hammerFeeText = QStringLiteral("0");

    bool vatPercentValid = true;
    bool buyerFeeValid = true;
    bool hammerFeeValid = true;
    bool isValid() const { return vatPercentValid && buyerFeeValid && hammerFeeValid; }
};

// Parses an auction's fee texts as stored in its `auktion` row.
AuctionFees ParseAuctionFees(bool vatFree, QStringView vatPercent, QStringView buyerFeePercent,
                             QStringView hammerFee);
// The open auction's fees: gblVatFree (VAT-free when not 0), gblVatPercent,
// gblBuyerFeePercent and gblHammerFee, read afresh at each call. The desk
// and the documents both read them here, so that no paper adds VAT the desk
// did not book.
AuctionFees CurrentAuctionFees();

// The resale-royalty settings: field 58 `DdsPercent` (whole per cent) and
// field 59 `DdsThreshold` (kronor; the royalty applies to hammer prices
// strictly above it).
struct DdsSettings
{
    qint64 percent = 0;
    qint64 threshold = 0;
};
// The program's own are CurrentDdsSettings() in modFilSparning.h.

// True when an object's `droitdesuit` marks it for the royalty: any text but
// "0", the empty text and null ("Droit De Suite" is what the programs write).
bool IsDroitDeSuiteMarked(QStringView droitdesuit);

// The royalty on a whole hammer price: price × percent / 100, decimals kept
// (1234 at 5 % gives 61,7). Whether it applies is the caller's test.
Money RoyaltyOn(qint64 price, qint64 ddsPercent);

// --- The object view ---------------------------------------------------------

// The columns of an object's `objekt` row that its fees come from. A null
// column is a null QString.
struct StoredObjectPrice
{
    QString pris;        // hammer price, "0" when unsold
    QString topBud;      // the price entered for a bought-back object
    QString aterkop;     // `återköp`: "1" bought back
    QString droitdesuit; // "Droit De Suite" or "0"
};

// The fee boxes of the object view and the numbers behind them.
struct ObjectFees
{
    // False when a number the computation needed was no number (it counted
    // as 0). After a recalculation it means the price box is no number: the
    // caller shows "Du försöker använda ogiltiga tecken som pris!" and changes
    // nothing.
    bool valid = true;
    QString priceText;     // tboxPrisIKr
    qint64 price = 0;      // Int(price box)
    qint64 vat = 0;        // tboxMoms
    qint64 buyerFee = 0;   // tboxKöpareAvg
    QString hammerFeeText; // tboxSlagAvgift (the auction's text as stored)
    qint64 hammerFee = 0;  // Int(hammer-fee box)
    // True when the royalty applies; the caller then asks GetDdsRate (whose
    // notice is due only then).
    bool royaltyApplies = false;
    Money royalty;         // tboxDroitDeSuit, decimals kept
    qint64 total = 0;      // tboxPrisInkMoms and `kassa_tot_summa`

    QString vatText() const { return QString::number(vat); }
    QString buyerFeeText() const { return QString::number(buyerFee); }
    QString royaltyText() const { return royalty.text(); }
    QString totalText() const { return QString::number(total); }
};

// The fees as the object view shows them when it loads an object: the price
// box is `top_bud` for a bought-back object ("0" when null or empty), else
// Int(`pris`) (a null `pris` shows "0"); its fees are the recalculation's of
// that box (below), so that the load shows what the save stores and a cash
// sale books. A `pris` or `top_bud` that is no number gives valid false.
ObjectFees ObjectFeesAtLoad(const StoredObjectPrice &row, const AuctionFees &fees, const DdsSettings &dds);

// The recalculation run before each save, from the price box as typed and the
// `droitdesuit` text the load read (not the current state of the DDS box):
// - an empty or blank box becomes "0"; a box that is no number gives valid
//   false and nothing else;
// - royalty on Int(price) when the object is marked and the box's value is
//   strictly above the threshold, decimals kept;
// - VAT: 0 in a VAT-free auction, else Int(Int(price) × VAT % / 100);
// - buyer's fee: Int(price) × fee % / 100 rounded half to even (12,5 % of 140
//   gives 18), as the payment desk rounds it and the stored totals of sold
//   lots have it;
// - hammer fee: the auction's, also for an unsold object;
// - total: VAT + Int(price) + fee + hammer fee + Int(royalty).
ObjectFees ObjectFeesOnRecalculation(QStringView priceBox, QStringView loadedDroitDeSuite,
                                     const AuctionFees &fees, const DdsSettings &dds);

// --- The payment desk ----------------------------------------------------------

// One listed object of a buyer: its `pris` and `droitdesuit` as stored.
struct BoughtObject
{
    QString pris;
    QString droitdesuit;
};

// The desk's amounts for a buyer's listed objects.
struct BuyerTotals
{
    // False when a `pris` was no number (the summary stops there in the
    // window) or a sum left the range of the amounts.
    bool valid = true;
    qint64 objectCount = 0;
    qint64 priceSum = 0;   // Σ Int(pris)
    qint64 buyerFee = 0;   // round-half-even(price sum × fee % / 100)
    qint64 vat = 0;        // 0 when VAT-free, else round-half-even(price sum × VAT % / 100)
    qint64 hammerFees = 0; // hammer fee × object count
    Money royalty;         // Σ Int(pris) × DDS % / 100 over marked objects above the threshold, unrounded
    // How many objects the royalty applied to: the desk asks GetDdsRate once
    // for each (and GetDdsThreshold once for every object).
    qint64 royaltyObjects = 0;
    qint64 total = 0;      // price sum + fee + VAT + hammer fees + Int(royalty)
    // The VAT contained in the fee and the hammer fees (what a VAT-free
    // auction's documents show as "Varav moms"): VatInsideFees of their sum.
    qint64 vatInFees = 0;
};

// The VAT contained in whole kronor of fees that include it:
// round-half-even(fees × VAT % / (100 + VAT %)). 302 at 25 % gives 60.
qint64 VatInsideFees(qint64 fees, qint64 vatPercent);

// The buyer summary of the payment desk. Worked example: fee 18 %, VAT 25 %,
// hammer fee 20, DDS 5 % above 2000; prices 1500, 2345 (DDS) and 1250 (DDS)
// give 5095, 917, 1274, 60, 117,25 and the total 7463.
BuyerTotals BuyerTotalsAtDesk(const QList<BoughtObject> &objects, const AuctionFees &fees, const DdsSettings &dds);

// --- Documents (receipt, list, invoice, cash receipt) ---------------------------

// One object's exact amounts on a buyer document or cash receipt, nothing
// rounded: what the object's share of each total is (RowsAddingUpTo).
struct DocumentLine
{
    bool valid = true;          // false when `pris` was no number (counted as 0)
    qint64 price = 0;           // Int(pris)
    bool royaltyApplies = false;
    Money royalty;              // only when it applies (the cell stays empty otherwise)
    Money buyerFee;             // price × fee % / 100 (the fee includes VAT)
    qint64 hammerFee = 0;
    // Not VAT-free: price × VAT % / 100, added to the total. VAT-free: the VAT
    // inside the fees, S × VAT / (100 + VAT) with S = round-half-even(buyer's
    // fee + hammer fee), itself to four decimals (half to even); not added.
    Money vat;
    Money total;                // price + royalty + fee + hammer fee (+ VAT unless VAT-free)
};

// `fees.vatFree` decides the VAT column.
DocumentLine DocumentLineFor(QStringView pris, QStringView droitdesuit, const AuctionFees &fees,
                             const DdsSettings &dds);

// Whole kronor for rows whose exact amounts are `exact`, adding up to
// `total`. Each row gets the whole part (Int) of its amount; the kronor this
// leaves over go one to a row, to the largest remainders first and of equal
// remainders to the earlier row; a shortfall is taken the other way round
// (the smallest remainder first, of equal ones the later row). Should more
// be left than there are rows, every row first gets the same whole amount.
// So one row always gets `total` itself. No rows: an empty list.
QList<qint64> SpreadOverRows(const QList<Money> &exact, qint64 total);

// One object row of a document in whole kronor.
struct RowAmounts
{
    qint64 price = 0;
    bool royaltyApplies = false; // the royalty cell is written only then (also when it holds kronor)
    qint64 royalty = 0;
    qint64 buyerFee = 0;
    qint64 hammerFee = 0;
    // Not VAT-free: the VAT added to the price. VAT-free: the VAT inside the
    // row's own fee and hammer fee, not part of the row's total.
    qint64 vat = 0;
    qint64 total = 0; // price + royalty + fee + hammer fee (+ VAT unless VAT-free)
};

// The object rows of a document (`lines`, one per object, in order) in whole
// kronor such that each column adds up to its figure in `totals`: prices to
// priceSum, royalties to Int(royalty), fees to buyerFee, hammer fees to
// hammerFees and VAT to vat (to vatInFees in a VAT-free auction); so the
// rows' totals add up to `total` where it is the sum of those, as the desk's
// is. Each column is spread by SpreadOverRows; the VAT of a VAT-free auction
// in proportion to the VAT inside each row's spread fee and hammer fee.
QList<RowAmounts> RowsAddingUpTo(const QList<DocumentLine> &lines, const BuyerTotals &totals, const AuctionFees &fees);

// What a document of these objects states: its totals and the objects' rows
// adding up to them. The totals are the desk's (BuyerTotalsAtDesk), or
// `charged` when given (what a sale booked).
struct DocumentAmounts
{
    BuyerTotals totals;
    QList<RowAmounts> rows; // empty when totals is not valid
};
DocumentAmounts DocumentAmountsFor(const QList<BoughtObject> &objects, const AuctionFees &fees, const DdsSettings &dds,
                                   const std::optional<BuyerTotals> &charged = std::nullopt);

// --- Printed auction lists -------------------------------------------------------

// A whole price with VAT added: round-half-even(price × (100 + VAT %) / 100).
// With 25 %: 1000 gives 1250, 50 gives 62, 150 gives 188.
qint64 PriceIncludingVat(qint64 price, qint64 vatPercent);

// The VAT column of one page of a printed list: each whole price with VAT
// added, in whole kronor that add up to PriceIncludingVat of the prices'
// sum, which the page prints under them; the kronor are spread as a
// document's rows spread them (SpreadOverRows). With 25 %, 50 and 150 give
// 63 and 187 (250 in all), 50 and 1000 give 62 and 1250.
QList<qint64> PricesIncludingVat(const QList<qint64> &prices, qint64 vatPercent);
