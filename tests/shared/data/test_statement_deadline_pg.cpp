// Every wait for the database server ends at its statement's deadline,
// whatever names the server: a symbolic link to its socket folder, a list
// of folders, the client library's default, several hosts. And a cancel
// that comes late, after its statement ended, never reaches the statement
// that follows on the connection.
// The waits are shortened to seconds; a server that takes in what is sent
// and never answers is its process stopped, or a relay that stops
// forwarding. A wait that would hang is ended by the test at a limit only a
// hang reaches, so that it fails instead of hanging.

#include "platform/data/OdbcDsn.h"
#include "shared/data/SqlDialect.h"
#include "shared/data/modAccessHandler.h"
#include "tests/support/HangRescue.h"
#include "tests/support/RelayedServer.h"
#include "tests/support/ServerCut.h"
#include "tests/support/TestEnvironment.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <atomic>
#include <chrono>
#include <memory>
#include <thread>

#include <csignal>

namespace {

// The shortened waits with a cancel that waits long for its connection, so
// that it is still on its way when a server slow to take connections lets it
// through.
constexpr ServerWaits kPatientCancelWaits{20, 3, 2000, 20, 1000};

// The session number of the shared connection on the server.
qint64 sessionNumber()
{
    QSqlQuery query(gblConnection());
    return query.exec(QStringLiteral("SELECT pg_backend_pid()")) && query.next() ? query.value(0).toLongLong() : 0;
}

} // namespace

class StatementDeadlineServerTest : public QObject
{
    Q_OBJECT
    RelayedServer server_;

    // The shared connection opened again with the data source naming the
    // server `servers` at `port`, under `waits`.
    bool reopen(const QString &servers, const QString &port, const ServerWaits &waits = kShortServerWaits)
    {
        CloseDatabaseConnection();
        SetServerWaits(waits);
        QString why;
        if (!SetUserDataSourceAttribute(server_.env().dataSourceName(), "Servername", servers, &why) ||
            !SetUserDataSourceAttribute(server_.env().dataSourceName(), "Port", port, &why)) {
            qWarning("%s", qPrintable(why));
            return false;
        }
        DatabaseOpenFailure failure;
        if (!OpenDatabaseConnection(server_.env().dataSourceName(), &failure)) {
            qWarning("%s", qPrintable(failure.reason));
            return false;
        }
        return true;
    }
    bool throughTheRelay(const ServerWaits &waits = kShortServerWaits)
    {
        return reopen(QStringLiteral("127.0.0.1"), QString::number(server_.relay().port()), waits);
    }

private Q_SLOTS:
    void initTestCase()
    {
        OPEN_RELAYED_SERVER(server_, RelayedServer::Messages::AsTheCluster);
        ExecOrFail("INSERT INTO objekt (objektnr, auktionsnamn, beskrivning, typ) VALUES (12, ?, 'Vas', 'V')",
                   {kRelayedAuction});
    }

    void init() { server_.relay().resume(); }

    void cleanupTestCase() { server_.close(); }

    // The workstation's server process is stopped while a desk reads: its
    // statement ends with the cut connection's message, whatever the data
    // source calls the server (the connection's own socket is the one shut
    // down), and the next action works on a new connection.
    void aStoppedServerEndsTheStatementWhateverNamesIt_data()
    {
        QTest::addColumn<QString>("servers");
        QTest::addColumn<QString>("port");
        QTest::addColumn<QString>("environment");
        QTest::newRow("a symbolic link to the socket folder") << QStringLiteral("{link}") << QStringLiteral("5432")
                                                              << QString();
        QTest::newRow("folders, the first with no server")
            << QStringLiteral("{empty},{link}") << QStringLiteral("5432") << QString();
        QTest::newRow("no server named: the client library's from the environment")
            << QString() << QString() << QStringLiteral("{link}");
        QTest::newRow("two hosts over TCP, the first refusing")
            << QStringLiteral("127.0.0.2,127.0.0.1") << QStringLiteral("{relay}") << QString();
    }
    void aStoppedServerEndsTheStatementWhateverNamesIt()
    {
        QFETCH(QString, servers);
        QFETCH(QString, port);
        QFETCH(QString, environment);
        QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/sdl-XXXXXX"));
        QVERIFY(dir.isValid());
        const QString link = dir.filePath(QStringLiteral("link"));
        QVERIFY(QFile::link(TestEnvironment::testServerSocket(), link));
        QVERIFY(QDir().mkpath(dir.filePath(QStringLiteral("empty"))));
        const auto named = [&](QString text) {
            return text.replace(QStringLiteral("{link}"), link)
                .replace(QStringLiteral("{empty}"), dir.filePath(QStringLiteral("empty")))
                .replace(QStringLiteral("{relay}"), QString::number(server_.relay().port()));
        };
        if (!environment.isEmpty())
            qputenv("PGHOST", QFile::encodeName(named(environment)));
        const auto restore = qScopeGuard([] { qunsetenv("PGHOST"); });
        QVERIFY(reopen(named(servers), named(port)));
        QVERIFY(ConnectionSocketOf(gblConnection().driver()).isValid());

        const pid_t backend = pid_t(sessionNumber());
        QVERIFY(backend > 0);
        const auto answerAgain = qScopeGuard([backend] { ::kill(backend, SIGCONT); });
        QCOMPARE(::kill(backend, SIGSTOP), 0);
        HangRescue rescue([backend] { ::kill(backend, SIGCONT); });
        const QString failure = ReadObjectFailure(kRelayedAuction, 12);
        QVERIFY2(!rescue.dismiss(), "the statement waited on");
        VerifyCutMessage(failure);
        ::kill(backend, SIGCONT);
        QTRY_COMPARE(ReadObjectFailure(kRelayedAuction, 12), QString());
        QVERIFY(sessionNumber() != backend);
    }

    // A statement passes its deadline, its cancel goes for a connection of
    // its own, and the server is slow to take it; the statement ends
    // meanwhile (its answer came), and the next statement of the connection
    // waits for a lock another session holds. Then the cancel gets through:
    // it must not end the next statement, which gets its lock once the
    // other session lets go.
    void aCancelThatComesLateReachesNoLaterStatement()
    {
        QVERIFY(throughTheRelay(kPatientCancelWaits));
        const auto ordinaryWaits = qScopeGuard([] { SetServerWaits(kShortServerWaits); });
        const QSqlDatabase db = gblConnection();
        const qint64 session = sessionNumber();
        QVERIFY(session > 0);
        const int heldEnded = server_.relay().heldConnectionsEnded();

        // The other session, on a thread of its own: it holds the lock until
        // the cancel came and went.
        std::atomic<bool> holding = false;
        std::atomic<bool> holderDone = false;
        std::thread holder([&] {
            {
                QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), QStringLiteral("holder"));
                other.setDatabaseName(server_.env().dataSourceName());
                QSqlQuery query(other);
                if (other.open() && query.exec(QStringLiteral("SELECT pg_advisory_lock(4711)"))) {
                    holding = true;
                    QDeadlineTimer limit(kHangLimitMs);
                    const auto waiting = [&] {
                        return query.exec(QStringLiteral("SELECT count(*) FROM pg_locks WHERE pid = %1 AND NOT granted")
                                              .arg(session)) &&
                            query.next() && query.value(0).toInt() > 0;
                    };
                    while (!limit.hasExpired() && !waiting())
                        std::this_thread::sleep_for(std::chrono::milliseconds(10));
                    server_.relay().resume();
                    while (!limit.hasExpired() && server_.relay().heldConnectionsEnded() == heldEnded)
                        std::this_thread::sleep_for(std::chrono::milliseconds(10));
                    query.exec(QStringLiteral("SELECT pg_advisory_unlock(4711)"));
                }
                query = QSqlQuery();
                other.close();
            }
            QSqlDatabase::removeDatabase(QStringLiteral("holder"));
            holderDone = true;
        });
        const auto joinHolder = qScopeGuard([&] {
            server_.relay().resume();
            holder.join();
        });
        QTRY_VERIFY(holding || holderDone);
        QVERIFY(holding);

        server_.relay().holdNewConnections();
        const int takenIn = server_.relay().connectionsTakenIn();
        {
            const std::unique_ptr<StatementDeadline> statement = DialectOf(db).watchStatement(db.driver());
            QVERIFY(statement);
            // Past its deadline: its cancel has come to the server.
            QTRY_VERIFY(server_.relay().connectionsTakenIn() > takenIn);
            QVERIFY(statement->passed());
        }
        QSqlQuery next(db);
        QVERIFY(next.exec(QStringLiteral("SET lock_timeout = 0")));
        const bool locked = next.exec(QStringLiteral("SELECT pg_advisory_lock(4711)"));
        const QString failure = next.lastError().text();
        QTRY_VERIFY(holderDone);
        QVERIFY2(locked, qPrintable(failure));
        // The cancel did come through while the statement waited.
        QCOMPARE(server_.relay().heldConnectionsEnded(), heldEnded + 1);
        QVERIFY(next.exec(QStringLiteral("SELECT pg_advisory_unlock(4711)")));
        QVERIFY(next.exec(QStringLiteral("RESET lock_timeout")));
    }
};

QTEST_MAIN(StatementDeadlineServerTest)
#include "test_statement_deadline_pg.moc"
