// The sale's fields go together, and the window shows what is stored and
// booked: a buyer or a price saved on a lot that another desk (a program of
// its own) sold or took payment for meanwhile is refused naming "Betalat";
// the fees a loaded lot shows are those its cash sale books and stores; a
// total stored in another form never refuses a save.

#include "tests/klubbix/test_one_sale_one_booking_pg/Cases.h"
#include "tests/klubbix/test_one_sale_one_booking_pg/Sales.h"

#include "platform/documents/XlsxReader.h"
#include "tests/klubbix/objects/ObjectViewFixture.h"
#include "tests/support/Rows.h"

#include <QAction>
#include <QLineEdit>
#include <QRadioButton>

#include <memory>

namespace fields {

using ov::kAuction;

QString column(double lot, const char *name)
{
    return StoredText(QStringLiteral("SELECT %1 FROM objekt WHERE auktionsnamn = ? AND objektnr = ?")
                          .arg(QString::fromUtf8(name)),
                      {kAuction, lot});
}

// Another desk runs `command` on lot (or buyer) `number` once the test lets
// it; its last line.
QString otherDesk(const TestEnvironment &env, const QString &command, int number)
{
    const QString go = env.root() + "/go-" + command;
    QStringList arguments{command, kAuction, QString::number(number), QString::number(number)};
    arguments << (command == "cash-sales" ? QStringList{"F9", go} : QStringList{go});
    return one_sale::OtherDesk(arguments, command == "cash-sales" ? go + u'.' + QString::number(number) : go);
}

const QString kPaidElsewhere = QStringLiteral("Objektet har ändrats på en annan arbetsplats sedan det visades: "
                                              "Betalat Ja. Ingenting har sparats; objektet visas nu som det är "
                                              "sparat.");

} // namespace fields

// The auction: VAT 25 %, buyer's fee 20 %, hammer fee 25, royalty 5 % above
// 2 000; one receipt a sale. Customers 5, 11 and 100 (the lots' seller).
class SaleFieldsGoTogether : public QObject
{
    Q_OBJECT
    const SqlEngine engine_;
    std::unique_ptr<TestEnvironment> env;
    ov::ReceiptDesk desk;

public:
    explicit SaleFieldsGoTogether(SqlEngine engine) : engine_(engine) {}

private Q_SLOTS:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        OPEN_UPGRADED_ON(*env, engine_);
        desk.start(*env, QStringLiteral("20"), QStringLiteral("25"), {5, 11, 100});
        gblSettings.DdsThreshold = 2000;
    }
    void cleanup()
    {
        desk.finish();
        env.reset();
    }

    // Desks A (this one) and B show lot 10. B sells it over the counter (F9),
    // or the payment desk takes buyer 11's payment for it; A then saves a
    // buyer or a price: refused naming "Betalat", nothing written, the lot
    // shown as stored.
    void aSaleMadeElsewhereRefusesTheOthers_data()
    {
        QTest::addColumn<QString>("other");
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("enter");
        QTest::newRow("cash sale, then a buyer and Spara") << "cash-sales" << "tboxAuktionsnr" << "11" << false;
        QTest::newRow("cash sale, then a buyer and Enter") << "cash-sales" << "tboxAuktionsnr" << "11" << true;
        QTest::newRow("payment desk, then a price and Spara") << "pay" << "tboxPrisIKr" << "800" << false;
    }
    void aSaleMadeElsewhereRefusesTheOthers()
    {
        using namespace fields;
        QFETCH(QString, other);
        QFETCH(QString, box);
        QFETCH(QString, typed);
        QFETCH(bool, enter);
        const bool atTheDesk = other == "pay";
        InsertObject(10, {{"pris", "750"}, {"top_bud", "750"}, {"kundnr_köp", atTheDesk ? "11" : ""}}, kAuction);
        InsertObject(11, {}, kAuction);
        frmVisaObjekt *view = ov::openView(10);
        QVERIFY(view);
        QCOMPARE(otherDesk(*env, other, atTheDesk ? 11 : 10), atTheDesk ? QString("paid 11 1") : QString("sold 10 1"));
        const QStringList incomeBefore = TableRows("inkomster");
        const QStringList receiptsBefore = TableRows("kvitto");

        auto *line = view->findChild<QLineEdit *>(box);
        line->setText(typed);
        if (enter)
            QTest::keyClick(line, Qt::Key_Return);
        else
            QVERIFY(!view->Command1_Click());
        QCOMPARE(desk.messages.texts(), QStringList{kPaidElsewhere});
        QCOMPARE(column(10, "kundnr_köp"), atTheDesk ? QString("11") : QString());
        QCOMPARE(column(10, "pris"), QString("750"));
        QCOMPARE(column(10, "betald"), QString("Ja"));
        QCOMPARE(TableRows("inkomster"), incomeBefore);
        QCOMPARE(TableRows("kvitto"), receiptsBefore);
        if (!enter) {
            QVERIFY(view->optJa->isChecked());
            QCOMPARE(view->findChild<QLineEdit *>(box)->text(), atTheDesk ? QString("750") : QString());
        }
    }

    // The other way round: another desk changed lot 10's price since A
    // showed it; A marks it paid (Ja and Spara) or sells it for cash (F9):
    // refused naming the price, nothing marked, saved or booked.
    void aPaidMarkOnAPriceChangedElsewhereIsRefused_data()
    {
        QTest::addColumn<bool>("cash");
        QTest::newRow("Ja and Spara") << false;
        QTest::newRow("F9") << true;
    }
    void aPaidMarkOnAPriceChangedElsewhereIsRefused()
    {
        using namespace fields;
        QFETCH(bool, cash);
        InsertObject(10, {{"pris", "750"}, {"top_bud", "750"}}, kAuction);
        InsertObject(11, {}, kAuction);
        frmVisaObjekt *view = ov::openView(10);
        QVERIFY(view);
        ExecOrFail("UPDATE objekt SET pris = '800' WHERE objektnr = 10");
        if (cash) {
            view->mnuKvittoTillSkrivare->trigger();
        } else {
            view->optJa->setChecked(true);
            QVERIFY(!view->Command1_Click());
        }
        QCOMPARE(desk.messages.texts(),
                 QStringList{"Objektet har ändrats på en annan arbetsplats sedan det visades: Pris 800. Ingenting "
                             "har sparats; objektet visas nu som det är sparat."});
        QCOMPARE(column(10, "betald"), QString("Nej"));
        QCOMPARE(column(10, "pris"), QString("800"));
        QCOMPARE(TableRows("inkomster"), QStringList());
        QCOMPARE(TableRows("kvitto"), QStringList());
        QVERIFY(view->optNej->isChecked());
        QCOMPARE(view->tboxPrisIKr->text(), QString("800"));
    }

    // A lot at 333 in an auction with a buyer's fee of 18 % (hammer fee 20):
    // the window shows the fee and total when it loads, while the printer
    // dialog of F9 is open, on the receipt, in the payment row and as the
    // stored total, and again when the lot is loaded once more.
    void theWindowShowsWhatIsBooked()
    {
        using namespace fields;
        ExecOrFail("UPDATE auktion SET kopareavgift = '18', slagavgift = '20'");
        gblBuyerFeePercent = "18";
        gblHammerFee = "20";
        InsertObject(33, {{"pris", "333"}, {"top_bud", "333"}}, kAuction);
        InsertObject(34, {}, kAuction);
        frmVisaObjekt *view = ov::openView(33);
        QVERIFY(view);
        // 333: VAT 83, fee 59,94 rounded to 60, hammer fee 20.
        const QStringList shown{"83", "60", "20", "496"};
        auto boxes = [&view] {
            return QStringList{view->tboxMoms->text(), view->tboxKöpareAvg->text(), view->tboxSlagAvgift->text(),
                               view->tboxPrisInkMoms->text()};
        };
        QCOMPARE(boxes(), shown);
        QStringList atTheDialog;
        SetPrinterChooser([&] {
            atTheDialog = boxes();
            PrinterChoice choice;
            choice.printer = QStringLiteral("Disken");
            return choice;
        });
        view->mnuKvittoTillSkrivare->trigger();
        QVERIFY2(desk.messages.shown.isEmpty(), qPrintable(desk.messages.texts().join(" | ")));
        QCOMPARE(atTheDialog, shown);
        QStringList booked;
        for (const char *amount : {"summa_moms", "summa_avgift", "summa_slag", "total_summa"})
            booked << StoredText(QStringLiteral("SELECT %1 FROM inkomster").arg(amount));
        QCOMPARE(booked, shown);
        QCOMPARE(column(33, "kassa_tot_summa"), QString("496"));
        QCOMPARE(desk.output.delivered().size(), 1);
        const std::optional<XlsxSheet> receipt = ReadXlsxSheet(desk.output.delivered().first());
        QVERIFY(receipt);
        QCOMPARE(receipt->cell("E14").number, 60.0);
        QCOMPARE(receipt->cell("H14").number, 496.0);

        ov::closeView();
        view = ov::openView(33);
        QVERIFY(view);
        QCOMPARE(boxes(), shown);
    }

    // A lot whose stored total is in another form than the one the window
    // shows (a text from an older or converted file, the empty text, another
    // number, none): a save that leaves the price stores the total shown,
    // without a word of another workstation.
    void aStoredTotalNeverRefusesASave_data()
    {
        QTest::addColumn<QVariant>("stored");
        if (engine_ == SqlEngine::Sqlite) {
            QTest::newRow("text with a blank") << QVariant("1 680");
            QTest::newRow("empty text") << QVariant("");
        }
        QTest::newRow("another number") << QVariant(999);
        QTest::newRow("none") << QVariant(QMetaType::fromType<qint64>());
    }
    void aStoredTotalNeverRefusesASave()
    {
        using namespace fields;
        QFETCH(QVariant, stored);
        // 1 600: VAT 400, fee 320, hammer fee 25.
        InsertObject(40, {{"pris", "1600"}, {"top_bud", "1600"}, {"KASSA_TOT_SUMMA", stored}}, kAuction);
        frmVisaObjekt *view = ov::openView(40);
        QVERIFY(view);
        QCOMPARE(view->tboxPrisInkMoms->text(), QString("2345"));
        view->tboxKassa->setText("K1");
        QVERIFY(view->Command1_Click());
        QVERIFY2(desk.messages.shown.isEmpty(), qPrintable(desk.messages.texts().join(" | ")));
        QCOMPARE(column(40, "kassa"), QString("K1"));
        QCOMPARE(column(40, "kassa_tot_summa"), QString("2345"));
    }
};

ONE_SALE_CASES(SaleFieldsGoTogether);

#include "fields.moc"
