// Several desks on one database never undo each other's work: a window that
// loaded a row and saves it later writes only what its user changed, the
// others' changes to other fields stay, and a change another desk made to the
// same field is named and kept, with nothing of the save stored. A row
// deleted meanwhile is never written back.
//
// Two real processes on each engine: the window in this process, the other
// desk a program of its own (tests/support/klubbix_probe.cpp) run through
// RunOtherDesk. Each class of cases runs on both engines (see main() at the
// end); the object cases are StaleObjectSavesTest.

#include "klubbix/objects/frmExtraText.h"
#include "klubbix/objects/frmVisaObjekt.h"
#include "platform/documents/DocumentOutput.h"
#include "shared/core/CurrentAuction.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modFilSparning.h"
#include "tests/klubbix/objects/ObjectViewFixture.h"
#include "tests/support/BothEngines.h"
#include "tests/support/Messages.h"
#include "tests/support/Rows.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestProgramFolder.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>

#include <memory>

using namespace klubbix;

namespace {

// --- What every class of cases shares ---------------------------------------------

// Runs the other desk, a program of its own on the same data source, with
// `command` (see klubbix_probe.cpp), and gives the lines it printed once it
// has ended; when it could not run or failed, one line saying so with what
// it wrote.
QStringList RunOtherDesk(const QStringList &command)
{
    QProcess desk;
    desk.start(QStringLiteral(KLUBBIX_PROBE), command);
    const bool ended = desk.waitForStarted() && desk.waitForFinished(120000);
    const QStringList lines = QString::fromUtf8(desk.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    if (!ended || desk.exitStatus() != QProcess::NormalExit || desk.exitCode() != 0)
        return {QStringLiteral("the other desk failed (%1): %2 %3")
                    .arg(desk.exitCode())
                    .arg(lines.join(u' '), QString::fromUtf8(desk.readAllStandardError()))};
    return lines;
}

// The last line the other desk printed for `command`: what its action came to.
QString OtherDesk(const QStringList &command)
{
    const QStringList lines = RunOtherDesk(command);
    return lines.isEmpty() ? QStringLiteral("(nothing)") : lines.last();
}

// Every row of `table` in the order stored, each as its values joined: to
// tell that a save left a table as it was.
QStringList TableRows(const QString &table)
{
    QSqlQuery query(gblConnection());
    QStringList rows;
    if (!query.exec(QStringLiteral("SELECT * FROM %1 ORDER BY rowid").arg(table)))
        return {QStringLiteral("failed: ") + table};
    while (query.next()) {
        QStringList values;
        for (int i = 0; i < query.record().count(); ++i)
            values << query.value(i).toString();
        rows << values.join(u'|');
    }
    return rows;
}

// What the save says when another desk changed what it wrote, naming `fields`.
QString ChangedElsewhere(const QString &fields)
{
    return QStringLiteral("Objektet har ändrats på en annan arbetsplats sedan det visades: ") + fields +
           QStringLiteral(". Ingenting har sparats; objektet visas nu som det är sparat.");
}

// --- The objects -----------------------------------------------------------------------

using ov::kAuction;

QVariantMap objectRow(double number) { return ObjectColumns(number, kAuction); }

} // namespace

// The object view, its receipt commands and the extra description, each in
// this process while the other desk sells, pays, edits or deletes the same
// object. Lot 11 and 16 are unsold, lot 12 is sold for 2 000 to buyer 1,
// unpaid; fees 25 % VAT, 12,5 % buyer's fee, hammer fee 20.
class StaleObjectSavesTest : public QObject
{
    Q_OBJECT
    const SqlEngine engine_;
    std::unique_ptr<TestEnvironment> env;
    std::unique_ptr<TestProgramFolder> folder;
    MessageFixture messages;
    RecordingOutput output;

    frmVisaObjekt *openView(double number)
    {
        gblCurrentObjectNumber = number;
        return frmVisaObjekt::Open();
    }

public:
    explicit StaleObjectSavesTest(SqlEngine engine) : engine_(engine) {}

private Q_SLOTS:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        OPEN_UPGRADED_ON(*env, engine_);
        folder = std::make_unique<TestProgramFolder>(env->root(), false, QStringList());
        folder->use();
        // The auction as the other desk reads it, and as this one has it open.
        ExecOrFail("INSERT INTO auktion (namn, datum, moms, kopareavgift, slagavgift) "
                   "VALUES (?, '2024-05-01', '25', '12,5', '20')",
                   {kAuction});
        ov::openAuction();
        gblSettings.ReceiptCopies = QStringLiteral("1");
        messages.install();
        messages.clear();
        for (qint64 customer : {1, 4, 5, 100})
            InsertCustomer(customer);
        InsertObject(11, {{"beskrivning", "Vas"}}, kAuction);
        InsertObject(12, {{"beskrivning", "Skiva"}, {"pris", "2000"}, {"top_bud", "2000"}, {"kundnr_köp", "1"}},
                     kAuction);
        InsertObject(16, {{"beskrivning", "Lampa"}}, kAuction);
        output = RecordingOutput();
        SetDocumentOutput(&output);
        SetPrinterChooser([] {
            PrinterChoice choice;
            choice.printer = QStringLiteral("Disken");
            return choice;
        });
    }
    void cleanup()
    {
        if (frmVisaObjekt *view = frmVisaObjekt::Instance()) {
            view->bSparat = true;
            view->close();
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SetPrinterChooser({});
        SetDocumentOutput(nullptr);
        SetMessageHook({});
        QVERIFY2(messages.unanswered.isEmpty(), qPrintable(messages.unanswered.join(" | ")));
        CloseDatabaseConnection();
        folder.reset();
        env.reset();
    }

    // The auctioneer's desk sells the lot while the clerk's view shows it
    // unsold; the clerk saves a condition or a description: the sale stays,
    // the clerk's change is stored beside it, and the view shows the sale.
    void aSaleElsewhereSurvivesTheViewsSave_data()
    {
        QTest::addColumn<double>("lot");
        QTest::addColumn<QString>("price");
        QTest::addColumn<QString>("buyer");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("text");
        QTest::newRow("condition") << 11.0 << "700" << "5" << "tboxSkick" << "SKICK" << "Spricka i glaset";
        QTest::newRow("description") << 16.0 << "1600" << "4" << "tboxBeskrivning" << "beskrivning" << "Mässingslampa";
    }
    void aSaleElsewhereSurvivesTheViewsSave()
    {
        QFETCH(double, lot);
        QFETCH(QString, price);
        QFETCH(QString, buyer);
        QFETCH(QString, box);
        QFETCH(QString, column);
        QFETCH(QString, text);
        frmVisaObjekt *view = openView(lot);
        QVERIFY(view);
        QCOMPARE(OtherDesk({"view-save", kAuction, QString::number(lot), "tboxPrisIKr=" + price,
                            "tboxAuktionsnr=" + buyer}),
                 QString("saved"));
        const QVariantMap sold = objectRow(lot);

        if (auto *line = view->findChild<QLineEdit *>(box))
            line->setText(text);
        else
            view->findChild<QPlainTextEdit *>(box)->setPlainText(text);
        QVERIFY(view->Command1_Click());
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(" | ")));

        const QVariantMap stored = objectRow(lot);
        QCOMPARE(stored.value(column).toString(), text);
        for (const char *kept : {"pris", "top_bud", "kundnr_köp", "KASSA_TOT_SUMMA", "betald"})
            QCOMPARE(stored.value(kept), sold.value(kept));
        QCOMPARE(stored.value("pris").toString(), price);
        QCOMPARE(stored.value("kundnr_köp").toString(), buyer);
        // The view shows the row as stored once the save is done, and its
        // next save starts from it.
        QTRY_COMPARE(view->tboxPrisIKr->text(), price);
        QCOMPARE(view->tboxAuktionsnr->text(), buyer);
        QVERIFY(view->bSparat);
        view->tboxKassa->setText("K3");
        QVERIFY(view->Command1_Click());
        QCOMPARE(objectRow(lot).value("KASSA").toString(), QString("K3"));
        QCOMPARE(objectRow(lot).value("pris").toString(), price);
    }

    // The payment desk takes lot 12's payment while the view shows it
    // unpaid; the view then saves a condition: the lot stays paid, and the
    // receipt's rows and the income are as the desk left them.
    void aPaymentElsewhereSurvivesTheViewsSave()
    {
        frmVisaObjekt *view = openView(12);
        QVERIFY(view);
        QVERIFY(view->optNej->isChecked());
        const QString go = env->root() + "/go";
        QFile(go).open(QIODevice::WriteOnly);
        QVERIFY(OtherDesk({"pay", kAuction, "1", "1", go}).startsWith("paid 1 "));
        const QVariantMap paid = objectRow(12);
        QCOMPARE(paid.value("betald").toString(), QString("Ja"));
        const QStringList receipts = TableRows("kvitto");
        const QStringList income = TableRows("inkomster");
        QVERIFY(!receipts.isEmpty());
        QCOMPARE(income.size(), 1);

        view->tboxSkick->setText("Repa på skivan");
        QVERIFY(view->Command1_Click());
        const QVariantMap stored = objectRow(12);
        QCOMPARE(stored.value("SKICK").toString(), QString("Repa på skivan"));
        QCOMPARE(stored.value("betald").toString(), QString("Ja"));
        QCOMPARE(stored.value("BETALD_DATUM"), paid.value("BETALD_DATUM"));
        QCOMPARE(TableRows("kvitto"), receipts);
        QCOMPARE(TableRows("inkomster"), income);
        QTRY_VERIFY(view->optJa->isChecked());
    }

    // The two desks change different fields of one lot: both are kept.
    void differentFieldsOfOneLotAreBothKept()
    {
        frmVisaObjekt *view = openView(16);
        QVERIFY(view);
        QCOMPARE(OtherDesk({"view-save", kAuction, "16", "tboxKassa=K2", "cboCategory=Belysning"}), QString("saved"));
        view->tboxUtropspris->setText("500-700");
        view->TboxStartPrice->setText("300");
        QVERIFY(view->Command1_Click());
        const QVariantMap stored = objectRow(16);
        QCOMPARE(stored.value("KASSA").toString(), QString("K2"));
        QCOMPARE(stored.value("CATEGORY").toString(), QString("Belysning"));
        QCOMPARE(stored.value("utropspris").toString(), QString("500-700"));
        QCOMPARE(stored.value("START_PRICE").toString(), QString("300"));
        QTRY_COMPARE(view->tboxKassa->text(), QString("K2"));
        QCOMPARE(view->cboCategory->currentText(), QString("Belysning"));
        QCOMPARE(view->tboxUtropspris->text(), QString("500-700"));
    }

    // Both desks sell the same lot: the second save is refused, naming what
    // the first stored; nothing of it is stored (its condition neither), the
    // view shows the stored row, and the clerk's next save goes through.
    void theSameFieldChangedOnBothDesksIsRefusedAndNamed()
    {
        frmVisaObjekt *view = openView(11);
        QVERIFY(view);
        QCOMPARE(OtherDesk({"view-save", kAuction, "11", "tboxPrisIKr=700", "tboxAuktionsnr=5"}), QString("saved"));
        const QVariantMap sold = objectRow(11);

        view->tboxPrisIKr->setText("900");
        view->tboxAuktionsnr->setText("4");
        view->tboxSkick->setText("Hel");
        QVERIFY(view->cmdRäknaOm_Click());
        QVERIFY(!view->Command1_Click());
        QCOMPARE(messages.texts(), QStringList{ChangedElsewhere("Pris 700, KöpareNr 5")});
        QCOMPARE(objectRow(11), sold);
        QCOMPARE(view->tboxPrisIKr->text(), QString("700"));
        QCOMPARE(view->tboxAuktionsnr->text(), QString("5"));
        QCOMPARE(view->tboxSkick->text(), QString());
        QCOMPARE(view->tboxPrisInkMoms->text(), QString("982"));
        QVERIFY(view->bSparat);

        messages.clear();
        view->tboxSkick->setText("Hel");
        QVERIFY(view->Command1_Click());
        QVERIFY(messages.shown.isEmpty());
        QCOMPARE(objectRow(11).value("SKICK").toString(), QString("Hel"));
        QCOMPARE(objectRow(11).value("pris").toString(), QString("700"));
        QCOMPARE(objectRow(11).value("kundnr_köp").toString(), QString("5"));
    }

    // The other desk deletes the lot before the view saves it: the save says
    // so and the lot is not written back to life.
    void aLotDeletedElsewhereStaysDeleted()
    {
        frmVisaObjekt *view = openView(16);
        QVERIFY(view);
        QCOMPARE(OtherDesk({"delete-object", kAuction, "16"}), QString("deleted"));
        view->tboxSkick->setText("Hel");
        QVERIFY(!view->Command1_Click());
        QCOMPARE(messages.texts(), QStringList{"Objektnummer saknas!"});
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt WHERE auktionsnamn = ? AND objektnr = 16", {kAuction}),
                 qint64(0));
    }

    // The cash receipt (F9) sells the lot as the view shows it, without a
    // buyer: when the other desk sold it meanwhile, nothing is saved,
    // printed or booked; a change to another field lets it through.
    void theCashReceiptMeetsAnotherDesksChange_data()
    {
        QTest::addColumn<QStringList>("otherDesk");
        QTest::addColumn<QString>("refusal");
        QTest::newRow("sold elsewhere") << QStringList{"tboxPrisIKr=700", "tboxAuktionsnr=5"}
                                        << ChangedElsewhere("Pris 700, KöpareNr 5");
        QTest::newRow("described elsewhere") << QStringList{"tboxBeskrivning=Vas med lock"} << QString();
    }
    void theCashReceiptMeetsAnotherDesksChange()
    {
        QFETCH(QStringList, otherDesk);
        QFETCH(QString, refusal);
        frmVisaObjekt *view = openView(11);
        QVERIFY(view);
        QCOMPARE(OtherDesk(QStringList{"view-save", kAuction, "11"} + otherDesk), QString("saved"));
        const QVariantMap before = objectRow(11);

        view->tboxPrisIKr->setText("300");
        QVERIFY(view->cmdRäknaOm_Click());
        view->mnuKvittoTillSkrivare->trigger();
        const QVariantMap stored = objectRow(11);
        if (!refusal.isEmpty()) {
            QCOMPARE(messages.texts(), QStringList{refusal});
            QCOMPARE(stored, before);
            QCOMPARE(QueryCount("SELECT count(*) FROM kvitto"), qint64(0));
            QCOMPARE(QueryCount("SELECT count(*) FROM inkomster"), qint64(0));
            QVERIFY(output.delivered().isEmpty());
            QCOMPARE(view->tboxAuktionsnr->text(), QString("5"));
            return;
        }
        QVERIFY2(messages.shown.isEmpty(), qPrintable(messages.texts().join(" | ")));
        QCOMPARE(stored.value("betald").toString(), QString("Ja"));
        QCOMPARE(stored.value("pris").toString(), QString("300"));
        QCOMPARE(stored.value("beskrivning").toString(), QString("Vas med lock"));
        QCOMPARE(QueryCount("SELECT count(*) FROM kvitto WHERE kvittonr = 1"), qint64(1));
        QCOMPARE(TableRows("inkomster").size(), 1);
        QCOMPARE(QueryCount("SELECT total_summa FROM inkomster"), qint64(433));
        QCOMPARE(output.delivered().size(), 1);
    }

    // The extra description: another desk's text is never overwritten
    // unseen; the window shows it, and the clerk's next save goes through.
    void anExtraDescriptionChangedElsewhereIsKept()
    {
        frmExtraText window;
        window.CurrentObno = "11";
        window.Form_Load();
        QCOMPARE(OtherDesk({"extra-text", kAuction, "11", "<b>Signerad</b>"}), QString("saved"));

        window.tboxExtratext->setPlainText("Äkta silver");
        window.Command1_Click();
        QCOMPARE(window.result(), int(QDialog::Rejected));
        QCOMPARE(messages.texts(), QStringList{ChangedElsewhere("Extra beskrivning <b>Signerad</b>")});
        QCOMPARE(objectRow(11).value("BESKRIVNING_EXTRA").toString(), QString("<b>Signerad</b>"));
        QCOMPARE(window.tboxExtratext->toPlainText(), QString("<b>Signerad</b>"));

        window.tboxExtratext->setPlainText("Äkta silver");
        window.Command1_Click();
        QCOMPARE(window.result(), int(QDialog::Accepted));
        QCOMPARE(objectRow(11).value("BESKRIVNING_EXTRA").toString(), QString("Äkta silver"));
    }
};

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    app.setAttribute(Qt::AA_Use96Dpi, true);
    QTEST_SET_MAIN_SOURCE_PATH
    // Each class of cases runs on each engine in turn.
    return ExecOnEachEngine<StaleObjectSavesTest>(argc, argv);
}

#include "test_stale_saves_pg.moc"
