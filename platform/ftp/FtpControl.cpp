/*
 * An FTP client on two QTcpSockets: a control connection whose bytes an FtpReplyReader turns into
 * whole replies, and one passive data connection per transfer that moves a local QFile. Each
 * command goes through send(), which records its kind in lastSent_; onReply() uses that kind to
 * read the answer (data port, working directory, upload outcome) before passing it on as
 * ServerResponse. The expected order is connect, greeting, login, Pasv, OpenDataConnection, then
 * one transfer command. File bytes start to move only once the data socket is connected and, for
 * an upload, the server has also sent its 1xx. endTransfer() and dropData() reset the transfer and
 * data state shared by all these paths.
 */
#include "platform/ftp/FtpControl.h"

#include <QRegularExpression>

#include <optional>

namespace platform {
namespace {

// The not-connected number, in the same scheme as ReportedSocketError; send() emits it when the
// control socket is not in ConnectedState.
constexpr int kSocketNotConnected = 57;

// The Windows Sockets number less 10000 for a Qt socket error; nullopt for
// errors that have none. A closing by the peer is a state, not an error.
std::optional<int> ReportedSocketError(QAbstractSocket::SocketError error)
{
    // Each listed Qt error maps to one fixed number, e.g. ConnectionRefusedError gives 61; the
    // rest, RemoteHostClosedError among them, fall to nullopt.
    switch (error) {
    case QAbstractSocket::ConnectionRefusedError: return 61;
    case QAbstractSocket::HostNotFoundError: return 1001;
    case QAbstractSocket::SocketTimeoutError: return 60;
    case QAbstractSocket::SocketAccessError: return 13;
    case QAbstractSocket::SocketResourceError: return 55;
    case QAbstractSocket::DatagramTooLargeError: return 40;
    case QAbstractSocket::NetworkError: return 51;
    case QAbstractSocket::AddressInUseError: return 48;
    case QAbstractSocket::SocketAddressNotAvailableError: return 49;
    case QAbstractSocket::UnsupportedSocketOperationError: return 45;
    default: return std::nullopt;
    }
}

// The data port of a 227 reply: the last two of six numbers "h1,h2,h3,h4,p1,p2"
// (each 0 to 255), p1 * 256 + p2. The four address numbers are not used.
std::optional<quint16> PassivePort(const QString &text)
{
    // Static so that the pattern is compiled once for every 227 reply.
    static const QRegularExpression numbers(
        QStringLiteral("(\\d{1,3}),(\\d{1,3}),(\\d{1,3}),(\\d{1,3}),(\\d{1,3}),(\\d{1,3})"));
    // The search starts at index 3, so the first three characters never count as a number. For
    // "(1,2,3,4,19,137)" the groups are 1, 2, 3, 4, 19 and 137.
    const QRegularExpressionMatch match = numbers.match(text, 3);
    if (!match.hasMatch())
        return std::nullopt;
    // A match such as 300 is refused as a whole rather than wrapped into a byte.
    for (int i = 1; i <= 6; ++i)
        if (match.captured(i).toInt() > 255)
            return std::nullopt;
    // 19 * 256 + 137 gives port 5001; a zero port would make OpenDataConnection refuse, so it is
    // reported as no port.
    const int port = match.captured(5).toInt() * 256 + match.captured(6).toInt();
    if (port == 0)
        return std::nullopt;
    return quint16(port);
}

// The path of a 257 reply: the text between the first double quote and the
// next single one, with doubled quotes standing for one.
std::optional<QString> QuotedPath(const QString &text)
{
    // Only the first line of a multi-line reply is searched.
    const QString first = text.section(QStringLiteral("\r\n"), 0, 0);
    qsizetype i = first.indexOf(QLatin1Char('"'));
    if (i < 0)
        return std::nullopt;
    QString path;
    // For 257 "/a""b" is current the loop yields /a"b; a line with no closing quote yields
    // nullopt, leaving WorkingDirectory unchanged.
    for (++i; i < first.size(); ++i) {
        if (first[i] != QLatin1Char('"')) {
            path.append(first[i]);
        } else if (i + 1 < first.size() && first[i + 1] == QLatin1Char('"')) {
            path.append(QLatin1Char('"'));
            ++i;
        } else {
            return path;
        }
    }
    return std::nullopt;
}

} // namespace

FtpControl::FtpControl(QObject *parent) : QObject(parent) {}

// No signals are emitted here; the file is closed before its socket is dropped.
FtpControl::~FtpControl()
{
    endTransfer();
    dropData();
    dropControl();
}

void FtpControl::setHostName(const QString &name)
{
    hostName_ = name;
    addressSetLast_ = false;
}

void FtpControl::setHostAddress(const QString &address)
{
    hostAddress_ = address;
    addressSetLast_ = true;
}

// Each call starts a new session: the old sockets go, and the reader is reset so that a half-read
// reply of the old server is not joined to the new one's greeting.
void FtpControl::ConnectToAccessControlChannel()
{
    endTransfer();
    dropData();
    dropControl();
    reader_.reset();
    lastSent_ = Sent::None;
    dataPort_ = 0;

    // With only a name set and addressSetLast_ false, the name is used; an empty choice falls back
    // to the other value.
    QString host = addressSetLast_ ? hostAddress_ : hostName_;
    if (host.isEmpty())
        host = addressSetLast_ ? hostName_ : hostAddress_;

    // Parented to this, so the socket goes with the control even if dropControl never runs.
    auto *socket = new QTcpSocket(this);
    control_ = socket;
    connect(socket, &QTcpSocket::connected, this, [this] { controlUp_ = true; });
    connect(socket, &QTcpSocket::readyRead, this, &FtpControl::onControlReadyRead);
    connect(socket, &QTcpSocket::errorOccurred, this, &FtpControl::onControlError);
    connect(socket, &QTcpSocket::disconnected, this, &FtpControl::onControlDisconnected);
    socket->connectToHost(host, quint16(accessPort_));
}

void FtpControl::dropControl()
{
    if (control_) {
        // Disconnected first, so that abort() fires none of our slots; deleteLater because this
        // may run inside one of the socket's own signals.
        control_->disconnect(this);
        control_->abort();
        control_->deleteLater();
        control_ = nullptr;
    }
    controlUp_ = false;
    greeted_ = false;
}

// Returns whether the socket was connected, so callers emit FtpDataClosed only for a connection
// that was actually up.
bool FtpControl::dropData()
{
    if (!data_)
        return false;
    data_->disconnect(this);
    data_->abort();
    data_->deleteLater();
    data_ = nullptr;
    const bool wasConnected = dataConnected_;
    dataConnected_ = false;
    return wasConnected;
}

void FtpControl::reportSocketError(QAbstractSocket::SocketError error, const QString &text)
{
    if (const std::optional<int> reported = ReportedSocketError(error))
        emit WSAError(*reported);
    else
        emit InternetError(kFtpConnectionAborted, text);
}

void FtpControl::onControlError(QAbstractSocket::SocketError error)
{
    if (error == QAbstractSocket::RemoteHostClosedError || !control_)
        return; // disconnected() follows
    const QString text = control_->errorString();
    if (!controlUp_)
        dropControl(); // the connection never came up: nothing else will follow
    reportSocketError(error, text);
}

void FtpControl::onControlDisconnected()
{
    // Read before dropControl() clears it, so a connection that never came up reports no
    // FtpControlClosed.
    const bool wasUp = controlUp_;
    endTransfer();
    const bool dataWasUp = dropData();
    dropControl();
    // FtpDataClosed always comes before FtpControlClosed.
    if (dataWasUp)
        emit StateChanged(FtpDataClosed);
    if (wasUp)
        emit StateChanged(FtpControlClosed);
}

void FtpControl::onControlReadyRead()
{
    // A QPointer copy, because handlers of the signals below may drop or replace control_ and
    // delete the socket later.
    const QPointer<QTcpSocket> socket = control_;
    if (!socket)
        return;
    const QByteArray bytes = socket->readAll();
    if (bytes.isEmpty())
        return;
    emit AccessControlPacketReceived(QString::fromUtf8(bytes));
    // feed() returns only complete replies; a partial line stays in the reader until more bytes
    // come.
    const QList<FtpReply> replies = reader_.feed(bytes);
    for (const FtpReply &reply : replies) {
        if (!socket || control_ != socket)
            return; // closed or replaced while a reply was handled
        onReply(reply);
    }
}

void FtpControl::onReply(const FtpReply &reply)
{
    // Until the greeting, every reply is only passed on: a 1xx keeps waiting, a 2xx opens the
    // session, and anything else closes it.
    if (!greeted_) {
        emit ServerResponse(reply.code, reply.text);
        if (!control_ || reply.code < 200)
            return; // 120: the server is ready later
        if (reply.code < 300) {
            greeted_ = true;
            emit StateChanged(FtpControlConnected);
            return;
        }
        // The server refuses the session (421, 5xx): it is over.
        const bool dataWasUp = dropData();
        dropControl();
        if (dataWasUp)
            emit StateChanged(FtpDataClosed);
        emit StateChanged(FtpControlClosed);
        return;
    }

    // The reply is matched to the last command sent; a reply arriving after a later command would
    // be read as that command's.
    bool portSet = false;
    switch (lastSent_) {
    case Sent::Pasv:
        if (reply.code == 227) {
            const std::optional<quint16> port = PassivePort(reply.text);
            // A 227 that cannot be parsed leaves the port at 0 and emits no FtpDataPortSet.
            dataPort_ = port.value_or(0);
            portSet = port.has_value();
        }
        break;
    case Sent::Pwd:
        if (reply.code == 257)
            if (const std::optional<QString> path = QuotedPath(reply.text))
                workingDirectory_ = *path;
        break;
    // uploadWhole_ is false from beginTransfer until finishUploadWhenWritten has queued the whole
    // file.
    case Sent::Upload:
        // A server may take the end of the data connection for the end of
        // the file: a file of which we did not send everything is no success.
        if (reply.code >= 200 && reply.code < 300 && !uploadWhole_) {
            endTransfer();
            if (dropData())
                emit StateChanged(FtpDataClosed);
            emit InternetError(kFtpConnectionAborted, QStringLiteral("The upload ended before the whole file was sent"));
        }
        // A 1xx to STOR or APPE releases the writing; if the data socket is not yet up,
        // onDataConnected starts it instead.
        if (transfer_ == Transfer::Upload && reply.code < 200) {
            serverReady_ = true;
            if (dataConnected_)
                writeNextChunk();
        }
        [[fallthrough]];
    case Sent::Download:
        // A 4xx or 5xx to any transfer command ends it and drops the data connection, so that no
        // more bytes are moved into or out of the file.
        if (reply.code >= 400 && transfer_ != Transfer::None) {
            endTransfer();
            if (dropData())
                emit StateChanged(FtpDataClosed);
        }
        break;
    default:
        break;
    }
    // ServerResponse precedes FtpDataPortSet, so that a handler of the port signal already has the
    // reply.
    emit ServerResponse(reply.code, reply.text);
    if (portSet)
        emit StateChanged(FtpDataPortSet);
    if (lastSent_ == Sent::Quit && reply.code == 221 && control_) {
        // The session is over: closed here rather than whenever the server
        // gets round to it, so that a new login finds no half-closed one.
        QTcpSocket *socket = control_;
        socket->disconnect(this);
        socket->disconnectFromHost();
        socket->deleteLater();
        // With control_ cleared, the dropControl() inside onControlDisconnected only resets flags,
        // while controlUp_ is still true, so FtpControlClosed is emitted.
        control_ = nullptr;
        onControlDisconnected();
    }
}

bool FtpControl::send(const char *verb, const QString &argument, Sent kind)
{
    // Every command fails here while connecting or after a close; lastSent_ stays as it was.
    if (!control_ || control_->state() != QAbstractSocket::ConnectedState) {
        emit WSAError(kSocketNotConnected);
        return false;
    }
    // A line break would end the command early and let the rest pass for one
    // of its own.
    if (argument.contains(QLatin1Char('\r')) || argument.contains(QLatin1Char('\n')) ||
        argument.contains(QChar(0))) {
        emit InternetError(kFtpBadParameter, QStringLiteral("Line break in a command argument"));
        return false;
    }
    // "CWD" with "/pub" gives "CWD /pub\r\n"; an empty argument sends the verb alone.
    QByteArray line(verb);
    if (!argument.isEmpty())
        line += ' ' + argument.toUtf8();
    line += "\r\n";
    // Set before writing, so that onReply reads the next reply as the answer to this command.
    lastSent_ = kind;
    control_->write(line);
    return true;
}

void FtpControl::User() { send("USER", loginName_, Sent::Other); }
void FtpControl::Pass() { send("PASS", password_, Sent::Other); }
void FtpControl::Cwd() { send("CWD", workingDirectory_, Sent::Other); }
void FtpControl::Cdup() { send("CDUP", QString(), Sent::Other); }
void FtpControl::Quit() { send("QUIT", QString(), Sent::Quit); }
void FtpControl::Type() { send("TYPE", transferType_, Sent::Other); }
void FtpControl::Pwd() { send("PWD", QString(), Sent::Pwd); }
void FtpControl::Syst() { send("SYST", QString(), Sent::Other); }
void FtpControl::Rnfr() { send("RNFR", remoteFileName_, Sent::Other); }
void FtpControl::Rnto() { send("RNTO", renameToFileName_, Sent::Other); }

void FtpControl::Pasv()
{
    // Cleared before sending, so that OpenDataConnection refuses until this PASV's own 227 gives a
    // port.
    dataPort_ = 0;
    send("PASV", QString(), Sent::Pasv);
}

void FtpControl::Stor()
{
    // beginTransfer opens the local file; when the command cannot be sent, endTransfer closes it
    // again.
    if (beginTransfer(Transfer::Upload) && !send("STOR", remoteFileName_, Sent::Upload))
        endTransfer();
}

void FtpControl::Appe()
{
    if (beginTransfer(Transfer::Upload) && !send("APPE", remoteFileName_, Sent::Upload))
        endTransfer();
}

void FtpControl::Retr()
{
    if (!beginTransfer(Transfer::Download))
        return;
    // Data that arrived before transfer_ became Download was left buffered on the socket; it is
    // read into the file right after the command goes out.
    if (!send("RETR", remoteFileName_, Sent::Download))
        endTransfer();
    else
        onDataReadyRead();
}

void FtpControl::List()
{
    if (!beginTransfer(Transfer::Download))
        return;
    if (!send("LIST", QString(), Sent::Download))
        endTransfer();
    else
        onDataReadyRead();
}

bool FtpControl::beginTransfer(Transfer kind)
{
    // A previous transfer's file is closed before the new file is opened.
    endTransfer();
    // Without a data connection the server would wait for one forever.
    if (!data_) {
        emit InternetError(kFtpCannotConnect, QStringLiteral("No data connection"));
        return false;
    }
    file_.setFileName(localFileName_);
    // A download truncates an existing local file.
    const QIODevice::OpenMode mode =
        kind == Transfer::Upload ? QIODevice::ReadOnly : QIODevice::WriteOnly | QIODevice::Truncate;
    if (localFileName_.isEmpty() || !file_.open(mode)) {
        emit InternetError(kFtpBadParameter, localFileName_.isEmpty() ? QStringLiteral("No local file name")
                                                                      : file_.errorString());
        return false;
    }
    transfer_ = kind;
    uploadWhole_ = kind != Transfer::Upload;
    return true;
}

void FtpControl::failTransfer(const QString &why)
{
    endTransfer();
    if (dropData())
        emit StateChanged(FtpDataClosed);
    emit InternetError(kFtpBadParameter, why);
}

void FtpControl::endTransfer()
{
    // Leaves the data socket and uploadWhole_ as they are; callers drop the socket themselves
    // where needed.
    file_.close();
    transfer_ = Transfer::None;
    serverReady_ = false;
    queuedChunks_.clear();
    writtenOfFirst_ = 0;
    fileSent_ = false;
}

void FtpControl::OpenDataConnection()
{
    endTransfer();
    if (dropData())
        emit StateChanged(FtpDataClosed);
    // Read and cleared before the checks, so a refused attempt also uses up the port.
    const quint16 port = dataPort_;
    dataPort_ = 0; // a passive port serves one connection
    if (!control_ || control_->state() != QAbstractSocket::ConnectedState || port == 0) {
        emit InternetError(kFtpCannotConnect, QStringLiteral("No data port from the server"));
        return;
    }
    auto *socket = new QTcpSocket(this);
    data_ = socket;
    dataConnected_ = false;
    connect(socket, &QTcpSocket::connected, this, &FtpControl::onDataConnected);
    connect(socket, &QTcpSocket::readyRead, this, &FtpControl::onDataReadyRead);
    connect(socket, &QTcpSocket::bytesWritten, this, &FtpControl::onDataBytesWritten);
    connect(socket, &QTcpSocket::errorOccurred, this, &FtpControl::onDataError);
    connect(socket, &QTcpSocket::disconnected, this, &FtpControl::onDataDisconnected);
    socket->connectToHost(control_->peerAddress(), port);
}

void FtpControl::CleanupDataConnection()
{
    endTransfer();
    if (dropData())
        emit StateChanged(FtpDataClosed);
}

void FtpControl::onDataConnected()
{
    dataConnected_ = true;
    emit StateChanged(FtpDataConnected);
    // Writing starts on whichever comes last, this connection or the server's 1xx.
    if (data_ && transfer_ == Transfer::Upload && serverReady_)
        writeNextChunk();
}

void FtpControl::writeNextChunk()
{
    // Refills only below 256 KiB queued. From an empty queue the loop reads 32767-byte chunks
    // until 1 MiB is queued: 32 chunks are 1048544 bytes, so 33 chunks, 1081311 bytes, go out.
    if (!data_ || transfer_ != Transfer::Upload || fileSent_ || data_->bytesToWrite() >= kFtpQueueLowBytes)
        return;
    while (data_->bytesToWrite() < kFtpQueueHighBytes) {
        const QByteArray chunk = file_.read(kFtpChunkBytes);
        // An empty read at the end of the file marks it sent; an empty file is sent at once and
        // then closed.
        if (chunk.isEmpty()) {
            if (!file_.atEnd()) {
                failTransfer(file_.errorString());
                return;
            }
            fileSent_ = true;
            break;
        }
        queuedChunks_.push_back(chunk.size());
        data_->write(chunk);
    }
    finishUploadWhenWritten();
}

void FtpControl::finishUploadWhenWritten()
{
    // Waits until bytesWritten has accounted for every queued chunk.
    if (!fileSent_ || !queuedChunks_.empty())
        return;
    endTransfer();
    // All written: closing the data connection tells the server the file ends.
    uploadWhole_ = true;
    data_->disconnectFromHost();
}

void FtpControl::onDataBytesWritten(qint64 bytes)
{
    if (transfer_ != Transfer::Upload || queuedChunks_.empty())
        return;
    // With two 32767-byte chunks queued, 40000 bytes written pop the first, leave 7233 counted
    // toward the second and emit one signal.
    writtenOfFirst_ += bytes;
    // One packet signal per chunk written whole, as a chunk at a time gave.
    while (!queuedChunks_.empty() && writtenOfFirst_ >= queuedChunks_.front()) {
        const qint64 chunk = queuedChunks_.front();
        queuedChunks_.pop_front();
        writtenOfFirst_ -= chunk;
        emit DataControlPacketSent(int(chunk));
        // The handler may have run the event loop or ended the transfer.
        if (!data_ || transfer_ != Transfer::Upload)
            return;
    }
    if (fileSent_)
        finishUploadWhenWritten();
    else
        writeNextChunk();
}

void FtpControl::onDataReadyRead()
{
    // Reads stop whenever no download is under way, so bytes stay buffered on the socket until
    // RETR or LIST starts one.
    while (data_ && transfer_ == Transfer::Download && data_->isReadable() && data_->bytesAvailable() > 0) {
        const QByteArray packet = data_->read(kFtpChunkBytes);
        if (packet.isEmpty())
            break;
        // A short write to the file ends the transfer and drops the data connection.
        if (file_.write(packet) != packet.size()) {
            failTransfer(file_.errorString());
            return;
        }
        emit DataControlPacketReceived(packet, int(packet.size()));
    }
}

void FtpControl::onDataError(QAbstractSocket::SocketError error)
{
    if (error == QAbstractSocket::RemoteHostClosedError || !data_)
        return; // disconnected() follows
    const QString text = data_->errorString();
    // A connected data socket is kept after an error; only the error is reported.
    if (!dataConnected_) {
        // The data connection never came up.
        endTransfer();
        dropData();
    }
    reportSocketError(error, text);
}

void FtpControl::onDataDisconnected()
{
    onDataReadyRead(); // what is still buffered belongs to the file
    // Taken before endTransfer resets transfer_, so that FtpFileClosed follows only a download;
    // FtpDataClosed comes first.
    const bool downloaded = transfer_ == Transfer::Download;
    if (downloaded)
        file_.flush();
    endTransfer();
    const bool wasConnected = dropData();
    if (wasConnected)
        emit StateChanged(FtpDataClosed);
    if (downloaded)
        emit StateChanged(FtpFileClosed);
    // An upload closed under us is cut short: the server's reply tells it
    // (and a confirmation of it is refused in onReply).
}

} // namespace platform
