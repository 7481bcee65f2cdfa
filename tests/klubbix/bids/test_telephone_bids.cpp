// The telephone-bid window on a real database: opening at the lowest object,
// saving (numbers parsed, the note stored as typed), the customer's list and
// the pick list, removal, the tree of customers, and typing in the boxes.

#include "klubbix/bids/frmTelefonbud.h"
#include "shared/core/CurrentAuction.h"
#include "shared/ui/ClickLabel.h"
#include "tests/klubbix/bids/BidTestSupport.h"
#include "tests/support/ClerkHands.h"
#include "tests/support/ShownNames.h"
#include "tests/support/WidgetTestSupport.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTest>
#include <QTreeWidget>

using namespace klubbix;

using namespace bidtest;

namespace {

// Every telephone bid of the auction as "kundnr objektnummer notering".
QStringList storedPhoneBids()
{
    QSqlQuery query(gblConnection());
    query.prepare("SELECT KUNDNR, OBJEKTNUMMER, NOTERING FROM TELEFON_BUD WHERE AUKTIONSNAMN = ? "
                  "ORDER BY KUNDNR, OBJEKTNUMMER, rowid");
    query.addBindValue(kAuction);
    QStringList rows;
    if (query.exec())
        while (query.next())
            rows << query.value(0).toString() + u' ' + QString::number(query.value(1).toDouble()) + u' ' +
                        query.value(2).toString();
    return rows;
}

// The auction defaults to the test auction; passing kOther puts a bid in another auction, which
// the window must not show or remove.
void insertPhoneBid(qint64 customer, double object, const QString &note, const QString &auction = kAuction)
{
    ExecOrFail("INSERT INTO TELEFON_BUD (KUNDNR, OBJEKTNUMMER, NOTERING, AUKTIONSNAMN) VALUES (?, ?, ?, ?)",
               {customer, object, note, auction});
}

QStringList listLines(const QListWidget *list)
{
    QStringList lines;
    for (int i = 0; i < list->count(); ++i)
        lines << list->item(i)->text();
    return lines;
}

// Returns the root's text and then its direct children's texts in order, or an empty list when the
// tree has no root.
QStringList treeTexts(const QTreeWidget *tree)
{
    QStringList texts;
    const QTreeWidgetItem *root = tree->topLevelItem(0);
    if (!root)
        return texts;
    texts << root->text(0);
    for (int i = 0; i < root->childCount(); ++i)
        texts << root->child(i)->text(0);
    return texts;
}

} // namespace

class TelephoneBidsTest : public QObject
{
    Q_OBJECT
    TestEnvironment env;
    MessageFixture log;

    // Fills the three boxes and calls the save handler directly, without keys; the note box is a
    // plain text edit.
    void save(frmTelefonbud &w, const QString &customer, const QString &object, const QString &note)
    {
        w.TboxKundnr->setText(customer);
        w.TboxObjektnr->setText(object);
        w.TboxNote->setPlainText(note);
        w.ButtSave_Click();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(env.openUpgradedDatabase());
        log.install();
    }

    void init()
    {
        startEmptyAuction(log);
        // Objects 7, 3, 12 and 12.1 are inserted out of order, so the opening test shows that the
        // lowest is chosen rather than the first.
        insertCustomer(5, "Eva", "Ek");
        insertCustomer(12, "Per", "Al");
        insertObject({7, "Vas"});
        insertObject({3, "Tavla"});
        insertObject({12, "Stol"});
        insertObject({12.1, "Skål"});
    }

    void cleanup()
    {
        // A test that shows the real boxes gives the hook back.
        log.install();
    }

    void opensAtTheLowestObject()
    {
        frmTelefonbud w;
        // The window opens at 3, the lowest of the objects, and records it as the current object
        // number.
        QCOMPARE(w.TboxObjektnr->text(), QString("3"));
        QCOMPARE(w.LabObjektbeskrivning->text(), QString("Tavla"));
        QCOMPARE(gblCurrentObjectNumber, 3.0);

        // With a current object number already set, the window opens at it and shows it with a
        // decimal comma.
        gblCurrentObjectNumber = 12.1;
        frmTelefonbud decimal;
        QCOMPARE(decimal.TboxObjektnr->text(), QString("12,1"));
        QCOMPARE(decimal.LabObjektbeskrivning->text(), QString("Skål"));

        // An auction with no objects and a current number of 0 shows 0 and the placeholder
        // description, with no message.
        gblCurrentAuction = "Tom auktion";
        gblCurrentObjectNumber = 0;
        frmTelefonbud empty;
        QCOMPARE(empty.TboxObjektnr->text(), QString("0"));
        QCOMPARE(empty.LabObjektbeskrivning->text(), QString("..."));
        QCOMPARE(log.texts(), QStringList());
    }

    void savesParsedNumbersAndTheNoteAsTyped_data()
    {
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("note");
        QTest::addColumn<QString>("stored");
        // The leading zero is dropped: 012 is stored as object 12.
        QTest::newRow("leading zero") << "5" << "012" << "Ring 08-123" << "5 12 Ring 08-123";
        // Blanks and a leading zero around the customer are ignored, the decimal comma gives 12.1,
        // and an empty note is stored empty.
        QTest::newRow("decimal comma") << " 05 " << "12,1" << "" << "5 12.1 ";
        // Apostrophes and statement text in the note are stored exactly as typed, and the customer
        // table stays.
        QTest::newRow("apostrophe in the note") << "5" << "7" << "Ring O'Brien'; DROP TABLE kund" << "5 7 Ring O'Brien'; DROP TABLE kund";
        // Neither customer nor object is checked for existence: 99 and 404 are saved though
        // neither exists.
        QTest::newRow("unknown customer and object") << "99" << "404" << "x" << "99 404 x";
    }
    void savesParsedNumbersAndTheNoteAsTyped()
    {
        QFETCH(QString, customer);
        QFETCH(QString, object);
        QFETCH(QString, note);
        QFETCH(QString, stored);
        frmTelefonbud w;
        save(w, customer, object, note);
        QCOMPARE(log.texts(), QStringList());
        QCOMPARE(storedPhoneBids(), QStringList{stored});
        // After a save the object, note and description are cleared for the next bid while the
        // customer stays, and the list and tree show the new bid and its customer.
        QVERIFY(w.TboxObjektnr->text().isEmpty());
        QVERIFY(w.TboxNote->toPlainText().isEmpty());
        QVERIFY(w.LabObjektbeskrivning->text().isEmpty());
        QCOMPARE(w.TboxKundnr->text(), customer);
        QCOMPARE(w.List1->count(), 1);
        QCOMPARE(treeTexts(w.TreeView1).size(), 2);
    }

    void refusesWhatIsNoNumber_data()
    {
        QTest::addColumn<QString>("customer");
        QTest::addColumn<QString>("object");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty customer") << "" << "7" << "Felaktigt kundnr angivet!";
        // A condition or a minus sign makes the customer no number, so the save is refused.
        QTest::newRow("condition as customer") << "5 OR 1=1" << "7" << "Felaktigt kundnr angivet!";
        QTest::newRow("negative customer") << "-5" << "7" << "Felaktigt kundnr angivet!";
        QTest::newRow("empty object") << "5" << "" << "Felaktigt objektnr angivet!";
        // An object number with a point is refused, although the decimal comma, as in 12,1, is
        // accepted.
        QTest::newRow("object with a point") << "5" << "7.5" << "Felaktigt objektnr angivet!";
    }
    void refusesWhatIsNoNumber()
    {
        QFETCH(QString, customer);
        QFETCH(QString, object);
        QFETCH(QString, message);
        frmTelefonbud w;
        save(w, customer, object, "anteckning");
        QCOMPARE(log.texts(), QStringList{message});
        QCOMPARE(storedPhoneBids(), QStringList());
        // A refusal keeps what was typed in the object and note boxes.
        QCOMPARE(w.TboxObjektnr->text(), object);
        QCOMPARE(w.TboxNote->toPlainText(), QString("anteckning"));
    }

    // Two saves of one object give two rows; one removal takes both.
    void twoSavesAndOneRemoval()
    {
        // Customer 5 also has a bid in another auction, which the list, the pick list and the
        // removal all leave alone.
        insertPhoneBid(5, 3, "annan", kOther);
        frmTelefonbud w;
        save(w, "5", "7", "först");
        save(w, "5", "7", "sedan");
        save(w, "5", "12,1", "skål");
        QCOMPARE(listLines(w.List1), (QStringList{"Objekt:7\tförst", "Objekt:7\tsedan", "Objekt:12,1\tskål"}));
        // The pick list has one entry per saved row, three here. It is not editable, and the
        // remove button stays off until an entry is picked through Combo1_Click.
        QCOMPARE(w.Combo1->count(), 3);
        QVERIFY(!w.Combo1->isEditable());
        QVERIFY(!w.ButtRemove->isEnabled());

        w.Combo1->setCurrentIndex(0);
        w.Combo1_Click();
        QVERIFY(w.ButtRemove->isEnabled());
        // Removing the first entry, object 7, deletes both of its rows and leaves only 12,1.
        w.ButtRemove_Click();
        QCOMPARE(storedPhoneBids(), QStringList{"5 12.1 skål"});
        QCOMPARE(listLines(w.List1), QStringList{"Objekt:12,1\tskål"});

        w.Combo1->setCurrentIndex(0);
        w.Combo1_Click();
        w.ButtRemove_Click();
        QCOMPARE(storedPhoneBids(), QStringList());
        QCOMPARE(w.List1->count(), 0);
        QCOMPARE(w.Combo1->count(), 0);
        // The other auction's bid stays, and the tree keeps the customer until
        // the next save.
        QCOMPARE(count("SELECT count(*) FROM TELEFON_BUD"), 1);
        QCOMPARE(treeTexts(w.TreeView1), (QStringList{"Kunder med telefonbud", "5 Eva Ek"}));
    }

    void treeOfCustomers()
    {
        insertPhoneBid(12, 7, "a");
        insertPhoneBid(5, 3, "b");
        insertPhoneBid(5, 12, "c");
        // Customer 404 has no customer row, so the tree shows it as "..." after the named
        // customers. Customer 6's bid in the other auction adds nothing.
        insertPhoneBid(404, 3, "d");
        insertPhoneBid(6, 3, "other auction", kOther);
        frmTelefonbud w;
        QCOMPARE(treeTexts(w.TreeView1),
                 (QStringList{"Kunder med telefonbud", "5 Eva Ek", "12 Per Al", "..."}));
        // The root starts expanded, so the customers are seen at once.
        QVERIFY(w.TreeView1->topLevelItem(0)->isExpanded());

        QTreeWidgetItem *root = w.TreeView1->topLevelItem(0);
        w.TreeView1->setCurrentItem(root->child(0));
        // Picking a customer fills the customer box, the name and that customer's bids, ordered by
        // object.
        w.TreeView1_Click();
        QCOMPARE(w.TboxKundnr->text(), QString("5"));
        QCOMPARE(w.labNamn->text(), QString("Eva Ek"));
        QCOMPARE(listLines(w.List1), (QStringList{"Objekt:3\tb", "Objekt:12\tc"}));

        w.TreeView1->setCurrentItem(root);
        // Picking the root empties the customer box but leaves the last customer's name and list
        // as they were.
        w.TreeView1_Click();
        QVERIFY(w.TboxKundnr->text().isEmpty());
        QCOMPARE(w.labNamn->text(), QString("Eva Ek"));
        QCOMPARE(w.List1->count(), 2);
    }

    // The tree and the customer's list show the ring of Å and the dots of Ä
    // and Ö of names and notes.
    void namesSeenWhole()
    {
        insertCustomer(20, "Åsa", "Åkesson-Östergren");
        insertCustomer(21, "Örjan", "Ödmark");
        insertPhoneBid(20, 3, "Ödmark ringer åt Åsa");
        insertPhoneBid(20, 7, "Åter efter 18");
        insertPhoneBid(21, 3, "");
        frmTelefonbud w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        QTreeWidgetItem *root = w.TreeView1->topLevelItem(0);
        w.TreeView1->setCurrentItem(root);
        w.TreeView1_Click();
        // With the window shown and the root picked, MarksCutIn lists tree texts whose marks are
        // clipped; the list is checked the same way after customer 20 is picked.
        QStringList cut = MarksCutIn(w.TreeView1);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
        w.TreeView1->setCurrentItem(root->child(0));
        w.TreeView1_Click();
        QCOMPARE(w.List1->count(), 2);
        cut = MarksCutIn(w.List1);
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join('\n')));
    }

    // A caption in a row of its own (a layout gives it the height of its
    // font) shows the dots of Ö whole.
    void captionSeenWhole()
    {
        frmTelefonbud w;
        w.show();
        QVERIFY(QTest::qWaitForWindowExposed(&w));
        auto *caption = w.findChild<QLabel *>("Label6");
        QVERIFY(caption);
        QCOMPARE(caption->text(), QString("Övriga telefonbud"));
        const QString cut = RowsCutOff(caption);
        QVERIFY2(cut.isEmpty(), qPrintable(cut));
    }

    void typingInTheBoxes()
    {
        insertPhoneBid(12, 7, "a");
        frmTelefonbud w;
        // A known number shows the name underlined and loads that customer's one bid.
        QTest::keyClicks(w.TboxKundnr, "12");
        QCOMPARE(w.labNamn->text(), QString("Per Al"));
        QVERIFY(w.labNamn->font().underline());
        QCOMPARE(w.List1->count(), 1);
        // 12x is no number: the name reads "Kund saknas...", loses its underline, and the list
        // keeps the previous customer's bid.
        QTest::keyClicks(w.TboxKundnr, "x");
        QCOMPARE(w.labNamn->text(), QString("Kund saknas..."));
        QVERIFY(!w.labNamn->font().underline());
        QCOMPARE(w.List1->count(), 1);

        w.TboxObjektnr->clear();
        QTest::keyClicks(w.TboxObjektnr, "12,1");
        QCOMPARE(w.LabObjektbeskrivning->text(), QString("Skål"));
        // 12,1x is no number and gets "Objektnummer saknas...", while 999 below is a number with
        // no object and gets the plain placeholder.
        QTest::keyClicks(w.TboxObjektnr, "x");
        QCOMPARE(w.LabObjektbeskrivning->text(), QString("Objektnummer saknas..."));
        w.TboxObjektnr->setText("99");
        QTest::keyClick(w.TboxObjektnr, Qt::Key_End);
        QTest::keyClicks(w.TboxObjektnr, "9");
        QCOMPARE(w.LabObjektbeskrivning->text(), QString("..."));
    }

    void enterInTheNoteSavesAndTheNoteIsCut()
    {
        frmTelefonbud w;
        w.show();
        w.TboxKundnr->setText("5");
        w.TboxObjektnr->setText("7");
        // The note box cuts the 300 characters to kNoteMaxLength as they are set, and the stored
        // note shows that this length is 250.
        w.TboxNote->setPlainText(QString(300, u'n'));
        QCOMPARE(w.TboxNote->toPlainText().size(), frmTelefonbud::kNoteMaxLength);
        // Return in the note saves instead of adding a line, and moves the focus to the object box
        // for the next number.
        QTest::keyClick(w.TboxNote, Qt::Key_Return);
        QCOMPARE(storedPhoneBids(), QStringList{"5 7 " + QString(250, u'n')});
        QCOMPARE(w.focusWidget(), static_cast<QWidget *>(w.TboxObjektnr));
    }

    // A refusal shown as a real box on the way: the keys still go on to the
    // object box, whose number stands selected, so that the 9 typed straight
    // after replaces the 7 instead of making 79.
    void enterInTheNoteAfterARealMessage()
    {
        frmTelefonbud w;
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        w.TboxKundnr->clear();
        w.TboxObjektnr->setText("7");
        ClickBriskly(&w, StartOf(w.TboxNote, &w));
        TypeBriskly(&w, "Ring");
        {
            // Real boxes are shown and recorded only within this scope; afterwards log.install
            // gives the hook back for the rest of the test.
            RealMessageBoxes boxes;
            PressBriskly(&w, Qt::Key_Return);
            QCOMPARE(boxes.texts, QStringList{"Felaktigt kundnr angivet!"});
        }
        log.install();
        QCOMPARE(storedPhoneBids(), QStringList());
        // QTRY is needed because the focus reaches the object box only after the box has closed
        // and its events have run.
        QTRY_COMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.TboxObjektnr));
        TypeBriskly(&w, "9");
        QCOMPARE(w.TboxObjektnr->text(), QString("9"));

        // A save that goes through leaves the box empty for the next number.
        ClickBriskly(&w, StartOf(w.TboxKundnr, &w));
        TypeBriskly(&w, "5");
        ClickBriskly(&w, StartOf(w.TboxNote, &w));
        PressBriskly(&w, Qt::Key_Return);
        QCOMPARE(storedPhoneBids(), QStringList{"5 9 Ring"});
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget *>(w.TboxObjektnr));
        QCOMPARE(w.TboxObjektnr->text(), QString());
    }

    // The name under the customer box and the description under the object
    // box follow the keys; no box moves with them, however long they are, so
    // that a brisk click lands in the box the clerk sees.
    void boxesStayWhateverTheLabelsShow()
    {
        // A long name and a description repeated four times give labels far wider than their
        // boxes.
        insertCustomer(77, "Maximiliana Augusta", "Bernadotte af Wisborg-Löwenhielm");
        const QString longDescription =
            QString("Kristallkrona med fyrtiotvå prismor och förgyllda armar, ").repeated(4).trimmed();
        insertObject({44, longDescription});
        frmTelefonbud w;
        w.show();
        w.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&w));
        const QPoint note = StartOf(w.TboxNote, &w);
        // The boxes' places before any typing; check records, under the step's name, each box that
        // has moved since then.
        const QMap<QString, QRect> before = BoxPlaces(&w);
        QStringList moved;
        auto check = [&](const QString &step) {
            for (const QString &line : MovedBoxes(before, BoxPlaces(&w)))
                moved << step + ": " + line;
        };
        ClickBriskly(&w, StartOf(w.TboxKundnr, &w));
        TypeBriskly(&w, "77");
        QCOMPARE(w.labNamn->text(), QString("Maximiliana Augusta Bernadotte af Wisborg-Löwenhielm"));
        check("long name");
        // One Backspace turns 77 into 7, which matches no customer, so the label changes.
        PressBriskly(&w, Qt::Key_Backspace);
        check("no customer");
        ClickBriskly(&w, StartOf(w.TboxObjektnr, &w));
        PressBriskly(&w, Qt::Key_End);
        PressBriskly(&w, Qt::Key_Backspace, 3);
        TypeBriskly(&w, "44");
        QCOMPARE(w.LabObjektbeskrivning->text(), longDescription);
        check("long description");
        // Likewise 44 becomes 4, which no object has.
        PressBriskly(&w, Qt::Key_Backspace);
        check("no object");
        // The note box is clicked where it stood before any typing, so the note gets "Ring" only
        // if nothing moved.
        ClickBriskly(&w, note);
        TypeBriskly(&w, "Ring");
        QCOMPARE(w.TboxNote->toPlainText(), QString("Ring"));
        QVERIFY2(moved.isEmpty(), qPrintable(moved.join("\n")));
    }
};

QTEST_MAIN(TelephoneBidsTest)
#include "test_telephone_bids.moc"
