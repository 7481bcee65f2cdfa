// The result page: its escaping rules, the ".html" rule, the whole page of a
// fixture auction compared byte for byte with checked-in pages, and the
// failures that leave no page or no file.

#include "platform/core/Cp1252.h"
#include "shared/data/stores/ResultPageReads.h"
#include "tests/webpublish/pageron/PageronTestSupport.h"
#include "webpublish/pageron/HtmlPage.h"

#include <QDir>
#include <QFile>
#include <QTest>

using namespace pageron;
using namespace pageron_test;

namespace {

// The checked-in pages are read from the source tree, so the test needs no copy of them in the
// build folder.
const QString kGoldenFolder = QStringLiteral(KLUBBIX_SOURCE_DIR "/tests/webpublish/pageron/golden");

// A missing file reads as "<missing>", so it never equals an empty page.
QByteArray readFile(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

} // namespace

// One world serves every test. The database is opened once, the fixture auctions and dictionary
// are added, and the clock is fixed. Messages are cleared before each test.
class HtmlPageTest : public QObject
{
    Q_OBJECT

private:
    std::unique_ptr<PageronWorld> world_;
    QList<ShownMessage> messages_;

private Q_SLOTS:
    void initTestCase()
    {
        world_ = std::make_unique<PageronWorld>();
        QVERIFY(world_->open());
        QDir().mkpath(world_->outputFolder());
        // The auction with the fixture objects. "Tom auktion" below has none.
        AddAuction(kAuction, QStringLiteral("2024-05-01"));
        for (const FixtureObject &object : FixtureObjects())
            AddObject(kAuction, object);
        AddAuction(QStringLiteral("Tom auktion"), QStringLiteral("2024-06-01"));
        AddFixtureDictionary();
        // A fixed clock, so whatever time the page writes is the same each run and can match the
        // checked-in pages byte for byte.
        SetPageClock([] { return QDateTime(QDate(2024, 5, 2), QTime(9, 5, 7)); });
        RecordMessages(messages_);
    }
    void init() { messages_.clear(); }
    void cleanupTestCase()
    {
        // The clock and hook are reset before the world, which closes the database.
        SetPageClock({});
        SetMessageHook({});
        world_.reset();
    }

    // HtmlEscape turns only åäöÅÄÖ into entities. Markup, other letters, "€" and line breaks stay
    // as typed, so "Växjö" becomes "V&auml;xj&ouml;".
    void htmlEscape_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << "" << "";
        QTest::newRow("six letters") << "åäöÅÄÖ" << "&aring;&auml;&ouml;&Aring;&Auml;&Ouml;";
        QTest::newRow("in words") << "Växjö" << "V&auml;xj&ouml;";
        QTest::newRow("markup stays") << "<b>&amp;\"'</b>" << "<b>&amp;\"'</b>";
        QTest::newRow("other letters stay") << "éüøæ€" << "éüøæ€";
        QTest::newRow("line breaks stay") << "a\r\nö" << "a\r\n&ouml;";
    }
    void htmlEscape()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(HtmlEscape(text), expected);
    }

    // EscapeHtmlText is for database text. &, < and > become entities, so "&aring;" shows as text
    // and is not read as "å". Quotes and Swedish letters stay.
    void databaseTextEscape_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        QTest::newRow("empty") << "" << "";
        QTest::newRow("plain") << "Röd stol" << "Röd stol";
        QTest::newRow("ampersand") << "Skål & fat" << "Skål &amp; fat";
        QTest::newRow("tags") << "<script>x</script>" << "&lt;script&gt;x&lt;/script&gt;";
        QTest::newRow("entity is shown, not read") << "&aring;" << "&amp;aring;";
        QTest::newRow("quotes stay") << "O'Hara \"16\"" << "O'Hara \"16\"";
    }
    void databaseTextEscape()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(EscapeHtmlText(text), expected);
    }

    // ".html" is added unless the name already ends in ".html" in any letter case. "sida.htm"
    // becomes "sida.htm.html", and an empty name gives ".html".
    void htmlFileName_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("expected");
        QTest::newRow("plain") << "Vårauktion" << "Vårauktion.html";
        QTest::newRow("ends in .html") << "sida.html" << "sida.html";
        QTest::newRow("upper case") << "SIDA.HTML" << "SIDA.HTML";
        QTest::newRow("mixed case") << "sida.Html" << "sida.Html";
        QTest::newRow(".htm is no ending") << "sida.htm" << "sida.htm.html";
        QTest::newRow("html without dot") << "sidahtml" << "sidahtml.html";
        QTest::newRow("empty") << "" << ".html";
    }
    void htmlFileName()
    {
        QFETCH(QString, typed);
        QFETCH(QString, expected);
        QCOMPARE(HtmlFileName(typed), expected);
    }

    // Each page is compared with its checked-in copy byte for byte.
    void goldenPages_data()
    {
        QTest::addColumn<bool>("on");
        QTest::addColumn<QString>("golden");
        QTest::newRow("options on") << true << "options_on.html";
        QTest::newRow("options off") << false << "options_off.html";
    }
    void goldenPages()
    {
        QFETCH(bool, on);
        QFETCH(QString, golden);
        const QString path = world_->outputFolder() + u'/' + golden;
        PageOptions options;
        if (on) {
            options = GoldenOptionsOn(path);
        } else {
            // With options off, every option keeps its default except the output path.
            options.OutputPath = path;
        }
        QCOMPARE(WriteHtmlPage(options, kAuction), PageResult::Written);
        // A page that is written shows no message.
        QVERIFY2(messages_.isEmpty(), qPrintable(messages_.value(0).text));
        const QByteArray written = readFile(path);
        QCOMPARE(written, readFile(kGoldenFolder + u'/' + golden));
        // One line, ended by CR LF; the text handed on is the file's.
        QCOMPARE(written.count('\n'), on ? 2 : 1);
        QVERIFY(written.endsWith("</body></html>\r\n"));
        // PageText is the file without its last CR LF, read back from Windows-1252.
        QCOMPARE(options.PageText, FromCp1252(written.chopped(2)));
    }

    // Price cells: "0", "00", empty and "ca 500" all show "-". An estimate of "0" shows as "0",
    // and "<500" is escaped. Grouped numbers stay as stored. With the options off, both cells are
    // "-".
    void pageRowCells_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("estimate");
        QTest::addColumn<bool>("shown");
        QTest::addColumn<QString>("priceCell");
        QTest::addColumn<QString>("estimateCell");
        QTest::newRow("sold") << QString("1500") << QString("1000") << true << "1500" << "1000";
        QTest::newRow("price 0, estimate 0") << QString("0") << QString("0") << true << "-" << "0";
        QTest::newRow("price 00") << QString("00") << QString("") << true << "-" << "-";
        QTest::newRow("empty price") << QString("") << QString("5") << true << "-" << "5";
        QTest::newRow("not a number") << QString("ca 500") << QString("<500") << true << "-" << "&lt;500";
        QTest::newRow("grouped as stored") << QString("1 500") << QString("2 000") << true << "1 500" << "2 000";
        QTest::newRow("options off") << QString("1500") << QString("1000") << false << "-" << "-";
    }
    void pageRowCells()
    {
        QFETCH(QString, price);
        QFETCH(QString, estimate);
        QFETCH(bool, shown);
        QFETCH(QString, priceCell);
        QFETCH(QString, estimateCell);
        PageOptions options;
        options.ShowPrices = shown;
        options.ShowEstimates = shown;
        // The object number "10.5" is written with a decimal comma, "10,5", in every row.
        const PageRow row = MakePageRow({"10.5", "x", "7", price, estimate}, QStringLiteral("x "), options);
        QCOMPARE(row.objectNumber, QStringLiteral("10,5"));
        QCOMPARE(row.price, priceCell);
        QCOMPARE(row.estimate, estimateCell);
    }

    void anAuctionWithoutObjectsGivesTheHeaderRowOnly()
    {
        PageOptions options;
        options.OutputPath = world_->outputFolder() + QStringLiteral("/tom.html");
        QCOMPARE(WriteHtmlPage(options, QStringLiteral("Tom auktion")), PageResult::Written);
        // The header table is closed right after the header row.
        QVERIFY(options.PageText.contains(QStringLiteral("Beskrivning</font></b></td></tr></table><table>")));
        // No object row (a "#F5F5F5" row with its first cell) is written.
        QVERIFY(!options.PageText.contains(QStringLiteral("#F5F5F5\"><td width=\"57\">")));
    }

    // Colours and the column width stand in attributes: whatever is typed or
    // read from webcheck.ini cannot end the attribute and add its own.
    void typedValuesStayInsideTheirAttributes()
    {
        // A double quote becomes &quot;, a single quote &#39; and < > become entities, so the
        // typed text stays inside its attribute value.
        PageOptions options;
        options.OutputPath = world_->outputFolder() + QStringLiteral("/attribut.html");
        options.ColumnColor = QStringLiteral("#FFF\" onload=\"alert(1)");
        options.HeaderTextColor = QStringLiteral("red' style='x><script>");
        options.ColumnWidthPercent = QStringLiteral("80\" onclick=\"x");
        QCOMPARE(WriteHtmlPage(options, kAuction), PageResult::Written);
        QVERIFY(!options.PageText.contains(QStringLiteral("\" onload=")));
        QVERIFY(!options.PageText.contains(QStringLiteral("\" onclick=")));
        QVERIFY(!options.PageText.contains(QStringLiteral("<script>")));
        QVERIFY(options.PageText.contains(QStringLiteral("#FFF&quot; onload=&quot;alert(1)")));
        QVERIFY(options.PageText.contains(QStringLiteral("red&#39; style=&#39;x&gt;&lt;script&gt;")));
        // Plain colours are written as they are.
        options.ColumnColor = QStringLiteral("#00FF00");
        options.HeaderTextColor = QStringLiteral("navy");
        QCOMPARE(WriteHtmlPage(options, kAuction), PageResult::Written);
        QVERIFY(options.PageText.contains(QStringLiteral("BGCOLOR=\"#00FF00\"")));
        QVERIFY(options.PageText.contains(QStringLiteral("<font color=\"navy\"")));
    }

    void longTextsAndUnknownLettersKeepThePageWhole()
    {
        PageOptions options;
        options.OutputPath = world_->outputFolder() + QStringLiteral("/lang.html");
        // 999 ö's must all come out as "&ouml;" in one unbroken run, so a long text is not cut.
        options.PageLocation = QString(999, u'ö');
        options.PageMessage = QStringLiteral("Ωmega ") + QString(993, u'x');
        QCOMPARE(WriteHtmlPage(options, kAuction), PageResult::Written);
        const QByteArray written = readFile(options.OutputPath);
        // toLatin1 is enough here, because the expected entity text is plain ASCII.
        QVERIFY(written.contains(QString(999, u'ö').replace(u'ö', QStringLiteral("&ouml;")).toLatin1()));
        // What Windows-1252 lacks is written as "?".
        QVERIFY(written.contains("?mega "));
    }

    // A failing query stops the page: its message, no text, no file.
    void aMissingObjectTableStopsThePage()
    {
        const QString path = world_->outputFolder() + QStringLiteral("/fel.html");
        // An old page is written first, to show that a failing query leaves it as it was.
        QFile old(path);
        QVERIFY(old.open(QIODevice::WriteOnly));
        old.write("old page");
        old.close();
        ExecOrFail(QStringLiteral("ALTER TABLE objekt RENAME TO objekt_borta"));
        PageOptions options;
        options.OutputPath = path;
        // Preset so the test sees the failure clear it.
        options.PageText = QStringLiteral("gammal");
        const PageResult result = WriteHtmlPage(options, kAuction);
        // Restored before the checks, because a failing QCOMPARE returns at once and would leave
        // the table renamed for later tests.
        ExecOrFail(QStringLiteral("ALTER TABLE objekt_borta RENAME TO objekt"));
        QCOMPARE(result, PageResult::PageFailed);
        QVERIFY(options.PageText.isEmpty());
        QCOMPARE(readFile(path), QByteArray("old page"));
        QCOMPARE(messages_.size(), 1);
        QCOMPARE(messages_[0].title, QStringLiteral("Fel"));
        QCOMPARE(messages_[0].icon, QMessageBox::Critical);
        QVERIFY2(messages_[0].text.contains(QStringLiteral(" Fel inträffade vid skapande av HTML-sida.")),
                 qPrintable(messages_[0].text));
        // The message also carries the database error, which names the missing table.
        QVERIFY(messages_[0].text.contains(QStringLiteral("objekt")));
    }

    void aFailingDictionaryStopsATranslatedPage()
    {
        ExecOrFail(QStringLiteral("ALTER TABLE \"språk\" RENAME TO sprak_borta"));
        PageOptions options;
        options.OutputPath = world_->outputFolder() + QStringLiteral("/ordlista.html");
        options.DescriptionLanguage = QStringLiteral("LANG_2");
        // LANG_2 needs the renamed dictionary, so this page fails.
        const PageResult translated = WriteHtmlPage(options, kAuction);
        // Swedish needs no dictionary.
        options.DescriptionLanguage = QStringLiteral("LANG_1");
        const PageResult swedish = WriteHtmlPage(options, kAuction);
        // Restored before the checks, for the same reason as the object table above.
        ExecOrFail(QStringLiteral("ALTER TABLE sprak_borta RENAME TO \"språk\""));
        QCOMPARE(translated, PageResult::PageFailed);
        QCOMPARE(swedish, PageResult::Written);
        // Only the translated page shows a message.
        QCOMPARE(messages_.size(), 1);
    }

    // A file that cannot be written: its message, and the text still handed on.
    void anUnwritableFileKeepsTheTextAndTheOldPage()
    {
        // A plain file with a folder's name, so a path below it cannot be created.
        QFile blocker(world_->outputFolder() + QStringLiteral("/ingen_mapp"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        PageOptions options;
        options.OutputPath = blocker.fileName() + QStringLiteral("/sida.html");
        QCOMPARE(WriteHtmlPage(options, kAuction), PageResult::FileFailed);
        // The text is still built and handed on, even though the file failed.
        QVERIFY(options.PageText.startsWith(QStringLiteral("<html><head>")));
        QCOMPARE(messages_.size(), 1);
        QCOMPARE(messages_[0].text, QStringLiteral("Fel vid generering av ny fil!"));
        QCOMPARE(messages_[0].title, QStringLiteral("Fel"));

    }
};

QTEST_MAIN(HtmlPageTest)
#include "test_html_page.moc"
