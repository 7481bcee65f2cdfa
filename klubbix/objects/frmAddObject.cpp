/*
 * The object list window of the current auction: a main window with a tool bar, menus, a strip for
 * opening an object by its number, the object grid and a six-panel status bar. There is one
 * instance at a time, reached through Instance and Load; Load builds it and runs Form_Load once,
 * and FillForOpening fills the grid for an auction. Closing runs the close steps: the windows tied
 * to the auction are closed, the current auction is cleared and the geometry is stored. Grid
 * clicks, keys, the tool bar and the menus lead to the object view, deletion, reloading, and the
 * bid, payment, customer, print and settings windows. Windows that disable this one are wired to
 * EnableAgain, and the object view and the bid window are given ways to rewrite the grid row they
 * changed.
 */
#include "klubbix/objects/frmAddObject.h"

#include "klubbix/bids/frmAnbud.h"
#include "klubbix/bids/frmTelefonbud.h"
#include "klubbix/customers/CustomerEditor.h"
#include "klubbix/customers/frmAddKund.h"
#include "klubbix/main/frmAboutBox.h"
#include "klubbix/objects/frmChangeObjektnr.h"
#include "klubbix/objects/frmNewObject.h"
#include "klubbix/objects/frmSokning.h"
#include "klubbix/objects/frmVisaObjekt.h"
#include "klubbix/objects/ObjectListGrid.h"
#include "klubbix/payments/frmBetalning.h"
#include "klubbix/payments/frmEtiketter.h"
#include "klubbix/payments/frmExportera.h"
#include "klubbix/payments/frmImporteraExcel.h"
#include "klubbix/payments/frmKassaRapport.h"
#include "klubbix/payments/frmUtskrift.h"
#include "klubbix/settings/frmInstallningar.h"
#include "klubbix/settings/frmSiteMapp.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/CurrentAuction.h"
#include "shared/core/ObjectNumbers.h"
#include "shared/core/Schema.h"
#include "shared/data/DbResult.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modFilSparning.h"
#include "shared/data/modHelpFunktions.h"
#include "shared/data/stores/ObjectStore.h"
#include "shared/ui/TranslateForm.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WaitCursor.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTimer>
#include <QToolBar>

#include <vector>

namespace klubbix {

namespace {

// Set by Load and cleared by the destructor. Since the window deletes itself on close, the next
// Load after a close builds a new window.
frmAddObject *gInstance = nullptr;

// Designed size of the window, in twips.
constexpr int kDesignWidthTwips = 11820;
// Turned into pixels with Px when the window is built; Form_Load replaces this size with the
// stored geometry when all four stored values are non-zero.
constexpr int kDesignHeightTwips = 7425;
// Height of the white strip above the grid.
constexpr int kStripHeightPx = 40;
// Interval of the automatic reload, used only while "Ladda om data automatiskt" is checked.
constexpr int kReloadIntervalMs = 36000;

// The dictionary columns behind "Svenska" and "Språk 1" to "Språk 4".
const char *const kLanguageColumns[] = {"LANG_1", "LANG_2", "LANG_3", "LANG_4", "LANG_5"};
// The `inställningar` columns holding the names of dictionary languages 2-5.
const char *const kLanguageNameColumns[] = {"LANG_2_DEF", "LANG_3_DEF", "LANG_4_DEF", "LANG_5_DEF"};

// The bid icon: a small auctioneer's gavel.
QPixmap drawBidIcon()
{
    // The gavel is drawn tilted: the origin is moved to the middle of the 16 by 16 pixmap and
    // rotated, so the handle and head rectangles are given around that centre. The head is filled
    // first and then outlined with the same rectangle.
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.translate(8, 8);
    p.rotate(-40);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(120, 72, 24));
    p.drawRoundedRect(QRectF(-1.2, -1, 2.4, 9), 1, 1); // handle
    p.setBrush(QColor(176, 112, 40));
    p.drawRoundedRect(QRectF(-5.5, -5, 11, 4.5), 1.5, 1.5); // head
    p.setPen(QPen(QColor(90, 50, 10), 0.8));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(QRectF(-5.5, -5, 11, 4.5), 1.5, 1.5);
    return pixmap;
}

QString numberedError(const QString &description, const QString &number)
{
    // A description "x" with number "19" gives "x: 19"; an empty number leaves the description
    // alone.
    return number.isEmpty() ? description : description + QStringLiteral(": ") + number;
}

} // namespace

frmAddObject *frmAddObject::Instance() { return gInstance; }

frmAddObject *frmAddObject::Load()
{
    // Only the first call builds the window and runs Form_Load; later calls return the existing
    // window without reloading its grid.
    if (!gInstance) {
        gInstance = new frmAddObject;
        gInstance->Form_Load();
    }
    return gInstance;
}

frmAddObject::frmAddObject()
{
    setObjectName(QStringLiteral("frmAddObject"));
    // Closing deletes the window, and the destructor then clears gInstance.
    setAttribute(Qt::WA_DeleteOnClose);
    resize(Px(kDesignWidthTwips), Px(kDesignHeightTwips));

    buildToolbar();

    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("centralWidget"));
    central->setMouseTracking(true);
    // The central widget and the strip report mouse moves through eventFilter, which clears the
    // hint in status panel 4.
    central->installEventFilter(this);
    setCentralWidget(central);

    Picture1 = new QWidget(central);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setAutoFillBackground(true);
    QPalette white = Picture1->palette();
    white.setColor(QPalette::Window, Qt::white);
    Picture1->setPalette(white);
    Picture1->setMouseTracking(true);
    Picture1->installEventFilter(this);
    auto *strip = new QHBoxLayout(Picture1);
    strip->setContentsMargins(8, 4, 8, 4);
    labHeading = new QLabel(QStringLiteral("Befintliga objekt"), Picture1);
    labHeading->setObjectName(QStringLiteral("labHeading"));
    QFont headingFont(QStringLiteral("Verdana"), 12);
    headingFont.setBold(true);
    labHeading->setFont(headingFont);
    labObnr = new QLabel(QStringLiteral("Obnr:"), Picture1);
    labObnr->setObjectName(QStringLiteral("labObnr"));
    tboxTempObjektNr = new QLineEdit(Picture1);
    tboxTempObjektNr->setObjectName(QStringLiteral("tboxTempObjektNr"));
    tboxTempObjektNr->setFixedWidth(80);
    Command18 = new QPushButton(QStringLiteral("Visa objekt"), Picture1);
    Command18->setObjectName(QStringLiteral("Command18"));
    Command19 = new QPushButton(QStringLiteral("Sök objekt..."), Picture1);
    Command19->setObjectName(QStringLiteral("Command19"));
    strip->addWidget(labHeading);
    strip->addStretch(1);
    strip->addWidget(labObnr);
    strip->addWidget(tboxTempObjektNr);
    strip->addWidget(Command18);
    strip->addWidget(Command19);
    connect(Command18, &QPushButton::clicked, this, &frmAddObject::Command18_Click);
    // Enter in the number box does the same as the "Visa objekt" button.
    connect(tboxTempObjektNr, &QLineEdit::returnPressed, this, &frmAddObject::Command18_Click);
    connect(Command19, &QPushButton::clicked, this, &frmAddObject::OpenObjectSearch);

    MSFlexGrid1 = new FlexGrid(central);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setGridColor(QColor(224, 224, 224));
    MSFlexGrid1->setMouseTracking(true);
    MSFlexGrid1->viewport()->setMouseTracking(true);
    connect(MSFlexGrid1, &FlexGrid::Click, this, &frmAddObject::MSFlexGrid1_Click);
    connect(MSFlexGrid1, &FlexGrid::DblClick, this, [this] {
        // A double click on the header opens nothing.
        if (MSFlexGrid1->mouseRow() >= 1)
            MSFlexGrid1_DblClick();
    });
    connect(MSFlexGrid1, &FlexGrid::KeyDown, this, [this](int key, Qt::KeyboardModifiers) { MSFlexGrid1_KeyDown(key); });
    connect(MSFlexGrid1, &FlexGrid::MouseDown, this,
            [this](Qt::MouseButton button, Qt::KeyboardModifiers, const QPoint &globalPos) {
                MSFlexGrid1_MouseDown(button, globalPos);
            });
    connect(MSFlexGrid1, &FlexGrid::MouseMove, this, [this] { MSFlexGrid1_MouseMove(); });

    // Hidden and never shown.
    PicBud = new QLabel(central);
    PicBud->setObjectName(QStringLiteral("PicBud"));
    PicBud->setPixmap(drawBidIcon());
    PicBud->hide();
    // Holds the text of the proposed next object number, kept in step with objektnummer by
    // setObjectNumber.
    TboxObjektnr = new QLineEdit(central);
    TboxObjektnr->setObjectName(QStringLiteral("TboxObjektnr"));
    TboxObjektnr->hide();

    buildStatusBar();
    buildMenus();

    // The timer is only created here; mnuReloadTimer_Click starts and stops it.
    TimerReload = new QTimer(this);
    TimerReload->setObjectName(QStringLiteral("TimerReload"));
    TimerReload->setInterval(kReloadIntervalMs);
    connect(TimerReload, &QTimer::timeout, this, &frmAddObject::TimerReload_Timer);

    // Every way of asking for an object ends in the object view.
    connect(this, &frmAddObject::objectViewRequested, this, &frmAddObject::OpenObjectView);
}

frmAddObject::~frmAddObject()
{
    // The instance pointer is cleared only if it still points at this window.
    if (gInstance == this)
        gInstance = nullptr;
}

void frmAddObject::buildToolbar()
{
    Toolbar1 = new QToolBar(this);
    Toolbar1->setObjectName(QStringLiteral("Toolbar1"));
    Toolbar1->setMovable(false);
    Toolbar1->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    addToolBar(Qt::TopToolBarArea, Toolbar1);

    // index is the button's position in the tool bar and the key by which Toolbar1_ButtonClick and
    // Toolbar1Button find it.
    struct Button {
        int index;
        const char *caption;
        QStyle::StandardPixmap icon;
        bool enabled;
    };
    const Button buttons[] = {
        {1, "Avsluta", QStyle::SP_DialogCloseButton, true},
        {2, "Nytt Objekt", QStyle::SP_FileIcon, true},
        {3, "Visa Objekt", QStyle::SP_FileDialogContentsView, true},
        {4, "Ta bort", QStyle::SP_TrashIcon, true},
        {5, "Skriv ut", QStyle::SP_DriveFDIcon, true},
        {7, "Betalning", QStyle::SP_DialogApplyButton, true},
        {8, "Anbud", QStyle::SP_FileDialogDetailedView, true},
        {10, "Ny Kund", QStyle::SP_FileDialogNewFolder, true},
        {11, "Visa Kunder", QStyle::SP_DirOpenIcon, true},
        {13, "Inställningar", QStyle::SP_ComputerIcon, true},
        {14, "Hjälp", QStyle::SP_CustomBase, true},
    };
    // One separator is added for each skipped index: 5 then 7 gives one at 6, and likewise at 9
    // and 12.
    int next = 1;
    for (const Button &b : buttons) {
        for (; next < b.index; ++next)
            Toolbar1->addSeparator();
        // SP_CustomBase marks a button with no icon, so "Hjälp" shows its caption only.
        QAction *action = b.icon == QStyle::SP_CustomBase
                              ? Toolbar1->addAction(QString::fromUtf8(b.caption))
                              : Toolbar1->addAction(style()->standardIcon(b.icon), QString::fromUtf8(b.caption));
        action->setEnabled(b.enabled);
        toolbarButtons_[b.index] = action;
        const int index = b.index;
        // The index is captured by value, so each action reports its own button.
        connect(action, &QAction::triggered, this, [this, index] { Toolbar1_ButtonClick(index); });
        next = b.index + 1;
    }
}

void frmAddObject::buildStatusBar()
{
    QStatusBar *bar = statusBar();
    bar->setObjectName(QStringLiteral("StatusBar1"));
    bar->setSizeGripEnabled(true);
    // Panel 4 (index 3) takes the stretch. Panels 5 and 6 are permanent: the idle icon and the
    // reload icon that mnuReload_Click swaps while reloading.
    for (int i = 0; i < 6; ++i) {
        panels_[i] = new QLabel(bar);
        panels_[i]->setObjectName(QStringLiteral("StatusBar1Panel%1").arg(i + 1));
        panels_[i]->setTextFormat(Qt::PlainText);
        panels_[i]->setFrameShape(QFrame::StyledPanel);
    }
    panels_[0]->setText(QStringLiteral("Kvarnsoft"));
    panels_[1]->setMinimumWidth(90);
    panels_[2]->setMinimumWidth(140);
    panels_[4]->setPixmap(style()->standardIcon(QStyle::SP_DialogApplyButton).pixmap(16, 16));
    panels_[5]->setPixmap(style()->standardIcon(QStyle::SP_BrowserReload).pixmap(16, 16));
    panels_[5]->hide();
    bar->addWidget(panels_[0]);
    bar->addWidget(panels_[1]);
    bar->addWidget(panels_[2]);
    bar->addWidget(panels_[3], 1);
    bar->addPermanentWidget(panels_[4]);
    bar->addPermanentWidget(panels_[5]);
}

QAction *frmAddObject::addMenuItem(QMenu *menu, const QString &name, const QString &caption,
                                   const QKeySequence &shortcut, bool enabled)
{
    // The object name lets MenuItem find the action with findChild; an empty shortcut sets none.
    QAction *action = menu->addAction(caption);
    action->setObjectName(name);
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    action->setEnabled(enabled);
    return action;
}

void frmAddObject::buildMenus()
{
    QMenu *arkiv = menuBar()->addMenu(QStringLiteral("&Arkiv"));
    arkiv->setObjectName(QStringLiteral("mnuArkiv"));
    connect(addMenuItem(arkiv, "mNyAktion", "Ny Auktion...", Qt::Key_F2), &QAction::triggered, this,
            &frmAddObject::mNyAktion_Click);
    connect(addMenuItem(arkiv, "mSök", "Sök...", QKeySequence(Qt::CTRL | Qt::Key_F)), &QAction::triggered, this,
            &frmAddObject::OpenObjectSearch);
    connect(addMenuItem(arkiv, "mKassa", "Kassa rapport...", QKeySequence(Qt::CTRL | Qt::Key_K)),
            &QAction::triggered, this, &frmAddObject::OpenCashReport);
    connect(addMenuItem(arkiv, "mSkrivUt", "Utskrift auktionslistor...", QKeySequence(Qt::CTRL | Qt::Key_P)),
            &QAction::triggered, this, [this] { OpenAuctionLists(true); });
    // Disabled items with no connection: they show but do nothing.
    addMenuItem(arkiv, "mnukundlista", "Utskrift kundlista...", {}, false);
    addMenuItem(arkiv, "mnuSäljlista", "Utskrift  säljlista...", {}, false);
    connect(addMenuItem(arkiv, "mnuEtiketter", "Utskrift etiketter...", Qt::Key_F9), &QAction::triggered, this,
            &frmAddObject::OpenLabels);
    connect(addMenuItem(arkiv, "mInställningar", "Inställningar...", QKeySequence(Qt::CTRL | Qt::Key_I)),
            &QAction::triggered, this, &frmAddObject::mInställningar_Click);
    arkiv->addSeparator();
    connect(addMenuItem(arkiv, "mStäng", "Stäng", QKeySequence(Qt::CTRL | Qt::Key_Q)), &QAction::triggered, this,
            &frmAddObject::mStäng_Click);

    mnuRedigera = menuBar()->addMenu(QStringLiteral("&Redigera"));
    mnuRedigera->setObjectName(QStringLiteral("mnuRedigera"));
    connect(addMenuItem(mnuRedigera, "mAnbud", "Förhandsbud...", QKeySequence(Qt::CTRL | Qt::Key_A)),
            &QAction::triggered, this, &frmAddObject::OpenAdvanceBids);
    connect(addMenuItem(mnuRedigera, "mnuTelefonbud", "Telefonbud..."), &QAction::triggered, this,
            &frmAddObject::OpenTelephoneBids);
    // Runs the same code as a double click on the grid, so it opens the selected row's object.
    connect(addMenuItem(mnuRedigera, "mÄndraIObjekt", "Visa objekt...", QKeySequence(Qt::CTRL | Qt::Key_O)),
            &QAction::triggered, this, &frmAddObject::MSFlexGrid1_DblClick);
    connect(addMenuItem(mnuRedigera, "sTaBortObjekt", "Ta bort objekt"), &QAction::triggered, this,
            &frmAddObject::Command5_Click);
    connect(addMenuItem(mnuRedigera, "mnuNewObject", "Nytt objekt..."), &QAction::triggered, this,
            &frmAddObject::OpenNewObject);
    // Disabled at start; MSFlexGrid1_MouseDown enables it once a right-click menu has closed.
    connect(addMenuItem(mnuRedigera, "mSpara", "Spara objekt", {}, false), &QAction::triggered, this,
            &frmAddObject::mSpara_Click);
    connect(addMenuItem(mnuRedigera, "cmdAndraObjektnummer", "Ändra objektnummer"), &QAction::triggered, this,
            &frmAddObject::cmdAndraObjektnummer_Click);

    QMenu *verktyg = menuBar()->addMenu(QStringLiteral("&Verktyg"));
    verktyg->setObjectName(QStringLiteral("mnuVerktyg"));
    connect(addMenuItem(verktyg, "mBetalningAvVaror", "Betalning av objekt...", QKeySequence(Qt::CTRL | Qt::Key_B)),
            &QAction::triggered, this, &frmAddObject::OpenPaymentDesk);
    connect(addMenuItem(verktyg, "mSäljare", "Registrerade kunder...", Qt::Key_F6), &QAction::triggered, this,
            &frmAddObject::OpenCustomerList);
    // Opens the customer list, the same as "Registrerade kunder...".
    connect(addMenuItem(verktyg, "mnuNySaljare", "Ny kund..."), &QAction::triggered, this,
            &frmAddObject::OpenCustomerList);

    QMenu *data = menuBar()->addMenu(QStringLiteral("&Data"));
    data->setObjectName(QStringLiteral("mnuData"));
    connect(addMenuItem(data, "mnuReload", "Ladda om data", Qt::Key_F5), &QAction::triggered, this,
            &frmAddObject::mnuReload_Click);
    QAction *reloadTimer = addMenuItem(data, "mnuReloadTimer", "Ladda om data automatiskt");
    reloadTimer->setCheckable(true);
    connect(reloadTimer, &QAction::triggered, this, &frmAddObject::mnuReloadTimer_Click);
    QMenu *visaPa = data->addMenu(QStringLiteral("Visa på"));
    visaPa->setObjectName(QStringLiteral("mnuVisaPå"));
    visaPa->menuAction()->setObjectName(QStringLiteral("mnuVisaPå"));
    const char *const languageItems[] = {"mnuSvenska", "mnuSpråk1", "mnuSpråk2", "mnuSpråk3", "mnuSpråk4"};
    const char *const languageCaptions[] = {"Svenska", "Språk 1", "Språk 2", "Språk 3", "Språk 4"};
    // Each language item reloads the grid with the descriptions from its dictionary column; the
    // column text is captured by value.
    for (int i = 0; i < 5; ++i) {
        const QString column = QString::fromLatin1(kLanguageColumns[i]);
        connect(addMenuItem(visaPa, QString::fromUtf8(languageItems[i]), QString::fromUtf8(languageCaptions[i])),
                &QAction::triggered, this, [this, column] { ShowDescriptionsIn(column); });
    }
    data->addSeparator();
    // The import and export dialogs are modal and live only for the duration of exec.
    connect(addMenuItem(data, "mnuImporteraFrånExcel", "Importera från Excel..."), &QAction::triggered, this, [this] {
        frmImporteraExcel dialog(this);
        dialog.exec();
    });
    connect(addMenuItem(data, "mnuExporteraDatatillExcel", "Exportera till Excel..."), &QAction::triggered, this,
            [this] {
                frmExportera dialog(this);
                dialog.exec();
            });
    addMenuItem(data, "mnuDataFrånDatabas", "Data från databas...", {}, false);

    QMenu *info = menuBar()->addMenu(QStringLiteral("&Info"));
    info->setObjectName(QStringLiteral("mnuInfo"));
    connect(addMenuItem(info, "mOm", "Om Klubbix..."), &QAction::triggered, this, &frmAddObject::mOm_Click);
    QMenu *internet = info->addMenu(QStringLiteral("Klubbix på Internet"));
    internet->setObjectName(QStringLiteral("mnuInternet"));
    addMenuItem(internet, "mnuHemsida", "Hemsida", {}, false);
    addMenuItem(internet, "mnuNyheter", "Nyheter", {}, false);
    addMenuItem(internet, "mnuFAQ", "FAQ", {}, false);
    addMenuItem(internet, "mnuHemsidaKvarnsoft", "Hemsida Kvarnsoft", {}, false);
    addMenuItem(info, "mHjälp", "Hjälp...", Qt::Key_F1, false);
    connect(addMenuItem(info, "mnuKarta", "Karta..."), &QAction::triggered, this, &frmAddObject::mnuKarta_Click);
}

void frmAddObject::Form_Load()
{
    TranslateForm(this);

    const SettingsRecord &s = gblSettings;
    // Geometry is restored only when all four stored values are non-zero; a window stored at left
    // or top 0 opens at the designed size and default position.
    if (s.ObjectWindowTop != 0 && s.ObjectWindowHeight != 0 && s.ObjectWindowLeft != 0 && s.ObjectWindowWidth != 0) {
        const QRect restored = FitOnScreen(
            QRect(Px(s.ObjectWindowLeft), Px(s.ObjectWindowTop), Px(s.ObjectWindowWidth), Px(s.ObjectWindowHeight)));
        move(restored.topLeft());
        resize(restored.size());
    }

    // The proposed number stays 1 until a fill finds the auction's largest number.
    setObjectNumber(1);

    // Only gblVatFree == 1 gives the "inkl. moms" title; any other value gives "exkl. moms".
    setWindowTitle(gblVatFree == 1 ? Translate(QStringLiteral("Objektlista (Alla priser inkl. moms)"))
                                   : Translate(QStringLiteral("Objektlista (Alla priser exkl. moms)")));

    const char *const items[] = {"mnuSpråk1", "mnuSpråk2", "mnuSpråk3", "mnuSpråk4"};
    // "Språk 1" to "Språk 4" take the names stored in LANG_2_DEF to LANG_5_DEF, while "Svenska"
    // keeps its caption; a missing item is skipped.
    for (int i = 0; i < 4; ++i)
        if (QAction *item = MenuItem(QString::fromUtf8(items[i])))
            item->setText(LookupFirstValue(QString::fromLatin1(kLanguageNameColumns[i]), Schema::kInstallningar));

    // Starting directions of the header sorts. sortBy sorts with the stored mode and then flips
    // it, so the first click on the object-number header sorts descending and the next sorts
    // ascending.
    msGridSorteringObjekt = FlexGrid::flexSortNumericDescending;
    msGridSorteringSäljare = FlexGrid::flexSortGenericAscending;
    msGridSorteringAuktionsnr = FlexGrid::flexSortGenericAscending;
    msGridSorteringPris = FlexGrid::flexSortGenericAscending;
    msGridSorteringBetald = FlexGrid::flexSortGenericAscending;

    // The grid as designed: the six columns and no object rows, so that a
    // window opened for a new auction shows its header too.
    LayoutObjectGrid(*MSFlexGrid1);
    // Row 0 is the header, so one row means no objects.
    MSFlexGrid1->setRows(1);
    Form_Resize();
}

// --- Public members ------------------------------------------------------------

QPixmap frmAddObject::BidIcon() const { return PicBud->pixmap(); }

QLabel *frmAddObject::StatusPanel(int panel) const
{
    // Panels are numbered 1 to 6 as they stand in the status bar; any other number gives null,
    // which SetStatusPanelText ignores.
    return panel >= 1 && panel <= 6 ? panels_[panel - 1] : nullptr;
}

void frmAddObject::SetStatusPanelText(int panel, const QString &text)
{
    if (QLabel *label = StatusPanel(panel))
        label->setText(text);
}

QAction *frmAddObject::Toolbar1Button(int index) const
{
    return index >= 1 && index <= 14 ? toolbarButtons_[index] : nullptr;
}

QAction *frmAddObject::MenuItem(const QString &name) const
{
    return findChild<QAction *>(name);
}

bool frmAddObject::FillForOpening(const QString &auction, const std::function<void(const QString &)> &progress,
                                  QString *error)
{
    // The grid is laid out again before the fill. On opening, the paid column gets the Ja/Nej
    // text; a reload uses translated text.
    LayoutObjectGrid(*MSFlexGrid1);
    ObjectListFill fill;
    fill.auction = auction;
    fill.paidText = PaidText::JaOrNej;
    fill.bidIcon = BidIcon();
    if (progress)
        fill.progress = [&progress](const QString &number, const QString &description) {
            progress(number + QStringLiteral(" \"") + description + u'"');
        };
    const ObjectListFillResult result = FillObjectGrid(*MSFlexGrid1, fill);
    // On failure the proposed number is left as it was, and the error is written only when a
    // pointer is given.
    if (!result.ok) {
        if (error)
            *error = result.error;
        return false;
    }
    // The next proposed number is derived from the largest number the fill found.
    setObjectNumber(NextNumberOnOpening(result.largest));
    Form_Resize();
    return true;
}

void frmAddObject::setObjectNumber(double number)
{
    // objektnummer and the hidden number box are always set together.
    objektnummer = number;
    TboxObjektnr->setText(ObjectNumberText(number));
}

// Row 0 is the header, so more than one row means at least one object is listed.
bool frmAddObject::hasObjectRows() const { return MSFlexGrid1->rows() > 1; }

// --- Layout --------------------------------------------------------------------

void frmAddObject::Form_Resize()
{
    // Inner width and height in twips; the menu bar is not part of the inside.
    const int menuHeight = menuBar()->isHidden() ? 0 : menuBar()->height();
    // W and H are the window's width and its height below the menu bar, in twips. The grid's
    // height and width follow them only above the given thresholds; below those, the last size
    // stays.
    const int W = Twips(width());
    const int H = Twips(height() - menuHeight);

    Picture1->move(Px(50), 0);
    Picture1->resize(Picture1->width(), kStripHeightPx);
    MSFlexGrid1->move(Px(50), kStripHeightPx + 2);
    if (H > 2690)
        MSFlexGrid1->resize(MSFlexGrid1->width(), Px(H - 1800));
    if (W > 210)
        MSFlexGrid1->resize(Px(W - 100), MSFlexGrid1->height());
    if (W > 9100) {
        // The other columns show their headings and values whole in the
        // fonts here, taking what more they need from the description.
        for (int col = 0; col < MSFlexGrid1->cols(); ++col)
            if (col != kColDescription)
                MSFlexGrid1->fitColToCells(col);
        giveDescriptionTheRest(W);
    }
    if (W > 500)
        Picture1->resize(Px(W - 100), kStripHeightPx);
}

// The description takes what the other columns leave (W - 4700 at their
// design widths).
void frmAddObject::giveDescriptionTheRest(int W)
{
    int others = 0;
    for (int col = 0; col < MSFlexGrid1->cols(); ++col)
        if (col != kColDescription)
            others += Twips(MSFlexGrid1->columnWidth(col));
    // For example, with W = 12000 and the other columns at 4000 twips in all, the description gets
    // 12000 - 400 - 4000 = 7600 twips.
    MSFlexGrid1->setColWidthTwips(kColDescription, W - 400 - others);
}

void frmAddObject::FitColumnsToRow(int row)
{
    // A value is never cut, whatever the window's size: its column widens.
    bool widened = false;
    for (int col = 0; col < MSFlexGrid1->cols(); ++col)
        if (col != kColDescription)
            widened = MSFlexGrid1->fitColToCell(row, col) || widened;
    const int W = Twips(width());
    // The description gives up width only when a column widened and the window is wide enough for
    // it to take the rest.
    if (widened && W > 9100)
        giveDescriptionTheRest(W);
}

void frmAddObject::resizeEvent(QResizeEvent *event)
{
    QMainWindow::resizeEvent(event);
    Form_Resize();
}

// --- Closing -------------------------------------------------------------------

void frmAddObject::StoreGeometry()
{
    // Stored in twips into the settings record and then saved together.
    StoreTwips(gblSettings.ObjectWindowTop, y());
    StoreTwips(gblSettings.ObjectWindowWidth, width());
    StoreTwips(gblSettings.ObjectWindowHeight, height());
    StoreTwips(gblSettings.ObjectWindowLeft, x());
    SaveSettings();
}

void frmAddObject::CloseAuctionWindows()
{
    // A bid or a new object taken after the auction is gone would be stored
    // under no auction at all.
    if (frmAnbud *bids = frmAnbud::Instance())
        bids->close();
    if (frmNewObject *dialog = frmNewObject::Instance())
        dialog->close();
    if (klubbix::frmBetalning *desk = klubbix::frmBetalning::Instance())
        desk->close();
    if (klubbix::frmKassaRapport *report = klubbix::frmKassaRapport::Instance())
        report->close();
    // Lists and labels of no auction would print empty pages.
    if (frmUtskrift *lists = frmUtskrift::Existing())
        lists->close();
    if (frmEtiketter *labels = frmEtiketter::Existing())
        labels->close();
}

void frmAddObject::RunCloseSteps()
{
    // The flag is set first so that a close during these steps does not run them a second time.
    closeStepsDone_ = true;
    CloseAuctionWindows();
    TimerReload->stop();
    // The two signals ask for the auction list to be refreshed and shown, before the current
    // auction is cleared.
    emit auctionListRefreshRequested();
    emit auctionListPanelRequested();
    gblCurrentAuction.clear();
    StoreGeometry();
}

void frmAddObject::closeEvent(QCloseEvent *event)
{
    // The window never refuses to close.
    if (!closeStepsDone_)
        RunCloseSteps();
    event->accept();
}

void frmAddObject::mStäng_Click() { close(); }

void frmAddObject::tbAvsluta_Click()
{
    // close() then runs the close steps too, since closeStepsDone_ is still false, so the auction
    // windows are asked to close a second time and the auction-list signals are still emitted.
    CloseAuctionWindows();
    emit mainWindowRequested();
    gblCurrentAuction.clear();
    close();
}

void frmAddObject::mNyAktion_Click()
{
    emit mainWindowRequested();
    close();
    // Last, so that the new-auction panel is what the main window shows
    // rather than the auction list the close steps asked for.
    emit newAuctionNameFocusRequested();
}

// --- Deleting ------------------------------------------------------------------

void frmAddObject::Command5_Click()
{
    // Both deletions run the same steps and differ only in the wording and title of their
    // confirmation.
    DeleteSelectedObject([](const QString &number) {
        return MsgBox(Translate(QStringLiteral("Är du säker att du vill ta bort objektet '")) + number
                          + QStringLiteral("'?"),
                      QMessageBox::Critical, QString(), QMessageBox::Yes | QMessageBox::No)
               == QMessageBox::Yes;
    });
}

void frmAddObject::tbTaBort_Click()
{
    DeleteSelectedObject([](const QString &number) {
        return MsgBox(Translate(QStringLiteral("Är du säker att du vill ta bort objektet")) + QStringLiteral(" '")
                          + number + QStringLiteral("' ") + Translate(QStringLiteral("ur databasen?")),
                      QMessageBox::Critical, QStringLiteral("Ta bort?"), QMessageBox::Yes | QMessageBox::No)
               == QMessageBox::Yes;
    });
}

void frmAddObject::DeleteSelectedObject(const std::function<bool(const QString &number)> &confirm)
{
    // Whether anything is listed is told by the grid's rows, whatever the
    // proposed next number happens to be.
    if (!hasObjectRows())
        return;
    // The current row is read with the object-number column made current; its cell is the number
    // asked about and deleted.
    MSFlexGrid1->setCol(kColObjectNumber);
    const int row = MSFlexGrid1->row();
    if (row < 1)
        return;
    const QString cell = MSFlexGrid1->textMatrix(row, kColObjectNumber);
    if (cell.isEmpty())
        return;
    // The user confirms the shown text before it is parsed; a cell that cannot be parsed reports a
    // wrong number only after the answer is yes.
    if (!confirm(cell))
        return;

    const std::optional<double> number = ParseObjectNumber(cell);
    if (!number) {
        MsgBox(Translate(QStringLiteral("Felaktigt objektnr angivet!")), QMessageBox::Information);
        return;
    }

    const DbResult<ObjectStore::DeleteOutcome> deleted = [&] {
        // The wait cursor ends when the lambda returns, before any message box is shown.
        WaitCursor wait;
        return ObjectStore::DeleteObjectWithBids(gblConnection(), gblCurrentAuction, *number);
    }();
    // More than one object with the number in this auction is reported on its own, and the row
    // stays.
    if (deleted && *deleted == ObjectStore::DeleteOutcome::SeveralObjects) {
        MsgBox(SeveralObjectsWithNumberText(*number), QMessageBox::Critical);
        return;
    }
    if (!deleted) {
        // The driver's error code is added after the description when it has one.
        MsgBox(numberedError(deleted.errorText(), deleted.error().nativeErrorCode()), QMessageBox::NoIcon, QString(),
               QMessageBox::Ok);
        return;
    }
    // The row goes only once the deletion is committed.
    MSFlexGrid1->removeItem(row);
    Form_Resize();
}

// --- Opening an object by its number ---------------------------------------------

void frmAddObject::Command18_Click()
{
    const QString typed = tboxTempObjektNr->text();
    // Text that does not parse as an object number is turned away before the database is asked.
    const std::optional<double> number = ParseObjectNumber(typed);
    if (!number) {
        MsgBox(Translate(QStringLiteral("Felaktigt objektnr angivet!")), QMessageBox::Information);
        return;
    }
    const DbResult<qint64> count = ObjectStore::CountObjectsWithNumber(gblConnection(), gblCurrentAuction, *number);
    if (!count) {
        MsgBox(count.errorText(), QMessageBox::NoIcon, QString(), QMessageBox::Ok);
        return;
    }
    // Only a count of zero stops here; one or more objects with the number open the view.
    if (*count == 0) {
        MsgBox(Translate(QStringLiteral("Det finns inget objekt med objektnr")) + QStringLiteral(": ") + typed,
               QMessageBox::Information);
        return;
    }
    // The number reaches the view through gblCurrentObjectNumber, since the signal carries none.
    gblCurrentObjectNumber = *number;
    emit objectViewRequested();
}

// --- Reloading -----------------------------------------------------------------

void frmAddObject::laddaOmMsflexgrid(const QString &inLang)
{
    // result is declared outside the block so the wait cursor ends before the error message is
    // shown.
    ObjectListFillResult result;
    {
        WaitCursor wait;
        ObjectListFill fill;
        fill.auction = gblCurrentAuction;
        fill.language = inLang;
        fill.paidText = PaidText::Translated;
        fill.bidIcon = BidIcon();
        result = FillObjectGrid(*MSFlexGrid1, fill);
        // A failed reload keeps the number proposed before it.
        if (result.ok)
            setObjectNumber(NextNumberOnReload(result.largest));
        Form_Resize();
    }
    if (!result.ok)
        MsgBox(result.error.trimmed(), QMessageBox::NoIcon, QString(), QMessageBox::Ok);
}

void frmAddObject::mnuReload_Click()
{
    // A timer tick while the busy panel is painted must not start a second
    // reload inside the first.
    if (reloading_)
        return;
    reloading_ = true;
    panels_[4]->hide();
    panels_[5]->show();
    // User input is held back while the reload icon is painted, but timer events still arrive,
    // which the reloading_ flag answers.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    // A reload always shows the LANG_1 descriptions, so a language chosen from "Visa på" gives way
    // to it at the next reload.
    laddaOmMsflexgrid(QStringLiteral("LANG_1"));
    panels_[5]->hide();
    panels_[4]->show();
    reloading_ = false;
}

void frmAddObject::TimerReload_Timer() { mnuReload_Click(); }

void frmAddObject::mnuReloadTimer_Click(bool checked)
{
    // The menu item is checkable, so checked tells whether the automatic reload is now on.
    if (checked)
        TimerReload->start();
    else
        TimerReload->stop();
}

void frmAddObject::ShowDescriptionsIn(const QString &inLang) { laddaOmMsflexgrid(inLang); }

// --- Grid events ---------------------------------------------------------------

void frmAddObject::MSFlexGrid1_Click()
{
    FlexGrid &grid = *MSFlexGrid1;
    const int c = grid.col();
    // Only a click on the header reorders the rows; a click on an object
    // selects that object. The column's direction flips either way.
    const bool onHeader = grid.mouseRow() == 0;
    // A click below the header only flips the stored direction, so the next header click on that
    // column sorts the other way.
    auto sortBy = [&](int &mode, int first, int second) {
        if (onHeader)
            grid.sort(mode);
        mode = mode == first ? second : first;
    };
    switch (c) {
    case kColObjectNumber:
        sortBy(msGridSorteringObjekt, FlexGrid::flexSortNumericAscending, FlexGrid::flexSortNumericDescending);
        break;
    case kColSeller:
        sortBy(msGridSorteringSäljare, FlexGrid::flexSortGenericAscending, FlexGrid::flexSortGenericDescending);
        break;
    // The buyer column keeps its direction in msGridSorteringAuktionsnr.
    case kColBuyer:
        sortBy(msGridSorteringAuktionsnr, FlexGrid::flexSortGenericAscending, FlexGrid::flexSortGenericDescending);
        break;
    case kColPrice:
        sortBy(msGridSorteringPris, FlexGrid::flexSortGenericAscending, FlexGrid::flexSortGenericDescending);
        break;
    case kColPaid:
        sortBy(msGridSorteringBetald, FlexGrid::flexSortGenericAscending, FlexGrid::flexSortGenericDescending);
        break;
    default:
        break;
    }

    // The clicked row's object becomes current, and its number is copied to the number box. The
    // clicked column is made current again only on success; an early return leaves the
    // object-number column current.
    grid.setCol(kColObjectNumber);
    const int row = grid.row();
    if (!hasObjectRows() || row < 1)
        return;
    const QString cell = grid.textMatrix(row, kColObjectNumber);
    const std::optional<double> number = ParseObjectNumber(cell);
    if (!number)
        return;
    gblCurrentObjectNumber = *number;
    tboxTempObjektNr->setText(cell);
    grid.setCol(c);
}

void frmAddObject::MSFlexGrid1_DblClick()
{
    MSFlexGrid1->setCol(kColObjectNumber);
    const int row = MSFlexGrid1->row();
    // Row 0 is the header. Unlike Command18_Click, this does not count the objects in the database
    // before opening the view.
    if (row < 1)
        return;
    const std::optional<double> number = ParseObjectNumber(MSFlexGrid1->textMatrix(row, kColObjectNumber));
    if (!number)
        return;
    gblCurrentObjectNumber = *number;
    emit objectViewRequested();
}

void frmAddObject::MSFlexGrid1_KeyDown(int key)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        MSFlexGrid1_DblClick();
        return;
    }
    MSFlexGrid1->setCol(kColObjectNumber);
    // Delete removes the row's object only when its number cell is filled, and goes through the
    // confirmation of Command5_Click.
    if (key == Qt::Key_Delete && MSFlexGrid1->row() >= 1
        && !MSFlexGrid1->textMatrix(MSFlexGrid1->row(), kColObjectNumber).isEmpty())
        Command5_Click();
}

void frmAddObject::MSFlexGrid1_MouseDown(Qt::MouseButton button, const QPoint &globalPos)
{
    if (button != Qt::RightButton)
        return;
    // The Redigera menu opens as a context menu at the pointer with "Förhandsbud..." as its
    // default item. "Spara objekt" is disabled while the menu is open and enabled once it has
    // closed.
    QAction *save = MenuItem(QStringLiteral("mSpara"));
    save->setEnabled(false);
    mnuRedigera->setDefaultAction(MenuItem(QStringLiteral("mAnbud")));
    mnuRedigera->exec(globalPos);
    mnuRedigera->setDefaultAction(nullptr);
    save->setEnabled(true);
}

// The hint in panel 4 is set whenever the pointer moves over the grid and cleared by a move over
// the window background or the strip.
void frmAddObject::MSFlexGrid1_MouseMove() { panels_[3]->setText(Translate(QStringLiteral("Klicka för att sortera"))); }

void frmAddObject::Form_MouseMove() { panels_[3]->clear(); }

bool frmAddObject::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::MouseMove && (watched == centralWidget() || watched == Picture1))
        Form_MouseMove();
    // The base filter's answer is returned, so the mouse move still reaches its widget.
    return QMainWindow::eventFilter(watched, event);
}

void frmAddObject::cmdAndraObjektnummer_Click()
{
    frmChangeObjektnr dialog(this);
    dialog.exec();
}

void frmAddObject::mInställningar_Click()
{
    frmInstallningar::Open(this, true);
}

void frmAddObject::mnuKarta_Click()
{
    frmSiteMapp *map = frmSiteMapp::Instance();
    map->Shape27->setFillColor(kMapDotGreen);
    map->exec();
}

void frmAddObject::mSpara_Click()
{
    // Saving from this window only shows the message.
    MsgBox(Translate(QStringLiteral("Vissa fält är ej ifyllda...!")), QMessageBox::Critical,
           QStringLiteral("Fält ej ifyllda"), QMessageBox::Ok);
}

// --- Tool bar ------------------------------------------------------------------

void frmAddObject::Toolbar1_ButtonClick(int index)
{
    // The indices match those in buildToolbar. Button 3 opens the selected row as a double click
    // does, and button 4 deletes with the "ur databasen" wording.
    switch (index) {
    case 1:
        tbAvsluta_Click();
        break;
    case 2:
        OpenNewObject();
        break;
    case 3:
        MSFlexGrid1_DblClick();
        break;
    case 4:
        tbTaBort_Click();
        break;
    case 5:
        OpenAuctionLists(false);
        break;
    case 7:
        OpenPaymentDesk();
        break;
    case 8:
        OpenAdvanceBids();
        break;
    case 10:
        StartCustomerForNewCustomer();
        break;
    case 11:
        OpenCustomerList();
        break;
    case 13:
        frmInstallningar::Open(this, false);
        break;
    default:
        // 14 "Hjälp" does nothing.
        break;
    }
}

void frmAddObject::StartCustomerForNewCustomer()
{
    WaitCursor wait;
    const qint64 customer = NextCustomerNumber();
    // A number of zero or less means no customer number could be had.
    if (customer <= 0)
        return; // NextCustomerNumber has said why
    StartCustomerEditor(QString::number(customer), this);
}

// --- Windows of other areas ------------------------------------------------------

void frmAddObject::OpenNewObject()
{
    frmNewObject *dialog = frmNewObject::Open(this);
    // Open may return a dialog that is already open, so the connection is made unique.
    connect(dialog, &frmNewObject::objectSaved, this, &frmAddObject::NewObjectSaved, Qt::UniqueConnection);
}

void frmAddObject::NewObjectSaved(const SavedObjectRow &row)
{
    // The save lays the columns out at their design widths again: a column
    // the list had widened for its values keeps that width, and the new row
    // widens what it needs.
    std::vector<int> shown;
    // Column widths as shown before the new row is added, to be compared after AddSavedObjectRow
    // lays the grid out again.
    for (int col = 0; col < MSFlexGrid1->cols(); ++col)
        shown.push_back(MSFlexGrid1->columnWidth(col));
    AddSavedObjectRow(*MSFlexGrid1, row, [this] { Form_Resize(); });
    bool kept = false;
    for (int col = 0; col < MSFlexGrid1->cols() && col < int(shown.size()); ++col) {
        // Every column except the description that came back narrower gets its former width again.
        if (col != kColDescription && MSFlexGrid1->columnWidth(col) < shown[col]) {
            MSFlexGrid1->setColumnWidth(col, shown[col]);
            kept = true;
        }
    }
    if (kept && Twips(width()) > 9100)
        giveDescriptionTheRest(Twips(width()));
    // The new row is found by its number in the object-number column, and the columns widen for
    // its values.
    FitColumnsToRow(MSFlexGrid1->findRow(row.number, kColObjectNumber));
}

void frmAddObject::OpenObjectView()
{
    frmVisaObjekt *view = frmVisaObjekt::Open();
    if (!view)
        return; // the view has said why and closes by itself
    KeepRowUpToDate(view);
    // The view may be open already (moved to this object): one connection.
    connect(view, &frmVisaObjekt::closed, this, &frmAddObject::EnableAgain, Qt::UniqueConnection);
    // The list stays disabled until the view reports closed.
    setEnabled(false);
}

void frmAddObject::KeepRowUpToDate(frmVisaObjekt *view)
{
    // The view may outlive this window, so the writer reaches it through a guarded pointer and
    // reports success when the list is gone.
    QPointer<frmAddObject> guard(this);
    view->setListRowWriter([guard](const ObjectRow &row, bool hasBids, std::optional<double> listedAs, QString *error) {
        if (!guard)
            return true; // no list to keep up to date
        int written = -1;
        if (!RewriteObjectListRow(*guard->MSFlexGrid1, row, hasBids, guard->BidIcon(), error, &written, listedAs))
            return false;
        // written stays -1 when no row was rewritten, so the columns are fitted only for a row
        // actually written.
        if (written >= 1)
            guard->FitColumnsToRow(written);
        return true;
    });
}

void frmAddObject::OpenPaymentDesk()
{
    klubbix::frmBetalning *desk = klubbix::frmBetalning::Show();
    QPointer<frmAddObject> guard(this);
    // Each object view that the payment desk opens is given the same row writer as one opened from
    // here.
    desk->setObjectViewWiring([guard](frmVisaObjekt *view) {
        if (guard)
            guard->KeepRowUpToDate(view);
    });
    // Whoever disabled the list, closing the desk enables it.
    connect(desk, &klubbix::frmBetalning::closed, this, &frmAddObject::EnableAgain, Qt::UniqueConnection);
}

void frmAddObject::OpenCashReport() { klubbix::frmKassaRapport::Show(); }

void frmAddObject::OpenAdvanceBids()
{
    {
        WaitCursor wait;
        frmAnbud *bids = frmAnbud::Load();
        // Both connections are unique because Load may return a bid window that is already open.
        // The list is disabled after the window is shown and enabled again on
        // objectListEnableRequested.
        connect(bids, &frmAnbud::objectListRowChanged, this, &frmAddObject::AdvanceBidsChanged,
                Qt::UniqueConnection);
        connect(bids, &frmAnbud::objectListEnableRequested, this, &frmAddObject::EnableAgain,
                Qt::UniqueConnection);
        bids->show();
        bids->raise();
        bids->activateWindow();
    }
    setEnabled(false);
}

void frmAddObject::AdvanceBidsChanged(double objectNumber)
{
    QString error;
    // The row of that object number is rewritten with the bid icon, and a failure shows its error.
    if (!RewriteObjectListRow(*MSFlexGrid1, objectNumber, BidIcon(), &error))
        MsgBox(error);
}

void frmAddObject::OpenTelephoneBids()
{
    // The window starts at gblCurrentObjectNumber (or the auction's first
    // object) and leaves this window as it is.
    frmTelefonbud dialog(this);
    dialog.exec();
}

void frmAddObject::OpenCustomerList()
{
    WaitCursor wait;
    frmAddKund::Show();
}

void frmAddObject::OpenObjectSearch() { frmSokning::Open(); }

void frmAddObject::OpenAuctionLists(bool modal)
{
    // An open list window is only brought to the front. A new one deletes itself on close, and
    // only a modeless one disables this window until objectListEnableRequested.
    if (frmUtskrift *open = frmUtskrift::Existing()) {
        open->raise();
        open->activateWindow();
        return;
    }
    auto *dialog = new frmUtskrift;
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    connect(dialog, &frmUtskrift::objectListEnableRequested, this, &frmAddObject::EnableAgain);
    if (modal) {
        dialog->exec();
        return;
    }
    dialog->show();
    setEnabled(false);
}

void frmAddObject::OpenLabels()
{
    frmEtiketter *window = frmEtiketter::Load();
    // A label window that is already visible is only brought to the front, since calling exec on
    // it again is not done.
    if (window->isVisible()) {
        // Open beside the new-object dialog already.
        window->raise();
        window->activateWindow();
        return;
    }
    window->exec();
}

void frmAddObject::mOm_Click()
{
    frmAboutBox box(this);
    box.exec();
}

// The slot for every window that disables the list: the object view, the bid window, the payment
// desk and the list window.
void frmAddObject::EnableAgain() { setEnabled(true); }

} // namespace klubbix
