// The payment desk's buyer summary on a real database: the buyer, his
// objects, the amounts box by box, the checks of the number box, the
// royalty notices, the invoice date, the grid's clicks and the payment kinds.

#include "tests/klubbix/payments/PaymentTestSupport.h"

#include "platform/ui/FlexGrid.h"
#include "klubbix/objects/frmAddObject.h"
#include "klubbix/payments/frmBetalning.h"
#include "klubbix/objects/frmVisaObjekt.h"
#include "shared/data/modAccessHandler.h"
#include "tests/support/ClerkHands.h"
#include "tests/support/ShownNames.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTest>

using klubbix::frmAddObject;
using klubbix::frmBetalning;
using klubbix::frmVisaObjekt;
using namespace pay;

namespace {

// Shown for empty, blank or non-numeric text; the case table expects a Critical box titled
// "Olovligt tecken", and the typed text stays in the box.
const QString kNotANumber = QStringLiteral("Olovligt tecken har används!");
// Any apostrophe in the number box gets this message ahead of any lookup, so "1 OR '1'='1" is
// stopped the same way as "7'".
const QString kApostrophe = QStringLiteral("Olovligt tecken har används: '");

// Starts at row 1 to skip the header row, but keeps the empty row the desk leaves last, so three
// objects give four texts with "" at the end.
QStringList column(const FlexGrid &grid, int col)
{
    QStringList texts;
    for (int row = 1; row < grid.rows(); ++row)
        texts << grid.textMatrix(row, col);
    return texts;
}

// The amount boxes: Pris, Moms, Köpare avgift, Slagavgift, Droit de suite, Summa.
QStringList amounts(const frmBetalning &desk)
{
    return {desk.tboxSummaExMoms->text(), desk.tboxMoms->text(),        desk.tboxKöpareAvg->text(),
            desk.tboxSlagAvgift->text(),  desk.tboxDroitDeSuit->text(), desk.tboxSummaInkMoms->text()};
}

} // namespace

// Each test gets a fresh environment and database from init and tears both down in cleanup; the
// desk pointer is set by openDesk or by the object list test.
class PaymentDeskTest : public QObject
{
    Q_OBJECT

    TestEnvironment *env = nullptr;
    // Every message the desk shows lands here through the hook, so an empty list proves that no
    // notice or error came up.
    QList<ShownMessage> shown;
    // The desk is the single instance frmBetalning::Show returns; cleanup deletes it through
    // Instance, so this pointer only borrows it.
    frmBetalning *desk = nullptr;

    // Setting the text alone starts nothing; the summary runs on Return in the number box, or when
    // the unpaid box is toggled by the mouse.
    void summary(const QString &number)
    {
        desk->tboxAktionsnr->setText(number);
        QTest::keyClick(desk->tboxAktionsnr, Qt::Key_Return);
    }

private Q_SLOTS:
    void init()
    {
        env = new TestEnvironment;
        // Unlike the paper test, this opens the translated database, whose captions and messages
        // the tests compare in Swedish.
        QVERIFY(OpenTranslatedDatabase(*env));
        shown.clear();
        RecordMessages(shown);
        // A royalty of 5 % above 2 000 is set by default so the summary asks nothing; tests that
        // want the notices reset it with setDds(0, 0).
        setDds(5, 2000);
    }
    void cleanup()
    {
        // Windows are deleted before the database connection closes, since they may still hold
        // queries on it.
        if (frmBetalning *open = frmBetalning::Instance())
            delete open;
        desk = nullptr;
        if (frmVisaObjekt *view = frmVisaObjekt::Instance())
            delete view;
        SetMessageHook({});
        CloseDatabaseConnection();
        delete env;
    }

    // The auction is opened before the desk is shown because the desk's labels take its rates when
    // shown; workedExample checks them before any summary.
    void openDesk(const QString &vat = "25", const QString &fee = "18", const QString &hammer = "20",
                  qint16 vatFree = 0)
    {
        openAuction(vat, fee, hammer, vatFree);
        desk = frmBetalning::Show();
    }

    // Sums the three unpaid objects of buyer 7 in this auction: 1 500 + 2 345 + 1 250 = 5 095; VAT
    // 25 % is 1 273,75 giving 1 274; fee 18 % is 917,1 giving 917; hammer fee 20 for each of three
    // is 60; royalty only on 2 345, above 2 000, 117,25 giving 117; total 7 463.
    void workedExample()
    {
        openDesk();
        insertCustomer(7);
        insertObject(3, "7", "1500");
        // A decimal object number is shown with a comma ("12,1"), and the apostrophe in the
        // description passes through to the grid unchanged.
        insertObject(12.1, "7", "2345", {{"droitdesuit", kDds}, {"beskrivning", "Tavla, 'olja'"}});
        insertObject(20, "7", "1250", {{"droitdesuit", kDds}});
        insertObject(21, "7", "999", {{"betald", "Ja"}});       // paid: not summed
        insertObject(22, "8", "5000");                           // another buyer
        insertObject(3, "7", "7000", {}, kOther);                // another auction

        QCOMPARE(desk->labMoms->text(), "+ Moms 25%");
        QCOMPARE(desk->labKöpareAvg->text(), "+ Köpareavg 18%");
        QCOMPARE(desk->labSlagavgift->text(), "+ Slagavgift 20");
        QCOMPARE(desk->labDDS->text(), "+ Droit De Suite 5%");

        summary("7");
        QVERIFY2(shown.isEmpty(), qPrintable(shown.value(0).text));
        QCOMPARE(amounts(*desk), QStringList({"5 095", "1 274", "917", "60", "117", "7 463"}));
        // The rounded figure is filled in even while its box and label stay hidden.
        QCOMPARE(desk->tboxAvrundning->text(), "7 465");
        QVERIFY(desk->tboxAvrundning->isHidden());
        QVERIFY(desk->labAvrundning->isHidden());
        // Inserted below the header one by one: the highest number first, and
        // the empty row last.
        QCOMPARE(column(*desk->MSFlexGrid1, 0), QStringList({"20", "12,1", "3", ""}));
        QCOMPARE(column(*desk->MSFlexGrid1, 1), QStringList({"Vas", "Tavla, 'olja'", "Vas", ""}));
        QCOMPARE(column(*desk->MSFlexGrid1, 3), QStringList({"1 250", "2 345", "1 500", ""}));
        QCOMPARE(column(*desk->MSFlexGrid1, 4), QStringList({"Nej", "Nej", "Nej", ""}));
        // Five columns; the Kundnr column is not checked here.
        QCOMPARE(desk->MSFlexGrid1->formatString(), "Objektnr | Beskrivning | Kundnr | Pris | Betald");
        QCOMPARE(desk->tboxFöretagsnamn->text(), "Berg AB");
        QCOMPARE(desk->tboxFörnamn->text(), "Anna");
        QCOMPARE(desk->tboxEfternamn->text(), "Berg");
        QCOMPARE(desk->tboxAdress->text(), "Storgatan 1");
        QCOMPARE(desk->tboxPostnr->text(), "123 45");
        QCOMPARE(desk->tboxOrt->text(), "Lund");
        // Hidden because buyer 7 has no row in kostnader; invoiceDateFromCosts shows when it
        // appears.
        QVERIFY(desk->LabFakturadatum->isHidden());
    }

    // Fee 18 %, hammer fee 20 and DDS 5 % above 2000 unless a row says otherwise.
    void deskCases_data()
    {
        QTest::addColumn<QString>("vat");
        QTest::addColumn<qint16>("vatFree");
        QTest::addColumn<QString>("fee");
        QTest::addColumn<QString>("hammer");
        QTest::addColumn<QString>("objects"); // price[:D][:paid] separated by ";"
        QTest::addColumn<bool>("onlyUnpaid");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<int>("gridRows");

        const qint16 no = 0;
        // 25 % of 5 250 is 1 312,5, rounded to the even 1 312; fee 18 % is 945; one hammer fee 20;
        // total 7 527.
        QTest::newRow("VAT on a half goes to the even krona")
            << "25" << no << "18" << "20" << "5250" << true << QStringList{"5 250", "1 312", "945", "20", "0", "7 527"}
            << 3;
        // 7 % of 150 is 10,5, rounded to the even 10, so the total is 160.
        QTest::newRow("7 % of 150 gives 10") << "0" << no << "7" << "0" << "150" << true
                                             << QStringList{"150", "0", "10", "0", "0", "160"} << 3;
        // The VAT box shows 0; fee 18 % of 3 845 is 692,1 giving 692; two hammer fees 40; royalty
        // 5 % of 2 345 giving 117; total 4 694.
        QTest::newRow("VAT-free auction") << "25" << qint16(1) << "18" << "20" << "1500;2345:D" << true
                                          << QStringList{"3 845", "0", "692", "40", "117", "4 694"} << 4;
        // 12 % of 1 000 gives the 120 shown, not the 125 of 12,5 %.
        QTest::newRow("VAT 12,5 works as 12") << "12,5" << no << "18" << "20" << "1000" << true
                                              << QStringList{"1 000", "120", "180", "20", "0", "1 320"} << 3;
        // A price equal to the threshold pays no royalty; only a price above it does.
        QTest::newRow("price at the threshold") << "25" << no << "18" << "20" << "2000:D" << true
                                                << QStringList{"2 000", "500", "360", "20", "0", "2 880"} << 3;
        // 5 % of the whole 2 001 is 100,05, giving 100; VAT 500,25 gives 500 and fee 360,18 gives
        // 360.
        QTest::newRow("one krona above the threshold") << "25" << no << "18" << "20" << "2001:D" << true
                                                       << QStringList{"2 001", "500", "360", "20", "100", "2 981"}
                                                       << 3;
        // Grid rows are the header, one row per listed object and the empty last row, so no
        // objects leaves two.
        QTest::newRow("no objects") << "25" << no << "18" << "20" << "" << true
                                    << QStringList{"0", "0", "0", "0", "0", "0"} << 2;
        QTest::newRow("only paid objects") << "25" << no << "18" << "20" << "100:paid" << true
                                           << QStringList{"0", "0", "0", "0", "0", "0"} << 2;
        // With the box unticked, the paid 100 is summed with the 200: VAT 75, fee 54, hammer fees
        // 40, total 469.
        QTest::newRow("unticked: paid ones too") << "25" << no << "18" << "20" << "100:paid;200" << false
                                                 << QStringList{"300", "75", "54", "40", "0", "469"} << 4;
        // Empty or blank VAT, fee and hammer texts add nothing, so the total equals the price.
        QTest::newRow("empty and blank fee texts count as 0") << "" << no << " " << "" << "100" << true
                                                              << QStringList{"100", "0", "0", "0", "0", "100"} << 3;
    }
    void deskCases()
    {
        QFETCH(QString, vat);
        QFETCH(qint16, vatFree);
        QFETCH(QString, fee);
        QFETCH(QString, hammer);
        QFETCH(QString, objects);
        QFETCH(bool, onlyUnpaid);
        QFETCH(QStringList, expected);
        QFETCH(int, gridRows);

        openDesk(vat, fee, hammer, vatFree);
        insertCustomer(7);
        // Object numbers start at 1 and count up per listed item; "D" gives the royalty and "paid"
        // marks the object paid.
        double number = 1;
        for (const QString &item : objects.split(u';', Qt::SkipEmptyParts)) {
            const QStringList parts = item.split(u':');
            insertObject(number++, "7", parts[0],
                         {{"droitdesuit", parts.contains("D") ? kDds : "0"},
                          {"betald", parts.contains("paid") ? "Ja" : "Nej"}});
        }
        desk->tboxAktionsnr->setText("7");
        // The checkbox starts ticked, so one mouse click unticks it and runs the summary;
        // otherwise Return runs it with only unpaid objects.
        if (!onlyUnpaid)
            desk->checkVisaObetaldaObjekt->click(); // a toggle by the mouse runs the summary
        else
            QTest::keyClick(desk->tboxAktionsnr, Qt::Key_Return);
        QVERIFY2(shown.isEmpty(), qPrintable(shown.value(0).text));
        QCOMPARE(amounts(*desk), expected);
        QCOMPARE(desk->MSFlexGrid1->rows(), gridRows);
        // Only a VAT-free auction disables the VAT box and its label; the amount is 0 either way.
        QCOMPARE(desk->tboxMoms->isEnabled(), vatFree == 0);
        QCOMPARE(desk->labMoms->isEnabled(), vatFree == 0);
    }

    void royaltyNoticesAsOftenAsAsked()
    {
        openDesk();
        // With no royalty rate or threshold set, the summary asks for them as Information notices,
        // which the hook answers with Ok.
        setDds(0, 0);
        insertCustomer(7);
        insertObject(1, "7", "100");
        insertObject(2, "7", "200", {{"droitdesuit", kDds}});
        insertObject(3, "7", "300", {{"droitdesuit", kDds}});
        insertObject(4, "7", "0", {{"droitdesuit", kDds}}); // not above 0: no rate asked
        summary("7");
        // Counts only Information notices whose text starts as given, so other messages cannot
        // raise the counts.
        const auto count = [this](const QString &start) {
            return std::count_if(shown.begin(), shown.end(), [&](const ShownMessage &m) {
                return m.text.startsWith(start) && m.icon == QMessageBox::Information;
            });
        };
        // The threshold is asked once for each of the four objects, with or without royalty.
        QCOMPARE(count("Gräns för DDS"), 4);
        // The rate is asked only for the 200 and 300 objects: both carry the royalty and lie above
        // the unanswered threshold, while the 0 object does not.
        QCOMPARE(count("Procentsats för DDS"), 2);
        // With the notices only acknowledged, no royalty is charged and the price sum is still
        // 600.
        QCOMPARE(desk->tboxDroitDeSuit->text(), "0");
        QCOMPARE(desk->tboxSummaExMoms->text(), "600");
    }

    // The notices as real boxes: once they are answered the keys go to the
    // number box again, for the next buyer.
    void keysStayInTheNumberBoxAfterRealNotices()
    {
        openDesk();
        setDds(0, 0);
        insertCustomer(7);
        insertObject(1, "7", "100");
        desk->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(desk));
        desk->tboxAktionsnr->setFocus();
        // These are real message boxes rather than the hook, so focus and window activation behave
        // as at the counter.
        RealMessageBoxes boxes;
        QTest::keyClicks(desk->tboxAktionsnr, "7");
        QTest::keyClick(desk->tboxAktionsnr, Qt::Key_Return);
        QVERIFY(!boxes.texts.isEmpty());
        QVERIFY(boxes.texts.first().startsWith("Gräns för DDS"));
        QCOMPARE(desk->tboxSummaExMoms->text(), "100");
        // QTRY waits for focus to come back once the boxes close.
        QTRY_COMPARE(QApplication::focusWidget(), desk->tboxAktionsnr);
    }

    // The first four rows fail the character checks and keep the text; the rest pass them and fail
    // the customer lookup, which clears the box.
    void numberBoxChecks_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::addColumn<bool>("keepsNumber");
        QTest::newRow("empty") << "" << kNotANumber << true;
        QTest::newRow("blanks") << "   " << kNotANumber << true;
        QTest::newRow("letters") << "abc" << kNotANumber << true;
        QTest::newRow("apostrophe first") << "7'" << kApostrophe << true;
        QTest::newRow("injection") << "1 OR '1'='1" << kApostrophe << true;
        // "1,5" and a thirty-digit number pass the character checks and reach the lookup, which
        // finds no such customer.
        QTest::newRow("decimals") << "1,5" << "Det finns ingen kund med kundnr: 1,5" << false;
        QTest::newRow("very long") << "123456789012345678901234567890"
                                   << "Det finns ingen kund med kundnr: 123456789012345678901234567890" << false;
        QTest::newRow("unknown") << "8" << "Det finns ingen kund med kundnr: 8" << false;
    }
    void numberBoxChecks()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        QFETCH(bool, keepsNumber);
        openDesk();
        insertCustomer(7);
        insertObject(1, "7", "1000");
        // A valid summary first, so the test can show that a rejected number leaves grid and
        // amounts as they were.
        summary("7");
        const QStringList before = amounts(*desk);
        QCOMPARE(before.first(), "1 000");

        // The box's colour is read inside the hook, while the message is up, because it is white
        // again once the message is closed.
        QColor painted;
        SetMessageHook([&](const ShownMessage &m) {
            shown << m;
            painted = desk->tboxAktionsnr->palette().color(QPalette::Base);
            return QMessageBox::Ok;
        });
        // A Return with bad text here, after buyer 7 was shown.
        summary(typed);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, message);
        if (keepsNumber) {
            QCOMPARE(shown[0].title, "Olovligt tecken");
            QCOMPARE(shown[0].icon, QMessageBox::Critical);
            QCOMPARE(desk->tboxAktionsnr->text(), typed);
        } else {
            QCOMPARE(shown[0].title, "INFO");
            QCOMPARE(shown[0].icon, QMessageBox::Information);
            QCOMPARE(painted, QColor(255, 0, 0));
            QCOMPARE(desk->tboxAktionsnr->text(), "");
            QCOMPARE(desk->tboxAktionsnr->palette().color(QPalette::Base), QColor(255, 255, 255));
        }
        // The buyer boxes are emptied; the grid and the amounts stay.
        QCOMPARE(desk->tboxFörnamn->text(), "");
        QCOMPARE(amounts(*desk), before);
        // Object 1 and the empty last row are still listed from buyer 7's summary.
        QCOMPARE(column(*desk->MSFlexGrid1, 0), QStringList({"1", ""}));
    }

    void leadingZerosAndBlanksNameTheCustomer()
    {
        openDesk();
        insertCustomer(7);
        insertObject(1, "7", "1000");
        // Blanks around the number and leading zeros are accepted and name customer 7.
        summary(" 007 ");
        QVERIFY2(shown.isEmpty(), qPrintable(shown.value(0).text));
        QCOMPARE(desk->tboxSummaExMoms->text(), "1 000");
        QCOMPARE(desk->tboxFörnamn->text(), "Anna");
    }

    // Customer 9's NULL and empty fields must clear the boxes filled for customer 7, not leave its
    // address behind.
    void nullAddressAfterAnAddress()
    {
        openDesk();
        insertCustomer(7);
        insertCustomer(9, {{"företagsnamn", QVariant()}, {"adress", QVariant()}, {"postnr", QVariant()},
                           {"ort", ""}, {"förnamn", QVariant()}});
        summary("7");
        QCOMPARE(desk->tboxAdress->text(), "Storgatan 1");
        summary("9");
        QVERIFY(shown.isEmpty());
        for (QLineEdit *box : {desk->tboxFöretagsnamn, desk->tboxFörnamn, desk->tboxAdress, desk->tboxPostnr,
                               desk->tboxOrt})
            QCOMPARE(box->text(), "");
        // The surname was not overridden for customer 9, so it still reads "Berg".
        QCOMPARE(desk->tboxEfternamn->text(), "Berg");
    }

    // Only a kostnader row for this buyer in the current auction shows the date; customer 8's row
    // belongs to kOther.
    void invoiceDateFromCosts()
    {
        openDesk();
        insertCustomer(7);
        insertCustomer(8);
        ExecOrFail("INSERT INTO kostnader (KUNDNR, AUKTIONSNAMN, FAKTURA_DATUM) VALUES (?, ?, ?)",
                   {7, kAuction, "2024-05-02 10:15:00"});
        ExecOrFail("INSERT INTO kostnader (KUNDNR, AUKTIONSNAMN, FAKTURA_DATUM) VALUES (?, ?, ?)",
                   {8, kOther, "2024-05-03 09:00:00"});
        // The invoice date comes and goes with the buyer; the boxes stay.
        const QMap<QString, QRect> before = BoxPlaces(desk);
        summary("7");
        QVERIFY(desk->LabFakturadatum->isVisibleTo(desk));
        QCOMPARE(desk->LabFakturadatum->text(), "Fakturerad: 2024-05-02 10:15:00");
        QCOMPARE(desk->LabFakturadatum->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        QStringList moved = MovedBoxes(before, BoxPlaces(desk));
        summary("8"); // invoiced for another auction only
        QVERIFY(!desk->LabFakturadatum->isVisibleTo(desk));
        moved += MovedBoxes(before, BoxPlaces(desk));
        QVERIFY2(moved.isEmpty(), qPrintable(moved.join("\n")));
    }

    // The non-numeric price of object 2 stops the summary after the grid is filled and before any
    // amount is set.
    void priceThatIsNoNumberStopsTheSummary()
    {
        openDesk();
        insertCustomer(7);
        insertObject(1, "7", "100");
        insertObject(2, "7", "12 kr");
        summary("7");
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, "Priset är inget tal för objekt 2: 12 kr");
        // The rows listed so far stay; the amounts were not reached.
        QCOMPARE(column(*desk->MSFlexGrid1, 0), QStringList({"2", "1", ""}));
        QCOMPARE(desk->tboxSummaExMoms->text(), "");
    }

    // Renaming kostnader makes the invoice-date query fail; the error text names the table and has
    // an empty title.
    void databaseErrorShowsItsDescription()
    {
        openDesk();
        insertCustomer(7);
        ExecOrFail("ALTER TABLE kostnader RENAME TO kostnader_gone");
        summary("7");
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown[0].text.contains("kostnader"));
        QCOMPARE(shown[0].title, "");
        // Only the header and the empty row remain, so the failure came before any object was
        // listed.
        QCOMPARE(desk->MSFlexGrid1->rows(), 2);
    }

    void typingTicksTheBoxAgain()
    {
        openDesk();
        desk->checkVisaObetaldaObjekt->setChecked(false);
        // Any key in the number box ticks the unpaid box again; unlike a mouse click, this runs no
        // summary.
        QTest::keyClick(desk->tboxAktionsnr, Qt::Key_1);
        QVERIFY(desk->checkVisaObetaldaObjekt->isChecked());
        QVERIFY(shown.isEmpty()); // no summary ran
    }

    // A click colours all five cells of the current row red; a second click on the same row, in
    // any column, makes it white again.
    void clickMarksTheRow()
    {
        openDesk();
        insertCustomer(7);
        insertObject(1, "7", "100");
        insertObject(2, "7", "200");
        summary("7");
        FlexGrid *grid = desk->MSFlexGrid1;
        // Reading a colour moves the current cell, so the test sets the row and column again
        // before each click.
        auto colourOf = [grid](int row, int col) {
            grid->setRow(row);
            grid->setCol(col);
            return grid->cellBackColor();
        };
        grid->setRow(2);
        grid->setCol(1);
        desk->MSFlexGrid1_Click();
        for (int col = 0; col < 5; ++col)
            QCOMPARE(colourOf(2, col), QColor(255, 0, 0));
        QCOMPARE(colourOf(1, 0), QColor(255, 255, 255));
        grid->setRow(2);
        grid->setCol(3);
        desk->MSFlexGrid1_Click();
        QCOMPARE(colourOf(2, 0), QColor(255, 255, 255));
    }

    void doubleClickOpensTheObject()
    {
        openDesk();
        insertCustomer(7);
        insertObject(1, "7", "100");
        insertObject(12.1, "7", "200");
        summary("7");
        // Double-clicking the empty last row opens no object view.
        desk->MSFlexGrid1->setRow(desk->MSFlexGrid1->rows() - 1); // the empty last row
        desk->MSFlexGrid1_DblClick();
        QVERIFY(!frmVisaObjekt::Instance());

        bool wired = false;
        desk->setObjectViewWiring([&wired](frmVisaObjekt *) { wired = true; });
        // Row 1 holds object 12,1, the highest number, which the view loads and which becomes the
        // current object number.
        desk->MSFlexGrid1->setRow(1);
        desk->MSFlexGrid1_DblClick();
        QVERIFY2(shown.isEmpty(), qPrintable(shown.value(0).text));
        QVERIFY(frmVisaObjekt::Instance());
        QCOMPARE(frmVisaObjekt::Instance()->LoadedObjectNumber().value_or(-1), 12.1);
        QCOMPARE(gblCurrentObjectNumber, 12.1);
        QVERIFY(wired);
    }

    // The other-kinds list holds the distinct TYP values in INKOMSTER, leaving out the built-in
    // kinds in this list and empty or blank ones; Swish, given twice, is listed once.
    void freePaymentKinds()
    {
        for (const char *kind : {"Kontant", "Faktura", "Check", "Kort", "Konto", "Swish", "", "  ", "O'Kort", "Swish"})
            ExecOrFail("INSERT INTO INKOMSTER (AUKTIONSNAMN, DATUM, BESKRIVNING, TYP) VALUES (?, ?, ?, ?)",
                       {kAuction, "2024-05-01 10:00:00", "x", QString::fromUtf8(kind)});
        openDesk();
        QStringList items;
        for (int i = 0; i < desk->cboAnnatBetSätt->count(); ++i)
            items << desk->cboAnnatBetSätt->itemText(i);
        // Sorted because the list's order is not what is tested.
        items.sort();
        QCOMPARE(items, QStringList({"O'Kort", "Swish"}));
        QVERIFY(!desk->cboAnnatBetSätt->isEnabled());
        // Only the other-kind option enables the list, and PaymentKind then returns its edit text;
        // otherwise it names the chosen option, Kontant by default.
        QCOMPARE(desk->PaymentKind(), "Kontant");
        desk->optOtherBet->setChecked(true);
        QVERIFY(desk->cboAnnatBetSätt->isEnabled());
        desk->cboAnnatBetSätt->setEditText("Swish");
        QCOMPARE(desk->PaymentKind(), "Swish");
        desk->optKort->setChecked(true);
        QVERIFY(!desk->cboAnnatBetSätt->isEnabled());
        QCOMPARE(desk->PaymentKind(), "Kort");
    }

    // The list of other payment kinds shows the ring of Å and the dots of
    // Ä and Ö.
    void paymentKindsSeenWhole()
    {
        for (const char *kind : {"Återbetalning", "Överföring", "Ägarbyte"})
            ExecOrFail("INSERT INTO INKOMSTER (AUKTIONSNAMN, DATUM, BESKRIVNING, TYP) VALUES (?, ?, ?, ?)",
                       {kAuction, "2024-05-01 10:00:00", "x", QString::fromUtf8(kind)});
        openDesk();
        QVERIFY(QTest::qWaitForWindowExposed(desk));
        desk->optOtherBet->setChecked(true);
        // Checked only once the window is exposed and the list enabled, so its items are drawn.
        const QStringList cut = MarksCutIn(desk->cboAnnatBetSätt);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
    }

    void openedFromTheObjectList()
    {
        openAuction();
        // The desk is opened from the object list's menu item, and later from its toolbar button
        // 7.
        frmAddObject *list = frmAddObject::Load();
        QVERIFY(list->Toolbar1Button(7)->isEnabled());
        list->MenuItem("mBetalningAvVaror")->trigger();
        desk = frmBetalning::Instance();
        QVERIFY(desk);
        QVERIFY(list->isEnabled());
        QCOMPARE(desk->windowTitle(), "Betalning köpare med köparenr");
        // Closing the desk enables the list, whoever disabled it.
        list->setEnabled(false);
        desk->close();
        QTRY_VERIFY(!frmBetalning::Instance());
        QVERIFY(list->isEnabled());
        list->Toolbar1Button(7)->trigger();
        QVERIFY(frmBetalning::Instance());
        // Closing the auction closes the desk with it.
        list->close();
        QTRY_VERIFY(!frmBetalning::Instance());
        // The desk is gone, so the pointer is cleared rather than left dangling.
        desk = nullptr;
    }
};

QTEST_MAIN(PaymentDeskTest)
#include "test_payment_desk.moc"
