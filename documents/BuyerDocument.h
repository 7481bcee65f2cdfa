#pragma once
// The buyer documents of the open auction: the receipt ("KVITTO") of the
// buyer's unpaid objects, the list ("FÖRTECKNING") of all his objects and the
// invoice ("FAKTURA") of his unpaid objects, written as a workbook and
// printed, shown or saved through the document output (DocumentOutput.h).
//
// The steps, which callers may also take one by one (the payment
// registration reads the data and writes the rows inside its own
// transaction, shared/data/DocumentData.h, and builds afterwards):
//   SelectBuyerDocument   reads the buyer, the objects and the terms; checks
//   AskRoyaltySettings    the royalty settings' notices
//   BuildBuyerWorkbook    lays the sheet out from what it is given, every
//                         sum with its cached result
//   output                prepare (convert), commit the rows
//                         (DocumentRowsOf), deliver the copies
// WriteBuyerDocument does all of them and shows its own message on a
// failure: nothing is written unless the document was built (and, for
// printing, converted); the rows are committed before the first copy is
// printed.

#include "platform/documents/DocumentOutput.h"
#include "shared/core/Money.h"
#include "shared/data/DocumentData.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <functional>
#include <optional>

// The finished workbook of `data`, which it reads alone.
std::optional<Document> BuildBuyerWorkbook(const BuyerDocumentData &data, QString *error);

// Sends a built document out: prepare (a print converts it once), then
// `writeRows` (when given) with the number of copies going out, which
// commits the rows before the first copy is delivered (CommitDocumentRows).
// Printing 0 copies writes and sends nothing. False with the reason in *error; nothing is written when
// preparing failed.
bool OutputDocument(const Document &document, const OutputRequest &output, int copies,
                    const std::function<bool(int outgoing, QString *error)> &writeRows, QString *error);

// The whole document: `copies` copies printed, or one shown or saved. Shows
// the reason of any failure (OK only). True when it went out.
bool WriteBuyerDocument(const QString &customerNumber, const QString &objectNumber, qint64 receiptNumber,
                        bool allObjects, bool invoice, const OutputRequest &output, int copies = 1);
