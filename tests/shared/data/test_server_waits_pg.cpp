// A database server that goes silent (switched off, a cable pulled, the
// network cut, with no word from TCP) while a program works on it: a
// statement ends within the silence bound with the cut connection's message
// instead of waiting for TCP's quarter of an hour; a connection attempt gives
// up after the connect time-out; nothing of a transaction the silence
// reached is kept; and the next action once the server answers again works.
// The same for a server that acknowledges but never answers (something
// between that stops forwarding, the workstation's server process stopped):
// the statement ends at its deadline, cancelled or cut.
// Whatever language the server speaks (here Swedish), a lock held past the
// wait and a full disk are told in the program's own words, and nothing of
// the write is kept.
// The program reaches the test server through a relay on 127.0.0.1 that can
// go silent or stall, with the waits shortened to seconds; the test's
// database speaks Swedish.

#include "platform/data/OdbcDsn.h"
#include "shared/data/SqlDialect.h"
#include "shared/data/Statement.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/stores/ObjectStore.h"
#include "tests/support/FileProbes.h"
#include "tests/support/RelayedServer.h"
#include "tests/support/ServerCut.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QScopeGuard>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <optional>
#include <thread>

#include <csignal>

namespace {

// How much later than its bound a wait may end on a loaded machine.
constexpr qint64 kLateMs = 6000;
// A statement's deadline, and the longest a statement that gets no answer
// waits: the deadline, then the cancel's connect time-out and a second.
constexpr qint64 kDeadlineMs = kShortServerWaits.lockWaitMs + kShortServerWaits.answerMarginMs;
constexpr qint64 kNoAnswerBoundMs = kDeadlineMs + kShortServerWaits.connectSeconds * 1000 + 1000;

qint64 objectsNumbered(double number)
{
    return QueryCount("SELECT count(*) FROM objekt WHERE auktionsnamn = ? AND objektnr = ?", {kRelayedAuction, number});
}

const QString kLockWaitOver = QStringLiteral(
    "Databasen var upptagen av en annan arbetsplats för länge. Det som inte hann sparas är inte sparat; försök igen "
    "om en stund.");
const QString kDiskFull = QStringLiteral(
    "Disken där databasen ligger är full. Det som inte hann sparas är inte sparat; gör plats på disken och försök "
    "igen.");

// Where a condition meets the program's write.
enum class Condition {
    WriteLockHeld, // another workstation holds the write lock: the begin waits
    RowLockHeld,   // another session holds the object's row: a statement waits
    DiskFull,      // the file system of the objects' table is full: the insert
};

// A small file system of the test's own that holds the objects' table (a
// tablespace on a tmpfs), filled to the last byte; the server's other files
// stay where they are. Undone when it ends.
class FullTablespace
{
public:
    explicit FullTablespace(const TestEnvironment &env) : env_(env) {}
    ~FullTablespace()
    {
        if (!name_.isEmpty()) {
            env_.runOnServerDatabase(QStringLiteral("ALTER TABLE objekt SET TABLESPACE pg_default"));
            env_.runOnServerDatabase(QStringLiteral("DROP TABLESPACE ") + name_);
        }
        if (mounted_ && !RunCommand(QStringLiteral("umount"), {place()}))
            RunCommand(QStringLiteral("umount"), {QStringLiteral("-l"), place()});
    }
    FullTablespace(const FullTablespace &) = delete;
    FullTablespace &operator=(const FullTablespace &) = delete;

    // Empty when the table now lies on the full file system; why not, else
    // (*mountRefused when this machine allows no mount).
    QString make(bool *mountRefused)
    {
        *mountRefused = false;
        if (!folder_.isValid())
            return QStringLiteral("no temporary folder");
        // The server's own user (not the test's when the test runs as root)
        // owns what the tablespace holds.
        const uint server = QFileInfo(TestEnvironment::testServerSocket() + QStringLiteral("/data")).ownerId();
        QFile::setPermissions(folder_.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                  QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                                                  QFileDevice::ExeOther);
        QDir(folder_.path()).mkpath(QStringLiteral("space"));
        QString why;
        mounted_ = RunCommand(QStringLiteral("mount"),
                       {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                        QStringLiteral("size=1m,mode=0700,uid=%1").arg(server), QStringLiteral("klubbix-test"),
                        place()},
                       &why);
        if (!mounted_) {
            *mountRefused = true;
            return why;
        }
        name_ = QStringLiteral("full_") + env_.serverDatabase();
        if (const QString failure = env_.runOnServerDatabase(QStringLiteral("CREATE TABLESPACE %1 LOCATION '%2'")
                                                                 .arg(name_, place()));
            !failure.isEmpty()) {
            name_.clear();
            return failure;
        }
        // An empty table, so that the first row must make its file longer.
        for (const QString &statement : {QStringLiteral("TRUNCATE objekt"),
                                         QStringLiteral("ALTER TABLE objekt SET TABLESPACE ") + name_})
            if (const QString failure = env_.runOnServerDatabase(statement); !failure.isEmpty())
                return failure;
        QFile filler(folder_.path() + QStringLiteral("/space/filler"));
        if (!filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return filler.errorString();
        for (const qint64 chunk : {qint64(65536), qint64(4096), qint64(512), qint64(1)}) {
            const QByteArray block(chunk, 'x');
            while (filler.write(block) == chunk) {
            }
        }
        return {};
    }

private:
    QString place() const { return folder_.path() + QStringLiteral("/space"); }

    const TestEnvironment &env_;
    QTemporaryDir folder_{QStringLiteral("/tmp/klubbix-space-XXXXXX")};
    QString name_;
    bool mounted_ = false;
};

} // namespace

class ServerWaitsTest : public QObject
{
    Q_OBJECT
    RelayedServer server_;

private Q_SLOTS:
    void initTestCase() { OPEN_RELAYED_SERVER(server_, RelayedServer::Messages::Swedish); }

    void init()
    {
        server_.relay().resume();
        // The connection a test before cut is opened again by this action.
        QTRY_COMPARE_WITH_TIMEOUT(ReadObjectFailure(kRelayedAuction, 12).startsWith(QStringLiteral("Förbindelsen")),
                                  false, 20000);
        ExecOrFail("DELETE FROM objekt");
        ExecOrFail("INSERT INTO objekt (objektnr, auktionsnamn, beskrivning, typ) VALUES (12, ?, 'Vas', 'V')",
                   {kRelayedAuction});
    }

    void cleanupTestCase() { server_.close(); }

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
            server_.relay().silence();
            waited.start();
            message = ReadObjectFailure(kRelayedAuction, 12);
        } else if (when == 1) {
            std::thread silencer([this] {
                std::this_thread::sleep_for(std::chrono::milliseconds(500));
                server_.relay().silence();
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
                              {kRelayedAuction}));
            server_.relay().silence();
            waited.start();
            QVERIFY(!transaction.commit());
            message = dbErrorText(transaction.lastError());
        }
        const qint64 elapsed = waited.elapsed();
        VerifyCutMessage(message);
        QVERIFY2(elapsed < kShortServerWaits.silenceSeconds * 1000 + kLateMs, qPrintable(QString::number(elapsed)));

        // The server answers again: the next action works, on the rows as
        // they were.
        server_.relay().resume();
        QCOMPARE(ReadObjectFailure(kRelayedAuction, 12), QString());
        QCOMPARE(objectsNumbered(20), qint64(0));
    }

    // A server that takes in what is sent and never answers: the relay
    // stops forwarding with both sockets open (its kernel acknowledges,
    // so TCP notices nothing), or the workstation's own server process is
    // stopped. A write inside a transaction ends within its deadline and the
    // cancel's grace with the cut connection's message, and the transaction
    // cannot commit; once the server answers again the next action works,
    // and nothing of the transaction is kept.
    void aServerThatNeverAnswersEndsTheStatementWithinTheBound_data()
    {
        QTest::addColumn<bool>("stopProcess");
        QTest::newRow("the relay stops forwarding") << false;
        QTest::newRow("the server process stopped") << true;
    }
    void aServerThatNeverAnswersEndsTheStatementWithinTheBound()
    {
        QFETCH(bool, stopProcess);
        pid_t backend = 0;
        if (stopProcess) {
            QSqlQuery session(gblConnection());
            QVERIFY(session.exec("SELECT pg_backend_pid()") && session.next());
            backend = pid_t(session.value(0).toLongLong());
        }
        DbWriteTransaction transaction;
        QVERIFY(transaction.isActive());
        const auto answerAgain = [&] {
            if (backend > 0)
                ::kill(backend, SIGCONT);
            server_.relay().resume();
        };
        auto answerAgainAtTheEnd = qScopeGuard(answerAgain);
        if (stopProcess)
            QCOMPARE(::kill(backend, SIGSTOP), 0);
        else
            server_.relay().stall();

        QElapsedTimer waited;
        waited.start();
        Statement insert(gblConnection());
        const bool ran = insert.run("INSERT INTO objekt (objektnr, auktionsnamn, beskrivning) VALUES (20, ?, 'Pall')",
                                    {kRelayedAuction});
        const qint64 elapsed = waited.elapsed();
        QVERIFY(!ran);
        VerifyCutMessage(dbErrorText(insert.lastError()));
        QVERIFY2(elapsed >= kDeadlineMs && elapsed < kNoAnswerBoundMs + kLateMs, qPrintable(QString::number(elapsed)));
        QVERIFY(!transaction.commit());

        answerAgainAtTheEnd.dismiss();
        answerAgain();
        QTRY_COMPARE_WITH_TIMEOUT(ReadObjectFailure(kRelayedAuction, 12), QString(), 20000);
        QCOMPARE(objectsNumbered(20), qint64(0));
    }

    // A statement the server works on past its deadline is cancelled: the
    // server answers the cancel, the statement says the server did not
    // answer in time, and the connection stays open for the next action.
    void aStatementPastItsDeadlineIsCancelled()
    {
        {
            DbTransaction fill;
            for (int number = 100; number < 300; ++number)
                ExecOrFail("INSERT INTO objekt (objektnr, auktionsnamn, beskrivning) VALUES (?, ?, 'Stol')",
                           {number, kRelayedAuction});
            QVERIFY(fill.commit());
        }
        QElapsedTimer waited;
        waited.start();
        Statement query(gblConnection());
        // Far more rows than any machine counts before the deadline.
        QVERIFY(!query.run("SELECT count(*) FROM objekt a, objekt b, objekt c, objekt d"));
        const qint64 elapsed = waited.elapsed();
        VerifyCutMessage(dbErrorText(query.lastError()));
        QVERIFY2(elapsed >= kDeadlineMs && elapsed < kNoAnswerBoundMs + kLateMs, qPrintable(QString::number(elapsed)));
        // Ended by the cancel, not by dropping the connection.
        QVERIFY(!DatabaseConnectionLost());
        QCOMPARE(ReadObjectFailure(kRelayedAuction, 12), QString());
    }

    // While the server stays silent, an action that needs a new connection
    // gives up after the connect time-out, says so, and does not try again
    // at once; once it answers, an action soon works.
    void aNewConnectionGivesUpAfterTheConnectTimeOut()
    {
        server_.relay().silence();
        VerifyCutMessage(ReadObjectFailure(kRelayedAuction, 12));
        QVERIFY(DatabaseConnectionLost());
        // Asking for the connection does not wait for the server: it tries
        // no connection.
        int attempts = server_.relay().connectionAttempts();
        QVERIFY(gblConnection().isValid());
        QCOMPARE(server_.relay().connectionAttempts(), attempts);

        QElapsedTimer waited;
        waited.start();
        VerifyCutMessage(ReadObjectFailure(kRelayedAuction, 12));
        QVERIFY2(waited.elapsed() < kShortServerWaits.connectSeconds * 1000 + kLateMs,
                 qPrintable(QString::number(waited.elapsed())));
        QVERIFY(server_.relay().connectionAttempts() > attempts);
        // Tried again only after a pause: the next action says so at once,
        // without trying.
        attempts = server_.relay().connectionAttempts();
        VerifyCutMessage(ReadObjectFailure(kRelayedAuction, 12));
        QCOMPARE(server_.relay().connectionAttempts(), attempts);

        server_.relay().resume();
        QTRY_COMPARE_WITH_TIMEOUT(ReadObjectFailure(kRelayedAuction, 12), QString(), 20000);
        QCOMPARE(objectsNumbered(12), qint64(1));
    }

    // A condition of the server met by a write of the program, each where it
    // surfaces (the begin of the write transaction, a statement inside it):
    // told by the server's code, not by its words, so that the program's own
    // message comes whatever language the server speaks. The write keeps
    // nothing, and once the condition is over the same write goes through.
    void eachConditionIsToldInTheProgramsOwnWords_data()
    {
        QTest::addColumn<Condition>("condition");
        QTest::addColumn<QString>("message");
        QTest::newRow("the write lock held past the wait") << Condition::WriteLockHeld << kLockWaitOver;
        QTest::newRow("the object's row held past the wait") << Condition::RowLockHeld << kLockWaitOver;
        QTest::newRow("the table's disk full") << Condition::DiskFull << kDiskFull;
    }
    void eachConditionIsToldInTheProgramsOwnWords()
    {
        QFETCH(Condition, condition);
        QFETCH(QString, message);
        // Object 12 becomes object 20 (a new object 20 on the full disk);
        // the failure in the user's words, empty when it was done.
        const auto write = [condition]() -> QString {
            if (condition == Condition::DiskFull) {
                ObjectRow row;
                row.number = 20;
                row.auction = kRelayedAuction;
                row.description = QStringLiteral("Pall");
                row.type = QStringLiteral("V");
                const DbResult<ObjectStore::NewObjectOutcome> added = ObjectStore::AddNewObject(gblConnection(), row);
                if (!added)
                    return added.errorText();
                return *added == ObjectStore::NewObjectOutcome::Stored ? QString() : QStringLiteral("not stored");
            }
            const DbResult<ObjectStore::RenumberOutcome> renumbered =
                ObjectStore::RenumberObject(gblConnection(), kRelayedAuction, 12, 20);
            if (!renumbered)
                return renumbered.errorText();
            return *renumbered == ObjectStore::RenumberOutcome::Done ? QString() : QStringLiteral("not renumbered");
        };
        if (condition == Condition::DiskFull) {
            FullTablespace full(server_.env());
            bool mountRefused = false;
            const QString why = full.make(&mountRefused);
            if (mountRefused)
                QSKIP(qPrintable(QStringLiteral("cannot mount a small tmpfs here (%1)").arg(why)));
            QVERIFY2(why.isEmpty(), qPrintable(why));
            QCOMPARE(write(), message);
            QCOMPARE(objectsNumbered(20), qint64(0));
        } else {
            // Another workstation's session, which holds what the write waits
            // for.
            const QString holderName = QStringLiteral("holder");
            const auto removeHolder = qScopeGuard([&holderName] { QSqlDatabase::removeDatabase(holderName); });
            {
                QSqlDatabase holder = QSqlDatabase::addDatabase(QStringLiteral("QODBC"), holderName);
                holder.setDatabaseName(QString::fromLatin1(kDataSourceName));
                QVERIFY2(holder.open(), qPrintable(holder.lastError().text()));
                QSqlQuery holding(holder);
                QVERIFY(holding.exec("BEGIN"));
                QVERIFY(holding.exec(condition == Condition::WriteLockHeld
                                         ? QStringLiteral("SELECT pg_advisory_xact_lock(4715001)")
                                         : QStringLiteral("UPDATE objekt SET beskrivning = 'Vas' WHERE objektnr = 12")));
                QCOMPARE(write(), message);
                QVERIFY(holding.exec("ROLLBACK"));
            }
            QCOMPARE(objectsNumbered(20), qint64(0));
            QCOMPARE(objectsNumbered(12), qint64(1));
        }
        QCOMPARE(write(), QString());
        QCOMPARE(objectsNumbered(20), qint64(1));
    }
};

QTEST_MAIN(ServerWaitsTest)
#include "test_server_waits_pg.moc"
