#pragma once
// What the buyer documents, the cash receipt and the customer card are
// built from, read here so
// that the document builders (documents/) read neither the program's
// globals nor the database: the open auction's terms as the desk reads
// them, the house's lines from the settings, the buyer and his objects, and
// the rows a document leaves behind (ReceiptStore::DocumentRows).
//
// The payment desk reads these inside its own write transaction and writes
// the rows there (WriteDocumentRows); the documents are built afterwards
// from what it read.

#include "shared/core/Money.h"
#include "shared/data/stores/PaymentStore.h"
#include "shared/data/stores/ReceiptStore.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <array>
#include <optional>

enum class BuyerDocumentKind { Receipt, List, Invoice };

// The house's lines on receipts and invoices, as the settings hold them.
struct HouseLines
{
    QString address;
    QString postalCode;
    QString town;
    QString phone;
    QString fax;
    std::array<QString, 9> receiptTexts; // ReceiptText1 ... ReceiptText9
};

HouseLines ReadHouseLines();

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
    HouseLines house;
};

// Takes the open auction's terms, the house's lines and the time into
// *terms. False with the message in *error when a fee or the VAT is no number.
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

// The cash receipt of one object.
struct CashReceiptData : OpenAuctionTerms
{
    QList<BuyerObjectRow> objects; // the object, or none when the number matches nothing
    qint64 receiptNumber = 0;
    // What was charged for the object when the sale was booked; without it
    // the receipt states what the payment desk charges for the object
    // (DocumentTotals). Either way the object's row holds whole kronor and
    // its total is the amount charged.
    std::optional<BuyerTotals> charged;
};

// What the payment desk charges for these objects under the terms
// (BuyerTotalsAtDesk): the amounts of the payment row come from here, and
// every document's totals are the same, so that the paper states what was
// booked.
BuyerTotals DocumentTotals(const QList<BuyerObjectRow> &objects, const OpenAuctionTerms &terms);
// Those totals, or `charged` when given, and the objects' rows in whole
// kronor adding up to them (DocumentAmountsFor): what every document states.
DocumentAmounts DocumentAmountsOf(const QList<BuyerObjectRow> &objects, const OpenAuctionTerms &terms,
                                  const std::optional<BuyerTotals> &charged = std::nullopt);

// True when every object's price makes a document line under the terms;
// false with the object named in *error.
bool CheckObjectPrices(const QList<BuyerObjectRow> &objects, const OpenAuctionTerms &terms, QString *error);

// Reads what a buyer document needs. `customerNumber` is a whole number;
// when it is empty, `objectNumber` (a Swedish decimal, "12,1") names one
// unpaid object instead. False with the message to show in *error when the
// buyer is unknown, both numbers are empty, a fee of the auction or an
// object's price is no number, or the database fails. With
// `requireKnownBuyer` false a whole number without a `kund` row is no
// failure: buyerFound stays false and his objects are read all the same.
bool SelectBuyerDocument(const QString &customerNumber, const QString &objectNumber, qint64 receiptNumber,
                         bool allObjects, bool invoice, BuyerDocumentData *data, QString *error,
                         bool requireKnownBuyer = true);

// Reads the object `objectNumber` (Swedish text, "12,1") of the open
// auction, paid or not, and the fees. False with the message in *error.
bool SelectCashReceipt(const QString &objectNumber, qint64 receiptNumber, CashReceiptData *data, QString *error);
// The same of `object` as read (a cash sale reads the lot by its row: a
// number another row holds too names the lot it sold all the same).
bool SelectCashReceiptOf(const BuyerObjectRow &object, qint64 receiptNumber, CashReceiptData *data, QString *error);

// The customer card's row of `customerNumber`
// (PaymentStore::ReadCustomerCardRow); *row stays nullopt for an empty
// number. False with the message in *error when the number names no
// customer or the database fails.
bool SelectCustomerCard(const QString &customerNumber, std::optional<QStringList> *row, QString *error);

// The royalty settings' notices of a document of these objects, as often as
// the settings are asked: the threshold's for every object, the rate's for
// every royalty object (GetDdsThreshold, GetDdsRate). The generated buyer
// document and the cash receipt ask them before they are built.
void AskRoyaltySettings(const QList<BuyerObjectRow> &objects, const OpenAuctionTerms &terms);

// The rows a buyer document leaves behind: one `kvitto` line per listed
// object ("Pris: <price>.   <description>", the buyer's number or empty, the
// object's key), and for an invoice of a buyer his invoice date.
ReceiptStore::DocumentRows DocumentRowsOf(const BuyerDocumentData &data);
// The cash receipt's: one line per object ("Pris: <price>.  <description>"),
// buyer "0", the object's key.
ReceiptStore::DocumentRows DocumentRowsOf(const CashReceiptData &data);

// The `kvitto` line a cash receipt writes for `object`, in Swedish and in
// every language of lang.sav, each once: how the receipt a lot was sold
// under by an earlier release (whose lines carry no key) is found again.
QStringList CashReceiptLineTexts(const BuyerObjectRow &object);

// Writes `rows` for `copies` copies on the program's connection, inside the
// caller's transaction. False with the database's description in *error.
bool WriteDocumentRows(const ReceiptStore::DocumentRows &rows, int copies, QString *error);

// The same in a transaction of their own, committed before it returns: the
// rows of a document that goes out by itself, not within a payment. False
// with the reason in *error; nothing is written then.
bool CommitDocumentRows(const ReceiptStore::DocumentRows &rows, int copies, QString *error);
