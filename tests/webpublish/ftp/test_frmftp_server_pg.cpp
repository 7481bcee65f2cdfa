// The FTP publisher on a server data source: its window names the server's
// database, and the database it uploads is an SQLite file made from one
// snapshot of the server, written beside the settings in the shared folder,
// readable by the user alone while it exists, arriving byte for byte, and
// gone afterwards. A start while the server cannot be reached keeps the
// stored settings, and the start command reaches the server once it is back.

#include "platform/core/ProgramFolder.h"
#include "platform/data/OdbcDsn.h"
#include "platform/ftp/FtpControl.h"
#include "platform/ui/MessageBox.h"
#include "shared/data/modAccessHandler.h"
#include "shared/ui/ProgramEnd.h"
#include "tests/support/FileProbes.h"
#include "tests/support/TestEnvironment.h"
#include "tests/support/WidgetTestSupport.h"
#include "tests/webpublish/ftp/RealFtpServer.h"
#include "webpublish/ftp/FtpSettings.h"
#include "webpublish/ftp/UploadNumbers.h"
#include "webpublish/ftp/frmFTP.h"

#include <QDir>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QLineEdit>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTest>

using namespace klubbixftp;

// Each slot builds its own TestEnvironment on the server data source, points the program folder at
// a fresh temporary directory, and records shown messages and program-end codes through hooks
// instead of letting them act.
class FrmFtpServerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Test mode makes locations resolved through QStandardPaths test-only directories, so removing
    // and rewriting the settings folder below does not touch the user's own.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void uploadFromTheServer()
    {
        TestEnvironment env;
        USE_SERVER_DATA_SOURCE(env);
        QVERIFY(env.openUpgradedDatabase());
        // 500 rows with 300 characters of ovrigt each give 150000 characters of text alone, which
        // is what lets the arrived file be required to exceed 150000 bytes further down.
        for (int i = 1; i <= 500; ++i)
            ExecOrFail("INSERT INTO kund (kundnr, förnamn, ovrigt) VALUES (?, ?, ?)",
                       {i, QString("Åsa %1").arg(i), QString(300, QChar(u'k'))});
        // A fractional objektnr of 10.1 checks that non-integer keys come through the snapshot
        // unchanged.
        ExecOrFail("INSERT INTO objekt (objektnr, beskrivning, auktionsnamn) VALUES (?, ?, ?)", {10.1, "Stol", "Vår"});
        // Closing the test's own connection leaves the window to open the database itself, so the
        // later IsDatabaseOpen check sees only what the window did.
        CloseDatabaseConnection();

        QTemporaryDir program;
        SetProgramFolder(program.path());
        QList<ShownMessage> shown;
        RecordMessages(shown);
        QList<int> ends;
        SetProgramEndHandler([&ends](int code) { ends << code; });
        // The whole folder holding the settings file is removed so WriteFtpSettings starts with
        // nothing left from an earlier run.
        QDir(QFileInfo(FtpSettingsPath()).absolutePath()).removeRecursively();

        RealFtpServer server;
        // The server's port is handed to the window's FTP control, and its root folder is where
        // the uploaded file is looked for.
        QVERIFY2(server.start(), "the FTP server (python3-pyftpdlib) did not start");
        FtpSettings settings;
        settings.FtpHost = "127.0.0.1";
        settings.FtpUser = kUser;
        settings.FtpPassword = kPassword;
        settings.UpdateDatabase = "1";
        QVERIFY(WriteFtpSettings(settings));

        frmFTP window;
        // Points the control's connection at the test server's port.
        window.FTP->setAccessPort(server.port);
        window.Form_Load();
        // The box names the server's database, not a file.
        QCOMPARE(window.tboxDbPath->toPlainText(),
                 env.serverDatabase() + " på servern " + TestEnvironment::testServerSocket());
        const QString databaseFile = env.databaseFolder() + "/KlubbaV2.mdb";

        // The local copy as it is sent: kept aside to compare with what
        // arrives, its permissions read while it exists.
        QString sent;
        unsigned mode = 0;
        const QString kept = env.root() + "/sent.mdb";
        // Fires on every sent data packet but acts only on the first: it finds the snapshot beside
        // the database by IsSnapshotName, reads its mode and copies it aside, since the file must
        // be gone once the upload ends.
        connect(window.FTP, &platform::FtpControl::DataControlPacketSent, this, [&] {
            if (!sent.isEmpty())
                return;
            for (const QString &name : QDir(env.databaseFolder()).entryList(QDir::Files))
                if (IsSnapshotName(databaseFile, env.databaseFolder() + '/' + name))
                    sent = env.databaseFolder() + '/' + name;
            mode = FileMode(sent);
            QFile::copy(sent, kept);
        });
        // Command2 is the start button; the checks that follow rely on the whole upload having
        // finished when the click returns.
        QTest::mouseClick(window.Command2, Qt::LeftButton);

        // The first shown message becomes the failure reason; the ternary keeps an empty list from
        // being indexed.
        QVERIFY2(shown.isEmpty(), shown.isEmpty() ? "" : qPrintable(shown[0].text));
        QVERIFY(!sent.isEmpty());
        // 0600 means read and write for the owner only.
        QCOMPARE(mode, 0600u);
        const QString uploaded = server.root.filePath("KlubbaV2.mdb");
        QFile arrived(uploaded);
        QFile local(kept);
        QVERIFY(arrived.open(QIODevice::ReadOnly) && local.open(QIODevice::ReadOnly));
        const QByteArray bytes = arrived.readAll();
        QVERIFY(bytes.size() > 150000);
        QVERIFY(bytes == local.readAll());
        QCOMPARE(window.labFileSize->text(), FileSizeText(bytes.size()));
        QCOMPARE(SqliteProgram(uploaded, "PRAGMA integrity_check"), "ok");
        // max compares text, so "Åsa 99" sorts above "Åsa 500"; together with the count of 500
        // this shows every row and its text arrived.
        QCOMPARE(SqliteProgram(uploaded, "SELECT count(*), max(förnamn) FROM kund"), "500|Åsa 99");
        QCOMPARE(SqliteProgram(uploaded, "SELECT objektnr, beskrivning FROM objekt"), "10.1|Stol");
        // Nothing is left in the shared folder but what was there.
        QCOMPARE(QDir(env.databaseFolder()).entryList(QDir::Files), QDir(env.databaseFolder()).entryList({"auktion*"}, QDir::Files));
        QVERIFY(window.finishPage());
        // Finishing must also close the database the window opened.
        QVERIFY(!IsDatabaseOpen());

        // Both hooks capture locals of this slot by reference, so they are cleared before those
        // locals go away.
        SetProgramEndHandler({});
        SetMessageHook({});
    }

    void failedStartThenTheServerIsBack_data()
    {
        // The slot runs once per row, with cause "port" or "database".
        QTest::addColumn<QString>("cause");
        QTest::newRow("server port closed") << "port";
        QTest::newRow("wrong database name") << "database";
    }
    void failedStartThenTheServerIsBack()
    {
        QFETCH(QString, cause);
        TestEnvironment env;
        USE_SERVER_DATA_SOURCE(env);
        QVERIFY(env.openUpgradedDatabase());
        ExecOrFail("INSERT INTO kund (kundnr, förnamn) VALUES (?, ?)", {7, "Åsa"});
        CloseDatabaseConnection();

        QTemporaryDir program;
        SetProgramFolder(program.path());
        QList<ShownMessage> shown;
        RecordMessages(shown);
        QList<int> ends;
        SetProgramEndHandler([&ends](int code) { ends << code; });
        QDir(QFileInfo(FtpSettingsPath()).absolutePath()).removeRecursively();
        RealFtpServer server;
        QVERIFY2(server.start(), "the FTP server (python3-pyftpdlib) did not start");
        FtpSettings settings;
        settings.FtpHost = "127.0.0.1";
        settings.FtpUser = kUser;
        settings.FtpPassword = kPassword;
        settings.UpdateDatabase = "1";
        // Only the database upload is switched on, so the start click sends nothing but the
        // snapshot.
        settings.UpdateBackground = settings.UpdateLargePictures = settings.UpdateSmallPictures = "0";
        QVERIFY(WriteFtpSettings(settings));
        QFile settingsFile(FtpSettingsPath());
        QVERIFY(settingsFile.open(QIODevice::ReadOnly));
        // Kept as raw bytes, so any change in content, order or encoding made while storing would
        // fail the comparison after Avsluta.
        const QByteArray settingsBefore = settingsFile.readAll();
        settingsFile.close();

        // The server down (nobody listens on its port), or the data source
        // naming a database the server lacks.
        const QString name = QString::fromLatin1(kDataSourceName);
        QString why;
        if (cause == "port") {
            // Listening without a port number takes a free one; closing the probe right away
            // leaves a port where nobody listens.
            QTcpServer probe;
            QVERIFY(probe.listen(QHostAddress::LocalHost));
            const quint16 closed = probe.serverPort();
            probe.close();
            QVERIFY2(SetUserDataSourceAttribute(name, "Servername", "127.0.0.1", &why), qPrintable(why));
            QVERIFY2(SetUserDataSourceAttribute(name, "Port", QString::number(closed), &why), qPrintable(why));
        } else {
            QVERIFY2(SetUserDataSourceAttribute(name, "Database", env.serverDatabase() + "_saknas", &why),
                     qPrintable(why));
        }
        // A failing QCOMPARE inside the lambda returns only from the lambda, which is why each
        // call is followed by a currentTestFailed check.
        const auto verifyRefusal = [&shown] {
            QCOMPARE(shown.size(), 1);
            QCOMPARE(shown[0].icon, QMessageBox::Critical);
            QVERIFY2(shown[0].text.startsWith("Det gick inte att öppna datakällan KlubbaV2 eller dess databas."),
                     qPrintable(shown[0].text));
        };

        // "Avsluta" stores the settings as they were read.
        {
            // A scope of its own, so this first window is destroyed before the second one is
            // built.
            frmFTP window;
            window.FTP->setAccessPort(server.port);
            window.Form_Load();
            verifyRefusal();
            if (QTest::currentTestFailed())
                return;
            QCOMPARE(window.tboxHostName->text(), "127.0.0.1");
            shown.clear();
            // Command1 is "Avsluta"; it must show nothing and end the program exactly once with
            // code 0.
            QTest::mouseClick(window.Command1, Qt::LeftButton);
            QVERIFY(shown.isEmpty());
            // A single 0 shows the end handler ran once and reported success even though the
            // database never opened.
            QCOMPARE(ends, QList<int>{0});
            QVERIFY(settingsFile.open(QIODevice::ReadOnly));
            QCOMPARE(settingsFile.readAll(), settingsBefore);
            settingsFile.close();
        }

        // The start command reaches the server once it is back.
        shown.clear();
        // Cleared so the later check that nothing ended refers only to the second window.
        ends.clear();
        frmFTP window;
        window.FTP->setAccessPort(server.port);
        window.Form_Load();
        verifyRefusal();
        if (QTest::currentTestFailed())
            return;
        // Copied before shown is cleared, because its wording is checked at the very end.
        const QString refusal = shown[0].text;
        if (cause == "port") {
            // The data source is repaired while the window stays open, so the start click has to
            // open the database again rather than rely on Form_Load's failed attempt.
            QVERIFY(SetUserDataSourceAttribute(name, "Servername", TestEnvironment::testServerSocket(), &why));
            QVERIFY(SetUserDataSourceAttribute(name, "Port", "5432", &why));
        } else {
            QVERIFY(SetUserDataSourceAttribute(name, "Database", env.serverDatabase(), &why));
        }
        shown.clear();
        QTest::mouseClick(window.Command2, Qt::LeftButton);
        QVERIFY2(shown.isEmpty(), shown.isEmpty() ? "" : qPrintable(shown[0].text));
        // The row 7|Åsa proves the upload read the server after it was back.
        QCOMPARE(SqliteProgram(server.root.filePath("KlubbaV2.mdb"), "SELECT kundnr, förnamn FROM kund"), "7|Åsa");
        QVERIFY(window.finishPage());
        // No end code: a failed load leaves the window open for a later start.
        QVERIFY(ends.isEmpty());
        QVERIFY(!IsDatabaseOpen());
        // The refusal said what to do.
        QVERIFY2(refusal.endsWith(QString::fromUtf8(
                     "Rätta felet och tryck sedan på \"Starta överföring\": databasen öppnas då på nytt.")),
                 qPrintable(refusal));

        SetProgramEndHandler({});
        SetMessageHook({});
    }
};

QTEST_MAIN(FrmFtpServerTest)
#include "test_frmftp_server_pg.moc"
