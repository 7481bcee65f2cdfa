#pragma once
// Taking payment from a buyer at the desk, without a window:
//   1. one write transaction: the buyer's unpaid objects and their amounts,
//      a new receipt number, the `kvitto` rows of every copy, the payment
//      row, the paid marks on exactly those objects; committed or nothing.
//      It writes nothing when the buyer has no unpaid object left, or when
//      the amounts differ from those the desk showed (another desk took
//      payment for part of them, or an object changed meanwhile);
//   2. after the commit, the receipt built from what the transaction read,
//      converted once and printed `copies` times (or shown). A receipt that
//      does not go out never undoes the payment: the outcome says so.
// The write lock is held in step 1 only, never while an office converts.

#include "platform/documents/DocumentOutput.h"
#include "shared/core/Money.h"
#include "shared/data/DocumentData.h"
#include "shared/data/stores/ObjectStore.h"
#include "shared/data/stores/PaymentStore.h"

#include <QString>
#include <QtGlobal>

#include <optional>

namespace klubbix {

// The number of receipts the settings ask for (`ReceiptCopies`): a blank
// text counts as 1; nullopt when the text is no whole number.
std::optional<int> ReceiptCopiesSetting(const QString &text);

// A buyer's totals as the payment desk books them (PaymentAmounts in
// shared/data/stores/PaymentStore.h).
PaymentAmounts AmountsOf(const BuyerTotals &totals);

struct PaymentRequest
{
    qint64 buyer = 0;
    PaymentAmounts shown;     // what the desk shows the buyer owes for his unpaid objects
    QString kind;             // "Kontant", ..., or the free kind
    int copies = 1;           // receipts; 0 registers without one
    bool useTemplate = false; // the house's invoice template instead of the generated receipt
    QString templateFolder;
    OutputRequest output;     // Print (on the chosen printer) or Show
};

struct PaymentOutcome
{
    // Why a registration wrote nothing although nothing failed.
    enum class Stop { None, NothingToPay, AmountsChanged };
    bool registered = false;
    Stop stop = Stop::None;
    qint64 receiptNumber = 0;
    // Not registered: why (nothing was written). Registered: empty, or the
    // message that the receipt did not go out, naming the receipt number.
    QString message;
};

PaymentOutcome RegisterPayment(const PaymentRequest &request);
// Step 1 alone, as RegisterPayment runs it: the write transaction with the
// `kvitto` rows of `request.copies` copies, and no receipt built (what a
// payment holds the write lock for).
PaymentOutcome RegisterPaymentTransaction(const PaymentRequest &request);

// The message of a registration that finds nothing left to pay (translated).
QString NothingToPayMessage();

// A cash sale in the object view, in two steps around the object's save:
//   1. BookCashSale, inside the save's write transaction once the object is
//      written as paid: a new receipt number, the cash receipt's `kvitto`
//      rows of every copy and, when `bookIncome`, the income row (whole
//      amounts of the view's boxes, the royalty by its whole part, no buyer,
//      "Kontant"), each naming the lot by its lasting key. The save, the paid
//      mark and the booking are committed together or not at all, so that a
//      lot another desk paid meanwhile (the save then refuses) is never
//      booked twice;
//   2. DeliverCashSale, after the commit: the cash receipt from the house's
//      template, stating those same amounts, converted once and printed
//      `copies` times or shown. A receipt that does not go out never undoes
//      the sale: the outcome says so.
// A lot whose sale is booked already, or that its buyer paid for at the
// payment desk, is not booked again (ReadBookedCashSale, asked before any
// printer dialog, and BookCashSale under the same write lock as the booking):
// a cash sale's receipt can be delivered again under its own number
// (DeliverCashSale).
struct CashSaleRequest
{
    // The object's row (ObjectRow::rowId): its lasting key, which the receipt
    // lines and the income row name.
    qint64 objectRow = 0;
    // The lot was stored paid before this sale (the view showed it so, and
    // its save checked it still was): a sale booked for it is not booked
    // again. A lot marked paid without a booking is booked once.
    bool storedPaid = false;
    // The buyer the lot was stored with. A lot stored paid with a buyer was
    // paid at the payment desk: a cash sale books nothing for it, also when
    // the clerk emptied its buyer box before pressing F9.
    QString storedBuyer;
    int copies = 1;
    bool bookIncome = true;
    QString templateFolder;
    OutputRequest output;
    // The view's boxes as shown.
    QString price, hammerFee, buyerFee, vat, royalty, total;
};

// What step 1 booked, for step 2.
struct BookedCashSale
{
    CashReceiptData data;
    // The lot's sale was found booked already, and nothing was booked.
    bool bookedBefore = false;
    // It was paid at the payment desk, under that desk's receipt (whose
    // number data.receiptNumber holds when a line of it names the lot):
    // no cash receipt of it is delivered.
    bool paidAtTheDesk = false;
};

// Step 1: false with the reason in *error (the caller rolls back); false
// with no reason and `bookedBefore` set when the lot's sale is booked
// already (ReadBookedCashSale then reads it).
bool BookCashSale(const CashSaleRequest &request, BookedCashSale *booked, QString *error);
// Whether the sale of the lot, stored paid, is booked already, read in a
// write transaction of its own: when it is, `bookedBefore` is set and *booked
// holds the lot as stored with the number of the receipt it was paid under
// and what its cash sale booked. False with the reason in *error.
bool ReadBookedCashSale(const CashSaleRequest &request, BookedCashSale *booked, QString *error);
// Step 2: registered, with the receipt number and, when the receipt did not
// go out, the message that says so.
PaymentOutcome DeliverCashSale(const CashSaleRequest &request, BookedCashSale &booked);

} // namespace klubbix
