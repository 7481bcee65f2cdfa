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

#include <QList>
#include <QMetaType>
#include <QString>

#include <chrono>
#include <memory>

// The socket through which an open connection talks to its server. Where
// another thread connected to the same server while the connection was
// opened (the cancel of a statement that has ended, still on its way), each
// of the sockets is kept: the other is closed when its work ends, and the one
// still open when the connection's socket is needed is the connection's.
struct ConnectionSocket {
    struct Candidate {
        int fd = -1;
        quint64 inode = 0; // tells the socket apart from a later one with the same number
    };
    QList<Candidate> candidates;
    bool isValid() const { return !candidates.isEmpty(); }
};
Q_DECLARE_METATYPE(ConnectionSocket)

// The stream sockets of the process before a connection is opened; after
// it, the socket the opening added that is connected to the server. Taken
// around the opening alone, on the thread that opens; openings wait for each
// other. A cancel on its way (StatementCancel) never holds an opening up: the
// first save once the server answers again must not wait for the cancel of
// a statement that ended long ago to give up on its own connection.
class SocketsBeforeOpening
{
public:
    SocketsBeforeOpening();
    ~SocketsBeforeOpening();
    SocketsBeforeOpening(const SocketsBeforeOpening &) = delete;
    SocketsBeforeOpening &operator=(const SocketsBeforeOpening &) = delete;

    // The connected stream socket the opening added. When the opening added
    // more than one (another thread of the process connected somewhere
    // meanwhile), the ones connected to what the data source names: its
    // `servers` (the client library's host list, commas between: a folder
    // for the Unix socket "<folder>/.s.PGSQL.<port>", or a host reached over
    // TCP) at one of its `ports`. A folder is compared as the socket file it
    // holds, so that a symbolic link or another spelling of the folder names
    // the same socket. Invalid when none is left; the socket of anything
    // else is never taken for the connection's (see ConnectionSocket).
    ConnectionSocket opened(const QString &servers, const QString &ports) const;

private:
    struct Sockets;
    std::unique_ptr<Sockets> before_;
};

// What cancels a statement of a connection: `sql`, run on a connection of
// its own to the data source the ODBC connection string `connection` names.
// The server's cancel ends whatever statement the session runs when it
// arrives; a StatementDeadline sends it only while the statement it watches
// still runs, and that statement's end waits for a cancel on its way, so
// that it never reaches the statement that follows.
struct StatementCancel {
    QString connection;
    QString sql;
    bool isValid() const { return !connection.isEmpty() && !sql.isEmpty(); }
};

class StatementDeadline
{
public:
    using Clock = std::chrono::steady_clock;

    // Watches the call that follows until this object ends. After `limit`,
    // `cancel` is sent from a thread of its own; when the call is still
    // waiting `grace` later, `socket` is shut down: the one of its
    // candidates still open, none while more than one is. An invalid socket
    // is never shut down; a zero limit watches nothing. The end of the watch
    // waits for a cancel being sent (at most `grace`; past it the socket is
    // shut down, so that the cancel can reach no later statement).
    StatementDeadline(std::chrono::milliseconds limit, std::chrono::milliseconds grace, ConnectionSocket socket,
                      StatementCancel cancel);
    ~StatementDeadline();
    StatementDeadline(const StatementDeadline &) = delete;
    StatementDeadline &operator=(const StatementDeadline &) = delete;

    // True once the deadline passed (the call was cancelled, perhaps cut).
    bool passed() const;

    struct Watch;

private:
    std::shared_ptr<Watch> watch_;
};
