/*
 * Gathers what a buyer's document (receipt, list or invoice) or a cash receipt needs and turns it
 * into `kvitto` rows. The Select functions run first: each reads the open auction's terms from the
 * program's globals, reads the objects through PaymentStore, checks every price and fills its data
 * only on success. DocumentRowsOf then builds the rows from that data, and WriteDocumentRows or
 * CommitDocumentRows stores them through ReceiptStore. Each failure comes back as false, with the
 * user's text in *error.
 */
#include "shared/data/DocumentData.h"

#include "shared/core/BidRules.h"
#include "shared/core/CurrentAuction.h"
#include "shared/core/ObjectNumbers.h"
#include "shared/core/modLang.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modFilSparning.h"
#include "shared/data/modHelpFunktions.h"

namespace {

// The separators between an object's price and its description on a
// `kvitto` line: the buyer documents' and the cash receipt's.
const QString kBuyerLineSeparator = QStringLiteral(".   ");
// The cash separator is one space shorter than the buyer one; CashReceiptLineTexts uses it too, so
// its texts match what DocumentRowsOf(CashReceiptData) writes.
const QString kCashLineSeparator = QStringLiteral(".  ");

// An object's `kvitto` line: "<Pris:> <price><separator><description>".
QString lineText(const QString &priceWord, const BuyerObjectRow &object, const QString &separator)
{
    // The price goes in as the stored text, unformatted: "Pris:", "1200" and "Vas" give "Pris:
    // 1200.   Vas" on a buyer document.
    return priceWord + u' ' + object.pris + separator + object.beskrivning;
}

// The `kvitto` lines of a document's objects, one per object.
QList<ReceiptLine> ObjectLines(const QList<BuyerObjectRow> &objects, qint64 receiptNumber, const QString &auction,
                               const QString &buyer, const QString &separator)
{
    QList<ReceiptLine> lines;
    lines.reserve(objects.size());
    const QString price = Translate(QStringLiteral("Pris:"));
    for (const BuyerObjectRow &object : objects) {
        // Each line carries the receipt number, auction, buyer and seller, and the object's row
        // id, which ties the line back to its object.
        ReceiptLine line;
        line.kvittonr = receiptNumber;
        line.auktionsnamn = auction;
        line.kundnrKöp = buyer;
        line.kundnrSälj = object.kundnrSälj;
        line.txt = lineText(price, object, separator);
        line.objectRow = object.rowId;
        lines.append(line);
    }
    return lines;
}

// The object the clerk's `objectNumber` names in `auction`, as `read` reads
// it (a list of none or one); false with the reason in *error.
bool readNumberedObject(const QString &objectNumber, const QString &auction,
                        DbResult<QList<BuyerObjectRow>> (*read)(const QSqlDatabase &, const QString &, double),
                        QList<BuyerObjectRow> *objects, QString *error)
{
    // A number that does not parse is refused before any read.
    const std::optional<double> number = ParseObjectNumber(objectNumber);
    if (!number) {
        *error = Translate(QStringLiteral("Felaktigt objektnr angivet!"));
        return false;
    }
    DbResult<QList<BuyerObjectRow>> got = read(gblConnection(), auction, *number);
    // A read that matched nothing still succeeds, with an empty list; callers treat that as a
    // document without objects.
    if (!got) {
        *error = got.errorText();
        return false;
    }
    *objects = std::move(*got);
    return true;
}

// The objects as the desk's computation takes them.
QList<BoughtObject> Bought(const QList<BuyerObjectRow> &objects)
{
    QList<BoughtObject> bought;
    bought.reserve(objects.size());
    // Only the price text and the droit de suit flag reach the desk's computation.
    for (const BuyerObjectRow &object : objects)
        bought.append({object.pris, object.droitdesuit});
    return bought;
}

} // namespace

HouseLines ReadHouseLines()
{
    const SettingsRecord &s = gblSettings;
    return {s.CompanyAddress,
            s.CompanyPostalCode,
            s.CompanyTown,
            s.CompanyPhone,
            s.CompanyFax,
            {s.ReceiptText1, s.ReceiptText2, s.ReceiptText3, s.ReceiptText4, s.ReceiptText5, s.ReceiptText6,
             s.ReceiptText7, s.ReceiptText8, s.ReceiptText9}};
}

bool ReadOpenAuctionTerms(OpenAuctionTerms *terms, QString *error)
{
    // The fee and VAT texts are copied as they stand; the parsed fees decide validity below.
    terms->auction = gblCurrentAuction;
    terms->vatPercentText = gblVatPercent;
    terms->buyerFeeText = gblBuyerFeePercent;
    terms->hammerFeeText = gblHammerFee;
    // The desk's reading of the fees, so that no document computes VAT
    // where the desk booked none.
    terms->fees = CurrentAuctionFees();
    terms->dds = CurrentDdsSettings();
    terms->now = QDateTime::currentDateTime();
    terms->house = ReadHouseLines();
    // The terms are filled in even when this fails; only the parsed fees decide the result.
    if (terms->fees.isValid())
        return true;
    *error = Translate(QStringLiteral("Auktionens avgifter eller moms är inget tal."));
    return false;
}

BuyerTotals DocumentTotals(const QList<BuyerObjectRow> &objects, const OpenAuctionTerms &terms)
{
    return BuyerTotalsAtDesk(Bought(objects), terms.fees, terms.dds);
}

DocumentAmounts DocumentAmountsOf(const QList<BuyerObjectRow> &objects, const OpenAuctionTerms &terms,
                                  const std::optional<BuyerTotals> &charged)
{
    return DocumentAmountsFor(Bought(objects), terms.fees, terms.dds, charged);
}

bool CheckObjectPrices(const QList<BuyerObjectRow> &objects, const OpenAuctionTerms &terms, QString *error)
{
    for (const BuyerObjectRow &object : objects) {
        // Stops at the first object whose price gives no valid line, naming its object number and
        // the raw price text.
        if (!DocumentLineFor(object.pris, object.droitdesuit, terms.fees, terms.dds).valid) {
            *error = Translate(QStringLiteral("Priset är inget tal för objekt")) + u' ' +
                     ObjectNumberText(object.objektnr) + QStringLiteral(": ") + object.pris;
            return false;
        }
    }
    return true;
}

bool SelectBuyerDocument(const QString &customerNumber, const QString &objectNumber, qint64 receiptNumber,
                         bool allObjects, bool invoice, BuyerDocumentData *data, QString *error,
                         bool requireKnownBuyer)
{
    BuyerDocumentData d;
    d.allObjects = allObjects;
    // Invoice wins over allObjects, and because only List reads all objects, an invoice of all
    // objects still reads only the unpaid ones.
    d.kind = invoice ? BuyerDocumentKind::Invoice : allObjects ? BuyerDocumentKind::List : BuyerDocumentKind::Receipt;
    d.receiptNumber = receiptNumber;
    // The terms are read first, so a bad fee fails before any customer or object is looked up.
    if (!ReadOpenAuctionTerms(&d, error))
        return false;

    if (customerNumber.trimmed().isEmpty()) {
        // Without a customer number the object number decides: the unpaid object is read and the
        // customer stays empty.
        if (objectNumber.trimmed().isEmpty()) {
            *error = Translate(QStringLiteral("Ett 'Kundnr' måste anges först!"));
            return false;
        }
        if (!readNumberedObject(objectNumber, d.auction, PaymentStore::ReadUnpaidObject, &d.objects, error))
            return false;
    } else {
        // A number that is not whole gives no customer and skips the address read.
        const std::optional<qint64> customer = WholeCustomerNumber(customerNumber);
        std::optional<CustomerAddress> address;
        if (customer) {
            DbResult<std::optional<CustomerAddress>> read =
                PaymentStore::ReadCustomerAddress(gblConnection(), *customer);
            if (!read) {
                *error = read.errorText();
                return false;
            }
            address = *read;
        }
        // An unknown buyer passes only when requireKnownBuyer is false and the number is whole;
        // then buyerFound is false and buyer keeps its default. The check also means customer is
        // always set when it is used below.
        if (!address && (requireKnownBuyer || !customer)) {
            *error = Translate(QStringLiteral("Det finns ingen kund med angivet 'Kundnr'"));
            return false;
        }
        d.customer = customer;
        d.buyerFound = address.has_value();
        if (address)
            d.buyer = *address;
        const BuyerObjects which = d.kind == BuyerDocumentKind::List ? BuyerObjects::All : BuyerObjects::NotPaid;
        DbResult<QList<BuyerObjectRow>> objects =
            PaymentStore::ReadBuyerObjects(gblConnection(), d.auction, *customer, which);
        if (!objects) {
            *error = objects.errorText();
            return false;
        }
        d.objects = std::move(*objects);
    }
    // The prices are checked before *data is written, so on any failure *data is left as it was.
    if (!CheckObjectPrices(d.objects, d, error))
        return false;
    *data = d;
    return true;
}

namespace {

// The cash receipt of `objects` (one, or none when a number matched nothing)
// under the open auction's terms.
bool cashReceiptOf(const QList<BuyerObjectRow> &objects, qint64 receiptNumber, CashReceiptData *data, QString *error)
{
    CashReceiptData d;
    d.receiptNumber = receiptNumber;
    if (!ReadOpenAuctionTerms(&d, error))
        return false;
    d.objects = objects;
    if (!CheckObjectPrices(d.objects, d, error))
        return false;
    *data = d;
    return true;
}

} // namespace

bool SelectCashReceipt(const QString &objectNumber, qint64 receiptNumber, CashReceiptData *data, QString *error)
{
    QList<BuyerObjectRow> objects;
    // Reads any object of the current auction, paid or not, unlike the buyer path's unpaid object.
    if (!readNumberedObject(objectNumber, gblCurrentAuction, PaymentStore::ReadAuctionObject, &objects, error))
        return false;
    return cashReceiptOf(objects, receiptNumber, data, error);
}

bool SelectCashReceiptOf(const BuyerObjectRow &object, qint64 receiptNumber, CashReceiptData *data, QString *error)
{
    // The object is already in hand, so nothing is read; only the terms and its price are checked.
    return cashReceiptOf({object}, receiptNumber, data, error);
}

bool SelectCustomerCard(const QString &customerNumber, std::optional<QStringList> *row, QString *error)
{
    row->reset();
    // An empty number is no error: true, with no row.
    if (customerNumber.trimmed().isEmpty())
        return true;
    // A number that is not whole skips the read and ends in the no-customer message.
    if (const std::optional<qint64> customer = WholeCustomerNumber(customerNumber)) {
        DbResult<std::optional<QStringList>> read = PaymentStore::ReadCustomerCardRow(gblConnection(), *customer);
        if (!read) {
            *error = read.errorText();
            return false;
        }
        *row = std::move(*read);
    }
    if (*row)
        return true;
    *error = Translate(QStringLiteral("Det finns ingen kund med angivet 'Kundnr'"));
    return false;
}

void AskRoyaltySettings(const QList<BuyerObjectRow> &objects, const OpenAuctionTerms &terms)
{
    for (const BuyerObjectRow &object : objects) {
        // GetDdsThreshold is called once per object, and GetDdsRate only for objects whose line
        // has royalty applying; with no objects neither is called.
        GetDdsThreshold();
        if (DocumentLineFor(object.pris, object.droitdesuit, terms.fees, terms.dds).royaltyApplies)
            GetDdsRate();
    }
}

ReceiptStore::DocumentRows DocumentRowsOf(const BuyerDocumentData &data)
{
    ReceiptStore::DocumentRows rows;
    rows.lines = ObjectLines(data.objects, data.receiptNumber, data.auction,
                             data.customer ? QString::number(*data.customer) : QStringLiteral(""),
                             kBuyerLineSeparator);
    // Only an invoice records the customer it was made out to.
    if (data.kind == BuyerDocumentKind::Invoice)
        rows.invoiceOf = data.customer;
    rows.auction = data.auction;
    rows.now = data.now;
    return rows;
}

ReceiptStore::DocumentRows DocumentRowsOf(const CashReceiptData &data)
{
    ReceiptStore::DocumentRows rows;
    rows.lines =
        ObjectLines(data.objects, data.receiptNumber, data.auction, QStringLiteral("0"), kCashLineSeparator);
    rows.auction = data.auction;
    rows.now = data.now;
    return rows;
}

QStringList CashReceiptLineTexts(const BuyerObjectRow &object)
{
    QStringList texts;
    // One text for each translation of "Pris:", each as a cash receipt's line would read in that
    // language.
    for (const QString &price : TranslationsOf(QStringLiteral("Pris:")))
        texts << lineText(price, object, kCashLineSeparator);
    return texts;
}

bool WriteDocumentRows(const ReceiptStore::DocumentRows &rows, int copies, QString *error)
{
    // *error is set only on failure and is left untouched on success.
    const DbResult<void> written = ReceiptStore::InsertDocumentRows(gblConnection(), rows, copies);
    if (!written)
        *error = written.errorText();
    return bool(written);
}

bool CommitDocumentRows(const ReceiptStore::DocumentRows &rows, int copies, QString *error)
{
    // The rows go in together, and the lock is let go before any message.
    DbTransaction transaction;
    // If the transaction never began, nothing is written and *error stays empty, so the
    // transaction's own error fills it below.
    bool written = transaction.isActive() && WriteDocumentRows(rows, copies, error);
    if (written && !transaction.commit())
        written = false;
    if (written)
        return true;
    // An error the write already gave wins over the transaction's.
    if (error->isEmpty())
        *error = dbErrorText(transaction.lastError());
    // Reached on every failure, a failed commit included, so nothing of this document stays
    // half-written.
    transaction.rollback();
    return false;
}
