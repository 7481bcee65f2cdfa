/*
 * Builds the dialog that prints the auction list, either for the whole current auction or for one
 * seller, and prints it. The constructor lays out the widgets, connects the buttons and help icons
 * to their slots and ends with Form_Load, which translates the window and reads the check box from
 * gblSettings. Both print buttons go through PrintList: it picks a printer, reads the objects,
 * lays out pages with AuctionListPages and sends them through PagePrinter. A print that succeeds
 * closes the dialog. "Ladda" fills the seller combo, and ChosenSeller turns the combo's text into
 * a seller number. done() stores the check box and emits objectListEnableRequested once per
 * dialog, and gOpen lets Existing() find the open instance.
 */
#include "klubbix/payments/frmUtskrift.h"

#include "klubbix/payments/PrintedPages.h"
#include "platform/core/Numbers.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/PagePrinter.h"
#include "shared/core/AuctionListLayout.h"
#include "shared/core/CurrentAuction.h"
#include "shared/core/Money.h"
#include "shared/core/modLang.h"
#include "shared/data/modFilSparning.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/stores/PrintedListReads.h"
#include "shared/ui/ClickLabel.h"
#include "shared/ui/TranslateForm.h"
#include "platform/ui/TallLetters.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WaitCursor.h"
#include "shared/ui/WindowLabels.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>

#include <optional>
#include <QPushButton>
#include <QStyle>
#include <QVBoxLayout>

#include <memory>

namespace klubbix {

namespace {

// Points at the most recently constructed dialog. Because it is a QPointer it becomes null when
// that dialog is destroyed, so Existing() cannot return a dangling pointer.
QPointer<frmUtskrift> gOpen;

QPushButton *newButton(QWidget *parent, const char *name, const char *caption)
{
    auto *button = new QPushButton(QString::fromUtf8(caption), parent);
    button->setObjectName(QString::fromUtf8(name));
    // With autoDefault off, a button does not become the dialog's default button when it gets
    // focus, so Enter typed in the editable seller combo does not press it.
    button->setAutoDefault(false);
    return button;
}

} // namespace

frmUtskrift::frmUtskrift(QWidget *parent) : QDialog(parent)
{
    // A second dialog replaces the first in gOpen, so Existing() returns only the newest one.
    gOpen = this;
    setObjectName(QStringLiteral("frmUtskrift"));
    // A fixed tool window, kept out of the task bar; centred on the screen
    // as a dialog without a parent is.
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint);
    setWindowTitle(QStringLiteral("Utskrift av auktionslistor"));
    setFixedSize(Px(7605), Px(3165));

    const WindowBanner top = NewBanner(this, "Label11", "Utskrivt av enkla auktionslistor", "Label20",
                                       "Här kan du skriva ut enkla auktionslistor. För mera avancerade utskrifter "
                                       "se Redovisningsmodulen.");
    QWidget *banner = top.band;
    Label11 = top.title;
    Label20 = top.text;

    // Makes a clickable question-mark icon parented to the dialog, used for the two help icons
    // beside the check box and the full-list button.
    auto helpIcon = [this](const char *name) {
        auto *icon = new ClickLabel(this);
        icon->setObjectName(QString::fromUtf8(name));
        icon->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(20, 20));
        icon->setCursor(Qt::PointingHandCursor);
        return icon;
    };

    Check1 = new QCheckBox(QStringLiteral("Inkludera objektnummer..."), this);
    Check1->setObjectName(QStringLiteral("Check1"));
    Picture9 = helpIcon("Picture9");
    Command1 = newButton(this, "Command1", "Skriv ut komplett auktionslista");
    Picture2 = helpIcon("Picture2");

    Frame1 = new QGroupBox(QStringLiteral("Redovisning kund"), this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    cboSäljare = new QComboBox(Frame1);
    cboSäljare->setObjectName(QStringLiteral("cboSäljare"));
    // The combo is editable with NoInsert, so typed text never becomes an item. ChosenSeller
    // therefore sees either an item's own text or free text typed by the user.
    cboSäljare->setEditable(true);
    cboSäljare->setInsertPolicy(QComboBox::NoInsert);
    cboSäljare->setEditText(QStringLiteral("Välj kund..."));
    cboSäljare->setMinimumWidth(Px(3000));
    FitRowsToTallLetters(cboSäljare);
    Command3 = newButton(Frame1, "Command3", "Ladda");
    Command2 = newButton(Frame1, "Command2", "Skriv ut");
    Picture4 = new ClickLabel(Frame1);
    Picture4->setObjectName(QStringLiteral("Picture4"));
    Picture4->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(20, 20));
    Picture4->setCursor(Qt::PointingHandCursor);
    auto *frameLayout = new QHBoxLayout(Frame1);
    frameLayout->addWidget(cboSäljare, 1);
    frameLayout->addWidget(Command3);
    frameLayout->addWidget(Command2);
    frameLayout->addWidget(Picture4);

    Command5 = newButton(this, "Command5", "Stäng");

    auto *grid = new QGridLayout;
    grid->addWidget(Check1, 0, 0);
    grid->addWidget(Picture9, 0, 1);
    grid->addWidget(Command1, 0, 2);
    grid->addWidget(Picture2, 0, 3);
    grid->setColumnStretch(0, 1);
    auto *bottom = new QHBoxLayout;
    bottom->addStretch(1);
    bottom->addWidget(Command5);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->addWidget(banner);
    auto *body = new QVBoxLayout;
    body->setContentsMargins(8, 0, 8, 0);
    body->addLayout(grid);
    body->addWidget(Frame1);
    body->addLayout(bottom);
    layout->addLayout(body);
    layout->addStretch(1);

    connect(Command1, &QPushButton::clicked, this, &frmUtskrift::Command1_Click);
    connect(Command3, &QPushButton::clicked, this, &frmUtskrift::Command3_Click);
    connect(Command2, &QPushButton::clicked, this, &frmUtskrift::Command2_Click);
    connect(Command5, &QPushButton::clicked, this, &frmUtskrift::Command5_Click);
    connect(Picture2, &ClickLabel::clicked, this, &frmUtskrift::Picture2_Click);
    connect(Picture4, &ClickLabel::clicked, this, &frmUtskrift::Picture4_Click);
    connect(Picture9, &ClickLabel::clicked, this, &frmUtskrift::Picture9_Click);

    // Called last because it translates and sets widgets that must already exist.
    Form_Load();
}

frmUtskrift::~frmUtskrift() = default;

frmUtskrift *frmUtskrift::Existing() { return gOpen; }

void frmUtskrift::Form_Load()
{
    TranslateForm(this);
    // The combo's first text is translated with the window, so that the
    // test for "no seller chosen" compares like with like.
    cboSäljare->setEditText(Translate(QStringLiteral("Välj kund...")));
    // The setting is stored as -1 or 0 by StoreCheckBox, so any non-zero value counts as checked.
    Check1->setChecked(gblSettings.IncludeObjectNumbers != 0);
}

void frmUtskrift::StoreCheckBox()
{
    // Checked is stored as -1 and unchecked as 0; Form_Load reads any non-zero value back as
    // checked.
    gblSettings.IncludeObjectNumbers = Check1->isChecked() ? -1 : 0;
    SaveSettings(); // a settings file that cannot be written keeps the old choice
}

void frmUtskrift::done(int result)
{
    // done() can be reached more than once, for example by close() and then accept(). The
    // unloaded_ flag makes the settings save and the signal happen only on the first call.
    if (!unloaded_) {
        unloaded_ = true;
        StoreCheckBox();
        Q_EMIT objectListEnableRequested();
    }
    QDialog::done(result);
}

void frmUtskrift::keyPressEvent(QKeyEvent *event)
{
    // Esc presses the window's cancel button, which is "Ladda".
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        // Returning here keeps QDialog::keyPressEvent from also handling Esc, which would reject
        // and close the dialog.
        Command3_Click();
        return;
    }
    QDialog::keyPressEvent(event);
}

// --- Printing ------------------------------------------------------------------

bool frmUtskrift::PrintList(const std::optional<QString> &seller)
{
    // The wait cursor is held in an optional so that it can be dropped while the printer dialog is
    // up and put back afterwards. processEvents lets the cursor change show before the work
    // starts.
    std::optional<WaitCursor> wait(std::in_place);
    QCoreApplication::processEvents();

    // ownPrinter owns only a printer made in this call. A printer given through setPrinter is used
    // as it is and is not deleted here.
    std::unique_ptr<QPrinter> ownPrinter;
    QPrinter *printer = printer_;
    if (!printer) {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        if (!info.isNull()) {
            ownPrinter = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        } else {
            // No printer installed: the list can still go to a PDF file, as a
            // receipt can. Cancelling the choice prints nothing.
            ownPrinter = std::make_unique<QPrinter>(QPrinter::HighResolution);
            ownPrinter->setOutputFormat(QPrinter::PdfFormat);
            // The wait cursor is removed while the modal printer dialog waits for the user, then
            // restored for the database read and the printing.
            wait.reset();
            const bool chosen = ShowPrinterDialog(*ownPrinter, this);
            wait.emplace();
            if (!chosen)
                return false;
            // The dialog was accepted, but it left neither an output file nor a printer name, so
            // there is nowhere to send the pages.
            if (ownPrinter->outputFileName().isEmpty() && ownPrinter->printerName().isEmpty()) {
                MsgBox(Translate(QStringLiteral("Det finns ingen skrivare installerad. Utskriften kan inte göras.")),
                       QMessageBox::Critical, QString(), QMessageBox::Ok, this);
                return false;
            }
        }
        printer = ownPrinter.get();
    }

    // A seller of nullopt reads every object of the current auction; otherwise only that seller
    // number's objects are read.
    const DbResult<QList<AuctionListObject>> objects =
        PrintedListReads::ReadAuctionListObjects(gblConnection(), gblCurrentAuction, seller);
    // A failed read shows its error text and returns false, so the dialog stays open.
    if (!objects) {
        MsgBox(objects.errorText(), QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
        return false;
    }

    const AuctionFees fees = CurrentAuctionFees();
    AuctionListOptions options;
    options.withNumbers = Check1->isChecked();
    options.vatFree = fees.vatFree;
    options.vatPercent = fees.vatPercent;
    options.auctionDate = gblCurrentAuctionDate;

    PagePrinter pages;
    PagePrinter::Font columns;
    columns.bold = gblSettings.PrintBold != 0;
    columns.italic = gblSettings.PrintItalic != 0;
    // The header font copies bold and italic from the column font and changes only the family.
    PagePrinter::Font header = columns;
    header.family = HouseFontFamily();
    const QList<AuctionListPage> laidOut = AuctionListPages(*objects, options);
    // A new page is started only before the second and later pages, so no blank first page is
    // printed. With no laid-out pages nothing is added.
    for (qsizetype p = 0; p < laidOut.size(); ++p) {
        if (p > 0)
            pages.newPage();
        for (const AuctionListLine &line : laidOut[p]) {
            // The font is set for each line because one page mixes header lines and column lines.
            pages.setFont(line.font == ListFont::Header ? header : columns);
            pages.printLine(line.text);
        }
    }
    // The result from ReportPrintResult, which receives the printer's outcome, is PrintList's own
    // result and decides whether the caller closes.
    return ReportPrintResult(pages.print(*printer), this);
}

void frmUtskrift::Command1_Click()
{
    // After a print the dialog closes, which keeps the check box and
    // enables the object list.
    if (PrintList(std::nullopt))
        close();
}

std::optional<QString> frmUtskrift::ChosenSeller() const
{
    const QString text = cboSäljare->currentText();
    // After "Ladda" the index is -1 until the user picks an item, so restored or typed text always
    // takes the free-text path below.
    const int index = cboSäljare->currentIndex();
    // If the text still equals the current item's text, the customer number stored as item data by
    // Command3_Click is returned.
    if (index >= 0 && cboSäljare->itemText(index) == text)
        return cboSäljare->itemData(index).toString();
    // A typed text: the number before its first blank.
    const QString trimmed = TrimPlainBlanks(text).toString();
    if (trimmed.isEmpty())
        return std::nullopt;
    // For typed text, only the part before the first blank is used. For example, "123 Andersson"
    // gives "123", and "45" is returned whole.
    const qsizetype blank = trimmed.indexOf(u' ');
    return blank < 0 ? trimmed : trimmed.left(blank);
}

void frmUtskrift::Command2_Click()
{
    const std::optional<QString> seller = ChosenSeller();
    // The translated placeholder must be rejected explicitly. ChosenSeller would otherwise return
    // its first word as if it were a seller number.
    if (cboSäljare->currentText() == Translate(QStringLiteral("Välj kund...")) || !seller) {
        MsgBox(Translate(QStringLiteral("Du har inte valt någon säljare!")), QMessageBox::Information, windowTitle(),
               QMessageBox::Ok, this);
        return;
    }
    if (PrintList(seller))
        close();
}

void frmUtskrift::Command3_Click()
{
    WaitCursor wait;
    const DbResult<QList<SellerChoice>> customers = PrintedListReads::ReadSellerChoices(gblConnection());
    if (!customers) {
        MsgBox(customers.errorText(), QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
        return;
    }
    // Loading keeps what the box shows.
    const QString shown = cboSäljare->currentText();
    // clear() also empties the edit text, which is why the shown text is saved before it and put
    // back afterwards.
    cboSäljare->clear();
    for (const SellerChoice &customer : *customers)
        cboSäljare->addItem(customer.text, customer.number);
    // Adding items to an empty combo selects the first one. Index -1 undoes that, so no seller is
    // chosen until the user picks one.
    cboSäljare->setCurrentIndex(-1);
    cboSäljare->setEditText(shown);
}

// close() goes through reject() and so through done(), which stores the check box and emits the
// signal.
void frmUtskrift::Command5_Click() { close(); }

// --- Help ----------------------------------------------------------------------------

void frmUtskrift::Picture2_Click()
{
    // Each help icon shows a fixed, translated explanation in an information box.
    MsgBox(Translate(QStringLiteral("Här skriver du ut allt som tidigare registrerats tillhörande akutell auktion.")),
           QMessageBox::Information, QString(), QMessageBox::Ok, this);
}

void frmUtskrift::Picture4_Click()
{
    MsgBox(Translate(QStringLiteral("Här kan du specificera vilken kund du vill skriva ut. Auktionslista med alla "
                                    "objekt tillhörande denna kund(säljare) kommer att skrivas ut")),
           QMessageBox::Information, QString(), QMessageBox::Ok, this);
}

void frmUtskrift::Picture9_Click()
{
    MsgBox(Translate(QStringLiteral("Här kan man välja om man vill inkludera objketnummer i dina auktionslistor "
                                    "eller ej.")),
           QMessageBox::Information, QString(), QMessageBox::Ok, this);
}

} // namespace klubbix
