// Long descriptions on paper: the receipt, the house's invoice template and
// the cash receipt, each through real LibreOffice to a PDF, read back word
// by word with their boxes: every word of every description is printed, and
// no two words stand on one another (a wrapped text in a row too low used
// to run over the next object's row). And the row heights written: only
// the rows whose text wraps are raised, the more the longer the text.

#include "documents/BuyerDocument.h"
#include "documents/CustomerCard.h"
#include "documents/TemplateDocuments.h"
#include "platform/documents/DocumentOutput.h"
#include "platform/documents/WrappedText.h"
#include "platform/documents/XlsxTemplate.h"
#include "platform/documents/ZipEntries.h"

#include "platform/ui/MessageBox.h"
#include "shared/core/CurrentAuction.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modFilSparning.h"
#include "tests/support/PdfReadBack.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestProgramFolder.h"
#include "tests/support/WidgetTestSupport.h"

#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QXmlStreamReader>

#include <algorithm>
#include <cmath>

namespace {

const QString kAuction = QStringLiteral("Vårauktion");

const QStringList kDescriptions = {
    QStringLiteral("Matta, handknuten, 200x300 cm, ull på bomullsvarp, Persien omkring 1920, slitage i kanterna"),
    QStringLiteral("Tavla: Skärgårdsmotiv, olja på duk, signerad och daterad 1911, i förgylld ram med lagningar"),
    QStringLiteral("Byrå i gustaviansk stil, tre lådor med mässingsbeslag, grå marmorskiva\r\nhöjd 85 cm"),
};

void insertObject(double number, const QString &buyer, const QString &description)
{
    ExecOrFail("INSERT INTO objekt (auktionsnamn, objektnr, beskrivning, kundnr_köp, kundnr_sälj, pris, betald, "
               "droitdesuit) VALUES (?, ?, ?, ?, '100', '1500', 'Nej', '0')",
               {kAuction, number, description, buyer});
}

// Pairs of words printed on one another, named: side by side in part, and
// nearer one above the other than the lines of one wrapped text stand
// (their boxes, the font's full height, overlap a little: the office sets
// such lines 0,85 of that height apart).
QStringList overlaps(const QList<pdf::Word> &words)
{
    QStringList found;
    for (qsizetype i = 0; i < words.size(); ++i) {
        for (qsizetype j = i + 1; j < words.size(); ++j) {
            const pdf::Word &a = words[i], &b = words[j];
            if (a.page != b.page)
                continue;
            const double across = std::min(a.xMax, b.xMax) - std::max(a.xMin, b.xMin);
            const double apart = std::abs(a.yMin - b.yMin);
            const double height = std::min(a.yMax - a.yMin, b.yMax - b.yMin);
            if (across > 0.5 && apart < 0.8 * height)
                found << a.text + QStringLiteral(" / ") + b.text;
        }
    }
    return found;
}

// The words of the descriptions that the paper lacks (each as often as it
// is written).
QStringList missing(const QList<pdf::Word> &words, const QStringList &descriptions)
{
    QStringList printed;
    for (const pdf::Word &w : words)
        printed << w.text;
    QStringList lacking;
    for (const QString &description : descriptions) {
        for (const QString &word : description.simplified().split(u' ')) {
            const qsizetype at = printed.indexOf(word);
            if (at < 0)
                lacking << word;
            else
                printed.removeAt(at);
        }
    }
    return lacking;
}

} // namespace

class WrappedRowsTest : public QObject
{
    Q_OBJECT

    TestEnvironment *env = nullptr;
    TestProgramFolder *folder = nullptr;
    QList<ShownMessage> shown;

private Q_SLOTS:
    void init()
    {
        env = new TestEnvironment;
        QVERIFY(OpenTranslatedDatabase(*env));
        folder = new TestProgramFolder(env->root(), false, {});
        shown.clear();
        RecordMessages(shown);
        SetDocumentOutput(nullptr);
        gblCurrentAuction = kAuction;
        gblVatPercent = "25";
        gblBuyerFeePercent = "20";
        gblHammerFee = "20";
        gblVatFree = 0;
        gblSettings.DdsPercent = 5;
        gblSettings.DdsThreshold = 2000;
        ExecOrFail("INSERT INTO kund (kundnr, förnamn, efternamn) VALUES (7, 'Anna', 'Berg')");
    }
    void cleanup()
    {
        SetMessageHook({});
        CloseDatabaseConnection();
        delete folder;
        delete env;
    }

    void longDescriptionsOnPaper_data()
    {
        QTest::addColumn<QString>("document");
        QTest::newRow("receipt") << "receipt";
        QTest::newRow("invoice template") << "template";
        QTest::newRow("cash receipt") << "cash";
    }
    void longDescriptionsOnPaper()
    {
        QFETCH(QString, document);
        if (QStandardPaths::findExecutable("soffice").isEmpty() || QStandardPaths::findExecutable("pdftotext").isEmpty())
            QSKIP("LibreOffice or pdftotext is not installed");
        QStringList printedDescriptions = kDescriptions;
        for (int i = 0; i < kDescriptions.size(); ++i)
            insertObject(i + 1, "7", kDescriptions[i]);
        const QString cashDescription = kDescriptions.join(u' ');
        insertObject(50, "", cashDescription);

        QTemporaryDir work;
        OutputRequest toPdf;
        toPdf.mode = OutputMode::Print;
        toPdf.printer.pdfFile = work.filePath("paper.pdf");
        if (document == "receipt") {
            QVERIFY(WriteBuyerDocument("7", "", 3, false, false, toPdf));
        } else if (document == "template") {
            QVERIFY(WriteBuyerDocumentFromTemplate("7", "", 3, false, false, folder->path(), toPdf));
        } else {
            QVERIFY(WriteCashReceipt(folder->file(kCashReceiptTemplate), "50", 4, toPdf));
            printedDescriptions = {cashDescription};
        }
        QVERIFY2(shown.isEmpty(), qPrintable(shown.value(0).text));
        const QList<pdf::Word> words = pdf::Words(toPdf.printer.pdfFile);
        QVERIFY(!words.isEmpty());
        QCOMPARE(overlaps(words), QStringList());
        QCOMPARE(missing(words, printedDescriptions), QStringList());
    }

    // The customer card with the longest note its box takes (254
    // characters) and an address of two lines: one page, every word on it,
    // none past the page's right edge or on another line's.
    void customerCardWithALongNoteOnOnePage()
    {
        if (QStandardPaths::findExecutable("soffice").isEmpty() || QStandardPaths::findExecutable("pdfinfo").isEmpty())
            QSKIP("LibreOffice or poppler's tools are not installed");
        QString note;
        for (int word = 0; note.size() < 254; ++word)
            note += QStringLiteral("Ordning%1 ").arg(word);
        note = note.left(254);
        QCOMPARE(note.size(), 254);
        const QString address = QStringLiteral("Storgatan 1\r\nBox 17");
        ExecOrFail("UPDATE kund SET ovrigt = ?, adress = ? WHERE kundnr = 7", {note, address});

        QTemporaryDir work;
        OutputRequest toPdf;
        toPdf.mode = OutputMode::Print;
        toPdf.printer.pdfFile = work.filePath("card.pdf");
        QVERIFY(WriteCustomerCard("7", toPdf));
        QVERIFY2(shown.isEmpty(), qPrintable(shown.value(0).text));
        QCOMPARE(pdf::PageCount(toPdf.printer.pdfFile), 1);
        const QList<pdf::Word> words = pdf::Words(toPdf.printer.pdfFile);
        QCOMPARE(missing(words, {note, address}), QStringList());
        QCOMPARE(overlaps(words), QStringList());
        const double pageWidth = pdf::PageSize(toPdf.printer.pdfFile).width();
        QVERIFY(pageWidth > 500);
        for (const pdf::Word &word : words)
            QVERIFY2(word.xMax < pageWidth - 20, qPrintable(word.text + u' ' + QString::number(word.xMax)));
    }

    // The heights written: a row is raised only as far as its wrapped text
    // needs, never lowered; a longer text or a narrower column needs more.
    void rowHeightsWritten()
    {
        const CellFont times{QStringLiteral("Times New Roman"), 8, false, false};
        const double column = ColumnTextWidth(StoredColumnWidth(16.4), CellFont());
        const double one = WrappedTextHeight(QStringLiteral("Vas"), times, column);
        const double three = WrappedTextHeight(kDescriptions[0], times, column);
        QVERIFY(one > 8 && one < 15);
        QVERIFY2(three > 2.5 * (one - 3), qPrintable(QString::number(three)));
        QVERIFY(WrappedTextHeight(kDescriptions[0], times, column / 2) > three);
        QVERIFY(WrappedTextHeight(QStringLiteral("Vas\nBlå"), times, column) > one);

        // The cash receipt's template: its object row grows with the
        // description, its heading row keeps its own greater height.
        std::optional<XlsxTemplate> sheet = XlsxTemplate::ReadFile(folder->file(kCashReceiptTemplate), nullptr);
        QVERIFY(sheet);
        sheet->setText(QStringLiteral("B14"), kDescriptions[0]);
        sheet->setText(QStringLiteral("C13"), QStringLiteral("Klubbat"));
        sheet->setText(QStringLiteral("A20"), kDescriptions[0]); // column A does not wrap
        QString error;
        const QByteArray xlsx = sheet->finish(&error);
        QVERIFY2(!xlsx.isEmpty(), qPrintable(error));
        QHash<QString, QByteArray> parts;
        QVERIFY(ReadZipEntries(xlsx, &parts, &error));
        QHash<int, double> heights; // the rows' stored heights
        QXmlStreamReader xml(parts.value(QStringLiteral("xl/worksheets/sheet1.xml")));
        while (!xml.atEnd())
            if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == u"row")
                heights.insert(xml.attributes().value(QStringLiteral("r")).toInt(), xml.attributes().value(QStringLiteral("ht")).toDouble());
        auto height = [&](int row) { return heights.value(row, 0.0); };
        QVERIFY2(height(14) > 25, qPrintable(QString::number(height(14))));
        QCOMPARE(height(13), 34.0);
        QCOMPARE(height(20), 0.0);
    }
};

QTEST_MAIN(WrappedRowsTest)
#include "test_wrapped_rows.moc"
