// A database server that goes silent (switched off, a cable pulled, the
// network cut, with no word from TCP) while a program works on it: a
// statement ends within the silence bound with the cut connection's message
// instead of waiting for TCP's quarter of an hour; a connection attempt gives
// up after the connect time-out; nothing of a transaction the silence
// reached is kept; and the next action once the server answers again works.
// The program reaches the test server through a relay on 127.0.0.1 that can
// go silent, with the waits shortened to seconds.

#include "platform/data/OdbcDsn.h"
#include "shared/data/SqlDialect.h"
#include "shared/data/Statement.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/stores/ObjectStore.h"
#include "tests/support/BothEngines.h"
#include "tests/support/ServerCut.h"
#include "tests/support/ServerRelay.h"
#include "tests/support/TestEnvironment.h"

#include <QElapsedTimer>
#include <QSqlQuery>
#include <QTest>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

namespace {

const QString kAuction = QStringLiteral("Vårauktion 2024");
// The shortened waits, and how much later than its bound a wait may end on
// a loaded machine.
constexpr ServerWaits kWaits{2, 3, 30000};
constexpr qint64 kLateMs = 6000;

qint64 objectsNumbered(double number)
{
    return QueryCount("SELECT count(*) FROM objekt WHERE auktionsnamn = ? AND objektnr = ?", {kAuction, number});
}

} // namespace

class ServerWaitsTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env_;
    std::unique_ptr<ServerRelay> relay_;

private Q_SLOTS:
    void initTestCase()
    {
        REQUIRE_TEST_SERVER(SqlEngine::Server);
        relay_ = std::make_unique<ServerRelay>(TestEnvironment::testServerSocket());
        QVERIFY(relay_->port() > 0);
        env_ = std::make_unique<TestEnvironment>();
        QString why;
        QVERIFY2(env_->UseServerDataSource(&why), qPrintable(why));
        // Across the network, as a workstation reaches the server.
        QVERIFY(SetUserDataSourceAttribute(kDataSourceName, "Servername", QStringLiteral("127.0.0.1"), &why));
        QVERIFY(SetUserDataSourceAttribute(kDataSourceName, "Port", QString::number(relay_->port()), &why));
        SetServerWaits(kWaits);
        QVERIFY(env_->openUpgradedDatabase());
        QVERIFY(DialectOf(gblConnection()).engine() == SqlEngine::Server);
        ExecOrFail("INSERT INTO auktion (namn, datum) VALUES (?, '2024-05-01')", {kAuction});
    }

    void init()
    {
        relay_->resume();
        // The connection a test before cut is opened again by this action.
        QTRY_COMPARE_WITH_TIMEOUT(ReadObjectFailure(kAuction, 12).startsWith(QStringLiteral("Förbindelsen")), false, 20000);
        ExecOrFail("DELETE FROM objekt");
        ExecOrFail("INSERT INTO objekt (objektnr, auktionsnamn, beskrivning, typ) VALUES (12, ?, 'Vas', 'V')",
                   {kAuction});
    }

    void cleanupTestCase()
    {
        relay_.reset();
        env_.reset();
    }

    // The silence begins before the statement is sent (its message goes
    // unacknowledged), while it runs on the server (its answer never comes),
    // or inside a write transaction, whose commit then fails and whose rows
    // are not kept.
    void aSilentServerEndsTheStatementWithinTheBound_data()
    {
        QTest::addColumn<int>("when");
        QTest::newRow("before the statement") << 0;
        QTest::newRow("while the server runs it") << 1;
        QTest::newRow("inside a write transaction") << 2;
    }
    void aSilentServerEndsTheStatementWithinTheBound()
    {
        QFETCH(int, when);
        QElapsedTimer waited;
        QString message;
        if (when == 0) {
            relay_->silence();
            waited.start();
            message = ReadObjectFailure(kAuction, 12);
        } else if (when == 1) {
            std::thread silencer([this] {
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                relay_->silence();
            });
            waited.start();
            // In the server's own words: the common form has no pg_sleep.
            QSqlQuery query(gblConnection());
            const bool ran = query.exec("SELECT pg_sleep(2), beskrivning FROM objekt");
            silencer.join();
            QVERIFY(!ran);
            message = dbErrorText(query.lastError());
        } else {
            DbWriteTransaction transaction;
            QVERIFY(transaction.isActive());
            Statement query(gblConnection());
            QVERIFY(query.run("INSERT INTO objekt (objektnr, auktionsnamn, beskrivning) VALUES (20, ?, 'Pall')",
                              {kAuction}));
            relay_->silence();
            waited.start();
            QVERIFY(!transaction.commit());
            message = dbErrorText(transaction.lastError());
        }
        const qint64 elapsed = waited.elapsed();
        VerifyCutMessage(message);
        QVERIFY2(elapsed < kWaits.silenceSeconds * 1000 + kLateMs, qPrintable(QString::number(elapsed)));

        // The server answers again: the next action works, on the rows as
        // they were.
        relay_->resume();
        QCOMPARE(ReadObjectFailure(kAuction, 12), QString());
        QCOMPARE(objectsNumbered(20), qint64(0));
    }

    // While the server stays silent, an action that needs a new connection
    // gives up after the connect time-out, says so, and does not try again
    // at once; once it answers, an action soon works.
    void aNewConnectionGivesUpAfterTheConnectTimeOut()
    {
        relay_->silence();
        VerifyCutMessage(ReadObjectFailure(kAuction, 12));
        QVERIFY(DatabaseConnectionLost());
        // Asking for the connection does not wait for the server.
        QElapsedTimer waited;
        waited.start();
        QVERIFY(gblConnection().isValid());
        QVERIFY(waited.elapsed() < 1000);

        waited.restart();
        VerifyCutMessage(ReadObjectFailure(kAuction, 12));
        QVERIFY2(waited.elapsed() < kWaits.connectSeconds * 1000 + kLateMs, qPrintable(QString::number(waited.elapsed())));
        // Tried again only after a pause: the next action says so at once.
        waited.restart();
        VerifyCutMessage(ReadObjectFailure(kAuction, 12));
        QVERIFY2(waited.elapsed() < 1000, qPrintable(QString::number(waited.elapsed())));

        relay_->resume();
        QTRY_COMPARE_WITH_TIMEOUT(ReadObjectFailure(kAuction, 12), QString(), 20000);
        QCOMPARE(objectsNumbered(12), qint64(1));
    }
};

QTEST_MAIN(ServerWaitsTest)
#include "test_server_waits_pg.moc"
