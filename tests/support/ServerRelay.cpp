/*
 * A test-side relay that accepts TCP connections on a loopback port and pairs each one with a
 * fresh connection to the server's Unix socket, copying bytes between the two on its own thread.
 * The test's thread only changes shared state under mutex_ (mode, holding, pending trigger) and
 * writes a byte to the wake pipe, so run() rebuilds its poll set from that state. Silence comes
 * from socket filters, stalling from simply not polling the pairs, and a restart from closing the
 * pairs that are not held. A trigger set by afterProgramMessages or afterProgramMessageHolding
 * runs its callback on the relay's thread between two polls.
 */
#include "tests/support/ServerRelay.h"

#include "platform/data/OdbcDsn.h"

#include <QFile>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <linux/filter.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A socket filter that keeps no packet: the socket's TCP never sees them.
void dropEverything(int fd)
{
    static sock_filter dropAll[] = {{BPF_RET | BPF_K, 0, 0, 0}};
    const sock_fprog program = {1, dropAll};
    ::setsockopt(fd, SOL_SOCKET, SO_ATTACH_FILTER, &program, sizeof program);
}

// Detaching from a socket that has no filter fails; the result is ignored either way.
void dropNothing(int fd)
{
    int unused = 0;
    ::setsockopt(fd, SOL_SOCKET, SO_DETACH_FILTER, &unused, sizeof unused);
}

// Returns -1 when the socket can't be made, the path is too long, or connect fails. The >= test
// keeps at least one zero byte at the end of the zeroed sun_path.
int connectToServer(const QString &path)
{
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    const QByteArray name = QFile::encodeName(path);
    if (fd < 0 || size_t(name.size()) >= sizeof address.sun_path) {
        if (fd >= 0)
            ::close(fd);
        return -1;
    }
    std::memcpy(address.sun_path, name.constData(), size_t(name.size()));
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0) {
        ::close(fd);
        return -1;
    }
    return fd;
}

// Moves what `from` has to `to`, and tells whether it held `text` (when
// given); false when `from` ended or failed.
bool forward(int from, int to, const QByteArray &text = {}, bool *held = nullptr)
{
    // One call moves one read of at most 64 KiB, so a statement longer than that spans several
    // reads and counts as several messages.
    char buffer[65536];
    const ssize_t n = ::read(from, buffer, sizeof buffer);
    if (n <= 0)
        return false;
    // Only this one read is searched, so `text` split across two reads is not found.
    if (held && !text.isEmpty())
        *held = QByteArrayView(buffer, n).contains(text);
    // Loops because send may take only part of the bytes.
    for (ssize_t done = 0; done < n;) {
        // A side that closed fails the write rather than end the process.
        const ssize_t written = ::send(to, buffer + done, size_t(n - done), MSG_NOSIGNAL);
        if (written <= 0)
            return false;
        done += written;
    }
    return true;
}

} // namespace

// On any failure this returns early with port_ still 0 and no thread started; whatever was opened
// is closed by the destructor. The zeroed address asks for port 0, so the kernel picks a free port
// and getsockname reads it back.
ServerRelay::ServerRelay(const QString &socketFolder) : serverSocket_(socketFolder + QStringLiteral("/.s.PGSQL.5432"))
{
    int wake[2];
    if (::pipe2(wake, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    wakeRead_ = wake[0];
    wakeWrite_ = wake[1];
    listener_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof address;
    if (listener_ < 0 || ::bind(listener_, reinterpret_cast<sockaddr *>(&address), sizeof address) != 0 ||
        ::listen(listener_, 16) != 0 || ::getsockname(listener_, reinterpret_cast<sockaddr *>(&address), &length) != 0)
        return;
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] { run(); });
}

// The thread is stopped and joined before any descriptor is closed, so it never polls or reads a
// closed one.
ServerRelay::~ServerRelay()
{
    stop_ = true;
    wake();
    if (thread_.joinable())
        thread_.join();
    for (const Pair &pair : pairs_) {
        ::close(pair.client);
        ::close(pair.server);
    }
    for (const int fd : {listener_, wakeRead_, wakeWrite_})
        if (fd >= 0)
            ::close(fd);
}

void ServerRelay::silence()
{
    std::lock_guard lock(mutex_);
    mode_ = Mode::Silent;
    // A connection the relay accepts later inherits the listener's filter.
    dropEverything(listener_);
    // Filters the existing client sockets too, so packets on open connections also go
    // unacknowledged.
    for (const Pair &pair : pairs_)
        dropEverything(pair.client);
    // Every state change ends with a wake so that run() leaves poll and rebuilds its watch list.
    wake();
}

void ServerRelay::stall()
{
    std::lock_guard lock(mutex_);
    mode_ = Mode::Stalled;
    wake();
}

void ServerRelay::afterProgramMessages(int messages, std::function<void(ServerRelay &)> then)
{
    std::lock_guard lock(mutex_);
    messagesBeforeThen_ = messages;
    thenAfterText_.clear();
    then_ = std::move(then);
    wake();
}

void ServerRelay::afterProgramMessageHolding(const QByteArray &text, std::function<void(ServerRelay &)> then)
{
    std::lock_guard lock(mutex_);
    messagesBeforeThen_ = -1;
    thenAfterText_ = text;
    then_ = std::move(then);
    wake();
}

void ServerRelay::holdNewConnections()
{
    std::lock_guard lock(mutex_);
    holdNew_ = true;
    wake();
}

void ServerRelay::resume()
{
    std::lock_guard lock(mutex_);
    holdNew_ = false;
    for (Pair &pair : pairs_)
        pair.held = false;
    // Pairs a silence cut are closed here rather than resumed. After a stall they are kept, and
    // their unread data flows once they are polled again.
    if (mode_ == Mode::Silent) {
        for (const Pair &pair : pairs_) {
            ::close(pair.client);
            ::close(pair.server);
        }
        pairs_.clear();
    }
    mode_ = Mode::Forwarding;
    dropNothing(listener_);
    wake();
}

void ServerRelay::restartKeepingHeld()
{
    std::lock_guard lock(mutex_);
    holdNew_ = false;
    // Held pairs stay in the list with held still set; only connections made afterwards are
    // served, since holdNew_ is cleared.
    for (auto pair = pairs_.begin(); pair != pairs_.end();) {
        if (pair->held) {
            ++pair;
            continue;
        }
        ::close(pair->client);
        ::close(pair->server);
        pair = pairs_.erase(pair);
    }
    mode_ = Mode::Forwarding;
    dropNothing(listener_);
    wake();
}

int ServerRelay::connectionAttempts() const
{
    // The silence's filter drops an attempt at the listener, which counts
    // what it dropped.
    unsigned int memory[SK_MEMINFO_VARS] = {};
    socklen_t length = sizeof memory;
    // When SO_MEMINFO fails, no drops are added to the count.
    const int dropped =
        ::getsockopt(listener_, SOL_SOCKET, SO_MEMINFO, memory, &length) == 0 ? int(memory[SK_MEMINFO_DROPS]) : 0;
    return takenIn_ + dropped;
}

void ServerRelay::wake()
{
    const char byte = 0;
    // The pipe is non-blocking, so a full pipe makes the write fail without blocking; the bytes
    // already there still wake poll.
    [[maybe_unused]] const ssize_t n = ::write(wakeWrite_, &byte, 1);
}

void ServerRelay::run()
{
    while (!stop_) {
        std::vector<pollfd> watched;
        {
            std::lock_guard lock(mutex_);
            watched.push_back({wakeRead_, POLLIN, 0});
            watched.push_back({listener_, POLLIN, 0});
            // While silent or stalled nothing is read: what was sent stays
            // where it is.
            if (mode_ == Mode::Forwarding)
                for (const Pair &pair : pairs_) {
                    if (pair.held)
                        continue;
                    watched.push_back({pair.client, POLLIN, 0});
                    watched.push_back({pair.server, POLLIN, 0});
                }
        }
        // Poll waits without a timeout; only the wake pipe, the listener or a pair's data ends the
        // wait.
        if (::poll(watched.data(), watched.size(), -1) < 0 && errno != EINTR)
            return;
        if (watched[0].revents) {
            char drain[64];
            // The non-blocking read returns -1 once the pipe is empty, which ends the drain.
            while (::read(wakeRead_, drain, sizeof drain) > 0) {}
        }
        std::lock_guard lock(mutex_);
        // A pair closed since the poll (resume) is no longer in the list;
        // only an accept here could reuse its numbers, so that comes last.
        for (size_t i = 2; i < watched.size(); ++i) {
            // The mode may have changed between poll and taking the lock, so it is checked again
            // for each entry.
            if (mode_ != Mode::Forwarding || !(watched[i].revents & (POLLIN | POLLHUP | POLLERR)))
                continue;
            const auto pair = std::find_if(pairs_.begin(), pairs_.end(), [&](const Pair &p) {
                return p.client == watched[i].fd || p.server == watched[i].fd;
            });
            if (pair == pairs_.end() || pair->held)
                continue;
            const bool fromClient = pair->client == watched[i].fd;
            // Once the count reaches zero, the server's answer is not passed on, so the program
            // never sees the reply to its last forwarded message.
            if (!fromClient && messagesBeforeThen_ == 0)
                continue;
            bool held = false;
            if (!forward(watched[i].fd, fromClient ? pair->server : pair->client,
                         fromClient ? thenAfterText_ : QByteArray(), &held)) {
                ::close(pair->client);
                ::close(pair->server);
                if (pair->wasHeld)
                    ++heldEnded_;
                pairs_.erase(pair);
            } else if (fromClient && messagesBeforeThen_ > 0) {
                --messagesBeforeThen_;
            } else if (held && then_) {
                thenAfterText_.clear();
                messagesBeforeThen_ = 0;
            }
        }
        // The callback calls silence() and similar methods, which lock mutex_, so the lock is
        // released around the call and taken again before the guard releases it. The loop restarts
        // because the pairs may have changed, and a waiting accept is picked up on the next poll.
        if (messagesBeforeThen_ == 0 && then_) {
            // The change of mode takes the lock itself.
            auto then = std::move(then_);
            then_ = {};
            messagesBeforeThen_ = -1;
            mutex_.unlock();
            then(*this);
            mutex_.lock();
            continue;
        }
        if (watched[1].revents & POLLIN) {
            const int client = ::accept4(listener_, nullptr, nullptr, SOCK_CLOEXEC);
            if (client >= 0) {
                // Counted even when the server connection then fails and the client is closed.
                ++takenIn_;
                const int server = connectToServer(serverSocket_);
                if (server < 0) {
                    ::close(client);
                } else {
                    // During a stall the new pair is added but never polled, so its TCP takes data
                    // in while nothing is forwarded.
                    if (mode_ == Mode::Silent)
                        dropEverything(client);
                    // held and wasHeld both start as holdNew_; held is cleared on resume, while
                    // wasHeld stays set for heldEnded_.
                    pairs_.push_back({client, server, holdNew_, holdNew_});
                }
            }
        }
    }
}

bool ServerRelay::routeDataSource(const QString &name, QString *why) const
{
    // The && stops at the first failure, so Port is not set when Servername fails, and *why holds
    // that failure's reason.
    return SetUserDataSourceAttribute(name, "Servername", QStringLiteral("127.0.0.1"), why) &&
        SetUserDataSourceAttribute(name, "Port", QString::number(port_), why);
}
