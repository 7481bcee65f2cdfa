/*
 * Shows the auction's results as a rotating list of pages. Each page holds kPageSize objects, the
 * first kHalf in columns 0 to 4 and the rest in columns 6 to 10, with column 5 as a grey spacer.
 * Touch loads the screen once, and closeEvent stops the timer and allows a new load. Each 6000 ms
 * tick moves to the next page by position and wraps to the first after the last.
 */
#include "display/frmLista.h"

#include "display/Colours.h"
#include "display/LiveScreen.h"
#include "platform/ui/Twips.h"

#include "platform/ui/FlexGrid.h"
#include "platform/core/Numbers.h"
#include "shared/core/ObjectNumbers.h"
#include "shared/data/modAccessHandler.h"
#include "shared/core/modLang.h"
#include "shared/ui/FirstSize.h"
#include "shared/ui/TranslateForm.h"
#include "shared/data/stores/AuctionReads.h"
#include "shared/data/stores/ObjectStore.h"

#include <QCloseEvent>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QScreen>
#include <QTimer>

namespace display {

namespace {

// Column 5 is a 200-twip spacer between the two halves; columns 3 and 9 are widened in
// resizeEvent.
constexpr int kWidths[11] = {900, 800, 800, 2800, 1000, 200, 800, 800, 800, 2900, 1000};

// Unsold: a price that reads as 0, or bought back.
bool Unsold(const ObjectRow &row)
{
    // A price "0" or a buy-back of 1 counts as unsold; a price that does not parse and no buy-back
    // counts as sold.
    const std::optional<double> price = ParseSwedishNumber(row.price);
    const std::optional<double> back = ParseSwedishNumber(row.buyBack);
    return (price && *price == 0) || (back && *back == 1);
}

} // namespace

frmLista::frmLista()
{
    setObjectName(QStringLiteral("frmLista"));
    setWindowTitle(ScreenCaption(QStringLiteral("Klubbix - Display - ")));
    // Its list and texts follow the width of the screen it fills.
    SizesItsOwnTexts(this);
    resize(Px(11505), Px(8430));
    // Centres the window on the primary screen's available area, if there is one.
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->availableGeometry().center() - rect().center());

    Label5 = ScreenLabel(this, QStringLiteral("Label5"), QStringLiteral("Arial"), 24, false, 0, 60, 11505, 540);
    Label5->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    Label34 = ScreenLabel(this, QStringLiteral("Label34"), QStringLiteral("Arial"), 14.25, false, 50, 8340, 11405, 400);
    Label34->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    for (QLabel *label : {Label5, Label34}) {
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, ColorFromNumber(kLightBlue));
        label->setPalette(palette);
    }

    MSFlexGrid1 = new FlexGrid(this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setGeometry(RectTwips(180, 600, 11175, 7695));
    MSFlexGrid1->setCols(11);
    MSFlexGrid1->setRows(50);

    // Created here but started only by Form_Load.
    Timer1 = new QTimer(this);
    Timer1->setInterval(6000);
    connect(Timer1, &QTimer::timeout, this, &frmLista::Timer1_Timer);
}

void frmLista::Touch()
{
    // Repeated calls do nothing until closeEvent clears loaded_.
    if (loaded_)
        return;
    loaded_ = true;
    Form_Load();
}

void frmLista::writeHeaders()
{
    // Columns 0 and 6 hold the sold status and column 5 is the spacer, so their headers are empty.
    const QString headers[11] = {QString(),
                                 Translate(QStringLiteral("Ob.Nr")),
                                 Translate(QStringLiteral("Kund")),
                                 Translate(QStringLiteral("Beskrivning")),
                                 Translate(QStringLiteral("Pris")),
                                 QString(),
                                 QString(),
                                 Translate(QStringLiteral("Ob.Nr")),
                                 Translate(QStringLiteral("Kund")),
                                 Translate(QStringLiteral("Beskrivning")),
                                 Translate(QStringLiteral("Pris"))};
    for (int col = 0; col < 11; ++col)
        MSFlexGrid1->setTextMatrix(0, col, headers[col]);
}

void frmLista::Form_Load()
{
    TranslateForm(this);
    for (int col = 0; col < 11; ++col)
        MSFlexGrid1->setColWidthTwips(col, kWidths[col]);
    MSFlexGrid1->setColAlignment(3, FlexGrid::flexAlignLeftCenter);
    MSFlexGrid1->setColAlignment(9, FlexGrid::flexAlignLeftCenter);

    // The list traps its own errors: a count or heading that cannot be read
    // leaves it at 0 or empty, and the pages go on.
    const DbResult<qint64> objects = ObjectStore::CountObjects(gblConnection(), auktionsNamn);
    objectCount_ = objects ? int(*objects) : 0;
    const DbResult<std::optional<QString>> date = AuctionReads::ReadAuctionDate(gblConnection(), auktionsNamn);
    Label5->setText(Translate(QStringLiteral("Resultat från auktion")) + QStringLiteral(": ") +
                    (date ? date->value_or(QString()) : QString()));
    offset_ = 0;
    // If the first page cannot be read, offset_ stays 0 and the timer still starts.
    loadData(0);
    Timer1->start();
}

bool frmLista::loadData(int offset)
{
    const DbResult<QList<ObjectRow>> read =
        ObjectStore::ReadObjectsPage(gblConnection(), auktionsNamn, offset, kPageSize);
    if (!read)
        return false;
    const QList<ObjectRow> &rows = *read;
    MSFlexGrid1->clear();
    // The headers are written again after the grid is cleared.
    writeHeaders();
    MSFlexGrid1->setRows(50);
    for (int i = 0; i < rows.size(); ++i) {
        const ObjectRow &row = rows[i];
        const bool left = i < kHalf;
        // Both halves start at grid row 1: entry kHalf lands in row 1 of the right half.
        const int r = (left ? i : i - kHalf) + 1;
        const int first = left ? 0 : 6;
        const bool unsold = Unsold(row);
        // The right half keeps the plain words, as the list always showed.
        const QString status = unsold ? QStringLiteral("Osåld") : QStringLiteral("Såld");
        MSFlexGrid1->setRow(r);
        MSFlexGrid1->setCol(first);
        MSFlexGrid1->setText(left ? Translate(status) : status);
        // Unsold rows are green and sold rows red, in the status cell only.
        MSFlexGrid1->setCellForeColor(ColorFromNumber(unsold ? kGreen : kRed));
        MSFlexGrid1->setTextMatrix(r, first + 1, ObjectNumberText(ShownNumber(row)));
        MSFlexGrid1->setTextMatrix(r, first + 2, row.buyer);
        MSFlexGrid1->setTextMatrix(r, first + 3, row.description);
        MSFlexGrid1->setTextMatrix(r, first + 4, row.price);
        if (left) {
            MSFlexGrid1->setCol(5);
            // The spacer is painted grey only on rows that carry an object.
            MSFlexGrid1->setCellBackColor(ColorFromNumber(12632256));
        }
    }
    // offset_ advances only on success, so a failed page is computed and retried from the same
    // offset next tick.
    offset_ = offset;
    return true;
}

void frmLista::Timer1_Timer()
{
    // Pages by position: every object is shown, whatever its number. The
    // count is taken again at each tick, so that objects registered or
    // imported at another workstation get their pages. A page that cannot be
    // read leaves the last one and is tried again next tick.
    FollowObjectCount(auktionsNamn, objectCount_);
    // With 100 objects and a page size of 40, the offsets run 0, 40, 80, then wrap to 0 because
    // 120 is not below 100.
    const int next = offset_ + kPageSize < objectCount_ ? offset_ + kPageSize : 0;
    loadData(next);
}

void frmLista::resizeEvent(QResizeEvent *event)
{
    const int w = Twips(width());
    MSFlexGrid1->resize(Px(w), MSFlexGrid1->height());
    Label5->resize(Px(w), Label5->height());
    if (w > 11000) {
        // The two description columns share what is left: a width of 13000 gives (13000 - 7500) /
        // 2 = 2750 each, with halves rounded to even.
        const int description = int(RoundHalfEven((w - 7500) / 2.0));
        MSFlexGrid1->setColWidthTwips(3, description);
        MSFlexGrid1->setColWidthTwips(9, description);
    }
    if (w - 100 >= 0)
        Label34->resize(Px(w - 100), Label34->height());
    QWidget::resizeEvent(event);
}

void frmLista::paintEvent(QPaintEvent *)
{
    // Paints the whole background blue, behind the labels and grid.
    QPainter(this).fillRect(rect(), ColorFromNumber(kBlue));
}

void frmLista::closeEvent(QCloseEvent *event)
{
    Timer1->stop();
    // Lets the next Touch load the list again with a fresh count and first page.
    loaded_ = false;
    event->accept();
}

} // namespace display
