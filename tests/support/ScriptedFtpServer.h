#pragma once
// A small FTP server for tests, in the test process itself: it listens on
// 127.0.0.1 at a free port, answers each command from a table of handlers the
// test can replace, and serves passive data connections. Everything it is
// sent is recorded. It runs whenever the test's event loop runs, which the
// FTP client's waits do.

#include <QByteArray>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <functional>
#include <memory>
#include <utility>

class ScriptedFtpServer;

// One client connection and its passive data connection.
class FtpSession : public QObject
{
public:
    FtpSession(ScriptedFtpServer &server, QTcpSocket *control);

    ScriptedFtpServer &server;
    QPointer<QTcpSocket> control;

    void reply(const QByteArray &text) { raw(text + "\r\n"); }
    void raw(const QByteArray &bytes)
    {
        if (control)
            control->write(bytes);
    }
    void close()
    {
        if (control)
            control->disconnectFromHost();
    }
    // Opens a passive listener and answers 227 naming `host` ("h1,h2,h3,h4")
    // and the listener's port.
    void passive(const QByteArray &host = "127,0,0,1");
    // Once the data connection is there: 150, read to its end into the
    // server's `received`, then `finalReply` (none when empty).
    void receiveThen(const QByteArray &finalReply);
    // Once the data connection is there: 150, send `bytes`, close it, then
    // `finalReply`. With `keepOpen` the data connection stays open.
    void sendThen(const QByteArray &bytes, const QByteArray &finalReply, bool keepOpen = false);
    // Drops the data connection at once.
    void abortData()
    {
        if (data_)
            data_->abort();
    }
    // Called each time upload bytes have arrived (receiveThen).
    std::function<void()> onDataBytes;

private:
    void onCommandBytes();
    void whenData(std::function<void()> action);

    QByteArray buffer_;
    std::unique_ptr<QTcpServer> listener_;
    QPointer<QTcpSocket> data_;
    std::function<void()> pending_;
};

class ScriptedFtpServer : public QObject
{
public:
    using Handler = std::function<void(FtpSession &, const QString &argument)>;

    ScriptedFtpServer()
    {
        greeting = "220 Scripted server ready";
        handlers = {
            {"USER", [](FtpSession &s, const QString &) { s.reply("331 Password required"); }},
            {"PASS", [](FtpSession &s, const QString &) { s.reply("230 Logged in"); }},
            {"CWD", [](FtpSession &s, const QString &) { s.reply("250 Directory changed"); }},
            {"PWD", [](FtpSession &s, const QString &) { s.reply("257 \"/\" is the current directory"); }},
            {"TYPE", [](FtpSession &s, const QString &) { s.reply("200 Type set"); }},
            {"PASV", [](FtpSession &s, const QString &) { s.passive(); }},
            {"STOR", [](FtpSession &s, const QString &) { s.receiveThen("226 Transfer complete"); }},
            {"APPE", [](FtpSession &s, const QString &) { s.receiveThen("226 Transfer complete"); }},
            {"RETR", [](FtpSession &s, const QString &) { s.sendThen(s.server.download, "226 Transfer complete"); }},
            {"LIST", [](FtpSession &s, const QString &) { s.sendThen(s.server.download, "226 Transfer complete"); }},
            {"RNFR", [](FtpSession &s, const QString &) { s.reply("350 Ready for destination name"); }},
            {"RNTO", [](FtpSession &s, const QString &) { s.reply("250 Renamed"); }},
            {"QUIT", [](FtpSession &s, const QString &) {
                 s.reply("221 Goodbye");
                 s.close();
             }},
        };
        connect(&listener_, &QTcpServer::newConnection, this, [this] {
            while (QTcpSocket *socket = listener_.nextPendingConnection()) {
                auto *session = new FtpSession(*this, socket);
                session_ = session;
                ++connections;
                if (!greeting.isEmpty())
                    session->raw(greeting + "\r\n");
            }
        });
    }

    bool start() { return listener_.listen(QHostAddress::LocalHost, 0); }
    quint16 port() const { return listener_.serverPort(); }
    FtpSession *session() const { return session_; }

    // The greeting sent on connect, CR LF added; nothing when empty.
    QByteArray greeting;
    QHash<QString, Handler> handlers;
    // Every command line received, without its CR LF.
    QStringList commands;
    // The bytes of the last upload, and what RETR and LIST send.
    QByteArray received;
    QByteArray download = "-rw-r--r-- 1 ftp ftp 12 Jan 01 00:00 KlubbaV2.mdb\r\n";
    bool uploadFinished = false;
    int connections = 0;

private:
    QTcpServer listener_;
    QPointer<FtpSession> session_;
};

inline FtpSession::FtpSession(ScriptedFtpServer &srv, QTcpSocket *socket)
    : QObject(socket), server(srv), control(socket)
{
    connect(socket, &QTcpSocket::readyRead, this, &FtpSession::onCommandBytes);
}

inline void FtpSession::onCommandBytes()
{
    buffer_ += control->readAll();
    for (qsizetype end; control && (end = buffer_.indexOf("\r\n")) >= 0;) {
        const QString line = QString::fromUtf8(buffer_.left(end));
        buffer_.remove(0, end + 2);
        server.commands << line;
        const QString verb = line.section(QLatin1Char(' '), 0, 0).toUpper();
        const QString argument = line.section(QLatin1Char(' '), 1);
        const auto handler = server.handlers.constFind(verb);
        if (handler != server.handlers.cend())
            (*handler)(*this, argument);
        else
            reply("502 Command not implemented");
    }
}

inline void FtpSession::passive(const QByteArray &host)
{
    listener_ = std::make_unique<QTcpServer>();
    listener_->listen(QHostAddress::LocalHost, 0);
    connect(listener_.get(), &QTcpServer::newConnection, this, [this] {
        data_ = listener_->nextPendingConnection();
        if (pending_)
            std::exchange(pending_, {})();
    });
    const quint16 port = listener_->serverPort();
    reply("227 Entering Passive Mode (" + host + "," + QByteArray::number(port / 256) + "," +
          QByteArray::number(port % 256) + ")");
}

inline void FtpSession::whenData(std::function<void()> action)
{
    if (data_)
        action();
    else
        pending_ = std::move(action);
}

inline void FtpSession::receiveThen(const QByteArray &finalReply)
{
    server.received.clear();
    server.uploadFinished = false;
    whenData([this, finalReply] {
        reply("150 Opening data connection");
        auto take = [this] {
            if (data_ && data_->isReadable() && data_->bytesAvailable() > 0) {
                server.received += data_->readAll();
                if (onDataBytes)
                    onDataBytes();
            }
        };
        connect(data_, &QTcpSocket::readyRead, this, take);
        connect(data_, &QTcpSocket::disconnected, this, [this, take, finalReply] {
            take();
            server.uploadFinished = true;
            if (!finalReply.isEmpty())
                reply(finalReply);
        });
        take();
    });
}

inline void FtpSession::sendThen(const QByteArray &bytes, const QByteArray &finalReply, bool keepOpen)
{
    whenData([this, bytes, finalReply, keepOpen] {
        reply("150 Opening data connection");
        data_->write(bytes);
        if (keepOpen) {
            if (!finalReply.isEmpty())
                reply(finalReply);
            return;
        }
        data_->disconnectFromHost();
        if (!finalReply.isEmpty())
            reply(finalReply);
    });
}

// A STOR handler whose data connection ends after the first bytes arrived,
// and which then confirms the transfer as complete: an upload cut short that
// the server takes for a whole file.
inline ScriptedFtpServer::Handler CutShortStorHandler()
{
    return [](FtpSession &s, const QString &) {
        s.receiveThen({});
        s.onDataBytes = [&s] {
            s.onDataBytes = nullptr;
            QTimer::singleShot(0, &s, [&s] {
                s.abortData();
                s.reply("226 Transfer complete");
            });
        };
    };
}
