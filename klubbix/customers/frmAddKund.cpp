/*
 * Shows the customer register, at most one window at a time. Show creates the window on first use
 * and runs Form_Load, later calls only bring it forward, and the destructor, reached through
 * WA_DeleteOnClose, clears gInstance so the next Show builds a new window. Form_Load counts the
 * kund rows, sizes the grid to match and fills it in kundnr order, with a person icon beside each
 * number. No layout places the controls: eventFilter passes resizes of the inner area to
 * Form_Resize, which sets the top row, grid and bottom bar from the twips constants. Customers are
 * never edited here; opening or creating one starts the Customer program through
 * StartCustomerEditor.
 */
#include "klubbix/customers/frmAddKund.h"

#include "klubbix/customers/CustomerEditor.h"
#include "klubbix/customers/CustomerRows.h"
#include "klubbix/customers/frmKundDubletter.h"
#include "klubbix/customers/frmSokKund.h"
#include "klubbix/payments/CustomerImport.h"
#include "klubbix/payments/ExcelFiles.h"
#include "klubbix/settings/frmSiteMapp.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/Schema.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modHelpFunktions.h"
#include "shared/data/stores/RowCounts.h"
#include "shared/ui/TranslateForm.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WaitCursor.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QGuiApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QVBoxLayout>
#include <QMouseEvent>
#include <QPushButton>
#include <QScreen>

namespace klubbix {

namespace {

// The open window, or null; only Show sets it and only the destructor clears it.
frmAddKund *gInstance = nullptr;

// Designed size of the window, in twips.
constexpr int kDesignWidthTwips = 11190;
constexpr int kDesignHeightTwips = 7500;
// The grid starts below the top row.
constexpr int kGridTopTwips = 480;
// The side margin of the top row and the bottom bar.
constexpr int kMarginTwips = 60;
constexpr int kGridWidthTwips = 10995;
constexpr int kGridHeightTwips = 5895;
constexpr int kBottomBarHeightTwips = 885;
// Resizing: the bottom bar sits this far above the inner bottom edge, the
// grid is this much lower than the inner height, and the grid follows the
// width only for windows wider than the threshold.
constexpr int kBottomBarOffsetTwips = 900;
// Example in twips: with an inner height of 7000, the bar spans 6100 to 6985 and the grid, from
// 480 down, is 5500 high.
constexpr int kGridHeightMarginTwips = 1500;
constexpr int kStretchThresholdTwips = 11160;

// One grid column: the column of kund read into it, its width in twips, and its alignment, which
// layoutGrid applies.
struct ColumnSpec {
    const char *column; // column of `kund`
    int widthTwips;
    bool left;          // left-aligned instead of general
};

// Indexed by grid column: entry i is read into column i by Form_Load and titled by entry i of
// titleTexts, so the lists must keep one order. Its size is kColumnCount; the fourteen entries
// fill it.
const ColumnSpec kColumns[frmAddKund::kColumnCount] = {
    {"kundnr", 700, false},     {"företagsnamn", 1500, false}, {"förnamn", 1500, false},
    {"efternamn", 1500, false}, {"adress", 1500, true},        {"postnr", 900, false},
    {"ort", 1000, true},        {"telefonnr", 1500, true},     {"mobilnr", 1500, true},
    {"faxnr", 1500, false},     {"ovrigt", 1500, false},       {"kundtyp", 2500, false},
    {"epost", 4500, false},     {"LAND", 4500, true},
};

// The grid's titles, in column order.
QStringList titleTexts()
{
    // Fourteen titles, one per entry of kColumns, in the same order.
    return {Translate(QStringLiteral("Kundnr")),    Translate(QStringLiteral("Företag")),
            Translate(QStringLiteral("Förnamn")),   Translate(QStringLiteral("Efternamn")),
            Translate(QStringLiteral("Adress")),    Translate(QStringLiteral("Postnr")),
            Translate(QStringLiteral("Ort")),       Translate(QStringLiteral("Telefonnr")),
            Translate(QStringLiteral("Mobilnr")),   Translate(QStringLiteral("Fax")),
            Translate(QStringLiteral("Övrigt")),    Translate(QStringLiteral("Kategori")),
            Translate(QStringLiteral("Epost")),     Translate(QStringLiteral("Land"))};
}

// The sort keys of Combo2; a key's position is the column it sorts by.
QStringList sortKeyTexts()
{
    // Combo2_Click sorts by the column at the picked index, so "Postnr" at index 5 sorts the
    // postnr column.
    return {Translate(QStringLiteral("Kundnummer")),     Translate(QStringLiteral("Företag")),
            Translate(QStringLiteral("Förnamn")),        Translate(QStringLiteral("Efternamn")),
            Translate(QStringLiteral("Adress")),         Translate(QStringLiteral("Postnr")),
            Translate(QStringLiteral("Ort")),            Translate(QStringLiteral("Telefon nummer")),
            Translate(QStringLiteral("Mobil nummer")),   Translate(QStringLiteral("Fax nummer")),
            Translate(QStringLiteral("Övrigt")),         Translate(QStringLiteral("Kategori")),
            Translate(QStringLiteral("Epost")),          Translate(QStringLiteral("Land"))};
}

} // namespace

// Null while no window is open; it neither creates nor shows one.
frmAddKund *frmAddKund::Instance() { return gInstance; }

frmAddKund *frmAddKund::Show()
{
    // Form_Load runs only when the window is created; showing an open window again keeps its rows
    // until F5 or Command4 reloads them.
    if (!gInstance) {
        gInstance = new frmAddKund;
        gInstance->Form_Load();
    }
    gInstance->show();
    gInstance->raise();
    gInstance->activateWindow();
    return gInstance;
}

// A top-level window that is deleted when it closes, sized to its design size and centred in the
// primary screen's free area.
frmAddKund::frmAddKund() : QWidget(nullptr, Qt::Window)
{
    setObjectName(QStringLiteral("frmAddKund"));
    setWindowTitle(QStringLiteral("Kunder"));
    setAttribute(Qt::WA_DeleteOnClose);
    resize(Px(kDesignWidthTwips), Px(kDesignHeightTwips));
    if (const QScreen *screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.center() - QPoint(width() / 2, height() / 2));
    }
    // Kept as a member, so that Form_Load can give every row the same pixmap and the hidden
    // FlexGridUserImg can show it.
    personIcon_ = CustomerPersonIcon();

    // Below the menu bar, one area holds the controls, placed by hand as the
    // resize rules say; its size is the window's inner size.
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    menuBar_ = new QMenuBar(this);
    menuBar_->setObjectName(QStringLiteral("MenuBar"));
    layout->setMenuBar(menuBar_);
    auto *central = new QWidget(this);
    central->setObjectName(QStringLiteral("Inner"));
    // The filter is how the controls get placed: resizes of this area reach Form_Resize through
    // eventFilter.
    central->installEventFilter(this);
    layout->addWidget(central, 1);
    // Set after the filter is installed and before the children exist; Form_Resize returns while
    // any of them is still null.
    inner_ = central;

    // The top row.
    top_ = new QWidget(central);
    top_->setObjectName(QStringLiteral("TopRow"));
    auto *row = new QHBoxLayout(top_);
    row->setContentsMargins(Px(kMarginTwips), 2, Px(kMarginTwips), 2);
    Label28 = new QLabel(QStringLiteral("Kundnr direkt:"), top_);
    Label28->setObjectName(QStringLiteral("Label28"));
    tboxKundNrDirekt = new QLineEdit(top_);
    tboxKundNrDirekt->setObjectName(QStringLiteral("tboxKundNrDirekt"));
    tboxKundNrDirekt->setFixedWidth(70);
    Command8 = new QPushButton(QStringLiteral("Ok"), top_);
    Command8->setObjectName(QStringLiteral("Command8"));
    Command8->setMaximumWidth(44);
    Label1 = new QLabel(QStringLiteral("Sök..."), top_);
    Label1->setObjectName(QStringLiteral("Label1"));
    QFont linkFont = Label1->font();
    linkFont.setBold(true);
    linkFont.setUnderline(true);
    Label1->setFont(linkFont);
    Label1->setCursor(Qt::PointingHandCursor);
    // A plain QLabel has no click signal; eventFilter turns a left-button release on it into
    // Label1_Click.
    Label1->installEventFilter(this);
    Command3 = new QPushButton(QStringLiteral("Ny kund"), top_);
    Command3->setObjectName(QStringLiteral("Command3"));
    Command1 = new QPushButton(QStringLiteral("Ändra kundinformation..."), top_);
    Command1->setObjectName(QStringLiteral("Command1"));
    Label14 = new QLabel(QStringLiteral("Antal registrerade kunder:"), top_);
    Label14->setObjectName(QStringLiteral("Label14"));
    // Plain text, so the count line is never read as markup.
    Label14->setTextFormat(Qt::PlainText);
    row->setSpacing(4);
    row->addWidget(Label28);
    row->addWidget(tboxKundNrDirekt);
    row->addWidget(Command8);
    row->addSpacing(8);
    row->addWidget(Label1);
    row->addSpacing(8);
    row->addWidget(Command3);
    row->addWidget(Command1);
    row->addStretch(1);
    row->addWidget(Label14);

    MSFlexGrid1 = new FlexGrid(central);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    // Placed below the top row; Form_Resize sets its size from then on.
    MSFlexGrid1->setGeometry(0, Px(kGridTopTwips), Px(kGridWidthTwips), Px(kGridHeightTwips));

    FlexGridUserImg = new QLabel(central);
    FlexGridUserImg->setObjectName(QStringLiteral("FlexGridUserImg"));
    FlexGridUserImg->setPixmap(personIcon_);
    // Never shown; it only holds the icon.
    FlexGridUserImg->hide();

    // The bottom bar.
    PicBottonButtons = new QWidget(central);
    PicBottonButtons->setObjectName(QStringLiteral("PicBottonButtons"));
    // Two rows: sorting and reloading above, the other commands below.
    auto *bar = new QGridLayout(PicBottonButtons);
    bar->setContentsMargins(Px(kMarginTwips), 2, Px(kMarginTwips), 2);
    bar->setVerticalSpacing(2);
    Label10 = new QLabel(QStringLiteral("Sortera efter"), PicBottonButtons);
    Label10->setObjectName(QStringLiteral("Label10"));
    Combo2 = new QComboBox(PicBottonButtons);
    Combo2->setObjectName(QStringLiteral("Combo2"));
    // With no current item the combo shows this hint; Form_Load sets the index to -1 on every
    // load.
    Combo2->setPlaceholderText(QStringLiteral("Välj sorteringskategori"));
    Combo2->setMinimumWidth(170);
    Command4 = new QPushButton(QStringLiteral("Ladda om kunddata"), PicBottonButtons);
    Command4->setObjectName(QStringLiteral("Command4"));
    Command6 = new QPushButton(QStringLiteral("Sök redundant kunddata"), PicBottonButtons);
    Command6->setObjectName(QStringLiteral("Command6"));
    Command7 = new QPushButton(QStringLiteral("Importera kundregister..."), PicBottonButtons);
    Command7->setObjectName(QStringLiteral("Command7"));
    Picture18 = new QLabel(PicBottonButtons);
    Picture18->setObjectName(QStringLiteral("Picture18"));
    Picture18->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(16, 16));
    // Like Label1, its clicks arrive through eventFilter, and only while it is enabled.
    Picture18->installEventFilter(this);
    cmdStäng = new QPushButton(QStringLiteral("Stäng"), PicBottonButtons);
    cmdStäng->setObjectName(QStringLiteral("cmdStäng"));
    auto *upper = new QHBoxLayout;
    upper->addWidget(Label10);
    upper->addWidget(Combo2);
    upper->addWidget(Command4);
    upper->addStretch(1);
    auto *lower = new QHBoxLayout;
    lower->addWidget(Command6);
    lower->addWidget(Command7);
    lower->addWidget(Picture18);
    lower->addStretch(1);
    lower->addWidget(cmdStäng);
    bar->addLayout(upper, 0, 0);
    bar->addLayout(lower, 1, 0);

    buildMenus();

    connect(Command8, &QPushButton::clicked, this, &frmAddKund::Command8_Click);
    connect(tboxKundNrDirekt, &QLineEdit::returnPressed, this, &frmAddKund::Command8_Click);
    connect(Command3, &QPushButton::clicked, this, &frmAddKund::Command3_Click);
    connect(Command1, &QPushButton::clicked, this, &frmAddKund::Command1_Click);
    connect(Command4, &QPushButton::clicked, this, &frmAddKund::Command4_Click);
    connect(Command6, &QPushButton::clicked, this, &frmAddKund::Command6_Click);
    connect(cmdStäng, &QPushButton::clicked, this, &frmAddKund::cmdStäng_Click);
    connect(Command7, &QPushButton::clicked, this, &frmAddKund::Command7_Click);
    // activated fires only when the user picks an entry, not on setCurrentIndex(-1) in Form_Load,
    // so a reload does not sort.
    connect(Combo2, &QComboBox::activated, this, &frmAddKund::Combo2_Click);
    connect(MSFlexGrid1, &FlexGrid::Click, this, &frmAddKund::MSFlexGrid1_Click);
    connect(MSFlexGrid1, &FlexGrid::DblClick, this, [this] {
        // A double click on a title sorts (its click) and opens nothing.
        if (MSFlexGrid1->mouseRow() >= 1)
            MSFlexGrid1_DblClick();
    });
    // Only the key is passed on; modifiers are ignored, so Shift+Delete also shows the message.
    connect(MSFlexGrid1, &FlexGrid::KeyDown, this,
            [this](int key, Qt::KeyboardModifiers) { MSFlexGrid1_KeyDown(key); });
}

frmAddKund::~frmAddKund()
{
    // Clears the pointer only when it is this window, so Show never hands out a deleted window.
    if (gInstance == this)
        gInstance = nullptr;
}

void frmAddKund::buildMenus()
{
    QMenu *arkiv = menuBar_->addMenu(QStringLiteral("&Arkiv"));
    arkiv->setObjectName(QStringLiteral("mnuArkiv"));
    mnuReloadCustomer = arkiv->addAction(QStringLiteral("Ladda om kunddata"));
    mnuReloadCustomer->setObjectName(QStringLiteral("mnuReloadCustomer"));
    // F5 reloads the whole list, like Command4.
    mnuReloadCustomer->setShortcut(Qt::Key_F5);
    arkiv->addSeparator();
    mnuImporteraKundregister = arkiv->addAction(QStringLiteral("Importera kundregister..."));
    mnuImporteraKundregister->setObjectName(QStringLiteral("mnuImporteraKundregister"));
    arkiv->addSeparator();
    mnuStäng = arkiv->addAction(QStringLiteral("Stäng"));
    mnuStäng->setObjectName(QStringLiteral("mnuStäng"));
    mnuStäng->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));

    QMenu *hjalp = menuBar_->addMenu(QStringLiteral("Hjälp"));
    hjalp->setObjectName(QStringLiteral("mnuHjalp"));
    mnuKarta = hjalp->addAction(QStringLiteral("Karta"));
    mnuKarta->setObjectName(QStringLiteral("mnuKarta"));

    connect(mnuReloadCustomer, &QAction::triggered, this, &frmAddKund::mnuReloadCustomer_Click);
    connect(mnuStäng, &QAction::triggered, this, &frmAddKund::mnuStäng_Click);
    connect(mnuKarta, &QAction::triggered, this, &frmAddKund::mnuKarta_Click);
    // The import entry runs the same handler as Command7.
    connect(mnuImporteraKundregister, &QAction::triggered, this, &frmAddKund::Command7_Click);
}

// --- Loading -----------------------------------------------------------------

void frmAddKund::layoutGrid()
{
    MSFlexGrid1->setRow(0);
    MSFlexGrid1->setFormatString(titleTexts().join(QStringLiteral(" | ")));
    for (int col = 0; col < kColumnCount; ++col) {
        MSFlexGrid1->setColWidthTwips(col, kColumns[col].widthTwips);
        MSFlexGrid1->setColAlignment(col, kColumns[col].left ? FlexGrid::flexAlignLeftCenter
                                                              : FlexGrid::flexAlignGeneral);
    }
    // Leaves only the title row, so a reload drops the old customers; when the count then fails
    // the grid stays this way.
    MSFlexGrid1->setRows(1);
}

void frmAddKund::Form_Load()
{
    TranslateForm(this);

    // The wait cursor lasts to the end of Form_Load, over both the count and the read.
    WaitCursor wait;
    // Shown before the slow read, so the window is already up while its rows load.
    show();

    Combo2->setCurrentIndex(-1);
    Combo2->setPlaceholderText(Translate(QStringLiteral("Välj sorteringskategori")));
    // The keys are added only once; otherwise every reload would repeat all fourteen.
    if (Combo2->count() == 0)
        Combo2->addItems(sortKeyTexts());

    layoutGrid();

    const DbResult<qint64> count = RowCounts::CountRows(gblConnection(), Schema::kKund);
    if (!count) {
        MsgBox(count.errorText(), QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
        return;
    }
    const int customers = int(*count);
    // One row per counted customer plus the title row: 500 customers give 501 rows.
    MSFlexGrid1->setRows(customers + 1);
    Label14->setText(Translate(QStringLiteral("Antal registrerade kunder:")) + u' ' + QString::number(customers));

    QStringList columns;
    for (const ColumnSpec &spec : kColumns)
        columns << QString::fromUtf8(spec.column);

    // The grid does not repaint per row. Redraw is turned back on below also after a failed read,
    // since the early return above comes before this.
    MSFlexGrid1->setRedraw(false);
    int row = 0;
    QString error;
    const bool ok = ReadCustomerRows(
        columns, QStringLiteral("ORDER BY kundnr"), {},
        [this, &row](const QList<QStringView> &texts) {
            // Data rows start at 1, below the titles.
            ++row;
            // Another workstation may have added customers since the count.
            if (row >= MSFlexGrid1->rows())
                MSFlexGrid1->setRows(row + 1);
            for (int col = 0; col < kColumnCount; ++col) {
                // Cells whose text is empty after trimming are not written; they stay empty from
                // the clearing in layoutGrid.
                const QString text = TrimBlanks(texts.at(col));
                if (!text.isEmpty())
                    MSFlexGrid1->setTextMatrix(row, col, text);
            }
            // setCellPicture acts on the current cell, so the row and the kundnr column are made
            // current first.
            MSFlexGrid1->setRow(row);
            MSFlexGrid1->setCol(kColKundnr);
            MSFlexGrid1->setCellPicture(personIcon_);
        },
        &error);
    // Rows counted but not read (deleted meanwhile, or a failure) go.
    MSFlexGrid1->setRows(row + 1);
    // With any rows, the last customer read becomes current; with none, the current cell is left
    // as it was.
    if (row > 0) {
        MSFlexGrid1->setRow(row);
        MSFlexGrid1->setCol(kColKundnr);
    }
    // A number beside its person icon needs more room in the fonts here than
    // the column was designed with: cut, it would read "1…". The column
    // widens to its widest number.
    MSFlexGrid1->fitColToCells(kColKundnr);
    MSFlexGrid1->setRedraw(true);
    // The failure is reported after the rows read before it are already shown.
    if (!ok)
        MsgBox(error, QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
}

void frmAddKund::Command4_Click() { Form_Load(); }

void frmAddKund::mnuReloadCustomer_Click() { Form_Load(); }

// --- Sorting -------------------------------------------------------------------

void frmAddKund::Combo2_Click(int index)
{
    // Ignores an index with no column, such as -1.
    if (index < 0 || index >= kColumnCount)
        return;
    MSFlexGrid1->setCol(index);
    // sort works on the current column, so setting it first picks the key.
    MSFlexGrid1->sort(FlexGrid::flexSortGenericAscending);
}

void frmAddKund::MSFlexGrid1_Click()
{
    // The grid has made the clicked title's column current.
    if (MSFlexGrid1->mouseRow() != 0)
        return;
    // Clicks on data rows only move the current cell; only a title click sorts, by that title's
    // column, ascending.
    MSFlexGrid1->sort(FlexGrid::flexSortGenericAscending);
}

// --- Opening customers ----------------------------------------------------------

void frmAddKund::Command1_Click()
{
    // text() reads the current cell, so the column is moved to kColKundnr to read the number and
    // then back to the one the clerk had.
    const int noted = MSFlexGrid1->col();
    MSFlexGrid1->setCol(kColKundnr);
    // The title row or an empty number cell opens nothing.
    if (MSFlexGrid1->row() < 1 || MSFlexGrid1->text().isEmpty())
        return;
    const QString customer = MSFlexGrid1->text();
    MSFlexGrid1->setCol(noted);
    StartCustomerEditor(customer, this);
}

void frmAddKund::MSFlexGrid1_DblClick() { Command1_Click(); }

void frmAddKund::Command3_Click()
{
    // Zero or a negative number means no number could be given.
    const qint64 customer = NextCustomerNumber();
    if (customer <= 0)
        return; // the lookup has told the user why
    // Customer is started with the next free number.
    StartCustomerEditor(QString::number(customer), this);
}

void frmAddKund::Command8_Click()
{
    // The typed text is passed on unchecked; only an empty box is refused.
    const QString typed = tboxKundNrDirekt->text();
    if (typed.isEmpty())
        return;
    StartCustomerEditor(typed, this);
}

void frmAddKund::MSFlexGrid1_KeyDown(int key)
{
    if (key != Qt::Key_Delete)
        return;
    // Delete only explains; no row is ever removed here.
    MsgBox(Translate(QStringLiteral(
               "Kundnumret kan ej tas bort. Det går endast rensa den från all inforamation. Detta görs genom att "
               "öppna kunden och därifrån rensa kunden från all information.")),
           QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
}

// --- Other windows -----------------------------------------------------------------

void frmAddKund::Label1_Click() { frmSokKund::ShowModal(this); }

void frmAddKund::Command6_Click() { frmKundDubletter::ShowModal(this); }

void frmAddKund::mnuKarta_Click()
{
    // The map window is shared and shown without blocking this one; Shape24 is coloured
    // kMapDotGreen.
    frmSiteMapp *map = frmSiteMapp::Instance();
    map->show();
    map->raise();
    map->Shape24->setFillColor(kMapDotGreen);
}

void frmAddKund::Command7_Click()
{
    // A cancelled choice imports nothing.
    const auto file = ChooseExcelFile(this);
    if (!file)
        return;
    QString error;
    SheetImportEnd end;
    bool ok = false;
    {
        // The wait cursor ends with this block, before any message box opens.
        WaitCursor wait;
        // Fills error on failure and end with where the sheet reading stopped; both are used by
        // the messages below.
        ok = ImportCustomersFromExcel(*file, &error, &end);
    }
    // The list is not reloaded: the new customers show after a reload.
    if (ok)
        MsgBox(ImportDoneText(Translate(QStringLiteral("Importen klar!")), Translate(QStringLiteral("Inlästa kunder: %1.")),
                              end),
               ImportDoneIcon(end), QString(), QMessageBox::Ok, this);
    else
        MsgBox(Translate(QStringLiteral("Fel inträffade vid import av data.")) + u' ' + error, QMessageBox::Critical,
               QString(), QMessageBox::Ok, this);
}

void frmAddKund::Picture18_Click()
{
    const QString separator = QStringLiteral(",");
    // Eighteen names, one for each Excel column A to R that the text names, joined by commas.
    const QStringList names{Translate(QStringLiteral("Säljnr")),    Translate(QStringLiteral("Attension")),
                            Translate(QStringLiteral("Företag")),   Translate(QStringLiteral("Förnamn")),
                            Translate(QStringLiteral("Efternamn")), Translate(QStringLiteral("Adress")),
                            Translate(QStringLiteral("Postnr")),    Translate(QStringLiteral("Ort")),
                            Translate(QStringLiteral("Peronnr")),   Translate(QStringLiteral("Telefonnr")),
                            Translate(QStringLiteral("Mobilnr")),   Translate(QStringLiteral("Telearb")),
                            Translate(QStringLiteral("Faxnr")),     Translate(QStringLiteral("E-post")),
                            Translate(QStringLiteral("Kategori")),  Translate(QStringLiteral("Övrigt")),
                            Translate(QStringLiteral("Provision")), Translate(QStringLiteral("Slagavgift"))};
    // Carriage returns separate the lines of the message.
    const QChar cr(u'\r');
    const QString text =
        Translate(QStringLiteral("All import sker från Micorsoft Excel med följande regelverk.")) + cr
        + QStringLiteral(" - ") + Translate(QStringLiteral("Systemet importerar fr.o.m rad 1 t.o.m nästa tomma rad."))
        + cr + QStringLiteral(" - ")
        + Translate(QStringLiteral("Finns kundnr redan reg. tilldelas kunden nästa lediga kundnr.")) + cr + cr + cr
        + Translate(QStringLiteral("Representationen för varje kolumn(A-R) är som följer:")) + cr
        + names.join(separator);
    MsgBox(text, QMessageBox::Information, QString(), QMessageBox::Ok, this);
}

// --- Closing and resizing ------------------------------------------------------------

void frmAddKund::cmdStäng_Click() { close(); }

void frmAddKund::mnuStäng_Click() { close(); }

void frmAddKund::Form_Resize()
{
    QWidget *inner = inner_;
    if (!inner || !top_ || !PicBottonButtons || !MSFlexGrid1)
        return; // still being built
    const int innerWidth = inner->width();
    const int innerHeight = inner->height();
    // The top row spans the full width, down to where the grid starts.
    top_->setGeometry(0, 0, innerWidth, Px(kGridTopTwips));
    // The bar's top sits 900 twips above the inner bottom edge and it is 885 twips high.
    PicBottonButtons->setGeometry(0, innerHeight - Px(kBottomBarOffsetTwips), innerWidth,
                                  Px(kBottomBarHeightTwips));
    int gridWidth = MSFlexGrid1->width();
    // The grid takes the full inner width only when the whole window, frame included, is wider
    // than 11160 twips; otherwise it keeps its current width.
    if (Twips(frameGeometry().width()) > kStretchThresholdTwips)
        gridWidth = innerWidth;
    // The height is clamped at 0 when the inner area is less than 1500 twips high.
    MSFlexGrid1->resize(gridWidth, std::max(innerHeight - Px(kGridHeightMarginTwips), 0));
}

bool frmAddKund::eventFilter(QObject *watched, QEvent *event)
{
    // No return here: the resize still goes on to the default handling below.
    if (event->type() == QEvent::Resize && watched == inner_)
        Form_Resize();
    // Acts on the release of the left button, not the press; the returns below consume the event.
    if (event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        if (watched == Label1) {
            Label1_Click();
            return true;
        }
        if (watched == Picture18 && Picture18->isEnabled()) {
            Picture18_Click();
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace klubbix
