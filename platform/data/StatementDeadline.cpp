#include "platform/data/StatementDeadline.h"

#include <QDir>
#include <QFile>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <cstring>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>
#include <vector>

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

// The file a path names, symbolic links followed: (device, inode); nullopt
// when there is none.
std::optional<std::pair<quint64, quint64>> fileIdentity(const QByteArray &path)
{
    struct stat info {};
    if (path.isEmpty() || ::stat(path.constData(), &info) != 0)
        return std::nullopt;
    return std::pair{quint64(info.st_dev), quint64(info.st_ino)};
}

// True when `fd` is a connected stream socket of the kinds a server is
// reached through: a Unix socket, or TCP.
bool connectedStream(int fd, sockaddr_storage *peer)
{
    int type = 0;
    socklen_t length = sizeof type;
    if (::getsockopt(fd, SOL_SOCKET, SO_TYPE, &type, &length) != 0 || type != SOCK_STREAM)
        return false;
    socklen_t peerLength = sizeof *peer;
    if (::getpeername(fd, reinterpret_cast<sockaddr *>(peer), &peerLength) != 0)
        return false;
    return peer->ss_family == AF_UNIX || peer->ss_family == AF_INET || peer->ss_family == AF_INET6;
}

// True when `peer` is one of the `servers` at one of the `ports` (see
// SocketsBeforeOpening::opened).
bool isServer(const sockaddr_storage &peer, const QStringList &servers, const QList<int> &ports)
{
    if (peer.ss_family == AF_UNIX) {
        // The server's own name for its socket: the same file as the one a
        // folder of the list holds, however the folder is spelled.
        const auto *address = reinterpret_cast<const sockaddr_un *>(&peer);
        const QByteArray path(address->sun_path, qsizetype(::strnlen(address->sun_path, sizeof address->sun_path)));
        const auto socketFile = fileIdentity(path);
        if (!socketFile)
            return false;
        for (const QString &server : servers) {
            if (!server.startsWith(u'/'))
                continue;
            for (const int port : ports)
                if (fileIdentity(QFile::encodeName(server + QStringLiteral("/.s.PGSQL.") + QString::number(port))) ==
                    socketFile)
                    return true;
        }
        return false;
    }
    const int port = peer.ss_family == AF_INET ? ntohs(reinterpret_cast<const sockaddr_in *>(&peer)->sin_port)
                                                : ntohs(reinterpret_cast<const sockaddr_in6 *>(&peer)->sin6_port);
    const bool named = std::any_of(servers.cbegin(), servers.cend(),
                                   [](const QString &server) { return !server.startsWith(u'/'); });
    return named && ports.contains(port);
}

// Shuts the connection's socket down: the one candidate of `socket` whose
// descriptor still is that socket. False when none is, or more than one (a
// connection made beside it is still open): nothing is shut down then.
bool shutDown(const ConnectionSocket &socket)
{
    int open = -1;
    int count = 0;
    for (const ConnectionSocket::Candidate &candidate : socket.candidates) {
        struct stat info {};
        if (::fstat(candidate.fd, &info) == 0 && S_ISSOCK(info.st_mode) && quint64(info.st_ino) == candidate.inode) {
            open = candidate.fd;
            ++count;
        }
    }
    return count == 1 && ::shutdown(open, SHUT_RDWR) == 0;
}

// Held while a watched connection is opened, so that two openings never
// take each other's socket.
std::mutex &openingLock()
{
    static std::mutex lock;
    return lock;
}

// A connection of its own to a data source, closed when this ends.
class OdbcLink
{
public:
    OdbcLink() = default;
    OdbcLink(const OdbcLink &) = delete;
    OdbcLink &operator=(const OdbcLink &) = delete;
    ~OdbcLink()
    {
        if (connected_)
            SQLDisconnect(link_);
        if (link_ != SQL_NULL_HDBC)
            SQLFreeHandle(SQL_HANDLE_DBC, link_);
        if (environment_ != SQL_NULL_HENV)
            SQLFreeHandle(SQL_HANDLE_ENV, environment_);
    }

    // Connects to what the ODBC connection string `connection` names.
    bool connect(const QString &connection)
    {
        if (!SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_ENV, SQL_NULL_HANDLE, &environment_)) ||
            !SQL_SUCCEEDED(SQLSetEnvAttr(environment_, SQL_ATTR_ODBC_VERSION,
                                         reinterpret_cast<SQLPOINTER>(static_cast<uintptr_t>(SQL_OV_ODBC3)), 0)) ||
            !SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_DBC, environment_, &link_)))
            return false;
        QByteArray text = connection.toUtf8();
        connected_ = SQL_SUCCEEDED(SQLDriverConnect(link_, nullptr, reinterpret_cast<SQLCHAR *>(text.data()), SQL_NTS,
                                                    nullptr, 0, nullptr, SQL_DRIVER_NOPROMPT));
        return connected_;
    }

    // Runs `sql`; false when it failed.
    bool run(const QString &sql)
    {
        SQLHSTMT statement = SQL_NULL_HSTMT;
        QByteArray query = sql.toUtf8();
        const bool done = connected_ && SQL_SUCCEEDED(SQLAllocHandle(SQL_HANDLE_STMT, link_, &statement)) &&
            SQL_SUCCEEDED(SQLExecDirect(statement, reinterpret_cast<SQLCHAR *>(query.data()), SQL_NTS));
        if (statement != SQL_NULL_HSTMT)
            SQLFreeHandle(SQL_HANDLE_STMT, statement);
        return done;
    }

private:
    SQLHENV environment_ = SQL_NULL_HENV;
    SQLHDBC link_ = SQL_NULL_HDBC;
    bool connected_ = false;
};

} // namespace

struct SocketsBeforeOpening::Sockets {
    std::unique_lock<std::mutex> opening{openingLock()};
    QSet<Socket> open = openSockets();
};

SocketsBeforeOpening::SocketsBeforeOpening() : before_(std::make_unique<Sockets>()) {}

SocketsBeforeOpening::~SocketsBeforeOpening() = default;

ConnectionSocket SocketsBeforeOpening::opened(const QString &servers, const QString &ports) const
{
    struct Candidate {
        ConnectionSocket::Candidate socket;
        sockaddr_storage peer;
    };
    QList<Candidate> added;
    for (const Socket &socket : openSockets()) {
        Candidate candidate{{socket.first, socket.second}, {}};
        if (!before_->open.contains(socket) && connectedStream(socket.first, &candidate.peer))
            added << candidate;
    }
    // However the data source names the server (a link to its folder, the
    // client library's defaults, a host of several addresses): the one
    // socket the opening added is the connection's.
    if (added.size() == 1)
        return ConnectionSocket{{added.first().socket}};
    QStringList serverList;
    for (const QString &server : servers.split(u','))
        serverList << server.trimmed();
    QList<int> portList;
    for (const QString &port : ports.split(u',')) {
        bool number = false;
        const int value = port.trimmed().toInt(&number);
        if (number)
            portList << value;
    }
    ConnectionSocket found;
    for (const Candidate &candidate : std::as_const(added))
        if (isServer(candidate.peer, serverList, portList))
            found.candidates << candidate.socket;
    return found;
}

struct StatementDeadline::Watch {
    Clock::time_point cancelAt;
    Clock::time_point dropAt;
    std::chrono::milliseconds grace{0};
    ConnectionSocket socket;
    StatementCancel cancel;
    std::atomic<bool> passed{false};
    bool cut = false; // the watchdog shut the socket down (under its lock)
    // The call's end and the cancel's sending meet here.
    std::mutex mutex;
    std::condition_variable sent;
    bool ended = false;
    bool sending = false;
};

namespace {

using Watch = StatementDeadline::Watch;

// Sends the cancel of `watch` from a connection of its own, only while the
// call still runs: the server's cancel ends whatever statement the session
// runs when it arrives, and one sent after the call returned could end the
// next statement of the connection. Its sending holds up the call's end
// (~StatementDeadline); once the cancel was sent, the server has the signal
// before it reads the next statement, and a session that is idle by then
// drops it.
void sendCancel(const std::shared_ptr<Watch> &watch)
{
    const auto ended = [&watch] {
        std::lock_guard lock(watch->mutex);
        return watch->ended;
    };
    // Outside the openings' lock: a cancel that waits long for its
    // connection (the server gone, a network that drops what is sent) holds
    // up no opening, however late its statement ended. An opening that
    // meanwhile adds a socket to the same server keeps both (see
    // ConnectionSocket), and this one is closed when the cancel ends.
    OdbcLink link;
    if (ended() || !link.connect(watch->cancel.connection))
        return;
    {
        std::lock_guard lock(watch->mutex);
        if (watch->ended)
            return;
        watch->sending = true;
    }
    link.run(watch->cancel.sql);
    {
        std::lock_guard lock(watch->mutex);
        watch->sending = false;
    }
    watch->sent.notify_all();
}

// One thread for every deadline of the process: it sleeps until the
// earliest one, and is woken only by a watch whose deadline comes before
// it. A watch that ends leaves it asleep: it wakes at the earliest deadline
// it knew of, finds that watch gone, and sleeps until the next.
class Watchdog
{
public:
    using Clock = StatementDeadline::Clock;

    static Watchdog &instance()
    {
        static Watchdog watchdog;
        return watchdog;
    }

    void add(const std::shared_ptr<Watch> &watch)
    {
        bool earlier = false;
        {
            std::lock_guard lock(mutex_);
            watches_.push_back(watch);
            earlier = watch->cancelAt < wakeAt_;
        }
        if (earlier)
            woken_.notify_one();
    }
    // False when the watch was no longer watched: its socket was shut down.
    bool remove(const std::shared_ptr<Watch> &watch)
    {
        std::lock_guard lock(mutex_);
        const auto it = std::find(watches_.begin(), watches_.end(), watch);
        if (it == watches_.end())
            return false;
        *it = std::move(watches_.back());
        watches_.pop_back();
        return true;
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
                const std::shared_ptr<Watch> &watch = *it;
                if (!watch->passed && now >= watch->cancelAt) {
                    watch->passed = true;
                    // The cancel may wait for an answer that never comes: it
                    // must not hold up the drop.
                    if (watch->cancel.isValid())
                        std::thread(sendCancel, watch).detach();
                }
                if (watch->passed && now >= watch->dropAt) {
                    // Still waiting: removed under the lock, so the call has
                    // not returned and its connection, socket and all, is
                    // still open.
                    watch->cut = shutDown(watch->socket);
                    it = watches_.erase(it);
                    continue;
                }
                next = std::min(next, watch->passed ? watch->dropAt : watch->cancelAt);
                ++it;
            }
            wakeAt_ = next;
            if (next == Clock::time_point::max())
                woken_.wait(lock);
            else
                woken_.wait_until(lock, next);
        }
    }

    std::mutex mutex_;
    std::condition_variable woken_;
    std::vector<std::shared_ptr<Watch>> watches_;
    // When the thread wakes by itself next (it may wake sooner).
    Clock::time_point wakeAt_ = Clock::time_point::max();
    bool stop_ = false;
    std::thread thread_;
};

} // namespace

StatementDeadline::StatementDeadline(std::chrono::milliseconds limit, std::chrono::milliseconds grace,
                                     ConnectionSocket socket, StatementCancel cancel)
{
    if (limit.count() <= 0)
        return;
    watch_ = std::make_shared<Watch>();
    watch_->cancelAt = Clock::now() + limit;
    watch_->dropAt = watch_->cancelAt + grace;
    watch_->grace = grace;
    watch_->socket = std::move(socket);
    watch_->cancel = std::move(cancel);
    Watchdog::instance().add(watch_);
}

StatementDeadline::~StatementDeadline()
{
    if (!watch_)
        return;
    // A socket the watchdog shut down leaves the session unreachable: a
    // cancel still on its way can end no later statement.
    const bool cut = !Watchdog::instance().remove(watch_) && watch_->cut;
    std::unique_lock lock(watch_->mutex);
    watch_->ended = true;
    if (cut || !watch_->sending)
        return;
    // A cancel the server takes longer than the grace to answer: the
    // connection is given up rather than have it reach what runs next.
    if (!watch_->sent.wait_for(lock, watch_->grace, [this] { return !watch_->sending; }))
        shutDown(watch_->socket);
}

bool StatementDeadline::passed() const
{
    return watch_ && watch_->passed;
}
