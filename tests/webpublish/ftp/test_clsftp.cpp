/*
 * Drives clsFTP through a real FtpControl against a ScriptedFtpServer on the loopback interface,
 * and checks return values, the text of sGetLastError, the lines sent on logLine and the commands
 * the server recorded. QtTest calls init() before each test function and each data row, so each
 * gets a fresh Rig that starts the server, forwards the control's events to the class, collects
 * the log and calls bInit with a one-second time-out; some tests replace the Rig part-way through
 * for a second session. Server behaviour is changed by putting handlers, keyed by command verb,
 * into server.handlers before the call that sends that verb. Timers armed with QTimer::singleShot
 * fire while clsFTP waits inside its own calls, which is how late replies, aborts and overlapping
 * calls are staged.
 */
#include "platform/ftp/FtpControl.h"
#include "platform/core/ProgramFolder.h"
#include "tests/support/ScriptedFtpServer.h"
#include "webpublish/ftp/clsFTP.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWidget>

using klubbixftp::clsFTP;
using platform::FtpControl;

namespace {

// The exact sGetLastError text expected whenever a wait for the server ends by time-out; several
// data rows and tests compare against it.
const QString kTimeoutText = "Timeout expired waiting for operation to complete";
const QString kPassword = "Hemligt!123";

// The class on the real control, talking to a scripted server; 1 s time-out.
struct Rig {
    // Declared first, so it is built before the control connects and destroyed after ftp and
    // control are gone.
    ScriptedFtpServer server;
    FtpControl control;
    clsFTP ftp;
    // Every logLine the class emits, in order; tests clear it to look only at what one later call
    // logs.
    QStringList log;

    Rig()
    {
        // The server must be listening before its port is read into the control below.
        server.start();
        // Hooks the control's events up to ftp's handlers; without this clsFTP never sees replies
        // or connection changes, and each wait would run into the time-out.
        klubbixftp::ForwardControlEvents(control, ftp);
        QObject::connect(&ftp, &clsFTP::logLine, [this](const QString &line) { log << line; });
        control.setAccessPort(server.port());
        // One second keeps the time-out rows quick; transferWaits uses a 1800 ms delay and
        // tricklingServerTimesOut a 2.3 s drip so that both outlast it.
        ftp.iTimeoutValue = 1;
        // bInit comes last, once the port and time-out are in place; calling it a second time is
        // refused, as initialisation shows.
        ftp.bInit(&control);
    }
    bool login(const QString &directory = QString())
    {
        // Only the directory varies; an empty one means no CWD is sent at login, as startDirectory
        // checks.
        return ftp.bLogin(QStringLiteral("127.0.0.1"), QStringLiteral("klubb"), kPassword, directory);
    }
    // Lines starting with the texts of `wanted` appear in the log in this
    // order (others between).
    bool logHasInOrder(const QStringList &wanted) const
    {
        // A cursor through the log that only moves forward, so each log line can match at most one
        // wanted entry. Example: wanted {"A","B"} against {"A x","C","B y"} matches "A x" at 0,
        // skips "C" and matches "B y" at 2, giving true; wanted {"B","A"} would fail at "A".
        qsizetype at = 0;
        for (const QString &start : wanted) {
            while (at < log.size() && !log[at].startsWith(start))
                ++at;
            // Reaching the end means this prefix has no match after the previous one; the warning
            // names it so a failure shows which step was missing.
            if (at == log.size()) {
                qWarning() << "missing in order:" << start;
                return false;
            }
            // Step past the matched line so the next wanted entry must come strictly later.
            ++at;
        }
        return true;
    }
    // Commands the server received, without the password.
    QStringList verbs() const
    {
        // Keeps only the part before the first space, so "PASS secret" becomes "PASS" and
        // comparisons never depend on the password.
        QStringList v;
        for (const QString &c : server.commands)
            v << c.section(' ', 0, 0);
        return v;
    }
};

// Returns the full path written, or an empty string if the file could not be opened; callers pass
// the result straight to bPutFile.
QString WriteFile(const QTemporaryDir &dir, const QString &name, const QByteArray &content)
{
    QFile f(dir.filePath(name));
    if (!f.open(QIODevice::WriteOnly))
        return {};
    f.write(content);
    return f.fileName();
}

// Listens on port 0 so the system picks a free port, then returns that number; the QTcpServer
// closes when the function returns, so nothing is left listening there and a connection to it is
// refused.
quint16 ClosedPort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

} // namespace

class ClsFtpTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // Held by pointer so init() and tests can replace it with a fresh server and session; reset()
    // tears down the old one first.
    std::unique_ptr<Rig> rig;

private Q_SLOTS:
    // The program folder becomes the temporary directory, which is where startDirectory later
    // finds the listing file $$FtpDir.tmp.
    void initTestCase() { SetProgramFolder(dir.path()); }
    void init() { rig = std::make_unique<Rig>(); }
    void cleanup() { rig.reset(); }

    void isIPAddress_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("address");
        // Each part may be 0 to 255 with at most three digits; leading zeros are accepted as long
        // as the part stays three characters.
        QTest::newRow("loopback") << "127.0.0.1" << true;
        QTest::newRow("zeros") << "0.0.0.0" << true;
        QTest::newRow("top") << "255.255.255.255" << true;
        QTest::newRow("leading zeros") << "010.001.000.099" << true;
        QTest::newRow("part above 255") << "192.168.1.256" << false;
        QTest::newRow("three parts") << "192.168.1" << false;
        QTest::newRow("five parts") << "1.2.3.4.5" << false;
        QTest::newRow("part of four characters") << "1.2.3.0004" << false;
        QTest::newRow("empty part") << "1..2.3" << false;
        QTest::newRow("sign") << "1.2.3.-1" << false;
        // A leading space makes the text no address, so callers have to pass it trimmed.
        QTest::newRow("blank") << " 1.2.3.4" << false;
        QTest::newRow("name") << "ftp.auktion.se" << false;
        QTest::newRow("empty") << "" << false;
    }
    void isIPAddress()
    {
        QFETCH(QString, text);
        QFETCH(bool, address);
        QCOMPARE(clsFTP::bIsIPAddress(text), address);
    }

    void userReplies_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("result");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QString>("error");

        // The Rig's default server is expected to ask for a password, so the USER reply is
        // overridden per row to see how each code is classified.
        QTest::newRow("230: no password asked")
            << QByteArray("230 Logged in") << true
            << QStringList{"Calling USER...", "Server responded Affirmatively - 230", "Calling PWD...",
                           "Server responded Affirmatively - 257"}
            << "No Error";
        QTest::newRow("331: password follows")
            << QByteArray("331 Password required") << true
            << QStringList{"Calling USER...", "Server responded Affirmatively - 331", "Server needs PASS, sending...",
                           "Calling PASS...", "Server responded Affirmatively - 230", "Calling PWD..."}
            << "No Error";
        QTest::newRow("332: first failure code")
            << QByteArray("332 Need account") << false
            << QStringList{"Calling USER...", "Server Responded Negatively! - 332"} << "332 Need account\r\n";
        // The row name and log lines show 530 being judged at the first code it is compared with,
        // reported as non-standard, followed by the general failure line.
        QTest::newRow("530: settled at position 1 as non-standard")
            << QByteArray("530 Not logged in") << false
            << QStringList{"Calling USER...", "Server responded with non-standard negative response code - 530",
                           "Requested command did not succeed."}
            << "530 Not logged in\r\n";
        // Only the last line of a multi-line reply decides the result; the "230-" line is taken as
        // continuation.
        QTest::newRow("several lines")
            << QByteArray("230-Welcome\r\n230 Logged in") << true
            << QStringList{"Server responded Affirmatively - 230"} << "No Error";
        // A code none of the lists know neither succeeds nor fails at once; the login waits and
        // ends in the 1 s time-out.
        QTest::newRow("code no list knows")
            << QByteArray("299 What?") << false
            << QStringList{"Calling USER...",
                           "Server did not respond conclusively, waiting for more server responses...",
                           "Timed out waiting for server response!"}
            << kTimeoutText;
    }
    void userReplies()
    {
        QFETCH(QByteArray, reply);
        QFETCH(bool, result);
        QFETCH(QStringList, lines);
        QFETCH(QString, error);
        // The reply bytes are captured by value, so the handler stays valid after the data row's
        // locals go.
        rig->server.handlers["USER"] = [reply](FtpSession &s, const QString &) { s.reply(reply); };
        QCOMPARE(rig->login(), result);
        QVERIFY(rig->logHasInOrder(lines));
        QCOMPARE(rig->ftp.sGetLastError(), error);
        // PASS is sent exactly when USER answered 331; 230 goes straight to PWD and failures stop
        // before it.
        QCOMPARE(rig->verbs().contains("PASS"), reply.startsWith("331"));
        // Even a refused USER leaves the control connection up, so bLoggedIn reports the
        // connection, not the login outcome.
        QCOMPARE(rig->ftp.bLoggedIn(), true); // the control connection stays up either way
    }

    void loginSequenceAndMaskedPassword_data()
    {
        QTest::addColumn<QString>("password");
        QTest::newRow("ordinary") << kPassword;
        QTest::newRow("one character") << "x";
        // Together with the one-character row, this shows the mask stays eight asterisks whatever
        // the password length.
        QTest::newRow("255 characters") << QString(255, 'p');
    }
    void loginSequenceAndMaskedPassword()
    {
        QFETCH(QString, password);
        // With bDumpAccessPackets on, the log is expected to carry the parameter dump checked
        // below, with the password masked.
        rig->ftp.bDumpAccessPackets = true;
        rig->server.handlers["USER"] = [](FtpSession &s, const QString &) {
            s.reply("331 Password required for klubb");
        };
        QVERIFY(rig->ftp.bLogin("127.0.0.1", "klubb", password, ""));
        QVERIFY(rig->log.contains("Password = ********"));
        // For the "one character" row this forbids the letter x anywhere in the log, not just the
        // password line.
        for (const QString &line : rig->log)
            QVERIFY2(!line.contains(password), qPrintable(line));
        QVERIFY(rig->logHasInOrder({"HostName = ", "HostAddress = 127.0.0.1",
                                    "AccessPort = " + QString::number(rig->server.port()), "LoginName = klubb",
                                    "Password = ********", "WorkingDirectory = ", "\r\n",
                                    "Calling ConnectToAccessControlChannel...", "AccessControlChannelConnection",
                                    "Calling USER...", "Calling PASS...", "Calling PWD..."}));
        // Both banners begin with a CR LF pair; the completion banner must be the very last log
        // line, so nothing is logged after it.
        QVERIFY(rig->log.filter("bLogin Started at ").first().startsWith("\r\n============ bLogin Started at "));
        QVERIFY(rig->log.last().startsWith("\r\n=========== bLogin Completed at "));
        // The server did get it, of course.
        QCOMPARE(rig->server.commands, (QStringList{"USER klubb", "PASS " + password, "PWD"}));
    }

    void startDirectory()
    {
        // Empty: no CWD at login. The listing goes to the directory the PWD
        // answer named, and an empty directory is sent as a bare CWD.
        QVERIFY(rig->login(""));
        // An empty directory at login sends no CWD.
        QCOMPARE(rig->server.commands.filter("CWD"), QStringList{});
        QVERIFY(rig->ftp.bGetDirectory());
        // With no argument, the listing goes to the directory named in the PWD answer at login,
        // here "/".
        QCOMPARE(rig->server.commands.filter("CWD"), QStringList{"CWD /"});
        // The first three commands are the login's USER, PASS and PWD; the listing adds five more,
        // ending in a PWD of its own.
        QCOMPARE(rig->verbs().mid(3), (QStringList{"TYPE", "PASV", "CWD", "LIST", "PWD"}));
        // An explicit empty directory is sent as a bare CWD, unlike the call with no argument
        // above.
        QVERIFY(rig->ftp.bGetDirectory(""));
        QCOMPARE(rig->server.commands.filter("CWD"), (QStringList{"CWD /", "CWD"}));
        // The listing is stored in the program folder set in initTestCase and must match the
        // server's download bytes exactly.
        QFile listing(dir.filePath("$$FtpDir.tmp"));
        QVERIFY(listing.open(QIODevice::ReadOnly));
        QCOMPARE(listing.readAll(), rig->server.download);

        // Relative: the PWD answer makes the listing's CWD reach the same place.
        rig = std::make_unique<Rig>();
        // Reports /www as current, so the listing's CWD uses that absolute path instead of
        // repeating the relative "www".
        rig->server.handlers["PWD"] = [](FtpSession &s, const QString &) { s.reply("257 \"/www\" is current"); };
        QVERIFY(rig->login("www"));
        QVERIFY(rig->ftp.bGetDirectory());
        QCOMPARE(rig->server.commands.filter("CWD"), (QStringList{"CWD www", "CWD /www"}));
    }

    void hostAddressOrName()
    {
        // An address that refuses, then a name: the name just set is used,
        // while the address keeps its value.
        QVERIFY(!rig->ftp.bLogin("127.0.0.2", "klubb", kPassword, ""));
        // sGetLastError holds the short text, while the log line also carries the numeric code.
        QCOMPARE(rig->ftp.sGetLastError(), "WSAError - Connection refused");
        QVERIFY(rig->log.contains("WSAError (61) - Connection refused"));
        // Only the host name is given; the remaining parameters come from the first call, as the
        // checks below show.
        QVERIFY(rig->ftp.bLogin("localhost"));
        QCOMPARE(rig->control.HostAddress(), "127.0.0.2");
        QCOMPARE(rig->control.HostName(), "localhost");
        QCOMPARE(rig->control.LoginName(), "klubb"); // kept from the first call
    }

    void connectionFailures_data()
    {
        QTest::addColumn<bool>("greet");
        QTest::addColumn<bool>("refuse");
        QTest::addColumn<QString>("error");
        // Points the control at a port with no listener, so the connect is refused before any
        // greeting.
        QTest::newRow("refused port") << true << true << "WSAError - Connection refused";
        // The server accepts the connection but never greets, so the login waits out the 1 s
        // time-out.
        QTest::newRow("no greeting: time-out recorded") << false << false << kTimeoutText;
    }
    void connectionFailures()
    {
        QFETCH(bool, greet);
        QFETCH(bool, refuse);
        QFETCH(QString, error);
        if (!greet)
            rig->server.greeting.clear();
        if (refuse)
            rig->control.setAccessPort(ClosedPort());
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!rig->login());
        // Either failure must end well within the hang limit, and since neither gets past the
        // connection, the server sees no commands.
        QVERIFY(clock.elapsed() < kHangLimitMs);
        QCOMPARE(rig->ftp.sGetLastError(), error);
        QVERIFY(!rig->ftp.bLoggedIn());
        QVERIFY(rig->server.commands.isEmpty());
    }

    void missingHostAndNoConnection()
    {
        // A fresh Rig has no host set, so the call fails before any connection is made, as
        // server.connections confirms.
        QVERIFY(!rig->ftp.bLogin());
        QCOMPARE(rig->ftp.sGetLastError(), "Bad or Missing Parameter");
        QVERIFY(rig->log.contains("ERROR: HostName or HostAddress must be set"));
        QCOMPARE(rig->server.connections, 0);

        for (const auto &operation : std::initializer_list<std::function<bool()>>{
                 [&] { return rig->ftp.bGetDirectory(); }, [&] { return rig->ftp.bPutFile("a", "b"); },
                 [&] { return rig->ftp.bGetFile("a", "b"); }, [&] { return rig->ftp.bLogout(); }}) {
            // Cleared so that the contains check below only sees lines from the current operation.
            rig->log.clear();
            QVERIFY(!operation());
            QCOMPARE(rig->ftp.sGetLastError(), "Not connected to ftp server");
            QVERIFY(rig->log.contains("ERROR: Not connected to ftp server"));
        }
    }

    void uploads()
    {
        // 200000 bytes plus CR, LF, LF, CR and three NULs gives 200007 bytes; the line-end and
        // zero bytes show whether either transfer type alters the data.
        const QByteArray content = QByteArray(200000, 'k') + "\r\n\n\r" + QByteArray(3, '\0');
        const QString local = WriteFile(dir, "copy.mdb", content);
        QVERIFY(rig->login());

        // No names given yet: refused.
        QVERIFY(!rig->ftp.bPutFile());
        // No local or remote name has been given on this session yet, so the upload is refused
        // before any command is sent.
        QCOMPARE(rig->ftp.sGetLastError(), "Bad or Missing Parameter");
        QVERIFY(rig->log.contains("ERROR: Local and/or Remote File Name Not Specified"));

        // Binary by default; 150 settles nothing, 226 later does.
        rig->log.clear();
        QVERIFY(rig->ftp.bPutFile(local, "KlubbaV2.mdb"));
        QCOMPARE(rig->server.received, content);
        // The byte count the class reports must equal the file size, 200007.
        QCOMPARE(rig->ftp.lTotalDataBytesOut(), content.size());
        // "150" is the preliminary reply: the wait continues, data events are logged, and only the
        // 226 completes the upload.
        QVERIFY(rig->logHasInOrder({"LocalFileName = " + local, "RemoteFileName = KlubbaV2.mdb", "Calling TYPE...",
                                    "Calling PASV...", "Calling STOR...",
                                    "Server did not respond conclusively, waiting for more server responses...",
                                    "DataControlPacketSent (32767)", "Server responded Affirmatively - 226",
                                    "Total bytes sent: " + QString::number(content.size())}));

        // No names: the ones the control holds; ASCII type moves the bytes unchanged.
        rig->server.received.clear();
        // Empty names make the class reuse the names from the previous call; the third argument
        // false selects TYPE A, and the bytes still arrive unchanged.
        QVERIFY(rig->ftp.bPutFile({}, {}, false));
        QCOMPARE(rig->server.received, content);
        QCOMPARE(rig->server.commands.filter("STOR"), (QStringList{"STOR KlubbaV2.mdb", "STOR KlubbaV2.mdb"}));
        QCOMPARE(rig->server.commands.filter("TYPE"), (QStringList{"TYPE I", "TYPE A"}));

        // Append.
        QVERIFY(rig->ftp.bPutFile(local, "log.txt", true, true));
        // The fourth argument true sends APPE instead of STOR.
        QCOMPARE(rig->server.commands.last(), "APPE log.txt");

        // A local file that is not there.
        QVERIFY(!rig->ftp.bPutFile(dir.filePath("gone.mdb"), "KlubbaV2.mdb"));
        // A missing local file is reported through the InternetError path; the log line spells its
        // prefix "InternextError" and that exact text is what must appear.
        QCOMPARE(rig->ftp.sGetLastError(), "InternetError - Bad or Missing Parameter");
        QVERIFY(rig->log.contains("InternextError (87) - Bad or Missing Parameter"));
    }

    void download()
    {
        // 50000 bytes, checked both in the saved file and in the final byte count of the log.
        rig->server.download = QByteArray(50000, 'd');
        QVERIFY(rig->login());
        const QString local = dir.filePath("fetched.bin");
        QVERIFY(rig->ftp.bGetFile(local, "KlubbaV2.mdb"));
        QFile f(local);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), rig->server.download);
        // The 226 alone does not finish a download; the class waits for the FileClosed event
        // before reporting the byte total.
        QVERIFY(rig->logHasInOrder({"Data control connection established", "Calling RETR...",
                                    "Server responded Affirmatively - 226",
                                    "Waiting on FileClosed event to complete the command...", "File Closed",
                                    "Total bytes received: 50000"}));
    }

    void broken227()
    {
        // A 227 without a port: no data connection, no STOR sent.
        rig->server.handlers["PASV"] = [](FtpSession &s, const QString &) { s.reply("227 Entering Passive Mode"); };
        const QString local = WriteFile(dir, "a.bin", "abc");
        QVERIFY(rig->login());
        QVERIFY(!rig->ftp.bPutFile(local, "KlubbaV2.mdb"));
        // A 227 with no address leaves nothing to connect to, so the upload fails with this text
        // and STOR is never sent.
        QCOMPARE(rig->ftp.sGetLastError(), "InternetError - The attempt to connect to the server failed.");
        QVERIFY(rig->server.commands.filter("STOR").isEmpty());
    }

    void distant227StillReachesThePeer()
    {
        // The 227 names an address other than the server's; the bytes still arriving shows the
        // data connection is expected to reach the server the control connection is talking to.
        rig->server.handlers["PASV"] = [](FtpSession &s, const QString &) { s.passive("10,9,9,9"); };
        const QString local = WriteFile(dir, "b.bin", "database bytes");
        QVERIFY(rig->login());
        QVERIFY(rig->ftp.bPutFile(local, "KlubbaV2.mdb"));
        QCOMPARE(rig->server.received, QByteArray("database bytes"));
    }

    void transferWaits_data()
    {
        QTest::addColumn<int>("timeout");
        QTest::addColumn<bool>("dataEvents");
        QTest::addColumn<int>("replyAfterMs"); // -1: never
        QTest::addColumn<bool>("result");

        // Time-out in seconds, whether data events arrive, and when the 226 follows; the 1800 ms
        // delay is longer than the 1 s time-out.
        QTest::newRow("150, then silence") << 1 << false << -1 << false;
        QTest::newRow("226 late, nothing in between") << 1 << false << 1800 << false;
        // A data event every 200 ms keeps the wait alive past one second, so the late 226 is still
        // accepted.
        QTest::newRow("226 late, steady data events") << 1 << true << 1800 << true;
        // A time-out of 0 means no limit, so the 226 at 1800 ms is awaited.
        QTest::newRow("226 late, no time-out") << 0 << false << 1800 << true;
    }
    void transferWaits()
    {
        QFETCH(int, timeout);
        QFETCH(bool, dataEvents);
        QFETCH(int, replyAfterMs);
        QFETCH(bool, result);
        rig->ftp.iTimeoutValue = timeout;
        // The handler takes the data and leaves the final reply to the timer, or to nothing when
        // replyAfterMs is -1.
        rig->server.handlers["STOR"] = [replyAfterMs](FtpSession &s, const QString &) {
            s.receiveThen({});
            if (replyAfterMs >= 0)
                QTimer::singleShot(replyAfterMs, &s, [&s] { s.reply("226 Transfer complete"); });
        };
        QTimer beat;
        // Calls the event handler directly, standing in for the control reporting 100 bytes sent.
        QObject::connect(&beat, &QTimer::timeout, [&] { rig->ftp.DataControlPacketSent(100); });
        const QString local = WriteFile(dir, "c.bin", "payload");
        QVERIFY(rig->login());
        // The timer starts only after login, so the beats fall during the upload's wait.
        if (dataEvents)
            beat.start(200);
        QCOMPARE(rig->ftp.bPutFile(local, "KlubbaV2.mdb"), result);
        beat.stop();
        if (!result) {
            QCOMPARE(rig->ftp.sGetLastError(), kTimeoutText);
            QVERIFY(rig->log.contains("Timed out waiting for server response!"));
        }
    }

    void tricklingServerTimesOut_data()
    {
        QTest::addColumn<QByteArray>("how");
        // Before the time-out counted from the command, each of these kept
        // the wait going: the drip until its reply was whole, the others
        // for ever.
        QTest::newRow("one reply, a byte at a time") << QByteArray("drip");
        QTest::newRow("a reply of several lines that never ends") << QByteArray("endless");
        QTest::newRow("replies that settle nothing") << QByteArray("preliminary");
    }
    void tricklingServerTimesOut()
    {
        QFETCH(QByteArray, how);
        QTimer drip;
        int sent = 0;
        // drip and sent are captured by reference; they outlive the handler because login()
        // returns before this function ends.
        rig->server.handlers["USER"] = [&](FtpSession &s, const QString &) {
            QObject::connect(&drip, &QTimer::timeout, &s, [&s, &sent, how] {
                const QByteArray whole = "331 Password required\r\n";
                if (how == "drip" && sent < whole.size())
                    s.raw(whole.mid(sent++, 1));
                else if (how == "endless")
                    s.raw("331-still talking\r\n");
                else if (how == "preliminary")
                    s.reply("120 Wait a little");
            });
            // The "preliminary" mode sends a full 120 reply every 400 ms, so two or three arrive
            // within the time-out.
            drip.start(how == "preliminary" ? 400 : 100);
        };
        // An old fault must not hang the test: the server stops talking
        // well after the time-out's limit.
        QTimer::singleShot(2 * kHangLimitMs, &drip, &QTimer::stop);
        // The time-out must be counted from the command, so none of the three modes may stretch
        // the wait toward the hang limit.
        QElapsedTimer clock;
        clock.start();
        QVERIFY(!rig->login());
        QCOMPARE(rig->ftp.sGetLastError(), kTimeoutText);
        QVERIFY(rig->log.contains("Timed out waiting for server response!"));
        QVERIFY2(clock.elapsed() < kHangLimitMs, qPrintable(QString::number(clock.elapsed())));
        // Fewer than the 23 bytes of the full reply means the wait ended on the time-out, not on a
        // completed reply.
        if (how == "drip")
            QVERIFY(sent < 23); // ended before the reply was whole
    }

    void rename()
    {
        QVERIFY(rig->login());
        QVERIFY2(rig->ftp.bRenameFile("KlubbaV2.mdb.tmp", "KlubbaV2.mdb"), qPrintable(rig->ftp.sGetLastError()));
        // Only the last two commands are compared, skipping the login's USER, PASS and PWD.
        QCOMPARE(rig->server.commands.mid(rig->server.commands.size() - 2),
                 QStringList({"RNFR KlubbaV2.mdb.tmp", "RNTO KlubbaV2.mdb"}));

        // Refused at the first step: no RNTO follows.
        rig->server.handlers["RNFR"] = [](FtpSession &s, const QString &) { s.reply("550 No such file"); };
        // Cleared so verbs() shows only what the failed rename sent.
        rig->server.commands.clear();
        QVERIFY(!rig->ftp.bRenameFile("KlubbaV2.mdb.tmp", "KlubbaV2.mdb"));
        QCOMPARE(rig->ftp.sGetLastError(), "550 No such file\r\n");
        QCOMPARE(rig->verbs(), QStringList{"RNFR"});

        // After logout the control is disconnected, so rename is refused with the not-connected
        // error.
        QVERIFY(rig->ftp.bLogout());
        QVERIFY(!rig->ftp.bRenameFile("a", "b"));
        QCOMPARE(rig->ftp.sGetLastError(), "Not connected to ftp server");
    }

    void uploadCutShortIsNoSuccess()
    {
        // The server takes the end of the data connection for the end of the
        // file and confirms it.
        rig->ftp.iTimeoutValue = 5;
        rig->server.handlers["STOR"] = CutShortStorHandler();
        // 16 << 20 is 16777216 bytes, large enough that the handler can end the data connection
        // before the whole file is in.
        const QString local = WriteFile(dir, "cut.mdb", QByteArray(16 << 20, 'c'));
        QVERIFY(rig->login());
        // The server's confirmation is not enough: the upload is judged failed because the data
        // connection was terminated early.
        QVERIFY(!rig->ftp.bPutFile(local, "KlubbaV2.mdb.tmp"));
        QVERIFY(rig->server.received.size() < (16 << 20));
        QCOMPARE(rig->ftp.sGetLastError(), "InternetError - The connection with the server has been terminated.");
        // Only the data connection ended; the control connection and login stay up.
        QVERIFY(rig->ftp.bLoggedIn());
    }

    void listingNeedsTheFileClosed()
    {
        // 226, but the data connection stays open: no state 100, time-out.
        rig->server.handlers["LIST"] = [](FtpSession &s, const QString &) {
            // The reply and listing are sent but the data connection stays open, so the FileClosed
            // event the listing needs never comes.
            s.sendThen("listing\r\n", "226 Transfer complete", true);
        };
        QVERIFY(rig->login());
        QVERIFY(!rig->ftp.bGetDirectory());
        QCOMPARE(rig->ftp.sGetLastError(), kTimeoutText);
        QVERIFY(rig->logHasInOrder({"Server responded Affirmatively - 226",
                                    "Waiting on FileClosed event to complete the command...",
                                    "Timed out waiting for FileClosed event.  Request MAY NOT have completed"}));
    }

    void elevenReplies()
    {
        // All eleven lines go out in one raw write: ten preliminary 110 lines, then the final 530.
        rig->server.handlers["USER"] = [](FtpSession &s, const QString &) {
            QByteArray many;
            for (int i = 1; i <= 10; ++i)
                many += "110 reply " + QByteArray::number(i) + "\r\n";
            s.raw(many + "530 reply 11\r\n");
        };
        QVERIFY(!rig->login());
        // The eleventh overwrote entry 1 and the count is 1: it is all the error holds.
        QCOMPARE(rig->ftp.sGetLastError(), "530 reply 11\r\n");
    }

    void negativeReplyLeavesTheDataChannel()
    {
        // 425 is STOR's first failure code; 553 comes later in its list, so
        // the first position already settles it as non-standard.
        QByteArray reply = "425 No data connection";
        // reply is captured by reference, so the change to 553 below applies to the second STOR.
        rig->server.handlers["STOR"] = [&reply](FtpSession &s, const QString &) { s.reply(reply); };
        const QString local = WriteFile(dir, "d.bin", "x");
        QVERIFY(rig->login());
        QVERIFY(!rig->ftp.bPutFile(local, "KlubbaV2.mdb"));
        QCOMPARE(rig->ftp.sGetLastError(), "425 No data connection\r\n");
        QVERIFY(rig->log.contains("Server Responded Negatively! - 425"));
        reply = "553 Not allowed";
        // No names given, so the names from the previous call are reused for the second STOR.
        QVERIFY(!rig->ftp.bPutFile());
        QCOMPARE(rig->ftp.sGetLastError(), "553 Not allowed\r\n");
        QVERIFY(rig->logHasInOrder({"Server responded with non-standard negative response code - 553",
                                    "Requested command did not succeed."}));
        // The next operation runs normally on the same connection.
        QVERIFY(rig->ftp.bGetDirectory());
    }

    void busyGuard()
    {
        // USER answered late; meanwhile a second operation is refused without
        // disturbing the first.
        rig->server.handlers["USER"] = [](FtpSession &s, const QString &) {
            // USER is answered after 400 ms, which leaves login waiting in its event loop when the
            // 100 ms timer below fires.
            QTimer::singleShot(400, &s, [&s] { s.reply("331 Password required"); });
        };
        std::optional<bool> second;
        // Runs inside login's wait; the guard must return false at once without starting its own
        // operation.
        QTimer::singleShot(100, [&] { second = rig->ftp.bGetDirectory(); });
        QVERIFY(rig->login());
        QCOMPARE(second, std::optional<bool>(false));
        QVERIFY(rig->log.contains(
            "Error user attempted to invoke 'bGetDirectory' while another function ('bLogin') was in progress"));
        // A refused overlapping call does not touch the error of the operation in progress.
        QCOMPARE(rig->ftp.sGetLastError(), "No Error");
        QVERIFY(!rig->log.filter("bGetDirectory Started").size());
    }

    void busyCursorOnTheControlsWindow()
    {
        // The control is parented to this window, and during the 300 ms wait for USER the window's
        // cursor should be the busy one.
        QWidget window;
        ScriptedFtpServer server;
        QVERIFY(server.start());
        server.handlers["USER"] = [](FtpSession &s, const QString &) {
            QTimer::singleShot(300, &s, [&s] { s.reply("230 Logged in"); });
        };
        // Owned by window and deleted with it.
        auto *control = new FtpControl(&window);
        control->setAccessPort(server.port());
        clsFTP ftp;
        klubbixftp::ForwardControlEvents(*control, ftp);
        QVERIFY(ftp.bInit(control));
        std::optional<Qt::CursorShape> during;
        QTimer::singleShot(100, [&] { during = window.cursor().shape(); });
        QVERIFY(ftp.bLogin("127.0.0.1", "klubb", kPassword));
        QCOMPARE(during, std::optional<Qt::CursorShape>(Qt::BusyCursor));
        // After login returns, the window's cursor goes back to the arrow.
        QCOMPARE(window.cursor().shape(), Qt::ArrowCursor);
    }

    void abort()
    {
        // Idle.
        QVERIFY(!rig->ftp.bAbort());
        QCOMPARE(rig->ftp.sGetLastError(), "User called bAbort, but no function was executing");

        // While USER waits for an answer that never comes (no time-out).
        rig->ftp.iTimeoutValue = 0;
        // A handler that never replies, and with iTimeoutValue at 0 there is no time-out, so only
        // bAbort can end the wait.
        rig->server.handlers["USER"] = [](FtpSession &, const QString &) {};
        std::optional<bool> aborted;
        QTimer::singleShot(200, [&] { aborted = rig->ftp.bAbort(); });
        QVERIFY(!rig->login());
        QCOMPARE(aborted, std::optional<bool>(true));
        QCOMPARE(rig->ftp.sGetLastError(), "Function was aborted (via bAbort) before completing");

        // While an upload waits with its data connection open.
        rig = std::make_unique<Rig>();
        rig->ftp.iTimeoutValue = 0;
        // STOR gets no reply, so the upload waits with its data connection open until the abort at
        // 300 ms.
        rig->server.handlers["STOR"] = [](FtpSession &, const QString &) {}; // never says 150
        const QString local = WriteFile(dir, "e.bin", "x");
        QVERIFY(rig->login());
        QTimer::singleShot(300, [&] { aborted = rig->ftp.bAbort(); });
        QVERIFY(!rig->ftp.bPutFile(local, "KlubbaV2.mdb"));
        // An abort during a transfer must also close the data channel, as these three log lines in
        // order show.
        QVERIFY(rig->logHasInOrder({"Data control connection established",
                                    "Operation terminated via bAbort, closing data channel...",
                                    "Closing data channel via CleanupDataConnection..."}));
        QCOMPARE(rig->ftp.sGetLastError(), "Function was aborted (via bAbort) before completing");
    }

    void initialisation()
    {
        FtpControl control;
        clsFTP ftp;
        QStringList log;
        QObject::connect(&ftp, &clsFTP::logLine, [&](const QString &line) { log << line; });
        // A class without bInit refuses every call; the log holds exactly the start banner, this
        // error and the end banner.
        QVERIFY(!ftp.bLogin("127.0.0.1"));
        const QString notInitialised =
            "Class not initialized.  bInit must be called before using any class module functions.";
        QCOMPARE(ftp.sGetLastError(), notInitialised);
        QCOMPARE(log.size(), 3);
        QVERIFY(log[0].startsWith("\r\n============ bLogin Started at "));
        QCOMPARE(log[1], notInitialised);
        QVERIFY(log[2].startsWith("\r\n=========== bLogin Completed at "));

        QVERIFY(ftp.bInit(&control));
        QCOMPARE(ftp.sGetLastError(), "No Error");
        QVERIFY(log.contains("Initializing state machine..."));
        // A second bInit is refused and sets "User Error", leaving the first initialisation in
        // place.
        QVERIFY(!ftp.bInit(&control));
        QCOMPARE(ftp.sGetLastError(), "User Error");
        QCOMPARE(log.last(), "ERROR - bInit already called!");
    }

    void errorEvents()
    {
        const int before = int(rig->log.size());
        // A no-error code from the control is ignored: nothing is logged and the last error stays.
        rig->ftp.WSAError(platform::kFtpSocketNoError);
        QCOMPARE(rig->log.size(), before);
        QCOMPARE(rig->ftp.sGetLastError(), "No Error");

        rig->ftp.WSAError(60);
        QCOMPARE(rig->log.last(), "WSAError (60) - Connection timed out");
        QCOMPARE(rig->ftp.sGetLastError(), "WSAError - Connection timed out");
        rig->ftp.WSAError(platform::kFtpSocketNoError);
        // A later no-error event does not clear an error already recorded.
        QCOMPARE(rig->ftp.sGetLastError(), "WSAError - Connection timed out");

        // The text is taken from code 12029, not from the second argument.
        rig->ftp.InternetError(12029, "ignored");
        QCOMPARE(rig->log.last(), "InternextError (12029) - The attempt to connect to the server failed.");
        QCOMPARE(rig->ftp.sGetLastError(), "InternetError - The attempt to connect to the server failed.");

        // An unknown state is logged with its number and changes nothing else.
        rig->ftp.EventStateChanged(999);
        QCOMPARE(rig->log.last(), "Unknown event state (999)");
    }

    void controlClosing()
    {
        // During the logout: no error.
        QVERIFY(rig->login());
        QVERIFY(rig->ftp.bLogout());
        // The disconnect may arrive after bLogout returns, so the check polls until the connection
        // is gone.
        QTRY_VERIFY(!rig->ftp.bLoggedIn());
        QCOMPARE(rig->ftp.sGetLastError(), "No Error");
        QVERIFY(rig->log.filter("Timeout may have occured").isEmpty());

        // A server that answers QUIT but keeps the connection: the session
        // is closed with the 221 all the same, so a new login starts afresh.
        rig = std::make_unique<Rig>();
        // The server answers QUIT but keeps its socket, so the client side has to end the session
        // on the 221.
        rig->server.handlers["QUIT"] = [](FtpSession &s, const QString &) { s.reply("221 Goodbye"); };
        QVERIFY(rig->login());
        QVERIFY(rig->ftp.bLogout());
        QVERIFY(!rig->ftp.bLoggedIn());
        QVERIFY(rig->log.contains("AccessControlChannelClosed"));
        QCOMPARE(rig->ftp.sGetLastError(), "No Error");
        // The server-side socket is disconnected by the client's close after the 221, which can
        // take a moment, hence the polling check.
        QTRY_VERIFY(rig->server.session()->control->state() != QAbstractSocket::ConnectedState);

        // After a new login a drop is a fault again: error 7, no hang.
        rig->server.handlers["TYPE"] = [](FtpSession &s, const QString &) { s.close(); };
        QVERIFY(rig->login());
        // With five seconds the drop arrives first; if the 1 s time-out ran out instead, the error
        // text would differ.
        rig->ftp.iTimeoutValue = 5; // longer than the drop takes; a time-out would read differently
        QVERIFY(!rig->ftp.bGetDirectory());
        QCOMPARE(rig->ftp.sGetLastError(), "Access control channel dropped unexpectedly\r\n"
                                           "You may have issued a command without successfully logging in");
        // The drop outside a logout is logged as a loss of the access channel, after the close
        // event.
        QVERIFY(rig->logHasInOrder({"AccessControlChannelClosed", "Timeout may have occured.  Access channel lost at "}));
        QVERIFY(!rig->ftp.bLoggedIn());
    }

    void droppedMidUpload()
    {
        rig->ftp.iTimeoutValue = 5; // the drop must end the wait, not the time-out
        rig->server.handlers["STOR"] = [](FtpSession &s, const QString &) {
            s.receiveThen({});
            // Gone as soon as the first bytes are in.
            auto *poll = new QTimer(&s);
            QObject::connect(poll, &QTimer::timeout, &s, [&s, poll] {
                if (!s.server.received.isEmpty()) {
                    poll->stop();
                    s.control->abort();
                }
            });
            poll->start(1);
        };
        // 16 MiB makes sure the transfer is still running when the first bytes reach the server.
        const QString local = WriteFile(dir, "big.mdb", QByteArray(16 << 20, 'b'));
        QVERIFY(rig->login());
        QVERIFY(!rig->ftp.bPutFile(local, "KlubbaV2.mdb"));
        // A control-channel drop during the upload ends it with the same error as a drop at any
        // other time, and the session is no longer logged in.
        QVERIFY(rig->ftp.sGetLastError().startsWith("Access control channel dropped unexpectedly"));
        QVERIFY(!rig->ftp.bLoggedIn());
    }
};

// Builds the test program's main(), which runs each private slot in order with init() and
// cleanup() around every test function and data row.
QTEST_MAIN(ClsFtpTest)
#include "test_clsftp.moc"
