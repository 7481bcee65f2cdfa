// The money a desk takes reaches the database file itself, not only its
// write-ahead log, while the desk and other programs keep the file open: a
// copy made the sanctioned way (a backup by another workstation) holds it at
// once, and a plain copy of the file alone holds it once the desk has been
// idle a moment, also when another program was reading just then.

#include "tests/klubbix/test_one_sale_one_booking_pg/Cases.h"

#include "klubbix/payments/frmBetalning.h"
#include "tests/klubbix/objects/ObjectViewFixture.h"
#include "tests/support/FileProbes.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

#include <memory>

namespace {

using ov::kAuction;

// The buyer whose lot is paid at the desk, and the lots.
constexpr qint64 kBuyer = 7;
constexpr int kPaidLot = 10;
constexpr int kCashLot = 9; // F9 moves on to the paid lot

// What a copy of the database in `file` holds of the day's money: the
// income rows and the lots marked paid.
QString moneyIn(const QString &file)
{
    return SqliteProgram(file, QStringLiteral("SELECT (SELECT count(*) FROM inkomster) || ' ' || "
                                              "(SELECT count(*) FROM objekt WHERE betald = 'Ja')"));
}

// The database file copied alone, as a house copies it by hand.
QString moneyInAPlainCopy(const TestEnvironment &env)
{
    const QString copy = env.root() + QStringLiteral("/kopia.mdb");
    QFile::remove(copy);
    if (!QFile::copy(GetDatabaseFilePath(), copy))
        return QStringLiteral("no copy");
    return moneyIn(copy);
}

// Another program with the database file open in a read transaction begun
// now, which keeps the newer part of the log out of the file until it ends.
class Reader
{
public:
    explicit Reader(const QString &file)
    {
        process_.start(QStringLiteral("sqlite3"), {file});
        process_.write("BEGIN; SELECT count(*) FROM auktion;\n");
        reading_ = process_.waitForReadyRead(20000);
        process_.readAll();
    }
    ~Reader()
    {
        process_.closeWriteChannel();
        if (!process_.waitForFinished(20000))
            process_.kill();
    }
    bool reading() const { return reading_; }
    // Ends the read; the program keeps the file open.
    bool endRead()
    {
        process_.write("COMMIT; SELECT 'ended';\n");
        return process_.waitForReadyRead(20000) && process_.readAll().contains("ended");
    }

private:
    QProcess process_;
    bool reading_ = false;
};

} // namespace

class MoneyInTheFileTest : public QObject
{
    Q_OBJECT
    const SqlEngine engine_;
    std::unique_ptr<TestEnvironment> env;
    ov::ReceiptDesk desk;

public:
    explicit MoneyInTheFileTest(SqlEngine engine) : engine_(engine) {}

private Q_SLOTS:
    void init()
    {
        if (engine_ == SqlEngine::Server)
            QSKIP("a server keeps its own files: there is no file to copy");
        env = std::make_unique<TestEnvironment>();
        OPEN_UPGRADED_ON(*env, engine_);
        desk.start(*env, QStringLiteral("20"), QStringLiteral("25"), {kBuyer});
        InsertObject(kPaidLot, {{"pris", "500"}, {"top_bud", "500"}, {"kundnr_köp", QString::number(kBuyer)}},
                     kAuction);
        InsertObject(kCashLot, {{"beskrivning", "Klocka"}}, kAuction);
    }
    void cleanup()
    {
        if (frmBetalning *payments = frmBetalning::Instance())
            delete payments;
        desk.finish();
        env.reset();
    }

    // A payment at the desk, and a cash sale (F9) in the object view, while
    // another program reads: at once in a backup another workstation makes;
    // in the file itself not while that read lasts, but soon after it ends,
    // with the desk left idle.
    void theMoneyIsInTheFileOnceTheDeskIsIdle_data()
    {
        QTest::addColumn<bool>("cashSale");
        QTest::newRow("payment at the desk") << false;
        QTest::newRow("F9 in the object view") << true;
    }
    void theMoneyIsInTheFileOnceTheDeskIsIdle()
    {
        QFETCH(bool, cashSale);
        // The day so far (the tables, the lots) is in the file.
        QVERIFY(CheckpointDatabase());
        const QString nothing = QStringLiteral("0 0");
        QCOMPARE(moneyInAPlainCopy(*env), nothing);
        Reader reader(GetDatabaseFilePath());
        QVERIFY(reader.reading());

        if (cashSale) {
            frmVisaObjekt *view = ov::openView(kCashLot);
            QVERIFY(view);
            view->tboxPrisIKr->setText(QStringLiteral("900"));
            view->mnuKvittoTillSkrivare->trigger();
        } else {
            frmBetalning *payments = frmBetalning::Show();
            payments->tboxAktionsnr->setText(QString::number(kBuyer));
            payments->cmdVisaBokfördaKöp_Click();
            payments->cmdKvitto_Click();
        }
        QVERIFY2(desk.messages.shown.isEmpty(), qPrintable(desk.messages.texts().join(" | ")));
        const QString booked = QStringLiteral("1 1");
        QCOMPARE(StoredText(QStringLiteral("SELECT (SELECT count(*) FROM inkomster) || ' ' || "
                                           "(SELECT count(*) FROM objekt WHERE betald = 'Ja')")),
                 booked);

        const QString backups = env->root() + QStringLiteral("/backups");
        QVERIFY(QDir().mkpath(backups));
        QProcess otherDesk;
        otherDesk.start(QStringLiteral(KLUBBIX_PROBE), {QStringLiteral("backup"), backups});
        QVERIFY(otherDesk.waitForFinished(60000));
        QCOMPARE(QString::fromUtf8(otherDesk.readAllStandardOutput()).trimmed(), QStringLiteral("backup ok"));
        const QStringList made = QDir(backups).entryList({QStringLiteral("KlubbaV2#*#.mdb")}, QDir::Files);
        QCOMPARE(made.size(), 1);
        QCOMPARE(moneyIn(backups + u'/' + made.first()), booked);

        // The desk idles past its first try to fold the log in, which the
        // read held back.
        QTest::qWait(2500);
        QCOMPARE(moneyInAPlainCopy(*env), nothing);
        QVERIFY(reader.endRead());
        QTRY_COMPARE_WITH_TIMEOUT(moneyInAPlainCopy(*env), booked, 10000);
    }
};

ONE_SALE_CASES(MoneyInTheFileTest);

#include "money_in_the_file.moc"
