// The main window's object search panel: finds objects by the words of their
// description, in all auctions or in one, lists the hits as they are read
// (the stop button answers meanwhile) and opens the information window of a
// hit. The rules of the search itself are ObjectSearch's.

#include "klubbix/main/frmStart.h"

#include "klubbix/objects/frmObjektInfo.h"
#include "klubbix/objects/ObjectSearch.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modFilSparning.h"
#include "shared/ui/EventWatcher.h"
#include "platform/ui/Twips.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <algorithm>

namespace klubbix {

namespace {

constexpr int kResultWidths[kSearchResultColumns] = {700, 2000, 1500, 900, 700, 900, 1700};

} // namespace

void frmStart::fitSearchColumns()
{
    FitSearchResultColumns(*MSFlexGrid3);
}

void frmStart::connectSearchPanel()
{
    MSFlexGrid3->setSelectionMode(FlexGrid::flexSelectionByRow);
    MSFlexGrid3->setTextElideMode(Qt::ElideMiddle);
    cmdSearch->setEnabled(true);
    connect(cmdSearch, &QPushButton::clicked, this, &frmStart::cmdSearch_Click);
    connect(cmdAvbryt, &QPushButton::clicked, this, &frmStart::cmdAvbryt_Click);
    connect(tboxSearch, &QLineEdit::returnPressed, this, [this] { tboxSearch_KeyPress(13); });
    // A click by the user (mouse or space bar), not the panel switch setting
    // the box from the stored option.
    connect(checkWildcard, &QCheckBox::clicked, this, &frmStart::checkWildcard_Click);
    connect(MSFlexGrid3, &FlexGrid::DblClick, this, &frmStart::MSFlexGrid3_DblClick);
    Picture16->setCursor(Qt::PointingHandCursor);
    OnClick(Picture16, [this] { Picture16_Click(); });

    // Closing the window while hits are listed would pull the connection and
    // the window from under the listing: the listing stops first, and the
    // window closes as soon as it has.
    new EventWatcher(this, [this](QEvent *event) {
        if (event->type() != QEvent::Close || !searchListing_)
            return false;
        searchStop_ = true;
        closeAfterSearch_ = true;
        event->ignore();
        return true;
    });
}

void frmStart::cmdSearch_Click()
{
    if (searchListing_)
        return;
    searchListing_ = true;
    cmdAvbryt->setEnabled(true);
    cmdSearch->setEnabled(false);
    searchStop_ = false;

    MSFlexGrid3->setRows(1);
    MSFlexGrid3->setFormatString(SearchResultFormatString());
    for (int col = 0; col < kSearchResultColumns; ++col)
        MSFlexGrid3->setColWidthTwips(col, kResultWidths[col]);
    MSFlexGrid3->setColAlignment(kSearchColPrice, FlexGrid::flexAlignRightCenter);

    if (checkWildcard->isChecked())
        tboxSearch->setText(WrapInWildcards(tboxSearch->text()));

    const QString auctionChoice = cboSearch->currentText();
    const ObjectSearchOutcome outcome = ListObjectSearch(
        tboxSearch->text(), auctionChoice,
        [this](const ObjectSearchHit &hit) {
            MSFlexGrid3->addItem(hit.cells);
            SetSearchHitToolTips(*MSFlexGrid3, MSFlexGrid3->rows() - 1);
            StatusPanel1->setText(QStringLiteral("Objekt: ") + hit.description());
        },
        // The shut-down ("Avsluta") closes the connection: nothing more can
        // be read then.
        [this] { return searchStop_ || !IsDatabaseOpen(); });

    // A failed search keeps the hits listed so far and says why; a finished
    // or stopped one gives the count. After the shut-down there is nothing
    // left to count or report.
    fitSearchColumns();
    if (outcome.ok && IsDatabaseOpen())
        StatusPanel1->setText(SearchCountText(outcome.listed, SearchTotal(auctionChoice)));
    cmdAvbryt->setEnabled(false);
    cmdSearch->setEnabled(true);
    searchListing_ = false;
    if (!outcome.ok && IsDatabaseOpen())
        MsgBox(outcome.error, QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);

    if (closeAfterSearch_) {
        closeAfterSearch_ = false;
        QTimer::singleShot(0, this, &QWidget::close);
    }
}

void frmStart::tboxSearch_KeyPress(int keyAscii)
{
    if (keyAscii == 13 && !searchListing_)
        cmdSearch_Click();
}

void frmStart::cmdAvbryt_Click()
{
    searchStop_ = true;
}

void frmStart::checkWildcard_Click()
{
    gblSettings.AutoWildcardSearch = checkWildcard->isChecked() ? 1 : 0;
    SaveSettings();
}

void frmStart::MSFlexGrid3_DblClick()
{
    // Only a hit opens anything: the header row names no object.
    const int row = MSFlexGrid3->row();
    if (row < 1 || row >= MSFlexGrid3->rows())
        return;
    const QString auction = MSFlexGrid3->textMatrix(row, kSearchColAuction);
    const QString number = MSFlexGrid3->textMatrix(row, kSearchColNumber);
    MSFlexGrid3->setCol(kSearchColNumber);
    frmObjektInfo::ShowObject(auction, number, this);
}

void frmStart::Picture16_Click()
{
    MsgBox(WildcardHelpText(), QMessageBox::Information, QString(), QMessageBox::Ok, this);
}

} // namespace klubbix
