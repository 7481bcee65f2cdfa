/*
 * Builds the quick customer search dialog and runs its searches. Each of the seven boxes sends
 * textChanged to its own slot. That slot packs the searched column, the columns to list and their
 * widths into a Search, and hands it with the typed text to search(). search() rebuilds the
 * FlexGrid from its title row and reads matching rows through ReadCustomerRows with a begins-with
 * condition. It writes each hit straight into the grid, with the person icon in column 0.
 * Command1_Click, also reached by a double click on a data row or Return in the grid, opens the
 * current row's customer number in StartCustomerEditor.
 */
#include "klubbix/customers/frmSokKund.h"

#include "klubbix/customers/CustomerEditor.h"
#include "klubbix/customers/CustomerRows.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"
#include "shared/ui/TranslateForm.h"
#include "shared/ui/WindowLabels.h"

#include <QAction>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include <vector>

namespace klubbix {

namespace {

// Which columns a search lists: most list number, names, telephone and
// address; the company search adds the company, the e-mail search the e-mail.
enum class Listing { Standard, Company, Email };

// Translated column titles for the grid's format string. Each list matches columnsOf for the same
// listing in count and order, because hits are written into the row by position. Standard has five
// titles; Company and Email have six.
QStringList captionsOf(Listing listing)
{
    switch (listing) {
    case Listing::Company:
        return {Translate(QStringLiteral("Kundnr")),    Translate(QStringLiteral("Företag")),
                Translate(QStringLiteral("Förnamn")),   Translate(QStringLiteral("Efternamn")),
                Translate(QStringLiteral("Tele")),      Translate(QStringLiteral("Adress"))};
    case Listing::Email:
        return {Translate(QStringLiteral("Kundnr")),    Translate(QStringLiteral("Förnamn")),
                Translate(QStringLiteral("Efternamn")), Translate(QStringLiteral("Tele")),
                Translate(QStringLiteral("Adress")),    Translate(QStringLiteral("Epost"))};
    case Listing::Standard:
        break;
    }
    // Listing::Standard breaks out of the switch and lands here.
    return {Translate(QStringLiteral("Kundnr")), Translate(QStringLiteral("Förnamn")),
            Translate(QStringLiteral("Efternamn")), Translate(QStringLiteral("Tele")),
            Translate(QStringLiteral("Adress"))};
}

// Database column names read for each hit, in the same order as the titles captionsOf gives for
// the same listing.
QStringList columnsOf(Listing listing)
{
    switch (listing) {
    case Listing::Company:
        return {"kundnr", "företagsnamn", "förnamn", "efternamn", "telefonnr", "adress"};
    case Listing::Email:
        return {"kundnr", "förnamn", "efternamn", "telefonnr", "adress", "epost"};
    case Listing::Standard:
        break;
    }
    return {"kundnr", "förnamn", "efternamn", "telefonnr", "adress"};
}

// Creates a line edit owned by `parent`, with its object name taken from a UTF-8 C string.
QLineEdit *searchBox(QWidget *parent, const char *name)
{
    auto *box = new QLineEdit(parent);
    box->setObjectName(QString::fromUtf8(name));
    return box;
}

} // namespace

// What one box's search needs: the column compared, the set of columns listed, and one width per
// listed column.
struct frmSokKund::Search {
    const char *column; // the searched column of `kund`
    Listing listing;
    // Widths in twips, applied to columns 0 onward: five entries for Standard, six for Company and
    // Email.
    std::vector<int> widthsTwips;
};

// The dialog lives on the stack, so each call builds a new window with empty boxes and an empty
// list. Form_Load runs before exec, so the window is already translated when it is first shown.
void frmSokKund::ShowModal(QWidget *opener)
{
    frmSokKund window(opener);
    window.Form_Load();
    window.exec();
}

frmSokKund::frmSokKund(QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmSökKund"));
    setWindowTitle(QStringLiteral("Sök Kund"));
    personIcon_ = CustomerPersonIcon();

    auto *layout = new QVBoxLayout(this);
    auto *menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("MenuBar"));
    QMenu *arkiv = menuBar->addMenu(QStringLiteral("&Arkiv"));
    arkiv->setObjectName(QStringLiteral("mnuArkiv"));
    mnuStäng = arkiv->addAction(QStringLiteral("Stäng"));
    mnuStäng->setObjectName(QStringLiteral("mnuStäng"));
    // Ctrl+Q triggers the menu's Stäng action, which closes the window like the button does.
    mnuStäng->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
    layout->setMenuBar(menuBar);

    Label11 = NewCaption(this, "Label11", "Snabbsökning av kund");
    QFont titleFont = Label11->font();
    titleFont.setBold(true);
    // The title is 1.3 times the label's default point size; for example, 9 pt becomes 11.7 pt.
    titleFont.setPointSizeF(titleFont.pointSizeF() * 1.3);
    Label11->setFont(titleFont);
    Label20 = NewCaption(this, "Label20",
                      "Ange den första bokstaven alt. fler bokstäver i det namn du söker. Systemet kommer "
                      "automatiskt att föreslå de kunder som matchas.");
    Label20->setWordWrap(true);
    layout->addWidget(Label11);
    layout->addWidget(Label20);

    // Four rows of two boxes, each to the right of its label.
    auto *boxes = new QGridLayout;
    LabelFöretagsnamn = NewCaption(this, "LabelFöretagsnamn", "Företag");
    Text5 = searchBox(this, "Text5");
    labKundnr = NewCaption(this, "labKundnr", "Kundnr");
    TboxKundnr = searchBox(this, "TboxKundnr");
    Label1[0] = NewCaption(this, "Label1_0", "Förnamn");
    Text1 = searchBox(this, "Text1");
    Label2 = NewCaption(this, "Label2", "Efternamn");
    Text2 = searchBox(this, "Text2");
    Label1[1] = NewCaption(this, "Label1_1", "Telenr");
    Text3 = searchBox(this, "Text3");
    Label1[2] = NewCaption(this, "Label1_2", "Adress");
    Text4 = searchBox(this, "Text4");
    Label3 = NewCaption(this, "Label3", "Epost");
    Text6 = searchBox(this, "Text6");
    // The grid is filled row by row, with the label in column c*2 and the box in column c*2+1. For
    // example, cells[1][1] (Efternamn) lands in row 1, columns 2 and 3. The empty second cell of
    // the last row is skipped by the null check below.
    const std::pair<QLabel *, QLineEdit *> cells[4][2] = {
        {{LabelFöretagsnamn, Text5}, {labKundnr, TboxKundnr}},
        {{Label1[0], Text1}, {Label2, Text2}},
        {{Label1[1], Text3}, {Label1[2], Text4}},
        {{Label3, Text6}, {nullptr, nullptr}},
    };
    for (int r = 0; r < 4; ++r) {
        for (int c = 0; c < 2; ++c) {
            if (!cells[r][c].first)
                continue;
            boxes->addWidget(cells[r][c].first, r, c * 2);
            boxes->addWidget(cells[r][c].second, r, c * 2 + 1);
        }
    }
    layout->addLayout(boxes);
    // Tab moves left to right, then down, from the company box to the e-mail box, as the boxes are
    // laid out.
    setTabOrder(Text5, TboxKundnr);
    setTabOrder(TboxKundnr, Text1);
    setTabOrder(Text1, Text2);
    setTabOrder(Text2, Text3);
    setTabOrder(Text3, Text4);
    setTabOrder(Text4, Text6);

    MSFlexGrid1 = new FlexGrid(this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setMinimumSize(480, 220);
    // A fresh window lists nobody.
    MSFlexGrid1->setRows(1);
    // Stretch factor 1 gives the grid all the extra height when the window grows.
    layout->addWidget(MSFlexGrid1, 1);

    FlexGridUserImg = new QLabel(this);
    FlexGridUserImg->setObjectName(QStringLiteral("FlexGridUserImg"));
    FlexGridUserImg->setPixmap(personIcon_);
    FlexGridUserImg->hide();

    auto *buttons = new QHBoxLayout;
    Command1 = new QPushButton(QStringLiteral("Ändra kundinformation"), this);
    Command1->setObjectName(QStringLiteral("Command1"));
    // Auto-default is off on both buttons, so neither becomes the dialog's default button when it
    // takes focus.
    Command1->setAutoDefault(false);
    cmdStäng = new QPushButton(QStringLiteral("Stäng"), this);
    cmdStäng->setObjectName(QStringLiteral("cmdStäng"));
    cmdStäng->setToolTip(QStringLiteral("Stäng denna ruta"));
    cmdStäng->setAutoDefault(false);
    buttons->addWidget(Command1);
    buttons->addStretch(1);
    buttons->addWidget(cmdStäng);
    layout->addLayout(buttons);

    connect(TboxKundnr, &QLineEdit::textChanged, this, &frmSokKund::TboxKundnr_Change);
    connect(Text1, &QLineEdit::textChanged, this, &frmSokKund::Text1_Change);
    connect(Text2, &QLineEdit::textChanged, this, &frmSokKund::Text2_Change);
    connect(Text3, &QLineEdit::textChanged, this, &frmSokKund::Text3_Change);
    connect(Text4, &QLineEdit::textChanged, this, &frmSokKund::Text4_Change);
    connect(Text5, &QLineEdit::textChanged, this, &frmSokKund::Text5_Change);
    connect(Text6, &QLineEdit::textChanged, this, &frmSokKund::Text6_Change);
    // Only a double click on a data row opens a customer; mouseRow 0 is the title row.
    connect(MSFlexGrid1, &FlexGrid::DblClick, this, [this] {
        if (MSFlexGrid1->mouseRow() >= 1)
            MSFlexGrid1_DblClick();
    });
    // Modifiers are dropped; only the key code reaches MSFlexGrid1_KeyDown.
    connect(MSFlexGrid1, &FlexGrid::KeyDown, this,
            [this](int key, Qt::KeyboardModifiers) { MSFlexGrid1_KeyDown(key); });
    connect(Command1, &QPushButton::clicked, this, &frmSokKund::Command1_Click);
    connect(cmdStäng, &QPushButton::clicked, this, &frmSokKund::cmdStäng_Click);
    connect(mnuStäng, &QAction::triggered, this, &frmSokKund::mnuStäng_Click);
}

void frmSokKund::Form_Load() { TranslateForm(this); }

void frmSokKund::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // showEvent runs on every show, and prepared_ keeps the preparation to once per window.
    if (prepared_)
        return;
    prepared_ = true;
    // Right after the window is drawn, before the first key can come.
    QTimer::singleShot(0, this, [this] { PrepareCustomerSearch(*MSFlexGrid1); });
}

// --- Searching ----------------------------------------------------------------------

void frmSokKund::TboxKundnr_Change()
{
    // The customer number search lists the standard five columns.
    search({"kundnr", Listing::Standard, {800, 1000, 1000, 1000, 1500}}, TboxKundnr->text());
}

void frmSokKund::Text1_Change()
{
    // The standard widths, except for a wider 2500-twip address column.
    search({"förnamn", Listing::Standard, {800, 1000, 1000, 1000, 2500}}, Text1->text());
}

void frmSokKund::Text2_Change()
{
    search({"efternamn", Listing::Standard, {800, 1000, 1000, 1000, 1500}}, Text2->text());
}

void frmSokKund::Text3_Change()
{
    search({"telefonnr", Listing::Standard, {800, 1000, 1000, 1000, 1500}}, Text3->text());
}

void frmSokKund::Text4_Change()
{
    search({"adress", Listing::Standard, {800, 1000, 1000, 1000, 1500}}, Text4->text());
}

void frmSokKund::Text5_Change()
{
    search({"företagsnamn", Listing::Company, {800, 2000, 1000, 1000, 1000, 3000}}, Text5->text());
}

void frmSokKund::Text6_Change()
{
    search({"epost", Listing::Email, {800, 1000, 1000, 1000, 1500, 2500}}, Text6->text());
}

// Redraw stays off from the first change of the grid until all rows are written and the columns
// fitted, so only the finished list is drawn.
void frmSokKund::search(const Search &spec, const QString &typed)
{
    // An apostrophe is refused without a word, and an emptied box keeps the
    // list of the last search.
    if (typed.contains(u'\'') || typed.isEmpty())
        return;

    FlexGrid *grid = MSFlexGrid1;
    grid->setRedraw(false);
    // Cut to the title row first: the cells of dropped rows need no emptying.
    grid->setRows(1);
    grid->clear();
    // The titles joined with " | " become the grid's format string for this listing.
    grid->setFormatString(captionsOf(spec.listing).join(QStringLiteral(" | ")));
    for (int col = 0; col < int(spec.widthsTwips.size()); ++col)
        grid->setColWidthTwips(col, spec.widthsTwips[col]);

    // The typed text is the beginning of a LIKE pattern; "%" and "_" typed in
    // a box act as its wildcards. The database's LIKE ignores letter case.
    const CustomerCondition condition = BeginsWithCondition(QString::fromUtf8(spec.column), typed);
    // Rows are added as the hits come, in growing steps, and the cells
    // written straight from the text read.
    int count = 0;
    // The column count is read once, after the format string is set, for the fitting loop that
    // follows the read.
    const int columns = grid->cols();
    QString error;
    const bool ok = ReadCustomerRows(
        columnsOf(spec.listing), QStringLiteral("WHERE ") + condition.sql, condition.values,
        [&](const QList<QStringView> &texts) {
            // Hit n goes to row n, because row 0 is the title row.
            const int row = ++count;
            // The row count doubles, and is at least row+1. Starting from 1 row, hit 1 gives 2
            // rows, hit 2 gives 4, and hit 4 gives 8, so N hits need about log2 N resizes.
            if (row >= grid->rows())
                grid->setRows(std::max(row + 1, grid->rows() * 2));
            grid->setRowTexts(row, texts);
            // The picture goes into the current cell, so the row and column 0 are made current
            // first.
            grid->setRow(row);
            grid->setCol(0);
            grid->setCellPicture(personIcon_);
        },
        &error);
    // Spare rows from the doubling are dropped. For example, 5 hits after growing to 8 rows leave
    // 6 rows: the title plus five. With no hits, only the title row is left.
    grid->setRows(count + 1);
    // A telephone number or address longer than its column shows whole.
    for (int col = 0; col < columns; ++col)
        grid->fitColToCells(col);
    grid->setRedraw(true);
    // A failed read keeps the rows that arrived before the failure. The error is shown after the
    // grid is redrawn.
    if (!ok)
        MsgBox(error, QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
}

// --- Opening a customer ------------------------------------------------------------------

void frmSokKund::Command1_Click()
{
    // The current column is noted because reading the number needs column 0 to be current.
    const int noted = MSFlexGrid1->col();
    MSFlexGrid1->setCol(0);
    // The title row is current when the last search found nobody.
    if (MSFlexGrid1->row() < 1 || MSFlexGrid1->text().isEmpty())
        return;
    // Column 0 holds kundnr, which is the first column in every listing.
    const QString customer = MSFlexGrid1->text();
    MSFlexGrid1->setCol(noted);
    // The number is passed as text, with this window as the editor's parent.
    StartCustomerEditor(customer, this);
}

void frmSokKund::MSFlexGrid1_DblClick() { Command1_Click(); }

void frmSokKund::MSFlexGrid1_KeyDown(int key)
{
    // Only Qt::Key_Return opens the customer; the keypad's Qt::Key_Enter is a separate key code.
    if (key == Qt::Key_Return)
        Command1_Click();
}

// Closing a modal dialog ends exec in ShowModal.
void frmSokKund::cmdStäng_Click() { close(); }

void frmSokKund::mnuStäng_Click() { close(); }

} // namespace klubbix
