// The lock that refuses a second copy of the main program: where it lies
// (the user's runtime folder, else a private folder in the user's cache),
// what it is keyed on, and that a lock of the old shared kind or a folder
// others can write into never decides anything.

#include "shared/ui/SingleInstance.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>
#include <unistd.h>

class SingleInstanceTest : public QObject
{
    Q_OBJECT
    std::unique_ptr<TestEnvironment> env_;
    QByteArray savedRuntime_;
    QByteArray savedCache_;

    QString program(const QString &folder) const { return env_->root() + u'/' + folder + QStringLiteral("/Klubbix"); }

    // A folder under the test's root with the given mode.
    QString folderWithMode(const QString &name, mode_t mode) const
    {
        const QString path = env_->root() + u'/' + name;
        QDir().mkpath(path);
        ::chmod(QFile::encodeName(path).constData(), mode);
        return path;
    }

private Q_SLOTS:
    void init()
    {
        savedRuntime_ = qgetenv("XDG_RUNTIME_DIR");
        savedCache_ = qgetenv("XDG_CACHE_HOME");
        qunsetenv("XDG_CACHE_HOME");
        env_ = std::make_unique<TestEnvironment>();
    }
    void cleanup()
    {
        env_.reset();
        qputenv("XDG_RUNTIME_DIR", savedRuntime_);
        if (savedCache_.isNull())
            qunsetenv("XDG_CACHE_HOME");
        else
            qputenv("XDG_CACHE_HOME", savedCache_);
    }

    void lockFolder_data()
    {
        QTest::addColumn<QString>("runtime"); // what XDG_RUNTIME_DIR holds
        QTest::addColumn<bool>("useRuntime");
        QTest::newRow("private runtime folder") << "private" << true;
        QTest::newRow("no runtime folder set") << "" << false;
        QTest::newRow("runtime folder missing") << "missing" << false;
        QTest::newRow("runtime folder open to all") << "open" << false;
        QTest::newRow("runtime folder readable by the group") << "group" << false;
        QTest::newRow("runtime folder relative") << "relative" << false;
    }

    void lockFolder()
    {
        QFETCH(QString, runtime);
        QFETCH(bool, useRuntime);
        QString value;
        if (runtime == QLatin1String("private"))
            value = folderWithMode(QStringLiteral("run"), 0700);
        else if (runtime == QLatin1String("missing"))
            value = env_->root() + QStringLiteral("/no-such-folder");
        else if (runtime == QLatin1String("open"))
            value = folderWithMode(QStringLiteral("run"), 01777);
        else if (runtime == QLatin1String("group"))
            value = folderWithMode(QStringLiteral("run"), 0750);
        else if (runtime == QLatin1String("relative"))
            value = QStringLiteral("run");
        if (value.isEmpty())
            qunsetenv("XDG_RUNTIME_DIR");
        else
            qputenv("XDG_RUNTIME_DIR", QFile::encodeName(value));

        const QString expected = useRuntime ? value : env_->home() + QStringLiteral("/.cache/klubbix");
        QCOMPARE(InstanceLockFolder(), expected);
        const QString path = InstanceLockPath(program(QStringLiteral("prog")));
        QCOMPARE(QFileInfo(path).absolutePath(), expected);
        QVERIFY(QFileInfo(path).fileName().startsWith(QStringLiteral("klubbix-")));
        // The folder is the user's alone.
        struct stat info {};
        QCOMPARE(::stat(QFile::encodeName(expected).constData(), &info), 0);
        QCOMPARE(info.st_uid, ::geteuid());
        QCOMPARE(int(info.st_mode & 077), 0);
    }

    void cacheFolderFollowsXdgCacheHome()
    {
        qunsetenv("XDG_RUNTIME_DIR");
        const QString cache = env_->root() + QStringLiteral("/cache");
        qputenv("XDG_CACHE_HOME", QFile::encodeName(cache));
        QCOMPARE(InstanceLockFolder(), cache + QStringLiteral("/klubbix"));
        // A cache folder left open is closed again before it is used.
        QVERIFY(::chmod(QFile::encodeName(cache + QStringLiteral("/klubbix")).constData(), 0777) == 0);
        QCOMPARE(InstanceLockFolder(), cache + QStringLiteral("/klubbix"));
        QFileInfo info(cache + QStringLiteral("/klubbix"));
        QCOMPARE(info.permissions() & (QFile::ReadGroup | QFile::WriteOther | QFile::ReadOther), QFile::Permissions());
    }

    void oneCopyPerProgramFolder()
    {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folderWithMode(QStringLiteral("run"), 0700)));
        auto first = std::make_unique<SingleInstance>(program(QStringLiteral("prog")));
        QVERIFY(!first->anotherCopyRunning());
        {
            SingleInstance second(program(QStringLiteral("prog")));
            QVERIFY(second.anotherCopyRunning());
            // The same file named through another path is the same program.
            SingleInstance third(program(QStringLiteral("prog/../prog")));
            QVERIFY(third.anotherCopyRunning());
            // Another program folder is another program.
            SingleInstance other(program(QStringLiteral("other")));
            QVERIFY(!other.anotherCopyRunning());
        }
        first.reset();
        SingleInstance again(program(QStringLiteral("prog")));
        QVERIFY(!again.anotherCopyRunning());
    }

    // Anyone can create files in the shared temporary folder: a lock file
    // there, where earlier versions looked, blocks nothing any more.
    void aLockInTheSharedTemporaryFolderBlocksNothing()
    {
        qputenv("XDG_RUNTIME_DIR", QFile::encodeName(folderWithMode(QStringLiteral("run"), 0700)));
        const QString programFile = program(QStringLiteral("prog"));
        const QString name = QFileInfo(InstanceLockPath(programFile)).fileName();
        QLockFile planted(QDir::tempPath() + u'/' + name);
        QVERIFY(planted.tryLock(0));
        SingleInstance instance(programFile);
        QVERIFY(!instance.anotherCopyRunning());
    }
};

QTEST_GUILESS_MAIN(SingleInstanceTest)
#include "test_single_instance.moc"
