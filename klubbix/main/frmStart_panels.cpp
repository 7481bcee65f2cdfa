// The main window's panels, its left menu with the hover marking, the header
// and the menu bar, and the panel switch `showFunction`.

#include "klubbix/main/frmStart.h"

#include "klubbix/main/NewsBrowser.h"
#include "klubbix/main/NewsSite.h"
#include "klubbix/main/Pictures.h"
#include "klubbix/settings/frmSiteMapp.h"
#include "klubbix/settings/frmSprakAdmin.h"
#include "platform/ui/FlexGrid.h"
#include "shared/data/modFilSparning.h"
#include "shared/data/modHelpFunktions.h"
#include "shared/ui/TranslateForm.h"
#include "platform/ui/TallLetters.h"
#include "platform/ui/Twips.h"
#include "shared/ui/WindowLabels.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMouseEvent>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>

namespace klubbix {

namespace {

// The five panel names that showFunction knows, as the callers pass them.
const QString kSearch = QStringLiteral("Search");
// Each of these strings must match, character for character, both the names that callers pass to
// showFunction and the names that menuFunctionOf returns; a name it does not know makes
// showFunction return without changing anything.
const QString kAuctions = QStringLiteral("TidigareAuktioner");
const QString kNewAuction = QStringLiteral("NyAuktion");
const QString kSystemInfo = QStringLiteral("SystemInfo");
const QString kWebInfo = QStringLiteral("WebInfo");

// All five panels are put at this spot in both buildPanels and showFunction, so they stack on one
// another. The left offset, 1485, is 15 twips right of the 1470-twip menu strip.
constexpr int kPanelLeftTwips = 1485;
constexpr int kPanelTopTwips = 1300;
constexpr int kMenuWidthTwips = 1470;
// The size in pixels of the left-menu and header icons; the help icons pass 18 instead.
constexpr int kIconSize = 32;

// Creates a label that holds only the picture, fixed at size by size, so that the layout code can
// place it by its corner.
QLabel *NewPicture(QWidget *parent, const QString &name, Picture picture, int size = kIconSize)
{
    auto *label = new QLabel(parent);
    label->setObjectName(name);
    label->setPixmap(PicturePixmap(picture, size));
    label->setFixedSize(size, size);
    return label;
}

// Verdana 12 pt bold, shared by the panel headings and the header title Label6.
QFont HeadingFont()
{
    QFont font(QStringLiteral("Verdana"));
    font.setPointSize(12);
    font.setBold(true);
    return font;
}

QLabel *NewHeading(QWidget *parent, const char *name, const QString &text)
{
    QLabel *label = NewLabel(parent, name, text);
    label->setFont(HeadingFont());
    return label;
}

// A label that reads as a link: blue and underlined.
QLabel *NewLinkLabel(QWidget *parent, const char *name, const QString &text)
{
    QLabel *label = NewLabel(parent, name, text);
    QFont font = label->font();
    font.setUnderline(true);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, QColor(0, 0, 255));
    label->setPalette(palette);
    return label;
}

// Every panel starts hidden, so that only the one showFunction picks appears. autoFillBackground
// paints the panel's own background, which hides whatever lies behind it in the shared spot.
QFrame *NewPanelFrame(QWidget *parent, const char *name)
{
    auto *frame = new QFrame(parent);
    frame->setObjectName(QString::fromLatin1(name));
    frame->setFrameShape(QFrame::NoFrame);
    frame->setAutoFillBackground(true);
    frame->hide();
    return frame;
}

} // namespace

// Builds the left menu strip. This window filters the strip and every icon and label on it (see
// eventFilter). Mouse tracking sends moves with no button held, and the hover underline needs
// those moves.
void frmStart::buildLeftMenu()
{
    MSFieldNew = new QFrame(canvas_);
    MSFieldNew->setObjectName(QStringLiteral("MSFieldNew"));
    MSFieldNew->setStyleSheet(QStringLiteral(
        "#MSFieldNew { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #e4ecf8, stop:1 #b8cbe9);"
        " border-right: 1px solid #8aa2c8; }"));
    MSFieldNew->setGeometry(0, 0, Px(kMenuWidthTwips), 600);
    MSFieldNew->setMouseTracking(true);
    MSFieldNew->installEventFilter(this);

    LabInternetConn = NewLabel(MSFieldNew, "LabInternetConn", QStringLiteral("Connection:"));
    QFont small = LabInternetConn->font();
    small.setPointSizeF(6.5);
    LabInternetConn->setFont(small);
    LabInternetConn->setWordWrap(true);
    LabInternetConn->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // The connection text fills the top 96 pixels, and the menu items start below it at 108.
    LabInternetConn->setGeometry(4, 4, MSFieldNew->width() - 8, 96);

    // Each entry keeps the address of the member that the loop sets, so that one loop can create
    // and store all five icon and label pairs.
    struct Item {
        QLabel **icon;
        const char *iconName;
        Picture picture;
        QLabel **label;
        const char *labelName;
        QString text;
    };
    // The order of this table sets the order down the strip. The label names do not follow that
    // order: lblItem4 is search and lblItem3 is system info. menuFunctionOf maps them the same
    // way.
    const Item items[] = {
        {&Picture4, "Picture4", Picture::Auctions, &lblItem1, "lblItem1", QStringLiteral("Tidigare auktioner")},
        {&Picture2, "Picture2", Picture::NewAuction, &lblItem2, "lblItem2", QStringLiteral("Ny auktion")},
        {&Picture3, "Picture3", Picture::Search, &lblItem4, "lblItem4", QStringLiteral("Sök objekt")},
        {&Picture5, "Picture5", Picture::SystemInfo, &lblItem3, "lblItem3", QStringLiteral("Systeminfo")},
        {&Picture10, "Picture10", Picture::News, &lblItem5, "lblItem5", QStringLiteral("Nyheter")},
    };
    // Each item takes 78 pixels: a 32-pixel icon, a 2-pixel gap and a 30-pixel label, plus
    // spacing. The tops come to 108, 186, 264, 342 and 420, so the last label ends at 484, inside
    // the 600-pixel strip.
    int y = 108;
    for (const Item &item : items) {
        QLabel *icon = NewPicture(MSFieldNew, QString::fromLatin1(item.iconName), item.picture);
        // Centres the icon: on a strip 98 pixels wide, it goes in at (98 - 32) / 2 = 33.
        icon->move((MSFieldNew->width() - kIconSize) / 2, y);
        icon->setCursor(Qt::ArrowCursor);
        icon->installEventFilter(this);
        *item.icon = icon;

        QLabel *label = NewLabel(MSFieldNew, item.labelName, item.text);
        label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
        label->setWordWrap(true);
        label->setGeometry(2, y + kIconSize + 2, MSFieldNew->width() - 4, 30);
        // With tracking on, a plain hover reaches eventFilter as MouseMove, which underlines the
        // label.
        label->setMouseTracking(true);
        label->installEventFilter(this);
        *item.label = label;
        y += 78;
    }
}

// Builds the white header band, the panel title Label6 and the five header icons. All five icons
// sit at the same twip spot and start hidden; showFunction shows the single icon that matches the
// chosen panel.
void frmStart::buildHeader()
{
    Shape1 = new QFrame(canvas_);
    Shape1->setObjectName(QStringLiteral("Shape1"));
    Shape1->setStyleSheet(QStringLiteral("#Shape1 { background: white; border-bottom: 1px solid #c8d2e0; }"));
    placeTwips(Shape1, 1515, 405);
    // The band is sized in twips, from 1500 to 12765 wide and 1500 high, and Px turns those into
    // pixels.
    Shape1->resize(Px(12765 - 1500), Px(1500));

    Label6 = NewHeading(canvas_, "Label6", QStringLiteral("Starta auktion..."));
    placeTwips(Label6, 1700, 560);
    Label6->resize(Px(7000), Px(400));

    struct HeaderIcon {
        QLabel **icon;
        const char *name;
        Picture picture;
    };
    const HeaderIcon icons[] = {
        {&PictureLogga, "PictureLogga", Picture::Auctions}, {&Picture1, "Picture1", Picture::NewAuction},
        {&Picture6, "Picture6", Picture::SystemInfo},       {&picSearch, "picSearch", Picture::Search},
        {&picWeb, "picWeb", Picture::News},
    };
    for (const HeaderIcon &h : icons) {
        QLabel *icon = NewPicture(canvas_, QString::fromLatin1(h.name), h.picture);
        placeTwips(icon, 12045, 480);
        icon->hide();
        *h.icon = icon;
    }
}

// Several object names here are looked up again: MSFlexGrid1_MouseDown finds "mnuAuktioner" with
// findChild for the list's right-click menu. If that name changes, the popup silently stops
// appearing.
void frmStart::buildMenuBar()
{
    QMenu *arkiv = MenuBar->addMenu(QStringLiteral("&Arkiv"));
    arkiv->setObjectName(QStringLiteral("mnuArkiv"));
    mnuSpråk = arkiv->addAction(QStringLiteral("Språklista..."));
    mnuSpråk->setObjectName(QStringLiteral("mnuSpråk"));
    // Beside the main window, which stays usable.
    connect(mnuSpråk, &QAction::triggered, this, [this] { frmSprakAdmin::ShowModeless(this); });
    arkiv->addSeparator();
    mnuStäng = arkiv->addAction(QStringLiteral("&Avsluta"));
    mnuStäng->setObjectName(QStringLiteral("mnuStäng"));
    mnuStäng->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    connect(mnuStäng, &QAction::triggered, this, &frmStart::mnuStäng_Click);

    QMenu *auktioner = MenuBar->addMenu(QStringLiteral("Auktioner"));
    auktioner->setObjectName(QStringLiteral("mnuAuktioner"));
    mnuÖppnaAuktion = auktioner->addAction(QStringLiteral("&Öppna auktion"));
    // Öppna, Ta bort and Ändra namn start disabled. showFunction enables them only while the
    // auction list panel shows, and their triggered connections are made in
    // connectAuctionCommands.
    mnuÖppnaAuktion->setEnabled(false);
    auktioner->addSeparator();
    mnuNyAuktion = auktioner->addAction(QStringLiteral("Ny auktion"));
    connect(mnuNyAuktion, &QAction::triggered, this, &frmStart::mnuNyAuktion_Click);
    mnuTidigareAuktioner = auktioner->addAction(QStringLiteral("Tidigare auktioner"));
    connect(mnuTidigareAuktioner, &QAction::triggered, this, &frmStart::mnuTidigareAuktioner_Click);
    mnuTaBortAuktion = auktioner->addAction(QStringLiteral("Ta bort auktion"));
    // Because the action is disabled outside the list panel, Qt does not fire the Delete shortcut
    // there either. DeleteAuction still asks for confirmation before it removes anything.
    mnuTaBortAuktion->setShortcut(QKeySequence(Qt::Key_Delete));
    mnuTaBortAuktion->setEnabled(false);
    mnuChangeAuctionName = auktioner->addAction(QStringLiteral("Ändra namn på auktion"));
    mnuChangeAuctionName->setEnabled(false);
    auktioner->addSeparator();
    mnuUppdateraAuktionslista = auktioner->addAction(QStringLiteral("Uppdatera auktionslista"));
    // F5 reloads the list through LaddaGamlaAuktioner whichever panel shows, because this action
    // is never disabled.
    mnuUppdateraAuktionslista->setShortcut(QKeySequence(Qt::Key_F5));
    connect(mnuUppdateraAuktionslista, &QAction::triggered, this, &frmStart::mnuUppdateraAuktionslista_Click);

    QMenu *hjalp = MenuBar->addMenu(QStringLiteral("&Hjälp"));
    hjalp->setObjectName(QStringLiteral("mnuHjalp"));
    mnuUpdates = hjalp->addAction(QStringLiteral("Nytt från Tornvik..."));
    connect(mnuUpdates, &QAction::triggered, this, &frmStart::mnuUpdates_Click);
    mnuKarta = hjalp->addAction(QStringLiteral("Karta"));
    connect(mnuKarta, &QAction::triggered, this, &frmStart::mnuKarta_Click);
    mnuOm = hjalp->addAction(QStringLiteral("Om..."));
    connect(mnuOm, &QAction::triggered, this, &frmStart::mnuOm_Click);
}

// The panels are built before the connect steps run. After that, every panel is moved to the
// shared spot and raised above the siblings created before it, such as the header and the menu
// strip.
void frmStart::buildPanels()
{
    buildAuctionList();
    buildSearchPanel();
    buildNewAuctionPanel();
    buildSystemInfoPanel();
    buildNewsPanel();
    connectSearchPanel();
    connectSystemInfoPanel();
    for (QWidget *panel : std::initializer_list<QWidget *>{MSFlexGrid1, frameSearch, FrameNyAuktion, FrameSysinfo,
                                                           FrameBrowser}) {
        placeTwips(panel, kPanelLeftTwips, kPanelTopTwips);
        panel->raise();
    }
}

// Builds the object search panel: a heading, a row for the search terms and buttons, the wildcard
// option and a seven-column result grid.
void frmStart::buildSearchPanel()
{
    frameSearch = NewPanelFrame(canvas_, "frameSearch");
    Label7 = NewHeading(frameSearch, "Label7", QStringLiteral("Sök efter specifika objekt i systemet..."));
    Label7->setGeometry(8, 6, 600, 24);
    // The search row lays itself out: its buttons keep their whole
    // (translated) texts and the two boxes share what the panel's width
    // leaves.
    searchRow_ = new QWidget(frameSearch);
    QWidget *searchRow = searchRow_;
    searchRow->setObjectName(QStringLiteral("searchRow"));
    auto *row = new QHBoxLayout(searchRow);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(6);
    Label8 = NewLabel(searchRow, "Label8", QStringLiteral("Objekt   "));
    Label8->setMinimumWidth(64);
    tboxSearch = new QLineEdit(searchRow);
    tboxSearch->setObjectName(QStringLiteral("tboxSearch"));
    Label27 = NewLabel(searchRow, "Label27", QStringLiteral("Auktion"));
    cboSearch = new QComboBox(searchRow);
    cboSearch->setObjectName(QStringLiteral("cboSearch"));
    cboSearch->setEditable(true);
    // Text typed into the auction box is used as it is; pressing Enter does not add it to the
    // drop-down entries.
    cboSearch->setInsertPolicy(QComboBox::NoInsert);
    cboSearch->setMinimumContentsLength(12);
    cboSearch->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    FitRowsToTallLetters(cboSearch);
    cmdSearch = new QPushButton(QStringLiteral("Sök nu"), searchRow);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    cmdAvbryt = new QPushButton(QStringLiteral("Stoppa sökning"), searchRow);
    cmdAvbryt->setObjectName(QStringLiteral("cmdAvbryt"));
    // Starts disabled, so no stop is offered while no search is running.
    cmdAvbryt->setEnabled(false);
    row->addWidget(Label8);
    row->addWidget(tboxSearch, 1);
    row->addSpacing(10);
    row->addWidget(Label27);
    row->addWidget(cboSearch, 1);
    row->addSpacing(8);
    row->addWidget(cmdSearch);
    row->addWidget(cmdAvbryt);
    searchRow->setGeometry(8, 41, 740, 26);
    checkWildcard = new QCheckBox(QStringLiteral("Automatisk wildcard-sökning"), frameSearch);
    checkWildcard->setObjectName(QStringLiteral("checkWildcard"));
    checkWildcard->setGeometry(80, 72, 240, 22);
    Picture16 = NewPicture(frameSearch, QStringLiteral("Picture16"), Picture::Help, 18);
    Picture16->move(326, 74);

    MSFlexGrid3 = new FlexGrid(frameSearch);
    MSFlexGrid3->setObjectName(QStringLiteral("MSFlexGrid3"));
    MSFlexGrid3->move(8, 104);
    // The header captions are translated when the panel is built and joined with " | " into the
    // grid's format string; their order sets the column order.
    const QStringList headers{Translate(QStringLiteral("Objektnr")),    Translate(QStringLiteral("Beskrivning")),
                              Translate(QStringLiteral("Auktion")),     Translate(QStringLiteral("Pris")),
                              Translate(QStringLiteral("Säljare")),     Translate(QStringLiteral("Köpare")),
                              Translate(QStringLiteral("Skapad/ändrad"))};
    MSFlexGrid3->setFormatString(headers.join(QStringLiteral(" | ")));
    // One width in twips for each of the seven columns. The loop bound 7 has to change together
    // with both this array and the headers.
    const int widths[] = {700, 2000, 1500, 900, 700, 900, 1700};
    for (int c = 0; c < 7; ++c)
        MSFlexGrid3->setColWidthTwips(c, widths[c]);
    // Column 3, the price, is right-aligned so that the amounts line up.
    MSFlexGrid3->setColAlignment(3, FlexGrid::flexAlignRightCenter);
    // Only the header row remains. showFunction empties the grid back to this each time the search
    // panel opens.
    MSFlexGrid3->setRows(1);
}

// Builds the new-auction form. Command1_Click reads and checks its boxes, and
// connectAuctionCommands connects its buttons and help icons by the object names set here.
void frmStart::buildNewAuctionPanel()
{
    FrameNyAuktion = NewPanelFrame(canvas_, "FrameNyAuktion");
    QLabel *heading = NewHeading(FrameNyAuktion, "Label1", QStringLiteral("Skapa en ny auktion..."));
    heading->setGeometry(8, 6, 600, 24);
    Label9 = NewLabel(FrameNyAuktion, "Label9",
                      QStringLiteral("För att skapa en ny auktion måste nedanstående uppgifter fyllas i. Samtliga "
                                     "uppgifter går i efterhand att ändra via inställningarna för respektive "
                                     "auktion."));
    Label9->setWordWrap(true);
    Label9->setGeometry(8, 36, 560, 40);

    // The caption sits 3 pixels below the field's y, so that its text lines up with the 24-pixel
    // box beside it.
    auto field = [this](const char *labelName, const QString &caption, int y) {
        QLabel *label = NewLabel(FrameNyAuktion, labelName, caption);
        label->setGeometry(8, y + 3, 150, 20);
        return label;
    };
    auto help = [this](const char *name, int x, int y) {
        QLabel *icon = NewPicture(FrameNyAuktion, QString::fromLatin1(name), Picture::Help, 18);
        icon->move(x, y + 3);
        return icon;
    };
    // A caption and a short box beside it for a fee or a rate.
    auto rateBox = [this, &field](const char *labelName, const QString &caption, const char *boxName,
                                  const QString &initial, int y) {
        field(labelName, caption, y);
        auto *box = new QLineEdit(initial, FrameNyAuktion);
        box->setObjectName(QString::fromUtf8(boxName));
        box->setGeometry(160, y, 60, 24);
        return box;
    };

    // The "+" button (Command2, at x 408) sits just right of this box, which ends at 160 + 240 =
    // 400, because its click adds the picker's date to the name.
    field("Label2", QStringLiteral("Auktionsnamn:"), 90);
    tboxNamn = new QLineEdit(FrameNyAuktion);
    tboxNamn->setObjectName(QStringLiteral("tboxNamn"));
    tboxNamn->setGeometry(160, 90, 240, 24);
    help("PictureHelpNamn", 530, 90);

    field("Label3", QStringLiteral("Datum"), 122);
    DTPicker1 = new QDateEdit(FrameNyAuktion);
    DTPicker1->setObjectName(QStringLiteral("DTPicker1"));
    DTPicker1->setCalendarPopup(true);
    // This only sets how the date is shown. Command1_Click and Command2_Click format date()
    // themselves with the same yyyy-MM-dd pattern.
    DTPicker1->setDisplayFormat(QStringLiteral("yyyy-MM-dd"));
    DTPicker1->setGeometry(160, 122, 120, 24);
    Command2 = new QPushButton(QStringLiteral("+"), FrameNyAuktion);
    Command2->setObjectName(QStringLiteral("Command2"));
    Command2->setGeometry(408, 90, 28, 24);

    // The starting values 0, 25 and 0 pass Command1_Click's checks, so a new auction can be
    // started without editing the fees.
    tboxKöpareAvgift =
        rateBox("Label4", QStringLiteral("Köpareavgift:"), "tboxKöpareAvgift", QStringLiteral("0"), 160);
    NewLabel(FrameNyAuktion, "Label5", QStringLiteral("%"))->setGeometry(226, 163, 20, 20);
    help("PictureHelpKopareavgift", 530, 160);

    tboxMoms = rateBox("Label10", QStringLiteral("Moms:"), "tboxMoms", QStringLiteral("25"), 192);
    NewLabel(FrameNyAuktion, "Label28", QStringLiteral("%"))->setGeometry(226, 195, 20, 20);
    help("PictureHelpMoms", 530, 192);

    tboxSlagavgift =
        rateBox("Label29", QStringLiteral("Slagavgift (köpare):"), "tboxSlagavgift", QStringLiteral("0"), 224);
    help("PictureHelpSlagavgift", 530, 224);

    Check1 = new QCheckBox(QStringLiteral("Momsfri auktion"), FrameNyAuktion);
    Check1->setObjectName(QStringLiteral("Check1"));
    // The box starts ticked, but Command1_Click unticks it after each started auction, so the next
    // new auction defaults to VAT added.
    Check1->setChecked(true);
    Check1->setGeometry(160, 260, 300, 22);
    help("PictureHelpMomsfri", 530, 260);
    Check2 = new QCheckBox(QStringLiteral("Publicera auktionen på www"), FrameNyAuktion);
    Check2->setObjectName(QStringLiteral("Check2"));
    Check2->setGeometry(160, 288, 300, 22);
    help("PictureHelpPublicera", 530, 288);

    // Clicking this button and pressing Enter in the name box both run Command1_Click (connected
    // in connectAuctionCommands).
    Command1 = new QPushButton(QStringLiteral("Starta auktionen"), FrameNyAuktion);
    Command1->setObjectName(QStringLiteral("Command1"));
    Command1->setGeometry(160, 326, 160, 30);
}

// Builds the system-information panel as a grid. Its value labels start empty, and LoadSystemInfo
// fills them each time showFunction opens the panel.
void frmStart::buildSystemInfoPanel()
{
    FrameSysinfo = NewPanelFrame(canvas_, "FrameSysinfo");
    auto *grid = new QGridLayout(FrameSysinfo);
    grid->setContentsMargins(8, 6, 8, 6);
    grid->setHorizontalSpacing(16);

    Label12 = NewHeading(FrameSysinfo, "Label12", QStringLiteral("Kontrollera systeminformation..."));
    Label11 = NewLabel(FrameSysinfo, "Label11",
                       QStringLiteral("För att hålla systemet så snabbt och effektivt som möjligt är det "
                                      "nödvändigt att ibland städa bland sitt data. Nedan ges en komplett "
                                      "beskrivning av all data som finns insamlat i systemet."));
    Label11->setWordWrap(true);
    grid->addWidget(Label12, 0, 0, 1, 2);
    grid->addWidget(Label11, 1, 0, 1, 2);

    // The eight counts, two columns of four.
    QLabel **counts[] = {&Label14, &Label15, &Label16, &Label17, &Label18, &Label19, &Label34, &Label35};
    const char *countNames[] = {"Label14", "Label15", "Label16", "Label17",
                                "Label18", "Label19", "Label34", "Label35"};
    // i % 4 gives the row and i / 4 the column. For example, i = 5 (Label19) goes to row 2 + 1 =
    // 3, column 1, so Label14 to Label17 fill column 0 and Label18 to Label35 fill column 1.
    for (int i = 0; i < 8; ++i) {
        *counts[i] = NewLabel(FrameSysinfo, countNames[i], QString());
        grid->addWidget(*counts[i], 2 + i % 4, i / 4);
    }

    // The caption-and-value rows start at 6, just below the count rows 2 to 5.
    int row = 6;
    auto pair = [&](QLabel *caption, QLabel *value) {
        grid->addWidget(caption, row, 0);
        grid->addWidget(value, row, 1);
        ++row;
    };
    Label22 = NewLabel(FrameSysinfo, "Label22", QStringLiteral("Sökväg till databas samt inställningsfil:"));
    Label20 = NewLinkLabel(FrameSysinfo, "Label20", QString());
    pair(Label22, Label20);
    Label23 = NewLabel(FrameSysinfo, "Label23", QStringLiteral("Databasversion:"));
    Label21 = NewLabel(FrameSysinfo, "Label21", QString());
    pair(Label23, Label21);
    Label37 = NewLabel(FrameSysinfo, "Label37", QStringLiteral("Storlek på databas:"));
    Label38 = NewLabel(FrameSysinfo, "Label38", QString());
    pair(Label37, Label38);
    Label24 = NewLabel(FrameSysinfo, "Label24", QStringLiteral("Sökväg till Klubbix home:"));
    Label25 = NewLinkLabel(FrameSysinfo, "Label25", QString());
    pair(Label24, Label25);
    Label26 = NewLabel(FrameSysinfo, "Label26", QStringLiteral("MAC:"));
    Label26->setToolTip(QStringLiteral("Medium Access Control (MAC) address for the installed network card"));
    LabMAC = NewLabel(FrameSysinfo, "LabMAC", QString());
    pair(Label26, LabMAC);
    Label13 = NewLinkLabel(FrameSysinfo, "Label13", QStringLiteral("Datakällor (ODBC)"));
    Label36 = NewLinkLabel(FrameSysinfo, "Label36", QStringLiteral("Windows version"));
    pair(Label13, Label36);
    Label31 = NewLabel(FrameSysinfo, "Label31", QStringLiteral("Download center:(kräver koppling mot Internet)"));
    // The download heading spans both columns, so it does not take up a pair slot.
    grid->addWidget(Label31, row++, 0, 1, 2);
    Label30 = NewLinkLabel(FrameSysinfo, "Label30", QStringLiteral("System nyheter och uppgraderingar"));
    Label32 = NewLinkLabel(FrameSysinfo, "Label32", QStringLiteral("Ladda ner uppgradering till Klubbix"));
    pair(Label30, Label32);
    LabInternetConn2 = NewLabel(FrameSysinfo, "LabInternetConn2", QStringLiteral("Connection"));
    LabInternetConn2->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    grid->addWidget(LabInternetConn2, row++, 0, 1, 2);
    // The empty row after the last widget takes up the spare height, which keeps the content at
    // the top, and column 1 takes the spare width.
    grid->setRowStretch(row, 1);
    grid->setColumnStretch(1, 1);
}

// Builds the news panel. The error label lies under the browser, so it shows whenever the browser
// is hidden. TimerBrowser is started by a not-found error and stopped by a finished download; its
// slot also stops it, so it fires once, 3000 ms after the error.
void frmStart::buildNewsPanel()
{
    FrameBrowser = NewPanelFrame(canvas_, "FrameBrowser");
    // Under the browser: seen while the browser is hidden.
    LabelErrConnectToWeb = NewLabel(FrameBrowser, "LabelErrConnectToWeb", QStringLiteral("Söker..."));
    LabelErrConnectToWeb->setWordWrap(true);
    LabelErrConnectToWeb->setGeometry(16, 16, 560, 60);
    // The browser is created after the label, so it is stacked above it. At (0, 0) it covers the
    // label at (16, 16) while it is shown.
    WebBrowser = new NewsBrowser(FrameBrowser);
    WebBrowser->setObjectName(QStringLiteral("WebBrowser"));
    WebBrowser->move(0, 0);
    WebBrowser->hide();

    TimerBrowser = new QTimer(this);
    TimerBrowser->setObjectName(QStringLiteral("TimerBrowser"));
    TimerBrowser->setInterval(3000);
    connect(TimerBrowser, &QTimer::timeout, this, &frmStart::TimerBrowser_Timer);
    connect(WebBrowser, &NewsBrowser::DownloadComplete, this, &frmStart::WebBrowser_DownloadComplete);
    connect(WebBrowser, &NewsBrowser::NavigateError, this, &frmStart::WebBrowser_NavigateError);
}

// Switches the main area to the named panel. It runs the panel's own preparation, then shows that
// panel alone with its title and header icon, and enables the menu and toolbar commands that the
// panel allows.
void frmStart::showFunction(const QString &inFunction)
{
    struct PanelSetting {
        QWidget *panel;
        QString title;
        QLabel *icon;
        bool auctionCommands;   // "Öppna", "Ta bort", "Uppdatera" and the list's menu commands usable
        bool previousAuctions;  // menu item "Tidigare auktioner" usable
        bool newAuction;        // menu item "Ny auktion" usable
    };
    // An unknown name returns before setting is used, so the panel, the title and the commands
    // stay as they were.
    PanelSetting setting;
    if (inFunction == kSearch) {
        MSFlexGrid3->setRows(1);
        StatusPanel1->clear();
        // The search panel empties its result grid each time it is opened.
        setting = {frameSearch, Translate(QStringLiteral("Sök objekt...")), picSearch, false, true, true};
    } else if (inFunction == kAuctions) {
        showAuctionCount();
        setting = {MSFlexGrid1, Translate(QStringLiteral("Tidigare auktioner...")), PictureLogga, true, false, true};
    } else if (inFunction == kNewAuction) {
        StatusPanel1->clear();
        setting = {FrameNyAuktion, Translate(QStringLiteral("Ny auktion...")), Picture1, false, true, false};
    } else if (inFunction == kSystemInfo) {
        StatusPanel1->clear();
        LoadSystemInfo();
        // The title is the same in every language.
        setting = {FrameSysinfo, QStringLiteral("Systeminfo..."), Picture6, false, true, true};
    } else if (inFunction == kWebInfo) {
        // The form is translated before the news page for gblLanguageIndex is requested. The
        // browser is shown at once, and a not-found error hides it again.
        TranslateForm(this);
        WebBrowser->Navigate(QUrl(NewsPageAddress(gblLanguageIndex)));
        WebBrowser->show();
        StatusPanel1->clear();
        setting = {FrameBrowser, Translate(QStringLiteral("Webinfo...")), picWeb, false, true, false};
    } else {
        return;
    }
    auctionListShown_ = setting.panel == MSFlexGrid1;

    for (QWidget *panel : std::initializer_list<QWidget *>{MSFlexGrid1, frameSearch, FrameNyAuktion, FrameSysinfo,
                                                           FrameBrowser}) {
        if (panel == setting.panel) {
            // The panel is put back at the shared spot each time it is shown.
            placeTwips(panel, kPanelLeftTwips, kPanelTopTwips);
            panel->show();
        } else {
            panel->hide();
        }
    }
    Label6->setText(setting.title);
    for (QLabel *icon : {PictureLogga, Picture1, Picture6, picSearch, picWeb})
        icon->setVisible(icon == setting.icon);
    // Shape1 is never hidden here: the search panel only leaves it as it was, and every other
    // panel shows it.
    if (inFunction != kSearch)
        Shape1->show();
    // Toolbar buttons 10, 7 and 8 follow the same flag as the list's menu commands.
    ToolbarButton(10)->setEnabled(setting.auctionCommands);
    // Opening, deleting and renaming act on the list's selected row, so they
    // are usable only while the list shows.
    ToolbarButton(7)->setEnabled(setting.auctionCommands);
    ToolbarButton(8)->setEnabled(setting.auctionCommands);
    mnuÖppnaAuktion->setEnabled(setting.auctionCommands);
    mnuTaBortAuktion->setEnabled(setting.auctionCommands);
    mnuChangeAuctionName->setEnabled(setting.auctionCommands);
    mnuTidigareAuktioner->setEnabled(setting.previousAuctions);
    mnuNyAuktion->setEnabled(setting.newAuction);

    if (inFunction == kSearch) {
        // The wildcard box is reloaded from the settings each time the search panel opens, so a
        // change that was not saved is dropped.
        checkWildcard->setChecked(gblSettings.AutoWildcardSearch == 1);
        tboxSearch->setFocus();
    } else if (inFunction == kNewAuction) {
        tboxNamn->setFocus();
    }
}

// Maps an item's label and its icon both to the same panel name. Any other object gets an empty
// string, which eventFilter uses to tell menu items from other watched objects.
QString frmStart::menuFunctionOf(const QObject *widget) const
{
    if (widget == lblItem1 || widget == Picture4)
        return kAuctions;
    if (widget == lblItem2 || widget == Picture2)
        return kNewAuction;
    if (widget == lblItem4 || widget == Picture3)
        return kSearch;
    if (widget == lblItem3 || widget == Picture5)
        return kSystemInfo;
    if (widget == lblItem5 || widget == Picture10)
        return kWebInfo;
    return QString();
}

// Handles the resizes of the canvas and the status bar, the hover underline on the left menu and
// the clicks that switch panels.
bool frmStart::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::Resize) {
        if (watched == canvas_)
            Form_Resize();
        else if (watched == StatusBar1)
            placeStatusPanels();
        // Returning false lets the watched widget still handle its own resize.
        return false;
    }
    const QString function = menuFunctionOf(watched);
    // A menu widget is either one of the five labels or, failing that, one of the five icons.
    const bool isLabel = !function.isEmpty() && (watched == lblItem1 || watched == lblItem2 || watched == lblItem3 ||
                                                 watched == lblItem4 || watched == lblItem5);
    const bool isIcon = !function.isEmpty() && !isLabel;
    // A disabled item (the news without a connection) cannot be chosen.
    if ((isLabel || isIcon) && !static_cast<QWidget *>(watched)->isEnabled())
        return QWidget::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseMove:
        // Taken here, so that a move over a label or an icon does not reach
        // the menu panel below it.
        if (watched == MSFieldNew) {
            // A move over the bare strip, away from any label, clears the underline.
            ResetMenuLabels();
        } else if (isLabel) {
            HighlightMenuLabel(static_cast<QLabel *>(watched));
            return true;
        } else if (isIcon) {
            return true;
        }
        break;
    case QEvent::MouseButtonPress:
        // The icons switch as the button goes down, whichever button it is.
        if (isIcon) {
            // Icons switch on the press of any button. The event is consumed, so the icon gets no
            // press of its own.
            showFunction(function);
            return true;
        }
        break;
    case QEvent::MouseButtonRelease: {
        // The labels need a normal click.
        auto *mouse = static_cast<QMouseEvent *>(event);
        // Labels switch only on a left release inside their own rectangle, so pressing and then
        // dragging off a label does not switch.
        if (isLabel && mouse->button() == Qt::LeftButton &&
            static_cast<QWidget *>(watched)->rect().contains(mouse->position().toPoint()))
            showFunction(function);
        break;
    }
    default:
        break;
    }
    return QWidget::eventFilter(watched, event);
}

// All labels are reset first, so at most one label is underlined at a time.
void frmStart::HighlightMenuLabel(QLabel *label)
{
    ResetMenuLabels();
    QFont font = label->font();
    font.setUnderline(true);
    label->setFont(font);
}

void frmStart::ResetMenuLabels()
{
    // Restores this window's cursor as well as clearing the underline on all five labels.
    unsetCursor();
    for (QLabel *label : {lblItem1, lblItem2, lblItem3, lblItem4, lblItem5}) {
        QFont font = label->font();
        font.setUnderline(false);
        label->setFont(font);
    }
}

void frmStart::mnuNyAuktion_Click()
{
    showFunction(kNewAuction);
}

void frmStart::mnuTidigareAuktioner_Click()
{
    showFunction(kAuctions);
}

void frmStart::mnuUppdateraAuktionslista_Click()
{
    LaddaGamlaAuktioner();
}

void frmStart::mnuUpdates_Click()
{
    showFunction(kWebInfo);
}

// Brings up the shared map window and fills its Shape11 with kMapDotGreen.
void frmStart::mnuKarta_Click()
{
    frmSiteMapp *map = frmSiteMapp::Instance();
    map->show();
    map->raise();
    map->Shape11->setFillColor(kMapDotGreen);
}

} // namespace klubbix
