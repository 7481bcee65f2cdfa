// Display on a shared folder it cannot write (the database's folder, or a
// server data source's KlubbixFolder): the start ends naming the folder and
// the reason, as the main program names them, not a settings file that
// cannot be read. The folder is a small file system of the test's own,
// mounted read-only; the test is skipped where the machine does not allow
// mounting one.

#include "tests/display/DisplayTestSupport.h"

#include <QtTest>

namespace {

// Mounts a small file system of the test's own on `folder`; false with the
// reason when the machine does not allow it.
bool mountSmall(const QString &folder, QString *why)
{
    QProcess mount;
    mount.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                                          QStringLiteral("size=3m"), QStringLiteral("klubbix-test"), folder});
    mount.waitForFinished(30000);
    *why = QString::fromUtf8(mount.readAllStandardError()).trimmed();
    return mount.exitStatus() == QProcess::NormalExit && mount.exitCode() == 0;
}

} // namespace

class DisplaySharedFolderTest : public QObject
{
    Q_OBJECT
    const SqlEngine engine_;
    std::unique_ptr<TestEnvironment> env_;
    std::unique_ptr<TestProgramFolder> folder_;
    bool mounted_ = false;

public:
    explicit DisplaySharedFolderTest(SqlEngine engine) : engine_(engine) {}

private Q_SLOTS:
    void init()
    {
        env_ = std::make_unique<TestEnvironment>();
        folder_ = std::make_unique<TestProgramFolder>(env_->root(), false, QStringList{QStringLiteral("display")});
    }

    void cleanup()
    {
        CloseDatabaseConnection();
        if (mounted_)
            QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), env_->databaseFolder()});
        mounted_ = false;
        folder_.reset();
        env_.reset();
    }

    // The settings file is there and readable, the folder read-only: the
    // message says the folder cannot be written and why, and the start ends
    // before the control window.
    void aFolderThatCannotBeWrittenIsNamedAsSuch()
    {
        const QString shared = env_->databaseFolder();
        QString why;
        mounted_ = mountSmall(shared, &why);
        if (!mounted_)
            QSKIP(qPrintable(QStringLiteral("cannot mount a small file system here (%1)").arg(why)));
        OPEN_UPGRADED_ON(*env_, engine_);
        InsertAuction(QStringLiteral("Vårauktion"), QStringLiteral("2024-04-01"));
        CloseDatabaseConnection();
        SettingsRecord record;
        record.LanguageIndex = 1;
        WriteSettingsFile(shared, record);
        QVERIFY(QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,ro"), shared})
                == 0);
        QFile settings(shared + QStringLiteral("/auktion.sav"));
        QVERIFY(settings.open(QIODevice::ReadOnly));
        QCOMPARE(settings.readAll().size(), kSettingsRecordLength);

        RunningProgram display(*env_, *folder_, QStringLiteral("display"));
        QVERIFY(display.process.waitForFinished(20000));
        QCOMPARE(display.process.exitCode(), 1);
        // On SQLite the database file cannot even be opened there: the same
        // words, not a missing installation nor the lock file behind it.
        QCOMPARE(display.shownMessages(),
                 QStringList{QString::number(int(QMessageBox::Critical)) +
                             QStringLiteral(": Det går inte att skriva i databasmappen %1: mappen ligger på en "
                                            "skrivskyddad enhet")
                                 .arg(shared)});
        QVERIFY2(!display.trace().contains(QStringLiteral("kan inte läsas")), qPrintable(display.trace()));
        QVERIFY2(!display.trace().contains(QStringLiteral("KlubbaV2.ldb")), qPrintable(display.trace()));
        QVERIFY(!display.shownWindows().contains(QStringLiteral("frmStart")));
    }
};

QTEST_MAIN_ON_EACH_ENGINE(DisplaySharedFolderTest)
#include "test_shared_folder_pg.moc"
