// The customer-category window on a real database: listing, adding (names
// that exist in any letter case refused), renaming with the customers moved
// in the same transaction, changing a description, and deleting only what no
// customer carries; bad input leaves nothing written half.

#include "klubbix/customers/frmKategori.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/ChangedElsewhere.h"
#include "shared/core/modLang.h"
#include "shared/data/modAccessHandler.h"
#include "tests/klubbix/customers/CustomerTestSupport.h"
#include "tests/support/Messages.h"
#include "tests/support/ShownNames.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WidgetTestSupport.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QSqlQuery>
#include <QTest>

#include <memory>

using namespace klubbix;

namespace {

// The rows of `kategori` as "typ=beskrivning", sorted.
QStringList categories()
{
    QSqlQuery query(gblConnection());
    QStringList rows;
    if (query.exec("SELECT typ, beskrivning FROM kategori"))
        while (query.next())
            rows << query.value(0).toString() + "=" + query.value(1).toString();
    // Sorted so that comparing with an expected list or with a snapshot taken earlier does not
    // depend on the order the database returns rows in. A NULL description reads as an empty
    // string, so the seeded "Privat" row comes out as "Privat=". A query that fails gives an empty
    // list rather than a failure here.
    rows.sort();
    return rows;
}

// The customers' categories as "kundnr:kundtyp", by number.
QStringList customerCategories()
{
    QSqlQuery query(gblConnection());
    QStringList rows;
    // Ordered by number so the expected lists read 1 to 4. Customer 4 was inserted with an empty
    // category and appears as "4:".
    if (query.exec("SELECT kundnr, kundtyp FROM kund ORDER BY kundnr"))
        while (query.next())
            rows << query.value(0).toString() + ":" + query.value(1).toString();
    return rows;
}

// The lines are sorted, so the checks hold whatever order the window lists the categories in.
QStringList listLines(const QListWidget *list)
{
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    lines.sort();
    return lines;
}

} // namespace

class CategoriesTest : public QObject
{
    Q_OBJECT
    TestEnvironment env;
    MessageFixture messages;
    // A fresh window is made in each init() and destroyed in cleanup(), so no choice made in one
    // test carries into the next.
    std::unique_ptr<frmKategori> window;

    void open()
    {
        window = std::make_unique<frmKategori>();
        // Form_Load fills List1 from kategori. The test calls it itself before showing, and calls
        // it again where rows were inserted after the window opened.
        window->Form_Load();
        window->show();
    }

    // Clicks the list line of the category `name`.
    void clickLine(const QString &name)
    {
        // List lines read "name - description". Matching on the name followed by " - " keeps
        // "Grossist" from matching another line. It also lets "Åter - försäljare", whose own name
        // holds the separator, be found. The click goes to the viewport at the item's centre, so
        // the window reacts as it would to a real mouse click rather than to a selection set in
        // code.
        for (int i = 0; i < window->List1->count(); ++i) {
            QListWidgetItem *item = window->List1->item(i);
            if (item->text().startsWith(name + " - ")) {
                const QRect rect = window->List1->visualItemRect(item);
                QTest::mouseClick(window->List1->viewport(), Qt::LeftButton, {}, rect.center());
                return;
            }
        }
        QFAIL(qPrintable("no line for " + name));
    }

    void type(const QString &name, const QString &description)
    {
        // Both boxes are set directly, without key events. The 255-character limit on the
        // description box still applies to this text.
        window->tboxKategori->setText(name);
        window->tboxBeskr->setPlainText(description);
    }

private Q_SLOTS:
    void initTestCase()
    {
        // The database and the message fixture are set up once. From then on, message boxes are
        // recorded in messages.shown rather than shown, and questions take their answers from
        // messages.answers in order.
        QVERIFY(OpenTranslatedDatabase(env));
        messages.install();
    }

    void init()
    {
        ExecOrFail("DELETE FROM kategori");
        ExecOrFail("DELETE FROM kund");
        // Also dropped here, so a run of aFailingMoveLeavesTheCategoryAsItWas that stopped before
        // its own DROP cannot block updates in later tests.
        ExecSqliteOrFail("DROP TRIGGER IF EXISTS kund_refuses_updates");
        // Three categories: one with a NULL description, and one whose name and description both
        // contain " - ", the separator of the list lines.
        ExecOrFail("INSERT INTO kategori (typ, beskrivning) VALUES ('Grossist', 'Köper mycket'), "
                   "('Privat', NULL), ('Åter - försäljare', 'Säljer - vidare')");
        // Customers 1 and 2 carry the same category in two letter cases, customer 3 carries Privat
        // and customer 4 an empty category. This is why deleting "GROSSIST" reports 2 customers,
        // and why a rename moves both 1 and 2.
        for (const auto &[number, category] :
             {std::pair{1, "Grossist"}, std::pair{2, "grossist"}, std::pair{3, "Privat"}, std::pair{4, ""}})
            InsertCustomer({number, {}, {}, {}, {}, {}, {}, {}, {}, {}, {}, category, {}, {}, {}});
        // Cleared before open(), so only boxes shown by the test itself are counted.
        messages.clear();
        open();
    }

    void cleanup()
    {
        // The window is destroyed first, so anything it shows while closing is also recorded
        // before the queued answers are checked. An answer left over means the window asked fewer
        // questions than the test expected.
        window.reset();
        QVERIFY2(messages.answers.isEmpty(), "a queued answer was never asked for");
    }

    void listsCategoriesAndGivesBackNameAndDescription()
    {
        QCOMPARE(window->objectName(), QString("frmKategori"));
        QCOMPARE(window->windowTitle(), QString("Kategori"));
        QCOMPARE(listLines(window->List1),
                 QStringList({"Grossist - Köper mycket", "Privat - ", "Åter - försäljare - Säljer - vidare"}));
        // No category is chosen after loading, so a change made without clicking a line is refused
        // (see changeRefusals).
        QVERIFY(window->g_old_typ.isEmpty());
        // The focus in the list chooses nothing; a key that moves in it does.
        window->activateWindow();
        window->List1->setFocus();
        QApplication::processEvents();
        QVERIFY(window->tboxKategori->text().isEmpty());
        QVERIFY(window->g_old_typ.isEmpty());
        QTest::keyClick(window->List1, Qt::Key_Down);
        // The test does not check which line the arrow key selects. It only checks that the chosen
        // name, the name box and the selected line agree.
        QVERIFY(!window->g_old_typ.isEmpty());
        QCOMPARE(window->tboxKategori->text(), window->g_old_typ);
        QVERIFY(window->List1->selectedItems().first()->text().startsWith(window->g_old_typ + " - "));

        clickLine("Åter - försäljare");
        // Even for a name that holds " - ", the boxes get the whole name and the whole
        // description.
        QCOMPARE(window->tboxKategori->text(), QString("Åter - försäljare"));
        QCOMPARE(window->tboxBeskr->toPlainText(), QString("Säljer - vidare"));
        QCOMPARE(window->g_old_typ, QString("Åter - försäljare"));
        // "Ny" empties the fields and keeps the remembered name.
        window->Command2_Click();
        QVERIFY(window->tboxKategori->text().isEmpty());
        QVERIFY(window->tboxBeskr->toPlainText().isEmpty());
        QCOMPARE(window->g_old_typ, QString("Åter - försäljare"));
    }

    // The list shows the ring of Å and the dots of Ä and Ö of the names.
    void namesSeenWhole()
    {
        ExecOrFail("INSERT INTO kategori (typ, beskrivning) VALUES ('Återförsäljare', 'Ödmarks kunder')");
        window->Form_Load();
        QVERIFY(QTest::qWaitForWindowExposed(window.get()));
        const QStringList cut = MarksCutIn(window->List1);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
    }

    void addingACategory()
    {
        // Texts are stored as typed, apostrophes and statement text included.
        type("O'Hara's", "'); DROP TABLE kund; --");
        // cmdSpara_Click adds a category. The unchanged customer count shows that the kund table
        // still exists after storing text that reads like a statement.
        window->cmdSpara_Click();
        QVERIFY(messages.shown.isEmpty());
        QVERIFY(categories().contains("O'Hara's='); DROP TABLE kund; --"));
        QCOMPARE(customerCategories().size(), 4);
        QVERIFY(listLines(window->List1).contains("O'Hara's - '); DROP TABLE kund; --"));
        // After a successful add, both boxes are emptied.
        QVERIFY(window->tboxKategori->text().isEmpty());
        QVERIFY(window->tboxBeskr->toPlainText().isEmpty());
    }

    // The duplicate check ignores letter case, including å, ä and ö: "åTER - FÖRSÄLJARE" matches
    // "Åter - försäljare". The "blanks" row shows that a name of spaces only counts as empty. The
    // empty-name message has no title.
    void addingRefusals_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        const QString exists = "Den kategori som du angett finns redan registrerad.";
        QTest::newRow("same name") << "Grossist" << exists << "INFO";
        QTest::newRow("other letter case") << "GROSSIST" << exists << "INFO";
        QTest::newRow("other case of å") << "åTER - FÖRSÄLJARE" << exists << "INFO";
        QTest::newRow("empty") << "" << "Ange ett namn på kategorin." << "";
        QTest::newRow("blanks") << "   " << "Ange ett namn på kategorin." << "";
    }

    void addingRefusals()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(QString, title);
        // Snapshot taken before saving: any row written or changed by a refused add makes the
        // final comparison fail.
        const QStringList before = categories();
        type(name, "ny beskrivning");
        window->cmdSpara_Click();
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown[0].text, message);
        QCOMPARE(messages.shown[0].title, title);
        QCOMPARE(messages.shown[0].icon, QMessageBox::Information);
        QCOMPARE(categories(), before);
        // The fields keep what was typed.
        QCOMPARE(window->tboxKategori->text(), name);
    }

    void renamingMovesTheCustomers()
    {
        clickLine("Grossist");
        type("Handlare", "Köper för vidareförsäljning");
        // One Yes is queued for the question that Command1_Click asks before moving the customers.
        messages.answers = {QMessageBox::Yes};
        window->Command1_Click();
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown[0].text, QString("Alla kunder med kategorin: Grossist kommer nu att knytas till "
                                           "kategorin:Handlare. Vill du fortsätta?"));
        // The question offers only Yes and No.
        QCOMPARE(messages.shown[0].buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(messages.shown[0].icon, QMessageBox::NoIcon);
        QCOMPARE(categories(), QStringList({"Handlare=Köper för vidareförsäljning", "Privat=",
                                            "Åter - försäljare=Säljer - vidare"}));
        // Customers of the category in any letter case move with it.
        QCOMPARE(customerCategories(), QStringList({"1:Handlare", "2:Handlare", "3:Privat", "4:"}));
        QVERIFY(listLines(window->List1).contains("Handlare - Köper för vidareförsäljning"));
        // The remembered old name stays "Grossist" after the rename. This sets up the second save
        // below.
        QCOMPARE(window->g_old_typ, QString("Grossist"));
        QCOMPARE(window->tboxKategori->text(), QString("Handlare"));

        // Again without clicking a line: the remembered old name differs from
        // the new one, which exists now.
        messages.clear();
        // The old name is still "Grossist" and the box still reads "Handlare". Command1_Click
        // treats this as a rename onto a name that now exists. It refuses with the suffix "
        // Sparning avbruten!" and asks nothing, so no answer is queued.
        window->Command1_Click();
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown[0].text,
                 QString("Den kategori som du angett finns redan registrerad. Sparning avbruten!"));
        QCOMPARE(customerCategories(), QStringList({"1:Handlare", "2:Handlare", "3:Privat", "4:"}));
    }

    void answeringNoChangesNothing()
    {
        clickLine("Grossist");
        type("Handlare", "annan");
        messages.answers = {QMessageBox::No};
        window->Command1_Click();
        // Only the question is shown. Answering No writes neither the new name, nor the
        // description, nor the customers.
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY(categories().contains("Grossist=Köper mycket"));
        QCOMPARE(customerCategories(), QStringList({"1:Grossist", "2:grossist", "3:Privat", "4:"}));
    }

    void changingOnlyTheDescription()
    {
        clickLine("Privat");
        type("Privat", "Privatpersoner");
        // The name is unchanged, so no question is asked and no answer is queued. Only the
        // description is rewritten, and customers keep their categories.
        window->Command1_Click();
        QVERIFY(messages.shown.isEmpty());
        QVERIFY(categories().contains("Privat=Privatpersoner"));
        QCOMPARE(customerCategories(), QStringList({"1:Grossist", "2:grossist", "3:Privat", "4:"}));
    }

    void changingTheLetterCaseOfItsOwnName()
    {
        clickLine("Grossist");
        type("GROSSIST", "Köper mycket");
        messages.answers = {QMessageBox::Yes};
        window->Command1_Click();
        // Its own name in other letters is not refused as a duplicate, but the question is still
        // asked. Customers 1 and 2, stored as "Grossist" and "grossist", both end up as
        // "GROSSIST".
        QCOMPARE(messages.shown.size(), 1); // the question only
        QVERIFY(categories().contains("GROSSIST=Köper mycket"));
        QCOMPARE(customerCategories(), QStringList({"1:GROSSIST", "2:GROSSIST", "3:Privat", "4:"}));
    }

    void changeRefusals_data()
    {
        QTest::addColumn<QString>("click");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        // The rows show the three refusals: no line chosen, so the old name is empty; the new name
        // matches another category in different letters; or the name is blank.
        QTest::newRow("no line chosen") << "" << "Ny" << "Välj först den kategori i listan som du vill ändra.";
        QTest::newRow("another category's name in other letters")
            << "Grossist" << "privat" << "Den kategori som du angett finns redan registrerad. Sparning avbruten!";
        QTest::newRow("empty name") << "Grossist" << " " << "Ange ett namn på kategorin.";
    }

    void changeRefusals()
    {
        QFETCH(QString, click);
        QFETCH(QString, name);
        QFETCH(QString, message);
        // With no click, g_old_typ keeps the empty value it has after loading.
        if (!click.isEmpty())
            clickLine(click);
        const QStringList before = categories();
        type(name, "x");
        window->Command1_Click();
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown[0].text, message);
        QCOMPARE(categories(), before);
        // Whatever the refusal, the customers keep the seeded categories.
        QCOMPARE(customerCategories(), QStringList({"1:Grossist", "2:grossist", "3:Privat", "4:"}));
    }

    void aFailingMoveLeavesTheCategoryAsItWas()
    {
        // The trigger aborts every UPDATE on kund, so the customer move fails after the question
        // has been answered Yes.
        ExecSqliteOrFail("CREATE TRIGGER kund_refuses_updates BEFORE UPDATE ON kund BEGIN "
                   "SELECT RAISE(ABORT, 'kund is locked'); END");
        clickLine("Grossist");
        type("Handlare", "ny");
        messages.answers = {QMessageBox::Yes};
        window->Command1_Click();
        // Dropped before the checks, so a failing QCOMPARE, which returns at once, cannot leave
        // the trigger behind.
        ExecSqliteOrFail("DROP TRIGGER kund_refuses_updates");
        // Three boxes, in order: the question, a box whose text carries the trigger's message, and
        // the final error.
        QCOMPARE(messages.shown.size(), 3);
        QVERIFY(messages.shown[1].text.contains("kund is locked"));
        QCOMPARE(messages.shown[2].text, QString("Fel inträffade vid ändrig av typ!"));
        QCOMPARE(messages.shown[2].title, QString("Fel"));
        QCOMPARE(messages.shown[2].icon, QMessageBox::Critical);
        // The category row is still "Grossist" and no "Handlare" row exists, so the rename did not
        // stay written when the customer move failed.
        QVERIFY(categories().contains("Grossist=Köper mycket"));
        QVERIFY(!categories().contains("Handlare=ny"));
        QCOMPARE(customerCategories(), QStringList({"1:Grossist", "2:grossist", "3:Privat", "4:"}));
    }

    void aCategoryDeletedMeanwhileIsNotRecreated()
    {
        clickLine("Privat");
        // The line is chosen first, then its row is removed behind the window's back. g_old_typ
        // now names a category that no longer exists.
        ExecOrFail("DELETE FROM kategori WHERE typ = 'Privat'");
        type("Privatkund", "");
        messages.answers = {QMessageBox::Yes};
        window->Command1_Click();
        // Two boxes: the question, answered Yes, and then the notice for a category deleted
        // elsewhere.
        QCOMPARE(messages.shown.size(), 2);
        QCOMPARE(messages.shown[1].text, DeletedElsewhereText(EditedRow::Category));
        // The rename does not write a new row, and customer 3 keeps "Privat".
        QVERIFY(!categories().contains("Privatkund="));
        QCOMPARE(customerCategories(), QStringList({"1:Grossist", "2:grossist", "3:Privat", "4:"}));
        // The window lets go of it.
        QCOMPARE(window->g_old_typ, QString());
        QCOMPARE(window->tboxKategori->text(), QString());
    }

    void deleting_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        QTest::addColumn<bool>("deleted");
        // "GROSSIST" is refused because customers 1 and 2 carry it, counted regardless of case. An
        // unknown name and an empty box both get "not defined". A free category typed in other
        // letters is deleted without any question.
        QTest::newRow("carried by customers in any letter case")
            << "GROSSIST"
            << "Det finns 2 st kunder knutna till denna kategori. Kategorin går därför inte ta bort."
            << "Går ej ta bort" << false;
        QTest::newRow("no such category") << "Okänd" << "Denna kategori finns ej definierad." << "" << false;
        QTest::newRow("empty box") << "" << "Denna kategori finns ej definierad." << "" << false;
        QTest::newRow("free category, without a question") << "åter - FÖRSÄLJARE" << "" << "" << true;
    }

    void deleting()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        QFETCH(QString, title);
        QFETCH(bool, deleted);
        // Only counts are compared, since which row goes is set by the data row.
        const int before = categories().size();
        type(name, "");
        window->Command3_Click();
        if (message.isEmpty()) {
            QVERIFY(messages.shown.isEmpty());
        } else {
            QCOMPARE(messages.shown.size(), 1);
            QCOMPARE(messages.shown[0].text, message);
            QCOMPARE(messages.shown[0].title, title);
            QCOMPARE(messages.shown[0].icon, QMessageBox::Information);
        }
        // One row fewer only when the data row expects a delete. In every case the list shows
        // exactly as many lines as the table has rows.
        QCOMPARE(categories().size(), deleted ? before - 1 : before);
        QCOMPARE(window->List1->count(), categories().size());
        // The name box is emptied after a delete. After a refusal it keeps what was typed; an
        // empty box stays empty anyway.
        QCOMPARE(window->tboxKategori->text().isEmpty(), deleted || name.isEmpty());
    }

    void theDescriptionHoldsAtMost255Characters()
    {
        // 300 characters are set and 255 remain, so the limit applies to text set in code, not
        // only to typing.
        window->tboxBeskr->setPlainText(QString(300, u'x'));
        QCOMPARE(window->tboxBeskr->toPlainText().size(), 255);
        QCOMPARE(window->tboxKategori->maxLength(), 255);
    }
};

QTEST_MAIN(CategoriesTest)
#include "test_categories.moc"
