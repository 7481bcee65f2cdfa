// The page printer, printing to real PDF files that poppler reads back:
// lines one below the other, page breaks fed and taken by itself, fonts,
// lines too wide for the paper, and a printer that cannot be opened.

#include "platform/ui/PagePrinter.h"
#include "tests/support/PdfReadBack.h"

#include <QApplication>
#include <QFile>
#include <QPrinter>
#include <QTemporaryDir>
#include <QTest>

class PagePrinterTest : public QObject
{
    Q_OBJECT
    QTemporaryDir dir;

    QString file(const char *name) const { return dir.filePath(QString::fromUtf8(name)); }

    PagePrinter::Result print(const PagePrinter &pages, const QString &path)
    {
        QPrinter printer(QPrinter::HighResolution);
        pdf::PrintToPdf(printer, path);
        return pages.print(printer);
    }

private Q_SLOTS:
    void linesAndFedPageBreaks()
    {
        PagePrinter pages;
        QVERIFY(pages.isEmpty());
        pages.printLine("first line");
        pages.printLine();
        pages.printLine("after an empty one");
        pages.newPage();
        pages.printLine("second page");
        QVERIFY(!pages.isEmpty());
        QCOMPARE(pages.pageCount(), 2);
        const QString path = file("lines.pdf");
        QCOMPARE(print(pages, path), PagePrinter::Result::Printed);
        QCOMPARE(pdf::PageCount(path), 2);
        QCOMPARE(pdf::PageLines(path, 1), (QStringList{"first line", "", "after an empty one"}));
        QCOMPARE(pdf::TextLines(path, 2), QStringList{"second page"});
        // Lines one below the other, at the same left edge.
        const QList<pdf::Word> words = pdf::Words(path);
        QCOMPARE(words[0].text, QString("first"));
        QCOMPARE(words[2].text, QString("after"));
        QCOMPARE(words[0].xMin, words[2].xMin);
        QVERIFY(words[2].yMin > words[0].yMax);
    }

    void fontsAreFixedWidthUnlessNamed()
    {
        PagePrinter pages;
        pages.printLine("plain");
        PagePrinter::Font bold;
        bold.bold = true;
        pages.setFont(bold);
        pages.printLine("bold");
        PagePrinter::Font named;
        named.family = "Liberation Sans";
        named.italic = true;
        pages.setFont(named);
        pages.printLine("named");
        const QString path = file("fonts.pdf");
        QCOMPARE(print(pages, path), PagePrinter::Result::Printed);
        const QStringList fonts = pdf::Fonts(path);
        QVERIFY2(fonts.contains("LiberationMono"), qPrintable(fonts.join(", ")));
        QVERIFY2(fonts.contains("LiberationMono-Bold"), qPrintable(fonts.join(", ")));
        QVERIFY2(fonts.contains("LiberationSans-Italic"), qPrintable(fonts.join(", ")));
    }

    void aWideLineStaysOnThePaper()
    {
        PagePrinter pages;
        pages.printLine(QString(154, u' ') + "AUKTIONSLISTA Nr: 12");
        pages.printLine(QString(85, u'x'));
        const QString path = file("wide.pdf");
        QCOMPARE(print(pages, path), PagePrinter::Result::Printed);
        const double width = pdf::PageSize(path).width();
        const QList<pdf::Word> words = pdf::Words(path);
        QCOMPARE(words.size(), 4);
        QCOMPARE(words[2].text, QString("12"));
        QVERIFY2(words[2].xMax <= width, qPrintable(QString::number(words[2].xMax)));
        // It is drawn smaller, not moved: it still ends near the right edge.
        QVERIFY(words[2].xMax > width - 40);
        QVERIFY(words[2].yMax - words[2].yMin < words[3].yMax - words[3].yMin);
        // A line of 85 characters of Courier 10 fits as it is: 6 points each.
        QVERIFY2(qAbs((words[3].xMax - words[3].xMin) - 85 * 6.0) < 2, qPrintable(QString::number(words[3].xMax - words[3].xMin)));
    }

    void aFullPageGoesOnByItself()
    {
        PagePrinter pages;
        for (int i = 1; i <= 100; ++i)
            pages.printLine(QStringLiteral("line %1").arg(i));
        const QString path = file("long.pdf");
        QCOMPARE(print(pages, path), PagePrinter::Result::Printed);
        QCOMPARE(pdf::PageCount(path), 2);
        const QStringList first = pdf::TextLines(path, 1);
        const QStringList second = pdf::TextLines(path, 2);
        QCOMPARE(first.size() + second.size(), 100);
        QCOMPARE(second.last(), QString("line 100"));
        // A page of the auction list (70 lines of Courier 10) fits on A4.
        QVERIFY(first.size() >= 70);
    }

    void aPrinterThatCannotBeOpened()
    {
        PagePrinter pages;
        pages.printLine("nothing");
        const QString path = file("missing-folder/x.pdf");
        QCOMPARE(print(pages, path), PagePrinter::Result::NotStarted);
        QVERIFY(!QFile::exists(path));
    }
};

QTEST_MAIN(PagePrinterTest)
#include "test_page_printer.moc"
