// The database server restarted while a program runs: every session of the
// program is cut. The next statement fails with a clear Swedish message, not
// the driver's own words, and the next action after the server is back works
// on the same data. The server is a private one, since the restart would cut
// the other tests' sessions on the shared one.

#include "shared/data/modAccessHandler.h"
#include "shared/data/stores/ObjectStore.h"
#include "tests/support/BothEngines.h"
#include "tests/support/TestEnvironment.h"

#include <QCoreApplication>
#include <QProcess>
#include <QTest>

#include <memory>


namespace {

const QString kAuction = QStringLiteral("Vårauktion 2024");
const QString kCluster = QStringLiteral(KLUBBIX_SOURCE_DIR "/scripts/pg-test-cluster");

} // namespace

class ServerRestartTest : public QObject
{
    Q_OBJECT
    QString folder_;
    std::unique_ptr<TestEnvironment> env_;

private Q_SLOTS:
    void initTestCase()
    {
        REQUIRE_TEST_SERVER(Engine::Server);
        folder_ = QStringLiteral("/tmp/klubbix-pg-restart-%1").arg(QCoreApplication::applicationPid());
        QCOMPARE(QProcess::execute(kCluster, {QStringLiteral("start"), folder_}), 0);
        qputenv("KLUBBIX_PG_SOCKET", folder_.toUtf8());
        env_ = std::make_unique<TestEnvironment>();
        OPEN_UPGRADED_ON(*env_, Engine::Server);
        ExecOrFail("INSERT INTO auktion (namn, datum) VALUES (?, '2024-05-01')", {kAuction});
        ExecOrFail("INSERT INTO objekt (objektnr, auktionsnamn, beskrivning, typ) VALUES (12, ?, 'Vas', 'V')",
                   {kAuction});
    }

    void cleanupTestCase()
    {
        env_.reset();
        if (!folder_.isEmpty())
            QProcess::execute(kCluster, {QStringLiteral("stop"), folder_});
    }

    void nextStatementSaysSoAndTheNextActionWorks()
    {
        QCOMPARE(QProcess::execute(kCluster, {QStringLiteral("restart"), folder_}), 0);

        const DbResult<ObjectStore::RenumberOutcome> cut =
            ObjectStore::RenumberObject(gblConnection(), kAuction, 12, 13);
        QVERIFY(!cut.ok());
        const QString text = cut.errorText();
        QVERIFY2(text.contains(QStringLiteral("databasservern")), qPrintable(text));
        QVERIFY2(!text.contains(QStringLiteral("server closed")) && !text.contains(QStringLiteral("could not")),
                 qPrintable(text));

        const DbResult<ObjectStore::RenumberOutcome> again =
            ObjectStore::RenumberObject(gblConnection(), kAuction, 12, 13);
        QVERIFY2(again.ok(), qPrintable(again.errorText()));
        QCOMPARE(*again, ObjectStore::RenumberOutcome::Done);
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt WHERE auktionsnamn = ? AND objektnr = 13", {kAuction}),
                 qint64(1));
    }
};

QTEST_MAIN(ServerRestartTest)
#include "test_server_restart_pg.moc"
