// The bid-removal window on a real database: the refusal when the customer
// has no bid on the object, the removal of the customer's bids with the
// alternative bids linked to the object, the bid-only object decided anew
// from the bids that remain, one transaction for all of it, and the refresh
// of the advance-bid window and of the object list's row.

#include "klubbix/bids/frmAnbud.h"
#include "klubbix/bids/frmTaBortAnbud.h"
#include "klubbix/objects/ObjectListGrid.h"
#include "platform/ui/FlexGrid.h"
#include "shared/core/CurrentAuction.h"
#include "shared/data/modFilSparning.h"
#include "tests/klubbix/bids/BidTestSupport.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

using namespace klubbix;

using namespace bidtest;

class BidRemovalTest : public QObject
{
    Q_OBJECT
    TestEnvironment env;
    MessageFixture log;

    // The removal window as F8 opens it from the advance-bid window, with the
    // customer and the object typed.
    frmTaBortAnbud *openRemoval(frmAnbud *bids, const QString &customer, const QString &object)
    {
        // The object is typed in the advance-bid window before F8, since the removal window takes
        // its object number from there. It is typed again in the removal window so that the row's
        // own value stands.
        bids->TboxObjektnr->setText(object);
        // mnuTabort_Click returns with the removal window open, so RemovalWindow can hand it back
        // for the test to fill in and click.
        bids->mnuTabort_Click();
        frmTaBortAnbud *removal = bids->RemovalWindow();
        removal->tboxKöpareNr->setText(customer);
        removal->TboxObjektnr->setText(object);
        return removal;
    }

    frmAnbud *openBids()
    {
        // Load creates the advance-bid window that cleanup later finds through Instance and
        // deletes.
        frmAnbud *w = frmAnbud::Load();
        w->show();
        return w;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(env.openUpgradedDatabase());
        log.install();
    }

    void init()
    {
        startEmptyAuction(log);
        // The bid-only decision works from these values: one remaining bid sells at the minimum
        // price of 100, two at the lower bid plus the increment of 50.
        gblSettings.MinimumBidPrice = 100;
        gblSettings.BidIncrement = 50;
        // Customers 17 and 22 place the bids; 30 has no bid unless a data row gives it one, so in
        // the refusal rows it is a customer without bids.
        for (qint64 customer : {17, 22, 30})
            insertCustomer(customer, "K", QString::number(customer));
        insertObject({12, "Vas"});
        insertObject({12.1, "Skål"});
        // Object 14 already carries a sale to customer 17 for 400, unpaid, which removing bids
        // linked to 12 must leave as it is.
        insertObject({14, "Stol", "V", "", "17", "400", "Nej"});
        // Object 20 is the object whose sale the bid-only tests decide anew from its bids.
        insertObject({20, "Ring", "A"});
    }

    void cleanup()
    {
        // Deleting the advance-bid window after each test gives the next one a fresh window from
        // Load.
        if (frmAnbud *w = frmAnbud::Instance())
            delete w;
    }

    void refusalWhenTheCustomerHasNoBidOnTheObject_data()
    {
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("object");
        // Customer 17's bid on 14 names 12 only as its alternative. An alternative alone does not
        // count as a bid on 12, so the removal is refused.
        QTest::newRow("only an alternative bid linked to it") << "17" << "12";
        // Text that would widen a condition must match nothing: the bids on 14 stay, and the
        // refusal quotes the text as typed.
        QTest::newRow("statement text in the customer box") << "17' OR '1'='1" << "14";
        QTest::newRow("condition in the customer box") << "12 OR 1=1" << "14";
        QTest::newRow("condition in the object box") << "17" << "14 OR 1=1";
        QTest::newRow("empty object") << "17" << "";
        QTest::newRow("unknown customer") << "30" << "14";
    }
    void refusalWhenTheCustomerHasNoBidOnTheObject()
    {
        QFETCH(QString, customer);
        QFETCH(QString, object);
        // Customer 17 bids 300 on object 14 with object 12 as alternative; 22's bid on 14 has no
        // alternative.
        insertBid("17", 14, "300", 12.0);
        insertBid("22", 14, "350");
        const QStringList before = storedBids();

        frmAnbud *bids = openBids();
        // QPointer shows whether the window was closed and deleted; after a refusal it must still
        // exist and be visible.
        QPointer<frmTaBortAnbud> removal = openRemoval(bids, customer, object);
        removal->Command1_Click();

        QCOMPARE(log.shown.size(), 1);
        QCOMPARE(log.shown[0].text, "Det finns inget anbud registrerat på köpareNr: " + customer +
                                        " kopplat till anbudsNr: " + object);
        QCOMPARE(log.shown[0].title, QString("Radering av anbud avbruten"));
        QCOMPARE(log.shown[0].icon, QMessageBox::Information);
        QCOMPARE(storedBids(), before);
        QVERIFY(removal && removal->isVisible());
        // The customer box keeps its text so that the clerk can correct it.
        QCOMPARE(removal->tboxKöpareNr->text(), customer);
    }

    // The customer's bids on the object go with his alternative bids linked
    // to it; other customers' bids and the linked objects' sales stay.
    void removesTheBidsWithTheirAlternatives()
    {
        // Customer 17 has two bids on 12 and a bid on 14 with 12 as alternative; 22 has one of
        // each.
        insertBid("17", 12, "300");
        insertBid("17", 12, "320");
        insertBid("17", 14, "200", 12.0);
        insertBid("22", 14, "250", 12.0);
        insertBid("22", 12, "310");

        frmAnbud *bids = openBids();
        QSignalSpy rows(bids, &frmAnbud::objectListRowChanged);
        // The blank and the leading zero in " 017" still give customer 17.
        QPointer<frmTaBortAnbud> removal = openRemoval(bids, " 017", "12");
        removal->Command1_Click();

        QCOMPARE(log.texts(), QStringList());
        // 17's two bids on 12 and his bid on 14 with alternative 12 are gone. Rows read "customer
        // object amount alternative", and "-" marks no alternative.
        QCOMPARE(storedBids(), (QStringList{"22 12 310 -", "22 14 250 12"}));
        QCOMPARE(objectSale(14), QString("17 400 Nej"));
        // The object list is told once, with the number 12, to rewrite that row.
        QCOMPARE(rows.count(), 1);
        QCOMPARE(rows.first().first().toDouble(), 12.0);
        QTRY_VERIFY(!removal); // closed and gone
        // The advance-bid window now lists only 22's remaining bid on 12 and shows 310 as the
        // highest bid.
        QCOMPARE(bids->lstAnbud->count(), 1);
        QCOMPARE(bids->lstAnbud->item(0)->text(), QString("Kundnr: 22\tAnbudspris: 310"));
        QCOMPARE(bids->tboxHögstaAnbud->text(), QString("310"));
    }

    void bidOnlyObjectDecidedFromTheRemainingBids_data()
    {
        QTest::addColumn<QStringList>("bids"); // "customer amount" on object 20
        QTest::addColumn<QString>("removed");
        QTest::addColumn<QString>("sale");
        QTest::addColumn<QString>("highest");
        // Removing 17 leaves only 22's 700, so 22 buys at the minimum price of 100, while the
        // shown highest bid is 700.
        QTest::newRow("one left: minimum price") << QStringList{"17 900", "22 700"} << "17" << "22 100 Nej" << "700";
        // With no bid left the sale is emptied: no customer, price 0, unpaid, and the highest bid
        // shown is 0.
        QTest::newRow("none left") << QStringList{"17 900"} << "17" << " 0 Nej" << "0";
        // 22's 700 and 30's 600 remain, so 22 leads and pays 600 plus the increment of 50, which
        // is 650.
        QTest::newRow("two left") << QStringList{"17 900", "22 700", "30 600"} << "17" << "22 650 Nej" << "700";
        // Removing 22 leaves 17's 900 and 30's 880. 17 buys at 900, his own bid, not at 880 plus
        // 50.
        QTest::newRow("top bidder keeps the lead") << QStringList{"17 900", "22 700", "30 880"} << "22" << "17 900 Nej"
                                                   << "900";
    }
    void bidOnlyObjectDecidedFromTheRemainingBids()
    {
        QFETCH(QStringList, bids);
        QFETCH(QString, removed);
        QFETCH(QString, sale);
        QFETCH(QString, highest);
        for (const QString &bid : bids)
            insertBid(bid.section(' ', 0, 0), 20, bid.section(' ', 1, 1));
        // A sale of 999, marked paid, is set first, so the rows show that the decision overwrites
        // the customer, the price and the paid mark alike.
        ExecOrFail("UPDATE objekt SET kundnr_köp = '17', pris = '999', betald = 'Ja' WHERE objektnr = 20");

        frmAnbud *w = openBids();
        openRemoval(w, removed, "20")->Command1_Click();
        QCOMPARE(log.texts(), QStringList());
        QCOMPARE(objectSale(20), sale);
        QCOMPARE(w->tboxHögstaAnbud->text(), highest);
    }

    // A failure in the re-decision rolls the deletes back as well.
    void removalAndDecisionAreOneTransaction()
    {
        insertBid("17", 20, "900");
        insertBid("22", 20, "700");
        const QStringList before = storedBids();
        // The temporary trigger makes every update of objekt fail, so the bid deletes go through
        // and then the new decision on object 20 aborts.
        ExecSqliteOrFail("CREATE TEMP TRIGGER refuse_sale BEFORE UPDATE ON objekt BEGIN SELECT RAISE(ABORT, 'no update'); END");
        frmAnbud *w = openBids();
        QSignalSpy rows(w, &frmAnbud::objectListRowChanged);
        QPointer<frmTaBortAnbud> removal = openRemoval(w, "17", "20");
        removal->Command1_Click();
        // The trigger is dropped before the checks so that the second click can update objekt.
        ExecSqliteOrFail("DROP TRIGGER refuse_sale");

        QCOMPARE(log.shown.size(), 1);
        // The message starts with the fixed text and carries the database's own error text raised
        // by the trigger.
        QVERIFY(log.shown[0].text.startsWith("Fel vid bortagning av anbud. Anbudet ej borttaget! "));
        QVERIFY(log.shown[0].text.contains("no update"));
        QCOMPARE(log.shown[0].title, QString("Fel"));
        QCOMPARE(log.shown[0].icon, QMessageBox::Critical);
        // The deletes were rolled back along with the failed update, no row change was signalled,
        // and the window stayed open.
        QCOMPARE(storedBids(), before);
        QVERIFY(rows.isEmpty());
        QVERIFY(removal && removal->isVisible());
        // Nothing was left open: the removal goes through now.
        removal->Command1_Click();
        // The retry succeeds, which shows that the failed attempt left no transaction open; only
        // 22's bid remains.
        QCOMPARE(storedBids(), QStringList{"22 20 700 -"});
    }

    // A decimal number typed with a point finds the object too, and the
    // list's row of 12,1 is rewritten.
    void decimalObjectNumber()
    {
        // Customer 17's only bid is on 12.1, so removing it leaves the bid table empty.
        insertBid("17", 12.1, "300");
        FlexGrid grid;
        // The object list is filled the way the program fills it, with a red square as the icon
        // that marks objects with bids.
        LayoutObjectGrid(grid);
        QPixmap icon(8, 8);
        icon.fill(Qt::red);
        ObjectListFill fill;
        fill.auction = kAuction;
        fill.bidIcon = icon;
        QVERIFY(FillObjectGrid(grid, fill).ok);
        // The grid shows the number with a decimal comma, 12,1, while the removal below is typed
        // with a point.
        const int row = grid.findRow("12,1");
        grid.setRow(row);
        grid.setCol(kColObjectNumber);
        QVERIFY(!grid.cellPicture().isNull());

        frmAnbud *w = openBids();
        // In place of the object list, the handler rewrites the row named by the signal, and
        // RewriteObjectListRow must find the row of 12.1.
        connect(w, &frmAnbud::objectListRowChanged, &grid,
                [&grid, icon](double number) { QVERIFY(RewriteObjectListRow(grid, number, icon)); });
        openRemoval(w, "17", "12.1")->Command1_Click();
        QCOMPARE(log.texts(), QStringList());
        QCOMPARE(count("SELECT count(*) FROM anbud"), 0);
        // No bid left: the bid icon goes.
        grid.setRow(row);
        grid.setCol(kColObjectNumber);
        QVERIFY(grid.cellPicture().isNull());
    }

    void modalButtonFillsTheObjectNumber()
    {
        insertBid("17", 14, "300");
        frmAnbud *w = openBids();
        w->TboxObjektnr->setText("14");
        bool modal = false;
        QString shownNumber;
        // Command3_Click opens the removal window modally and returns only when it closes, so a
        // zero timer does the checks and the Return key inside that modal loop. If there is no
        // window, modal stays false and the test fails.
        QTimer::singleShot(0, [w, &modal, &shownNumber] {
            frmTaBortAnbud *removal = w->RemovalWindow();
            if (!removal)
                return;
            modal = removal->isModal();
            shownNumber = removal->TboxObjektnr->text();
            removal->tboxKöpareNr->setText("17");
            // Return in the customer box carries out the removal, which closes the window and lets
            // Command3_Click return.
            QTest::keyClick(removal->tboxKöpareNr, Qt::Key_Return);
        });
        w->Command3_Click();
        QVERIFY(modal);
        QCOMPARE(shownNumber, QString("14"));
        QCOMPARE(count("SELECT count(*) FROM anbud"), 0);
    }
};

QTEST_MAIN(BidRemovalTest)
#include "test_bid_removal.moc"
