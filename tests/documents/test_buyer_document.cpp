// The buyer documents and the customer card on a real database, read back
// with the .xlsx reader: the cell map, the objects of each kind, the rows
// they leave, the checks, and the way out through the recording output and
// through real LibreOffice with a stand-in `lp`.

#include "documents/BuyerDocument.h"
#include "documents/CustomerCard.h"
#include "platform/documents/DocumentOutput.h"
#include "platform/documents/XlsxReader.h"

#include "shared/core/CurrentAuction.h"
#include "platform/ui/MessageBox.h"
#include "tests/support/PackageXml.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WidgetTestSupport.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modFilSparning.h"

#include <QDate>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Auction name given to every inserted object and set as gblCurrentAuction in init().
const QString kAuction = QStringLiteral("Vårauktion");
// droitdesuit value that marks an object as carrying the royalty. insertObject stores "0" for
// every other object.
const QString kDds = QStringLiteral("Droit De Suite");

// Inserts customer `number` with fixed details. attension is NULL and telearb is empty, which the
// card shows as "Attension: " and "Telearb: ". ovrigt holds two lines.
void insertCustomer(qint64 number)
{
    ExecOrFail("INSERT INTO kund (kundnr, förnamn, efternamn, företagsnamn, adress, postnr, ort, telefonnr, mobilnr, "
               "attension, personnr, telearb, faxnr, epost, kundtyp, ovrigt) "
               "VALUES (?, 'Anna', 'Berg', 'Berg AB', 'Storgatan 1', '123 45', 'Lund', '046-1', '070-2', NULL, "
               "'19700101-1234', '', '046-3', 'anna@example.se', 'Köpare', 'Rad 1\nRad 2')",
               {number});
}

// Seller is always '100'. Buyer and price are passed as text, so tests can store forms such as
// "007", "" or the non-number "1 2 3". paid defaults to "Nej" (unpaid).
void insertObject(double number, const QString &buyer, const QString &price, const QString &paid = "Nej",
                  const QString &dds = "0", const QString &description = "Vas")
{
    ExecOrFail("INSERT INTO objekt (auktionsnamn, objektnr, beskrivning, kundnr_köp, kundnr_sälj, pris, betald, "
               "droitdesuit) VALUES (?, ?, ?, ?, '100', ?, ?, ?)",
               {kAuction, number, description, buyer, price, paid, dds});
}

OutputRequest print(const QString &printer = "Kassan")
{
    OutputRequest r;
    r.mode = OutputMode::Print;
    r.printer.printer = printer;
    return r;
}

// Reads sheet 0 of a delivered workbook. An unreadable workbook stops the whole test run with
// qFatal instead of failing a single check.
XlsxSheet sheetOf(const QByteArray &bytes)
{
    QString error;
    const std::optional<XlsxSheet> sheet = ReadXlsxSheet(bytes, 0, &error);
    if (!sheet)
        qFatal("unreadable workbook: %s", qPrintable(error));
    return *sheet;
}

} // namespace

class BuyerDocumentTest : public QObject
{
    Q_OBJECT

    TestEnvironment *env = nullptr;
    // `shown` collects every message box through RecordMessages. `output` records each prepare and
    // deliver call in place of real printing or saving.
    QList<ShownMessage> shown;
    RecordingOutput output;

    qint64 count(const QString &sql) { return QueryCount(sql); }

private Q_SLOTS:
    void init()
    {
        // Every test runs on a fresh translated database with the same fee settings. The VAT is 25
        // %, the buyer fee "12,5" % (comma decimal), the hammer fee 20 per object, and DDS 5 %
        // above 2000. The trailing spaces in CompanyAddress are there to check that A2 comes out
        // trimmed.
        env = new TestEnvironment;
        QVERIFY(OpenTranslatedDatabase(*env));
        shown.clear();
        RecordMessages(shown);
        output = RecordingOutput();
        SetDocumentOutput(&output);
        gblCurrentAuction = kAuction;
        gblVatPercent = "25";
        gblBuyerFeePercent = "12,5";
        gblHammerFee = "20";
        gblVatFree = 0;
        gblSettings.DdsPercent = 5;
        gblSettings.DdsThreshold = 2000;
        gblSettings.CompanyAddress = "Auktionsvägen 3     ";
        gblSettings.CompanyPostalCode = "222 22";
        gblSettings.CompanyTown = "Lund";
        gblSettings.CompanyPhone = "046-99";
        gblSettings.CompanyFax = "046-98";
        gblSettings.ReceiptText1 = "Tack för ditt köp!";
        gblSettings.ReceiptText9 = "Rad nio";
        insertCustomer(7);
    }
    void cleanup()
    {
        // Output and message hook are restored before the database is closed and the environment
        // deleted, so nothing recorded outlives the test.
        SetDocumentOutput(nullptr);
        SetMessageHook({});
        CloseDatabaseConnection();
        delete env;
    }

    void cellMap_data()
    {
        QTest::addColumn<bool>("allObjects");
        QTest::addColumn<bool>("invoice");
        QTest::addColumn<qint16>("vatFree");
        QTest::addColumn<int>("objects");
        QTest::addColumn<QString>("title");
        QTest::newRow("receipt, 3 objects") << false << false << qint16(0) << 3 << "KVITTO";
        QTest::newRow("list, 3 objects, VAT-free") << true << false << qint16(1) << 3 << "FÖRTECKNING";
        QTest::newRow("invoice, no objects") << true << true << qint16(0) << 0 << "FAKTURA";
        QTest::newRow("receipt, no objects, VAT-free") << false << false << qint16(1) << 0 << "KVITTO";
        // Any value but 0 is VAT-free at the desk, and so on its paper.
        QTest::newRow("gblVatFree 2, VAT-free") << false << false << qint16(2) << 3 << "KVITTO";
    }
    // Worked example for three objects: prices 1000, 2500 and 140 make a hammer total of 3640.
    // Only object 2 carries DDS: 2500 × 5 % = 125, since the price is over the 2000 threshold.
    // Hammer fees are 3 × 20 = 60, and VAT at 25 % is 250 + 625 + 35 = 910.
    void cellMap()
    {
        QFETCH(bool, allObjects);
        QFETCH(bool, invoice);
        QFETCH(qint16, vatFree);
        QFETCH(int, objects);
        QFETCH(QString, title);
        gblVatFree = vatFree;
        const bool free = vatFree != 0;
        if (objects == 3) {
            insertObject(1, "7", "1000");
            insertObject(2, "7", "2500", "Nej", kDds, "Tavla 'olja'\nram");
            insertObject(3, "7", "140");
        }
        QVERIFY(WriteBuyerDocument("7", "", 5, allObjects, invoice, print()));
        QVERIFY2(shown.isEmpty(), qPrintable(shown.value(0).text));
        QCOMPARE(output.delivered().size(), 1);
        const XlsxSheet s = sheetOf(output.delivered().first());

        QCOMPARE(s.cell("A8").text, title);
        QCOMPARE(s.cell("A9").text, kAuction);
        // Only a receipt shows its number, here 5. Lists and invoices leave H9 empty.
        QCOMPARE(s.cell("H9").text, title == "KVITTO" ? QString("Kvitto nr: 5") : QString());
        QCOMPARE(s.cell("H1").text, "Kundnr: 7");
        QCOMPARE(s.cell("H2").text, "Tele: 046-1");
        QCOMPARE(s.cell("H4").text, "Datum:  " + QDate::currentDate().toString("yyyy-MM-dd"));
        // The buyer's name is indented with 16 leading spaces in E6.
        QCOMPARE(s.cell("E6").text, QString(16, ' ') + "Anna Berg");
        QCOMPARE(s.cell("A2").text, "Auktionsvägen 3");
        QCOMPARE(s.cell("A5").text, "Fax: 046-98");
        QCOMPARE(s.cell("A6").text, "Tfn:  046-99");
        QCOMPARE(s.cell("C11").text, free ? "Klubbat belopp" : "Klubbat belopp exkl. moms");
        QCOMPARE(s.cell("D11").text, "Droit De Suite 5 %");
        QCOMPARE(s.cell("E11").text, "Köpare avgift 12,5 % inkl.moms");
        QCOMPARE(s.cell("G11").text, free ? "Varav moms 25 %" : "Moms 25 % tillkommer");
        QCOMPARE(s.centreFooter(), "Sida &P av &N");

        // Objects fill rows 12 to 11 + objects, with row T as the label row and T + 1 as the
        // totals row. With three objects T is 17; with none it is 14, and the sums run over
        // C12:C13.
        const int T = 14 + objects;
        // When VAT-free, column G holds VAT already inside the fees, so row and total sums stop at
        // F. Otherwise they include the added VAT in G.
        const QString last = free ? "F" : "G";
        if (objects == 3) {
            QCOMPARE(s.cell("A13").number, 2.0);
            QCOMPARE(s.cell("B13").text, "Tavla 'olja'\nram");
            QCOMPARE(s.cell("C13").number, 2500.0);
            QCOMPARE(s.cell("D13").number, 125.0);
            // Object 1 carries no royalty, so D12 is left without a value. D13 holds 2500 × 5 % =
            // 125.
            QVERIFY(!s.cell("D12").hasCachedValue); // no royalty: empty
            // Fees 125 + 312,5 + 17,5 are 455 at the desk: the krona left
            // goes to the earlier of the two equal remainders.
            QCOMPARE(s.cell("E13").number, 313.0);
            QCOMPARE(s.cell("E14").number, 17.0);
            // Hammer fee of 20 on the third object's row.
            QCOMPARE(s.cell("F14").number, 20.0);
            QCOMPARE(s.cell("C12").numberFormat, "#,##0");
            // VAT-free: the VAT inside each row's fees, 145, 333 and 37 at
            // 25 / 125 (29, 66,6 and 7,4), spread to the desk's 103.
            QCOMPARE(s.cell("G12").number, free ? 29.0 : 250.0);
            QCOMPARE(s.cell("G13").number, free ? 67.0 : 625.0);
            QCOMPARE(s.cell("G14").number, free ? 7.0 : 35.0);
            QCOMPARE(s.cell("H14").formula, "SUM(C14:" + last + "14)");
            // Row 14 with VAT added: 140 + 17 + 20 + 35 = 212. VAT-free: 140 + 17 + 20 = 177, with
            // the 7 of VAT not added again.
            QCOMPARE(s.cell("H14").number, free ? 177.0 : 212.0);
        }
        QCOMPARE(s.cell(QString("H%1").arg(T)).text, "Att betala");
        QCOMPARE(s.cell(QString("G%1").arg(T)).text, "Varav moms");
        // The totals sum their columns, with the desk's amounts as results.
        QCOMPARE(s.cell(QString("C%1").arg(T + 1)).formula, QString("SUM(C12:C%1)").arg(T - 1));
        QCOMPARE(s.cell(QString("C%1").arg(T + 1)).number, objects == 0 ? 0.0 : 3640.0);
        QCOMPARE(s.cell(QString("G%1").arg(T + 1)).number, objects == 0 ? 0.0 : free ? 103.0 : 910.0);
        // The totals row uses a format that shows negatives red and in brackets. Object rows use
        // plain #,##0.
        QCOMPARE(s.cell(QString("C%1").arg(T + 1)).numberFormat, "#,##0_);[Red](#,##0)");
        QCOMPARE(s.cell(QString("H%1").arg(T + 1)).formula, QString("SUM(C%1:%2%3)").arg(T + 1).arg(last).arg(T + 1));
        // 3640 + 125 + 455 + 60 (+ 910 VAT added)
        const double toPay = objects == 0 ? 0 : free ? 4280 : 5190;
        QCOMPARE(s.cell(QString("H%1").arg(T + 1)).number, toPay);
        QVERIFY(s.cell(QString("H%1").arg(T + 1)).hasCachedValue);
        QCOMPARE(s.cell(QString("A%1").arg(T + 4)).text, "Tack för ditt köp!");
        QCOMPARE(s.cell(QString("A%1").arg(T + 13)).text, "Rad nio");

        // One kvitto row per object; lists and invoices carry what they were given.
        QCOMPARE(count("SELECT count(*) FROM kvitto"), qint64(objects));
        // Only an invoice stores a row in kostnader with FAKTURA_DATUM set.
        QCOMPARE(count("SELECT count(*) FROM kostnader WHERE FAKTURA_DATUM IS NOT NULL"), invoice ? 1 : 0);
    }

    void objectsOfEachKind()
    {
        insertObject(1, "7", "100");
        insertObject(2, "7", "200", "Ja");
        insertObject(3, "007", "300"); // the object view never stores this form
        insertObject(4, "8", "400");
        // Each case is (all objects, invoice, expected count) for customer 7. Of the four objects,
        // one is paid, one has buyer "007" and one belongs to customer 8. A receipt finds 1, a
        // list 2 and an invoice 1.
        for (auto [all, invoice, expected] : {std::tuple{false, false, 1}, {true, false, 2}, {true, true, 1}}) {
            BuyerDocumentData data;
            QString error;
            QVERIFY(SelectBuyerDocument("7", "", 0, all, invoice, &data, &error));
            QCOMPARE(int(data.objects.size()), expected);
        }
    }

    void rowsAndInvoiceDate()
    {
        insertObject(1, "7", "1500");
        insertObject(2, "7", "300");
        // The customer is given as " 007" and two copies are asked for. Rows are stored under the
        // buyer '7', and the 4 rows for receipt 9 come from two objects in each of two copies.
        QVERIFY(WriteBuyerDocument(" 007", "", 9, false, false, print(), 2));
        QCOMPARE(output.count(RecordingOutput::Call::Prepare), 1); // one conversion for both copies
        QCOMPARE(output.count(RecordingOutput::Call::Deliver), 2);
        QCOMPARE(count("SELECT count(*) FROM kvitto WHERE kvittonr = 9 AND kundnr_köp = '7'"), 4);
        // The stored text for the 1500 object reads "Pris: 1500.   Vas", with the seller and
        // today's ISO date; both copies write it.
        QCOMPARE(QueryCount("SELECT count(*) FROM kvitto WHERE txt = 'Pris: 1500.   Vas' AND kundnr_sälj = '100' "
                            "AND datum = ?",
                            {QDate::currentDate().toString(Qt::ISODate)}),
                 2);
        QVERIFY(WriteBuyerDocument("7", "", 0, true, true, print()));
        const QString first = LookupFirstValue("FAKTURA_DATUM", "kostnader");
        // The invoice date is 19 characters long. The wait of over a second lets the second
        // invoice store a later value.
        QCOMPARE(first.size(), 19);
        QTest::qWait(1100);
        QVERIFY(WriteBuyerDocument("7", "", 0, true, true, print()));
        // A second invoice for the same customer updates the one kostnader row instead of adding
        // one. Its later timestamp compares greater as text.
        QCOMPARE(count("SELECT count(*) FROM kostnader"), 1);
        QVERIFY(LookupFirstValue("FAKTURA_DATUM", "kostnader") > first);
        // Invoices are stored under receipt number 0: two objects in each of two invoices make 4
        // rows.
        QCOMPARE(count("SELECT count(*) FROM kvitto WHERE kvittonr = 0"), 4);
    }

    void refusedWritesNothing_data()
    {
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown buyer") << "8" << "" << "Det finns ingen kund med angivet 'Kundnr'";
        QTest::newRow("decimals") << "7,5" << "" << "Det finns ingen kund med angivet 'Kundnr'";
        QTest::newRow("injection") << "7 OR 1=1" << "" << "Det finns ingen kund med angivet 'Kundnr'";
        QTest::newRow("both empty") << "" << "" << "Ett 'Kundnr' måste anges först!";
        // Customer 7 exists, but object 2's price "1 2 3" is no number, so the whole document is
        // refused with the object named.
        QTest::newRow("price no number") << "7" << "" << "Priset är inget tal för objekt 2: 1 2 3";
    }
    void refusedWritesNothing()
    {
        QFETCH(QString, customer);
        QFETCH(QString, object);
        QFETCH(QString, message);
        insertObject(1, "7", "100");
        insertObject(2, "7", "1 2 3");
        // Each case runs as an invoice over all objects. A refusal shows exactly one message and
        // leaves no output call and no rows in kvitto or kostnader.
        QVERIFY(!WriteBuyerDocument(customer, object, 0, true, true, print()));
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown[0].text, message);
        QCOMPARE(output.calls.size(), 0);
        QCOMPARE(count("SELECT count(*) FROM kvitto"), 0);
        QCOMPARE(count("SELECT count(*) FROM kostnader"), 0);
    }

    void outputFailures()
    {
        insertObject(1, "7", "100");
        // A failed conversion shows its reason and stores no kvitto row.
        output.failPrepare = "LibreOffice saknas";
        QVERIFY(!WriteBuyerDocument("7", "", 3, false, false, print()));
        QCOMPARE(shown.value(0).text, "LibreOffice saknas");
        QCOMPARE(count("SELECT count(*) FROM kvitto"), 0);
        output.failPrepare.clear();
        output.failDeliver = "Skrivaren vägrade";
        qint64 rowsWhenPrinted = -1;
        // The hook counts kvitto rows at the moment delivery is attempted.
        output.onDeliver = [&] { rowsWhenPrinted = QueryCount("SELECT count(*) FROM kvitto"); };
        QVERIFY(!WriteBuyerDocument("7", "", 3, false, false, print()));
        QCOMPARE(rowsWhenPrinted, 1); // committed before the printer was asked
        QCOMPARE(shown.value(1).text, "Skrivaren vägrade");
        QCOMPARE(count("SELECT count(*) FROM kvitto"), 1);
    }

    void oneObjectMode()
    {
        // Object 12.1 has no buyer and is selected by its number written with a decimal comma.
        insertObject(12.1, "", "100");
        BuyerDocumentData data;
        QString error;
        QVERIFY(SelectBuyerDocument("", "12,1", 4, false, false, &data, &error));
        QCOMPARE(data.objects.size(), 1);
        QVERIFY(WriteBuyerDocument("", "12,1", 4, false, false, print()));
        const XlsxSheet s = sheetOf(output.delivered().first());
        QCOMPARE(s.cell("A12").number, 12.1);
        QCOMPARE(s.cell("H23").text, "Att betala");
        // One-object mode has no buyer header in H1, puts "Att betala" at H23, and stores its
        // kvitto row with an empty buyer.
        QVERIFY(!s.has("H1"));
        QCOMPARE(count("SELECT count(*) FROM kvitto WHERE kundnr_köp = ''"), 1);
    }

    void royaltyNoticesAndFeeDecimals()
    {
        // A DDS percent and a threshold of 0 each raise notices when the document is written. The
        // threshold notice appears twice and the percent notice once.
        gblSettings.DdsPercent = 0;
        gblSettings.DdsThreshold = 0;
        gblVatPercent = "25,5";
        insertObject(1, "7", "100", "Nej", kDds);
        insertObject(2, "7", "100");
        QVERIFY(WriteBuyerDocument("7", "", 1, false, false, print()));
        QCOMPARE(std::count_if(shown.begin(), shown.end(), [](auto &m) { return m.text.startsWith("Gräns för DDS"); }),
                 2);
        QCOMPARE(std::count_if(shown.begin(), shown.end(),
                               [](auto &m) { return m.text.startsWith("Procentsats för DDS"); }),
                 1);
        const XlsxSheet s = sheetOf(output.delivered().first());
        // Object 1 has price 100 and VAT "25,5", yet the document shows 100 × 25 % = 25.
        QCOMPARE(s.cell("G12").number, 25.0); // 25,5 works as 25
        QCOMPARE(s.cell("D12").number, 0.0);  // royalty applies at 0 %
    }

    void showAndSave()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("faktura.xlsx");
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old contents");
        old.close();
        // Saving overwrites the existing file with a readable workbook. A path in a missing folder
        // is refused with a "Filen kunde inte sparas" message.
        SetDocumentOutput(nullptr); // the real output: a save needs no office
        OutputRequest save;
        save.mode = OutputMode::Save;
        save.savePath = path;
        QVERIFY(WriteBuyerDocument("7", "", 0, true, true, save));
        QVERIFY(ReadXlsxFile(path).has_value());
        QCOMPARE(ReadXlsxFile(path)->cell("A8").text, "FAKTURA");

        save.savePath = dir.filePath("no/such/folder/f.xlsx");
        QVERIFY(!WriteBuyerDocument("7", "", 0, true, true, save));
        QVERIFY(shown.last().text.startsWith("Filen kunde inte sparas: "));
    }

    void customerCard()
    {
        QVERIFY(WriteCustomerCard("7", print()));
        XlsxSheet s = sheetOf(output.delivered().first());
        // The card writes fourteen lines into A1 to A14, keeping the newline in Övrigt.
        const QStringList expected{"Kundnr: 7", "Attension: ", "Företagsnamn: Berg AB", "Namn: Anna Berg",
                                   "Adress: Storgatan 1", "Postnr/Ort: 123 45 Lund", "Personnr: 19700101-1234",
                                   "Telefonnr: 046-1", "Mobilnr: 070-2", "Telearb: ", "Faxnr: 046-3",
                                   "epost: anna@example.se", "Kundtyp: Köpare", "Övrigt: Rad 1\nRad 2"};
        for (int i = 0; i < 14; ++i)
            QCOMPARE(s.cell(QString("A%1").arg(i + 1)).text, expected[i]);
        QCOMPARE(s.centreFooter(), "Sida &P av &N");

        // An empty customer number still gives a card, with no cells and only the footer. An
        // unknown customer "99" is refused before any output call.
        QVERIFY(WriteCustomerCard("", print()));
        s = sheetOf(output.delivered().last());
        QVERIFY(s.addresses().isEmpty());
        QCOMPARE(s.centreFooter(), "Sida &P av &N");

        const int before = output.calls.size();
        QVERIFY(!WriteCustomerCard("99", print()));
        QCOMPARE(shown.last().text, "Det finns ingen kund med angivet 'Kundnr'");
        QCOMPARE(output.calls.size(), before);
    }

    // Control characters pasted into the register and into a description:
    // the receipt and the card are well-formed and read back without them.
    void controlCharactersInCustomerTexts()
    {
        // U+0001, U+001F and U+000B go into the register and U+0002 into a description. Both
        // documents must still be well-formed XML and read back without them, with the ordinary
        // newline kept.
        ExecOrFail("UPDATE kund SET adress = ?, förnamn = ?, ovrigt = ? WHERE kundnr = 7",
                   {QStringLiteral("Storgatan\u0001 1"), QStringLiteral("Anna\u001F"),
                    QStringLiteral("Rad 1\u000B\nRad 2")});
        insertObject(1, "7", "1000", "Nej", "0", QStringLiteral("Vas\u0002 blå"));
        QVERIFY(WriteBuyerDocument("7", "", 5, false, false, print()));
        QVERIFY(WriteCustomerCard("7", print()));
        QVERIFY2(shown.isEmpty(), qPrintable(shown.value(0).text));
        QCOMPARE(output.delivered().size(), 2);
        for (const QByteArray &xlsx : output.delivered())
            QCOMPARE(MalformedXmlParts(xlsx), QStringList());
        const XlsxSheet receipt = sheetOf(output.delivered().first());
        QCOMPARE(receipt.cell("E6").text, QString(16, ' ') + "Anna Berg");
        QCOMPARE(receipt.cell("E7").text, QString(16, ' ') + "Storgatan 1");
        QCOMPARE(receipt.cell("B12").text, "Vas blå");
        const XlsxSheet card = sheetOf(output.delivered().last());
        QCOMPARE(card.cell("A5").text, "Adress: Storgatan 1");
        QCOMPARE(card.cell("A14").text, "Övrigt: Rad 1\nRad 2");
    }

    // Real LibreOffice and a stand-in `lp`: the printed receipt as text, a
    // refusing printer, and no office at all.
    void endToEnd()
    {
        if (QStandardPaths::findExecutable("soffice").isEmpty() || QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("LibreOffice or pdftotext is not installed");
        insertObject(1, "7", "1000");
        insertObject(2, "7", "2500", "Nej", kDds);
        insertObject(3, "7", "140");
        SetDocumentOutput(nullptr);

        QTemporaryDir bin;
        const QString log = bin.filePath("lp.log");
        const QString pdfCopy = bin.filePath("printed.pdf");
        QFile lp(bin.filePath("lp"));
        QVERIFY(lp.open(QIODevice::WriteOnly));
        lp.write(QString("#!/bin/sh\necho \"$@\" >> '%1'\nfor a; do last=$a; done\ncp \"$last\" '%2'\n"
                         "if [ \"$2\" = Trasig ]; then echo 'lp: The printer or class does not exist.' >&2; exit 1; fi\n")
                     .arg(log, pdfCopy)
                     .toUtf8());
        lp.close();
        lp.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        const QByteArray path = qgetenv("PATH");
        qputenv("PATH", bin.path().toUtf8() + ':' + path);

        QVERIFY(WriteBuyerDocument("7", "", 17, false, false, print("Kassan")));
        QVERIFY2(shown.isEmpty(), qPrintable(shown.value(0).text));
        QFile logFile(log);
        QVERIFY(logFile.open(QIODevice::ReadOnly));
        // One copy to printer Kassan: the call begins with "-d Kassan -n 1".
        QVERIFY(logFile.readAll().startsWith("-d Kassan -n 1"));
        QProcess text;
        text.start("pdftotext", {"-layout", pdfCopy, "-"});
        QVERIFY(text.waitForFinished(30000));
        const QString pdf = QString::fromUtf8(text.readAllStandardOutput());
        QVERIFY2(pdf.contains("KVITTO"), qPrintable(pdf));
        QVERIFY(pdf.contains("Kvitto nr: 17"));
        // pdftotext -layout shows amounts with a space as thousands separator. Row 12 is 1000 +
        // 125 + 20 + 250 = 1395.
        QVERIFY(pdf.contains("1 395"));  // 1000 + 125 + 20 + 250
        QVERIFY2(pdf.contains("212"), qPrintable(pdf)); // 140 + 17 + 20 + 35
        QVERIFY(pdf.contains("Att betala"));
        QVERIFY(pdf.contains("5 190"));  // 3640 + 125 + 455 + 60 + 910
        QVERIFY(!pdf.contains("$"));

        QVERIFY(!WriteBuyerDocument("7", "", 18, false, false, print("Trasig")));
        QVERIFY(shown.last().text.contains("The printer or class does not exist."));
        // The refused print still leaves all three rows for receipt 18 committed.
        QCOMPARE(QueryCount("SELECT count(*) FROM kvitto WHERE kvittonr = 18"), 3); // committed all the same

        qputenv("PATH", bin.path().toUtf8()); // no soffice
        QVERIFY(!WriteBuyerDocument("7", "", 19, false, false, print("Kassan")));
        QVERIFY(shown.last().text.startsWith("LibreOffice (soffice) är inte installerat"));
        QCOMPARE(QueryCount("SELECT count(*) FROM kvitto WHERE kvittonr = 19"), 0);
        qputenv("PATH", path);
    }
};

QTEST_MAIN(BuyerDocumentTest)
#include "test_buyer_document.moc"
