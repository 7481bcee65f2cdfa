// Texts that XML 1.0 cannot hold (control characters pasted into a customer
// register, a surrogate half) never reach a written workbook: the character
// rule itself, and both workbook writers read back, every part well-formed.
// A text longer than a cell holds reaches it cut, ending in "…".

#include "platform/documents/CellText.h"
#include "platform/documents/XlsxBook.h"
#include "platform/documents/XlsxReader.h"
#include "platform/documents/XlsxTemplate.h"
#include "platform/documents/XmlText.h"
#include "platform/documents/ZipEntries.h"
#include "tests/support/PackageXml.h"

#include <QTest>

namespace {

// A street address as it came from a paste: controls between the words, a
// high and a low surrogate standing alone, and the characters that stay.
const QString kPasted = QStringLiteral("Gata\u0001 1\tport\u0002\nLgh\u000B 2\u001F") + QChar(0xD800)
                        + QStringLiteral("Ort") + QChar(0xDC00) + QChar(0xFFFF) + QStringLiteral(" 😀");
const QString kKept = QStringLiteral("Gata 1\tport\nLgh 2Ort 😀");

XlsxSheet SheetOf(const QByteArray &xlsx)
{
    QString error;
    const std::optional<XlsxSheet> sheet = ReadXlsxSheet(xlsx, 0, &error);
    if (!sheet)
        qFatal("unreadable workbook: %s", qPrintable(error));
    return *sheet;
}

} // namespace

class XmlTextTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void allowedCharacters_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("kept");
        QTest::newRow("plain, å and DEL stay") << "Åke \u007f<&>" << "Åke \u007f<&>";
        QTest::newRow("tab, line feed, carriage return stay") << "a\tb\nc\rd" << "a\tb\nc\rd";
        QTest::newRow("controls go") << QStringLiteral("\u0000a\u0001b\u0008c\u000B\u000C\u000E\u001F")
                                     << "abc";
        QTest::newRow("FFFE and FFFF go") << QString(QChar(0xFFFE)) + "x" + QChar(0xFFFF) << "x";
        QTest::newRow("a pair stays") << "😀" << "😀";
        QTest::newRow("lone halves go") << QString(QChar(0xDC00)) + QChar(0xD800) + "x" + QChar(0xD800) << "x";
        QTest::newRow("pasted address") << kPasted << kKept;
    }
    void allowedCharacters()
    {
        QFETCH(QString, text);
        QFETCH(QString, kept);
        QCOMPARE(XmlAllowedText(text), kept);
    }

    // The new-workbook writer: a text, a formula's string and the footer.
    // A text made only of such characters leaves its cell empty.
    void newWorkbook()
    {
        XlsxBook book;
        book.text(0, 0, kPasted);
        book.text(1, 0, QStringLiteral("\u0001\u0002"));
        book.formula(2, 0, QStringLiteral("\"Adress\u0001\"&A1"), 0);
        book.footer(QStringLiteral("Kund\u0003 7"));
        QString error;
        const QByteArray xlsx = book.finish(&error);
        QVERIFY2(!xlsx.isEmpty(), qPrintable(error));
        QCOMPARE(MalformedXmlParts(xlsx), QStringList());
        const XlsxSheet sheet = SheetOf(xlsx);
        QCOMPARE(sheet.cell("A1").text, kKept);
        QCOMPARE(sheet.cell("A2").type, XlsxCell::Type::Empty);
        QCOMPARE(sheet.cell("A3").formula, QStringLiteral("\"Adress\"&A1"));
        QCOMPARE(sheet.centreFooter(), QStringLiteral("Kund 7"));
    }

    // The template filler: a text and a formula into a fresh copy.
    void filledTemplate()
    {
        XlsxBook source;
        source.text(0, 0, QStringLiteral("Mall"));
        QString error;
        std::optional<XlsxTemplate> book = XlsxTemplate::Read(source.finish(&error), &error);
        QVERIFY2(book, qPrintable(error));
        book->setText(QStringLiteral("B2"), kPasted);
        book->setText(QStringLiteral("A1"), QStringLiteral("\u0001"));
        book->setFormula(QStringLiteral("C3"), QStringLiteral("\"Kund\u0001\"&B2"), 0);
        const QByteArray xlsx = book->finish(&error);
        QVERIFY2(!xlsx.isEmpty(), qPrintable(error));
        QCOMPARE(MalformedXmlParts(xlsx), QStringList());
        const XlsxSheet sheet = SheetOf(xlsx);
        QCOMPARE(sheet.cell("B2").text, kKept);
        QCOMPARE(sheet.cell("A1").type, XlsxCell::Type::Empty);
        QCOMPARE(sheet.cell("C3").formula, QStringLiteral("\"Kund\"&B2"));
    }

    void longTexts_data()
    {
        const QString ellipsis(QChar(0x2026));
        const QString smiley = QStringLiteral("😀");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("cell");
        QTest::newRow("32 767 stay") << QString(32767, u'a') << QString(32767, u'a');
        QTest::newRow("32 768 are cut") << QString(32768, u'a') << QString(32766, u'a') + ellipsis;
        QTest::newRow("40 000 å") << QString(40000, u'å') << QString(32766, u'å') + ellipsis;
        // The cut would fall between the two halves of the smiley.
        QTest::newRow("a pair is not halved") << QString(32765, u'a') + smiley + "bb"
                                              << QString(32765, u'a') + ellipsis;
        QTest::newRow("a pair before the cut stays") << QString(32764, u'a') + smiley + "bb"
                                                     << QString(32764, u'a') + smiley + ellipsis;
        // Counted after the characters XML cannot hold are gone.
        QTest::newRow("32 768 with a control") << QString(32767, u'a') + "\u0001" << QString(32767, u'a');
    }
    void longTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, cell);
        bool cut = false;
        bool leftOut = false;
        QCOMPARE(CellText(text, &cut, &leftOut), cell);
        QCOMPARE(cut, cell != XmlAllowedText(text));
        QCOMPARE(leftOut, text.contains(u'\u0001'));

        // Both writers: the workbook is written, with the cut text, and the
        // new-workbook writer notes the cell, and what it left out.
        XlsxBook book;
        book.text(0, 0, QStringLiteral("Kort"));
        book.text(2, 1, text);
        QString error;
        const QByteArray xlsx = book.finish(&error);
        QVERIFY2(!xlsx.isEmpty(), qPrintable(error));
        QCOMPARE(SheetOf(xlsx).cell("B3").text, cell);
        QCOMPARE(book.changedCells().size(), cut || leftOut ? 1 : 0);
        if (cut || leftOut) {
            const XlsxBook::Cell &changed = book.changedCells()[0];
            QCOMPARE((QList<int>{changed.row, changed.col}), (QList<int>{2, 1}));
            QCOMPARE(changed.cut, cut);
            QCOMPARE(changed.leftOut, leftOut);
        }

        std::optional<XlsxTemplate> filled = XlsxTemplate::Read(xlsx, &error);
        QVERIFY2(filled, qPrintable(error));
        filled->setText(QStringLiteral("A1"), text);
        QCOMPARE(SheetOf(filled->finish(&error)).cell("A1").text, cell);
    }

    // The well-formedness check itself sees a raw control character.
    void checkSeesARawControl()
    {
        QString error;
        const QByteArray zip = WriteZipEntries(
            {{QStringLiteral("a.xml"), QByteArray("<?xml version=\"1.0\"?><t>x\x01y</t>")}}, &error);
        QVERIFY2(!zip.isEmpty(), qPrintable(error));
        QCOMPARE(MalformedXmlParts(zip).size(), 1);
    }
};

QTEST_MAIN(XmlTextTest)
#include "test_xml_text.moc"
