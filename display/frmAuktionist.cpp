/*
 * Builds the auctioneer's desk overview: a banner with status, speed and remaining-time texts over
 * a green-on-white progress bar, and a seven-column grid below it. Form_Load counts the objects,
 * lays out the header and column widths, sets the poll to 4000 ms and arms the change check. Each
 * Timer1 tick reads up to kRows - 2 objects to sell. When the first one's number differs from
 * current_, the tick rebuilds grid rows 2 onward and colours row 2 green, then refills row 1 with
 * the object before it. polling_ keeps ticks from overlapping, and phoneErrorShown_ limits
 * phone-bid errors to one message per load.
 */
#include "display/frmAuktionist.h"

#include "display/Colours.h"
#include "display/DisplayPictures.h"
#include "display/TextScreens.h"
#include "shared/core/ObjectNumbers.h"
#include "shared/core/modLang.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/stores/BidStore.h"
#include "shared/data/stores/ObjectStore.h"
#include "shared/ui/TranslateForm.h"
#include "platform/ui/Twips.h"

#include "platform/core/Numbers.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"

#include <QAction>
#include <QLabel>
#include <QMenuBar>
#include <QResizeEvent>
#include <QTimer>

#include <algorithm>

namespace display {

namespace {

constexpr qint32 kWindowGrey = 12632256;
constexpr int kBannerHeightTwips = 1500;
constexpr int kGridTopTwips = 1600;
constexpr int kWhiteBarTwips = 8595;
// Twips per grid column, in header order; Form_Resize later recomputes the description column from
// the window width.
constexpr int kColumnWidths[] = {1200, 6000, 1400, 1400, 1500, 1400, 1400};

QLabel *BannerText(QWidget *parent, const QString &name, const QString &text, int top)
{
    QLabel *label = ScreenLabel(parent, name, QStringLiteral("MS Sans Serif"), 13.5, false, 120, top, 8595, 330);
    label->setText(text);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, Qt::white);
    label->setPalette(palette);
    return label;
}

// A plain filled rectangle; Shape1 (green) is laid over Shape2 (white) at the same spot, so the
// green width reads as a share of the white.
QWidget *Bar(QWidget *parent, const QString &name, const QColor &colour)
{
    auto *bar = new QWidget(parent);
    bar->setObjectName(name);
    bar->setAutoFillBackground(true);
    QPalette palette = bar->palette();
    palette.setColor(QPalette::Window, colour);
    bar->setPalette(palette);
    return bar;
}

// A number with "." as its decimal sign, as the telephone bids are asked by.
QString DottedNumber(double number)
{
    // ThereArePhoneBids turns the dot back into a comma before parsing, so the number survives the
    // round trip.
    return ObjectNumberText(number).replace(u',', u'.');
}

} // namespace

frmAuktionist::frmAuktionist()
    : LiveScreen(QStringLiteral("frmAuktionist"), 1000, 12150, 9000)
{
    menuBar = new QMenuBar(this);
    menuBar->setObjectName(QStringLiteral("menuBar"));
    QMenu *arkiv = menuBar->addMenu(QStringLiteral("Arkiv"));
    arkiv->setObjectName(QStringLiteral("mnuArkiv"));
    mnuAvsluta = arkiv->addAction(QStringLiteral("&Avsluta"));
    mnuAvsluta->setObjectName(QStringLiteral("mnuAvsluta"));
    connect(mnuAvsluta, &QAction::triggered, this, &frmAuktionist::mnuAvsluta_Click);
    menuBar->adjustSize();

    Picture1 = new QLabel(this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->setScaledContents(true);
    // The picture is drawn at the banner's own size, 12000 by 1500 twips, so scaling only matters
    // after a resize.
    Picture1->setPixmap(BannerPicture(Px(12000), Px(kBannerHeightTwips)));
    // Every top is offset by top() so nothing hides under the menu bar.
    Picture1->setGeometry(Px(100), top(), Px(12000), Px(kBannerHeightTwips));
    labAntalObjekt = BannerText(Picture1, QStringLiteral("labAntalObjekt"), QStringLiteral("Objektstatus:"), 60);
    labSpeed = BannerText(Picture1, QStringLiteral("labSpeed"), QStringLiteral("Försäljningshastighet:"), 420);
    labBeraknadKlar =
        BannerText(Picture1, QStringLiteral("labBeräknadKlar"), QStringLiteral("Återstående tid i timmar:"), 780);
    Shape2 = Bar(Picture1, QStringLiteral("Shape2"), Qt::white);
    Shape2->setGeometry(RectTwips(120, 1160, kWhiteBarTwips, 225));
    Shape1 = Bar(Picture1, QStringLiteral("Shape1"), ColorFromNumber(kGreen));
    // Starts zero wide; setProgress widens it once an object is current.
    Shape1->setGeometry(RectTwips(120, 1160, 0, 225));

    MSFlexGrid1 = new FlexGrid(this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    QFont font = MSFlexGrid1->font();
    font.setPointSizeF(13.5);
    MSFlexGrid1->setFont(font);
    MSFlexGrid1->setCols(7);
    // kRows = 13 gives the header, the previous object in row 1, the current in row 2 and ten
    // coming objects.
    MSFlexGrid1->setRows(kRows);
    MSFlexGrid1->setGeometry(Px(100), top() + Px(kGridTopTwips - 100), Px(11950), Px(7000));
    PicPhoneBids = PhoneIconPicture();
    speedAtChange_ = true;
    // A desk screen: the plain grey of a window, not the room's blue.
    setBackColor(kWindowGrey);
}

// The menu bar's hinted height, used as the y origin of the client area.
int frmAuktionist::top() const
{
    return menuBar->sizeHint().height();
}

void frmAuktionist::Form_Load()
{
    TranslateForm(this);
    // A minimum row height of 1000 twips leaves room for the phone icon next to the number.
    MSFlexGrid1->setRowHeightMinTwips(1000);
    QString error;
    if (!countObjekt(objectCount_, &error)) {
        // Said once; the overview counts 0 and goes on.
        objectCount_ = 0;
        MsgBox(error);
    }
    // With kNoObject no real first row can match, so the first poll always fills the grid.
    current_ = kNoObject;
    phoneErrorShown_ = false;
    // Shrinking to one row and growing back to kRows recreates the rows under the header before
    // the format string is applied.
    MSFlexGrid1->setRows(1);
    MSFlexGrid1->setRows(kRows);
    MSFlexGrid1->setFormatString(Translate(QStringLiteral("ObjektNr")) + QStringLiteral(" | ")
                                 + Translate(QStringLiteral("Beskrivning")) + QStringLiteral(" | ")
                                 + Translate(QStringLiteral("Anbud")) + QStringLiteral(" 1 | ")
                                 + Translate(QStringLiteral("Anbud")) + QStringLiteral(" 2 | ")
                                 + Translate(QStringLiteral("Bevakning")) + QStringLiteral("  | ")
                                 + Translate(QStringLiteral("Utropspris")) + QStringLiteral("  | ")
                                 + Translate(QStringLiteral("Start pris")));
    for (int col = 0; col < 7; ++col)
        MSFlexGrid1->setColWidthTwips(col, kColumnWidths[col]);
    // Applies the window's present size to the widths just set, including the description column.
    Form_Resize();
    pollInterv = 4000;
    Timer1->setInterval(pollInterv);
    armChangeCheck();
}

bool frmAuktionist::ThereArePhoneBids(const QString &inObjektnr, const QString &inAuktion)
{
    if (inObjektnr.isEmpty() || inAuktion.isEmpty())
        return false;
    // The caller passes a dotted number; the comma form is what ParseObjectNumber is given here,
    // e.g. "12.5" becomes "12,5".
    const std::optional<double> number = ParseObjectNumber(QString(inObjektnr).replace(u'.', u','));
    if (!number)
        return false;
    // Only a count above 0 means telephone bids; an empty or unparsable number has already
    // answered false without a query.
    const DbResult<qint64> count = BidStore::CountPhoneBids(gblConnection(), inAuktion, *number);
    if (!count) {
        // Once per opening: a missing table would otherwise ask on every row
        // of every poll.
        if (!phoneErrorShown_) {
            phoneErrorShown_ = true;
            MsgBox(count.errorText());
        }
        return false;
    }
    return *count > 0;
}

void frmAuktionist::fillRow(int row, const ObjectRow &object, bool current)
{
    FlexGrid *g = MSFlexGrid1;
    const double number = ShownNumber(object);
    g->setTextMatrix(row, 0, ObjectNumberText(number));
    if (ThereArePhoneBids(DottedNumber(number), auktionsNamn)) {
        // The cell picture goes to the selected cell, so row and column 0 are selected first.
        g->setRow(row);
        g->setCol(0);
        g->setCellPicture(PicPhoneBids);
    }
    g->setTextMatrix(row, 1, object.description);
    // The two highest advance bids; a failed read shows none.
    const DbResult<QList<StoredBid>> read = BidStore::BidsOnObject(gblConnection(), auktionsNamn, number);
    // Bid columns show at most two amounts; with one bid the second column stays empty.
    const QList<StoredBid> bids = read ? *read : QList<StoredBid>();
    g->setTextMatrix(row, 2, bids.size() > 0 ? AmountText(bids[0].amount) : QString());
    g->setTextMatrix(row, 3, bids.size() > 1 ? AmountText(bids[1].amount) : QString());
    g->setTextMatrix(row, 4, AmountText(object.reserve));
    g->setTextMatrix(row, 5, AmountText(object.estimate));
    g->setTextMatrix(row, 6, AmountText(object.startPrice));
    if (current) {
        // Background colour also acts on the selected cell only, so each of the seven cells is
        // selected and painted in turn.
        for (int col = 0; col < 7; ++col) {
            g->setRow(row);
            g->setCol(col);
            g->setCellBackColor(ColorFromNumber(kGreen));
        }
    }
}

void frmAuktionist::fillPreviousRow()
{
    QString previous;
    std::optional<ObjectRow> object;
    bool found = false;
    // No previous object, or a failed lookup, falls through with found false and fills the row
    // with dashes.
    if (previousObjektnr(current_, auktionsNamn, previous) && !previous.isEmpty()) {
        const std::optional<double> number = ParseObjectNumber(previous);
        // An unparsable or failed read returns before any cell is touched, leaving whatever row 1
        // showed.
        if (!number)
            return;
        DbResult<std::optional<ObjectRow>> read =
            ObjectStore::ReadOrdinaryObject(gblConnection(), auktionsNamn, *number);
        if (!read)
            return; // a failed read keeps the row
        object = std::move(*read);
        found = object.has_value();
    }
    FlexGrid *g = MSFlexGrid1;
    if (!found) {
        for (int col = 0; col < 7; ++col)
            g->setTextMatrix(1, col, QStringLiteral("-"));
        return;
    }
    g->setTextMatrix(1, 0, ObjectNumberText(ShownNumber(*object)));
    g->setTextMatrix(1, 1, object->description);
    // Bids are not read for the previous object; its bid columns are always dashes.
    g->setTextMatrix(1, 2, QStringLiteral("-"));
    g->setTextMatrix(1, 3, QStringLiteral("-"));
    g->setTextMatrix(1, 4, AmountText(object->reserve));
    g->setTextMatrix(1, 5, AmountText(object->estimate));
    g->setTextMatrix(1, 6, AmountText(object->startPrice));
}

void frmAuktionist::setProgress()
{
    const QString number = ObjectNumberText(current_);
    labAntalObjekt->setText(Translate(QStringLiteral("Objektstatus")) + QStringLiteral(": ") + number
                            + QStringLiteral(" av ") + QString::number(objectCount_));
    // Never a division by 0, never beyond the white bar.
    const double share = objectCount_ > 0 ? std::clamp(current_ / objectCount_, 0.0, 1.0) : 0.0;
    Shape1->resize(int(share * Shape2->width()), Shape1->height());
}

void frmAuktionist::Timer1_Timer()
{
    // A message box open from this poll lets timers run: no second poll
    // meanwhile.
    if (polling_)
        return;
    polling_ = true;
    // The status follows the count even while the same object stays current.
    if (followObjectCount() && current_ != kNoObject)
        setProgress();
    // Reads the current object plus ten coming ones, kRows - 2 = 11 rows.
    const DbResult<QList<ObjectRow>> read = ObjectStore::ReadObjectsToSell(gblConnection(), auktionsNamn, kRows - 2);
    const QList<ObjectRow> rows = read ? *read : QList<ObjectRow>();
    // A failed read, or an unchanged first object, leaves the grid as it is. An empty list skips
    // the rebuild but still refreshes the previous row below.
    if (!read || (!rows.isEmpty() && ShownNumber(rows[0]) == current_)) {
        polling_ = false;
        return;
    }
    if (!rows.isEmpty()) {
        // Drawing is held off while rows are emptied and refilled, then resumed in one go.
        MSFlexGrid1->setRedraw(false);
        MSFlexGrid1->setRows(1);
        MSFlexGrid1->setRows(kRows);
        for (int i = 0; i < rows.size(); ++i) {
            const bool current = i == 0;
            if (current) {
                current_ = ShownNumber(rows[0]);
                setTimeLabel(ObjectNumberText(current_));
                setProgress();
            }
            // The offset of 2 puts the current object in row 2 and the coming ones in rows 3 to
            // 12.
            fillRow(i + 2, rows[i], current);
        }
        MSFlexGrid1->setRedraw(true);
    }
    // Runs after current_ is updated, so the previous row is looked up from the new current
    // object.
    fillPreviousRow();
    polling_ = false;
}

void frmAuktionist::showSpeed(int figure, double number)
{
    labSpeed->setText(Translate(QStringLiteral("Försäljningshastighet för tillfället:")) + u' '
                      + QString::number(figure) + u' ' + Translate(QStringLiteral("sek/objekt")));
    // Objects left times seconds per object, in hours: 100 objects, at number 40, 30 s each gives
    // 60 * 30 / 3600 = 0.5.
    const double hours = (objectCount_ - number) * figure / 3600.0;
    labBeraknadKlar->setText(Translate(QStringLiteral("Återstående tid i timmar:")) + u' '
                             + DoubleToSwedishText(hours).left(4));
}

void frmAuktionist::Form_Resize()
{
    // Both sizes are in twips; the height excludes the menu bar.
    const int w = Twips(width());
    const int h = Twips(height() - top());
    if (w > 200) {
        MSFlexGrid1->resize(Px(w - 200), MSFlexGrid1->height());
        Picture1->resize(Px(w - 200), Picture1->height());
    }
    if (w > 4000) {
        // The white bar stays 4000 twips narrower than the window, and the green bar is rescaled
        // to keep its share.
        Shape2->resize(Px(w - 4000), Shape2->height());
        if (current_ != kNoObject)
            setProgress();
    }
    if (h > 2000)
        MSFlexGrid1->resize(MSFlexGrid1->width(), Px(h - 2000));
    // The description column takes what the other columns leave: a window 12000 twips wide gives
    // it 3500.
    if (w - 7100 > 200 && w - 8500 >= 0)
        MSFlexGrid1->setColWidthTwips(1, w - 8500);
}

void frmAuktionist::resizeEvent(QResizeEvent *event)
{
    // The menu spans the window before Form_Resize measures below it.
    menuBar->resize(width(), menuBar->sizeHint().height());
    Form_Resize();
    LiveScreen::resizeEvent(event);
}

void frmAuktionist::mnuAvsluta_Click()
{
    close();
}

} // namespace display
