// A paid lot is known by its own key: whatever its number, its words, the
// interface language or its buyer box become after the sale, F9 books it
// once, names the receipt it was paid under and prints that receipt again
// under its own number, asking for the printer only when the clerk wants it;
// a paid lot's stored total stays what was paid. Rows an earlier release
// wrote, which carry no key, are known by their words in any language.

#include "tests/klubbix/test_one_sale_one_booking_pg/Cases.h"
#include "tests/klubbix/test_one_sale_one_booking_pg/Sales.h"

#include "tests/klubbix/objects/ObjectViewFixture.h"
#include "shared/data/modCheckVersions.h"
#include "tests/support/Rows.h"

#include <QAction>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>

#include <functional>
#include <memory>

namespace {

using namespace one_sale;
using ov::kAuction;

QString stored(const char *column, double lot)
{
    return StoredText(QStringLiteral("SELECT %1 FROM objekt WHERE auktionsnamn = ? AND objektnr = ?")
                          .arg(QString::fromUtf8(column)),
                      {kAuction, lot});
}

const QString kAgain = QStringLiteral("\nVill du skriva ut kvittot igen med samma nummer?");

void useLanguage(qint16 language)
{
    gblTranslationOn = true;
    gblLanguageIndex = language;
    LoadTranslations();
}

} // namespace

// The auction: VAT 25 %, buyer's fee 20 %, hammer fee 25; one receipt a
// sale. Customers 6, 10 and 100 (the lots' seller); lot 900 is always the
// next lot after a sale.
class LotKnownByItsKey : public QObject
{
    Q_OBJECT
    const SqlEngine engine_;
    std::unique_ptr<TestEnvironment> env;
    ov::ReceiptDesk desk;

    // F9 on `lot` in a view of its own, answered by the messages it gives.
    frmVisaObjekt *sell(double lot)
    {
        ov::closeView();
        frmVisaObjekt *view = ov::openView(lot);
        if (view)
            view->mnuKvittoTillSkrivare->trigger();
        return view;
    }
    // Another desk renumbers the lot `from`.
    void renumber(double from, double to)
    {
        QCOMPARE(OtherDesk({"renumber", kAuction, QString::number(from), QString::number(to)}),
                 QString("renumbered"));
    }
    // The payment desk, a program of its own, takes buyer `buyer`'s payment.
    void payAtTheDesk(int buyer)
    {
        const QString go = env->root() + "/go-pay";
        QCOMPARE(OtherDesk({"pay", kAuction, QString::number(buyer), QString::number(buyer), go}, go),
                 QString("paid %1 1").arg(buyer));
    }
    // The lot's view, changed by `edit`, saved with "Spara".
    void saveWith(double lot, const std::function<void(frmVisaObjekt *)> &edit)
    {
        ov::closeView();
        frmVisaObjekt *view = ov::openView(lot);
        QVERIFY(view);
        edit(view);
        QVERIFY(view->Command1_Click());
    }

public:
    explicit LotKnownByItsKey(SqlEngine engine) : engine_(engine) {}

private Q_SLOTS:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        OPEN_UPGRADED_ON(*env, engine_);
        desk.start(*env, QStringLiteral("20"), QStringLiteral("25"), {6, 10, 100});
        InsertObject(900, {{"beskrivning", "Sista"}}, kAuction);
    }
    void cleanup()
    {
        desk.finish();
        env.reset();
    }

    // What happened to the lot before (`situation`), then the clerk presses
    // F9 on lot `lot` and answers `answer`: he is told `said` (nothing for a
    // new sale), a receipt stating `stated` goes out (none when empty), the
    // payment rows and the receipt numbers are as given, and the lot's
    // stored total is `total` (not looked at when empty). The printer is
    // asked for a receipt that goes out only, after any question.
    void eachSaleIsKnownByItsLot_data()
    {
        QTest::addColumn<QString>("situation");
        QTest::addColumn<double>("lot");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QString>("said");
        QTest::addColumn<QString>("stated");
        QTest::addColumn<qint64>("income");
        QTest::addColumn<QStringList>("receipts");
        QTest::addColumn<QString>("total");
        const int yes = QMessageBox::Yes, no = QMessageBox::No, none = QMessageBox::NoButton;
        QTest::newRow("renumbered after the sale")
            << "renumbered" << 230.0 << yes << PaidWithNumber(1) + kAgain << "Kvitto nr: 1" << qint64(1)
            << QStringList{"1"} << "";
        QTest::newRow("a lot that took a sold lot's old number")
            << "old number" << 32.0 << none << "" << "Kvitto nr: 2" << qint64(2) << QStringList{"1", "2"} << "";
        QTest::newRow("booked in English, F9 in Swedish")
            << "language" << 41.0 << no << PaidWithNumber(1) + kAgain << "" << qint64(1) << QStringList{"1"} << "";
        QTest::newRow("paid at the desk, buyer emptied and saved")
            << "desk" << 5.0 << none << PaidWithNumber(1) << "" << qint64(1) << QStringList{"1"} << "";
        QTest::newRow("two identical lots")
            << "twins" << 20.0 << yes << PaidWithNumber(1) + kAgain << "Kvitto nr: 1" << qint64(2)
            << QStringList{"1", "2"} << "";
        QTest::newRow("description corrected")
            << "description" << 50.0 << no << PaidWithNumber(1) + kAgain << "" << qint64(1) << QStringList{"1"}
            << "";
        QTest::newRow("a paid lot's note saved after a fee change")
            << "fees" << 2.0 << none
            << "Det går bara skriva ut kontant kvitto här. Dvs, objektet kan inte vara knytet till en köpare."
            << "" << qint64(1) << QStringList{"1"} << "1475";
        QTest::newRow("F9 on a paid lot")
            << "paid" << 60.0 << yes << PaidWithNumber(1) + kAgain << "Kvitto nr: 1" << qint64(1)
            << QStringList{"1"} << "";
        QTest::newRow("an older database's rows, without the key")
            << "older" << 70.0 << yes << PaidWithNumber(3) + kAgain << "Kvitto nr: 3" << qint64(1)
            << QStringList{"3", "3"} << "";
    }
    void eachSaleIsKnownByItsLot()
    {
        QFETCH(QString, situation);
        QFETCH(double, lot);
        QFETCH(int, answer);
        QFETCH(QString, said);
        QFETCH(QString, stated);
        QFETCH(qint64, income);
        QFETCH(QStringList, receipts);
        QFETCH(QString, total);
        const QVariantMap sold{{"pris", "750"}, {"top_bud", "750"}};

        if (situation == "renumbered") {
            // Lot 30 sold (receipt 1), then its number corrected.
            InsertObject(30, sold, kAuction);
            QVERIFY(sell(30));
            renumber(30, 230);
        } else if (situation == "old number") {
            // Lot 31 marked paid with Spara; lot 32 sold (receipt 1); 32
            // becomes 232 and 31 takes 32.
            InsertObject(31, sold, kAuction);
            InsertObject(32, {{"pris", "600"}, {"top_bud", "600"}}, kAuction);
            saveWith(31, [](frmVisaObjekt *view) { view->optJa->setChecked(true); });
            QVERIFY(sell(32));
            renumber(32, 232);
            renumber(31, 32);
        } else if (situation == "language") {
            InsertObject(41, sold, kAuction);
            useLanguage(2);
            QVERIFY(sell(41));
            QCOMPARE(StoredText("SELECT beskrivning FROM inkomster"), QString("Payment for object:41"));
            useLanguage(1);
        } else if (situation == "desk") {
            // Buyer 10 pays for lot 5 at the desk; its buyer box is emptied
            // and saved.
            InsertObject(5, {{"pris", "360"}, {"top_bud", "360"}, {"kundnr_köp", "10"}}, kAuction);
            payAtTheDesk(10);
            saveWith(5, [](frmVisaObjekt *view) { view->tboxAuktionsnr->clear(); });
            QCOMPARE(stored("betald", 5), QString("Ja"));
            QCOMPARE(stored("kundnr_köp", 5), QString());
        } else if (situation == "twins") {
            // Two chairs alike, one seller: F9 on each (receipts 1 and 2).
            for (double twin : {20.0, 21.0})
                InsertObject(twin, {{"beskrivning", "Stol"}, {"pris", "500"}, {"top_bud", "500"}}, kAuction);
            frmVisaObjekt *view = sell(20);
            QVERIFY(view);
            QCOMPARE(view->TboxObjektnr->text(), QString("21"));
            view->mnuKvittoTillSkrivare->trigger();
        } else if (situation == "description") {
            InsertObject(50, {{"beskrivning", "Vas"}, {"pris", "800"}, {"top_bud", "800"}}, kAuction);
            QVERIFY(sell(50));
            saveWith(50, [](frmVisaObjekt *view) { view->tboxBeskrivning->setPlainText("Vas, blå"); });
        } else if (situation == "fees") {
            // Buyer 6 pays 1 475 for lot 2 at the desk (1 000: VAT 250, fee
            // 200, hammer fee 25); the buyer's fee is then raised to 25 % and
            // a condition note saved.
            InsertObject(2, {{"pris", "1000"}, {"top_bud", "1000"}, {"kundnr_köp", "6"}, {"KASSA_TOT_SUMMA", 1475}},
                         kAuction);
            payAtTheDesk(6);
            ExecOrFail("UPDATE auktion SET kopareavgift = '25'");
            gblBuyerFeePercent = "25";
            saveWith(2, [](frmVisaObjekt *view) { view->tboxSkick->setText("Repa i lacken"); });
            QCOMPARE(stored("skick", 2), QString("Repa i lacken"));
        } else if (situation == "paid") {
            InsertObject(60, sold, kAuction);
            QVERIFY(sell(60));
        } else if (situation == "older") {
            // A database of an earlier release, without the column naming
            // the lot: lot 70 sold there with the interface in English,
            // receipt 3 (two copies) and its payment row. The start-up's
            // upgrade then adds the column, the rows keeping none.
            for (const char *table : {"kvitto", "inkomster"}) {
                const QString index = QStringLiteral("DROP INDEX %1_objekt_rad").arg(table);
                const QString column = QStringLiteral("ALTER TABLE %1 DROP COLUMN objekt_rad").arg(table);
                if (engine_ == SqlEngine::Sqlite) {
                    ExecSqliteOrFail(index);
                    ExecSqliteOrFail(column);
                } else {
                    QCOMPARE(env->runOnServerDatabase(index + "; " + column), QString());
                }
            }
            InsertObject(70, {{"beskrivning", "Byrå"}, {"pris", "900"}, {"top_bud", "900"}, {"betald", "Ja"}},
                         kAuction);
            for (int copy = 0; copy < 2; ++copy)
                ExecOrFail("INSERT INTO kvitto (kvittonr, datum, tid, auktionsnamn, kundnr_köp, kundnr_sälj, txt) "
                           "VALUES (3, '2024-05-01', '12:00:00', ?, '0', '100', 'Price: 900.  Byrå')",
                           {kAuction});
            ExecOrFail("INSERT INTO inkomster (auktionsnamn, summa_pris, summa_slag, summa_avgift, summa_moms, "
                       "summa_dds, total_summa, datum, typ, beskrivning) "
                       "VALUES (?, 900, 25, 180, 225, 0, 1330, '2024-05-01', 'Kontant', 'Payment for object:70')",
                       {kAuction});
            gblSettings.SchemaVersion = ProgramVersionText();
            QVERIFY(UpgradeDatabaseSchema());
            QCOMPARE(desk.messages.texts(), QStringList{"Databasen har uppdaterats utan problem!"});
            desk.messages.clear();
            QCOMPARE(QueryCount("SELECT count(*) FROM kvitto WHERE objekt_rad IS NULL"), qint64(2));
            QCOMPARE(QueryCount("SELECT count(*) FROM inkomster WHERE objekt_rad IS NULL"), qint64(1));
            useLanguage(1);
        }
        if (QTest::currentTestFailed())
            return;
        QVERIFY2(desk.messages.shown.isEmpty(), qPrintable(desk.messages.texts().join(" | ")));

        // The clerk's F9, each printer dialog noting how many messages came
        // before it.
        QList<qsizetype> dialogsAfter;
        SetPrinterChooser([&] {
            dialogsAfter << desk.messages.shown.size();
            PrinterChoice choice;
            choice.printer = QStringLiteral("Disken");
            return choice;
        });
        desk.messages.clear();
        if (answer != QMessageBox::NoButton)
            desk.messages.answers << QMessageBox::StandardButton(answer);
        const qsizetype delivered = desk.output.delivered().size();
        QVERIFY(sell(lot));

        QCOMPARE(desk.messages.texts(), said.isEmpty() ? QStringList() : QStringList{said});
        QCOMPARE(desk.output.delivered().size(), delivered + (stated.isEmpty() ? 0 : 1));
        if (!stated.isEmpty())
            QCOMPARE(StatedNumber(desk.output.delivered().last()), stated);
        const QList<qsizetype> asked = stated.isEmpty() ? QList<qsizetype>() : QList<qsizetype>{said.isEmpty() ? 0 : 1};
        QCOMPARE(dialogsAfter, asked);
        QCOMPARE(IncomeRows(), income);
        QCOMPARE(ReceiptNumbers(), receipts);
        QCOMPARE(stored("betald", lot), QString("Ja"));
        if (!total.isEmpty())
            QCOMPARE(stored("kassa_tot_summa", lot), total);
    }
};

ONE_SALE_CASES(LotKnownByItsKey);

#include "lot_key.moc"
