#pragma once
// A TCP relay in front of the test server, which listens on a Unix socket
// only: the programs connect to 127.0.0.1 at the relay's port as to a server
// across the network, and the relay forwards every connection to the
// server's socket. It can make the server go silent, as a server switched off
// or a pulled cable does: nothing is forwarded and nothing is answered, not
// even by TCP, while no connection is closed; or make it stall, as a server
// that still acknowledges but never answers: the relay's TCP takes in what
// is sent, and nothing goes further either way; and then forward again.
//
// Silence is made by a socket filter that drops every packet arriving at the
// relay's sockets before TCP sees it: the program's packets go unacknowledged
// and new connections unanswered, where a relay that merely stopped reading
// would still have its kernel acknowledge everything. It runs on a thread of
// its own, since the test's thread waits inside the driver.

#include <QByteArray>
#include <QString>

#include <atomic>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class ServerRelay
{
public:
    // Relays to the server whose socket lies in `socketFolder`; port() is 0
    // when the relay could not start.
    explicit ServerRelay(const QString &socketFolder);
    ~ServerRelay();
    ServerRelay(const ServerRelay &) = delete;
    ServerRelay &operator=(const ServerRelay &) = delete;

    int port() const { return port_; }
    // Points the data source `name` at the relay across the network
    // (127.0.0.1 at port()), as a workstation reaches the server; false with
    // the reason in *why.
    bool routeDataSource(const QString &name, QString *why) const;
    // The server goes silent for every connection, old and new.
    void silence();
    // The server acknowledges what is sent, also on new connections, but
    // nothing is forwarded either way.
    void stall();
    // The connections made from now on are taken in and held: nothing of
    // them is forwarded either way, while the ones there are go on as they
    // were (a server slow to take new connections).
    void holdNewConnections();
    // The server restarts: the connections it served are cut, the ones held
    // stay held, and every connection made from now on is served.
    void restartKeepingHeld();
    // The server answers again. After a silence, as one back after a power
    // cut: without the sessions the silence cut (their programs gave up on
    // them; their transactions end). After a stall, or for connections held,
    // what was held back goes on. Every new connection is forwarded.
    void resume();
    // After the next `messages` reads the relay forwards from the programs to
    // the server (a statement is one, unless it is long), `then` runs on the
    // relay's thread (silence(), stall(), restartKeepingHeld()), so that the
    // server stops answering in the middle of an action; the answer to the
    // last forwarded one is not passed on then.
    void afterProgramMessages(int messages, std::function<void(ServerRelay &)> then);
    // The same after the first message from a program that holds `text` (a
    // statement of the action, such as the write lock's), whatever the
    // program sent before it.
    void afterProgramMessageHolding(const QByteArray &text, std::function<void(ServerRelay &)> then);
    // The connections programs have tried to open through the relay so far:
    // each one it accepted, and each attempt a silence dropped (a program's
    // repeated tries of one attempt count each), so that a check can tell
    // that an action tried no connection.
    int connectionAttempts() const;

    // How many connections the relay took in; how many of those it held
    // ended since (closed by either side once forwarded).
    int connectionsTakenIn() const { return takenIn_; }
    int heldConnectionsEnded() const { return heldEnded_; }

private:
    struct Pair {
        int client = -1; // the program's side, on TCP
        int server = -1; // the server's socket
        bool held = false;
        bool wasHeld = false;
    };

    void run();
    void wake();

    QString serverSocket_;
    int listener_ = -1;
    int port_ = 0;
    int wakeRead_ = -1;
    int wakeWrite_ = -1;
    std::mutex mutex_;
    std::vector<Pair> pairs_;
    enum class Mode { Forwarding, Silent, Stalled };
    Mode mode_ = Mode::Forwarding;
    bool holdNew_ = false;
    int messagesBeforeThen_ = -1;
    QByteArray thenAfterText_;
    std::function<void(ServerRelay &)> then_;
    std::atomic<int> takenIn_{0};
    std::atomic<int> heldEnded_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};
