#include "platform/data/StatementDeadline.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <algorithm>
#include <condition_variable>
#include <list>
#include <mutex>
#include <thread>
#include <utility>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sql.h>
#include <sqlext.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>

namespace {

using Socket = std::pair<int, quint64>;

// Every socket the process has open: its descriptor and inode.
QSet<Socket> openSockets()
{
    QSet<Socket> sockets;
    const QDir folder(QStringLiteral("/proc/self/fd"));
    for (const QString &entry : folder.entryList(QDir::Files | QDir::System | QDir::NoDotAndDotDot)) {
        bool number = false;
        const int fd = entry.toInt(&number);
        struct stat info {};
        if (number && ::fstat(fd, &info) == 0 && S_ISSOCK(info.st_mode))
            sockets.insert({fd, quint64(info.st_ino)});
    }
    return sockets;
}

// True when `fd` is a stream socket connected to `server` at `port` (see
// SocketsBeforeOpening::opened).
bool connectedTo(int fd, const QString &server, int port)
{
    int type = 0;
    socklen_t length = sizeof type;
    if (::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &length) != 0 || type != SOCK_STREAM)
        return false;
    sockaddr_storage peer{};
    socklen_t peerLength = sizeof peer;
    if (::getpeername(fd, reinterpret_cast<sockaddr *>(&peer), &peerLength) != 0)
        return false;
    switch (peer.ss_family) {
    case AF_UNIX: {
        if (!server.startsWith(u'/'))
            return false;
        const auto *address = reinterpret_cast<const sockaddr_un *>(&peer);
        const QString path = QFile::decodeName(address->sun_path);
        return QDir::cleanPath(path) == QDir::cleanPath(server + QStringLiteral("/.s.PGSQL.") + QString::number(port));
    }
    case AF_INET:
        return !server.startsWith(u'/') && ntohs(reinterpret_cast<const sockaddr_in *>(&peer)->sin_port) == port;
    case AF_INET6:
        return !server.startsWith(u'/') && ntohs(reinterpret_cast<const sockaddr_in6 *>(&peer)->sin6_port) == port;
    default: return false;
    }
}

// Shuts `socket` down when its descriptor still is that socket.
void shutDown(const ConnectionSocket &socket)
{
    struct stat info {};
    if (socket.isValid() && ::fstat(socket.fd, &info) == 0 && S_ISSOCK(info.st_mode) &&
        quint64(info.st_ino) == socket.inode)
        ::shutdown(socket.fd, SHUT_RDWR);
}

} // namespace

struct SocketsBeforeOpening::Sockets {
    QSet<Socket> open;
};

SocketsBeforeOpening::SocketsBeforeOpening() : before_(std::make_unique<Sockets>(Sockets{openSockets()})) {}

SocketsBeforeOpening::~SocketsBeforeOpening() = default;

ConnectionSocket SocketsBeforeOpening::opened(const QString &server, int port) const
{
    ConnectionSocket found;
    int count = 0;
    for (const Socket &socket : openSockets()) {
        if (before_->open.contains(socket) || !connectedTo(socket.first, server, port))
            continue;
        found = ConnectionSocket{socket.first, socket.second};
        ++count;
    }
    return count == 1 ? found : ConnectionSocket{};
}

struct StatementDeadline::Watch {
    Clock::time_point cancelAt;
    Clock::time_point dropAt;
    ConnectionSocket socket;
    std::function<void()> cancel;
    bool passed = false;
};

namespace {

// One thread for every deadline of the process: it sleeps until the next
// one, and is woken when one is added.
class Watchdog
{
public:
    using Watch = StatementDeadline::Watch;
    using Clock = StatementDeadline::Clock;

    static Watchdog &instance()
    {
        static Watchdog watchdog;
        return watchdog;
    }

    void add(const std::shared_ptr<Watch> &watch)
    {
        {
            std::lock_guard lock(mutex_);
            watches_.push_back(watch);
        }
        woken_.notify_all();
    }
    void remove(const std::shared_ptr<Watch> &watch)
    {
        std::lock_guard lock(mutex_);
        watches_.remove(watch);
    }
    bool passed(const Watch &watch)
    {
        std::lock_guard lock(mutex_);
        return watch.passed;
    }

private:
    Watchdog() : thread_([this] { run(); }) {}
    ~Watchdog()
    {
        {
            std::lock_guard lock(mutex_);
            stop_ = true;
        }
        woken_.notify_all();
        thread_.join();
    }

    void run()
    {
        std::unique_lock lock(mutex_);
        while (!stop_) {
            const Clock::time_point now = Clock::now();
            Clock::time_point next = Clock::time_point::max();
            for (auto it = watches_.begin(); it != watches_.end();) {
                Watch &watch = **it;
                if (!watch.passed && now >= watch.cancelAt) {
                    watch.passed = true;
                    // The cancel may wait for an answer that never comes: it
                    // must not hold up the drop.
                    if (watch.cancel)
                        std::thread(watch.cancel).detach();
                }
                if (watch.passed && now >= watch.dropAt) {
                    // Still waiting: removed under the lock, so the call has
                    // not returned and its connection, socket and all, is
                    // still open.
                    shutDown(watch.socket);
                    it = watches_.erase(it);
                    continue;
                }
                next = std::min(next, watch.passed ? watch.dropAt : watch.cancelAt);
                ++it;
            }
            if (next == Clock::time_point::max())
                woken_.wait(lock);
            else
                woken_.wait_until(lock, next);
        }
    }

    std::mutex mutex_;
    std::condition_variable woken_;
    std::list<std::shared_ptr<Watch>> watches_;
    bool stop_ = false;
    std::thread thread_;
};

} // namespace

StatementDeadline::StatementDeadline(std::chrono::milliseconds limit, std::chrono::milliseconds grace,
                                     ConnectionSocket socket, std::function<void()> cancel)
{
    if (limit.count() <= 0)
        return;
    watch_ = std::make_shared<Watch>();
    watch_->cancelAt = Clock::now() + limit;
    watch_->dropAt = watch_->cancelAt + grace;
    watch_->socket = socket;
    watch_->cancel = std::move(cancel);
    Watchdog::instance().add(watch_);
}

StatementDeadline::~StatementDeadline()
{
    if (watch_)
        Watchdog::instance().remove(watch_);
}

bool StatementDeadline::passed() const
{
    return watch_ && Watchdog::instance().passed(*watch_);
}

bool OdbcRunOnNewConnection(const QString &connection, const QString &sql)
{
    SQLHENV environment = SQL_NULL_HENV;
    SQLHDBC link = SQL_NULL_HDBC;
    SQLHSTMT statement = SQL_NULL_HSTMT;
    bool done = false;
    if (SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment)) &&
        SQL_SUCCEEDED(SQLSetEnvAttr(environment, SQL_ATTR_ODBC_VERSION,
                                    reinterpret_cast<SQLPOINTER>(static_cast<uintptr_t>(SQL_OV_ODBC3)), 0)) &&
        SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, environment, &link))) {
        QByteArray text = connection.toUtf8();
        if (SQL_SUCCEEDED(SQLDriverConnect(link, nullptr, reinterpret_cast<SQLCHAR *>(text.data()), SQL_NTS, nullptr, 0,
                                           nullptr, SQL_DRIVER_NOPROMPT))) {
            QByteArray query = sql.toUtf8();
            done = SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, link, &statement)) &&
                SQL_SUCCEEDED(SQLExecDirect(statement, reinterpret_cast<SQLCHAR *>(query.data()), SQL_NTS));
            if (statement != SQL_NULL_HSTMT)
                SQLFreeHandle(SQL_HANDLE_STMT, statement);
            SQLDisconnect(link);
        }
    }
    if (link != SQL_NULL_HDBC)
        SQLFreeHandle(SQL_HANDLE_DBC, link);
    if (environment != SQL_NULL_HENV)
        SQLFreeHandle(SQL_HANDLE_ENV, environment);
    return done;
}
