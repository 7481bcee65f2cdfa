// File maintenance of the shared database: compaction in place, dated
// backups with their rotation, and the size shown in the system information.

#include "platform/data/PresenceLock.h"
#include "platform/ui/MessageBox.h"
#include "shared/data/modAccessHandler.h"
#include "tests/support/FileProbes.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WidgetTestSupport.h"

#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QSqlQuery>
#include <QTest>
#include <QThread>

#include <memory>

#include <csignal>
#include <sys/stat.h>
#include <unistd.h>

namespace {

ino_t inode(const QString &file)
{
    struct stat st {};
    return ::stat(QFile::encodeName(file).constData(), &st) == 0 ? st.st_ino : 0;
}

QStringList column(const QString &sql)
{
    QSqlQuery query(gblConnection());
    QStringList result;
    if (!query.exec(sql))
        return {"error"};
    while (query.next())
        result << query.value(0).toString();
    return result;
}

// Fills `kund` with many wide rows and deletes all but three, so that the
// file has much free space; the file is measured with the connection closed
// (the write-ahead log folded in).
void makeFreeSpace(TestEnvironment &env, qint64 *sizeAfterDelete)
{
    {
        DbTransaction transaction;
        QVERIFY(transaction.isActive());
        QSqlQuery insert(gblConnection());
        QVERIFY(insert.prepare(QString::fromUtf8("INSERT INTO kund (kundnr, förnamn, ovrigt) VALUES (?, ?, ?)")));
        for (int i = 1; i <= 3000; ++i) {
            insert.addBindValue(i);
            insert.addBindValue(i == 7 ? QString::fromUtf8("Åke Öberg") : QString("Kund %1").arg(i));
            insert.addBindValue(QString(400, QChar('x')));
            QVERIFY(insert.exec());
        }
        QVERIFY(transaction.commit());
    }
    ExecOrFail("DELETE FROM kund WHERE kundnr NOT IN (1, 7, 3000)");
    CloseDatabaseConnection();
    *sizeAfterDelete = QFileInfo(env.databaseFile()).size();
    QVERIFY(*sizeAfterDelete > 1000000);
    QVERIFY(OpenDatabaseConnection(kDataSourceName));
}

const QString kFatalPrefix = QString::fromUtf8("Fatalt fel vid komprimering av databas (Error ");
const QString kFatalSuffix = QString::fromUtf8("). Kontakta systemansvarig.");

} // namespace

class MaintenanceTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env;
    QList<ShownMessage> shown;

private Q_SLOTS:
    void init()
    {
        env = std::make_unique<TestEnvironment>();
        shown.clear();
        RecordMessages(shown);
        QVERIFY(env->openFreshDatabase());
    }

    void cleanup()
    {
        CloseDatabaseConnection();
        SetMessageHook({});
        env.reset();
    }

    void compactionShrinksTheFileInPlace()
    {
        qint64 before = 0;
        makeFreeSpace(*env, &before);
        if (QTest::currentTestFailed())
            return;
        const QString compact = env->databaseFolder() + "/Compact.mdb";
        QFile stale(compact);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.write("left behind by an earlier run");
        stale.close();
        QCOMPARE(::chmod(QFile::encodeName(env->databaseFile()).constData(), 0660), 0);
        const ino_t oldInode = inode(env->databaseFile());

        QVERIFY(CompactDatabase());

        QVERIFY(shown.isEmpty());
        QVERIFY(!QFile::exists(compact));
        QVERIFY(inode(env->databaseFile()) != oldInode); // replaced, not rewritten
        const qint64 after = QFileInfo(env->databaseFile()).size();
        QVERIFY2(after < before / 10, qPrintable(QString("%1 -> %2 bytes").arg(before).arg(after)));
        QCOMPARE(FileMode(env->databaseFile()), 0660u); // others who could open it still can
        // The connection is open again on the compacted file, data intact.
        QVERIFY(IsDatabaseOpen());
        QCOMPARE(GetDatabaseFolder(), env->databaseFolder());
        QCOMPARE(column(QString::fromUtf8("SELECT förnamn FROM kund ORDER BY kundnr")),
                 QStringList({"Kund 1", QString::fromUtf8("Åke Öberg"), "Kund 3000"}));
        QCOMPARE(column("SELECT length(ovrigt) FROM kund WHERE kundnr = 3000"), QStringList{"400"});
        ExecOrFail("INSERT INTO kategori (typ) VALUES ('efter')");
        QCOMPARE(SqliteProgram(env->databaseFile(), "PRAGMA integrity_check"), QString("ok"));
        QCOMPARE(SqliteProgram(env->databaseFile(), "SELECT count(*) FROM kund"), QString("3"));
    }

    // Another program (here: one holding the presence lock, as every
    // program does while connected) keeps the file as it is.
    void compactionSkippedWhileAnotherProgramIsConnected()
    {
        qint64 before = 0;
        makeFreeSpace(*env, &before);
        if (QTest::currentTestFailed())
            return;
        CloseDatabaseConnection();
        const QString lockFile = env->databaseFolder() + "/KlubbaV2.ldb";
        QProcess other;
        other.start("flock", {"-s", lockFile, "sleep", "30"});
        QVERIFY2(other.waitForStarted(), "the flock program is needed");
        bool held = false;
        for (int i = 0; i < 200 && !held; ++i) {
            PresenceLock probe;
            held = !probe.tryAcquireExclusive(lockFile);
            if (!held) {
                probe.release();
                QTest::qWait(25);
            }
        }
        QVERIFY(held);
        QVERIFY(OpenDatabaseConnection(kDataSourceName));
        const QString compact = env->databaseFolder() + "/Compact.mdb";
        QFile stale(compact);
        QVERIFY(stale.open(QIODevice::WriteOnly));
        stale.close();
        const ino_t oldInode = inode(env->databaseFile());

        const bool result = CompactDatabase();
        const bool openAfter = IsDatabaseOpen();
        const bool backedUp = BackupDatabase(env->root(), 20);
        other.kill();
        other.waitForFinished();

        QVERIFY(result);
        QVERIFY(shown.isEmpty());
        QCOMPARE(inode(env->databaseFile()), oldInode);
        QCOMPARE(QFileInfo(env->databaseFile()).size(), before);
        QVERIFY(!QFile::exists(compact));
        QVERIFY(openAfter);
        QCOMPARE(column("SELECT count(*) FROM kund"), QStringList{"3"});
        // The backup that follows in the exit sequence works.
        QVERIFY(backedUp);
        QCOMPARE(QDir(env->root()).entryList({"KlubbaV2#*#.mdb"}, QDir::Files).size(), 1);
    }

    // Another program compacts: it holds the presence lock exclusively until
    // its compacted file has replaced the database. Opening waits for that
    // and then works on the new file, not on the one replaced.
    void openingWaitsForACompactionElsewhere()
    {
        CloseDatabaseConnection();
        const QString folder = env->databaseFolder();
        QVERIFY(QFile::copy(TestEnvironment::deliveredDatabase(), folder + "/Compact.mdb"));
        QCOMPARE(SqliteProgram(folder + "/Compact.mdb",
                               "DELETE FROM kategori; INSERT INTO kategori (typ) VALUES ('compacted')"),
                 QString());

        QProcess other;
        other.setWorkingDirectory(folder);
        other.start("flock", {"-x", "KlubbaV2.ldb", "sh", "-c", "sleep 1; mv -f Compact.mdb KlubbaV2.mdb"});
        QVERIFY2(other.waitForStarted(), "the flock program is needed");
        bool held = false;
        for (int i = 0; i < 200 && !held; ++i) {
            PresenceLock probe;
            held = !probe.tryAcquireExclusive(folder + "/KlubbaV2.ldb");
            if (!held) {
                probe.release();
                QTest::qWait(25);
            }
        }
        QVERIFY(held);

        QVERIFY(OpenDatabaseConnection(kDataSourceName));
        QVERIFY(other.waitForFinished(kHangLimitMs));
        QCOMPARE(other.exitCode(), 0);
        QCOMPARE(LookupFirstValue("typ", "kategori"), QString("compacted"));
    }

    void compactionFailureKeepsTheDatabase_data()
    {
        QTest::addColumn<bool>("dataSourceGone");
        QTest::newRow("connection reopened") << false;
        QTest::newRow("connection cannot be reopened") << true;
    }

    void compactionFailureKeepsTheDatabase()
    {
        QFETCH(bool, dataSourceGone);
        ExecOrFail(QString::fromUtf8("INSERT INTO kund (kundnr, förnamn) VALUES (1, 'Åke')"));
        // A Compact.mdb that cannot be removed makes the compaction fail.
        const QString compact = env->databaseFolder() + "/Compact.mdb";
        QVERIFY(QDir().mkpath(compact + "/inside"));
        if (dataSourceGone)
            QVERIFY(env->writeDataSourceByHand(env->root() + "/moved/KlubbaV2.mdb"));
        const ino_t oldInode = inode(env->databaseFile());

        QVERIFY(!CompactDatabase());

        QCOMPARE(inode(env->databaseFile()), oldInode);
        QCOMPARE(SqliteProgram(env->databaseFile(), QString::fromUtf8("SELECT förnamn FROM kund")),
                 QString::fromUtf8("Åke"));
        if (dataSourceGone) {
            QVERIFY(!IsDatabaseOpen());
            QCOMPARE(shown.size(), 1);
            QVERIFY2(shown[0].text.startsWith(kFatalPrefix), qPrintable(shown[0].text));
            QVERIFY2(shown[0].text.endsWith(kFatalSuffix), qPrintable(shown[0].text));
            QCOMPARE(shown[0].icon, QMessageBox::Critical);
        } else {
            QVERIFY(shown.isEmpty());
            QVERIFY(IsDatabaseOpen());
            QCOMPARE(column(QString::fromUtf8("SELECT förnamn FROM kund")), QStringList{QString::fromUtf8("Åke")});
        }
    }

    void compactionWithoutConnection()
    {
        CloseDatabaseConnection();
        QVERIFY(!CompactDatabase());
        QVERIFY(!BackupDatabase(env->root(), 20));
        QVERIFY(shown.isEmpty());
        QVERIFY(QFile::exists(env->databaseFile()));
    }

    void backupNamesAndRotation_data()
    {
        QTest::addColumn<QStringList>("present");
        QTest::addColumn<int>("expectedCount");
        QTest::addColumn<QString>("expectedDeleted"); // "new" = the copy just made
        const auto names = [](int first, int count) {
            QStringList list;
            for (int year = first; year < first + count; ++year)
                list << QString("KlubbaV2#%1-01-15#14.30.00#.mdb").arg(year);
            return list;
        };
        QTest::newRow("19 present: none deleted") << names(2001, 19) << 20 << QString();
        QTest::newRow("20 present: lowest of 21 deleted")
            << names(2001, 20) << 20 << "KlubbaV2#2001-01-15#14.30.00#.mdb";
        QTest::newRow("24 present: only one deleted")
            << names(2001, 24) << 24 << "KlubbaV2#2001-01-15#14.30.00#.mdb";
        QTest::newRow("the new copy sorts lowest") << names(2101, 20) << 20 << "new";
        // Names are listed without regard to case but ordered by character
        // codes, so a lower-case name sorts after every "KlubbaV2#" name;
        // files of other names are neither counted nor touched.
        QTest::newRow("case and other files")
            << (names(2002, 19) << "klubbav2#2001-01-15#14.30.00#.MDB" << "Other#2000-01-01#00.00.00#.mdb"
                                << "KlubbaV2#2000-01-01#00.00.00#.txt" << "KlubbaV2.mdb")
            << 23 << "KlubbaV2#2002-01-15#14.30.00#.mdb";
    }

    void backupNamesAndRotation()
    {
        QFETCH(QStringList, present);
        QFETCH(int, expectedCount);
        QFETCH(QString, expectedDeleted);
        ExecOrFail(QString::fromUtf8("INSERT INTO kund (kundnr, förnamn) VALUES (1, 'Åke')"));
        const QString folder = env->root() + "/backups";
        QVERIFY(QDir().mkpath(folder));
        for (const QString &name : present) {
            QFile f(folder + '/' + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
        }

        QVERIFY(BackupDatabase(folder, 20));

        const QStringList after = QDir(folder).entryList(QDir::Files);
        QCOMPARE(after.size(), expectedCount);
        if (expectedDeleted == "new") {
            QCOMPARE(QSet<QString>(after.cbegin(), after.cend()), QSet<QString>(present.cbegin(), present.cend()));
        } else {
            for (const QString &name : present)
                QCOMPARE(after.contains(name), name != expectedDeleted);
            QStringList newOnes;
            for (const QString &name : after)
                if (!present.contains(name))
                    newOnes << name;
            QCOMPARE(newOnes.size(), 1);
            const QRegularExpression form("^KlubbaV2#([0-9]{4}-[0-9]{2}-[0-9]{2})#([0-9]{2})\\.([0-9]{2})\\.([0-9]{2})#\\.mdb$");
            const QRegularExpressionMatch match = form.match(newOnes[0]);
            QVERIFY2(match.hasMatch(), qPrintable(newOnes[0]));
            const QDateTime stamp = QDateTime::fromString(match.captured(1) + ' ' + match.captured(2) + ':' +
                                                              match.captured(3) + ':' + match.captured(4),
                                                          "yyyy-MM-dd HH:mm:ss");
            QVERIFY(qAbs(stamp.secsTo(QDateTime::currentDateTime())) < 60);
            // A real, consistent copy of the database.
            const QString copy = folder + '/' + newOnes[0];
            QCOMPARE(SqliteProgram(copy, "PRAGMA integrity_check"), QString("ok"));
            QCOMPARE(SqliteProgram(copy, QString::fromUtf8("SELECT förnamn FROM kund")), QString::fromUtf8("Åke"));
        }
        QVERIFY(IsDatabaseOpen());
    }

    // Another program is in the middle of a write transaction: the copy holds
    // what was committed, nothing of the unfinished work, and does not wait:
    // it is made while the other program still holds its lock.
    void backupIsConsistentWhileAnotherProgramWrites()
    {
        ExecOrFail("INSERT INTO kategori (typ) VALUES ('klar')");
        OtherProgramWriting writer(env->databaseFile(), "INSERT INTO kategori (typ) VALUES ('halvfärdig');",
                                   OtherProgramWriting::UntilReleased{}, "ROLLBACK");
        QVERIFY2(writer.locked(), "the sqlite3 command-line program is needed");

        const QString folder = env->root() + "/backups";
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(BackupDatabase(folder, 20));
        QVERIFY(writer.holding());
        QVERIFY(writer.finishedCleanly());

        const QStringList copies = QDir(folder).entryList(QDir::Files);
        QCOMPARE(copies.size(), 1);
        QCOMPARE(SqliteProgram(folder + '/' + copies[0], "SELECT group_concat(typ) FROM kategori"), QString("klar"));
    }

    void backupRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("missing folder") << "missing";
        QTest::newRow("a file, not a folder") << "file";
        QTest::newRow("folder without write permission") << "readonly";
    }

    void backupRefused()
    {
        QFETCH(QString, kind);
        QString folder = env->root() + "/backups";
        if (kind == "file") {
            QFile f(folder);
            QVERIFY(f.open(QIODevice::WriteOnly));
        } else if (kind == "readonly") {
            if (::geteuid() == 0)
                QSKIP("permissions do not stop the super-user");
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner));
        }

        QVERIFY(!BackupDatabase(folder, 20));

        QVERIFY(IsDatabaseOpen());
        QVERIFY(shown.isEmpty());
        if (kind == "readonly") {
            QVERIFY(QDir(folder).entryList(QDir::Files).isEmpty());
            QFile::setPermissions(folder, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        }
        QCOMPARE(column("SELECT count(*) FROM kund"), QStringList{"0"});
    }

    // The copy the FTP publisher hands on: what was committed, also while
    // another program holds a write transaction open; the database's own
    // permissions, even where the umask would take some away; a database file
    // of its own (no write-ahead log needed) and nothing else left beside it.
    void snapshotIsConsistentAndKeepsPermissions()
    {
        ExecOrFail("INSERT INTO kategori (typ) VALUES ('klar')");
        QVERIFY(::chmod(QFile::encodeName(env->databaseFile()).constData(), 0660) == 0);
        const mode_t umaskBefore = ::umask(022);
        OtherProgramWriting writer(env->databaseFile(), "INSERT INTO kategori (typ) VALUES ('halvfärdig');",
                                   OtherProgramWriting::UntilReleased{}, "ROLLBACK");
        QVERIFY2(writer.locked(), "the sqlite3 command-line program is needed");

        const QString target = env->databaseFile() + "52341,53";
        DatabaseCopyFailure failure;
        const bool made = SnapshotDatabase(env->databaseFile(), target, &failure);
        ::umask(umaskBefore);
        // Made while the other program still holds its lock: the copy does
        // not wait for it.
        QVERIFY(writer.holding());
        QVERIFY(writer.finishedCleanly());

        QVERIFY2(made, qPrintable(failure.text));
        QCOMPARE(FileMode(target), 0660u);
        QCOMPARE(SqliteProgram(target, "SELECT group_concat(typ) FROM kategori"), QString("klar"));
        QCOMPARE(SqliteProgram(target, "PRAGMA journal_mode"), QString("delete"));
        QCOMPARE(SqliteProgram(target, "PRAGMA integrity_check"), QString("ok"));
        for (const QString &name : QDir(env->databaseFolder()).entryList(QDir::Files))
            QVERIFY2(name == "KlubbaV2.mdb52341,53" || name.startsWith("KlubbaV2.mdb-") || name == "KlubbaV2.ldb" ||
                         name == "KlubbaV2.mdb",
                     qPrintable(name));
        QVERIFY(IsDatabaseOpen());
    }

    void snapshotRefused_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<int>("code");
        QTest::newRow("target already there") << "exists" << EEXIST;
        QTest::newRow("target folder missing") << "folder" << ENOENT;
        QTest::newRow("database missing") << "database" << ENOENT;
    }
    void snapshotRefused()
    {
        QFETCH(QString, kind);
        QFETCH(int, code);
        QString source = env->databaseFile();
        QString target = env->databaseFile() + "copy";
        if (kind == "exists") {
            QFile f(target);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("someone else's");
        } else if (kind == "folder") {
            target = env->root() + "/gone/KlubbaV2.mdbcopy";
        } else {
            source = env->root() + "/KlubbaV2.mdb";
            target = env->root() + "/KlubbaV2.mdbcopy";
        }
        DatabaseCopyFailure failure;
        QVERIFY(!SnapshotDatabase(source, target, &failure));
        QCOMPARE(failure.code, code);
        QVERIFY(!failure.text.isEmpty());
        if (kind == "exists") {
            QFile f(target);
            QVERIFY(f.open(QIODevice::ReadOnly));
            QCOMPARE(f.readAll(), QByteArray("someone else's"));
        } else {
            QVERIFY(!QFileInfo::exists(target));
        }
    }

    // Backups and the compacted file hold customers' personal numbers: a copy
    // is never more readable than the database it was made from, whatever
    // the process's umask.
    void copiesHaveTheDatabasesPermissions_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<unsigned>("permissions");
        for (const char *operation : {"backup", "compaction"})
            for (unsigned permissions : {0600u, 0640u, 0664u})
                QTest::newRow(qPrintable(QString("%1 %2").arg(operation).arg(permissions, 4, 8, QChar('0'))))
                    << QString(operation) << permissions;
    }

    void copiesHaveTheDatabasesPermissions()
    {
        QFETCH(QString, operation);
        QFETCH(unsigned, permissions);
        QCOMPARE(::chmod(QFile::encodeName(env->databaseFile()).constData(), permissions), 0);
        const mode_t umaskBefore = ::umask(022);
        QString copy;
        if (operation == "backup") {
            const QString folder = env->root() + "/backups";
            QVERIFY(QDir().mkpath(folder));
            QVERIFY(BackupDatabase(folder, 20));
            const QStringList names = QDir(folder).entryList(QDir::Files);
            QCOMPARE(names.size(), 1);
            copy = folder + '/' + names[0];
        } else {
            QVERIFY(CompactDatabase());
            copy = env->databaseFile();
        }
        ::umask(umaskBefore);
        QCOMPARE(FileMode(copy), permissions);
        QVERIFY(shown.isEmpty());
    }

    // A backup is complete or absent. One written only in part (its run was
    // killed) never carries a backup's name, is never counted by the
    // rotation, and the next run removes it; a copy another run is still
    // writing (it holds its lock) stays.
    void unfinishedBackupsAreRemovedAndNeverCounted()
    {
        const QString folder = env->root() + "/backups";
        QVERIFY(QDir().mkpath(folder));
        QStringList finished;
        for (int year = 2001; year <= 2020; ++year)
            finished << QString("KlubbaV2#%1-01-15#14.30.00#.mdb").arg(year);
        const QStringList abandoned{"KlubbaV2#1999-01-15#14.30.00#.mdb.tmp",
                                    "KlubbaV2#1999-01-15#14.30.00#.mdb.tmp-journal",
                                    "KlubbaV2#1998-01-15#14.30.00#.mdb.tmp"};
        const QString busy = "KlubbaV2#2030-01-15#14.30.00#.mdb.tmp";
        for (const QString &name : finished + abandoned + QStringList{busy}) {
            QFile f(folder + '/' + name);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write("part of a copy");
        }
        QProcess writing;
        writing.start("flock", {"-x", folder + '/' + busy, "-c", "echo locked; sleep 30"});
        QVERIFY2(writing.waitForStarted(), "the flock program (util-linux) is needed");
        QVERIFY(writing.waitForReadyRead(kHangLimitMs));

        QVERIFY(BackupDatabase(folder, 20));
        writing.kill();
        writing.waitForFinished();

        QStringList after = QDir(folder).entryList(QDir::Files, QDir::Name);
        for (const QString &name : abandoned)
            QVERIFY2(!after.contains(name), qPrintable(name));
        QVERIFY(after.contains(busy));
        // 20 finished ones before, the new one made 21: the lowest went.
        after.removeAll(busy);
        QCOMPARE(after.size(), 20);
        QVERIFY(!after.contains(finished.first()));
        QVERIFY(after.last().startsWith("KlubbaV2#20") && after.last() > finished.last());
        QCOMPARE(SqliteProgram(folder + '/' + after.last(), "PRAGMA quick_check"), QString("ok"));
    }

    // The process that writes a backup is killed while it copies: no file
    // carries a backup's name, and the next run leaves only whole backups.
    void aBackupKilledMidCopy()
    {
        CloseDatabaseConnection();
        // Big enough that the copy takes a while.
        QCOMPARE(SqliteProgram(env->databaseFile(),
                               QString::fromUtf8("WITH RECURSIVE n(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM n "
                                                 "WHERE x < 60000) INSERT INTO kund (kundnr, ovrigt) "
                                                 "SELECT x, hex(randomblob(500)) FROM n")),
                 QString());
        QVERIFY(OpenDatabaseConnection(kDataSourceName));
        const QString folder = env->root() + "/backups";
        QVERIFY(QDir().mkpath(folder));
        const QRegularExpression finishedName("^KlubbaV2#.*#\\.mdb$");

        bool caught = false;
        for (int attempt = 0; attempt < 5 && !caught; ++attempt) {
            QProcess workstation;
            workstation.start(QStringLiteral(KLUBBIX_PROBE), {"backup", folder});
            QVERIFY(workstation.waitForStarted());
            QElapsedTimer waited;
            waited.start();
            QStringList names;
            while (workstation.state() == QProcess::Running && waited.elapsed() < 20000) {
                names = QDir(folder).entryList(QDir::Files);
                if (!names.filter(".mdb.tmp").isEmpty())
                    break;
                QThread::usleep(200);
            }
            if (workstation.state() == QProcess::Running) {
                ::kill(pid_t(workstation.processId()), SIGKILL);
                workstation.waitForFinished();
                names = QDir(folder).entryList(QDir::Files);
                caught = !names.filter(".mdb.tmp").isEmpty();
                if (caught)
                    QVERIFY2(names.filter(finishedName).isEmpty(), qPrintable(names.join(", ")));
            }
            if (!caught) // the copy was quicker than the look: try again
                for (const QString &name : QDir(folder).entryList(QDir::Files))
                    QFile::remove(folder + '/' + name);
        }
        if (!caught)
            QSKIP("every backup finished before it could be killed");

        QVERIFY(BackupDatabase(folder, 20));
        const QStringList names = QDir(folder).entryList(QDir::Files);
        QCOMPARE(names.size(), 1);
        QVERIFY2(finishedName.match(names[0]).hasMatch(), qPrintable(names[0]));
        QCOMPARE(SqliteProgram(folder + '/' + names[0], "SELECT count(*) FROM kund"), QString("60000"));
    }

    // The size is that of the file named exactly "KlubbaV2.mdb" in the
    // database folder, in thousands of bytes, halves to even.
    void sizeInThousandsOfBytes_data()
    {
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("1234500") << qint64(1234500) << qint64(1234);
        QTest::newRow("1235500") << qint64(1235500) << qint64(1236);
        QTest::newRow("1234501") << qint64(1234501) << qint64(1235);
        QTest::newRow("1234499") << qint64(1234499) << qint64(1234);
        QTest::newRow("500") << qint64(500) << qint64(0);
        QTest::newRow("1500") << qint64(1500) << qint64(2);
        QTest::newRow("empty") << qint64(0) << qint64(0);
    }

    void sizeInThousandsOfBytes()
    {
        QFETCH(qint64, bytes);
        QFETCH(qint64, expected);
        CloseDatabaseConnection();
        // The data source names another file in the folder, so that the file
        // measured can be given any size.
        const QString folder = env->root() + "/sized";
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::copy(TestEnvironment::deliveredDatabase(), folder + "/Auktioner.sqlite"));
        QFile measured(folder + "/KlubbaV2.mdb");
        QVERIFY(measured.open(QIODevice::WriteOnly));
        QVERIFY(measured.resize(bytes));
        measured.close();
        QVERIFY(env->writeDataSourceByHand(folder + "/Auktioner.sqlite"));
        QVERIFY(OpenDatabaseConnection(kDataSourceName));

        QCOMPARE(GetDatabaseSizeKB(), expected);
    }

    void sizeWhenNoFileMatches()
    {
        // The database of a registered data source, as it is (its size is a
        // whole number of pages, never an exact half).
        QCOMPARE(GetDatabaseSizeKB(), qRound64(QFileInfo(env->databaseFile()).size() / 1000.0));

        // A database file named in other letter case is not the one.
        CloseDatabaseConnection();
        const QString folder = env->root() + "/lower";
        QVERIFY(QDir().mkpath(folder));
        QVERIFY(QFile::copy(TestEnvironment::deliveredDatabase(), folder + "/klubbav2.mdb"));
        QVERIFY(env->writeDataSourceByHand(folder + "/klubbav2.mdb"));
        QVERIFY(OpenDatabaseConnection(kDataSourceName));
        QCOMPARE(GetDatabaseSizeKB(), qint64(0));

        // No connection: 0, and the program goes on.
        CloseDatabaseConnection();
        QCOMPARE(GetDatabaseSizeKB(), qint64(0));
        QVERIFY(shown.isEmpty());
    }
};

QTEST_GUILESS_MAIN(MaintenanceTest)
#include "test_maintenance.moc"
