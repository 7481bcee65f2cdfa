// A cash sale is booked once: F9 on a lot whose sale is booked already (a
// retry after a failed print, after the program was started again, a lot
// another desk sold meanwhile) books nothing, says the lot is paid with its
// receipt number and prints that receipt again under the same number; a
// paid mark without a booking is booked once; a refused F9 leaves the paid
// option as stored; a lot number several rows hold is refused.

#include "tests/klubbix/test_one_sale_one_booking_pg/Cases.h"
#include "tests/klubbix/test_one_sale_one_booking_pg/Sales.h"

#include "platform/data/OdbcDsn.h"
#include "shared/core/ChangedElsewhere.h"
#include "shared/data/SqlDialect.h"
#include "tests/klubbix/objects/ObjectViewFixture.h"
#include "tests/support/Rows.h"

#include <QAction>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>

#include <memory>

namespace booking {

using ov::kAuction;

QString column(double lot, const char *name)
{
    return StoredText(QStringLiteral("SELECT %1 FROM objekt WHERE auktionsnamn = ? AND objektnr = ?")
                          .arg(QString::fromUtf8(name)),
                      {kAuction, lot});
}

using one_sale::IncomeRows;
using one_sale::PaidWithNumber;
using one_sale::ReceiptNumbers;
using one_sale::StatedNumber;

// The next line a running desk prints; empty when none comes.
QString nextLine(QProcess &desk)
{
    while (!desk.canReadLine())
        if (!desk.waitForReadyRead(120000))
            return QString();
    return QString::fromUtf8(desk.readLine()).trimmed();
}

} // namespace booking

// The auction: VAT 25 %, buyer's fee 20 %, hammer fee 25, royalty 5 % above
// 2 000; one receipt a sale. Customers 5 and 100 (the lots' seller).
class CashSaleBookedOnce : public QObject
{
    Q_OBJECT
    const SqlEngine engine_;
    std::unique_ptr<TestEnvironment> env;
    ov::ReceiptDesk desk;

public:
    explicit CashSaleBookedOnce(SqlEngine engine) : engine_(engine) {}

private Q_SLOTS:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        OPEN_UPGRADED_ON(*env, engine_);
        desk.start(*env, QStringLiteral("20"), QStringLiteral("25"), {5, 100});
        gblSettings.DdsThreshold = 2000;
        // 1 002: VAT 250, fee 200, hammer fee 25, total 1 477.
        using ov::kAuction;
        InsertObject(10, {{"beskrivning", "Fat"}, {"pris", "1002"}, {"top_bud", "1002"}}, kAuction);
        InsertObject(11, {{"beskrivning", "Skål"}, {"pris", "600"}, {"top_bud", "600"}}, kAuction);
        InsertObject(12, {{"beskrivning", "Kanna"}}, kAuction);
    }
    void cleanup()
    {
        desk.finish();
        env.reset();
    }

    // The receipt of F9 does not go out (no printer); the clerk presses F9
    // again, on the view that stayed on the lot or after the program was
    // started again: one booking, and the receipt printed under the number
    // it was booked with.
    void aRetryPrintsTheSameReceipt_data()
    {
        QTest::addColumn<bool>("restarted");
        QTest::newRow("F9 again") << false;
        QTest::newRow("after a restart") << true;
    }
    void aRetryPrintsTheSameReceipt()
    {
        using namespace booking;
        QFETCH(bool, restarted);
        frmVisaObjekt *view = ov::openView(10);
        QVERIFY(view);
        desk.output.failDeliver = QStringLiteral("Skrivaren svarar inte");
        view->mnuKvittoTillSkrivare->trigger();
        QCOMPARE(desk.messages.texts(), QStringList{"Betalningen är registrerad med kvittonummer 1. Kvittot kunde "
                                                    "inte skrivas ut: Skrivaren svarar inte"});
        QCOMPARE(view->TboxObjektnr->text(), QString("10"));
        QVERIFY(view->optJa->isChecked());
        if (restarted) {
            ov::closeView();
            view = ov::openView(10);
            QVERIFY(view);
        }

        desk.output.failDeliver.clear();
        desk.messages.clear();
        desk.messages.answers << QMessageBox::Yes;
        const qsizetype tried = desk.output.delivered().size();
        view->mnuKvittoTillSkrivare->trigger();
        QCOMPARE(desk.messages.texts(),
                 QStringList{PaidWithNumber(1) + "\nVill du skriva ut kvittot igen med samma nummer?"});
        QCOMPARE(desk.output.delivered().size(), tried + 1);
        QCOMPARE(StatedNumber(desk.output.delivered().last()), QString("Kvitto nr: 1"));
        QCOMPARE(IncomeRows(), qint64(1));
        QCOMPARE(StoredText("SELECT total_summa FROM inkomster"), QString("1477"));
        QCOMPARE(ReceiptNumbers(), QStringList{"1"});
        // The receipt went out: on to the next lot, as after any F9.
        QCOMPARE(view->TboxObjektnr->text(), QString("11"));

        // Pressed again on the sold lot, and answered no: nothing at all.
        ov::closeView();
        view = ov::openView(10);
        QVERIFY(view);
        desk.messages.clear();
        desk.messages.answers << QMessageBox::No;
        view->mnuKvittoTillExcel->trigger();
        QCOMPARE(desk.messages.texts(),
                 QStringList{PaidWithNumber(1) + "\nVill du visa kvittot igen med samma nummer?"});
        QCOMPARE(desk.output.delivered().size(), tried + 1);
        QCOMPARE(ReceiptNumbers(), QStringList{"1"});
        QCOMPARE(IncomeRows(), qint64(1));
    }

    // F9's move to the next lot lands on a lot another desk (a program of
    // its own) sold over the counter meanwhile: F9 there books nothing and
    // names the other desk's receipt.
    void aLotSoldAtAnotherDeskIsNotBookedAgain()
    {
        using namespace booking;
        frmVisaObjekt *view = ov::openView(10);
        QVERIFY(view);
        const QString go = env->root() + "/go";
        QProcess other;
        other.start(QStringLiteral(KLUBBIX_PROBE), {"cash-sales", kAuction, "11", "11", "F9", go});
        QCOMPARE(nextLine(other), QString("ready 11"));
        QFile(go + ".11").open(QIODevice::WriteOnly);
        QCOMPARE(nextLine(other), QString("sold 11 1"));
        QVERIFY(other.waitForFinished(120000));

        view->mnuKvittoTillSkrivare->trigger();
        QVERIFY2(desk.messages.shown.isEmpty(), qPrintable(desk.messages.texts().join(" | ")));
        QCOMPARE(view->TboxObjektnr->text(), QString("11"));
        QVERIFY(view->optJa->isChecked());
        desk.messages.answers << QMessageBox::No;
        view->mnuKvittoTillSkrivare->trigger();
        QCOMPARE(desk.messages.texts(),
                 QStringList{PaidWithNumber(1) + "\nVill du skriva ut kvittot igen med samma nummer?"});
        QCOMPARE(QueryCount("SELECT count(*) FROM inkomster WHERE beskrivning = ?", {"Betalning av objekt:11"}),
                 qint64(1));
        QCOMPARE(IncomeRows(), qint64(2));
        QCOMPARE(ReceiptNumbers(), QStringList({"1", "2"}));
        QCOMPARE(view->TboxObjektnr->text(), QString("11"));
    }

    // Buyer 5 paid for lot 12 at the payment desk; the clerk empties the
    // buyer box and presses F9 (or F11): nothing is booked, saved or printed.
    void aLotPaidAtThePaymentDeskIsNotSoldAgain()
    {
        using namespace booking;
        QSqlQuery paid(gblConnection());
        QVERIFY(paid.exec(QStringLiteral("UPDATE objekt SET pris = '600', top_bud = '600', kundnr_köp = '5', "
                                         "betald = 'Ja' WHERE objektnr = 12")));
        frmVisaObjekt *view = ov::openView(12);
        QVERIFY(view);
        for (QAction *command : {view->mnuKvittoTillSkrivare, view->mnuKvittoTillExcel}) {
            desk.messages.clear();
            view->tboxAuktionsnr->setText(QString());
            command->trigger();
            QCOMPARE(desk.messages.texts(), QStringList{"Objektet är redan betalt. Inget har registrerats."});
            QCOMPARE(column(12, "kundnr_köp"), QString("5"));
            QCOMPARE(IncomeRows(), qint64(0));
            QCOMPARE(ReceiptNumbers(), QStringList{});
            QVERIFY(desk.output.delivered().isEmpty());
        }
    }

    // The house marks a lot paid and saves ("Spara"), or shows its receipt
    // in the spreadsheet (F11, which books nothing), and then presses F9:
    // that F9 books the sale, once.
    void aPaidMarkWithoutABookingIsBookedOnce_data()
    {
        QTest::addColumn<QString>("first");
        QTest::addColumn<int>("receipt");
        QTest::newRow("Spara with Ja") << "Spara" << 1;
        QTest::newRow("F11") << "F11" << 2;
    }
    void aPaidMarkWithoutABookingIsBookedOnce()
    {
        using namespace booking;
        QFETCH(QString, first);
        QFETCH(int, receipt);
        frmVisaObjekt *view = ov::openView(10);
        QVERIFY(view);
        if (first == "Spara") {
            view->optJa->setChecked(true);
            QVERIFY(view->Command1_Click());
        } else {
            view->mnuKvittoTillExcel->trigger();
        }
        QCOMPARE(column(10, "betald"), QString("Ja"));
        QCOMPARE(IncomeRows(), qint64(0));

        view->mnuKvittoTillSkrivare->trigger();
        QVERIFY2(desk.messages.shown.isEmpty(), qPrintable(desk.messages.texts().join(" | ")));
        QCOMPARE(IncomeRows(), qint64(1));
        QCOMPARE(StatedNumber(desk.output.delivered().last()), QString("Kvitto nr: %1").arg(receipt));

        ov::closeView();
        view = ov::openView(10);
        QVERIFY(view);
        desk.messages.answers << QMessageBox::No;
        view->mnuKvittoTillSkrivare->trigger();
        QCOMPARE(desk.messages.texts(),
                 QStringList{PaidWithNumber(receipt) + "\nVill du skriva ut kvittot igen med samma nummer?"});
        QCOMPARE(IncomeRows(), qint64(1));
    }

    // F9 is refused or fails (the price is no number, the booking fails in
    // the database, another workstation holds the write lock past the
    // wait): the paid option is as stored, and the clerk's next Spara does
    // not mark the lot paid.
    void aRefusedCashSaleLeavesThePaidOptionAsStored_data()
    {
        QTest::addColumn<QString>("failure");
        QTest::newRow("price with letters") << "price";
        QTest::newRow("booking fails") << "booking";
        QTest::newRow("database busy") << "busy";
    }
    void aRefusedCashSaleLeavesThePaidOptionAsStored()
    {
        using namespace booking;
        QFETCH(QString, failure);
        QProcess holder;
        if (failure == "busy") {
            // The wait for another workstation's write lock shortened, each
            // engine's own way; another workstation then holds the lock.
            CloseDatabaseConnection();
            if (engine_ == SqlEngine::Sqlite)
                QVERIFY(SetUserDataSourceAttribute(kDataSourceName, "Timeout", "500"));
            ServerWaits waits;
            waits.lockWaitMs = 500;
            SetServerWaits(waits);
            QVERIFY(OpenDatabaseConnection(env->dataSourceName()));
            holder.start(QStringLiteral(KLUBBIX_PROBE), {"hold", ov::kAuction, "901", "902"});
            QCOMPARE(nextLine(holder), QString("holding"));
        }
        auto freeTheLock = [&holder] {
            SetServerWaits({});
            if (holder.state() != QProcess::NotRunning) {
                holder.kill();
                holder.waitForFinished(60000);
            }
        };
        const auto freed = qScopeGuard(freeTheLock);
        frmVisaObjekt *view = ov::openView(12);
        QVERIFY(view);
        view->tboxPrisIKr->setText(failure == "price" ? "5OO" : "500");
        if (failure == "booking") {
            // The payment row is refused by the database.
            if (engine_ == SqlEngine::Sqlite)
                ExecSqliteOrFail("CREATE TRIGGER no_income BEFORE INSERT ON inkomster "
                                 "BEGIN SELECT RAISE(ABORT, 'ingen bokföring'); END");
            else
                QCOMPARE(env->runOnServerDatabase(
                             "CREATE FUNCTION no_income() RETURNS trigger LANGUAGE plpgsql AS "
                             "$$BEGIN RAISE EXCEPTION 'ingen bokföring'; END$$; "
                             "CREATE TRIGGER no_income BEFORE INSERT ON inkomster "
                             "FOR EACH ROW EXECUTE FUNCTION no_income()"),
                         QString());
        }
        view->mnuKvittoTillSkrivare->trigger();
        QVERIFY(view->optNej->isChecked());
        QCOMPARE(desk.messages.shown.size(), 1);
        const QString said = failure == "price" ? "ogiltiga tecken som pris"
                             : failure == "booking" ? "ingen bokföring"
                                                    : "upptagen";
        QVERIFY2(desk.messages.texts().first().contains(said), qPrintable(desk.messages.texts().first()));
        freeTheLock();
        QCOMPARE(view->TboxObjektnr->text(), QString("12"));

        desk.messages.clear();
        view->tboxPrisIKr->setText("500");
        view->tboxKassa->setText("K2");
        QVERIFY(view->Command1_Click());
        QVERIFY2(desk.messages.shown.isEmpty(), qPrintable(desk.messages.texts().join(" | ")));
        QCOMPARE(column(12, "pris"), QString("500"));
        QCOMPARE(column(12, "betald"), QString("Nej"));
        QCOMPARE(column(12, "betald_datum"), QString("<null>"));
        QCOMPARE(IncomeRows(), qint64(0));
        QCOMPARE(ReceiptNumbers(), QStringList());
    }

    // An older database holds lot 70 twice in the auction: F9 and F11 on the
    // lot shown are refused as several rows, and nothing is written.
    void aLotNumberHeldTwiceIsRefused()
    {
        using namespace booking;
        InsertObject(70, {{"beskrivning", "Spegel"}, {"pris", "300"}}, kAuction);
        InsertObject(70, {{"beskrivning", "Byrå"}, {"pris", "900"}}, kAuction);
        frmVisaObjekt *view = ov::openView(70);
        QVERIFY(view);
        QCOMPARE(view->tboxBeskrivning->toPlainText(), QString("Spegel"));
        for (QAction *key : {view->mnuKvittoTillSkrivare, view->mnuKvittoTillExcel}) {
            desk.messages.clear();
            key->trigger();
            QCOMPARE(desk.messages.texts(), QStringList{SeveralRowsText(EditedRow::Object)});
            QVERIFY(view->optNej->isChecked());
        }
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt WHERE objektnr = 70 AND betald = 'Nej'"), qint64(2));
        QCOMPARE(IncomeRows(), qint64(0));
        QCOMPARE(ReceiptNumbers(), QStringList());
        QVERIFY(desk.output.delivered().isEmpty());
    }
};

ONE_SALE_CASES(CashSaleBookedOnce);

#include "booking.moc"
