#pragma once
// The reads of the payment desk and the cash-desk report: the buyer, his
// invoice date, his objects of an auction, the payment kinds used before,
// and the objects booked to the cash desks.
//
// Every value is bound; customer numbers are whole numbers. A failure comes
// back as the database's error in the DbResult; nothing here shows a message.

#include "shared/data/DbResult.h"

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QtGlobal>

#include <optional>

// The buyer's name, address and telephones as `kund` holds them; a null
// column is the empty text.
struct CustomerAddress
{
    QString företagsnamn;
    QString förnamn;
    QString efternamn;
    QString adress;
    QString postnr;
    QString ort;
    QString telefonnr;
    QString mobilnr;
    QString attension;
    QString land;
};

// One object of a buyer, its columns as stored (null columns empty).
struct BuyerObjectRow
{
    double objektnr = 0;
    QString beskrivning;
    QString kundnrKöp;
    QString kundnrSälj;
    QString pris;
    QString betald;
    QString droitdesuit;
    // The lot's lasting key (Schema::kRowKey), which its receipt lines name.
    std::optional<qint64> rowId;
};

// Which of the buyer's objects a read lists.
enum class BuyerObjects {
    All,        // paid or not
    MarkedNej,  // `betald` = 'Nej' (the desk's unpaid objects)
    NotPaid,    // `betald` other than 'Ja' (the documents' unpaid objects)
};

struct CashDeskRow
{
    QVariant kassa;         // null or text
    double objektnr = 0;
    QVariant beskrivning;
    QVariant droitdesuit;
    QVariant pris;
    QVariant kassaTotSumma; // null or a whole number
};

// The amounts of a payment in whole kronor, as the desk shows them and its
// payment row (`inkomster`) stores them (the royalty by its whole part).
struct PaymentAmounts
{
    qint64 price = 0;
    qint64 hammerFees = 0;
    qint64 buyerFee = 0;
    qint64 vat = 0;
    qint64 royalty = 0;
    qint64 total = 0;
    friend bool operator==(const PaymentAmounts &, const PaymentAmounts &) = default;
};

namespace PaymentStore {

// The customer `kundnr`; nullopt when there is none.
DbResult<std::optional<CustomerAddress>> ReadCustomerAddress(const QSqlDatabase &db, qint64 kundnr);

// `faktura_datum` of the buyer's `kostnader` row for the auction; the empty
// text when there is no row or no date.
DbResult<QString> ReadInvoiceDate(const QSqlDatabase &db, qint64 kundnr, const QString &auction);

// The buyer's objects of the auction, by object number. The buyer is matched
// on `kundnr_köp` as the object view stores it (the number without leading
// zeros).
DbResult<QList<BuyerObjectRow>> ReadBuyerObjects(const QSqlDatabase &db, const QString &auction, qint64 buyer,
                                                 BuyerObjects which);

// The object `number` of the auction when it is not paid (`betald` other
// than 'Ja'): one row or none.
DbResult<QList<BuyerObjectRow>> ReadUnpaidObject(const QSqlDatabase &db, const QString &auction, double number);
// The object `number` of the auction, paid or not: one row or none.
DbResult<QList<BuyerObjectRow>> ReadAuctionObject(const QSqlDatabase &db, const QString &auction, double number);

// The fourteen lines of a customer card, in the order of the card: attension,
// företagsnamn, förnamn, efternamn, adress, postnr, ort, personnr, telefonnr,
// mobilnr, telearb, faxnr, epost, kundtyp, ovrigt (null columns empty).
// nullopt when there is no such customer.
DbResult<std::optional<QStringList>> ReadCustomerCardRow(const QSqlDatabase &db, qint64 kundnr);

// The distinct payment kinds of `inkomster` other than the five fixed ones
// and the empty text, in the order the database gives them.
DbResult<QStringList> ReadOtherPaymentKinds(const QSqlDatabase &db);

// --- Cash desks -------------------------------------------------------------

// The distinct non-empty desks of the auction's objects.
DbResult<QStringList> ReadCashDeskNames(const QSqlDatabase &db, const QString &auction);

// The auction's objects booked to `desk`, or all of them when `desk` is
// nullopt, in the database's order.
DbResult<QList<CashDeskRow>> ReadCashDeskObjects(const QSqlDatabase &db, const QString &auction,
                                                 const std::optional<QString> &desk);

// --- Cash sales -------------------------------------------------------------
// A lot's sale is known by the lot's lasting key (Schema::kLotKey), which its
// receipt lines and its cash sale's payment row carry; rows of an earlier
// release carry none and are known by their words.

// The payment row of a cash sale (one without a buyer), and whether it was
// found by the lot's key.
struct CashSalePayment
{
    PaymentAmounts amounts;
    bool byKey = false;
};

// The payment row of the cash sale of the lot whose key is `objectRow`: the
// row that names the key; else a row of an earlier release (without a key)
// of `auction` whose description is one of `descriptions` (the words the
// sale may have been booked under, one per language). Nullopt when there is
// none.
DbResult<std::optional<CashSalePayment>> ReadCashSalePayment(const QSqlDatabase &db, qint64 objectRow,
                                                            const QString &auction, const QStringList &descriptions);

// Whose receipts of a lot a read takes.
enum class LotReceipts {
    CashSale,    // the object view's cash receipts (buyer "0")
    PaymentDesk, // the payment desk's numbered receipts of a buyer
};

// The greatest receipt number of the lot's receipts of that kind, by the
// lines that name its key; nullopt when there is none.
DbResult<std::optional<qint64>> ReadLotReceiptNumber(const QSqlDatabase &db, qint64 objectRow, LotReceipts which);

// The greatest receipt number of the cash receipts of an earlier release
// (lines without a key) of `auction` for the seller `seller` with one of
// `lines` (the line's words, one per language); nullopt when there is none.
// It reads the auction's receipt lines: not for inside the write lock (no
// line without a key is written any more).
DbResult<std::optional<qint64>> ReadOlderCashReceiptNumber(const QSqlDatabase &db, const QString &auction,
                                                           const QString &seller, const QStringList &lines);

// Every statement this store runs, each once.
QStringList Statements();
// The statements of Statements() that run inside the write lock, where
// their cost is every other workstation's wait (see AllWriteLockStatements()).
QStringList WriteLockStatements();

} // namespace PaymentStore
