/*
 * Runs the duplicate-customer search and prints its results. The constructor builds the widgets
 * with Swedish texts, and Form_Load translates them afterwards. A search reads every candidate
 * once. Then, for each customer and each ticked criterion with a non-empty value, it asks one
 * prepared lookup for the other customers' numbers and adds one list line per number. Printing
 * copies the list lines onto the configured printer or the default one, with its own page breaks.
 * The window opened beside the main window lives in gBeside; a modal window is never recorded
 * there.
 */
#include "klubbix/customers/frmKundDubletter.h"

#include "platform/ui/MessageBox.h"
#include "shared/data/DbResult.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/stores/CustomerRegisterReads.h"
#include "shared/ui/TranslateForm.h"
#include "platform/ui/TallLetters.h"
#include "platform/ui/WaitCursor.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPainter>
#include <QPointer>
#include <QPrinter>
#include <QPrinterInfo>
#include <QPushButton>
#include <QSqlError>
#include <QVBoxLayout>

#include <memory>

namespace klubbix {

namespace {

// QPointer becomes null when the window deletes itself after closing, so Existing returns null and
// the next ShowBeside builds a fresh window.
QPointer<frmKundDubletter> gBeside;

// The criteria in the order the search applies them to each customer.
enum Criterion { kFornamn, kEfternamn, kTelefonnr, kAdress, kPersonnr, kCriteria };

// The loop casts each criterion index to DuplicateField and indexes the candidate's values with
// it, so the two counts must agree; adding a criterion on only one side fails to compile.
static_assert(kCriteria == kDuplicateFields);

// The text between the two customer numbers of a result line. Any index past kAdress, kPersonnr
// included, gets the personnr text.
QString middleText(int criterion)
{
    switch (criterion) {
    case kFornamn: return Translate(QStringLiteral("matchar förnamn mot kundnr:"));
    case kEfternamn: return Translate(QStringLiteral("matchar efternamn mot kundnr:"));
    case kTelefonnr: return Translate(QStringLiteral("matchar telefonnr mot kundnr:"));
    case kAdress: return Translate(QStringLiteral("matchar adress mot kundnr:"));
    default: return Translate(QStringLiteral("matchar personnr mot kundnr:"));
    }
}

// The text placed before the shared value at the end of a result line, with the same fallback to
// personnr.
QString closingText(int criterion)
{
    switch (criterion) {
    case kFornamn: return Translate(QStringLiteral("Båda har förnamn:"));
    case kEfternamn: return Translate(QStringLiteral("Båda har efternamn:"));
    case kTelefonnr: return Translate(QStringLiteral("Båda har telefonnr:"));
    case kAdress: return Translate(QStringLiteral("Båda har adress:"));
    default: return Translate(QStringLiteral("Båda har personnr:"));
    }
}

// Both the name and the label contain å and ö in some boxes, so they are decoded from UTF-8.
QCheckBox *checkBox(QWidget *parent, const char *name, const char *text, bool ticked)
{
    auto *box = new QCheckBox(QString::fromUtf8(text), parent);
    box->setObjectName(QString::fromUtf8(name));
    box->setChecked(ticked);
    return box;
}

} // namespace

// The window lives on this stack frame and is destroyed when exec returns; it is never stored in
// gBeside.
void frmKundDubletter::ShowModal(QWidget *opener)
{
    frmKundDubletter window(opener);
    window.Form_Load();
    window.exec();
}

frmKundDubletter *frmKundDubletter::ShowBeside(QWidget *opener)
{
    // An open window is reused with its ticks and result lines unchanged; only a missing one is
    // built and translated.
    if (!gBeside) {
        gBeside = new frmKundDubletter(opener);
        gBeside->setAttribute(Qt::WA_DeleteOnClose);
        gBeside->Form_Load();
    }
    gBeside->show();
    gBeside->raise();
    gBeside->activateWindow();
    return gBeside;
}

frmKundDubletter *frmKundDubletter::Existing() { return gBeside; }

frmKundDubletter::frmKundDubletter(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmKundDubletter"));
    setWindowTitle(QStringLiteral("Sökning"));

    auto *layout = new QVBoxLayout(this);
    auto *frame = new QGroupBox(this);
    frame->setObjectName(QStringLiteral("Frame1"));
    auto *inFrame = new QVBoxLayout(frame);
    Label11 = new QLabel(QStringLiteral("Sök redundant kunddata"), frame);
    Label11->setObjectName(QStringLiteral("Label11"));
    QFont bold = Label11->font();
    bold.setBold(true);
    Label11->setFont(bold);
    Label20 = new QLabel(QStringLiteral("Här kan du söka efter kunder som kan ha blivit registrerade mer än en "
                                        "gång. Sökning kommer att ske på de uppgifter som du kryssar för nedan."),
                         frame);
    Label20->setObjectName(QStringLiteral("Label20"));
    Label20->setWordWrap(true);
    inFrame->addWidget(Label11);
    inFrame->addWidget(Label20);

    auto *row = new QHBoxLayout;
    auto *checks = new QVBoxLayout;
    // Address, telephone and personal number start ticked; the two name criteria start unticked.
    CheckAdress = checkBox(frame, "CheckAdress", "Adress", true);
    CheckTelefonnr = checkBox(frame, "CheckTelefonnr", "Telefonnr", true);
    CheckPersonnr = checkBox(frame, "CheckPersonnr", "Personnr", true);
    CheckFörnamn = checkBox(frame, "CheckFörnamn", "Förnamn", false);
    CheckEfternamn = checkBox(frame, "CheckEfternamn", "Efternamn", false);
    Command1 = new QPushButton(QStringLiteral("Sök"), frame);
    Command1->setObjectName(QStringLiteral("Command1"));
    // Not an auto-default button, so pressing Enter in the dialog does not start the long search.
    Command1->setAutoDefault(false);
    for (QWidget *w : {static_cast<QWidget *>(CheckAdress), static_cast<QWidget *>(CheckTelefonnr),
                       static_cast<QWidget *>(CheckPersonnr), static_cast<QWidget *>(CheckFörnamn),
                       static_cast<QWidget *>(CheckEfternamn), static_cast<QWidget *>(Command1)})
        checks->addWidget(w);
    checks->addStretch(1);
    List1 = new QListWidget(frame);
    List1->setObjectName(QStringLiteral("List1"));
    List1->setMinimumSize(460, 260);
    FitRowsToTallLetters(List1);
    row->addLayout(checks);
    row->addWidget(List1, 1);
    inFrame->addLayout(row, 1);
    layout->addWidget(frame, 1);

    auto *buttons = new QHBoxLayout;
    Command2 = new QPushButton(QStringLiteral("Skriv ut"), this);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setAutoDefault(false);
    cmdStäng = new QPushButton(QStringLiteral("Stäng"), this);
    cmdStäng->setObjectName(QStringLiteral("cmdStäng"));
    cmdStäng->setToolTip(QStringLiteral("Stäng denna ruta"));
    cmdStäng->setAutoDefault(false);
    buttons->addStretch(1);
    buttons->addWidget(Command2);
    buttons->addWidget(cmdStäng);
    layout->addLayout(buttons);

    connect(Command1, &QPushButton::clicked, this, &frmKundDubletter::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmKundDubletter::Command2_Click);
    connect(cmdStäng, &QPushButton::clicked, this, &frmKundDubletter::cmdStäng_Click);
}

frmKundDubletter::~frmKundDubletter() = default;

void frmKundDubletter::Form_Load() { TranslateForm(this); }

void frmKundDubletter::cmdStäng_Click() { close(); }

// --- The search -------------------------------------------------------------------

void frmKundDubletter::Command1_Click()
{
    const QMessageBox::StandardButton answer =
        MsgBox(Translate(QStringLiteral("Denna sökning kan i värsta fall ta flera timmar!. Sökningen kan ej heller "
                                        "stoppas. Vill du fortsätta?")),
               QMessageBox::NoIcon, QString(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, this);
    // Cancel, No and closing the box all end here before the list is touched, so the earlier
    // results stay.
    if (answer != QMessageBox::Yes)
        return;

    List1->clear();
    WaitCursor wait;
    auto fail = [this](const QSqlError &error) {
        MsgBox(dbErrorText(error), QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
    };

    // Every customer first, so that only one result set is open at a time.
    const DbResult<QList<DuplicateCandidate>> customers =
        CustomerRegisterReads::ReadDuplicateCandidates(gblConnection());
    // A failed read shows the error over an already emptied list.
    if (!customers) {
        fail(customers.error());
        return;
    }

    // Ordered like Criterion, so ticks[c], a.values[c], middleText(c) and closingText(c) all refer
    // to the same data.
    QCheckBox *const ticks[kCriteria] = {CheckFörnamn, CheckEfternamn, CheckTelefonnr, CheckAdress, CheckPersonnr};
    // B's value must contain A's stored value anywhere ("%" and "_" in it act
    // as wildcards); A himself is left out. Both are bound, so any stored
    // text, apostrophes included, compares as it is.
    CustomerRegisterReads::DuplicateLookup matches(gblConnection());
    // Prepared once, before the loop, and reused for every lookup; a failure here ends the search
    // before any line is added.
    if (const DbResult<void> ready = matches.prepared(); !ready) {
        fail(ready.error());
        return;
    }

    const QString kundnr = Translate(QStringLiteral("Kundnr:"));
    for (const DuplicateCandidate &a : *customers) {
        // A customer without a number gets an empty number text, so its lines begin "Kundnr:
        // matchar…".
        const QString numberText = a.number.isNull() ? QString() : a.number.toString();
        for (int c = 0; c < kCriteria; ++c) {
            const QString &value = a.values[size_t(c)];
            // An empty value or an unticked box sends no query for that criterion.
            if (value.isEmpty() || !ticks[c]->isChecked())
                continue;
            const DbResult<QStringList> others = matches.others(DuplicateField(c), value, a.number);
            if (!others) {
                fail(others.error());
                return;
            }
            // Example: customer 12 matched by customer 45 on the telephone value "0701" gives
            // "Kundnr:12 matchar telefonnr mot kundnr:45 Båda har telefonnr: 0701" (untranslated
            // texts).
            const QString head = kundnr + numberText + u' ' + middleText(c);
            const QString tail = u' ' + closingText(c) + u' ' + value;
            for (const QString &other : *others)
                List1->addItem(head + other + tail);
        }
    }
}

// --- Printing ----------------------------------------------------------------------

void frmKundDubletter::Command2_Click()
{
    if (List1->count() == 0)
        return;

    // Owns a printer only when one is made here for the system default; it is released on return.
    // printer_ itself is never deleted here.
    std::unique_ptr<QPrinter> defaultPrinter;
    QPrinter *printer = printer_;
    if (!printer) {
        const QPrinterInfo info = QPrinterInfo::defaultPrinter();
        // A null printer info means the system has no default printer.
        if (info.isNull()) {
            MsgBox(Translate(QStringLiteral("Det finns ingen skrivare installerad. Utskriften kan inte göras.")),
                   QMessageBox::Critical, QString(), QMessageBox::Ok, this);
            return;
        }
        defaultPrinter = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        printer = defaultPrinter.get();
    }

    QPainter painter;
    if (!painter.begin(printer)) {
        MsgBox(Translate(QStringLiteral("Utskriften kunde inte startas.")), QMessageBox::Critical, QString(),
               QMessageBox::Ok, this);
        return;
    }
    // Uses the metrics of the painter's font on this device. Line n of a page sits with its
    // baseline at ascent + n × lineSpacing from the top.
    const QFontMetrics metrics = painter.fontMetrics();
    const int lineHeight = metrics.lineSpacing();
    // The counter starts again at 1, not 0, after a page break: the first
    // page holds one line more than the others.
    int counter = 0;
    // Unlike counter, this resets at every page and sets the vertical position. Trace: 41 lines
    // fit on one page, and the 42nd line triggers the first newPage.
    int lineOnPage = 0;
    bool breakPending = false;
    bool ok = true;
    for (int i = 0; i < List1->count() && ok; ++i) {
        if (breakPending) {
            // A failed page break stops the loop, and ok carries the failure to the message below.
            ok = printer->newPage();
            lineOnPage = 0;
            breakPending = false;
            if (!ok)
                break;
        }
        painter.drawText(QPointF(0, metrics.ascent() + lineOnPage * lineHeight), List1->item(i)->text());
        ++lineOnPage;
        ++counter;
        if (counter > kLinesPerPage) {
            // Started only when a further line comes: the end of the list
            // adds no empty page.
            breakPending = true;
            counter = 1;
        }
    }
    // end() is always called, even after a failed page. Its result, the loop's result and an error
    // state of the printer together decide whether the failure message appears.
    ok = painter.end() && ok && printer->printerState() != QPrinter::Error;
    if (!ok)
        MsgBox(Translate(QStringLiteral("Utskriften misslyckades.")), QMessageBox::Critical, QString(),
               QMessageBox::Ok, this);
}

} // namespace klubbix
