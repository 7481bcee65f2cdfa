// Two workstations on one database, the SQLite file or the database server:
// real processes writing at the same moment. A number or name tested free and
// then written stays unique (objects, auctions, customers), also against a
// writer that skips the write lock; a customer is never saved in a category
// deleted meanwhile; a hammer price saved while the buyer pays never ends in
// a deadlock; a test followed by a write does not fail because another
// workstation wrote in between; a statement meant for one object never
// changes several.

#include "klubbix/objects/frmChangeObjektnr.h"
#include "platform/data/OdbcDsn.h"
#include "platform/ui/MessageBox.h"
#include "shared/core/CurrentAuction.h"
#include "shared/core/ObjectNumbers.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modHelpFunktions.h"
#include "shared/data/stores/AuctionStore.h"
#include "shared/data/stores/BidStore.h"
#include "shared/data/stores/CustomerRecordStore.h"
#include "shared/data/stores/DictionaryStore.h"
#include "shared/data/stores/ObjectStore.h"
#include "tests/support/BothEngines.h"
#include "tests/support/FileProbes.h"
#include "tests/support/Rows.h"
#include "tests/support/SwedishServer.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WidgetTestSupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSet>
#include <QSqlQuery>
#include <QTest>

#include <memory>
#include <vector>

#include <csignal>

using namespace klubbix;

namespace {

const QString kAuction = QStringLiteral("Vårauktion 2024");
const QString kTaken = QStringLiteral("Det finns redan ett objekt med detta 'Objektnummer'");

// Starts one probe workstation per entry of `commands` (each with the go-file
// as its last argument), waits until every one is ready, lets them go at the
// same moment and gives each one's lines once all have finished.
QList<QStringList> runTogether(const QString &go, const QList<QStringList> &commands)
{
    QList<QStringList> lines;
    std::vector<std::unique_ptr<QProcess>> workstations;
    for (const QStringList &command : commands) {
        auto &workstation = workstations.emplace_back(std::make_unique<QProcess>());
        workstation->start(QStringLiteral(KLUBBIX_PROBE), QStringList(command) << go);
        if (!workstation->waitForStarted())
            return {};
    }
    for (const auto &workstation : workstations)
        if (!workstation->waitForReadyRead(20000) || workstation->readLine().trimmed() != "ready")
            return {};
    QFile(go).open(QIODevice::WriteOnly);
    for (const auto &workstation : workstations) {
        if (!workstation->waitForFinished(240000) || workstation->exitCode() != 0)
            return {};
        lines << QString::fromUtf8(workstation->readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts);
    }
    return lines;
}

// Starts a probe workstation that writes objects 1 and 2 in a write
// transaction and then holds it open; true once it says it holds it.
bool startHoldingWorkstation(QProcess &workstation)
{
    workstation.start(QStringLiteral(KLUBBIX_PROBE),
                      {QStringLiteral("hold"), kAuction, QStringLiteral("1"), QStringLiteral("2")});
    return workstation.waitForStarted() && workstation.waitForReadyRead(60000) &&
        workstation.readLine().trimmed() == "holding";
}

} // namespace

class ConcurrentWritesTest : public QObject
{
    Q_OBJECT
    const SqlEngine engine_;
    std::unique_ptr<TestEnvironment> env;
    QList<ShownMessage> shown;

public:
    explicit ConcurrentWritesTest(SqlEngine engine) : engine_(engine) {}

private Q_SLOTS:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        OPEN_UPGRADED_ON(*env, engine_);
        if (engine_ == SqlEngine::Server) {
            // In Swedish, as a server set up on a Swedish machine speaks, to
            // this connection and every workstation's: a lock held too long
            // and a unique key's refusal are told whatever its words.
            QCOMPARE(MakeServerDatabaseSpeakSwedish(*env), QString());
            CloseDatabaseConnection();
            QVERIFY(OpenDatabaseConnection(env->dataSourceName()));
        }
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
        const QStringList command{QStringLiteral("new-objects"), kAuction, QStringLiteral("1"),
                                  QString::number(kObjects)};
        const QList<QStringList> outputs = runTogether(env->root() + QStringLiteral("/go"), {command, command});
        QCOMPARE(outputs.size(), 2);
        int stored = 0;
        for (const QStringList &lines : outputs) {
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

    // Both workstations add the same new auctions at the same moment (the
    // new-auction panel's insert-unless-taken, outside a transaction): each
    // name is stored once, and the other workstation is told it is taken.
    void twoWorkstationsAddingTheSameAuctions()
    {
        constexpr int kAuctions = 150;
        const QStringList command{QStringLiteral("new-auctions"), QStringLiteral("1"), QString::number(kAuctions)};
        const QList<QStringList> outputs = runTogether(env->root() + QStringLiteral("/go"), {command, command});
        QCOMPARE(outputs.size(), 2);
        QMap<int, int> created;
        for (const QStringList &lines : outputs) {
            QCOMPARE(lines.size(), kAuctions);
            for (const QString &line : lines) {
                const QStringList words = line.split(u' ');
                QVERIFY2(words.size() == 2 && (words[0] == "created" || words[0] == "taken"), qPrintable(line));
                if (words[0] == "created")
                    ++created[words[1].toInt()];
            }
        }
        QCOMPARE(created.size(), kAuctions);
        QCOMPARE(QSet<int>(created.cbegin(), created.cend()), QSet<int>{1});
        QCOMPARE(QueryCount("SELECT count(*) FROM auktion WHERE namn LIKE 'Vårauktion _%' AND namn <> ?", {kAuction}),
                 qint64(kAuctions));
    }

    // Both workstations save the same new customer numbers at the same
    // moment: each number is stored once, the other save is told it is taken.
    void twoWorkstationsSavingTheSameCustomers()
    {
        constexpr int kCustomers = 150;
        ExecOrFail("INSERT INTO kategori (typ, beskrivning) VALUES ('Privat', 'Privatperson')");
        const QStringList command{QStringLiteral("new-customers"), QStringLiteral("1"), QString::number(kCustomers),
                                  QStringLiteral("Privat")};
        const QList<QStringList> outputs = runTogether(env->root() + QStringLiteral("/go"), {command, command});
        QCOMPARE(outputs.size(), 2);
        int stored = 0;
        for (const QStringList &lines : outputs) {
            QCOMPARE(lines.size(), kCustomers);
            for (const QString &line : lines) {
                QVERIFY2(line.startsWith("stored ") || line.startsWith("taken "), qPrintable(line));
                stored += line.startsWith("stored ") ? 1 : 0;
            }
        }
        QCOMPARE(stored, kCustomers);
        QCOMPARE(QueryCount("SELECT count(*) FROM kund"), qint64(kCustomers));
        QCOMPARE(QueryCount("SELECT count(DISTINCT kundnr) FROM kund"), qint64(kCustomers));
    }

    // One workstation deletes categories no customer has while another saves
    // new customers in them: each customer is stored with a category that is
    // kept, or refused because it was deleted; never a customer in a deleted
    // category.
    void categoriesDeletedWhileCustomersAreSaved()
    {
        constexpr int kCategories = 150;
        {
            DbTransaction fill;
            for (int n = 1; n <= kCategories; ++n)
                ExecOrFail("INSERT INTO kategori (typ, beskrivning) VALUES (?, 'Grupp')",
                           {QStringLiteral("Grupp %1").arg(n)});
            QVERIFY(fill.commit());
        }
        const QString first = QStringLiteral("1");
        const QString last = QString::number(kCategories);
        const QString category = QStringLiteral("Grupp %1");
        const QList<QStringList> outputs = runTogether(env->root() + QStringLiteral("/go"),
                                                       {{QStringLiteral("delete-categories"), first, last, category},
                                                        {QStringLiteral("new-customers"), first, last, category}});
        QCOMPARE(outputs.size(), 2);
        for (const QString &line : outputs[0])
            QVERIFY2(line.startsWith("done "), qPrintable(line));
        int stored = 0;
        for (const QString &line : outputs[1]) {
            QVERIFY2(line.startsWith("stored ") || line.startsWith("no category "), qPrintable(line));
            stored += line.startsWith("stored ") ? 1 : 0;
        }
        QCOMPARE(QueryCount("SELECT count(*) FROM kund k WHERE NOT EXISTS "
                            "(SELECT 1 FROM kategori c WHERE upper(c.typ) = upper(k.kundtyp))"),
                 qint64(0));
        QCOMPARE(QueryCount("SELECT count(*) FROM kund"), qint64(stored));
        // A category is kept exactly where a customer was stored in it.
        QCOMPARE(QueryCount("SELECT count(*) FROM kategori WHERE typ LIKE 'Grupp %'"), qint64(stored));
    }

    // One workstation saves hammer prices in the object view while the
    // other takes the buyers' payments at the desk: every save and payment
    // is done, or refused with its message in Swedish (a price saved on an
    // object the desk has taken payment for since the view showed it names
    // the paid mark, and keeps the price paid for); no deadlock. The buyers'
    // objects take turns in number order, and the view goes down from the
    // last while the desk marks each buyer's objects paid going up: the two
    // meet on one buyer's objects.
    void hammerPricesSavedWhileBuyersPay()
    {
        constexpr int kBuyers = 3;
        constexpr int kObjectsEach = 60;
        ExecOrFail("UPDATE auktion SET moms = '25', kopareavgift = '18', slagavgift = '20' WHERE namn = ?", {kAuction});
        {
            DbTransaction fill;
            InsertCustomer(100); // the objects' seller
            for (int buyer = 1; buyer <= kBuyers; ++buyer) {
                InsertCustomer(buyer);
                for (int i = 0; i < kObjectsEach; ++i)
                    InsertObject(
                        i * kBuyers + buyer,
                        {{"kundnr_köp", QString::number(buyer)}, {"pris", "100"}, {"betald", "Nej"}, {"typ", "V"}},
                        kAuction);
            }
            QVERIFY(fill.commit());
        }
        const QList<QStringList> outputs =
            runTogether(env->root() + QStringLiteral("/go"),
                        {{QStringLiteral("pay"), kAuction, QStringLiteral("1"), QString::number(kBuyers)},
                         {QStringLiteral("view-prices"), kAuction, QString::number(kBuyers * kObjectsEach),
                          QStringLiteral("1"), QStringLiteral("150")}});
        QCOMPARE(outputs.size(), 2);
        QCOMPARE(outputs[0].size(), kBuyers);
        QCOMPARE(outputs[1].size(), kBuyers * kObjectsEach);
        const QStringList refusals{
            QStringLiteral("Köparens belopp har ändrats sedan de visades. Inget har registrerats. Kontrollera de nya "
                           "beloppen och registrera igen."),
            QStringLiteral("Köparen har inga obetalda objekt i auktionen. Inget har registrerats.")};
        for (const QString &line : outputs[0]) {
            const QString message = line.section(QStringLiteral(": "), 1);
            QVERIFY2(line.startsWith("paid ") || (line.startsWith("refused ") && refusals.contains(message)),
                     qPrintable(line));
        }
        const QString paidMeanwhile =
            QStringLiteral("Objektet har ändrats på en annan arbetsplats sedan det visades: Betalat Ja. Ingenting "
                           "har sparats; objektet visas nu som det är sparat.");
        qint64 saved = 0;
        for (const QString &line : outputs[1]) {
            saved += line.startsWith("saved ");
            QVERIFY2(line.startsWith("saved ") ||
                         (line.startsWith("refused ") && line.section(QStringLiteral(": "), 1) == paidMeanwhile),
                     qPrintable(line));
        }
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt WHERE auktionsnamn = ? AND pris = '150'", {kAuction}), saved);
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt WHERE auktionsnamn = ? AND pris = '100' AND betald = 'Nej'",
                            {kAuction}),
                 qint64(0));
    }

    // A program that writes without the write lock (another system's, or
    // by hand) and commits while a workstation adds the same auction name or
    // customer number: the workstation is told the name or number is taken,
    // and it is stored once. On the server it is the unique key that refuses.
    void aWriterWithoutTheLockIsStillRefused()
    {
        ExecOrFail("INSERT INTO kategori (typ, beskrivning) VALUES ('Privat', 'Privatperson')");
        QProcess writer;
        writer.start(QStringLiteral(KLUBBIX_PROBE),
                     {QStringLiteral("write-held"), QStringLiteral("1500"),
                      QStringLiteral("INSERT INTO auktion (namn, datum) VALUES ('HÖSTAUKTION', '2024-09-01')")});
        QVERIFY(writer.waitForReadyRead(20000));
        QCOMPARE(writer.readLine().trimmed(), QByteArray("holding"));
        const DbResult<bool> created = AuctionStore::InsertAuction(
            gblConnection(),
            NewAuctionRow{QStringLiteral("Höstauktion"), QStringLiteral("2024-09-01"), "0", "20", "25", "0", "1"});
        QVERIFY2(created.ok(), qPrintable(created.errorText()));
        QCOMPARE(*created, false);
        QVERIFY(writer.waitForFinished(20000));
        QCOMPARE(writer.readAllStandardOutput().trimmed(), QByteArray("committed"));
        QCOMPARE(QueryCount("SELECT count(*) FROM auktion WHERE upper(namn) = 'HÖSTAUKTION'"), qint64(1));

        writer.start(QStringLiteral(KLUBBIX_PROBE),
                     {QStringLiteral("write-held"), QStringLiteral("1500"),
                      QStringLiteral("INSERT INTO kund (kundnr, förnamn) VALUES (77, 'Annan')")});
        QVERIFY(writer.waitForReadyRead(20000));
        QCOMPARE(writer.readLine().trimmed(), QByteArray("holding"));
        CustomerRecord customer;
        customer.number = 77;
        customer.fornamn = QStringLiteral("Åke");
        customer.kundtyp = QStringLiteral("Privat");
        const DbResult<CustomerRecordStore::InsertOutcome> stored =
            CustomerRecordStore::InsertCustomer(gblConnection(), customer, QString(), {});
        QVERIFY2(stored.ok(), qPrintable(stored.errorText()));
        QCOMPARE(int(*stored), int(CustomerRecordStore::InsertOutcome::NumberTaken));
        QVERIFY(writer.waitForFinished(20000));
        QCOMPARE(writer.readAllStandardOutput().trimmed(), QByteArray("committed"));
        QCOMPARE(QueryCount("SELECT count(*) FROM kund WHERE kundnr = 77"), qint64(1));
        QCOMPARE(QueryCount("SELECT count(*) FROM kund WHERE förnamn = 'Annan'"), qint64(1));
    }

    // A workstation killed in the middle of a write transaction: what it
    // committed before stays, what it wrote since is gone, and the write
    // lock it held is free again, so the next workstation's write goes
    // through (on the server the advisory lock ends with the session).
    void killedWorkstationLosesNothingCommitted()
    {
        QProcess workstation;
        QVERIFY(startHoldingWorkstation(workstation));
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
    // (shortened here, on each engine in its own words), once, not twice,
    // then says the database was busy, with nothing of it done; once the
    // frozen one is gone, the same write goes through. The write takes the
    // lock at its transaction's start (a renumbering, as the desk's payment)
    // or at its first write (the object view's save of a hammer price).
    void aWriteLockHeldTooLongEndsTheWaitWithAMessage_data()
    {
        QTest::addColumn<bool>("hammerPrice");
        QTest::newRow("a write transaction") << false;
        QTest::newRow("a write inside a transaction") << true;
    }
    void aWriteLockHeldTooLongEndsTheWaitWithAMessage()
    {
        QFETCH(bool, hammerPrice);
        constexpr int kLockWaitMs = 3000;
        ExecOrFail("INSERT INTO objekt (objektnr, auktionsnamn, beskrivning, typ, pris) VALUES (12, ?, 'Vas', 'V', '')",
                   {kAuction});
        // The wait shortened, each engine's own way: SQLite's by its data
        // source, the server's by the connection's waits.
        CloseDatabaseConnection();
        if (engine_ == SqlEngine::Sqlite)
            QVERIFY(SetUserDataSourceAttribute(kDataSourceName, "Timeout", QString::number(kLockWaitMs)));
        ServerWaits waits;
        waits.lockWaitMs = kLockWaitMs;
        SetServerWaits(waits);
        const auto defaultWaits = qScopeGuard([] { SetServerWaits({}); });
        QVERIFY(OpenDatabaseConnection(env->dataSourceName()));
        // The write's failure in the user's words; empty when it was done.
        const auto write = [&]() -> QString {
            if (!hammerPrice) {
                const DbResult<ObjectStore::RenumberOutcome> renumbered =
                    ObjectStore::RenumberObject(gblConnection(), kAuction, 12, 13);
                if (!renumbered)
                    return renumbered.errorText();
                return *renumbered == ObjectStore::RenumberOutcome::Done ? QString() : QStringLiteral("not renumbered");
            }
            const DbResult<std::optional<ObjectRow>> read = ObjectStore::ReadObject(gblConnection(), kAuction, 12);
            if (!read || !*read)
                return read ? QStringLiteral("no object") : read.errorText();
            ObjectRow row = **read;
            row.price = QStringLiteral("150");
            DbTransaction transaction;
            if (!transaction.isActive())
                return dbErrorText(transaction.lastError());
            if (const DbResult<RowEditResult> written =
                    WriteRowEdit(gblConnection(), ObjectStore::HammerEdit(**read, row));
                !written)
                return written.errorText();
            return transaction.commit() ? QString() : dbErrorText(transaction.lastError());
        };
        QProcess workstation;
        QVERIFY(startHoldingWorkstation(workstation));

        QElapsedTimer waited;
        waited.start();
        const QString refused = write();
        const qint64 elapsed = waited.elapsed();
        QCOMPARE(refused,
                 QStringLiteral("Databasen var upptagen av en annan arbetsplats för länge. Det som inte hann "
                                "sparas är inte sparat; försök igen om en stund."));
        // It waited (the server's timer may end the wait a few milliseconds
        // before ours counts the whole time-out), and once: a second wait
        // would end past twice the time-out.
        QVERIFY2(elapsed >= kLockWaitMs * 9 / 10 && elapsed < kLockWaitMs * 2, qPrintable(QString::number(elapsed)));
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt WHERE auktionsnamn = ? AND objektnr = 12 AND pris = ''",
                            {kAuction}),
                 qint64(1));

        workstation.kill();
        QVERIFY(workstation.waitForFinished(60000));
        QCOMPARE(write(), QString());
    }

    // A workstation stopped inside a write transaction (its kernel still
    // answers the keepalives, so TCP notices nothing) keeps the server's
    // write lock only until the server ends its idle session: another
    // workstation's payment, waiting for the lock meanwhile, goes through.
    // A stopped program on the SQLite file holds its lock until it ends: no
    // server is there to end it.
    void aWorkstationStoppedInsideAWriteTransactionLetsTheOthersPay()
    {
        if (engine_ == SqlEngine::Sqlite)
            QSKIP("no server to end the stopped program's session");
        ExecOrFail("UPDATE auktion SET moms = '25', kopareavgift = '18', slagavgift = '20' WHERE namn = ?", {kAuction});
        InsertCustomer(100);
        InsertCustomer(7);
        InsertObject(30, {{"kundnr_köp", "7"}, {"pris", "100"}, {"betald", "Nej"}, {"typ", "V"}}, kAuction);
        QProcess holder;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QStringLiteral("KLUBBIX_PROBE_IDLE_IN_TRANSACTION_SECONDS"), QStringLiteral("2"));
        holder.setProcessEnvironment(environment);
        QVERIFY(startHoldingWorkstation(holder));
        QCOMPARE(::kill(pid_t(holder.processId()), SIGSTOP), 0);
        const auto ended = qScopeGuard([&holder] {
            ::kill(pid_t(holder.processId()), SIGCONT);
            holder.kill();
            holder.waitForFinished(60000);
        });

        // The desk waits for the lock as long as the server's lock wait (30
        // s): it pays only if the stopped session ends before that.
        const QList<QStringList> outputs =
            runTogether(env->root() + QStringLiteral("/go"),
                        {{QStringLiteral("pay"), kAuction, QStringLiteral("7"), QStringLiteral("7")}});
        QCOMPARE(outputs.size(), 1);
        QCOMPARE(outputs[0].size(), 1);
        QVERIFY2(outputs[0][0].startsWith(QStringLiteral("paid 7 ")), qPrintable(outputs[0][0]));
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt WHERE auktionsnamn = ? AND betald = 'Ja'", {kAuction}),
                 qint64(1));
        // The held write was never committed.
        QCOMPARE(QueryCount("SELECT count(*) FROM objekt WHERE auktionsnamn = ? AND objektnr = 2", {kAuction}),
                 qint64(0));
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
        if (engine_ == SqlEngine::Server)
            QSKIP("holds the SQLite file's lock");
        ExecOrFail("INSERT INTO objekt (objektnr, auktionsnamn, beskrivning, typ) VALUES (12, ?, 'Vas', 'V')",
                   {kAuction});
        ExecOrFail("INSERT INTO kund (kundnr, förnamn) VALUES (7, 'Åke')");
        OtherProgramWriting writer(env->databaseFile(),
                                   QStringLiteral("INSERT INTO objekt (objektnr, auktionsnamn, beskrivning) "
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
            const DbResult<DictionaryStore::WordSave> saved =
                DictionaryStore::SaveWord(gblConnection(), {{"stol", "chair", "", "", ""}});
            QVERIFY2(saved.ok(), qPrintable(saved.errorText()));
            QCOMPARE(int(saved->outcome), int(DictionaryStore::Saved::Inserted));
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
        ExecOrFail("INSERT INTO anbud (kundnr, objektnummer, pris, auktionsnamn) VALUES ('9', 12, '500', ?)",
                   {kAuction});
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
        ExecOrFail("INSERT INTO anbud (kundnr, objektnummer, pris, auktionsnamn) VALUES ('7', 12, '500', ?)",
                   {kAuction});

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

QTEST_MAIN_ON_EACH_ENGINE(ConcurrentWritesTest)
#include "test_concurrent_writes_pg.moc"
