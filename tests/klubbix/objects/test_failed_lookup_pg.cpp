// A customer look-up that fails while the clerk types an object, on both
// engines: the database server stopped, or the SQLite file held by another
// program past the busy wait. The buyer and seller boxes keep what was typed
// and the save stops with the database's message; once the database answers
// again, the clerk's retry stores the customers typed, not an object without
// a seller. The server is a private one, since stopping it would cut the
// other tests' sessions on the shared one.

#include "klubbix/objects/frmNewObject.h"
#include "klubbix/objects/frmVisaObjekt.h"
#include "shared/ui/FocusTextBox.h"
#include "tests/klubbix/objects/ObjectViewFixture.h"
#include "tests/support/BothEngines.h"
#include "tests/support/WidgetTestSupport.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QProcess>
#include <QTest>

#include <functional>
#include <memory>

using namespace ov;

namespace {

const QString kCluster = QStringLiteral(KLUBBIX_SOURCE_DIR "/scripts/pg-test-cluster");

QString sellerOf(double number) { return objectRow(number).value(QStringLiteral("kundnr_sälj")).toString(); }
QString buyerOf(double number) { return objectRow(number).value(QStringLiteral("kundnr_köp")).toString(); }

// The clerk's retry: `save` again until it stores, for a while (the server
// is tried again after a short pause). True once it stored.
bool retried(const std::function<bool()> &save)
{
    QElapsedTimer waited;
    waited.start();
    while (!save()) {
        if (waited.elapsed() > 15000)
            return false;
        QTest::qWait(500);
    }
    return true;
}

} // namespace

class FailedLookupTest : public QObject
{
    Q_OBJECT
    const SqlEngine engine_;
    QString cluster_;
    // The shared test server's socket, while the private one stands in.
    QByteArray socket_;
    std::unique_ptr<TestEnvironment> env_;
    // The other program that holds the SQLite file.
    QProcess holder_;
    QList<ShownMessage> shown_;
    bool stopped_ = false;

    bool cluster(const char *action) { return QProcess::execute(kCluster, {QLatin1String(action), cluster_}) == 0; }

    // The database stops answering: the server is stopped, or another
    // program holds SQLite's write lock past the busy wait (its readers go
    // on: only the writes wait).
    void stopTheDatabase()
    {
        stopped_ = true;
        if (engine_ == SqlEngine::Server) {
            QVERIFY(cluster("pause"));
            return;
        }
        holder_.start(QStringLiteral("sqlite3"), {env_->databaseFile()});
        QVERIFY(holder_.waitForStarted());
        holder_.write("BEGIN IMMEDIATE;\n.print held\n");
        QByteArray said;
        while (!said.contains("held") && holder_.waitForReadyRead(kHangLimitMs))
            said += holder_.readAll();
        QVERIFY2(said.contains("held"), said.constData());
    }
    void startTheDatabase()
    {
        stopped_ = false;
        if (engine_ == SqlEngine::Server) {
            QVERIFY(cluster("restart"));
            return;
        }
        holder_.write("COMMIT;\n.quit\n");
        holder_.closeWriteChannel();
        QVERIFY(holder_.waitForFinished(kHangLimitMs));
    }

    // A message of the database's failure was shown (the server's cut, or
    // SQLite's lock), and no other; where only a write fails (SQLite's lock),
    // a look-up shows none.
    void verifyOnlyDatabaseMessages(bool lookUp = false)
    {
        QVERIFY(!shown_.isEmpty() || (lookUp && engine_ == SqlEngine::Sqlite));
        for (const ShownMessage &message : std::as_const(shown_)) {
            const QString &text = message.text;
            QVERIFY2(text.contains(QStringLiteral("Förbindelsen med databasservern bröts")) ||
                         text.contains(QStringLiteral("Databasen var upptagen av en annan arbetsplats för länge")),
                     qPrintable(text));
        }
        shown_.clear();
    }

public:
    explicit FailedLookupTest(SqlEngine engine) : engine_(engine) {}

private Q_SLOTS:
    void initTestCase()
    {
        env_ = std::make_unique<TestEnvironment>();
        if (engine_ == SqlEngine::Server) {
            REQUIRE_TEST_SERVER(engine_);
            cluster_ = QStringLiteral("/tmp/klubbix-pg-lookup-%1").arg(QCoreApplication::applicationPid());
            QVERIFY(cluster("start"));
            socket_ = qgetenv("KLUBBIX_PG_SOCKET");
            qputenv("KLUBBIX_PG_SOCKET", cluster_.toUtf8());
            OPEN_UPGRADED_ON(*env_, engine_);
        } else {
            QVERIFY(env_->openUpgradedDatabase());
            // A short busy wait keeps the test quick; the programs wait 30 s.
            QVERIFY(env_->writeDataSourceByHand(env_->databaseFile(), QString(), 300));
            QVERIFY(OpenDatabaseConnection(kDataSourceName));
        }
        RecordMessages(shown_);
    }

    void init()
    {
        openAuction();
        emptyTables();
        for (const qint64 customer : {5, 7, 9})
            insertCustomer(customer);
        shown_.clear();
    }

    void cleanup()
    {
        if (stopped_)
            startTheDatabase();
        closeView();
        if (frmNewObject *dialog = frmNewObject::Instance()) {
            dialog->close();
            delete dialog;
        }
    }

    void cleanupTestCase()
    {
        SetMessageHook({});
        CloseDatabaseConnection();
        env_.reset();
        if (!cluster_.isEmpty()) {
            cluster("stop");
            qputenv("KLUBBIX_PG_SOCKET", socket_);
        }
    }

    void objectViewKeepsTheTypedSellerForTheRetry()
    {
        insertObject(12, {{QStringLiteral("kundnr_sälj"), QStringLiteral("5")}});
        frmVisaObjekt *view = openView(12);
        QVERIFY(view);
        view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(view));
        view->tboxSäljare->setFocus();
        view->tboxSäljare->setText(QStringLiteral("7"));
        view->tboxAuktionsnr->setText(QStringLiteral("9"));
        view->tboxPrisIKr->setText(QStringLiteral("500"));

        stopTheDatabase();
        // Leaving the box checks the seller: the look-up fails.
        QTest::keyClick(view->tboxSäljare, Qt::Key_Tab);
        QCOMPARE(view->tboxSäljare->text(), QStringLiteral("7"));
        verifyOnlyDatabaseMessages(true);
        // The save stops; nothing of the view is lost.
        QVERIFY(!view->Command1_Click());
        verifyOnlyDatabaseMessages();
        QCOMPARE(view->tboxSäljare->text(), QStringLiteral("7"));
        QCOMPARE(view->tboxAuktionsnr->text(), QStringLiteral("9"));
        startTheDatabase();

        // The retry, as the message tells the clerk (the server is tried
        // again after a short pause).
        QVERIFY(retried([view] { return view->Command1_Click(); }));
        QCOMPARE(sellerOf(12), QStringLiteral("7"));
        QCOMPARE(buyerOf(12), QStringLiteral("9"));
        QCOMPARE(view->tboxSäljare->text(), QStringLiteral("7"));
    }

    void newObjectDialogKeepsTheTypedCustomersForTheRetry()
    {
        frmNewObject *dialog = frmNewObject::Open(nullptr);
        QVERIFY(dialog);
        dialog->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        dialog->TboxObjektnr->setText(QStringLiteral("3"));
        dialog->tboxBeskrivning->setText(QStringLiteral("Byrå"));
        dialog->tboxPrisIKr->setText(QStringLiteral("400"));

        stopTheDatabase();
        // Each box is left while the look-up fails.
        dialog->tboxSäljare->setFocus();
        dialog->tboxSäljare->setText(QStringLiteral("5"));
        dialog->tboxAuktionsnr->setFocus();
        QCOMPARE(dialog->tboxSäljare->text(), QStringLiteral("5"));
        verifyOnlyDatabaseMessages(true);
        dialog->tboxAuktionsnr->setText(QStringLiteral("9"));
        dialog->tboxSkick->setFocus();
        QCOMPARE(dialog->tboxAuktionsnr->text(), QStringLiteral("9"));
        verifyOnlyDatabaseMessages(true);
        QVERIFY(!dialog->Command2_Click());
        verifyOnlyDatabaseMessages();
        QCOMPARE(dialog->tboxSäljare->text(), QStringLiteral("5"));
        QCOMPARE(dialog->tboxAuktionsnr->text(), QStringLiteral("9"));
        startTheDatabase();

        QVERIFY(retried([dialog] { return dialog->Command2_Click(); }));
        QCOMPARE(sellerOf(3), QStringLiteral("5"));
        QCOMPARE(buyerOf(3), QStringLiteral("9"));
    }

    // A number that names no customer is still emptied, whatever the engine.
    void anUnknownCustomerIsStillEmptied()
    {
        insertObject(12, {{QStringLiteral("kundnr_sälj"), QStringLiteral("5")}});
        frmVisaObjekt *view = openView(12);
        QVERIFY(view);
        view->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(view));
        view->tboxSäljare->setFocus();
        view->tboxSäljare->setText(QStringLiteral("8"));
        QTest::keyClick(view->tboxSäljare, Qt::Key_Tab);
        QCOMPARE(view->tboxSäljare->text(), QString());
        QCOMPARE(shown_.size(), 1);
        QCOMPARE(shown_.first().text, QStringLiteral("Det finns ingen kund med detta 'KundNr'"));
    }
};

QTEST_MAIN_ON_EACH_ENGINE(FailedLookupTest)
#include "test_failed_lookup_pg.moc"
