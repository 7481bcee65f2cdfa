#pragma once
// The documents filled into the house's own workbook templates in the
// program folder (made by resources/make_templates.cpp, edited by the house
// with LibreOffice Calc):
//   invoice_template.xlsx           the buyer's receipt, list or invoice
//   Kvitto_utan_kopareNr.xlsx       the cash receipt of one object
//   Kvitto_utan_kopareNr_small.xlsx the small one-object receipt
//   CustomerNo.xlsx                 a sheet around one customer number
// Each call fills a fresh copy (XlsxTemplate); the template file is only
// read. A document that cannot be filled writes nothing and shows its reason
// followed by ". Path= " and the template's full path. Rows (`kvitto`, the
// invoice date) are written only once the document is built and prepared,
// and committed before it is delivered (OutputDocument).

#include "documents/BuyerDocument.h"
#include "platform/documents/DocumentOutput.h"
#include "shared/core/Money.h"
#include "shared/data/DocumentData.h"

#include <QDateTime>
#include <QList>
#include <QString>

#include <optional>

inline constexpr const char *kInvoiceTemplate = "invoice_template.xlsx";
inline constexpr const char *kCashReceiptTemplate = "Kvitto_utan_kopareNr.xlsx";
inline constexpr const char *kSmallReceiptTemplate = "Kvitto_utan_kopareNr_small.xlsx";
inline constexpr const char *kCustomerNumberTemplate = "CustomerNo.xlsx";

// "<folder>/<name>".
QString TemplatePath(const QString &folder, const char *name);
// The message of a failed fill: the reason, ". Path= " and the path.
QString TemplateFailure(const QString &reason, const QString &templatePath);

// --- The buyer document in the house's invoice template ------------------------

// The template filled for the document SelectBuyerDocument read (called
// with requireKnownBuyer false: an unknown buyer leaves A3 to A8 as the
// template has them). Rows: DocumentRowsOf.
std::optional<Document> BuildTemplateBuyerDocument(const BuyerDocumentData &data, const QString &templatePath,
                                                   QString *error);

// The whole document from `templateFolder`'s invoice template; the
// arguments as WriteBuyerDocument's. Shows the reason of a failure.
bool WriteBuyerDocumentFromTemplate(const QString &customerNumber, const QString &objectNumber,
                                    qint64 receiptNumber, bool allObjects, bool invoice,
                                    const QString &templateFolder, const OutputRequest &output, int copies = 1);

// --- The cash receipt -----------------------------------------------------------

// The cash receipt of the object CashReceiptData holds (SelectCashReceipt
// reads it; AskRoyaltySettings before building); rows: DocumentRowsOf.
std::optional<Document> BuildCashReceipt(const CashReceiptData &data, const QString &templatePath, QString *error);
// The whole cash receipt, `copies` copies printed or one shown. Shows the
// reason of a failure.
bool WriteCashReceipt(const QString &templatePath, const QString &objectNumber, qint64 receiptNumber,
                      const OutputRequest &output, int copies = 1);

// --- The small receipt and the customer-number sheet ---------------------------

// The six amounts as the object view shows them, handed on as texts.
struct SmallReceiptAmounts
{
    QString price;
    QString buyerFee;
    QString vat;
    QString hammerFee;
    QString royalty;
    QString total;
};

std::optional<Document> BuildSmallReceipt(const QString &templateFolder, const SmallReceiptAmounts &amounts,
                                          const HouseLines &house, QString *error);
bool WriteSmallReceipt(const QString &templateFolder, const SmallReceiptAmounts &amounts,
                       const OutputRequest &output);

std::optional<Document> BuildCustomerNumberSheet(const QString &templateFolder, const QString &customerNumber,
                                                 QString *error);
bool WriteCustomerNumberSheet(const QString &templateFolder, const QString &customerNumber,
                              const OutputRequest &output);
