// The object view's receipts on a real database with the recording output
// and a scripted printer dialog: the cash receipt printed (F9: saved as paid,
// one number, a receipt row per copy, the income, the next object) and shown
// (F11), a cancel, a refused save, an object with a buyer, and the small
// receipts from their buttons and from the Enter chain.

#include "tests/klubbix/objects/ObjectViewFixture.h"

#include "platform/core/ProgramFolder.h"
#include "platform/documents/DocumentOutput.h"
#include "platform/documents/XlsxReader.h"
#include "tests/support/TestProgramFolder.h"

#include <QAction>
#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

using namespace ov;

namespace {

XlsxSheet sheetOf(const QByteArray &bytes)
{
    const std::optional<XlsxSheet> sheet = ReadXlsxSheet(bytes);
    if (!sheet)
        qFatal("unreadable workbook");
    return *sheet;
}

QStringList incomeRow()
{
    QSqlQuery q(gblConnection());
    q.exec("SELECT summa_pris, summa_slag, summa_avgift, summa_moms, summa_dds, total_summa, typ, beskrivning, "
           "KUNDNR_KÖP IS NULL FROM inkomster");
    QStringList values;
    if (q.next())
        for (int i = 0; i < 9; ++i)
            values << q.value(i).toString();
    return values;
}

} // namespace

class ObjectViewReceiptsTest : public QObject
{
    Q_OBJECT
    TestEnvironment env;
    Messages messages;
    TestProgramFolder *folder = nullptr;
    RecordingOutput output;
    PrinterChoice choice;
    int dialogs = 0;

    frmVisaObjekt *show(double number)
    {
        frmVisaObjekt *view = openView(number);
        if (!view)
            return nullptr;
        view->activateWindow();
        if (!QTest::qWaitForWindowActive(view))
            return nullptr;
        return view;
    }

private slots:
    void initTestCase()
    {
        QVERIFY(env.openUpgradedDatabase());
        messages.install();
        restartLog(env);
        folder = new TestProgramFolder(env.root(), false, {});
        folder->use();
    }
    void cleanupTestCase() { delete folder; }

    void init()
    {
        emptyTables();
        ExecOrFail("DELETE FROM kvitto");
        ExecOrFail("DELETE FROM inkomster");
        openAuction();
        messages.clear();
        insertCustomer(7);
        insertCustomer(100); // the objects' seller: every save checks it
        gblSettings.ReceiptCopies = "2";
        output = RecordingOutput();
        SetDocumentOutput(&output);
        dialogs = 0;
        choice = PrinterChoice();
        choice.printer = "Disken";
        SetPrinterChooser([this] {
            ++dialogs;
            return choice;
        });
        SetDefaultPrinterLookup([] { return std::optional<QString>("Standard"); });
        // 1234 with the royalty: VAT 308, fee 154, hammer fee 20, royalty 61,7.
        insertObject(12, {{"pris", "1234"}, {"droitdesuit", "Droit De Suite"}, {"beskrivning", "Spegel"}});
        insertObject(12.1, {{"pris", "300"}});
        insertObject(13);
    }
    void cleanup()
    {
        closeView();
        SetPrinterChooser({});
        SetDefaultPrinterLookup({});
        SetDocumentOutput(nullptr);
        QVERIFY2(messages.unanswered.isEmpty(), qPrintable(messages.unanswered.join(" | ")));
    }

    void cashReceiptPrinted()
    {
        frmVisaObjekt *view = show(12);
        QVERIFY(view);
        QCOMPARE(view->tboxDroitDeSuit->text(), QString("61,7"));
        view->mnuKvittoTillSkrivare->trigger();
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(" | ")));
        QCOMPARE(dialogs, 1);
        QCOMPARE(objectRow(12).value("betald").toString(), QString("Ja"));
        QCOMPARE(QueryCount("SELECT count(*) FROM kvitto WHERE kvittonr = 1 AND kundnr_köp = '0' AND "
                            "txt = 'Pris: 1234.  Spegel'"),
                 2);
        QCOMPARE(incomeRow(), (QStringList{"1234", "20", "154", "308", "61", "1777", "Kontant",
                                           "Betalning av objekt:12", "1"}));
        QCOMPARE(output.delivered().size(), 2);
        QCOMPARE(output.calls.last().printer.printer, QString("Disken"));
        const XlsxSheet receipt = sheetOf(output.delivered().first());
        QCOMPARE(receipt.cell("H2").text, QString("Kvitto nr: 1"));
        // The receipt states what was booked: the royalty by its whole part.
        QCOMPARE(receipt.cell("D14").number, 61.0);
        QCOMPARE(receipt.cell("H14").number, 1777.0);
        QCOMPARE(view->TboxObjektnr->text(), QString("12,1")); // the next object

        // A sub-number: "12,1" is found and booked.
        view->Command2->click();
        QCOMPARE(QueryCount("SELECT count(*) FROM kvitto WHERE kvittonr = 2 AND txt = 'Pris: 300.  Vas'"), 2);
        QCOMPARE(QueryCount("SELECT count(*) FROM inkomster WHERE beskrivning = 'Betalning av objekt:12,1'"), 1);
    }

    void cashReceiptShown()
    {
        frmVisaObjekt *view = show(12);
        QVERIFY(view);
        view->mnuKvittoTillExcel->trigger();
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(" | ")));
        QCOMPARE(dialogs, 0);
        QCOMPARE(output.calls.first().mode, OutputMode::Show);
        QCOMPARE(QueryCount("SELECT count(*) FROM kvitto WHERE kvittonr = 1"), 2);
        QCOMPARE(QueryCount("SELECT count(*) FROM inkomster"), 0);
        QCOMPARE(objectRow(12).value("betald").toString(), QString("Ja"));
        QCOMPARE(view->TboxObjektnr->text(), QString("12"));
        QVERIFY(view->optJa->isChecked());
        QVERIFY(view->bSparat);
    }

    // Nothing changes when the dialog is cancelled, the price is no number
    // (its fees cannot be shown), the object has a buyer or the copies
    // setting is no number.
    void cashReceiptThatDoesNothing_data()
    {
        QTest::addColumn<QString>("how");
        QTest::addColumn<QString>("message");
        QTest::newRow("cancelled dialog") << "cancel" << "";
        QTest::newRow("price that is no number") << "price" << "Du försöker använda ogiltiga tecken som pris!";
        QTest::newRow("a buyer number")
            << "buyer" << "Det går bara skriva ut kontant kvitto här. Dvs, objektet kan inte vara knytet till en köpare.";
        QTest::newRow("copies abc") << "copies" << "Antal kvitton i inställningarna är inget tal: abc";
    }
    void cashReceiptThatDoesNothing()
    {
        QFETCH(QString, how);
        QFETCH(QString, message);
        frmVisaObjekt *view = show(12);
        QVERIFY(view);
        if (how == "cancel")
            choice.cancelled = true;
        if (how == "price")
            view->tboxPrisIKr->setText("12a");
        if (how == "buyer")
            view->tboxAuktionsnr->setText("7");
        if (how == "copies")
            gblSettings.ReceiptCopies = "abc";
        view->bSparat = true;
        view->Command2->click();
        if (message.isEmpty())
            QVERIFY(messages.shown.isEmpty());
        else
            QCOMPARE(messages.texts().value(0), message);
        QCOMPARE(objectRow(12).value("betald").toString(), QString("Nej"));
        QCOMPARE(QueryCount("SELECT count(*) FROM kvitto"), 0);
        QCOMPARE(QueryCount("SELECT count(*) FROM inkomster"), 0);
        QCOMPARE(output.calls.size(), 0);
        QCOMPARE(view->TboxObjektnr->text(), QString("12"));
        view->bSparat = true;
    }

    void smallReceipts()
    {
        frmVisaObjekt *view = show(12);
        QVERIFY(view);
        view->CmdPrintKvittoSmallStandardPrinter->click();
        QCOMPARE(output.delivered().size(), 1);
        QCOMPARE(output.calls.last().printer.printer, QString("Standard"));
        const XlsxSheet s = sheetOf(output.delivered().last());
        QCOMPARE(s.cell("C4").text, QString("1234"));
        // The window shows the royalty's decimals; the receipt states the
        // whole kronor the total counts and F9 books, so its rows add up to
        // what it says was paid.
        QCOMPARE(view->tboxDroitDeSuit->text(), QString("61,7"));
        QCOMPARE(s.cell("C8").text, QString("61"));
        QCOMPARE(s.cell("C10").text, view->tboxPrisInkMoms->text());
        qint64 rows = 0;
        for (const char *cell : {"C4", "C5", "C6", "C7", "C8"})
            rows += s.cell(cell).text.toLongLong();
        QCOMPARE(QString::number(rows), s.cell("C10").text);

        view->Command10->click();
        QCOMPARE(dialogs, 1);
        QCOMPARE(output.calls.last().printer.printer, QString("Disken"));
        choice.cancelled = true;
        view->Command10->click();
        QCOMPARE(output.delivered().size(), 2);

        SetDefaultPrinterLookup([] { return std::nullopt; });
        view->CmdPrintKvittoSmallStandardPrinter->click();
        QCOMPARE(messages.texts().value(0),
                 QString("Det finns ingen skrivare installerad. Utskriften kan inte göras."));

        // With a buyer, both buttons do nothing at all.
        messages.clear();
        view->tboxAuktionsnr->setText("7");
        view->CmdPrintKvittoSmallStandardPrinter->click();
        view->Command10->click();
        QVERIFY(messages.shown.isEmpty());
        QCOMPARE(dialogs, 2);
        QCOMPARE(QueryCount("SELECT count(*) FROM kvitto"), 0);
        view->bSparat = true;
    }

    void smallReceiptInTheEnterChain()
    {
        frmVisaObjekt *view = show(12);
        QVERIFY(view);
        view->CheckPrintKvittoSmall->setChecked(true);
        view->tboxAuktionsnr->setFocus();
        QTest::keyClick(view->tboxAuktionsnr, Qt::Key_Return);
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(" | ")));
        QCOMPARE(output.delivered().size(), 1);
        QCOMPARE(sheetOf(output.delivered().first()).cell("C4").text, QString("1234"));
        QCOMPARE(view->TboxObjektnr->text(), QString("12,1"));
        view->CheckPrintKvittoSmall->setChecked(false);
        gblSettings.AutoPrintSmallReceipt = 0;
    }
};

QTEST_MAIN(ObjectViewReceiptsTest)
#include "test_object_view_receipts.moc"
