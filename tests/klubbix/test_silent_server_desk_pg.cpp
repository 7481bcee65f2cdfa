// The clerk's buyer saved in the object view of the real main program, as a
// desk across the network from the database server meets a server that stops
// answering in the middle of the save, with the program's own waits: the
// server gone silent (a relay between that drops everything), taking
// everything in and never answering (a relay that accepts and forwards
// nothing), or restarted. The desk is told that the connection was cut
// within the bound the README states for each, and the desk is the clerk's
// again as soon as it is told.

#include "tests/support/RelayedServer.h"
#include "tests/support/Rows.h"
#include "tests/support/RunningProgram.h"
#include "tests/support/ServerCut.h"
#include "tests/support/SettingsFileSupport.h"
#include "tests/support/TestProgramFolder.h"

#include <QTest>

#include <memory>

class SilentServerDeskTest : public QObject
{
    Q_OBJECT
    RelayedServer server_;
    std::unique_ptr<TestProgramFolder> folder_;

private Q_SLOTS:
    void initTestCase()
    {
        OPEN_RELAYED_SERVER(server_, RelayedServer::Messages::AsTheCluster);
        SettingsRecord settings;
        settings.LanguageIndex = 1;
        settings.StandardTabOrder = -1;
        settings.DdsPercent = 5;
        settings.DdsThreshold = 1000;
        WriteSettingsFile(server_.env().databaseFolder(), settings);
        folder_ =
            std::make_unique<TestProgramFolder>(server_.env().root(), false, QStringList{QStringLiteral("Klubbix")});
        InsertCustomer(7);
        ExecOrFail(QStringLiteral("UPDATE auktion SET \"momsPåAv\" = '0', moms = '25', kopareavgift = '20', "
                                  "slagavgift = '0' WHERE namn = ?"),
                   {kRelayedAuction});
    }

    void cleanupTestCase() { server_.close(); }

    void aStoppedServerIsToldWithinTheStatedTime_data() { AddServerStopRows(); }
    void aStoppedServerIsToldWithinTheStatedTime()
    {
        QFETCH(ServerStop, stop);
        QFETCH(qint64, boundMs);
        server_.relay().resume();
        QTRY_COMPARE_WITH_TIMEOUT(ReadObjectFailure(kRelayedAuction, 12).startsWith(QStringLiteral("Förbindelsen")),
                                  false, 30000);
        ExecOrFail("DELETE FROM objekt");
        InsertObject(1, {{"pris", "500"}}, kRelayedAuction);
        InsertObject(2, {}, kRelayedAuction);

        RunningProgram desk(server_.env(), *folder_, QStringLiteral("Klubbix"));
        QVERIFY2(desk.waitForTrace(QStringLiteral("WINDOW frmStart"), 60000), qPrintable(desk.trace()));
        QVERIFY(desk.drive({"select", "frmStart/MSFlexGrid1", kRelayedAuction}));
        QVERIFY(desk.drive({"key", "frmStart/MSFlexGrid1", "Return"}));
        QVERIFY2(desk.waitForTrace(QStringLiteral("WINDOW frmAddObject")), qPrintable(desk.trace()));
        QVERIFY(desk.drive({"select", "frmAddObject/MSFlexGrid1", "1"}));
        QVERIFY(desk.drive({"key", "frmAddObject/MSFlexGrid1", "Return"}));
        QVERIFY2(desk.waitForTrace(QStringLiteral("WINDOW frmVisaObjekt")), qPrintable(desk.trace()));
        // The clerk is in the buyer box, the price standing, and types the
        // buyer.
        QVERIFY(desk.drive({"key", "tboxAuktionsnr", "End"}));
        QVERIFY(desk.drive({"type", "tboxAuktionsnr", "7"}));
        // (The first start upgrades the database, and says so.)
        const qsizetype before = desk.shownMessages().size();

        // The server stops answering once the save holds the write lock.
        server_.relay().afterProgramMessageHolding("pg_advisory_xact_lock",
                                                   [stop](ServerRelay &relay) { StopServer(relay, stop); });

        const qint64 pressed = desk.elapsed();
        const bool done = desk.drive({"key", "tboxAuktionsnr", "Return"}, int(boundMs + 120000));
        const qint64 frozen = desk.elapsed() - pressed;
        const QStringList texts = desk.shownMessages().mid(before);
        const QList<qint64> times = desk.messageTimes().mid(before);
        QStringList told;
        for (qsizetype i = 0; i < texts.size(); ++i)
            told << QStringLiteral("%1 ms: %2").arg(times.value(i) - pressed).arg(texts[i]);
        qInfo("frozen %lld ms; told: %s", frozen, qPrintable(told.join(QStringLiteral(" | "))));
        QVERIFY2(done, qPrintable(desk.trace()));
        QVERIFY2(texts.size() == 1, qPrintable(desk.trace()));
        VerifyCutMessage(texts.first().mid(texts.first().indexOf(u' ') + 1));
        QVERIFY2(times.first() - pressed < boundMs + kServerStopLateMs, qPrintable(told.join(u'|')));
        QVERIFY2(frozen < boundMs + kServerStopLateMs, qPrintable(QString::number(frozen)));

        server_.relay().resume();
        QTRY_COMPARE_WITH_TIMEOUT(ReadObjectFailure(kRelayedAuction, 1), QString(), 30000);
        QCOMPARE(ObjectColumns(1, kRelayedAuction).value("kundnr_köp").toString(), QString());
    }
};

QTEST_MAIN(SilentServerDeskTest)
#include "test_silent_server_desk_pg.moc"
