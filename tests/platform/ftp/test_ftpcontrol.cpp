/*
 * Tests the FTP control connection against a scripted server on the local machine, and its reply
 * reader on its own. Each test function, and each data row, gets a new server and a new control in
 * init. Events turns every control signal into one text line, so a test checks the exact order of
 * replies, state numbers and errors. The helpers follow the order the control needs: connect and
 * wait for the greeting's state 104, then PASV and OpenDataConnection before any transfer command,
 * and a PWD round trip to be sure earlier commands have reached the server. Error and state
 * numbers are compared exactly as the control emits them.
 */
#include "platform/ftp/FtpControl.h"
#include "platform/ftp/FtpReplyReader.h"
#include "tests/support/ScriptedFtpServer.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

using platform::FtpControl;
using platform::FtpReplyReader;

namespace {

// Every event of the control as one line ("reply 220 ...", "state 104",
// "sent 32767", "recv 12", "internet 87", "wsa 61"); packets only counted.
struct Events {
    // Events are kept in emission order. Tests compare the list whole, test one line, or filter by
    // prefix.
    QStringList lines;
    // Access control packets are only counted, because how a reply is split into reads varies
    // between runs.
    int packets = 0;

    // Call this once per control: connecting the same signals again would record every event
    // twice. The lambdas capture this, so the control must be destroyed before the Events it
    // reports to.
    void record(FtpControl &control)
    {
        QObject::connect(&control, &FtpControl::ServerResponse, [this](int code, const QString &text) {
            lines << QStringLiteral("reply %1 %2").arg(code).arg(text);
        });
        QObject::connect(&control, &FtpControl::StateChanged,
                         [this](int state) { lines << QStringLiteral("state %1").arg(state); });
        QObject::connect(&control, &FtpControl::DataControlPacketSent,
                         [this](int bytes) { lines << QStringLiteral("sent %1").arg(bytes); });
        QObject::connect(&control, &FtpControl::DataControlPacketReceived, [this](const QByteArray &p, int bytes) {
            // The size reported with each received data packet must equal the bytes it carries.
            QCOMPARE(p.size(), bytes);
            lines << QStringLiteral("recv %1").arg(bytes);
        });
        QObject::connect(&control, &FtpControl::InternetError,
                         [this](int n, const QString &) { lines << QStringLiteral("internet %1").arg(n); });
        QObject::connect(&control, &FtpControl::WSAError,
                         [this](int n) { lines << QStringLiteral("wsa %1").arg(n); });
        QObject::connect(&control, &FtpControl::AccessControlPacketReceived, [this](const QString &) { ++packets; });
    }
    bool has(const QString &line) const { return lines.contains(line); }
    // Used where the rest of the line varies, such as "reply 227", and to collect every "sent " or
    // "recv " line.
    QStringList matching(const QString &prefix) const
    {
        QStringList found;
        for (const QString &l : lines)
            if (l.startsWith(prefix))
                found << l;
        return found;
    }
};

quint16 ClosedPort()
{
    // Listening on port 0 lets the system pick a free port. Once the probe is destroyed nothing
    // listens there, so a connection to it fails.
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort(); // closed again when probe goes
}

QByteArray Pattern(int size)
{
    QByteArray bytes(size, '\0');
    for (int i = 0; i < size; ++i)
        bytes[i] = char((i * 7 + i / 251) & 0xFF); // CR, LF, NUL and high bytes all occur
    return bytes;
}

} // namespace

class FtpControlTest : public QObject
{
    Q_OBJECT

    QTemporaryDir dir;
    // Recreated in init for every test function and data row.
    std::unique_ptr<ScriptedFtpServer> server;
    std::unique_ptr<FtpControl> control;
    Events events;

    // Connects to the scripted server and waits for its greeting.
    bool connectControl()
    {
        control->setHostAddress(QStringLiteral("127.0.0.1"));
        control->setAccessPort(server->port());
        control->ConnectToAccessControlChannel();
        // The greeting ends in state 104. The wait gives up after 5 s and returns false.
        return QTest::qWaitFor([this] { return events.has("state 104"); }, 5000);
    }

    // Sends PWD and waits until the server has seen it: whatever was sent
    // before it has arrived by then.
    bool syncCommands()
    {
        // Counted before sending, so a PWD sent earlier is not taken for this one.
        const int before = int(server->commands.size());
        control->Pwd();
        // The server records commands in arrival order, so PWD as the last entry means everything
        // sent before it has arrived.
        return QTest::qWaitFor([&] { return server->commands.size() > before && server->commands.last() == "PWD"; },
                               5000);
    }

    bool openPassive()
    {
        control->Pasv();
        // Any 227 is enough here. OpenDataConnection is called only after the control has seen the
        // reply.
        if (!QTest::qWaitFor([this] { return !events.matching("reply 227").isEmpty(); }, 5000))
            return false;
        control->OpenDataConnection();
        // State 105 marks the open data connection. The upload test expects it before the first
        // chunk is sent.
        return QTest::qWaitFor([this] { return events.has("state 105"); }, 5000);
    }

private Q_SLOTS:
    void init()
    {
        // A new server per test, so commands, received bytes and handlers from an earlier row do
        // not carry over.
        server = std::make_unique<ScriptedFtpServer>();
        QVERIFY(server->start());
        control = std::make_unique<FtpControl>();
        // Cleared before record, so each test starts with no lines and the handlers bind to the
        // new control.
        events = {};
        events.record(*control);
    }
    void cleanup()
    {
        // The control is destroyed before the server, so its sockets close while the server still
        // exists.
        control.reset();
        server.reset();
    }

    void replyReader_data()
    {
        QTest::addColumn<QList<QByteArray>>("pieces");
        QTest::addColumn<QStringList>("replies"); // "code|text"

        QTest::newRow("one line") << QList<QByteArray>{"220 Ready\r\n"} << QStringList{"220|220 Ready"};
        QTest::newRow("split inside the line and between CR and LF")
            << QList<QByteArray>{"22", "0 Rea", "dy\r", "\n"} << QStringList{"220|220 Ready"};
        QTest::newRow("two replies in one read")
            << QList<QByteArray>{"200 Type set\r\n250 Done\r\n"} << QStringList{"200|200 Type set", "250|250 Done"};
        // Continuation lines keep their code and hyphen, inner CRLFs stay, and only the final
        // line's CRLF is dropped. An indented line is part of the reply.
        QTest::newRow("several lines, one reply")
            << QList<QByteArray>{"230-Welcome\r\n230-to the ", "host\r\n 230 indented\r\n230 Logged in\r\n"}
            << QStringList{"230|230-Welcome\r\n230-to the host\r\n 230 indented\r\n230 Logged in"};
        // Only a line with the opening code followed by a space ends the reply. A 200 line inside
        // it does not.
        QTest::newRow("other codes inside a reply of several lines")
            << QList<QByteArray>{"211-Features\r\n200 not the end\r\n211-still going\r\n211 End\r\n"}
            << QStringList{"211|211-Features\r\n200 not the end\r\n211-still going\r\n211 End"};
        QTest::newRow("bare LF") << QList<QByteArray>{"331 Password\n230 In\n"}
                                 << QStringList{"331|331 Password", "230|230 In"};
        // Lines without three digits, or with a first digit outside 1 to 5, are dropped without
        // ending anything.
        QTest::newRow("noise and codes outside 1xx to 5xx are dropped")
            << QList<QByteArray>{"hello\r\n000 zero\r\n600 six\r\n22 short\r\n2x0 bad\r\n331 Ok\r\n"}
            << QStringList{"331|331 Ok"};
        QTest::newRow("code alone") << QList<QByteArray>{"200\r\n"} << QStringList{"200|200"};
        QTest::newRow("UTF-8 text") << QList<QByteArray>{"257 \"/\xc3\xa5\xc3\xa4\xc3\xb6\" is current\r\n"}
                                    << QStringList{QString::fromUtf8("257|257 \"/åäö\" is current")};
        QTest::newRow("unfinished line waits") << QList<QByteArray>{"220 Rea"} << QStringList{};
    }
    void replyReader()
    {
        QFETCH(QList<QByteArray>, pieces);
        QFETCH(QStringList, replies);
        FtpReplyReader reader;
        QStringList got;
        for (const QByteArray &piece : pieces)
            for (const platform::FtpReply &r : reader.feed(piece))
                got << QString::number(r.code) + '|' + r.text;
        QCOMPARE(got, replies);
    }

    void replyReaderBoundsWhatAServerCanMakeItHold()
    {
        FtpReplyReader reader;
        // One endless line, fed in pieces: cut at the line cap.
        QList<platform::FtpReply> got = reader.feed("500 " + QByteArray(100000, 'x'));
        QVERIFY(got.isEmpty());
        got = reader.feed(QByteArray(100000, 'y') + "\r\n");
        QCOMPARE(got.size(), 1);
        QCOMPARE(got[0].code, 500);
        QCOMPARE(got[0].text.size(), FtpReplyReader::kMaxLineBytes);
        // The cap includes the "500 " prefix, so kMaxLineBytes - 4 x characters remain.
        QCOMPARE(got[0].text, "500 " + QString(FtpReplyReader::kMaxLineBytes - 4, 'x'));

        // A reply of endless lines: its text stops growing, the reply still ends.
        QByteArray many = "220-start\r\n";
        for (int i = 0; i < 1000; ++i)
            many += "220-" + QByteArray(1000, 'z') + "\r\n";
        many += "220 end\r\n";
        got = reader.feed(many);
        QCOMPARE(got.size(), 1);
        QCOMPARE(got[0].code, 220);
        // Each continuation line is 1006 bytes with its CRLF. The check allows up to 2000 bytes
        // beyond kMaxReplyBytes, about two such lines.
        QVERIFY(got[0].text.size() <= FtpReplyReader::kMaxReplyBytes + 2000);
        QVERIFY(got[0].text.startsWith("220-start\r\n"));
        // And the next reply reads as usual.
        got = reader.feed("221 Bye\r\n");
        QCOMPARE(got.size(), 1);
        QCOMPARE(got[0].text, "221 Bye");
    }

    void greetings_data()
    {
        QTest::addColumn<QList<QByteArray>>("pieces"); // written 50 ms apart
        QTest::addColumn<QStringList>("expected");

        QTest::newRow("several lines")
            << QList<QByteArray>{"220-Welcome\r\n220-to the test\r\n220 Ready\r\n"}
            << QStringList{"reply 220 220-Welcome\r\n220-to the test\r\n220 Ready", "state 104"};
        QTest::newRow("split over two reads")
            << QList<QByteArray>{"220-Wel", "come\r\n220 Ready\r\n"}
            << QStringList{"reply 220 220-Welcome\r\n220 Ready", "state 104"};
        QTest::newRow("120 waits for the 220")
            << QList<QByteArray>{"120 Ready in a moment\r\n", "220 Ready\r\n"}
            << QStringList{"reply 120 120 Ready in a moment", "reply 220 220 Ready", "state 104"};
        QTest::newRow("421 closes")
            << QList<QByteArray>{"421 Too many users\r\n"}
            << QStringList{"reply 421 421 Too many users", "state 102"};
        QTest::newRow("530 closes")
            << QList<QByteArray>{"530 Not welcome\r\n"} << QStringList{"reply 530 530 Not welcome", "state 102"};
    }
    void greetings()
    {
        QFETCH(QList<QByteArray>, pieces);
        QFETCH(QStringList, expected);
        // With the greeting cleared, the server sends only the pieces written below.
        server->greeting.clear();
        control->setHostAddress("127.0.0.1");
        control->setAccessPort(server->port());
        control->ConnectToAccessControlChannel();
        QTRY_VERIFY(server->session());
        for (const QByteArray &piece : pieces) {
            server->session()->raw(piece);
            // Flushing and waiting 50 ms makes each piece likely to reach the control as a
            // separate read.
            server->session()->control->flush();
            QTest::qWait(50);
        }
        QTRY_COMPARE(events.lines.size(), expected.size());
        QTest::qWait(50); // nothing further follows
        QCOMPARE(events.lines, expected);
        // At least one AccessControlPacketReceived is expected for each piece written.
        QVERIFY(events.packets >= pieces.size());
        if (expected.last() == "state 102") {
            // The control connection is really closed: the server sees it go.
            QTRY_VERIFY(!server->session() || server->session()->control->state() != QAbstractSocket::ConnectedState);
        }
    }

    void connectionFailuresAreSocketErrors_data()
    {
        QTest::addColumn<QString>("host");
        QTest::addColumn<bool>("closedPort");
        QTest::addColumn<QString>("expected");
        QTest::newRow("refused port") << "127.0.0.1" << true << "wsa 61";
        QTest::newRow("no host") << "" << false << "wsa 1001";
    }
    void connectionFailuresAreSocketErrors()
    {
        QFETCH(QString, host);
        QFETCH(bool, closedPort);
        QFETCH(QString, expected);
        control->setHostName(host);
        // With closedPort false and an empty host, the live server port is used, so the failure
        // can only come from the missing host.
        control->setAccessPort(closedPort ? ClosedPort() : server->port());
        control->ConnectToAccessControlChannel();
        QTRY_COMPARE(events.lines, QStringList{expected});
        QTest::qWait(100);
        QCOMPARE(events.lines, QStringList{expected}); // no 102 for a connection that never came up
        // A command now finds no connection.
        control->Pwd();
        // Pwd reports the missing connection at once: the line is checked right after the call,
        // without waiting.
        QCOMPARE(events.lines.last(), "wsa 57");
    }

    void hostSetLastIsUsed()
    {
        // An address left from before must not win over a name just set, and
        // the reverse; an empty one falls back to the other.
        control->setAccessPort(server->port());
        control->setHostName("localhost");
        // The address, set last, is the one tried, so the refusal shows it won over the name
        // localhost.
        control->setHostAddress("127.0.0.2"); // nothing listens there
        control->ConnectToAccessControlChannel();
        QTRY_COMPARE(events.lines, QStringList{"wsa 61"});

        events.lines.clear();
        control->setHostName("localhost");
        control->ConnectToAccessControlChannel();
        QTRY_VERIFY(events.has("state 104"));
        // One connection means the first attempt never reached the server.
        QCOMPARE(server->connections, 1);

        events.lines.clear();
        // An empty address falls back to the name localhost set earlier.
        control->setHostAddress("");
        control->ConnectToAccessControlChannel();
        QTRY_VERIFY(events.has("state 104"));
        QCOMPARE(server->connections, 2);
    }

    void commandsCarryThePropertyValues()
    {
        QVERIFY(connectControl());
        control->setLoginName("klubb");
        control->setPassword(QString::fromUtf8("hemligt ord åä"));
        // An empty directory sends a bare CWD with no argument, as the expected list shows.
        control->setWorkingDirectory("");
        control->setTransferType("I");
        // These commands go out without waiting for replies. syncCommands then makes sure all have
        // arrived before QUIT.
        control->User();
        control->Pass();
        control->Cwd();
        control->setWorkingDirectory(QString::fromUtf8("/www/bilder åäö"));
        control->Cwd();
        control->Type();
        control->setTransferType("A");
        control->Type();
        control->Cdup();
        control->Syst();
        QVERIFY(syncCommands());
        control->Quit();
        // QUIT ends in state 102, the same state greetings expects after a 421 or 530.
        QTRY_VERIFY(events.has("state 102"));
        // Each command carries its property's value at the time of the call: CWD goes out first
        // bare, then with the new directory, and TYPE goes out as I, then as A.
        QCOMPARE(server->commands,
                 (QStringList{"USER klubb", QString::fromUtf8("PASS hemligt ord åä"), "CWD",
                              QString::fromUtf8("CWD /www/bilder åäö"), "TYPE I", "TYPE A", "CDUP", "SYST", "PWD",
                              "QUIT"}));
    }

    void lineBreaksInAnArgumentAreRefused_data()
    {
        QTest::addColumn<QString>("directory");
        // Such an argument would put a second command on the control line.
        QTest::newRow("CR LF") << "x\r\nDELE KlubbaV2.mdb";
        QTest::newRow("LF") << "x\nDELE KlubbaV2.mdb";
        QTest::newRow("CR") << "x\rDELE KlubbaV2.mdb";
        QTest::newRow("NUL") << QString("x") + QChar(0) + "y";
    }
    void lineBreaksInAnArgumentAreRefused()
    {
        QFETCH(QString, directory);
        QVERIFY(connectControl());
        control->setWorkingDirectory(directory);
        control->Cwd();
        // The refusal happens at once, with internet 87, before anything is written.
        QCOMPARE(events.lines.last(), "internet 87");
        QVERIFY(syncCommands());
        // Only the PWD from syncCommands arrived: nothing of the CWD reached the server.
        QCOMPARE(server->commands, QStringList{"PWD"});
    }

    void pwdSetsWorkingDirectory_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("directory");
        QTest::newRow("plain") << QByteArray("257 \"/www\" is current") << "/www";
        // Doubled quotes inside the quoted path stand for one quote character.
        QTest::newRow("doubled quotes") << QByteArray("257 \"/a \"\"b\"\" c\" is current") << "/a \"b\" c";
        QTest::newRow("several lines") << QByteArray("257-\"/first\"\r\n257 done") << "/first";
        // With no complete quoted name, or with a code other than 257, the directory stays as set
        // before.
        QTest::newRow("no quotes") << QByteArray("257 somewhere") << "/before";
        QTest::newRow("unterminated") << QByteArray("257 \"/half") << "/before";
        QTest::newRow("not 257") << QByteArray("550 \"/denied\"") << "/before";
    }
    void pwdSetsWorkingDirectory()
    {
        QFETCH(QByteArray, reply);
        QFETCH(QString, directory);
        // Replaces the server's PWD answer. The reply is captured by value, so the lambda stays
        // valid after this function returns.
        server->handlers["PWD"] = [reply](FtpSession &s, const QString &) { s.reply(reply); };
        QVERIFY(connectControl());
        control->setWorkingDirectory("/before");
        control->Pwd();
        // Both codes are awaited, because the "not 257" row answers 550.
        QTRY_VERIFY(!events.matching("reply 257").isEmpty() || !events.matching("reply 550").isEmpty());
        QCOMPARE(control->WorkingDirectory(), directory);
    }

    void uploadGoesToThePeerWhatever227Names()
    {
        // The 227 names another host: the data must still reach the server
        // we are talking to, and nothing else is tried.
        server->handlers["PASV"] = [](FtpSession &s, const QString &) { s.passive("10,9,9,9"); };
        const QByteArray content = Pattern(100000);
        const QString local = dir.filePath("upload.bin");
        QFile f(local);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write(content);
        f.close();

        QVERIFY(connectControl());
        QVERIFY(openPassive());
        // State 106 follows a 227 the control could parse. The malformed-227 test shows none
        // without one.
        QVERIFY(events.has("state 106"));
        control->setLocalFileName(local);
        control->setRemoteFileName("KlubbaV2.mdb");
        control->Stor();
        QTRY_VERIFY(events.has("reply 226 226 Transfer complete"));
        // The bytes arrive unchanged at this server, even though the 227 named 10.9.9.9.
        QCOMPARE(server->received, content);
        QCOMPARE(server->commands.last(), "STOR KlubbaV2.mdb");

        // One packet event per chunk of at most 32767 bytes, then the close.
        QCOMPARE(events.matching("sent "), (QStringList{"sent 32767", "sent 32767", "sent 32767", "sent 1699"}));
        QTRY_VERIFY(events.has("state 103"));
        QVERIFY(events.lines.indexOf("state 105") < events.lines.indexOf("sent 32767"));
        // The last chunk is sent before the data connection closes with state 103. State 100,
        // which ends a download, never appears.
        QVERIFY(events.lines.indexOf("sent 1699") < events.lines.indexOf("state 103"));
        QVERIFY(!events.has("state 100"));
    }

    void appendSendsAppe()
    {
        const QString local = dir.filePath("part.txt");
        QFile f(local);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("line\r\n");
        f.close();
        QVERIFY(connectControl());
        QVERIFY(openPassive());
        control->setLocalFileName(local);
        control->setRemoteFileName("log.txt");
        control->Appe();
        QTRY_VERIFY(events.has("reply 226 226 Transfer complete"));
        QCOMPARE(server->commands.last(), "APPE log.txt");
        // The CR LF in the file arrive as written.
        QCOMPARE(server->received, QByteArray("line\r\n"));
    }

    void malformed227LeavesNoDataConnection_data()
    {
        QTest::addColumn<QByteArray>("reply");
        QTest::newRow("too few numbers") << QByteArray("227 Entering Passive Mode (127,0,0,1)");
        QTest::newRow("number above 255") << QByteArray("227 Entering Passive Mode (127,0,0,1,300,1)");
        QTest::newRow("port 0") << QByteArray("227 Entering Passive Mode (127,0,0,1,0,0)");
        QTest::newRow("no numbers") << QByteArray("227 Passive");
    }
    void malformed227LeavesNoDataConnection()
    {
        QFETCH(QByteArray, reply);
        server->handlers["PASV"] = [reply](FtpSession &s, const QString &) { s.reply(reply); };
        QVERIFY(connectControl());
        control->Pasv();
        QTRY_VERIFY(!events.matching("reply 227").isEmpty());
        QVERIFY(!events.has("state 106"));
        control->OpenDataConnection();
        // After an unusable 227, OpenDataConnection fails at once with internet 12029.
        QCOMPARE(events.lines.last(), "internet 12029");
        // A transfer command without a data connection is not sent.
        control->setLocalFileName(QCoreApplication::applicationFilePath());
        control->setRemoteFileName("x");
        control->Stor();
        QCOMPARE(events.lines.last(), "internet 12029");
        QVERIFY(syncCommands());
        // Neither the data connection nor STOR reached the server: only PASV and the sync PWD did.
        QCOMPARE(server->commands, (QStringList{"PASV", "PWD"}));
    }

    void downloadsWriteTheBytesUnchanged_data()
    {
        QTest::addColumn<bool>("listing");
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("size");
        QTest::newRow("RETR, ASCII type") << false << "A" << 100000;
        QTest::newRow("RETR, image type") << false << "I" << 70000;
        // An empty download must still create an empty local file.
        QTest::newRow("RETR, empty file") << false << "I" << 0;
        QTest::newRow("LIST") << true << "A" << 300;
    }
    void downloadsWriteTheBytesUnchanged()
    {
        QFETCH(bool, listing);
        QFETCH(QString, type);
        QFETCH(int, size);
        server->download = Pattern(size);
        const QString local = dir.filePath("download.bin");
        // Removed first, so a file left by an earlier row cannot pass the comparison.
        QFile::remove(local);

        QVERIFY(connectControl());
        control->setTransferType(type);
        // Type A must still leave the bytes unchanged, although the pattern contains CR, LF and
        // NUL.
        control->Type();
        QVERIFY(openPassive());
        control->setLocalFileName(local);
        control->setRemoteFileName("KlubbaV2.mdb");
        if (listing)
            control->List();
        else
            control->Retr();
        QTRY_VERIFY(events.has("state 100"));
        QTRY_VERIFY(events.has("reply 226 226 Transfer complete"));

        QFile f(local);
        QVERIFY(f.open(QIODevice::ReadOnly));
        QCOMPARE(f.readAll(), server->download);
        qint64 received = 0;
        for (const QString &line : events.matching("recv ")) {
            const int bytes = line.mid(5).toInt();
            // Each received packet holds between 1 and 32767 bytes. For the empty file there are
            // none, and the sum is 0.
            QVERIFY(bytes > 0 && bytes <= 32767);
            received += bytes;
        }
        QCOMPARE(received, qint64(size));
        // In a download, state 100 comes directly after state 103.
        QCOMPARE(events.lines.indexOf("state 103") + 1, events.lines.indexOf("state 100"));
        // LIST goes out with no file name. RETR carries the remote name.
        QCOMPARE(server->commands.last(), listing ? QString("LIST") : QString("RETR KlubbaV2.mdb"));
    }

    void localFileThatCannotBeOpenedIsError87_data()
    {
        QTest::addColumn<bool>("upload");
        QTest::addColumn<QString>("local");
        QTest::newRow("upload of a missing file") << true << "missing/none.bin";
        QTest::newRow("upload without a name") << true << "";
        QTest::newRow("download into a missing folder") << false << "missing/none.bin";
    }
    void localFileThatCannotBeOpenedIsError87()
    {
        QFETCH(bool, upload);
        QFETCH(QString, local);
        QVERIFY(connectControl());
        QVERIFY(openPassive());
        // An empty name is used as it is, not joined to the temporary folder.
        control->setLocalFileName(local.isEmpty() ? local : dir.filePath(local));
        control->setRemoteFileName("KlubbaV2.mdb");
        if (upload)
            control->Stor();
        else
            control->Retr();
        // The local file is checked before anything is sent, so the control reports internet 87 at
        // once.
        QCOMPARE(events.lines.last(), "internet 87");
        QVERIFY(syncCommands());
        // Neither STOR nor RETR reached the server.
        QCOMPARE(server->commands, (QStringList{"PASV", "PWD"}));
    }

    void negativeReplyEndsTheTransfer()
    {
        // A 550 to STOR: the control drops the data connection it holds.
        server->handlers["STOR"] = [](FtpSession &s, const QString &) { s.reply("550 Permission denied"); };
        const QString local = dir.filePath("small.bin");
        QFile f(local);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("data");
        f.close();
        QVERIFY(connectControl());
        QVERIFY(openPassive());
        control->setLocalFileName(local);
        control->setRemoteFileName("x");
        control->Stor();
        QTRY_VERIFY(events.has("reply 550 550 Permission denied"));
        // The 550 alone makes the control close its data connection, shown by state 103.
        QVERIFY(events.lines.indexOf("state 103") >= 0);
        // No chunk was sent before the refusal.
        QVERIFY(events.matching("sent ").isEmpty());
    }

    void droppedControlConnectionClosesEverything()
    {
        // The server goes away in the middle of an upload.
        server->handlers["STOR"] = [](FtpSession &s, const QString &) {
            s.reply("150 Go ahead");
            // The control connection is aborted once the event loop runs again, in the middle of
            // the upload.
            QTimer::singleShot(0, s.control, [&s] { s.control->abort(); });
        };
        const QString local = dir.filePath("big.bin");
        QFile f(local);
        QVERIFY(f.open(QIODevice::WriteOnly));
        // 8 << 20 is 8 388 608 bytes, far more than one 32767-byte chunk, so the upload is still
        // running when the server drops the connection.
        f.write(Pattern(8 << 20));
        f.close();
        QVERIFY(connectControl());
        QVERIFY(openPassive());
        control->setLocalFileName(local);
        control->setRemoteFileName("x");
        control->Stor();
        QTRY_VERIFY(events.has("state 102"));
        QVERIFY(events.has("state 103"));
        // The data connection closes, with state 103, before the control connection reports state
        // 102.
        QVERIFY(events.lines.indexOf("state 103") < events.lines.indexOf("state 102"));
        // Nothing goes on after the close.
        const int count = int(events.lines.size());
        QTest::qWait(200);
        // No event arrives in the 200 ms after the close.
        QCOMPARE(events.lines.size(), count);
    }
};

QTEST_GUILESS_MAIN(FtpControlTest)
#include "test_ftpcontrol.moc"
