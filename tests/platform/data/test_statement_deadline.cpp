// The watch over a call to a database server, without a server: its
// deadline passes on time whatever deadlines came before it, and the socket
// an opening added is found however the data source names the server's
// folder, with other sockets made meanwhile, and never guessed among them;
// a cancel still on its way to a server holds up no opening.

#include "platform/data/StatementDeadline.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <cstring>
#include <future>
#include <utility>
#include <vector>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

using namespace std::chrono_literals;

namespace {

// A Unix stream socket listening at `path`, or connected to it; -1 when
// that failed.
int unixSocket(const QString &path, bool listen)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    if (fd < 0 || size_t(name.size()) >= sizeof address.sun_path)
        return -1;
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    const auto *where = reinterpret_cast<const sockaddr *>(&address);
    const bool done = listen ? ::bind(fd, where, sizeof address) == 0 && ::listen(fd, 8) == 0
                             : ::connect(fd, where, sizeof address) == 0;
    if (!done) {
        ::close(fd);
        return -1;
    }
    return fd;
}

quint64 inodeOf(int fd)
{
    struct stat info {};
    return ::fstat(fd, &info) == 0 ? quint64(info.st_ino) : 0;
}

} // namespace

class StatementDeadlineTest : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A statement with a short deadline that begins while another's long
    // deadline is watched: the watch is not left asleep until the long one.
    void anEarlierDeadlineAddedLaterPassesInTime()
    {
        const StatementDeadline longWork(1h, 1s, {}, {});
        const StatementDeadline ordinary(50ms, 1s, {}, {});
        QTRY_VERIFY(ordinary.passed());
        QVERIFY(!longWork.passed());
        // One begun after the earlier one ended, while the watch still sleeps
        // until the long one's.
        const StatementDeadline next(50ms, 1s, {}, {});
        QTRY_VERIFY(next.passed());
        QVERIFY(!longWork.passed());
    }

    // The connection's socket among the ones the opening added, for the
    // server's folder as the data source names it: the folder itself, a
    // symbolic link to it, a list of folders the first of which has no
    // server. Alone it is taken whatever the name; beside another socket
    // made meanwhile (another thread connecting elsewhere) only the one to
    // the named server is, and none when the name fits neither.
    void theOpenedSocketIsFoundForAnyNameOfTheFolder_data()
    {
        QTest::addColumn<QString>("servers");
        QTest::addColumn<bool>("besideAnother");
        QTest::addColumn<bool>("found");
        for (const bool beside : {false, true}) {
            const char *const suffix = beside ? ", another socket beside" : "";
            QTest::addRow("the folder%s", suffix) << QStringLiteral("{folder}") << beside << true;
            QTest::addRow("a link to the folder%s", suffix) << QStringLiteral("{link}") << beside << true;
            QTest::addRow("the folder as {link}/../server%s", suffix)
                << QStringLiteral("{link}/../server") << beside << true;
            QTest::addRow("a list, the first with no server%s", suffix)
                << QStringLiteral("{empty}, {link}") << beside << true;
            QTest::addRow("another folder%s", suffix) << QStringLiteral("{empty}") << beside << !beside;
        }
    }
    void theOpenedSocketIsFoundForAnyNameOfTheFolder()
    {
        QFETCH(QString, servers);
        QFETCH(bool, besideAnother);
        QFETCH(bool, found);
        QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/sd-XXXXXX"));
        QVERIFY(dir.isValid());
        const QString folder = dir.filePath(QStringLiteral("server"));
        const QString elsewhere = dir.filePath(QStringLiteral("elsewhere"));
        const QString empty = dir.filePath(QStringLiteral("empty"));
        QVERIFY(QDir().mkpath(folder) && QDir().mkpath(elsewhere) && QDir().mkpath(empty));
        QVERIFY(QFile::link(folder, dir.filePath(QStringLiteral("link"))));
        servers.replace(QStringLiteral("{folder}"), folder)
            .replace(QStringLiteral("{link}"), dir.filePath(QStringLiteral("link")))
            .replace(QStringLiteral("{empty}"), empty);
        std::vector<int> open;
        const auto closeAll = qScopeGuard([&open] {
            for (const int fd : open)
                ::close(fd);
        });
        const int server = unixSocket(folder + QStringLiteral("/.s.PGSQL.5433"), true);
        const int other = unixSocket(elsewhere + QStringLiteral("/.s.PGSQL.5433"), true);
        QVERIFY(server >= 0 && other >= 0);
        open = {server, other};

        ConnectionSocket socket;
        int connection = -1;
        {
            const SocketsBeforeOpening before;
            // Not connected: never a server's.
            const int unconnected = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
            QVERIFY(unconnected >= 0);
            open.push_back(unconnected);
            if (besideAnother) {
                const int another = unixSocket(elsewhere + QStringLiteral("/.s.PGSQL.5433"), false);
                QVERIFY(another >= 0);
                open.push_back(another);
            }
            connection = unixSocket(folder + QStringLiteral("/.s.PGSQL.5433"), false);
            QVERIFY(connection >= 0);
            open.push_back(connection);
            socket = before.opened(servers, QStringLiteral("5433"));
        }
        QCOMPARE(socket.isValid(), found);
        if (found) {
            QCOMPARE(socket.candidates.size(), 1);
            QCOMPARE(socket.candidates.first().fd, connection);
            QCOMPARE(socket.candidates.first().inode, inodeOf(connection));
        }
    }

    // Another thread connects to the same server while the connection opens
    // (the cancel of an ended statement, late): both sockets are kept, and a
    // statement past its grace shuts down none while both are open, and the
    // connection's once the other has closed.
    void aSocketToTheSameServerIsToldApartOnceItCloses()
    {
        QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/sd-XXXXXX"));
        QVERIFY(dir.isValid());
        const QString path = dir.filePath(QStringLiteral(".s.PGSQL.5433"));
        const int server = unixSocket(path, true);
        QVERIFY(server >= 0);
        int connection = -1;
        int other = -1;
        const auto closeAll = qScopeGuard([&] {
            for (const int fd : {server, connection, other})
                if (fd >= 0)
                    ::close(fd);
        });
        ConnectionSocket socket;
        {
            const SocketsBeforeOpening before;
            other = unixSocket(path, false);
            connection = unixSocket(path, false);
            QVERIFY(other >= 0 && connection >= 0);
            socket = before.opened(dir.path(), QStringLiteral("5433"));
        }
        QCOMPARE(socket.candidates.size(), 2);
        // Shut down: its reading ends at once instead of waiting.
        const auto isShut = [](int fd) {
            char byte = 0;
            return ::recv(fd, &byte, 1, MSG_DONTWAIT) == 0;
        };
        {
            const StatementDeadline ambiguous(10ms, 10ms, socket, {});
            QTRY_VERIFY(ambiguous.passed());
            QTest::qWait(100);
        }
        QVERIFY(!isShut(connection));
        QVERIFY(!isShut(other));

        ::close(other);
        other = -1;
        {
            const StatementDeadline told(10ms, 10ms, socket, {});
            QTRY_VERIFY(isShut(connection));
        }
    }

    // A statement passes its deadline and its cancel goes for a connection
    // of its own to a server that takes it in and never answers; the
    // statement ends meanwhile. An opening then (the first action once the
    // server answers again) does not wait for that cancel to give up.
    void anOpeningWaitsForNoCancelOnItsWay()
    {
        int listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
        QVERIFY(listener >= 0);
        int taken = -1;
        // The cancel's connection ends with them, and with it its thread.
        const auto closeAll = [&] {
            for (int *fd : {&listener, &taken})
                if (*fd >= 0)
                    ::close(std::exchange(*fd, -1));
        };
        const auto closeAtEnd = qScopeGuard(closeAll);
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof address;
        QVERIFY(::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address) == 0);
        QVERIFY(::listen(listener, 8) == 0);
        QVERIFY(::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length) == 0);
        // The server's driver, waiting for the server's answer far longer
        // than any wait of this test.
        const StatementCancel cancel{
            QStringLiteral("DRIVER={PostgreSQL Unicode};Servername=127.0.0.1;Port=%1;Database=none;UserName=none;"
                           "pqopt={connect_timeout=3600}")
                .arg(ntohs(address.sin_port)),
            QStringLiteral("SELECT 1")};
        {
            const StatementDeadline statement(10ms, 1h, {}, cancel);
            QTRY_VERIFY(statement.passed());
            // The cancel has reached the server, which never answers it.
            const auto cancelArrived = [&] {
                if (taken < 0)
                    taken = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
                return taken >= 0;
            };
            QTRY_VERIFY(cancelArrived());
        }
        auto opening = std::async(std::launch::async, [] {
            const SocketsBeforeOpening before;
            return true;
        });
        // Only a hang lasts this long: the cancel waits an hour.
        const bool opened = opening.wait_for(std::chrono::milliseconds(kHangLimitMs)) == std::future_status::ready;
        closeAll();
        opening.wait();
        QVERIFY2(opened, "the opening waited for the cancel");
    }
};

QTEST_MAIN(StatementDeadlineTest)
#include "test_statement_deadline.moc"
