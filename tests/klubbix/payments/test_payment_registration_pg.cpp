// Taking payment at the desk on a real database with the recording output
// and a scripted printer dialog: the registration (number, receipt rows,
// payment row, paid marks) as one whole, the copies setting, a cancel, a
// receipt that does not go out, receipt numbers, a second connection that
// writes while the receipt is out, an object number held twice, nothing left
// to pay and amounts changed meanwhile, a press during a registration, two
// real processes paying the same buyers at once, the document family, the
// links and one registration through real LibreOffice.

#include "tests/klubbix/payments/PaymentTestSupport.h"
#include "tests/support/BothEngines.h"

#include "klubbix/payments/PaymentRegistration.h"
#include "klubbix/payments/frmBetalning.h"
#include "platform/core/ProgramFolder.h"
#include "platform/documents/DocumentOutput.h"
#include "platform/documents/XlsxReader.h"
#include "platform/ui/FlexGrid.h"
#include "shared/data/modAccessHandler.h"
#include "shared/ui/ClickLabel.h"
#include "tests/support/TestProgramFolder.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

using klubbix::frmBetalning;
using namespace pay;

namespace {

// Parses delivered document bytes as a workbook. An unreadable one aborts the whole run through
// qFatal, so no cell check ever runs on an empty sheet.
XlsxSheet sheetOf(const QByteArray &bytes)
{
    const std::optional<XlsxSheet> sheet = ReadXlsxSheet(bytes);
    if (!sheet)
        qFatal("unreadable workbook");
    return *sheet;
}

// These are the exact texts the desk must show when a registration is refused. They are compared
// verbatim, so any change to the desk's wording has to be copied here.
const QString kNothingToPay = "Köparen har inga obetalda objekt i auktionen. Inget har registrerats.";
const QString kAmountsChanged = "Köparens belopp har ändrats sedan de visades. Inget har registrerats. Kontrollera de "
                                "nya beloppen och registrera igen.";

} // namespace

// init builds a fresh TestEnvironment and database for every slot, and cleanup tears it down. The
// fields hold the state that the installed message, output and printer hooks read and write
// through captured `this`.
class PaymentRegistrationTest : public QObject
{
    Q_OBJECT

    TestEnvironment *env = nullptr;
    // Holds every message passed to the message hook, in the order shown. Tests read the last one,
    // or require the list to be empty after a clean registration.
    QList<ShownMessage> shown;
    // Holds the button the hook returns for every message. It is read when each message is shown,
    // so a test can change it between two actions.
    QMessageBox::StandardButton answer = QMessageBox::Ok;
    frmBetalning *desk = nullptr;
    // Records each output call, and delivered() returns the bytes of each delivered document. Its
    // onDeliver and failDeliver members let a test act inside delivery or make delivery fail.
    RecordingOutput output;
    // Counts how many times the printer chooser was called. It tells a printed run, which counts
    // 1, apart from a shown one or a refusal before the dialog, which count 0.
    int dialogs = 0;
    // Returned by the chooser on every call. Tests set cancelled, copies or pdfFile on it before
    // clicking.
    PrinterChoice choice;

    // Opens the auction with fixed arguments first, so the desk comes up on that auction. It keeps
    // the shown instance in `desk`, and cleanup deletes that instance.
    void openDesk()
    {
        openAuction("25", "18", "20");
        desk = frmBetalning::Show();
    }
    // Return is pressed after setText so the desk acts on the number as a user would. Tests that
    // only call setText leave the check to the control they trigger next.
    void setBuyer(const QString &number)
    {
        desk->tboxAktionsnr->setText(number);
        QTest::keyClick(desk->tboxAktionsnr, Qt::Key_Return);
    }
    // Returns the six summary fields in the same order as the first six inkomster columns read by
    // paymentRow. After spaces are removed, as in "2 345" becoming "2345", the two lists compare
    // one to one.
    QStringList amounts() const
    {
        return {desk->tboxSummaExMoms->text(), desk->tboxSlagAvgift->text(), desk->tboxKöpareAvg->text(),
                desk->tboxMoms->text(),        desk->tboxDroitDeSuit->text(), desk->tboxSummaInkMoms->text()};
    }
    // `where` is pasted into the SQL unchanged. The result is the first matching row as nine
    // strings, or an empty list if none matches. With the default any row counts, so callers
    // filter by buyer once there is more than one payment.
    QStringList paymentRow(const QString &where = "1 = 1")
    {
        QSqlQuery q(gblConnection());
        q.exec("SELECT summa_pris, summa_slag, summa_avgift, summa_moms, summa_dds, total_summa, typ, beskrivning, "
               "KUNDNR_KÖP FROM inkomster WHERE " + where);
        QStringList values;
        if (q.next())
            for (int i = 0; i < 9; ++i)
                values << q.value(i).toString();
        return values;
    }

    // The upgraded database on `engine` with translation on, the desk's
    // hooks and settings, and buyers 7 and 8.
    void openOn(SqlEngine engine)
    {
        OPEN_UPGRADED_ON(*env, engine);
        gblTranslationOn = true;
        gblLanguageIndex = 1;
        LoadTranslations();
        shown.clear();
        answer = QMessageBox::Ok;
        // The hook records the message, then answers with `answer` as it stands at that moment.
        // invoicesForEveryUnpaidBuyerAsked relies on this to switch from Cancel to Ok.
        SetMessageHook([this](const ShownMessage &m) {
            shown << m;
            return answer;
        });
        // Each test starts with an empty recording, installed by pointer. cleanup removes it
        // before the environment goes.
        output = RecordingOutput();
        SetDocumentOutput(&output);
        dialogs = 0;
        choice = PrinterChoice();
        choice.printer = "Kassan";
        // Each call to the chooser is counted, and it returns a copy of `choice` as it is at that
        // moment.
        SetPrinterChooser([this] {
            ++dialogs;
            return choice;
        });
        setDds(5, 2000);
        // The default of two copies explains most row counts below. One unpaid object gives 2
        // kvitto rows, and buyer 7's two unpaid objects in registrationIsOneWhole give 4.
        gblSettings.ReceiptCopies = "2";
        gblSettings.UseReceiptTemplate = 0;
        // Only customers 7 and 8 exist here. Buyer 9, used below, has objects but no customer row
        // on purpose.
        insertCustomer(7);
        insertCustomer(8);
    }

private Q_SLOTS:
    // The cases with engine rows open theirs, the others SQLite.
    void init()
    {
        env = new TestEnvironment;
        openOn(RowEngine());
    }
    // The desk is deleted while the connection is still open. The hooks, which capture this test's
    // members, are cleared before the environment is deleted and the next test installs its own.
    void cleanup()
    {
        if (frmBetalning *open = frmBetalning::Instance())
            delete open;
        desk = nullptr;
        SetPrinterChooser({});
        SetDocumentOutput(nullptr);
        SetMessageHook({});
        CloseDatabaseConnection();
        delete env;
    }

    // Buyer 7 owes objects 1 and 2, has already paid object 3, and object 4 belongs to buyer 8.
    // One card payment must produce one receipt number, 4 receipt rows (2 objects × 2 copies), one
    // payment row equal to the shown summary, and new paid marks on objects 1 and 2 only.
    void registrationIsOneWhole()
    {
        openDesk();
        insertObject(1, "7", "1000");
        insertObject(2, "7", "2345", {{"droitdesuit", kDds}});
        insertObject(3, "7", "500", {{"betald", "Ja"}, {"betald_datum", "2024-01-01 10:00:00"}});
        insertObject(4, "8", "700");
        // The leading zeros in "007" must still resolve to customer 7, since every check queries
        // kundnr_köp = '7'.
        setBuyer("007");
        // The summary is captured before the click, so the payment row is compared with what the
        // desk displayed when the button was pressed.
        const QStringList summary = amounts();
        desk->optKort->setChecked(true);
        desk->cmdKvitto->click();
        QVERIFY2(shown.isEmpty(), qPrintable(shown.value(0).text));

        QCOMPARE(dialogs, 1);
        QCOMPARE(QueryCount("SELECT count(DISTINCT kvittonr) FROM kvitto"), 1);
        QCOMPARE(QueryCount("SELECT count(*) FROM kvitto WHERE kvittonr = 1 AND kundnr_köp = '7'"), 4); // 2 copies
        QCOMPARE(QueryCount("SELECT count(*) FROM inkomster"), 1);
        QStringList expected;
        for (const QString &a : summary)
            expected << QString(a).remove(u' ');
        // The payment kind follows the checked radio button. The description carries the number
        // without its leading zeros.
        expected << "Kort" << "Inbetalning av kundnr:7" << "7";
        QCOMPARE(paymentRow(), expected);
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt WHERE betald = 'Ja' AND kundnr_köp = '7' AND "
                            "betald_datum > '2024-01-01 10:00:00'"),
                 2);
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt WHERE objektnr = 3 AND betald_datum = '2024-01-01 10:00:00'"),
                 1);
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt WHERE objektnr = 4 AND betald = 'Nej'"), 1);

        // The document is prepared once and delivered once per copy, and the last delivery goes to
        // the printer the chooser returned.
        QCOMPARE(output.count(RecordingOutput::Call::Prepare), 1);
        QCOMPARE(output.delivered().size(), 2);
        QCOMPARE(output.calls.last().printer.printer, QString("Kassan"));
        const XlsxSheet receipt = sheetOf(output.delivered().first());
        QCOMPARE(receipt.cell("H9").text, QString("Kvitto nr: 1"));
        // Receipt lines start at row 12 (see A12 in onlyThePayersObjectsAreMarked), so A13 = 2 is
        // object 2. Object 3, already paid, is not listed.
        QCOMPARE(receipt.cell("A13").number, 2.0);
        // After a registration the unpaid-only filter is off, so the grid lists all three of buyer
        // 7's objects, the earlier paid object 3 included.
        QVERIFY(!desk->checkVisaObetaldaObjekt->isChecked());
        // All his objects now, each paid.
        for (int row = 1; row <= 3; ++row)
            QCOMPARE(desk->MSFlexGrid1->textMatrix(row, 4), QString("Ja"));
    }

    // Each row covers one case. "0    " with trailing blanks still means zero copies: the payment
    // is written but there are no receipt rows and nothing is delivered. A blank setting means one
    // copy. A non-number writes nothing. A cancelled dialog writes nothing even with two copies,
    // so the dialog comes before anything is stored.
    void copiesSetting_data()
    {
        QTest::addColumn<QString>("copies");
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<int>("payments");
        QTest::addColumn<int>("receiptRows");
        QTest::addColumn<int>("delivered");
        QTest::newRow("0 copies") << "0    " << false << 1 << 0 << 0;
        QTest::newRow("blank counts as 1") << "     " << false << 1 << 1 << 1;
        QTest::newRow("not a number") << "abc" << false << 0 << 0 << 0;
        QTest::newRow("a cancelled dialog") << "2" << true << 0 << 0 << 0;
    }
    void copiesSetting()
    {
        QFETCH(QString, copies);
        QFETCH(bool, cancel);
        QFETCH(int, payments);
        QFETCH(int, receiptRows);
        QFETCH(int, delivered);
        openDesk();
        insertObject(1, "7", "1000");
        gblSettings.ReceiptCopies = copies;
        choice.cancelled = cancel;
        setBuyer("7");
        desk->cmdKvitto->click();
        QCOMPARE(QueryCount("SELECT count(*) FROM inkomster"), payments);
        QCOMPARE(QueryCount("SELECT count(*) FROM kvitto"), receiptRows);
        // With a single object, the number of paid objects equals the number of payments expected.
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt WHERE betald = 'Ja'"), payments);
        QCOMPARE(output.delivered().size(), delivered);
        if (copies == "abc")
            QCOMPARE(shown.last().text, QString("Antal kvitton i inställningarna är inget tal: abc"));
        else
            QVERIFY2(shown.isEmpty(), qPrintable(shown.value(0).text));
    }

    // Every non-empty input that names no customer, a fraction or a trailing apostrophe included,
    // gets the same unknown-customer message.
    void badNumbersWriteNothing_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << "" << "Ett 'Kundnr' måste anges först!";
        QTest::newRow("unknown") << "99" << "Det finns ingen kund med angivet 'Kundnr'";
        QTest::newRow("letters") << "abc" << "Det finns ingen kund med angivet 'Kundnr'";
        QTest::newRow("a fraction") << "1,5" << "Det finns ingen kund med angivet 'Kundnr'";
        QTest::newRow("an apostrophe") << "7'" << "Det finns ingen kund med angivet 'Kundnr'";
    }
    void badNumbersWriteNothing()
    {
        QFETCH(QString, typed);
        QFETCH(QString, message);
        openDesk();
        insertObject(1, "7", "1000");
        desk->tboxAktionsnr->setText(typed);
        // The menu action is triggered without pressing Return, so the check must happen at
        // registration time, before any printer dialog.
        desk->mnurbk->trigger();
        QCOMPARE(shown.last().text, message);
        QCOMPARE(dialogs, 0);
        QCOMPARE(QueryCount("SELECT count(*) FROM inkomster"), 0);
        QCOMPARE(QueryCount("SELECT count(*) FROM kvitto"), 0);
        // A rejected non-empty number turns the field's background pure red. The empty case gives
        // its own message and is not checked for colour.
        if (!typed.isEmpty())
            QCOMPARE(desk->tboxAktionsnr->palette().color(QPalette::Base), QColor(255, 0, 0));
    }

    // An existing receipt 32767 from another auction makes the next number 32768. Numbering
    // continues from the highest stored number across auctions, past the 16-bit signed limit.
    void receiptNumbers()
    {
        openDesk();
        insertObject(1, "7", "1000");
        insertObject(2, "8", "1000");
        ExecOrFail("INSERT INTO kvitto (kvittonr, auktionsnamn, kundnr_köp, txt) VALUES (32767, 'Gammal', '1', 'x')");
        setBuyer("7");
        // The icon shows the receipt instead of printing. There is no dialog and one delivery in
        // Show mode, yet the receipt rows of both copies are still stored.
        desk->Picture10->clicked(); // shown: no dialog
        QCOMPARE(dialogs, 0);
        QCOMPARE(output.calls.first().mode, OutputMode::Show);
        QCOMPARE(output.delivered().size(), 1);
        QCOMPARE(QueryCount("SELECT count(*) FROM kvitto WHERE kvittonr = 32768"), 2); // rows of both copies
        QVERIFY2(shown.isEmpty(), qPrintable(shown.value(0).text));
        // A buyer with nothing left to pay: nothing written, shown or numbered.
        setBuyer("7");
        desk->Picture10->clicked();
        QCOMPARE(shown.last().text, kNothingToPay);
        QCOMPARE(QueryCount("SELECT count(*) FROM inkomster"), 1);
        QCOMPARE(output.calls.size(), 2);
        setBuyer("8");
        desk->Picture10->clicked();
        // Buyer 8 gets 32769, so the refused attempt consumed no number.
        QCOMPARE(QueryCount("SELECT count(*) FROM kvitto WHERE kvittonr = 32769 AND kundnr_köp = '8'"), 2);
        QCOMPARE(sheetOf(output.delivered().last()).cell("H9").text, QString("Kvitto nr: 32769"));
    }

    // With no stored receipts the first number is 1. A free-text payment kind containing an
    // apostrophe is stored verbatim in typ, column 6 of paymentRow. A newly created desk still
    // offers it in the combo box.
    void firstNumberAndFreeKind()
    {
        openDesk();
        insertObject(1, "7", "1000");
        setBuyer("7");
        desk->optOtherBet->setChecked(true);
        desk->cboAnnatBetSätt->setEditText("O'Kort");
        desk->cmdKvitto->click();
        QCOMPARE(QueryCount("SELECT count(*) FROM kvitto WHERE kvittonr = 1"), 2);
        QCOMPARE(paymentRow().value(6), QString("O'Kort"));
        delete desk;
        desk = frmBetalning::Show();
        QVERIFY(desk->cboAnnatBetSätt->findText("O'Kort") >= 0);
    }

    // The receipt goes out after the commit: a failure there says under
    // which number the payment stands and keeps it; and the lock is free
    // for others while the receipt is out.
    void receiptAfterTheCommit()
    {
        openDesk();
        insertObject(1, "7", "1000");
        insertObject(2, "8", "2000");
        // onDeliver runs while the receipt is being delivered. It opens a second connection to the
        // same database and changes buyer 8's object 2, which succeeds only if the registration no
        // longer blocks writes to objekt.
        bool otherWrote = false;
        output.onDeliver = [&] {
            QSqlDatabase other = QSqlDatabase::addDatabase("QODBC", "second");
            other.setDatabaseName(gblConnection().databaseName());
            if (other.open()) {
                QSqlQuery q(other);
                otherWrote = q.exec("UPDATE objekt SET beskrivning = 'Ändrad' WHERE objektnr = 2");
                if (!otherWrote)
                    qWarning() << q.lastError().text();
            } else {
                qWarning() << other.lastError().text();
                other.close();
            }
        };
        setBuyer("7");
        desk->cmdKvitto->click();
        // The connection is removed only after the lambda's local handle has gone out of scope, as
        // Qt requires.
        QSqlDatabase::removeDatabase("second");
        QVERIFY(otherWrote);
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt WHERE beskrivning = 'Ändrad'"), 1);

        output.onDeliver = {};
        // Delivery now fails with this text. The message must quote receipt number 2 and the
        // failure, and the payment, both receipt rows and the paid mark must remain.
        output.failDeliver = "lp: The printer or class does not exist.";
        setBuyer("8");
        desk->cmdKvitto->click();
        QCOMPARE(shown.last().text, QString("Betalningen är registrerad med kvittonummer 2. Kvittot kunde inte skrivas "
                                            "ut: lp: The printer or class does not exist."));
        QCOMPARE(QueryCount("SELECT count(*) FROM inkomster"), 2);
        QCOMPARE(QueryCount("SELECT count(*) FROM kvitto WHERE kvittonr = 2"), 2);
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt WHERE objektnr = 2 AND betald = 'Ja'"), 1);
    }

    // An object number held twice in the auction (an old database): paying
    // one buyer marks his own unpaid rows only, those the receipt lists.
    void onlyThePayersObjectsAreMarked()
    {
        // Object 13 appears three times: unpaid for buyer 5 at 1000, paid by buyer 5 at 400, and
        // unpaid for buyer 999 at 3000. Paying buyer 5 must mark only 13 at 1000 and 14 at 2000,
        // for 1000 + 2000 = 3000. With one copy that makes 2 receipt rows.
        openDesk();
        insertCustomer(5);
        insertCustomer(999);
        gblSettings.ReceiptCopies = "1";
        insertObject(13, "5", "1000");
        insertObject(13, "5", "400", {{"betald", "Ja"}, {"betald_datum", "2024-01-01 10:00:00"}});
        insertObject(14, "5", "2000");
        insertObject(13, "999", "3000");
        setBuyer("5");
        desk->cmdKvitto->click();
        QVERIFY2(shown.isEmpty(), qPrintable(shown.value(0).text));
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt WHERE kundnr_köp = '999' AND betald = 'Nej'"), 1);
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt WHERE betald_datum = '2024-01-01 10:00:00'"), 1);
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt WHERE kundnr_köp = '5' AND betald = 'Ja' AND "
                            "betald_datum > '2024-01-01 10:00:00'"),
                 2);
        // Receipt = receipt rows = payment = marks.
        const XlsxSheet receipt = sheetOf(output.delivered().last());
        QCOMPARE(receipt.cell("A12").number, 13.0);
        QCOMPARE(receipt.cell("A13").number, 14.0);
        // An empty A14 shows that neither the paid 400 row nor buyer 999's row reached the
        // receipt.
        QCOMPARE(receipt.cell("A14").type, XlsxCell::Type::Empty);
        QCOMPARE(QueryCount("SELECT count(*) FROM kvitto WHERE kvittonr = 1 AND kundnr_köp = '5'"), 2);
        QCOMPARE(paymentRow().value(0), QString("3000"));

        // The other buyer still owes his object, and pays it.
        setBuyer("999");
        QCOMPARE(desk->tboxSummaExMoms->text().remove(u' '), QString("3000"));
        desk->cmdKvitto->click();
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt WHERE betald = 'Nej'"), 0);
        // Both payments total 3000, so the row is picked by buyer rather than taken as the first
        // one found.
        QCOMPARE(paymentRow("KUNDNR_KÖP = '999'").value(0), QString("3000"));
    }

    // A registration that finds other figures than the desk shows writes
    // nothing and uses no number: a second press, everything paid meanwhile
    // at another desk, part of it paid meanwhile.
    void nothingWrittenOnOtherFigures()
    {
        // With one copy, buyer 7's registration leaves 1 payment, 1 receipt row and 2 output calls
        // (a prepare and one delivery). nothingNew checks that these totals have not moved.
        openDesk();
        gblSettings.ReceiptCopies = "1";
        insertObject(1, "7", "1000");
        insertObject(2, "8", "1000");
        insertObject(3, "8", "500");
        insertObject(4, "8", "700");
        setBuyer("7");
        desk->cmdKvitto->click();
        QCOMPARE(dialogs, 1);
        auto nothingNew = [this] {
            return QueryCount("SELECT count(*) FROM inkomster") == 1 && QueryCount("SELECT count(*) FROM kvitto") == 1 &&
                   output.calls.size() == 2;
        };

        // Pressed again: said at once, no printer dialog.
        desk->cmdKvitto->click();
        // A second press is refused before the printer dialog, since dialogs stays at 1.
        QCOMPARE(shown.last().text, kNothingToPay);
        QCOMPARE(dialogs, 1);
        QVERIFY(nothingNew());
        QVERIFY(!desk->checkVisaObetaldaObjekt->isChecked());
        QCOMPARE(desk->MSFlexGrid1->textMatrix(1, 4), QString("Ja"));

        // Everything paid at another desk after the summary was shown.
        setBuyer("8");
        // Buyer 8 shows 1000 + 500 + 700 = 2200. Everything is then paid behind the desk's back.
        QCOMPARE(desk->tboxSummaExMoms->text().remove(u' '), QString("2200"));
        ExecOrFail("UPDATE objekt SET betald = 'Ja' WHERE kundnr_köp = '8'");
        desk->cmdKvitto->click();
        // Here the dialog is shown (dialogs becomes 2), and the refusal comes from the check made
        // when writing. The grid is then reloaded with the filter off.
        QCOMPARE(dialogs, 2);
        QCOMPARE(shown.last().text, kNothingToPay);
        QVERIFY(nothingNew());
        for (int row = 1; row <= 3; ++row) // all three of his objects, paid
            QCOMPARE(desk->MSFlexGrid1->textMatrix(row, 4), QString("Ja"));

        // Part of it paid meanwhile: the new figures are shown.
        ExecOrFail("UPDATE objekt SET betald = 'Nej' WHERE kundnr_köp = '8'");
        desk->checkVisaObetaldaObjekt->setChecked(true);
        setBuyer("8");
        shown.clear();
        ExecOrFail("UPDATE objekt SET betald = 'Ja' WHERE objektnr = 2");
        desk->cmdKvitto->click();
        QCOMPARE(shown.last().text, kAmountsChanged);
        QCOMPARE(shown.last().icon, QMessageBox::Information);
        QVERIFY(nothingNew());
        QVERIFY(desk->checkVisaObetaldaObjekt->isChecked());
        QCOMPARE(desk->tboxSummaExMoms->text().remove(u' '), QString("1200"));

        // Registered again on what is now due, with the next number.
        shown.clear();
        // Pressing again registers the 1200 now due under number 2, so neither refusal used a
        // number. The 2 rows are 2 objects × 1 copy.
        desk->cmdKvitto->click();
        QVERIFY2(shown.isEmpty(), qPrintable(shown.value(0).text));
        QCOMPARE(paymentRow("KUNDNR_KÖP = '8'").value(0), QString("1200"));
        QCOMPARE(QueryCount("SELECT count(*) FROM kvitto WHERE kvittonr = 2 AND kundnr_köp = '8'"), 2);
        QCOMPARE(sheetOf(output.delivered().last()).cell("H9").text, QString("Kvitto nr: 2"));
    }

    // While the receipt goes out, a press of the button, the menu item or
    // the icon starts no second registration.
    void noSecondRegistrationWhileOneRuns()
    {
        // During delivery the handlers are also called directly and the menu action is triggered.
        // Calling cmdKvitto_Click directly bypasses the disabled button, so the handler itself
        // must ignore a press while a registration runs.
        openDesk();
        insertObject(1, "7", "1000");
        gblSettings.ReceiptCopies = "1";
        bool disabled = false;
        output.onDeliver = [&] {
            disabled = !desk->cmdKvitto->isEnabled() && !desk->mnurbk->isEnabled() && !desk->Picture10->isEnabled();
            desk->cmdKvitto_Click();
            desk->mnurbk->trigger();
            desk->Picture10_Click();
        };
        setBuyer("7");
        desk->cmdKvitto->click();
        output.onDeliver = {};
        QVERIFY(disabled);
        QVERIFY2(shown.isEmpty(), qPrintable(shown.value(0).text));
        QCOMPARE(dialogs, 1);
        QCOMPARE(output.calls.size(), 2);
        QCOMPARE(QueryCount("SELECT count(*) FROM inkomster"), 1);
        QVERIFY(desk->cmdKvitto->isEnabled() && desk->mnurbk->isEnabled() && desk->Picture10->isEnabled());
    }

    // Two workstations, each a real process driving its own desk, pay the
    // same buyers in the same order at the same moment: each buyer pays
    // once, the other desk is told there is nothing to pay, and the printed
    // receipt numbers are those stored, unique and without a gap. On the
    // SQLite file and on the database server.
    void twoWorkstationsPayTheSameBuyers_data() { AddEngineRows(); }
    // Buyer n owes object n at 100 + n, and every third buyer also owes object 1000 + n at 50, so
    // 40 buyers have two objects. Customers 7 and 8 already exist from openOn.
    void twoWorkstationsPayTheSameBuyers()
    {
        QFETCH(SqlEngine, engine);
        QVERIFY(IsOpenOn(engine));
        constexpr int kBuyers = 120;
        openAuction("25", "18", "20");
        {
            DbTransaction fill;
            for (int buyer = 1; buyer <= kBuyers; ++buyer) {
                if (buyer != 7 && buyer != 8)
                    insertCustomer(buyer);
                insertObject(buyer, QString::number(buyer), QString::number(100 + buyer));
                if (buyer % 3 == 0)
                    insertObject(1000 + buyer, QString::number(buyer), "50");
            }
            QVERIFY(fill.commit());
        }
        // The go file is created only after both processes have printed "ready", so neither starts
        // paying before the other is set up.
        const QString go = env->root() + "/go";
        QProcess workstations[2];
        for (QProcess &workstation : workstations) {
            workstation.start(KLUBBIX_PROBE, {"pay", kAuction, "1", QString::number(kBuyers), go});
            QVERIFY(workstation.waitForStarted());
        }
        for (QProcess &workstation : workstations) {
            QVERIFY(workstation.waitForReadyRead(20000));
            QCOMPARE(workstation.readLine().trimmed(), QByteArray("ready"));
        }
        QFile(go).open(QIODevice::WriteOnly);

        // Each output line is either "paid <buyer> <receipt>" or "refused <buyer>: <message>". For
        // a refusal, chopped(1) drops the colon from the buyer word.
        QMap<int, int> paidBy;          // buyer -> receipt number printed
        QMap<int, int> receiptsPrinted; // receipt number -> times printed
        for (QProcess &workstation : workstations) {
            QVERIFY(workstation.waitForFinished(240000));
            QVERIFY2(workstation.exitCode() == 0, workstation.readAllStandardError().constData());
            const QStringList lines =
                QString::fromUtf8(workstation.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
            QCOMPARE(lines.size(), kBuyers);
            for (const QString &line : lines) {
                const QStringList words = line.split(u' ');
                if (words[0] == "paid") {
                    QVERIFY2(!paidBy.contains(words[1].toInt()), qPrintable(line));
                    paidBy[words[1].toInt()] = words[2].toInt();
                    ++receiptsPrinted[words[2].toInt()];
                } else {
                    QCOMPARE(line, "refused " + words[1].chopped(1) + ": " + kNothingToPay);
                }
            }
        }
        // There are 120 buyers, each paid once, and 120 distinct receipt numbers running from 1 to
        // 120. Together these mean the numbers are unique and have no gap.
        QCOMPARE(paidBy.size(), kBuyers);
        QCOMPARE(receiptsPrinted.size(), kBuyers);
        QCOMPARE(receiptsPrinted.firstKey(), 1);
        QCOMPARE(receiptsPrinted.lastKey(), kBuyers);
        for (auto it = paidBy.begin(); it != paidBy.end(); ++it) {
            const int objects = it.key() % 3 == 0 ? 2 : 1;
            QCOMPARE(QueryCount("SELECT count(*) FROM kvitto WHERE kvittonr = ? AND kundnr_köp = ?",
                                {it.value(), QString::number(it.key())}),
                     objects);
        }
        // The receipt rows add up to one per object: 120 + 120/3 = 160.
        QCOMPARE(QueryCount("SELECT count(*) FROM kvitto"), kBuyers + kBuyers / 3);
        QCOMPARE(QueryCount("SELECT count(*) FROM inkomster"), kBuyers);
        QCOMPARE(QueryCount("SELECT count(DISTINCT KUNDNR_KÖP) FROM inkomster"), kBuyers);
        QCOMPARE(QueryCount("SELECT count(*) FROM inkomster WHERE total_summa <= 0"), 0);
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt WHERE betald <> 'Ja'"), 0);
    }

    // The documents: buyer, dialog, mode and how many per click.
    void documentFamily_data()
    {
        // Only whether stamps is above zero is checked. When it is, kostnader must hold one row
        // per invoiced buyer: 2 for the all-unpaid run over buyers 7 and 8, otherwise 1.
        QTest::addColumn<QString>("control");
        QTest::addColumn<int>("dialogCopies");
        QTest::addColumn<int>("dialogsShown");
        QTest::addColumn<int>("delivered");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("stamps");
        QTest::newRow("Förteckning") << "Command1" << 1 << 1 << 1 << int(OutputMode::Print) << "FÖRTECKNING" << 0;
        QTest::newRow("its icon") << "Picture4" << 1 << 0 << 1 << int(OutputMode::Show) << "FÖRTECKNING" << 0;
        // Three copies chosen in the dialog give three printed invoices. The icon shows one
        // invoice whatever copies are set.
        QTest::newRow("Faktura, 3 copies") << "Command6" << 3 << 1 << 3 << int(OutputMode::Print) << "FAKTURA" << 3;
        QTest::newRow("its icon") << "Picture7" << 3 << 0 << 1 << int(OutputMode::Show) << "FAKTURA" << 1;
        QTest::newRow("all unpaid") << "Command9" << 1 << 1 << 2 << int(OutputMode::Print) << "FAKTURA" << 2;
        QTest::newRow("all unpaid, icon") << "Picture8" << 1 << 0 << 2 << int(OutputMode::Show) << "FAKTURA" << 2;
    }
    void documentFamily()
    {
        QFETCH(QString, control);
        QFETCH(int, dialogCopies);
        QFETCH(int, dialogsShown);
        QFETCH(int, delivered);
        QFETCH(int, mode);
        QFETCH(QString, title);
        QFETCH(int, stamps);
        openDesk();
        insertObject(1, "7", "1000");
        insertObject(2, "8", "1000");
        insertObject(3, "9", "1000"); // no such customer: left out of the run over known buyers
        choice.copies = dialogCopies;
        setBuyer("7");
        // Buttons are clicked. Icons are found by object name and their clicked signal is invoked
        // by name.
        QObject *widget = desk->findChild<QObject *>(control);
        QVERIFY(widget);
        if (auto *button = qobject_cast<QPushButton *>(widget))
            button->click();
        else
            QMetaObject::invokeMethod(widget, "clicked");
        QVERIFY2(shown.isEmpty(), qPrintable(shown.value(0).text));
        QCOMPARE(dialogs, dialogsShown);
        QCOMPARE(output.delivered().size(), delivered);
        QCOMPARE(int(output.calls.first().mode), mode);
        QCOMPARE(sheetOf(output.delivered().first()).cell("A8").text, title);
        QCOMPARE(QueryCount("SELECT count(*) FROM kostnader"), stamps > 0 ? (control.endsWith('9') ||
                                                                            control == "Picture8" ? 2 : 1)
                                                                         : 0);
        // None of these documents gets a receipt number. Each delivery leaves one kvitto row
        // numbered 0, since each buyer here has one object, and nothing is marked paid.
        QCOMPARE(QueryCount("SELECT count(*) FROM kvitto WHERE kvittonr = 0"), delivered);
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt WHERE betald = 'Ja'"), 0);
    }

    // The menu first asks a question ending in "\rVill du fortsätta?", and Cancel stops it before
    // any dialog. With Ok, buyers 7 and 8 each get a dialog and an invoice. Buyer 9, who is not a
    // customer, gets the unknown-customer message and is left in the field.
    void invoicesForEveryUnpaidBuyerAsked()
    {
        openDesk();
        insertObject(1, "7", "1000");
        insertObject(2, "9", "1000"); // not in the register
        insertObject(3, "8", "1000");
        answer = QMessageBox::Cancel;
        desk->mnuFakturorObetalda->trigger();
        QCOMPARE(dialogs, 0);
        QVERIFY(shown.last().text.endsWith("\rVill du fortsätta?"));
        answer = QMessageBox::Ok;
        desk->mnuFakturorObetalda->trigger();
        QCOMPARE(dialogs, 2); // none for the buyer who fails the check
        QCOMPARE(output.delivered().size(), 2);
        QCOMPARE(shown.last().text, QString("Det finns ingen kund med angivet 'Kundnr'"));
        QCOMPARE(desk->tboxAktionsnr->text(), QString("9"));
    }

    // With UseReceiptTemplate at -1, the payment receipt carries "Nr.1" in D10, while an invoice
    // made from the same settings leaves D10 empty.
    void templateMode()
    {
        TestProgramFolder folder(env->root(), false);
        folder.use();
        gblSettings.UseReceiptTemplate = -1;
        openDesk();
        insertObject(1, "7", "1000");
        setBuyer("7");
        desk->cmdKvitto->click();
        QVERIFY2(shown.isEmpty(), qPrintable(shown.value(0).text));
        QCOMPARE(sheetOf(output.delivered().first()).cell("D10").text, QString("Nr.1"));
        desk->Command6->click();
        QCOMPARE(sheetOf(output.delivered().last()).cell("D10").type, XlsxCell::Type::Empty);
        gblSettings.UseReceiptTemplate = 0;
    }

    void informationAndLinks()
    {
        // The stub records the arguments it is started with in `record`. That file exists only if
        // the desk actually launched it.
        TestProgramFolder folder(env->root(), false, {});
        folder.use();
        const QString record = env->root() + "/customer-args";
        folder.writeStub("Customer", record);
        openDesk();
        desk->Picture12->clicked();
        QCOMPARE(shown.last().text, QString("Gäller kunder som har obetalda objekt för aktuell auktion."));
        QCOMPARE(shown.last().icon, QMessageBox::Information);

        shown.clear();
        // With an empty field, this label shows nothing, while Label7 reports an illegal
        // character. With "7'", the message names the apostrophe and nothing is launched.
        desk->labAktionsnrText->clicked(); // empty: nothing
        QVERIFY(shown.isEmpty());
        desk->Label7->clicked();
        QCOMPARE(shown.last().text, QString("Olovligt tecken har används!"));
        desk->tboxAktionsnr->setText("7'");
        desk->labAktionsnrText->clicked();
        QCOMPARE(shown.last().text, QString("Olovligt tecken har används: '"));
        QVERIFY(!QFile::exists(record));
        desk->tboxAktionsnr->setText("7");
        desk->Label7->clicked();
        auto recorded = [&record] {
            QFile f(record);
            return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
        };
        // The stub runs as a separate process, so the file is polled until it holds the buyer and
        // the auction name, one per line.
        QTRY_COMPARE(recorded(), QString("7\nVårauktion\n"));
    }

    // Real LibreOffice and a stand-in lp: the printed receipt as text.
    void endToEnd()
    {
        // Without a document output installed the real path is used. The printer is cleared and
        // pdfFile set so the receipt lands in a PDF, which pdftotext turns into text. "2 345"
        // checks the space grouping of the amount.
        if (QStandardPaths::findExecutable("soffice").isEmpty() || QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("LibreOffice or pdftotext is not installed");
        openDesk();
        insertObject(1, "7", "1000", {{"beskrivning", "Spegel i förgyllt trä"}});
        insertObject(2, "7", "2345", {{"beskrivning", "Byrå"}});
        gblSettings.ReceiptCopies = "1";
        SetDocumentOutput(nullptr);
        QTemporaryDir work;
        choice.printer.clear();
        choice.pdfFile = work.filePath("kvitto.pdf");
        setBuyer("7");
        desk->cmdKvitto->click();
        QVERIFY2(shown.isEmpty(), qPrintable(shown.value(0).text));
        QProcess text;
        text.start("pdftotext", {"-layout", choice.pdfFile, "-"});
        QVERIFY(text.waitForFinished(30000));
        const QString pdf = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(pdf.contains("Kvitto nr: 1"), qPrintable(pdf));
        QVERIFY(pdf.contains("Spegel i"));
        QVERIFY(pdf.contains("Byrå"));
        QVERIFY(pdf.contains("2 345"));
    }
};

// QTEST_MAIN builds the application and runs every private slot, each wrapped by init and cleanup.
// The moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(PaymentRegistrationTest)

#include "test_payment_registration_pg.moc"
