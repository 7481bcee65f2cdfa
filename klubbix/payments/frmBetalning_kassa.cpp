// The desk's frame "Kassa": taking payment, the buyer documents, the
// information icons and the links to the Customer program.

#include "klubbix/payments/frmBetalning.h"

#include "documents/BuyerDocument.h"
#include "documents/TemplateDocuments.h"
#include "klubbix/customers/CustomerEditor.h"
#include "klubbix/payments/PaymentRegistration.h"
#include "platform/core/Numbers.h"
#include "platform/core/ProgramFolder.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/BidRules.h"
#include "shared/core/CurrentAuction.h"
#include "shared/core/modLang.h"
#include "shared/data/modFilSparning.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/stores/PaymentStore.h"
#include "shared/data/stores/RegistrationStore.h"
#include "shared/ui/ClickLabel.h"
#include "platform/ui/WaitCursor.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QRadioButton>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>

namespace klubbix {

namespace {

// Sets the Base role, the background behind a line edit's text. Only the unknown-buyer branch of
// checkedBuyer uses it, and nothing in this file paints the box back.
void paintBox(QWidget *box, const QColor &color)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, color);
    box->setPalette(palette);
}

// Used for database errors and failed registrations: no icon, no title, only an Ok button.
void failure(const QString &text) { MsgBox(text, QMessageBox::NoIcon, QString(), QMessageBox::Ok); }

// The request that prints the document on the printer picked in the dialog.
OutputRequest printOn(const PrinterChoice &choice)
{
    OutputRequest r;
    r.mode = OutputMode::Print;
    r.printer = choice;
    return r;
}

// The request that shows the document instead of printing it; no printer is set.
OutputRequest shown()
{
    OutputRequest r;
    r.mode = OutputMode::Show;
    return r;
}

// The texts are given in Swedish and translated here, before the information box is shown.
void information(const char *text)
{
    MsgBox(Translate(QString::fromUtf8(text)), QMessageBox::Information);
}

} // namespace

// Buttons and menu items share handlers: cmdKvitto and mnurbk both register with printing,
// Command1 and mnuAllaObjekt both print the list, and Command6 and mnuFaktura both print the
// invoice. mnuFakturorObetalda has its own handler, which asks first; Command9 does not ask.
void frmBetalning::wireKassa()
{
    connect(cmdKvitto, &QPushButton::clicked, this, &frmBetalning::cmdKvitto_Click);
    connect(mnurbk, &QAction::triggered, this, &frmBetalning::cmdKvitto_Click);
    connect(Picture10, &ClickLabel::clicked, this, &frmBetalning::Picture10_Click);
    connect(Command1, &QPushButton::clicked, this, &frmBetalning::Command1_Click);
    connect(mnuAllaObjekt, &QAction::triggered, this, &frmBetalning::Command1_Click);
    connect(Picture4, &ClickLabel::clicked, this, &frmBetalning::Picture4_Click);
    connect(Command6, &QPushButton::clicked, this, &frmBetalning::Command6_Click);
    connect(mnuFaktura, &QAction::triggered, this, &frmBetalning::Command6_Click);
    connect(Picture7, &ClickLabel::clicked, this, &frmBetalning::Picture7_Click);
    connect(Command9, &QPushButton::clicked, this, &frmBetalning::Command9_Click);
    connect(Picture8, &ClickLabel::clicked, this, &frmBetalning::Picture8_Click);
    connect(mnuFakturorObetalda, &QAction::triggered, this, &frmBetalning::mnuFakturorObetalda_Click);
    connect(Picture13, &ClickLabel::clicked, this, &frmBetalning::Picture13_Click);
    connect(Picture9, &ClickLabel::clicked, this, &frmBetalning::Picture9_Click);
    connect(Picture11, &ClickLabel::clicked, this, &frmBetalning::Picture11_Click);
    connect(Picture12, &ClickLabel::clicked, this, &frmBetalning::Picture12_Click);
    connect(labAktionsnrText, &ClickLabel::clicked, this, &frmBetalning::labAktionsnrText_Click);
    connect(Label7, &ClickLabel::clicked, this, &frmBetalning::Label7_Click);
}

// Three ways to stop: an empty box, a failed read, or no customer found. titled only decides
// whether the first and last messages carry a title ("Info" or "INFO"). Only Command1 passes true.
std::optional<qint64> frmBetalning::checkedBuyer(bool titled)
{
    const QString typed = tboxAktionsnr->text();
    if (typed.isEmpty()) {
        MsgBox(Translate(QStringLiteral("Ett 'Kundnr' måste anges först!")), QMessageBox::Information,
               titled ? QStringLiteral("Info") : QString());
        return std::nullopt;
    }
    // Text that is not a whole number leaves address empty. It then falls into the unknown-buyer
    // branch below, so the box turns red as for an unknown number.
    const std::optional<qint64> buyer = WholeCustomerNumber(typed);
    std::optional<CustomerAddress> address;
    if (buyer) {
        DbResult<std::optional<CustomerAddress>> read = PaymentStore::ReadCustomerAddress(gblConnection(), *buyer);
        // A failed read reports the database's own text and stops without painting the box.
        if (!read) {
            failure(read.errorText());
            return std::nullopt;
        }
        address = *read;
    }
    if (!address) {
        paintBox(tboxAktionsnr, QColor(255, 0, 0));
        MsgBox(Translate(QStringLiteral("Det finns ingen kund med angivet 'Kundnr'")), QMessageBox::Information,
               titled ? QStringLiteral("INFO") : QString());
        return std::nullopt;
    }
    return buyer;
}

bool frmBetalning::buyerDocument(const QString &buyer, bool allObjects, bool invoice, const OutputRequest &output,
                                 int copies)
{
    // A non-zero UseReceiptTemplate selects the template writer, which is given the program
    // folder. Every caller in this file ignores the returned bool.
    if (gblSettings.UseReceiptTemplate != 0)
        return WriteBuyerDocumentFromTemplate(buyer, QString(), 0, allObjects, invoice, ProgramFolder(), output,
                                              copies);
    return WriteBuyerDocument(buyer, QString(), 0, allObjects, invoice, output, copies);
}

// --- Taking payment ------------------------------------------------------------

void frmBetalning::cmdKvitto_Click() { registerPayment(true); }
// Registers the payment as the printing path does, but shows the receipt without the printer
// dialog.
void frmBetalning::Picture10_Click() { registerPayment(false); }

void frmBetalning::registerPayment(bool print)
{
    // A press while a registration is running (its document being made)
    // starts nothing: the controls are disabled, and this catches a press
    // that reaches the handler all the same.
    if (registering_)
        return;
    registering_ = true;
    // mnurbk is a QAction, not a QWidget, so the lambda casts each starter to whichever type it is
    // before enabling it.
    const QList<QObject *> starters{cmdKvitto, Picture10, mnurbk};
    auto enableStarters = [&starters](bool enabled) {
        for (QObject *starter : starters) {
            if (auto *widget = qobject_cast<QWidget *>(starter))
                widget->setEnabled(enabled);
            else if (auto *action = qobject_cast<QAction *>(starter))
                action->setEnabled(enabled);
        }
    };
    enableStarters(false);
    // Runs on every return below, early ones included, so the starters are never left disabled and
    // registering_ is always cleared.
    const auto done = qScopeGuard([&] {
        enableStarters(true);
        registering_ = false;
    });

    // Held in an optional so the wait cursor can be dropped before any message box or the printer
    // dialog, and started again after that dialog.
    std::optional<WaitCursor> wait(std::in_place);
    const std::optional<qint64> buyer = checkedBuyer(false);
    if (!buyer)
        return;
    // nullopt when the setting's text is no number. The message then quotes the trimmed setting.
    const std::optional<int> copies = ReceiptCopiesSetting(gblSettings.ReceiptCopies);
    if (!copies) {
        wait.reset();
        failure(Translate(QStringLiteral("Antal kvitton i inställningarna är inget tal:")) + u' ' +
                gblSettings.ReceiptCopies.trimmed());
        return;
    }
    // The payment is checked against what the desk shows the buyer owes for
    // his unpaid objects; when it shows anything else (another buyer, all
    // his objects), those figures are shown first.
    if (!dueShown_ || dueShown_->buyer != *buyer) {
        // dueShown_ is set only by a summary of unpaid objects, so the box is ticked before the
        // summary runs.
        checkVisaObetaldaObjekt->setChecked(true);
        cmdVisaBokfördaKöp_Click();
        // Still unset, or set for another buyer: the summary failed and has already shown its
        // message.
        if (!dueShown_ || dueShown_->buyer != *buyer)
            return; // the summary has said why
    }
    // No unpaid objects means nothing to register. The desk switches to all the buyer's objects
    // instead.
    if (dueShown_->objects == 0) {
        wait.reset();
        MsgBox(NothingToPayMessage(), QMessageBox::Information);
        showStateAfterStop(PaymentOutcome::Stop::NothingToPay);
        return;
    }
    PaymentRequest request;
    request.buyer = *buyer;
    // The amounts the cashier saw go with the request. A stop of AmountsChanged from
    // RegisterPayment means they no longer matched.
    request.shown = dueShown_->amounts;
    request.kind = PaymentKind();
    request.copies = *copies;
    request.useTemplate = gblSettings.UseReceiptTemplate != 0;
    request.templateFolder = ProgramFolder();
    if (print) {
        wait.reset();
        const PrinterChoice choice = ChoosePrinter(this);
        // Cancelling the printer dialog returns before RegisterPayment, so nothing is written.
        if (choice.cancelled)
            return;
        // The desk is painted again where the dialog stood before the
        // receipt is made, so no closed dialog stays on screen meanwhile.
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        wait.emplace();
        request.output = printOn(choice);
    } else {
        request.output = shown();
    }
    // Does the database work and makes the receipt. registered, stop and message are read
    // separately below.
    const PaymentOutcome outcome = RegisterPayment(request);
    wait.reset();
    // A stop gives an information message. A message without a stop is shown as a failure, even
    // when registered is true, and the code then goes on to refresh.
    if (outcome.stop != PaymentOutcome::Stop::None)
        MsgBox(outcome.message, QMessageBox::Information);
    else if (!outcome.message.isEmpty())
        failure(outcome.message);
    // After a stop, the buyer's current state is shown. After a plain failure, the boxes keep what
    // they showed.
    if (!outcome.registered) {
        if (outcome.stop != PaymentOutcome::Stop::None)
            showStateAfterStop(outcome.stop);
        return;
    }
    // A free kind used now is offered next time.
    if (optOtherBet->isChecked() && cboAnnatBetSätt->findText(request.kind) < 0 && !request.kind.isEmpty())
        cboAnnatBetSätt->addItem(request.kind);
    // Switches to all the buyer's objects, which drops dueShown_. The next registration must
    // therefore show the unpaid summary again first.
    checkVisaObetaldaObjekt->setChecked(false);
    cmdVisaBokfördaKöp_Click();
}

void frmBetalning::showStateAfterStop(PaymentOutcome::Stop stop)
{
    // AmountsChanged ticks the box, so the unpaid objects appear with their new amounts. Every
    // other stop, such as NothingToPay, unticks it and lists all objects.
    checkVisaObetaldaObjekt->setChecked(stop == PaymentOutcome::Stop::AmountsChanged);
    cmdVisaBokfördaKöp_Click();
}

// --- The documents ---------------------------------------------------------------

void frmBetalning::Command1_Click()
{
    // The wait cursor stays up through the printer dialog here. One copy is printed whatever the
    // dialog's copy count.
    WaitCursor wait;
    const std::optional<qint64> buyer = checkedBuyer(true);
    if (!buyer)
        return;
    const PrinterChoice choice = ChoosePrinter(this);
    if (choice.cancelled)
        return;
    buyerDocument(QString::number(*buyer), true, false, printOn(choice), 1);
}

// Needs no printer dialog: a checked buyer is enough for the list to be shown.
void frmBetalning::Picture4_Click()
{
    WaitCursor wait;
    if (const std::optional<qint64> buyer = checkedBuyer(false))
        buyerDocument(QString::number(*buyer), true, false, shown(), 1);
}

// Copies come from the dialog, at least one: 0 gives 1 invoice, 3 gives 3.
void frmBetalning::Command6_Click()
{
    WaitCursor wait;
    const std::optional<qint64> buyer = checkedBuyer(false);
    if (!buyer)
        return;
    const PrinterChoice choice = ChoosePrinter(this);
    if (choice.cancelled)
        return;
    // Each copy is a whole invoice: its own rows and its own date stamp.
    buyerDocument(QString::number(*buyer), true, true, printOn(choice), std::max(choice.copies, 1));
}

// Shows a single invoice for the checked buyer.
void frmBetalning::Picture7_Click()
{
    WaitCursor wait;
    if (const std::optional<qint64> buyer = checkedBuyer(false))
        buyerDocument(QString::number(*buyer), true, true, shown(), 1);
}

void frmBetalning::Command9_Click() { invoicesOfAllUnpaid(true); }
void frmBetalning::Picture8_Click() { invoicesOfAllUnpaid(false); }

// The printer is chosen once, before the buyers are read. Each buyer then gets one invoice on it.
void frmBetalning::invoicesOfAllUnpaid(bool print)
{
    OutputRequest output = shown();
    if (print) {
        const PrinterChoice choice = ChoosePrinter(this);
        if (choice.cancelled)
            return;
        output = printOn(choice);
    }
    // Passes true, where the menu run passes false.
    const DbResult<QStringList> buyers = RegistrationStore::ReadUnpaidBuyers(gblConnection(), gblCurrentAuction, true);
    if (!buyers) {
        failure(buyers.errorText());
        return;
    }
    // A document that fails says so itself; the run goes on.
    for (const QString &buyer : *buyers)
        buyerDocument(buyer, true, true, output, 1);
}

void frmBetalning::mnuFakturorObetalda_Click()
{
    const QString question =
        Translate(QStringLiteral("Du har valt att skriva ut fakturor för alla kunder som har objekt obetalda. "
                                 "Utskriften kan ej avbrytas när den påbörjats.")) +
        u'\r' + Translate(QStringLiteral("Vill du fortsätta?"));
    // Any answer other than Ok (Cancel, or closing the box) stops before anything is read.
    if (MsgBox(question, QMessageBox::NoIcon, QString(), QMessageBox::Ok | QMessageBox::Cancel) != QMessageBox::Ok)
        return;
    const DbResult<QStringList> buyers = RegistrationStore::ReadUnpaidBuyers(gblConnection(), gblCurrentAuction, false);
    if (!buyers) {
        failure(buyers.errorText());
        return;
    }
    // Each buyer's number is written into the box and Command6 runs for it. So every buyer gets
    // its own number check and its own printer dialog, and the box ends holding the last buyer.
    for (const QString &buyer : *buyers) {
        tboxAktionsnr->setText(buyer);
        Command6_Click();
    }
}

// --- Information and links -----------------------------------------------------------

void frmBetalning::Picture13_Click()
{
    information("För att visa kundens samtliga köp under denna auktion måste 'Kundnr' först anges. Tryck sedan på "
                "knappen 'Visa kund', vilken visar kundens registrerade köp i nedanstående fält tillsammans med den "
                "slutliga sammanräknade kostnaden/skulden.");
}

void frmBetalning::Picture9_Click()
{
    information("Förteckning alla objekt skriver ut ALLA objekt registrerade för denna kund för aktuell auktion. "
                "Till skillnad mot att skriva ut ett kvitto så ignorerar denna funktion objektens status dvs om de "
                "är betalda eller ej. Funktionen kommer ej heller att registrera objekten som betald efter "
                "utskrift.");
}

void frmBetalning::Picture11_Click()
{
    information("Faktura över alla objekt som är registrerade för denna kund för aktuell auktion. Till skillnad mot "
                "att skriva ut ett kvitto så ignorerar denna funktion objektens status dvs om de är betalda eller "
                "ej. Funktionen kommer ej heller att registrera objekten som betald efter utskrift.");
}

void frmBetalning::Picture12_Click()
{
    information("Gäller kunder som har obetalda objekt för aktuell auktion.");
}

bool frmBetalning::linkNumberAcceptable()
{
    const QString typed = tboxAktionsnr->text();
    // The apostrophe is checked first, so it gets its own message naming the character. Both
    // messages are Critical, with an untranslated title.
    if (typed.contains(u'\'')) {
        MsgBox(Translate(QStringLiteral("Olovligt tecken har används: '")), QMessageBox::Critical,
               QStringLiteral("Olovligt tecken"));
        return false;
    }
    if (!IsSwedishNumber(typed)) {
        MsgBox(Translate(QStringLiteral("Olovligt tecken har används!")), QMessageBox::Critical,
               QStringLiteral("Olovligt tecken"));
        return false;
    }
    return true;
}

void frmBetalning::labAktionsnrText_Click()
{
    // An empty box does nothing here.
    if (tboxAktionsnr->text().isEmpty() || !linkNumberAcceptable())
        return;
    // The trimmed box text goes to the Customer program, with the desk as parent.
    StartCustomerEditor(tboxAktionsnr->text().trimmed(), this);
}

void frmBetalning::Label7_Click()
{
    // Unlike the label link, an empty box is not skipped here; it goes through the same check.
    if (!linkNumberAcceptable())
        return;
    StartCustomerEditor(tboxAktionsnr->text().trimmed(), this);
}

} // namespace klubbix
