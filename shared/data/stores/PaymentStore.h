#pragma once
// The reads of the payment desk and the cash-desk report: the buyer, his
// invoice date, his objects of an auction, the payment kinds used before,
// and the objects booked to the cash desks.
//
// Every value is bound; customer numbers are whole numbers. Each read returns
// false with the database's description in *error when it failed.

#include <QList>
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

// The customer `kundnr`, or nullopt in *out when there is none.
bool ReadCustomerAddress(qint64 kundnr, std::optional<CustomerAddress> *out, QString *error);

// `faktura_datum` of the buyer's `kostnader` row for the auction; the empty
// text when there is no row or no date.
bool ReadInvoiceDate(qint64 kundnr, const QString &auction, QString *date, QString *error);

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
};

// Which of the buyer's objects a read lists.
enum class BuyerObjects {
    All,        // paid or not
    MarkedNej,  // `betald` = 'Nej' (the desk's unpaid objects)
    NotPaid,    // `betald` other than 'Ja' (the documents' unpaid objects)
};

// The buyer's objects of the auction, by object number. The buyer is matched
// on `kundnr_köp` as the object view stores it (the number without leading
// zeros).
bool ReadBuyerObjects(const QString &auction, qint64 buyer, BuyerObjects which, QList<BuyerObjectRow> *rows,
                      QString *error);

// The object `number` of the auction when it is not paid (`betald` other
// than 'Ja'): one row or none.
bool ReadUnpaidObject(const QString &auction, double number, QList<BuyerObjectRow> *rows, QString *error);
// The object `number` of the auction, paid or not: one row or none.
bool ReadAuctionObject(const QString &auction, double number, QList<BuyerObjectRow> *rows, QString *error);

// The fourteen lines of a customer card, in the order of the card: attension,
// företagsnamn, förnamn, efternamn, adress, postnr, ort, personnr, telefonnr,
// mobilnr, telearb, faxnr, epost, kundtyp, ovrigt (null columns empty).
// nullopt in *out when there is no such customer.
bool ReadCustomerCardRow(qint64 kundnr, std::optional<QStringList> *out, QString *error);

// The distinct payment kinds of `inkomster` other than the five fixed ones
// and the empty text, in the order the database gives them.
bool ReadOtherPaymentKinds(QStringList *kinds, QString *error);

// --- Cash desks -------------------------------------------------------------

// The distinct non-empty desks of the auction's objects.
bool ReadCashDeskNames(const QString &auction, QStringList *desks, QString *error);

struct CashDeskRow
{
    QVariant kassa;         // null or text
    double objektnr = 0;
    QVariant beskrivning;
    QVariant droitdesuit;
    QVariant pris;
    QVariant kassaTotSumma; // null or a whole number
};

// The auction's objects booked to `desk`, or all of them when `desk` is
// nullopt, in the database's order.
bool ReadCashDeskObjects(const QString &auction, const std::optional<QString> &desk, QList<CashDeskRow> *rows,
                         QString *error);
