/*
 * Runs a single, non-modal search window for auction objects. Instance creates it on first use and
 * runs Form_Load, which fills the auction combo box; WA_DeleteOnClose together with the QPointer
 * instance_ lets a closed window be made again on the next call. cmdSearch_Click passes the search
 * text and the auction choice to ListObjectSearch, with a callback that adds each hit to the grid
 * and a stop check that reads stopSearch_, which the stop button or a close sets. listing_ blocks
 * a second search and holds back a close until the listing has ended.
 */
#include "klubbix/objects/frmSokning.h"

#include "klubbix/main/Pictures.h"
#include "klubbix/objects/ObjectSearch.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/CurrentAuction.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/stores/ResultPageReads.h"
#include "shared/ui/TranslateForm.h"
#include "platform/ui/TallLetters.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WaitCursor.h"
#include "shared/ui/WindowLabels.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QTimer>

#include <optional>

namespace klubbix {

// The QPointer turns null when the window deletes itself on close, so Instance then builds a new
// window.
QPointer<frmSokning> frmSokning::instance_;

namespace
{

constexpr int kWidthTwips = 10500;
constexpr int kHeightTwips = 7200;
// The frame fills the window but for a small margin; the grid fills the frame
// below the search controls.
constexpr int kFrameLeftTwips = 50;
constexpr int kFrameTopTwips = 0;
constexpr int kFrameMarginWidthTwips = 100;
constexpr int kFrameMarginHeightTwips = 60;
constexpr int kGridLeftTwips = 100;
constexpr int kGridTopTwips = 1550;
constexpr int kGridMarginWidthTwips = 200;
constexpr int kGridMarginHeightTwips = 1650;

// Column widths of this window's result grid: the auction column is there
// but not seen.
constexpr int kResultWidths[kSearchResultColumns] = {700, 3500, 0, 900, 700, 900, 1700};

} // namespace

// Form_Load runs only when the window is created, so a window that is already open keeps its
// auction list.
frmSokning *frmSokning::Instance()
{
    if (!instance_) {
        instance_ = new frmSokning();
        instance_->Form_Load();
    }
    return instance_;
}

// Existing never creates a window; it returns null when none is open.
frmSokning *frmSokning::Existing() { return instance_; }

frmSokning *frmSokning::Open()
{
    frmSokning *window = Instance();
    window->show();
    window->raise();
    window->activateWindow();
    return window;
}

frmSokning::frmSokning() : QWidget(nullptr, Qt::Window)
{
    setObjectName(QStringLiteral("frmSökning"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Sökning"));
    resize(Px(kWidthTwips), Px(kHeightTwips));

    frameSearch = new QFrame(this);
    frameSearch->setObjectName(QStringLiteral("frameSearch"));
    frameSearch->setFrameShape(QFrame::StyledPanel);
    frameSearch->move(Px(kFrameLeftTwips), Px(kFrameTopTwips));

    Label7 = NewLabel(frameSearch, "Label7", QStringLiteral("Sök efter specifika objekt i systemet..."));
    QFont heading(QStringLiteral("Verdana"));
    heading.setPointSize(12);
    heading.setBold(true);
    Label7->setFont(heading);
    Label7->setGeometry(RectTwips(120, 120, 9000, 400));

    Label8 = NewLabel(frameSearch, "Label8", QStringLiteral("Objekt"));
    Label8->setGeometry(RectTwips(120, 690, 900, 300));
    tboxSearch = new QLineEdit(frameSearch);
    tboxSearch->setObjectName(QStringLiteral("tboxSearch"));
    tboxSearch->setGeometry(RectTwips(1000, 650, 3000, 360));

    Label1 = NewLabel(frameSearch, "Label1", QStringLiteral("Auktion"));
    Label1->setGeometry(RectTwips(4200, 690, 800, 300));
    cboSearch = new QComboBox(frameSearch);
    cboSearch->setObjectName(QStringLiteral("cboSearch"));
    cboSearch->setEditable(true);
    cboSearch->setInsertPolicy(QComboBox::NoInsert);
    // This text shows only until Form_Load fills the list and sets the open auction.
    cboSearch->setEditText(QStringLiteral("Alla auktioner"));
    cboSearch->setGeometry(RectTwips(5000, 650, 3000, 360));
    FitRowsToTallLetters(cboSearch);

    Picture1 = new QWidget(frameSearch);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setGeometry(RectTwips(1000, 1060, 3400, 420));
    cmdSearch = new QPushButton(QStringLiteral("Sök nu"), Picture1);
    cmdSearch->setObjectName(QStringLiteral("cmdSearch"));
    cmdSearch->setGeometry(RectTwips(0, 0, 1400, 400));
    cmdAvbryt = new QPushButton(QStringLiteral("Stoppa sökning"), Picture1);
    cmdAvbryt->setObjectName(QStringLiteral("cmdAvbryt"));
    cmdAvbryt->setGeometry(RectTwips(1500, 0, 1800, 400));
    cmdAvbryt->setEnabled(false);

    checkWildcard = new QCheckBox(QStringLiteral("Automatisk wildcard-sökning"), frameSearch);
    checkWildcard->setObjectName(QStringLiteral("checkWildcard"));
    checkWildcard->setGeometry(RectTwips(4600, 1100, 3600, 320));
    Picture9 = new QLabel(frameSearch);
    Picture9->setObjectName(QStringLiteral("Picture9"));
    Picture9->setPixmap(PicturePixmap(Picture::Help, 18));
    Picture9->setGeometry(RectTwips(8300, 1100, 300, 300));
    Picture9->setCursor(Qt::PointingHandCursor);
    // The filter turns a left click on the help picture into Picture9_Click.
    Picture9->installEventFilter(this);

    MSFlexGrid3 = new FlexGrid(frameSearch);
    MSFlexGrid3->setObjectName(QStringLiteral("MSFlexGrid3"));
    MSFlexGrid3->move(Px(kGridLeftTwips), Px(kGridTopTwips));
    MSFlexGrid3->setSelectionMode(FlexGrid::flexSelectionByRow);
    MSFlexGrid3->setTextElideMode(Qt::ElideMiddle);
    layoutResultGrid();

    connect(cmdSearch, &QPushButton::clicked, this, &frmSokning::cmdSearch_Click);
    connect(cmdAvbryt, &QPushButton::clicked, this, &frmSokning::cmdAvbryt_Click);
    // Enter in the search box goes through tboxSearch_KeyPress with 13, so a running listing
    // blocks it there.
    connect(tboxSearch, &QLineEdit::returnPressed, this, [this] { tboxSearch_KeyPress(13); });

    Form_Resize();
}

frmSokning::~frmSokning() = default;

// The open auction is the first choice; the first item searches them all.
void frmSokning::Form_Load()
{
    TranslateForm(this);
    // The wait cursor is held in an optional so it can be dropped before the error box; on success
    // it lasts until the method returns.
    std::optional<WaitCursor> wait(std::in_place);

    cboSearch->clear();
    // The all-auctions choice is always first; if the read fails it is the only item.
    cboSearch->addItem(AllAuctionsChoice());

    const DbResult<QStringList> names = ResultPageReads::ReadAuctionNamesNewestFirst(gblConnection());
    if (names)
        cboSearch->addItems(*names);
    // Adding the first item chose it; the open auction is the one shown.
    cboSearch->setEditText(gblCurrentAuction);

    if (!names) {
        wait.reset();
        // The read's error text is appended straight after the translated message, with no
        // separator added here.
        MsgBox(Translate(QStringLiteral("Fel vid laddning av gamla auktioner.")) + names.errorText(),
               QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
    }
}

void frmSokning::layoutResultGrid()
{
    // Going back to one row drops the hits of an earlier search; the format string then sets the
    // header row again.
    MSFlexGrid3->setRows(1);
    MSFlexGrid3->setFormatString(SearchResultFormatString());
    for (int col = 0; col < kSearchResultColumns; ++col)
        MSFlexGrid3->setColWidthTwips(col, kResultWidths[col]);
    MSFlexGrid3->setColAlignment(kSearchColPrice, FlexGrid::flexAlignRightCenter);
}

void frmSokning::cmdSearch_Click()
{
    // The guard stops a second search from starting while one is still listing.
    if (listing_)
        return;
    listing_ = true;
    cmdAvbryt->setEnabled(true);
    cmdSearch->setEnabled(false);
    // Resetting the flag keeps a stop from the previous search from ending this one at once.
    stopSearch_ = false;

    layoutResultGrid();
    if (checkWildcard->isChecked())
        tboxSearch->setText(WrapInWildcards(tboxSearch->text()));

    const ObjectSearchOutcome outcome = ListObjectSearch(
        tboxSearch->text(), cboSearch->currentText(),
        [this](const ObjectSearchHit &hit) {
            MSFlexGrid3->addItem(hit.cells);
            // rows() - 1 is the row the addItem call just made.
            SetSearchHitToolTips(*MSFlexGrid3, MSFlexGrid3->rows() - 1);
        },
        [this] { return stopSearch_; });
    // The columns are fitted once, after all hits are in.
    FitSearchResultColumns(*MSFlexGrid3);

    cmdAvbryt->setEnabled(false);
    cmdSearch->setEnabled(true);
    listing_ = false;
    if (!outcome.ok)
        MsgBox(outcome.error, QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);

    // The close is queued so it runs after this handler has returned with listing_ false, and
    // closeEvent then lets it through.
    if (closeAfterListing_)
        QTimer::singleShot(0, this, &QWidget::close);
}

// Only the flag is set here; the running listing sees it through the stop check passed to
// ListObjectSearch.
void frmSokning::cmdAvbryt_Click() { stopSearch_ = true; }

void frmSokning::tboxSearch_KeyPress(int keyAscii)
{
    if (keyAscii == 13 && !listing_)
        cmdSearch_Click();
}

void frmSokning::Picture9_Click()
{
    MsgBox(WildcardHelpText(), QMessageBox::Information, QString(), QMessageBox::Ok, this);
}

// Each step stands alone: a window too small for one leaves that size as it
// was.
void frmSokning::Form_Resize()
{
    // For example a window 10500 by 7200 twips gives a frame 10400 by 7140 and a grid 10200 by
    // 5490.
    const int innerWidth = Twips(width());
    const int innerHeight = Twips(height());
    const int frameWidth = innerWidth - kFrameMarginWidthTwips;
    const int frameHeight = innerHeight - kFrameMarginHeightTwips;
    // A negative size skips its step, so the width can still be fitted when the height cannot, and
    // the other way round.
    if (frameWidth >= 0)
        frameSearch->resize(Px(frameWidth), frameSearch->height());
    if (frameHeight >= 0)
        frameSearch->resize(frameSearch->width(), Px(frameHeight));

    const int gridWidth = Twips(frameSearch->width()) - kGridMarginWidthTwips;
    const int gridHeight = Twips(frameSearch->height()) - kGridMarginHeightTwips;
    if (gridWidth >= 0)
        MSFlexGrid3->resize(Px(gridWidth), MSFlexGrid3->height());
    if (gridHeight >= 0)
        MSFlexGrid3->resize(MSFlexGrid3->width(), Px(gridHeight));
    // The columns are fitted to the grid's new width on every resize.
    FitSearchResultColumns(*MSFlexGrid3);
}

void frmSokning::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    Form_Resize();
}

// A window closed while it lists stops the listing first and closes as soon
// as the listing has ended.
void frmSokning::closeEvent(QCloseEvent *event)
{
    // The close is refused for now; cmdSearch_Click sees closeAfterListing_ once the listing has
    // ended and closes the window then.
    if (listing_) {
        stopSearch_ = true;
        closeAfterListing_ = true;
        event->ignore();
        return;
    }
    QWidget::closeEvent(event);
}

bool frmSokning::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Picture9 && event->type() == QEvent::MouseButtonRelease
        && static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        Picture9_Click();
        // Returning true consumes the release so it goes no further.
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

} // namespace klubbix
