// The object view: loading an object and its fees, and the recalculation that
// runs before each save from the keyboard.

#include "klubbix/objects/frmVisaObjekt.h"

#include "platform/core/Numbers.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/CurrentAuction.h"
#include "shared/core/Money.h"
#include "shared/core/ObjectNumbers.h"
#include "shared/core/Schema.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modFilSparning.h"
#include "shared/data/modHelpFunktions.h"
#include "shared/ui/TranslateForm.h"
#include "shared/ui/WaitCursor.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QSqlError>
#include <QSqlQuery>
#include <QTimer>

#include <optional>

namespace klubbix {

namespace {

const QColor kYellow(255, 255, 0);

// The columns of the object's row that the view shows, null read as empty.
struct StoredObject {
    double number = 0;
    QString beskrivning, kundnrKop, bevakningspris, skick, startPrice, category, utropspris;
    QString droitdesuit, aterkop, kassa, typ, kundnrSalj, betald;
    QString pris, topBud; // null kept: the fees tell a null price from an empty one
};

QString errorText(const QSqlQuery &query)
{
    const QString text = query.lastError().text().trimmed();
    return text.isEmpty() ? QStringLiteral("Okänt databasfel") : text;
}

// Reads the object `number` of `auction`; nullopt in *object when there is none.
bool readObject(const QString &auction, double number, std::optional<StoredObject> *object, QString *error)
{
    QSqlQuery query(gblConnection());
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral("SELECT objektnr, beskrivning, kundnr_köp, bevakningspris, SKICK, START_PRICE, "
                                      "CATEGORY, utropspris, droitdesuit, återköp, KASSA, typ, kundnr_sälj, betald, "
                                      "pris, top_bud FROM %1 WHERE objektnr = ? AND auktionsnamn = ?")
                           .arg(Schema::kObjekt))) {
        *error = errorText(query);
        return false;
    }
    query.addBindValue(number);
    query.addBindValue(auction);
    if (!query.exec()) {
        *error = errorText(query);
        return false;
    }
    object->reset();
    if (!query.next())
        return true;
    auto text = [&query](int column) {
        const QVariant value = query.value(column);
        return value.isNull() ? QString() : value.toString();
    };
    StoredObject row;
    row.number = query.value(0).toDouble();
    row.beskrivning = text(1);
    row.kundnrKop = text(2);
    row.bevakningspris = text(3);
    row.skick = text(4);
    row.startPrice = text(5);
    row.category = text(6);
    row.utropspris = text(7);
    row.droitdesuit = text(8);
    row.aterkop = text(9);
    row.kassa = text(10);
    row.typ = text(11);
    row.kundnrSalj = text(12);
    row.betald = text(13);
    row.pris = text(14);
    row.topBud = text(15);
    *object = row;
    return true;
}

// One whole number from a query such as a count or a maximum; nullopt for null.
bool readNumber(const QString &sql, const QVariantList &values, std::optional<double> *result, QString *error)
{
    QSqlQuery query(gblConnection());
    query.setForwardOnly(true);
    if (!query.prepare(sql)) {
        *error = errorText(query);
        return false;
    }
    for (const QVariant &value : values)
        query.addBindValue(value);
    if (!query.exec() || !query.next()) {
        *error = errorText(query);
        return false;
    }
    const QVariant value = query.value(0);
    if (value.isNull())
        result->reset();
    else
        *result = value.toDouble();
    return true;
}

bool readCategories(QStringList *categories, QString *error)
{
    QSqlQuery query(gblConnection());
    query.setForwardOnly(true);
    if (!query.prepare(QStringLiteral("SELECT DISTINCT CATEGORY FROM %1 WHERE CATEGORY IS NOT NULL ORDER BY CATEGORY")
                           .arg(Schema::kObjekt)) ||
        !query.exec()) {
        *error = errorText(query);
        return false;
    }
    categories->clear();
    while (query.next())
        categories->append(query.value(0).toString());
    return true;
}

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

bool frmVisaObjekt::Form_Load()
{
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
    labObjektnr->setText(u'#' + Translate(QStringLiteral("Nr")) + u' ' + ObjectNumberText(gblCurrentObjectNumber));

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
    std::optional<double> largest;
    if (!readNumber(QStringLiteral("SELECT max(objektnr) FROM %1 WHERE auktionsnamn = ?").arg(Schema::kObjekt),
                    {gblCurrentAuction}, &largest, &error))
        return fail(error);
    {
        settingSlider_ = true;
        const int maximum = int(RoundHalfEven(largest.value_or(0)));
        Slider1->setMaximum(maximum);
        Slider1->setEnabled(maximum != 1);
        if (maximum != 1) {
            Slider1->setMinimum(1);
            Slider1->setValue(int(RoundHalfEven(gblCurrentObjectNumber)));
        }
        settingSlider_ = false;
    }

    QStringList categories;
    if (!readCategories(&categories, &error))
        return fail(error);
    cboCategory->clear();
    cboCategory->addItems(categories);

    labMoms->setText(feeLabel(QStringLiteral("Moms"), gblVatPercent, QStringLiteral("%")));
    labKöpareAvg->setText(feeLabel(QStringLiteral("Köpareavg"), gblBuyerFeePercent, QStringLiteral("%")));
    labSlagavgift->setText(feeLabel(QStringLiteral("Slagavg"), gblHammerFee, QString()));
    labDDS->setText(feeLabel(QStringLiteral("Droit De Suite"), QString::number(gblSettings.DdsPercent),
                             QStringLiteral("%")));

    std::optional<StoredObject> stored;
    if (!readObject(gblCurrentAuction, gblCurrentObjectNumber, &stored, &error))
        return fail(error);
    if (!stored)
        return fail(Translate(QStringLiteral("Objektnummer saknas!")));
    const StoredObject &row = *stored;
    const AuctionFees fees = CurrentAuctionFees();
    if (!fees.isValid())
        return fail(invalidFeesText());

    TboxObjektnr->setText(ObjectNumberText(row.number));
    // The box shows every line end as one LF; the save writes CR LF back.
    QString description = row.beskrivning;
    description.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    description.replace(u'\r', u'\n');
    tboxBeskrivning->setPlainText(description);
    tboxAuktionsnr->setText(row.kundnrKop);
    tboxBevakning->setText(row.bevakningspris);
    tboxSkick->setText(row.skick);
    TboxStartPrice->setText(row.startPrice);
    cboCategory->setEditText(row.category);
    tboxUtropspris->setText(row.utropspris);
    DROITDESUITE = row.droitdesuit;
    checkÅterköp->setChecked(row.aterkop.trimmed() == QLatin1String("1"));
    tboxKassa->setText(row.kassa);
    CheckTyp->setChecked(row.typ == QLatin1String("A"));
    showBidOnlyWarning(CheckTyp->isChecked());
    checkDDS->setChecked(IsDroitDeSuiteMarked(row.droitdesuit));

    // The fees. The threshold is asked on every load for its notice; the
    // rate only when the royalty applies.
    GetDdsThreshold();
    const ObjectFees computed =
        ObjectFeesAtLoad(StoredObjectPrice{row.pris, row.topBud, row.aterkop, row.droitdesuit}, fees,
                         CurrentDdsSettings());
    if (!computed.valid) {
        const QString value = row.aterkop.trimmed() == QLatin1String("1") ? row.topBud : row.pris;
        return fail(Translate(QStringLiteral("Objektets pris är inget tal:")) + u' ' + value);
    }
    if (computed.royaltyApplies)
        GetDdsRate();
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

    tboxSäljare->setText(row.kundnrSalj);
    if (row.betald == QLatin1String("Ja"))
        optJa->setChecked(true);
    else
        optNej->setChecked(true);
    loadedNumber_ = row.number;

    // The bid panel: the valid advance bids, or the reserve alone.
    QList<PanelBid> validBids;
    if (!ReadValidBids(gblCurrentAuction, row.number, &validBids, &error))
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
    std::optional<double> telephoneBids;
    if (!readNumber(QStringLiteral("SELECT count(*) FROM %1 WHERE OBJEKTNUMMER = ? AND AUKTIONSNAMN = ?")
                        .arg(Schema::kTelefonBud),
                    {row.number, gblCurrentAuction}, &telephoneBids, &error))
        return fail(error);
    PicTelefonbud->setVisible(telephoneBids.value_or(0) > 0);

    // Writing the boxes ran the edit handlers: a fresh load is clean.
    loadFailed_ = false;
    bSparat = true;
    Command1->setEnabled(false);
    return true;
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
    if (tboxPrisIKr->text().trimmed().isEmpty())
        tboxPrisIKr->setText(QStringLiteral("0"));
    if (!IsSwedishNumber(tboxPrisIKr->text())) {
        MsgBox(Translate(QStringLiteral("Du försöker använda ogiltiga tecken som pris!")), QMessageBox::Critical);
        return false;
    }
    const AuctionFees fees = CurrentAuctionFees();
    if (!fees.isValid()) {
        MsgBox(invalidFeesText(), QMessageBox::NoIcon, QString(), QMessageBox::Ok);
        return false;
    }
    GetDdsThreshold();
    const ObjectFees computed =
        ObjectFeesOnRecalculation(tboxPrisIKr->text(), DROITDESUITE, fees, CurrentDdsSettings());
    if (!computed.valid) {
        MsgBox(Translate(QStringLiteral("Du försöker använda ogiltiga tecken som pris!")), QMessageBox::Critical);
        return false;
    }
    if (computed.royaltyApplies)
        GetDdsRate();
    tboxMoms->setText(fees.vatFree ? QStringLiteral("0") : computed.vatText());
    tboxKöpareAvg->setText(computed.buyerFeeText());
    tboxSlagAvgift->setText(computed.hammerFeeText);
    tboxDroitDeSuit->setText(computed.royaltyApplies ? computed.royaltyText() : QStringLiteral("0"));
    tboxPrisInkMoms->setText(computed.totalText());
    return true;
}

} // namespace klubbix
