// Start-up, loading a customer with his costs, choosing an auction, emptying
// the window, and moving between customers.

#include "customer/frmRedigeraKund.h"

#include "customer/CommandLine.h"
#include "customer/frmCountryCode.h"
#include "platform/core/Numbers.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/CurrentAuction.h"
#include "shared/core/modLang.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modFilSparning.h"
#include "shared/data/modHelpFunktions.h"
#include "shared/data/stores/CustomerRecordStore.h"
#include "shared/ui/CompanionStart.h"
#include "shared/ui/ProgramEnd.h"
#include "shared/ui/TranslateForm.h"
#include "platform/ui/WaitCursor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabWidget>

namespace customer {

namespace {

// The cost frame names its auction in at most this many characters, then "...".
constexpr int kFrameCaptionLength = 25;

// Only the Active and Inactive colours are set, so a disabled label keeps the palette's disabled
// colour.
void setColor(QLabel *label, const QColor &color)
{
    QPalette palette = label->palette();
    palette.setColor(QPalette::Active, QPalette::WindowText, color);
    palette.setColor(QPalette::Inactive, QPalette::WindowText, color);
    label->setPalette(palette);
}

// Replaces the list of an editable combo and keeps what its box shows.
void refill(QComboBox *combo, const QStringList &items)
{
    const QString shown = combo->currentText();
    combo->clear();
    combo->addItems(items);
    // findText gives -1 when the shown text is not in the new list, which clears the selection;
    // setEditText then puts the text back, so a typed value not in the list survives the refill.
    combo->setCurrentIndex(combo->findText(shown, Qt::MatchExactly));
    combo->setEditText(shown);
}

} // namespace

// The int is cast to QMessageBox::Icon; every caller in this file passes QMessageBox::NoIcon.
void frmRedigeraKund::showMessage(const QString &text, int icon, const QString &title)
{
    MsgBox(text, QMessageBox::Icon(icon), title, QMessageBox::Ok, this);
}

// The steps run in order: without a database nothing else happens; a settings failure is only
// reported; the form is translated before any list is filled. fillAuctionCombo runs after
// LoadCustomer and selects m_auctionName.
frmRedigeraKund::LoadResult frmRedigeraKund::Form_Load(const QStringList &arguments)
{
    // Klubbix sets the database up; translation is on from here, in the
    // language of the settings beside the database.
    if (!OpenDatabaseAsSetUp(this))
        return LoadResult::NoDatabase;
    // Read only: this program never writes the settings back.
    if (!LoadSettings())
        showMessage(SettingsErrorString(), QMessageBox::NoIcon);
    TranslateForm(this);

    const QStringList words = GetCommandLineArgs(CommandLineText(arguments));
    // words[1] is the customer number, so fewer than two words ends the program before any data is
    // read.
    if (words.size() < 2)
        return LoadResult::EndProgram;
    tboxSaljnr->setText(words[1]);
    m_auctionName = AuctionNameFromArguments(arguments);

    fillStartLists();
    LoadCustomer(tboxSaljnr->text(), m_auctionName);
    fillSendTab();
    // Fees are read only when the arguments named an auction.
    if (!m_auctionName.isEmpty())
        LoadAuctionFees();
    ReDimFlexGrid1();
    fillAuctionCombo();
    fillMessage();
    fillOfficePanel();
    // A red Label5 marks minimum commission as switched on; Label5_Click tells which state it is
    // in.
    if (gblSettings.UseMinimumCommission != 0)
        setColor(Label5, Qt::red);
    return LoadResult::Show;
}

// Each list is read on its own: a failed country read is reported and the categories are still
// read, and a list that fails keeps its old items.
void frmRedigeraKund::fillStartLists()
{
    const DbResult<QStringList> countries = CustomerRecordStore::ReadCustomerCountries(gblConnection());
    if (countries)
        refill(tboxCountry, *countries);
    else
        showMessage(countries.errorText(), QMessageBox::NoIcon);
    const DbResult<QStringList> categories = CustomerRecordStore::ReadCategoryNames(gblConnection());
    if (categories)
        refill(Combo1, *categories);
    else
        showMessage(categories.errorText(), QMessageBox::NoIcon);
}

void frmRedigeraKund::readCategoryList()
{
    // Quietly: a list that cannot be read stays as it was, and the save
    // checks the category anyway.
    if (const DbResult<QStringList> categories = CustomerRecordStore::ReadCategoryNames(gblConnection()))
        refill(Combo1, *categories);
}

// After a failed read the combo holds only the empty entry. If m_auctionName is not in the list,
// no index is selected but the box still shows the name.
void frmRedigeraKund::fillAuctionCombo()
{
    const DbResult<QStringList> names = CustomerRecordStore::ReadAuctionNames(gblConnection());
    if (!names)
        showMessage(names.errorText(), QMessageBox::NoIcon);
    cboAuktion->clear();
    if (names)
        cboAuktion->addItems(*names);
    // The empty entry at the end chooses no auction.
    cboAuktion->addItem(QString());
    cboAuktion->setCurrentIndex(cboAuktion->findText(m_auctionName, Qt::MatchExactly));
    cboAuktion->setEditText(m_auctionName);
}

// --- Loading -----------------------------------------------------------------------

bool frmRedigeraKund::CustomerExists(const QString &customerNumber)
{
    // Returns false in three cases: text that is no number (reported), a failed lookup (its error
    // reported), or no such customer (not reported). ::CustomerExists is the global function, not
    // this member.
    const std::optional<qint64> number = ParseCustomerNumber(customerNumber);
    if (!number) {
        showMessage(Translate(QStringLiteral("Felaktigt kundnr angivet!")), QMessageBox::NoIcon);
        return false;
    }
    QString error;
    const std::optional<bool> exists = ::CustomerExists(*number, &error);
    if (!exists) {
        showMessage(error, QMessageBox::NoIcon);
        return false;
    }
    return *exists;
}

// The cost boxes and m_costLabels are enabled only while an auction is chosen, since costs are
// read per customer and auction.
void frmRedigeraKund::setCostControlsEnabled(bool enabled)
{
    for (QWidget *widget : std::initializer_list<QWidget *>{tboxStadning, tboxFörskott, tboxFrakt, tboxKost1,
                                                           tboxKost1text, tboxKost2, tboxKost2text, tboxKost3,
                                                           tboxKost3text, checkKatalog, LabFakturerad})
        widget->setEnabled(enabled);
    for (QLabel *label : std::as_const(m_costLabels))
        label->setEnabled(enabled);
}

// The fields and both remembered states are cleared first, so every early return leaves the window
// empty with m_shownCustomer and m_loaded unset. A 30-character auction name is shown in the frame
// as its first 25 characters plus "...".
void frmRedigeraKund::LoadCustomer(const QString &customerNumber, const QString &auctionName)
{
    WaitCursor wait;
    ClearCustomerFields();
    m_shownCustomer.reset();
    m_loaded.reset();
    if (!auctionName.isEmpty()) {
        setCostControlsEnabled(true);
        Frame2->setTitle(auctionName.size() <= kFrameCaptionLength
                             ? auctionName
                             : auctionName.left(kFrameCaptionLength) + QStringLiteral("..."));
    } else {
        setCostControlsEnabled(false);
    }

    // An unknown number leaves the window empty with the box as typed; one
    // that is no number has been reported.
    if (!CustomerExists(customerNumber))
        return;
    // CustomerExists returned true only after ParseCustomerNumber succeeded on this same text, so
    // the optional holds a value.
    const qint64 number = *ParseCustomerNumber(customerNumber);

    const DbResult<QStringList> categories = CustomerRecordStore::ReadCategoryNames(gblConnection());
    if (!categories) {
        showMessage(categories.errorText(), QMessageBox::NoIcon);
        return;
    }
    // Categories are refreshed before the record is shown, so its category can be matched in
    // Combo1.
    refill(Combo1, *categories);

    const DbResult<std::optional<CustomerRecord>> row =
        CustomerRecordStore::ReadCustomerRecord(gblConnection(), number);
    if (!row) {
        showMessage(row.errorText(), QMessageBox::NoIcon);
        return;
    }
    // With no row, the customer fields stay empty but the costs below are still filled;
    // m_shownCustomer and m_loaded stay unset.
    if (*row) {
        // The box is rewritten as a plain number: "007" becomes "7".
        tboxSaljnr->setText(QString::number(number));
        fillCustomer(**row);
        m_shownCustomer = number;
    }

    const DbResult<std::optional<CustomerCosts>> read =
        CustomerRecordStore::ReadCustomerCosts(gblConnection(), number, auctionName);
    if (!read) {
        // A failed cost read still shows the cost boxes at their defaults, and the remembered
        // costs are nullopt.
        fillCosts(std::nullopt);
        showMessage(read.errorText(), QMessageBox::NoIcon);
    } else {
        fillCosts(*read);
    }
    if (*row)
        rememberShown(**row, read ? *read : std::nullopt);
}

// First resets every cost box to a default CustomerCosts, then puts in the default first cost when
// it is switched on, colours the two labels, and finally lets non-empty stored values overwrite
// the boxes. An empty stored kost1 keeps the default amount; kost1Text is written even when empty.
void frmRedigeraKund::fillCosts(const std::optional<CustomerCosts> &costs)
{
    ShowInBoxes<CustomerCosts>(costBoxes(), CustomerCosts{});
    LabFakturerad->clear();

    // The default first own cost, where the settings switch it on.
    const bool useDefault = gblSettings.UseDefaultSellerCost == -1;
    if (useDefault) {
        tboxKost1->setText(DoubleToSwedishText(gblSettings.DefaultSellerCost).trimmed());
        tboxKost1text->setText(gblSettings.DefaultSellerCostText.trimmed());
    }
    setColor(Label17, useDefault ? Qt::red : Qt::black);
    setColor(Label8, useDefault ? Qt::red : Qt::black);
    if (!costs)
        return;

    auto fillIfStored = [](QLineEdit *box, const QString &value) {
        if (!value.isEmpty())
            box->setText(value);
    };
    fillIfStored(tboxStadning, costs->stadning);
    fillIfStored(tboxFörskott, costs->forskott);
    fillIfStored(tboxFrakt, costs->frakt);
    fillIfStored(tboxKost1, costs->kost1);
    fillIfStored(tboxKost2, costs->kost2);
    fillIfStored(tboxKost2text, costs->kost2Text);
    fillIfStored(tboxKost3, costs->kost3);
    fillIfStored(tboxKost3text, costs->kost3Text);
    // A stored row's own description replaces the default, even when empty.
    tboxKost1text->setText(costs->kost1Text);
    if (!costs->payedCatalogue.isEmpty())
        ShowBoxValue(checkKatalog, costs->payedCatalogue);
    if (!costs->invoiceDate.isEmpty()) {
        LabFakturerad->setText(Translate(QStringLiteral("Fakturerad")) + QStringLiteral(": ") + costs->invoiceDate);
        setColor(LabFakturerad, Qt::red);
    }
}

// Keeps the stored values together with the results of customerAsWritten and costsAsWritten taken
// now, so it must follow fillCustomer and fillCosts for the snapshot to match the boxes.
void frmRedigeraKund::rememberShown(const CustomerRecord &stored, const std::optional<CustomerCosts> &storedCosts)
{
    m_loaded = Shown{stored, customerAsWritten(stored.number), storedCosts, costsAsWritten()};
}

bool frmRedigeraKund::showStored(qint64 number)
{
    const DbResult<std::optional<CustomerRecord>> row = CustomerRecordStore::ReadCustomerRecord(gblConnection(), number);
    // When the record read fails, its error is carried into the costs result, so the single check
    // below reports a failure of either read.
    const DbResult<std::optional<CustomerCosts>> costs =
        row ? CustomerRecordStore::ReadCustomerCosts(gblConnection(), number, m_auctionName)
            : DbResult<std::optional<CustomerCosts>>(row.error());
    if (!costs) {
        showMessage(costs.errorText(), QMessageBox::NoIcon);
        return false;
    }
    // The box's text is reloaded, not the number, so LoadCustomer does its own check and empties
    // the window.
    if (!*row) {
        // Deleted meanwhile: the window empties as for a number without a row.
        LoadCustomer(tboxSaljnr->text(), m_auctionName);
        return false;
    }
    fillCustomer(**row);
    fillCosts(*costs);
    rememberShown(**row, *costs);
    return true;
}

// TboxTo is set from the record, then EnableOrDisableFieldInSendTab sets it again from tboxEpost,
// which ShowInBoxes has just filled.
void frmRedigeraKund::fillCustomer(const CustomerRecord &row)
{
    ShowInBoxes<CustomerRecord>(customerBoxes(), row);
    TboxTo->setText(row.epost);
    EnableOrDisableFieldInSendTab();
}

// The e-mail button (Command3) needs an address and the fax button (Command2) a fax number, as the
// boxes read now.
void frmRedigeraKund::EnableOrDisableFieldInSendTab()
{
    TboxTo->setText(tboxEpost->text());
    Label36->setText(QStringLiteral("Fax: ") + tboxFaxnr->text());
    Command3->setEnabled(!tboxEpost->text().isEmpty());
    Command2->setEnabled(!tboxFaxnr->text().isEmpty());
}

void frmRedigeraKund::ClearCustomerFields()
{
    // Emptied as the program shows a text, so that each box takes its limit
    // again (InputLimit.h).
    for (QLineEdit *box : {tboxAttension, tboxFöretag, tboxFörnamn, tboxEfternamn})
        box->setText(QString());
    tboxAdress->clear();
    for (QLineEdit *box : {tboxPostnr, tboxOrt, tboxpersonnr, tboxTelefonnr, tboxMobilnr, tboxTelearb, tboxFaxnr,
                           tboxEpost})
        box->setText(QString());
    Combo1->setEditText(QString());
    tboxOvrigt->clear();
    for (QCheckBox *box : {CheckPublishOnWWW, checkKatalog, check_SEND_EMAIL})
        box->setChecked(false);
    for (QLineEdit *box : {tboxSlagavgift, tboxProvision, tboxStadning, tboxFörskott, tboxFrakt, tboxKost1text,
                           tboxKost1, tboxKost2text, tboxKost2, tboxKost3text, tboxKost3})
        box->setText(QString());
    LabFakturerad->clear();
    TboxAttach->clear();
    TboxTo->clear();
    Label36->clear();
}

// The globals change only when the read succeeds and finds the auction.
void frmRedigeraKund::LoadAuctionFees()
{
    const DbResult<std::optional<AuctionFeeTexts>> read =
        CustomerRecordStore::ReadAuctionFees(gblConnection(), m_auctionName);
    if (!read) {
        showMessage(read.errorText(), QMessageBox::NoIcon);
        return;
    }
    // An auction that is not found leaves the values of the last one found.
    const std::optional<AuctionFeeTexts> &fees = *read;
    if (!fees)
        return;
    gblCurrentAuction = m_auctionName;
    gblVatFree = fees->vatFree;
    gblVatPercent = fees->vatPercent;
    gblHammerFee = fees->hammerFee;
    gblBuyerFeePercent = fees->buyerFeePercent;
}

// The name is stored first because LoadCustomer reads the costs for it; an empty choice disables
// the cost boxes and leaves the fee globals as they were.
void frmRedigeraKund::cboAuktion_Click()
{
    m_auctionName = cboAuktion->currentText();
    LoadCustomer(tboxSaljnr->text(), m_auctionName);
    if (!m_auctionName.isEmpty())
        LoadAuctionFees();
}

void frmRedigeraKund::cmdRensa_Click()
{
    // Only the boxes are emptied, and only after Yes; nothing is written to the database here.
    if (MsgBox(Translate(QStringLiteral("Vill du ta bort all information för kunden?")), QMessageBox::NoIcon,
               QString(), QMessageBox::Yes | QMessageBox::No, this) == QMessageBox::Yes)
        ClearCustomerFields();
}

void frmRedigeraKund::Command13_Click()
{
    ClearCustomerFields();
    // A number of 0 or below leaves the box as it was, with the fields already emptied.
    const qint64 next = NextCustomerNumber();
    // A failure has been reported and gives no number.
    if (next > 0)
        tboxSaljnr->setText(QString::number(next));
    SSTab1->setCurrentIndex(0);
    tboxAttension->setFocus();
}

void frmRedigeraKund::cmdStäng_Click()
{
    close();
    EndProgram(0);
}

// --- Moving between customers ------------------------------------------------------

std::optional<qint64> frmRedigeraKund::neighbour(const QString &customerNumber, bool above)
{
    // Returns the existing customer above or below, the same number when there is none, and
    // nullopt after a reported error. If 120 is the highest customer, asking above 120 gives 120.
    const std::optional<qint64> number = ParseCustomerNumber(customerNumber);
    if (!number) {
        showMessage(Translate(QStringLiteral("Felaktigt kundnr angivet!")), QMessageBox::NoIcon);
        return std::nullopt;
    }
    using CustomerRecordStore::Neighbour;
    const DbResult<std::optional<qint64>> found = CustomerRecordStore::NeighbourCustomerNumber(
        gblConnection(), *number, above ? Neighbour::Above : Neighbour::Below);
    if (!found) {
        showMessage(found.errorText(), QMessageBox::NoIcon);
        return std::nullopt;
    }
    return found->value_or(*number);
}

qint64 frmRedigeraKund::NextExistingCustomerNumber(const QString &customerNumber)
{
    // An error becomes 0, which moveTo treats as no customer and empties the window.
    return neighbour(customerNumber, true).value_or(0);
}

qint64 frmRedigeraKund::PreviousExistingCustomerNumber(const QString &customerNumber)
{
    return neighbour(customerNumber, false).value_or(0);
}

// The same clearing as the start of LoadCustomer, without a lookup, so no "wrong number" message
// appears for the negative result of a jump back.
void frmRedigeraKund::moveTo(qint64 number)
{
    // A number below 1 (a jump back from the first customers) is no customer:
    // the window empties and the box keeps its number.
    if (number < 1) {
        WaitCursor wait;
        ClearCustomerFields();
        m_shownCustomer.reset();
        m_loaded.reset();
        setCostControlsEnabled(!m_auctionName.isEmpty());
    } else {
        LoadCustomer(QString::number(number), m_auctionName);
    }
    tboxAttension->setFocus();
}

void frmRedigeraKund::Picture12_Click() { moveTo(PreviousExistingCustomerNumber(tboxSaljnr->text())); }

void frmRedigeraKund::Picture13_Click() { moveTo(NextExistingCustomerNumber(tboxSaljnr->text())); }

// Jumps ten below the previous existing customer: from 15, with 14 existing, it tries 4, which may
// have no row and leave the window empty; from 5, with 4 existing, it gives -6 and empties the
// window.
void frmRedigeraKund::Picture15_Click() { moveTo(PreviousExistingCustomerNumber(tboxSaljnr->text()) - 10); }

// The target is ten past the next existing customer and need not exist itself.
void frmRedigeraKund::Picture16_Click() { moveTo(NextExistingCustomerNumber(tboxSaljnr->text()) + 10); }

void frmRedigeraKund::tboxSaljnr_Enter()
{
    // The number as typed is loaded for the current auction; a non-numeric entry is reported by
    // CustomerExists.
    LoadCustomer(tboxSaljnr->text(), m_auctionName);
    tboxAttension->setFocus();
}

void frmRedigeraKund::CountryCodeLabel_Click()
{
    frmCountryCode codes(this);
    codes.exec();
}

void frmRedigeraKund::Label5_Click()
{
    // Reports the setting only; the minimum commission is never changed here.
    if (gblSettings.UseMinimumCommission == 0) {
        showMessage(Translate(QStringLiteral("Minimiprovision är Ej aktiv. Du kan aktivera den i inställningarna.")),
                    QMessageBox::NoIcon);
        return;
    }
    showMessage(Translate(QStringLiteral("Minimiprovision är aktiv och satt till")) + u' ' +
                    gblSettings.MinimumCommission.trimmed() + u' ' + Translate(QStringLiteral("exkl.moms")),
                QMessageBox::NoIcon);
}

// On each tab change the send tab's recipient, fax label and buttons are taken again from the
// customer boxes, so edits made on another tab are shown.
void frmRedigeraKund::SSTab1_Click() { EnableOrDisableFieldInSendTab(); }

} // namespace customer
