// The clerk's buyer save in the object view on a database server that stops
// answering in the middle of the save, with the waits the programs have (not
// the tests' shortened ones): the server gone silent (a relay between that
// drops everything), taking everything in and never answering (a relay that
// accepts and forwards nothing), or restarted. The desk is told that the
// connection was cut within the bound the README states for each (about 30
// seconds, 46 seconds, at once), and nothing of the save is stored. The
// server stops answering once the save holds the write lock.

#include "tests/klubbix/objects/ObjectViewFixture.h"
#include "tests/support/RelayedServer.h"
#include "tests/support/ServerCut.h"

#include <QElapsedTimer>
#include <QLineEdit>
#include <QTest>

using namespace klubbix;
using namespace ov;

namespace {
// The statements of the buyer save the server answers before it stops: the
// buyer's look-up, the begin of the write transaction, and the write lock
// taken (whose answer no longer comes).
constexpr int kAnsweredStatements = 3;

} // namespace

class SilentServerSaveTest : public QObject
{
    Q_OBJECT
    RelayedServer server_;
    std::unique_ptr<TestProgramFolder> folder_;

private Q_SLOTS:
    void initTestCase()
    {
        OPEN_RELAYED_SERVER(server_, RelayedServer::Messages::AsTheCluster);
        folder_ = std::make_unique<TestProgramFolder>(server_.env().root(), false, QStringList());
        folder_->use();
        // The programs' own waits.
        SetServerWaits(ServerWaits{});
        CloseDatabaseConnection();
        QVERIFY(OpenDatabaseConnection(server_.env().dataSourceName()));
        InsertCustomer(7);
        openAuction();
        gblCurrentAuction = kRelayedAuction;
    }

    void cleanupTestCase()
    {
        closeView();
        SetMessageHook({});
        server_.close();
        SetServerWaits(kShortServerWaits);
    }

    void aStoppedServerIsToldWithinTheStatedTime_data() { AddServerStopRows(); }
    void aStoppedServerIsToldWithinTheStatedTime()
    {
        QFETCH(ServerStop, stop);
        QFETCH(qint64, boundMs);
        server_.relay().resume();
        QTRY_COMPARE(ReadObjectFailure(kRelayedAuction, 12).startsWith(QStringLiteral("Förbindelsen")), false);
        ExecOrFail("DELETE FROM objekt");
        InsertObject(1, {{"pris", "500"}}, kRelayedAuction);
        InsertObject(2, {}, kRelayedAuction);

        QElapsedTimer clock;
        QList<qint64> toldAt;
        QStringList texts;
        SetMessageHook([&](const ShownMessage &message) {
            toldAt << clock.elapsed();
            texts << message.text;
            return QMessageBox::Ok;
        });
        frmVisaObjekt *view = openView(1);
        QVERIFY(view);
        view->tboxAuktionsnr->setFocus();
        view->tboxAuktionsnr->setText(QStringLiteral("7"));
        server_.relay().afterProgramMessages(kAnsweredStatements,
                                             [stop](ServerRelay &relay) { StopServer(relay, stop); });
        clock.start();
        QTest::keyClick(view->tboxAuktionsnr, Qt::Key_Return);
        const qint64 frozen = clock.elapsed();
        SetMessageHook({});
        closeView();

        QCOMPARE(texts.size(), 1);
        VerifyCutMessage(texts.first());
        QVERIFY2(toldAt.first() < boundMs + kServerStopLateMs, qPrintable(QString::number(toldAt.first())));
        QVERIFY2(frozen < boundMs + kServerStopLateMs, qPrintable(QString::number(frozen)));

        server_.relay().resume();
        QTRY_COMPARE(ReadObjectFailure(kRelayedAuction, 1), QString());
        QCOMPARE(ObjectColumns(1, kRelayedAuction).value("kundnr_köp").toString(), QString());
    }
};

QTEST_MAIN(SilentServerSaveTest)
#include "test_silent_server_save_pg.moc"
