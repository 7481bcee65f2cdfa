// The new-object dialog while the database does not answer, on both
// engines: a server gone silent (a relay between that stops forwarding; once
// it forwards again, the sessions it cut are gone), or another program
// holding SQLite's write lock past the busy wait. A save refused because of
// it keeps every box as the clerk typed it, the object number among them, so
// that the retry stores the same object; a dialog opened while the server
// does not answer proposes the next free number once it answers; the save
// once the server answers again waits for nothing of the refused one. The
// clerk's own keys and clicks, with real message boxes.

#include "klubbix/objects/frmNewObject.h"
#include "shared/core/CurrentAuction.h"
#include "shared/data/SqlDialect.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/stores/ObjectStore.h"
#include "shared/ui/FocusTextBox.h"
#include "tests/support/BothEngines.h"
#include "tests/support/ClerkHands.h"
#include "tests/support/FileProbes.h"
#include "tests/support/HangRescue.h"
#include "tests/support/Rows.h"
#include "tests/support/ServerCut.h"
#include "tests/support/RelayedServer.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WidgetTestSupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QElapsedTimer>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QDeadlineTimer>
#include <QScopeGuard>
#include <QTest>

#include <chrono>
#include <functional>
#include <memory>
#include <thread>

using namespace klubbix;

namespace {

// The relayed server's auction, on SQLite as well.
const QString kAuction = kRelayedAuction;

const QString kLockWaitOver = QStringLiteral(
    "Databasen var upptagen av en annan arbetsplats för länge. Det som inte hann sparas är inte sparat; försök igen "
    "om en stund.");

// The clerk's retry: `save` again until it stores, for a while (the server
// is tried again after a short pause). True once it stored.
bool retried(const std::function<bool()> &save)
{
    QElapsedTimer waited;
    waited.start();
    while (!save()) {
        if (waited.elapsed() > kHangLimitMs)
            return false;
        QTest::qWait(500);
    }
    return true;
}

// The object `number` of the auction as stored; an empty row when it is not.
ObjectRow storedObject(double number)
{
    const DbResult<std::optional<ObjectRow>> read = ObjectStore::ReadObject(gblConnection(), kAuction, number);
    return read.ok() && read->has_value() ? **read : ObjectRow();
}

} // namespace

class NewObjectNoAnswerTest : public QObject
{
    Q_OBJECT
    const SqlEngine engine_;
    // The SQLite file's environment; the server's is the relayed server's.
    std::unique_ptr<TestEnvironment> env_;
    RelayedServer server_;
    // The other program that holds the SQLite file.
    std::unique_ptr<OtherProgramWriting> holder_;

    // The database stops answering: the server goes silent, or another
    // program holds SQLite's write lock (its readers go on: only the writes
    // wait, and give up after the short busy wait).
    void stopAnswering()
    {
        if (engine_ == SqlEngine::Server) {
            server_.relay().silence();
            return;
        }
        holder_ = std::make_unique<OtherProgramWriting>(env_->databaseFile(), QStringLiteral("DELETE FROM objekt WHERE 0;"),
                                                        OtherProgramWriting::UntilReleased{},
                                                        QStringLiteral("ROLLBACK"));
        QVERIFY(holder_->locked());
    }
    void answerAgain()
    {
        if (engine_ == SqlEngine::Server)
            server_.relay().resume();
        holder_.reset();
    }

    frmNewObject *openActive()
    {
        frmNewObject *dialog = frmNewObject::Open(nullptr);
        dialog->activateWindow();
        if (!QTest::qWaitForWindowActive(dialog))
            qWarning("dialog not active");
        return dialog;
    }

    // Only the database's own failures were said: the server's cut, or
    // SQLite's lock.
    void verifyOnlyDatabaseMessages(const QStringList &texts)
    {
        QVERIFY(!texts.isEmpty());
        for (const QString &text : texts) {
            if (engine_ == SqlEngine::Server)
                VerifyCutMessage(text);
            else
                QCOMPARE(text, kLockWaitOver);
        }
    }

public:
    explicit NewObjectNoAnswerTest(SqlEngine engine) : engine_(engine) {}

private Q_SLOTS:
    void initTestCase()
    {
        if (engine_ == SqlEngine::Server) {
            OPEN_RELAYED_SERVER(server_, RelayedServer::Messages::AsTheCluster);
        } else {
            env_ = std::make_unique<TestEnvironment>();
            OPEN_UPGRADED_ON(*env_, engine_);
            // A short busy wait keeps the test quick; the programs wait 30 s.
            CloseDatabaseConnection();
            QVERIFY(env_->writeDataSourceByHand(env_->databaseFile(), QString(), 300));
            QVERIFY(OpenDatabaseConnection(kDataSourceName));
            ExecOrFail("INSERT INTO auktion (namn, datum) VALUES (?, '2024-05-01')", {kAuction});
        }
        for (const qint64 customer : {5, 9})
            InsertCustomer(customer, {{"förnamn", "Åsa"}, {"efternamn", "Öberg"}});
        gblCurrentAuction = kAuction;
        gblCurrentAuctionDate = QStringLiteral("2024-05-01");
    }

    void init()
    {
        // The connection a test before cut is opened again by this action.
        QTRY_COMPARE(QueryCount("SELECT count(*) FROM kund") >= 0, true);
        ExecOrFail("DELETE FROM objekt");
    }

    void cleanup()
    {
        answerAgain();
        delete frmNewObject::Instance();
        SetMessageHook({});
    }

    void cleanupTestCase()
    {
        server_.close();
        CloseDatabaseConnection();
        env_.reset();
    }

    // The clerk has typed every box, the number last, and clicks the save
    // while the database does not answer: the number box's own check and the
    // save are refused with the database's message, and every box keeps what
    // was typed. Once the database answers, the same click stores the object
    // as typed.
    void aRefusedSaveKeepsEveryBox()
    {
        frmNewObject *d = openActive();
        QCOMPARE(d->TboxObjektnr->text(), QStringLiteral("1"));
        d->tboxSäljare->setText(QStringLiteral("5"));
        d->tboxBeskrivning->setText(QStringLiteral("Byrå i ek"));
        d->tboxPrisIKr->setText(QStringLiteral("400"));
        d->tboxAuktionsnr->setText(QStringLiteral("9"));
        d->tboxBevakninspris->setText(QStringLiteral("300"));
        d->tboxUtropspris->setText(QStringLiteral("350"));
        d->TboxStartPrice->setText(QStringLiteral("200"));
        d->tboxSkick->setText(QStringLiteral("Gott"));
        d->cboCategory->setEditText(QStringLiteral("Möbler"));
        d->CheckTyp->setChecked(true);
        d->Check1->setChecked(true);
        d->optJa->setChecked(true);
        ClickBriskly(d, StartOf(d->TboxObjektnr, d));
        PressBriskly(d, Qt::Key_End);
        PressBriskly(d, Qt::Key_Backspace);
        TypeBriskly(d, QStringLiteral("7"));
        QCOMPARE(d->TboxObjektnr->text(), QStringLiteral("7"));

        auto boxes = [d] {
            return QStringList{d->TboxObjektnr->text(),   d->tboxSäljare->text(),      d->tboxBeskrivning->text(),
                               d->tboxPrisIKr->text(),    d->tboxAuktionsnr->text(),   d->tboxBevakninspris->text(),
                               d->tboxUtropspris->text(), d->TboxStartPrice->text(),   d->tboxSkick->text(),
                               d->cboCategory->currentText(),
                               QString::number(d->CheckTyp->isChecked() + 2 * d->Check1->isChecked()
                                               + 4 * d->optJa->isChecked())};
        };
        const QStringList typed = boxes();

        stopAnswering();
        {
            RealMessageBoxes shown;
            HangRescue rescue([this] { answerAgain(); });
            ClickBriskly(d, d->Command2->mapTo(d, d->Command2->rect().center()));
            QCOMPARE(boxes(), typed);
            // The next save while the database still does not answer.
            QVERIFY(!d->Command2_Click());
            QVERIFY2(!rescue.dismiss(), "the save waited on");
            verifyOnlyDatabaseMessages(shown.texts);
        }
        QCOMPARE(boxes(), typed);
        answerAgain();
        QTRY_COMPARE(QueryCount("SELECT count(*) FROM objekt"), qint64(0));

        RealMessageBoxes shown;
        QVERIFY(retried([d] { return d->Command2_Click(); }));
        const ObjectRow stored = storedObject(7);
        QCOMPARE(stored.description, QStringLiteral("Byrå i ek"));
        QCOMPARE(stored.seller, QStringLiteral("5"));
        QCOMPARE(stored.buyer, QStringLiteral("9"));
        QCOMPARE(stored.category, QStringLiteral("Möbler"));
        QCOMPARE(stored.type, QStringLiteral("A"));
        QCOMPARE(stored.paid, QStringLiteral("Ja"));
        QCOMPARE(d->TboxObjektnr->text(), QStringLiteral("8"));
    }

    // A save the server did not answer passed its deadline, and the cancel
    // of its statement went for a connection of its own, which the server
    // has not yet taken when the server restarts and the save is refused.
    // The clerk's next click on the save stores the object at once: the new
    // connection waits for no cancel of the refused save on its way.
    void theNextSaveWaitsForNoCancelOfTheRefusedOne()
    {
        if (engine_ == SqlEngine::Sqlite)
            QSKIP("SQLite's busy wait ends in the engine: no statement is cancelled");
        // A statement's deadline of 3 s; a cancel that waits a minute for its
        // connection, past every wait of this test.
        SetServerWaits(ServerWaits{60, 3, 2000, 20, 1000});
        CloseDatabaseConnection();
        QVERIFY(OpenDatabaseConnection(server_.env().dataSourceName()));
        const auto ordinaryWaits = qScopeGuard([this] {
            answerAgain();
            SetServerWaits(kShortServerWaits);
            CloseDatabaseConnection();
            OpenDatabaseConnection(server_.env().dataSourceName());
        });
        frmNewObject *d = openActive();
        const auto clickSave = [d] { ClickBriskly(d, d->Command2->mapTo(d, d->Command2->rect().center())); };
        ClickBriskly(d, StartOf(d->tboxBeskrivning, d));
        TypeBriskly(d, QStringLiteral("Byrå i ek"));
        ClickBriskly(d, StartOf(d->tboxPrisIKr, d));
        PressBriskly(d, Qt::Key_End);
        TypeBriskly(d, QStringLiteral("400"));
        const QString number = d->TboxObjektnr->text();

        ServerRelay &relay = server_.relay();
        relay.holdNewConnections();
        relay.stall();
        {
            RealMessageBoxes shown;
            HangRescue rescue([this] { answerAgain(); });
            // Once the cancel is on its way, the server restarts.
            const int takenIn = relay.connectionsTakenIn();
            std::thread restart([&relay, takenIn] {
                QDeadlineTimer limit(kHangLimitMs);
                while (relay.connectionsTakenIn() == takenIn && !limit.hasExpired())
                    std::this_thread::sleep_for(std::chrono::milliseconds(10));
                relay.restartKeepingHeld();
            });
            clickSave();
            restart.join();
            QVERIFY2(!rescue.dismiss(), "the save waited on");
            QVERIFY(relay.connectionsTakenIn() > takenIn);
            verifyOnlyDatabaseMessages(shown.texts);
        }
        QCOMPARE(d->TboxObjektnr->text(), number);

        RealMessageBoxes shown;
        HangRescue rescue([this] { answerAgain(); });
        clickSave();
        QVERIFY2(!rescue.dismiss(), "the save waited for the cancel of the refused one");
        QCOMPARE(shown.texts, QStringList());
        QCOMPARE(storedObject(number.toDouble()).description, QStringLiteral("Byrå i ek"));
    }

    // Opened while the server does not answer, the dialog has no number to
    // propose; the first look-up the server answers brings it, and the save
    // stores the object under it.
    void theNumberIsProposedOnceTheServerAnswers()
    {
        if (engine_ == SqlEngine::Sqlite)
            QSKIP("a program holding SQLite's write lock holds up no reader: the number is proposed at once");
        InsertObject(PlainObject(4, kAuction));
        stopAnswering();
        frmNewObject *d = nullptr;
        {
            RealMessageBoxes shown;
            HangRescue rescue([this] { answerAgain(); });
            d = openActive();
            QVERIFY2(!rescue.dismiss(), "the opening waited on");
            verifyOnlyDatabaseMessages(shown.texts);
        }
        QCOMPARE(d->TboxObjektnr->text(), QString());
        answerAgain();
        // The server is tried again after a short pause.
        QTRY_COMPARE(ReadObjectFailure(kAuction, 4), QString());

        RealMessageBoxes shown;
        ClickBriskly(d, StartOf(d->tboxSäljare, d));
        TypeBriskly(d, QStringLiteral("5"));
        QCOMPARE(d->labSäljare->text(), QStringLiteral("Åsa Öberg"));
        QCOMPARE(d->TboxObjektnr->text(), QStringLiteral("5"));
        d->tboxBeskrivning->setText(QStringLiteral("Byrå i ek"));
        d->tboxPrisIKr->setText(QStringLiteral("400"));
        QVERIFY(d->Command2_Click());
        QCOMPARE(storedObject(5).description, QStringLiteral("Byrå i ek"));
        QCOMPARE(d->TboxObjektnr->text(), QStringLiteral("6"));
        QCOMPARE(shown.texts, QStringList());
    }

    // The same at the save, when the clerk saves before any look-up: the
    // number the server gives is proposed and the object stored under it;
    // while the server still does not answer the save says so, never that
    // the number is missing.
    void aSaveWithoutANumberTakesTheNextFreeOne()
    {
        if (engine_ == SqlEngine::Sqlite)
            QSKIP("a program holding SQLite's write lock holds up no reader: the number is proposed at once");
        stopAnswering();
        frmNewObject *d = nullptr;
        {
            RealMessageBoxes shown;
            HangRescue rescue([this] { answerAgain(); });
            d = openActive();
            d->tboxBeskrivning->setText(QStringLiteral("Byrå i ek"));
            d->tboxPrisIKr->setText(QStringLiteral("400"));
            QVERIFY(!d->Command2_Click());
            QVERIFY2(!rescue.dismiss(), "the save waited on");
            verifyOnlyDatabaseMessages(shown.texts);
        }
        QCOMPARE(d->TboxObjektnr->text(), QString());
        answerAgain();

        RealMessageBoxes shown;
        QVERIFY(retried([d] { return d->Command2_Click(); }));
        QCOMPARE(storedObject(1).description, QStringLiteral("Byrå i ek"));
        QCOMPARE(d->TboxObjektnr->text(), QStringLiteral("2"));
    }
};

QTEST_MAIN_ON_EACH_ENGINE(NewObjectNoAnswerTest)
#include "test_new_object_no_answer_pg.moc"
