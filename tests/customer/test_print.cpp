// Printing from the customer window: the address label drawn on a PDF
// printer and read back, the card and the number sheet through a recording
// document output, always from the stored row under the number in the box.

#include "tests/customer/CustomerWindowFixture.h"

#include "platform/documents/DocumentOutput.h"
#include "platform/documents/XlsxReader.h"
#include "platform/ui/PagePrinter.h"
#include "tests/support/PdfReadBack.h"
#include "tests/support/ProgramState.h"
#include "tests/support/TestProgramFolder.h"

#include <QTemporaryDir>

#include <algorithm>

using customer::frmRedigeraKund;

class PrintTest : public QObject
{
    Q_OBJECT

    CustomerWindowFixture f;
    // out holds the PDFs written by the label printer; output records the documents that the card
    // and the number sheet deliver.
    QTemporaryDir out;
    RecordingOutput output;
    QString pdfPath;
    // dialogs counts both the printer dialog and the printer chooser. cancel makes either of them
    // report a cancelled choice, and landscape sets the page orientation the dialog hands back.
    int dialogs = 0;
    bool cancel = false;
    bool landscape = false;

    frmRedigeraKund *open(const QStringList &arguments)
    {
        if (f.open(arguments) != frmRedigeraKund::LoadResult::Show)
            return nullptr;
        return f.window.get();
    }

    // The label's printed lines by where they stand: the words of each line
    // joined by one blank, an empty line where a line's height holds no
    // word. Empty lines at the end do not show.
    QStringList printedLabel(frmRedigeraKund *w)
    {
        // Command10_Click prints the label through the dialog hook installed in initTestCase,
        // which sends it to pdfPath. No file means nothing was printed.
        w->Command10_Click();
        if (!QFile::exists(pdfPath))
            return {};
        const QList<pdf::Word> words = pdf::Words(pdfPath);
        QList<double> ys;
        for (const pdf::Word &word : words)
            ys << word.yMin;
        std::sort(ys.begin(), ys.end());
        QList<double> tops;
        // Word tops closer than one point are merged into one line top. For example, yMin values
        // 100.0, 100.4, 114.2 and 142.6 give tops 100.0, 114.2 and 142.6.
        for (double y : ys)
            if (tops.isEmpty() || y - tops.last() > 1)
                tops << y;
        if (tops.isEmpty())
            return {};
        // The line step is the smallest gap between tops. In the example it is 14.2, the gap
        // between 100.0 and 114.2.
        double step = 1e9;
        for (int i = 1; i < tops.size(); ++i)
            step = qMin(step, tops[i] - tops[i - 1]);
        QStringList lines;
        for (const pdf::Word &word : words) {
            const int line = tops.size() == 1 ? 0 : qMax(0, qRound((word.yMin - tops.first()) / step));
            while (lines.size() <= line)
                lines << QString();
            // Words are joined by one blank in the order pdf::Words returns them. Lines are only
            // added up to the highest index that holds a word, which is why empty lines at the end
            // never appear.
            lines[line] += (lines[line].isEmpty() ? QString() : QStringLiteral(" ")) + word.text;
        }
        return lines;
    }

    static QString cellA(const QByteArray &xlsx, int row)
    {
        const std::optional<XlsxSheet> sheet = ReadXlsxSheet(xlsx);
        // An unreadable workbook gives "<unreadable>" instead of an empty text, so a failed
        // comparison shows what went wrong.
        return sheet ? sheet->cell(QStringLiteral("A%1").arg(row)).text : QStringLiteral("<unreadable>");
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(out.isValid());
        // Every QPrinter dialog is replaced for the whole test case. It counts the call, points
        // the printer at the current pdfPath, sets the orientation, and reports acceptance unless
        // cancel is set.
        SetPrinterDialog([this](QPrinter &printer, QWidget *) {
            ++dialogs;
            pdf::PrintToPdf(printer, pdfPath);
            printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
            return !cancel;
        });
        // The printer chooser used by the card and the number sheet is replaced as well. It always
        // picks the printer "kontor" and reports cancellation from cancel.
        SetPrinterChooser([this] {
            ++dialogs;
            PrinterChoice choice;
            choice.cancelled = cancel;
            choice.printer = QStringLiteral("kontor");
            return choice;
        });
        // Documents go to the recording output instead of a real printer or viewer.
        // cleanupTestCase restores all three hooks.
        SetDocumentOutput(&output);
    }
    void cleanupTestCase()
    {
        SetPrinterChooser({});
        SetPrinterDialog({});
        SetDocumentOutput(nullptr);
    }

    void init()
    {
        QVERIFY(f.setUp());
        output = RecordingOutput();
        // The static counter gives each test its own PDF name, label1.pdf, label2.pdf and so on,
        // so a file left by an earlier test is never read as this test's label.
        static int n = 0;
        pdfPath = out.filePath(QStringLiteral("label%1.pdf").arg(++n));
        dialogs = 0;
        cancel = false;
        landscape = false;
    }
    void cleanup() { f.tearDown(); }

    void labelHoldsTheStoredRow_data()
    {
        QTest::addColumn<ColumnValues>("columns");
        QTest::addColumn<QStringList>("lines");
        QTest::newRow("whole") << ColumnValues{{"attension", "Kalle"},  {"företagsnamn", "Berg AB"},
                                               {"adress", "Storgatan 1"}, {"postnr", "123 45"},
                                               {"ort", "Ystad"},          {"LAND", "Sverige"}}
                               << QStringList{"Kalle 17", "Anna Berg", "Berg AB", "Storgatan 1",
                                              "123 45 Ystad", "Sverige"};
        // A stored address with both \r\n and \n breaks prints as three lines. Without attention,
        // the first line holds only the number; a missing company leaves an empty line, and a
        // missing country an empty last line.
        QTest::newRow("address on lines, no company")
            << ColumnValues{{"adress", "Storgatan 1\r\nLgh 3\nBox 9"}, {"postnr", "123 45"}, {"ort", "Ystad"}}
            << QStringList{"17", "Anna Berg", "", "Storgatan 1", "Lgh 3", "Box 9", "123 45 Ystad", ""};
    }
    void labelHoldsTheStoredRow()
    {
        QFETCH(ColumnValues, columns);
        QFETCH(QStringList, lines);
        AddCustomer(17, columns);
        frmRedigeraKund *w = open({"17"});
        QVERIFY(w);
        // Unsaved changes in the window do not reach the label.
        w->tboxFörnamn->setText(QStringLiteral("Ändrad"));
        // Trailing empty lines are dropped from the expectation because printedLabel cannot show
        // them.
        while (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        QCOMPARE(printedLabel(w), lines);
        // The whole label fits on one page.
        QCOMPARE(pdf::PageCount(pdfPath), 1);
        QVERIFY(f.messages.isEmpty());
    }

    void labelInLandscapeAndAtTheTopLeft()
    {
        AddCustomer(17, {{"attension", "Kalle"}});
        frmRedigeraKund *w = open({"17"});
        QVERIFY(w);
        landscape = true;
        w->Command10_Click();
        const QSizeF size = pdf::PageSize(pdfPath);
        QVERIFY2(size.width() > size.height(), "landscape");
        const QList<pdf::Word> words = pdf::Words(pdfPath);
        QVERIFY(!words.isEmpty());
        QCOMPARE(words.first().text, QStringLiteral("Kalle"));
        // The first word, the attention, stands within 40 points of the page's top and left edges.
        QVERIFY(words.first().yMin < 40);
        QVERIFY(words.first().xMin < 40);
    }

    void labelPrintsNothing_data()
    {
        QTest::addColumn<QString>("number");
        QTest::addColumn<bool>("cancelled");
        QTest::addColumn<QStringList>("messages");
        // In every row the dialog opens once, even for a box that is empty or holds text that is
        // no number. Only those two cases give the message.
        QTest::newRow("cancelled dialog") << "17" << true << QStringList();
        QTest::newRow("no such customer") << "18" << false << QStringList();
        QTest::newRow("letters") << "17 OR 1=1" << false << QStringList{"Felaktigt kundnr angivet!"};
        QTest::newRow("empty box") << "" << false << QStringList{"Felaktigt kundnr angivet!"};
    }
    void labelPrintsNothing()
    {
        QFETCH(QString, number);
        QFETCH(bool, cancelled);
        QFETCH(QStringList, messages);
        AddCustomer(17);
        frmRedigeraKund *w = open({"17"});
        QVERIFY(w);
        f.messages.clear();
        w->tboxSaljnr->setText(number);
        cancel = cancelled;
        w->Command10_Click();
        QCOMPARE(dialogs, 1);
        // Either no PDF was written, or its first page holds no text line.
        QVERIFY(!QFile::exists(pdfPath) || pdf::TextLines(pdfPath, 1).isEmpty());
        QCOMPARE(f.messageTexts(), messages);
    }

    void cardPrintedAndShownFromTheStoredRow()
    {
        AddCustomer(17, {{"attension", "Kalle"}});
        frmRedigeraKund *w = open({"17"});
        QVERIFY(w);
        w->tboxAttension->setText(QStringLiteral("Osparad"));

        // The card goes through the printer chooser and is delivered once for printing on
        // "kontor". A1 and A2 come from the stored row, so the unsaved "Osparad" does not appear.
        w->cmdSkrivUt->click();
        QCOMPARE(dialogs, 1);
        QCOMPARE(output.delivered().size(), 1);
        QCOMPARE(output.calls.first().mode, OutputMode::Print);
        QCOMPARE(output.calls.first().printer.printer, QStringLiteral("kontor"));
        QCOMPARE(cellA(output.delivered().first(), 1), QStringLiteral("Kundnr: 17"));
        QCOMPARE(cellA(output.delivered().first(), 2), QStringLiteral("Attension: Kalle"));

        // Picture4 shows the same card without asking for a printer, as a second delivery in Show
        // mode.
        w->Picture4->click();
        QCOMPARE(dialogs, 1); // no dialog to show it
        QCOMPARE(output.delivered().size(), 2);
        QCOMPARE(output.calls.last().mode, OutputMode::Show);
        QVERIFY(f.messages.isEmpty());
    }

    void cardCancelledOrUnknown()
    {
        AddCustomer(17);
        frmRedigeraKund *w = open({"17"});
        QVERIFY(w);
        // Cancelling the chooser delivers nothing and shows no message.
        cancel = true;
        w->cmdSkrivUt->click();
        QVERIFY(output.calls.isEmpty());
        QVERIFY(f.messages.isEmpty());
        cancel = false;
        // An unknown number delivers nothing and gives one message.
        w->tboxSaljnr->setText(QStringLiteral("99"));
        w->cmdSkrivUt->click();
        QVERIFY(output.calls.isEmpty());
        QCOMPARE(f.messageTexts(), QStringList{"Det finns ingen kund med angivet 'Kundnr'"});
    }

    void numberSheetPrintsTheBoxNumber()
    {
        // The sheet is filled into the house's template of the program folder
        // (the fixture's folder holds a copy of the delivered one).
        frmRedigeraKund *w = open({"42"});
        // Number 42 has no stored customer, yet the window opens and the number sheet prints it.
        QVERIFY(w);
        w->Picture8->click();
        QCOMPARE(dialogs, 1);
        QCOMPARE(output.delivered().size(), 1);
        QCOMPARE(output.calls.first().mode, OutputMode::Print);
        // A1 of the delivered sheet holds the number from the box.
        QCOMPARE(cellA(output.delivered().first(), 1), QStringLiteral("42"));

        // A cancelled chooser leaves the count of deliveries at one.
        cancel = true;
        w->Picture8->click();
        QCOMPARE(output.delivered().size(), 1);

        cancel = false;
        output.failDeliver = QStringLiteral("Skrivaren svarar inte");
        w->Picture8->click();
        // A failed delivery is reported with the output's own text, followed by ". Path= " and the
        // template path inside the fixture's program folder.
        QCOMPARE(f.messageTexts(), QStringList{"Skrivaren svarar inte. Path= " + f.folder->path() +
                                               "/CustomerNo.xlsx"});

        // Without the template nothing goes out, and the message names it.
        output.failDeliver.clear();
        f.messages.clear();
        const int callsBefore = int(output.calls.size());
        // For the rest of the test the program folder is the output directory, which holds no
        // CustomerNo.xlsx.
        TemporaryProgramFolder empty(out.path());
        w->Picture8->click();
        QCOMPARE(int(output.calls.size()), callsBefore);
        QCOMPARE(f.messages.size(), 1);
        QVERIFY2(f.messages[0].text.endsWith(". Path= " + out.path() + "/CustomerNo.xlsx"),
                 qPrintable(f.messages[0].text));
    }
};

QTEST_MAIN(PrintTest)
#include "test_print.moc"
