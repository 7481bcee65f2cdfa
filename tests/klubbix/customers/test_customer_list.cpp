// The customer list window on a real database: its columns and count for an
// empty and a filled register, sorting by key and by title, reloading,
// opening customers in the Customer program, the Delete key, the windows it
// opens and its resizing.

#include "klubbix/customers/frmAddKund.h"
#include "klubbix/settings/frmSiteMapp.h"
#include "platform/ui/FlexGrid.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/CurrentAuction.h"
#include "shared/core/modLang.h"
#include "shared/data/modAccessHandler.h"
#include "tests/klubbix/customers/CustomerTestSupport.h"
#include "tests/support/Messages.h"
#include "tests/support/ShownNames.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WidgetTestSupport.h"

#include <QAction>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QTest>

using namespace klubbix;

namespace {

// Fourteen titles separated by " | ", matching the 14 columns the grid is expected to have.
const QString kTitles = QStringLiteral("Kundnr | Företag | Förnamn | Efternamn | Adress | Postnr | Ort | Telefonnr | "
                                       "Mobilnr | Fax | Övrigt | Kategori | Epost | Land");

QPoint headerPoint(const FlexGrid &grid, int col)
{
    const QHeaderView *header = grid.horizontalHeader();
    // The centre of section `col` in the header viewport's coordinates. sectionViewportPosition
    // takes horizontal scrolling into account. Example: a section starting at x=40 with a width of
    // 100 gives the point (90, half the header height).
    return QPoint(header->sectionViewportPosition(col) + header->sectionSize(col) / 2, header->height() / 2);
}

QPoint cellPoint(const FlexGrid &grid, int row, int col)
{
    // Grid row 1 is the first customer, because row 0 is the title row shown by the header. So
    // grid row `row` is model row row-1; for example, grid row 2 gives model row 1.
    return grid.visualRect(grid.model()->index(row - 1, col)).center();
}

} // namespace

class CustomerListTest : public QObject
{
    Q_OBJECT
    TestEnvironment env;
    MessageFixture messages;

    // Valid only while a list window exists, that is after frmAddKund::Show() and before cleanup()
    // deletes it.
    FlexGrid &grid() { return *frmAddKund::Instance()->MSFlexGrid1; }

    void insertStandardCustomers()
    {
        // Inserted out of number order; the list shows them by number.
        InsertCustomer({100, "Örjan", "Ek", "Ek & Co", "Torget 3", "85230", "Sundsvall", "060-1", "070-1", "060-9",
                        "", "Grossist", "orjan@ek.se", "Sverige", {}});
        // Customer 2 has spaces around the first name and the address and a NULL company. The list
        // is expected to show "Anna", "Storgatan 1" and an empty company.
        InsertCustomer({2, "  Anna ", "Berg", QVariant(), " Storgatan 1 ", "11122", "Ödeshög", "08-2", {}, {}, "",
                        {}, {}, "Norge", {}});
        InsertCustomer({10, "Bo", "Åberg", "Bo AB", "Vägen 2", "22233", "Arvika", {}, {}, {}, "Stamkund", "Privat",
                        "bo@x.se", {}, {}});
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(OpenTranslatedDatabase(env));
        messages.install();
    }

    void init()
    {
        ExecOrFail("DELETE FROM kund");
        messages.clear();
        // Cleared so that an auction name set by a test that stopped early is not passed to the
        // next start.
        gblCurrentAuction.clear();
    }

    void cleanup()
    {
        // The instance is deleted after closing, so the next Show() builds and loads a new window.
        // The map window is only closed.
        if (frmAddKund *w = frmAddKund::Instance()) {
            w->close();
            delete frmAddKund::Instance();
        }
        if (frmSiteMapp *map = frmSiteMapp::Existing())
            map->close();
    }

    void emptyRegisterShowsTitlesAndZero()
    {
        frmAddKund *w = frmAddKund::Show();
        QVERIFY(w->isVisible());
        QCOMPARE(w->objectName(), QString("frmAddKund"));
        QCOMPARE(grid().formatString(), kTitles);
        QCOMPARE(grid().cols(), 14);
        // One row means only the title row: the register is empty.
        QCOMPARE(grid().rows(), 1);
        // Widths are in twips. Columns 4, 6, 7, 8 and 13 (Adress, Ort, Telefonnr, Mobilnr, Land)
        // are left-aligned; all others use the general alignment.
        const int widths[] = {700, 1500, 1500, 1500, 1500, 900, 1000, 1500, 1500, 1500, 1500, 2500, 4500, 4500};
        for (int col = 0; col < 14; ++col) {
            QCOMPARE(grid().colWidthTwips(col), widths[col]);
            const bool left = col == 4 || col == 6 || col == 7 || col == 8 || col == 13;
            QCOMPARE(grid().colAlignment(col), left ? FlexGrid::flexAlignLeftCenter : FlexGrid::flexAlignGeneral);
        }
        QCOMPARE(w->Label14->text(), QString("Antal registrerade kunder: 0"));
        QCOMPARE(w->Combo2->count(), 14);
        QCOMPARE(w->Combo2->currentIndex(), -1);
        QCOMPARE(w->Combo2->placeholderText(), QString("Välj sorteringskategori"));
        QVERIFY(w->Command7->isEnabled());
        QVERIFY(w->mnuImporteraKundregister->isEnabled());

        // Nothing to open.
        FakeCustomerProgram customer;
        w->Command1_Click();
        w->MSFlexGrid1_DblClick();
        // Waits for a while, since a started program writes its log asynchronously. An empty log
        // after the wait means nothing was started, and no box was shown either.
        QTest::qWait(100);
        QCOMPARE(customer.starts(), QByteArray());
        QVERIFY(messages.shown.isEmpty());
    }

    void filledRegisterInNumberOrderTrimmed()
    {
        insertStandardCustomers();
        frmAddKund *w = frmAddKund::Show();
        QCOMPARE(w->Label14->text(), QString("Antal registrerade kunder: 3"));
        QCOMPARE(grid().rows(), 4);
        // Numbers are sorted numerically: 2, 10, 100, not 10, 100, 2.
        QCOMPARE(GridColumn(grid(), 0), QStringList({"2", "10", "100"}));
        const QStringList row2 = {"2", "", "Anna", "Berg", "Storgatan 1", "11122", "Ödeshög", "08-2", "", "", "",
                                  "",  "", "Norge"};
        const QStringList row100 = {"100",    "Ek & Co", "Örjan",   "Ek",       "Torget 3",    "85230",  "Sundsvall",
                                    "060-1",  "070-1",   "060-9",   "",         "Grossist",    "orjan@ek.se", "Sverige"};
        for (int col = 0; col < 14; ++col) {
            QCOMPARE(grid().textMatrix(1, col), row2[col]);
            QCOMPARE(grid().textMatrix(3, col), row100[col]);
        }
        for (int row = 1; row <= 3; ++row) {
            grid().setRow(row);
            grid().setCol(0);
            // Column 0 of every customer row carries an icon beside the number.
            QVERIFY(!grid().cellPicture().isNull());
        }
        QVERIFY(messages.shown.isEmpty());
    }

    // Every customer number is read whole beside its icon, up to six digits
    // and beyond, in both languages: never "1…".
    void numbersShownWhole_data() { AddLanguageRows(); }
    void numbersShownWhole()
    {
        QFETCH(int, language);
        gblLanguageIndex = language;
        LoadTranslations();
        // Restores Swedish (index 1) even when a QVERIFY below returns early.
        auto swedish = qScopeGuard([] {
            gblLanguageIndex = 1;
            LoadTranslations();
        });
        // The numbers range from one digit to seven (1000000). The grid has 7 rows: the title row
        // and six customers.
        for (const int number : {7, 1001, 99999, 123456, 999999, 1000000})
            InsertCustomer({number, "Åsa", "Ödmark", {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}});
        frmAddKund *w = frmAddKund::Show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QCOMPARE(grid().rows(), 7);
        const QStringList cut = CellsCutShort(&grid(), 0);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(", ")));
    }

    void sortingByKeyAndTitleIsAlwaysAscending()
    {
        insertStandardCustomers();
        frmAddKund *w = frmAddKund::Show();
        QVERIFY(QTest::qWaitForWindowExposed(w));

        // "Ort": Arvika, Sundsvall, Ödeshög (å ä ö after z).
        w->Combo2_Click(6);
        // Combo2_Click sorts by the chosen column and makes it the current column.
        QCOMPARE(grid().col(), 6);
        QCOMPARE(GridColumn(grid(), 6), QStringList({"Arvika", "Sundsvall", "Ödeshög"}));
        // Sorted by Ort, the numbers come out 10 (Arvika), 100 (Sundsvall), 2 (Ödeshög).
        QCOMPARE(GridColumn(grid(), 0), QStringList({"10", "100", "2"}));

        // A click on the title "Ort" sorts ascending again, not descending.
        QTest::mouseClick(grid().horizontalHeader()->viewport(), Qt::LeftButton, {}, headerPoint(grid(), 6));
        QCOMPARE(GridColumn(grid(), 6), QStringList({"Arvika", "Sundsvall", "Ödeshög"}));

        // The title "Kundnr" sorts numbers as numbers.
        QTest::mouseClick(grid().horizontalHeader()->viewport(), Qt::LeftButton, {}, headerPoint(grid(), 0));
        QCOMPARE(GridColumn(grid(), 0), QStringList({"2", "10", "100"}));

        // A click on a customer row only selects it.
        w->Combo2_Click(3); // "Efternamn": Berg, Ek, Åberg
        // Berg, Ek, Åberg gives customers 2, 100, 10; Å sorts after E.
        QCOMPARE(GridColumn(grid(), 0), QStringList({"2", "100", "10"}));
        QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, cellPoint(grid(), 2, 0));
        QCOMPARE(GridColumn(grid(), 0), QStringList({"2", "100", "10"}));
        // The click only moves the current row to 2; the order is unchanged.
        QCOMPARE(grid().row(), 2);
    }

    void reloadRestoresNumberOrderAndKeys()
    {
        insertStandardCustomers();
        frmAddKund *w = frmAddKund::Show();
        // A sort by Ort is set before reloading, so the reload must reset both the key and the
        // order.
        w->Combo2->setCurrentIndex(6);
        w->Combo2_Click(6);
        // Customer 5 is added after the window loaded; only a reload shows it.
        InsertCustomer({5, "Ny", "Kund", {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}});
        w->Command4_Click();
        w->mnuReloadCustomer->trigger();
        QCOMPARE(w->Combo2->count(), 14);
        QCOMPARE(w->Combo2->itemText(0), QString("Kundnummer"));
        QCOMPARE(w->Combo2->itemText(13), QString("Land"));
        QCOMPARE(w->Combo2->currentIndex(), -1);
        QCOMPARE(GridColumn(grid(), 0), QStringList({"2", "5", "10", "100"}));
        QCOMPARE(w->Label14->text(), QString("Antal registrerade kunder: 4"));
        // The current cell is column 0 of the last row.
        QCOMPARE(grid().row(), 4);
        QCOMPARE(grid().col(), 0);

        // Showing it again while loaded leaves it as it is.
        InsertCustomer({6, "Sen", "Kund", {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}});
        QCOMPARE(frmAddKund::Show(), w);
        // Five rows (title and four customers): customer 6 is not shown, since Show() on an open
        // window does not reload it.
        QCOMPARE(grid().rows(), 5);
    }

    void openingCustomersStartsTheCustomerProgram()
    {
        insertStandardCustomers();
        frmAddKund *w = frmAddKund::Show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        FakeCustomerProgram customer;

        // The current row's customer; the current column comes back.
        grid().setRow(2);
        grid().setCol(5);
        w->Command1_Click();
        // With no auction open, only the number is passed. QTRY waits for the separate process to
        // write its log.
        QTRY_COMPARE(customer.starts(), QByteArray("10\n--\n"));
        QCOMPARE(grid().col(), 5);

        // A double click on a row, with an auction open: its name travels whole.
        gblCurrentAuction = QStringLiteral("Vår  auktion");
        // A double click: the first press selects the row, the second opens it.
        QTest::mouseClick(grid().viewport(), Qt::LeftButton, {}, cellPoint(grid(), 3, 2));
        QTest::mouseDClick(grid().viewport(), Qt::LeftButton, {}, cellPoint(grid(), 3, 2));
        // Row 3 is customer 100. The auction name, with its two spaces, arrives as one argument.
        QTRY_COMPARE(customer.starts(), QByteArray("10\n--\n100\nVår  auktion\n--\n"));
        gblCurrentAuction.clear();

        // "Ny kund": one more than the highest number.
        w->Command3_Click();
        // The highest number is 100, so "Ny kund" starts the program with 101.
        QTRY_VERIFY(customer.starts().endsWith("--\n101\n--\n"));

        // "Ok" and Enter: the text exactly as typed; an empty box does nothing.
        const QByteArray before = customer.starts();
        w->tboxKundNrDirekt->clear();
        w->Command8_Click();
        QTest::qWait(100);
        // An empty box starts nothing. The wait gives a start time to show up in the log if one
        // had happened.
        QCOMPARE(customer.starts(), before);
        w->tboxKundNrDirekt->setText(QStringLiteral(" 7 x"));
        QTest::keyClick(w->tboxKundNrDirekt, Qt::Key_Return);
        // " 7 x" is passed unchanged, spaces and letters included, and the box keeps it.
        QTRY_COMPARE(customer.starts(), before + " 7 x\n--\n");
        QCOMPARE(w->tboxKundNrDirekt->text(), QString(" 7 x"));
        QVERIFY(messages.shown.isEmpty());

        // No Customer program: the launcher's message, the window unchanged.
        customer.removeProgram();
        w->Command1_Click();
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY(messages.shown[0].text.startsWith("Programmet kund inte startas."));
        QCOMPARE(messages.shown[0].icon, QMessageBox::Critical);
        // With the program removed, the launcher shows a critical box, and the grid still holds
        // its four rows.
        QCOMPARE(grid().rows(), 4);
    }

    void deleteKeyDeletesNothing()
    {
        insertStandardCustomers();
        frmAddKund *w = frmAddKund::Show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        grid().setFocus();
        grid().setRow(1);
        // Shift+Delete on row 1 shows a single box with only OK. The register still has 3
        // customers, and the grid 4 rows.
        QTest::keyClick(&grid(), Qt::Key_Delete, Qt::ShiftModifier);
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY(messages.shown[0].text.startsWith("Kundnumret kan ej tas bort."));
        QCOMPARE(messages.shown[0].buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        QSqlQuery count(gblConnection());
        QVERIFY(count.exec("SELECT count(*) FROM kund") && count.next());
        QCOMPARE(count.value(0).toLongLong(), 3);
        QCOMPARE(grid().rows(), 4);
    }

    void searchWindowsOpenModallyAndMapMarksTheList()
    {
        frmAddKund *w = frmAddKund::Show();
        QStringList opened;
        for (const QString &name : {QStringLiteral("frmSökKund"), QStringLiteral("frmKundDubletter")}) {
            // Registered before the click, because the window opens modally and the click does not
            // return until it closes. The callback records whether the window is modal and closes
            // it, which lets the click return.
            WhenShown(name, [&opened](QWidget *shown) {
                opened << shown->objectName() + (shown->isModal() ? " modal" : "");
                shown->close();
            });
            if (name == "frmSökKund")
                w->Label1_Click();
            else
                w->Command6_Click();
        }
        QCOMPARE(opened, QStringList({"frmSökKund modal", "frmKundDubletter modal"}));

        w->mnuKarta_Click();
        frmSiteMapp *map = frmSiteMapp::Existing();
        QVERIFY(map && map->isVisible());
        // The map opens without blocking the list.
        QVERIFY(!map->isModal());
        QCOMPARE(map->Shape24->FillColor(), kMapDotGreen);
    }

    void rulesOfTheImport()
    {
        frmAddKund *w = frmAddKund::Show();
        w->Picture18_Click();
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown[0].icon, QMessageBox::Information);
        // The rules are compared character for character, with "\r" as the line break.
        QCOMPARE(messages.shown[0].text,
                 QString("All import sker från Micorsoft Excel med följande regelverk.\r"
                         " - Systemet importerar fr.o.m rad 1 t.o.m nästa tomma rad.\r"
                         " - Finns kundnr redan reg. tilldelas kunden nästa lediga kundnr.\r\r\r"
                         "Representationen för varje kolumn(A-R) är som följer:\r"
                         "Säljnr,Attension,Företag,Förnamn,Efternamn,Adress,Postnr,Ort,Peronnr,Telefonnr,Mobilnr,"
                         "Telearb,Faxnr,E-post,Kategori,Övrigt,Provision,Slagavgift"));
    }

    void resizingFollowsTheWidthRule()
    {
        frmAddKund *w = frmAddKund::Show();
        QVERIFY(QTest::qWaitForWindowExposed(w));
        QWidget *inner = w->Inner();

        w->resize(900, 600);
        // QTRY waits for the resize to reach the layout. The grid then fills the inner width, with
        // 100 pixels below it, and the button bar sits 60 pixels above the bottom.
        QTRY_COMPARE(grid().width(), inner->width());
        QCOMPARE(grid().height(), inner->height() - 100);
        QCOMPARE(w->PicBottonButtons->y(), inner->height() - 60);

        // Narrower than 11160 twips: the grid keeps its width.
        const int wide = grid().width();
        // At 600 pixels the inner width is under the 11160-twip limit, so only the height follows
        // the window and the grid keeps its earlier width.
        w->resize(600, 500);
        QTRY_COMPARE(grid().height(), inner->height() - 100);
        QCOMPARE(grid().width(), wide);
    }
};

QTEST_MAIN(CustomerListTest)
#include "test_customer_list.moc"
