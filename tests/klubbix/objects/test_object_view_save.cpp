// The object view's save on a real database: the row it writes and the log
// entry beside it, the refusals in their order, the questions, the automatic
// buyer from the advance bids, the object list's row, an object deleted
// elsewhere, the number box that only navigates, and closing.

#include "tests/klubbix/objects/ObjectViewFixture.h"

#include "klubbix/objects/ObjectListGrid.h"
#include "shared/core/ObjectNumbers.h"
#include "shared/core/ChangedElsewhere.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>

using namespace klubbix;

using namespace ov;

namespace {

// A list grid laid out as the object list window lays out its own.
struct ListGrid {
    FlexGrid grid;
    QPixmap icon{8, 8};
    ListGrid(const QStringList &numbers)
    {
        icon.fill(Qt::blue);
        LayoutObjectGrid(grid);
        grid.setRows(int(numbers.size()) + 1);
        for (int row = 1; row <= numbers.size(); ++row)
            grid.setTextMatrix(row, 0, numbers[row - 1]);
    }
    void attach(frmVisaObjekt *view)
    {
        view->setListRowWriter([this](const ObjectRow &row, bool hasBids, std::optional<double> listedAs,
                                      QString *error) {
            return RewriteObjectListRow(grid, row, hasBids, icon, error, nullptr, listedAs);
        });
    }
    QStringList row(int r) const
    {
        QStringList cells;
        for (int c = 0; c < kObjectGridColumns; ++c)
            cells << grid.textMatrix(r, c);
        return cells;
    }
};

} // namespace

class ObjectViewSaveTest : public QObject
{
    Q_OBJECT
    TestEnvironment env;
    Messages messages;

private slots:
    void initTestCase()
    {
        QVERIFY(env.openUpgradedDatabase());
        messages.install();
    }

    void init()
    {
        emptyTables();
        openAuction();
        messages.clear();
        restartLog(env);
        for (qint64 customer : {7, 12, 40, 100, 105})
            insertCustomer(customer);
    }

    void cleanup()
    {
        closeView();
        QVERIFY2(messages.unanswered.isEmpty(), qPrintable(messages.unanswered.join(" | ")));
    }

    void savedRowLogEntryAndListRow()
    {
        insertObject(12.1, {{"beskrivning", "Vas"}, {"BESKRIVNING_EXTRA", "<b>extra</b>"}, {"REDOVISAD", "Ja"}});
        insertObject(3);
        insertBid("40", 12.1, "500");
        ListGrid list({"3", "12,1"});
        frmVisaObjekt *view = openView(12.1);
        QVERIFY(view);
        list.attach(view);

        view->tboxBeskrivning->setPlainText("Blå vas\nmed lock");
        view->tboxSäljare->setText("105");
        view->tboxKassa->setText("K1");
        view->tboxSkick->setText("Fint");
        view->cboCategory->setEditText("Glas");
        view->TboxStartPrice->setText("300");
        view->tboxUtropspris->setText("400-500");
        view->tboxBevakning->setText("350");
        view->tboxPrisIKr->setText("1200");
        view->tboxAuktionsnr->setText("40");
        view->optJa->setChecked(true);
        view->checkDDS->setChecked(true);
        view->CheckTyp->setChecked(true);
        QVERIFY(view->cmdRäknaOm_Click());
        const QString before = QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss");
        // The bid-only object's stored price differs: the question, answered No.
        messages.answers << QMessageBox::No;
        QVERIFY(view->Command1_Click());
        const QString after = QDateTime::currentDateTime().toString("yyyy-MM-dd HH:mm:ss");
        QVERIFY(view->bSparat);

        const QVariantMap row = objectRow(12.1);
        QCOMPARE(row.value("typ").toString(), "A");
        QCOMPARE(row.value("betald").toString(), "Ja");
        const QString paidAt = row.value("BETALD_DATUM").toString();
        QVERIFY2(paidAt >= before && paidAt <= after, qPrintable(paidAt));
        QCOMPARE(row.value("beskrivning").toString(), "Blå vas\r\nmed lock");
        QCOMPARE(row.value("top_bud").toString(), "1200");
        QCOMPARE(row.value("pris").toString(), "1200");
        QCOMPARE(row.value("kundnr_köp").toString(), "40");
        QCOMPARE(row.value("kundnr_sälj").toString(), "105");
        QCOMPARE(row.value("utropspris").toString(), "400-500");
        QCOMPARE(row.value("bevakningspris").toString(), "350");
        QCOMPARE(row.value("återköp").toString(), "0");
        QCOMPARE(row.value("droitdesuit").toString(), "Droit De Suite");
        QVERIFY(row.value("datum").toString() >= before);
        QCOMPARE(row.value("KASSA").toString(), "K1");
        // 1200 + 300 VAT + 150 fee + 20 hammer fee; no royalty, as the
        // object was loaded without one.
        QCOMPARE(row.value("KASSA_TOT_SUMMA").toLongLong(), 1670);
        QCOMPARE(row.value("START_PRICE").toString(), "300");
        QCOMPARE(row.value("SKICK").toString(), "Fint");
        QCOMPARE(row.value("CATEGORY").toString(), "Glas");
        // Columns the view does not own stay.
        QCOMPARE(row.value("BESKRIVNING_EXTRA").toString(), "<b>extra</b>");
        QCOMPARE(row.value("REDOVISAD").toString(), "Ja");
        QCOMPARE(objectRow(3).value("pris").toString(), "0");

        QCOMPARE(readLog(env), "UPPDATERING AV OBJEKTobnr:12,1 Beskr:Blå vas med lock Kundnr:40 Pris:1200 Bet:Ja "
                               "Datum:2024-05-01 Plats:Vårauktion Säljnr:105 Utropspris:400-500 "
                               "Bevakningspris:350 Återköp: 0 Objekttyp: 1 Kassa: K1\r\n\r\n");

        QCOMPARE(list.row(2), QStringList({"12,1", "105", "[Glas] Blå vas med lock", "40", "1 200", "Ja"}));
        QCOMPARE(list.row(1).at(0), "3");
        list.grid.setRow(2);
        list.grid.setCol(0);
        QVERIFY(!list.grid.cellPicture().isNull());
        QCOMPARE(list.grid.cellForeColor(), QColor(0, 0, 255));
    }

    void refusals_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("title");
        const QString apostrophe = "Ett olovligt tecken har används: '";
        QTest::newRow("apostrophe in the condition") << "tboxSkick" << "o'k" << apostrophe << "";
        QTest::newRow("apostrophe in the category") << "cboCategory" << "Glas'" << apostrophe << "";
        QTest::newRow("apostrophe in the cash desk") << "tboxKassa" << "K'1" << apostrophe << "";
        QTest::newRow("apostrophe before the buyer check") << "tboxAuktionsnr" << "7'" << apostrophe << "";
        QTest::newRow("buyer 7a") << "tboxAuktionsnr" << "7a" << "Felaktigt tecken givet som 'Kundnr'" << "";
        QTest::newRow("price 12,5 passes the reserve step")
            << "tboxPrisIKr" << "12,5" << "Felaktigt tecken givet som 'Pris....'" << "";
        QTest::newRow("price 12a") << "tboxPrisIKr" << "12a"
                                   << "Fel inträffade förmodligen på grund av felaktig inmatning av siffra!" << "Info";
        QTest::newRow("start price with letters")
            << "TboxStartPrice" << "3 hundra" << "Felaktigt tecken givet som 'Pris....'" << "";
        QTest::newRow("reserve 1,5") << "tboxBevakning" << "1,5" << "Felaktigt tecken givet som 'Bevakningspris'"
                                     << "";
        QTest::newRow("buyer not a customer")
            << "tboxAuktionsnr" << "99" << "Det finns ingen kund med angivet kundnr. Sparningen avbruten!" << "";
        QTest::newRow("buyer beyond every number") << "tboxAuktionsnr" << "99999999999999999999999"
                                                   << "Det finns ingen kund med angivet kundnr. Sparningen avbruten!"
                                                   << "";
    }

    void refusals()
    {
        QFETCH(QString, box);
        QFETCH(QString, text);
        QFETCH(QString, message);
        QFETCH(QString, title);
        insertObject(5, {{"pris", "100"}});
        frmVisaObjekt *view = openView(5);
        QVERIFY(view);
        view->tboxPrisIKr->setText("100");
        if (box == "cboCategory")
            view->cboCategory->setEditText(text);
        else
            view->findChild<QLineEdit *>(box)->setText(text);
        QVERIFY(!view->Command1_Click());
        QCOMPARE(messages.texts(), QStringList{message});
        QCOMPARE(messages.shown.first().icon, QMessageBox::Critical);
        QCOMPARE(messages.shown.first().title, title);
        QCOMPARE(objectRow(5).value("pris").toString(), "100");
        QCOMPARE(objectRow(5).value("datum").toString(), "2024-05-01 10:00:00");
        QVERIFY(readLog(env).isEmpty());

        // The view stays unsaved: closing asks, and No keeps nothing.
        QVERIFY(!view->bSparat);
        messages.clear();
        messages.answers << QMessageBox::No;
        QSignalSpy closed(view, &frmVisaObjekt::closed);
        view->cmdStäng_Click();
        QCOMPARE(messages.texts(), QStringList{"Spara ändringarna?"});
        QCOMPARE(closed.size(), 1);
    }

    void buyerWithLeadingZeros()
    {
        insertObject(5);
        frmVisaObjekt *view = openView(5);
        QVERIFY(view);
        view->tboxAuktionsnr->setText("007");
        view->tboxPrisIKr->setText("0050");
        QVERIFY(view->Command1_Click());
        QCOMPARE(view->tboxAuktionsnr->text(), "7");
        QCOMPARE(objectRow(5).value("kundnr_köp").toString(), "7");
        QCOMPARE(objectRow(5).value("pris").toString(), "50");
    }

    void automaticBuyerFromTheTopAdvanceBid_data()
    {
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("buyer");
        QTest::addColumn<QString>("saved");
        QTest::newRow("1800: the top bidder") << "1800" << "40" << "12";
        QTest::newRow("2000, the top bid itself") << "2000" << "" << "12";
        QTest::newRow("2500: the buyer typed") << "2500" << "40" << "40";
        QTest::newRow("0: not sold, the buyer stays") << "0" << "40" << "40";
        QTest::newRow("0 without a buyer: none stored") << "0" << "" << "";
    }

    void automaticBuyerFromTheTopAdvanceBid()
    {
        QFETCH(QString, price);
        QFETCH(QString, buyer);
        QFETCH(QString, saved);
        insertObject(5);
        insertBid("12", 5, "2000");
        insertBid("40", 5, "1500");
        frmVisaObjekt *view = openView(5);
        QVERIFY(view);
        QCOMPARE(view->tboxLägstaVinnandeBud->text(), "1525");
        view->tboxPrisIKr->setText(price);
        view->tboxAuktionsnr->setText(buyer);
        QVERIFY(view->Command1_Click());
        QCOMPARE(objectRow(5).value("kundnr_köp").toString(), saved);
        // No buyer is the empty text, never NULL.
        QVERIFY(!objectRow(5).value("kundnr_köp").isNull());
        QCOMPARE(view->tboxAuktionsnr->text(), saved);
    }

    // A buyer stored as NULL (by an earlier version) shows as no buyer; a
    // save that leaves the buyer box alone writes only what the clerk
    // changed, so the column is not touched (NULL and '' both mean no buyer
    // to every reader).
    void anUnchangedNullBuyerIsLeftAlone()
    {
        insertObject(5, {{"kundnr_köp", QVariant(QMetaType::fromType<QString>())}});
        QVERIFY(objectRow(5).value("kundnr_köp").isNull());
        frmVisaObjekt *view = openView(5);
        QVERIFY(view);
        QCOMPARE(view->tboxAuktionsnr->text(), "");
        view->tboxSkick->setText("Hel");
        QVERIFY(view->Command1_Click());
        QCOMPARE(objectRow(5).value("SKICK").toString(), "Hel");
        QVERIFY(objectRow(5).value("kundnr_köp").isNull());
    }

    void bidOnlyQuestion()
    {
        insertObject(5, {{"typ", "A"}, {"pris", "700"}});
        frmVisaObjekt *view = openView(5);
        QVERIFY(view);
        // Price as stored: no question.
        view->tboxKassa->setText("K2");
        QVERIFY(view->Command1_Click());
        QVERIFY(messages.shown.isEmpty());

        view->tboxPrisIKr->setText("900");
        messages.answers << QMessageBox::Yes;
        QVERIFY(!view->Command1_Click());
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(messages.shown.first().title, "Anbudsobjekt");
        QCOMPARE(messages.shown.first().text,
                 "Objektet är ett 'anbudsobjekt' vilket endast bör uppdateras via anbud! Ändrar du priset kommer "
                 "kanske slupriset att misstämma.\nVill du avbryta sparning?");
        QCOMPARE(objectRow(5).value("pris").toString(), "700");
        // Cancelled by the clerk: still unsaved, so nothing goes silently.
        QVERIFY(!view->bSparat);
    }

    void reserveQuestion()
    {
        insertObject(5, {{"bevakningspris", "1500"}});
        frmVisaObjekt *view = openView(5);
        QVERIFY(view);
        view->tboxPrisIKr->setText("1200");
        messages.answers << QMessageBox::Yes;
        QVERIFY(!view->Command1_Click());
        QCOMPARE(messages.texts(), QStringList{"Bevakningspris är större än angivet pris. Vill du avbryta?"});
        QCOMPARE(messages.shown.first().icon, QMessageBox::Question);
        QCOMPARE(objectRow(5).value("pris").toString(), "0");

        // An empty price counts as 0 and asks too; No saves.
        messages.clear();
        view->tboxPrisIKr->setText("");
        messages.answers << QMessageBox::No;
        QVERIFY(view->Command1_Click());
        QCOMPARE(messages.shown.size(), 1);
        QCOMPARE(view->tboxPrisIKr->text(), "0");

        // Bought back: no question; `pris` 0, the price kept in `top_bud`.
        messages.clear();
        ListGrid list({"5"});
        list.attach(view);
        view->tboxPrisIKr->setText("900");
        view->checkÅterköp->setChecked(true);
        QVERIFY(view->Command1_Click());
        QVERIFY(messages.shown.isEmpty());
        QCOMPARE(objectRow(5).value("pris").toString(), "0");
        QCOMPARE(objectRow(5).value("top_bud").toString(), "900");
        QCOMPARE(objectRow(5).value("återköp").toString(), "1");
        QCOMPARE(list.row(1).at(4), "0");
    }

    void unpaidClearsThePaidDate()
    {
        insertObject(5, {{"betald", "Ja"}, {"BETALD_DATUM", "2024-04-01 12:00:00"}});
        frmVisaObjekt *view = openView(5);
        QVERIFY(view);
        view->optNej->setChecked(true);
        QVERIFY(view->Command1_Click());
        QCOMPARE(objectRow(5).value("betald").toString(), "Nej");
        QVERIFY(objectRow(5).value("BETALD_DATUM").isNull());
    }

    void objectDeletedElsewhere()
    {
        insertObject(5);
        frmVisaObjekt *view = openView(5);
        QVERIFY(view);
        view->tboxPrisIKr->setText("300");
        ExecOrFail("DELETE FROM objekt WHERE objektnr = 5");
        QVERIFY(!view->Command1_Click());
        QCOMPARE(messages.texts(), QStringList{DeletedElsewhereText(EditedRow::Object)});
        QVERIFY(objectRow(5).isEmpty());
        QVERIFY(readLog(env).isEmpty());
        // Nothing is left to save: moving on or closing asks nothing.
        QVERIFY(view->bSparat);
    }

    // The engine refuses the commit (here a deferred foreign key that the
    // update leaves broken): nothing is stored, the log holds no entry for
    // it, the commit's own reason is shown, and the next save is stored and
    // logged as usual.
    void aFailedCommitLeavesNoLogEntryAndTheNextSaveWorks()
    {
        insertObject(5);
        ExecSqliteOrFail("CREATE TABLE probe_parent (id INTEGER PRIMARY KEY)");
        ExecSqliteOrFail("CREATE TABLE probe_child (parent INTEGER REFERENCES probe_parent (id) DEFERRABLE INITIALLY DEFERRED)");
        ExecSqliteOrFail("CREATE TRIGGER probe_break AFTER UPDATE ON objekt BEGIN INSERT INTO probe_child VALUES (1); END");
        ExecSqliteOrFail("PRAGMA foreign_keys = ON");
        frmVisaObjekt *view = openView(5);
        QVERIFY(view);
        view->tboxPrisIKr->setText("300");
        const bool saved = view->Command1_Click();
        ExecSqliteOrFail("PRAGMA foreign_keys = OFF");
        ExecSqliteOrFail("DROP TRIGGER probe_break");
        ExecOrFail("DROP TABLE probe_child");
        ExecOrFail("DROP TABLE probe_parent");
        QVERIFY(!saved);
        QCOMPARE(messages.shown.size(), 1);
        QVERIFY2(messages.shown.first().text.contains("FOREIGN KEY"), qPrintable(messages.shown.first().text));
        QCOMPARE(objectRow(5).value("pris").toString(), "0");
        QVERIFY(readLog(env).isEmpty());

        messages.clear();
        QVERIFY(view->Command1_Click());
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(" | ")));
        QCOMPARE(objectRow(5).value("pris").toString(), "300");
        QCOMPARE(readLog(env).count("UPPDATERING AV OBJEKT"), 1);
    }

    // Two objects that already share a number (stored before numbers were
    // kept unique): the save writes the one the view shows (the first
    // stored), found by its row, and leaves the other as it was.
    void twoObjectsOfOneNumberOnlyTheOneShownIsChanged()
    {
        insertObject(5, {{"beskrivning", "Vas"}});
        insertObject(5, {{"beskrivning", "Stol"}});
        frmVisaObjekt *view = openView(5);
        QVERIFY(view);
        QCOMPARE(view->tboxBeskrivning->toPlainText(), QString("Vas"));
        view->tboxPrisIKr->setText("300");
        QVERIFY(view->Command1_Click());
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(" | ")));
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt WHERE objektnr = 5 AND pris = '300' AND beskrivning = 'Vas'"), 1);
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt WHERE objektnr = 5 AND pris = '0' AND beskrivning = 'Stol'"), 1);
    }

    void listWithoutTheObjectsRow()
    {
        insertObject(5);
        insertObject(6);
        // The first row with an empty number cell receives the object.
        ListGrid list({"6", ""});
        frmVisaObjekt *view = openView(5);
        QVERIFY(view);
        list.attach(view);
        view->tboxPrisIKr->setText("100");
        QVERIFY(view->Command1_Click());
        QCOMPARE(list.row(2).at(0), "5");
        QCOMPARE(list.row(1).at(0), "6");

        // No such row at all (the list filled before another workstation
        // added the object): the object gets its row, in number order, and
        // nothing is said.
        ListGrid other({"6"});
        other.attach(view);
        view->tboxPrisIKr->setText("200");
        QVERIFY(view->Command1_Click());
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(" | ")));
        QCOMPARE(objectRow(5).value("pris").toString(), "200");
        QCOMPARE(other.grid.rows(), 3);
        QCOMPARE(other.row(1).mid(0, 1) + other.row(1).mid(4), QStringList({"5", "200", "Nej"}));
        QCOMPARE(other.row(2), QStringList({"6", "", "", "", "", ""}));
    }

    // Another workstation renumbers the lot shown (5 to 7) and this
    // workstation's list is filled again after it: the save lists the lot
    // under its new number, and adds no row for the number it has no more.
    void aLotRenumberedElsewhereIsListedUnderItsNewNumber()
    {
        insertObject(5);
        insertObject(6);
        insertObject(8);
        frmVisaObjekt *view = openView(5);
        QVERIFY(view);
        ExecOrFail("UPDATE objekt SET objektnr = ? WHERE auktionsnamn = ? AND objektnr = ?", {7.0, kAuction, 5.0});
        ListGrid list({"6", "7", "8"});
        list.attach(view);
        view->tboxPrisIKr->setText("400");
        QVERIFY(view->Command1_Click());
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(" | ")));
        QCOMPARE(objectRow(7).value("pris").toString(), "400");
        QCOMPARE(list.grid.rows(), 4);
        QCOMPARE(list.row(2).mid(0, 1) + list.row(2).mid(4), QStringList({"7", "400", "Nej"}));
        QCOMPARE(list.row(1).at(0) + list.row(3).at(0), "68");
    }

    void theNumberBoxOnlyNavigates()
    {
        insertObject(12, {{"pris", "100"}});
        insertObject(13, {{"pris", "300"}});
        frmVisaObjekt *view = openView(12);
        QVERIFY(view);
        ListGrid list({"12", "13"});
        list.attach(view);

        // Overwritten without Enter: "Spara" still saves the object shown.
        view->TboxObjektnr->setText("13");
        view->tboxPrisIKr->setText("150");
        QVERIFY(view->Command1_Click());
        QCOMPARE(objectRow(12).value("pris").toString(), "150");
        QCOMPARE(objectRow(13).value("pris").toString(), "300");
        QVERIFY(readLog(env).startsWith("UPPDATERING AV OBJEKTobnr:12 "));
        QCOMPARE(list.row(1).at(4), "150");
        QCOMPARE(list.row(2).at(4), "");

        // Unsaved edits, another number typed and Enter: the edits go to 12,
        // the view then shows 13 untouched.
        view->tboxPrisIKr->setText("175");
        view->TboxObjektnr->setText("13");
        messages.answers << QMessageBox::Yes;
        QTest::keyClick(view->TboxObjektnr, Qt::Key_Return);
        QCOMPARE(messages.texts(), QStringList{"Spara ändringarna?"});
        QCOMPARE(objectRow(12).value("pris").toString(), "175");
        QCOMPARE(objectRow(13).value("pris").toString(), "300");
        QCOMPARE(view->LoadedObjectNumber(), std::optional<double>(13));
        QCOMPARE(view->tboxPrisIKr->text(), "300");

        // A typed text that is no number goes nowhere and asks nothing.
        messages.clear();
        view->tboxPrisIKr->setText("310");
        for (const char *typed : {"13; DELETE FROM objekt", "abc", "10.1", ""}) {
            view->TboxObjektnr->setText(QString::fromUtf8(typed));
            QTest::keyClick(view->TboxObjektnr, Qt::Key_Return);
            view->mnuNästaObjekt_Click();
        }
        QVERIFY(messages.shown.isEmpty());
        QCOMPARE(view->LoadedObjectNumber(), std::optional<double>(13));
        QCOMPARE(objectRow(12).value("pris").toString(), "175");
    }

    void closing()
    {
        insertObject(5);
        frmVisaObjekt *view = openView(5);
        QVERIFY(view);
        QSignalSpy closed(view, &frmVisaObjekt::closed);

        // Clean: no question.
        view->close();
        QCOMPARE(closed.size(), 1);
        QVERIFY(messages.shown.isEmpty());
        closeView();

        // Yes whose save is refused keeps the view open with the edits.
        view = openView(5);
        QVERIFY(view);
        QSignalSpy closed2(view, &frmVisaObjekt::closed);
        view->tboxAuktionsnr->setText("7a");
        messages.answers << QMessageBox::Yes;
        view->mnuStäng_Click();
        QCOMPARE(messages.texts(), QStringList({"Spara ändringarna?", "Felaktigt tecken givet som 'Kundnr'"}));
        QCOMPARE(closed2.size(), 0);
        QVERIFY(view->isVisible());
        QCOMPARE(view->tboxAuktionsnr->text(), "7a");

        // Yes with a good buyer saves and closes; the question comes once.
        messages.clear();
        view->tboxAuktionsnr->setText("7");
        messages.answers << QMessageBox::Yes;
        view->cmdStäng_Click();
        QCOMPARE(messages.texts(), QStringList{"Spara ändringarna?"});
        QCOMPARE(closed2.size(), 1);
        QCOMPARE(objectRow(5).value("kundnr_köp").toString(), "7");
    }

    void reopeningMovesTheOpenView()
    {
        insertObject(5, {{"pris", "100"}});
        insertObject(6, {{"pris", "200"}});
        frmVisaObjekt *view = openView(5);
        QVERIFY(view);
        view->tboxPrisIKr->setText("120");
        messages.answers << QMessageBox::Yes;
        QCOMPARE(openView(6), view);
        QCOMPARE(objectRow(5).value("pris").toString(), "120");
        QCOMPARE(view->tboxPrisIKr->text(), "200");
    }
};

QTEST_MAIN(ObjectViewSaveTest)
#include "test_object_view_save.moc"
