#pragma once
// The rows a buyer document leaves behind: one `kvitto` line per object and
// printed copy, and the invoice date of a buyer for an auction in
// `kostnader`. Each statement runs on the shared connection with its values
// bound and opens no transaction: the caller runs them inside its own.

#include <QDateTime>
#include <QString>
#include <QtGlobal>

struct ReceiptLine
{
    qint64 kvittonr = 0;     // 0 on lists and invoices
    QString auktionsnamn;
    QString kundnrKöp;       // empty for a receipt without a buyer
    QString kundnrSälj;
    QString txt;
};

// Inserts the line dated `now` (`datum` "yyyy-MM-dd", `tid` "HH:mm:ss").
bool InsertReceiptLine(const ReceiptLine &line, const QDateTime &now, QString *error);

// Sets `faktura_datum` ("yyyy-MM-dd HH:mm:ss") of the buyer's `kostnader` row
// for the auction, inserting the row when there is none.
bool SetInvoiceDate(qint64 customer, const QString &auction, const QDateTime &now, QString *error);
