// The auction-list dialog on a real database, printing to PDF files read
// back with poppler: the complete list with and without numbers, pages of
// 50 objects with their own sums, the header on the paper, the seller list,
// the check box kept in the settings, failures that print nothing, and the
// object list's openers.

#include "tests/klubbix/objects/ObjectViewFixture.h"
#include "tests/support/PdfReadBack.h"
#include "tests/support/ShownNames.h"
#include "tests/support/WidgetTestSupport.h"

#include "klubbix/objects/frmAddObject.h"
#include "klubbix/payments/frmUtskrift.h"
#include "platform/ui/PagePrinter.h"
#include "shared/ui/ClickLabel.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPrinterInfo>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <memory>

using namespace klubbix;
using namespace ov;

namespace {

// Deleted-later objects are destroyed by the first send. Processing events can make windows that
// are closing call deleteLater again, so the second send removes those too before the next test
// looks for existing windows.
void processDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The words of the document on `page`.
QList<pdf::Word> wordsOn(const QList<pdf::Word> &words, int page)
{
    // Keeps the words of `page` in the order the list holds them, so index 0 is the first word
    // read on that page.
    QList<pdf::Word> found;
    for (const pdf::Word &w : words)
        if (w.page == page)
            found << w;
    return found;
}

// Returns the first word on `page` whose whole text equals `text`, or null if there is none. The
// pointer points into `words` and is valid only while that list lives.
const pdf::Word *findWord(const QList<pdf::Word> &words, const QString &text, int page = 1)
{
    for (const pdf::Word &w : words)
        if (w.page == page && w.text == text)
            return &w;
    return nullptr;
}

} // namespace

// Each test gets a fresh dialog and a fresh PDF from open(). The database, the message recorder
// and the temporary directory stay for the whole run.
class AuctionListsTest : public QObject
{
    Q_OBJECT
    TestEnvironment env;
    // Records every message box shown and every one left unanswered. cleanup() fails the test if
    // any are unanswered.
    Messages messages;
    // Holds one PDF per open() call. All of them are removed together when the test object is
    // destroyed.
    QTemporaryDir out;
    // One printer is shared by every dialog. open() points it at a new file before each dialog
    // gets it.
    QPrinter printer{QPrinter::HighResolution};
    std::unique_ptr<frmUtskrift> dialog;
    QString pdfPath;
    // Counts the calls to open(), giving file names list1.pdf, list2.pdf and so on.
    int printed = 0;

    // A new dialog printing to a new PDF file.
    frmUtskrift *open()
    {
        // Assigning a new dialog destroys the one from an earlier open() in the same test.
        dialog = std::make_unique<frmUtskrift>();
        // Each call names a new file. A print that fails or is refused therefore leaves no file at
        // pdfPath, which the failure tests check with QFile::exists.
        pdfPath = out.filePath(QStringLiteral("list%1.pdf").arg(++printed));
        pdf::PrintToPdf(printer, pdfPath);
        // The printer is handed over before show(), so any print in the test goes to pdfPath.
        dialog->setPrinter(&printer);
        dialog->show();
        return dialog.get();
    }

    // The settings as the file holds them now.
    qint16 storedCheckBox()
    {
        // Reads the file into gblSettings to see the stored value, then puts back the in-memory
        // settings, so changes a test has not saved survive the check.
        SettingsRecord kept = gblSettings;
        // A load failure returns 99, which matches neither 0 nor -1, so the comparison that
        // follows fails.
        if (!LoadSettings())
            return 99;
        const qint16 stored = gblSettings.IncludeObjectNumbers;
        gblSettings = kept;
        return stored;
    }

    QStringList allText()
    {
        QStringList lines;
        // Joins the text lines of every page in page order. Searches for a word therefore cover
        // the whole document.
        for (int page = 1; page <= pdf::PageCount(pdfPath); ++page)
            lines << pdf::TextLines(pdfPath, page);
        return lines;
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The database is opened once for all tests. init() empties its tables before each one.
        QVERIFY(OpenTranslatedDatabase(env, SettingsFile::Loaded));
        messages.install();
    }

    // Every test starts with no rows, the open auction, default print fonts and the numbers box
    // stored as -1, which the dialog shows checked.
    void init()
    {
        emptyTables();
        openAuction();
        messages.clear();
        gblSettings.PrintFontName.clear();
        gblSettings.PrintBold = 0;
        gblSettings.PrintItalic = 0;
        gblSettings.IncludeObjectNumbers = -1;
        // The settings are saved so storedCheckBox() starts from -1 in every test.
        QVERIFY(SaveSettings());
    }

    void cleanup()
    {
        // The dialog is destroyed first, then the object list is closed. The deferred deletes that
        // follow remove both before the next test asks for existing windows.
        dialog.reset();
        if (frmAddObject *w = frmAddObject::Instance())
            w->close();
        processDeletes();
        QVERIFY2(messages.unanswered.isEmpty(), qPrintable(messages.unanswered.join("; ")));
    }

    void completeListWithNumbers()
    {
        insertObject(1, {{"beskrivning", "Vas med blå glasyr"}, {"pris", "150"}, {"kundnr_köp", "17"}});
        // An object number with a fraction and a 60-character description, with no buyer set.
        insertObject(2.5, {{"beskrivning", QString(60, u'x')}, {"pris", "50"}});
        insertObject(3, {{"beskrivning", "Stol"}, {"pris", "1000"}, {"kundnr_köp", "4"}});
        frmUtskrift *d = open();
        QVERIFY(d->Check1->isChecked());
        QSignalSpy enable(d, &frmUtskrift::objectListEnableRequested);
        d->Command1->click();
        QVERIFY(messages.shown.isEmpty());
        QCOMPARE(pdf::PageCount(pdfPath), 1);
        const QStringList lines = pdf::TextLines(pdfPath, 1);
        QVERIFY(lines[0].endsWith("AUKTIONSLISTA Nr: 1"));
        // The dotted fields for the auctioneer and the writer, 43 dots each, follow the auction
        // date.
        QVERIFY(lines.contains(QRegularExpression("^\\s*2024-05-01\\s+Auktionist:\\.{43}\\s+Skrivare\\.{43}$")));
        QVERIFY(lines.contains(QRegularExpression("^\\s*Objektnr\\s+Beskrivning\\s+Pris\\s+Moms\\s+Kundnr$")));
        // 150 with 25 % VAT is 187,5, printed as 188.
        QVERIFY(lines.contains(QRegularExpression("^\\s*1\\s+Vas med blå glasyr\\s+150\\s+188\\s+17$")));
        // Cut to 45 characters; no buyer.
        QVERIFY(lines.contains(QRegularExpression("^\\s*2,5\\s+x{45}\\s+50\\s+62$")));
        // Prices 150 + 50 + 1000 give 1200. The VAT column gives 188 + 62 + 1250 = 1500.
        QVERIFY(lines.contains(QRegularExpression("^\\s*Summa kronor:\\s+1200\\s+1500$")));

        // The columns stand under their headings on paper too.
        const QList<pdf::Word> words = pdf::Words(pdfPath);
        const pdf::Word *pris = findWord(words, "Pris");
        const pdf::Word *price = findWord(words, "150");
        const pdf::Word *moms = findWord(words, "Moms");
        const pdf::Word *vat = findWord(words, "188");
        QVERIFY(pris && price && moms && vat);
        // The right edges of each heading and its values agree within a point, so these columns
        // are aligned on the right.
        QVERIFY(qAbs(pris->xMax - price->xMax) < 1);
        QVERIFY(qAbs(moms->xMax - vat->xMax) < 1);
        // Every character on the paper.
        const double width = pdf::PageSize(pdfPath).width();
        for (const pdf::Word &w : words)
            QVERIFY2(w.xMin >= 0 && w.xMax <= width, qPrintable(w.text));
        // The font: Courier New drawn with Liberation Mono, nothing else.
        QCOMPARE(pdf::Fonts(pdfPath), QStringList{"LiberationMono"});

        // Printing closes the dialog, keeps the box and enables the list.
        QVERIFY(!d->isVisible());
        QCOMPARE(enable.size(), 1);
        // The box was left checked, so printing stores -1.
        QCOMPARE(storedCheckBox(), qint16(-1));
    }

    void completeListWithoutNumbers()
    {
        // Without the number column the description is cut to 55 characters instead of 45.
        insertObject(7, {{"beskrivning", QString(60, u'y')}, {"pris", "300"}});
        frmUtskrift *d = open();
        d->Check1->setChecked(false);
        d->Command1_Click();
        const QStringList lines = pdf::TextLines(pdfPath, 1);
        QVERIFY(lines.contains(QRegularExpression("^\\s*Beskrivning\\s+Pris\\s+Moms\\s+Kundnr$")));
        // 300 with 25 % VAT gives 375.
        QVERIFY(lines.contains(QRegularExpression("^\\s*y{55}\\s+300\\s+375$")));
        QVERIFY(!allText().join('\n').contains("Objektnr"));
        // The unchecked box is stored as 0 once the list has printed.
        QCOMPARE(storedCheckBox(), qint16(0));
    }

    void fiftyOnAPageAndTheSecondPageHeader()
    {
        // Fifty objects at 10 fill page 1 (500, 625 with VAT). Object 51 at 700 alone fills page 2
        // (700, 875).
        for (int i = 1; i <= 51; ++i)
            insertObject(i, {{"pris", i == 51 ? "700" : "10"}});
        open()->Command1_Click();
        QCOMPARE(pdf::PageCount(pdfPath), 2);
        const QStringList first = pdf::TextLines(pdfPath, 1);
        const QStringList second = pdf::TextLines(pdfPath, 2);
        // Object rows are counted as lines that start with a number followed by the description.
        QCOMPARE(first.filter(QRegularExpression("^\\s*\\d+\\s+Vas\\s")).size(), 50);
        QCOMPARE(second.filter(QRegularExpression("^\\s*\\d+\\s+Vas\\s")).size(), 1);
        QVERIFY(first.contains(QRegularExpression("^\\s*Summa kronor:\\s+500\\s+625$")));
        QVERIFY(second.contains(QRegularExpression("^\\s*Summa kronor:\\s+700\\s+875$")));

        // "AUKTIONSLISTA Nr: 2" is on page 2, inside the paper.
        const QList<pdf::Word> words = wordsOn(pdf::Words(pdfPath), 2);
        const QSizeF size = pdf::PageSize(pdfPath);
        // Index 2 is the page number; index 1 is "Nr:".
        QCOMPARE(words[0].text, QString("AUKTIONSLISTA"));
        QCOMPARE(words[2].text, QString("2"));
        QVERIFY(words[2].xMax <= size.width());
        QVERIFY(words[2].yMax <= size.height());
        // The closing lines of page 2 are on page 2, not spilled over.
        QVERIFY(second.last().trimmed().startsWith("-----"));
    }

    // On paper every page's columns add up to the sums printed under them:
    // prices of 10, 50 and 130 with 25 % VAT make 12,5, 62,5 and 162,5, each
    // of which rounded on its own goes down to the even krona.
    void everyPageAddsUp()
    {
        const QStringList prices{"10", "50", "130"};
        // `i % 3` cycles the prices, so objects 1, 2 and 3 get 50, 130 and 10. Page 2 holds
        // objects 51 to 53, which get 10, 50 and 130.
        for (int i = 1; i <= 53; ++i)
            insertObject(i, {{"pris", prices[i % 3]}, {"kundnr_köp", "7"}});
        open()->Command1_Click();
        QVERIFY(messages.shown.isEmpty());
        QCOMPARE(pdf::PageCount(pdfPath), 2);
        // An object row must end with buyer 7. The two captures are the price and the price with
        // VAT as printed.
        const QRegularExpression row("^\\s*\\d+\\s+Vas\\s+(\\d+)\\s+(\\d+)\\s+7$");
        const QRegularExpression sums("^\\s*Summa kronor:\\s+(\\d+)\\s+(\\d+)$");
        for (int page = 1; page <= 2; ++page) {
            qint64 priceSum = 0, withVat = 0;
            int rows = 0;
            QStringList sumLines;
            for (const QString &line : pdf::TextLines(pdfPath, page)) {
                if (const QRegularExpressionMatch m = row.match(line); m.hasMatch()) {
                    priceSum += m.captured(1).toLongLong();
                    withVat += m.captured(2).toLongLong();
                    ++rows;
                } else if (const QRegularExpressionMatch m = sums.match(line); m.hasMatch()) {
                    sumLines << m.captured(1) + u' ' + m.captured(2);
                }
            }
            // Each page's printed sums must equal the total of that page's rows. The comparison
            // holds only if exactly one sum line is on the page.
            QCOMPARE(rows, page == 1 ? 50 : 3);
            QCOMPARE(sumLines, QStringList{QString::number(priceSum) + u' ' + QString::number(withVat)});
        }
        // Page 2 holds 10, 50 and 130: 190 and 237,5, printed 238.
        QVERIFY(pdf::TextLines(pdfPath, 2).contains(QRegularExpression("^\\s*Summa kronor:\\s+190\\s+238$")));
    }

    void vatFreeAuctionAndEmptyBuyer()
    {
        // With the auction marked VAT-free, the VAT column shows 0 and the sum line holds the
        // price total alone.
        gblVatFree = 1;
        // An empty buyer leaves the line ending in the VAT value, with no buyer column text.
        insertObject(1, {{"pris", "150"}, {"kundnr_köp", ""}});
        open()->Command1_Click();
        const QStringList lines = pdf::PageLines(pdfPath, 1);
        const QStringList objectLine = lines.filter(QRegularExpression("^\\s*1\\s+Vas"));
        QCOMPARE(objectLine.size(), 1);
        QVERIFY(objectLine[0].contains(QRegularExpression("Vas\\s+150\\s+0$")));
        QVERIFY(lines.filter(QRegularExpression("^\\s*Summa kronor:\\s+150$")).size() == 1);
    }

    // With no objects the list is still one page, with zero sums and the closing dashes as its
    // last line.
    void emptyAuctionIsOnePageWithZeroSum()
    {
        open()->Command1_Click();
        QCOMPARE(pdf::PageCount(pdfPath), 1);
        const QStringList lines = pdf::TextLines(pdfPath, 1);
        QVERIFY(lines.contains(QRegularExpression("^\\s*Summa kronor:\\s+0\\s+0$")));
        QVERIFY(lines.last().trimmed().startsWith("-----"));
    }

    void headerInTheHouseFont()
    {
        // The chosen print font and bold apply to the header. The body stays monospaced but also
        // takes the bold style, so no plain monospace font may appear.
        gblSettings.PrintFontName = QStringLiteral("Liberation Serif");
        gblSettings.PrintBold = -1;
        insertObject(1);
        open()->Command1_Click();
        const QStringList fonts = pdf::Fonts(pdfPath);
        QVERIFY2(fonts.contains("LiberationSerif-Bold"), qPrintable(fonts.join(", ")));
        QVERIFY2(fonts.contains("LiberationMono-Bold"), qPrintable(fonts.join(", ")));
        QVERIFY2(!fonts.contains("LiberationMono"), qPrintable(fonts.join(", ")));
    }

    void sellerList()
    {
        // Customer 100 and customers 12 and 3 make three customers. Only 12 and 100 have objects.
        insertCustomer(100);
        ExecOrFail("INSERT INTO kund (kundnr, förnamn, efternamn) VALUES (12, 'Anna', 'Ek'), (3, 'Bo', 'Al')");
        insertObject(1, {{"kundnr_sälj", "12"}, {"beskrivning", "Tolvans vas"}});
        insertObject(2, {{"kundnr_sälj", "100"}, {"beskrivning", "Hundras stol"}});
        insertObject(3, {{"kundnr_sälj", "12"}, {"beskrivning", "Tolvans lampa"}});
        frmUtskrift *d = open();
        QCOMPARE(d->cboSäljare->currentText(), QString("Välj kund..."));
        d->Command3_Click();
        d->Command3_Click(); // loading twice lists everyone once
        // The chooser lists every customer, including 3, who sold nothing, in number order, so 3
        // comes before 12.
        QCOMPARE(d->cboSäljare->count(), 3);
        QCOMPARE(d->cboSäljare->itemText(0), QString("3 Bo Al"));
        QCOMPARE(d->cboSäljare->itemText(1), QString("12 Anna Ek"));
        // Loading the list leaves the placeholder text in the edit field rather than choosing the
        // first customer.
        QCOMPARE(d->cboSäljare->currentText(), QString("Välj kund..."));

        // Index 1 is customer 12, so only the two objects 12 sold are printed.
        d->cboSäljare->setCurrentIndex(1);
        d->Command2->click();
        QVERIFY(messages.shown.isEmpty());
        const QString text = allText().join('\n');
        QVERIFY(text.contains("Tolvans vas"));
        QVERIFY(text.contains("Tolvans lampa"));
        QVERIFY(!text.contains("Hundras"));
        QVERIFY(!d->isVisible());
    }

    // The ring of Å and the dots of Ä and Ö are seen in the chooser's list.
    void sellerNamesSeenWhole()
    {
        ExecOrFail("INSERT INTO kund (kundnr, förnamn, efternamn) VALUES (1001, 'Axel', 'Berg'), "
                   "(1002, 'Åsa', 'Åkesson-Östergren'), (1003, 'Örjan', 'Ödmark')");
        frmUtskrift *d = open();
        // MarksCutIn measures the chooser as drawn, so the window must be on screen first.
        QVERIFY(QTest::qWaitForWindowExposed(d));
        d->Command3_Click();
        QCOMPARE(d->cboSäljare->count(), 3);
        const QStringList cut = MarksCutIn(d->cboSäljare);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
    }

    void typedSellerTexts_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("descriptions");
        // Leading and trailing blanks and a name after the number still pick customer 12's
        // objects.
        QTest::newRow("number and name, blanks around") << " 12 Anna " << QStringList{"Tolvans vas"};
        QTest::newRow("number alone") << "12" << QStringList{"Tolvans vas"};
        QTest::newRow("unknown number") << "999" << QStringList{};
        // Text with apostrophes must show no error and list no object, not even customer 12's.
        QTest::newRow("apostrophe") << "12' OR '1'='1" << QStringList{};
    }
    void typedSellerTexts()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, descriptions);
        insertObject(1, {{"kundnr_sälj", "12"}, {"beskrivning", "Tolvans vas"}});
        // Customer 1 is a second seller, so a row that picks 12 must not also bring in seller 1's
        // objects.
        insertObject(2, {{"kundnr_sälj", "1"}, {"beskrivning", "Ettans stol"}});
        frmUtskrift *d = open();
        d->cboSäljare->setEditText(typed);
        d->Command2_Click();
        QVERIFY(messages.shown.isEmpty());
        const QStringList lines = allText();
        QStringList found;
        for (const QString &description : {QString("Tolvans vas"), QString("Ettans stol")})
            if (lines.join('\n').contains(description))
                found << description;
        QCOMPARE(found, descriptions);
        // A list with no objects still prints with zero sums.
        if (descriptions.isEmpty())
            QVERIFY(lines.contains(QRegularExpression("^\\s*Summa kronor:\\s+0\\s+0$")));
    }

    void noSellerChosen_data()
    {
        QTest::addColumn<QString>("typed");
        // The placeholder text or blanks alone count as no choice. An information message is
        // shown, nothing is printed and the dialog stays open.
        QTest::newRow("the first text") << "Välj kund...";
        QTest::newRow("blanks only") << "   ";
    }
    void noSellerChosen()
    {
        QFETCH(QString, typed);
        frmUtskrift *d = open();
        d->cboSäljare->setEditText(typed);
        d->Command2_Click();
        QCOMPARE(messages.texts(), QStringList{"Du har inte valt någon säljare!"});
        QCOMPARE(messages.shown[0].icon, QMessageBox::Information);
        QCOMPARE(messages.shown[0].title, QString("Utskrift av auktionslistor"));
        QVERIFY(!QFile::exists(pdfPath));
        QVERIFY(d->isVisible());
    }

    void aFailingQueryPrintsNothing()
    {
        insertObject(1);
        frmUtskrift *d = open();
        d->Check1->setChecked(false);
        QSignalSpy enable(d, &frmUtskrift::objectListEnableRequested);
        // With the table renamed, the dialog's query fails. It is renamed back at once because
        // later tests and init() use it.
        ExecOrFail("ALTER TABLE objekt RENAME TO objekt_borta");
        d->Command1_Click();
        ExecOrFail("ALTER TABLE objekt_borta RENAME TO objekt");
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY2(messages.shown[0].text.contains("objekt"), qPrintable(messages.shown[0].text));
        // The failure message shows the database's text, which names the table, and has an empty
        // title.
        QCOMPARE(messages.shown[0].title, QString());
        QVERIFY(!QFile::exists(pdfPath));
        // The dialog stays open, the box is not stored yet, the list stays as it is.
        QVERIFY(d->isVisible());
        // The unchecked box is not stored and the signal is not sent, because the print failed
        // before either step.
        QCOMPARE(storedCheckBox(), qint16(-1));
        QCOMPARE(enable.size(), 0);
    }

    // Without an installed printer the list can go to a PDF file, as a
    // receipt can; the no-printer message comes only when neither a printer
    // nor a file was chosen, and a cancelled choice prints nothing.
    void withoutAPrinterAFileIsOffered_data()
    {
        // "file" chooses a PDF file, "cancel" turns the choice down and "nothing" accepts without
        // a printer or a file.
        QTest::addColumn<QString>("choice"); // "file", "cancel", "nothing"
        QTest::addColumn<bool>("seller");
        QTest::addColumn<QStringList>("shown");
        const QStringList none;
        QTest::newRow("complete list to a file") << "file" << false << none;
        QTest::newRow("seller's list to a file") << "file" << true << none;
        QTest::newRow("choice cancelled") << "cancel" << false << none;
        QTest::newRow("neither printer nor file")
            << "nothing" << false << QStringList{"Det finns ingen skrivare installerad. Utskriften kan inte göras."};
    }
    void withoutAPrinterAFileIsOffered()
    {
        QFETCH(QString, choice);
        QFETCH(bool, seller);
        QFETCH(QStringList, shown);
        // The test assumes no default printer, so the dialog has to ask where to print.
        if (!QPrinterInfo::defaultPrinter().isNull())
            QSKIP("this machine has a printer; the list would be printed on it");
        insertCustomer(5);
        insertObject(1, {{"kundnr_sälj", "5"}, {"beskrivning", "Vas"}, {"pris", "100"}});
        // Naming the file by data tag gives each row its own file in the shared directory.
        const QString file = out.filePath(QString::fromUtf8(QTest::currentDataTag()) + QStringLiteral(".pdf"));
        int asked = 0;
        // The printer chooser is replaced for this test. It counts its calls, sets the output file
        // when the row wants one and returns false only when the row cancels.
        SetPrinterDialog([&](QPrinter &printer, QWidget *) {
            ++asked;
            if (choice == "file")
                printer.setOutputFileName(file);
            return choice != "cancel";
        });
        // The guard restores the usual chooser when the test ends, even after a failed check
        // returns early.
        const auto restore = qScopeGuard([] { SetPrinterDialog({}); });
        // A dialog made here, not by open(), has no PDF printer handed to it. That sends it
        // through the path without a printer.
        frmUtskrift d;
        if (seller) {
            d.Command3_Click();
            // Customer 5 is the only customer, so index 0 is that customer.
            d.cboSäljare->setCurrentIndex(0);
            d.Command2_Click();
        } else {
            d.Command1_Click();
        }
        // The chooser is asked exactly once, whatever the outcome.
        QCOMPARE(asked, 1);
        QCOMPARE(messages.texts(), shown);
        QCOMPARE(QFile::exists(file), choice == "file");
        if (choice == "file")
            QVERIFY(pdf::TextLines(file, 1).join(u'\n').contains(QStringLiteral("Vas")));
    }

    void checkBoxKeptThroughAClose()
    {
        // The in-memory value is not saved, so the unchecked box shows that the dialog reads
        // gblSettings and not the file.
        gblSettings.IncludeObjectNumbers = 0;
        frmUtskrift *d = open();
        QVERIFY(!d->Check1->isChecked());
        QSignalSpy enable(d, &frmUtskrift::objectListEnableRequested);
        d->Check1->setChecked(true);
        // Closing through this button stores the box and asks for the object list to be enabled.
        d->Command5->click();
        QCOMPARE(enable.size(), 1);
        QCOMPARE(storedCheckBox(), qint16(-1));
        // open() replaces the dialog. The new one reads the -1 just stored and shows the box
        // checked.
        QVERIFY(open()->Check1->isChecked());
        // The window's own close button does the same.
        dialog->Check1->setChecked(false);
        // Closing the window directly stores the unchecked box as 0.
        dialog->close();
        QCOMPARE(storedCheckBox(), qint16(0));
    }

    void escapeLoadsTheSellers()
    {
        insertCustomer(5);
        frmUtskrift *d = open();
        // Escape does not close the dialog. It fills the chooser with the one customer.
        QTest::keyClick(d, Qt::Key_Escape);
        QVERIFY(d->isVisible());
        QCOMPARE(d->cboSäljare->count(), 1);
    }

    void helpIcons_data()
    {
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QString>("text");
        QTest::newRow("Picture2") << "Picture2"
                                  << "Här skriver du ut allt som tidigare registrerats tillhörande akutell auktion.";
        QTest::newRow("Picture4") << "Picture4"
                                  << "Här kan du specificera vilken kund du vill skriva ut. Auktionslista med alla "
                                     "objekt tillhörande denna kund(säljare) kommer att skrivas ut";
        QTest::newRow("Picture9") << "Picture9"
                                  << "Här kan man välja om man vill inkludera objketnummer i dina auktionslistor "
                                     "eller ej.";
    }
    void helpIcons()
    {
        QFETCH(QString, icon);
        QFETCH(QString, text);
        frmUtskrift *d = open();
        // Each help icon is found by object name and clicked like a user would click it.
        auto *label = d->findChild<ClickLabel *>(icon);
        QVERIFY(label);
        QTest::mouseClick(label, Qt::LeftButton);
        QCOMPARE(messages.texts(), QStringList{text});
        QCOMPARE(messages.shown[0].icon, QMessageBox::Information);
        // Each help text is an information message with an empty title.
        QCOMPARE(messages.shown[0].title, QString());
    }

    void openedFromTheObjectList()
    {
        frmAddObject *list = frmAddObject::Load();
        list->show();
        // The tool bar: beside the list, which waits disabled.
        list->Toolbar1Button(5)->trigger();
        frmUtskrift *beside = frmUtskrift::Existing();
        QVERIFY(beside);
        QVERIFY(beside->isVisible());
        QVERIFY(!beside->isModal());
        QVERIFY(!list->isEnabled());
        // Closing enables the list again. The dialog is deleted only after the deferred deletes,
        // so Existing() becomes null after processDeletes().
        beside->Command5_Click();
        QVERIFY(list->isEnabled());
        processDeletes();
        QVERIFY(!frmUtskrift::Existing());

        // The menu (Ctrl+P): modal.
        QAction *menu = list->MenuItem("mSkrivUt");
        QCOMPARE(menu->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
        bool wasModal = false;
        // The menu opens the dialog modally, which blocks until it closes. WhenShown runs the
        // check and the close once the dialog exists, so trigger() can return.
        WhenShown([] { return frmUtskrift::Existing(); },
                  [&](QWidget *w) {
                      wasModal = w->isModal();
                      w->close();
                  });
        menu->trigger();
        QVERIFY(wasModal);
        // After the modal dialog the list is still enabled, unlike with the tool bar opener.
        QVERIFY(list->isEnabled());
    }
};

QTEST_MAIN(AuctionListsTest)
#include "test_auction_lists.moc"
