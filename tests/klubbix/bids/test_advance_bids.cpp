// The advance-bid window on a real database: the checks of a save in their
// order with their messages, what is stored (and that a refused save stores
// nothing), alternative bids, bid-only objects decided through the window, the
// object list's row rewritten after a save, and the object panel.

#include "klubbix/bids/frmAnbud.h"
#include "klubbix/objects/ObjectListGrid.h"
#include "platform/ui/FlexGrid.h"
#include "shared/core/CurrentAuction.h"
#include "shared/data/modFilSparning.h"
#include "shared/ui/ClickLabel.h"
#include "shared/ui/SteadyLabel.h"
#include "shared/core/modLang.h"
#include "tests/klubbix/bids/BidTestSupport.h"
#include "tests/support/ClerkHands.h"
#include "tests/support/ShownNames.h"
#include "tests/support/WidgetTestSupport.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPlainTextEdit>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTest>

using namespace klubbix;

using namespace bidtest;

// Drives the advance-bid window frmAnbud against a database opened once per run and emptied before
// each test. init lays out one fixed auction: customers 7, 8 and 9, objects 2, 3, 4, 5 and 10.1,
// an object 2 in another auction, and one stored bid by customer 8 on object 2 at 500. Each test
// opens the window, fills its boxes and calls its click handlers through save(), and reads the
// outcome back with storedBids, objectSale and count. Boxes the window shows go to the
// MessageFixture, whose answers must be set before the save that asks. cleanup deletes the window
// so the next open() loads it again.
class AdvanceBidsTest : public QObject
{
    Q_OBJECT
    TestEnvironment env;
    // Records every message box's text, title and icon and answers questions from its preloaded
    // answers list. It is installed once in initTestCase and again in cleanup, because some tests
    // let real boxes show.
    MessageFixture log;

    frmAnbud *open()
    {
        // cleanup deletes frmAnbud::Instance(), so the window is loaded again in every test and
        // carries no state from the one before.
        frmAnbud *w = frmAnbud::Load();
        // Shown so the tests that wait for exposure or activation, or that check focus, have a
        // visible window.
        w->show();
        return w;
    }

    // Translation on in `language` until the guard it gives ends; then
    // Swedish again, and off.
    static auto translatedInto(int language)
    {
        // Both flags are set before LoadTranslations, which is called after them and so loads the
        // chosen language.
        gblTranslationOn = true;
        gblLanguageIndex = language;
        LoadTranslations();
        // Callers hold the guard in a const local, so the restore also runs when a QVERIFY leaves
        // the test early.
        return qScopeGuard([] {
            gblLanguageIndex = 1;
            LoadTranslations();
            gblTranslationOn = false;
        });
    }

    // Fills the entry as the clerk types it and saves.
    void save(frmAnbud *w, const QString &customer, const QString &object, const QString &amount,
              const QString &alternativeObject = {}, const QString &alternativeAmount = {})
    {
        // setText does not go through typing, so these three lines fill the boxes without the
        // per-key reactions that typingChoosesCustomerAndObject tests.
        w->tboxKöpareNr->setText(customer);
        w->TboxObjektnr->setText(object);
        w->tboxPris->setText(amount);
        // isNull rather than isEmpty: the default argument is a null QString, while a passed "" is
        // empty but not null. The "empty alternative object" row therefore still checks the
        // alternative box and saves with an empty alternative object.
        if (!alternativeObject.isNull()) {
            w->CheckAlternativbud->setChecked(true);
            // setChecked does not emit clicked, so the handler is called by hand, and before the
            // alternative boxes get their text.
            w->CheckAlternativbud_Click();
            w->tboxObjektnrAlternativ->setText(alternativeObject);
            w->tboxPrisAlternativ->setText(alternativeAmount);
        }
        // The save button's handler. Every refusal and every stored bid in these tests comes from
        // this call.
        w->Command1_Click();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The database is opened and upgraded once. Tests stay apart because init's
        // startEmptyAuction deletes the rows of objekt, anbud, TELEFON_BUD and kund.
        QVERIFY(env.openUpgradedDatabase());
        log.install();
    }

    void init()
    {
        // Also sets the current object to 0, so the window opens at the auction's lowest object
        // (see opensAtTheLowestObjectAndListsCustomers).
        startEmptyAuction(log);
        // The minimum and the increment decide the price of a bid-only object, for example one bid
        // of 300 still sells at 500.
        gblSettings.MinimumBidPrice = 500;
        gblSettings.BidIncrement = 50;
        insertCustomer(7, "Anna", "Berg", "Berg AB");
        insertCustomer(8, "", "Ek", "Ek & Son");
        insertCustomer(9, "", "", "Lind HB");
        insertObject({2, "Vas"});
        // Object fields in order: number, description, type, reserve. Object 3's reserve of 1000
        // brings up the question for any lower bid.
        insertObject({3, "Tavla", "V", "1000"});
        insertObject({4, "Stol"});
        // Type "A" makes object 5 the bid-only object that the window decides a sale for.
        insertObject({5, "Ring", "A"});
        insertObject({10.1, "Lampa"});
        // Same number as "Vas" but in kOther, so a lookup that ignored the auction would find the
        // wrong description.
        insertObject({2, "Annan auktions vas"}, kOther);
        // The bid every test starts with. The "same amount" rows meet it: "0500" on object 2
        // counts as the same level as 500.
        insertBid("8", 2, "500");
    }

    void cleanup()
    {
        // A test that shows the real boxes gives the hook back.
        log.install();
        if (frmAnbud *w = frmAnbud::Instance())
            delete w;
    }

    // Each refusal shows its message, and only the first failing check
    // speaks; nothing is stored by a refused save.
    void saveChecksInOrder_data()
    {
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("amount");
        QTest::addColumn<QList<QMessageBox::StandardButton>>("answers");
        QTest::addColumn<QStringList>("messages");
        // Each row names the messages in the order shown and at most one new bid as "kundnr
        // objektnummer pris ref".
        QTest::addColumn<QString>("stored"); // the new bid as storedBids shows it, or empty

        const QString badPrice = "Du försöker spara undan ett felaktigt pris!";
        const QString question = "Bevakningspris är högre än anbudpris. Detta kan leda till att objektet säljs under "
                                 "bevakningspris. Vill du avbryta?";
        using Answers = QList<QMessageBox::StandardButton>;
        QTest::newRow("apostrophe") << "7" << "4" << "5'00" << Answers{} << QStringList{badPrice} << "";
        // Both the customer and the amount are wrong, yet only the price message shows: the amount
        // is checked before the customer.
        QTest::newRow("letters, unknown customer too") << "9999" << "4" << "12a" << Answers{} << QStringList{badPrice} << "";
        QTest::newRow("decimal comma") << "7" << "4" << "12,5" << Answers{} << QStringList{badPrice} << "";
        // An amount of blanks only gets its own message, not the bad-price one.
        QTest::newRow("empty amount") << "7" << "4" << "  " << Answers{}
                                      << QStringList{"Anbudspris saknas för kunden"} << "";
        QTest::newRow("same amount as another bid") << "7" << "2" << "0500" << Answers{}
                                                    << QStringList{"Det finns redan 1 st anbud på denna nivå."} << "";
        // The question asks whether to cancel, so Yes refuses the save and No (next row) stores
        // the bid.
        QTest::newRow("below reserve, cancel") << "7" << "3" << "999" << Answers{QMessageBox::Yes}
                                               << QStringList{question} << "";
        QTest::newRow("below reserve, go on") << "7" << "3" << "999" << Answers{QMessageBox::No}
                                              << QStringList{question} << "7 3 999 -";
        // The reserve question comes before the customer check: it is answered No, then the
        // unknown customer still refuses the save.
        QTest::newRow("below reserve, then unknown customer")
            << "9999" << "3" << "999" << Answers{QMessageBox::No}
            << QStringList{question, "Ingen registrerad köpare med köparenr:9999"} << "";
        QTest::newRow("no customer") << "  " << "4" << "300" << Answers{} << QStringList{"Ingen köpare vald!"} << "";
        QTest::newRow("unknown customer") << "9999" << "4" << "300" << Answers{}
                                          << QStringList{"Ingen registrerad köpare med köparenr:9999"} << "";
        // A customer text that is no number is refused as unknown and echoed whole in the message.
        QTest::newRow("customer no number") << "7 OR 1=1" << "4" << "300" << Answers{}
                                            << QStringList{"Ingen registrerad köpare med köparenr:7 OR 1=1"} << "";
        QTest::newRow("unknown object") << "7" << "99" << "300" << Answers{}
                                        << QStringList{"Det finns inget objekt med objektnr:99"} << "";
        QTest::newRow("object no number") << "7" << "4 OR 1=1" << "300" << Answers{}
                                          << QStringList{"Det finns inget objekt med objektnr:4 OR 1=1"} << "";
        QTest::newRow("empty object") << "7" << "" << "300" << Answers{}
                                      << QStringList{"Det finns inget objekt med objektnr:"} << "";
        // Blanks and leading zeros are dropped in all three boxes: " 007 ", " 4 " and " 0300 " are
        // stored as 7, 4 and 300.
        QTest::newRow("leading zeros and blanks") << " 007 " << " 4 " << " 0300 " << Answers{} << QStringList{}
                                                  << "7 4 300 -";
        // The comma is read as a decimal mark: "10,1" finds object 10.1, which storedBids prints
        // as 10.1.
        QTest::newRow("decimal object number") << "9" << "10,1" << "300" << Answers{} << QStringList{}
                                               << "9 10.1 300 -";
    }
    void saveChecksInOrder()
    {
        QFETCH(QString, customer);
        QFETCH(QString, object);
        QFETCH(QString, amount);
        QFETCH(QList<QMessageBox::StandardButton>, answers);
        QFETCH(QStringList, messages);
        QFETCH(QString, stored);

        frmAnbud *w = open();
        QSignalSpy enabled(w, &frmAnbud::objectListEnableRequested);
        log.answers = answers;
        // Snapshot of the bids before the save, so the comparison tells exactly what the save
        // added.
        const QStringList before = storedBids();
        save(w, customer, object, amount);

        QCOMPARE(log.texts(), messages);
        QStringList expected = before;
        if (!stored.isEmpty())
            expected << stored;
        // Both lists are sorted alike because the new bid is appended last in expected but stands
        // in storedBids' own order.
        QStringList after = storedBids();
        after.sort();
        expected.sort();
        QCOMPARE(after, expected);
        QCOMPARE(enabled.count(), stored.isEmpty() ? 0 : 1);
        if (stored.isEmpty()) {
            // A refused save keeps every field.
            QCOMPARE(w->tboxPris->text(), amount);
            QCOMPARE(w->TboxObjektnr->text(), object);
        } else {
            QVERIFY(w->tboxPris->text().isEmpty());
            QVERIFY(w->TboxObjektnr->text().isEmpty());
        }
    }

    // Three refusals in a row, each with its own title and icon: no customer, unknown customer and
    // a bad price.
    void refusalsShowTitlesAndIcons()
    {
        frmAnbud *w = open();
        save(w, "", "4", "300");
        save(w, "9999", "4", "300");
        save(w, "7", "4", "x");
        QCOMPARE(log.shown.size(), 3);
        QCOMPARE(log.shown[0].title, QString("Köpare saknas"));
        QCOMPARE(log.shown[0].icon, QMessageBox::Information);
        QCOMPARE(log.shown[1].title, QString("Info"));
        QCOMPARE(log.shown[2].icon, QMessageBox::Critical);
    }

    // Object 4 was inserted without a reserve: the box is empty on opening, an amount of 1 asks
    // nothing, and after the save the box reads "0".
    void emptyReserveShowsZeroAndAsksNothing()
    {
        gblCurrentObjectNumber = 4;
        frmAnbud *w = open();
        QCOMPARE(w->tboxBevakningspris->text(), QString());
        save(w, "7", "4", "1");
        QCOMPARE(log.texts(), QStringList());
        QCOMPARE(w->tboxBevakningspris->text(), QString("0"));
    }

    // After a save the object stays current and the customer number stays in its box, ready for
    // that customer's next bid, while the bid lists show the new bid.
    void successfulSaveMovesOnToTheNextBid()
    {
        gblCurrentObjectNumber = 4;
        frmAnbud *w = open();
        save(w, "7", "4", "700");
        QCOMPARE(gblCurrentObjectNumber, 4.0);
        QCOMPARE(w->lstAnbud->count(), 1);
        QCOMPARE(w->lstAnbud->item(0)->text(), QString("Kundnr: 7\tAnbudspris: 700"));
        QCOMPARE(w->tboxHögstaAnbud->text(), QString("700"));
        QVERIFY(w->labObjektnr->text().isEmpty());
        QCOMPARE(w->tboxKöpareNr->text(), QString("7"));
        QCOMPARE(w->ListAnbudKund->count(), 1);
        QCOMPARE(w->ListAnbudKund->item(0)->text(), QString("Objektnummer: 4\tAnbudspris: 700"));
    }

    // --- Alternative bids -----------------------------------------------------------

    void alternativeBids_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<QString>("alternative");
        QTest::addColumn<QString>("alternativeAmount");
        QTest::addColumn<QStringList>("messages");
        // A stored pair is listed as the first bid with "-" and the alternative with the first
        // bid's object in its ref column.
        QTest::addColumn<QStringList>("stored"); // new bids, or none when refused

        // The alternative on object 4 points back to object 2, the first bid's object: "7 4 200
        // 2".
        QTest::newRow("later object") << "2" << "4" << "200" << QStringList{}
                                      << QStringList{"7 2 300 -", "7 4 200 2"};
        QTest::newRow("same object, other amount") << "4" << "4" << "200" << QStringList{}
                                                   << QStringList{"7 4 200 4", "7 4 300 -"};
        QTest::newRow("linked to a decimal number") << "10,1" << "10,1" << "250" << QStringList{}
                                                    << QStringList{"7 10.1 250 10.1", "7 10.1 300 -"};
        // Object 2 comes before the first bid's object 4, so the pair is refused and neither bid
        // is stored.
        QTest::newRow("before the first") << "4" << "2" << "200"
                                          << QStringList{"Alternativbudet måste vara EFTER kopplat bud"} << QStringList{};
        // The alternative's 300 equals the first bid's own 300 on the same object, and the window
        // refuses it as an existing bid on that level.
        QTest::newRow("same object, same amount") << "4" << "4" << "300"
                                                  << QStringList{"Det finns redan 1 st anbud på denna nivå."}
                                                  << QStringList{};
        QTest::newRow("refused amount") << "2" << "4" << "2x"
                                        << QStringList{"Du försöker spara undan ett felaktigt pris!"} << QStringList{};
        QTest::newRow("unknown object") << "2" << "44" << "200"
                                        << QStringList{"Det finns inget objekt med objektnr:44"} << QStringList{};
        QTest::newRow("empty alternative object") << "2" << "" << "200"
                                                  << QStringList{"Det finns inget objekt med objektnr:"} << QStringList{};
    }
    void alternativeBids()
    {
        QFETCH(QString, first);
        QFETCH(QString, alternative);
        QFETCH(QString, alternativeAmount);
        QFETCH(QStringList, messages);
        QFETCH(QStringList, stored);

        frmAnbud *w = open();
        QSignalSpy rows(w, &frmAnbud::objectListRowChanged);
        save(w, "7", first, "300", alternative, alternativeAmount);
        QCOMPARE(log.texts(), messages);
        // init's bid is always stored, whether or not the save is refused.
        QStringList expected{"8 2 500 -"};
        expected << stored;
        expected.sort();
        QStringList after = storedBids();
        after.sort();
        QCOMPARE(after, expected);
        QCOMPARE(rows.isEmpty(), stored.isEmpty());
        if (!stored.isEmpty()) {
            QVERIFY(!w->CheckAlternativbud->isChecked());
            QVERIFY(!w->tboxObjektnrAlternativ->isEnabled());
        } else {
            QVERIFY(w->CheckAlternativbud->isChecked()); // a refused save keeps the entry
        }
    }

    // The alternative bid is tested against its own object's reserve; a "Yes"
    // there stores neither bid.
    void alternativeBelowItsOwnReserve()
    {
        // The first bid on object 2 at 300 passes, but the alternative's 200 is below object 3's
        // reserve of 1000. Answering Yes refuses both bids.
        frmAnbud *w = open();
        log.answers = {QMessageBox::Yes};
        save(w, "7", "2", "300", "3", "200");
        QCOMPARE(log.shown.size(), 1);
        QCOMPARE(log.shown[0].title, QString("Lägre än bevakning"));
        QCOMPARE(storedBids(), QStringList{"8 2 500 -"});
    }

    // A refused alternative leaves the first bid's bid-only object as it was.
    void refusedAlternativeLeavesTheFirstObjectUndecided()
    {
        frmAnbud *w = open();
        save(w, "7", "5", "300", "2", "200");
        QCOMPARE(log.texts(), QStringList{"Alternativbudet måste vara EFTER kopplat bud"});
        // Object 5's buyer is still the empty text, with price 0 and "Nej": nothing was decided
        // for it.
        QCOMPARE(objectSale(5), QString(" 0 Nej"));
        QCOMPARE(count("SELECT count(*) FROM anbud WHERE objektnummer = 5"), 0);
    }

    // --- Bid-only objects ---------------------------------------------------------------

    void bidOnlyObjectDecidedThroughTheWindow_data()
    {
        QTest::addColumn<QStringList>("bids"); // "customer amount", saved in this order
        QTest::addColumn<int>("increment");
        QTest::addColumn<QString>("sale");
        // The expected highest bid shown in the window after the last save.
        QTest::addColumn<QString>("highest");

        // With one bid the price is the minimum of 500 whatever the bid, here 300 or 800.
        QTest::newRow("one bid below the minimum") << QStringList{"7 300"} << 50 << "7 500 Nej" << "300";
        QTest::newRow("one bid above the minimum") << QStringList{"7 800"} << 50 << "7 500 Nej" << "800";
        // The second highest bid plus the increment: 800 + 50 = 850 to customer 7.
        QTest::newRow("two bids, increment 50") << QStringList{"8 800", "7 1000"} << 50 << "7 850 Nej" << "1000";
        // 800 + 300 = 1100 is above the winner's 1000, so the price is 1000. Saving the bids in
        // the other order makes no difference.
        QTest::newRow("two bids, increment 300") << QStringList{"7 1000", "8 800"} << 300 << "7 1000 Nej" << "1000";
        // With increment 0 the expected price is 801, one above the second bid of 800.
        QTest::newRow("two bids, increment 0") << QStringList{"7 1000", "8 800"} << 0 << "7 801 Nej" << "1000";
    }
    void bidOnlyObjectDecidedThroughTheWindow()
    {
        QFETCH(QStringList, bids);
        QFETCH(int, increment);
        QFETCH(QString, sale);
        QFETCH(QString, highest);
        gblSettings.BidIncrement = increment;
        // Object 5 is first marked sold and paid to 9 at 100, so the rows show the window
        // replacing that sale and setting paid back to "Nej".
        ExecOrFail("UPDATE objekt SET betald = 'Ja', kundnr_köp = '9', pris = '100' WHERE objektnr = 5");

        frmAnbud *w = open();
        for (const QString &bid : bids) {
            const QStringList parts = bid.split(' ');
            save(w, parts[0], "5", parts[1]);
        }
        QCOMPARE(log.texts(), QStringList());
        QCOMPARE(objectSale(5), sale);
        QCOMPARE(w->tboxHögstaAnbud->text(), highest);
    }

    // An ordinary object keeps its sale whatever is bid.
    void ordinaryObjectKeepsItsSale()
    {
        ExecOrFail("UPDATE objekt SET kundnr_köp = '9', pris = '100', betald = 'Ja' WHERE objektnr = 4");
        frmAnbud *w = open();
        save(w, "7", "4", "300");
        QCOMPARE(objectSale(4), QString("9 100 Ja"));
    }

    // A failure after the insert (here the bid-only update) rolls the whole
    // save back: no bid, no decision, the message shows the database's text.
    void failureRollsTheSaveBack()
    {
        // A temp trigger aborts every update of objekt. The bid on 2 is inserted first, then the
        // bid-only update for object 5 fails.
        ExecSqliteOrFail("CREATE TEMP TRIGGER refuse_sale BEFORE UPDATE ON objekt BEGIN SELECT RAISE(ABORT, 'sale refused'); END");
        frmAnbud *w = open();
        QSignalSpy enabled(w, &frmAnbud::objectListEnableRequested);
        save(w, "7", "2", "300", "5", "400");
        // Dropped before the asserts: the temp trigger lives on the shared connection, so a failed
        // QCOMPARE would otherwise leave it for later tests.
        ExecSqliteOrFail("DROP TRIGGER refuse_sale");
        QCOMPARE(log.shown.size(), 1);
        QVERIFY2(log.shown[0].text.contains("sale refused"), qPrintable(log.shown[0].text));
        QCOMPARE(storedBids(), QStringList{"8 2 500 -"});
        QCOMPARE(objectSale(5), QString(" 0 Nej"));
        QCOMPARE(enabled.count(), 0);
        // A failed save keeps the entry, like a refusal.
        QCOMPARE(w->tboxPris->text(), QString("300"));
        // No transaction was left open: a later save goes through.
        save(w, "7", "4", "300");
        QCOMPARE(count("SELECT count(*) FROM anbud WHERE objektnummer = 4"), 1);
    }

    // The object list's row follows the save: buyer, price, paid, bid icon.
    void objectListRowRewritten()
    {
        FlexGrid grid;
        LayoutObjectGrid(grid);
        QPixmap icon(8, 8);
        icon.fill(Qt::red);
        ObjectListFill fill;
        fill.auction = kAuction;
        fill.bidIcon = icon;
        QVERIFY(FillObjectGrid(grid, fill).ok);
        const int row = grid.findRow("5");
        QVERIFY(row > 0);
        grid.setTextMatrix(row, kColDescription, "[] Ring (visad på engelska)");

        frmAnbud *w = open();
        // Stands in for the object list: each objectListRowChanged rewrites the grid row of the
        // object it names.
        connect(w, &frmAnbud::objectListRowChanged, &grid,
                [&grid, icon](double number) { QVERIFY(RewriteObjectListRow(grid, number, icon)); });
        save(w, "7", "5", "300");
        // Two bids on the bid-only object: 8 wins at 300 + 50 = 350, the second highest bid plus
        // the increment.
        save(w, "8", "5", "1200");

        QCOMPARE(grid.textMatrix(row, kColBuyer), QString("8"));
        QCOMPARE(grid.textMatrix(row, kColPrice), QString("350"));
        QCOMPARE(grid.textMatrix(row, kColPaid), QString("Nej"));
        QCOMPARE(grid.textMatrix(row, kColDescription), QString("[] Ring (visad på engelska)"));
        // Cell colour and picture are read from the current cell, so row and column are chosen
        // first.
        grid.setRow(row);
        grid.setCol(kColObjectNumber);
        QVERIFY(!grid.cellPicture().isNull());
        QCOMPARE(grid.cellForeColor(), kBidOnlyFore);
        grid.setCol(kColPaid);
        QCOMPARE(grid.cellBackColor(), kUnpaidBack);
    }

    // --- The window -----------------------------------------------------------------------

    void opensAtTheLowestObjectAndListsCustomers()
    {
        // With init's 500 by customer 8 this makes two bids on object 2. The list puts the 900
        // first.
        insertBid("7", 2, "900");
        frmAnbud *w = open();
        QCOMPARE(gblCurrentObjectNumber, 2.0);
        QCOMPARE(w->TboxObjektnr->text(), QString("2"));
        QCOMPARE(w->labObjektBesk->toPlainText(), QString("Vas"));
        QCOMPARE(w->tboxHögstaAnbud->text(), QString("900"));
        QCOMPARE(w->lstAnbud->count(), 2);
        QCOMPARE(w->lstAnbud->item(0)->text(), QString("Kundnr: 7\tAnbudspris: 900"));
        // A person shows first name and surname, a company its name and surname.
        QCOMPARE(w->MSFlexGrid1->rows(), 4);
        QCOMPARE(w->MSFlexGrid1->textMatrix(1, 1), QString("Anna Berg"));
        QCOMPARE(w->MSFlexGrid1->textMatrix(2, 1), QString("Ek & Son Ek"));
        // Customer 9 has no first or last name, so the company name is followed by a space and the
        // empty surname.
        QCOMPARE(w->MSFlexGrid1->textMatrix(3, 1), QString("Lind HB "));
    }

    // Every customer number is read whole beside its icon, up to six digits
    // and beyond, in both languages: never "1…".
    void customerNumbersShownWhole_data() { AddLanguageRows(); }
    void customerNumbersShownWhole()
    {
        QFETCH(int, language);
        const auto untranslated = translatedInto(language);
        // Numbers from four to seven digits, across the six-digit width.
        for (const qint64 number : {1001, 99999, 123456, 999999, 1000000})
            insertCustomer(number, "Åsa", "Ödmark");
        frmAnbud *w = open();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // Header, init's three customers and the five above.
        QCOMPARE(w->MSFlexGrid1->rows(), 9);
        const QStringList cut = CellsCutShort(w->MSFlexGrid1, 0);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(", ")));
    }

    // An auction with no objects: the window shows object 0, highest bid 0 and the missing-object
    // text.
    void emptyAuctionShowsObjectZero()
    {
        gblCurrentAuction = "Tom auktion";
        frmAnbud *w = open();
        QCOMPARE(w->TboxObjektnr->text(), QString("0"));
        QCOMPARE(w->tboxHögstaAnbud->text(), QString("0"));
        QCOMPARE(w->labObjektBesk->toPlainText(), QString("Objekt saknas!"));
        QCOMPARE(w->lstAnbud->count(), 0);
    }

    void typingChoosesCustomerAndObject()
    {
        insertBid("7", 4, "650");
        frmAnbud *w = open();
        // Typing a known customer number shows the name underlined and that customer's one bid on
        // object 4.
        QTest::keyClicks(w->tboxKöpareNr, "7");
        QCOMPARE(w->labNamn->text(), QString("Anna Berg"));
        QVERIFY(w->labNamn->font().underline());
        QCOMPARE(w->ListAnbudKund->count(), 1);
        // "7a" names nobody: the text says the customer is missing, without underline, and the
        // customer's bid list is left as it was.
        QTest::keyClicks(w->tboxKöpareNr, "a");
        QCOMPARE(w->labNamn->text(), QString("Kund saknas..."));
        QVERIFY(!w->labNamn->font().underline());
        QCOMPARE(w->ListAnbudKund->count(), 1); // kept

        w->tboxPris->setText("123");
        w->TboxObjektnr->clear();
        // Typing into the object box makes 3 the current object, loads its reserve of 1000 and its
        // highest bid of 0, and empties the price box.
        QTest::keyClicks(w->TboxObjektnr, "3");
        QCOMPARE(gblCurrentObjectNumber, 3.0);
        QCOMPARE(w->tboxBevakningspris->text(), QString("1000"));
        QCOMPARE(w->tboxHögstaAnbud->text(), QString("0"));
        QCOMPARE(w->labObjektBesk->toPlainText(), QString("Tavla"));
        QVERIFY(w->tboxPris->text().isEmpty());
        // An empty object box clears the reserve and empties the bid list.
        QTest::keyClick(w->TboxObjektnr, Qt::Key_Backspace);
        QVERIFY(w->tboxBevakningspris->text().isEmpty());
        QCOMPARE(w->lstAnbud->count(), 0);
        QTest::keyClicks(w->TboxObjektnr, "77");
        QCOMPARE(w->labObjektBesk->toPlainText(), QString("Objekt saknas!"));
    }

    // Objects are 2, 3, 4, 5, 10, 10.1 and 11. From 5, Shift+Right steps 10, 10,1, 11, then stays
    // at 11 with a message. Numbers show with a decimal comma.
    void stepsThroughObjects()
    {
        insertObject({10, "Bok"});
        insertObject({11, "Bord"});
        gblCurrentObjectNumber = 5;
        frmAnbud *w = open();
        QStringList seen;
        for (int i = 0; i < 4; ++i) {
            QTest::keyClick(w->TboxObjektnr, Qt::Key_Right, Qt::ShiftModifier);
            seen << w->TboxObjektnr->text();
        }
        QCOMPARE(seen, (QStringList{"10", "10,1", "11", "11"}));
        QCOMPARE(log.texts(), QStringList{"Det finns inte något 'nästa objekt'"});
        QVERIFY(w->tboxBevakningspris->text().isEmpty());
        // Picture4 steps back one object, from 11 to 10,1.
        w->Picture4_Click();
        QCOMPARE(w->TboxObjektnr->text(), QString("10,1"));
        QCOMPARE(w->labObjektBesk->toPlainText(), QString("Lampa"));
    }

    void enterSavesAndClosingEnablesTheList()
    {
        frmAnbud *w = open();
        QSignalSpy enabled(w, &frmAnbud::objectListEnableRequested);
        w->tboxKöpareNr->setText("9");
        w->TboxObjektnr->setText("4");
        w->tboxPris->setText("400");
        // Return in the price box saves like the save button: the spy counts 1.
        QTest::keyClick(w->tboxPris, Qt::Key_Return);
        QCOMPARE(count("SELECT count(*) FROM anbud WHERE objektnummer = 4"), 1);
        QCOMPARE(enabled.count(), 1);
        // Closing also asks for the list to be enabled, so the count reaches 2.
        w->Command2_Click();
        QCOMPARE(enabled.count(), 2);
    }

    // The reserve question as a real box: once it is answered the keys go to
    // the customer box again, ready for the next bid.
    void enterAfterARealQuestionTypesIntoTheCustomerBox()
    {
        frmAnbud *w = open();
        // The window must be active for the keys and the focus check to reach its boxes.
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        w->tboxKöpareNr->setText("7");
        w->TboxObjektnr->setText("3");
        w->tboxPris->setFocus();
        QTest::keyClicks(w->tboxPris, "999");
        // For this scope the real box shows instead of the fixture's. Its texts are still
        // recorded, and the stored bid shows that the save went on.
        RealMessageBoxes boxes;
        QTest::keyClick(w->tboxPris, Qt::Key_Return);
        QCOMPARE(boxes.texts,
                 QStringList{"Bevakningspris är högre än anbudpris. Detta kan leda till att objektet säljs "
                             "under bevakningspris. Vill du avbryta?"});
        QVERIFY(storedBids().contains("7 3 999 -"));
        // QTRY because focus comes back to the customer box only after the box has closed and the
        // event loop has run.
        QTRY_COMPARE(QApplication::focusWidget(), w->tboxKöpareNr);
    }

    // The chosen customer's name, in both languages at the window's own
    // size: an ordinary name of up to 30 characters is shown whole, the marks
    // of its capitals with it; a longer one ends in "…" and its tool tip
    // shows it whole.
    void customerNamesAreShownWhole_data()
    {
        AddLanguageRows();
    }

    void customerNamesAreShownWhole()
    {
        QFETCH(int, language);
        const auto untranslated = translatedInto(language);
        // The ordinary names followed by the overlong one, so the last index is the one expected
        // to be cut with "…".
        const QList<CustomerNameParts> names = kOrdinaryNames + QList<CustomerNameParts>{kOverlongName};
        for (int i = 0; i < names.size(); ++i)
            insertCustomer(201 + i, names[i].first, names[i].last);
        frmAnbud *w = open();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        auto *label = qobject_cast<SteadyLabel *>(w->labNamn);
        QVERIFY(label);
        QStringList wrong;
        for (int i = 0; i < names.size(); ++i) {
            const QString name = names[i].whole();
            w->tboxKöpareNr->clear();
            QTest::keyClicks(w->tboxKöpareNr, QString::number(201 + i));
            // The third argument is true only for the overlong name, the one case where "…" and a
            // tool tip are expected.
            wrong << NameLabelFaults(label, name, i == names.size() - 1);
        }
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("\n")));
    }

    // A brisk clerk with a customer number that names nobody: the refusal is
    // a real box, the number stands selected in the customer box, and the 9
    // typed straight after replaces it instead of making 559. The name beside
    // the box follows the keys, long or missing, and no box moves with it.
    void aNumberTypedAfterARealRefusalReplacesTheCustomer()
    {
        insertCustomer(77, "Maximiliana Augusta", "Bernadotte af Wisborg-Löwenhielm");
        frmAnbud *w = open();
        w->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(w));
        // The places of the boxes before any typing. check() compares against them after each step
        // to show that a long or missing name moves no box.
        const QMap<QString, QRect> before = BoxPlaces(w);
        QStringList moved;
        auto check = [&](const QString &step) {
            for (const QString &line : MovedBoxes(before, BoxPlaces(w)))
                moved << step + ": " + line;
        };
        // Clicks and keys come in quick succession, and all go to the window as they would from
        // the clerk.
        ClickBriskly(w, StartOf(w->tboxKöpareNr, w));
        TypeBriskly(w, "77");
        QCOMPARE(w->labNamn->text(), QString("Maximiliana Augusta Bernadotte af Wisborg-Löwenhielm"));
        check("long name");
        PressBriskly(w, Qt::Key_Backspace, 2);
        TypeBriskly(w, "55");
        QCOMPARE(w->labNamn->text(), QString("Kund saknas..."));
        check("no customer");
        ClickBriskly(w, StartOf(w->TboxObjektnr, w));
        PressBriskly(w, Qt::Key_End);
        // End and four backspaces empty the object box, whatever short number it held on opening,
        // before 4 is typed.
        PressBriskly(w, Qt::Key_Backspace, 4);
        TypeBriskly(w, "4");
        ClickBriskly(w, StartOf(w->tboxPris, w));
        TypeBriskly(w, "600");
        {
            RealMessageBoxes boxes;
            PressBriskly(w, Qt::Key_Return);
            QCOMPARE(boxes.texts, QStringList{"Ingen registrerad köpare med köparenr:55"});
        }
        // Leaving the scope ended the real boxes, and the fixture's hook goes back in for the rest
        // of the test.
        log.install();
        QTRY_COMPARE(QApplication::focusWidget(), w->tboxKöpareNr);
        // Typing one key gives "9", not "559": the refused number stood selected and is replaced.
        TypeBriskly(w, "9");
        QCOMPARE(w->tboxKöpareNr->text(), QString("9"));
        PressBriskly(w, Qt::Key_Return);
        // The customer 9, with object 4 and 600 kept from the refused save, is stored as typed.
        QVERIFY2(storedBids().contains("9 4 600 -"), qPrintable(storedBids().join(" | ")));
        check("saved");
        QVERIFY2(moved.isEmpty(), qPrintable(moved.join("\n")));
    }
};

// Builds the application object and runs every private slot, with the init and cleanup pair around
// each test.
QTEST_MAIN(AdvanceBidsTest)
#include "test_advance_bids.moc"
