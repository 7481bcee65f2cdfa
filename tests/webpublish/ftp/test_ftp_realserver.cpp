// The client class and our control against a real FTP server (pyftpdlib),
// started by the test on 127.0.0.1 at a free port with its own root folder.

#include "platform/ftp/FtpControl.h"
#include "platform/core/ProgramFolder.h"
#include "tests/webpublish/ftp/RealFtpServer.h"
#include "webpublish/ftp/clsFTP.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <numeric>

using klubbixftp::clsFTP;
using platform::FtpControl;

namespace {

// Builds a fixed byte pattern of the given size, so a dropped, repeated or reordered chunk changes
// the uploaded bytes. For i = 0, 1 and 2 the bytes are 0, 31 and 62. The i / 977 term shifts the
// sequence every 977 bytes, so it does not simply repeat every 256.
QByteArray Pattern(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 31 + i / 977) & 0xFF);
    return bytes;
}

// An unopenable file reads as empty, so a missing upload never equals the non-empty content it is
// compared with.
QByteArray ReadAll(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

} // namespace

// init() gives each test a freshly started server, control and client. The temporary folder lasts
// the whole run and is the program folder, where the directory listing is written.
class RealServerTest : public QObject
{
    Q_OBJECT

    QTemporaryDir local;
    // Reset last in cleanup(), after the client and the control that talk to it.
    std::unique_ptr<RealFtpServer> server;
    std::unique_ptr<FtpControl> control;
    std::unique_ptr<clsFTP> ftp;
    // Lines the client sends through logLine during one test. init() clears it before the login,
    // so earlier tests leave nothing in it.
    QStringList log;

private Q_SLOTS:
    // Set once, because the listing file checked in loginListUploadLogout is expected in this
    // folder.
    void initTestCase() { SetProgramFolder(local.path()); }
    void init()
    {
        server = std::make_unique<RealFtpServer>();
        // A server that fails to start fails the test here, not as a later connection error.
        QVERIFY2(server->start(), "the FTP server (python3-pyftpdlib) did not start");
        control = std::make_unique<FtpControl>();
        control->setAccessPort(server->port);
        ftp = std::make_unique<clsFTP>();
        // Events are forwarded before bInit and the login, so the client sees every reply from the
        // control.
        klubbixftp::ForwardControlEvents(*control, *ftp);
        log.clear();
        QObject::connect(ftp.get(), &clsFTP::logLine, [this](const QString &line) { log << line; });
        QVERIFY(ftp->bInit(control.get()));
    }
    void cleanup()
    {
        // Torn down in reverse order of creation, so neither the client nor the control outlives
        // what it uses.
        ftp.reset();
        control.reset();
        server.reset();
    }

    void loginListUploadLogout()
    {
        // 3 000 000 bytes, many chunks' worth, so the upload queues chunk after chunk.
        const QByteArray content = Pattern(3 * 1000 * 1000);
        const QString path = local.filePath("snapshot.mdb");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();

        QVERIFY2(ftp->bLogin("127.0.0.1", kUser, kPassword, ""), qPrintable(ftp->sGetLastError()));
        QVERIFY(ftp->bLoggedIn());
        // With an empty start directory the login stays at the server root.
        QCOMPARE(control->WorkingDirectory(), "/");
        QVERIFY2(ftp->bGetDirectory(), qPrintable(ftp->sGetLastError()));
        // The listing is stored as "$$FtpDir.tmp" in the program folder set in initTestCase.
        QVERIFY(QFile::exists(local.filePath("$$FtpDir.tmp")));

        // Many chunks are queued at once; still one packet signal per chunk,
        // each after its chunk is written, none lost at the file's end.
        QList<int> packets;
        QObject::connect(control.get(), &FtpControl::DataControlPacketSent, [&](int bytes) { packets << bytes; });
        QVERIFY2(ftp->bPutFile(path, "KlubbaV2.mdb"), qPrintable(ftp->sGetLastError()));
        QCOMPARE(ReadAll(server->root.filePath("KlubbaV2.mdb")), content);
        QCOMPARE(ftp->lTotalDataBytesOut(), content.size());
        // Ceiling division, because a last partial chunk is still a packet: 10 bytes in chunks of
        // 4 give (10 + 3) / 4 = 3.
        QCOMPARE(packets.size(), int((content.size() + platform::kFtpChunkBytes - 1) / platform::kFtpChunkBytes));
        // The sizes must add up to the file, so no bytes are counted twice or left out.
        QCOMPARE(std::accumulate(packets.cbegin(), packets.cend(), qint64(0)), qint64(content.size()));
        QCOMPARE(packets.first(), int(platform::kFtpChunkBytes));
        QVERIFY(log.contains("Total bytes sent: 3000000"));

        QVERIFY(ftp->bLogout());
        // QTRY_VERIFY keeps running the event loop until the logged-out state arrives, which may
        // come after bLogout returns.
        QTRY_VERIFY(!ftp->bLoggedIn());
        QCOMPARE(ftp->sGetLastError(), "No Error");
        // No logged line may show the password, including the lines around the PASS step.
        for (const QString &line : log)
            QVERIFY2(!line.contains(kPassword), qPrintable(line));
    }

    // An empty start stays at the root. "www" and "/www" both land in the www folder below the
    // root, so the expected path prefix for them is "www/".
    void startDirectories_data()
    {
        QTest::addColumn<QString>("start");
        QTest::addColumn<QString>("landsIn");
        QTest::newRow("empty") << "" << "";
        QTest::newRow("relative") << "www" << "www/";
        QTest::newRow("absolute") << "/www" << "www/";
    }
    void startDirectories()
    {
        QFETCH(QString, start);
        QFETCH(QString, landsIn);
        // The server is new for each row, so creating www succeeds every time.
        QVERIFY(QDir(server->root.path()).mkdir("www"));
        const QString path = local.filePath("small.mdb");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("SQLite format 3");
        f.close();

        QVERIFY2(ftp->bLogin("127.0.0.1", kUser, kPassword, start), qPrintable(ftp->sGetLastError()));
        // The listing, and then the directory step before the upload, go to
        // where the login went, also for a relative start directory.
        QVERIFY2(ftp->bGetDirectory(), qPrintable(ftp->sGetLastError()));
        QVERIFY2(ftp->bGetDirectory(control->WorkingDirectory()), qPrintable(ftp->sGetLastError()));
        QVERIFY2(ftp->bPutFile(path, "KlubbaV2.mdb"), qPrintable(ftp->sGetLastError()));
        // For the empty row landsIn is "", so the file must be at the root itself.
        QCOMPARE(ReadAll(server->root.filePath(landsIn + "KlubbaV2.mdb")), QByteArray("SQLite format 3"));
        QVERIFY(ftp->bLogout());
    }

    void wrongPassword()
    {
        QVERIFY(!ftp->bLogin("127.0.0.1", kUser, "fel", ""));
        // The last error keeps the server's own reply, starting with its code 530.
        QVERIFY(ftp->sGetLastError().startsWith("530 "));
        const qsizetype at = log.indexOf("Calling PASS...");
        // at > 0 means lines were logged before PASS. Only the lines after it are searched below.
        QVERIFY(at > 0);
        QCOMPARE(log.mid(at + 1).filter("Server responded").first(),
                 "Server responded with non-standard negative response code - 530");
        QVERIFY(log.contains("Requested command did not succeed."));
        // A refused login leaves the server root without files.
        QVERIFY(QDir(server->root.path()).entryList(QDir::Files).isEmpty());
    }

    void serverKilledMidUpload()
    {
        const QString path = local.filePath("big.mdb");
        QFile f(path);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 64 << 20 = 67 108 864 bytes, so the upload is still running when the first packet signal
        // stops the server.
        f.write(Pattern(64 << 20));
        f.close();
        QVERIFY(ftp->bLogin("127.0.0.1", kUser, kPassword, ""));

        bool killed = false;
        // The flag makes only the first packet kill the server, even though later packets still
        // signal.
        QObject::connect(control.get(), &FtpControl::DataControlPacketSent, [&](int) {
            if (!killed) {
                killed = true;
                server->kill();
            }
        });
        QVERIFY(!ftp->bPutFile(path, "KlubbaV2.mdb"));
        QVERIFY(killed);
        // Ended by the drop, not by the 10 s time-out (which says so).
        QVERIFY(ftp->sGetLastError() != "No Error");
        QVERIFY(ftp->sGetLastError() != "Timeout expired waiting for operation to complete");
        // The dropped connection must also end the logged-in state, which may arrive after
        // bPutFile returns.
        QTRY_VERIFY(!ftp->bLoggedIn());
    }
};

QTEST_MAIN(RealServerTest)
#include "test_ftp_realserver.moc"
