// The object view: loading an object and its fees, and the recalculation that
// runs before each save from the keyboard.

#include "klubbix/objects/frmVisaObjekt.h"

#include "platform/core/Numbers.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/CurrentAuction.h"
#include "shared/core/Money.h"
#include "shared/core/ObjectNumbers.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modFilSparning.h"
#include "shared/data/modHelpFunktions.h"
#include "shared/data/stores/BidStore.h"
#include "shared/data/stores/ObjectStore.h"
#include "shared/ui/SelectOnEntry.h"
#include "shared/ui/TranslateForm.h"
#include "platform/ui/WaitCursor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QTimer>

#include <algorithm>
#include <optional>

namespace klubbix {

namespace {

const QColor kYellow(255, 255, 0);

QString feeLabel(const QString &word, const QString &value, const QString &ending)
{
    return QStringLiteral("+ ") + Translate(word) + u' ' + value + ending;
}

// Why the open auction's fees cannot be used.
QString invalidFeesText() { return Translate(QStringLiteral("Auktionens avgifter är inte angivna som tal.")); }

} // namespace

bool frmVisaObjekt::failLoad(const QString &message)
{
    // A view whose load failed is never saved: it closes without the save
    // question, once control is back in the event loop (so that an opener
    // that disables itself after the opening is enabled again).
    loadFailed_ = true;
    loadedNumber_.reset();
    forgetInstance();
    MsgBox(message, QMessageBox::NoIcon, QString(), QMessageBox::Ok);
    hide();
    QTimer::singleShot(0, this, &QWidget::close);
    return false;
}

QString frmVisaObjekt::numberCaption()
{
    return u'#' + Translate(QStringLiteral("Nr")) + u' ' + ObjectNumberText(gblCurrentObjectNumber);
}

bool frmVisaObjekt::Form_Load() { return loadObject(std::nullopt); }

bool frmVisaObjekt::loadObject(std::optional<qint64> rowId)
{
    // The load shows the stored row itself.
    refreshPending_ = false;
    std::optional<WaitCursor> wait;
    wait.emplace();
    // The captions are the window's own and the language does not change
    // while it is open: translated once, which also keeps a reload from
    // letting other events in while it runs.
    if (!translated_) {
        TranslateForm(this);
        translated_ = true;
    }
    QPalette yellow = TboxObjektnr->palette();
    yellow.setColor(QPalette::Base, kYellow);
    TboxObjektnr->setPalette(yellow);
    labObjektnr->setText(numberCaption());

    // Settings of the view.
    if (gblSettings.AutoPrintSmallReceipt != 0)
        CheckPrintKvittoSmall->setChecked(true);
    const bool standardOrder = gblSettings.StandardTabOrder != 0;
    CheckTabStandard->setChecked(standardOrder);
    applyTabOrder(standardOrder);

    QString error;
    auto fail = [&](const QString &message) {
        wait.reset();
        return failLoad(message);
    };

    // Slider: one position per whole object number.
    const QSqlDatabase db = gblConnection();
    const DbResult<std::optional<double>> largest = ObjectStore::LargestObjectNumber(db, gblCurrentAuction);
    if (!largest)
        return fail(largest.errorText());
    {
        settingSlider_ = true;
        const int maximum = int(RoundHalfEven(largest->value_or(0)));
        Slider1->setMaximum(maximum);
        // At most about a hundred ticks: a tick per position of an auction
        // of 100,000 objects is a solid band that costs each repaint of the
        // view (every lot shown) 100,000 lines.
        Slider1->setTickInterval(std::max(1, (maximum + 99) / 100));
        Slider1->setEnabled(maximum != 1);
        if (maximum != 1) {
            Slider1->setMinimum(1);
            Slider1->setValue(int(RoundHalfEven(gblCurrentObjectNumber)));
        }
        settingSlider_ = false;
    }

    const DbResult<QStringList> categories = ObjectStore::ReadCategories(db);
    if (!categories)
        return fail(categories.errorText());
    cboCategory->clear();
    cboCategory->addItems(*categories);

    labMoms->setText(feeLabel(QStringLiteral("Moms"), gblVatPercent, QStringLiteral("%")));
    labKöpareAvg->setText(feeLabel(QStringLiteral("Köpareavg"), gblBuyerFeePercent, QStringLiteral("%")));
    labSlagavgift->setText(feeLabel(QStringLiteral("Slagavg"), gblHammerFee, QString()));
    labDDS->setText(feeLabel(QStringLiteral("Droit De Suite"), QString::number(gblSettings.DdsPercent),
                             QStringLiteral("%")));

    const DbResult<std::optional<ObjectRow>> stored =
        rowId ? ObjectStore::ReadObjectRow(db, *rowId)
              : ObjectStore::ReadObject(db, gblCurrentAuction, gblCurrentObjectNumber);
    if (!stored)
        return fail(stored.errorText());
    if (!stored->has_value())
        return fail(Translate(QStringLiteral("Objektnummer saknas!")));
    const ObjectRow &row = **stored;
    const double number = row.number.value_or(0);
    if (rowId) {
        // Found by its row: the number it has now is the one shown.
        gblCurrentObjectNumber = number;
        labObjektnr->setText(numberCaption());
        if (Slider1->isEnabled()) {
            settingSlider_ = true;
            Slider1->setValue(int(RoundHalfEven(number)));
            settingSlider_ = false;
        }
    }
    const AuctionFees fees = CurrentAuctionFees();
    if (!fees.isValid())
        return fail(invalidFeesText());

    TboxObjektnr->setText(ObjectNumberText(number));
    showStoredFields(row);
    DROITDESUITE = row.droitDeSuite;

    // The fees, from the royalty's settings as they stand; their notices
    // come once the lot is shown (below).
    const ObjectFees computed =
        ObjectFeesAtLoad(StoredObjectPrice{row.price, row.topBid, row.buyBack, row.droitDeSuite}, fees,
                         CurrentDdsSettings());
    if (!computed.valid) {
        const QString value = row.buyBack.trimmed() == QLatin1String("1") ? row.topBid : row.price;
        return fail(Translate(QStringLiteral("Objektets pris är inget tal:")) + u' ' + value);
    }
    tboxDroitDeSuit->setText(computed.royaltyApplies ? computed.royaltyText() : QStringLiteral("0"));
    tboxPrisIKr->setText(computed.priceText);
    if (fees.vatFree) {
        tboxMoms->setText(QStringLiteral("0"));
        tboxMoms->setEnabled(false);
        labMoms->setEnabled(false);
    } else {
        tboxMoms->setText(computed.vatText());
    }
    tboxKöpareAvg->setText(computed.buyerFeeText());
    tboxSlagAvgift->setText(computed.hammerFeeText);
    tboxPrisInkMoms->setText(computed.totalText());
    loadedNumber_ = number;

    // The bid panel: the valid advance bids, or the reserve alone.
    QList<PanelBid> validBids;
    if (!ReadValidBids(gblCurrentAuction, number, &validBids, &error))
        return fail(error);
    if (validBids.isEmpty()) {
        Picture2->hide();
        cmdAnbud->setEnabled(false);
        labAnbud->setEnabled(false);
        MSFlexGrid1->setRows(1);
        visaBevakning();
    } else {
        cmdAnbud->setEnabled(true);
        Picture2->setEnabled(true);
        Picture2->show();
        labAnbud->setEnabled(true);
        cmdAnbud_Click();
    }

    // Telephone bids: the icon when there are any; the layer starts empty.
    LabTelefonbud->clear();
    const DbResult<qint64> telephoneBids = BidStore::CountPhoneBids(gblConnection(), gblCurrentAuction, number);
    if (!telephoneBids)
        return fail(telephoneBids.errorText());
    PicTelefonbud->setVisible(*telephoneBids > 0);

    // Writing the boxes ran the edit handlers: a fresh load is clean.
    loadFailed_ = false;
    showGone(false);
    bSparat = true;
    Command1->setEnabled(false);
    loadedRow_ = row;
    shown_ = shownFields();
    // The royalty's notices: the threshold on every load, the rate when the
    // royalty applies. Asked once the lot is shown whole and clean, so that
    // no notice stands over a window still holding the last lot's price, or
    // a refused save's typed one with Spara enabled.
    GetDdsThreshold();
    if (computed.royaltyApplies)
        GetDdsRate();
    // The box the clerk is in shows the object just loaded: it stands
    // selected as when he comes into it (F4 or F5 from the price box).
    SelectOnEntry::Reenter(focusWidget());
    return true;
}

void frmVisaObjekt::showStoredFields(const ObjectRow &row)
{
    // The box shows every line end as one LF; the save writes CR LF back.
    QString description = row.description;
    description.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    description.replace(u'\r', u'\n');
    tboxBeskrivning->setPlainText(description);
    tboxAuktionsnr->setText(row.buyer);
    tboxBevakning->setText(row.reserve);
    tboxSkick->setText(row.condition);
    TboxStartPrice->setText(row.startPrice);
    cboCategory->setEditText(row.category);
    tboxUtropspris->setText(row.estimate);
    checkÅterköp->setChecked(row.buyBack.trimmed() == QLatin1String("1"));
    tboxKassa->setText(row.till);
    CheckTyp->setChecked(row.type == QLatin1String("A"));
    showBidOnlyWarning(CheckTyp->isChecked());
    checkDDS->setChecked(IsDroitDeSuiteMarked(row.droitDeSuite));
    tboxSäljare->setText(row.seller);
    if (row.paid == QLatin1String("Ja"))
        optJa->setChecked(true);
    else
        optNej->setChecked(true);
}

void frmVisaObjekt::applyTabOrder(bool standard)
{
    QList<QWidget *> order =
        standard ? QList<QWidget *>{tboxPrisIKr, tboxAuktionsnr, optJa, optNej, checkÅterköp}
                 : QList<QWidget *>{tboxKassa, tboxBeskrivning, tboxPrisIKr, tboxAuktionsnr, optJa, optNej, checkÅterköp};
    for (QWidget *control : std::as_const(designOrder_))
        if (!order.contains(control))
            order.append(control);
    for (qsizetype i = 1; i < order.size(); ++i)
        QWidget::setTabOrder(order[i - 1], order[i]);
}

void frmVisaObjekt::showBidOnlyWarning(bool shown)
{
    picobjektTyp->setVisible(shown);
    labobjektTyp->setVisible(shown);
}

bool frmVisaObjekt::cmdRäknaOm_Click()
{
    const std::optional<ObjectFees> fees = feesOfPrice(true);
    if (!fees)
        return false;
    showFees(*fees);
    return true;
}

std::optional<ObjectFees> frmVisaObjekt::feesOfPrice(bool askRoyalty)
{
    if (tboxPrisIKr->text().trimmed().isEmpty())
        tboxPrisIKr->setText(QStringLiteral("0"));
    // A price that is no number is refused where it was typed.
    auto priceRefused = [this] {
        MsgBox(Translate(QStringLiteral("Du försöker använda ogiltiga tecken som pris!")), QMessageBox::Critical);
        sendBack(tboxPrisIKr);
        return std::nullopt;
    };
    if (!IsSwedishNumber(tboxPrisIKr->text()))
        return priceRefused();
    const AuctionFees fees = CurrentAuctionFees();
    if (!fees.isValid()) {
        MsgBox(invalidFeesText(), QMessageBox::NoIcon, QString(), QMessageBox::Ok);
        return std::nullopt;
    }
    if (askRoyalty)
        GetDdsThreshold();
    const ObjectFees computed =
        ObjectFeesOnRecalculation(tboxPrisIKr->text(), DROITDESUITE, fees, CurrentDdsSettings());
    if (!computed.valid)
        return priceRefused();
    if (askRoyalty && computed.royaltyApplies)
        GetDdsRate();
    return computed;
}

void frmVisaObjekt::showFees(const ObjectFees &fees)
{
    // Written only where they differ: an unchanged box is not edited.
    auto show = [](QLineEdit *box, const QString &text) {
        if (box->text() != text)
            box->setText(text);
    };
    show(tboxMoms, CurrentAuctionFees().vatFree ? QStringLiteral("0") : fees.vatText());
    show(tboxKöpareAvg, fees.buyerFeeText());
    show(tboxSlagAvgift, fees.hammerFeeText);
    show(tboxDroitDeSuit, fees.royaltyApplies ? fees.royaltyText() : QStringLiteral("0"));
    show(tboxPrisInkMoms, fees.totalText());
}

} // namespace klubbix
