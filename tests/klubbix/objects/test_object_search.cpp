// The object search on a real database: the search text and its pattern, case
// matching with å ä ö, the order of the hits and the count text, the search
// window (auction choice, wildcard option, stop button, failures) and the
// object information window.

#include "klubbix/objects/frmObjektInfo.h"
#include "klubbix/objects/frmSokning.h"
#include "klubbix/objects/ObjectSearch.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/CurrentAuction.h"
#include "shared/core/modLang.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modFilSparning.h"
#include "tests/support/Messages.h"
#include "tests/support/ShownNames.h"
#include "tests/support/ProgramState.h"
#include "tests/support/Rows.h"
#include "tests/support/SearchLetterCases.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WidgetTestSupport.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QTimer>

using namespace klubbix;

namespace
{

// Two auction names with å and ö, used both as stored names and as the texts expected in the
// search grid; init gives the spring auction nine objects and the autumn auction three.
const QString kSpring = QStringLiteral("Vårauktion");
const QString kAutumn = QStringLiteral("Höstauktion");

// Only the date and the name vary; the fee and tax values are fixed texts that none of the
// searches look at.
void insertAuction(const QString &name, const QString &date)
{
    ExecOrFail("INSERT INTO auktion (datum, namn, momsPåAv, kopareavgift, moms, slagavgift) "
               "VALUES (?, ?, '0', '20', '25', '10')",
               {date, name});
}

// One object as the tests describe it; description and price are QVariant so that "no value"
// (object 5 below) and an empty text (object 6) stay apart, which the empty-text searches rely on.
struct Object {
    QString auction;
    double number;
    QVariant description; // null for none
    QVariant price;
    QString seller, buyer, date;
};

// A null QVariant becomes a null QString and anything else its text, so an empty description ""
// reaches InsertObject as an empty but non-null string.
void insertObject(const Object &o)
{
    auto text = [](const QVariant &value) { return value.isNull() ? QString() : value.toString(); };
    // PlainObject supplies the remaining columns; only the fields the searches read are
    // overwritten.
    ObjectRow row = PlainObject(o.number, o.auction);
    row.description = text(o.description);
    row.price = text(o.price);
    row.seller = o.seller;
    row.buyer = o.buyer;
    row.date = o.date;
    InsertObject(row);
}

// Hits as "auction|number" in grid order.
QStringList hitsOf(const FlexGrid &grid)
{
    // Grid row 0 is the header, so the hits start at row 1; each is "auction|number", e.g.
    // "Vårauktion|1,5".
    QStringList hits;
    for (int row = 1; row < grid.rows(); ++row)
        hits << grid.textMatrix(row, kSearchColAuction) + u'|' + grid.textMatrix(row, kSearchColNumber);
    return hits;
}

QStringList rowOf(const FlexGrid &grid, int row)
{
    // Every column, the hidden auction column included, in grid order.
    QStringList cells;
    for (int col = 0; col < grid.cols(); ++col)
        cells << grid.textMatrix(row, col);
    return cells;
}

} // namespace

class ObjectSearchTest : public QObject
{
    Q_OBJECT
    TestEnvironment env;
    // Captures the message boxes the code under test shows, so a test can check their texts,
    // buttons and icons without a user answering them.
    MessageFixture messages;

    // After a `delete`, the next call gives a newly loaded window, which the language and
    // wildcard-option tests rely on.
    frmSokning *window() { return frmSokning::Instance(); }

    // Searches in the window as the user does: text, option, auction, "Sök nu".
    QStringList search(const QString &text, bool wildcard, const QString &choice)
    {
        // The steps follow the window's own order: text, wildcard option, auction typed into the
        // chooser, then the "Sök nu" handler, which fills MSFlexGrid3 before it returns.
        frmSokning *w = window();
        w->tboxSearch->setText(text);
        w->checkWildcard->setChecked(wildcard);
        w->cboSearch->setEditText(choice);
        w->cmdSearch_Click();
        return hitsOf(*w->MSFlexGrid3);
    }

    // Many hits in one auction, for stopping a long listing.
    void insertManyObjects(const QString &auction, int count)
    {
        // A recursive common table expression counts i from 1 to count and inserts one object per
        // i, numbered i and described "Vas nummer i", so a "vas*" search hits every row in number
        // order; the bound values go in the order count, then auction.
        ExecOrFail("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < ?) "
                   "INSERT INTO objekt (auktionsnamn, objektnr, beskrivning, pris) "
                   "SELECT ?, i, 'Vas nummer ' || i, '100' FROM n",
                   {count, auction});
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The database is opened once for all tests; init only empties and refills its tables.
        QVERIFY(env.openUpgradedDatabase());
        messages.install();
    }

    void init()
    {
        // Program state and settings are reset before every test, so a setting one test saves
        // cannot decide another test's checkbox.
        ResetProgramState();
        QVERIFY(LoadSettings());
        gblTranslationOn = true;
        LoadTranslations();
        // The three tables are emptied and refilled so that every test starts from the same twelve
        // objects.
        EmptyTables({"objekt", "auktion", "kund"});
        insertAuction(kAutumn, "2023-10-01");
        insertAuction(kSpring, "2024-04-01");
        insertAuction(QStringLiteral("Sommarauktion"), "2023-06-15");
        // One timestamp for every object, so the date column never decides the order of the hits.
        const QString when = QStringLiteral("2024-04-01 10:00:00");
        // Inserted out of order: the hits come by auction, then by number.
        for (const Object &o : std::initializer_list<Object>{
                 {kSpring, 10, "Tavla, olja", "1200", "5", "7", when},
                 {kSpring, 2, "Öl", QVariant(), "5", "", when},
                 {kSpring, 1.5, "Ölglas, 6 st", "300", "6", "", when},
                 {kSpring, 3, "Glas för öl", "50", "6", "", when},
                 {kSpring, 4, "ONEIL", "10", "6", "", when},
                 {kSpring, 5, QVariant(), "10", "6", "", when},
                 {kSpring, 6, "", "10", "6", "", when},
                 {kSpring, 7, "a", "10", "6", "", when},
                 {kSpring, 8, "50 kronor", "10", "6", "", when},
                 {kAutumn, 3, "Éclair-skål", "10", "8", "", when},
                 {kAutumn, 1, "tavla", "25000", "8", "9", when},
                 {kAutumn, 2, "Kaffeservis", "10", "8", "", when},
             })
            insertObject(o);
        // Messages from the setup are dropped, so each test counts only what it triggers itself.
        messages.clear();
        // The window preselects this open auction in its chooser, as
        // loadingChoosesOpenAuctionAndTranslates checks.
        gblCurrentAuction = kSpring;
    }

    void cleanup()
    {
        // Deleting the window makes the next test's window() load a new one, with fresh buttons
        // and grid.
        if (frmSokning *w = frmSokning::Existing())
            delete w;
        // Back to language 1, whose Swedish texts the other tests expect, after a test that
        // switches to English.
        gblLanguageIndex = 1;
        LoadTranslations();
    }

    // The pattern upper-cases the text, turns '*' into the SQL '%' and drops apostrophes while
    // keeping '%' and '_'; the option wraps the text in '*' first, so "*tavla*" becomes
    // "**tavla**" and then "%%TAVLA%%".
    void searchTextAndPattern_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("wildcard");
        QTest::addColumn<QString>("pattern");
        QTest::newRow("plain") << "tavla" << false << "TAVLA";
        QTest::newRow("wrapped") << "tavla" << true << "%TAVLA%";
        QTest::newRow("wrapped twice") << "*tavla*" << true << "%%TAVLA%%";
        QTest::newRow("empty, option off") << "" << false << "";
        QTest::newRow("empty, option on") << "" << true << "%%";
        QTest::newRow("star inside") << "ta*la" << false << "TA%LA";
        QTest::newRow("apostrophe removed") << "O'Neil" << false << "ONEIL";
        QTest::newRow("percent and underscore kept") << "50%_x" << false << "50%_X";
        QTest::newRow("å ä ö upper case") << "åäö öl" << false << "ÅÄÖ ÖL";
        // Each letter is upper-cased on its own, so "ß" stays one letter and the pattern keeps the
        // length of the text.
        QTest::newRow("letter by letter: ß stays one letter") << "straße" << false << "STRAßE";
        QTest::newRow("ü é ø") << "müller é ø" << false << "MÜLLER É Ø";
    }
    void searchTextAndPattern()
    {
        QFETCH(QString, text);
        QFETCH(bool, wildcard);
        QFETCH(QString, pattern);
        // The wrapping and the pattern are tested apart from the window and the database.
        QCOMPARE(SearchPattern(wildcard ? WrapInWildcards(text) : text), pattern);
    }

    // What each search lists, in order: auction name, then object number.
    void searchFinds_data()
    {
        // An empty choice stands for AllAuctionsChoice(), which searchFinds substitutes.
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("wildcard");
        QTest::addColumn<QString>("choice"); // empty: all auctions
        QTest::addColumn<QStringList>("hits");
        // Höstauktion sorts before Vårauktion, so autumn hits always come first; object 1.5 is
        // shown as "1,5".
        const QString h = kAutumn + u'|';
        const QString v = kSpring + u'|';
        QTest::newRow("whole description, case ignored") << "TAVLA" << false << "" << QStringList{h + "1"};
        QTest::newRow("wildcards, all auctions") << "tavla" << true << "" << QStringList{h + "1", v + "10"};
        QTest::newRow("öl finds Öl only") << "öl" << false << "" << QStringList{v + "2"};
        // "%ÖL%" matches Ölglas (1,5), Öl (2) and "Glas för öl" (3), listed by number within the
        // auction.
        QTest::newRow("*öl* finds Öl anywhere") << "öl" << true << "" << QStringList{v + "1,5", v + "2", v + "3"};
        QTest::newRow("ÖL* finds the beginning") << "ÖL*" << false << "" << QStringList{v + "1,5", v + "2"};
        QTest::newRow("é folds too") << "ÉCLAIR*" << false << "" << QStringList{h + "3"};
        QTest::newRow("star inside") << "ta*la" << false << "" << QStringList{h + "1"};
        QTest::newRow("apostrophe dropped") << "O'Neil" << false << "" << QStringList{v + "4"};
        // Without wildcards the empty pattern matches only the empty description of object 6, not
        // object 5, whose description is null.
        QTest::newRow("empty text: empty descriptions") << "" << false << "" << QStringList{v + "6"};
        // Wrapped, the empty text becomes "%%" and matches all eleven non-null descriptions;
        // object 5 is the only one left out.
        QTest::newRow("empty text wrapped: every description")
            << "" << true << "" << QStringList{h + "1", h + "2", h + "3", v + "1,5", v + "2", v + "3",
                                               v + "4", v + "6", v + "7", v + "8",   v + "10"};
        // '_' matches exactly one character, so only object 7 ("a") is found; "Öl" has two
        // characters.
        QTest::newRow("underscore is one character") << "_" << false << "" << QStringList{v + "7"};
        QTest::newRow("percent is any run") << "50%" << false << "" << QStringList{v + "8"};
        QTest::newRow("one auction") << "tavla" << true << kSpring << QStringList{v + "10"};
        QTest::newRow("auction nobody has") << "tavla" << true << "Finns inte" << QStringList{};
        // An apostrophe in the auction name finds nothing and shows no message, which the check
        // after the search confirms.
        QTest::newRow("apostrophe in auction name") << "tavla" << true << "Vår'auktion" << QStringList{};
    }
    void searchFinds()
    {
        QFETCH(QString, text);
        QFETCH(bool, wildcard);
        QFETCH(QString, choice);
        QFETCH(QStringList, hits);
        QCOMPARE(search(text, wildcard, choice.isEmpty() ? AllAuctionsChoice() : choice), hits);
        QVERIFY(messages.shown.isEmpty());
        // After any search the "Sök nu" button is enabled again and the stop button disabled.
        QVERIFY(window()->cmdSearch->isEnabled());
        QVERIFY(!window()->cmdAvbryt->isEnabled());
    }

    // Letter case is ignored letter by letter, as the search always has.
    void lettersMatchOneByOne_data() { AddSearchLetterRows(); }
    // The letter descriptions go into an auction of their own, numbered 1, 2, … in the order
    // given, so the expected list follows that order.
    void lettersMatchOneByOne()
    {
        QFETCH(QString, text);
        QFETCH(QStringList, found);
        const QString auction = QStringLiteral("Tysk auktion");
        insertAuction(auction, "2024-05-01");
        int number = 0;
        for (const QString &description : SearchLetterDescriptions())
            insertObject({auction, double(++number), description, "10", "1", "", "2024-05-01"});
        QStringList seen;
        // The hit callback records each description; the stop callback always answers false, so
        // the listing never stops early.
        const ObjectSearchOutcome outcome = ListObjectSearch(
            text, auction, [&seen](const ObjectSearchHit &hit) { seen << hit.description(); }, [] { return false; });
        QVERIFY(outcome.ok);
        QCOMPARE(seen, found);
    }

    void hitRowAndCountText()
    {
        // Autumn's "tavla" is row 1 and spring's object 10 row 2; the price is shown with a space
        // between thousands, "1 200".
        QCOMPARE(search("tavla", true, AllAuctionsChoice()).size(), 2);
        const FlexGrid &grid = *window()->MSFlexGrid3;
        QCOMPARE(rowOf(grid, 2), (QStringList{"10", "Tavla, olja", kSpring, "1 200", "5", "7", "2024-04-01 10:00:00"}));
        // A null price is an empty cell.
        search("öl", false, AllAuctionsChoice());
        // "öl" without wildcards finds only object 2, whose price is null, and that shows as an
        // empty cell.
        QCOMPARE(grid.textMatrix(1, kSearchColPrice), QString());

        // The count the main window shows at the end.
        QStringList seen;
        const ObjectSearchOutcome all = ListObjectSearch(
            "*TAVLA*", AllAuctionsChoice(), [&seen](const ObjectSearchHit &hit) { seen << hit.description(); },
            [] { return false; });
        QVERIFY(all.ok);
        QCOMPARE(seen, (QStringList{"tavla", "Tavla, olja"}));
        // The count text is "<listed> objekt (Totalt <total> st)"; the totals are 12 objects in
        // all, 9 in spring and 0 for an auction nobody has. An empty total leaves two blanks in
        // the text.
        QCOMPARE(SearchCountText(all.listed, SearchTotal(AllAuctionsChoice())), "2 objekt (Totalt 12 st)");
        QCOMPARE(SearchCountText(1, SearchTotal(kSpring)), "1 objekt (Totalt 9 st)");
        QCOMPARE(SearchCountText(0, SearchTotal("Finns inte")), "0 objekt (Totalt 0 st)");
        QCOMPARE(SearchCountText(3, QString()), "3 objekt (Totalt  st)");
    }

    // The auction chooser shows the ring of Å and the dots of Ä and Ö.
    void auctionNamesSeenWhole()
    {
        // Names beginning with Å and Ö, whose ring and dots sit highest and are the first marks a
        // tight chooser would cut.
        insertAuction(QStringLiteral("Åsunda vårauktion"), "2024-05-01");
        insertAuction(QStringLiteral("Ödeshögs höstauktion"), "2024-09-01");
        frmSokning *w = window();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // MarksCutIn looks for cut marks in the chooser's names, on the window as it is shown.
        const QStringList cut = MarksCutIn(w->cboSearch);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
    }

    void loadingChoosesOpenAuctionAndTranslates()
    {
        frmSokning *w = window();
        // The object name keeps its "ö" and the title is translated.
        QCOMPARE(w->objectName(), "frmSökning");
        QCOMPARE(w->windowTitle(), "Sökning");
        QCOMPARE(w->cboSearch->currentText(), kSpring);
        QStringList items;
        for (int i = 0; i < w->cboSearch->count(); ++i)
            items << w->cboSearch->itemText(i);
        // After "Alla auktioner" the auctions come newest first by date: spring (2024-04-01),
        // autumn (2023-10-01), summer (2023-06-15).
        QCOMPARE(items, (QStringList{"Alla auktioner", kSpring, kAutumn, "Sommarauktion"}));
        // The auction column is hidden with width 0, so hits show only their number, description
        // and other columns.
        QCOMPARE(w->MSFlexGrid3->colWidthTwips(kSearchColAuction), 0);
        QCOMPARE(w->MSFlexGrid3->colWidthTwips(kSearchColDescription), 3500);
        QVERIFY(!w->cmdAvbryt->isEnabled());
        delete w;

        // In English the first item is the translated one, and it still
        // means all auctions.
        gblLanguageIndex = 2;
        LoadTranslations();
        w = window();
        QCOMPARE(w->windowTitle(), "Search");
        QCOMPARE(w->cboSearch->itemText(0), "All auctions");
        // The headers are joined by " | ": all but the last end with a blank.
        QCOMPARE(w->MSFlexGrid3->textMatrix(0, kSearchColNumber), "Object no. ");
        QCOMPARE(w->MSFlexGrid3->textMatrix(0, kSearchColDate), " Created/changed");
        w->cboSearch->setCurrentIndex(0);
        w->checkWildcard->setChecked(true);
        w->tboxSearch->setText("tavla");
        w->cmdSearch_Click();
        QCOMPARE(hitsOf(*w->MSFlexGrid3).size(), 2);
    }

    void failingAuctionListIsReported()
    {
        // The table is renamed away only while the window loads, so the auction list fails but the
        // rest of the test can still read the database.
        ExecOrFail("ALTER TABLE auktion RENAME TO auktion_gone");
        frmSokning *w = window();
        ExecOrFail("ALTER TABLE auktion_gone RENAME TO auktion");
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY2(messages.shown[0].text.startsWith("Fel vid laddning av gamla auktioner."), qPrintable(messages.shown[0].text));
        QVERIFY(messages.shown[0].text.contains("auktion"));
        QVERIFY(messages.shown[0].title.isEmpty());
        // With the list failing, the chooser holds only the open auction, and the busy cursor is
        // still removed afterwards.
        QCOMPARE(w->cboSearch->count(), 1);
        QCOMPARE(w->cboSearch->currentText(), kSpring);
        QVERIFY(QApplication::overrideCursor() == nullptr);
    }

    void failingSearchShowsDescription()
    {
        frmSokning *w = window();
        // A first search fills the grid, so the test can see that a failed search clears it back
        // to the header row.
        search("tavla", true, AllAuctionsChoice());
        ExecOrFail("ALTER TABLE objekt RENAME TO objekt_gone");
        w->cmdSearch_Click();
        ExecOrFail("ALTER TABLE objekt_gone RENAME TO objekt");
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY2(messages.shown[0].text.contains("objekt"), qPrintable(messages.shown[0].text));
        QCOMPARE(messages.shown[0].buttons, QMessageBox::Ok);
        QVERIFY(messages.shown[0].title.isEmpty());
        // The failure leaves only the header row and the window ready for a new search: "Sök nu"
        // enabled, stop disabled, not listing.
        QCOMPARE(w->MSFlexGrid3->rows(), 1);
        QVERIFY(w->cmdSearch->isEnabled());
        QVERIFY(!w->cmdAvbryt->isEnabled());
        QVERIFY(!w->isListing());
    }

    void wildcardOptionIsNotStored()
    {
        // The stored setting is off, so a new window starts with the option unchecked.
        gblSettings.AutoWildcardSearch = 0;
        QVERIFY(SaveSettings());
        frmSokning *w = window();
        QVERIFY(!w->checkWildcard->isChecked());
        QCOMPARE(search("tavla", true, AllAuctionsChoice()).size(), 2);
        // With the option checked, the search rewrites the text box with the stars it added.
        QCOMPARE(w->tboxSearch->text(), "*tavla*");
        // Wrapped again, the same rows.
        w->cmdSearch_Click();
        // Each search wraps the text again, "**tavla**", and the doubled '%' still gives the same
        // two hits.
        QCOMPARE(w->tboxSearch->text(), "**tavla**");
        QCOMPARE(hitsOf(*w->MSFlexGrid3).size(), 2);
        // Checking the box changed neither the setting in memory nor the stored one, and a new
        // window starts unchecked again.
        QCOMPARE(gblSettings.AutoWildcardSearch, qint16(0));
        QVERIFY(LoadSettings());
        QCOMPARE(gblSettings.AutoWildcardSearch, qint16(0));
        delete w;
        QVERIFY(!window()->checkWildcard->isChecked());
    }

    void helpAndDoubleClick()
    {
        frmSokning *w = window();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        // A click on the help picture shows a single information box with no title.
        QTest::mouseClick(w->Picture9, Qt::LeftButton);
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown[0].icon, QMessageBox::Information);
        QVERIFY(messages.shown[0].title.isEmpty());
        QCOMPARE(messages.shown[0].text,
                 "Sökning kan göras mha wildcards, dvs du kan ersätta ett eller flera tecken med '*'.\n\n"
                 "Exempelvis: \n"
                 "Söker du efter ett objekt som innehåller ordet 'tavla' kan du ange '*tavla*'.\n"
                 "Söker du efter objekt som börjar på 'tavla' kan du ange 'tavla*', osv.");

        // A double click on a hit opens nothing.
        search("tavla", true, AllAuctionsChoice());
        const QWidgetList before = QApplication::topLevelWidgets();
        FlexGrid *grid = w->MSFlexGrid3;
        // Model row 0 is grid row 1, the first hit, since the header row is not part of the model.
        const QPoint cell = grid->visualRect(grid->model()->index(0, 1)).center();
        QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, cell);
        QTest::qWait(20);
        // After 20 ms no new window and no modal dialog has appeared, and no further message
        // either.
        QCOMPARE(QApplication::topLevelWidgets().size(), before.size());
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        QCOMPARE(messages.shown.size(), 1);
    }

    // The stop button heard through the event loop while the list fills: the
    // listing ends with the row it was listing.
    void stopButtonEndsAfterCurrentRow()
    {
        // Enough rows that the listing is still running when the queued stop is delivered.
        insertManyObjects("Stor", 3000);
        frmSokning *w = window();
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->tboxSearch->setText("vas*");
        w->cboSearch->setEditText("Stor");

        // The click is posted when the first row arrives; only the listing's
        // own pass through the event loop can deliver it.
        int rowsAtStop = -1;
        FlexGrid *grid = w->MSFlexGrid3;
        // Runs on the first inserted row only, since the lambda disconnects itself; the stop click
        // is queued and is therefore delivered only when the listing itself processes events.
        QMetaObject::Connection posted = connect(grid->model(), &QAbstractItemModel::rowsInserted, w, [&] {
            disconnect(posted);
            QMetaObject::invokeMethod(
                w,
                [&] {
                    QVERIFY(w->isListing());
                    QVERIFY(!w->cmdSearch->isEnabled());
                    // The rows listed at the moment of the click, the header not counted.
                    rowsAtStop = w->MSFlexGrid3->rows() - 1;
                    QTest::mouseClick(w->cmdAvbryt, Qt::LeftButton);
                },
                Qt::QueuedConnection);
        });
        w->cmdSearch_Click();
        QVERIFY(rowsAtStop >= 1);
        // No row is added after the stop, and since numbers run 1, 2, … in order, the last row's
        // number equals the row count.
        QCOMPARE(w->MSFlexGrid3->rows() - 1, rowsAtStop);
        QVERIFY(rowsAtStop < 3000);
        QCOMPARE(w->MSFlexGrid3->textMatrix(rowsAtStop, kSearchColNumber), QString::number(rowsAtStop));
        QVERIFY(w->cmdSearch->isEnabled());
        QVERIFY(!w->cmdAvbryt->isEnabled());

        // A new search starts afresh and lists everything.
        w->tboxSearch->setText("vas*");
        w->cmdSearch_Click();
        // The stop leaves nothing behind: the next search lists all 3000 objects.
        QCOMPARE(w->MSFlexGrid3->rows() - 1, 3000);
    }

    // Pressed while row 3 is being listed: rows 1 to 3 stay. Enter in the
    // search box meanwhile starts no second search.
    void stopWhileRowIsListedAndEnterIgnored()
    {
        insertManyObjects("Stor", 50);
        frmSokning *w = window();
        w->tboxSearch->setText("VAS*");
        w->cboSearch->setEditText("Stor");
        FlexGrid *grid = w->MSFlexGrid3;
        connect(grid->model(), &QAbstractItemModel::rowsInserted, w, [&] {
            // At two rows a Return in the search box arrives while the listing runs; it must not
            // start a second search.
            if (grid->rows() - 1 == 2)
                QTest::keyClick(w->tboxSearch, Qt::Key_Return);
            // At three rows the stop is clicked directly, so rows 1 to 3 remain and no fourth row
            // follows.
            if (grid->rows() - 1 == 3)
                w->cmdAvbryt->click();
        });
        w->cmdSearch_Click();
        QCOMPARE(hitsOf(*grid), (QStringList{"Stor|1", "Stor|2", "Stor|3"}));
        QVERIFY(messages.shown.isEmpty());
    }

    void closingWhileListingStopsFirst()
    {
        insertManyObjects("Stor", 2000);
        // QPointer turns null once the window is deleted, which the end of the test waits for.
        QPointer<frmSokning> w = frmSokning::Open();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        w->tboxSearch->setText("vas*");
        w->cboSearch->setEditText("Stor");
        QMetaObject::Connection posted =
            connect(w->MSFlexGrid3->model(), &QAbstractItemModel::rowsInserted, w, [&] {
                disconnect(posted);
                // The close is queued on the first row, so it arrives in the middle of the
                // listing.
                QMetaObject::invokeMethod(w, [&] { w->close(); }, Qt::QueuedConnection);
            });
        w->cmdSearch_Click();
        // The window still exists when the search call returns: the listing stopped first, with
        // fewer than the 2000 rows.
        QVERIFY(w);
        QVERIFY(w->MSFlexGrid3->rows() - 1 < 2000);
        // The deletion follows later through the event loop, and afterwards no search window is
        // left.
        QTRY_VERIFY(w.isNull());
        QVERIFY(frmSokning::Existing() == nullptr);
    }

    void informationWindow_data()
    {
        QTest::addColumn<QString>("auction");
        QTest::addColumn<QString>("number");
        QTest::addColumn<QString>("buyerNumber"); // stored kundnr_köp
        QTest::addColumn<QStringList>("object");  // labObjektnr .. labPris, labBeskrivning
        QTest::addColumn<QStringList>("buyer");   // labKundnr .. labTele
        // Labels as filled for spring's object 12,5; `designed` are the label texts as they stand
        // before any object is loaded.
        const QStringList shown{"Objektnr: 12,5", "Utropspris: 1000", "Bevakningspris: 800",
                                "Betald: Ja",     "Pris: 1500",       "Stol, ek"};
        const QStringList designed{"Objektnr", "Utropspris", "Bevakningspris", "Betald", "Pris", ""};
        const QStringList anna{"Kundnr: 7", "Anna Svensson", "Storgatan 1", "123 45 Åby", "Telefonnr: 08-123"};
        const QStringList none{"", "", "", "", ""};
        QTest::newRow("sold, buyer known") << kSpring << "12,5"
                                           << "7" << shown << anna;
        // The stored buyer number " 7 " still finds customer 7, while "7 OR 1=1" is not a number
        // and shows no buyer.
        QTest::newRow("buyer with blanks") << kSpring << "12,5"
                                           << " 7 " << shown << anna;
        QTest::newRow("unsold") << kSpring << "12,5"
                                << "" << shown << none;
        QTest::newRow("blanks only") << kSpring << "12,5"
                                     << "   " << shown << none;
        QTest::newRow("no such customer") << kSpring << "12,5"
                                          << "99" << shown << none;
        QTest::newRow("not a number") << kSpring << "12,5"
                                      << "7 OR 1=1" << shown << none;
        QTest::newRow("no such object") << kSpring << "77"
                                        << "7" << designed << none;
        // With a period, "12.5" is not read as a number, so the labels keep their designed texts.
        QTest::newRow("number unreadable") << kSpring << "12.5"
                                           << "7" << designed << none;
        QTest::newRow("no number") << kSpring << ""
                                   << "7" << designed << none;
        QTest::newRow("no auction") << ""
                                    << "12,5"
                                    << "7" << designed << none;
        // The same number in the autumn auction shows Byrå, whose empty prices leave the label
        // texts ending in ": ".
        QTest::newRow("other auction's 12,5")
            << kAutumn << "12,5"
            << "7" << QStringList{"Objektnr: 12,5", "Utropspris: ", "Bevakningspris: ", "Betald: Nej", "Pris: ", "Byrå"}
            << none;
    }
    void informationWindow()
    {
        QFETCH(QString, auction);
        QFETCH(QString, number);
        QFETCH(QString, buyerNumber);
        QFETCH(QStringList, object);
        QFETCH(QStringList, buyer);
        // Customer 7 is the only customer, so every buyer number other than 7 finds nobody.
        ExecOrFail("INSERT INTO kund (kundnr, förnamn, efternamn, adress, postnr, ort, telefonnr) "
                   "VALUES (7, 'Anna', 'Svensson', 'Storgatan 1', '123 45', 'Åby', '08-123')");
        // The buyer number is bound as stored text, blanks and non-digits included.
        ExecOrFail("INSERT INTO objekt (auktionsnamn, objektnr, beskrivning, utropspris, bevakningspris, pris, betald, "
                   "kundnr_köp) VALUES (?, 12.5, 'Stol, ek', '1000', '800', '1500', 'Ja', ?)",
                   {kSpring, buyerNumber});
        insertObject({kAutumn, 12.5, "Byrå", QVariant(), "1", "", ""});

        // The window is filled by calling Form_Load directly; it is never shown.
        frmObjektInfo info;
        info.gblAuktionsNamn = auction;
        info.gblObjektNr = number;
        info.Form_Load();
        QCOMPARE((QStringList{info.labObjektnr->text(), info.labUtropspris->text(), info.labBevakningspris->text(),
                              info.labBetald->text(), info.labPris->text(), info.labBeskrivning->text()}),
                 object);
        QCOMPARE((QStringList{info.labKundnr->text(), info.labKöpare->text(), info.labAdress->text(),
                              info.labPostNrOrt->text(), info.labTele->text()}),
                 buyer);
        QVERIFY(messages.shown.isEmpty());
    }

    void informationWindowShownModally()
    {
        insertObject({kAutumn, 1.5, "Spegel", "700", "8", "", ""});
        gblLanguageIndex = 2;
        LoadTranslations();
        QString shownNumber, title, buyerFrame;
        bool modal = false;
        // Answered from the window's own event loop once it shows; a window
        // that never shows fails the test by its time-out.
        auto *poll = new QTimer(this);
        connect(poll, &QTimer::timeout, this, [&, poll] {
            auto *info = qobject_cast<frmObjektInfo *>(QApplication::activeModalWidget());
            if (!info || !info->isVisible())
                return;
            poll->deleteLater();
            poll->stop();
            modal = info->isModal();
            title = info->windowTitle();
            shownNumber = info->labObjektnr->text();
            buyerFrame = info->frameKopare->title();
            QTest::mouseClick(info->Command4, Qt::LeftButton);
        });
        poll->start(10);
        // ShowObject does not return until the window has been closed, so the values read by the
        // timer are already there for the checks.
        frmObjektInfo::ShowObject(kAutumn, "1,5");
        QVERIFY(modal);
        QCOMPARE(title, "Info");
        QCOMPARE(shownNumber, "Object no.: 1,5");
        QCOMPARE(buyerFrame, "Buyer");
        // Once the window is closed, no modal window remains.
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }
};

QTEST_MAIN(ObjectSearchTest)
#include "test_object_search.moc"
