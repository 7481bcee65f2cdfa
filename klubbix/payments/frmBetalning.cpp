/*
 * Builds the payment desk window for one buyer: a number box, the buyer's address, a grid of the
 * objects bought in the current auction, the totals, and a cash frame of payment kinds and
 * buttons. Return in the number box, the show button or a click on the unpaid-only box runs
 * cmdVisaBokfördaKöp_Click. That method reads the address, the invoice date and the objects, fills
 * the grid and shows the totals. Only a summary of unpaid objects records dueShown_, the amounts a
 * registration compares against. A single window is tracked in gInstance, and Form_Load, run after
 * construction, translates the captions and loads the other payment kinds.
 */
#include "klubbix/payments/frmBetalning.h"

#include "shared/core/BidRules.h"
#include "shared/ui/ClickLabel.h"
#include "shared/ui/MoveFocus.h"
#include "shared/core/CurrentAuction.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/Money.h"
#include "platform/core/Numbers.h"
#include "shared/core/ObjectNumbers.h"
#include "shared/ui/ShowOnce.h"
#include "platform/ui/TallLetters.h"
#include "platform/ui/WaitCursor.h"
#include "shared/ui/WindowLabels.h"
#include "klubbix/settings/frmSiteMapp.h"
#include "klubbix/objects/frmVisaObjekt.h"
#include "shared/data/modFilSparning.h"
#include "shared/data/modHelpFunktions.h"
#include "shared/core/modLang.h"
#include "shared/ui/TranslateForm.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/stores/PaymentStore.h"

#include <QAction>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

namespace klubbix {

namespace {

// The window Show hands to ShowOnce; the first window constructed sets it, and its destructor
// clears it.
frmBetalning *gInstance = nullptr;

// Marks a failed buyer lookup in the number box and a highlighted row in the grid.
const QColor kRed(255, 0, 0);
const QColor kWhite(255, 255, 255);
const QColor kGreyBox(224, 224, 224);
const QColor kLightYellow(255, 255, 192);

// The grid's five columns.
struct GridColumn {
    // Swedish caption, translated each time the grid is laid out.
    const char *header;
    int widthTwips; // 0: the grid's default
    FlexGrid::Alignment alignment;
};
// setGridLayout reads widths and alignments by position. Column 0 must stay the object number,
// since a double click reads it from there.
const GridColumn kColumns[] = {
    {"Objektnr", 900, FlexGrid::flexAlignGeneral},
    {"Beskrivning", 3500, FlexGrid::flexAlignLeftCenter},
    {"Kundnr", 900, FlexGrid::flexAlignGeneral},
    {"Pris", 900, FlexGrid::flexAlignRightTop},
    {"Betald", 0, FlexGrid::flexAlignGeneral},
};

// Sets the text area colour (QPalette::Base) of a box, the part that turns red or white, not the
// window background.
void paint(QWidget *box, const QColor &color)
{
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, color);
    box->setPalette(palette);
}

// Read-only boxes take focus only by a click, so Tab passes over them. An invalid colour (a
// default QColor) keeps the style's background.
QLineEdit *readOnlyBox(QWidget *parent, const char *name, bool rightAligned, bool bold, const QColor &back)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromUtf8(name));
    box->setReadOnly(true);
    box->setFocusPolicy(Qt::ClickFocus);
    if (rightAligned)
        box->setAlignment(Qt::AlignRight);
    if (bold) {
        QFont font = box->font();
        font.setBold(true);
        box->setFont(font);
    }
    if (back.isValid())
        paint(box, back);
    return box;
}

// Auto-default is off so that Return does not press a dialog button; Return in the number box
// reaches its own returnPressed connection.
QPushButton *button(QWidget *parent, const char *name, const char *text, const char *tip = nullptr)
{
    auto *b = new QPushButton(QString::fromUtf8(text), parent);
    b->setObjectName(QString::fromUtf8(name));
    if (tip)
        b->setToolTip(QString::fromUtf8(tip));
    b->setAutoDefault(false);
    return b;
}

// A clickable 16×16 standard icon of the current style; the tip is optional.
ClickLabel *icon(QWidget *parent, const char *name, QStyle::StandardPixmap pixmap, const char *tip = nullptr)
{
    auto *label = new ClickLabel(parent);
    label->setObjectName(QString::fromUtf8(name));
    label->setPixmap(parent->style()->standardIcon(pixmap).pixmap(16, 16));
    if (tip)
        label->setToolTip(QString::fromUtf8(tip));
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

// Underlined bold text with a hand cursor, so that it reads as a link.
ClickLabel *link(QWidget *parent, const char *name, const char *text)
{
    auto *label = new ClickLabel(QString::fromUtf8(text), parent);
    label->setObjectName(QString::fromUtf8(name));
    QFont font = label->font();
    font.setUnderline(true);
    font.setBold(true);
    label->setFont(font);
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

} // namespace

// Null when no window exists.
frmBetalning *frmBetalning::Instance() { return gInstance; }

frmBetalning *frmBetalning::Show(QWidget *opener)
{
    return ShowOnce(gInstance, opener);
}

// Only the first window registers itself. A second one built while the first lives leaves
// gInstance on the first.
frmBetalning::frmBetalning(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmBetalning"));
    setWindowTitle(QStringLiteral("Betalning köpare med köparenr"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    if (!gInstance)
        gInstance = this;

    auto *layout = new QVBoxLayout(this);
    // The dialog takes its layout's size hint and cannot be resized.
    layout->setSizeConstraint(QLayout::SetFixedSize);
    buildMenus(layout);

    // The header band.
    auto *band = new QWidget(this);
    band->setObjectName(QStringLiteral("Picture1"));
    band->setAutoFillBackground(true);
    QPalette white = band->palette();
    white.setColor(QPalette::Window, Qt::white);
    band->setPalette(white);
    auto *bandLayout = new QVBoxLayout(band);
    QLabel *header = NewCaption(band, "Label1", "Sammanställning/Betalning");
    QFont headerFont = header->font();
    headerFont.setBold(true);
    headerFont.setPointSize(headerFont.pointSize() + 2);
    header->setFont(headerFont);
    bandLayout->addWidget(header);
    QLabel *subHeader = NewCaption(band, "Label2",
                                   "Nedan redovisas och räknas alla objekt ihop som en viss kund köpt. Här skriver "
                                   "du även ut kvitto, förteckning och faktura");
    subHeader->setWordWrap(true);
    bandLayout->addWidget(subHeader);
    layout->addWidget(band);

    auto *body = new QHBoxLayout;
    auto *left = new QVBoxLayout;
    left->addWidget(buildBuyerPart());

    MSFlexGrid1 = new FlexGrid(this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setFixedSize(560, 220);
    left->addWidget(MSFlexGrid1);
    left->addWidget(buildAmounts());
    body->addLayout(left);
    body->addWidget(buildKassa(), 0, Qt::AlignTop);
    layout->addLayout(body);

    connect(cmdVisaBokfördaKöp, &QPushButton::clicked, this, &frmBetalning::cmdVisaBokfördaKöp_Click);
    connect(tboxAktionsnr, &QLineEdit::returnPressed, this, &frmBetalning::cmdVisaBokfördaKöp_Click);
    // Every change of the number ticks the box again, without a summary.
    connect(tboxAktionsnr, &QLineEdit::textChanged, this, [this] { checkVisaObetaldaObjekt->setChecked(true); });
    // A toggle by the user (not by the program) runs the summary.
    connect(checkVisaObetaldaObjekt, &QCheckBox::clicked, this, &frmBetalning::cmdVisaBokfördaKöp_Click);
    // The filter takes back the red of a failed lookup as soon as the user clicks or types in the
    // box.
    tboxAktionsnr->installEventFilter(this);
    connect(MSFlexGrid1, &FlexGrid::Click, this, &frmBetalning::MSFlexGrid1_Click);
    // mouseRow below 1 is the header row, so a double click there opens no object.
    connect(MSFlexGrid1, &FlexGrid::DblClick, this, [this] {
        if (MSFlexGrid1->mouseRow() >= 1)
            MSFlexGrid1_DblClick();
    });
    // The combo of other kinds is usable only while its radio button is chosen.
    connect(optOtherBet, &QRadioButton::toggled, cboAnnatBetSätt, &QComboBox::setEnabled);
    connect(cmdStäng, &QPushButton::clicked, this, &QDialog::close);
    connect(mnuStäng, &QAction::triggered, this, &QDialog::close);
    connect(mnuKarta, &QAction::triggered, this, &frmBetalning::mnuKarta_Click);
    wireKassa();

    // Headers, widths and alignments are set once here; every summary sets them again after
    // clearing the grid.
    setGridLayout();
}

frmBetalning::~frmBetalning()
{
    // Cleared only when it points at this window, so a second window's destruction keeps the first
    // registered.
    if (gInstance == this)
        gInstance = nullptr;
}

void frmBetalning::buildMenus(QVBoxLayout *layout)
{
    auto *menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("MenuBar"));
    QMenu *arkiv = menuBar->addMenu(QStringLiteral("&Arkiv"));
    arkiv->setObjectName(QStringLiteral("mnuArkiv"));
    // Each action is also added to the dialog, and its shortcut is limited to this window by
    // WindowShortcut, so Ctrl+K and Ctrl+Q act only here.
    auto item = [this](QMenu *menu, const char *name, const char *text, const QKeySequence &keys = {}) {
        QAction *action = menu->addAction(QString::fromUtf8(text));
        action->setObjectName(QString::fromUtf8(name));
        if (!keys.isEmpty()) {
            action->setShortcut(keys);
            action->setShortcutContext(Qt::WindowShortcut);
        }
        addAction(action);
        return action;
    };
    mnurbk = item(arkiv, "mnurbk", "Registrera bet. kvitto", QKeySequence(Qt::CTRL | Qt::Key_K));
    mnuAllaObjekt = item(arkiv, "mnuAllaObjekt", "Förteckning alla objekt");
    mnuFaktura = item(arkiv, "mnuFaktura", "Faktura");
    mnuFakturorObetalda = item(arkiv, "mnuFakturorObetalda", "Alla obetalda fakturor");
    arkiv->addSeparator();
    mnuStäng = item(arkiv, "mnuStäng", "Stäng", QKeySequence(Qt::CTRL | Qt::Key_Q));
    QMenu *hjälp = menuBar->addMenu(QStringLiteral("Hjälp"));
    hjälp->setObjectName(QStringLiteral("mnuHjälp"));
    mnuKarta = item(hjälp, "mnuKarta", "Karta");
    // setMenuBar places the bar above all of the layout's items instead of adding it as one of
    // them.
    layout->setMenuBar(menuBar);
}

QWidget *frmBetalning::buildBuyerPart()
{
    auto *part = new QWidget(this);
    auto *grid = new QGridLayout(part);
    grid->setContentsMargins(0, 0, 0, 0);

    labAktionsnrText = link(part, "labAktionsnrText", "KöpareNr");
    tboxAktionsnr = new QLineEdit(part);
    tboxAktionsnr->setObjectName(QStringLiteral("tboxAktionsnr"));
    tboxAktionsnr->setAlignment(Qt::AlignRight);
    tboxAktionsnr->setFixedWidth(90);
    cmdVisaBokfördaKöp =
        button(part, "cmdVisaBokfördaKöp", "Visa kund", "Visa bokförda köp som gjorts av angiven kund");
    Picture13 = icon(part, "Picture13", QStyle::SP_MessageBoxInformation);
    checkVisaObetaldaObjekt = new QCheckBox(QStringLiteral("Summera endast obetalda objekt"), part);
    checkVisaObetaldaObjekt->setObjectName(QStringLiteral("checkVisaObetaldaObjekt"));
    // Checked at start, so the first summary counts only unpaid objects and can record the amounts
    // due.
    checkVisaObetaldaObjekt->setChecked(true);

    auto *numberRow = new QHBoxLayout;
    numberRow->addWidget(labAktionsnrText);
    numberRow->addWidget(tboxAktionsnr);
    numberRow->addWidget(cmdVisaBokfördaKöp);
    numberRow->addWidget(Picture13);
    numberRow->addWidget(checkVisaObetaldaObjekt);
    numberRow->addStretch(1);
    // The number row spans all four columns, above the rows of two caption and box pairs.
    grid->addLayout(numberRow, 0, 0, 1, 4);

    const QColor grey = kGreyBox;
    tboxFöretagsnamn = readOnlyBox(part, "tboxFöretagsnamn", false, true, grey);
    tboxFörnamn = readOnlyBox(part, "tboxFörnamn", false, true, grey);
    tboxEfternamn = readOnlyBox(part, "tboxEfternamn", false, true, grey);
    tboxAdress = readOnlyBox(part, "tboxAdress", false, true, grey);
    tboxPostnr = readOnlyBox(part, "tboxPostnr", false, true, grey);
    tboxPostnr->setFixedWidth(70);
    tboxOrt = readOnlyBox(part, "tboxOrt", false, true, grey);

    grid->addWidget(NewCaption(part, "labFöretagsnamn", "Företagsnamn"), 1, 0);
    grid->addWidget(tboxFöretagsnamn, 1, 1);
    grid->addWidget(NewCaption(part, "labFörnamn", "Förnamn"), 2, 0);
    grid->addWidget(tboxFörnamn, 2, 1);
    grid->addWidget(NewCaption(part, "labEfternamn", "Efternamn"), 3, 0);
    grid->addWidget(tboxEfternamn, 3, 1);
    grid->addWidget(NewCaption(part, "labAdress", "Adress"), 1, 2);
    grid->addWidget(tboxAdress, 1, 3);
    grid->addWidget(NewCaption(part, "labPostnrOrt", "Postnr + Ort"), 2, 2);
    auto *town = new QHBoxLayout;
    town->addWidget(tboxPostnr);
    town->addWidget(tboxOrt);
    grid->addLayout(town, 2, 3);

    // Hidden until a summary finds an invoice date for the buyer; red and bold so that an invoiced
    // buyer stands out.
    LabFakturadatum = NewLabel(part, "LabFakturadatum", QStringLiteral("..."));
    QPalette red = LabFakturadatum->palette();
    red.setColor(QPalette::WindowText, kRed);
    LabFakturadatum->setPalette(red);
    QFont bold = LabFakturadatum->font();
    bold.setBold(true);
    LabFakturadatum->setFont(bold);
    LabFakturadatum->hide();
    grid->addWidget(LabFakturadatum, 3, 2, 1, 2);
    return part;
}

QWidget *frmBetalning::buildAmounts()
{
    auto *part = new QWidget(this);
    auto *form = new QGridLayout(part);
    form->setContentsMargins(280, 0, 0, 0);
    int row = 0;
    // Puts a caption and its box on the current row and moves to the next; the rule below takes
    // its row from the same counter.
    auto add = [&](QLabel *label, QLineEdit *box) {
        form->addWidget(label, row, 0);
        form->addWidget(box, row, 1);
        ++row;
    };
    const QColor none;
    tboxSummaExMoms = readOnlyBox(part, "tboxSummaExMoms", true, false, none);
    add(NewCaption(part, "labPris", "Pris"), tboxSummaExMoms);
    labMoms = NewCaption(part, "labMoms", "+  Moms");
    tboxMoms = readOnlyBox(part, "tboxMoms", true, false, none);
    add(labMoms, tboxMoms);
    labKöpareAvg = NewCaption(part, "labKöpareAvg", "+ Köpare avgift");
    tboxKöpareAvg = readOnlyBox(part, "tboxKöpareAvg", true, false, none);
    add(labKöpareAvg, tboxKöpareAvg);
    labSlagavgift = NewCaption(part, "labSlagavgift", "+ Slagavgift");
    tboxSlagAvgift = readOnlyBox(part, "tboxSlagAvgift", true, false, none);
    add(labSlagavgift, tboxSlagAvgift);
    labDDS = NewCaption(part, "labDDS", "+ Droit De Suit 5%");
    tboxDroitDeSuit = readOnlyBox(part, "tboxDroitDeSuit", true, false, none);
    add(labDDS, tboxDroitDeSuit);
    auto *rule = new QFrame(part);
    rule->setFrameShape(QFrame::HLine);
    // The rule takes a row of its own across both columns, between the parts and the sum.
    form->addWidget(rule, row++, 0, 1, 2);
    tboxSummaInkMoms = readOnlyBox(part, "tboxSummaInkMoms", true, true, none);
    QLabel *sum = NewCaption(part, "labSumma", "= Summa");
    QFont bold = sum->font();
    bold.setBold(true);
    sum->setFont(bold);
    add(sum, tboxSummaInkMoms);
    // Worked out at every summary and never shown.
    labAvrundning = NewCaption(part, "labAvrundning", "= Avrundning ");
    tboxAvrundning = readOnlyBox(part, "tboxAvrundning", true, true, kLightYellow);
    add(labAvrundning, tboxAvrundning);
    labAvrundning->hide();
    tboxAvrundning->hide();
    return part;
}

QGroupBox *frmBetalning::buildKassa()
{
    frameKassa = new QGroupBox(QStringLiteral("Kassa"), this);
    frameKassa->setObjectName(QStringLiteral("frameKassa"));
    auto *v = new QVBoxLayout(frameKassa);

    auto radio = [this](const char *name, const char *text) {
        auto *r = new QRadioButton(QString::fromUtf8(text), frameKassa);
        r->setObjectName(QString::fromUtf8(name));
        return r;
    };
    optKontant = radio("optKontant", "Kontant");
    optFaktura = radio("optFaktura", "Faktura");
    optCheck = radio("optCheck", "Check");
    optKort = radio("optKort", "Kort");
    OptKonto = radio("OptKonto", "Konto");
    // No caption: the combo beside it names the kind.
    optOtherBet = radio("optOtherBet", "");
    // Cash is the kind until the user picks another.
    optKontant->setChecked(true);
    for (QRadioButton *r : {optKontant, optFaktura, optCheck, optKort, OptKonto})
        v->addWidget(r);
    v->addWidget(NewCaption(frameKassa, "labAnnatSätt", "Annat sätt..."));
    cboAnnatBetSätt = new QComboBox(frameKassa);
    cboAnnatBetSätt->setObjectName(QStringLiteral("cboAnnatBetSätt"));
    cboAnnatBetSätt->setEditable(true);
    // Enabled only by the toggle of optOtherBet connected in the constructor.
    cboAnnatBetSätt->setEnabled(false);
    FitRowsToTallLetters(cboAnnatBetSätt);
    auto *other = new QHBoxLayout;
    other->addWidget(optOtherBet);
    other->addWidget(cboAnnatBetSätt, 1);
    v->addLayout(other);

    // One row per document button, with its optional icons to the right of the stretched button.
    auto withIcon = [this, v](QPushButton *b, ClickLabel *excel, ClickLabel *info) {
        auto *row = new QHBoxLayout;
        row->addWidget(b, 1);
        if (excel)
            row->addWidget(excel);
        if (info)
            row->addWidget(info);
        v->addLayout(row);
    };
    cmdKvitto = button(frameKassa, "cmdKvitto", "Reg.betalning/kvitto",
                       "Skriv ut ett kvitto och registrera i databasen som betalat.");
    Picture10 = icon(frameKassa, "Picture10", QStyle::SP_FileDialogDetailedView, "Starta Excel...");
    withIcon(cmdKvitto, Picture10, nullptr);
    Command1 = button(frameKassa, "Command1", "Förteckning alla objekt",
                      "Skriv ut förtecking över alla objekt tillhörande aktuell köpare.");
    Picture4 = icon(frameKassa, "Picture4", QStyle::SP_FileDialogDetailedView, "Starta Excel...");
    Picture9 = icon(frameKassa, "Picture9", QStyle::SP_MessageBoxInformation);
    withIcon(Command1, Picture4, Picture9);
    Command6 = button(frameKassa, "Command6", "Faktura");
    Picture7 = icon(frameKassa, "Picture7", QStyle::SP_FileDialogDetailedView, "Starta Excel...");
    Picture11 = icon(frameKassa, "Picture11", QStyle::SP_MessageBoxInformation);
    withIcon(Command6, Picture7, Picture11);
    Command9 = button(frameKassa, "Command9", "Faktura ALLA obetalda kunder");
    Picture8 = icon(frameKassa, "Picture8", QStyle::SP_FileDialogDetailedView, "Starta Excel...");
    Picture12 = icon(frameKassa, "Picture12", QStyle::SP_MessageBoxInformation);
    withIcon(Command9, Picture8, Picture12);
    Label7 = link(frameKassa, "Label7", "Skicka faktura via email eller fax");
    v->addWidget(Label7);
    v->addStretch(1);
    cmdStäng = button(frameKassa, "cmdStäng", "Stäng");
    v->addWidget(cmdStäng);

    return frameKassa;
}

// The fee captions are rebuilt after the form is translated, each from its translated word and the
// current setting. Example: a VAT percent of " 25 " gives "+ Moms 25%" in Swedish.
void frmBetalning::Form_Load()
{
    TranslateForm(this);

    labMoms->setText(QStringLiteral("+ ") + Translate(QStringLiteral("Moms")) + u' ' + gblVatPercent.trimmed() +
                     u'%');
    labKöpareAvg->setText(QStringLiteral("+ ") + Translate(QStringLiteral("Köpareavg")) + u' ' +
                          gblBuyerFeePercent.trimmed() + u'%');
    labSlagavgift->setText(QStringLiteral("+ ") + Translate(QStringLiteral("Slagavgift")) + u' ' + gblHammerFee);
    labDDS->setText(QStringLiteral("+ ") + Translate(QStringLiteral("Droit De Suite")) + u' ' +
                    QString::number(gblSettings.DdsPercent) + u'%');

    const DbResult<QStringList> kinds = PaymentStore::ReadOtherPaymentKinds(gblConnection());
    // On a failed read, the message is shown and the combo stays without stored kinds; the window
    // still works with the fixed kinds.
    if (!kinds) {
        MsgBox(kinds.errorText());
        return;
    }
    // Appended to whatever the combo already holds.
    cboAnnatBetSätt->addItems(*kinds);
}

// Stored and run on each object view that a double click in the grid opens.
void frmBetalning::setObjectViewWiring(std::function<void(frmVisaObjekt *)> wire) { wireObjectView_ = std::move(wire); }

// The radio buttons are tried in a fixed order and the first checked one names the kind.
QString frmBetalning::PaymentKind() const
{
    if (optKontant->isChecked())
        return QStringLiteral("Kontant");
    if (optFaktura->isChecked())
        return QStringLiteral("Faktura");
    if (optCheck->isChecked())
        return QStringLiteral("Check");
    if (optKort->isChecked())
        return QStringLiteral("Kort");
    if (OptKonto->isChecked())
        return QStringLiteral("Konto");
    // Reached when optOtherBet is checked, or when no fixed kind is. The combo's text, typed or
    // picked, is the kind and may be empty.
    return cboAnnatBetSätt->currentText();
}

// The translated captions joined by " | " form the grid's format string. A width of 0 keeps the
// grid's default width for that column.
void frmBetalning::setGridLayout()
{
    QStringList headers;
    for (const GridColumn &c : kColumns)
        headers << Translate(QString::fromUtf8(c.header));
    MSFlexGrid1->setFormatString(headers.join(QStringLiteral(" | ")));
    for (int col = 0; col < int(std::size(kColumns)); ++col) {
        if (kColumns[col].widthTwips > 0)
            MSFlexGrid1->setColWidthTwips(col, kColumns[col].widthTwips);
        MSFlexGrid1->setColAlignment(col, kColumns[col].alignment);
    }
}

void frmBetalning::rensa_msglexgrid()
{
    // Cleared, then set to two rows.
    MSFlexGrid1->clear();
    MSFlexGrid1->setRows(2);
}

void frmBetalning::clearBuyerBoxes()
{
    for (QLineEdit *box : {tboxFöretagsnamn, tboxFörnamn, tboxEfternamn, tboxAdress, tboxPostnr, tboxOrt})
        box->clear();
}

void frmBetalning::cmdVisaBokfördaKöp_Click()
{
    // Forgotten first, so a failed summary or one of all objects leaves no amounts for a
    // registration to compare against.
    dueShown_.reset();
    // Cleared before the lookup, so a failed one shows no earlier buyer's address.
    clearBuyerBoxes();
    if (!linkNumberAcceptable())
        return;
    const QString typed = tboxAktionsnr->text();

    // Built in place. It is reset before every message box, so the wait cursor does not stay over
    // the message.
    std::optional<WaitCursor> wait(std::in_place);
    auto fail = [&wait](const QString &description) {
        wait.reset();
        MsgBox(description, QMessageBox::NoIcon, QString(), QMessageBox::Ok);
    };

    // A number that is no whole number, or too long to be one, names nobody.
    const std::optional<qint64> buyer = WholeCustomerNumber(typed);
    std::optional<CustomerAddress> address;
    if (buyer) {
        DbResult<std::optional<CustomerAddress>> read = PaymentStore::ReadCustomerAddress(gblConnection(), *buyer);
        if (!read) {
            fail(read.errorText());
            return;
        }
        address = *read;
    }
    // Reached both for a number that does not parse (buyer is nullopt) and for one with no
    // customer row. The box shows red during the message, is then emptied and turned white again,
    // and focus returns to it.
    if (!address) {
        wait.reset();
        paint(tboxAktionsnr, kRed);
        MsgBox(Translate(QStringLiteral("Det finns ingen kund med kundnr:")) + u' ' + typed,
               QMessageBox::Information, QStringLiteral("INFO"));
        tboxAktionsnr->clear();
        paint(tboxAktionsnr, kWhite);
        SendFocusBack(tboxAktionsnr);
        return;
    }
    tboxFöretagsnamn->setText(address->företagsnamn);
    tboxFörnamn->setText(address->förnamn);
    tboxEfternamn->setText(address->efternamn);
    tboxAdress->setText(address->adress);
    tboxPostnr->setText(address->postnr);
    tboxOrt->setText(address->ort);

    // Hidden first, so an earlier buyer's invoice date does not stay on screen.
    LabFakturadatum->hide();
    const DbResult<QString> invoiced = PaymentStore::ReadInvoiceDate(gblConnection(), *buyer, gblCurrentAuction);
    if (!invoiced) {
        fail(invoiced.errorText());
        return;
    }
    // An empty date means the buyer has not been invoiced in the current auction.
    if (!invoiced->isEmpty()) {
        LabFakturadatum->setText(Translate(QStringLiteral("Fakturerad")) + QStringLiteral(": ") + *invoiced);
        LabFakturadatum->show();
    }

    // The grid is emptied and laid out again before this buyer's rows are added.
    rensa_msglexgrid();
    setGridLayout();

    // The checkbox chooses the objects: only those marked "Nej", or all of them.
    const BuyerObjects which = checkVisaObetaldaObjekt->isChecked() ? BuyerObjects::MarkedNej : BuyerObjects::All;
    const DbResult<QList<BuyerObjectRow>> read =
        PaymentStore::ReadBuyerObjects(gblConnection(), gblCurrentAuction, *buyer, which);
    if (!read) {
        fail(read.errorText());
        return;
    }
    const QList<BuyerObjectRow> &rows = *read;

    // Fees or VAT that do not parse stop the summary before any total is worked out.
    const AuctionFees fees = CurrentAuctionFees();
    if (!fees.isValid()) {
        fail(Translate(QStringLiteral("Auktionens avgifter eller moms är inget tal.")));
        return;
    }
    const DdsSettings dds = CurrentDdsSettings();
    QList<BoughtObject> bought;
    // Each row is added to the grid before its price is checked, so a bad price stops the summary
    // with the earlier rows shown and no totals.
    for (const BuyerObjectRow &row : rows) {
        const QString number = ObjectNumberText(row.objektnr);
        MSFlexGrid1->addItem(QStringList{number, row.beskrivning, row.kundnrKöp, FormatAmountText(row.pris),
                                         Translate(row.betald)},
                             1);
        const BoughtObject object{row.pris, row.droitdesuit};
        // The totals of this object alone, used only to check its price and to count whether it
        // carries royalty.
        const BuyerTotals one = BuyerTotalsAtDesk({object}, fees, dds);
        if (!one.valid) {
            fail(Translate(QStringLiteral("Priset är inget tal för objekt")) + u' ' + number + QStringLiteral(": ") +
                 row.pris);
            return;
        }
        // The notices of the royalty settings, as often as they are asked.
        GetDdsThreshold();
        // For a one-object total, royaltyObjects is 0 or 1, so GetDdsRate runs at most once per
        // object.
        for (qint64 i = 0; i < one.royaltyObjects; ++i)
            GetDdsRate();
        bought.append(object);
    }

    // The totals shown come from one call over all objects, not from adding the per-object
    // results. A sum too large makes them invalid and shows no amounts.
    const BuyerTotals totals = BuyerTotalsAtDesk(bought, fees, dds);
    if (!totals.valid) {
        fail(Translate(QStringLiteral("Summan blev för stor.")));
        return;
    }
    tboxSummaExMoms->setText(FormatAmount(totals.priceSum));
    tboxKöpareAvg->setText(FormatAmount(totals.buyerFee));
    // When the auction is VAT-free, the VAT box shows 0 and is greyed, whatever totals.vat holds.
    if (gblVatFree != 0) {
        tboxMoms->setText(QStringLiteral("0"));
        labMoms->setEnabled(false);
        tboxMoms->setEnabled(false);
    } else {
        tboxMoms->setText(FormatAmount(totals.vat));
    }
    tboxSlagAvgift->setText(FormatAmount(totals.hammerFees));
    // The royalty is shown in whole kronor, rounded down, as AmountsOf books it.
    tboxDroitDeSuit->setText(FormatAmount(totals.royalty.floor()));
    tboxSummaInkMoms->setText(FormatAmount(totals.total));
    // Rounded to five and written into the hidden rounding box.
    tboxAvrundning->setText(FormatAmountText(RoundToFive(QString::number(totals.total))));
    // Only an unpaid-only summary states what the buyer owes, so only it records the buyer, the
    // amounts and the object count.
    if (which == BuyerObjects::MarkedNej)
        dueShown_ = DueShown{*buyer, AmountsOf(totals), totals.objectCount};

    MoveFocus(tboxAktionsnr);
}

// Toggles a row's highlight. If the clicked cell is red, every cell of the row turns white;
// otherwise they all turn red. Example: clicking a white row turns it red, and a second click
// whitens it. The current column steps over every column to paint each cell and is then restored.
// Row 0 is the header and is left alone.
void frmBetalning::MSFlexGrid1_Click()
{
    const int row = MSFlexGrid1->row();
    if (row < 1)
        return;
    const int col = MSFlexGrid1->col();
    const QColor next = MSFlexGrid1->cellBackColor() == kRed ? kWhite : kRed;
    for (int c = 0; c < MSFlexGrid1->cols(); ++c) {
        MSFlexGrid1->setCol(c);
        MSFlexGrid1->setCellBackColor(next);
    }
    MSFlexGrid1->setCol(col);
}

void frmBetalning::MSFlexGrid1_DblClick()
{
    // The object number is read from column 0 of the current row.
    const QString cell = MSFlexGrid1->textMatrix(MSFlexGrid1->row(), 0);
    if (cell.isEmpty())
        return;
    const std::optional<double> number = ParseObjectNumber(cell);
    // An empty cell, or one ParseObjectNumber rejects, opens no view.
    if (!number)
        return;
    // Set before Open, which takes no number, so the view finds the object through this global.
    gblCurrentObjectNumber = *number;
    frmVisaObjekt *view = frmVisaObjekt::Open();
    // The wiring runs only when a view was opened and a wiring function was set.
    if (view && wireObjectView_)
        wireObjectView_(view);
}

void frmBetalning::mnuKarta_Click()
{
    frmSiteMapp *map = frmSiteMapp::Instance();
    // The map is shown modally with this shape filled green.
    map->Shape21->setFillColor(kMapDotGreen);
    map->exec();
}

bool frmBetalning::eventFilter(QObject *watched, QEvent *event)
{
    // A click or a key in the number box takes back the red of a failed lookup.
    if (watched == tboxAktionsnr && (event->type() == QEvent::MouseButtonPress || event->type() == QEvent::KeyPress))
        paint(tboxAktionsnr, kWhite);
    // The event is never consumed, so the click or key still reaches the box.
    return QDialog::eventFilter(watched, event);
}

void frmBetalning::closeEvent(QCloseEvent *event)
{
    // Not QDialog's own step, which would reject (and so close) once more.
    event->accept();
    // Emitted only after the event is accepted, so listeners learn of a close that does happen.
    emit closed();
}

} // namespace klubbix
