/*
 * The advance-bid window. Customers are on the left, entry boxes for customer, object, amount and
 * an optional alternative bid are in the middle, and the right side shows the current object's
 * reserve, estimate, highest bid and bids. Only one window exists at a time: Load creates it and
 * the destructor clears the pointer to it. The current object is kept in gblCurrentObjectNumber,
 * and typing, stepping and saving set it before they reload the panel and lists. Saving checks
 * each bid with checkBid, stores the bids with one StoreBids call, and signals which object-list
 * rows have changed; removal goes through a frmTaBortAnbud made on first use, and its bidsRemoved
 * signal refreshes the same views.
 */
#include "klubbix/bids/frmAnbud.h"

#include "klubbix/bids/BidIcons.h"
#include "klubbix/bids/BidWidgets.h"
#include "klubbix/bids/frmTaBortAnbud.h"
#include "klubbix/customers/CustomerEditor.h"
#include "klubbix/settings/frmSiteMapp.h"
#include "platform/core/Numbers.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/CurrentAuction.h"
#include "shared/core/Money.h"
#include "shared/core/ObjectNumbers.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modHelpFunktions.h"
#include "shared/ui/ClickLabel.h"
#include "shared/ui/MoveFocus.h"
#include "shared/ui/SteadyLabel.h"
#include "shared/ui/TranslateForm.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WaitCursor.h"
#include "shared/data/stores/CustomerNameReads.h"
#include "shared/data/stores/ObjectStore.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QVBoxLayout>

namespace klubbix {

namespace {

// The open window, or null. Load creates it when null and the destructor resets it, so a window
// deleted on close is never handed out.
frmAnbud *gInstance = nullptr;

// The design size, in twips, which Px converts to pixels; the fixed size is this or the layout's
// minimum, whichever is larger.
constexpr int kDesignWidthTwips = 13110;
constexpr int kDesignHeightTwips = 7710;

// The untranslated caption. Form_Load and showObject set the title from Translate of this text.
const char *const kCaption = "Anbud på objekt";

// A read-only, right-aligned box for an amount on the panel, which the clerk reads but does not
// type into.
QLineEdit *lockedBox(QWidget *parent, const char *name)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromUtf8(name));
    box->setReadOnly(true);
    box->setAlignment(Qt::AlignRight);
    return box;
}

ClickLabel *pictureLabel(QWidget *parent, const char *name, const QIcon &icon, const QString &toolTip = {})
{
    auto *label = new ClickLabel(parent);
    label->setObjectName(QString::fromUtf8(name));
    // The icon is drawn at 18 by 18 pixels, whatever sizes the style provides.
    label->setPixmap(icon.pixmap(18, 18));
    label->setCursor(Qt::PointingHandCursor);
    if (!toolTip.isEmpty())
        label->setToolTip(toolTip);
    return label;
}

// Both the main Return key and the keypad Enter key save.
bool isEnter(int key) { return key == Qt::Key_Return || key == Qt::Key_Enter; }

} // namespace

frmAnbud *frmAnbud::Instance() { return gInstance; }

// Returns the open window and creates it only when none exists, so Form_Load runs once per window;
// *created, when given, is true only when this call made the window.
frmAnbud *frmAnbud::Load(bool *created)
{
    if (created)
        *created = !gInstance;
    if (!gInstance) {
        gInstance = new frmAnbud;
        gInstance->Form_Load();
    }
    return gInstance;
}

frmAnbud::frmAnbud()
{
    setObjectName(QStringLiteral("frmAnbud"));
    // Closing deletes the window, which runs the destructor and clears gInstance, so the next Load
    // builds a new window.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setWindowTitle(QString::fromUtf8(kCaption));
    buildMenus();
    buildWindow();

    const QSize design(Px(kDesignWidthTwips), Px(kDesignHeightTwips));
    // expandedTo keeps the design size unless the layout needs more room, so no widget is squeezed
    // below its minimum.
    setFixedSize(design.expandedTo(minimumSizeHint()));
    // Centres the window on the primary screen's available area; with no screen it stays where Qt
    // put it.
    if (const QScreen *screen = QApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());
}

frmAnbud::~frmAnbud()
{
    if (gInstance == this)
        gInstance = nullptr;
}

void frmAnbud::buildMenus()
{
    // Each action gets an object name, so MenuItem can find it later, a shortcut, and a connection
    // to its slot on this window.
    auto add = [this](QMenu *menu, const char *name, const char *caption, const QKeySequence &shortcut,
                      void (frmAnbud::*slot)()) {
        QAction *action = menu->addAction(QString::fromUtf8(caption));
        action->setObjectName(QString::fromUtf8(name));
        action->setShortcut(shortcut);
        connect(action, &QAction::triggered, this, slot);
        return action;
    };
    QMenu *arkiv = menuBar()->addMenu(QStringLiteral("&Arkiv"));
    // Spara runs the same Command1_Click as the button and the Enter key in the entry boxes.
    add(arkiv, "mnuSpara", "Spara", QKeySequence(Qt::CTRL | Qt::Key_S), &frmAnbud::Command1_Click);
    add(arkiv, "mnuStäng", "&Stäng", QKeySequence(Qt::CTRL | Qt::Key_Q), &frmAnbud::Command2_Click);
    QMenu *objekt = menuBar()->addMenu(QStringLiteral("&Objekt"));
    // F5 and F4 step through the objects as Picture5 and Picture4 do, and as Shift with the arrow
    // keys does in the object box.
    add(objekt, "mnuNästaObjekt", "Nästa objekt", QKeySequence(Qt::Key_F5), &frmAnbud::Picture5_Click);
    add(objekt, "mnuFöregåendeObjekt", "Föregående objekt", QKeySequence(Qt::Key_F4), &frmAnbud::Picture4_Click);
    QMenu *anbud = menuBar()->addMenu(QStringLiteral("&Anbud"));
    add(anbud, "mnuTabort", "Ta bort...", QKeySequence(Qt::Key_F8), &frmAnbud::mnuTabort_Click);
    QMenu *hjalp = menuBar()->addMenu(QStringLiteral("Hjälp"));
    add(hjalp, "mnuKarta", "Karta", QKeySequence(), &frmAnbud::mnuKarta_Click);
}

void frmAnbud::buildWindow()
{
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralWidget"));
    setCentralWidget(central);
    auto *layout = new QVBoxLayout(central);
    QStyle *st = style();

    // Top banner.
    auto *banner = new QWidget(central);
    banner->setObjectName(QStringLiteral("PicBanner"));
    banner->setAutoFillBackground(true);
    QPalette white = banner->palette();
    white.setColor(QPalette::Window, Qt::white);
    banner->setPalette(white);
    auto *bannerLayout = new QVBoxLayout(banner);
    QLabel *label12 = NewPlainLabel(QStringLiteral("Anbuds hantering"), banner, "Label12");
    QFont bold = label12->font();
    bold.setBold(true);
    label12->setFont(bold);
    QLabel *label11 = NewPlainLabel(QStringLiteral("Här registrerar du alla anbud. Alla anbud kopplas direkt mot ett "
                                                "kundnummer vilket måste vara registrerar först. Man kan även makulera "
                                                "redan lagda anbud."),
                                 banner, "Label11");
    label11->setWordWrap(true);
    bannerLayout->addWidget(label12);
    bannerLayout->addWidget(label11);
    layout->addWidget(banner);

    auto *body = new QHBoxLayout;
    // Stretch 1 gives all the extra height to the three columns, and the banner and the Stäng row
    // keep their natural height.
    layout->addLayout(body, 1);

    // Left: every customer.
    MSFlexGrid1 = new FlexGrid(central);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setSelectionMode(FlexGrid::flexSelectionByRow);
    MSFlexGrid1->setMinimumWidth(Px(4600));
    body->addWidget(MSFlexGrid1);
    // This hidden label only holds the person icon; fillCustomerGrid reads its pixmap for every
    // customer row.
    FlexGridUserImg = new QLabel(central);
    FlexGridUserImg->setObjectName(QStringLiteral("FlexGridUserImg"));
    FlexGridUserImg->setPixmap(PersonIcon());
    FlexGridUserImg->hide();

    // Middle: the bid entry.
    auto *entry = new QGridLayout;
    // r is the next grid row, and each r++ moves on, so a row added in the middle shifts the ones
    // below it without renumbering.
    int r = 0;
    labAktionsnrText = new ClickLabel(QStringLiteral("KundNr"), central);
    labAktionsnrText->setObjectName(QStringLiteral("labAktionsnrText"));
    ShowAsCustomerLink(labAktionsnrText);
    tboxKöpareNr = new QLineEdit(central);
    tboxKöpareNr->setObjectName(QStringLiteral("tboxKöpareNr"));
    entry->addWidget(labAktionsnrText, r, 0);
    entry->addWidget(tboxKöpareNr, r, 1);
    entry->addWidget(NewEnterHint(central, "Label9"), r++, 2);

    // The name changes with every key typed in the customer box: it keeps
    // its room, so that the boxes stay where the clerk sees them.
    labNamn = new SteadyLabel(QStringLiteral("Kund saknas..."), 24, 1, central);
    labNamn->setObjectName(QStringLiteral("labNamn"));
    labNamn->setCursor(Qt::PointingHandCursor);
    Picture18 = pictureLabel(central, "Picture18", st->standardIcon(QStyle::SP_MessageBoxQuestion));
    // The name takes the whole row up to its help picture.
    auto *nameRow = new QHBoxLayout;
    nameRow->addWidget(labNamn, 1);
    nameRow->addWidget(Picture18);
    // The name row spans all three columns, from 0 through 2.
    entry->addLayout(nameRow, r++, 0, 1, 3);

    TboxObjektnr = new QLineEdit(central);
    TboxObjektnr->setObjectName(QStringLiteral("TboxObjektnr"));
    TboxObjektnr->setToolTip(
        QStringLiteral("[Shift + ->] = Nästa objekt. [Shift + <-] = Föregående objekt"));
    entry->addWidget(NewPlainLabel(QStringLiteral("Objektnr"), central, "Label2"), r, 0);
    entry->addWidget(TboxObjektnr, r, 1);
    entry->addWidget(NewEnterHint(central, "Label10"), r++, 2);

    tboxPris = new QLineEdit(central);
    tboxPris->setObjectName(QStringLiteral("tboxPris"));
    // Seven characters at most for the amount; the alternative amount box has the same limit.
    tboxPris->setMaxLength(7);
    entry->addWidget(NewPlainLabel(QStringLiteral("Anbud i kr "), central, "Label3"), r, 0);
    entry->addWidget(tboxPris, r, 1);
    entry->addWidget(NewEnterHint(central, "Label6"), r++, 2);

    auto *alternative = new QHBoxLayout;
    CheckAlternativbud = new QCheckBox(central);
    CheckAlternativbud->setObjectName(QStringLiteral("CheckAlternativbud"));
    Label14 = NewPlainLabel(QStringLiteral("Skapa alternativ bud"), central, "Label14");
    Picture10 = pictureLabel(central, "Picture10", st->standardIcon(QStyle::SP_MessageBoxQuestion));
    alternative->addWidget(CheckAlternativbud);
    alternative->addWidget(Label14);
    alternative->addWidget(Picture10);
    alternative->addStretch(1);
    entry->addLayout(alternative, r++, 0, 1, 3);

    Label13 = NewPlainLabel(QStringLiteral("Objekt nummer"), central, "Label13");
    tboxObjektnrAlternativ = new QLineEdit(central);
    tboxObjektnrAlternativ->setObjectName(QStringLiteral("tboxObjektnrAlternativ"));
    entry->addWidget(Label13, r, 0);
    entry->addWidget(tboxObjektnrAlternativ, r++, 1);
    Label7 = NewPlainLabel(QStringLiteral("Anbud i kr "), central, "Label7");
    tboxPrisAlternativ = new QLineEdit(central);
    tboxPrisAlternativ->setObjectName(QStringLiteral("tboxPrisAlternativ"));
    tboxPrisAlternativ->setMaxLength(7);
    entry->addWidget(Label7, r, 0);
    entry->addWidget(tboxPrisAlternativ, r++, 1);

    Command1 = new QPushButton(QStringLiteral("Spara"), central);
    Command1->setObjectName(QStringLiteral("Command1"));
    entry->addWidget(Command1, r++, 1);

    entry->addWidget(NewPlainLabel(QStringLiteral("Andra bud för vald kund"), central, "Label16"), r++, 0, 1, 3);
    ListAnbudKund = new QListWidget(central);
    ListAnbudKund->setObjectName(QStringLiteral("ListAnbudKund"));
    entry->addWidget(ListAnbudKund, r++, 0, 1, 3);
    // r - 1 is the row of ListAnbudKund, so that list takes the spare height of the middle column.
    entry->setRowStretch(r - 1, 1);
    body->addLayout(entry, 1);

    // Right: the object shown.
    auto *panel = new QGridLayout;
    int p = 0;
    auto *heading = new QHBoxLayout;
    Picture4 = pictureLabel(central, "Picture4", st->standardIcon(QStyle::SP_ArrowLeft),
                            QStringLiteral("Föregående objekt F4"));
    labObjektnr = NewPlainLabel(QStringLiteral("..."), central, "labObjektnr");
    labObjektnr->setFont(bold);
    labObjektnr->setAlignment(Qt::AlignCenter);
    Picture5 = pictureLabel(central, "Picture5", st->standardIcon(QStyle::SP_ArrowRight),
                            QStringLiteral("Nästa objekt F5"));
    heading->addWidget(Picture4);
    heading->addWidget(labObjektnr, 1);
    heading->addWidget(Picture5);
    panel->addLayout(heading, p++, 0, 1, 2);

    tboxHögstaAnbud = lockedBox(central, "tboxHögstaAnbud");
    tboxBevakningspris = lockedBox(central, "tboxBevakningspris");
    tboxUtropspris = lockedBox(central, "tboxUtropspris");
    panel->addWidget(NewPlainLabel(QStringLiteral("Högsta anbud"), central, "Label4"), p, 0);
    panel->addWidget(tboxHögstaAnbud, p++, 1);
    panel->addWidget(NewPlainLabel(QStringLiteral("Bevakningspris"), central, "Label5"), p, 0);
    panel->addWidget(tboxBevakningspris, p++, 1);
    panel->addWidget(NewPlainLabel(QStringLiteral("Utropspris"), central, "Label8"), p, 0);
    panel->addWidget(tboxUtropspris, p++, 1);

    labObjektBesk = new QPlainTextEdit(central);
    labObjektBesk->setObjectName(QStringLiteral("labObjektBesk"));
    labObjektBesk->setReadOnly(true);
    labObjektBesk->setMaximumHeight(Px(1000));
    panel->addWidget(labObjektBesk, p++, 0, 1, 2);

    lstAnbud = new QListWidget(central);
    lstAnbud->setObjectName(QStringLiteral("lstAnbud"));
    panel->addWidget(lstAnbud, p++, 0, 1, 2);
    // p - 1 is the row of lstAnbud, so the bid list takes the spare height of the right column.
    panel->setRowStretch(p - 1, 1);
    Command3 = new QPushButton(QStringLiteral("Ta bort anbud F8..."), central);
    Command3->setObjectName(QStringLiteral("Command3"));
    panel->addWidget(Command3, p++, 0, 1, 2);
    body->addLayout(panel, 1);

    auto *bottom = new QHBoxLayout;
    Command2 = new QPushButton(QStringLiteral("Stäng"), central);
    Command2->setObjectName(QStringLiteral("Command2"));
    bottom->addStretch(1);
    bottom->addWidget(Command2);
    layout->addLayout(bottom);

    // The alternative boxes start disabled, and only ticking CheckAlternativbud enables them.
    setAlternativeEnabled(false);

    connect(Command1, &QPushButton::clicked, this, &frmAnbud::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmAnbud::Command2_Click);
    connect(Command3, &QPushButton::clicked, this, &frmAnbud::Command3_Click);
    connect(CheckAlternativbud, &QCheckBox::clicked, this, &frmAnbud::CheckAlternativbud_Click);
    connect(MSFlexGrid1, &FlexGrid::Click, this, &frmAnbud::MSFlexGrid1_Click);
    connect(labAktionsnrText, &ClickLabel::clicked, this, &frmAnbud::labAktionsnrText_Click);
    connect(labNamn, &ClickLabel::clicked, this, &frmAnbud::labNamn_Click);
    connect(Picture4, &ClickLabel::clicked, this, &frmAnbud::Picture4_Click);
    connect(Picture5, &ClickLabel::clicked, this, &frmAnbud::Picture5_Click);
    connect(Picture10, &ClickLabel::clicked, this, &frmAnbud::Picture10_Click);
    connect(Picture18, &ClickLabel::clicked, this, &frmAnbud::Picture18_Click);
    // The boxes follow what the clerk types; keys that only move the cursor
    // or the focus change nothing.
    connect(tboxKöpareNr, &QLineEdit::textEdited, this, &frmAnbud::tboxKöpareNr_KeyUp);
    // textEdited fires only when the user edits, not on setText, so the boxes filled from code in
    // MSFlexGrid1_Click, showObject and afterBidsStored never run these handlers.
    connect(TboxObjektnr, &QLineEdit::textEdited, this, &frmAnbud::TboxObjektnr_KeyUp);
    // The filter sees Enter and the arrow keys in these three boxes before the line edits handle
    // them; see eventFilter.
    for (QLineEdit *box : {tboxKöpareNr, TboxObjektnr, tboxPris})
        box->installEventFilter(this);
}

// Finds an action by the object name set in buildMenus, such as "mnuSpara"; null when no action
// has that name.
QAction *frmAnbud::MenuItem(const QString &name) const { return findChild<QAction *>(name); }

// --- Loading -------------------------------------------------------------------

void frmAnbud::Form_Load()
{
    TranslateForm(this);

    // 0 means no object has been chosen, so the window starts at the first object. Text that does
    // not parse leaves the number at 0.
    if (gblCurrentObjectNumber == 0) {
        const QString first = FirstObjectNumber(); // empty after its own message
        if (const std::optional<double> number = ParseObjectNumber(first))
            gblCurrentObjectNumber = *number;
    }
    // The entry box, the heading and the bid list all take the same text, so they match.
    const QString shown = ObjectNumberText(gblCurrentObjectNumber);
    listaAllaAnbud(lstAnbud, shown);
    setWindowTitle(Translate(QString::fromUtf8(kCaption)));
    TboxObjektnr->setText(shown);
    labObjektnr->setText(shown);

    fillCustomerGrid();

    // found is nullopt after a failed read, whose message has already been shown, and false only
    // when the object does not exist; only that case gets "Objekt saknas!".
    if (const std::optional<bool> found = loadObjectPanel(); found && !*found)
        labObjektBesk->setPlainText(QStringLiteral("Objekt saknas!"));
}

void frmAnbud::fillCustomerGrid()
{
    FlexGrid &grid = *MSFlexGrid1;
    // Row 0 is the header, filled from the format string with the translated titles "Kundnr" and
    // "Namn".
    grid.setRow(0);
    grid.setFormatString(Translate(QStringLiteral("Kundnr")) + QStringLiteral(" | ") + Translate(QStringLiteral("Namn")));
    grid.setColWidthTwips(0, 800);
    grid.setColWidthTwips(1, 3400);

    const DbResult<QList<CustomerName>> customers = CustomerNameReads::ReadAll(gblConnection());
    // Cutting back to the header first means a failed read does not leave the old customers on
    // show.
    grid.setRows(1);
    if (!customers) {
        MsgBox(customers.errorText(), QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
        return;
    }
    // With 3 customers the grid gets 4 rows: the header and rows 1 to 3. row ends at 4, which
    // setRows(row) then keeps.
    grid.setRows(int(customers->size()) + 1);

    // Redraw stays off while the cells fill, so the grid is painted once at the end and not once
    // per cell.
    grid.setRedraw(false);
    const QPixmap person = FlexGridUserImg->pixmap();
    int row = 1;
    for (const CustomerName &customer : *customers) {
        // A person shows as first name and surname, a company without a
        // first name as company name and surname.
        QString name;
        // First name "F" and surname "S" give "F S". With no first name, company "C" and surname
        // "S" give "C S". A surname alone gives "S".
        if (!customer.firstName.isEmpty())
            name = customer.firstName + u' ';
        else if (!customer.company.isEmpty())
            name = customer.company + u' ';
        if (!customer.surname.isEmpty())
            name += customer.surname;
        grid.setTextMatrix(row, 0, customer.number);
        grid.setTextMatrix(row, 1, name);
        // setCellPicture works on the current cell, so the current cell is first moved to column 0
        // of this row.
        grid.setRow(row);
        grid.setCol(0);
        grid.setCellPicture(person);
        ++row;
    }
    grid.setRows(row);
    // A number beside its person icon needs more room in the fonts here than
    // the column was designed with: the column widens to its widest number.
    grid.fitColToCells(0);
    grid.setRedraw(true);
}

// --- The object panel ------------------------------------------------------------

void frmAnbud::emptyObjectBoxes()
{
    // The entry's amount box is cleared as well, so an amount typed for one object does not stay
    // when the object changes; the description is left to the callers.
    tboxBevakningspris->clear();
    tboxUtropspris->clear();
    tboxHögstaAnbud->clear();
    tboxPris->clear();
}

std::optional<QString> frmAnbud::highestBidText(double object, QString *error)
{
    // BidsOnObject puts the highest amount first, so the first bid is the highest one.
    const DbResult<QList<StoredBid>> bids = BidStore::BidsOnObject(gblConnection(), gblCurrentAuction, object);
    if (!bids) {
        *error = bids.errorText();
        return std::nullopt;
    }
    // The box starts at 0 and takes a bid's text only when it is above.
    if (!bids->isEmpty() && IntOfNumberText(bids->first().amount).value_or(0) > 0)
        return bids->first().amount;
    return QStringLiteral("0");
}

// Reloads the panel for gblCurrentObjectNumber and ignores whether the object was found.
void frmAnbud::lägg_in_anbud_bevakning_utropspris() { loadObjectPanel(); }

// Reads first the object row and then the highest bid. It returns nullopt after showing a message
// when a read fails, false when the auction has no such object, and true otherwise.
std::optional<bool> frmAnbud::loadObjectPanel()
{
    // Clearing first means a missing object or a failed read leaves the boxes empty instead of
    // showing the previous object's values.
    emptyObjectBoxes();
    labObjektBesk->clear();

    const DbResult<std::optional<ObjectRow>> object =
        ObjectStore::ReadObject(gblConnection(), gblCurrentAuction, gblCurrentObjectNumber);
    if (!object) {
        MsgBox(object.errorText(), QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
        return std::nullopt;
    }
    const bool found = object->has_value();
    if (found) {
        tboxBevakningspris->setText((*object)->reserve);
        tboxUtropspris->setText((*object)->estimate);
        labObjektBesk->setPlainText((*object)->description);
    }

    QString error;
    const std::optional<QString> highest = highestBidText(gblCurrentObjectNumber, &error);
    if (!highest) {
        MsgBox(error, QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
        return std::nullopt;
    }
    tboxHögstaAnbud->setText(*highest);
    return found;
}

void frmAnbud::listaAllaAnbud(QListWidget *list, const QString &objectNumber)
{
    list->clear();
    // The list is cleared above, so text that names no object leaves it empty.
    const std::optional<double> object = ParseObjectNumber(objectNumber);
    if (!object)
        return; // no number names no object, and so no bids
    const DbResult<QList<StoredBid>> bids = BidStore::BidsOnObject(gblConnection(), gblCurrentAuction, *object);
    if (!bids) {
        MsgBox(bids.errorText(), QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
        return;
    }
    for (const StoredBid &bid : *bids)
        list->addItem(Translate(QStringLiteral("Kundnr")) + QStringLiteral(": ") + bid.customer + u'\t' +
                      Translate(QStringLiteral("Anbudspris")) + QStringLiteral(": ") + bid.amount);
}

void frmAnbud::ListaAllaAnbudTillhörandeKund(QListWidget *list, const QString &customer)
{
    list->clear();
    // Normalizes the number the way bids are stored, so a typed number with leading zeros still
    // finds the customer's bids.
    const QString number = NormalizedCustomerNumber(customer);
    if (number.isEmpty())
        return;
    const DbResult<QList<StoredBid>> bids = BidStore::BidsOfCustomer(gblConnection(), gblCurrentAuction, number);
    if (!bids) {
        MsgBox(bids.errorText(), QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
        return;
    }
    for (const StoredBid &bid : *bids)
        list->addItem(Translate(QStringLiteral("Objektnummer")) + QStringLiteral(": ") + ObjectNumberText(bid.object) +
                      u'\t' + Translate(QStringLiteral("Anbudspris")) + QStringLiteral(": ") + bid.amount);
}

// --- Choosing customer and object ---------------------------------------------------

void frmAnbud::MSFlexGrid1_Click()
{
    // Row 0 is the header, and a row beyond the last one names no customer.
    const int row = MSFlexGrid1->row();
    if (row < 1 || row >= MSFlexGrid1->rows())
        return;
    // setText does not emit textEdited, so the name is taken from the grid here and the customer's
    // bid list is filled directly.
    tboxKöpareNr->setText(MSFlexGrid1->textMatrix(row, 0));
    labNamn->setText(MSFlexGrid1->textMatrix(row, 1));
    ListaAllaAnbudTillhörandeKund(ListAnbudKund, tboxKöpareNr->text());
}

void frmAnbud::tboxKöpareNr_KeyUp()
{
    // Each edit first resets the name without underline; only a customer found in the grid gets
    // the name underlined, so the clerk can see the number is known.
    labNamn->setText(Translate(QStringLiteral("Kund saknas...")));
    SetUnderline(labNamn, false);
    const QString typed = tboxKöpareNr->text();
    // Text with anything other than digits returns before the list is refilled, so ListAnbudKund
    // keeps what it showed before.
    if (!IsDigitsOnly(typed))
        return;
    ListaAllaAnbudTillhörandeKund(ListAnbudKund, typed);
    const QString number = NormalizedCustomerNumber(typed);
    if (number.isEmpty())
        return;
    // findRow gives a row below 1 when no customer in the grid has the number.
    const int row = MSFlexGrid1->findRow(number, 0);
    if (row >= 1) {
        labNamn->setText(MSFlexGrid1->textMatrix(row, 1));
        SetUnderline(labNamn, true);
    }
}

void frmAnbud::TboxObjektnr_KeyUp()
{
    const QString typed = TboxObjektnr->text();
    // The bid list is filled before the text is parsed; listaAllaAnbud empties it when the text
    // names no object.
    listaAllaAnbud(lstAnbud, typed);
    const std::optional<double> number = ParseObjectNumber(typed);
    if (!number) {
        emptyObjectBoxes();
        return;
    }
    // Only a number that parses becomes the current object; other text empties the boxes but keeps
    // the previous current number.
    gblCurrentObjectNumber = *number;
    // The heading shows the text as the clerk typed it, not as ObjectNumberText would write it.
    labObjektnr->setText(typed);
    if (const std::optional<bool> found = loadObjectPanel(); found && !*found)
        labObjektBesk->setPlainText(QStringLiteral("Objekt saknas!"));
}

void frmAnbud::showObject(double number)
{
    // Set first, because loadObjectPanel reads the current object from gblCurrentObjectNumber.
    gblCurrentObjectNumber = number;
    loadObjectPanel();
    const QString shown = ObjectNumberText(number);
    listaAllaAnbud(lstAnbud, shown);
    TboxObjektnr->setText(shown);
    labObjektnr->setText(shown);
    setWindowTitle(Translate(QString::fromUtf8(kCaption)));
}

void frmAnbud::stepObject(bool next)
{
    // Held in an optional so the busy cursor can be ended before a message box; on success it
    // lasts until the function returns, after showObject.
    std::optional<WaitCursor> wait(std::in_place);
    emptyObjectBoxes();
    if (next)
        labObjektBesk->clear();

    const DbResult<std::optional<ObjectRow>> found =
        ObjectStore::FindObject(gblConnection(), gblCurrentAuction, gblCurrentObjectNumber,
                                next ? ObjectStore::Neighbour::Next : ObjectStore::Neighbour::Previous);
    if (!found) {
        wait.reset();
        MsgBox(found.errorText(), QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
        return;
    }
    // A row found without an object number counts as having no neighbour and gets the same
    // message.
    if (!found->has_value() || !(*found)->number) {
        wait.reset();
        MsgBox(Translate(next ? QStringLiteral("Det finns inte något 'nästa objekt'")
                              : QStringLiteral("Det finns inte något 'föregående objekt'")),
               QMessageBox::Information, QString(), QMessageBox::Ok, this);
        return;
    }
    showObject(*(*found)->number);
}

void frmAnbud::Picture4_Click() { stepObject(false); }

void frmAnbud::Picture5_Click() { stepObject(true); }

bool frmAnbud::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() != QEvent::KeyPress)
        return QMainWindow::eventFilter(watched, event);
    const auto *keyEvent = static_cast<QKeyEvent *>(event);
    const int key = keyEvent->key();
    // The keypad flag is masked out, so Shift with a keypad arrow also counts; Ctrl or Alt
    // together with Shift does not.
    const bool shiftAlone =
        (keyEvent->modifiers() & ~Qt::KeypadModifier) == Qt::ShiftModifier;
    if (watched == tboxKöpareNr || watched == TboxObjektnr || watched == tboxPris) {
        // Enter in any of the three boxes saves, and returning true keeps the key from reaching
        // the box.
        if (isEnter(key)) {
            Command1_Click();
            return true;
        }
    }
    // Down and Up move the focus along customer, object and amount; Up in the customer box and
    // Down in the amount box get their normal handling.
    if (watched == tboxKöpareNr && key == Qt::Key_Down) {
        TboxObjektnr->setFocus();
        return true;
    }
    if (watched == TboxObjektnr) {
        if (key == Qt::Key_Up) {
            tboxKöpareNr->setFocus();
            return true;
        }
        if (key == Qt::Key_Down) {
            tboxPris->setFocus();
            return true;
        }
        if (shiftAlone && (key == Qt::Key_Left || key == Qt::Key_Right)) {
            stepObject(key == Qt::Key_Right);
            // Pending events, including repaints of the refreshed panel, are handled before the
            // key press counts as done.
            QCoreApplication::processEvents();
            return true;
        }
    }
    if (watched == tboxPris && key == Qt::Key_Up) {
        TboxObjektnr->setFocus();
        return true;
    }
    return QMainWindow::eventFilter(watched, event);
}

// --- Saving --------------------------------------------------------------------------

void frmAnbud::setAlternativeEnabled(bool enabled)
{
    // The casts give the initializer list a single element type.
    for (QWidget *widget : {static_cast<QWidget *>(tboxObjektnrAlternativ), static_cast<QWidget *>(tboxPrisAlternativ),
                            static_cast<QWidget *>(Label13), static_cast<QWidget *>(Label7)})
        widget->setEnabled(enabled);
}

void frmAnbud::CheckAlternativbud_Click()
{
    const bool ticked = CheckAlternativbud->isChecked();
    setAlternativeEnabled(ticked);
    if (ticked)
        tboxObjektnrAlternativ->setFocus();
}

// Checks one bid in this order: amount, free amount, reserve, customer, object. The first problem
// shows its message and gives nullopt. pending is the first bid of the same save, not yet stored,
// and counts as a stored bid at its amount. The result holds the normalized customer and the
// stored form of the amount.
std::optional<NewBid> frmAnbud::checkBid(const QString &customerText, const QString &objectText,
                                         const QString &amountText, std::optional<double> linkedObject,
                                         const NewBid *pending)
{
    // Shows a database error; the lambda returns std::nullopt_t, which converts to the empty
    // optional.
    auto failed = [this](const QString &error) {
        MsgBox(error, QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
        return std::nullopt;
    };
    QString error;

    const BidAmountEntry amount = CheckBidAmount(amountText);
    if (amount.problem == BidAmountProblem::Invalid) {
        MsgBox(Translate(QStringLiteral("Du försöker spara undan ett felaktigt pris!")), QMessageBox::Critical,
               QString(), QMessageBox::Ok, this);
        return std::nullopt;
    }
    if (amount.problem == BidAmountProblem::Missing) {
        MsgBox(Translate(QStringLiteral("Anbudspris saknas för kunden")), QMessageBox::Information, QString(),
               QMessageBox::Ok, this);
        return std::nullopt;
    }

    // A text that is no number names no object: it shares no amount with a
    // bid and has no reserve, and is refused below as an unknown object.
    const QString objectTrimmed = objectText.trimmed();
    const std::optional<double> object = ParseObjectNumber(objectTrimmed);
    if (object) {
        const DbResult<qint64> counted =
            BidStore::CountBidsAtAmount(gblConnection(), gblCurrentAuction, *object, amount.storedText);
        if (!counted)
            return failed(counted.errorText());
        qint64 same = *counted;
        // If the first bid is on object 12 at "500" and the alternative is also on 12 at "500",
        // the database count of 0 becomes 1, and the alternative is refused.
        if (pending && pending->object == *object && pending->amount == amount.storedText)
            ++same;
        if (same > 0) {
            MsgBox(Translate(QStringLiteral("Det finns redan")) + u' ' + QString::number(same) + u' ' +
                       Translate(QStringLiteral("st anbud på denna nivå.")),
                   QMessageBox::Information, QString(), QMessageBox::Ok, this);
            return std::nullopt;
        }
    }

    // The reserve of the object bid on (for an alternative bid its own
    // object's, not the first object's).
    if (tboxBevakningspris->text().isEmpty())
        tboxBevakningspris->setText(QStringLiteral("0"));
    // reserve stays empty when the text names no object or the object has no row.
    QString reserve;
    if (object) {
        const DbResult<std::optional<ObjectRow>> bidOn = ObjectStore::ReadObject(gblConnection(), gblCurrentAuction, *object);
        if (!bidOn)
            return failed(bidOn.errorText());
        if (bidOn->has_value())
            reserve = (*bidOn)->reserve;
    }
    // Yes cancels the bid; No goes on with the checks, so a bid below the reserve can still be
    // saved.
    if (BidBelowReserve(amount.amount, reserve)) {
        const auto answer = MsgBox(Translate(QStringLiteral("Bevakningspris är högre än anbudpris. Detta kan leda till "
                                                            "att objektet säljs under bevakningspris. Vill du avbryta?")),
                                   QMessageBox::Question, QStringLiteral("Lägre än bevakning"),
                                   QMessageBox::Yes | QMessageBox::No, this);
        if (answer == QMessageBox::Yes)
            return std::nullopt;
    }

    const QString customerTrimmed = customerText.trimmed();
    if (customerTrimmed.isEmpty()) {
        MsgBox(Translate(QStringLiteral("Ingen köpare vald!")), QMessageBox::Information, QStringLiteral("Köpare saknas"),
               QMessageBox::Ok, this);
        SendFocusBack(tboxKöpareNr);
        return std::nullopt;
    }
    const QString customer = NormalizedCustomerNumber(customerTrimmed);
    // The customer must be all digits and fit in a qint64; toLongLong's ok flag catches overflow,
    // so a 25-digit number counts as unknown.
    bool numeric = IsDigitsText(customer);
    const qint64 customerNumber = numeric ? customer.toLongLong(&numeric) : 0;
    bool known = false;
    if (numeric) {
        // nullopt means the lookup failed, and error then holds the description.
        const std::optional<bool> exists = CustomerExists(customerNumber, &error);
        if (!exists)
            return failed(error);
        known = *exists;
    }
    if (!known) {
        MsgBox(Translate(QStringLiteral("Ingen registrerad köpare med köparenr:")) + customerTrimmed,
               QMessageBox::Information, QStringLiteral("Info"), QMessageBox::Ok, this);
        SendFocusBack(tboxKöpareNr);
        return std::nullopt;
    }

    qint64 objects = 0;
    if (object) {
        const DbResult<qint64> counted = ObjectStore::CountObjectsWithNumber(gblConnection(), gblCurrentAuction, *object);
        if (!counted)
            return failed(counted.errorText());
        objects = *counted;
    }
    // Text that is no number also ends here, because objects stays 0; past this point *object is
    // always set.
    if (objects == 0) {
        MsgBox(Translate(QStringLiteral("Det finns inget objekt med objektnr:")) + objectTrimmed,
               QMessageBox::Information, QStringLiteral("Info"), QMessageBox::Ok, this);
        return std::nullopt;
    }
    return NewBid{customer, *object, amount.storedText, linkedObject};
}

void frmAnbud::Command1_Click()
{
    // Both bids use the same customer text, so the alternative belongs to the same customer.
    const QString customer = tboxKöpareNr->text();
    const std::optional<NewBid> first = checkBid(customer, TboxObjektnr->text(), tboxPris->text(), std::nullopt, nullptr);
    if (!first)
        return;
    QList<NewBid> bids{*first};

    if (CheckAlternativbud->isChecked()) {
        const QString alternativeText = tboxObjektnrAlternativ->text();
        const std::optional<double> alternative = ParseObjectNumber(alternativeText);
        // An alternative number that does not parse skips this order check, and checkBid refuses
        // it as an unknown object.
        if (alternative && !AlternativeBidAllowed(first->object, *alternative)) {
            MsgBox(Translate(QStringLiteral("Alternativbudet måste vara EFTER kopplat bud")), QMessageBox::NoIcon,
                   QString(), QMessageBox::Ok, this);
            return;
        }
        const std::optional<NewBid> second =
            checkBid(customer, alternativeText, tboxPrisAlternativ->text(), first->object, &*first);
        if (!second)
            return;
        bids << *second;
    }

    // The first bid and its alternative are stored together or not at all.
    const DbResult<StoreBidsResult> stored = [&] {
        // The busy cursor lasts only for the store, and ends before any message box.
        WaitCursor wait;
        return BidStore::StoreBids(gblConnection(), gblCurrentAuction, bids);
    }();
    if (!stored) {
        MsgBox(stored.errorText(), QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
        return;
    }
    const StoreBidsResult &result = *stored;
    switch (result.outcome) {
    case StoreBidsResult::Stored:
        afterBidsStored(bids);
        return;
    case StoreBidsResult::AmountTaken:
        // Another workstation stored a bid at this amount since the check.
        MsgBox(Translate(QStringLiteral("Det finns redan")) + u' ' + QString::number(result.sameAmount) + u' ' +
                   Translate(QStringLiteral("st anbud på denna nivå.")),
               QMessageBox::Information, QString(), QMessageBox::Ok, this);
        return;
    case StoreBidsResult::ObjectMissing:
        MsgBox(Translate(QStringLiteral("Det finns inget objekt med objektnr:")) +
                   ObjectNumberText(bids.at(result.refused).object),
               QMessageBox::Information, QStringLiteral("Info"), QMessageBox::Ok, this);
        return;
    }
}

void frmAnbud::afterBidsStored(const QList<NewBid> &bids)
{
    Q_EMIT objectListEnableRequested();

    // Each object is signalled once, even when both bids name it.
    QList<double> objects;
    for (const NewBid &bid : bids)
        if (!objects.contains(bid.object))
            objects << bid.object;
    for (double object : objects)
        Q_EMIT objectListRowChanged(object);

    // The window goes on with the object of the last bid stored.
    const double last = bids.last().object;
    // The object of the last bid becomes current, so the bid list and highest-bid box show the
    // object just bid on.
    gblCurrentObjectNumber = last;
    listaAllaAnbud(lstAnbud, ObjectNumberText(last));
    QString error;
    if (const std::optional<QString> highest = highestBidText(last, &error))
        tboxHögstaAnbud->setText(*highest);
    else
        MsgBox(error, QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);

    // Everything except the customer is cleared and the focus returns to the customer box, ready
    // for the next bid; the customer's bid list is refilled with the new bids.
    tboxPris->clear();
    TboxObjektnr->clear();
    labObjektnr->clear();
    tboxPrisAlternativ->clear();
    tboxObjektnrAlternativ->clear();
    CheckAlternativbud->setChecked(false);
    setAlternativeEnabled(false);
    ListaAllaAnbudTillhörandeKund(ListAnbudKund, tboxKöpareNr->text());
    MoveFocus(tboxKöpareNr);
}

// --- Removing bids ------------------------------------------------------------------------

frmTaBortAnbud *frmAnbud::RemovalWindow() const { return removal_; }

// Created on first use with this window as its parent, so it is deleted with this window;
// bidsRemoved is connected once, here.
frmTaBortAnbud *frmAnbud::removalWindow()
{
    if (!removal_) {
        removal_ = new frmTaBortAnbud(this);
        connect(removal_, &frmTaBortAnbud::bidsRemoved, this, &frmAnbud::afterBidsRemoved);
    }
    return removal_;
}

void frmAnbud::Command3_Click()
{
    frmTaBortAnbud *removal = removalWindow();
    // The removal window is given the current object number before it opens; exec keeps it modal
    // until it closes.
    removal->TboxObjektnr->setText(TboxObjektnr->text());
    removal->exec();
}

void frmAnbud::mnuTabort_Click()
{
    frmTaBortAnbud *removal = removalWindow();
    removal->show();
    removal->raise();
    // From the menu the removal window opens without blocking, and the object number is copied
    // after it is shown.
    removal->TboxObjektnr->setText(TboxObjektnr->text());
}

void frmAnbud::afterBidsRemoved(double objectNumber)
{
    // Refreshes the views for the object whose bids were removed, which may not be the object
    // shown in the panel.
    Q_EMIT objectListRowChanged(objectNumber);
    listaAllaAnbud(lstAnbud, ObjectNumberText(objectNumber));
    QString error;
    if (const std::optional<QString> highest = highestBidText(objectNumber, &error))
        tboxHögstaAnbud->setText(*highest);
    else
        MsgBox(error, QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
    ListaAllaAnbudTillhörandeKund(ListAnbudKund, tboxKöpareNr->text());
}

// --- Customer editor, help, map, closing -------------------------------------------------------

void frmAnbud::startCustomerEditor()
{
    // An empty customer box opens no editor.
    if (tboxKöpareNr->text().isEmpty())
        return;
    StartCustomerEditor(tboxKöpareNr->text(), this);
}

void frmAnbud::labAktionsnrText_Click() { startCustomerEditor(); }

void frmAnbud::labNamn_Click() { startCustomerEditor(); }

void frmAnbud::Picture10_Click()
{
    MsgBox(Translate(QStringLiteral("Alternativbud går ej koppla till anbudsobjekt samt kräver att objektet som kopplas "
                                    "till alternativbudet ligger före i turorning. Alternativbudet kommer att triggas så "
                                    "fort man sparar en köpare på ett objekt.")),
           QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
}

void frmAnbud::Picture18_Click()
{
    MsgBox(Translate(QStringLiteral("För att en kund ska kunna lägga ett förhandsbud måste kunden först vara registrerad "
                                    "som kund. Samma kund kan lägga flera bud på samma objekt och en kund kan lägga "
                                    "flera bud på olika objekt")),
           QMessageBox::Information, QString(), QMessageBox::Ok, this);
}

void frmAnbud::mnuKarta_Click()
{
    frmSiteMapp *map = frmSiteMapp::Instance();
    map->show();
    map->raise();
    map->Shape16->setFillColor(kMapDotGreen);
}

void frmAnbud::Command2_Click() { close(); }

void frmAnbud::closeEvent(QCloseEvent *event)
{
    // Every way of closing, the title bar's close button as well, emits the signal before the
    // window closes and is deleted.
    Q_EMIT objectListEnableRequested();
    QMainWindow::closeEvent(event);
}

} // namespace klubbix
