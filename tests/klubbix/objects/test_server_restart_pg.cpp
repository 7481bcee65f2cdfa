// The database server restarted or gone while a program runs: every session
// of the program is cut. The next statement fails with a clear Swedish
// message, not the driver's own words; the next action after the server is
// back works on the same data; and a transaction the cut reached is not done,
// nothing of it run again on the new connection. The server is a private
// one, since the restart would cut the other tests' sessions on the shared
// one.

#include "shared/data/Statement.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/stores/ObjectStore.h"
#include "tests/support/BothEngines.h"
#include "tests/support/ServerCut.h"
#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QProcess>
#include <QSqlQuery>
#include <QTest>

#include <memory>
#include <optional>

namespace {

const QString kAuction = QStringLiteral("Vårauktion 2024");
const QString kCluster = QStringLiteral(KLUBBIX_SOURCE_DIR "/scripts/pg-test-cluster");

// A write transaction as a window makes one: object 12 renumbered to
// `number`; its error text when it fails.
QString renumberObject(double from, double to)
{
    const DbResult<ObjectStore::RenumberOutcome> renumbered =
        ObjectStore::RenumberObject(gblConnection(), kAuction, from, to);
    if (!renumbered.ok())
        return renumbered.errorText();
    return *renumbered == ObjectStore::RenumberOutcome::Done ? QString() : QStringLiteral("not renumbered");
}

qint64 objectsNumbered(double number)
{
    return QueryCount("SELECT count(*) FROM objekt WHERE auktionsnamn = ? AND objektnr = ?", {kAuction, number});
}

} // namespace

class ServerRestartTest : public QObject
{
    Q_OBJECT
    QString folder_;
    std::unique_ptr<TestEnvironment> env_;

    bool cluster(const char *action) { return QProcess::execute(kCluster, {QLatin1String(action), folder_}) == 0; }

private Q_SLOTS:
    void initTestCase()
    {
        REQUIRE_TEST_SERVER(SqlEngine::Server);
        folder_ = QStringLiteral("/tmp/klubbix-pg-restart-%1").arg(QCoreApplication::applicationPid());
        QVERIFY(cluster("start"));
        qputenv("KLUBBIX_PG_SOCKET", folder_.toUtf8());
        env_ = std::make_unique<TestEnvironment>();
        OPEN_UPGRADED_ON(*env_, SqlEngine::Server);
        ExecOrFail("INSERT INTO auktion (namn, datum) VALUES (?, '2024-05-01')", {kAuction});
    }

    void init()
    {
        ExecOrFail("DELETE FROM objekt");
        ExecOrFail("INSERT INTO objekt (objektnr, auktionsnamn, beskrivning, typ) VALUES (12, ?, 'Vas', 'V')",
                   {kAuction});
    }

    void cleanupTestCase()
    {
        env_.reset();
        if (!folder_.isEmpty())
            cluster("stop");
    }

    // Whatever the first statement after the restart is, a read or a write
    // transaction, it says the connection was cut; the next action works.
    void nextStatementSaysSoAndTheNextActionWorks_data()
    {
        QTest::addColumn<bool>("writeFirst");
        QTest::newRow("a read first") << false;
        QTest::newRow("a write transaction first") << true;
    }
    void nextStatementSaysSoAndTheNextActionWorks()
    {
        QFETCH(bool, writeFirst);
        QVERIFY(cluster("restart"));

        const QString cut = writeFirst ? renumberObject(12, 13) : ReadObjectFailure(kAuction, 12);
        VerifyCutMessage(cut);
        QVERIFY2(!cut.contains(QStringLiteral("terminating")) && !cut.contains(QStringLiteral("connection lost")),
                 qPrintable(cut));
        QCOMPARE(objectsNumbered(12), qint64(1));

        QCOMPARE(renumberObject(12, 13), QString());
        QCOMPARE(objectsNumbered(13), qint64(1));
        QCOMPARE(ReadObjectFailure(kAuction, 12), QStringLiteral("object 12 not found"));
    }

    // A transaction whose connection was cut midway is not done: its later
    // statements fail as well (none goes to a new connection on its own,
    // outside the transaction), its commit fails, and after it ended nothing
    // of it is stored; the next action works.
    void aTransactionCutMidwayIsNotDone()
    {
        {
            DbWriteTransaction transaction;
            QVERIFY(transaction.isActive());
            Statement query(gblConnection());
            QVERIFY(query.run("INSERT INTO objekt (objektnr, auktionsnamn, beskrivning) VALUES (20, ?, 'Pall')",
                              {kAuction}));
            QVERIFY(cluster("restart"));
            // The first statement finds the connection cut; the next is
            // refused too, though the driver knows it is cut by then.
            for (const int number : {21, 22}) {
                Statement after(gblConnection());
                QVERIFY(!after.run("INSERT INTO objekt (objektnr, auktionsnamn, beskrivning) VALUES (?, ?, 'Bord')",
                                   {number, kAuction}));
                VerifyCutMessage(dbErrorText(after.lastError()));
            }
            QVERIFY(!transaction.commit());
            VerifyCutMessage(dbErrorText(transaction.lastError()));
        }
        QCOMPARE(renumberObject(12, 14), QString());
        QCOMPARE(objectsNumbered(20), qint64(0));
        QCOMPARE(objectsNumbered(21), qint64(0));
        QCOMPARE(objectsNumbered(22), qint64(0));
        QCOMPARE(objectsNumbered(14), qint64(1));
    }

    // A screen that follows the database asks for the change stamp every
    // 200 ms with nobody at the keyboard: after a restart the first question
    // finds the connection cut, the next ones are answered and see changes.
    void aScreensChangeCheckFollowsAgainByItself()
    {
        QVERIFY(DatabaseChangeStamp(gblConnection()));
        QVERIFY(cluster("restart"));
        QVERIFY(!DatabaseChangeStamp(gblConnection()));
        const std::optional<qint64> again = DatabaseChangeStamp(gblConnection());
        QVERIFY(again);
        ExecOrFail("UPDATE objekt SET pris = '700' WHERE objektnr = 12");
        const std::optional<qint64> changed = DatabaseChangeStamp(gblConnection());
        QVERIFY(changed && *changed != *again);
    }

    // While the server is gone every action says so, at once; once it is
    // back an action soon works again.
    void whileTheServerIsGoneEveryActionSaysSo()
    {
        QVERIFY(cluster("pause"));
        for (int action = 0; action < 3; ++action) {
            VerifyCutMessage(action % 2 ? renumberObject(12, 15) : ReadObjectFailure(kAuction, 12));
            VerifyCutMessage(dbErrorText(DbWriteTransaction().lastError()));
        }
        QVERIFY(cluster("restart"));
        // The server is tried again after a short pause, not at every statement.
        QTRY_COMPARE_WITH_TIMEOUT(ReadObjectFailure(kAuction, 12), QString(), 30000);
        QCOMPARE(renumberObject(12, 15), QString());
        QCOMPARE(objectsNumbered(15), qint64(1));
    }
};

QTEST_MAIN(ServerRestartTest)
#include "test_server_restart_pg.moc"
