// The watch over a call to a database server, without a server: its
// deadline passes on time whatever deadlines came before it, and the socket
// an opening added is found however the data source names the server's
// folder, with other sockets made meanwhile, and never guessed among them.

#include "platform/data/StatementDeadline.h"

#include <QDir>
#include <QFile>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

#include <chrono>
#include <cstring>
#include <vector>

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
            QCOMPARE(socket.fd, connection);
            QCOMPARE(socket.inode, inodeOf(connection));
        }
    }
};

QTEST_MAIN(StatementDeadlineTest)
#include "test_statement_deadline.moc"
