// Two workstations on one database, the SQLite file or the database server:
// real processes writing at the same moment. A number tested free and then written stays unique; a test followed
// by a write does not fail because another workstation wrote in between; a
// statement meant for one object never changes several.

#include "platform/data/OdbcDsn.h"
#include "shared/data/stores/BidStore.h"
#include "shared/data/stores/DictionaryStore.h"
#include "shared/core/CurrentAuction.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/ObjectNumbers.h"
#include "tests/support/BothEngines.h"
#include "tests/support/FileProbes.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WidgetTestSupport.h"
#include "klubbix/objects/frmChangeObjektnr.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modHelpFunktions.h"
#include "shared/data/stores/ObjectStore.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QScopeGuard>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QTest>

using namespace klubbix;

namespace {

const QString kAuction = QStringLiteral("Vårauktion 2024");
const QString kTaken = QStringLiteral("Det finns redan ett objekt med detta 'Objektnummer'");

} // namespace

class ConcurrentWritesTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;
    QList<ShownMessage> shown;

private Q_SLOTS:
    void initTestCase_data() { AddEngineRows(); }

    void init()
    {
        env = std::make_unique<TestEnvironment>();
        OPEN_UPGRADED_ON_ENGINE(*env);
        RecordMessages(shown);
        shown.clear();
        gblCurrentAuction = kAuction;
        ExecOrFail("INSERT INTO auktion (namn, datum) VALUES (?, '2024-05-01')", {kAuction});
    }
    void cleanup()
    {
        CloseDatabaseConnection();
        SetMessageHook({});
        env.reset();
    }

    // Both workstations type the same numbers at the same moment: each
    // number is stored once, and every save is either stored or refused with
    // the taken number's message.
    void twoWorkstationsSavingNewObjects()
    {
        constexpr int kObjects = 300;
        const QString go = env->root() + QStringLiteral("/go");
        QProcess workstations[2];
        for (QProcess &workstation : workstations) {
            workstation.start(QStringLiteral(KLUBBIX_PROBE),
                              {QStringLiteral("new-objects"), kAuction, QStringLiteral("1"),
                               QString::number(kObjects), go});
            QVERIFY(workstation.waitForStarted());
        }
        for (QProcess &workstation : workstations) {
            QVERIFY(workstation.waitForReadyRead(20000));
            QCOMPARE(workstation.readLine().trimmed(), QByteArray("ready"));
        }
        QFile(go).open(QIODevice::WriteOnly);

        int stored = 0;
        for (QProcess &workstation : workstations) {
            QVERIFY(workstation.waitForFinished(120000));
            QCOMPARE(workstation.exitCode(), 0);
            const QStringList lines = QString::fromUtf8(workstation.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
            QCOMPARE(lines.size(), kObjects);
            for (const QString &line : lines) {
                if (line.startsWith(QLatin1String("stored ")))
                    ++stored;
                else
                    QVERIFY2(line.endsWith(QStringLiteral(": ") + kTaken), qPrintable(line));
            }
        }
        QCOMPARE(stored, kObjects);
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt WHERE auktionsnamn = ?", {kAuction}), qint64(kObjects));
        QCOMPARE(QueryCount("SELECT count(DISTINCT objektnr) FROM objekt WHERE auktionsnamn = ?", {kAuction}),
                 qint64(kObjects));
    }

    // A workstation killed in the middle of a write transaction: what it
    // committed before stays, what it wrote since is gone, and the write
    // lock it held is free again, so the next workstation's write goes
    // through (on the server the advisory lock ends with the session).
    void killedWorkstationLosesNothingCommitted()
    {
        QProcess workstation;
        workstation.start(QStringLiteral(KLUBBIX_PROBE),
                          {QStringLiteral("hold"), kAuction, QStringLiteral("1"), QStringLiteral("2")});
        QVERIFY(workstation.waitForStarted());
        QVERIFY(workstation.waitForReadyRead(60000));
        QCOMPARE(workstation.readLine().trimmed(), QByteArray("holding"));
        workstation.kill();
        QVERIFY(workstation.waitForFinished(60000));

        const DbResult<ObjectStore::RenumberOutcome> renumbered =
            ObjectStore::RenumberObject(gblConnection(), kAuction, 1, 3);
        QVERIFY2(renumbered.ok(), qPrintable(renumbered.errorText()));
        QCOMPARE(*renumbered, ObjectStore::RenumberOutcome::Done);
        QVERIFY2(shown.isEmpty(), qPrintable(shown.value(0).text));
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt WHERE auktionsnamn = ? AND objektnr = 3", {kAuction}),
                 qint64(1));
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt WHERE auktionsnamn = ?", {kAuction}), qint64(1));
    }

    // A workstation frozen inside a write transaction keeps the write lock:
    // another's write waits for it as long as SQLite's busy time-out
    // (shortened here, on each engine in its own words), then says the
    // database was busy, with nothing of it done; once the frozen one is
    // gone, the same write goes through.
    void aWriteLockHeldTooLongEndsTheWaitWithAMessage()
    {
        ExecOrFail("INSERT INTO objekt (objektnr, auktionsnamn, beskrivning, typ) VALUES (12, ?, 'Vas', 'V')",
                   {kAuction});
        // The wait shortened, each engine's own way: SQLite's by its data
        // source, the server's by the connection's waits.
        CloseDatabaseConnection();
        if (CURRENT_ENGINE() == Engine::Sqlite)
            QVERIFY(SetUserDataSourceAttribute(kDataSourceName, "Timeout", QStringLiteral("1500")));
        ServerWaits waits;
        waits.lockWaitMs = 1500;
        SetServerWaits(waits);
        const auto defaultWaits = qScopeGuard([] { SetServerWaits({}); });
        QVERIFY(OpenDatabaseConnection(kDataSourceName));
        QProcess workstation;
        workstation.start(QStringLiteral(KLUBBIX_PROBE),
                          {QStringLiteral("hold"), kAuction, QStringLiteral("1"), QStringLiteral("2")});
        QVERIFY(workstation.waitForStarted());
        QVERIFY(workstation.waitForReadyRead(60000));
        QCOMPARE(workstation.readLine().trimmed(), QByteArray("holding"));

        QElapsedTimer waited;
        waited.start();
        const DbResult<ObjectStore::RenumberOutcome> refused =
            ObjectStore::RenumberObject(gblConnection(), kAuction, 12, 13);
        const qint64 elapsed = waited.elapsed();
        QVERIFY(!refused.ok());
        QCOMPARE(refused.errorText(), QStringLiteral("Databasen var upptagen av en annan arbetsplats för länge. Det som "
                                                     "inte hann sparas är inte sparat; försök igen om en stund."));
        QVERIFY2(elapsed >= 1200 && elapsed < 10000, qPrintable(QString::number(elapsed)));
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt WHERE auktionsnamn = ? AND objektnr = 12", {kAuction}),
                 qint64(1));

        workstation.kill();
        QVERIFY(workstation.waitForFinished(60000));
        const DbResult<ObjectStore::RenumberOutcome> renumbered =
            ObjectStore::RenumberObject(gblConnection(), kAuction, 12, 13);
        QVERIFY2(renumbered.ok(), qPrintable(renumbered.errorText()));
        QCOMPARE(*renumbered, ObjectStore::RenumberOutcome::Done);
    }

    // A rename, a renumbering, a bid or a dictionary word reads before it
    // writes. While another workstation holds the write lock and then
    // commits, it waits for the lock and succeeds, instead of failing with
    // "database is locked".
    void testThenWriteWaitsForAnotherWriter_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::newRow("renumbering") << "renumber";
        QTest::newRow("renaming an auction") << "rename";
        QTest::newRow("storing a bid") << "bid";
        QTest::newRow("saving a dictionary word") << "word";
        QTest::newRow("importing dictionary words") << "words";
    }

    void testThenWriteWaitsForAnotherWriter()
    {
        QFETCH(QString, operation);
        // The other program holds the SQLite file's write lock; on the
        // server the same waiting is the advisory lock's, shown by the
        // workstations above.
        if (CURRENT_ENGINE() == Engine::Server)
            QSKIP("holds the SQLite file's lock");
        ExecOrFail("INSERT INTO objekt (objektnr, auktionsnamn, beskrivning, typ) VALUES (12, ?, 'Vas', 'V')",
                   {kAuction});
        ExecOrFail("INSERT INTO kund (kundnr, förnamn) VALUES (7, 'Åke')");
        OtherProgramWriting writer(env->databaseFile(), QStringLiteral("INSERT INTO objekt (objektnr, auktionsnamn, beskrivning) "
                                                          "VALUES (40, 'Vårauktion 2024', 'Annan');"));
        QVERIFY(writer.locked());

        if (operation == QLatin1String("renumber")) {
            const DbResult<ObjectStore::RenumberOutcome> renumbered =
                ObjectStore::RenumberObject(gblConnection(), kAuction, 12, 13);
            QVERIFY2(renumbered.ok(), qPrintable(renumbered.errorText()));
            QCOMPARE(*renumbered, ObjectStore::RenumberOutcome::Done);
            QCOMPARE(QueryCount("SELECT count(*) FROM objekt WHERE objektnr = 13"), qint64(1));
        } else if (operation == QLatin1String("rename")) {
            QVERIFY(RenameAuction(kAuction, QStringLiteral("Höstauktion")));
            QCOMPARE(QueryCount("SELECT count(*) FROM objekt WHERE auktionsnamn = 'Höstauktion'"), qint64(2));
        } else if (operation == QLatin1String("word")) {
            const DbResult<DictionaryStore::Saved> saved =
                DictionaryStore::SaveWord(gblConnection(), {{"stol", "chair", "", "", ""}});
            QVERIFY2(saved.ok(), qPrintable(saved.errorText()));
            QCOMPARE(int(*saved), int(DictionaryStore::Saved::Inserted));
            QCOMPARE(QueryCount("SELECT count(*) FROM språk WHERE LANG_1 = 'stol'"), qint64(1));
        } else if (operation == QLatin1String("words")) {
            const DbResult<qint64> imported = DictionaryStore::ImportRows(
                gblConnection(), {{{"stol", "chair", "", "", ""}}, {{"bord", "table", "", "", ""}}});
            QVERIFY2(imported.ok(), qPrintable(imported.errorText()));
            QCOMPARE(*imported, qint64(2));
        } else {
            const DbResult<StoreBidsResult> result = BidStore::StoreBids(
                gblConnection(), kAuction, {NewBid{QStringLiteral("7"), 12, QStringLiteral("500"), {}}});
            QVERIFY2(result.ok(), qPrintable(result.errorText()));
            QCOMPARE(int(result->outcome), int(StoreBidsResult::Stored));
        }
        QVERIFY(writer.finishedCleanly());
        QVERIFY2(shown.isEmpty(), qPrintable(shown.value(0).text));
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt WHERE objektnr = 40"), qint64(1));
    }

    // A bid at an amount another workstation took meanwhile is refused when
    // it is stored, not only when it was checked.
    void aBidAmountTakenMeanwhileIsRefused()
    {
        ExecOrFail("INSERT INTO objekt (objektnr, auktionsnamn, beskrivning, typ) VALUES (12, ?, 'Vas', 'V')",
                   {kAuction});
        ExecOrFail("INSERT INTO anbud (kundnr, objektnummer, pris, auktionsnamn) VALUES ('9', 12, '500', ?)", {kAuction});
        const DbResult<StoreBidsResult> taken = BidStore::StoreBids(
            gblConnection(), kAuction, {NewBid{QStringLiteral("7"), 12, QStringLiteral("500"), {}}});
        QVERIFY2(taken.ok(), qPrintable(taken.errorText()));
        QCOMPARE(int(taken->outcome), int(StoreBidsResult::AmountTaken));
        QCOMPARE(taken->sameAmount, qint64(1));
        const DbResult<StoreBidsResult> missing = BidStore::StoreBids(
            gblConnection(), kAuction, {NewBid{QStringLiteral("7"), 13, QStringLiteral("600"), {}}});
        QVERIFY2(missing.ok(), qPrintable(missing.errorText()));
        QCOMPARE(int(missing->outcome), int(StoreBidsResult::ObjectMissing));
        QCOMPARE(missing->refused, qint64(0));
        QCOMPARE(QueryCount("SELECT count(*) FROM anbud"), qint64(1));
    }

    // Where two objects of an auction already share a number, a statement
    // meant for one object changes neither and says so.
    void oneObjectPerStatement()
    {
        for (int i = 0; i < 2; ++i)
            ExecOrFail("INSERT INTO objekt (objektnr, auktionsnamn, beskrivning, typ) VALUES (12, ?, ?, 'A')",
                       {kAuction, QStringLiteral("Vas %1").arg(i)});
        ExecOrFail("INSERT INTO anbud (kundnr, objektnummer, pris, auktionsnamn) VALUES ('7', 12, '500', ?)", {kAuction});

        const DbResult<ObjectStore::RenumberOutcome> renumbered =
            ObjectStore::RenumberObject(gblConnection(), kAuction, 12, 14);
        QVERIFY2(renumbered.ok(), qPrintable(renumbered.errorText()));
        QCOMPARE(*renumbered, ObjectStore::RenumberOutcome::SeveralObjects);
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt WHERE objektnr = 12"), qint64(2));
        QCOMPARE(QueryCount("SELECT count(*) FROM anbud WHERE objektnummer = 12"), qint64(1));

        // Deciding the bid-only object anew would write both rows.
        const DbResult<void> removed = BidStore::RemoveCustomerBids(gblConnection(), kAuction, QStringLiteral("7"), 12);
        QVERIFY(!removed);
        QCOMPARE(removed.errorText(), SeveralObjectsWithNumberText(12));
        QCOMPARE(QueryCount("SELECT count(*) FROM anbud"), qint64(1));
    }
};

QTEST_MAIN_EACH_ENGINE(ConcurrentWritesTest)
#include "test_concurrent_writes_pg.moc"
