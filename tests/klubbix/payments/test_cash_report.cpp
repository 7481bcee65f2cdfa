// The cash-desk report on a real database: all desks, one desk, a typed desk,
// the DDS column, the total, and the translated "Alla kassor".

#include "tests/klubbix/payments/PaymentTestSupport.h"
#include "tests/support/ShownNames.h"

#include "platform/ui/FlexGrid.h"
#include "klubbix/objects/frmAddObject.h"
#include "klubbix/payments/frmKassaRapport.h"
#include "shared/data/modAccessHandler.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

using klubbix::frmAddObject;
using klubbix::frmKassaRapport;
using namespace pay;

namespace {

// Row 0 holds the headings, so the rows start at 1. Every cell is read as text, column by column.
QList<QStringList> gridRows(const FlexGrid &grid)
{
    QList<QStringList> rows;
    for (int row = 1; row < grid.rows(); ++row) {
        QStringList cells;
        for (int col = 0; col < grid.cols(); ++col)
            cells << grid.textMatrix(row, col);
        rows << cells;
    }
    return rows;
}

} // namespace

class CashReportTest : public QObject
{
    Q_OBJECT

    TestEnvironment *env = nullptr;
    // Filled by RecordMessages with the messages the report shows.
    QList<ShownMessage> shown;

    // Four objects: two at desk K1 (one with the royalty), one at "K'2"
    // without a stored total, one without a desk; one of another auction.
    void insertObjects()
    {
        // Objects 1 and 2 at K1 have stored totals of 2005 and 4100. Only object 2 carries the
        // royalty marker.
        insertObject(1, "7", "1500", {{"KASSA", "K1"}, {"KASSA_TOT_SUMMA", 2005}});
        insertObject(2, "7", "3000", {{"KASSA", "K1"}, {"KASSA_TOT_SUMMA", 4100}, {"droitdesuit", kDds}});
        // A null total and a null royalty show as empty cells and add nothing to the total.
        insertObject(3, "8", "100", {{"KASSA", "K'2"}, {"KASSA_TOT_SUMMA", QVariant()}, {"droitdesuit", QVariant()}});
        insertObject(4, "", "0", {{"KASSA", QVariant()}, {"beskrivning", ""}});
        // Same number and desk as object 1, but in another auction. It must never show up or add
        // its 99999.
        insertObject(1, "7", "999", {{"KASSA", "K1"}, {"KASSA_TOT_SUMMA", 99999}}, kOther);
    }

    // The desk is typed into the edit field, not picked from the list, and the report is run with
    // the search button.
    frmKassaRapport *show(const QString &desk)
    {
        frmKassaRapport *report = frmKassaRapport::Show();
        report->DDKassa->setEditText(desk);
        report->Command1->click();
        return report;
    }

private Q_SLOTS:
    void init()
    {
        env = new TestEnvironment;
    }
    void cleanup()
    {
        // The report window is deleted and the message hook cleared. Then the database connection
        // is closed before the environment it was opened in is deleted.
        delete frmKassaRapport::Instance();
        SetMessageHook({});
        CloseDatabaseConnection();
        delete env;
    }

    void desks_data()
    {
        QTest::addColumn<QString>("desk");
        QTest::addColumn<QList<QStringList>>("rows");
        QTest::addColumn<QString>("total");
        const QStringList one{"K1", "1", "Vas", "", "1 500", "2 005"};
        const QStringList two{"K1", "2", "Vas", "Ja", "3 000", "4 100"};
        const QStringList three{"K'2", "3", "Vas", "", "100", ""};
        const QStringList four{"", "4", "", "", "0", ""};
        // Stored totals 2005 + 4100 give 6 105. Objects 3 and 4 have no stored total and add
        // nothing.
        QTest::newRow("all desks") << "Alla kassor" << QList<QStringList>{one, two, three, four} << "6 105";
        QTest::newRow("one desk") << "K1" << QList<QStringList>{one, two} << "6 105";
        // An apostrophe in the desk name still matches only that desk. Its only object has no
        // total, so the sum is 0.
        QTest::newRow("desk with an apostrophe") << "K'2" << QList<QStringList>{three} << "0";
        QTest::newRow("typed unknown desk") << "K9" << QList<QStringList>{} << "0";
        // Only the exact words mean every desk. Lower-case letters make them an unknown desk name
        // with no rows.
        QTest::newRow("other letter case names a desk") << "alla kassor" << QList<QStringList>{} << "0";
    }
    void desks()
    {
        QFETCH(QString, desk);
        QFETCH(QList<QStringList>, rows);
        QFETCH(QString, total);
        QVERIFY(OpenTranslatedDatabase(*env));
        RecordMessages(shown);
        openAuction();
        insertObjects();
        frmKassaRapport *report = show(desk);
        QVERIFY2(shown.isEmpty(), qPrintable(shown.value(0).text));
        // The DDS column shows "Ja" for the royalty. Prices and totals are grouped by thousands
        // with a space.
        QCOMPARE(report->MSFlexGrid1->formatString(), "Kassa | Objektnr | Beskrivning | DDS | Pris | Tot");
        QCOMPARE(gridRows(*report->MSFlexGrid1), rows);
        QCOMPARE(report->tboxTotSum->text(), total);
    }

    // The desk chooser shows the ring of Å and the dots of Ä and Ö.
    void deskNamesSeenWhole()
    {
        QVERIFY(OpenTranslatedDatabase(*env));
        RecordMessages(shown);
        openAuction();
        insertObject(1, "7", "100", {{"KASSA", "Östra kassan"}});
        insertObject(2, "7", "100", {{"KASSA", "Åsa vid dörren"}});
        frmKassaRapport *report = frmKassaRapport::Show();
        QVERIFY(QTest::qWaitForWindowExposed(report));
        const QStringList cut = MarksCutIn(report->DDKassa);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
    }

    void deskListAndTranslation()
    {
        // Language 2 is English.
        QVERIFY(OpenTranslatedDatabase(*env, SettingsFile::Untouched, 2)); // English
        RecordMessages(shown);
        openAuction();
        insertObjects();
        frmKassaRapport *report = frmKassaRapport::Show();
        QStringList items;
        for (int i = 0; i < report->DDKassa->count(); ++i)
            items << report->DDKassa->itemText(i);
        QCOMPARE(items.value(0), "All cash desks");
        QCOMPARE(report->DDKassa->currentText(), "All cash desks");
        items.removeFirst();
        items.sort();
        // The list after "All cash desks" holds each distinct desk once, without object 4's empty
        // desk. It is sorted here, so its order is not checked.
        QCOMPARE(items, QStringList({"K'2", "K1"}));
        report->Command1->click();
        // Five rows are the headings plus the four objects of the open auction.
        QCOMPARE(report->MSFlexGrid1->rows(), 5); // the translated words mean every desk
        QCOMPARE(report->tboxTotSum->text(), "6 105");
        // The Swedish words are a desk name when another language is chosen.
        report->DDKassa->setEditText("Alla kassor");
        report->Command1->click();
        // One row means only the headings: the Swedish words match no desk.
        QCOMPARE(report->MSFlexGrid1->rows(), 1);
    }

    void databaseErrorKeepsTheTotal()
    {
        QVERIFY(OpenTranslatedDatabase(*env));
        RecordMessages(shown);
        openAuction();
        insertObjects();
        frmKassaRapport *report = show("Alla kassor");
        QCOMPARE(report->tboxTotSum->text(), "6 105");
        ExecOrFail("ALTER TABLE objekt RENAME TO objekt_gone");
        report->Command1->click();
        QCOMPARE(shown.size(), 1);
        QVERIFY(shown[0].text.contains("objekt"));
        // After the failed query the total shown before stays as it was.
        QCOMPARE(report->tboxTotSum->text(), "6 105");
    }

    void openedFromTheObjectList()
    {
        QVERIFY(OpenTranslatedDatabase(*env));
        openAuction();
        frmAddObject *list = frmAddObject::Load();
        QAction *item = list->MenuItem("mKassa");
        // The menu item uses Ctrl+K. It opens the report titled "Kassa summering" and leaves the
        // list enabled.
        QVERIFY(item->isEnabled());
        QCOMPARE(item->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_K));
        item->trigger();
        QVERIFY(frmKassaRapport::Instance());
        QCOMPARE(frmKassaRapport::Instance()->windowTitle(), "Kassa summering");
        QVERIFY(list->isEnabled());
        delete list;
    }
};

QTEST_MAIN(CashReportTest)
#include "test_cash_report.moc"
