// The object list window on a real database: filling the grid (row styles,
// bid icons, category prefix, proposed numbers), rewriting one object's row,
// sorting, selecting and opening an object, deleting an object, "Obnr:",
// reloading by hand, by language and by timer, the window's place in the
// settings and the start of Customer.

#include "klubbix/objects/frmAddObject.h"
#include "klubbix/objects/frmVisaObjekt.h"
#include "klubbix/objects/ObjectListGrid.h"
#include "klubbix/settings/frmSiteMapp.h"
#include "platform/core/ProgramFolder.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/CurrentAuction.h"
#include "shared/core/modLang.h"
#include "shared/core/ObjectNumbers.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modFilSparning.h"
#include "tests/support/ProgramState.h"
#include "tests/support/Rows.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WidgetTestSupport.h"

#include <QAction>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QScreen>
#include <QTest>
#include <QTimer>
#include <QApplication>

#include <functional>
#include <QToolBar>

using namespace klubbix;

namespace {

// The auction every test opens. Its name holds a blank and a non-ASCII letter, and the Customer
// test expects it to arrive as one whole argument.
const QString kAuction = QStringLiteral("Vårauktion 2024");
// A second auction whose objects and bids reuse numbers of kAuction (2, 10.1, 99). The tests use
// it to show that the list, deletion and "Obnr:" never cross auctions.
const QString kOther = QStringLiteral("Höstauktion");

// The columns a test varies, in the order the brace lists below give them. Type "V" is used for
// ordinary objects and "A" for the one bid-only object. A buyBack of "1" makes the paid column
// read "Återköp".
struct Object {
    double number;
    QString seller, description, category, buyer, price, paid, buyBack, type;
};

// Starts from PlainObject for every column Object does not carry, then overwrites the ones it
// does.
void insertObject(const QString &auction, const Object &o)
{
    ObjectRow row = PlainObject(o.number, auction);
    row.seller = o.seller;
    row.description = o.description;
    row.category = o.category;
    row.buyer = o.buyer;
    row.price = o.price;
    row.paid = o.paid;
    row.buyBack = o.buyBack;
    row.type = o.type;
    InsertObject(row);
}

// A bid of "500" by customer "200" unless another customer is given. The standard auction uses a
// second customer so that object 10.1 holds two bids.
void insertBid(const QString &auction, double number, const QString &customer = "200")
{
    InsertBid(customer, number, "500", auction);
}

// Row 0 is the heading, so the walk starts at 1. A grid with only its heading gives an empty list.
QStringList column(const FlexGrid &grid, int col)
{
    QStringList texts;
    for (int row = 1; row < grid.rows(); ++row)
        texts << grid.textMatrix(row, col);
    return texts;
}

// The style of one cell. picture is true when the cell holds a non-null picture, which is how the
// bid icon is seen.
struct CellStyle {
    QColor back, fore;
    bool bold;
    bool picture;
};

// The grid's cell getters read its current cell, so this moves the cursor to (row, col) and leaves
// it there. A test that checks the cursor afterwards must not call this in between.
CellStyle styleOf(FlexGrid &grid, int row, int col)
{
    grid.setRow(row);
    grid.setCol(col);
    return {grid.cellBackColor(), grid.cellForeColor(), grid.cellFontBold(), !grid.cellPicture().isNull()};
}

// The middle of the column's heading section, in the heading viewport's coordinates.
// sectionViewportPosition already allows for horizontal scrolling.
QPoint headerPoint(const FlexGrid &grid, int col)
{
    const QHeaderView *header = grid.horizontalHeader();
    return QPoint(header->sectionViewportPosition(col) + header->sectionSize(col) / 2, header->height() / 2);
}

// The grid counts the heading as row 0, but the model's rows start at the first object, hence row
// - 1. For example, grid row 5 ("10,1" in number order) is model row 4.
QPoint cellPoint(const FlexGrid &grid, int row, int col)
{
    return grid.visualRect(grid.model()->index(row - 1, col)).center();
}

} // namespace

// One database serves the whole run. init empties its tables, so every test fills only what it
// needs.
class ObjectListTest : public QObject
{
    Q_OBJECT
    TestEnvironment env;
    // Every message box the window shows, recorded in place of showing it, and cleared in init.
    QList<ShownMessage> messages;
    // The button each recorded box answers with. It is Yes unless a test sets No to refuse a
    // deletion.
    QMessageBox::StandardButton answer = QMessageBox::Yes;

    frmAddObject *window() { return frmAddObject::Instance(); }
    // Dereferences the live instance, so it is valid only while a window is loaded.
    FlexGrid &grid() { return *frmAddObject::Instance()->MSFlexGrid1; }

    // The standard auction: its objects in the order the list shows them.
    void insertStandardAuction()
    {
        // Inserted out of number order, so the list's order comes from the window's own sorting.
        // Object 12.7 is the largest number: opening proposes 13 (whole part plus 1) and a reload
        // proposes 14 (rounded).
        insertObject(kAuction, {12.7, "103", "Stol", "Möbler", "", "", "", "0", "V"});
        insertObject(kAuction, {1, "100", "Vas", "Glas", "300", "1500", "Nej", "0", "V"});
        insertObject(kAuction, {2, "101", "Tavla", "Konst", "301", "25000", "Ja", "0", "V"});
        // Unpaid but marked as a buy-back: opening shows "Återköp" with red text on white.
        insertObject(kAuction, {3, "100", "Lampa", "Belysning", "302", "900", "Nej", "1", "V"});
        // A unit separator inside a text stays in it and moves no column.
        insertObject(kAuction, {7, "102", QString("Bok") + QChar(0x1f) + "del 2", "Böcker", "", "", "", "0", "V"});
        // The bid-only object. The two bids below make its row blue with the bid icon in the
        // number cell.
        insertObject(kAuction, {10.1, "104", "Ring", "Smycken", "", "1200", "Nej", "0", "A"});
        // A CRLF inside the text shows as one line, "rad ett rad två". The empty category still
        // gets its "[]" prefix.
        insertObject(kAuction, {12, "101", "rad ett\r\nrad två", QString(), "", "", "Nej", "0", "V"});
        insertBid(kAuction, 10.1);
        insertBid(kAuction, 10.1, "201");
        // A bid on number 2 of another auction marks nothing here.
        insertBid(kOther, 2);
        // kOther now holds one object and one bid numbered 2. The deletion test adds a second of
        // each under 10.1 and expects two of each there.
        insertObject(kOther, {2, "900", "Annan", "X", "", "", "Nej", "0", "V"});
    }

    // Loads the window for `auction` as opening it does, and shows it.
    frmAddObject *openAuction(const QString &auction)
    {
        // Fills as the real opening does, with no progress callback. A failed fill is only warned
        // of, so the test goes on to its own checks and fails there.
        frmAddObject *w = frmAddObject::Load();
        QString error;
        if (!w->FillForOpening(auction, {}, &error))
            qWarning("opening failed: %s", qPrintable(error));
        // Closing clears this again, which geometryKeptInSettings and
        // newAuctionHandsBackToTheNameBox check.
        gblCurrentAuction = auction;
        w->show();
        if (!QTest::qWaitForWindowExposed(w))
            qWarning("window not exposed");
        return w;
    }

    // The grid's row whose object number reads `number`.
    int rowOf(const QString &number) { return grid().findRow(number, kColObjectNumber); }

private Q_SLOTS:
    // RecordMessages keeps references to messages and answer, so a test steers the boxes just by
    // setting answer.
    void initTestCase()
    {
        QVERIFY(env.openUpgradedDatabase());
        RecordMessages(messages, answer);
    }

    // Every test starts with empty tables, Swedish texts, no current auction or object, and all
    // four window geometry fields at 0, which makes a window open at its designed size.
    void init()
    {
        ResetProgramState();
        QVERIFY(LoadSettings());
        gblTranslationOn = true;
        LoadTranslations();
        // språk and inställningar are emptied too, because reloadByLanguageAndTimer fills them and
        // its words would otherwise change the descriptions of later tests.
        EmptyTables({"objekt", "anbud", "TELEFON_BUD", "kund", "språk", "inställningar"});
        messages.clear();
        answer = QMessageBox::Yes;
        gblCurrentAuction.clear();
        gblCurrentObjectNumber = 0;
        gblVatFree = 0;
        // Fees and a royalty rule, so that the object view opens an object
        // without remarks.
        gblVatPercent = "25";
        gblBuyerFeePercent = "12,5";
        gblHammerFee = "20";
        gblSettings.DdsPercent = 5;
        gblSettings.DdsThreshold = 1000;
        gblSettings.ObjectWindowTop = gblSettings.ObjectWindowWidth = 0;
        gblSettings.ObjectWindowHeight = gblSettings.ObjectWindowLeft = 0;
    }

    // The object view is marked as saved so that closing it asks nothing. Posted deletions are
    // then run at once, so no window of this test outlives it into the next.
    void cleanup()
    {
        if (frmVisaObjekt *view = frmVisaObjekt::Instance()) {
            view->bSparat = true;
            view->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (frmAddObject *w = frmAddObject::Instance()) {
            w->close();
            // Deleted through Instance() so the next test's Load starts a fresh window, not the
            // closed one.
            delete frmAddObject::Instance();
        }
        // englishTexts switches to language 2, so Swedish is restored for the next test.
        gblLanguageIndex = 1;
    }

    // --- Filling -----------------------------------------------------------

    void openingFillsRowsInNumberOrder()
    {
        insertStandardAuction();
        QStringList progress;
        frmAddObject *w = frmAddObject::Load();
        QString error;
        // The progress callback collects every text the fill reports, so its first report can be
        // checked below.
        QVERIFY(w->FillForOpening(kAuction, [&](const QString &text) { progress << text; }, &error));

        QCOMPARE(grid().formatString(), QString("Objektnr | Säljare | Beskrivning | Köparenr | Pris | Betalt"));
        // The designed widths; the description takes what the others leave
        // of the window's width (a column may show wider than designed to
        // hold its heading and values).
        const int widths[] = {800, 900, 4000, 900, 900, 800};
        // Sums the other columns' shown widths in twips at 15 per pixel. For a 788 px window with
        // no widened column, the others sum to 4300 and the description gets 788*15 - 400 - 4300 =
        // 7120.
        int others = 0;
        for (int col = 0; col < 6; ++col) {
            if (col == kColDescription)
                continue;
            QCOMPARE(grid().colWidthTwips(col), widths[col]);
            // A designed width rounded to whole pixels may fall up to 7 twips short, under half of
            // one 15-twip pixel.
            QVERIFY(grid().columnWidth(col) * 15 >= widths[col] - 7);
            others += grid().columnWidth(col) * 15;
        }
        QCOMPARE(grid().colWidthTwips(kColDescription), w->width() * 15 - 400 - others);
        QCOMPARE(grid().colAlignment(kColDescription), FlexGrid::flexAlignLeftCenter);
        QCOMPARE(grid().colAlignment(kColPrice), FlexGrid::flexAlignRightTop);

        // Numbers show with a decimal comma and no trailing zeros: 10.1 reads "10,1" and 1 reads
        // "1". The rows follow numeric order, so "12" comes before "12,7".
        QCOMPARE(column(grid(), kColObjectNumber), QStringList({"1", "2", "3", "7", "10,1", "12", "12,7"}));
        QCOMPARE(column(grid(), kColSeller), QStringList({"100", "101", "100", "102", "104", "101", "103"}));
        // Each description is "[category] text". The unit separator is kept as it is, while the
        // CRLF becomes a blank.
        QCOMPARE(column(grid(), kColDescription),
                 QStringList({"[Glas] Vas", "[Konst] Tavla", "[Belysning] Lampa", QString("[Böcker] Bok") + QChar(0x1f) + "del 2", "[Smycken] Ring",
                              "[] rad ett rad två", "[Möbler] Stol"}));
        QCOMPARE(column(grid(), kColBuyer), QStringList({"300", "301", "302", "", "", "", ""}));
        // Prices are grouped by thousands with a blank: 1500 reads "1 500" and 25000 reads "25
        // 000". An empty price stays empty.
        QCOMPARE(column(grid(), kColPrice), QStringList({"1 500", "25 000", "900", "", "1 200", "", ""}));
        // Opening: anything but "Ja" reads "Nej"; a buy-back reads "Återköp".
        QCOMPARE(column(grid(), kColPaid), QStringList({"Nej", "Ja", "Återköp", "Nej", "Nej", "Nej", "Nej"}));

        // Whole part of the largest number, plus 1.
        QCOMPARE(w->objektnummer, 13.0);
        QCOMPARE(w->TboxObjektnr->text(), QString("13"));
        QVERIFY(!progress.isEmpty());
        // The fill reports each object as its number and its quoted description, starting with the
        // lowest number.
        QCOMPARE(progress.first(), QString("1 \"Vas\""));
    }

    void rowStyles()
    {
        insertStandardAuction();
        openAuction(kAuction);
        // Plain RGB values, compared exactly against what the grid stores for each cell.
        const QColor white(255, 255, 255), black(0, 0, 0), red(255, 0, 0), blue(0, 0, 255);

        // Unpaid: white bold on red.
        CellStyle s = styleOf(grid(), rowOf("1"), kColPaid);
        QCOMPARE(s.back, red);
        QCOMPARE(s.fore, white);
        QVERIFY(s.bold);
        // Paid: the grid's default.
        s = styleOf(grid(), rowOf("2"), kColPaid);
        QCOMPARE(s.back, white);
        QCOMPARE(s.fore, black);
        QVERIFY(!s.bold);
        // Buy-back marked "Nej": red on white, not bold.
        s = styleOf(grid(), rowOf("3"), kColPaid);
        QCOMPARE(s.back, white);
        QCOMPARE(s.fore, red);
        QVERIFY(!s.bold);
        // Empty `betald`: "Nej" without the unpaid style.
        s = styleOf(grid(), rowOf("7"), kColPaid);
        QCOMPARE(s.back, white);
        QVERIFY(!s.bold);

        // Bid-only with bids: blue in columns 0 to 4, the bid icon in column 0.
        const int ring = rowOf("10,1");
        for (int col = 0; col <= 4; ++col)
            QCOMPARE(styleOf(grid(), ring, col).fore, blue);
        // Its paid column keeps the unpaid white-on-red style instead of turning blue, since 10.1
        // is stored as "Nej".
        QCOMPARE(styleOf(grid(), ring, kColPaid).fore, white);
        QVERIFY(styleOf(grid(), ring, kColObjectNumber).picture);
        // Bids of another auction on the same number mark nothing.
        for (const char *number : {"1", "2", "3", "7", "12", "12,7"})
            QVERIFY2(!styleOf(grid(), rowOf(number), kColObjectNumber).picture, number);
        // kOther's bid on 2 leaves the number cell in the default black as well.
        QCOMPARE(styleOf(grid(), rowOf("2"), kColObjectNumber).fore, black);
    }

    void reloadReadsPaidThroughTranslationAndRounds()
    {
        insertStandardAuction();
        frmAddObject *w = openAuction(kAuction);
        // The object's bids are removed: the reload drops its icon.
        ExecOrFail("DELETE FROM anbud WHERE auktionsnamn = ? AND objektnummer = ?", {kAuction, 10.1});
        w->mnuReload_Click();

        QVERIFY(messages.isEmpty());
        // After a reload the stored text is shown through translation: objects 7 and 12.7, whose
        // betald is empty, now read "" rather than the opening's "Nej", while "Nej", "Ja" and the
        // buy-back read as before.
        QCOMPARE(column(grid(), kColPaid), QStringList({"Nej", "Ja", "Återköp", "", "Nej", "Nej", ""}));
        QVERIFY(!styleOf(grid(), rowOf("10,1"), kColObjectNumber).picture);
        // Largest 12,7 rounded, plus 1.
        QCOMPARE(w->objektnummer, 14.0);
        QCOMPARE(w->TboxObjektnr->text(), QString("14"));
        // The reload shows status panel 5 and hides panel 6. failedReloadKeepsProposal expects
        // panel 5 shown after a failed reload too.
        QVERIFY(w->StatusPanel(5)->isVisibleTo(w));
        QVERIFY(!w->StatusPanel(6)->isVisibleTo(w));
    }

    void rewritingARowDropsItsOldStyles()
    {
        insertStandardAuction();
        openAuction(kAuction);
        const int row = rowOf("1");
        ObjectRow paid;
        paid.number = 1.0;
        paid.description = "Vas";
        paid.paid = "Ja";
        // Row 1 was red and bold as unpaid. Writing it as paid must reset the cell to the grid's
        // default rather than only change its text.
        QVERIFY(WriteObjectRow(grid(), row, paid, PaidText::Translated, QPixmap()));
        const CellStyle s = styleOf(grid(), row, kColPaid);
        QCOMPARE(s.back, QColor(255, 255, 255));
        QVERIFY(!s.bold);
        QCOMPARE(grid().textMatrix(row, kColPaid), QString("Ja"));
        // Row 0 is the heading, and writing an object there is refused.
        QVERIFY(!WriteObjectRow(grid(), 0, paid, PaidText::Translated, QPixmap()));
    }

    // An object's row re-read from the database after its bids changed:
    // texts, styles and bid icon follow the stored object while the
    // description cell keeps the language it is shown in. Only the object's
    // own row is ever written.
    void rewritingARowFromTheDatabase()
    {
        insertStandardAuction();
        frmAddObject *w = openAuction(kAuction);
        const int row = rowOf("2");
        // An English description in the cell. Rewriting from the database must leave it as it is
        // and not put back the Swedish text.
        grid().setTextMatrix(row, kColDescription, "[Konst] Painting");
        ExecOrFail("UPDATE objekt SET kundnr_köp = ?, pris = ?, betald = ? WHERE auktionsnamn = ? AND objektnr = ?",
                   {"305", "800", "Nej", kAuction, 2.0});
        insertBid(kAuction, 2);
        QString error;
        QVERIFY(RewriteObjectListRow(grid(), 2.0, w->BidIcon(), &error));
        QCOMPARE(grid().textMatrix(row, kColBuyer), QString("305"));
        QCOMPARE(grid().textMatrix(row, kColPrice), QString("800"));
        QCOMPARE(grid().textMatrix(row, kColPaid), QString("Nej"));
        QCOMPARE(grid().textMatrix(row, kColDescription), QString("[Konst] Painting"));
        // The re-read "Nej" brings back the unpaid red background, and the bid just added brings
        // the icon.
        QCOMPARE(styleOf(grid(), row, kColPaid).back, QColor(255, 0, 0));
        QVERIFY(styleOf(grid(), row, kColObjectNumber).picture);

        // A failure is told, and the row stays.
        ExecOrFail("ALTER TABLE anbud RENAME TO anbud_borta");
        QVERIFY(!RewriteObjectListRow(grid(), 2.0, w->BidIcon(), &error));
        ExecOrFail("ALTER TABLE anbud_borta RENAME TO anbud");
        QVERIFY2(error.contains("anbud"), qPrintable(error));
        QCOMPARE(grid().textMatrix(row, kColBuyer), QString("305"));

        // Deleted meanwhile: the row stays until the next reload.
        ExecOrFail("DELETE FROM objekt WHERE auktionsnamn = ? AND objektnr = ?", {kAuction, 2.0});
        // The call still succeeds and writes nothing, so the buyer keeps the "305" written above.
        QVERIFY(RewriteObjectListRow(grid(), 2.0, w->BidIcon(), &error));
        QCOMPARE(grid().textMatrix(row, kColBuyer), QString("305"));

        // The walk ends at an empty number cell before the object's row:
        // that row is no place for the object.
        grid().setTextMatrix(rowOf("1"), kColObjectNumber, "");
        QVERIFY(RewriteObjectListRow(grid(), 3.0, w->BidIcon(), &error));
        // Row 1 is left exactly as it was: still no number, and its old description.
        QCOMPARE(grid().textMatrix(1, kColObjectNumber), QString());
        QCOMPARE(grid().textMatrix(1, kColDescription), QString("[Glas] Vas"));
        QVERIFY(messages.isEmpty());
    }

    // A saved object the list has no row for (added, imported or
    // renumbered at another workstation since the list was filled) gets
    // one where the list's order puts it; a row under the number the saver
    // knew it by follows it. The cursor stays on the object it was on, and
    // the rows are found by number afterwards.
    void aSavedObjectWithoutARowGetsOne_data()
    {
        // listed is the grid's numbers in row order. number is the saved object's number. listedAs
        // is the number its row had before, if any. cursorOn is the row the cursor starts on.
        // after is the expected numbers once the row is written.
        QTest::addColumn<QStringList>("listed");
        QTest::addColumn<double>("number");
        QTest::addColumn<double>("listedAs"); // 0: not given
        QTest::addColumn<QString>("cursorOn");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("between, ascending") << QStringList{"1", "2", "4"} << 3.0 << 0.0 << "4"
                                            << QStringList{"1", "2", "3", "4"};
        QTest::newRow("lowest, ascending") << QStringList{"2", "3"} << 1.0 << 0.0 << "2"
                                           << QStringList{"1", "2", "3"};
        QTest::newRow("highest, ascending") << QStringList{"1", "2"} << 12.5 << 0.0 << "2"
                                            << QStringList{"1", "2", "12,5"};
        QTest::newRow("between, descending") << QStringList{"4", "2", "1"} << 3.0 << 0.0 << "1"
                                             << QStringList{"4", "3", "2", "1"};
        QTest::newRow("highest, descending") << QStringList{"2", "1"} << 3.0 << 0.0 << "1"
                                             << QStringList{"3", "2", "1"};
        QTest::newRow("lowest, descending") << QStringList{"3", "2"} << 1.0 << 0.0 << "3"
                                            << QStringList{"3", "2", "1"};
        QTest::newRow("one row") << QStringList{"5"} << 7.0 << 0.0 << "5" << QStringList{"5", "7"};
        QTest::newRow("empty list") << QStringList{} << 7.0 << 0.0 << "" << QStringList{"7"};
        // The listed numbers follow neither order, so the new row goes to the end.
        QTest::newRow("sorted otherwise: at the end") << QStringList{"1", "4", "3"} << 2.0 << 0.0 << "3"
                                                      << QStringList{"1", "4", "3", "2"};
        // Object 2 becomes 3.5: its old row is removed and the new one goes between 3 and 4, while
        // the cursor stays on 3.
        QTest::newRow("renumbered up") << QStringList{"1", "2", "3", "4"} << 3.5 << 2.0 << "3"
                                       << QStringList{"1", "3", "3,5", "4"};
        QTest::newRow("renumbered next to its old place") << QStringList{"1", "2", "3"} << 2.5 << 2.0 << "3"
                                                          << QStringList{"1", "2,5", "3"};
        // The cursor was on the old row of 3, so it follows the object to its new row, "0,5". This
        // is the case the cursor check below singles out.
        QTest::newRow("renumbered down, the cursor on it") << QStringList{"1", "2", "3"} << 0.5 << 3.0 << "3"
                                                           << QStringList{"0,5", "1", "2"};
        // The list has a row under the new number: that row is the object's.
        QTest::newRow("renumbered, its number listed") << QStringList{"1", "2", "3"} << 3.0 << 2.0 << "1"
                                                       << QStringList{"1", "2", "3"};
        // The old number 9 has no row, so the object is placed as a new one under 2.
        QTest::newRow("renumbered, the old number not listed") << QStringList{"1", "3"} << 2.0 << 9.0 << "3"
                                                               << QStringList{"1", "2", "3"};
    }

    void aSavedObjectWithoutARowGetsOne()
    {
        QFETCH(QStringList, listed);
        QFETCH(double, number);
        QFETCH(double, listedAs);
        QFETCH(QString, cursorOn);
        QFETCH(QStringList, after);
        FlexGrid list;
        // A free-standing grid laid out like the object list, with a price in every row so that
        // only the written row's price changes.
        LayoutObjectGrid(list);
        list.setRows(int(listed.size()) + 1);
        for (int row = 1; row <= listed.size(); ++row) {
            list.setTextMatrix(row, kColObjectNumber, listed[row - 1]);
            list.setTextMatrix(row, kColPrice, "0");
        }
        // Keeps findRow's lookup on the number column. The check below proves that the lookup
        // still matches every row after rows have been inserted, moved or removed.
        list.keepRowLookup(kColObjectNumber);
        if (!cursorOn.isEmpty())
            list.setRow(list.findRow(cursorOn));
        // The current column is set to buyer only to prove the rewrite leaves it there.
        list.setCol(kColBuyer);

        ObjectRow saved = PlainObject(number, kAuction);
        saved.buyer = "7";
        saved.price = "1200";
        QString error;
        int written = -1;
        QVERIFY(RewriteObjectListRow(list, saved, false, QPixmap(), &error, &written,
                                     listedAs ? std::optional<double>(listedAs) : std::nullopt));
        QCOMPARE(column(list, kColObjectNumber), after);
        QCOMPARE(written, list.findRow(ObjectNumberText(number)));
        QCOMPARE(list.textMatrix(written, kColBuyer), QString("7"));
        // 1200 is written as "1 200", by the same grouping as the filled list.
        QCOMPARE(list.textMatrix(written, kColPrice), QString("1 200"));
        // The description comes from PlainObject's row, shown with its category prefix.
        QCOMPARE(list.textMatrix(written, kColDescription), QString("[Glas] Vas"));
        for (int row = 1; row < list.rows(); ++row)
            QCOMPARE(list.findRow(list.textMatrix(row, kColObjectNumber)), row);
        if (!cursorOn.isEmpty())
            QCOMPARE(list.textMatrix(list.row(), kColObjectNumber),
                     cursorOn == ObjectNumberText(listedAs) ? ObjectNumberText(number) : cursorOn);
        QCOMPARE(list.col(), int(kColBuyer));
    }

    // A save widens the columns its row needs more room in, the description
    // giving it up; a narrower row changes no width.
    void aSavedRowWidensItsColumns()
    {
        insertStandardAuction();
        frmAddObject *w = openAuction(kAuction);
        w->resize(1000, 600);
        // Form_Resize is called directly, so the column widths follow the new 1000 px width before
        // they are read.
        w->Form_Resize();
        const int buyerWidth = grid().columnWidth(kColBuyer);
        const int descriptionWidth = grid().columnWidth(kColDescription);
        // A 22-digit buyer number is wider than the buyer column can show.
        ExecOrFail("UPDATE objekt SET kundnr_köp = ? WHERE auktionsnamn = ? AND objektnr = ?",
                   {"1234567890123456789012", kAuction, 2.0});
        QString error;
        int written = -1;
        QVERIFY(RewriteObjectListRow(grid(), 2.0, w->BidIcon(), &error, &written));
        QCOMPARE(written, rowOf("2"));
        w->FitColumnsToRow(written);
        QVERIFY(grid().columnWidth(kColBuyer) > buyerWidth);
        // Twips round to pixels: within a pixel.
        const int gained = grid().columnWidth(kColBuyer) - buyerWidth;
        const int given = descriptionWidth - grid().columnWidth(kColDescription);
        QVERIFY2(qAbs(gained - given) <= 1, qPrintable(QString("%1 vs %2").arg(gained).arg(given)));

        const int widened = grid().columnWidth(kColBuyer);
        // A one-digit buyer needs less room. FitColumnsToRow only widens, so the widened column
        // stays as it is.
        ExecOrFail("UPDATE objekt SET kundnr_köp = ? WHERE auktionsnamn = ? AND objektnr = ?", {"7", kAuction, 2.0});
        QVERIFY(RewriteObjectListRow(grid(), 2.0, w->BidIcon(), &error, &written));
        w->FitColumnsToRow(written);
        QCOMPARE(grid().columnWidth(kColBuyer), widened);
        QVERIFY(messages.isEmpty());
    }

    void englishTexts()
    {
        insertStandardAuction();
        gblLanguageIndex = 2;
        LoadTranslations();
        // With VAT-free set, the title reads "incl. VAT" instead of the Swedish "exkl. moms" of
        // emptyAuction.
        gblVatFree = 1;
        frmAddObject *w = openAuction(kAuction);
        QCOMPARE(w->windowTitle(), QString("Object list (all prices incl. VAT)"));
        // Captions keep the blanks beside the bars of the header's format.
        QCOMPARE(grid().textMatrix(0, kColObjectNumber), QString("Object no. "));
        QCOMPARE(grid().textMatrix(rowOf("2"), kColPaid), QString("Yes"));
        QCOMPARE(grid().textMatrix(rowOf("3"), kColPaid), QString("Bought in"));
        w->mnuReload_Click();
        // After the reload the unpaid object reads the English "No".
        QCOMPARE(grid().textMatrix(rowOf("1"), kColPaid), QString("No"));
        gblLanguageIndex = 1;
        // Swedish is restored here, since the later checks of this run read Swedish texts.
        LoadTranslations();
    }

    void emptyAuction()
    {
        frmAddObject *w = openAuction(kAuction);
        QCOMPARE(w->windowTitle(), QString("Objektlista (Alla priser exkl. moms)"));
        QCOMPARE(grid().rows(), 1);
        QCOMPARE(w->objektnummer, 1.0);
        QCOMPARE(w->TboxObjektnr->text(), QString("1"));
        // Nothing to select or delete, and no question.
        w->objektnummer = 5;
        w->MSFlexGrid1_Click();
        QCOMPARE(gblCurrentObjectNumber, 0.0);
        w->Command5_Click();
        // Neither Command5 nor toolbar button 4 asks its question, since no row exists.
        w->Toolbar1_ButtonClick(4);
        QVERIFY(messages.isEmpty());
    }

    // --- Sorting and selecting ---------------------------------------------

    void headerClicksSortAndFlip()
    {
        insertStandardAuction();
        frmAddObject *w = openAuction(kAuction);
        QWidget *header = grid().horizontalHeader()->viewport();

        // Right after opening: numeric descending, then ascending.
        QTest::mouseClick(header, Qt::LeftButton, {}, headerPoint(grid(), kColObjectNumber));
        QCOMPARE(column(grid(), kColObjectNumber), QStringList({"12,7", "12", "10,1", "7", "3", "2", "1"}));
        QCOMPARE(w->msGridSorteringObjekt, int(FlexGrid::flexSortNumericAscending));
        // The row's styles travel with it.
        QVERIFY(styleOf(grid(), rowOf("10,1"), kColObjectNumber).picture);
        QTest::mouseClick(header, Qt::LeftButton, {}, headerPoint(grid(), kColObjectNumber));
        QCOMPARE(column(grid(), kColObjectNumber), QStringList({"1", "2", "3", "7", "10,1", "12", "12,7"}));

        // A click on an object cell of the column flips the direction without
        // moving the rows, and selects that object.
        QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, cellPoint(grid(), 5, kColObjectNumber));
        QCOMPARE(column(grid(), kColObjectNumber), QStringList({"1", "2", "3", "7", "10,1", "12", "12,7"}));
        QCOMPARE(w->tboxTempObjektNr->text(), QString("10,1"));
        QCOMPARE(gblCurrentObjectNumber, 10.1);
        // The cell click had flipped the next direction to ascending, so this heading click sorts
        // ascending and the order stays the same.
        QTest::mouseClick(header, Qt::LeftButton, {}, headerPoint(grid(), kColObjectNumber));
        QCOMPARE(column(grid(), kColObjectNumber), QStringList({"1", "2", "3", "7", "10,1", "12", "12,7"}));

        // "Beskrivning" does not sort.
        const QStringList before = column(grid(), kColObjectNumber);
        QTest::mouseClick(header, Qt::LeftButton, {}, headerPoint(grid(), kColDescription));
        QCOMPARE(column(grid(), kColObjectNumber), before);

        // "Säljare": generic ascending first, then descending.
        QTest::mouseClick(header, Qt::LeftButton, {}, headerPoint(grid(), kColSeller));
        // The seller column sorts as text, ascending on the first click and descending on the
        // second.
        QCOMPARE(column(grid(), kColSeller), QStringList({"100", "100", "101", "101", "102", "103", "104"}));
        QTest::mouseClick(header, Qt::LeftButton, {}, headerPoint(grid(), kColSeller));
        QCOMPARE(column(grid(), kColSeller), QStringList({"104", "103", "102", "101", "101", "100", "100"}));

        // A reload lists in number order again and keeps the sort modes.
        const int sellerMode = w->msGridSorteringSäljare;
        w->mnuReload_Click();
        QCOMPARE(column(grid(), kColObjectNumber), QStringList({"1", "2", "3", "7", "10,1", "12", "12,7"}));
        QCOMPARE(w->msGridSorteringSäljare, sellerMode);
    }

    void doubleClickAndEnterOpenTheObjectView()
    {
        insertStandardAuction();
        frmAddObject *w = openAuction(kAuction);
        QSignalSpy view(w, &frmAddObject::objectViewRequested);

        // A double click: the first press selects the row, the second opens it.
        QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, cellPoint(grid(), 3, kColDescription));
        // The single click selects grid row 3, object 3. The double click then asks once for the
        // object view.
        QTest::mouseDClick(grid().viewport(), Qt::LeftButton, {}, cellPoint(grid(), 3, kColDescription));
        QCOMPARE(view.count(), 1);
        QCOMPARE(gblCurrentObjectNumber, 3.0);
        QVERIFY(frmVisaObjekt::Instance());
        QCOMPARE(frmVisaObjekt::Instance()->LoadedObjectNumber(), std::optional<double>(3.0));
        // The list is disabled while the object view is open and enabled again when the view
        // closes.
        QVERIFY(!w->isEnabled());
        frmVisaObjekt::Instance()->close();
        QVERIFY(w->isEnabled());

        grid().setRow(rowOf("12,7"));
        // Return opens the object in the current row, here 12.7.
        QTest::keyClick(&grid(), Qt::Key_Return);
        QCOMPARE(view.count(), 2);
        QCOMPARE(gblCurrentObjectNumber, 12.7);
        QCOMPARE(frmVisaObjekt::Instance()->LoadedObjectNumber(), std::optional<double>(12.7));
        frmVisaObjekt::Instance()->close();
        // If a message was shown, the first message's text is printed with the failure.
        QVERIFY2(messages.isEmpty(), qPrintable(messages.value(0).text));

        // The header opens nothing.
        QTest::mouseDClick(grid().horizontalHeader()->viewport(), Qt::LeftButton, {},
                           headerPoint(grid(), kColDescription));
        QCOMPARE(view.count(), 2);
    }

    // --- Deleting ----------------------------------------------------------

    void deleteRemovesObjectAndBidsOnly()
    {
        insertStandardAuction();
        // A telephone bid on 10.1. The deletion leaves it standing.
        ExecOrFail("INSERT INTO TELEFON_BUD (KUNDNR, OBJEKTNUMMER, NOTERING, AUKTIONSNAMN) VALUES (?, ?, ?, ?)",
                   {205, 10.1, "Ring upp", kAuction});
        // An alternative bid on object 12 that names 10,1 as its link.
        ExecOrFail("INSERT INTO anbud (kundnr, objektnummer, pris, auktionsnamn, REF_OBJEKTNUMMER) "
                   "VALUES (?, ?, ?, ?, ?)",
                   {"202", 12.0, "100", kAuction, 10.1});
        insertObject(kOther, {10.1, "900", "Samma nummer", "X", "", "", "Nej", "0", "V"});
        insertBid(kOther, 10.1);
        frmAddObject *w = openAuction(kAuction);
        // The proposal before any deletion. Deleting an object does not change it.
        const double proposed = w->objektnummer;

        // "No" deletes nothing.
        answer = QMessageBox::No;
        grid().setRow(rowOf("10,1"));
        grid().setCol(kColDescription);
        // The Delete key with the cursor on 10,1's row. The cursor is in the description column,
        // so the key works from any column.
        QTest::keyClick(&grid(), Qt::Key_Delete);
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].text, QString("Är du säker att du vill ta bort objektet '10,1'?"));
        QCOMPARE(messages[0].icon, QMessageBox::Critical);
        QCOMPARE(messages[0].buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt WHERE auktionsnamn = ?", {kAuction}), qint64(7));
        // Answered No: all seven objects remain in the database, and the grid still has its
        // heading plus seven rows.
        QCOMPARE(grid().rows(), 8);

        answer = QMessageBox::Yes;
        // The same key, answered Yes this time, asks the same question again and then deletes.
        QTest::keyClick(&grid(), Qt::Key_Delete);
        QCOMPARE(messages.size(), 2);
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt WHERE auktionsnamn = ? AND objektnr = ?", {kAuction, 10.1}),
                 qint64(0));
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt WHERE auktionsnamn = ?", {kAuction}), qint64(6));
        QCOMPARE(QueryCount("SELECT count(*) FROM anbud WHERE auktionsnamn = ? AND objektnummer = ?", {kAuction, 10.1}),
                 qint64(0));
        // Left as they are: the telephone bid, the linked alternative bid, the
        // other auction's object and bid with the same number.
        QCOMPARE(QueryCount("SELECT count(*) FROM TELEFON_BUD WHERE AUKTIONSNAMN = ?", {kAuction}), qint64(1));
        QCOMPARE(QueryCount("SELECT count(*) FROM anbud WHERE REF_OBJEKTNUMMER = ?", {10.1}), qint64(1));
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt WHERE auktionsnamn = ?", {kOther}), qint64(2));
        QCOMPARE(QueryCount("SELECT count(*) FROM anbud WHERE auktionsnamn = ?", {kOther}), qint64(2));

        // Only 10,1's row is gone, and the rest keep their order.
        QCOMPARE(column(grid(), kColObjectNumber), QStringList({"1", "2", "3", "7", "12", "12,7"}));
        QCOMPARE(w->objektnummer, proposed);
    }

    void toolbarDeleteAsksItsOwnQuestion()
    {
        insertStandardAuction();
        frmAddObject *w = openAuction(kAuction);
        grid().setRow(rowOf("12,7"));
        // Toolbar button 4 has its own title and text naming the database. init's Yes lets it
        // delete.
        w->Toolbar1_ButtonClick(4);
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].title, QString("Ta bort?"));
        QCOMPARE(messages[0].text, QString("Är du säker att du vill ta bort objektet '12,7' ur databasen?"));
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt WHERE auktionsnamn = ? AND objektnr = ?", {kAuction, 12.7}),
                 qint64(0));
        QCOMPARE(grid().findRow("12,7"), -1);
    }

    // Whether there is anything to delete is told by the rows, not by the
    // proposed number: an auction whose only object is 0,6 proposes 1.
    void deleteWorksWhateverTheProposedNumber()
    {
        insertObject(kAuction, {0.6, "100", "Liten", "X", "", "", "Nej", "0", "V"});
        frmAddObject *w = openAuction(kAuction);
        // 0.6 has whole part 0, so the proposal is 0 + 1 = 1. The number is no sign of whether the
        // list holds an object.
        QCOMPARE(w->objektnummer, 1.0);
        grid().setRow(1);
        w->MSFlexGrid1_Click();
        QCOMPARE(gblCurrentObjectNumber, 0.6);
        // Asks once, and on the default Yes deletes 0.6, leaving only the heading row.
        w->Command5_Click();
        QCOMPARE(messages.size(), 1);
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt WHERE auktionsnamn = ?", {kAuction}), qint64(0));
        QCOMPARE(grid().rows(), 1);
        w->mnuReload_Click();
        // A reload with no objects proposes 1 again.
        QCOMPARE(w->objektnummer, 1.0);
    }

    // Both deletions are one transaction: when the second fails the first is
    // undone and the row stays listed.
    void failedDeleteRollsBack()
    {
        insertStandardAuction();
        frmAddObject *w = openAuction(kAuction);
        // A SQLite trigger that aborts every delete of bids. The object is deleted before its
        // bids, so only a shared transaction can restore it.
        ExecSqliteOrFail("CREATE TRIGGER keep_bids BEFORE DELETE ON anbud BEGIN SELECT RAISE(ABORT, 'bids are locked'); END");
        grid().setRow(rowOf("10,1"));
        w->Command5_Click();
        // Dropped right after the click, before any check can fail and leave it in place.
        ExecSqliteOrFail("DROP TRIGGER keep_bids");

        // The question first, then the failure: the engine's message after ": ".
        QCOMPARE(messages.size(), 2);
        QVERIFY2(messages[1].text.contains("bids are locked"), qPrintable(messages[1].text));
        QVERIFY2(messages[1].text.contains(": "), qPrintable(messages[1].text));
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt WHERE auktionsnamn = ? AND objektnr = ?", {kAuction, 10.1}),
                 qint64(1));
        // Both of 10.1's bids remain, like the object and its row.
        QCOMPARE(QueryCount("SELECT count(*) FROM anbud WHERE auktionsnamn = ? AND objektnummer = ?", {kAuction, 10.1}),
                 qint64(2));
        QVERIFY(grid().findRow("10,1") > 0);
    }

    // --- "Obnr:" -------------------------------------------------------------

    void obnr_data()
    {
        // typed is the text entered in the "Obnr" box. message is the expected information box,
        // empty when the object opens. opened is the current object number afterwards, 0 when
        // nothing opened.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message"); // empty: the object is opened
        QTest::addColumn<double>("opened");

        QTest::newRow("existing decimal") << "12,7" << "" << 12.7;
        // Blanks around the number are ignored. The decimal comma is required, so "10.1" is
        // refused.
        QTest::newRow("blanks around") << " 3 " << "" << 3.0;
        QTest::newRow("letters") << "abc" << "Felaktigt objektnr angivet!" << 0.0;
        QTest::newRow("empty") << "" << "Felaktigt objektnr angivet!" << 0.0;
        QTest::newRow("point") << "10.1" << "Felaktigt objektnr angivet!" << 0.0;
        QTest::newRow("apostrophe") << "1'" << "Felaktigt objektnr angivet!" << 0.0;
        // Text that could alter a query is refused as a malformed number, before any look-up; the
        // count of objects is checked unchanged in the test.
        QTest::newRow("injection") << "1 OR 1=1" << "Felaktigt objektnr angivet!" << 0.0;
        QTest::newRow("statement") << "1; DELETE FROM objekt" << "Felaktigt objektnr angivet!" << 0.0;
        QTest::newRow("not in the auction") << "77" << "Det finns inget objekt med objektnr: 77" << 0.0;
        // 99 exists only in kOther, so kAuction's list must not find it.
        QTest::newRow("only in another auction") << "99" << "Det finns inget objekt med objektnr: 99" << 0.0;
    }
    void obnr()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(double, opened);
        insertStandardAuction();
        insertObject(kOther, {99, "900", "Annan", "X", "", "", "Nej", "0", "V"});
        frmAddObject *w = openAuction(kAuction);
        QSignalSpy view(w, &frmAddObject::objectViewRequested);
        // The count before, to prove afterwards that no input changed the table.
        const qint64 rows = QueryCount("SELECT count(*) FROM objekt");

        w->tboxTempObjektNr->setText(typed);
        QTest::keyClick(w->tboxTempObjektNr, Qt::Key_Return);

        if (message.isEmpty()) {
            QVERIFY(messages.isEmpty());
            QCOMPARE(view.count(), 1);
            QVERIFY(frmVisaObjekt::Instance());
            QCOMPARE(frmVisaObjekt::Instance()->LoadedObjectNumber(), std::optional<double>(opened));
            QVERIFY(!w->isEnabled());
        } else {
            QCOMPARE(messages.size(), 1);
            QCOMPARE(messages[0].text, message);
            QCOMPARE(messages[0].icon, QMessageBox::Information);
            QCOMPARE(view.count(), 0);
            QVERIFY(!frmVisaObjekt::Instance());
            QVERIFY(w->isEnabled());
        }
        // Holds in both branches: the opened number, or still 0.
        QCOMPARE(gblCurrentObjectNumber, opened);
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt"), rows);
    }

    // --- Reloading ---------------------------------------------------------

    void reloadByLanguageAndTimer()
    {
        insertObject(kAuction, {1, "100", "röd vas", "Glas", "", "", "Ja", "0", "V"});
        // Menu item n shows the name in LANG_(n+1)_DEF, as the two checks below show: "mnuSpråk2"
        // reads "Tyska" and "mnuSpråk4" reads "Finska".
        ExecOrFail("INSERT INTO inställningar (LANG_2_DEF, LANG_3_DEF, LANG_4_DEF, LANG_5_DEF) VALUES (?, ?, ?, ?)",
                   {"Engelska", "Tyska", "Franska", "Finska"});
        ExecOrFail("INSERT INTO språk (LANG_1, LANG_2, LANG_3, LANG_4, LANG_5) VALUES (?, ?, ?, ?, ?)",
                   {"vas", "vase", "Vase", "vase", "maljakko"});
        frmAddObject *w = openAuction(kAuction);
        QCOMPARE(w->MenuItem("mnuSpråk2")->text(), QString("Tyska"));
        QCOMPARE(w->MenuItem("mnuSpråk4")->text(), QString("Finska"));

        // "Språk 2" is the third dictionary column; a missing word stays.
        w->MenuItem("mnuSpråk2")->trigger();
        // "röd vas" is translated word by word: "vas" becomes "Vase", "röd" has no entry and
        // stays, and the text ends with a blank.
        QCOMPARE(grid().textMatrix(1, kColDescription), QString("[Glas] röd Vase "));

        // The automatic reload: off at start, every 36 s when checked, always
        // in Swedish.
        QAction *timerItem = w->MenuItem("mnuReloadTimer");
        QVERIFY(!w->TimerReload->isActive());
        // 36000 ms, the 36 s of the comment above.
        QCOMPARE(w->TimerReload->interval(), 36000);
        timerItem->trigger();
        QVERIFY(timerItem->isChecked());
        QVERIFY(w->TimerReload->isActive());

        // Added after the window opened. Only the reload of the timer can bring it in, and it does
        // so in Swedish although the list was translated.
        insertObject(kAuction, {2, "101", "ny", "Glas", "", "", "Ja", "0", "V"});
        w->TimerReload_Timer();
        QCOMPARE(column(grid(), kColDescription), QStringList({"[Glas] röd vas", "[Glas] ny"}));
        // The largest number is now 2, so the proposal is 3.
        QCOMPARE(w->objektnummer, 3.0);

        timerItem->trigger();
        QVERIFY(!timerItem->isChecked());
        QVERIFY(!w->TimerReload->isActive());
    }

    // A reload that fails says why and keeps the number proposed before it.
    void failedReloadKeepsProposal()
    {
        insertStandardAuction();
        frmAddObject *w = openAuction(kAuction);
        ExecOrFail("ALTER TABLE anbud RENAME TO anbud_borta");
        // The reload fails on the missing anbud table, which is renamed back at once.
        w->mnuReload_Click();
        ExecOrFail("ALTER TABLE anbud_borta RENAME TO anbud");
        QCOMPARE(messages.size(), 1);
        QVERIFY2(messages[0].text.contains("anbud"), qPrintable(messages[0].text));
        // Still the 13 proposed at opening.
        QCOMPARE(w->objektnummer, 13.0);
        QVERIFY(w->StatusPanel(5)->isVisibleTo(w));
    }

    // --- Menus that are this window's own ----------------------------------

    void saveObjectItem()
    {
        frmAddObject *w = openAuction(kAuction);
        QAction *save = w->MenuItem("mSpara");
        // "mSpara" starts disabled.
        QVERIFY(!save->isEnabled());
        // The grid's pop-up menu enables it once it has closed.
        WhenShown([] { return QApplication::activePopupWidget(); }, [](QWidget *popup) { popup->close(); });
        w->MSFlexGrid1->MouseDown(Qt::RightButton, {}, w->mapToGlobal(QPoint(50, 100)));
        QVERIFY(save->isEnabled());
        save->trigger();
        // With no fields filled, saving is refused with the "Fält ej ifyllda" box.
        QCOMPARE(messages.size(), 1);
        QCOMPARE(messages[0].text, QString("Vissa fält är ej ifyllda...!"));
        QCOMPARE(messages[0].title, QString("Fält ej ifyllda"));
        QCOMPARE(messages[0].icon, QMessageBox::Critical);
    }

    void renumberingIsModal()
    {
        insertStandardAuction();
        frmAddObject *w = openAuction(kAuction);
        grid().setRow(rowOf("7"));
        // Makes object 7 the current one before the renumbering dialog is asked for.
        w->MSFlexGrid1_Click();
        QString shown;
        WhenShown([] { return QApplication::activeModalWidget(); },
                  [&shown](QWidget *dialog) {
                      shown = dialog->metaObject()->className();
                      dialog->close();
                  });
        w->MenuItem("cmdAndraObjektnummer")->trigger();
        // The dialog shown modally is frmChangeObjektnr. It was closed without a change, so object
        // 7 remains under its number.
        QCOMPARE(shown, QString("klubbix::frmChangeObjektnr"));
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt WHERE auktionsnamn = ? AND objektnr = ?", {kAuction, 7.0}),
                 qint64(1));
    }

    void mapShowsThisWindowsPlace()
    {
        frmAddObject *w = openAuction(kAuction);
        QColor seen;
        WhenShown([] { return frmSiteMapp::Existing(); },
                  [&seen](QWidget *map) {
                      // The map marks this window's place by filling Shape27 green.
                      seen = static_cast<frmSiteMapp *>(map)->Shape27->FillColor();
                      map->close();
                  });
        w->MenuItem("mnuKarta")->trigger();
        QCOMPARE(seen, QColor(0, 255, 0));
    }

    // --- Geometry and closing ----------------------------------------------

    void geometryKeptInSettings()
    {
        // All four fields 0: the designed size, as wide as the tool bar's
        // buttons need where the fonts here make them wider.
        frmAddObject *w = openAuction(kAuction);
        // The tool bar's width wins when it is wider than the designed 788 px.
        QCOMPARE(w->size(), QSize(std::max(788, w->Toolbar1->sizeHint().width()), 495));
        w->move(120, 90);
        w->resize(640, 480);
        QSignalSpy refresh(w, &frmAddObject::auctionListRefreshRequested);
        QSignalSpy panel(w, &frmAddObject::auctionListPanelRequested);
        // Closing asks once for the auction list to refresh and once for its panel, clears the
        // current auction, and writes the geometry in twips: 640 px is 9600 and 480 px is 7200.
        w->mStäng_Click();
        QCOMPARE(refresh.count(), 1);
        QCOMPARE(panel.count(), 1);
        QVERIFY(gblCurrentAuction.isEmpty());
        QCOMPARE(gblSettings.ObjectWindowWidth, qint16(640 * 15));
        QCOMPARE(gblSettings.ObjectWindowHeight, qint16(480 * 15));
        const qint16 left = gblSettings.ObjectWindowLeft, top = gblSettings.ObjectWindowTop;
        QVERIFY(left != 0 && top != 0);
        delete frmAddObject::Instance();

        // Written to the file: read back, the next window opens there.
        gblSettings = SettingsRecord{};
        QVERIFY(LoadSettings());
        QCOMPARE(gblSettings.ObjectWindowWidth, qint16(640 * 15));
        w = openAuction(kAuction);
        QCOMPARE(w->size(), QSize(640, 480));
        // The stored left edge is in twips, so the pixel x times 15 must equal it.
        QCOMPARE(w->x() * 15, int(left));

        // Beyond 32767 twips a field keeps what it had.
        w->resize(2300, 480);
        // 2300 px is 34500 twips, past qint16's 32767, so the width keeps 9600. The height is
        // still 480 px and writes 7200 as before.
        w->Toolbar1_ButtonClick(1);
        QCOMPARE(gblSettings.ObjectWindowWidth, qint16(640 * 15));
        QCOMPARE(gblSettings.ObjectWindowHeight, qint16(480 * 15));
        delete frmAddObject::Instance();

        // A position from a wider screen opens on this one.
        gblSettings.ObjectWindowLeft = 30000;
        gblSettings.ObjectWindowTop = 20000;
        w = openAuction(kAuction);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        QCOMPARE(w->size(), QSize(640, 480));
        QCOMPARE(w->pos(), QPoint(screen.right() - 639, screen.bottom() - 479));
        delete frmAddObject::Instance();

        // One field 0: the designed size again.
        gblSettings.ObjectWindowTop = 0;
        w = openAuction(kAuction);
        QCOMPARE(w->size(), QSize(std::max(788, w->Toolbar1->sizeHint().width()), 495));
    }

    // "Ny Auktion...": the main window is asked for its new-auction name box
    // after the close steps asked for its auction list, so the name box wins.
    void newAuctionHandsBackToTheNameBox()
    {
        frmAddObject *w = openAuction(kAuction);
        QStringList asked;
        connect(w, &frmAddObject::mainWindowRequested, [&] { asked << "main"; });
        connect(w, &frmAddObject::auctionListRefreshRequested, [&] { asked << "refresh"; });
        connect(w, &frmAddObject::auctionListPanelRequested, [&] { asked << "list"; });
        connect(w, &frmAddObject::newAuctionNameFocusRequested, [&] { asked << "name"; });
        w->MenuItem("mNyAktion")->trigger();
        // The requests come in this order, so the name box's request comes last and wins over the
        // auction list's.
        QCOMPARE(asked, QStringList({"main", "refresh", "list", "name"}));
        QVERIFY(gblCurrentAuction.isEmpty());
    }

    void resizeFitsGridToWindow()
    {
        frmAddObject *w = openAuction(kAuction);
        w->resize(1000, 700);
        w->Form_Resize();
        // 1000 px is 15000 twips. Less 100 it is 14900, and with 7 added before dividing by 15 it
        // rounds to the nearest pixel: 14907 / 15 = 993.
        QCOMPARE(grid().width(), (1000 * 15 - 100 + 7) / 15);
        // The description takes what the other columns leave: 4700 twips
        // at their design widths, more where a heading widened its column.
        int others = 0;
        for (int col = 0; col < kObjectGridColumns; ++col)
            if (col != kColDescription)
                others += grid().columnWidth(col) * 15;
        QVERIFY(others >= 4300);
        // At design widths the others take 4300 twips, so the description gets 15000 - 400 - 4300
        // = 10300. A widened heading makes that less.
        const int description = 1000 * 15 - 400 - others;
        QCOMPARE(grid().colWidthTwips(kColDescription), description);
        QVERIFY(!grid().horizontalScrollBar()->isVisible());
        // Narrow: the description keeps its width.
        w->resize(500, 700);
        w->Form_Resize();
        // At 500 px the description is not shrunk below what it had.
        QCOMPARE(grid().colWidthTwips(kColDescription), description);
    }

    // --- Customer ----------------------------------------------------------

    void newCustomerStartsCustomerWithAuctionAsOneArgument()
    {
        QTemporaryDir folder;
        const QString out = folder.filePath("args.txt");
        QFile script(folder.filePath("Customer"));
        QVERIFY(script.open(QIODevice::WriteOnly));
        script.write(QStringLiteral("#!/bin/sh\nfor a in \"$@\"; do printf '%s\\n' \"$a\" >> '%1'; done\n")
                         .arg(out)
                         .toUtf8());
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        // Customer 100 is the only customer. The program is expected to start with "101", one
        // above it.
        ExecOrFail("INSERT INTO kund (kundnr, förnamn) VALUES (?, ?)", {100, "Åsa"});

        frmAddObject *w = openAuction(kAuction);
        const QString programFolder = ProgramFolder();
        // Customer is looked for in the program folder, so it is pointed at the script's folder
        // and restored after the second click.
        SetProgramFolder(folder.path());
        w->Toolbar1_ButtonClick(10);
        auto startedWith = [&out] {
            QFile args(out);
            return args.open(QIODevice::ReadOnly) ? args.readAll() : QByteArray();
        };
        // Retried, since the program runs apart from the test and writes its file some time after
        // it is started.
        QTRY_COMPARE(startedWith(), QByteArray("101\nVårauktion 2024\n"));
        QVERIFY(messages.isEmpty());

        // No Customer program: the launcher's message.
        QVERIFY(QFile::remove(script.fileName()));
        // With the script removed the start fails, and the message says so.
        w->Toolbar1_ButtonClick(10);
        SetProgramFolder(programFolder);
        QCOMPARE(messages.size(), 1);
        QVERIFY(messages[0].text.startsWith("Programmet kund inte startas."));
        QCOMPARE(messages[0].icon, QMessageBox::Critical);
    }
};

QTEST_MAIN(ObjectListTest)
#include "test_object_list.moc"
