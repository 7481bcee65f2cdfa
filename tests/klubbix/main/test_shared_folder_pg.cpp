// The folder the workstations share (the database's folder, or a server
// data source's KlubbixFolder), which the settings, the object log and the
// backups are saved in: a folder the program cannot write stops its start
// with the folder and the reason before anything runs, and whatever cannot
// be saved at exit is said with what and where, in Swedish. The folder is a
// small file system of the test's own (read-only, or filled up); the tests
// are skipped where the machine does not allow mounting one.

#include "klubbix/main/frmStart.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modFilSparning.h"
#include "shared/ui/ProgramEnd.h"
#include "tests/klubbix/main/MainTestSupport.h"
#include "tests/support/BothEngines.h"
#include "tests/support/Messages.h"
#include "tests/support/RunningProgram.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QProcess>
#include <QtTest>

#include <memory>

namespace {

// Mounts a small file system of the test's own on `folder`; false with the
// reason when the machine does not allow it.
bool mountSmall(const QString &folder, const QString &options, QString *why)
{
    QProcess mount;
    mount.start(QStringLiteral("mount"), {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"), options,
                                          QStringLiteral("klubbix-test"), folder});
    mount.waitForFinished(30000);
    *why = QString::fromUtf8(mount.readAllStandardError()).trimmed();
    return mount.exitStatus() == QProcess::NormalExit && mount.exitCode() == 0;
}

void unmount(const QString &folder)
{
    QProcess::execute(QStringLiteral("umount"), {QStringLiteral("-l"), folder});
}

// Writes a file into `folder` until its file system refuses.
void fillUp(const QString &folder)
{
    QFile file(folder + QStringLiteral("/filler"));
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        return;
    for (const qint64 chunk : {qint64(65536), qint64(4096), qint64(512), qint64(1)}) {
        const QByteArray block(chunk, 'x');
        while (file.write(block) == chunk) {
        }
    }
}

// No text of the system's own, in English, reaches the user.
void verifySwedishOnly(const QString &text)
{
    for (const char *english : {"Permission", "denied", "Read-only", "No space", "disk is full", "locked", "cannot"})
        QVERIFY2(!text.contains(QLatin1String(english)), qPrintable(text));
}

} // namespace

class SharedFolderTest : public QObject
{
    Q_OBJECT
    const SqlEngine engine_;
    std::unique_ptr<TestEnvironment> env_;
    std::unique_ptr<TestProgramFolder> folder_;
    MessageFixture messages_;
    QList<int> programEnds_;
    bool mounted_ = false;

public:
    explicit SharedFolderTest(SqlEngine engine) : engine_(engine) {}

private Q_SLOTS:
    void init()
    {
        env_ = std::make_unique<TestEnvironment>();
        folder_ = std::make_unique<TestProgramFolder>(env_->root(), false);
        messages_.clear();
        programEnds_.clear();
    }

    void cleanup()
    {
        SetMessageHook({});
        CloseDatabaseConnection();
        if (mounted_)
            unmount(env_->databaseFolder());
        mounted_ = false;
        folder_.reset();
        env_.reset();
    }

    // The real program whose shared folder is a read-only mount (on a server
    // data source the KlubbixFolder, on SQLite the database's folder): it
    // names the folder and the reason and ends; the upgrade never ran and no
    // window was shown.
    void aFolderThatCannotBeWrittenEndsTheStart()
    {
        const QString shared = env_->databaseFolder();
        QString why;
        mounted_ = mountSmall(shared, QStringLiteral("size=3m"), &why);
        if (!mounted_)
            QSKIP(qPrintable(QStringLiteral("cannot mount a small file system here (%1)").arg(why)));
        if (engine_ == SqlEngine::Server) {
            REQUIRE_TEST_SERVER(engine_);
            QVERIFY2(env_->UseServerDataSource(&why), qPrintable(why));
        } else {
            QVERIFY(env_->openFreshDatabase());
            CloseDatabaseConnection();
        }
        QVERIFY(QProcess::execute(QStringLiteral("mount"), {QStringLiteral("-o"), QStringLiteral("remount,ro"), shared}) == 0);

        RunningProgram klubbix(*env_, *folder_, QStringLiteral("Klubbix"));
        QVERIFY(klubbix.process.waitForFinished(20000));
        QCOMPARE(klubbix.process.exitCode(), 1);
        // On SQLite the database file cannot even be opened there: the same
        // words, neither a failed connection nor the lock file behind it.
        QCOMPARE(klubbix.shownMessages(),
                 QStringList{QString::number(int(QMessageBox::Critical)) +
                             QStringLiteral(": Det går inte att skriva i databasmappen %1: mappen ligger på en "
                                            "skrivskyddad enhet")
                                 .arg(shared)});
        QVERIFY2(klubbix.trace().contains(QStringLiteral("\nInställningar, objektlogg och säkerhetskopior sparas där. "
                                                        "Programmet kommer därför att avslutas.")),
                 qPrintable(klubbix.trace()));
        QVERIFY2(!klubbix.trace().contains(QStringLiteral("KlubbaV2.ldb")), qPrintable(klubbix.trace()));
        QVERIFY(klubbix.shownWindows().isEmpty());

        if (engine_ == SqlEngine::Server) {
            QVERIFY(OpenDatabaseConnection(env_->dataSourceName()));
            QStringList tables;
            QVERIFY2(ListTables(&tables, &why), qPrintable(why));
            QCOMPARE(tables, QStringList());
        }
    }

    // System information names the database the program works on: on
    // SQLite the file's path, on a server the database and the server.
    void systemInformationNamesTheDatabase()
    {
        OPEN_UPGRADED_ON(*env_, engine_);
        folder_->use();
        QVERIFY(LoadSettings());
        messages_.install();
        SetProgramEndHandler([this](int code) { programEnds_ << code; });
        std::unique_ptr<frmStart> main = std::make_unique<frmStart>();
        main->Form_Load();
        main->showFunction(QStringLiteral("SystemInfo"));
        QCOMPARE(main->Label20->text(),
                 engine_ == SqlEngine::Server
                     ? env_->serverDatabase() + QStringLiteral(" på servern ") + TestEnvironment::testServerSocket()
                     : env_->databaseFolder() + QStringLiteral("/KlubbaV2.mdb"));
    }

    // The main window closed on a full shared folder while another program
    // holds the settings file: the backup and the settings each say what
    // could not be saved and where, and the program still ends.
    void failuresAtExitSayWhatAndWhere()
    {
        const QString shared = env_->databaseFolder();
        QString why;
        mounted_ = mountSmall(shared, QStringLiteral("size=3m"), &why);
        if (!mounted_)
            QSKIP(qPrintable(QStringLiteral("cannot mount a small file system here (%1)").arg(why)));
        OPEN_UPGRADED_ON(*env_, engine_);
        folder_->use();
        QVERIFY(LoadSettings());
        gblSettings.BackupOnExit = -1;
        QVERIFY(SaveSettings());
        messages_.install();
        SetProgramEndHandler([this](int code) { programEnds_ << code; });
        QPointer<frmStart> main = new frmStart();
        main->Form_Load();
        main->show();
        messages_.clear();

        fillUp(shared);
        const QString settings = shared + QStringLiteral("/auktion.sav");
        QProcess holder;
        holder.start(QStringLiteral("flock"), {QStringLiteral("--exclusive"), settings, QStringLiteral("sh"),
                                                QStringLiteral("-c"), QStringLiteral("echo held; sleep 10")});
        QVERIFY(holder.waitForReadyRead(kHangLimitMs));

        main->close();
        QCOMPARE(programEnds_, QList<int>{0});
        const QStringList shown = messages_.texts();
        QCOMPARE(shown.size(), 2);
        QVERIFY2(shown[0].startsWith(QStringLiteral("Säkerhetskopian av databasen kunde inte sparas i ") + shared +
                                     QStringLiteral(": ")),
                 qPrintable(shown[0]));
        QVERIFY2(shown[0].contains(QStringLiteral("disken är full")), qPrintable(shown[0]));
        QCOMPARE(shown[1], QStringLiteral("Inställningarna kunde inte sparas i ") + settings +
                               QStringLiteral(": filen är låst av ett annat program"));
        for (const ShownMessage &message : std::as_const(messages_.shown)) {
            QCOMPARE(message.icon, QMessageBox::Critical);
            verifySwedishOnly(message.text);
        }
        // Nothing half made is left behind.
        QCOMPARE(QDir(shared).entryList({QStringLiteral("KlubbaV2#*")}, QDir::Files), QStringList());
        holder.kill();
        holder.waitForFinished();
        delete main;
    }
};

QTEST_MAIN_ON_EACH_ENGINE(SharedFolderTest)
#include "test_shared_folder_pg.moc"
