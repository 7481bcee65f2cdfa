// The quick customer search on a real database: what each box lists for
// typed beginnings (letter case ignored, å ä ö included), the columns of each
// search, the texts it refuses without a word, and opening a listed customer.

#include "klubbix/customers/frmSokKund.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/CurrentAuction.h"
#include "shared/core/modLang.h"
#include "shared/data/modAccessHandler.h"
#include "tests/klubbix/customers/CustomerTestSupport.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WidgetTestSupport.h"

#include <QLineEdit>
#include <QSqlQuery>
#include <QTest>

#include <memory>

using namespace klubbix;

// A shown window is made for each slot. The eight customers from initTestCase stay for the whole
// run, and a test that adds one deletes it again, since typedBeginningsList counts exactly 8 rows.
class QuickSearchTest : public QObject
{
    Q_OBJECT
    TestEnvironment env;
    // Filled by RecordMessages; every test here expects it to stay empty, because the search
    // refuses or finds nothing silently.
    QList<ShownMessage> messages;
    std::unique_ptr<frmSokKund> window;

    // Row 0 is the title row, and found customers start at row 1; rows() is 1 when nothing is
    // listed.
    FlexGrid &grid() { return *window->MSFlexGrid1; }

    // Finds a box by object name; a wrong name yields nullptr.
    QLineEdit *box(const QString &name) { return window->findChild<QLineEdit *>(name); }

private Q_SLOTS:
    // The rows mix upper- and lower-case Å, Ä and Ö, an "_" in Holm_en, apostrophes in O'Brien,
    // and empty strings for customer 3, as the cases below need.
    void initTestCase()
    {
        QVERIFY(OpenTranslatedDatabase(env));
        RecordMessages(messages);
        // Listed in the order they were stored: the search has no order.
        InsertCustomer({1, "Åke", "Öberg", "Åkes Bygg AB", "Storgatan 1", {}, {}, "0611-1", {}, {}, {}, {}, "ake@example.se", {}, {}});
        InsertCustomer({2, "åsa", "Andersson", {}, "Lillgatan 2", {}, {}, "070-2", {}, {}, {}, {}, "asa@example.se", {}, {}});
        InsertCustomer({10, "Anders", "andersson", "Bygg & Co", "storgatan 3", {}, {}, "0611-2", {}, {}, {}, {}, "anders@x.se", {}, {}});
        InsertCustomer({11, "Erik", {}, "åkes bygg", "Ågatan 4", {}, {}, {}, {}, {}, {}, {}, {}, {}, {}});
        InsertCustomer({100, "Per", "O'Brien", "O'Brien AB", {}, {}, {}, "08-1", {}, {}, {}, {}, "per@x.se", {}, {}});
        InsertCustomer({21, "Nils", "Holm_en", {}, "Kyrkvägen 5", {}, {}, "0611-3", {}, {}, {}, {}, {}, {}, {}});
        InsertCustomer({3, "Ärla", "Holmen", {}, "", {}, {}, "", {}, {}, {}, {}, "", {}, {}});
        // A company written with the angstrom sign, which folds as å does.
        InsertCustomer({31, {}, {}, QString::fromUtf8("\u212Bngström AB"), {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}});
    }

    void init()
    {
        messages.clear();
        // No auction is current unless a test sets one, so customer starts carry no auction line
        // by default. The window is shown because key-click tests need it.
        gblCurrentAuction.clear();
        window = std::make_unique<frmSokKund>();
        window->Form_Load();
        window->show();
    }

    void cleanup() { window.reset(); }

    void freshWindowListsNobody()
    {
        QCOMPARE(window->objectName(), QString("frmSökKund"));
        QCOMPARE(window->windowTitle(), QString("Sök Kund"));
        // Only the title row exists, so Command1 has no customer to open; the wait gives any start
        // time to appear before checking that none did.
        QCOMPARE(grid().rows(), 1);
        FakeCustomerProgram customer;
        window->Command1_Click();
        QTest::qWait(100);
        QCOMPARE(customer.starts(), QByteArray());
    }

    void typedBeginningsList_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("numbers");

        // Numbers are in storage order. "1" matches at the start only, so 21 and 31 are left out.
        // "a" finds only Anders, not Åke or åsa. "H_lm" finds both Holm_en and Holmen because "_"
        // in the typed text is any character. "%gatan" finds Storgatan, Lillgatan, storgatan and
        // Ågatan.
        QTest::newRow("number by its leading digits") << "TboxKundnr" << "1" << QStringList{"1", "10", "11", "100"};
        QTest::newRow("number, two digits") << "TboxKundnr" << "10" << QStringList{"10", "100"};
        QTest::newRow("letters in the number box") << "TboxKundnr" << "x" << QStringList{};
        QTest::newRow("first name, å finds Å and å") << "Text1" << "å" << QStringList{"1", "2"};
        QTest::newRow("first name, ÅK finds Åke") << "Text1" << "ÅK" << QStringList{"1"};
        QTest::newRow("first name, ä finds Ärla") << "Text1" << "ä" << QStringList{"3"};
        QTest::newRow("first name, a is not å") << "Text1" << "a" << QStringList{"10"};
        QTest::newRow("surname, case ignored") << "Text2" << "ANDERSSON" << QStringList{"2", "10"};
        QTest::newRow("surname, ö finds Öberg") << "Text2" << "ö" << QStringList{"1"};
        QTest::newRow("surname, _ is one character") << "Text2" << "H_lm" << QStringList{"21", "3"};
        QTest::newRow("telephone") << "Text3" << "0611" << QStringList{"1", "10", "21"};
        QTest::newRow("address, case ignored") << "Text4" << "STORGATAN" << QStringList{"1", "10"};
        QTest::newRow("address, % is any run") << "Text4" << "%gatan" << QStringList{"1", "2", "10", "11"};
        QTest::newRow("company, å ä ö ignoring case") << "Text5" << "ÅKES" << QStringList{"1", "11"};
        QTest::newRow("company, every letter that folds as å") << "Text5" << "å" << QStringList{"1", "11", "31"};
        QTest::newRow("first name, _ first") << "Text1" << "_ke" << QStringList{"1"};
        QTest::newRow("e-mail") << "Text6" << "A" << QStringList{"1", "2", "10"};
        // Statement text is searched as an ordinary name and finds nobody, as does a lone blank,
        // since no first name starts with one.
        QTest::newRow("statement text is only text") << "Text1" << "Per; DROP TABLE kund" << QStringList{};
        QTest::newRow("a blank is a character") << "Text1" << " " << QStringList{};
    }

    void typedBeginningsList()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QStringList, numbers);
        // setText alone triggers the search; no button is clicked.
        this->box(box)->setText(typed);
        QCOMPARE(GridColumn(grid(), 0), numbers);
        QVERIFY(messages.isEmpty());
        if (!numbers.isEmpty()) {
            // Every row carries the person icon; the last row's first cell is current.
            for (int row = 1; row < grid().rows(); ++row) {
                grid().setRow(row);
                grid().setCol(0);
                QVERIFY(!grid().cellPicture().isNull());
            }
        }
        // A count of 8 shows that no typed text, including the statement text, changed the table.
        QSqlQuery count(gblConnection());
        QVERIFY(count.exec("SELECT count(*) FROM kund") && count.next());
        QCOMPARE(count.value(0).toInt(), 8);
    }

    void eachBoxListsItsColumns_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QList<int>>("widths");
        QTest::addColumn<QStringList>("firstRow");

        // Widths are in twips. The first-name search widens Adress to 2500; company and e-mail
        // searches use their own column sets.
        const QString standard = "Kundnr | Förnamn | Efternamn | Tele | Adress";
        const QList<int> standardWidths{800, 1000, 1000, 1000, 1500};
        QTest::newRow("number") << "TboxKundnr" << "11" << standard << standardWidths
                                << QStringList{"11", "Erik", "", "", "Ågatan 4"};
        QTest::newRow("first name") << "Text1" << "Åke" << standard << QList<int>{800, 1000, 1000, 1000, 2500}
                                    << QStringList{"1", "Åke", "Öberg", "0611-1", "Storgatan 1"};
        QTest::newRow("surname") << "Text2" << "Öb" << standard << standardWidths
                                 << QStringList{"1", "Åke", "Öberg", "0611-1", "Storgatan 1"};
        QTest::newRow("telephone") << "Text3" << "08" << standard << standardWidths
                                   << QStringList{"100", "Per", "O'Brien", "08-1", ""};
        QTest::newRow("address") << "Text4" << "Lill" << standard << standardWidths
                                 << QStringList{"2", "åsa", "Andersson", "070-2", "Lillgatan 2"};
        QTest::newRow("company") << "Text5" << "Bygg" << "Kundnr | Företag | Förnamn | Efternamn | Tele | Adress"
                                 << QList<int>{800, 2000, 1000, 1000, 1000, 3000}
                                 << QStringList{"10", "Bygg & Co", "Anders", "andersson", "0611-2", "storgatan 3"};
        QTest::newRow("e-mail") << "Text6" << "per@" << "Kundnr | Förnamn | Efternamn | Tele | Adress | Epost"
                                << QList<int>{800, 1000, 1000, 1000, 1500, 2500}
                                << QStringList{"100", "Per", "O'Brien", "08-1", "", "per@x.se"};
    }

    void eachBoxListsItsColumns()
    {
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(QString, format);
        QFETCH(QList<int>, widths);
        QFETCH(QStringList, firstRow);
        // The grid shows what the last search found, whichever box it came from.
        this->box("Text6")->setText("a");
        // Searching Text6 first gives a six-column e-mail layout, which the second search must
        // fully replace with its own.
        this->box(box)->setText(typed);
        QCOMPARE(grid().formatString(), format);
        QCOMPARE(grid().cols(), widths.size());
        for (int col = 0; col < widths.size(); ++col)
            QCOMPARE(grid().colWidthTwips(col), widths[col]);
        QCOMPARE(grid().rows(), 2);
        for (int col = 0; col < firstRow.size(); ++col)
            QCOMPARE(grid().textMatrix(1, col), firstRow[col]);
        // After a search the current cell is row 1, column 0.
        QCOMPARE(grid().row(), 1);
        QCOMPARE(grid().col(), 0);
    }

    // A value longer than its column's design width shows whole.
    void longValuesShowWhole()
    {
        const QString phone = QStringLiteral("+46 (0)611-123 456 789 vxl");
        InsertCustomer({900, "Ivar", "Lång", {}, "Storgatan 900", {}, {}, phone, {}, {}, {}, {}, {}, {}, {}});
        box("Text3")->setText("+46");
        QCOMPARE(grid().rows(), 2);
        QCOMPARE(grid().textMatrix(1, 3), phone);
        // The design width stays 1000 twips, while the drawn width must still exceed the text's
        // pixel advance.
        QCOMPARE(grid().colWidthTwips(3), 1000);
        QVERIFY(grid().columnWidth(3) > grid().fontMetrics().horizontalAdvance(phone));
        // Removing the added row restores the count of 8 that other tests check.
        ExecOrFail("DELETE FROM kund WHERE kundnr = 900");
    }

    void refusedTextsLeaveTheList()
    {
        QLineEdit *surname = box("Text2");
        // Typed key by key: every keystroke searches.
        QTest::keyClicks(surname, "HOLM");
        // keyClicks searched H, HO, HOL and HOLM in turn; the last gives 21 and 3.
        QCOMPARE(GridColumn(grid(), 0), QStringList({"21", "3"}));

        // An apostrophe anywhere: nothing happens, nothing is said.
        QTest::keyClicks(surname, "' OR 1=1 --");
        QCOMPARE(GridColumn(grid(), 0), QStringList({"21", "3"}));
        // A refused text in another box also leaves the earlier list.
        box("Text1")->setText("Per'");
        QCOMPARE(GridColumn(grid(), 0), QStringList({"21", "3"}));
        QVERIFY(messages.isEmpty());

        // Without the apostrophe it searches again.
        surname->setText("O");
        QCOMPARE(GridColumn(grid(), 0), QStringList({"100"}));
        surname->setText("O'B");
        // "O'B" is refused, so the list found for "O" stays.
        QCOMPARE(GridColumn(grid(), 0), QStringList({"100"}));

        // Emptying a box keeps the list; a shorter text searches again.
        box("Text1")->setText("Å");
        QCOMPARE(GridColumn(grid(), 0), QStringList({"1", "2"}));
        box("Text1")->setText("");
        QCOMPARE(GridColumn(grid(), 0), QStringList({"1", "2"}));
        box("Text1")->setText("Åk");
        QCOMPARE(GridColumn(grid(), 0), QStringList({"1"}));
        // Backspace turns "Åk" into "Å", which lists 1 and 2 again, whereas emptying the box
        // listed nothing new.
        QTest::keyClick(box("Text1"), Qt::Key_Backspace);
        QCOMPARE(GridColumn(grid(), 0), QStringList({"1", "2"}));
        // The other boxes keep their texts.
        QCOMPARE(surname->text(), QString("O'B"));
    }

    void openingTheCurrentRowsCustomer()
    {
        // Records each start of the customer program as its lines: the number, the auction name
        // when one is current, then "--". For example, opening 1 with no auction gives "1\n--\n".
        FakeCustomerProgram customer;
        box("Text4")->setText("storgatan");
        QCOMPARE(GridColumn(grid(), 0), QStringList({"1", "10"}));

        // The current row's number; the current column comes back.
        grid().setRow(1);
        // The column is set away from 0 to check that opening leaves it where it was.
        grid().setCol(3);
        window->Command1_Click();
        QTRY_COMPARE(customer.starts(), QByteArray("1\n--\n"));
        QCOMPARE(grid().col(), 3);

        // Enter in the grid, with an auction open.
        gblCurrentAuction = QStringLiteral("Höst 2024");
        grid().setFocus();
        grid().setRow(2);
        QTest::keyClick(&grid(), Qt::Key_Return);
        QTRY_COMPARE(customer.starts(), QByteArray("1\n--\n10\nHöst 2024\n--\n"));

        // A search that found nobody: the title row is current, nothing opens.
        box("Text4")->setText("Ingen");
        QCOMPARE(grid().rows(), 1);
        // With nobody found, row 0 stays current, so neither the button nor a double-click starts
        // anything.
        QCOMPARE(grid().row(), 0);
        window->Command1_Click();
        window->MSFlexGrid1_DblClick();
        QTest::qWait(100);
        QCOMPARE(customer.starts(), QByteArray("1\n--\n10\nHöst 2024\n--\n"));
        QVERIFY(messages.isEmpty());
    }

    void closingTheWindow()
    {
        // The menu entry and the button both hide the window.
        window->mnuStäng->trigger();
        QVERIFY(!window->isVisible());
        window->show();
        window->cmdStäng_Click();
        QVERIFY(!window->isVisible());
    }
};

QTEST_MAIN(QuickSearchTest)
#include "test_quick_search.moc"
