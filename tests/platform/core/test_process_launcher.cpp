/*
 * Tests starting helper programs from the program folder. Names map to files in that folder with
 * any .exe suffix dropped, arguments reach the program one for one with no shell in between, and
 * bad names fail without running anything. initTestCase points the program folder at a temporary
 * folder and installs an argument-recording stub, which writes to the path given in STUB_OUTPUT.
 * init deletes that file before each test, so the file existing shows that a program ran.
 */
#include "platform/core/ProcessLauncher.h"
#include "platform/core/ProgramFolder.h"
#include "shared/data/modHelpFunktions.h"
#include "tests/support/StubProgram.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>

class ProcessLauncherTest : public QObject
{
    Q_OBJECT
    QTemporaryDir folder;
    QString output;

    void installStub(const QString &name, QFile::Permissions permissions)
    {
        QVERIFY(WriteArgumentRecorder(folder.path() + '/' + name, permissions));
    }

private Q_SLOTS:
    void initTestCase()
    {
        SetProgramFolder(folder.path());
        output = folder.path() + "/argv.txt";
        qputenv("STUB_OUTPUT", QFile::encodeName(output));
        installStub("Sidvakt", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        installStub("NotExecutable", QFile::ReadOwner | QFile::WriteOwner);
    }
    void init() { QFile::remove(output); }

    void programPath()
    {
        QCOMPARE(ProgramPath("display.exe"), folder.path() + "/display");
        // The .exe suffix is dropped whatever its letter case.
        QCOMPARE(ProgramPath("Customer.EXE"), folder.path() + "/Customer");
        QCOMPARE(ProgramPath("pageron"), folder.path() + "/pageron");
    }

    void argumentsArriveOneForOne()
    {
        // The list holds shell metacharacters, double spaces, an empty string and a quote. Each
        // must arrive unchanged, and no "pwned" file may appear.
        const QStringList arguments = {"42", "Vår auktion  2024", "x' OR '1'='1", "; touch pwned",
                                       "$(touch pwned)", "`id`", "*", "", "a\"b"};
        qint64 pid = 0;
        QVERIFY(StartProgram("Sidvakt.exe", arguments, &pid));
        QVERIFY(pid > 0);
        // The stub records one argument per line, then "done".
        QCOMPARE(QString::fromUtf8(WaitForRecordedArguments(output)), arguments.join('\n') + "\ndone\n");
        QVERIFY(!QFile::exists(folder.path() + "/pwned"));
        QVERIFY(!QFile::exists("pwned"));
    }

    void startWebCheckStartsSidvaktWithoutArguments()
    {
        StartWebCheck();
        QCOMPARE(WaitForRecordedArguments(output), QByteArray("done\n"));
    }

    void failuresAreReported_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("missing") << "kassabok.exe";
        QTest::newRow("not executable") << "NotExecutable";
        QTest::newRow("empty") << "";
        QTest::newRow("only .exe") << ".exe";
        QTest::newRow("outside the folder") << "../Sidvakt";
        QTest::newRow("absolute") << "/bin/sh";
        QTest::newRow("folder") << ".";
        QTest::newRow("shell line") << "Sidvakt; touch pwned";
    }
    void failuresAreReported()
    {
        QFETCH(QString, name);
        // "-c touch pwned" would create a file only if a shell were given these arguments.
        QVERIFY(!StartProgram(name, {"-c", "touch pwned"}));
        // The pause gives any program started by mistake time to write its output.
        QThread::msleep(100);
        QVERIFY(!QFile::exists(output));
        QVERIFY(!QFile::exists(folder.path() + "/pwned"));
    }

    void startWebCheckIgnoresAMissingProgram()
    {
        QVERIFY(QFile::remove(folder.path() + "/Sidvakt"));
        // StartWebCheck must return quietly when its program is missing.
        StartWebCheck();
        QThread::msleep(100);
        QVERIFY(!QFile::exists(output));
    }
};

QTEST_GUILESS_MAIN(ProcessLauncherTest)
#include "test_process_launcher.moc"
