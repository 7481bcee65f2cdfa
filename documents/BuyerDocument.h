#pragma once
// The buyer documents of the open auction: the receipt ("KVITTO") of the
// buyer's unpaid objects, the list ("FÖRTECKNING") of all his objects and the
// invoice ("FAKTURA") of his unpaid objects, written as a workbook and
// printed, shown or saved through the document output (DocumentOutput.h).
//
// Four steps that callers may also take one by one (the payment
// registration writes the rows inside its own transaction):
//   SelectBuyerDocument   reads the buyer, the objects and the fees; checks
//   BuildBuyerWorkbook    lays the sheet out, every sum with its cached result
//   WriteBuyerDocumentRows  one `kvitto` row per object and copy, and an
//                         invoice's date in `kostnader` (no transaction of its own)
//   output                prepare (convert), commit the rows, deliver the copies
// WriteBuyerDocument does all four and shows its own message on a failure:
// nothing is written unless the document was built (and, for printing,
// converted); the rows are committed before the first copy is printed.

#include "platform/documents/DocumentOutput.h"
#include "shared/core/Money.h"
#include "shared/data/stores/PaymentStore.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

enum class BuyerDocumentKind { Receipt, List, Invoice };

// The open auction as a document shows it, taken when the document is read.
struct OpenAuctionTerms
{
    QString auction;
    AuctionFees fees;        // as the desk reads them: VAT-free when gblVatFree is not 0
    QString vatPercentText;  // gblVatPercent as stored
    QString buyerFeeText;
    QString hammerFeeText;
    DdsSettings dds;
    QDateTime now;
};

// Takes the open auction's terms and the time into *terms. False with the
// message in *error when a fee or the VAT is no number.
bool ReadOpenAuctionTerms(OpenAuctionTerms *terms, QString *error);

struct BuyerDocumentData : OpenAuctionTerms
{
    BuyerDocumentKind kind = BuyerDocumentKind::Receipt;
    // The buyer; nullopt in the one-object mode (no customer number given).
    std::optional<qint64> customer;
    bool buyerFound = false; // the buyer's `kund` row was found (buyer holds it)
    CustomerAddress buyer;
    bool allObjects = false; // as asked (an invoice lists unpaid objects all the same)
    QList<BuyerObjectRow> objects;
    qint64 receiptNumber = 0;
    bool oneObjectMode() const { return !customer.has_value(); }
};

// What the payment desk charges for these objects under the terms
// (BuyerTotalsAtDesk): the totals of every document and the amounts of the
// payment row come from here, so that the paper states what was booked.
BuyerTotals DocumentTotals(const QList<BuyerObjectRow> &objects, const OpenAuctionTerms &terms);

// True when every object's price makes a document line under the terms;
// false with the object named in *error.
bool CheckObjectPrices(const QList<BuyerObjectRow> &objects, const OpenAuctionTerms &terms, QString *error);

// Reads what the document needs. `customerNumber` is a whole number; when it
// is empty, `objectNumber` (a Swedish decimal, "12,1") names one unpaid
// object instead. False with the message to show in *error when the buyer is
// unknown, both numbers are empty, a fee of the auction or an object's price
// is no number, or the database fails. With `requireKnownBuyer` false a whole
// number without a `kund` row is no failure: buyerFound stays false and his
// objects are read all the same.
bool SelectBuyerDocument(const QString &customerNumber, const QString &objectNumber, qint64 receiptNumber,
                         bool allObjects, bool invoice, BuyerDocumentData *data, QString *error,
                         bool requireKnownBuyer = true);

// The finished workbook. Shows the royalty settings' notices (GetDdsThreshold
// once per object, GetDdsRate once per royalty object).
std::optional<Document> BuildBuyerWorkbook(const BuyerDocumentData &data, QString *error);

// One `kvitto` row per listed object for each of `copies`, and for an
// invoice its date in `kostnader` once per copy, on the shared connection.
bool WriteBuyerDocumentRows(const BuyerDocumentData &data, int copies, QString *error);

// The receipt lines of a document's objects, one per object, dated `now`:
// "Pris: <price><separator><description>", the buyer as given ("0" for a
// cash sale, empty for none). False, with the database's description in
// *error, at the first line that cannot be written.
bool WriteObjectReceiptLines(const QList<BuyerObjectRow> &objects, qint64 receiptNumber, const QString &auction,
                             const QString &buyer, const QString &separator, const QDateTime &now, QString *error);

// Sends a built document out: prepare (a print converts it once), then
// `writeRows` (when given) with the number of copies going out, in one
// transaction that is committed before the first copy is delivered. Printing 0 copies writes and
// sends nothing. False with the reason in *error; nothing is written when
// preparing failed.
bool OutputDocument(const Document &document, const OutputRequest &output, int copies,
                    const std::function<bool(int outgoing, QString *error)> &writeRows, QString *error);

// The whole document: `copies` copies printed, or one shown or saved. Shows
// the reason of any failure (OK only). True when it went out.
bool WriteBuyerDocument(const QString &customerNumber, const QString &objectNumber, qint64 receiptNumber,
                        bool allObjects, bool invoice, const OutputRequest &output, int copies = 1);
