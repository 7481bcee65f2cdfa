#pragma once
// The rows a buyer document leaves behind: one `kvitto` line per object and
// printed copy, and the invoice date of a buyer for an auction in
// `kostnader`. Each statement runs on the connection given with its values
// bound and opens no transaction: the caller runs them inside its own. A
// failure comes back as the database's error in the DbResult.

#include "shared/data/DbResult.h"

#include <QDateTime>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>

struct ReceiptLine
{
    qint64 kvittonr = 0;     // 0 on lists and invoices
    QString auktionsnamn;
    QString kundnrKöp;       // empty for a receipt without a buyer
    QString kundnrSälj;
    QString txt;
    // The lot of the line by its lasting key (Schema::kLotKey); none on a
    // line that names no stored lot.
    std::optional<qint64> objectRow;
};

namespace ReceiptStore {

// Inserts the lines, in their order, dated `now` (`datum` "yyyy-MM-dd",
// `tid` "HH:mm:ss"): many in each statement, so that a payment's lines cost
// one round trip to a server instead of one each.
DbResult<void> InsertReceiptLines(const QSqlDatabase &db, const QList<ReceiptLine> &lines, const QDateTime &now);

// Sets `faktura_datum` ("yyyy-MM-dd HH:mm:ss") of the buyer's `kostnader` row
// for the auction, inserting the row when there is none.
DbResult<void> SetInvoiceDate(const QSqlDatabase &db, qint64 customer, const QString &auction, const QDateTime &now);

// What a document leaves behind for each copy that goes out: for an invoice
// its buyer's date for the auction, then every line, in order.
struct DocumentRows
{
    QList<ReceiptLine> lines;
    std::optional<qint64> invoiceOf; // the buyer of an invoice; nullopt for other documents
    QString auction;
    QDateTime now;
};

// Writes the rows of `copies` copies (none for 0), stopping at the first
// failure.
DbResult<void> InsertDocumentRows(const QSqlDatabase &db, const DocumentRows &rows, int copies);

// Every statement this store runs, each once.
QStringList Statements();
// The statements of Statements() that run inside the write lock, where
// their cost is every other workstation's wait (see AllWriteLockStatements()).
QStringList WriteLockStatements();

} // namespace ReceiptStore
