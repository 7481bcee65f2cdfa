// The object view's receipts for a buyer without a customer number: the
// small receipt of the amounts shown, and the numbered cash receipt with
// its payment.

#include "klubbix/objects/frmVisaObjekt.h"

#include "documents/TemplateDocuments.h"
#include "klubbix/payments/PaymentRegistration.h"
#include "platform/core/ProgramFolder.h"
#include "platform/documents/DocumentOutput.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/modLang.h"
#include "shared/core/Money.h"
#include "shared/data/modFilSparning.h"
#include "platform/ui/WaitCursor.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace klubbix {

void frmVisaObjekt::smallReceipt(const QString &printer, const QString &pdfFile)
{
    OutputRequest output;
    output.mode = OutputMode::Print;
    output.printer.printer = printer;
    output.printer.pdfFile = pdfFile;
    // Each amount in the whole kronor the total counts it with and a cash
    // sale books (the royalty box's 61,7 is paid as 61): the receipt's rows
    // add up to what it says was paid. A box that holds no number is printed
    // as it stands (an empty one leaves its cell empty).
    auto paid = [](const QLineEdit *box) {
        const std::optional<qint64> kronor = IntOfNumberText(box->text());
        return kronor ? QString::number(*kronor) : box->text();
    };
    const SmallReceiptAmounts amounts{paid(tboxPrisIKr),    paid(tboxKöpareAvg),   paid(tboxMoms),
                                      paid(tboxSlagAvgift), paid(tboxDroitDeSuit), paid(tboxPrisInkMoms)};
    WriteSmallReceipt(ProgramFolder(), amounts, output);
}

void frmVisaObjekt::CmdPrintKvittoSmallStandardPrinter_Click()
{
    if (!tboxAuktionsnr->text().isEmpty())
        return;
    const std::optional<QString> printer = DefaultPrinter();
    if (!printer) {
        MsgBox(Translate(QStringLiteral("Det finns ingen skrivare installerad. Utskriften kan inte göras.")),
               QMessageBox::Information);
        return;
    }
    smallReceipt(*printer, QString());
}

void frmVisaObjekt::Command10_Click()
{
    if (!tboxAuktionsnr->text().isEmpty())
        return;
    const PrinterChoice choice = ChoosePrinter(this);
    if (choice.cancelled)
        return;
    smallReceipt(choice.printer, choice.pdfFile);
}

void frmVisaObjekt::Command2_Click() { cashReceipt(true); }
void frmVisaObjekt::mnuKvittoTillSkrivare_Click() { Command2_Click(); }
void frmVisaObjekt::mnuKvittoTillExcel_Click() { cashReceipt(false); }

void frmVisaObjekt::cashReceipt(bool print)
{
    std::optional<WaitCursor> wait(std::in_place);
    auto tell = [&wait](const QString &text) {
        wait.reset();
        MsgBox(text, QMessageBox::NoIcon, QString(), QMessageBox::Ok);
    };
    if (objectGone_) {
        wait.reset();
        save();
        return;
    }
    if (!tboxAuktionsnr->text().isEmpty()) {
        wait.reset();
        MsgBox(Translate(QStringLiteral("Det går bara skriva ut kontant kvitto här. Dvs, objektet kan inte vara "
                                        "knytet till en köpare.")),
               QMessageBox::Information);
        return;
    }
    const std::optional<int> copies = ReceiptCopiesSetting(gblSettings.ReceiptCopies);
    if (!copies) {
        tell(Translate(QStringLiteral("Antal kvitton i inställningarna är inget tal:")) + u' ' +
             gblSettings.ReceiptCopies.trimmed());
        return;
    }
    // The fees of the price as it stands, shown before anything is asked:
    // the window shows what the receipt states and the income books.
    wait.reset();
    const std::optional<ObjectFees> fees = feesOfPrice(false);
    if (!fees)
        return;
    showFees(*fees);
    wait.emplace();
    CashSaleRequest request;
    request.objectRow = loadedRow_.rowId.value_or(-1);
    request.storedPaid = loadedRow_.paid == QLatin1String("Ja");
    request.storedBuyer = loadedRow_.buyer;
    request.copies = *copies;
    request.bookIncome = print;
    request.templateFolder = ProgramFolder();
    request.output.mode = print ? OutputMode::Print : OutputMode::Show;
    // A paid lot is said to be paid, with its receipt number, before any
    // printer is asked for: only a receipt the clerk wants again needs one.
    if (request.storedPaid) {
        wait.reset();
        if (tellIfBookedBefore(request, print, false))
            return;
        wait.emplace();
    }
    // The dialog comes first: a cancel changes nothing.
    if (print) {
        wait.reset();
        request.output.printer = ChoosePrinter(this);
        if (request.output.printer.cancelled)
            return;
        wait.emplace();
    }
    // The object is saved as paid and the sale booked in one transaction,
    // with the amounts the save shows: a refused save books and prints
    // nothing, and leaves the paid option as stored, so that no later save
    // marks the lot paid with nothing booked.
    const bool wasSaved = bSparat;
    const bool saveWasEnabled = Command1->isEnabled();
    optJa->setChecked(true);
    wait.reset();
    BookedCashSale booked;
    const bool sold = save([&](QString *error) {
        request.price = tboxPrisIKr->text();
        request.hammerFee = tboxSlagAvgift->text();
        request.buyerFee = tboxKöpareAvg->text();
        request.vat = tboxMoms->text();
        request.royalty = tboxDroitDeSuit->text();
        request.total = tboxPrisInkMoms->text();
        return BookCashSale(request, &booked, error);
    });
    if (!sold) {
        const bool storedPaid = loadedRow_.paid == QLatin1String("Ja");
        if (!objectGone_ && optJa->isChecked() != storedPaid) {
            (storedPaid ? optJa : optNej)->setChecked(true);
            bSparat = wasSaved;
            Command1->setEnabled(saveWasEnabled);
        }
        // Booked at another desk since it was asked above.
        if (booked.bookedBefore)
            tellIfBookedBefore(request, print, true);
        return;
    }
    wait.reset();
    deliverCashReceipts(request, booked, print);
}

void frmVisaObjekt::deliverCashReceipts(const CashSaleRequest &request, BookedCashSale &booked, bool print)
{
    std::optional<WaitCursor> wait(std::in_place);
    const PaymentOutcome outcome = DeliverCashSale(request, booked);
    wait.reset();
    if (!outcome.message.isEmpty()) {
        MsgBox(outcome.message, QMessageBox::NoIcon, QString(), QMessageBox::Ok);
        return;
    }
    // The next object only once the receipts went out.
    if (print)
        mnuNästaObjekt_Click();
}

bool frmVisaObjekt::tellIfBookedBefore(const CashSaleRequest &request, bool print, bool printerChosen)
{
    BookedCashSale booked;
    QString error;
    if (!ReadBookedCashSale(request, &booked, &error)) {
        MsgBox(error, QMessageBox::NoIcon, QString(), QMessageBox::Ok);
        return true;
    }
    if (!booked.bookedBefore)
        return false;
    bookedBefore(request, booked, print, printerChosen);
    return true;
}

void frmVisaObjekt::bookedBefore(CashSaleRequest request, BookedCashSale &booked, bool print, bool printerChosen)
{
    const qint64 number = booked.data.receiptNumber;
    const QString nothing = Translate(QStringLiteral("Inget har registrerats."));
    if (number == 0) {
        MsgBox(Translate(QStringLiteral("Objektet är redan betalt.")) + u' ' + nothing, QMessageBox::Information);
        return;
    }
    const QString paid = Translate(QStringLiteral("Objektet är redan betalt med kvittonummer")) + u' ' +
                         QString::number(number) + QStringLiteral(". ") + nothing;
    // The payment desk's receipt is the buyer's, of all he paid for: it is
    // not printed here.
    if (booked.paidAtTheDesk || request.copies <= 0) {
        MsgBox(paid, QMessageBox::Information);
        return;
    }
    const QString again = print ? Translate(QStringLiteral("Vill du skriva ut kvittot igen med samma nummer?"))
                                : Translate(QStringLiteral("Vill du visa kvittot igen med samma nummer?"));
    if (MsgBox(paid + u'\n' + again, QMessageBox::Question, QString(), QMessageBox::Yes | QMessageBox::No) !=
        QMessageBox::Yes)
        return;
    if (print && !printerChosen) {
        request.output.printer = ChoosePrinter(this);
        if (request.output.printer.cancelled)
            return;
    }
    deliverCashReceipts(request, booked, print);
}

} // namespace klubbix
