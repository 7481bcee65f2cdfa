// The FTP publisher on a server data source: its window names the server's
// database, and the database it uploads is an SQLite file made from one
// snapshot of the server, written beside the settings in the shared folder,
// readable by the user alone while it exists, arriving byte for byte, and
// gone afterwards.

#include "platform/core/ProgramFolder.h"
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
#include <QStandardPaths>
#include <QTest>

using namespace klubbixftp;

class FrmFtpServerTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void uploadFromTheServer()
    {
        TestEnvironment env;
        USE_SERVER_DATA_SOURCE(env);
        QVERIFY(env.openUpgradedDatabase());
        for (int i = 1; i <= 500; ++i)
            ExecOrFail("INSERT INTO kund (kundnr, förnamn, ovrigt) VALUES (?, ?, ?)",
                       {i, QString("Åsa %1").arg(i), QString(300, QChar(u'k'))});
        ExecOrFail("INSERT INTO objekt (objektnr, beskrivning, auktionsnamn) VALUES (?, ?, ?)", {10.1, "Stol", "Vår"});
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
        QVERIFY(WriteFtpSettings(settings));

        frmFTP window;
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
        connect(window.FTP, &platform::FtpControl::DataControlPacketSent, this, [&] {
            if (!sent.isEmpty())
                return;
            for (const QString &name : QDir(env.databaseFolder()).entryList(QDir::Files))
                if (IsSnapshotName(databaseFile, env.databaseFolder() + '/' + name))
                    sent = env.databaseFolder() + '/' + name;
            mode = FileMode(sent);
            QFile::copy(sent, kept);
        });
        QTest::mouseClick(window.Command2, Qt::LeftButton);

        QVERIFY2(shown.isEmpty(), shown.isEmpty() ? "" : qPrintable(shown[0].text));
        QVERIFY(!sent.isEmpty());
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
        QCOMPARE(SqliteProgram(uploaded, "SELECT count(*), max(förnamn) FROM kund"), "500|Åsa 99");
        QCOMPARE(SqliteProgram(uploaded, "SELECT objektnr, beskrivning FROM objekt"), "10.1|Stol");
        // Nothing is left in the shared folder but what was there.
        QCOMPARE(QDir(env.databaseFolder()).entryList(QDir::Files), QDir(env.databaseFolder()).entryList({"auktion*"}, QDir::Files));
        QVERIFY(window.finishPage());
        QVERIFY(!IsDatabaseOpen());

        SetProgramEndHandler({});
        SetMessageHook({});
    }
};

QTEST_MAIN(FrmFtpServerTest)
#include "test_frmftp_server_pg.moc"
