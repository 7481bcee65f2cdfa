#include "klubbix/payments/PaymentRegistration.h"

#include "documents/BuyerDocument.h"
#include "documents/TemplateDocuments.h"
#include "shared/core/CurrentAuction.h"
#include "shared/core/Money.h"
#include "shared/core/modLang.h"
#include "shared/data/DbResult.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modFilSparning.h"
#include "shared/data/modHelpFunktions.h"
#include "platform/core/Numbers.h"
#include "shared/core/ObjectNumbers.h"
#include "shared/data/DocumentData.h"
#include "shared/data/stores/ObjectStore.h"
#include "shared/data/stores/PaymentStore.h"
#include "shared/data/stores/RegistrationStore.h"
#include "shared/core/ChangedElsewhere.h"

#include <functional>

namespace klubbix {

namespace {

// Runs the steps of one registration in a transaction: committed when every
// step succeeds, rolled back otherwise. False with the reason in *message; a
// step that gives no reason leaves the database's own error.
bool Register(const std::function<bool(QString *reason)> &steps, QString *message)
{
    // The write lock from the start: the receipt number read is still free
    // when it is written.
    DbWriteTransaction transaction;
    QString reason;
    if (!transaction.isActive())
        reason = dbErrorText(transaction.lastError());
    else if (steps(&reason) && transaction.commit()) {
        // The money taken is in the database file itself, not only in its log.
        FoldLogWhenIdle();
        return true;
    }
    transaction.rollback();
    *message = reason.isEmpty() ? dbErrorText(transaction.lastError()) : reason;
    return false;
}

QString notPrintedMessage(qint64 number, const QString &reason)
{
    return Translate(QStringLiteral("Betalningen är registrerad med kvittonummer")) + u' ' + QString::number(number) +
           QStringLiteral(". ") + Translate(QStringLiteral("Kvittot kunde inte skrivas ut:")) + u' ' + reason;
}

// The whole kronor of a box ("61,7" gives 61, "1 250" gives 1250).
std::optional<qint64> wholeKronor(const QString &box)
{
    QString text = box;
    text.remove(u' ');
    if (text.trimmed().isEmpty())
        return 0;
    const std::optional<double> value = ParseSwedishNumber(text);
    if (!value)
        return std::nullopt;
    return qint64(VbInt(*value));
}

// The totals of a receipt of one object that charged `amounts`.
BuyerTotals chargedTotals(const PaymentAmounts &amounts, const CashReceiptData &data)
{
    BuyerTotals charged;
    charged.objectCount = 1;
    charged.priceSum = amounts.price;
    charged.hammerFees = amounts.hammerFees;
    charged.buyerFee = amounts.buyerFee;
    charged.vat = amounts.vat;
    charged.royalty = Money::fromKronor(amounts.royalty);
    charged.total = amounts.total;
    charged.vatInFees = VatInsideFees(charged.buyerFee + charged.hammerFees, data.fees.vatPercent);
    return charged;
}

} // namespace

PaymentAmounts AmountsOf(const BuyerTotals &totals)
{
    return {totals.priceSum, totals.hammerFees, totals.buyerFee, totals.vat, totals.royalty.floor(), totals.total};
}

QString NothingToPayMessage()
{
    return Translate(QStringLiteral("Köparen har inga obetalda objekt i auktionen. Inget har registrerats."));
}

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

namespace {

// Step 1 of RegisterPayment: the write transaction. Fills `data` with what
// the receipt is built from.
PaymentOutcome registerPaymentRows(const PaymentRequest &request, BuyerDocumentData &data)
{
    PaymentOutcome outcome;
    const QString buyer = QString::number(request.buyer);
    const bool registered = Register([&](QString *reason) {
        auto fail = [reason](const QString &why) {
            *reason = why;
            return false;
        };
        QString error;
        if (!SelectBuyerDocument(buyer, QString(), 0, false, false, &data, &error))
            return fail(error);
        // What the desk's summary lists as unpaid is what is paid for.
        data.objects.removeIf([](const BuyerObjectRow &o) { return o.betald != u"Nej"; });
        // Paid meanwhile (another desk, a second press): no payment of
        // nothing, and no receipt whose number no row keeps.
        if (data.objects.isEmpty()) {
            outcome.stop = PaymentOutcome::Stop::NothingToPay;
            return fail(NothingToPayMessage());
        }
        QList<double> numbers;
        for (const BuyerObjectRow &o : std::as_const(data.objects))
            numbers.append(o.objektnr);
        // The same totals the receipt prints (SelectBuyerDocument refused
        // fees that are no number).
        const BuyerTotals totals = DocumentTotals(data.objects, data);
        if (!totals.valid)
            return fail(Translate(QStringLiteral("Summan blev för stor.")));
        // The cashier charged what the desk showed: when that is no longer
        // what is due, nothing is taken on figures nobody saw.
        const PaymentAmounts due = AmountsOf(totals);
        if (due != request.shown) {
            outcome.stop = PaymentOutcome::Stop::AmountsChanged;
            return fail(Translate(QStringLiteral("Köparens belopp har ändrats sedan de visades. Inget har "
                                                 "registrerats. Kontrollera de nya beloppen och registrera igen.")));
        }

        const DbResult<qint64> receiptNumber = RegistrationStore::NextReceiptNumber(gblConnection());
        if (!receiptNumber)
            return fail(receiptNumber.errorText());
        data.receiptNumber = *receiptNumber;
        if (!WriteDocumentRows(DocumentRowsOf(data), std::max(request.copies, 0), &error))
            return fail(error);
        if (!InsertIncome(data.auction, buyer, QString::number(due.price), QString::number(due.hammerFees),
                          QString::number(due.buyerFee), QString::number(due.vat), QString::number(due.royalty),
                          QString::number(due.total), request.kind,
                          Translate(QStringLiteral("Inbetalning av kundnr:")) + buyer, &error))
            return fail(error);
        const DbResult<void> paid =
            RegistrationStore::MarkObjectsPaid(gblConnection(), data.auction, buyer, numbers, data.now);
        return paid || fail(paid.errorText());
    }, &outcome.message);
    if (!registered)
        return outcome;
    outcome.registered = true;
    outcome.receiptNumber = data.receiptNumber;
    return outcome;
}

} // namespace

PaymentOutcome RegisterPaymentTransaction(const PaymentRequest &request)
{
    BuyerDocumentData data;
    return registerPaymentRows(request, data);
}

PaymentOutcome RegisterPayment(const PaymentRequest &request)
{
    BuyerDocumentData data;
    PaymentOutcome outcome = registerPaymentRows(request, data);
    if (!outcome.registered || request.copies <= 0)
        return outcome;

    // The receipt, after the commit: a failure here leaves the payment.
    QString error;
    const QString templatePath = TemplatePath(request.templateFolder, kInvoiceTemplate);
    std::optional<Document> document;
    if (request.useTemplate) {
        data.buyerFound = true;
        document = BuildTemplateBuyerDocument(data, templatePath, &error);
        if (!document)
            error = TemplateFailure(error, templatePath);
    } else {
        AskRoyaltySettings(data.objects, data);
        document = BuildBuyerWorkbook(data, &error);
    }
    if (!document || !OutputDocument(*document, request.output, request.copies, {}, &error))
        outcome.message = notPrintedMessage(data.receiptNumber, error);
    return outcome;
}

namespace {

// The descriptions a cash sale of the object numbered `number` may have been
// booked under: in Swedish and in every interface language.
QStringList cashSaleDescriptions(const QString &number)
{
    QStringList texts;
    for (const QString &words : TranslationsOf(QStringLiteral("Betalning av objekt:")))
        texts << words + number;
    return texts;
}

BuyerObjectRow receiptRowOf(const ObjectRow &object)
{
    return {object.number.value_or(0), object.description, object.buyer, object.seller, object.price,
            object.paid,               object.droitDeSuite, object.rowId};
}

// The lot `objectRow` as stored, with its number; false with the reason in
// *error when it is gone or the read failed.
bool readSoldObject(qint64 objectRow, ObjectRow *object, QString *error)
{
    const DbResult<std::optional<ObjectRow>> read = ObjectStore::ReadObjectRow(gblConnection(), objectRow);
    if (!read) {
        *error = read.errorText();
        return false;
    }
    if (!read->has_value() || !(*read)->number) {
        *error = DeletedElsewhereText(EditedRow::Object);
        return false;
    }
    *object = **read;
    return true;
}

// How a stored paid lot was paid: read by its key, under the write lock;
// the rows of an earlier release, which carry no key, by their words (the
// income row's description and the receipt line in any interface language).
struct LotPayment
{
    enum class By {
        Nothing,     // marked paid with nothing booked: a cash sale books it
        CashSale,    // the object view's cash sale booked it
        PaymentDesk, // its buyer paid at the payment desk
    };
    By by = By::Nothing;
    // The receipt it was paid under; 0 when no receipt line of it is found
    // (printed with no copies).
    qint64 receiptNumber = 0;
    // What its cash sale booked.
    std::optional<PaymentAmounts> charged;
    // Its cash sale was booked by an earlier release: its receipt is found
    // by the words of its lines (readOlderReceiptNumber), which no later
    // write changes, so outside the write lock.
    bool byWords = false;
};

// How the stored lot `object`, which the view loaded paid with the buyer
// `storedBuyer`, was paid (but the receipt number of a sale an earlier
// release booked: see LotPayment::byWords). A lot paid by its buyer at the
// desk stays so, whatever its buyer box says later: a receipt line of the
// desk names it. False with the reason in *error.
bool readLotPayment(const ObjectRow &object, const QString &storedBuyer, LotPayment *payment, QString *error)
{
    const qint64 key = object.rowId.value_or(-1);
    auto failed = [error](const auto &result) {
        *error = result.errorText();
        return false;
    };
    const DbResult<std::optional<PaymentStore::CashSalePayment>> cash = PaymentStore::ReadCashSalePayment(
        gblConnection(), key, object.auction, cashSaleDescriptions(ObjectNumberText(object.number.value_or(0))));
    if (!cash)
        return failed(cash);
    *payment = LotPayment();
    if (*cash) {
        payment->by = LotPayment::By::CashSale;
        payment->charged = (*cash)->amounts;
        payment->byWords = !(*cash)->byKey;
        if (payment->byWords)
            return true;
        const DbResult<std::optional<qint64>> number =
            PaymentStore::ReadLotReceiptNumber(gblConnection(), key, PaymentStore::LotReceipts::CashSale);
        if (!number)
            return failed(number);
        payment->receiptNumber = number->value_or(0);
        return true;
    }
    const DbResult<std::optional<qint64>> desk =
        PaymentStore::ReadLotReceiptNumber(gblConnection(), key, PaymentStore::LotReceipts::PaymentDesk);
    if (!desk)
        return failed(desk);
    if (*desk || !storedBuyer.trimmed().isEmpty()) {
        payment->by = LotPayment::By::PaymentDesk;
        payment->receiptNumber = desk->value_or(0);
    }
    return true;
}

} // namespace

bool BookCashSale(const CashSaleRequest &request, BookedCashSale *booked, QString *error)
{
    CashReceiptData &data = booked->data;
    // The lot as it is numbered now (another desk may have renumbered it
    // since the view showed it); the write lock keeps it so.
    ObjectRow object;
    if (!readSoldObject(request.objectRow, &object, error))
        return false;
    // The receipt and the payment row name the lot by its number: a number
    // that several rows of the auction hold would name them all.
    const DbResult<qint64> holders =
        ObjectStore::CountObjectsWithNumber(gblConnection(), object.auction, *object.number);
    if (!holders) {
        *error = holders.errorText();
        return false;
    }
    if (*holders > 1) {
        *error = SeveralRowsText(EditedRow::Object);
        return false;
    }
    if (request.storedPaid) {
        LotPayment payment;
        if (!readLotPayment(object, request.storedBuyer, &payment, error))
            return false;
        if (payment.by != LotPayment::By::Nothing) {
            booked->bookedBefore = true;
            error->clear();
            return false;
        }
    }
    if (!SelectCashReceiptOf(receiptRowOf(object), 0, &data, error))
        return false;
    const DbResult<qint64> receiptNumber = RegistrationStore::NextReceiptNumber(gblConnection());
    if (!receiptNumber) {
        *error = receiptNumber.errorText();
        return false;
    }
    data.receiptNumber = *receiptNumber;
    if (!WriteDocumentRows(DocumentRowsOf(data), std::max(request.copies, 0), error))
        return false;
    const QString *boxes[] = {&request.price, &request.hammerFee, &request.buyerFee,
                              &request.vat,   &request.royalty,   &request.total};
    qint64 whole[6] = {};
    for (int i = 0; i < 6; ++i) {
        const std::optional<qint64> kronor = wholeKronor(*boxes[i]);
        if (!kronor) {
            *error = Translate(QStringLiteral("Beloppet är inget tal:")) + u' ' + *boxes[i];
            return false;
        }
        whole[i] = *kronor;
    }
    // The receipt states the amounts the view charged, those booked here.
    data.charged = chargedTotals({whole[0], whole[1], whole[2], whole[3], whole[4], whole[5]}, data);
    // The description in the interface's language, as it has always been
    // written; the lot is known by its key, whatever its number or the
    // language become.
    if (request.bookIncome &&
        !InsertIncome(data.auction, QString(), QString::number(whole[0]), QString::number(whole[1]),
                      QString::number(whole[2]), QString::number(whole[3]), QString::number(whole[4]),
                      QString::number(whole[5]), QStringLiteral("Kontant"),
                      Translate(QStringLiteral("Betalning av objekt:")) + ObjectNumberText(*object.number), error,
                      object.rowId))
        return false;
    return true;
}

bool ReadBookedCashSale(const CashSaleRequest &request, BookedCashSale *booked, QString *error)
{
    *booked = BookedCashSale();
    // One moment's view of the database, so that no sale is seen half
    // booked; no write lock, so that the clerk waits for no other desk's
    // write (the booking itself reads again under the lock).
    DbSnapshotTransaction transaction;
    if (!transaction.isActive()) {
        *error = dbErrorText(transaction.lastError());
        return false;
    }
    const DbResult<std::optional<ObjectRow>> read = ObjectStore::ReadObjectRow(gblConnection(), request.objectRow);
    if (!read) {
        *error = read.errorText();
        return false;
    }
    // A lot deleted elsewhere has nothing booked to tell of: the save that
    // would sell it says it is gone.
    if (!read->has_value() || !(*read)->number)
        return true;
    const ObjectRow &object = **read;
    LotPayment payment;
    if (!readLotPayment(object, request.storedBuyer, &payment, error))
        return false;
    // Ended before anything is said or printed.
    transaction.rollback();
    if (payment.by == LotPayment::By::Nothing)
        return true;
    if (payment.byWords) {
        // The receipt of a sale an earlier release booked, by its lines' words.
        const DbResult<std::optional<qint64>> number = PaymentStore::ReadOlderCashReceiptNumber(
            gblConnection(), object.auction, object.seller, CashReceiptLineTexts(receiptRowOf(object)));
        if (!number) {
            *error = number.errorText();
            return false;
        }
        payment.receiptNumber = number->value_or(0);
    }
    CashReceiptData &data = booked->data;
    if (!SelectCashReceiptOf(receiptRowOf(object), payment.receiptNumber, &data, error))
        return false;
    // The receipt states what the sale booked (the lot may have changed
    // since: what was charged stands).
    if (payment.charged)
        data.charged = chargedTotals(*payment.charged, data);
    booked->bookedBefore = true;
    booked->paidAtTheDesk = payment.by == LotPayment::By::PaymentDesk;
    return true;
}

PaymentOutcome DeliverCashSale(const CashSaleRequest &request, BookedCashSale &booked)
{
    CashReceiptData &data = booked.data;
    PaymentOutcome outcome;
    outcome.registered = true;
    outcome.receiptNumber = data.receiptNumber;
    if (request.copies <= 0)
        return outcome;
    QString error;
    const QString templatePath = TemplatePath(request.templateFolder, kCashReceiptTemplate);
    AskRoyaltySettings(data.objects, data);
    const std::optional<Document> document = BuildCashReceipt(data, templatePath, &error);
    if (!document)
        error = TemplateFailure(error, templatePath);
    if (!document || !OutputDocument(*document, request.output, request.copies, {}, &error))
        outcome.message = notPrintedMessage(data.receiptNumber, error);
    return outcome;
}

} // namespace klubbix
