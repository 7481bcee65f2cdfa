// Opening an auction from the main window's list: its row loads the
// current-auction state, the object list window is filled with its objects
// and shown, and the main window hides until that window hands control back.

#include "klubbix/main/frmStart.h"

#include "klubbix/objects/frmAddObject.h"
#include "platform/documents/KeptOffice.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/CurrentAuction.h"
#include "shared/core/modLang.h"
#include "shared/data/DbResult.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/stores/AuctionReads.h"
#include "platform/ui/WaitCursor.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QStatusBar>

#include <optional>

namespace klubbix {

namespace {

constexpr int kNameColumn = 1;

// The current-auction state, kept so that a failed opening leaves it as it
// was.
struct AuctionState {
    QString name = gblCurrentAuction;
    QString date = gblCurrentAuctionDate;
    qint16 vatFree = gblVatFree;
    QString vatPercent = gblVatPercent;
    QString hammerFee = gblHammerFee;
    QString buyerFeePercent = gblBuyerFeePercent;

    void restore() const
    {
        gblCurrentAuction = name;
        gblCurrentAuctionDate = date;
        gblVatFree = vatFree;
        gblVatPercent = vatPercent;
        gblHammerFee = hammerFee;
        gblBuyerFeePercent = buyerFeePercent;
    }
};

// `momsPåAv` as a whole number; a flag that is empty or no number counts as
// 0 (VAT added), as the auction list shows it.
qint16 VatFreeFlag(const QString &value)
{
    bool ok = false;
    const int flag = value.trimmed().toInt(&ok);
    return ok ? qint16(flag) : qint16(0);
}

} // namespace

QString frmStart::SelectedAuctionName()
{
    // No auction row is current in an empty list; the header is never taken
    // for an auction's name.
    if (MSFlexGrid1->rows() < 2 || MSFlexGrid1->row() < 1)
        return QString();
    MSFlexGrid1->setCol(kNameColumn);
    return MSFlexGrid1->textMatrix(MSFlexGrid1->row(), kNameColumn);
}

void frmStart::MSFlexGrid1_DblClick()
{
    std::optional<WaitCursor> wait(std::in_place);
    const QString name = SelectedAuctionName();
    if (name.isEmpty())
        return;

    const AuctionState previous;
    auto fail = [&](const QString &description) {
        previous.restore();
        wait.reset();
        MsgBox(description, QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
    };

    // The auction's row. The name was taken from the list, so it is the
    // stored name exactly.
    const DbResult<std::optional<AuctionRow>> read = AuctionReads::ReadAuction(gblConnection(), name);
    if (!read) {
        fail(read.errorText());
        return;
    }
    if (!*read) {
        // Another workstation has deleted or renamed it since the list was
        // built: nothing to open, and the list is brought up to date.
        fail(Translate(QStringLiteral("Auktionen finns inte längre i databasen.")));
        LaddaGamlaAuktioner();
        return;
    }
    const AuctionRow &auction = **read;
    const QString date = auction.date;
    gblVatFree = VatFreeFlag(auction.vatFree);
    gblVatPercent = auction.vatPercent;
    gblHammerFee = auction.hammerFee;
    gblBuyerFeePercent = auction.buyerFeePercent;

    // The window's own loading titles it by gblVatFree.
    const bool loadedBefore = frmAddObject::Instance() != nullptr;
    frmAddObject *list = frmAddObject::Load();
    QString error;
    const bool filled = list->FillForOpening(
        name,
        [this](const QString &progress) {
            StatusPanel1->setText(progress);
            // Paint the progress; clicks and keys wait until the list is open.
            QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
        },
        &error);
    if (!filled) {
        // A window loaded for this opening goes again; nothing is left half
        // filled behind the main window.
        if (!loadedBefore)
            delete list;
        StatusPanel1->clear();
        fail(error);
        return;
    }

    gblCurrentAuctionDate = date;
    list->SetStatusPanelText(2, date);
    gblCurrentAuction = name;
    // No object of the auction open before is chosen in this one: the bid
    // windows start at this auction's own objects.
    gblCurrentObjectNumber = 0;
    list->SetStatusPanelText(3, name);
    connectObjectList(list);
    list->setEnabled(true);
    list->show();
    list->raise();
    list->activateWindow();
    // Receipts and lists follow: the office comes up meanwhile, in the background.
    StartOfficeEarly();

    setWindowTitle(QStringLiteral("Klubbix TornviK System"));
    wait.reset();
    StatusPanel1->clear();
    MSFlexGrid1->setCol(kNameColumn);
    hide();
}

void frmStart::MSFlexGrid1_MouseDown(Qt::MouseButton button, const QPoint &globalPos)
{
    if (button != Qt::RightButton)
        return;
    QMenu *menu = MenuBar->findChild<QMenu *>(QStringLiteral("mnuAuktioner"));
    if (!menu)
        return;
    menu->setDefaultAction(mnuÖppnaAuktion);
    menu->exec(globalPos);
    menu->setDefaultAction(nullptr);
}

// --- The object list window hands control back -----------------------------------

void frmStart::connectObjectList(frmAddObject *window)
{
    connect(window, &frmAddObject::auctionListRefreshRequested, this, &frmStart::ObjectList_RefreshAuctionList,
            Qt::UniqueConnection);
    connect(window, &frmAddObject::auctionListPanelRequested, this, &frmStart::ObjectList_ShowAuctionListPanel,
            Qt::UniqueConnection);
    connect(window, &frmAddObject::mainWindowRequested, this, &frmStart::ObjectList_ShowMainWindow,
            Qt::UniqueConnection);
    connect(window, &frmAddObject::newAuctionNameFocusRequested, this, &frmStart::ObjectList_FocusNewAuctionName,
            Qt::UniqueConnection);
}

void frmStart::ObjectList_RefreshAuctionList()
{
    // The grid is hidden while it is refilled, so that it is painted once.
    const bool shown = !MSFlexGrid1->isHidden();
    MSFlexGrid1->hide();
    LaddaGamlaAuktioner();
    MSFlexGrid1->setVisible(shown);
}

void frmStart::ObjectList_ShowAuctionListPanel()
{
    showFunction(QStringLiteral("TidigareAuktioner"));
    ObjectList_ShowMainWindow();
}

void frmStart::ObjectList_ShowMainWindow()
{
    show();
    raise();
    activateWindow();
}

void frmStart::ObjectList_FocusNewAuctionName()
{
    // "Ny Auktion..." of the object list: the new-auction panel, with the
    // focus in its name box.
    ObjectList_ShowMainWindow();
    showFunction(QStringLiteral("NyAuktion"));
}

} // namespace klubbix
