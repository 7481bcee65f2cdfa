// The presence lock beside a database: a program whose opening failed takes
// away the lock file it made, but never one that another program holds (a
// compaction would then find the database free while that program has it
// open), nor one that was there before it.

#include "platform/data/PresenceLock.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

class PresenceLockTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void aLockFileMadeAndAbandonedGoesOnlyWhenNobodyHoldsIt()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("KlubbaV2.ldb"));

        // Alone: made, abandoned, gone.
        PresenceLock alone;
        QVERIFY(alone.acquireShared(path));
        QVERIFY(QFile::exists(path));
        alone.abandon();
        QVERIFY(!QFile::exists(path));

        // Another program came in meanwhile: the file stays with its lock,
        // and the database still shows as in use.
        PresenceLock failed;
        PresenceLock running;
        QVERIFY(failed.acquireShared(path));
        QVERIFY(running.acquireShared(path));
        failed.abandon();
        QVERIFY(QFile::exists(path));
        QVERIFY(!PresenceLock().tryAcquireExclusive(path));

        // A lock file that was there before is not the failed program's to
        // take away, even once nobody holds it.
        PresenceLock later;
        QVERIFY(later.acquireShared(path));
        running.release();
        later.abandon();
        QVERIFY(QFile::exists(path));
        PresenceLock exclusive;
        QVERIFY(exclusive.tryAcquireExclusive(path));
    }
};

QTEST_GUILESS_MAIN(PresenceLockTest)
#include "test_presence_lock.moc"
