// An auction database that cannot be used when a program starts: on a disk
// too full for what an opening writes beside it (a small tmpfs; skipped
// where the machine does not allow mounting one), locked by another program
// for the whole wait, or an empty server database that Klubbix has not set
// up yet. Every program and klubbix-move says why in the user's language,
// not in the driver's or the server's words ("disk I/O error", "database is
// locked", "relation does not exist"), ends with a status that is not 0 (the
// FTP publisher keeps its window for another try) and leaves nothing beside
// the file (no log, no index of the log, no lock file) and nothing in the
// server database.

#include "tests/support/FileProbes.h"
#include "tests/support/RunningProgram.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/TestProgramFolder.h"

#include "platform/ui/MessageBox.h"
#include "shared/data/modAccessHandler.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTest>

#include <memory>

namespace {

enum class Unusable { FullDisk, Locked, EmptyServer };

} // namespace

Q_DECLARE_METATYPE(Unusable)

class UnusableDatabaseTest : public QObject
{
    Q_OBJECT

    std::unique_ptr<TestEnvironment> env_;
    bool mounted_ = false;
    QProcess holder_;

    QString filler() const { return env_->databaseFolder() + QStringLiteral("/filler"); }

    // Fills the disk of the database folder but for `room` bytes: less than
    // the log's index alone takes (32 KiB), more than one byte, so that a
    // folder that takes a byte is no longer taken for one with room.
    bool fillTheDiskBut(qint64 room)
    {
        QFile file(filler());
        if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
            return false;
        qint64 written = 0;
        for (const qint64 chunk : {qint64(65536), qint64(4096), qint64(512), qint64(1)}) {
            const QByteArray block(chunk, 'x');
            while (file.write(block) == chunk)
                written += chunk;
        }
        return written > room && file.resize(written - room);
    }

    // Another program that holds the file locked for itself alone until the
    // test ends.
    bool lockTheFile()
    {
        holder_.start(QStringLiteral("sqlite3"), {env_->databaseFile()});
        if (!holder_.waitForStarted())
            return false;
        // The pragma says the mode it set first.
        holder_.write("PRAGMA locking_mode = EXCLUSIVE;\nBEGIN EXCLUSIVE;\n.print locked\n");
        while (holder_.canReadLine() || holder_.waitForReadyRead(kHangLimitMs))
            if (holder_.readLine().trimmed() == "locked")
                return true;
        return false;
    }

private Q_SLOTS:
    void init() { env_ = std::make_unique<TestEnvironment>(); }

    void cleanup()
    {
        if (holder_.state() != QProcess::NotRunning) {
            holder_.closeWriteChannel();
            if (!holder_.waitForFinished(kHangLimitMs))
                holder_.kill();
            holder_.waitForFinished(kHangLimitMs);
        }
        CloseDatabaseConnection();
        if (mounted_ && !RunCommand(QStringLiteral("umount"), {env_->databaseFolder()}))
            QVERIFY(RunCommand(QStringLiteral("umount"), {QStringLiteral("-l"), env_->databaseFolder()}));
        mounted_ = false;
        env_.reset();
    }

    void everyProgramSaysWhyAndLeavesNothing_data()
    {
        QTest::addColumn<Unusable>("unusable");
        QTest::addColumn<QString>("program");
        QTest::addColumn<QStringList>("arguments");
        for (const Unusable unusable : {Unusable::FullDisk, Unusable::Locked, Unusable::EmptyServer}) {
            const char *what = unusable == Unusable::FullDisk ? "full disk"
                : unusable == Unusable::Locked                ? "locked"
                                                              : "empty server database";
            // Klubbix sets an empty server database up.
            if (unusable != Unusable::EmptyServer)
                QTest::addRow("%s: Klubbix", what) << unusable << "Klubbix" << QStringList();
            QTest::addRow("%s: Customer", what) << unusable << "Customer" << QStringList{"1", "Vår"};
            QTest::addRow("%s: display", what) << unusable << "display" << QStringList();
            QTest::addRow("%s: pageron", what) << unusable << "pageron" << QStringList();
            QTest::addRow("%s: KlubbixFTP", what) << unusable << "KlubbixFTP" << QStringList();
            // The file of the data source copied: the copy lands outside.
            QTest::addRow("%s: klubbix-move", what) << unusable << "klubbix-move" << QStringList{"to-file"};
        }
    }

    void everyProgramSaysWhyAndLeavesNothing()
    {
        QFETCH(Unusable, unusable);
        QFETCH(QString, program);
        QFETCH(QStringList, arguments);
        const bool command = program == QLatin1String("klubbix-move");

        if (unusable == Unusable::FullDisk) {
            QString why;
            mounted_ = RunCommand(QStringLiteral("mount"),
                                  {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                   QStringLiteral("size=3m"), QStringLiteral("klubbix-test"), env_->databaseFolder()},
                                  &why);
            if (!mounted_)
                QSKIP(qPrintable(QStringLiteral("cannot mount a small tmpfs here (%1)").arg(why)));
        }
        QString reason;
        if (unusable == Unusable::EmptyServer) {
            USE_SERVER_DATA_SOURCE(*env_);
            reason = QStringLiteral("Databasen %1 på servern är tom: Klubbix lägger upp den vid sin start, eller så "
                                    "flyttas en databas dit med klubbix-move to-server.")
                         .arg(env_->serverDatabase());
        } else {
            // The house's database as Klubbix leaves it, at rest, with the
            // data source written for it with a short wait for the lock; no
            // program holds its lock file, which the last one left there.
            QVERIFY(env_->openUpgradedDatabase());
            CloseDatabaseConnection();
            QVERIFY(env_->writeDataSourceByHand(env_->databaseFile(), {}, 1000));
            QVERIFY(QFile::remove(env_->databaseFolder() + QStringLiteral("/KlubbaV2.ldb")));
        }
        if (unusable == Unusable::FullDisk) {
            QVERIFY(fillTheDiskBut(16 * 1024));
            reason = QStringLiteral("Det går inte att skriva i databasmappen %1: disken är full")
                         .arg(env_->databaseFolder());
        } else if (unusable == Unusable::Locked) {
            QVERIFY(lockTheFile());
            reason = QStringLiteral("Databasen är låst av ett annat program, som inte släppte den under hela "
                                    "väntetiden. Försök igen när det programmet är klart.");
        }
        const QMap<QString, QByteArray> before = FolderState(env_->databaseFolder());
        const QString target = env_->root() + QStringLiteral("/kopia.mdb");
        if (command)
            arguments << target;

        const TestProgramFolder folder(env_->root(), false, {program});
        RunningProgram started(*env_, folder, program, arguments);
        if (program == QLatin1String("KlubbixFTP")) {
            // The publisher's window stays open for another try.
            QElapsedTimer clock;
            clock.start();
            while (!started.trace().contains(QStringLiteral("\nBUTTONS ")) && clock.elapsed() < kHangLimitMs &&
                   started.process.state() != QProcess::NotRunning)
                started.process.waitForReadyRead(100);
        } else {
            QVERIFY(started.process.waitForFinished(kHangLimitMs));
            // Whoever started it learns that it could not run.
            QVERIFY2(started.process.exitCode() != 0, qPrintable(started.trace()));
        }
        const QString trace = started.trace();
        const QString said =
            command ? trace : trace.mid(trace.indexOf(QStringLiteral("MSGBOX %1: ").arg(int(QMessageBox::Critical))));
        QVERIFY2(said.contains(reason), qPrintable(trace));
        QCOMPARE(said.count(reason), 1);
        QVERIFY2(!said.contains(QStringLiteral("[SQLite]")) && !said.contains(QStringLiteral("I/O error")) &&
                     !said.contains(QStringLiteral("is locked")) && !said.contains(QStringLiteral("existerar inte")),
                 qPrintable(said));
        if (command)
            QVERIFY(!QFile::exists(target));
        // Nothing left beside the file (or in the shared folder), and the
        // file as it was; nothing made in the server database.
        QCOMPARE(FolderState(env_->databaseFolder()), before);
        if (unusable == Unusable::EmptyServer)
            QCOMPARE(env_->queryServer(QStringLiteral("SELECT count(*) FROM pg_class c JOIN pg_namespace n ON n.oid = "
                                                      "c.relnamespace WHERE n.nspname NOT IN ('pg_catalog', "
                                                      "'information_schema', 'pg_toast')")),
                     QStringLiteral("0"));
    }
};

QTEST_GUILESS_MAIN(UnusableDatabaseTest)
#include "test_unusable_database_at_start_pg.moc"
