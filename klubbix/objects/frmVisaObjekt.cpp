// The object view: the window, its controls and menus, opening and the small
// handlers (help icons, the windows opened from the view).

#include "klubbix/objects/frmVisaObjekt.h"

#include "klubbix/customers/frmSaljare.h"
#include "klubbix/main/Pictures.h"
#include "klubbix/objects/frmExtraText.h"
#include "klubbix/objects/frmPicture.h"
#include "klubbix/settings/frmSiteMapp.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/CurrentAuction.h"
#include "shared/core/modLang.h"
#include "shared/core/ObjectNumbers.h"
#include "platform/ui/TallLetters.h"
#include "platform/ui/Twips.h"
#include "shared/ui/MoveFocus.h"
#include "shared/ui/SelectOnEntry.h"
#include "shared/ui/SteadyLabel.h"
#include "shared/ui/WindowLabels.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QSlider>
#include <QStyle>
#include <QToolButton>
#include <QVBoxLayout>

namespace klubbix {

namespace {

// The one view that objects open in, or null when none is loaded. Open() sets it and
// forgetInstance() clears it, so at most one view is reachable at a time.
frmVisaObjekt *gInstance = nullptr;

const QColor kYellow(255, 255, 0);
// Background of the read-only boxes (the fee column and the winning-bid box), so the clerk can
// tell computed values from values typed in.
const QColor kLockedGrey(224, 224, 224);
// Used for the tender warning frame and its text, the red "ANBUD !" caption and the upward reserve
// arrow of the bid grid.
const QColor kWarningRed(255, 0, 0);

// Paints a width × height pixmap by calling paint with an antialiased painter. Every marker and
// icon in this file is built through it.
QPixmap drawn(int width, int height, const std::function<void(QPainter &)> &paint)
{
    QPixmap pixmap(width, height);
    // Starts fully transparent, so only the shapes that paint draws show over the label or grid
    // cell behind them.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    paint(p);
    return pixmap;
}

// A small person: the marker of a bidder in the bid grid.
QPixmap personMarker(const QColor &color)
{
    return drawn(14, 14, [&](QPainter &p) {
        // The outline is the fill colour darkened to 150 %, so each marker keeps its own hue. The
        // blue bidder and the orange alternative bidder below both get a matching darker edge.
        p.setPen(QPen(color.darker(150), 1));
        p.setBrush(color);
        p.drawEllipse(QRectF(4, 1, 6, 6));
        QPainterPath body;
        body.moveTo(1.5, 13.5);
        // The shoulders form one Bézier arch from (1.5, 13.5) to (12.5, 13.5), closed along the
        // bottom edge. It sits under the 6 × 6 head drawn at (4, 1).
        body.cubicTo(1.5, 7, 12.5, 7, 12.5, 13.5);
        body.closeSubpath();
        p.drawPath(body);
    });
}

// An arrow up or down: the reserve markers of the bid grid.
QPixmap arrowMarker(const QColor &color, bool up)
{
    return drawn(12, 12, [&](QPainter &p) {
        p.setPen(Qt::NoPen);
        p.setBrush(color);
        QPolygonF arrow;
        // Up: the tip is at (6, 1), the head widens to x 1–11 at y 7, and the shaft runs x 4–8
        // down to y 11. Down mirrors the same seven points vertically inside the 12 × 12 box.
        if (up)
            arrow << QPointF(6, 1) << QPointF(11, 7) << QPointF(8, 7) << QPointF(8, 11) << QPointF(4, 11)
                  << QPointF(4, 7) << QPointF(1, 7);
        else
            arrow << QPointF(6, 11) << QPointF(11, 5) << QPointF(8, 5) << QPointF(8, 1) << QPointF(4, 1)
                  << QPointF(4, 5) << QPointF(1, 5);
        p.drawPolygon(arrow);
    });
}

// The previous and next arrows beside the number box.
QPixmap stepArrow(bool forward)
{
    return drawn(18, 18, [&](QPainter &p) {
        p.setPen(QPen(QColor(0, 60, 140), 1));
        p.setBrush(QColor(70, 130, 210));
        QPolygonF arrow;
        // A filled triangle whose point faces the direction of travel: x 15 for next, x 3 for
        // previous, both centred on y 9 of the 18 × 18 box.
        if (forward)
            arrow << QPointF(4, 2) << QPointF(15, 9) << QPointF(4, 16);
        else
            arrow << QPointF(14, 2) << QPointF(3, 9) << QPointF(14, 16);
        p.drawPolygon(arrow);
    });
}

// A telephone receiver: the telephone-bid icon.
QPixmap telephoneIcon()
{
    return drawn(24, 24, [](QPainter &p) {
        p.setPen(QPen(QColor(40, 40, 40), 1));
        p.setBrush(QColor(30, 30, 30));
        QPainterPath handset;
        handset.moveTo(3, 9);
        handset.cubicTo(3, 4, 21, 4, 21, 9);
        handset.lineTo(17, 11);
        handset.lineTo(15, 8);
        handset.cubicTo(12, 7, 12, 7, 9, 8);
        handset.lineTo(7, 11);
        handset.closeSubpath();
        p.drawPath(handset);
        // The red rounded block under the dark handset is the telephone body.
        p.setBrush(QColor(200, 40, 40));
        p.drawRoundedRect(QRectF(5, 12, 14, 9), 2, 2);
    });
}

// A picture box: a label that shows a picture and reacts to clicks.
QLabel *pictureBox(QWidget *parent, const char *name, const QPixmap &pixmap, const QString &toolTip = QString())
{
    auto *label = new QLabel(parent);
    label->setObjectName(QString::fromUtf8(name));
    label->setPixmap(pixmap);
    label->setToolTip(toolTip);
    // The hand cursor is the only sign that the label can be clicked. The click itself reaches a
    // handler through eventFilter, not through a signal of the label.
    label->setCursor(Qt::PointingHandCursor);
    return label;
}

QLineEdit *textBox(QWidget *parent, const char *name, int maxLength = 0)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromUtf8(name));
    // A maxLength of 0 (the default) or below leaves the QLineEdit's own limit in place. For
    // example, tboxKassa gets 15 characters, while tboxSäljare keeps the default.
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    return box;
}

// A control that comes and goes with the object shown keeps its room in the
// layout while hidden.
void keepRoomWhenHidden(QWidget *control)
{
    QSizePolicy policy = control->sizePolicy();
    // Without this, hiding the control would let the layout close up and shift the controls around
    // it.
    policy.setRetainSizeWhenHidden(true);
    control->setSizePolicy(policy);
}

// A locked grey box of the fee column.
QLineEdit *lockedBox(QWidget *parent, const char *name)
{
    QLineEdit *box = textBox(parent, name);
    box->setReadOnly(true);
    // Click focus only: Tab passes over these computed boxes, but a click can still select and
    // copy their value.
    box->setFocusPolicy(Qt::ClickFocus);
    box->setAlignment(Qt::AlignRight);
    QPalette palette = box->palette();
    palette.setColor(QPalette::Base, kLockedGrey);
    box->setPalette(palette);
    return box;
}

} // namespace

// Only returns the loaded view and never creates one; it is null before the first Open() and after
// the view is destroyed.
frmVisaObjekt *frmVisaObjekt::Instance() { return gInstance; }

frmVisaObjekt *frmVisaObjekt::Open()
{
    // A view that is already loaded is reused rather than built a second time.
    if (gInstance) {
        // The open view moves to the object asked for, as a typed number would.
        frmVisaObjekt *view = gInstance;
        view->TboxObjektnr->setText(ObjectNumberText(gblCurrentObjectNumber));
        // The move to the typed number runs through afterBoxes, so if it shows a message box,
        // focus is sent back to the box the clerk was in.
        view->afterBoxes([view] { view->moveTo(Move::Typed); });
        view->show();
        view->raise();
        view->activateWindow();
        return view;
    }
    auto *view = new frmVisaObjekt;
    // Registered before Form_Load runs, so during loading the new view is already the one
    // Instance() returns.
    gInstance = view;
    // A load that reports failure returns nullptr at once. The view is then neither centred nor
    // shown.
    if (!view->Form_Load())
        return nullptr;
    // Centred only on the first opening. A reused view stays where the clerk left it.
    view->centreOnScreen();
    view->show();
    return view;
}

frmVisaObjekt::frmVisaObjekt()
{
    setObjectName(QStringLiteral("frmVisaObjekt"));
    // Closing deletes the view. Its destructor clears gInstance, so the next Open() builds and
    // loads a fresh view.
    setAttribute(Qt::WA_DeleteOnClose);
    // A fixed-size window with a title bar and a close button only, without minimise or maximise
    // buttons.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint |
                   Qt::MSWindowsFixedSizeDialogHint);
    setWindowTitle(QStringLiteral("Objekt"));
    buildWindow();
    buildMenus();
    connectHandlers();
    // The window takes exactly its layout's size hint and cannot be resized. Controls that are
    // shown or hidden keep their reserved room (see keepRoomWhenHidden), so the size does not
    // jump.
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

// Deregisters on destruction, which also covers the WA_DeleteOnClose path.
frmVisaObjekt::~frmVisaObjekt() { forgetInstance(); }

void frmVisaObjekt::forgetInstance()
{
    // A view on its way out is no longer the one to open objects in.
    if (gInstance == this)
        gInstance = nullptr;
}

// Stores the writer by moving it in. Any earlier writer is replaced.
void frmVisaObjekt::setListRowWriter(ListRowWriter writer) { listRowWriter_ = std::move(writer); }

void frmVisaObjekt::centreOnScreen()
{
    // The size must be final before centring: frameGeometry() is read right after, and a stale
    // size would put the window off centre.
    adjustSize();
    // With no primary screen the window keeps whatever position it already has.
    if (QScreen *screen = QGuiApplication::primaryScreen()) {
        QRect frame = frameGeometry();
        frame.moveCenter(screen->availableGeometry().center());
        move(frame.topLeft());
    }
}

void frmVisaObjekt::buildWindow()
{
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralWidget"));
    setCentralWidget(central);
    auto *main = new QVBoxLayout(central);

    // --- Across the top: the slider and the number box ------------------------
    Slider1 = new QSlider(Qt::Horizontal, central);
    Slider1->setObjectName(QStringLiteral("Slider1"));
    Slider1->setTickPosition(QSlider::TicksBelow);
    // A page step of 1 makes Page Up and Page Down move one slider position, just as the arrow
    // keys do.
    Slider1->setPageStep(1);
    main->addWidget(Slider1);

    auto *numberRow = new QHBoxLayout;
    Picture3 = pictureBox(central, "Picture3", stepArrow(false), QStringLiteral("Föregående objekt F4"));
    TboxObjektnr = textBox(central, "TboxObjektnr");
    // Example: a 9 pt base font becomes 11.7 pt bold here, and labObjektnr below shares the same
    // font.
    TboxObjektnr->setFixedWidth(90);
    QFont numberFont = TboxObjektnr->font();
    numberFont.setBold(true);
    numberFont.setPointSizeF(numberFont.pointSizeF() * 1.3);
    TboxObjektnr->setFont(numberFont);
    Picture1 = pictureBox(central, "Picture1", stepArrow(true), QStringLiteral("Nästa objekt F5"));
    labObjektnr = NewCaption(central, "labObjektnr", "");
    // Plain text, so whatever the caption is set to is shown literally and never read as rich
    // text.
    labObjektnr->setTextFormat(Qt::PlainText);
    labObjektnr->setFont(numberFont);
    cmdExtraText = new QToolButton(central);
    cmdExtraText->setObjectName(QStringLiteral("cmdExtraText"));
    cmdExtraText->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    cmdExtraText->setToolTip(QStringLiteral("Extra beskrivning..."));
    cmdPicture = new QToolButton(central);
    cmdPicture->setObjectName(QStringLiteral("cmdPicture"));
    cmdPicture->setIcon(style()->standardIcon(QStyle::SP_DesktopIcon));
    cmdPicture->setToolTip(QStringLiteral("Bild..."));
    numberRow->addWidget(NewCaption(central, "labObjektnrCaption", "Objektnr"));
    numberRow->addWidget(Picture3);
    numberRow->addWidget(TboxObjektnr);
    numberRow->addWidget(Picture1);
    numberRow->addSpacing(12);
    numberRow->addWidget(labObjektnr);
    numberRow->addStretch(1);
    numberRow->addWidget(cmdExtraText);
    numberRow->addWidget(cmdPicture);
    main->addLayout(numberRow);

    auto *body = new QHBoxLayout;
    main->addLayout(body);

    // --- The object's own fields ------------------------------------------------
    auto *fields = new QGridLayout;
    int r = 0;
    fields->addWidget(NewCaption(central, "labBeskrivning", "Beskrivning"), r, 0, Qt::AlignTop);
    tboxBeskrivning = new QPlainTextEdit(central);
    tboxBeskrivning->setObjectName(QStringLiteral("tboxBeskrivning"));
    // Without this, Tab would insert a tab into the description instead of moving on to the next
    // field.
    tboxBeskrivning->setTabChangesFocus(true);
    tboxBeskrivning->setFixedHeight(80);
    fields->addWidget(tboxBeskrivning, r++, 1, 1, 2);
    Label7 = NewCaption(central, "Label7", "SäljareNr");
    // The underline and the hand cursor mark the "SäljareNr" caption as clickable. A click reaches
    // Label7_Click through eventFilter.
    QFont underlined = Label7->font();
    underlined.setUnderline(true);
    Label7->setFont(underlined);
    Label7->setCursor(Qt::PointingHandCursor);
    fields->addWidget(Label7, r, 0);
    tboxSäljare = textBox(central, "tboxSäljare");
    fields->addWidget(tboxSäljare, r++, 1);
    fields->addWidget(NewCaption(central, "labKassa", "Kassa"), r, 0);
    tboxKassa = textBox(central, "tboxKassa", 15);
    fields->addWidget(tboxKassa, r++, 1);
    fields->addWidget(NewCaption(central, "labSkick", "Skick"), r, 0);
    tboxSkick = textBox(central, "tboxSkick", 100);
    fields->addWidget(tboxSkick, r++, 1, 1, 2);
    fields->addWidget(NewCaption(central, "labKategori", "Kategori"), r, 0);
    cboCategory = new QComboBox(central);
    cboCategory->setObjectName(QStringLiteral("cboCategory"));
    // Editable, but with NoInsert: text the clerk types stays in the edit line and is never added
    // to the list of categories.
    cboCategory->setEditable(true);
    cboCategory->setInsertPolicy(QComboBox::NoInsert);
    cboCategory->lineEdit()->setMaxLength(255);
    FitRowsToTallLetters(cboCategory);
    fields->addWidget(cboCategory, r++, 1, 1, 2);
    fields->addWidget(NewCaption(central, "labStartpris", "Startpris"), r, 0);
    TboxStartPrice = textBox(central, "TboxStartPrice", 30);
    fields->addWidget(TboxStartPrice, r++, 1);
    fields->addWidget(NewCaption(central, "labUtropspris", "Utropspris"), r, 0);
    tboxUtropspris = textBox(central, "tboxUtropspris");
    fields->addWidget(tboxUtropspris, r++, 1);
    fields->addWidget(NewCaption(central, "labBevakning", "Bevakning"), r, 0);
    tboxBevakning = textBox(central, "tboxBevakning", 8);
    fields->addWidget(tboxBevakning, r++, 1);
    CheckTyp = new QCheckBox(QStringLiteral("Anbudsobjekt"), central);
    CheckTyp->setObjectName(QStringLiteral("CheckTyp"));
    fields->addWidget(CheckTyp, r, 0, 1, 2);
    checkDDS = new QCheckBox(QStringLiteral("DroitDeSuite"), central);
    checkDDS->setObjectName(QStringLiteral("checkDDS"));
    fields->addWidget(checkDDS, r++, 2);
    checkÅterköp = new QCheckBox(QStringLiteral("Återköp av objekt"), central);
    checkÅterköp->setObjectName(QStringLiteral("checkÅterköp"));
    checkÅterköp->setToolTip(QStringLiteral("Kryssa för om du använder Kbx-Display och objektet är osålt"));
    fields->addWidget(checkÅterköp, r, 0, 1, 2);
    // The help icon for the buy-back option. Its click shows the message of Picture8_Click.
    Picture8 = pictureBox(central, "Picture8", PicturePixmap(Picture::Help, 16));
    fields->addWidget(Picture8, r++, 2, Qt::AlignLeft);
    picobjektTyp = new QFrame(central);
    picobjektTyp->setObjectName(QStringLiteral("picobjektTyp"));
    picobjektTyp->setFrameShape(QFrame::Box);
    picobjektTyp->setLineWidth(2);
    {
        QPalette palette = picobjektTyp->palette();
        palette.setColor(QPalette::WindowText, kWarningRed);
        picobjektTyp->setPalette(palette);
    }
    auto *warning = new QVBoxLayout(picobjektTyp);
    // Wrapped within a fixed room, shown or not, in any language.
    labobjektTyp = new SteadyLabel(
        QStringLiteral("Anbudsobjekt: Uppdateringar bör endast ske genom anbud då i annat fall systemet sätts ur spel!"),
        40, 4, picobjektTyp);
    labobjektTyp->setObjectName(QStringLiteral("labobjektTyp"));
    labobjektTyp->setFixedWidth(260);
    {
        QPalette palette = labobjektTyp->palette();
        palette.setColor(QPalette::WindowText, kWarningRed);
        labobjektTyp->setPalette(palette);
    }
    warning->addWidget(labobjektTyp);
    // The warning comes and goes with the object: its room stays, so that
    // the buttons below stay where the clerk sees them. (A frame never shown
    // yet counts its label as hidden too: the room is the label's own.)
    keepRoomWhenHidden(picobjektTyp);
    // The frame's minimum size is the label's size hint grown by the layout margins and the
    // frame's own margins. The room is therefore known before the frame is first shown.
    picobjektTyp->setMinimumSize(
        labobjektTyp->sizeHint().grownBy(warning->contentsMargins() + picobjektTyp->contentsMargins()));
    fields->addWidget(picobjektTyp, r++, 0, 1, 3);
    // The empty row after the last field takes all spare height, which keeps the fields packed at
    // the top of their column.
    fields->setRowStretch(r, 1);
    body->addLayout(fields);

    // --- Hammer price, fees, buyer and paid state ------------------------------
    auto *price = new QGridLayout;
    r = 0;
    price->addWidget(NewCaption(central, "labPris", "Pris/högsta bud"), r, 0);
    tboxPrisIKr = textBox(central, "tboxPrisIKr", 8);
    // Right-aligned like the locked fee boxes below it, so all the amounts line up in one column.
    tboxPrisIKr->setAlignment(Qt::AlignRight);
    QFont priceFont = tboxPrisIKr->font();
    priceFont.setBold(true);
    tboxPrisIKr->setFont(priceFont);
    price->addWidget(tboxPrisIKr, r++, 1);
    labMoms = NewCaption(central, "labMoms", "+ Moms");
    // Each fee row pairs a caption with a locked box. The caption is kept as a member, unlike most
    // captions, which are made inline.
    tboxMoms = lockedBox(central, "tboxMoms");
    price->addWidget(labMoms, r, 0);
    price->addWidget(tboxMoms, r++, 1);
    labKöpareAvg = NewCaption(central, "labKöpareAvg", "+ Köpareavgift");
    tboxKöpareAvg = lockedBox(central, "tboxKöpareAvg");
    price->addWidget(labKöpareAvg, r, 0);
    price->addWidget(tboxKöpareAvg, r++, 1);
    labSlagavgift = NewCaption(central, "labSlagavgift", "+ Slagavgift");
    tboxSlagAvgift = lockedBox(central, "tboxSlagAvgift");
    price->addWidget(labSlagavgift, r, 0);
    price->addWidget(tboxSlagAvgift, r++, 1);
    labDDS = NewCaption(central, "labDDS", "+ Droit De Suit _%");
    tboxDroitDeSuit = lockedBox(central, "tboxDroitDeSuit");
    price->addWidget(labDDS, r, 0);
    price->addWidget(tboxDroitDeSuit, r++, 1);
    labPrisInkmoms = NewCaption(central, "labPrisInkmoms", "= Summa");
    tboxPrisInkMoms = lockedBox(central, "tboxPrisInkMoms");
    tboxPrisInkMoms->setFont(priceFont);
    price->addWidget(labPrisInkmoms, r, 0);
    price->addWidget(tboxPrisInkMoms, r++, 1);
    price->addWidget(NewCaption(central, "labKopareNr", "KöpareNr"), r, 0);
    tboxAuktionsnr = textBox(central, "tboxAuktionsnr");
    tboxAuktionsnr->setFont(priceFont);
    price->addWidget(tboxAuktionsnr, r++, 1);
    auto *frameBetalat = new QGroupBox(QStringLiteral("Betalat"), central);
    frameBetalat->setObjectName(QStringLiteral("frameBetalat"));
    auto *paidRow = new QHBoxLayout(frameBetalat);
    optJa = new QRadioButton(QStringLiteral("Ja"), frameBetalat);
    optJa->setObjectName(QStringLiteral("optJa"));
    optNej = new QRadioButton(QStringLiteral("Nej"), frameBetalat);
    optNej->setObjectName(QStringLiteral("optNej"));
    // "Nej" starts checked, so a newly built view reads as unpaid until a load sets the pair.
    optNej->setChecked(true);
    paidRow->addWidget(optJa);
    paidRow->addWidget(optNej);
    price->addWidget(frameBetalat, r++, 0, 1, 2);
    cmdRäknaOm = new QPushButton(QStringLiteral("Räkna om"), central);
    cmdRäknaOm->setObjectName(QStringLiteral("cmdRäknaOm"));
    cmdRäknaOm->hide();
    // The spare height again goes below the last row, which keeps the price column at the top.
    price->setRowStretch(r, 1);
    body->addLayout(price);

    // --- The bid panel ("Notarieruta") ----------------------------------------
    auto *notarie = new QGroupBox(QStringLiteral("Notarieruta"), central);
    notarie->setObjectName(QStringLiteral("frameNotarieruta"));
    auto *panel = new QGridLayout(notarie);
    auto *indicators = new QHBoxLayout;
    Picture2 = pictureBox(notarie, "Picture2", PicturePixmap(Picture::RowIcon, 20));
    Picture2->setCursor(Qt::ArrowCursor);
    labAnbud = NewCaption(notarie, "labAnbud", "ANBUD !");
    {
        QFont bold = labAnbud->font();
        bold.setBold(true);
        labAnbud->setFont(bold);
        // Red only while enabled: disabled (no valid bid) it greys out like
        // any disabled text, so the clerk sees the state at a glance.
        QPalette palette = labAnbud->palette();
        // Only the Active and Inactive groups are set. The Disabled group keeps the style's grey,
        // which the existing comment above relies on.
        palette.setColor(QPalette::Active, QPalette::WindowText, kWarningRed);
        palette.setColor(QPalette::Inactive, QPalette::WindowText, kWarningRed);
        labAnbud->setPalette(palette);
    }
    PicTelefonbud = pictureBox(notarie, "PicTelefonbud", telephoneIcon(),
                               QStringLiteral("Klicka för att se telefonbud kopplat till aktuellt objekt..."));
    // Hidden at build time. keepRoomWhenHidden below still reserves its place in the indicator
    // row.
    PicTelefonbud->hide();
    cmdAnbud = new QPushButton(QStringLiteral("Visa anbud >>"), notarie);
    cmdAnbud->setObjectName(QStringLiteral("cmdAnbud"));
    // Starts both disabled and hidden.
    cmdAnbud->setEnabled(false);
    cmdAnbud->hide();
    // The bid mark and the telephone come and go with the object; the grid
    // below them stays where it is.
    keepRoomWhenHidden(Picture2);
    keepRoomWhenHidden(PicTelefonbud);
    indicators->addWidget(Picture2);
    indicators->addWidget(labAnbud);
    indicators->addStretch(1);
    indicators->addWidget(PicTelefonbud);
    panel->addLayout(indicators, 0, 0, 1, 3);

    MSFlexGrid1 = new FlexGrid(notarie);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setSelectionMode(FlexGrid::flexSelectionByRow);
    // The width is 3200 twips converted to pixels through kTwipsPerPixel, and the height is a
    // fixed 150 pixels. The grid does not grow with the window.
    MSFlexGrid1->setFixedSize(3200 / kTwipsPerPixel, 150);
    panel->addWidget(MSFlexGrid1, 1, 0, 1, 3);

    // The telephone-bid layer lies over the bid grid.
    LayerTelefonbud = new QFrame(notarie);
    LayerTelefonbud->setObjectName(QStringLiteral("LayerTelefonbud"));
    LayerTelefonbud->setFrameShape(QFrame::Box);
    // Auto-fill with the tooltip colours makes the layer opaque, so the grid beneath does not show
    // through its text.
    LayerTelefonbud->setAutoFillBackground(true);
    {
        QPalette palette = LayerTelefonbud->palette();
        palette.setColor(QPalette::Window, palette.color(QPalette::ToolTipBase));
        palette.setColor(QPalette::WindowText, palette.color(QPalette::ToolTipText));
        LayerTelefonbud->setPalette(palette);
    }
    auto *layer = new QGridLayout(LayerTelefonbud);
    Label8 = NewCaption(LayerTelefonbud, "Label8", "Telefonbud");
    Label9 = NewCaption(LayerTelefonbud, "Label9", "Stäng");
    Label9->setAlignment(Qt::AlignRight);
    // "Stäng" acts as a link. Its click reaches Label9_Click through eventFilter.
    Label9->setCursor(Qt::PointingHandCursor);
    {
        QFont bold = Label8->font();
        bold.setBold(true);
        Label8->setFont(bold);
        bold.setUnderline(true);
        Label9->setFont(bold);
        QPalette palette = Label9->palette();
        // The link is drawn in the palette's highlight colour, underlined and bold.
        palette.setColor(QPalette::WindowText, palette.color(QPalette::Highlight));
        Label9->setPalette(palette);
    }
    LabTelefonbud = NewCaption(LayerTelefonbud, "LabTelefonbud", "");
    LabTelefonbud->setTextFormat(Qt::PlainText);
    LabTelefonbud->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    LabTelefonbud->setWordWrap(true);
    layer->addWidget(Label8, 0, 0);
    layer->addWidget(Label9, 0, 1);
    layer->addWidget(LabTelefonbud, 1, 0, 1, 2);
    layer->setRowStretch(1, 1);
    // The layer takes the same grid cell (row 1, all three columns) as MSFlexGrid1. Because it is
    // added later, it is drawn over the grid whenever it is shown.
    panel->addWidget(LayerTelefonbud, 1, 0, 1, 3);
    // Hidden until it is asked for, so the bid grid is what shows at first.
    LayerTelefonbud->hide();

    Label11 = NewCaption(notarie, "Label11", "Direkt vinnande anbud");
    Picture6 = pictureBox(notarie, "Picture6", PicturePixmap(Picture::Help, 16));
    tboxLägstaVinnandeBud = textBox(notarie, "tboxLägstaVinnandeBud");
    tboxLägstaVinnandeBud->setReadOnly(true);
    // Built like lockedBox but in bold; it can be selected by a click but is skipped by Tab.
    tboxLägstaVinnandeBud->setFocusPolicy(Qt::ClickFocus);
    tboxLägstaVinnandeBud->setAlignment(Qt::AlignRight);
    {
        QFont bold = tboxLägstaVinnandeBud->font();
        bold.setBold(true);
        tboxLägstaVinnandeBud->setFont(bold);
        QPalette palette = tboxLägstaVinnandeBud->palette();
        palette.setColor(QPalette::Base, kLockedGrey);
        tboxLägstaVinnandeBud->setPalette(palette);
    }
    Command3 = new QPushButton(QStringLiteral("<<  Överför data"), notarie);
    Command3->setObjectName(QStringLiteral("Command3"));
    panel->addWidget(Label11, 2, 0);
    panel->addWidget(Picture6, 2, 1);
    panel->addWidget(tboxLägstaVinnandeBud, 2, 2);
    panel->addWidget(Command3, 3, 0, 1, 3);
    panel->addWidget(cmdAnbud, 4, 0);

    // Hidden picture holders of the grid's markers.
    FlexGridUserImg = pictureBox(notarie, "FlexGridUserImg", personMarker(QColor(40, 110, 200)));
    FlexGridUserImgAlternativbud =
        pictureBox(notarie, "FlexGridUserImgAlternativbud", personMarker(QColor(230, 140, 20)));
    imgBidLow = pictureBox(notarie, "imgBidLow", arrowMarker(QColor(30, 150, 60), false));
    imgBidHeigh = pictureBox(notarie, "imgBidHeigh", arrowMarker(kWarningRed, true));
    // The holders are never shown: only their pixmaps are of use, as the markers drawn in the bid
    // grid.
    for (QLabel *holder : {FlexGridUserImg, FlexGridUserImgAlternativbud, imgBidLow, imgBidHeigh})
        holder->hide();
    // Aligned to the top, so the panel keeps its own height and does not stretch to the height of
    // the field column.
    body->addWidget(notarie, 0, Qt::AlignTop);

    // --- Settings of the view -----------------------------------------------------
    auto *settings = new QHBoxLayout;
    CheckTabStandard = new QCheckBox(QStringLiteral("Använd standard tab ordning"), central);
    CheckTabStandard->setObjectName(QStringLiteral("CheckTabStandard"));
    CheckPrintKvittoSmall = new QCheckBox(
        QStringLiteral("Skriv ut kvitto(enkelt) automatiskt.(Vid växling till nästa objekt fr. KöpareNr)"), central);
    CheckPrintKvittoSmall->setObjectName(QStringLiteral("CheckPrintKvittoSmall"));
    settings->addWidget(CheckTabStandard);
    settings->addWidget(CheckPrintKvittoSmall);
    settings->addStretch(1);
    main->addLayout(settings);

    // --- Bottom row: save, receipts, close -------------------------------------------
    auto *bottom = new QHBoxLayout;
    Command1 = new QPushButton(QStringLiteral("Spara"), central);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setEnabled(false);
    Command2 = new QPushButton(QStringLiteral("Kvitto F9"), central);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setToolTip(QStringLiteral("Skriv ut kvitto för köpare utan kundnummer"));
    cmdStäng = new QPushButton(QStringLiteral("Stäng"), central);
    cmdStäng->setObjectName(QStringLiteral("cmdStäng"));
    Picture7 = pictureBox(central, "Picture7", PicturePixmap(Picture::Help, 16));
    auto *frameLitetKvitto = new QGroupBox(QStringLiteral("Litet kvitto"), central);
    frameLitetKvitto->setObjectName(QStringLiteral("frameLitetKvitto"));
    auto *small = new QHBoxLayout(frameLitetKvitto);
    CmdPrintKvittoSmallStandardPrinter = new QPushButton(QStringLiteral("Kvitto(standardskrivare)"), frameLitetKvitto);
    CmdPrintKvittoSmallStandardPrinter->setObjectName(QStringLiteral("CmdPrintKvittoSmallStandardPrinter"));
    Command10 = new QPushButton(QStringLiteral("Kvitto (Skrivare)"), frameLitetKvitto);
    Command10->setObjectName(QStringLiteral("Command10"));
    small->addWidget(CmdPrintKvittoSmallStandardPrinter);
    small->addWidget(Command10);
    bottom->addWidget(Command1);
    bottom->addWidget(Command2);
    bottom->addWidget(cmdStäng);
    bottom->addWidget(Picture7);
    bottom->addStretch(1);
    bottom->addWidget(frameLitetKvitto);
    main->addLayout(bottom);

    // The controls in their design order, from the number box through the fields, price, grid and
    // settings to the receipt buttons. The locked fee boxes and the help icons are not in the
    // list.
    designOrder_ = {TboxObjektnr, tboxBeskrivning, tboxSäljare, tboxKassa, tboxSkick, cboCategory,
                    TboxStartPrice, tboxUtropspris, tboxBevakning, CheckTyp, checkDDS, checkÅterköp,
                    tboxPrisIKr, tboxAuktionsnr, optJa, optNej, MSFlexGrid1, Command3, Slider1,
                    CheckTabStandard, CheckPrintKvittoSmall, Command1, Command2, cmdStäng,
                    CmdPrintKvittoSmallStandardPrinter, Command10};
}

void frmVisaObjekt::buildMenus()
{
    // Adds a named menu entry. An empty key sequence leaves the entry without a shortcut, as with
    // "Karta".
    auto item = [this](QMenu *menu, const char *name, const char *text, const QKeySequence &shortcut) {
        QAction *action = menu->addAction(QString::fromUtf8(text));
        action->setObjectName(QString::fromUtf8(name));
        if (!shortcut.isEmpty())
            action->setShortcut(shortcut);
        return action;
    };
    QMenu *arkiv = menuBar()->addMenu(QStringLiteral("&Arkiv"));
    arkiv->setObjectName(QStringLiteral("mnuArkiv"));
    mnuSpara = item(arkiv, "mnuSpara", "Spara", QKeySequence(Qt::CTRL | Qt::Key_S));
    mnuStäng = item(arkiv, "mnuStäng", "Stäng", QKeySequence(Qt::CTRL | Qt::Key_Q));

    QMenu *objekt = menuBar()->addMenu(QStringLiteral("Objekt"));
    objekt->setObjectName(QStringLiteral("mnuObjekt"));
    mnuNästaObjekt = item(objekt, "mnuNästaObjekt", "Nästa objekt", Qt::Key_F5);
    mnuFöregåendeObjekt = item(objekt, "mnuFöregåendeObjekt", "Föregående objekt", Qt::Key_F4);

    QMenu *kvitto = menuBar()->addMenu(QStringLiteral("Kvitto"));
    kvitto->setObjectName(QStringLiteral("mnuKvitto"));
    mnuKvittoTillSkrivare = item(kvitto, "mnuKvittoTillSkrivare", "&Kvitto till skrivare", Qt::Key_F9);
    mnuKvittoTillExcel = item(kvitto, "mnuKvittoTillExcel", "&Kvitto till Excel", Qt::Key_F11);

    QMenu *help = menuBar()->addMenu(QStringLiteral("Hjälp"));
    help->setObjectName(QStringLiteral("mnuHjälp"));
    // No shortcut: the empty key sequence is skipped inside item.
    mnuKarta = item(help, "mnuKarta", "Karta", {});
}

void frmVisaObjekt::connectHandlers()
{
    // Every command of the clerk's: the view is his again after whatever
    // box it showed.
    auto act = [this](auto handler) {
        // Turns a member-function pointer into a slot that runs the handler inside afterBoxes.
        // Every command wired through act therefore gets the focus return after message boxes.
        return [this, handler] { afterBoxes([this, handler] { std::invoke(handler, this); }); };
    };
    connect(mnuSpara, &QAction::triggered, this, act(&frmVisaObjekt::mnuSpara_Click));
    connect(mnuStäng, &QAction::triggered, this, act(&frmVisaObjekt::mnuStäng_Click));
    connect(mnuNästaObjekt, &QAction::triggered, this, act(&frmVisaObjekt::mnuNästaObjekt_Click));
    connect(mnuFöregåendeObjekt, &QAction::triggered, this, act(&frmVisaObjekt::mnuFöregåendeObjekt_Click));
    connect(mnuKarta, &QAction::triggered, this, act(&frmVisaObjekt::mnuKarta_Click));
    connect(Command1, &QPushButton::clicked, this, act(&frmVisaObjekt::Command1_Click));
    connect(cmdStäng, &QPushButton::clicked, this, act(&frmVisaObjekt::cmdStäng_Click));
    connect(cmdRäknaOm, &QPushButton::clicked, this, act(&frmVisaObjekt::cmdRäknaOm_Click));
    connect(cmdAnbud, &QPushButton::clicked, this, act(&frmVisaObjekt::cmdAnbud_Click));
    connect(Command3, &QPushButton::clicked, this, act(&frmVisaObjekt::Command3_Click));
    connect(cmdExtraText, &QToolButton::clicked, this, act(&frmVisaObjekt::cmdExtraText_Click));
    connect(cmdPicture, &QToolButton::clicked, this, act(&frmVisaObjekt::cmdPicture_Click));
    connect(MSFlexGrid1, &FlexGrid::DblClick, this, [this] {
        // A double-click on row 0 is ignored. Only rows from 1 downward open the bid handler.
        if (MSFlexGrid1->mouseRow() >= 1)
            afterBoxes([this] { MSFlexGrid1_DblClick(); });
    });
    connect(MSFlexGrid1, &FlexGrid::KeyDown, this, [this](int key, Qt::KeyboardModifiers) {
        // Return or Enter on the grid does the same as a double-click, without the row check.
        if (key == Qt::Key_Return || key == Qt::Key_Enter)
            afterBoxes([this] { MSFlexGrid1_DblClick(); });
    });

    // Edits that leave the view unsaved.
    for (QLineEdit *box : {tboxPrisIKr, tboxAuktionsnr, tboxBevakning, tboxKassa, tboxSkick, TboxStartPrice,
                           tboxSäljare, tboxUtropspris})
        connect(box, &QLineEdit::textChanged, this, &frmVisaObjekt::markUnsaved);
    connect(tboxBeskrivning, &QPlainTextEdit::textChanged, this, &frmVisaObjekt::markUnsaved);
    connect(cboCategory, &QComboBox::editTextChanged, this, &frmVisaObjekt::markUnsaved);
    // activated also fires when the clerk picks the item already shown, where editTextChanged
    // would not fire.
    connect(cboCategory, &QComboBox::activated, this, &frmVisaObjekt::markUnsaved);
    for (QAbstractButton *button : std::initializer_list<QAbstractButton *>{optJa, optNej, checkÅterköp})
        connect(button, &QAbstractButton::toggled, this, &frmVisaObjekt::markUnsaved);
    // This toggle enables Spara directly instead of going through markUnsaved.
    connect(checkDDS, &QCheckBox::toggled, this, [this] { Command1->setEnabled(true); });
    connect(CheckTyp, &QCheckBox::toggled, this, &frmVisaObjekt::CheckTyp_Click);
    connect(CheckTabStandard, &QCheckBox::clicked, this, &frmVisaObjekt::CheckTabStandard_Click);
    connect(CheckPrintKvittoSmall, &QCheckBox::clicked, this, &frmVisaObjekt::CheckPrintKvittoSmall_Click);
    connect(CmdPrintKvittoSmallStandardPrinter, &QPushButton::clicked, this,
            act(&frmVisaObjekt::CmdPrintKvittoSmallStandardPrinter_Click));
    connect(Command10, &QPushButton::clicked, this, act(&frmVisaObjekt::Command10_Click));
    connect(Command2, &QPushButton::clicked, this, act(&frmVisaObjekt::Command2_Click));
    connect(mnuKvittoTillSkrivare, &QAction::triggered, this, act(&frmVisaObjekt::mnuKvittoTillSkrivare_Click));
    connect(mnuKvittoTillExcel, &QAction::triggered, this, act(&frmVisaObjekt::mnuKvittoTillExcel_Click));

    // The slider moves the view when the clerk moves it, not when a load
    // places it.
    connect(Slider1, &QSlider::valueChanged, this, [this, act] {
        // Only steps by key, wheel or page trigger a move here. During a drag, isSliderDown() is
        // true, so dragging from 3 to 7 moves nothing until the release below moves the view once.
        // settingSlider_ blocks values placed by code.
        if (!settingSlider_ && !Slider1->isSliderDown())
            act(&frmVisaObjekt::Slider1_Click)();
    });
    // Ends a drag with a single move to the position where the slider was released.
    connect(Slider1, &QSlider::sliderReleased, this, act(&frmVisaObjekt::Slider1_Click));

    // Keys, focus and clicks on picture boxes.
    for (QWidget *control : std::initializer_list<QWidget *>{
             TboxObjektnr, tboxPrisIKr, tboxAuktionsnr, optJa, optNej, checkÅterköp, tboxKassa, tboxSäljare,
             tboxBevakning, tboxUtropspris, tboxBeskrivning})
        control->installEventFilter(this);
    // Picture boxes and the two link captions get their clicks from eventFilter's
    // MouseButtonRelease branch, since a QLabel emits no click signal.
    for (QLabel *picture : {Picture1, Picture3, Picture6, Picture7, Picture8, PicTelefonbud, Label9, Label7})
        picture->installEventFilter(this);

    // The short boxes stand selected from position 0, length 55 (their whole
    // text) however the clerk comes in: the digits typed next replace the
    // old price or number.
    for (QLineEdit *box : {tboxPrisIKr, tboxAuktionsnr, tboxBevakning, tboxUtropspris})
        SelectOnEntry::Install(box, [](QLineEdit *entered) { entered->setSelection(0, 55); });
}

bool frmVisaObjekt::eventFilter(QObject *watched, QEvent *event)
{
    auto *widget = qobject_cast<QWidget *>(watched);
    switch (event->type()) {
    case QEvent::KeyPress: {
        const int key = static_cast<QKeyEvent *>(event)->key();
        // Only Return and Enter are taken over. Every other key goes on to the control unchanged.
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            break;
        bool handled = false;
        // afterBoxes calls the handler at once, so handled is already set when it returns. If
        // enterPressed reports true, the key is consumed.
        afterBoxes([&] { handled = enterPressed(widget); });
        if (handled)
            return true;
        break;
    }
    case QEvent::FocusIn:
        // Passed on to gotFocus, and the event still reaches the control through the base class.
        gotFocus(widget);
        break;
    case QEvent::FocusOut: {
        // A message box or menu taking the focus for a moment is no move of
        // the clerk's.
        const Qt::FocusReason reason = static_cast<QFocusEvent *>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            break;
        // The control takes its leave first (a text box drops its selection),
        // so that a check which sends the clerk back leaves the box as it
        // made it.
        const bool byClerk = !movingFocus_;
        // A box shown by the check below must not swallow the clerk's move.
        const InterruptedMove move(reason);
        // The control gets its own focus-out first. The event is then consumed below, so the
        // control does not receive it a second time.
        watched->event(event);
        // byClerk is false while sendBack is moving the focus, so lostFocus can tell the clerk's
        // moves from the view's own.
        lostFocus(widget, byClerk);
        // The interrupted move is only carried on for the clerk's own moves, never for a return
        // made by sendBack.
        if (byClerk)
            move.goOn();
        return true;
    }
    case QEvent::MouseButtonRelease: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // A click counts only when the left button is released inside the control. Pressing and
        // then dragging off the control does nothing.
        if (mouse->button() != Qt::LeftButton || !widget || !widget->rect().contains(mouse->position().toPoint()))
            break;
        void (frmVisaObjekt::*handler)() = nullptr;
        // Each watched picture or caption is mapped to its click handler. Anything else falls
        // through to the base class.
        if (watched == Picture1)
            handler = &frmVisaObjekt::Picture1_Click;
        else if (watched == Picture3)
            handler = &frmVisaObjekt::Picture3_Click;
        else if (watched == Picture6)
            handler = &frmVisaObjekt::Picture6_Click;
        else if (watched == Picture7)
            handler = &frmVisaObjekt::Picture7_Click;
        else if (watched == Picture8)
            handler = &frmVisaObjekt::Picture8_Click;
        else if (watched == PicTelefonbud)
            handler = &frmVisaObjekt::PicTelefonbud_Click;
        else if (watched == Label9)
            handler = &frmVisaObjekt::Label9_Click;
        else if (watched == Label7)
            handler = &frmVisaObjekt::Label7_Click;
        else
            break;
        // The click runs inside afterBoxes, and the release event is consumed.
        afterBoxes([this, handler] { (this->*handler)(); });
        return true;
    }
    default:
        break;
    }
    // Events not handled above get the normal QMainWindow filtering.
    return QMainWindow::eventFilter(watched, event);
}

void frmVisaObjekt::afterBoxes(const std::function<void()> &handler)
{
    // The count of message boxes before the handler runs. A higher count afterwards means the
    // handler showed one, and focus must be put back.
    const int before = MessageBoxesShown();
    // Guards against the handler deleting the view, for example through Stäng with
    // WA_DeleteOnClose. The check that follows tests it before touching any member.
    const QPointer<frmVisaObjekt> view(this);
    handler();
    // A command that closed the view (Stäng, a load that failed) leaves
    // nothing to come back to.
    if (!view || MessageBoxesShown() == before || !isVisible() || loadFailed_)
        return;
    // The widget that had focus inside the view gets the focus and the selection back.
    if (QWidget *box = focusWidget())
        sendBack(box);
}

void frmVisaObjekt::sendBack(QWidget *box)
{
    // The flag is raised only around MoveFocus, so the FocusOut this causes is not taken for a
    // move by the clerk.
    movingFocus_ = true;
    MoveFocus(box);
    movingFocus_ = false;
    // Re-entry and then a full selection, so that typing replaces the whole value. A line edit, a
    // plain text edit and the edit line of an editable combo are each handled. Any other control
    // only gets the focus back.
    SelectOnEntry::Reenter(box);
    if (auto *line = qobject_cast<QLineEdit *>(box))
        line->selectAll();
    else if (auto *text = qobject_cast<QPlainTextEdit *>(box))
        text->selectAll();
    else if (auto *combo = qobject_cast<QComboBox *>(box); combo && combo->lineEdit())
        combo->lineEdit()->selectAll();
}

// --- Help icons -------------------------------------------------------------------

void frmVisaObjekt::Picture6_Click()
{
    // The text goes through Translate, while the title "Info" is passed untranslated.
    MsgBox(Translate(QStringLiteral("Med direkt vinnande anbud menas det lägsta pris som det högsta anbudet kan "
                                    "vinna över de andra anbuden.")),
           QMessageBox::Information, QStringLiteral("Info"));
}

void frmVisaObjekt::Picture7_Click()
{
    MsgBox(Translate(QStringLiteral("Tryck på 'Spara' för att spara de nya ändringarna i databasen. Är det en "
                                    "betalning måste du först markera fältet 'Betalt' till 'Ja' och sedan trycka på "
                                    "'Kvitto/stäng' för att ändringarna ska sparas och kvitto skrivas ut.")),
           QMessageBox::Information, QStringLiteral("Hjälp"));
}

void frmVisaObjekt::Picture8_Click()
{
    // No title is passed, so MsgBox uses its own default title.
    MsgBox(Translate(QStringLiteral("Om det blir ett återköp och man skriver in ett pris sparas detta som högsta "
                                    "lagda bud. Detta kan sedan visas i redovisningen för säljare.")),
           QMessageBox::Information);
}

// --- Windows opened from the view ----------------------------------------------------

void frmVisaObjekt::cmdExtraText_Click()
{
    // With no object loaded there is no number to pass, and the click does nothing.
    if (!loadedNumber_)
        return;
    // A modal window on the stack: exec() blocks until it closes, and the window is destroyed when
    // the method returns.
    frmExtraText window(this);
    window.CurrentObno = ObjectNumberText(*loadedNumber_);
    // The extra text is opened for the loaded object's number, not for the number currently typed
    // in the box.
    window.exec();
}

void frmVisaObjekt::cmdPicture_Click()
{
    if (!loadedNumber_)
        return;
    frmPicture window(this);
    window.imgNr = ObjectNumberText(*loadedNumber_);
    window.exec();
}

void frmVisaObjekt::Label7_Click()
{
    // The picker disables the view until it closes.
    frmSaljare::OpenFrom(this);
}

void frmVisaObjekt::mnuKarta_Click()
{
    // The map comes from its own Instance(). It is shown and raised before the shape's fill colour
    // is set.
    frmSiteMapp *map = frmSiteMapp::Instance();
    map->show();
    map->raise();
    // Shape22 is given the fill colour kMapDotGreen each time the map is opened from this menu.
    map->Shape22->setFillColor(kMapDotGreen);
}

} // namespace klubbix
