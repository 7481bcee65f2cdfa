#include "klubbix/payments/PaymentRegistration.h"

#include "documents/BuyerDocument.h"
#include "documents/TemplateDocuments.h"
#include "shared/core/CurrentAuction.h"
#include "shared/core/Money.h"
#include "shared/core/modLang.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modFilSparning.h"
#include "shared/data/modHelpFunktions.h"
#include "shared/data/stores/RegistrationStore.h"

namespace klubbix {

namespace {

// The registration's transaction takes the write lock at its start.
using RegistrationTransaction = WriteLockTransaction;

} // namespace

std::optional<int> ReceiptCopiesSetting(const QString &text)
{
    const QString trimmed = text.trimmed();
    if (trimmed.isEmpty())
        return 1;
    bool ok = false;
    const int copies = trimmed.toInt(&ok);
    if (!ok || copies < 0)
        return std::nullopt;
    return copies;
}

PaymentOutcome RegisterPayment(const PaymentRequest &request)
{
    PaymentOutcome outcome;
    const QString buyer = QString::number(request.buyer);
    BuyerDocumentData data;
    {
        RegistrationTransaction transaction;
        auto fail = [&](const QString &reason) {
            transaction.rollback();
            outcome.message = reason.isEmpty() ? transaction.lastError().text() : reason;
            return outcome;
        };
        if (!transaction.isActive())
            return fail(transaction.lastError().text());

        QString error;
        if (!SelectBuyerDocument(buyer, QString(), 0, false, false, &data, &error))
            return fail(error);
        // What the desk's summary lists as unpaid is what is paid for.
        data.objects.removeIf([](const BuyerObjectRow &o) { return o.betald != u"Nej"; });
        QList<BoughtObject> bought;
        QList<double> numbers;
        for (const BuyerObjectRow &o : std::as_const(data.objects)) {
            bought.append({o.pris, o.droitdesuit});
            numbers.append(o.objektnr);
        }
        const AuctionFees fees = CurrentAuctionFees();
        if (!fees.isValid())
            return fail(Translate(QStringLiteral("Auktionens avgifter eller moms är inget tal.")));
        const BuyerTotals totals = BuyerTotalsAtDesk(bought, fees, CurrentDdsSettings());
        if (!totals.valid)
            return fail(Translate(QStringLiteral("Summan blev för stor.")));

        if (!NextReceiptNumber(&data.receiptNumber, &error))
            return fail(error);
        if (!WriteBuyerDocumentRows(data, std::max(request.copies, 0), &error))
            return fail(error);
        if (!InsertIncome(data.auction, buyer, QString::number(totals.priceSum), QString::number(totals.hammerFees),
                          QString::number(totals.buyerFee), QString::number(totals.vat),
                          QString::number(totals.royalty.floor()), QString::number(totals.total), request.kind,
                          Translate(QStringLiteral("Inbetalning av kundnr:")) + buyer, &error))
            return fail(error);
        if (!MarkObjectsPaid(data.auction, numbers, data.now, &error))
            return fail(error);
        if (!transaction.commit())
            return fail(QString());
    }
    outcome.registered = true;
    outcome.receiptNumber = data.receiptNumber;
    if (request.copies <= 0)
        return outcome;

    // The receipt, after the commit: a failure here leaves the payment.
    auto notPrinted = [&](const QString &reason) {
        outcome.message = Translate(QStringLiteral("Betalningen är registrerad med kvittonummer")) + u' ' +
                          QString::number(data.receiptNumber) + QStringLiteral(". ") +
                          Translate(QStringLiteral("Kvittot kunde inte skrivas ut:")) + u' ' + reason;
        return outcome;
    };
    QString error;
    const QString templatePath = TemplatePath(request.templateFolder, kInvoiceTemplate);
    std::optional<Document> document;
    if (request.useTemplate) {
        data.buyerFound = true;
        document = BuildTemplateBuyerDocument(data, templatePath, &error);
        if (!document)
            error = TemplateFailure(error, templatePath);
    } else {
        document = BuildBuyerWorkbook(data, &error);
    }
    if (!document)
        return notPrinted(error);
    DocumentOutput &out = CurrentDocumentOutput();
    const std::optional<PreparedDocument> prepared = out.prepare(*document, request.output, &error);
    if (!prepared)
        return notPrinted(error);
    // A shown receipt opens once; printed, each copy goes to the printer.
    const int deliveries = request.output.mode == OutputMode::Print ? request.copies : 1;
    for (int copy = 0; copy < deliveries; ++copy)
        if (!out.deliver(*prepared, &error))
            return notPrinted(error);
    return outcome;
}

} // namespace klubbix
