// The auction list of the main window: one row per auction, newest first,
// and the auction choice of the object search panel filled in the same pass.

#include "klubbix/main/frmStart.h"

#include "klubbix/main/Pictures.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/modLang.h"
#include "platform/core/Notice.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/stores/AuctionReads.h"
#include "shared/data/stores/ObjectStore.h"
#include "platform/ui/Twips.h"
#include "platform/ui/WaitCursor.h"

#include <QComboBox>
#include <QLabel>
#include <QSqlError>

#include <optional>

namespace klubbix {

namespace {

constexpr int kAuctionColumns = 10;
const QColor kPublishedColor(0, 0, 255);

} // namespace

void frmStart::buildAuctionList()
{
    MSFlexGrid1 = new FlexGrid(canvas_);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setSelectionMode(FlexGrid::flexSelectionByRow);
    // A name longer than its column loses its middle, so that the date a
    // "+" put at its end stays in view; its tool tip holds it whole.
    MSFlexGrid1->setTextElideMode(Qt::ElideMiddle);
    MSFlexGrid1->hide();
}

void frmStart::fitAuctionColumns()
{
    if (MSFlexGrid1->cols() != kAuctionColumns)
        return;
    // Dates, fees and counts always fit, in every language: a heading
    // shorter than its figures ("VAT" over "25 %") does not cut them. The
    // name gets what the other columns leave of the list's width, at least
    // the width it was designed with.
    for (int col = 2; col < kAuctionColumns; ++col)
        MSFlexGrid1->fitColToCells(col);
    int others = 0;
    for (int col = 0; col < kAuctionColumns; ++col)
        if (col != 1)
            others += MSFlexGrid1->columnWidth(col);
    const int room = MSFlexGrid1->viewport()->width() - others;
    MSFlexGrid1->fitColToCells(1, Twips(room));
}

void frmStart::showAuctionCount()
{
    const int shown = MSFlexGrid1->rows() - 1;
    StatusPanel1->setText(QString::number(shown) + u' ' +
                          (shown == 1 ? Translate(QStringLiteral("auktion")) : Translate(QStringLiteral("auktioner"))));
}

void frmStart::LaddaGamlaAuktioner()
{
    std::optional<WaitCursor> wait(std::in_place);

    const QString all = Translate(QStringLiteral("Alla auktioner"));
    cboSearch->clear();
    cboSearch->addItem(all);
    cboSearch->setEditText(all);

    MSFlexGrid1->setRows(1);
    const QStringList headers{QStringLiteral(" "),
                              Translate(QStringLiteral("Beskrivning")),
                              Translate(QStringLiteral("Datum")),
                              Translate(QStringLiteral("Momsfri")),
                              Translate(QStringLiteral("Publicerad")),
                              Translate(QStringLiteral("Avslutad")),
                              Translate(QStringLiteral("Slagavgift")),
                              Translate(QStringLiteral("Köpareavgift")),
                              Translate(QStringLiteral("Moms")),
                              Translate(QStringLiteral("Objekt"))};
    MSFlexGrid1->setFormatString(headers.join(u'|'));
    MSFlexGrid1->setColWidthTwips(0, 300);
    MSFlexGrid1->setColWidthTwips(1, 2000);
    MSFlexGrid1->setColWidthTwips(2, 1000);
    MSFlexGrid1->setColWidthTwips(9, 1000);
    for (int col : {0, 3, 4, 5, 2})
        MSFlexGrid1->setColAlignment(col, FlexGrid::flexAlignCenterCenter);
    MSFlexGrid1->setColAlignment(1, FlexGrid::flexAlignLeftCenter);

    const DbResult<QList<AuctionRow>> auctions = AuctionReads::ReadAuctions(gblConnection());
    if (!auctions) {
        const QSqlError &error = auctions.error();
        wait.reset();
        if (auctionListShown_)
            showAuctionCount();
        MsgBox(Translate(QStringLiteral("Fel vid laddning av gamla auktioner.")) + u'\n' + dbErrorText(error),
               QMessageBox::NoIcon, QString(), QMessageBox::Ok, this);
        return;
    }

    // Every auction's object count in one pass over the objects, not a query
    // per auction.
    const DbResult<QHash<QString, qint64>> counts = ObjectStore::CountObjectsPerAuction(gblConnection());
    if (!counts)
        Notify(counts.errorText());
    auto countText = [&counts](const QString &name) {
        return counts ? QString::number(counts->value(name, 0)) : QString();
    };

    const QString yes = Translate(QStringLiteral("Ja"));
    const QString pieces = Translate(QStringLiteral("st"));
    const QPixmap rowIcon = PicturePixmap(Picture::RowIcon, 12);
    auto flag = [&yes](const QString &value) { return value == QLatin1String("1") ? yes : QString(); };
    const bool redraw = MSFlexGrid1->redraw();
    MSFlexGrid1->setRedraw(false);
    for (const AuctionRow &auction : *auctions) {
        const QString &name = auction.name;
        const bool published = auction.publishOnWww == QLatin1String("1");
        MSFlexGrid1->addItem(QStringList{
            QString(),
            name,
            auction.date,
            flag(auction.vatFree),
            flag(auction.publishOnWww),
            flag(auction.finish),
            auction.hammerFee + u' ',
            auction.buyerFeePercent + QStringLiteral(" %"),
            auction.vatPercent + QStringLiteral(" %"),
            countText(name) + u' ' + pieces,
        });
        const int row = MSFlexGrid1->rows() - 1;
        MSFlexGrid1->setRow(row);
        MSFlexGrid1->setCol(0);
        MSFlexGrid1->setCellPicture(rowIcon);
        MSFlexGrid1->setToolTipMatrix(row, 1, name);
        if (published) {
            for (int col = 0; col < kAuctionColumns; ++col) {
                MSFlexGrid1->setCol(col);
                MSFlexGrid1->setCellForeColor(kPublishedColor);
            }
        }
        cboSearch->addItem(name);
    }
    MSFlexGrid1->setRedraw(redraw);

    fitAuctionColumns();
    if (auctionListShown_)
        showAuctionCount();

    // The newest auction is the selected one; with no auctions there is no
    // row to select and none is current.
    if (MSFlexGrid1->rows() > 1) {
        MSFlexGrid1->setRow(1);
        MSFlexGrid1->setCol(0);
        MSFlexGrid1->setRowSel(1);
        MSFlexGrid1->setColSel(kAuctionColumns - 1);
    }
}

} // namespace klubbix
