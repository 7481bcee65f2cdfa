// The invoice of the window's auction: saved in the program folder and
// attached, or shown; refused without an auction that exists.

#include "tests/customer/CustomerWindowFixture.h"

#include "platform/documents/DocumentOutput.h"
#include "platform/documents/XlsxReader.h"
#include "tests/support/ProgramState.h"

#include <QTemporaryDir>

using customer::frmRedigeraKund;

// Adds a temporary program folder and a recording document output to the customer fixture.
// Invoices are then captured as calls and files instead of being opened.
class InvoiceTest : public QObject
{
    Q_OBJECT

    CustomerWindowFixture f;
    QTemporaryDir folder;
    // Points the program folder at `folder` for one test, and is released in cleanup after the
    // fixture's tearDown.
    std::unique_ptr<TemporaryProgramFolder> useFolder;
    // Installed once for all tests, and emptied in init so that each test's call counts start at
    // zero.
    RecordingOutput output;

    frmRedigeraKund *open(const QStringList &arguments)
    {
        if (f.open(arguments) != frmRedigeraKund::LoadResult::Show)
            return nullptr;
        return f.window.get();
    }

    // A failed query gives "<no row>", which converts to 0.
    static int receiptRows()
    {
        return StoredText(QStringLiteral("SELECT COUNT(*) FROM kvitto")).toInt();
    }

private Q_SLOTS:
    void initTestCase() { SetDocumentOutput(&output); }
    void cleanupTestCase() { SetDocumentOutput(nullptr); }

    void init()
    {
        QVERIFY(f.setUp());
        QVERIFY(folder.isValid());
        useFolder = std::make_unique<TemporaryProgramFolder>(folder.path());
        output = RecordingOutput();
        // The royalty settings of a house that has set them (zeros are
        // pointed out by the invoice writer).
        SettingsRecord settings;
        settings.DdsPercent = 5;
        settings.DdsThreshold = 2000;
        f.writeSettings(settings);
        // The two auctions have different fees, with object 12 (Lampa) at Vår and 13 (Vas) at
        // Höst. A Vår invoice must therefore list Lampa and never Vas.
        AddAuction(QStringLiteral("Vår"), {{"moms", "25"}, {"kopareavgift", "20"}, {"slagavgift", "30"}});
        AddAuction(QStringLiteral("Höst"), {{"moms", "12"}, {"kopareavgift", "10"}, {"slagavgift", "0"}});
        AddCustomer(7);
        InsertRow(QStringLiteral("objekt"), {{"objektnr", 12.0}, {"auktionsnamn", "Vår"}, {"beskrivning", "Lampa"},
                                             {"kundnr_köp", "7"}, {"pris", "500"}, {"betald", "Nej"}});
        InsertRow(QStringLiteral("objekt"), {{"objektnr", 13.0}, {"auktionsnamn", "Höst"}, {"beskrivning", "Vas"},
                                             {"kundnr_köp", "7"}, {"pris", "100"}, {"betald", "Nej"}});
    }
    void cleanup()
    {
        f.tearDown();
        useFolder.reset();
    }

    // Command5 saves "Faktura <auction>.xlsx" in the program folder, and that path is put in the
    // attach box.
    void savedAndAttached()
    {
        frmRedigeraKund *w = open({"7", "Vår"});
        QVERIFY(w);
        w->Command5->click();
        QVERIFY2(f.messages.isEmpty(), qPrintable(f.messageTexts().join(u'|')));
        const QString path = folder.path() + QStringLiteral("/Faktura Vår.xlsx");
        QCOMPARE(output.count(RecordingOutput::Call::Prepare), 1);
        QCOMPARE(output.calls.first().mode, OutputMode::Save);
        QCOMPARE(output.calls.first().savePath, path);
        QCOMPARE(w->TboxAttach->text(), path);
        // The invoice of this auction with its own fees, its date stamped and
        // its receipt rows logged.
        const std::optional<XlsxSheet> sheet = ReadXlsxSheet(output.calls.first().xlsx);
        QVERIFY(sheet);
        QStringList texts;
        for (const QString &address : sheet->addresses())
            texts << sheet->cell(address).text;
        QVERIFY(texts.contains(QStringLiteral("FAKTURA")));
        QVERIFY(texts.contains(QStringLiteral("Lampa")));
        QVERIFY(!texts.contains(QStringLiteral("Vas")));
        QCOMPARE(receiptRows(), 1);
        QVERIFY(StoredText(QStringLiteral("SELECT faktura_datum FROM kostnader WHERE kundnr = 7 AND "
                                          "auktionsnamn = 'Vår'")) != QStringLiteral("<no row>"));
    }

    // The arguments cover no auction, an unknown auction and a path-like name. Both invoice
    // buttons must then refuse with the same message.
    void auctionMissing_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("none") << QStringList{"7"};
        QTest::newRow("unknown") << QStringList{"7", "Sommar"};
        QTest::newRow("path") << QStringList{"7", "../x"};
    }
    void auctionMissing()
    {
        QFETCH(QStringList, arguments);
        frmRedigeraKund *w = open(arguments);
        QVERIFY(w);
        // An earlier attachment is set first, so the test can check that a refused invoice leaves
        // it unchanged.
        w->TboxAttach->setText(QStringLiteral("/tmp/tidigare.pdf"));
        for (QWidget *button : {static_cast<QWidget *>(w->Command5), static_cast<QWidget *>(w->Picture20)}) {
            f.messages.clear();
            // A real mouse click goes through the widget's own click handling, unlike click() in
            // the other tests.
            QTest::mouseClick(button, Qt::LeftButton);
            QCOMPARE(f.messageTexts(), QStringList{"Auktion saknas. Välj en auktion och prova igen."});
        }
        QVERIFY(output.calls.isEmpty());
        QCOMPARE(receiptRows(), 0);
        QCOMPARE(w->TboxAttach->text(), QStringLiteral("/tmp/tidigare.pdf"));
    }

    // Showing an invoice attaches nothing until a file of the expected name exists in the program
    // folder. Once one exists, the next show attaches that file.
    void shownInvoiceAttachesOnlyASavedFile()
    {
        frmRedigeraKund *w = open({"7", "Höst"});
        QVERIFY(w);
        w->Picture20->click();
        QCOMPARE(output.calls.first().mode, OutputMode::Show);
        QCOMPARE(w->TboxAttach->text(), QString());
        QFile saved(folder.path() + QStringLiteral("/Faktura Höst.xlsx"));
        QVERIFY(saved.open(QIODevice::WriteOnly));
        saved.close();
        w->Picture20->click();
        QCOMPARE(w->TboxAttach->text(), saved.fileName());
    }

    // Slash, backslash, colon, star, question mark, quote, angle brackets and bar each become "_".
    // Dots stay, so "../x" gives "Faktura .._x.xlsx".
    void fileNames_data()
    {
        QTest::addColumn<QString>("auction");
        QTest::addColumn<QString>("name");
        QTest::newRow("plain") << "Vår 2024" << "Faktura Vår 2024.xlsx";
        QTest::newRow("folder") << "../x" << "Faktura .._x.xlsx";
        QTest::newRow("signs") << "a/b\\c:d*e?f\"g<h>i|j" << "Faktura a_b_c_d_e_f_g_h_i_j.xlsx";
    }
    void fileNames()
    {
        QFETCH(QString, auction);
        QFETCH(QString, name);
        QCOMPARE(customer::InvoiceFileName(auction), name);
    }
};

// Builds main() to run these slots, with the moc include serving the Q_OBJECT class in this .cpp.
QTEST_MAIN(InvoiceTest)
#include "test_invoice.moc"
