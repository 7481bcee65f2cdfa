#include "platform/core/ProgramFolder.h"
#include "shared/data/modAccessHandler.h"
#include "shared/data/modLog.h"
#include "tests/support/TestEnvironment.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <sys/stat.h>

namespace {
QByteArray readAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

bool writeFile(const QString &path, const QByteArray &content)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(content) == content.size();
}
} // namespace

class ObjectLogTest : public QObject
{
    Q_OBJECT
    TestEnvironment env;
    QString logPath;

private Q_SLOTS:
    void initTestCase() { logPath = env.root() + "/logfil_för_klubbix.txt"; }
    void cleanup() { CloseLog(); }

    void entriesAreWindows1252LinesWithAnEmptyLine()
    {
        QVERIFY(writeFile(logPath, "old run\r\n"));
        OpenLog(logPath);
        QCOMPARE(readAll(logPath), QByteArray());
        WriteLog("NYTT OBJEKT 12,1 Skåp ÄÖ 1 500 kr €");
        // On disk at once, while the log stays open.
        QCOMPARE(readAll(logPath), QByteArray("NYTT OBJEKT 12,1 Sk\xE5p \xC4\xD6 1 500 kr \x80\r\n\r\n"));
        WriteLog("UPPDATERING AV OBJEKT 3");
        QCOMPARE(readAll(logPath),
                 QByteArray("NYTT OBJEKT 12,1 Sk\xE5p \xC4\xD6 1 500 kr \x80\r\n\r\nUPPDATERING AV OBJEKT 3\r\n\r\n"));
    }

    void reopeningEmptiesTheLog()
    {
        OpenLog(logPath);
        WriteLog("first run");
        // Clearing: close, then open the same path; trailing blanks of the
        // settings field do not count.
        CloseLog();
        WriteLog("lost while closed");
        OpenLog(logPath + "   ");
        QCOMPARE(readAll(logPath), QByteArray());
        WriteLog("second run");
        QCOMPARE(readAll(logPath), QByteArray("second run\r\n\r\n"));
        CloseLog();
        CloseLog();
        QCOMPARE(readAll(logPath), QByteArray("second run\r\n\r\n"));
    }

    void unusablePathKeepsThePreviousLog_data()
    {
        QTest::addColumn<QString>("path");
        QTest::newRow("empty") << QString();
        QTest::newRow("blanks") << QString("   ");
        QTest::newRow("missing folder") << env.root() + "/no/such/folder/log.txt";
    }
    void unusablePathKeepsThePreviousLog()
    {
        QFETCH(QString, path);
        OpenLog(logPath);
        WriteLog("one");
        OpenLog(path);
        WriteLog("two");
        QCOMPARE(readAll(logPath), QByteArray("one\r\n\r\ntwo\r\n\r\n"));
    }

    void noLogAtStartUpWritesNothing()
    {
        const QString unused = env.root() + "/unused.txt";
        OpenLog(QString());
        WriteLog("nowhere");
        QVERIFY(!QFile::exists(unused));
        QVERIFY(!QFile::exists(QDir::currentPath() + "/nowhere"));
    }

    // The system's own files are never emptied by a mistyped log path.
    void systemFilesAreRefused()
    {
        QVERIFY(env.openFreshDatabase());
        QTemporaryDir programFolder;
        SetProgramFolder(programFolder.path());
        const QString auktionSav = env.databaseFolder() + "/auktion.sav";
        const QString langSav = programFolder.path() + "/lang.sav";
        QVERIFY(writeFile(auktionSav, QByteArray(100, 'x')));
        QVERIFY(writeFile(langSav, "Språk\r\nSvenska#*#English\r\n"));
        QVERIFY(QFile::link(GetDatabaseFilePath(), env.root() + "/link.mdb"));
        const QByteArray database = readAll(GetDatabaseFilePath());
        QVERIFY(database.size() > 0);

        OpenLog(logPath);
        const QStringList refused = {
            GetDatabaseFilePath(),
            env.databaseFolder() + "/../db/KlubbaV2.mdb",
            env.root() + "/link.mdb",
            auktionSav,
            langSav,
            env.root() + "/elsewhere-auktion.sav/../db/auktion.sav",
            env.databaseFolder(),
            env.databaseFolder() + "/",
        };
        // The check a settings save asks before storing a path.
        for (const QString &path : refused)
            QVERIFY2(IsProtectedLogPath(path + "  "), qPrintable(path));
        QVERIFY(!IsProtectedLogPath(logPath));
        QVERIFY(!IsProtectedLogPath(QString()));
        QVERIFY(!IsProtectedLogPath(GetDatabaseFilePath() + ".txt"));
        for (const QString &path : refused) {
            OpenLog(path);
            WriteLog(path);
        }
        QCOMPARE(readAll(auktionSav), QByteArray(100, 'x'));
        QCOMPARE(readAll(langSav), QByteArray("Språk\r\nSvenska#*#English\r\n"));
        QCOMPARE(readAll(GetDatabaseFilePath()), database);
        // Every entry went on into the log that was open.
        QByteArray expected;
        for (const QString &path : refused)
            expected += path.toLatin1() + "\r\n\r\n";
        QCOMPARE(readAll(logPath), expected);
        SetProgramFolder(QStringLiteral(KLUBBIX_BUILD_PROGRAM_DIR));
    }

    // A log path that is a link (to any file, or to none yet) or a file that
    // is not a plain one is refused: nothing it leads to is emptied or made.
    void linksAndOtherFilesAreRefused()
    {
        const QString other = env.root() + "/kassabok.txt";
        QVERIFY(writeFile(other, "kept\r\n"));
        QVERIFY(QFile::link(other, env.root() + "/loglink.txt"));
        QVERIFY(QFile::link(env.root() + "/not-yet.txt", env.root() + "/dangling.txt"));
        QVERIFY(::mkfifo(QFile::encodeName(env.root() + "/pipe").constData(), 0600) == 0);

        OpenLog(logPath);
        for (const char *name : {"/loglink.txt", "/dangling.txt", "/pipe"}) {
            const QString path = env.root() + name;
            QVERIFY2(IsProtectedLogPath(path), qPrintable(path));
            OpenLog(path);
            WriteLog(name);
        }
        QCOMPARE(readAll(other), QByteArray("kept\r\n"));
        QVERIFY(!QFile::exists(env.root() + "/not-yet.txt"));
        QCOMPARE(readAll(logPath), QByteArray("/loglink.txt\r\n\r\n/dangling.txt\r\n\r\n/pipe\r\n\r\n"));
    }
};

QTEST_GUILESS_MAIN(ObjectLogTest)
#include "test_objectlog.moc"
