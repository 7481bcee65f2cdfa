// The object search panel of the main window on a real database: the hits in
// order with the closing count, the wildcard option kept in the settings, the
// stop button, a failing search, the help icon and the double click that opens
// the information window of the hit's own auction.

#include "klubbix/main/frmStart.h"
#include "klubbix/objects/frmObjektInfo.h"
#include "klubbix/objects/ObjectSearch.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/CurrentAuction.h"
#include "shared/core/modLang.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modFilSparning.h"
#include "tests/klubbix/main/MainTestSupport.h"
#include "tests/support/Messages.h"
#include "tests/support/ShownNames.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WidgetTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

using namespace klubbix;

namespace {

// The two auction names; searches sort hits by auction name, so every Höstauktion hit comes before
// every Vårauktion hit in the expected lists below.
const QString kSpring = QStringLiteral("Vårauktion");
const QString kAutumn = QStringLiteral("Höstauktion");

// Only name and date vary; the fee and VAT columns get the same fixed values. The date decides the
// auction's place in the chooser, newest first after the first item.
void InsertAuction(const QString &name, const QString &date)
{
    ExecOrFail("INSERT INTO auktion (datum, namn, momsPåAv, kopareavgift, moms, slagavgift) "
               "VALUES (?, ?, '0', '20', '25', '10')",
               {date, name});
}

// Description and price are QVariants so a test can store NULL by passing an empty QVariant. The
// seller is always 5, the date is fixed and the object unpaid; the buyer stays empty unless given.
void InsertObject(const QString &auction, double number, const QVariant &description, const QVariant &price,
                  const QString &buyer = QString())
{
    ExecOrFail("INSERT INTO objekt (auktionsnamn, objektnr, beskrivning, pris, kundnr_sälj, kundnr_köp, datum, "
               "betald) VALUES (?, ?, ?, ?, '5', ?, '2024-04-01 10:00:00', 'Nej')",
               {auction, number, description, price, buyer});
}

// Hits as "auction|number" in grid order.
QStringList HitsOf(const FlexGrid &grid)
{
    // Row 0 of the grid holds the headers, so hits start at row 1; a grid with only the header row
    // gives an empty list.
    QStringList hits;
    for (int row = 1; row < grid.rows(); ++row)
        hits << grid.textMatrix(row, kSearchColAuction) + u'|' + grid.textMatrix(row, kSearchColNumber);
    return hits;
}

} // namespace

// Opens the database once in initTestCase, then builds a fresh main window with the same six
// objects before each test and deletes it after.
class SearchPanelTest : public QObject
{
    Q_OBJECT

    TestEnvironment env_;
    // The main window writes the program's manifest into its folder.
    TestProgramFolder folder_{env_.root(), false, QStringList()};
    // A QPointer turns null once the window has deleted itself after close, which the closing test
    // waits for; cleanup then deletes nothing.
    QPointer<frmStart> main_;
    // Records each message box the program shows instead of showing it; tests read shown after
    // clearing it in init.
    MessageFixture messages_;

    // Searches as the user does: text, option, auction choice, "Sök nu".
    QStringList search(const QString &text, bool wildcard, const QString &choice)
    {
        // The grid is read as soon as the click returns, so the listing has ended or been stopped
        // by then, even though it runs the event loop meanwhile.
        main_->tboxSearch->setText(text);
        main_->checkWildcard->setChecked(wildcard);
        main_->cboSearch->setEditText(choice);
        QTest::mouseClick(main_->cmdSearch, Qt::LeftButton);
        return HitsOf(*main_->MSFlexGrid3);
    }

    // On the box itself, where a click always lands.
    void clickCheckBox()
    {
        // Six pixels from the left edge at half the height, so the point does not move with the
        // length of the box's text.
        QTest::mouseClick(main_->checkWildcard, Qt::LeftButton, Qt::NoModifier,
                          QPoint(6, main_->checkWildcard->height() / 2));
    }

    // Both buttons are checked because they swap states while a listing runs.
    bool idle() const { return main_->cmdSearch->isEnabled() && !main_->cmdAvbryt->isEnabled(); }

private Q_SLOTS:
    void initTestCase()
    {
        // The program folder is taken into use before the database is opened.
        folder_.use();
        QVERIFY(OpenTranslatedDatabase(env_, SettingsFile::Loaded, 2));
        messages_.install();
    }

    void init()
    {
        // Every test starts from the same data; kund is emptied so the only customer is one a test
        // inserts itself.
        for (const char *table : {"objekt", "auktion", "kund"})
            ExecOrFail(QStringLiteral("DELETE FROM %1").arg(QString::fromUtf8(table)));
        InsertAuction(kAutumn, "2023-10-01");
        InsertAuction(kSpring, "2024-04-01");
        // Inserted out of order: hits come by auction name, then by number.
        InsertObject(kSpring, 10, "Tavla, olja", "1200");
        // NULL price.
        InsertObject(kSpring, 2, "Stol", QVariant());
        InsertObject(kSpring, 1.5, "Byrå i ek", "300");
        InsertObject(kAutumn, 12.5, "Stol, karmstol", "25000", "7");
        InsertObject(kAutumn, 3, "stol", "10");
        // NULL description: this object is never a hit, not even when the empty text with the
        // option matches every description.
        InsertObject(kAutumn, 20, QVariant(), "10");
        // Saved as off, so each new window starts with the box unchecked.
        gblSettings.AutoWildcardSearch = 0;
        QVERIFY(SaveSettings());

        // Messages raised while the window loads are cleared below so tests count only their own.
        main_ = new frmStart();
        main_->Form_Load();
        main_->show();
        main_->showFunction(QStringLiteral("Search"));
        messages_.clear();
    }

    void cleanup()
    {
        // After the closing test the window is already gone and main_ is null.
        delete main_;
    }

    // The auction chooser shows the ring of Å and the dots of Ä and Ö.
    void auctionNamesSeenWhole()
    {
        // The window is built again so its chooser is filled from the database that now holds
        // these two auctions.
        InsertAuction(QStringLiteral("Åsunda vårauktion"), "2024-05-01");
        InsertAuction(QStringLiteral("Ödeshögs höstauktion"), "2024-09-01");
        delete main_;
        main_ = new frmStart();
        main_->Form_Load();
        main_->show();
        main_->showFunction(QStringLiteral("Search"));
        // Waits until the window is on screen, since the check looks at the shown chooser.
        QVERIFY(QTest::qWaitForWindowExposed(main_));
        const QStringList cut = MarksCutIn(main_->cboSearch);
        // Any name listed by MarksCutIn fails the test and is printed.
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
    }

    // The count reads "hits objekt (Totalt total st)", where total counts the objects in the
    // chosen scope: 6 for all auctions, 3 for one of them, 0 for an auction that does not exist.
    void hitsComeInOrderWithTheCount_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("wildcard");
        QTest::addColumn<QString>("choice"); // empty: all auctions
        QTest::addColumn<QStringList>("hits");
        QTest::addColumn<QString>("count");
        const QString h = kAutumn + u'|';
        const QString v = kSpring + u'|';
        // Without the option "STOL" must match a whole description: "Stol" and "stol" match,
        // "Stol, karmstol" does not.
        QTest::newRow("whole description, letter case aside")
            << "STOL" << false << "" << QStringList{h + "3", v + "2"} << "2 objekt (Totalt 6 st)";
        // With the option "stol" also matches "Stol, karmstol"; within Höstauktion the numbers
        // sort as numbers, 3 before 12,5.
        QTest::newRow("wildcards, by auction then number")
            << "stol" << true << "" << QStringList{h + "3", h + "12,5", v + "2"} << "3 objekt (Totalt 6 st)";
        // Wildcards typed by the user work without the option, and "BYRÅ" matches "Byrå" with the
        // letter case set aside.
        QTest::newRow("å folds") << "*BYRÅ*" << false << "" << QStringList{v + "1,5"} << "1 objekt (Totalt 6 st)";
        QTest::newRow("one auction from the list")
            << "stol" << true << kSpring << QStringList{v + "2"} << "1 objekt (Totalt 3 st)";
        QTest::newRow("empty text with the option: every description")
            << "" << true << kAutumn << QStringList{h + "3", h + "12,5"} << "2 objekt (Totalt 3 st)";
        // No hits, yet the total still counts all six objects.
        QTest::newRow("empty text without the option") << "" << false << "" << QStringList{}
                                                       << "0 objekt (Totalt 6 st)";
        QTest::newRow("typed auction nobody has")
            << "stol" << true << "Finns inte" << QStringList{} << "0 objekt (Totalt 0 st)";
        // A bound value: the apostrophe finds nothing instead of breaking the
        // statement.
        QTest::newRow("typed auction with an apostrophe")
            << "stol" << true << "Kalle's" << QStringList{} << "0 objekt (Totalt 0 st)";
    }

    void hitsComeInOrderWithTheCount()
    {
        QFETCH(QString, text);
        QFETCH(bool, wildcard);
        QFETCH(QString, choice);
        QFETCH(QStringList, hits);
        QFETCH(QString, count);
        // An empty choice picks the first item of the chooser, which stands for all auctions.
        QCOMPARE(search(text, wildcard, choice.isEmpty() ? main_->cboSearch->itemText(0) : choice), hits);
        QCOMPARE(main_->StatusPanel1->text(), count);
        QVERIFY(idle());
        QVERIFY(messages_.shown.isEmpty());
    }

    // Shows a single hit and checks its whole row against the table's headers and cell formats.
    void aHitShowsItsCellsUnderTranslatedHeaders()
    {
        QCOMPARE(main_->cboSearch->itemText(0), QStringLiteral("All auctions"));
        // Newest auction first after the first item.
        QCOMPARE(main_->cboSearch->itemText(1), kSpring);
        search(QStringLiteral("stol, karmstol"), false, main_->cboSearch->itemText(0));
        const FlexGrid &grid = *main_->MSFlexGrid3;
        QCOMPARE(grid.rows(), 2);
        QStringList header, row;
        for (int col = 0; col < grid.cols(); ++col) {
            header << grid.textMatrix(0, col);
            row << grid.textMatrix(1, col);
        }
        // Joining with " | " and splitting on '|' keeps the spaces around each header, so the
        // first header ends with one space, as "Object no. " shows.
        QCOMPARE(header, SearchResultHeaders().join(QStringLiteral(" | ")).split(u'|'));
        QCOMPARE(header.first(), QStringLiteral("Object no. "));
        // Number 12.5 is shown as "12,5" and price 25000 as "25 000"; seller 5 and buyer 7 come
        // from InsertObject.
        QCOMPARE(row, (QStringList{"12,5", "Stol, karmstol", kAutumn, "25 000", "5", "7", "2024-04-01 10:00:00"}));
        QCOMPARE(grid.colWidthTwips(1), 2000);
        QCOMPARE(grid.colAlignment(kSearchColPrice), FlexGrid::flexAlignRightCenter);
    }

    // One click on the box must store the option both in the global settings and in the settings
    // file.
    void theWildcardOptionIsKeptInTheSettings()
    {
        QVERIFY(!main_->checkWildcard->isChecked());
        clickCheckBox();
        QCOMPARE(gblSettings.AutoWildcardSearch, qint16(1));
        QCOMPARE(ReadSettingsFile(GetSettingsFolder()).AutoWildcardSearch, qint16(1));

        // The option wraps the text, and a second search wraps it again.
        main_->tboxSearch->setText(QStringLiteral("stol"));
        QTest::mouseClick(main_->cmdSearch, Qt::LeftButton);
        QCOMPARE(main_->tboxSearch->text(), QStringLiteral("*stol*"));
        QTest::keyClick(main_->tboxSearch, Qt::Key_Return);
        QCOMPARE(main_->tboxSearch->text(), QStringLiteral("**stol**"));
        QCOMPARE(main_->MSFlexGrid3->rows() - 1, 3);

        // Shown again, the panel takes the box from the setting.
        main_->showFunction(QStringLiteral("NyAuktion"));
        main_->checkWildcard->setChecked(false);
        main_->showFunction(QStringLiteral("Search"));
        QVERIFY(main_->checkWildcard->isChecked());
        QCOMPARE(main_->MSFlexGrid3->rows(), 1);

        // A second click stores the option as off in both places again.
        clickCheckBox();
        QCOMPARE(gblSettings.AutoWildcardSearch, qint16(0));
        QCOMPARE(ReadSettingsFile(GetSettingsFolder()).AutoWildcardSearch, qint16(0));
    }

    void theStopButtonEndsTheListingAfterTheRowBeingListed()
    {
        // Adds 3000 objects numbered 101 to 3100, so Vårauktion holds 3003 objects, of which
        // "vas*" matches exactly the 3000 new ones.
        ExecOrFail("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                   "INSERT INTO objekt (auktionsnamn, objektnr, beskrivning, pris) "
                   "SELECT ?, 100 + i, 'Vas nummer ' || i, '100' FROM n",
                   {kSpring});
        bool listingSeen = false;
        QString statusWhileListing;
        // Runs in the listing's first pass of the event loop.
        QTimer::singleShot(0, this, [&] {
            listingSeen = main_->isSearchListing() && !main_->cmdSearch->isEnabled() &&
                          main_->cmdAvbryt->isEnabled();
            // The status shows the object being listed, here the first one, "Vas nummer 1".
            statusWhileListing = main_->StatusPanel1->text();
            // A second search cannot start meanwhile.
            QTest::keyClick(main_->tboxSearch, Qt::Key_Return);
            // Stopping lets the listing end early, so fewer than 3000 hits remain.
            QTest::mouseClick(main_->cmdAvbryt, Qt::LeftButton);
        });
        const QStringList hits = search(QStringLiteral("vas*"), false, kSpring);
        QVERIFY(listingSeen);
        QCOMPARE(statusWhileListing, QStringLiteral("Objekt: Vas nummer 1"));
        QVERIFY(!hits.isEmpty());
        QVERIFY2(hits.size() < 3000, qPrintable(QString::number(hits.size())));
        // The first hit is 101 because the new numbers are 100 plus 1 to 3000.
        QCOMPARE(hits.first(), kSpring + QStringLiteral("|101"));
        QCOMPARE(main_->StatusPanel1->text(),
                 QStringLiteral("%1 objekt (Totalt 3003 st)").arg(hits.size()));
        QVERIFY(idle());
        QVERIFY(!main_->isSearchListing());

        // The next search lists everything again.
        QCOMPARE(search(QStringLiteral("vas*"), false, kSpring).size(), 3000);
    }

    // Closing during a listing does not close at once: inside the timer the window is still
    // visible and the database still open.
    void closingTheWindowWhileListingStopsTheListingFirst()
    {
        ExecOrFail("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3000) "
                   "INSERT INTO objekt (auktionsnamn, objektnr, beskrivning, pris) "
                   "SELECT ?, 100 + i, 'Vas nummer ' || i, '100' FROM n",
                   {kSpring});
        bool openAfterClose = false;
        bool connectedAfterClose = false;
        QTimer::singleShot(0, this, [&] {
            main_->close();
            openAfterClose = main_ && main_->isVisible();
            connectedAfterClose = IsDatabaseOpen();
        });
        const QStringList hits = search(QStringLiteral("vas*"), false, kSpring);
        QVERIFY(openAfterClose);
        QVERIFY(connectedAfterClose);
        QVERIFY2(hits.size() < 3000, qPrintable(QString::number(hits.size())));
        // Then the window closes with its shut-down sequence.
        QTRY_VERIFY(main_.isNull());
        QVERIFY(!IsDatabaseOpen());

        // The database and settings are opened again for the tests that follow.
        QVERIFY(OpenDatabaseConnection(QString::fromLatin1(kDataSourceName)));
        QVERIFY(LoadSettings());
    }

    void aFailingSearchTellsWhyAndReturnsToIdle()
    {
        // The renamed table makes the search query fail.
        ExecOrFail("ALTER TABLE objekt RENAME TO objekt_borta");
        main_->StatusPanel1->setText(QStringLiteral("before"));
        const QStringList hits = search(QStringLiteral("stol"), false, main_->cboSearch->itemText(0));
        // The table is restored before any check, since a failing check returns from the test
        // early and would leave it renamed.
        ExecOrFail("ALTER TABLE objekt_borta RENAME TO objekt");
        QVERIFY(hits.isEmpty());
        QCOMPARE(messages_.shown.size(), 1);
        QVERIFY(messages_.shown[0].text.contains(QStringLiteral("objekt")));
        QCOMPARE(messages_.shown[0].title, QString());
        QCOMPARE(messages_.shown[0].icon, QMessageBox::NoIcon);
        QCOMPARE(messages_.shown[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        // A failed search leaves the status text as it was.
        QCOMPARE(main_->StatusPanel1->text(), QStringLiteral("before"));
        QVERIFY(idle());
    }

    void theHelpIconExplainsTheWildcards()
    {
        // A click on the help icon shows the wildcard help as an information box with no title.
        QTest::mouseClick(main_->Picture16, Qt::LeftButton);
        QCOMPARE(messages_.shown.size(), 1);
        QCOMPARE(messages_.shown[0].text, WildcardHelpText());
        QCOMPARE(messages_.shown[0].icon, QMessageBox::Information);
        QCOMPARE(messages_.shown[0].title, QString());
    }

    // Double-clicking a hit opens its information window for the auction in its row, not the
    // current auction.
    void aDoubleClickOpensTheHitOfItsOwnAuction()
    {
        // Another auction is open elsewhere; the hit's own auction is shown.
        gblCurrentAuction = kSpring;
        // Customer 7 is the buyer of object 12,5, so the window can show the buyer's name.
        ExecOrFail("INSERT INTO kund (kundnr, förnamn, efternamn) VALUES (7, 'Anna', 'Svensson')");
        search(QStringLiteral("stol"), true, main_->cboSearch->itemText(0));
        const FlexGrid &grid = *main_->MSFlexGrid3;
        // Sorted hits are Höstauktion 3, Höstauktion 12,5 and Vårauktion 2, so 12,5 sits in grid
        // row 2.
        const int row = grid.findRow(QStringLiteral("12,5"));
        QCOMPARE(row, 2);

        QString auction, number, description, buyer;
        bool modal = false;
        // The information window is modal and blocks the double click until it closes, so a timer
        // running inside its event loop reads its fields and clicks Command4, after which no modal
        // window is left.
        auto *poll = new QTimer(this);
        connect(poll, &QTimer::timeout, this, [&, poll] {
            auto *info = qobject_cast<frmObjektInfo *>(QApplication::activeModalWidget());
            if (!info || !info->isVisible())
                return;
            poll->stop();
            // Stopped and deleted later so it never handles a second window.
            poll->deleteLater();
            modal = info->isModal();
            auction = info->gblAuktionsNamn;
            number = info->gblObjektNr;
            description = info->labBeskrivning->text();
            buyer = info->labKöpare->text();
            QTest::mouseClick(info->Command4, Qt::LeftButton);
        });
        poll->start(10);
        QApplication::processEvents(); // the grid lays out its new rows
        // The model's rows start below the header row, so grid row 2 is model row 1; column 1 is
        // the description cell.
        const QRect cell = main_->MSFlexGrid3->visualRect(main_->MSFlexGrid3->model()->index(row - 1, 1));
        // As widgets get a double click: press and release, then the double
        // click and its release.
        QWidget *viewport = main_->MSFlexGrid3->viewport();
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, cell.center());
        QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, cell.center());
        QTest::mouseRelease(viewport, Qt::LeftButton, Qt::NoModifier, cell.center());

        QVERIFY(modal);
        QCOMPARE(auction, kAutumn);
        QCOMPARE(number, QStringLiteral("12,5"));
        QCOMPARE(description, QStringLiteral("Stol, karmstol"));
        QCOMPARE(buyer, QStringLiteral("Anna Svensson"));
        // After the double click the grid's current cell is the hit's row at column 0.
        QCOMPARE(grid.row(), row);
        QCOMPARE(grid.col(), 0);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

    void aDoubleClickWithoutHitsOpensNothing()
    {
        // A search with no hits leaves only the header row.
        search(QStringLiteral("finns inte"), false, main_->cboSearch->itemText(0));
        QCOMPARE(main_->MSFlexGrid3->rows(), 1);
        bool opened = false;
        auto *poll = new QTimer(this);
        connect(poll, &QTimer::timeout, this, [&] {
            if (auto *info = qobject_cast<frmObjektInfo *>(QApplication::activeModalWidget())) {
                opened = true;
                info->close();
            }
        });
        poll->start(5);
        // The handler is called directly, since there is no hit row to click on.
        main_->MSFlexGrid3_DblClick();
        QTest::qWait(30);
        // The timer is deleted before the function returns because its lambda holds a reference to
        // the local flag.
        delete poll;
        QVERIFY(!opened);
    }
};

// Creates the application and runs every test slot, calling init before and cleanup after each
// one.
QTEST_MAIN(SearchPanelTest)
#include "test_search_panel.moc"
