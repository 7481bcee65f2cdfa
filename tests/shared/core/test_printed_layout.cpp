// The printed auction list's lines and pages, and the wrapped description of
// an object label, without a printer.

#include "shared/core/AuctionListLayout.h"
#include "shared/core/LabelLayout.h"

#include <QTest>

namespace {

// Builds one list object from its number, description, price and buyer, in the order the struct
// takes them; buyer "7" and description "Vas" are the defaults when a case does not care about
// them.
AuctionListObject object(const QString &number, const QString &price, const QString &buyer = "7",
                         const QString &description = "Vas")
{
    return {number, description, price, buyer};
}

// Numbers the objects 1 to count, all at the same price. A count of 0 gives an empty list, and the
// page tests count their object lines by these numbers.
QList<AuctionListObject> objects(int count, const QString &price = "10")
{
    QList<AuctionListObject> list;
    for (int i = 1; i <= count; ++i)
        list << object(QString::number(i), price);
    return list;
}

// Options with 25 percent VAT and a fixed date, so the page footer can be compared character for
// character.
AuctionListOptions vat25(bool withNumbers = true)
{
    AuctionListOptions options;
    options.withNumbers = withNumbers;
    options.vatPercent = 25;
    options.auctionDate = "2024-05-01";
    return options;
}

QStringList texts(const AuctionListPage &page)
{
    QStringList list;
    for (const AuctionListLine &line : page)
        list << line.text;
    return list;
}

// The object lines of a page: the only lines of 84 characters.
QStringList objectLines(const AuctionListPage &page)
{
    QStringList list;
    for (const QString &text : texts(page))
        if (text.size() == 84)
            list << text;
    return list;
}

// Gives the first line holding the sum label. A page without one gives the empty text, so the
// comparisons that use it fail instead of reading past the page.
QString sumLine(const AuctionListPage &page)
{
    for (const QString &text : texts(page))
        if (text.contains("Summa kronor:"))
            return text;
    return QString();
}

} // namespace

class PrintedLayoutTest : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    // Shorter text is padded on the side away from its alignment, and longer text is cut to its
    // first characters on either side. Where the text without its surrounding blanks already fills
    // the width, it comes back unchanged, blanks included.
    void fixedWidth_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("right");
        QTest::addColumn<QString>("expected");
        QTest::newRow("short, right") << "12" << 8 << true << "      12";
        QTest::newRow("short, left") << "12" << 8 << false << "12      ";
        QTest::newRow("long, cut") << QString(60, u'x') << 45 << false << QString(45, u'x');
        QTest::newRow("long, cut right too") << "123456789" << 8 << true << "12345678";
        QTest::newRow("exact with blanks kept") << " 12 " << 2 << true << " 12 ";
        QTest::newRow("exact") << "1234" << 4 << false << "1234";
        QTest::newRow("empty, right") << "" << 8 << true << "        ";
        QTest::newRow("leading blank, left") << " ab" << 4 << false << " ab ";
        // Right-aligned, a text whose trailing blanks make it longer than the width keeps its last
        // characters: "ab   " at width 4 gives "b   ".
        QTest::newRow("trailing blanks, right: the last characters") << "ab   " << 4 << true << "b   ";
    }
    void fixedWidth()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(bool, right);
        QFETCH(QString, expected);
        QCOMPARE(FixedWidth(text, width, right), expected);
    }

    void headingAndObjectLineColumns_data()
    {
        QTest::addColumn<bool>("withNumbers");
        QTest::addColumn<QString>("heading");
        QTest::addColumn<QString>("line");
        QTest::newRow("with numbers")
            << true << "     Objektnr  Beskrivning                                      Pris    Moms  Kundnr "
            << "     12,5      " + QString(45, u'd') + "     150     188      17";
        QTest::newRow("without numbers")
            << false << "     Beskrivning                                                Pris    Moms  Kundnr "
            << "     " + QString(55, u'd') + "     150     188      17";
    }
    void headingAndObjectLineColumns()
    {
        QFETCH(bool, withNumbers);
        QFETCH(QString, heading);
        QFETCH(QString, line);
        const QList<AuctionListPage> pages =
            AuctionListPages({object("12,5", "150", "17", QString(60, u'd'))}, vat25(withNumbers));
        QCOMPARE(pages.size(), 1);
        const QStringList page = texts(pages[0]);
        QVERIFY(page.contains(heading));
        QCOMPARE(heading.size(), 85);
        // indexOf plus the word's length less one is the index of its last letter. Pris ends at
        // 67, Moms at 75 and Kundnr at 83, and the values must end at the same places.
        QCOMPARE(heading.indexOf("Pris") + 3, 67);
        QCOMPARE(heading.indexOf("Moms") + 3, 75);
        QCOMPARE(heading.indexOf("Kundnr") + 5, 83);
        const QStringList lines = objectLines(pages[0]);
        // Exactly one line is 84 characters, so the heading and the rules are never taken for
        // object lines.
        QCOMPARE(lines, QStringList{line});
        QCOMPARE(line.size(), 84);
        // The values end under their headings.
        QCOMPARE(line.indexOf("150") + 2, 67);
        QCOMPARE(line.indexOf("188") + 2, 75);
    }

    void pageHeaderAndFooter()
    {
        const QList<AuctionListPage> pages = AuctionListPages(objects(51), vat25());
        QCOMPARE(pages.size(), 2);
        const AuctionListPage &second = pages[1];
        QCOMPARE(second[0].text, QString(154, u' ') + "AUKTIONSLISTA Nr: 2");
        QCOMPARE(second[0].font, ListFont::Header);
        for (int i = 1; i <= 9; ++i)
            QCOMPARE(second[i].text, QString());
        QCOMPARE(second[10].text, "         2024-05-01          Auktionist:" + QString(43, u'.') + "          Skrivare"
                                      + QString(43, u'.'));
        QCOMPARE(second[11].text, QString(9, u' ') + QString(105, u'_'));
        QCOMPARE(second[11].font, ListFont::Header);
        // From the empty line before the heading on, the fixed-width font.
        QCOMPARE(second[12].text, QString());
        QCOMPARE(second[12].font, ListFont::Columns);
        QCOMPARE(second[14].text, "    " + QString(86, u'-'));
        // The closing footer: no empty lines before it.
        QCOMPARE(texts(second).mid(16), (QStringList{"    " + QString(86, u'-'),
                                                     QString(47, u' ') + "Summa kronor:      10      12",
                                                     QString(47, u' ') + QString(29, u'-')}));
        // A page followed by another: two empty lines before its footer.
        const QStringList first = texts(pages[0]);
        // The first page of 50 objects of 10 sums to 500, and 625 with VAT. Its footer is the last
        // five lines, starting with the two empty ones.
        QCOMPARE(first.mid(first.size() - 5),
                 (QStringList{"", "", "    " + QString(86, u'-'),
                              QString(47, u' ') + "Summa kronor:     500     625", QString(47, u' ') + QString(29, u'-')}));
    }

    // Pages hold 50 objects each, so the 101st object starts a third page.
    void fiftyObjectsAPage_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<QList<int>>("perPage");
        QTest::newRow("50") << 50 << QList<int>{50};
        QTest::newRow("51") << 51 << QList<int>{50, 1};
        QTest::newRow("100") << 100 << QList<int>{50, 50};
        QTest::newRow("101") << 101 << QList<int>{50, 50, 1};
    }
    void fiftyObjectsAPage()
    {
        QFETCH(int, count);
        QFETCH(QList<int>, perPage);
        const QList<AuctionListPage> pages = AuctionListPages(objects(count), vat25());
        QList<int> counted;
        for (const AuctionListPage &page : pages)
            counted << int(objectLines(page).size());
        QCOMPARE(counted, perPage);
        // The first line of the last page ends with its own number, which equals the page count.
        QVERIFY(pages.last().first().text.endsWith("AUKTIONSLISTA Nr: " + QString::number(pages.size())));
    }

    void vatColumnAndPageSums_data()
    {
        QTest::addColumn<QStringList>("prices");
        QTest::addColumn<bool>("vatFree");
        QTest::addColumn<QStringList>("priceColumn");
        QTest::addColumn<QStringList>("vatColumn");
        QTest::addColumn<QString>("sums");
        // Each row rounded on its own would print 62, 188 and 1250.
        QTest::newRow("halves spread") << QStringList{"50", "150", "1000"} << false << QStringList{"50", "150", "1000"}
                                       << QStringList{"63", "187", "1250"} << "    1200    1500";
        // Each row rounded on its own would print 62 and 62 under 125.
        QTest::newRow("adds up to the sum") << QStringList{"50", "50"} << false << QStringList{"50", "50"}
                                            << QStringList{"63", "62"} << "     100     125";
        // 1050 plus 25 percent is 1312,5, printed as 1312. Here the 62,5 row goes down to 62 so
        // the rows add up to it, while in the row above the first half goes up. In these rows a
        // half in the sum goes to the even kronor: 1437,5 prints as 1438.
        QTest::newRow("sum 1050") << QStringList{"50", "1000"} << false << QStringList{"50", "1000"}
                                  << QStringList{"62", "1250"} << "    1050    1312";
        // VAT-free, each VAT value is 0 and the sum line carries only the price sum.
        QTest::newRow("VAT-free") << QStringList{"50", "150"} << true << QStringList{"50", "150"}
                                  << QStringList{"0", "0"} << "     200";
        // A price that is no number prints as it stands and counts 0.
        QTest::newRow("not numbers count 0") << QStringList{"abc", "", "12,7"} << false << QStringList{"abc", "", "12"}
                                             << QStringList{"0", "0", "15"} << "      12      15";
        // A price with öre prints the whole kronor its sum counts.
        QTest::newRow("decimals and blanks") << QStringList{"150,50", "1 000"} << false << QStringList{"150", "1000"}
                                             << QStringList{"188", "1250"} << "    1150    1438";
    }
    void vatColumnAndPageSums()
    {
        QFETCH(QStringList, prices);
        QFETCH(bool, vatFree);
        QFETCH(QStringList, priceColumn);
        QFETCH(QStringList, vatColumn);
        QFETCH(QString, sums);
        QList<AuctionListObject> list;
        for (const QString &price : prices)
            list << object(QString::number(list.size() + 1), price);
        AuctionListOptions options = vat25();
        options.vatFree = vatFree;
        const QList<AuctionListPage> pages = AuctionListPages(list, options);
        const QStringList lines = objectLines(pages[0]);
        QCOMPARE(lines.size(), prices.size());
        for (qsizetype i = 0; i < lines.size(); ++i) {
            // The price fills characters 60 to 67, right-aligned in eight, and the VAT value the
            // eight after it.
            QCOMPARE(lines[i].mid(60, 8), FixedWidth(priceColumn[i], 8, true));
            QCOMPARE(lines[i].mid(68, 8).trimmed(), vatColumn[i]);
        }
        // The sum line starts with 47 blanks, then the label, then eight-wide sums.
        QCOMPARE(sumLine(pages[0]), QString(47, u' ') + "Summa kronor:" + sums);
    }

    // The second page sums only its own object of 700, giving 875 with VAT, not a running total of
    // both pages.
    void eachPageSumsItsOwnObjects()
    {
        QList<AuctionListObject> list = objects(50, "10");
        list << object("51", "700");
        const QList<AuctionListPage> pages = AuctionListPages(list, vat25());
        QVERIFY(sumLine(pages[0]).endsWith("Summa kronor:     500     625"));
        QVERIFY(sumLine(pages[1]).endsWith("Summa kronor:     700     875"));
        // Fifty rows of 12,5 add up to the page's 625: the first 25 get 13.
        QStringList vatColumn;
        // The VAT values are added back up to check that the per-row rounding loses no kronor on a
        // full page.
        qint64 vatSum = 0;
        for (const QString &line : objectLines(pages[0])) {
            vatColumn << line.mid(68, 8).trimmed();
            vatSum += vatColumn.last().toLongLong();
        }
        QCOMPARE(vatSum, 625);
        QCOMPARE(vatColumn.mid(0, 25), QStringList(25, "13"));
        QCOMPARE(vatColumn.mid(25), QStringList(25, "12"));
    }

    // Even with no objects there is one page, with its header and its closing footer. The VAT-free
    // sum line drops the second zero.
    void emptyListIsOnePageWithZeroSum()
    {
        const QList<AuctionListPage> pages = AuctionListPages({}, vat25());
        QCOMPARE(pages.size(), 1);
        QVERIFY(objectLines(pages[0]).isEmpty());
        QCOMPARE(sumLine(pages[0]), QString(47, u' ') + "Summa kronor:       0       0");
        QCOMPARE(texts(pages[0]).last(), QString(47, u' ') + QString(29, u'-'));

        AuctionListOptions vatFree = vat25();
        vatFree.vatFree = true;
        QCOMPARE(sumLine(AuctionListPages({}, vatFree)[0]), QString(47, u' ') + "Summa kronor:       0");
    }

    // The buyer is the last eight characters of an object line, so an empty buyer leaves eight
    // blanks there.
    void emptyBuyerIsEightBlanks()
    {
        const QStringList lines = objectLines(AuctionListPages({object("3", "0", "")}, vat25())[0]);
        QCOMPARE(lines.size(), 1);
        QCOMPARE(lines[0].right(8), QString(8, u' '));
    }

    // Each case that needs more lines gives two, and the rest of the text is dropped. At width 10,
    // the example breaks at the blank at position 9 ("Abcd Efg"), then takes "H Ijkl Mno" and
    // drops "Pqrs".
    void labelDescription_data()
    {
        QTest::addColumn<QString>("description");
        QTest::addColumn<int>("width");
        QTest::addColumn<QStringList>("lines");
        // Blanks at positions 5, 9, 11, 16 and 20 of 24 characters.
        const QString example = "Abcd Efg H Ijkl Mno Pqrs";
        QTest::newRow("wrapped at the last blank") << example << 10 << QStringList{"Abcd Efg", "H Ijkl Mno"};
        QTest::newRow("fits on one line") << example << 30 << QStringList{example};
        QTest::newRow("exactly the width") << example << 24 << QStringList{example};
        QTest::newRow("surrounding blanks dropped") << "  Vas  " << 3 << QStringList{"Vas"};
        QTest::newRow("no blank: broken hard") << "Abcdefghijklmnopqrstu" << 8
                                               << QStringList{"Abcdefgh", "ijklmnop"};
        // The blank right after the eighth character gives no earlier break, so the first line is
        // cut hard at 8. The blank itself goes, leaving "ijk".
        QTest::newRow("hard break before a blank") << "Abcdefgh ijk" << 8 << QStringList{"Abcdefgh", "ijk"};
        // A blank at the width ends the first line there. The long word after it is then cut hard
        // at eight characters.
        QTest::newRow("blank at the width") << "Abcdefg hijklmnopq rst" << 8 << QStringList{"Abcdefg", "hijklmno"};
        // An empty description gives one empty line, not an empty list.
        QTest::newRow("empty") << "" << 10 << QStringList{""};
    }
    void labelDescription()
    {
        QFETCH(QString, description);
        QFETCH(int, width);
        QFETCH(QStringList, lines);
        QCOMPARE(LabelDescriptionLines(description, width), lines);
    }
};

// Runs without a GUI application, since the layout functions return only texts and fonts.
QTEST_GUILESS_MAIN(PrintedLayoutTest)
#include "test_printed_layout.moc"
