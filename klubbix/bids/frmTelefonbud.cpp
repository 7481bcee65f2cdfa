/*
 * Runs the telephone-bid window for the open auction, gblCurrentAuction, on the shared connection.
 * The constructor builds and wires the controls, then Form_Load picks the object number and fills
 * the customer tree. Typing a customer number or clicking a tree node shows the customer's name
 * and calls ListCustomerPhoneBids, which refills List1 and Combo1 together, so that list row i and
 * combo entry i are the same bid. Saving adds one bid through BidStore and refreshes the list and
 * the tree; removing takes the picked combo entry and refreshes the list. A database failure is
 * shown in a message box, and the handler that hit it stops there.
 */
#include "klubbix/bids/frmTelefonbud.h"

#include "klubbix/bids/BidIcons.h"
#include "klubbix/bids/BidWidgets.h"
#include "klubbix/customers/CustomerEditor.h"
#include "platform/core/Numbers.h"
#include "platform/ui/MessageBox.h"
#include "platform/ui/TallLetters.h"
#include "shared/core/BidRules.h"
#include "shared/core/CurrentAuction.h"
#include "shared/core/ObjectNumbers.h"
#include "shared/data/DbResult.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modHelpFunktions.h"
#include "shared/data/stores/BidStore.h"
#include "shared/data/stores/CustomerNameReads.h"
#include "shared/data/stores/ObjectStore.h"
#include "shared/ui/ClickLabel.h"
#include "shared/ui/MoveFocus.h"
#include "shared/ui/SteadyLabel.h"
#include "shared/ui/TranslateForm.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <optional>

namespace klubbix {

namespace {

// The key of a tree node ("k00" for the root, "k" + number for a customer).
constexpr int kKeyRole = Qt::UserRole;
// The width of the name and description labels, in average characters.
constexpr int kNameCharacters = 24;
// The root's key: TreeView1_Click strips the first letter as it does for any key, and treats the
// remaining "00" as no customer, emptying the number box.
const QString kRootKey = QStringLiteral("k00");

// A customer number as typed: digits only, blanks around and leading zeros
// allowed ("012" is 12). Anything else names no customer.
std::optional<qint64> parseCustomer(const QString &text)
{
    // The normalized text must be all digits: "012" passes and becomes 12, while "12a" or an empty
    // text names no customer.
    const QString number = NormalizedCustomerNumber(text);
    if (number.isEmpty() || !IsDigitsText(number))
        return std::nullopt;
    bool ok = false;
    // A digit string too long for qint64, such as twenty nines, makes toLongLong fail, so it also
    // names no customer.
    const qint64 value = number.toLongLong(&ok);
    return ok ? std::optional<qint64>(value) : std::nullopt;
}

} // namespace

// A tool window with a title and a close button only; the widgets are stacked in a vertical
// layout: header band, then the tree beside the form grid, then the close row.
frmTelefonbud::frmTelefonbud(QWidget *parent)
    : QDialog(parent, Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint)
{
    setObjectName(QStringLiteral("frmTelefonbud"));
    setWindowTitle(QStringLiteral("Telefonbud"));
    auto *layout = new QVBoxLayout(this);

    // Header band.
    QHBoxLayout *bandLayout = nullptr;
    // NewHeaderBand hands back the band's inner row through bandLayout, and the title column is
    // added to that row below.
    QWidget *band =
        NewHeaderBand(this, style()->standardIcon(QStyle::SP_DialogHelpButton).pixmap(32, 32), &bandLayout);
    auto *titles = new QVBoxLayout;
    QLabel *title = NewPlainLabel(QStringLiteral("Telefonbud"), band, "Label2");
    QFont bold = title->font();
    bold.setBold(true);
    title->setFont(bold);
    QLabel *line = NewPlainLabel(
        QStringLiteral("Koppla en eller flera objekt till en kund som skall ringas upp för budgivning"), band, "Label3");
    line->setWordWrap(true);
    titles->addWidget(title);
    titles->addWidget(line);
    bandLayout->addLayout(titles, 1);
    layout->addWidget(band);

    auto *body = new QHBoxLayout;
    layout->addLayout(body, 1);

    TreeView1 = new QTreeWidget(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    TreeView1->setHeaderHidden(true);
    TreeView1->setMinimumWidth(220);
    FitRowsToTallLetters(TreeView1);
    body->addWidget(TreeView1);

    auto *form = new QGridLayout;
    body->addLayout(form, 1);
    // r counts the grid rows of the form; each r++ moves the next control one row down, so a new
    // row needs only its own r++.
    int r = 0;
    Label1 = new ClickLabel(QStringLiteral("Kundnr"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    ShowAsCustomerLink(Label1);
    TboxKundnr = new QLineEdit(this);
    TboxKundnr->setObjectName(QStringLiteral("TboxKundnr"));
    form->addWidget(Label1, r, 0);
    form->addWidget(TboxKundnr, r++, 1);
    // The name and the description change as the clerk types: they keep
    // their room, so that the boxes below stay where the clerk sees them.
    labNamn = new SteadyLabel(QStringLiteral("..."), kNameCharacters, 1, this);
    labNamn->setObjectName(QStringLiteral("labNamn"));
    labNamn->setCursor(Qt::PointingHandCursor);
    SetUnderline(labNamn, true);
    form->addWidget(labNamn, r++, 1);

    TboxObjektnr = new QLineEdit(this);
    TboxObjektnr->setObjectName(QStringLiteral("TboxObjektnr"));
    form->addWidget(NewPlainLabel(QStringLiteral("Objektnr"), this, "Label4"), r, 0);
    form->addWidget(TboxObjektnr, r++, 1);
    LabObjektbeskrivning = new SteadyLabel(QStringLiteral("..."), kNameCharacters, 2, this);
    LabObjektbeskrivning->setObjectName(QStringLiteral("LabObjektbeskrivning"));
    form->addWidget(LabObjektbeskrivning, r++, 1);

    form->addWidget(NewPlainLabel(QStringLiteral("Notering"), this, "Label5"), r, 0, Qt::AlignTop);
    auto *noteColumn = new QVBoxLayout;
    // The grey hint tells the clerk that Enter in the note saves; eventFilter runs the save
    // instead of inserting a newline.
    QLabel *label10 = NewPlainLabel(QStringLiteral("<Enter>= spara"), this, "Label10");
    QPalette grey = label10->palette();
    grey.setColor(QPalette::WindowText, QColor(128, 128, 128));
    label10->setPalette(grey);
    TboxNote = new QPlainTextEdit(this);
    TboxNote->setObjectName(QStringLiteral("TboxNote"));
    TboxNote->setMaximumHeight(80);
    noteColumn->addWidget(label10);
    noteColumn->addWidget(TboxNote);
    form->addLayout(noteColumn, r++, 1);

    ButtSave = new QPushButton(QStringLiteral("Spara"), this);
    ButtSave->setObjectName(QStringLiteral("ButtSave"));
    // No button of this dialog is auto-default, so focusing a button never makes it the default
    // that Enter would press.
    ButtSave->setAutoDefault(false);
    form->addWidget(ButtSave, r++, 1, Qt::AlignRight);

    form->addWidget(NewPlainLabel(QStringLiteral("Övriga telefonbud"), this, "Label6"), r++, 0, 1, 2);
    List1 = new QListWidget(this);
    List1->setObjectName(QStringLiteral("List1"));
    // Disabled, so it only shows the bids; the clerk picks a bid to remove in Combo1 below.
    List1->setEnabled(false);
    FitRowsToTallLetters(List1);
    form->addWidget(List1, r++, 0, 1, 2);

    auto *removeRow = new QHBoxLayout;
    Combo1 = new QComboBox(this);
    Combo1->setObjectName(QStringLiteral("Combo1"));
    Combo1->setEditable(false); // only the listed objects can be picked
    ButtRemove = new QPushButton(QStringLiteral("Ta bort"), this);
    ButtRemove->setObjectName(QStringLiteral("ButtRemove"));
    ButtRemove->setAutoDefault(false);
    // Enabled only by Combo1_Click once an object entry is activated; every relisting disables it
    // again.
    ButtRemove->setEnabled(false);
    removeRow->addWidget(NewPlainLabel(QStringLiteral("Objektnr"), this, "Label7"));
    removeRow->addWidget(Combo1, 1);
    removeRow->addWidget(ButtRemove);
    form->addLayout(removeRow, r++, 0, 1, 2);

    auto *bottom = new QHBoxLayout;
    Command1 = new QPushButton(QStringLiteral("Stäng"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setAutoDefault(false);
    bottom->addStretch(1);
    bottom->addWidget(Command1);
    layout->addLayout(bottom);

    connect(ButtSave, &QPushButton::clicked, this, &frmTelefonbud::ButtSave_Click);
    connect(ButtRemove, &QPushButton::clicked, this, &frmTelefonbud::ButtRemove_Click);
    connect(Combo1, &QComboBox::activated, this, &frmTelefonbud::Combo1_Click);
    connect(Command1, &QPushButton::clicked, this, &frmTelefonbud::Command1_Click);
    connect(Label1, &ClickLabel::clicked, this, &frmTelefonbud::Label1_Click);
    connect(labNamn, &ClickLabel::clicked, this, &frmTelefonbud::labNamn_Click);
    connect(TreeView1, &QTreeWidget::itemClicked, this, &frmTelefonbud::TreeView1_Click);
    // textEdited fires only when the user types, not on setText, so TreeView1_Click filling the
    // box does not run TboxKundnr_KeyUp; it shows the name and the bids itself.
    connect(TboxKundnr, &QLineEdit::textEdited, this, &frmTelefonbud::TboxKundnr_KeyUp);
    connect(TboxObjektnr, &QLineEdit::textEdited, this, &frmTelefonbud::TboxObjektnr_KeyUp);
    // Caps the note at kNoteMaxLength: a pasted 300-character text keeps its first 250 and the
    // cursor goes to the end. setPlainText raises textChanged again, but the text is then short
    // enough that nothing more happens.
    connect(TboxNote, &QPlainTextEdit::textChanged, this, [this] {
        const QString note = TboxNote->toPlainText();
        if (note.size() > kNoteMaxLength) {
            TboxNote->setPlainText(note.left(kNoteMaxLength));
            TboxNote->moveCursor(QTextCursor::End);
        }
    });
    // Both filters send Enter to eventFilter: in the number box it lists the customer's bids, in
    // the note it saves.
    TboxKundnr->installEventFilter(this);
    TboxNote->installEventFilter(this);

    // Runs last, once every control it fills exists.
    Form_Load();
    // At least 640 by 460 pixels, and centred over the parent when there is one.
    resize(sizeHint().expandedTo(QSize(640, 460)));
    if (parent)
        move(parent->geometry().center() - rect().center());
}

void frmTelefonbud::Form_Load()
{
    TranslateForm(this);
    // 0 means no object is current. The auction's first object number then becomes
    // gblCurrentObjectNumber, a global that other windows also read. It stays 0 when that text
    // gives no number.
    if (gblCurrentObjectNumber == 0) {
        const QString first = FirstObjectNumber(); // empty after its own message
        if (const std::optional<double> number = ParseObjectNumber(first))
            gblCurrentObjectNumber = *number;
    }
    TboxObjektnr->setText(ObjectNumberText(gblCurrentObjectNumber));
    // Looked up from the text just set, so the description matches what the box shows.
    LabObjektbeskrivning->setText(GetObjectDescription(TboxObjektnr->text()));
    PopulateTree(TreeView1);
}

// --- Lookups ---------------------------------------------------------------------

QString frmTelefonbud::GetObjectDescription(const QString &objectNumber)
{
    // Text that is not an object number gives "..." without reading the database.
    const std::optional<double> number = ParseObjectNumber(objectNumber);
    if (!number)
        return QStringLiteral("...");
    const DbResult<std::optional<ObjectRow>> object = ObjectStore::ReadObject(gblConnection(), gblCurrentAuction, *number);
    // A failed read shows its message and returns the empty text, unlike the "..." returned for an
    // object that does not exist.
    if (!object) {
        MsgBox(object.errorText(), QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
        return QString();
    }
    if (!object->has_value())
        return QStringLiteral("...");
    return (*object)->description;
}

QString frmTelefonbud::GetCustomerName(const QString &customerNumber)
{
    // A number that parseCustomer refuses gives "..." without a read; a failed read shows its
    // message and gives the empty text.
    const std::optional<qint64> number = parseCustomer(customerNumber);
    if (!number)
        return QStringLiteral("...");
    const DbResult<std::optional<CustomerName>> customer = CustomerNameReads::Read(gblConnection(), *number);
    if (!customer) {
        MsgBox(customer.errorText(), QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
        return QString();
    }
    if (!customer->has_value())
        return QStringLiteral("...");
    // The number shown is the one in the row read, not the caller's text.
    return (*customer)->number + u' ' + (*customer)->firstName + u' ' + (*customer)->surname;
}

// Unlike GetCustomerName, this shows only the first name and surname, in labNamn. When the number
// is refused, the read fails or no customer matches, the label is left as it was, so the "Kund
// saknas..." set by TboxKundnr_KeyUp stays.
void frmTelefonbud::showCustomerName(const QString &customerNumber, bool underline)
{
    const std::optional<qint64> number = parseCustomer(customerNumber);
    if (!number)
        return;
    const DbResult<std::optional<CustomerName>> customer = CustomerNameReads::Read(gblConnection(), *number);
    if (!customer) {
        MsgBox(customer.errorText(), QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
        return;
    }
    if (!customer->has_value())
        return;
    labNamn->setText((*customer)->firstName + u' ' + (*customer)->surname);
    // TboxKundnr_KeyUp turns the underline off first and passes true; TreeView1_Click passes
    // false, so the label keeps whatever underline it already had.
    if (underline)
        SetUnderline(labNamn, true);
}

void frmTelefonbud::PopulateTree(QTreeWidget *tree)
{
    // The tree is rebuilt from scratch, so a customer who gets a first telephone bid in save
    // appears after the rebuild.
    tree->clear();
    auto *root = new QTreeWidgetItem(tree, {Translate(QStringLiteral("Kunder med telefonbud"))});
    root->setData(0, kKeyRole, kRootKey);
    root->setIcon(0, style()->standardIcon(QStyle::SP_DirIcon));
    root->setExpanded(true);

    // When the read fails, only the root is left in the tree.
    const DbResult<QStringList> customers = BidStore::PhoneBidCustomers(gblConnection(), gblCurrentAuction);
    if (!customers) {
        MsgBox(customers.errorText(), QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
        return;
    }
    const QIcon user(PersonIcon());
    for (const QString &customer : *customers) {
        // Each node costs one customer read through GetCustomerName. Its key is 'k' plus the
        // number as read, e.g. "k1042", which TreeView1_Click turns back into "1042".
        auto *node = new QTreeWidgetItem(root, {GetCustomerName(customer)});
        node->setData(0, kKeyRole, u'k' + customer);
        node->setIcon(0, user);
    }
    root->setExpanded(true);
}

void frmTelefonbud::ListCustomerPhoneBids(const QString &customerNumber)
{
    // An empty number returns before anything is cleared, so the previous customer's bids stay
    // listed.
    if (customerNumber.isEmpty())
        return;
    List1->clear();
    Combo1->clear();
    ButtRemove->setEnabled(false); // nothing is picked in the new list
    const std::optional<qint64> number = parseCustomer(customerNumber);
    if (!number)
        return;
    // A refused number or a failed read leaves the list and the combo empty.
    const DbResult<QList<PhoneBid>> bids = BidStore::PhoneBidsOfCustomer(gblConnection(), gblCurrentAuction, *number);
    if (!bids) {
        MsgBox(bids.errorText(), QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
        return;
    }
    for (const PhoneBid &bid : *bids) {
        const QString object = ObjectNumberText(bid.object);
        // A row reads like "Objekt:12", a tab, then the note; the combo gets "12" at the same
        // position.
        List1->addItem(Translate(QStringLiteral("Objekt")) + u':' + object + u'\t' + bid.note);
        Combo1->addItem(object);
    }
    // Nothing is selected, so ButtRemove stays disabled until the clerk activates an entry.
    Combo1->setCurrentIndex(-1);
}

// --- Typing ------------------------------------------------------------------------------

void frmTelefonbud::TboxKundnr_KeyUp()
{
    // Set first, so any text that is not a known customer reads "Kund saknas..." without
    // underline; showCustomerName replaces it only for a customer it finds.
    labNamn->setText(Translate(QStringLiteral("Kund saknas...")));
    SetUnderline(labNamn, false);
    const QString typed = TboxKundnr->text();
    if (typed.isEmpty() || !IsDigitsOnly(typed))
        return;
    showCustomerName(typed, true);
    ListCustomerPhoneBids(typed);
}

void frmTelefonbud::TboxObjektnr_KeyUp()
{
    // Set first, so the label shows "Objektnummer saknas..." until the text parses as an object
    // number.
    LabObjektbeskrivning->setText(Translate(QStringLiteral("Objektnummer saknas...")));
    const QString typed = TboxObjektnr->text();
    // Any number the save takes ("12,1" too) shows its object.
    if (!typed.isEmpty() && ParseObjectNumber(typed))
        LabObjektbeskrivning->setText(GetObjectDescription(typed));
}

bool frmTelefonbud::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Return and the keypad Enter count alike. Returning true below consumes the key, so the
        // note never gets the newline.
        const bool enter = key == Qt::Key_Return || key == Qt::Key_Enter;
        if (enter && watched == TboxKundnr) {
            ListCustomerPhoneBids(TboxKundnr->text());
            return true;
        }
        if (enter && watched == TboxNote) {
            // Enter saves; the next object number for the same customer
            // follows. After a refusal the object number stays selected, so
            // that a number typed next is not added to it.
            if (save())
                MoveFocus(TboxObjektnr);
            else
                SendFocusBack(TboxObjektnr);
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// --- Saving and removing ---------------------------------------------------------------

void frmTelefonbud::ButtSave_Click() { save(); }

bool frmTelefonbud::save()
{
    // The customer is checked before the object number, each failure with its own message and
    // false, and both before any write.
    const std::optional<qint64> customer = parseCustomer(TboxKundnr->text());
    if (!customer) {
        MsgBox(Translate(QStringLiteral("Felaktigt kundnr angivet!")), QMessageBox::NoIcon, QString(), QMessageBox::Ok,
               this);
        return false;
    }
    const std::optional<double> object = ParseObjectNumber(TboxObjektnr->text());
    if (!object) {
        MsgBox(Translate(QStringLiteral("Felaktigt objektnr angivet!")), QMessageBox::NoIcon, QString(),
               QMessageBox::Ok, this);
        return false;
    }

    // The note goes in as typed, never longer than kNoteMaxLength because of the constructor's
    // limit.
    if (const DbResult<void> added = BidStore::AddPhoneBid(gblConnection(), gblCurrentAuction, *customer, *object,
                                                           TboxNote->toPlainText());
        !added) {
        MsgBox(added.errorText(), QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
        return false;
    }

    // On success the object and note boxes are emptied for the next bid, while the customer number
    // stays, so the clerk can give one customer several objects in a row.
    TboxObjektnr->clear();
    TboxNote->clear();
    LabObjektbeskrivning->clear();
    ListCustomerPhoneBids(TboxKundnr->text());
    // The tree is rebuilt because this may be the customer's first telephone bid.
    PopulateTree(TreeView1);
    return true;
}

// Runs on activated, i.e. on a pick by the user; removal is possible only while the picked entry
// is an object number.
void frmTelefonbud::Combo1_Click() { ButtRemove->setEnabled(ParseObjectNumber(Combo1->currentText()).has_value()); }

void frmTelefonbud::ButtRemove_Click()
{
    // With no entry picked the text does not parse and nothing happens.
    const std::optional<double> object = ParseObjectNumber(Combo1->currentText());
    if (!object)
        return;
    const std::optional<qint64> customer = parseCustomer(TboxKundnr->text());
    if (!customer) {
        MsgBox(Translate(QStringLiteral("Felaktigt kundnr angivet!")), QMessageBox::NoIcon, QString(), QMessageBox::Ok,
               this);
        return;
    }

    // Removes every telephone bid the customer has on that object. Relisting then leaves the combo
    // with no pick and disables ButtRemove again.
    if (const DbResult<void> removed = BidStore::RemovePhoneBids(gblConnection(), gblCurrentAuction, *customer, *object);
        !removed) {
        MsgBox(removed.errorText(), QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
        return;
    }
    ListCustomerPhoneBids(TboxKundnr->text());
}

// --- Tree, customer editor, closing -----------------------------------------------------------

void frmTelefonbud::TreeView1_Click()
{
    const QTreeWidgetItem *node = TreeView1->currentItem();
    if (!node)
        return;
    // Drops the key's leading 'k': "k1042" gives "1042", and the root's "k00" gives "00".
    const QString customer = node->data(0, kKeyRole).toString().mid(1);
    TboxKundnr->setText(customer);
    // The root stands for no customer: the box is emptied and the list is left as it was.
    if (customer == QLatin1String("00")) {
        TboxKundnr->clear();
        return;
    }
    showCustomerName(customer, false);
    ListCustomerPhoneBids(customer);
}

void frmTelefonbud::startCustomerEditor()
{
    // An empty box starts nothing; otherwise the text goes to Customer exactly as it stands,
    // unchecked.
    if (TboxKundnr->text().isEmpty())
        return;
    StartCustomerEditor(TboxKundnr->text(), this);
}

void frmTelefonbud::Label1_Click() { startCustomerEditor(); }

void frmTelefonbud::labNamn_Click() { startCustomerEditor(); }

// Closes the dialog; the exec of the opener returns Rejected.
void frmTelefonbud::Command1_Click() { reject(); }

} // namespace klubbix
