// The object view's bid panel: the valid advance bids with the reserve and
// the direct winning bid, the transfer of a bidder into the view, and the
// layer listing the object's telephone bids. Nothing here writes to the
// database.

#include "klubbix/objects/frmVisaObjekt.h"

#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/BidRules.h"
#include "shared/core/CurrentAuction.h"
#include "shared/core/modLang.h"
#include "shared/core/Money.h"
#include "shared/data/DbResult.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/stores/BidStore.h"
#include "shared/data/stores/ObjectStore.h"
#include "platform/ui/Twips.h"

#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <algorithm>

namespace klubbix {

namespace {

const QColor kReserveBack(255, 255, 0);
const QColor kBelowReserveFore(255, 0, 0);

// The object's reserve; nullopt in *reserve when the object has no row.
bool readReserve(double number, std::optional<QString> *reserve, QString *error)
{
    const DbResult<std::optional<ObjectRow>> object = ObjectStore::ReadObject(gblConnection(), gblCurrentAuction, number);
    if (!object) {
        *error = object.errorText();
        return false;
    }
    reserve->reset();
    if (object->has_value())
        *reserve = (*object)->reserve;
    return true;
}

// A stored amount that is no whole number.
QString notANumber(const QString &text)
{
    return Translate(QStringLiteral("Värdet är inget tal:")) + u' ' + text;
}

} // namespace

bool ReadValidBids(const QString &auction, double number, QList<PanelBid> *bids, QString *error)
{
    bids->clear();
    // The bids on the object, while the object exists.
    const DbResult<QList<StoredBid>> stored = BidStore::BidsOnExistingObject(gblConnection(), auction, number);
    if (!stored) {
        *error = stored.errorText();
        return false;
    }
    QList<LinkedBid> linked;
    QList<PanelBid> rows;
    for (const StoredBid &found : *stored) {
        PanelBid row;
        row.customer = found.customer;
        row.amountText = found.amount;
        LinkedBid bid;
        bid.customer = row.customer;
        if (found.linkedObject) {
            bid.linkedObject = found.linkedObject;
            row.alternative = true;
        }
        rows.append(row);
        linked.append(bid);
    }

    // The objects of this auction that the alternative bids stand in for,
    // with their buyers.
    const DbResult<QList<Purchase>> purchases = BidStore::PurchasesOfLinkedObjects(gblConnection(), auction, number);
    if (!purchases) {
        *error = purchases.errorText();
        return false;
    }

    for (qsizetype i = 0; i < rows.size(); ++i)
        if (!ValidBids({linked[i]}, *purchases).isEmpty())
            bids->append(rows[i]);
    return true;
}

void frmVisaObjekt::layOutBidGrid()
{
    FlexGrid &grid = *MSFlexGrid1;
    grid.clear();
    grid.setFormatString(Translate(QStringLiteral("Kundnr")) + QStringLiteral(" | ") + Translate(QStringLiteral("Bud")) +
                         QStringLiteral(" | ") + Translate(QStringLiteral("Bevakning")));
    const int widths[] = {900, 800, 1300};
    int shown = 0;
    for (int col = 0; col < 3; ++col) {
        grid.setColWidthTwips(col, widths[col]);
        shown += grid.columnWidth(col);
    }
    // Designed 3200 twips wide for 3000 of columns; a heading that needs
    // more room in the fonts here widens the grid with its column.
    grid.setFixedWidth(Px(std::max(3200, Twips(shown) + 200)));
    grid.setRows(1);
}

void frmVisaObjekt::cmdAnbud_Click()
{
    cmdAnbud->setEnabled(false);
    FlexGrid &grid = *MSFlexGrid1;
    layOutBidGrid();
    panelBidRows_ = 0;
    if (!loadedNumber_)
        return;
    const double number = *loadedNumber_;

    QString error;
    QList<PanelBid> bids;
    if (!ReadValidBids(gblCurrentAuction, number, &bids, &error)) {
        MsgBox(error, QMessageBox::NoIcon, QString(), QMessageBox::Ok);
        return;
    }
    // Each bid goes in under the header; the sort then puts the highest first.
    int rows = 0;
    for (const PanelBid &bid : std::as_const(bids)) {
        grid.addItem(QStringList{bid.customer, bid.amountText}, 1);
        ++rows;
        grid.setRow(1);
        grid.setCol(0);
        grid.setCellPicture(bid.alternative ? FlexGridUserImgAlternativbud->pixmap() : FlexGridUserImg->pixmap());
    }
    panelBidRows_ = rows;
    if (rows == 0) {
        visaBevakning();
        return;
    }
    grid.setCol(1);
    grid.sort(FlexGrid::flexSortNumericDescending);

    QList<qint64> amounts;
    for (int row = 1; row <= rows; ++row) {
        const std::optional<qint64> amount = IntOfNumberText(grid.textMatrix(row, 1));
        if (!amount) {
            MsgBox(notANumber(grid.textMatrix(row, 1)), QMessageBox::NoIcon, QString(), QMessageBox::Ok);
            return;
        }
        amounts.append(*amount);
    }

    // The reserve beside the highest bid: yellow, and red with its own
    // marker while the highest bid does not reach it.
    std::optional<QString> reserve;
    if (!readReserve(number, &reserve, &error)) {
        MsgBox(error, QMessageBox::NoIcon, QString(), QMessageBox::Ok);
        return;
    }
    if (reserve) {
        grid.setTextMatrix(1, 2, *reserve);
        if (!reserve->isEmpty()) {
            grid.setRow(1);
            grid.setCol(2);
            grid.setCellBackColor(kReserveBack);
            grid.setCellPicture(imgBidLow->pixmap());
            const std::optional<qint64> reserveAmount = IntOfNumberText(*reserve);
            if (!reserveAmount) {
                MsgBox(notANumber(*reserve), QMessageBox::NoIcon, QString(), QMessageBox::Ok);
                return;
            }
            if (amounts.first() < *reserveAmount) {
                grid.setCellForeColor(kBelowReserveFore);
                grid.setCellPicture(imgBidHeigh->pixmap());
                grid.setCellFontBold(true);
            } else {
                grid.setCol(1);
                grid.setCellFontBold(true);
            }
        }
    }

    if (const std::optional<qint64> direct = DirectWinningBid(amounts))
        tboxLägstaVinnandeBud->setText(QString::number(*direct));
    // A transfer without a click takes the highest bidder.
    grid.setRow(1);
    grid.setCol(0);
}

void frmVisaObjekt::visaBevakning()
{
    FlexGrid &grid = *MSFlexGrid1;
    layOutBidGrid();
    grid.setRows(2);
    panelBidRows_ = 0;
    if (!loadedNumber_)
        return;
    QString error;
    std::optional<QString> reserve;
    if (!readReserve(*loadedNumber_, &reserve, &error)) {
        MsgBox(error, QMessageBox::NoIcon, QString(), QMessageBox::Ok);
        return;
    }
    if (reserve) {
        grid.setTextMatrix(1, 2, *reserve);
        if (!reserve->isEmpty()) {
            grid.setRow(1);
            grid.setCol(2);
            grid.setCellBackColor(kReserveBack);
            grid.setCellFontBold(true);
        }
    }
    grid.setRow(1);
}

void frmVisaObjekt::MSFlexGrid1_DblClick()
{
    // The reserve-only panel holds no bidder to take over.
    const int row = MSFlexGrid1->row();
    if (panelBidRows_ == 0 || row < 1 || row > panelBidRows_)
        return;
    tboxAuktionsnr->setText(MSFlexGrid1->textMatrix(row, 0));
    tboxPrisIKr->setText(tboxLägstaVinnandeBud->text());
    cmdRäknaOm_Click();
}

void frmVisaObjekt::Command3_Click() { MSFlexGrid1_DblClick(); }

// --- Telephone bids --------------------------------------------------------------

void frmVisaObjekt::PicTelefonbud_Click()
{
    LayerTelefonbud->setVisible(LayerTelefonbud->isHidden());
    if (!LayerTelefonbud->isHidden())
        LayerTelefonbud->raise();
    fillTelephoneLayer();
}

void frmVisaObjekt::Label9_Click() { LayerTelefonbud->setVisible(LayerTelefonbud->isHidden()); }

void frmVisaObjekt::fillTelephoneLayer()
{
    LabTelefonbud->clear();
    if (!loadedNumber_)
        return;
    const DbResult<QList<PhoneBid>> bids = BidStore::PhoneBidsOnObject(gblConnection(), gblCurrentAuction, *loadedNumber_);
    if (!bids) {
        MsgBox(bids.errorText(), QMessageBox::NoIcon, QString(), QMessageBox::Ok);
        return;
    }
    QString lines;
    for (const PhoneBid &bid : *bids)
        lines += Translate(QStringLiteral("Kundnr")) + QStringLiteral(": ") + bid.customer + QStringLiteral(" - ") +
                 bid.note + u'\n';
    LabTelefonbud->setText(lines);
}

} // namespace klubbix
