#pragma once
// A bound on the wait for a database server's answer that TCP cannot give.
// Keepalives and the user time-out notice a peer that stops acknowledging;
// a server (or something between) whose kernel still acknowledges but that
// never answers would keep a statement waiting inside the driver for ever.
// A StatementDeadline watches one call from another thread: when the call
// has not returned by its deadline, the work is cancelled, and when that
// does not end the call within a grace, the connection's own socket is shut
// down, which makes the driver's waiting read fail at once: the driver then
// reports the connection lost.

#include <QString>

#include <chrono>
#include <functional>
#include <memory>

// The socket through which an open connection talks to its server.
struct ConnectionSocket {
    int fd = -1;
    quint64 inode = 0; // tells the socket apart from a later one with the same number
    bool isValid() const { return fd >= 0; }
};

// The stream sockets of the process before a connection is opened; after
// it, the one socket the opening added that is connected to the server.
// Taken around the opening alone, on the thread that opens.
class SocketsBeforeOpening
{
public:
    SocketsBeforeOpening();
    ~SocketsBeforeOpening();
    SocketsBeforeOpening(const SocketsBeforeOpening &) = delete;
    SocketsBeforeOpening &operator=(const SocketsBeforeOpening &) = delete;

    // The one new stream socket connected to the server `server` at `port`:
    // a server named by a folder (beginning with "/") is reached through its
    // Unix socket "<folder>/.s.PGSQL.<port>", any other over TCP to that
    // port. Invalid when there is none, or more than one, so that no socket
    // of anything else is ever taken for the connection's.
    ConnectionSocket opened(const QString &server, int port) const;

private:
    struct Sockets;
    std::unique_ptr<Sockets> before_;
};

class StatementDeadline
{
public:
    using Clock = std::chrono::steady_clock;

    // Watches the call that follows until this object ends. After `limit`,
    // `cancel` runs on a thread of its own (it must not touch anything of the
    // call's: it may take as long as it needs and outlive the call); when the
    // call is still waiting `grace` later, `socket` is shut down. An invalid
    // socket is never shut down; a zero limit watches nothing.
    StatementDeadline(std::chrono::milliseconds limit, std::chrono::milliseconds grace, ConnectionSocket socket,
                      std::function<void()> cancel);
    ~StatementDeadline();
    StatementDeadline(const StatementDeadline &) = delete;
    StatementDeadline &operator=(const StatementDeadline &) = delete;

    // True once the deadline passed (the call was cancelled, perhaps cut).
    bool passed() const;

    struct Watch;

private:
    std::shared_ptr<Watch> watch_;
};

// Runs `sql` on a connection of its own to the data source the ODBC
// connection string `connection` names, and closes it; false when the
// connection or the statement failed. For work that must not wait on the
// program's own connection.
bool OdbcRunOnNewConnection(const QString &connection, const QString &sql);
