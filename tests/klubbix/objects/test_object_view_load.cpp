// The object view on a real database: what a load shows, the fees at loading
// and at the recalculation, the slider's range, the bid panel (valid bids,
// reserve colouring, direct winning bid, transfer) and the telephone-bid
// layer.

#include "tests/klubbix/objects/ObjectViewFixture.h"
#include "tests/support/ShownNames.h"

#include "shared/core/modLang.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QSlider>

using namespace klubbix;

using namespace ov;

namespace {

// A snapshot of one grid cell's text, colours, bold flag and picture, so a test can check
// everything a cell shows after a single lookup.
struct Cell {
    QString text;
    QColor back, fore;
    bool bold;
    QPixmap picture;
};

// The colour, bold and picture getters read the grid's current cell, so the row and column are set
// first; textMatrix takes them directly. As a side effect the grid's current cell moves, so a
// later check of grid.row() sees the cell last read here.
Cell cellOf(FlexGrid &grid, int row, int col)
{
    grid.setRow(row);
    grid.setCol(col);
    return {grid.textMatrix(row, col), grid.cellBackColor(), grid.cellForeColor(), grid.cellFontBold(),
            grid.cellPicture()};
}

// A null first pixmap never matches, so two empty pictures do not count as the same icon;
// otherwise the pixels are compared, not the pixmap objects.
bool samePicture(const QPixmap &a, const QPixmap &b) { return !a.isNull() && a.toImage() == b.toImage(); }

// Whether the widget, drawn as it stands, shows pure red anywhere (the
// warning colour of the bid indicator's text).
bool drawsRed(QWidget *widget)
{
    // grab renders the widget with its current palette and enabled state, so a disabled label is
    // drawn in its disabled colour.
    const QImage image = widget->grab().toImage();
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            // The loose bounds let anti-aliased edges of red text count, while yellow (high green)
            // and white or grey (high green and blue) do not.
            if (c.red() > 200 && c.green() < 60 && c.blue() < 60)
                return true;
        }
    return false;
}

} // namespace

// Each test slot runs between init and cleanup, starting on emptied tables with a fresh open
// auction and no recorded messages.
class ObjectViewLoadTest : public QObject
{
    Q_OBJECT
    TestEnvironment env;
    // Records every message box the view shows. cleanup fails if any entry is left in unanswered,
    // and the failure text lists them.
    Messages messages;

private slots:
    // Runs once before all tests: the database must open before anything else, and message capture
    // is installed before any view can show a box.
    void initTestCase()
    {
        QVERIFY(env.openUpgradedDatabase());
        messages.install();
        restartLog(env);
    }

    // Runs before every test, so counts such as messages.shown.size() start from zero and rows
    // from earlier tests cannot leak into the grids or lists.
    void init()
    {
        emptyTables();
        openAuction();
        messages.clear();
    }

    // The view is closed even when a test stopped early. The unanswered check then fails the test
    // and lists the leftover messages.
    void cleanup()
    {
        closeView();
        QVERIFY2(messages.unanswered.isEmpty(), qPrintable(messages.unanswered.join(" | ")));
    }

    // The category list shows the ring of Å and the dots of Ä and Ö.
    void categoriesSeenWhole()
    {
        insertObject(1, {{"CATEGORY", "Åldrat glas"}});
        insertObject(2, {{"CATEGORY", "Ädelträ"}});
        // The third category belongs to another auction and must still appear, because the list
        // gathers categories from every auction.
        insertObject(1, {{"CATEGORY", "Österländskt"}}, kOther);
        frmVisaObjekt *view = openView(1);
        QVERIFY(view);
        // The view must be exposed on screen, so the combo is laid out and drawn before MarksCutIn
        // looks at it.
        QVERIFY(QTest::qWaitForWindowExposed(view));
        const QStringList cut = MarksCutIn(view->cboCategory);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
    }

    void loadShowsTheStoredObject()
    {
        // Object 12.1 has a decimal number, which the view shows with a comma. The CRLF in the
        // description must come back as a single newline in the text box.
        insertObject(12.1, {{"beskrivning", "Rad ett\r\nrad två"},
                            {"kundnr_sälj", "105"},
                            {"kundnr_köp", "300"},
                            {"pris", "1500"},
                            {"betald", "Ja"},
                            {"typ", "A"},
                            {"utropspris", "1000-1200"},
                            {"bevakningspris", "900"},
                            {"KASSA", "Kassa 2"},
                            {"SKICK", "Nyskick"},
                            {"START_PRICE", "800"},
                            {"CATEGORY", "Konst"}});
        insertObject(3, {{"CATEGORY", "Glas"}});
        insertObject(1, {{"CATEGORY", "Möbler"}}, kOther);
        // A null category in another auction adds no item: the expected list below has only three
        // names, sorted, with no empty entry.
        insertObject(2, {{"CATEGORY", QVariant()}}, kOther);

        frmVisaObjekt *view = openView(12.1);
        QVERIFY(view);
        QCOMPARE(view->TboxObjektnr->text(), "12,1");
        // The number box's base colour is pure yellow, RGB 255,255,0.
        QCOMPARE(view->TboxObjektnr->palette().color(QPalette::Base), QColor(255, 255, 0));
        QCOMPARE(view->labObjektnr->text(), "#Nr 12,1");
        QCOMPARE(view->tboxBeskrivning->toPlainText(), "Rad ett\nrad två");
        QCOMPARE(view->tboxSäljare->text(), "105");
        QCOMPARE(view->tboxAuktionsnr->text(), "300");
        QCOMPARE(view->tboxKassa->text(), "Kassa 2");
        QCOMPARE(view->tboxSkick->text(), "Nyskick");
        QCOMPARE(view->TboxStartPrice->text(), "800");
        QCOMPARE(view->tboxUtropspris->text(), "1000-1200");
        QCOMPARE(view->tboxBevakning->text(), "900");
        QCOMPARE(view->cboCategory->currentText(), "Konst");
        // The category list holds every category of every auction once.
        QStringList items;
        for (int i = 0; i < view->cboCategory->count(); ++i)
            items << view->cboCategory->itemText(i);
        // Three objects carry Glas, Konst and Möbler, and one carries null. The list holds each
        // name once, in alphabetical order.
        QCOMPARE(items, QStringList({"Glas", "Konst", "Möbler"}));
        // The stored typ "A" checks CheckTyp and shows the warning picture. No droitdesuit column
        // was set, so checkDDS stays unchecked. betald "Ja" selects optJa.
        QVERIFY(view->CheckTyp->isChecked());
        QVERIFY(!view->picobjektTyp->isHidden());
        QVERIFY(!view->checkDDS->isChecked());
        QVERIFY(view->optJa->isChecked());
        QCOMPARE(view->labMoms->text(), "+ Moms 25%");
        QCOMPARE(view->labKöpareAvg->text(), "+ Köpareavg 12,5%");
        QCOMPARE(view->labSlagavgift->text(), "+ Slagavg 20");
        QCOMPARE(view->labDDS->text(), "+ Droit De Suite 5%");
        // Writing the boxes left the view clean.
        QVERIFY(view->bSparat);
        QVERIFY(!view->Command1->isEnabled());
        // The view remembers the number it loaded, 12.1, as an optional holding a value.
        QCOMPARE(view->LoadedObjectNumber(), std::optional<double>(12.1));
        // The receipt commands are there and usable.
        for (QPushButton *receipt : {view->Command2, view->CmdPrintKvittoSmallStandardPrinter, view->Command10})
            QVERIFY(receipt->isEnabled());
        QVERIFY(view->mnuKvittoTillSkrivare->isEnabled());
        QVERIFY(view->mnuKvittoTillExcel->isEnabled());
        QVERIFY(messages.shown.isEmpty());

        // An edit marks it unsaved; an ordinary object hides the warning.
        view->tboxSkick->setText("Repad");
        // Any edit after the load clears bSparat and enables the save button; the load itself
        // leaves both in their saved state.
        QVERIFY(!view->bSparat);
        QVERIFY(view->Command1->isEnabled());
        view->CheckTyp->setChecked(false);
        QVERIFY(view->picobjektTyp->isHidden());
    }

    void inEnglish()
    {
        // The translation globals are set before openView because the captions are translated
        // while the view opens. Translation is switched off again right after, so later code runs
        // in Swedish.
        gblTranslationOn = true;
        gblLanguageIndex = 2;
        LoadTranslations();
        insertObject(5, {{"pris", "100"}});
        frmVisaObjekt *view = openView(5);
        gblTranslationOn = false;
        QVERIFY(view);
        // The window title is only checked to differ from the Swedish one.
        QVERIFY(view->windowTitle() != "Objekt");
        QCOMPARE(view->Command1->text(), "Save");
        QCOMPARE(view->Label11->text(), "Direct winning bid");
        QCOMPARE(view->labMoms->text(), "+ VAT 25%");
        QCOMPARE(view->labObjektnr->text(), "#No. 5");
        QCOMPARE(view->MSFlexGrid1->textMatrix(0, 0).trimmed(), "Customer no.");
    }

    void feesAtLoadAndRecalculation_data()
    {
        // Each row gives the columns to store and the box texts expected at loading, then the fee
        // and total expected after cmdRäknaOm_Click.
        QTest::addColumn<QVariantMap>("columns");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("vat");
        QTest::addColumn<QString>("fee");
        QTest::addColumn<QString>("royalty");
        QTest::addColumn<QString>("total");
        QTest::addColumn<QString>("recalculatedFee");
        QTest::addColumn<QString>("recalculatedTotal");

        // Fee 12,5 %, rounded half to even at loading as when recalculated:
        // the load shows what the save stores.
        QTest::newRow("140: 18 both") << QVariantMap{{"pris", "140"}} << "140" << "35" << "18" << "0" << "213"
                                      << "18" << "213";
        // For 180 the fee is 22.5, which rounds half to even down to 22. The total is 180 + 45 +
        // 22 + 20 = 267.
        QTest::newRow("180: 22 both") << QVariantMap{{"pris", "180"}} << "180" << "45" << "22" << "0" << "267" << "22"
                                      << "267";
        // The royalty is 5% of 1234 = 61,7, shown with a decimal comma.
        QTest::newRow("royalty 61,7") << QVariantMap{{"pris", "1234"}, {"droitdesuit", "Droit De Suite"}} << "1234"
                                      << "308" << "154" << "61,7" << "1777" << "154" << "1777";
        // A price equal to the threshold of 1000 carries no royalty. At 1001 the royalty is 5% of
        // the whole price, 50,05, not just of the part above the threshold.
        QTest::newRow("at the threshold: none") << QVariantMap{{"pris", "1000"}, {"droitdesuit", "Droit De Suite"}}
                                                << "1000" << "250" << "125" << "0" << "1395" << "125" << "1395";
        QTest::newRow("one krona above") << QVariantMap{{"pris", "1001"}, {"droitdesuit", "Droit De Suite"}} << "1001"
                                         << "250" << "125" << "50,05" << "1446" << "125" << "1446";
        // Price 0 gives zero VAT, fee and royalty, so the total is only the hammer fee of 20.
        QTest::newRow("unsold: the hammer fee") << QVariantMap{{"pris", "0"}} << "0" << "0" << "0" << "0" << "20"
                                                << "0" << "20";
        // When bought back, top_bud 900 is used as the price. The fee is 112.5, which rounds to
        // 112, and the total is 900 + 225 + 112 + 20 = 1257. A null top_bud falls back to 0.
        QTest::newRow("bought back: top_bud") << QVariantMap{{"pris", "0"}, {"återköp", "1"}, {"top_bud", "900"}}
                                              << "900" << "225" << "112" << "0" << "1257" << "112" << "1257";
        QTest::newRow("bought back, top_bud null")
            << QVariantMap{{"pris", "0"}, {"återköp", "1"}, {"top_bud", QVariant()}} << "0" << "0" << "0" << "0"
            << "20" << "0" << "20";
    }

    void feesAtLoadAndRecalculation()
    {
        QFETCH(QVariantMap, columns);
        insertObject(5, columns);
        frmVisaObjekt *view = openView(5);
        QVERIFY(view);
        QFETCH(QString, price);
        QFETCH(QString, vat);
        QFETCH(QString, fee);
        QFETCH(QString, royalty);
        QFETCH(QString, total);
        QCOMPARE(view->tboxPrisIKr->text(), price);
        QCOMPARE(view->tboxMoms->text(), vat);
        QCOMPARE(view->tboxKöpareAvg->text(), fee);
        // The hammer fee is 20 in every row, whatever the price.
        QCOMPARE(view->tboxSlagAvgift->text(), "20");
        QCOMPARE(view->tboxDroitDeSuit->text(), royalty);
        QCOMPARE(view->tboxPrisInkMoms->text(), total);

        QFETCH(QString, recalculatedFee);
        QFETCH(QString, recalculatedTotal);
        // cmdRäknaOm_Click returns false when it refuses the price, so true here means the
        // recalculation ran.
        QVERIFY(view->cmdRäknaOm_Click());
        QCOMPARE(view->tboxKöpareAvg->text(), recalculatedFee);
        QCOMPARE(view->tboxPrisInkMoms->text(), recalculatedTotal);
        QVERIFY(messages.shown.isEmpty());
    }

    void vatFreeAuction()
    {
        // With the auction VAT-free, VAT is forced to 0 and disabled. The total for 1000 is 1000 +
        // 125 + 20 = 1145, and for 2000 it is 2000 + 250 + 20 = 2270.
        gblVatFree = 1;
        insertObject(5, {{"pris", "1000"}});
        frmVisaObjekt *view = openView(5);
        QVERIFY(view);
        QCOMPARE(view->tboxMoms->text(), "0");
        QVERIFY(!view->tboxMoms->isEnabled());
        QVERIFY(!view->labMoms->isEnabled());
        QCOMPARE(view->tboxPrisInkMoms->text(), "1145");
        view->tboxPrisIKr->setText("2000");
        QVERIFY(view->cmdRäknaOm_Click());
        QCOMPARE(view->tboxMoms->text(), "0");
        QCOMPARE(view->tboxPrisInkMoms->text(), "2270");
    }

    void recalculationRefusesAPriceThatIsNoNumber()
    {
        insertObject(5, {{"pris", "100"}});
        frmVisaObjekt *view = openView(5);
        QVERIFY(view);
        // The price "12a" is refused with a critical message, and the boxes keep the values from
        // the load. The fee is 12.5, rounded to 12, and the total is 100 + 25 + 12 + 20 = 157.
        view->tboxPrisIKr->setText("12a");
        QVERIFY(!view->cmdRäknaOm_Click());
        QCOMPARE(messages.texts(), QStringList{"Du försöker använda ogiltiga tecken som pris!"});
        QCOMPARE(messages.shown.first().icon, QMessageBox::Critical);
        QCOMPARE(view->tboxKöpareAvg->text(), "12");
        QCOMPARE(view->tboxPrisInkMoms->text(), "157");

        messages.clear();
        // A blank price is not refused: it becomes "0" in the box, and the total falls to the
        // hammer fee of 20.
        view->tboxPrisIKr->setText("  ");
        QVERIFY(view->cmdRäknaOm_Click());
        QCOMPARE(view->tboxPrisIKr->text(), "0");
        QCOMPARE(view->tboxPrisInkMoms->text(), "20");
    }

    void theLoadedRoyaltyFlagDecides()
    {
        insertCustomer(100); // the object's seller: the save checks it
        insertObject(5, {{"pris", "2000"}});
        frmVisaObjekt *view = openView(5);
        QVERIFY(view);
        // Checking checkDDS after the load does not change the recalculation, which still shows
        // royalty 0. Only after the save stores the flag and Form_Load reads it again does the
        // royalty become 5% of 2000 = 100.
        view->checkDDS->setChecked(true);
        QVERIFY(view->Command1->isEnabled());
        QVERIFY(view->cmdRäknaOm_Click());
        QCOMPARE(view->tboxDroitDeSuit->text(), "0");
        QVERIFY(view->Command1_Click());
        QCOMPARE(objectRow(5).value("droitdesuit").toString(), "Droit De Suite");
        QVERIFY(view->Form_Load());
        QCOMPARE(view->tboxDroitDeSuit->text(), "100");
    }

    void thresholdNoticeOnEveryLoadAndRecalculation()
    {
        // A threshold of 0 makes the notice appear once per load and once per recalculation, with
        // the same text each time.
        gblSettings.DdsThreshold = 0;
        insertObject(5, {{"pris", "100"}});
        frmVisaObjekt *view = openView(5);
        QVERIFY(view);
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY(view->cmdRäknaOm_Click());
        QCOMPARE(messages.shown.size(), 2);
        QCOMPARE(messages.shown[0].text, messages.shown[1].text);
    }

    void aStoredPriceThatIsNoNumberClosesTheView()
    {
        // The price "tusen" cannot be parsed, so openView returns null and no instance is
        // registered. The single message quotes the stored text.
        insertObject(5, {{"pris", "tusen"}});
        QVERIFY(!openView(5));
        QVERIFY(!frmVisaObjekt::Instance());
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY(messages.shown.first().text.contains("tusen"));
        // It closes once control is back in the event loop, telling its
        // opener as any closing does, without the save question.
        frmVisaObjekt *failed = nullptr;
        // openView gave back null, so the failed view is found among the top-level widgets to
        // watch it close.
        for (QWidget *top : QApplication::topLevelWidgets())
            if (auto *view = qobject_cast<frmVisaObjekt *>(top))
                failed = view;
        QVERIFY(failed);
        // The spy is attached before the event loop runs, so the close posted during the load is
        // counted.
        QSignalSpy closed(failed, &frmVisaObjekt::closed);
        QCoreApplication::processEvents();
        QCOMPARE(closed.size(), 1);
        QCOMPARE(messages.shown.size(), 1);
        // processEvents does not deliver deferred deletions at this level, so sendPostedEvents
        // runs the pending deleteLater before checking that the instance is gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!frmVisaObjekt::Instance());
        QVERIFY(messages.unanswered.isEmpty());
    }

    void sliderRange()
    {
        insertObject(12);
        insertObject(12.1);
        insertObject(13.5);
        frmVisaObjekt *view = openView(12.1);
        QVERIFY(view);
        QVERIFY(view->Slider1->isEnabled());
        QCOMPARE(view->Slider1->minimum(), 1);
        // With objects 12, 12.1 and 13.5, the range is 1 to 14. The slider works in whole numbers,
        // so object 12.1 sits at position 12.
        QCOMPARE(view->Slider1->maximum(), 14);
        QCOMPARE(view->Slider1->value(), 12);
        closeView();

        emptyTables();
        // With a single object in the auction, there is nothing to move to and the slider is
        // disabled.
        insertObject(1);
        view = openView(1);
        QVERIFY(view);
        QVERIFY(!view->Slider1->isEnabled());
    }

    void directWinningBid_data()
    {
        QTest::addColumn<QStringList>("bids");
        QTest::addColumn<QString>("direct");
        // The expected values follow the second-highest bid plus 25, capped at the highest bid.
        // For example, 900 + 25 = 925 under 1000; 990 + 25 is capped at 1000; a lone bid stands as
        // it is.
        QTest::newRow("1000 and 900") << QStringList{"900", "1000"} << "925";
        QTest::newRow("1000 and 990") << QStringList{"1000", "990"} << "1000";
        QTest::newRow("1000 and 975") << QStringList{"975", "1000"} << "1000";
        QTest::newRow("a single 800") << QStringList{"800"} << "800";
        QTest::newRow("two of 1000") << QStringList{"1000", "1000"} << "1000";
        // The order is numeric: from 950, 10000 and 9000 the second-highest is 9000, giving 9025.
        // A text comparison would pick a different bid.
        QTest::newRow("three, numeric order") << QStringList{"950", "10000", "9000"} << "9025";
    }

    void directWinningBid()
    {
        QFETCH(QStringList, bids);
        QFETCH(QString, direct);
        insertObject(12.1);
        // Each bid gets its own customer number, 20, 21 and so on.
        int customer = 20;
        for (const QString &amount : bids)
            insertBid(QString::number(customer++), 12.1, amount);
        // Bids of another object or auction do not count.
        insertBid("90", 12, "99999");
        insertBid("91", 12.1, "99999", QVariant(), kOther);

        frmVisaObjekt *view = openView(12.1);
        QVERIFY(view);
        QCOMPARE(view->tboxLägstaVinnandeBud->text(), direct);
        FlexGrid &grid = *view->MSFlexGrid1;
        // The grid has one header row plus one row for each bid of this object in this auction.
        QCOMPARE(grid.rows(), int(bids.size()) + 1);
        QCOMPARE(grid.textMatrix(0, 0).trimmed(), "Kundnr");
        QCOMPARE(grid.textMatrix(0, 1).trimmed(), "Bud");
        QCOMPARE(grid.textMatrix(0, 2).trimmed(), "Bevakning");
        // Column widths are checked in twips.
        QCOMPARE(grid.colWidthTwips(0), 900);
        QCOMPARE(grid.colWidthTwips(1), 800);
        QCOMPARE(grid.colWidthTwips(2), 1300);
        // Bid rows are sorted from highest to lowest, compared as integers.
        for (int row = 2; row < grid.rows(); ++row)
            QVERIFY(grid.textMatrix(row - 1, 1).toInt() >= grid.textMatrix(row, 1).toInt());
        QVERIFY(!view->Picture2->isHidden());
        QVERIFY(view->labAnbud->isEnabled());
        // With bids present, the indicator is shown and enabled, and its text is drawn in red.
        QVERIFY(drawsRed(view->labAnbud));
        // After the load the current row is the first bid row, which Command3_Click uses when
        // nothing was clicked.
        QCOMPARE(grid.row(), 1);
    }

    void reserveColouring()
    {
        // The three objects cover a reserve above the top bid (1200 over 1000), a reserve equal to
        // it (1000), and an empty reserve.
        insertObject(1, {{"bevakningspris", "1200"}});
        insertBid("20", 1, "1000");
        insertBid("21", 1, "900");
        insertObject(2, {{"bevakningspris", "1000"}});
        insertBid("20", 2, "1000");
        insertObject(3, {{"bevakningspris", ""}});
        insertBid("20", 3, "1000");

        frmVisaObjekt *view = openView(1);
        QVERIFY(view);
        FlexGrid &grid = *view->MSFlexGrid1;
        // The reserve appears only in column 2 of the first bid row; the second row's reserve cell
        // stays empty.
        Cell reserve = cellOf(grid, 1, 2);
        QCOMPARE(reserve.text, "1200");
        // A reserve above the highest bid is yellow, bold and red, with the high-bid picture. The
        // bid cell next to it is not bold.
        QCOMPARE(reserve.back, QColor(255, 255, 0));
        QCOMPARE(reserve.fore, QColor(255, 0, 0));
        QVERIFY(reserve.bold);
        QVERIFY(samePicture(reserve.picture, view->imgBidHeigh->pixmap()));
        QVERIFY(!cellOf(grid, 1, 1).bold);
        // The reserve does not change the direct winning bid: 900 + 25 = 925.
        QCOMPARE(view->tboxLägstaVinnandeBud->text(), "925");
        QVERIFY(cellOf(grid, 2, 2).text.isEmpty());

        // Moving to the next object reloads the grid for object 2, where the reserve equals the
        // bid.
        view->mnuNästaObjekt_Click();
        reserve = cellOf(grid, 1, 2);
        QCOMPARE(reserve.text, "1000");
        QCOMPARE(reserve.back, QColor(255, 255, 0));
        QVERIFY(reserve.fore != QColor(255, 0, 0));
        QVERIFY(!reserve.bold);
        // A reserve equal to the top bid gets the low picture, no red and no bold; the bold moves
        // to the bid cell instead.
        QVERIFY(samePicture(reserve.picture, view->imgBidLow->pixmap()));
        QVERIFY(cellOf(grid, 1, 1).bold);

        view->mnuNästaObjekt_Click();
        reserve = cellOf(grid, 1, 2);
        QVERIFY(reserve.text.isEmpty());
        // An empty reserve leaves the cell white with no picture.
        QCOMPARE(reserve.back, QColor(Qt::white));
        QVERIFY(reserve.picture.isNull());
        QVERIFY(!cellOf(grid, 1, 1).bold);
        QVERIFY(messages.shown.isEmpty());
    }

    void reserveOnlyPanel()
    {
        // Even with no bids, the grid keeps one row so the reserve can be shown, bold on yellow
        // but without a picture.
        insertObject(4, {{"bevakningspris", "700"}});
        frmVisaObjekt *view = openView(4);
        QVERIFY(view);
        FlexGrid &grid = *view->MSFlexGrid1;
        QCOMPARE(grid.rows(), 2);
        const Cell reserve = cellOf(grid, 1, 2);
        QCOMPARE(reserve.text, "700");
        QCOMPARE(reserve.back, QColor(255, 255, 0));
        QVERIFY(reserve.bold);
        QVERIFY(reserve.picture.isNull());
        QVERIFY(view->Picture2->isHidden());
        QVERIFY(!view->labAnbud->isEnabled());
        // Disabled, "ANBUD !" takes the palette's disabled text colour.
        QVERIFY(!drawsRed(view->labAnbud));
        QCOMPARE(view->labAnbud->palette().color(QPalette::Disabled, QPalette::WindowText),
                 QApplication::palette(view->labAnbud).color(QPalette::Disabled, QPalette::WindowText));
        QVERIFY(view->tboxLägstaVinnandeBud->text().isEmpty());

        // A transfer from it changes nothing.
        view->tboxAuktionsnr->setText("55");
        view->tboxPrisIKr->setText("300");
        // bSparat is forced true so that any edit made by the transfer would show up as a change.
        view->bSparat = true;
        grid.setRow(1);
        view->MSFlexGrid1_DblClick();
        view->Command3_Click();
        QCOMPARE(view->tboxAuktionsnr->text(), "55");
        QCOMPARE(view->tboxPrisIKr->text(), "300");
        QVERIFY(view->bSparat);
    }

    void alternativeBidsVoidOnlyByAPurchaseInThisAuction()
    {
        // Customer 17 linked a bid on 12 to object 10, and bought 10 here.
        insertObject(10, {{"kundnr_köp", "17"}, {"pris", "500"}});
        insertObject(11, {{"kundnr_köp", "18"}, {"pris", "500"}});
        insertObject(12);
        insertBid("17", 12, "800", 10.0);
        // Customer 18's alternative bid stands in for 11, which 18 bought
        // with leading zeros in the bid.
        insertBid("018", 12, "850", 11.0);
        // Customer 19 bought object 10 of another auction only.
        insertObject(10, {{"kundnr_köp", "19"}}, kOther);
        // Customer 19 bought object 10 only in another auction, so 19's alternative bid on 12
        // stands.
        insertBid("19", 12, "700", 10.0);
        // An ordinary bid of 17 stays valid whatever 17 bought.
        insertBid("17", 12, "600");

        frmVisaObjekt *view = openView(12);
        QVERIFY(view);
        FlexGrid &grid = *view->MSFlexGrid1;
        // Two bids remain: 19's 700, marked with the alternative-bid picture, then 17's ordinary
        // 600. The direct winning bid is 600 + 25 = 625.
        QCOMPARE(grid.rows(), 3);
        QCOMPARE(cellOf(grid, 1, 0).text, "19");
        QVERIFY(samePicture(cellOf(grid, 1, 0).picture, view->FlexGridUserImgAlternativbud->pixmap()));
        QCOMPARE(cellOf(grid, 2, 0).text, "17");
        QCOMPARE(cellOf(grid, 2, 1).text, "600");
        QVERIFY(samePicture(cellOf(grid, 2, 0).picture, view->FlexGridUserImg->pixmap()));
        QCOMPARE(view->tboxLägstaVinnandeBud->text(), "625");

        QList<PanelBid> bids;
        QString error;
        // ReadValidBids applies the same voiding rule outside the view. It returns success and
        // fills the list with the same two bids.
        QVERIFY(ReadValidBids(kAuction, 12, &bids, &error));
        QCOMPARE(bids.size(), 2);
    }

    void aVoidedOnlyBidLeavesTheReservePanel()
    {
        // Once its only bid is voided, the object shows the reserve-only panel: two grid rows,
        // reserve 400, hidden indicator and no direct winning bid.
        insertObject(10, {{"kundnr_köp", "17"}});
        insertObject(12, {{"bevakningspris", "400"}});
        insertBid("17", 12, "800", 10.0);
        frmVisaObjekt *view = openView(12);
        QVERIFY(view);
        QVERIFY(view->Picture2->isHidden());
        QCOMPARE(view->MSFlexGrid1->rows(), 2);
        QCOMPARE(view->MSFlexGrid1->textMatrix(1, 2), "400");
        QVERIFY(view->tboxLägstaVinnandeBud->text().isEmpty());
    }

    void transferTakesTheRowAndTheDirectWinningBid()
    {
        insertObject(12.1);
        insertBid("20", 12.1, "1000");
        insertBid("21", 12.1, "900");
        insertBid("22", 12.1, "800");
        frmVisaObjekt *view = openView(12.1);
        QVERIFY(view);
        // Without a click the highest bidder is taken.
        view->Command3_Click();
        // The transfer takes the highest bidder, 20, but the direct winning bid of 925 as the
        // price. It also recalculates the total and marks the view unsaved.
        QCOMPARE(view->tboxAuktionsnr->text(), "20");
        QCOMPARE(view->tboxPrisIKr->text(), "925");
        QCOMPARE(view->tboxPrisInkMoms->text(), "1292"); // 925 + 231 + 116 + 20
        QVERIFY(!view->bSparat);
        QVERIFY(view->Command1->isEnabled());

        FlexGrid &grid = *view->MSFlexGrid1;
        // Double-clicking row 3 takes that row's customer, 22. The price stays at the direct
        // winning bid of 925, not 22's own bid of 800.
        grid.setRow(3);
        view->MSFlexGrid1_DblClick();
        QCOMPARE(view->tboxAuktionsnr->text(), "22");
        QCOMPARE(view->tboxPrisIKr->text(), "925");
        // Nothing was written.
        QCOMPARE(objectRow(12.1).value("kundnr_köp").toString(), "");
    }

    void telephoneBidLayer()
    {
        insertObject(12.1);
        insertObject(13);
        // Two telephone bids belong to this auction. The one for another auction is left out of
        // the layer.
        insertPhoneBid(17, 12.1, "ring före 14");
        insertPhoneBid(20, 12.1, "");
        insertPhoneBid(30, 12.1, "annan auktion", kOther);
        frmVisaObjekt *view = openView(12.1);
        QVERIFY(view);
        QVERIFY(!view->PicTelefonbud->isHidden());
        QVERIFY(view->LayerTelefonbud->isHidden());

        view->PicTelefonbud_Click();
        QVERIFY(!view->LayerTelefonbud->isHidden());
        // Each telephone bid becomes one line ending in a newline. An empty note still leaves
        // "Kundnr: 20 - " followed by the newline.
        QCOMPARE(view->LabTelefonbud->text(), "Kundnr: 17 - ring före 14\nKundnr: 20 - \n");
        // Label9_Click hides the layer but keeps its text.
        view->Label9_Click();
        QVERIFY(view->LayerTelefonbud->isHidden());
        QCOMPARE(view->LabTelefonbud->text(), "Kundnr: 17 - ring före 14\nKundnr: 20 - \n");

        // A layer left open stays open, empty, on the next object.
        view->PicTelefonbud_Click();
        view->mnuNästaObjekt_Click();
        QCOMPARE(view->TboxObjektnr->text(), "13");
        // Object 13 has no telephone bids, so its icon is hidden and the open layer's text is
        // emptied.
        QVERIFY(view->PicTelefonbud->isHidden());
        QVERIFY(!view->LayerTelefonbud->isHidden());
        QVERIFY(view->LabTelefonbud->text().isEmpty());
    }
};

// QTEST_MAIN builds the application and runs every private slot. The moc include is needed because
// Q_OBJECT is declared in this source file.
QTEST_MAIN(ObjectViewLoadTest)
#include "test_object_view_load.moc"
