// The documents filled into the delivered templates, on a real database and
// read back with the .xlsx reader: the buyer document (cells, row insertion,
// an unknown buyer), the cash receipt (cells and amounts), the small receipt,
// the customer-number sheet, failures that write nothing, the templates left
// as they were, the invoice converted by real LibreOffice, and every
// template, as the build writes it, printed on A4.

#include "documents/TemplateDocuments.h"
#include "platform/documents/DocumentOutput.h"
#include "platform/documents/XlsxReader.h"

#include "platform/ui/MessageBox.h"
#include "shared/core/CurrentAuction.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modFilSparning.h"
#include "tests/support/OfficeConvert.h"
#include "tests/support/PackageXml.h"
#include "tests/support/PdfReadBack.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestProgramFolder.h"
#include "tests/support/WidgetTestSupport.h"

#include <QCryptographicHash>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

// Each object the tests insert is filed under this auction name, and init makes it the current
// auction, so the writers find the objects.
const QString kAuction = QStringLiteral("Vårauktion");
// Used only as the droitdesuit value of object 2 in buyerDocumentCells; every other object keeps
// the default "0".
const QString kDds = QStringLiteral("Droit De Suite");

// Customer rows carry every field the buyer document copies into A3 to A8. init inserts customer 7
// before each test, so buyers 8 and 12 stay unknown to the kund table.
void insertCustomer(qint64 number)
{
    ExecOrFail("INSERT INTO kund (kundnr, attension, förnamn, efternamn, företagsnamn, adress, postnr, ort, LAND) "
               "VALUES (?, 'Att: Inköp', 'Anna', 'Berg', 'Berg AB', 'Storgatan 1', '123 45', 'Lund', 'Sverige')",
               {number});
}

// The seller is always '100'. Prices are strings with a decimal comma, as the desk stores them
// (for example "1000,75"). paid "Nej" leaves the object unpaid, and "Ja" marks it paid.
void insertObject(double number, const QString &buyer, const QString &price, const QString &paid = "Nej",
                  const QString &dds = "0", const QString &description = "Vas")
{
    ExecOrFail("INSERT INTO objekt (auktionsnamn, objektnr, beskrivning, kundnr_köp, kundnr_sälj, pris, betald, "
               "droitdesuit) VALUES (?, ?, ?, ?, '100', ?, ?, ?)",
               {kAuction, number, description, buyer, price, paid, dds});
}

// The writers deliver the document to the printer "Kassan". While init's RecordingOutput is
// installed, the tests read the workbook back from output.delivered().
OutputRequest print()
{
    OutputRequest r;
    r.mode = OutputMode::Print;
    r.printer.printer = QStringLiteral("Kassan");
    return r;
}

// The first sheet of the workbook is read. qFatal stops the run on an unreadable workbook because
// QVERIFY returns from the enclosing function and cannot be used in one that returns a sheet.
XlsxSheet sheetOf(const QByteArray &bytes)
{
    QString error;
    const std::optional<XlsxSheet> sheet = ReadXlsxSheet(bytes, 0, &error);
    if (!sheet)
        qFatal("unreadable workbook: %s", qPrintable(error));
    return *sheet;
}

// A file that cannot be opened gives an empty array. Two missing files therefore compare equal.
QByteArray checksum(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Gives the spreadsheet day serial whose day zero is 1899-12-30. For example, 1900-03-01 gives 61,
// which is the number a date cell stores.
double serialOf(const QDate &date) { return double(QDate(1899, 12, 30).daysTo(date)); }

// -layout keeps each printed row on one text line, which totalLine and amounts rely on. "-" sends
// the text to standard output. If pdftotext fails, the result is empty and the following contains
// checks fail.
QString pdfText(const QString &pdf)
{
    QProcess text;
    text.start("pdftotext", {"-layout", pdf, "-"});
    text.waitForFinished(30000);
    return QString::fromUtf8(text.readAllStandardOutput());
}

} // namespace

// init builds a fresh environment, database, program folder and recorders for every test function.
// cleanup takes them down again, so no test sees another's rows or files.
class TemplateDocumentsTest : public QObject
{
    Q_OBJECT

    TestEnvironment *env = nullptr;
    // The program folder under the environment's root holds the delivered templates. Tests delete
    // or overwrite templates in it.
    TestProgramFolder *folder = nullptr;
    // Messages the code would show are recorded here. An empty list means no error was reported,
    // and the failure checks read the last entry.
    QList<ShownMessage> shown;
    // init resets this recorder before handing its address to SetDocumentOutput. delivered() then
    // holds each workbook in delivery order.
    RecordingOutput output;

    // This is the folder path the writers take as the template directory.
    QString templates() const { return folder->path(); }

private Q_SLOTS:
    // The database must be open before insertCustomer runs. The fee, hammer fee and VAT globals
    // are the numbers the expected amounts below are computed from.
    void init()
    {
        env = new TestEnvironment;
        QVERIFY(OpenTranslatedDatabase(*env));
        folder = new TestProgramFolder(env->root(), false);
        // If the invoice template is missing, every later test would fail on the template and not
        // on the document.
        QVERIFY(QFile::exists(folder->file(kInvoiceTemplate)));
        shown.clear();
        RecordMessages(shown);
        output = RecordingOutput();
        SetDocumentOutput(&output);
        gblCurrentAuction = kAuction;
        gblVatPercent = "25";
        gblBuyerFeePercent = "25";
        gblHammerFee = "50";
        // gblVatFree 0 means VAT is added on top of the price. cashReceiptCells switches it per
        // row.
        gblVatFree = 0;
        gblSettings.DdsPercent = 5;
        gblSettings.DdsThreshold = 2000;
        // The trailing spaces, like the leading spaces of ReceiptText1, check that the cash
        // receipt prints these settings trimmed (A2 and A28).
        gblSettings.CompanyAddress = "Auktionsvägen 3     ";
        gblSettings.CompanyPostalCode = "222 22";
        gblSettings.CompanyTown = "Lund";
        gblSettings.CompanyPhone = "046-99";
        gblSettings.CompanyFax = "046-98";
        gblSettings.ReceiptText1 = "  Tack för ditt köp!";
        gblSettings.ReceiptText2 = "Rad två";
        gblSettings.ReceiptText9 = "Rad nio";
        insertCustomer(7);
    }
    // Both hooks are removed before the database closes and the folder and environment are
    // deleted, so nothing writes into freed objects.
    void cleanup()
    {
        SetDocumentOutput(nullptr);
        SetMessageHook({});
        CloseDatabaseConnection();
        delete folder;
        delete env;
    }

    // Buyer 7 gets objects 1 and 2 unpaid, object 3 paid, and object 4 belongs to buyer 8. The
    // rows state which of them each mode lists and what D10 shows.
    void buyerDocumentCells_data()
    {
        QTest::addColumn<bool>("allObjects");
        QTest::addColumn<bool>("invoice");
        QTest::addColumn<qint64>("number");
        QTest::addColumn<QString>("d10");
        QTest::addColumn<int>("objects"); // listed
        // A receipt lists only buyer 7's unpaid objects 1 and 2, and D10 shows its number.
        QTest::newRow("receipt 57") << false << false << qint64(57) << "Nr.57" << 2;
        // The list of all objects also takes paid object 3, so A15 is filled.
        QTest::newRow("list") << true << false << qint64(0) << "Nr.0" << 3;
        // An invoice of all objects still lists the two unpaid ones, and it leaves D10 empty.
        QTest::newRow("invoice of all objects") << true << true << qint64(0) << "" << 2;
        QTest::newRow("invoice, not of all") << false << true << qint64(0) << "Nr.0" << 2;
    }
    // The buyer is passed as " 007". It still matches customer 7 and prints as "Kunden Nr.7", so
    // spaces and leading zeros do not matter.
    void buyerDocumentCells()
    {
        QFETCH(bool, allObjects);
        QFETCH(bool, invoice);
        QFETCH(qint64, number);
        QFETCH(QString, d10);
        QFETCH(int, objects);
        // Object 2 is inserted first but lands in row 14. Rows follow the object numbers, not
        // insertion order.
        insertObject(2, "7", "2500", "Nej", kDds, "Tavla 'olja' med en mycket lång beskrivning som inte får plats");
        // The cell keeps only the whole part of 1000,75, while the kvitto text checked below keeps
        // the price as written.
        insertObject(1, "7", "1000,75");
        insertObject(3, "7", "140", "Ja");
        insertObject(4, "8", "99");
        QVERIFY(WriteBuyerDocumentFromTemplate(" 007", "", number, allObjects, invoice, templates(), print()));
        QVERIFY2(shown.isEmpty(), qPrintable(shown.value(0).text));
        QCOMPARE(output.delivered().size(), 1);
        const XlsxSheet s = sheetOf(output.delivered().first());
        QCOMPARE(s.cell("D10").text, d10);
        QCOMPARE(s.cell("E10").text, QString("Kunden Nr.7"));
        QCOMPARE(s.cell("A3").text, QString("Att: Inköp"));
        QCOMPARE(s.cell("A4").text, QString("Anna Berg"));
        QCOMPARE(s.cell("A5").text, QString("Berg AB"));
        QCOMPARE(s.cell("A6").text, QString("Storgatan 1"));
        QCOMPARE(s.cell("A7").text, QString("123 45 Lund"));
        QCOMPARE(s.cell("A8").text, QString("Sverige"));
        // The date is a real date cell: its day serial together with the yyyy-mm-dd format.
        QCOMPARE(s.cell("F4").number, serialOf(QDate::currentDate()));
        QCOMPARE(s.cell("F4").numberFormat, QString("yyyy-mm-dd"));
        QCOMPARE(s.cell("A13").number, 1.0);
        QCOMPARE(s.cell("F13").number, 1000.0); // the whole part of the price
        QCOMPARE(s.cell("B14").text, QString("Tavla 'olja' med en mycket lång beskrivning som inte får plats"));
        QCOMPARE(s.cell("F14").number, 2500.0);
        // Row 15 is filled exactly when a third object is listed.
        QCOMPARE(s.cell("A15").type != XlsxCell::Type::Empty, objects == 3);
        // The template's captions stay, and its sum is left to be computed.
        QCOMPARE(s.cell("B12").text, QString("Beskrivning"));
        QCOMPARE(s.cell("F28").formula, QString("SUM(F13:F27)"));
        // Without a cached value, the program that opens the workbook computes the sum itself.
        QVERIFY(!s.cell("F28").hasCachedValue);

        // Each listed object gets one kvitto row under the document's number and the buyer's
        // number.
        QCOMPARE(QueryCount("SELECT count(*) FROM kvitto WHERE kvittonr = ? AND kundnr_köp = '7'", {number}), objects);
        QCOMPARE(QueryCount("SELECT count(*) FROM kvitto WHERE txt = 'Pris: 1000,75.   Vas'"), 1);
        // A kostnader row with an invoice date is written only for an invoice.
        QCOMPARE(QueryCount("SELECT count(*) FROM kostnader WHERE kundnr = 7 AND faktura_datum <> ''"),
                 invoice ? 1 : 0);
    }

    // The template holds fourteen object rows and an empty one; from the
    // fourteenth object on each object inserts a row after itself, so what
    // stood below moves down and the template's sum covers every object.
    // A customer address and a description holding control characters fill
    // a well-formed copy that reads back without them.
    void controlCharactersInCustomerTexts()
    {
        // Characters below 0x20 other than tab, newline and carriage return are not allowed in XML
        // 1.0. These appear in the address, the country and the description.
        ExecOrFail("UPDATE kund SET adress = ?, LAND = ? WHERE kundnr = 7",
                   {QStringLiteral("Storgatan\u0001 1"), QStringLiteral("Sverige\u001F")});
        insertObject(1, "7", "1000", "Nej", "0", QStringLiteral("Vas\u0002 blå"));
        QVERIFY(WriteBuyerDocumentFromTemplate("7", "", 57, false, false, templates(), print()));
        QVERIFY2(shown.isEmpty(), qPrintable(shown.value(0).text));
        QCOMPARE(output.delivered().size(), 1);
        // An empty list means every XML part of the filled copy parses.
        QCOMPARE(MalformedXmlParts(output.delivered().first()), QStringList());
        const XlsxSheet s = sheetOf(output.delivered().first());
        // The control character is dropped and the text around it is kept.
        QCOMPARE(s.cell("A6").text, QString("Storgatan 1"));
        QCOMPARE(s.cell("A8").text, QString("Sverige"));
        QCOMPARE(s.cell("B13").text, QString("Vas blå"));
    }

    // With 14 objects, one row is inserted; with 20, seven (20 − 13). With 13 objects, the
    // template's own rows suffice.
    void rowInsertion_data()
    {
        QTest::addColumn<int>("objects");
        QTest::addColumn<int>("inserted");
        QTest::newRow("13 objects") << 13 << 0;
        QTest::newRow("14 objects") << 14 << 1;
        QTest::newRow("20 objects") << 20 << 7;
    }
    // Object n goes to row 12 + n with price 100·n, so each row can be checked by its position.
    void rowInsertion()
    {
        QFETCH(int, objects);
        QFETCH(int, inserted);
        for (int i = 1; i <= objects; ++i)
            insertObject(i, "7", QString::number(100 * i));
        QVERIFY(WriteBuyerDocumentFromTemplate("7", "", 3, false, false, templates(), print()));
        QVERIFY2(shown.isEmpty(), qPrintable(shown.value(0).text));
        const XlsxSheet s = sheetOf(output.delivered().first());
        // With 20 objects, A32 holds 20 and F32 holds 2000.
        QCOMPARE(s.cell(QString("A%1").arg(12 + objects)).number, double(objects));
        QCOMPARE(s.cell(QString("F%1").arg(12 + objects)).number, 100.0 * objects);
        // The row after the last object stays empty.
        QCOMPARE(s.cell(QString("A%1").arg(13 + objects)).type, XlsxCell::Type::Empty);
        // Everything below moves down by the inserted rows. With 20 objects, the caption is at E35
        // and the sum reads SUM(F13:F34).
        QCOMPARE(s.cell(QString("E%1").arg(28 + inserted)).text, QString("Summa klubbat belopp"));
        QCOMPARE(s.cell(QString("F%1").arg(28 + inserted)).formula, QString("SUM(F13:F%1)").arg(27 + inserted));
        QCOMPARE(s.cell(QString("A%1").arg(30 + inserted)).text,
                 QString("[Husets betalningsvillkor och övriga upplysningar]"));
        QCOMPARE(QueryCount("SELECT count(*) FROM kvitto WHERE kvittonr = 3"), objects);
    }

    // Buyer 12 has an object but no customer row.
    void unknownBuyerAndNoObjects()
    {
        insertObject(1, "12", "500");
        QVERIFY(WriteBuyerDocumentFromTemplate("12", "", 4, false, false, templates(), print()));
        XlsxSheet s = sheetOf(output.delivered().last());
        // With no customer, the address cells keep the template's content. The number line and the
        // object row are still written.
        QCOMPARE(s.cell("A4").type, XlsxCell::Type::Empty); // as the template has it
        QCOMPARE(s.cell("E10").text, QString("Kunden Nr.12"));
        QCOMPARE(s.cell("F13").number, 500.0);
        QCOMPARE(QueryCount("SELECT count(*) FROM kvitto WHERE kvittonr = 4"), 1);

        // A known buyer with nothing unpaid still gets his document.
        QVERIFY(WriteBuyerDocumentFromTemplate("7", "", 5, false, false, templates(), print()));
        // The same variable now holds the second, later document.
        s = sheetOf(output.delivered().last());
        QCOMPARE(s.cell("A4").text, QString("Anna Berg"));
        QCOMPARE(s.cell("A13").type, XlsxCell::Type::Empty);
        // A document with no objects writes no kvitto rows.
        QCOMPARE(QueryCount("SELECT count(*) FROM kvitto WHERE kvittonr = 5"), 0);
        QVERIFY(shown.isEmpty());
    }

    // Missing, unreadable and read-only templates; the templates never change.
    void failuresWriteNothingAndTemplatesStay()
    {
        // Gives the invoice one row to fill.
        insertObject(1, "7", "500");
        const QStringList names = {kInvoiceTemplate, kCashReceiptTemplate, kSmallReceiptTemplate,
                                   kCustomerNumberTemplate};
        // Checksums taken before the writers run prove afterwards that filling changes no template
        // file.
        QHash<QString, QByteArray> before;
        for (const QString &name : names)
            before.insert(name, checksum(folder->file(name)));

        // Read-only templates fill all the same.
        for (const QString &name : names)
            QFile(folder->file(name)).setPermissions(QFile::ReadOwner);
        // The cash receipt takes the template's file path, while the other writers take the
        // folder.
        QVERIFY(WriteBuyerDocumentFromTemplate("7", "", 1, false, true, templates(), print()));
        QVERIFY(WriteCashReceipt(folder->file(kCashReceiptTemplate), "1", 2, print()));
        QVERIFY(WriteSmallReceipt(templates(), {"1", "2", "3", "4", "5", "6"}, print()));
        QVERIFY(WriteCustomerNumberSheet(templates(), "7", print()));
        QVERIFY2(shown.isEmpty(), qPrintable(shown.value(0).text));
        for (const QString &name : names)
            QCOMPARE(checksum(folder->file(name)), before.value(name));

        // No template, and a file that is no workbook.
        const qint64 rows = QueryCount("SELECT count(*) FROM kvitto");
        const qint64 stamps = QueryCount("SELECT count(*) FROM kostnader");
        // Without the invoice template, the writer returns false and names the missing path.
        QFile::remove(folder->file(kInvoiceTemplate));
        QVERIFY(!WriteBuyerDocumentFromTemplate("7", "", 0, true, true, templates(), print()));
        QCOMPARE(shown.last().text, "Mallen finns inte. Path= " + folder->file(kInvoiceTemplate));
        QFile::remove(folder->file(kCashReceiptTemplate));
        // A file of plain bytes under the workbook's name must be rejected as no .xlsx workbook.
        QFile junk(folder->file(kCashReceiptTemplate));
        QVERIFY(junk.open(QIODevice::WriteOnly));
        junk.write("no workbook");
        junk.close();
        QVERIFY(!WriteCashReceipt(folder->file(kCashReceiptTemplate), "1", 3, print()));
        QVERIFY(shown.last().text.startsWith("Mallen är ingen .xlsx-arbetsbok"));
        QVERIFY(shown.last().text.endsWith(". Path= " + folder->file(kCashReceiptTemplate)));
        QFile::remove(folder->file(kSmallReceiptTemplate));
        QVERIFY(!WriteSmallReceipt(templates(), {}, print()));
        QCOMPARE(shown.last().text, "Mallen finns inte. Path= " + folder->file(kSmallReceiptTemplate));
        // None of the failing calls added kvitto or kostnader rows.
        QCOMPARE(QueryCount("SELECT count(*) FROM kvitto"), rows);
        QCOMPARE(QueryCount("SELECT count(*) FROM kostnader"), stamps);
        // The four deliveries all come from the read-only pass; the failures delivered nothing.
        QCOMPARE(output.count(RecordingOutput::Call::Deliver), 4);
    }

    // The worked example: fee 25 %, hammer fee 50, VAT 25 %, price 1000;
    // the row's amounts are the desk's for the object, in whole kronor.
    void cashReceiptCells_data()
    {
        // The expected fee, VAT and total are whole kronor. The formula shows which columns the
        // row sum spans.
        QTest::addColumn<qint16>("vatFree");
        QTest::addColumn<QString>("feePercent");
        QTest::addColumn<QString>("price");
        QTest::addColumn<double>("fee");
        QTest::addColumn<double>("vat");
        QTest::addColumn<QString>("formula");
        QTest::addColumn<double>("total");
        // VAT-free case: the fee is 250 (25 % of 1000), and the VAT inside fee plus hammer fee is
        // 300 × 25/125 = 60. The total 1000 + 250 + 50 = 1300 leaves G out. With VAT added, G is
        // 25 % of 1000 = 250, and 1000 + 250 + 50 + 250 = 1550.
        QTest::newRow("VAT-free") << qint16(1) << "25" << "1000" << 250.0 << 60.0 << "SUM(C14:F14)" << 1300.0;
        QTest::newRow("VAT added") << qint16(0) << "25" << "1000" << 250.0 << 250.0 << "SUM(C14:G14)" << 1550.0;
        // The row holds the desk's whole amounts: a fee ending in a half goes
        // to the even krona, and the VAT inside the fees is rounded.
        QTest::newRow("fee 250,5 gives 250") << qint16(1) << "12,5" << "2004" << 250.0 << 60.0 << "SUM(C14:F14)"
                                             << 2304.0;
        // 12,5 % of 2012 is 251,5, which rounds to the even 252. The VAT inside 302 is 60,4, which
        // rounds to 60. Total: 2012 + 252 + 50 = 2314.
        QTest::newRow("fee 251,5 gives 252") << qint16(1) << "12,5" << "2012" << 252.0 << 60.0 << "SUM(C14:F14)"
                                             << 2314.0;
    }
    // Object 12.1 has no buyer and is asked for as "12,1". The final 2 gives two delivered copies
    // and two kvitto rows.
    void cashReceiptCells()
    {
        QFETCH(qint16, vatFree);
        QFETCH(QString, feePercent);
        QFETCH(QString, price);
        QFETCH(double, fee);
        QFETCH(double, vat);
        QFETCH(QString, formula);
        QFETCH(double, total);
        gblVatFree = vatFree;
        gblBuyerFeePercent = feePercent;
        // An empty buyer is recorded as kundnr_köp '0' in the receipt rows counted below.
        insertObject(12.1, "", price, "Ja", "0", "Byrå");
        QVERIFY(WriteCashReceipt(folder->file(kCashReceiptTemplate), "12,1", 31, print(), 2));
        QVERIFY2(shown.isEmpty(), qPrintable(shown.value(0).text));
        QCOMPARE(output.delivered().size(), 2);
        const XlsxSheet s = sheetOf(output.delivered().first());
        // Unlike the buyer document's F4, the date here is text.
        QCOMPARE(s.cell("H1").text, "Datum " + QDate::currentDate().toString("yyyy-MM-dd"));
        QCOMPARE(s.cell("H2").text, QString("Kvitto nr: 31"));
        QCOMPARE(s.cell("C13").text, vatFree ? QString("Klubbat belopp") : QString("Klubbat belopp exkl. moms"));
        QCOMPARE(s.cell("E13").text, "Köpare avgift " + feePercent + " % inkl.moms");
        QCOMPARE(s.cell("F13").text, QString("Slagavgift 50 inkl.moms"));
        QCOMPARE(s.cell("G13").text, vatFree ? QString("Varav moms 25 %") : QString("Moms 25 % tillkommer"));
        QCOMPARE(s.cell("A14").number, 12.1);
        QCOMPARE(s.cell("B14").text, QString("Byrå"));
        QCOMPARE(s.cell("C14").number, price.toDouble());
        QCOMPARE(s.cell("D14").type, XlsxCell::Type::Empty);
        QCOMPARE(s.cell("E14").number, fee);
        QCOMPARE(s.cell("F14").number, 50.0);
        QCOMPARE(s.cell("G14").number, vat);
        QCOMPARE(s.cell("H14").formula, formula);
        QCOMPARE(s.cell("H14").number, total);
        // The company settings are trimmed and take the Fax and Tfn prefixes as the writer has
        // them.
        QCOMPARE(s.cell("A2").text, QString("Auktionsvägen 3"));
        QCOMPARE(s.cell("A3").text, QString("222 22"));
        QCOMPARE(s.cell("A4").text, QString("Lund"));
        QCOMPARE(s.cell("A5").text, QString("Fax: 046-98"));
        QCOMPARE(s.cell("A6").text, QString("Tfn:  046-99"));
        // The receipt texts sit at fixed rows, and the leading spaces of the first one are
        // trimmed.
        QCOMPARE(s.cell("A28").text, QString("Tack för ditt köp!"));
        QCOMPARE(s.cell("A30").text, QString("Rad två"));
        QCOMPARE(s.cell("A37").text, QString("Rad nio"));
        QCOMPARE(QueryCount("SELECT count(*) FROM kvitto WHERE kvittonr = 31 AND kundnr_köp = '0' AND "
                            "txt = 'Pris: " + price + ".  Byrå'"),
                 2);
    }

    // No object 99 exists. The row stays empty, its sum formula stays, and no kvitto row is
    // written.
    void cashReceiptOfNoObject()
    {
        QVERIFY(WriteCashReceipt(folder->file(kCashReceiptTemplate), "99", 8, print()));
        const XlsxSheet s = sheetOf(output.delivered().first());
        QCOMPARE(s.cell("A14").type, XlsxCell::Type::Empty);
        QCOMPARE(s.cell("H14").formula, QString("SUM(C14:G14)"));
        QCOMPARE(s.cell("H2").text, QString("Kvitto nr: 8"));
        QCOMPARE(QueryCount("SELECT count(*) FROM kvitto"), 0);
        // An object number that does not read as a number is refused, with the message and the
        // template's path.
        QVERIFY(!WriteCashReceipt(folder->file(kCashReceiptTemplate), "12,x", 9, print()));
        QCOMPARE(shown.last().text, "Felaktigt objektnr angivet!. Path= " + folder->file(kCashReceiptTemplate));
    }

    // The six amounts go to C4 to C8 and C10 as the text given. Empty strings leave the cell
    // empty.
    void smallReceiptAndCustomerNumber()
    {
        QVERIFY(WriteSmallReceipt(templates(), {"1 000", "250", "", "50", "", "1 300"}, print()));
        const XlsxSheet s = sheetOf(output.delivered().last());
        const char *captions[][2] = {{"B4", "Inropat gods"}, {"B5", "Provision"}, {"B6", "Moms"},
                                     {"B7", "Slagavgift"},   {"B8", "Droit de suite"}, {"B10", "Betalat"}};
        for (const auto &c : captions)
            QCOMPARE(s.cell(c[0]).text, QString::fromUtf8(c[1]));
        QCOMPARE(s.cell("C4").text, QString("1 000"));
        QCOMPARE(s.cell("C6").type, XlsxCell::Type::Empty);
        QCOMPARE(s.cell("C8").type, XlsxCell::Type::Empty);
        QCOMPARE(s.cell("C10").text, QString("1 300"));
        QCOMPARE(s.cell("B12").number, serialOf(QDate::currentDate()));
        QCOMPARE(s.cell("B15").text, QString("Auktionsvägen 3"));
        // Postal code and town share one cell, unlike on the cash receipt.
        QCOMPARE(s.cell("B16").text, QString("222 22 Lund"));
        QCOMPARE(s.cell("B17").text, QString("046-99"));

        QVERIFY(WriteCustomerNumberSheet(templates(), "1234", print()));
        QCOMPARE(sheetOf(output.delivered().last()).cell("A1").text, QString("1234"));
        QCOMPARE(sheetOf(output.delivered().last()).cell("A2").text, QString("Ditt kundnummer"));
    }

    // The delivered templates name no firm: no organisation number, bank
    // giro or house name in any cell; the house's own lines are bracketed
    // placeholders for it to write.
    void deliveredTemplatesNameNoFirm()
    {
        // These patterns cover six digits, an optional hyphen and four digits; giro-like groups;
        // account words followed by a digit; and the listed words as whole words.
        const QRegularExpression organisationNumber(QStringLiteral("\\b\\d{6}-?\\d{4}\\b"));
        const QRegularExpression giro(QStringLiteral("\\b\\d{2,4}[- ]\\d{4}\\b"));
        const QRegularExpression accountWords(
            QStringLiteral("(bankgiro|plusgiro|bg|pg|org\\.?\\s*nr|organisationsnummer)\\s*:?\\s*\\d"),
            QRegularExpression::CaseInsensitiveOption);
        const QRegularExpression firm(QStringLiteral("auktionshus|klubban|\\bAB\\b|\\bHB\\b|\\bKB\\b"),
                                      QRegularExpression::CaseInsensitiveOption);
        // A cell that mentions Husets must consist of nothing but one bracketed placeholder.
        const QRegularExpression placeholder(QStringLiteral("^\\[Husets [^\\]]+\\]$"));
        int placeholders = 0;
        for (const char *name : {kInvoiceTemplate, kCashReceiptTemplate, kSmallReceiptTemplate,
                                 kCustomerNumberTemplate}) {
            const std::optional<XlsxSheet> sheet = ReadXlsxFile(folder->file(name));
            QVERIFY2(sheet, name);
            // Every stored cell address of every template is checked, so no cell escapes.
            for (const QString &address : sheet->addresses()) {
                const QString text = sheet->cell(address).text;
                const QString where = QString::fromUtf8(name) + u' ' + address + QStringLiteral(": ") + text;
                QVERIFY2(!organisationNumber.match(text).hasMatch(), qPrintable(where));
                QVERIFY2(!giro.match(text).hasMatch(), qPrintable(where));
                QVERIFY2(!accountWords.match(text).hasMatch(), qPrintable(where));
                QVERIFY2(!firm.match(text).hasMatch(), qPrintable(where));
                if (text.contains(QStringLiteral("Husets"))) {
                    QVERIFY2(placeholder.match(text).hasMatch(), qPrintable(where));
                    ++placeholders;
                }
            }
        }
        // At least four placeholders are required, one name line in each template.
        QVERIFY(placeholders >= 4); // a name line in each
        QCOMPARE(ReadXlsxFile(folder->file(kInvoiceTemplate))->cell("A1").text, QString("[Husets namn]"));
        QCOMPARE(ReadXlsxFile(folder->file(kCashReceiptTemplate))->cell("A1").text, QString("[Husets namn]"));
    }

    // Each template the build writes into a new program folder, filled and
    // printed through LibreOffice as the programs print it: A4, upright or
    // lying, whatever the office's own default paper.
    void deliveredTemplatesPrintOnA4_data()
    {
        // Each template gets its own row, named after its file, so each failing one is reported
        // separately.
        QTest::addColumn<QString>("name");
        for (const char *name : {kInvoiceTemplate, kCashReceiptTemplate, kSmallReceiptTemplate,
                                 kCustomerNumberTemplate})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void deliveredTemplatesPrintOnA4()
    {
        QFETCH(QString, name);
        if (QStandardPaths::findExecutable("soffice").isEmpty() || QStandardPaths::findExecutable("pdfinfo").isEmpty())
            QSKIP("LibreOffice or pdfinfo is not installed");
        QTemporaryDir work;
        QProcess make;
        // The build's template maker writes fresh templates into the work folder, leaving the test
        // folder's copies alone.
        make.start(QStringLiteral(KLUBBIX_MAKE_TEMPLATES), {work.path()});
        QVERIFY(make.waitForFinished(kHangLimitMs));
        QCOMPARE(make.exitCode(), 0);
        insertObject(12, "7", "1000", "Ja");
        OutputRequest toPdf;
        toPdf.mode = OutputMode::Print;
        toPdf.printer.pdfFile = work.filePath("printed.pdf");
        // init's recording output is taken out, so the document goes through the real output to
        // the PDF file.
        SetDocumentOutput(nullptr);
        if (name == QLatin1String(kInvoiceTemplate))
            QVERIFY(WriteBuyerDocumentFromTemplate("7", "", 0, true, true, work.path(), toPdf));
        else if (name == QLatin1String(kCashReceiptTemplate))
            QVERIFY(WriteCashReceipt(work.filePath(name), "12", 31, toPdf));
        else if (name == QLatin1String(kSmallReceiptTemplate))
            QVERIFY(WriteSmallReceipt(work.path(), {"1 000", "250", "", "50", "", "1 300"}, toPdf));
        else
            QVERIFY(WriteCustomerNumberSheet(work.path(), "1234", toPdf));
        QVERIFY2(shown.isEmpty(), qPrintable(shown.value(0).text));
        const QSizeF size = pdf::PageSize(toPdf.printer.pdfFile);
        // A4 is 595.28 x 841.89 points; US Letter 612 x 792.
        const QString points = QStringLiteral("%1 x %2 pts").arg(size.width()).arg(size.height());
        // Taking the shorter and longer sides lets upright and lying pages both pass. The 1-point
        // tolerance absorbs rounding.
        QVERIFY2(qAbs(qMin(size.width(), size.height()) - 595.28) < 1, qPrintable(points));
        QVERIFY2(qAbs(qMax(size.width(), size.height()) - 841.89) < 1, qPrintable(points));
    }

    // Real LibreOffice: 20 objects in the delivered template, and in a copy
    // of it re-saved by LibreOffice; the template's own sum is the hammer
    // prices it lists, and no amount of its own is added.
    void endToEnd()
    {
        if (QStandardPaths::findExecutable("soffice").isEmpty() || QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("LibreOffice or pdftotext is not installed");
        // Twenty objects overflow the template's rows. Prices are 100, 200, … 2000.
        for (int i = 1; i <= 20; ++i)
            insertObject(i, "7", QString::number(100 * i), "Nej", "0", QString("Föremål %1").arg(i));
        // 100 + 200 + ... + 2000 = 21 000.
        auto totalLine = [](const QString &pdf) {
            // Returns the first line holding the caption with its spaces collapsed, or an empty
            // string when no such line exists.
            for (const QString &line : pdf.split(u'\n'))
                if (line.contains("Summa klubbat belopp"))
                    return line.simplified();
            return QString();
        };
        // Every amount on the paper: the twenty prices and their sum.
        auto amounts = [](const QString &pdf) {
            QList<qint64> found;
            // Amounts are one to three digits followed by space-separated groups of three, not
            // touching digits, commas or points. "21 000" reads as 21000.
            const QRegularExpression amount(QStringLiteral("(?<![\\d,.])\\d{1,3}(?: \\d{3})*(?![\\d,.])"));
            for (const QString &line : pdf.split(u'\n')) {
                if (line.contains(QStringLiteral("Föremål")) || line.contains(QStringLiteral("Summa klubbat"))) {
                    // With -layout the amount column follows a run of spaces. Taking the text
                    // after the last double space drops the object number and description, so
                    // "Föremål 12      1 200" gives "1 200".
                    const QString figures = line.mid(line.lastIndexOf(QStringLiteral("  "))).trimmed();
                    for (const QRegularExpressionMatch &m : amount.globalMatch(figures))
                        found << m.captured().remove(u' ').toLongLong();
                }
            }
            // Sorting makes the comparison independent of the order the lines print in.
            std::sort(found.begin(), found.end());
            return found;
        };
        QList<qint64> expected;
        for (int i = 1; i <= 20; ++i)
            expected << 100 * i;
        // The twenty prices plus their sum are the only amounts the paper may hold.
        expected << 21000;
        QTemporaryDir work;
        OutputRequest toPdf;
        toPdf.mode = OutputMode::Print;
        toPdf.printer.pdfFile = work.filePath("faktura.pdf");
        SetDocumentOutput(nullptr);
        QVERIFY(WriteBuyerDocumentFromTemplate("7", "", 0, true, true, templates(), toPdf));
        QVERIFY2(shown.isEmpty(), qPrintable(shown.value(0).text));
        QString pdf = pdfText(toPdf.printer.pdfFile);
        QVERIFY2(pdf.contains("Föremål 20"), qPrintable(pdf));
        QCOMPARE(totalLine(pdf), QString("Summa klubbat belopp 21 000"));
        QCOMPARE(amounts(pdf), expected);
        // Neither this figure nor an "Att betala" line may appear, so nothing is added beyond the
        // listed sum.
        QVERIFY2(!pdf.contains("4 200") && !pdf.contains("Att betala"), qPrintable(pdf));

        // The same template, re-saved by LibreOffice (shared strings, its
        // own styles and formulas).
        const QString resaved =
            ConvertWithOffice(folder->file(kInvoiceTemplate), "xlsx:Calc MS Excel 2007 XML", work.filePath("resaved"));
        // An empty path means the conversion failed.
        QVERIFY(!resaved.isEmpty());
        // QFile::copy does not overwrite an existing file, so the template is removed first.
        QFile::remove(folder->file(kInvoiceTemplate));
        QVERIFY(QFile::copy(resaved, folder->file(kInvoiceTemplate)));
        // A second file keeps the first PDF apart from the re-saved template's output.
        toPdf.printer.pdfFile = work.filePath("faktura2.pdf");
        QVERIFY(WriteBuyerDocumentFromTemplate("7", "", 0, true, true, templates(), toPdf));
        QVERIFY2(shown.isEmpty(), qPrintable(shown.value(0).text));
        pdf = pdfText(toPdf.printer.pdfFile);
        QVERIFY2(pdf.contains("Föremål 20"), qPrintable(pdf));
        QCOMPARE(totalLine(pdf), QString("Summa klubbat belopp 21 000"));
        QCOMPARE(amounts(pdf), expected);
    }
};

// Creates the application that the runs through LibreOffice need and runs every slot of the test
// class.
QTEST_MAIN(TemplateDocumentsTest)
#include "test_template_documents.moc"
