#include "shared/core/Money.h"

#include "platform/core/Numbers.h"
#include "shared/core/CurrentAuction.h"

#include <algorithm>
#include <limits>
#include <numeric>
#include <string>

namespace {

using Wide = __int128;

// Numbers read from text beyond this magnitude (in the unit asked for) are
// refused: far above any price or fee, and every product of two of them still
// fits the 128-bit intermediate.
constexpr qint64 kMaxMagnitude = 1'000'000'000'000; // 10^12

// The greatest whole number not above a / b, for b > 0.
Wide FloorDiv(Wide a, Wide b)
{
    Wide q = a / b;
    if (a % b != 0 && a < 0)
        --q;
    return q;
}

// a / b rounded to a whole number, a half going to the even one, for b > 0.
Wide HalfEvenDiv(Wide a, Wide b)
{
    const Wide q = FloorDiv(a, b);
    const Wide twiceRest = 2 * (a - q * b);
    if (twiceRest > b || (twiceRest == b && q % 2 != 0))
        return q + 1;
    return q;
}

// Narrows a result to 64 bits; a value that does not fit gives 0 and clears
// `ok`.
qint64 Narrow(Wide value, bool &ok)
{
    if (value > Wide(std::numeric_limits<qint64>::max()) || value < Wide(std::numeric_limits<qint64>::min())) {
        ok = false;
        return 0;
    }
    return qint64(value);
}

// A number text as its decimal digits and a power of ten:
// value = (negative ? -1 : 1) × digits × 10^exponent.
struct DecimalText
{
    bool negative = false;
    std::string digits;
    long exponent = 0;
};

bool IsBlankChar(QChar c) { return c == u' ' || c == QChar(0x00A0); }

// Reads a text in the Swedish number form that platform/Numbers.h accepts
// (checked by IsSwedishNumber first), digit by digit, so no decimal is lost.
std::optional<DecimalText> ReadDecimal(QStringView text)
{
    const QStringView t = text.trimmed();
    if (!IsSwedishNumber(t))
        return std::nullopt;
    DecimalText d;
    qsizetype i = 0;
    if (t[i] == u'+' || t[i] == u'-') {
        d.negative = t[i] == u'-';
        ++i;
    }
    long fractionDigits = 0;
    bool inFraction = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c >= u'0' && c <= u'9') {
            d.digits += char(c.unicode());
            if (inFraction)
                ++fractionDigits;
        } else if (c == u',') {
            inFraction = true;
        } else if (IsBlankChar(c)) {
            continue; // a blank between thousands
        } else {
            break; // the exponent
        }
    }
    long exponent = 0;
    if (i < t.size()) {
        ++i; // "E" or "e"
        bool negativeExponent = false;
        if (t[i] == u'+' || t[i] == u'-') {
            negativeExponent = t[i] == u'-';
            ++i;
        }
        for (; i < t.size(); ++i) {
            // Capped: anything this large is out of range either way.
            if (exponent < 100000)
                exponent = exponent * 10 + (t[i].unicode() - u'0');
        }
        if (negativeExponent)
            exponent = -exponent;
    }
    d.exponent = exponent - fractionDigits;
    const std::size_t first = d.digits.find_first_not_of('0');
    d.digits = first == std::string::npos ? std::string() : d.digits.substr(first);
    if (d.digits.empty())
        d.negative = false;
    return d;
}

enum class Rounding { Floor, HalfEven };

struct Scaled
{
    qint64 value = 0;
    bool inexact = false; // digits were dropped below the unit
};

// The value in units of 10^-scale, rounded by `mode`; nullopt beyond
// kMaxMagnitude units.
std::optional<Scaled> ToScaled(const DecimalText &d, int scale, Rounding mode)
{
    if (d.digits.empty())
        return Scaled{};
    const long shift = d.exponent + scale;
    std::string whole;
    std::string rest;
    if (shift >= 0) {
        if (long(d.digits.size()) + shift > 13)
            return std::nullopt;
        whole = d.digits + std::string(std::size_t(shift), '0');
    } else {
        const long cut = long(d.digits.size()) + shift;
        if (cut <= 0) {
            rest = std::string(std::size_t(-cut), '0') + d.digits;
        } else {
            if (cut > 13)
                return std::nullopt;
            whole = d.digits.substr(0, std::size_t(cut));
            rest = d.digits.substr(std::size_t(cut));
        }
    }
    qint64 magnitude = whole.empty() ? 0 : std::stoll(whole);
    const bool inexact = rest.find_first_not_of('0') != std::string::npos;
    if (mode == Rounding::Floor) {
        if (d.negative && inexact)
            ++magnitude;
    } else if (!rest.empty()) {
        const char first = rest[0];
        const bool moreAfter = rest.find_first_not_of('0', 1) != std::string::npos;
        if (first > '5' || (first == '5' && (moreAfter || magnitude % 2 != 0)))
            ++magnitude;
    }
    if (magnitude > kMaxMagnitude)
        return std::nullopt;
    return Scaled{d.negative ? -magnitude : magnitude, inexact};
}

std::optional<Scaled> ScaledOfText(QStringView text, int scale, Rounding mode)
{
    const std::optional<DecimalText> d = ReadDecimal(text);
    if (!d)
        return std::nullopt;
    return ToScaled(*d, scale, mode);
}

bool IsBlankText(QStringView text) { return text.trimmed().isEmpty(); }

// Int of a price column: a null, empty or blank text is an unsold 0; a text
// that is no number counts as 0 and clears `ok`.
qint64 WholePrice(QStringView text, bool &ok)
{
    if (IsBlankText(text))
        return 0;
    if (const std::optional<qint64> value = IntOfNumberText(text))
        return *value;
    ok = false;
    return 0;
}

Wide RoyaltyUnits(qint64 price, qint64 ddsPercent)
{
    // price × percent / 100 kronor, in ten-thousandths.
    return Wide(price) * ddsPercent * (Money::kUnitsPerKrona / 100);
}

// The object view's VAT (cut), buyer's fee (rounded half to even), hammer
// fee and total of the price in `out`.
void FillObjectFees(ObjectFees &out, const AuctionFees &fees)
{
    const Wide price = out.price;
    out.vat = fees.vatFree ? 0 : Narrow(FloorDiv(price * fees.vatPercent, 100), out.valid);
    out.buyerFee = Narrow(HalfEvenDiv(price * fees.buyerFeeHundredths, 10000), out.valid);
    out.hammerFeeText = fees.hammerFeeText;
    out.hammerFee = fees.hammerFee;
    out.total = Narrow(Wide(out.vat) + out.price + out.buyerFee + out.hammerFee + out.royalty.floor(), out.valid);
}

} // namespace

// --- Money -------------------------------------------------------------------

qint64 Money::floor() const { return qint64(FloorDiv(m_units, kUnitsPerKrona)); }

qint64 Money::roundHalfEven() const { return qint64(HalfEvenDiv(m_units, kUnitsPerKrona)); }

QString Money::text() const
{
    const bool negative = m_units < 0;
    const quint64 magnitude = negative ? quint64(0) - quint64(m_units) : quint64(m_units);
    const quint64 whole = magnitude / kUnitsPerKrona;
    std::string fraction = std::to_string(magnitude % kUnitsPerKrona);
    fraction.insert(0, 4 - fraction.size(), '0');
    while (!fraction.empty() && fraction.back() == '0')
        fraction.pop_back();
    const std::string wholeDigits = std::to_string(whole);
    // More than 15 significant digits: the windows show a number's 15-digit
    // form, as for any other computed number.
    const std::size_t significant =
        whole != 0 ? wholeDigits.size() + fraction.size()
                   : fraction.size() - std::min(fraction.size(), fraction.find_first_not_of('0'));
    if (significant > 15)
        return DoubleToSwedishText(toDouble());
    QString out = negative ? QStringLiteral("-") : QString();
    out += QString::fromLatin1(wholeDigits.data(), qsizetype(wholeDigits.size()));
    if (!fraction.empty())
        out += u',' + QString::fromLatin1(fraction.data(), qsizetype(fraction.size()));
    return out;
}

// --- Reading number texts ------------------------------------------------------

std::optional<qint64> IntOfNumberText(QStringView text)
{
    const std::optional<Scaled> s = ScaledOfText(text, 0, Rounding::Floor);
    return s ? std::optional<qint64>(s->value) : std::nullopt;
}

bool NumberTextGreaterThan(QStringView text, qint64 limit)
{
    const std::optional<Scaled> s = ScaledOfText(text, 0, Rounding::Floor);
    if (!s)
        return false;
    // Int(x) > limit, or Int(x) = limit with a fraction left over.
    return s->value > limit || (s->value == limit && s->inexact);
}

// --- Fees --------------------------------------------------------------------

AuctionFees ParseAuctionFees(bool vatFree, QStringView vatPercent, QStringView buyerFeePercent,
                             QStringView hammerFee)
{
    AuctionFees fees;
    fees.vatFree = vatFree;

    if (!IsBlankText(vatPercent)) {
        const std::optional<qint64> v = IntOfNumberText(vatPercent);
        fees.vatPercentValid = v.has_value();
        fees.vatPercent = v.value_or(0);
    }

    if (!IsBlankText(buyerFeePercent)) {
        // The settings window turns a typed decimal point into a comma; rows
        // written elsewhere may still hold the point.
        QString text = buyerFeePercent.trimmed().toString();
        if (!text.contains(u','))
            text.replace(u'.', u',');
        const std::optional<Scaled> f = ScaledOfText(text, 2, Rounding::HalfEven);
        fees.buyerFeeValid = f.has_value();
        fees.buyerFeeHundredths = f ? f->value : 0;
    }

    if (!IsBlankText(hammerFee)) {
        const std::optional<qint64> h = IntOfNumberText(hammerFee);
        fees.hammerFeeValid = h.has_value();
        fees.hammerFee = h.value_or(0);
        if (h)
            fees.hammerFeeText = hammerFee.toString();
    }
    return fees;
}

AuctionFees CurrentAuctionFees()
{
    return ParseAuctionFees(gblVatFree != 0, gblVatPercent, gblBuyerFeePercent, gblHammerFee);
}


bool IsDroitDeSuiteMarked(QStringView droitdesuit)
{
    const QStringView t = droitdesuit.trimmed();
    return !t.isEmpty() && t != u"0";
}

Money RoyaltyOn(qint64 price, qint64 ddsPercent)
{
    bool ok = true;
    const qint64 units = Narrow(RoyaltyUnits(price, ddsPercent), ok);
    return Money::fromUnits(units);
}

// --- The object view -------------------------------------------------------------

ObjectFees ObjectFeesAtLoad(const StoredObjectPrice &row, const AuctionFees &fees, const DdsSettings &dds)
{
    // The price box as the load fills it; its fees as the save computes them
    // from that box, so that what a loaded lot shows is what it stores and
    // books.
    bool valid = true;
    QString priceText;
    if (row.aterkop.trimmed() == u"1")
        // Bought back: the price entered is kept in `top_bud`, `pris` is 0.
        priceText = IsBlankText(row.topBud) ? QStringLiteral("0") : row.topBud;
    else
        priceText = QString::number(WholePrice(row.pris, valid));
    ObjectFees out = ObjectFeesOnRecalculation(priceText, row.droitdesuit, fees, dds);
    out.valid = out.valid && valid;
    return out;
}

ObjectFees ObjectFeesOnRecalculation(QStringView priceBox, QStringView loadedDroitDeSuite,
                                     const AuctionFees &fees, const DdsSettings &dds)
{
    ObjectFees out;
    if (IsBlankText(priceBox)) {
        out.priceText = QStringLiteral("0");
    } else {
        const std::optional<qint64> price = IntOfNumberText(priceBox);
        if (!price) {
            out.valid = false;
            out.priceText = priceBox.toString();
            return out;
        }
        out.priceText = priceBox.toString();
        out.price = *price;
    }

    if (IsDroitDeSuiteMarked(loadedDroitDeSuite) && NumberTextGreaterThan(out.priceText, dds.threshold)) {
        out.royaltyApplies = true;
        out.royalty = Money::fromUnits(Narrow(RoyaltyUnits(out.price, dds.percent), out.valid));
    }

    FillObjectFees(out, fees);
    return out;
}

// --- The payment desk --------------------------------------------------------------

BuyerTotals BuyerTotalsAtDesk(const QList<BoughtObject> &objects, const AuctionFees &fees, const DdsSettings &dds)
{
    BuyerTotals out;
    Wide priceSum = 0;
    Wide royalty = 0;
    for (const BoughtObject &object : objects) {
        bool ok = true;
        const qint64 price = WholePrice(object.pris, ok);
        if (!ok) {
            out.valid = false;
            return out;
        }
        priceSum += price;
        ++out.objectCount;
        if (IsDroitDeSuiteMarked(object.droitdesuit) && price > dds.threshold) {
            royalty += RoyaltyUnits(price, dds.percent);
            ++out.royaltyObjects;
        }
    }
    out.priceSum = Narrow(priceSum, out.valid);
    out.royalty = Money::fromUnits(Narrow(royalty, out.valid));
    out.buyerFee = Narrow(HalfEvenDiv(Wide(out.priceSum) * fees.buyerFeeHundredths, 10000), out.valid);
    out.vat = fees.vatFree ? 0 : Narrow(HalfEvenDiv(Wide(out.priceSum) * fees.vatPercent, 100), out.valid);
    out.hammerFees = Narrow(Wide(fees.hammerFee) * out.objectCount, out.valid);
    out.total = Narrow(Wide(out.priceSum) + out.buyerFee + out.vat + out.hammerFees + out.royalty.floor(), out.valid);
    out.vatInFees = VatInsideFees(out.buyerFee + out.hammerFees, fees.vatPercent);
    return out;
}

qint64 VatInsideFees(qint64 fees, qint64 vatPercent)
{
    const Wide divisor = 100 + Wide(vatPercent);
    if (divisor <= 0)
        return 0;
    bool ok = true;
    return Narrow(HalfEvenDiv(Wide(fees) * vatPercent, divisor), ok);
}

// --- Documents ------------------------------------------------------------------------

DocumentLine DocumentLineFor(QStringView pris, QStringView droitdesuit, const AuctionFees &fees,
                             const DdsSettings &dds)
{
    DocumentLine out;
    out.price = WholePrice(pris, out.valid);
    if (IsDroitDeSuiteMarked(droitdesuit) && out.price > dds.threshold) {
        out.royaltyApplies = true;
        out.royalty = Money::fromUnits(Narrow(RoyaltyUnits(out.price, dds.percent), out.valid));
    }
    const Wide feeUnits = Wide(out.price) * fees.buyerFeeHundredths; // price × (hundredths / 10000)
    out.buyerFee = Money::fromUnits(Narrow(feeUnits, out.valid));
    out.hammerFee = fees.hammerFee;

    Wide vatUnits = 0;
    if (fees.vatFree) {
        // The VAT inside the fees: S - S / (1 + v) = S × VAT / (100 + VAT).
        const Wide s = HalfEvenDiv(feeUnits + Wide(fees.hammerFee) * Money::kUnitsPerKrona, Money::kUnitsPerKrona);
        const Wide divisor = 100 + fees.vatPercent;
        if (divisor > 0)
            vatUnits = HalfEvenDiv(s * fees.vatPercent * Money::kUnitsPerKrona, divisor);
        else
            out.valid = false;
    } else {
        vatUnits = Wide(out.price) * fees.vatPercent * (Money::kUnitsPerKrona / 100);
    }
    out.vat = Money::fromUnits(Narrow(vatUnits, out.valid));

    Wide total = Wide(out.price) * Money::kUnitsPerKrona + out.royalty.units() + out.buyerFee.units() +
                 Wide(out.hammerFee) * Money::kUnitsPerKrona;
    if (!fees.vatFree)
        total += out.vat.units();
    out.total = Money::fromUnits(Narrow(total, out.valid));
    return out;
}

QList<qint64> SpreadOverRows(const QList<Money> &exact, qint64 total)
{
    const qsizetype n = exact.size();
    QList<qint64> rows;
    rows.reserve(n);
    if (n == 0)
        return rows;
    Wide given = 0;
    for (const Money amount : exact) {
        rows.append(amount.floor());
        given += rows.last();
    }
    // The rows by remainder, the largest first; equal ones keep their order.
    QList<qsizetype> order(n);
    std::iota(order.begin(), order.end(), qsizetype(0));
    auto remainder = [&](qsizetype i) { return exact[i].units() - rows[i] * Money::kUnitsPerKrona; };
    std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) { return remainder(a) > remainder(b); });
    // Whole rounds to every row, then one krona to each of the first rows of
    // the order; a shortfall of one is thus taken from the last row of it.
    const Wide left = Wide(total) - given;
    const Wide rounds = FloorDiv(left, n);
    const Wide ones = left - rounds * n;
    bool ok = true;
    for (qint64 &row : rows)
        row = Narrow(row + rounds, ok);
    for (Wide k = 0; k < ones; ++k)
        ++rows[order[qsizetype(k)]];
    return rows;
}

QList<RowAmounts> RowsAddingUpTo(const QList<DocumentLine> &lines, const BuyerTotals &totals, const AuctionFees &fees)
{
    QList<Money> prices, royalties, buyerFees, hammerFees, vats;
    for (const DocumentLine &line : lines) {
        prices.append(Money::fromKronor(line.price));
        royalties.append(line.royalty);
        buyerFees.append(line.buyerFee);
        hammerFees.append(Money::fromKronor(line.hammerFee));
        vats.append(line.vat);
    }
    const QList<qint64> price = SpreadOverRows(prices, totals.priceSum);
    const QList<qint64> royalty = SpreadOverRows(royalties, totals.royalty.floor());
    const QList<qint64> buyerFee = SpreadOverRows(buyerFees, totals.buyerFee);
    const QList<qint64> hammerFee = SpreadOverRows(hammerFees, totals.hammerFees);
    if (fees.vatFree) {
        // Each row's share of the VAT inside the fees is the VAT inside its
        // own fee and hammer fee as they stand on the paper.
        const Wide divisor = 100 + Wide(fees.vatPercent);
        for (qsizetype i = 0; i < lines.size(); ++i) {
            const Wide rowFees = (Wide(buyerFee[i]) + hammerFee[i]) * Money::kUnitsPerKrona;
            bool ok = true;
            vats[i] = Money::fromUnits(divisor > 0 ? Narrow(HalfEvenDiv(rowFees * fees.vatPercent, divisor), ok) : 0);
        }
    }
    const QList<qint64> vat = SpreadOverRows(vats, fees.vatFree ? totals.vatInFees : totals.vat);

    QList<RowAmounts> rows;
    rows.reserve(lines.size());
    for (qsizetype i = 0; i < lines.size(); ++i) {
        RowAmounts row;
        row.price = price[i];
        row.royaltyApplies = lines[i].royaltyApplies || royalty[i] != 0;
        row.royalty = royalty[i];
        row.buyerFee = buyerFee[i];
        row.hammerFee = hammerFee[i];
        row.vat = vat[i];
        row.total = row.price + row.royalty + row.buyerFee + row.hammerFee + (fees.vatFree ? 0 : row.vat);
        rows.append(row);
    }
    return rows;
}

DocumentAmounts DocumentAmountsFor(const QList<BoughtObject> &objects, const AuctionFees &fees, const DdsSettings &dds,
                                   const std::optional<BuyerTotals> &charged)
{
    DocumentAmounts out;
    out.totals = charged ? *charged : BuyerTotalsAtDesk(objects, fees, dds);
    if (!out.totals.valid)
        return out;
    QList<DocumentLine> lines;
    lines.reserve(objects.size());
    for (const BoughtObject &object : objects)
        lines.append(DocumentLineFor(object.pris, object.droitdesuit, fees, dds));
    out.rows = RowsAddingUpTo(lines, out.totals, fees);
    return out;
}

// --- Printed auction lists -----------------------------------------------------------

qint64 PriceIncludingVat(qint64 price, qint64 vatPercent)
{
    bool ok = true;
    return Narrow(HalfEvenDiv(Wide(price) * (100 + Wide(vatPercent)), 100), ok);
}

QList<qint64> PricesIncludingVat(const QList<qint64> &prices, qint64 vatPercent)
{
    QList<Money> exact;
    exact.reserve(prices.size());
    Wide sum = 0;
    bool ok = true;
    for (const qint64 price : prices) {
        // price × (100 + VAT) / 100 kronor, in ten-thousandths.
        exact.append(Money::fromUnits(
            Narrow(Wide(price) * (100 + Wide(vatPercent)) * (Money::kUnitsPerKrona / 100), ok)));
        sum += price;
    }
    return SpreadOverRows(exact, PriceIncludingVat(Narrow(sum, ok), vatPercent));
}
