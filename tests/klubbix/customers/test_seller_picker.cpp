// The seller picker on a real database: its list of customers, the number it
// writes into the opener's seller box, and the opener enabled again however
// the picker closes.

#include "klubbix/customers/frmSaljare.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/modLang.h"
#include "shared/data/modAccessHandler.h"
#include "tests/support/Messages.h"
#include "tests/support/ShownNames.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WidgetTestSupport.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QVBoxLayout>

using namespace klubbix;

namespace {

// A window with a seller box, as the object windows have.
class Opener : public QWidget
{
public:
    // The seller box gets its object name from kSellerBoxName. The second box has a different
    // name, so a test can check that the number lands only in the named box and leaves the other
    // one empty.
    Opener()
    {
        box = new QLineEdit(this);
        box->setObjectName(QString::fromUtf8(kSellerBoxName));
        other = new QLineEdit(this);
        other->setObjectName("tboxAnnan");
        // The layout places both boxes inside the opener, so they are shown and laid out whenever
        // the opener is shown.
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(box);
        layout->addWidget(other);
    }
    QLineEdit *box;
    QLineEdit *other;
};

// The values are QVariants, so a test can pass QVariant() to store NULL names. They are bound in
// order to the number, first-name and last-name placeholders.
void insertCustomer(const QVariant &number, const QVariant &first, const QVariant &last)
{
    ExecOrFail("INSERT INTO kund (kundnr, förnamn, efternamn) VALUES (?, ?, ?)", {number, first, last});
}

// Collects the item texts from top to bottom, so a comparison also checks the list's order. An
// empty list gives an empty QStringList.
QStringList lines(const QListWidget *list)
{
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts << list->item(i)->text();
    return texts;
}

} // namespace

class SellerPickerTest : public QObject
{
    Q_OBJECT
    TestEnvironment env;
    // Records every message box the code under test shows. It is installed once for the whole test
    // case and cleared before each test, so each test sees only its own messages.
    MessageFixture shown;

private Q_SLOTS:
    void initTestCase()
    {
        // The database is opened once. init then empties the kund table before every test, so each
        // test sees only the customers it inserts itself.
        QVERIFY(OpenTranslatedDatabase(env));
        shown.install();
    }

    void init()
    {
        ExecOrFail("DELETE FROM kund");
        shown.clear();
        // A previous test may have left its opener in gblCallingForm. Resetting it lets
        // listsCustomersByNumber check that opening the picker sets it afresh.
        gblCallingForm = nullptr;
    }

    void listsCustomersByNumber()
    {
        // The customers are inserted out of order. Sorted as text, "10" < "100" < "2"; sorted as
        // numbers they come 2, 10, 11, 100, which is the order the list is expected to show.
        insertCustomer(100, "Carl", "Öberg");
        insertCustomer(2, "Anna", "Berg");
        // The markup must come through as literal characters in the line. It must not be rendered
        // as bold.
        insertCustomer(10, "<b>Bo</b>", "Ek");
        insertCustomer(11, QVariant(), QVariant());
        // Both the NULL number and the blank number are expected to be missing from the list.
        ExecOrFail("INSERT INTO kund (kundnr, förnamn, efternamn) VALUES (NULL, 'Utan', 'Nummer')");
        ExecOrFail("INSERT INTO kund (kundnr, förnamn, efternamn) VALUES ('  ', 'Blankt', 'Nummer')");
        Opener opener;
        opener.show();
        // After opening, the test expects the picker to be shown and enabled, the opener disabled,
        // and gblCallingForm pointing at the opener.
        frmSaljare *picker = frmSaljare::OpenFrom(&opener);
        QCOMPARE(picker->objectName(), QString("frmSäljare"));
        QCOMPARE(picker->windowTitle(), QString("Kunder"));
        QVERIFY(picker->isVisible());
        QVERIFY(!opener.isEnabled());
        QVERIFY(picker->isEnabled());
        QCOMPARE(gblCallingForm.data(), &opener);
        // By number, not as text; customers without a number are left out,
        // one without names ends in two blanks.
        QCOMPARE(lines(picker->List1), QStringList({"2 Anna Berg", "10 <b>Bo</b> Ek", "11  ", "100 Carl Öberg"}));
        // The first row is expected to be selected as soon as the list is filled.
        QCOMPARE(picker->List1->currentRow(), 0);
        QVERIFY(shown.shown.isEmpty());

        // A customer without names gives just his number.
        picker->List1->setCurrentRow(2);
        // Row 2 reads "11  " because both names are empty. Only "11" is expected in the box,
        // without the trailing blanks.
        picker->Command2_Click();
        QCOMPARE(opener.box->text(), QString("11"));
        QVERIFY(opener.isEnabled());
        // QTRY_VERIFY keeps polling while events are processed. The picker only has to be hidden
        // by the time the event loop has run, not when the click returns.
        QTRY_VERIFY(!picker->isVisible());
    }

    // Every line of ordinary names is seen whole, in both languages: within
    // the list's width, and the marks of Å, Ä and Ö not cut off by the line
    // above.
    void namesAreSeenWhole_data()
    {
        // Supplies one data row per language, which the test fetches as the int column language.
        AddLanguageRows();
    }

    void namesAreSeenWhole()
    {
        QFETCH(int, language);
        // The language is chosen before LoadTranslations and before the picker opens, so the
        // picker is built in that language. Index 1 is restored right after opening so the
        // following tests start from it.
        gblLanguageIndex = language;
        LoadTranslations();
        for (int i = 0; i < kOrdinaryNames.size(); ++i)
            insertCustomer(201 + i, kOrdinaryNames[i].first, kOrdinaryNames[i].last);
        Opener opener;
        frmSaljare *picker = frmSaljare::OpenFrom(&opener);
        gblLanguageIndex = 1;
        LoadTranslations();
        // The picker has to be exposed before grabbing; until then the grab would not show what is
        // really drawn.
        QVERIFY(QTest::qWaitForWindowExposed(picker));
        QListWidget *list = picker->List1;
        QCOMPARE(list->count(), int(kOrdinaryNames.size()));
        // The viewport is grabbed once. Each item's rectangle is then cut out of that single
        // image.
        const QImage shownList = list->viewport()->grab().toImage();
        QStringList wrong;
        for (int i = 0; i < list->count(); ++i) {
            QListWidgetItem *item = list->item(i);
            const QRect place = list->visualItemRect(item);
            // QRect::right() is left + width - 1. A right edge equal to the viewport's width
            // therefore already lies one pixel outside the list.
            if (place.right() >= list->viewport()->width())
                wrong << item->text() + ": wider than the list";
            // The first line is the chosen one, on its own colour.
            if (i == 0 || !kMarkedNames.contains(item->text().section(u' ', 1)))
                continue;
            // The rows inked in the item's cut, counted against the base colour, are compared with
            // what InkedRowsOfWholeText gives for the same text, font and text colour. Any
            // difference is reported with both numbers.
            const int seen = InkedRows(shownList.copy(place), list->palette().color(QPalette::Base));
            const int whole = InkedRowsOfWholeText(item->text(), list->font(), list->palette().color(QPalette::Text));
            if (seen != whole)
                wrong << item->text() + QString(": %1 rows of its %2 seen").arg(seen).arg(whole);
        }
        // Failures are gathered first, so a single failed check lists every wrong line, one per
        // line of the message.
        QVERIFY2(wrong.isEmpty(), qPrintable(wrong.join("\n")));
        // The picker is closed so that it does not stay open into the next data row.
        picker->close();
    }

    void doubleClickTakesTheCustomer()
    {
        insertCustomer(7, "Eva", "Lund");
        insertCustomer(8, "Gus", "Mo");
        Opener opener;
        opener.show();
        // The QPointer turns null when the picker is deleted. At the end, QTRY_VERIFY waits for
        // exactly that: the picker destroyed, not just hidden.
        QPointer<frmSaljare> picker = frmSaljare::OpenFrom(&opener);
        // textEdited fires only for edits made through the user interface, never for setText. A
        // count of 0 therefore shows that the number was written by code.
        QSignalSpy edited(opener.box, &QLineEdit::textEdited);
        QListWidgetItem *item = picker->List1->item(1);
        const QRect rect = picker->List1->visualItemRect(item);
        // The single click selects row 1 (Gus Mo, number 8). The double click then takes it, which
        // is why "8" is expected.
        QTest::mouseClick(picker->List1->viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(picker->List1->viewport(), Qt::LeftButton, {}, rect.center());
        QCOMPARE(opener.box->text(), QString("8"));
        QCOMPARE(opener.other->text(), QString());
        // Written by code: the opener's box sees no typing.
        QCOMPARE(edited.count(), 0);
        QVERIFY(opener.isEnabled());
        QTRY_VERIFY(picker.isNull());
    }

    void closingWithoutAChoiceWritesNothing_data()
    {
        QTest::addColumn<bool>("closeButton"); // "Stäng", or the frame's close box
        QTest::newRow("Stäng") << true;
        QTest::newRow("frame") << false;
    }

    void closingWithoutAChoiceWritesNothing()
    {
        QFETCH(bool, closeButton);
        insertCustomer(7, "Eva", "Lund");
        Opener opener;
        opener.box->setText("5");
        opener.show();
        // This widget is disabled independently of the picker. Checking it afterwards shows that
        // closing the picker enables only the opener, not every disabled widget.
        QWidget bystander;
        bystander.setEnabled(false);
        frmSaljare *picker = frmSaljare::OpenFrom(&opener);
        if (closeButton)
            picker->cmdStäng->click();
        else
            picker->close();
        // With no choice made, the box keeps the "5" it had before the picker opened.
        QCOMPARE(opener.box->text(), QString("5"));
        QVERIFY(opener.isEnabled());
        // Only the opener is enabled again.
        QVERIFY(!bystander.isEnabled());
    }

    void emptyRegisterClosesAndEnables()
    {
        Opener opener;
        opener.box->setText("5");
        opener.show();
        frmSaljare *picker = frmSaljare::OpenFrom(&opener);
        // With no customers the list is empty. Taking a choice from it must leave the box
        // unchanged, enable the opener and show no message.
        QCOMPARE(picker->List1->count(), 0);
        picker->Command2_Click();
        QCOMPARE(opener.box->text(), QString("5"));
        QVERIFY(opener.isEnabled());
        QVERIFY(shown.shown.isEmpty());
    }

    void openerGoneBeforeTheChoice()
    {
        insertCustomer(7, "Eva", "Lund");
        // The opener is made on the heap so it can be deleted while the picker is still open.
        // gblCallingForm must then read null instead of pointing at a deleted widget.
        auto *opener = new Opener;
        opener->show();
        frmSaljare *picker = frmSaljare::OpenFrom(opener);
        delete opener;
        QVERIFY(gblCallingForm.isNull());
        // Taking a choice after the opener is gone is expected to show no message.
        picker->Command2_Click();
        QVERIFY(shown.shown.isEmpty());
    }

    void loadFailureIsShown()
    {
        insertCustomer(7, "Eva", "Lund");
        Opener opener;
        // Closing the connection before the picker opens makes its loading fail. The connection is
        // opened again right away, so the later tests have a database.
        CloseDatabaseConnection();
        frmSaljare *picker = frmSaljare::OpenFrom(&opener);
        QVERIFY(OpenDatabaseConnection(kDataSourceName));
        // The test expects exactly one message, with some text and only the Ok button, and an
        // empty list.
        QCOMPARE(shown.shown.size(), 1);
        QVERIFY(!shown.shown[0].text.isEmpty());
        QCOMPARE(shown.shown[0].buttons, QMessageBox::Ok);
        QCOMPARE(picker->List1->count(), 0);
        // Even after a failed load, closing with the close button must enable the opener again.
        picker->cmdStäng_Click();
        QVERIFY(opener.isEnabled());
    }

    void englishCaptions()
    {
        // Index 2 is expected to give English captions. Index 1 is set back after opening; the
        // picker keeps the captions it was built with.
        gblLanguageIndex = 2;
        LoadTranslations();
        Opener opener;
        frmSaljare *picker = frmSaljare::OpenFrom(&opener);
        gblLanguageIndex = 1;
        LoadTranslations();
        QCOMPARE(picker->windowTitle(), QString("Customers"));
        QCOMPARE(picker->Command2->text(), QString("Save/close"));
        picker->close();
    }
};

QTEST_MAIN(SellerPickerTest)
#include "test_seller_picker.moc"
