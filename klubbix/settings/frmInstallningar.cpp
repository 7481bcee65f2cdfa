/*
 * Builds the settings window: a menu bar, a tab widget with eleven pages made by the buildXTab
 * methods, and the buttons to save and close or just close. Open either runs the window modally
 * and returns nullptr, or shows it modelessly and returns it. The window deletes itself on close,
 * so its destructor and Form_Unload run then. The builders create the widgets and store them in
 * members, which Form_Load and the slots connected here then read and write. The value Form_Load
 * returns decides whether saving is enabled. gInstance points at the newest window for Instance().
 */
#include "klubbix/settings/frmInstallningar.h"

#include "klubbix/settings/frmSprakAdmin.h"
#include "platform/core/ProgramFolder.h"
#include "shared/ui/ClickLabel.h"
#include "shared/ui/FocusTextBox.h"
#include "shared/ui/MemoBox.h"
#include "platform/ui/Twips.h"
#include "shared/ui/WindowLabels.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileSystemModel>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabBar>
#include <QTabWidget>
#include <QTreeView>
#include <QVBoxLayout>

namespace klubbix {

namespace {

// Guarded pointer to the newest settings window. It becomes null once that window deletes itself
// on close.
QPointer<frmInstallningar> gInstance;

// Designed size of the window, in twips.
constexpr int kDesignWidthTwips = 11400;
constexpr int kDesignHeightTwips = 9000;

// Typing limits of the boxes.
constexpr int kFeeMaxLength = 6;
// Typing limits: fees take at most 6 characters, VAT 4, the bid text 254, auctioneer details and
// the e-mail address 99, and the signature 500.
constexpr int kVatMaxLength = 4;
constexpr int kBidTextMaxLength = 254;
constexpr int kAuctioneerMaxLength = 99;
constexpr int kReceiptTextMaxLength = 85; // the width of the receipt lines in the settings record
constexpr int kSignatureMaxLength = 500;
// The columns of the language names hold this many characters.
constexpr int kLanguageNameMaxLength = 255;

// The ten template files, four .docx (A–D) and six .xlsx (E–J). The index matches the rows A–J
// built by buildOfficeTab.
const char *const kOfficeFiles[10] = {"OfficeA.docx", "OfficeB.docx", "OfficeC.docx", "OfficeD.docx",
                                      "OfficeE.xlsx", "OfficeF.xlsx", "OfficeG.xlsx", "OfficeH.xlsx",
                                      "OfficeI.xlsx", "OfficeJ.xlsx"};

template <typename T>
T *Named(T *widget, const char *name)
{
    // Sets the object name and returns the same widget, so that creating and naming a widget fit
    // in one expression.
    widget->setObjectName(QString::fromUtf8(name));
    return widget;
}

QLineEdit *NewBox(QWidget *parent, const char *name, int maxLength = 0)
{
    auto *box = Named(new QLineEdit(parent), name);
    // A maxLength of 0 keeps QLineEdit's default limit, so boxes made without a limit accept long
    // text such as paths.
    if (maxLength > 0)
        box->setMaxLength(maxLength);
    return box;
}

FocusTextBox *NewFocusBox(QWidget *parent, const char *name, int maxLength)
{
    auto *box = Named(new FocusTextBox(parent), name);
    // Unlike NewBox, a FocusTextBox always gets the limit passed in.
    box->setMaxLength(maxLength);
    return box;
}

QGroupBox *NewFrame(QWidget *parent, const char *name, const char *caption)
{
    return Named(new QGroupBox(QString::fromUtf8(caption), parent), name);
}

QCheckBox *NewCheck(QWidget *parent, const char *name, const char *caption)
{
    return Named(new QCheckBox(QString::fromUtf8(caption), parent), name);
}

// A fixed explanatory text, wrapped.
QLabel *NewText(QWidget *parent, const char *name, const char *text)
{
    QLabel *label = NewCaption(parent, name, text);
    label->setWordWrap(true);
    label->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    return label;
}

// A small help picture that shows its text when clicked.
ClickLabel *NewHelpPicture(QWidget *parent, const char *name)
{
    auto *picture = Named(new ClickLabel(parent), name);
    // The icon comes from the parent's style, so the parent must already exist.
    picture->setPixmap(parent->style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(16, 16));
    picture->setCursor(Qt::PointingHandCursor);
    return picture;
}

// A plain-text box that takes at most `maxLength` characters, typed or pasted.
QPlainTextEdit *NewMemo(QWidget *parent, const char *name, int maxLength)
{
    return Named(new MemoBox(maxLength, parent), name);
}

} // namespace

frmInstallningar *frmInstallningar::Instance() { return gInstance; }

frmInstallningar *frmInstallningar::Open(QWidget *opener, bool modal)
{
    // Created without a Qt parent (see the constructor). The window owns itself through
    // WA_DeleteOnClose.
    auto *window = new frmInstallningar(opener);
    if (modal) {
        // modal_ is set before exec() so that code running during the modal loop sees it.
        window->modal_ = true;
        window->setModal(true);
        window->exec();
        // exec() returns only after the window has closed and deleted itself, so returning the
        // pointer would leave the caller with a dangling pointer.
        return nullptr;
    }
    // Modeless: raise and activateWindow bring the window to the front, also when another window
    // had the focus.
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

QString frmInstallningar::OfficeTemplatePath(int index)
{
    // Precondition: index is 0–9, the size of kOfficeFiles. For example, index 4 gives
    // ProgramFolder() + "/OfficeE.xlsx".
    return ProgramFolder() + '/' + QString::fromLatin1(kOfficeFiles[index]);
}

frmInstallningar::frmInstallningar(QWidget *opener)
    : QDialog(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowCloseButtonHint | Qt::WindowMinimizeButtonHint),
      opener_(opener)
{
    gInstance = this;
    setObjectName(QStringLiteral("frmInställningar"));
    // Closing deletes the window, and the destructor then runs Form_Unload.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Inställningar"));
    resize(Px(kDesignWidthTwips), Px(kDesignHeightTwips));

    auto *layout = new QVBoxLayout(this);
    // buildMenus calls layout()->setMenuBar, so the layout must be created before it.
    buildMenus();

    auto *heading = NewCaption(this, "labRubrik", "Systeminställningar");
    QFont bold = heading->font();
    bold.setBold(true);
    // The heading is bold and three points larger than the default font.
    bold.setPointSize(bold.pointSize() + 3);
    heading->setFont(bold);
    layout->addWidget(heading);

    SSTab1 = Named(new QTabWidget(this), "SSTab1");
    // Scroll arrows appear when the eleven tab captions are wider than the window.
    SSTab1->setUsesScrollButtons(true);
    SSTab1->addTab(buildGeneralTab(), QStringLiteral("Div inst."));
    SSTab1->addTab(buildAuctioneerTab(), QStringLiteral("Auktionist uppgifter"));
    SSTab1->addTab(buildSecurityTab(), QStringLiteral("Säkerhet"));
    SSTab1->addTab(buildLanguageTab(), QStringLiteral("Språkadministration"));
    SSTab1->addTab(buildDatabaseTab(), QStringLiteral("Databas"));
    SSTab1->addTab(buildReceiptTab(), QStringLiteral("Kvitto-texter"));
    SSTab1->addTab(buildMailTab(), QStringLiteral("E-post"));
    SSTab1->addTab(buildFaxTab(), QStringLiteral("Fax"));
    SSTab1->addTab(buildCostTab(), QStringLiteral("Kostnader"));
    SSTab1->addTab(buildOfficeTab(), QStringLiteral("Office"));
    SSTab1->addTab(buildCommissionTab(), QStringLiteral("Provision(minimi)"));
    layout->addWidget(SSTab1, 1);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    Command1 = Named(new QPushButton(QStringLiteral("Spara/stäng"), this), "Command1");
    Command1->setToolTip(QStringLiteral("Spara nya inställningar"));
    Command2 = Named(new QPushButton(QStringLiteral("Stäng"), this), "Command2");
    // With autoDefault off, Enter in a text box presses neither save nor close.
    Command1->setAutoDefault(false);
    Command2->setAutoDefault(false);
    buttons->addWidget(Command1);
    buttons->addWidget(Command2);
    layout->addLayout(buttons);

    connect(Command1, &QPushButton::clicked, this, &frmInstallningar::Command1_Click);
    connect(Command2, &QPushButton::clicked, this, &frmInstallningar::Command2_Click);
    connect(SSTab1, &QTabWidget::currentChanged, this, &frmInstallningar::SSTab1_Click);

    // If loading fails, saving is disabled on both the button and the menu, and only closing is
    // left.
    loaded_ = Form_Load();
    Command1->setEnabled(loaded_);
    mnuSparaStäng->setEnabled(loaded_);

    // Wide enough for every tab caption, in whatever language they are shown.
    const QMargins margins = layout->contentsMargins();
    // The tab bar's preferred width plus the layout margins and 8 pixels of slack. For example, a
    // hint of 900 with margins of 11 and 11 gives 930; the window only widens when that exceeds
    // its width and never shrinks.
    const int tabsWidth = SSTab1->tabBar()->sizeHint().width() + margins.left() + margins.right() + 8;
    if (tabsWidth > width())
        resize(tabsWidth, height());
}

frmInstallningar::~frmInstallningar()
{
    // Runs when the window closes, because of WA_DeleteOnClose.
    Form_Unload();
}

void frmInstallningar::buildMenus()
{
    auto *bar = Named(new QMenuBar(this), "MenuBar");
    QMenu *arkiv = Named(bar->addMenu(QStringLiteral("&Arkiv")), "mnuArkiv");
    mnuSparaStäng = Named(arkiv->addAction(QStringLiteral("Spara/Stäng")), "mnuSparaStäng");
    mnuSparaStäng->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    mnuStäng = Named(arkiv->addAction(QStringLiteral("Stäng")), "mnuStäng");
    mnuStäng->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    QMenu *hjalp = Named(bar->addMenu(QStringLiteral("Hjälp")), "mnuHjälp");
    mnuKarta = Named(hjalp->addAction(QStringLiteral("Karta")), "mnuKarta");
    layout()->setMenuBar(bar);
    // The shortcuts work wherever the focus is in the window.
    addActions({mnuSparaStäng, mnuStäng});
    connect(mnuSparaStäng, &QAction::triggered, this, &frmInstallningar::mnuSparaStäng_Click);
    connect(mnuStäng, &QAction::triggered, this, &frmInstallningar::mnuStäng_Click);
    connect(mnuKarta, &QAction::triggered, this, &frmInstallningar::mnuKarta_Click);
}

QWidget *frmInstallningar::buildGeneralTab()
{
    auto *tab = Named(new QWidget, "tabDiv");
    auto *grid = new QGridLayout(tab);

    // The three fees of the open auction.
    QGroupBox *fees = NewFrame(tab, "Frame1", "Div");
    auto *feeGrid = new QGridLayout(fees);
    // The three fee boxes are FocusTextBox widgets, whose LostFocus signal is connected at the end
    // of this method.
    tboxMoms = NewFocusBox(fees, "tboxMoms", kVatMaxLength);
    tboxKöpareAvg = NewFocusBox(fees, "tboxKöpareAvg", kFeeMaxLength);
    tboxSlagavgift = NewFocusBox(fees, "tboxSlagavgift", kFeeMaxLength);
    feeGrid->addWidget(NewCaption(fees, "Label1", "Gällande moms"), 0, 0);
    feeGrid->addWidget(tboxMoms, 0, 1);
    feeGrid->addWidget(NewCaption(fees, "Label2", "%"), 0, 2);
    feeGrid->addWidget(NewCaption(fees, "Label3", "Köpareavgift"), 1, 0);
    feeGrid->addWidget(tboxKöpareAvg, 1, 1);
    feeGrid->addWidget(NewCaption(fees, "Label4", "%"), 1, 2);
    feeGrid->addWidget(NewCaption(fees, "Label5", "Slagavgift (köpare)"), 2, 0);
    feeGrid->addWidget(tboxSlagavgift, 2, 1);
    Picture18 = NewHelpPicture(fees, "Picture18");
    // Each help picture sits at the top right of its frame.
    feeGrid->addWidget(Picture18, 0, 3, Qt::AlignRight | Qt::AlignTop);
    grid->addWidget(fees, 0, 0);

    QGroupBox *style = NewFrame(tab, "Frame2", "Stil för utskrifter");
    auto *styleGrid = new QGridLayout(style);
    cboFonter = Named(new QComboBox(style), "cboFonter");
    cboFonter->setMaxVisibleItems(20);
    labFonttext = NewCaption(style, "labFonttext", "Nuvarande teckensnitt:");
    // Has no text at first; it sits beside the "Nuvarande teckensnitt:" caption to show the
    // current font.
    labFonter = NewLabel(style, "labFonter");
    chbFet = NewCheck(style, "chbFet", "Fet utskrift");
    chbKursiv = NewCheck(style, "chbKursiv", "Kursiv utskrift");
    Picture8 = NewHelpPicture(style, "Picture8");
    styleGrid->addWidget(cboFonter, 0, 0, 1, 2);
    styleGrid->addWidget(Picture8, 0, 2, Qt::AlignRight | Qt::AlignTop);
    styleGrid->addWidget(labFonttext, 1, 0);
    styleGrid->addWidget(labFonter, 1, 1, 1, 2);
    styleGrid->addWidget(chbFet, 2, 0);
    styleGrid->addWidget(chbKursiv, 2, 1);
    grid->addWidget(style, 0, 1);

    QGroupBox *bidOnly = NewFrame(tab, "Frame3", "Anbudsobjekt");
    auto *bidGrid = new QGridLayout(bidOnly);
    tboxLägstaAnbudsPris = NewBox(bidOnly, "tboxLägstaAnbudsPris", kFeeMaxLength);
    // Made without a length limit, unlike the lowest-price box above it.
    tboxLägstaAnbudsHöjning = NewBox(bidOnly, "tboxLägstaAnbudsHöjning");
    Picture6 = NewHelpPicture(bidOnly, "Picture6");
    bidGrid->addWidget(NewCaption(bidOnly, "Label6a", "Lägsta pris"), 0, 0);
    bidGrid->addWidget(tboxLägstaAnbudsPris, 0, 1);
    bidGrid->addWidget(Picture6, 0, 2, Qt::AlignRight | Qt::AlignTop);
    bidGrid->addWidget(NewCaption(bidOnly, "Label7a", "Lägsta höjning"), 1, 0);
    bidGrid->addWidget(tboxLägstaAnbudsHöjning, 1, 1);
    grid->addWidget(bidOnly, 1, 0);

    QGroupBox *receipts = NewFrame(tab, "Frame4", "Kvitton");
    auto *receiptGrid = new QGridLayout(receipts);
    tboxAntalKvitton = NewBox(receipts, "tboxAntalKvitton");
    Picture7 = NewHelpPicture(receipts, "Picture7");
    receiptGrid->addWidget(NewCaption(receipts, "Label9a", "Antal kvitton vid utskrift"), 0, 0);
    receiptGrid->addWidget(tboxAntalKvitton, 0, 1);
    receiptGrid->addWidget(Picture7, 0, 2, Qt::AlignRight | Qt::AlignTop);
    // The empty stretch row keeps the single row at the top of the frame.
    receiptGrid->setRowStretch(1, 1);
    grid->addWidget(receipts, 1, 1);

    QGroupBox *web = NewFrame(tab, "Frame5", "KbxWeb-funktioner");
    auto *webGrid = new QGridLayout(web);
    CheckWWW = NewCheck(web, "CheckWWW", "Publicera på WWW");
    CheckFinish = NewCheck(web, "CheckFinish", "Auktionen är avslutad");
    tboxAnbud = NewMemo(web, "tboxAnbud", kBidTextMaxLength);
    tboxAnbud->setMinimumHeight(48);
    webGrid->addWidget(CheckWWW, 0, 0);
    webGrid->addWidget(CheckFinish, 1, 0);
    webGrid->addWidget(NewCaption(web, "Label10a", "Anbuds-restriktioner"), 0, 1);
    webGrid->addWidget(tboxAnbud, 1, 1, 2, 1);
    webGrid->setColumnStretch(1, 1);
    grid->addWidget(web, 2, 0);

    QGroupBox *dds = NewFrame(tab, "Frame6", "Droit De Suite");
    auto *ddsGrid = new QGridLayout(dds);
    tboxDDSProcent = NewBox(dds, "tboxDDSProcent");
    tboxDDSKronor = NewBox(dds, "tboxDDSKronor");
    tboxDDSProcent->setMaximumWidth(60);
    ddsGrid->addWidget(tboxDDSProcent, 0, 0);
    ddsGrid->addWidget(NewCaption(dds, "Label11a", " % tillkommer för objekt överstigande"), 0, 1);
    ddsGrid->addWidget(tboxDDSKronor, 1, 0);
    ddsGrid->addWidget(NewCaption(dds, "Label12a", "pris"), 1, 1);
    ddsGrid->setColumnStretch(1, 1);
    ddsGrid->setRowStretch(2, 1);
    grid->addWidget(dds, 2, 1);

    // The empty row 3 takes the spare height, and the two columns share the width equally.
    grid->setRowStretch(3, 1);
    grid->setColumnStretch(0, 1);
    grid->setColumnStretch(1, 1);

    // The casts give the braced list a single element type; FocusTextBox pointers convert to
    // QLineEdit.
    for (QLineEdit *box : {static_cast<QLineEdit *>(tboxMoms), static_cast<QLineEdit *>(tboxKöpareAvg),
                           static_cast<QLineEdit *>(tboxSlagavgift)})
        box->setMaximumWidth(80);

    connect(tboxMoms, &FocusTextBox::LostFocus, this, &frmInstallningar::tboxMoms_LostFocus);
    connect(tboxSlagavgift, &FocusTextBox::LostFocus, this, &frmInstallningar::tboxSlagavgift_LostFocus);
    connect(tboxKöpareAvg, &FocusTextBox::LostFocus, this, &frmInstallningar::tboxKöpareAvg_LostFocus);
    connect(CheckWWW, &QCheckBox::clicked, this, &frmInstallningar::CheckWWW_Click);
    connect(CheckFinish, &QCheckBox::clicked, this, &frmInstallningar::CheckFinish_Click);
    // activated is emitted only for a choice the user makes, not when the index is changed in
    // code.
    connect(cboFonter, &QComboBox::activated, this, &frmInstallningar::cboFonter_Click);
    connect(Picture18, &ClickLabel::clicked, this, &frmInstallningar::Picture18_Click);
    connect(Picture6, &ClickLabel::clicked, this, &frmInstallningar::Picture6_Click);
    connect(Picture7, &ClickLabel::clicked, this, &frmInstallningar::Picture7_Click);
    connect(Picture8, &ClickLabel::clicked, this, &frmInstallningar::Picture8_Click);
    return tab;
}

QWidget *frmInstallningar::buildAuctioneerTab()
{
    auto *tab = Named(new QWidget, "tabAuktionist");
    auto *layout = new QVBoxLayout(tab);
    QGroupBox *frame =
        NewFrame(tab, "Frame7", "Nedanstående uppgifter är interna och behandlar endast auktionisten");
    auto *grid = new QGridLayout(frame);
    // Each row holds the address of the member to fill, so the loop can assign the new box to the
    // right member.
    struct Row {
        QLineEdit **box;
        const char *name;
        const char *labelName;
        const char *caption;
        bool hidden;
    };
    // The first row (company name) and the last (registration number) are marked hidden.
    const Row rows[] = {
        {&tboxFöretagsNamn, "tboxFöretagsNamn", "labFöretagsNamn", "Företagsnamn", true},
        {&tboxHuvudansvarig, "tboxHuvudansvarig", "labHuvudansvarig", "Huvudansvaring", false},
        {&tboxAdress, "tboxAdress", "labAdress", "Adress", false},
        {&tboxPostnr, "tboxPostnr", "labPostnr", "Postnr", false},
        {&tboxOrt, "tboxOrt", "labOrt", "Ort", false},
        {&tboxTelefonnr, "tboxTelefonnr", "labTelefonnr", "Telefonnr", false},
        {&tboxFax, "tboxFax", "labFax", "Fax", false},
        {&tboxRegnr, "tboxRegnr", "labRegnr", "Regnr", true},
    };
    int r = 0;
    for (const Row &row : rows) {
        QLabel *label = NewCaption(frame, row.labelName, row.caption);
        *row.box = NewBox(frame, row.name, kAuctioneerMaxLength);
        // Hidden rows are still added to the grid. Qt layouts skip hidden widgets, so they leave
        // no gap.
        if (row.hidden) {
            // Shown and stored, but not to be changed here.
            label->hide();
            label->setEnabled(false);
            (*row.box)->hide();
            (*row.box)->setEnabled(false);
        }
        grid->addWidget(label, r, 0);
        grid->addWidget(*row.box, r, 1);
        ++r;
    }
    grid->setColumnStretch(1, 1);
    // r equals the row count here (8); stretching the row after the last keeps the rows at the
    // top.
    grid->setRowStretch(r, 1);
    layout->addWidget(frame);
    return tab;
}

QWidget *frmInstallningar::buildSecurityTab()
{
    auto *tab = Named(new QWidget, "tabSäkerhet");
    auto *layout = new QVBoxLayout(tab);
    QGroupBox *frame = NewFrame(tab, "Frame8", "Logfil och säkerhetskopiering");
    auto *grid = new QGridLayout(frame);
    grid->addWidget(NewText(frame, "Label8",
                            "Nuvarande sökväg till loggfil och säkerhetskopieringskatalog. Observera att namn för "
                            "logfil måste anges. Ex. c:\\temp...\\log.txt"),
                    0, 0, 1, 3);
    tboxLogPath = NewBox(frame, "tboxLogPath");
    grid->addWidget(tboxLogPath, 1, 0, 1, 3);

    // Owned by the window. It lists only directories and drives, and setRootPath starts the model
    // reading the file system from the root.
    dirModel = new QFileSystemModel(this);
    dirModel->setObjectName(QStringLiteral("Drive1"));
    dirModel->setFilter(QDir::AllDirs | QDir::NoDotAndDotDot | QDir::Drives);
    dirModel->setRootPath(QDir::rootPath());
    Dir1 = Named(new QTreeView(frame), "Dir1");
    Dir1->setModel(dirModel);
    // Only the name column is left visible; the model's other columns are hidden.
    for (int column = 1; column < dirModel->columnCount(); ++column)
        Dir1->hideColumn(column);
    Dir1->setHeaderHidden(true);
    Dir1->setMinimumHeight(120);
    // The tree spans grid rows 2–5, beside the three buttons.
    grid->addWidget(Dir1, 2, 0, 4, 1);

    Command7 = Named(new QPushButton(QStringLiteral("Lägg till"), frame), "Command7");
    Command3 = Named(new QPushButton(QStringLiteral("Sök..."), frame), "Command3");
    Command5 = Named(new QPushButton(QStringLiteral("Rensa log..."), frame), "Command5");
    for (QPushButton *button : {Command7, Command3, Command5})
        button->setAutoDefault(false);
    grid->addWidget(Command7, 2, 1);
    grid->addWidget(Command3, 3, 1);
    grid->addWidget(Command5, 4, 1);
    grid->addWidget(NewText(frame, "Label6",
                            "För att höja säkerheten vid auktioner sparas alla ändrigar som berör objekten på en "
                            "textfil. Se till att denna fil finns på en annan fyskisk hårdisk eller sparas på en "
                            "diskett.  Ändrar du sökvägen till denna fil måste man starta om Kbxn. Logfilen kommer "
                            "att rensas och startas upp på nytt varje gång en auktion startas upp. Stäng därför "
                            "inte av auktionen i onödan under en pågående auktion."),
                    6, 0, 1, 3);
    grid->setColumnStretch(0, 1);
    grid->setRowStretch(5, 1);
    layout->addWidget(frame);

    connect(Command7, &QPushButton::clicked, this, &frmInstallningar::Command7_Click);
    connect(Command3, &QPushButton::clicked, this, &frmInstallningar::Command3_Click);
    connect(Command5, &QPushButton::clicked, this, &frmInstallningar::Command5_Click);
    return tab;
}

QWidget *frmInstallningar::buildLanguageTab()
{
    auto *tab = Named(new QWidget, "tabSpråk");
    auto *layout = new QVBoxLayout(tab);
    QGroupBox *frame = NewFrame(tab, "Frame9", "Definition av språk");
    auto *grid = new QGridLayout(frame);
    cboChooseLang = Named(new QComboBox(frame), "cboChooseLang");
    grid->addWidget(NewCaption(frame, "Label13", "Välj systemspråk..."), 0, 0);
    grid->addWidget(cboChooseLang, 0, 1);
    const char *const names[4] = {"tboxLANG_1", "tboxLANG_2", "tboxLANG_3", "tboxLANG_4"};
    const char *const labels[4] = {"Label14", "Label15", "Label16", "Label17"};
    const char *const captions[4] = {"Språk 1 =", "Språk 2 =", "Språk 3 =", "Språk 4 =", };
    // Fills tboxLANG[0] to tboxLANG[3], each on grid row i + 1 below the language chooser.
    for (int i = 0; i < 4; ++i) {
        grid->addWidget(NewCaption(frame, labels[i], captions[i]), i + 1, 0);
        tboxLANG[i] = NewBox(frame, names[i], kLanguageNameMaxLength);
        grid->addWidget(tboxLANG[i], i + 1, 1);
    }
    Command10 = Named(new QPushButton(QStringLiteral("Språklista..."), frame), "Command10");
    // Opens the language list administration modally over this window.
    connect(Command10, &QPushButton::clicked, this, [this] { frmSprakAdmin::ShowModal(this); });
    Command10->setAutoDefault(false);
    grid->addWidget(Command10, 5, 1, Qt::AlignLeft);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(6, 1);
    layout->addWidget(frame);
    return tab;
}

QWidget *frmInstallningar::buildDatabaseTab()
{
    auto *tab = Named(new QWidget, "tabDatabas");
    auto *layout = new QVBoxLayout(tab);
    QGroupBox *compaction = NewFrame(tab, "Frame10", "Komprimering");
    auto *compactionLayout = new QVBoxLayout(compaction);
    compactionLayout->addWidget(NewText(
        compaction, "Label27",
        "För att hålla databasen så liten som möjligt bör den komprimeras någon gång då och då.  I Klubbix finns "
        "funktionallitet som gör detta automatiskt vid programavslut men kan i värsta fall ta upp till 1 minut "
        "beroende på storlek på databas och nätverks hastighet. Ett tips är då att endast köra komprimeringen från "
        "den dator där själva databasen finns installerad på. Nedan finns inställning som bestämmer om "
        "komprimering skall göras från denna dator vid programavslut."));
    checkKomprimering =
        NewCheck(compaction, "checkKomprimering", "Kör automatisk komprimering vid avslut från denna dator.");
    compactionLayout->addWidget(checkKomprimering);
    layout->addWidget(compaction);

    QGroupBox *backup = NewFrame(tab, "Frame11", "Backup");
    auto *backupLayout = new QVBoxLayout(backup);
    backupLayout->addWidget(NewText(
        backup, "Label28",
        "Klubbix har ett avancerat backupsystem som gör backup av databasen vid varje programavslut. Dessa "
        "backuper kommer att lagras i samma katalog och disk som orginaldatabasen ligger i. Backupsystemet lagrar "
        "20 backuper samtidigt med ett datumprefix infogat i själva databasnamnet, ex: "
        "KlubbaV2#2002-08-19#20.11.50#.mdb. För att använda en backup tar man bara bort själva datumsuflixet så "
        "att endast KlubbaV2.mdb blir kvar av filnamnet."));
    checkBackup = NewCheck(backup, "checkBackup", "Kör automatisk backup vid avslut från denna dator.");
    backupLayout->addWidget(checkBackup);
    labSökvägTillBackup = NewCaption(backup, "labSökvägTillBackup", "Sökväg till backup:");
    // Plain text, so characters in a path are never read as rich-text markup.
    labSökvägTillBackup->setTextFormat(Qt::PlainText);
    labSökvägTillBackup->setWordWrap(true);
    backupLayout->addWidget(labSökvägTillBackup);
    layout->addWidget(backup);
    layout->addStretch(1);
    return tab;
}

QWidget *frmInstallningar::buildReceiptTab()
{
    auto *tab = Named(new QWidget, "tabKvitto");
    auto *layout = new QVBoxLayout(tab);
    CheckAnvTemplateKvitto = NewCheck(tab, "CheckAnvTemplateKvitto", "Använd kvittomallen invoice_template");
    layout->addWidget(CheckAnvTemplateKvitto);
    QGroupBox *frame = NewFrame(tab, "Frame12", "Text till köparen(kvitto)");
    auto *grid = new QGridLayout(frame);
    grid->setVerticalSpacing(3);
    // Nine receipt lines, each limited to 85 characters. For i = 0 the name is
    // "tboxTextTillKöpare1"; the visible numbers run from 1 to 9.
    for (int i = 0; i < 9; ++i) {
        const QByteArray name = "tboxTextTillKöpare" + QByteArray::number(i + 1);
        tboxTextTillKöpare[i] = NewBox(frame, name.constData(), kReceiptTextMaxLength);
        auto *number = new QLabel(QString::number(i + 1), frame);
        grid->addWidget(number, i, 0);
        grid->addWidget(tboxTextTillKöpare[i], i, 1);
    }
    grid->setColumnStretch(1, 1);
    layout->addWidget(frame);
    layout->addStretch(1);
    return tab;
}

QWidget *frmInstallningar::buildMailTab()
{
    auto *tab = Named(new QWidget, "tabEpost");
    auto *grid = new QGridLayout(tab);
    tboxEpost = NewBox(tab, "tboxEpost", kAuctioneerMaxLength);
    // No length limit on the SMTP server box.
    TboxSMTPserver = NewBox(tab, "TboxSMTPserver");
    tboxMailSignatur = NewMemo(tab, "tboxMailSignatur", kSignatureMaxLength);
    grid->addWidget(NewCaption(tab, "Label29", "Från epost adress"), 0, 0);
    grid->addWidget(tboxEpost, 0, 1);
    grid->addWidget(NewCaption(tab, "Label30", "SMTP-server"), 1, 0);
    grid->addWidget(TboxSMTPserver, 1, 1);
    grid->addWidget(NewCaption(tab, "Label31", "E-post signatur(max 500 tecken)"), 2, 0, 1, 2);
    grid->addWidget(tboxMailSignatur, 3, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    grid->setRowStretch(3, 1);
    return tab;
}

QWidget *frmInstallningar::buildFaxTab()
{
    auto *tab = Named(new QWidget, "tabFax");
    auto *layout = new QVBoxLayout(tab);
    layout->addWidget(NewText(
        tab, "Label33",
        "För att skicka fax krävs en internetförbindelse samt ett konto hos faxtjänsten nedan. Den e-postadress "
        "som du registrerar hos faxtjänsten måste vara samma som Från-adressen under fliken E-post. En fil, "
        "till exempel en faktura, kan bifogas."));
    // Shows kFaxServiceUrl as plain text. Plain text is not drawn as a link, so the underline and
    // blue colour are set by hand, and a click goes to Label35_Click.
    Label35 = Named(new ClickLabel(QString::fromLatin1(kFaxServiceUrl), tab), "Label35");
    Label35->setTextFormat(Qt::PlainText);
    QFont underlined = Label35->font();
    underlined.setUnderline(true);
    Label35->setFont(underlined);
    QPalette blue = Label35->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    Label35->setPalette(blue);
    Label35->setCursor(Qt::PointingHandCursor);
    layout->addWidget(Label35);
    layout->addStretch(1);
    connect(Label35, &ClickLabel::clicked, this, &frmInstallningar::Label35_Click);
    return tab;
}

QWidget *frmInstallningar::buildCostTab()
{
    auto *tab = Named(new QWidget, "tabKostnader");
    auto *grid = new QGridLayout(tab);
    grid->addWidget(NewText(tab, "Label34",
                            "Standardkostnaden läggs på alla säljare, till exempel som en administrativ avgift. "
                            "Den läggs till i det första egendefinierade kostnadsfältet när en kunds kostnader "
                            "för aktuell auktion sparas."),
                    0, 0, 1, 3);
    checkDefaultKostnadForSaljareUse = NewCheck(tab, "checkDefaultKostnadForSaljareUse", "Aktivera");
    grid->addWidget(checkDefaultKostnadForSaljareUse, 1, 0, 1, 3);
    labDefaultKostnadTxt = NewCaption(tab, "labDefaultKostnadTxt", "Beskrivning");
    tboxDefaultKostnadForSaljareTxt = NewBox(tab, "tboxDefaultKostnadForSaljareTxt", 100);
    grid->addWidget(labDefaultKostnadTxt, 2, 0);
    grid->addWidget(tboxDefaultKostnadForSaljareTxt, 2, 1, 1, 2);
    tboxDefaultKostnadForSaljare = NewBox(tab, "tboxDefaultKostnadForSaljare", 20);
    tboxDefaultKostnadForSaljare->setMaximumWidth(120);
    labDefaultKostnad = NewCaption(tab, "labDefaultKostnad", "exkl.moms");
    grid->addWidget(tboxDefaultKostnadForSaljare, 3, 1);
    grid->addWidget(labDefaultKostnad, 3, 2);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(4, 1);
    // Clicking "Aktivera" calls checkDefaultKostnadForSaljareUse_Click.
    connect(checkDefaultKostnadForSaljareUse, &QCheckBox::clicked, this,
            &frmInstallningar::checkDefaultKostnadForSaljareUse_Click);
    return tab;
}

QWidget *frmInstallningar::buildOfficeTab()
{
    auto *tab = Named(new QWidget, "tabOffice");
    auto *grid = new QGridLayout(tab);
    grid->setVerticalSpacing(2);
    grid->addWidget(NewText(tab, "Label51",
                            "Med systemet följer fyra Word-filer och sex Excel-filer. De kan startas från "
                            "kundformuläret med den valda kundens uppgifter ifyllda och används som mallar för "
                            "brev eller fakturor."),
                    0, 0, 1, 3);
    grid->addWidget(NewCaption(tab, "Label52", "Namn"), 1, 1);
    grid->addWidget(NewCaption(tab, "Label53", "Filnamn"), 1, 2);
    // Ten rows, lettered A–J from 'A' + i. For example, i = 4 gives the label "E", the boxes
    // TboxTextE and TboxPathE, and kOfficeFiles[4], "OfficeE.xlsx".
    for (int i = 0; i < 10; ++i) {
        const QChar letter(u'A' + i);
        grid->addWidget(new QLabel(QString(letter), tab), i + 2, 0);
        const QByteArray textName = "TboxText" + QByteArray(1, char('A' + i));
        const QByteArray pathName = "TboxPath" + QByteArray(1, char('A' + i));
        TboxText[i] = NewBox(tab, textName.constData(), 100);
        TboxPath[i] = NewBox(tab, pathName.constData());
        // The path box is read-only and disabled, so it only shows the file; the name box beside
        // it can be edited.
        TboxPath[i]->setReadOnly(true);
        TboxPath[i]->setEnabled(false);
        grid->addWidget(TboxText[i], i + 2, 1);
        grid->addWidget(TboxPath[i], i + 2, 2);
    }
    // The file-name column gets the larger share of the width, in a 2:3 ratio.
    grid->setColumnStretch(1, 2);
    grid->setColumnStretch(2, 3);
    grid->setRowStretch(12, 1);
    return tab;
}

QWidget *frmInstallningar::buildCommissionTab()
{
    auto *tab = Named(new QWidget, "tabProvision");
    auto *grid = new QGridLayout(tab);
    grid->addWidget(NewText(tab, "Label56",
                            "Minimiprovision för säljare utgår på alla objekt som understiger agiven summa. Denna "
                            "funktion är EJ auktionsbunden. Ex. Har en vara sålts för 100 kr och provisionen är 10% "
                            "och minimiprovisionen är 15 kr så kommer 15 kr att påföras som provision i stället för "
                            "vanliga 10 kr."),
                    0, 0, 1, 3);
    CheckMinimiProvisionIsActive = NewCheck(tab, "CheckMinimiProvisionIsActive", "Använd minimiprovision");
    grid->addWidget(CheckMinimiProvisionIsActive, 1, 0, 1, 3);
    labMinimiProvision = NewCaption(tab, "labMinimiProvision", "För säljar-provision som understiger");
    // A limit of 100 characters, the same as the cost description and the Office names.
    TboxMinimiProvision = NewBox(tab, "TboxMinimiProvision", 100);
    TboxMinimiProvision->setMaximumWidth(120);
    labMinimiProvisionMoms = NewCaption(tab, "labMinimiProvisionMoms", "exkl.moms");
    grid->addWidget(labMinimiProvision, 2, 0);
    grid->addWidget(TboxMinimiProvision, 2, 1);
    grid->addWidget(labMinimiProvisionMoms, 2, 2);
    grid->setColumnStretch(2, 1);
    grid->setRowStretch(3, 1);
    // Clicking "Använd minimiprovision" calls CheckMinimiProvisionIsActive_Click.
    connect(CheckMinimiProvisionIsActive, &QCheckBox::clicked, this,
            &frmInstallningar::CheckMinimiProvisionIsActive_Click);
    return tab;
}

} // namespace klubbix
