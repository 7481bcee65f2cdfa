#pragma once
// An FTP client control on QTcpSocket, in the shape the FTP publisher was
// written against: properties hold the connection values, one method per FTP
// command sends that command with them, and everything the server does comes
// back as signals (replies, connection states, data packets, errors). Only
// passive data connections.
//
// The data connection always goes to the control connection's peer: the
// address in a 227 reply is never used, so a server cannot send our files to
// another host.

#include "platform/ftp/FtpReplyReader.h"

#include <QFile>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTcpSocket>

#include <deque>

namespace platform {

// Connection states reported by StateChanged.
enum FtpState : int {
    FtpFileClosed = 100,          // the file of a RETR or LIST is written and closed
    FtpSocketClosed = 101,
    FtpControlClosed = 102,       // the control connection closed
    FtpDataClosed = 103,          // the data connection closed
    FtpControlConnected = 104,    // the control connection is up and the server greeted
    FtpDataConnected = 105,       // the data connection is up
    FtpDataPortSet = 106,         // a 227 reply gave the data port
    FtpListBoxesPopulated = 107,
};

// Socket errors are reported as the Windows Sockets number less 10000
// (61 connection refused, 1001 host not found, 60 timed out, ...), the numbers
// the error texts are keyed by.
constexpr int kFtpSocketNoError = -10000;
// Internet error for a parameter that cannot be used (a local file that
// cannot be opened, a command argument with a line break).
constexpr int kFtpBadParameter = 87;
// Internet error for a data connection that cannot be attempted.
constexpr int kFtpCannotConnect = 12029;
// Internet error for a socket failure without a Windows Sockets number.
constexpr int kFtpConnectionAborted = 12030;

// Data travel in pieces of at most this many bytes, one packet signal each.
constexpr qint64 kFtpChunkBytes = 32767;
// An upload keeps between these many bytes queued on the data connection: a
// chunk waiting for the one before it to be written would cost a round trip
// of the event loop per 32 KiB.
constexpr qint64 kFtpQueueLowBytes = 256 * 1024;
constexpr qint64 kFtpQueueHighBytes = 1024 * 1024;

class FtpControl : public QObject
{
    Q_OBJECT
public:
    explicit FtpControl(QObject *parent = nullptr);
    ~FtpControl() override;

    int AccessPort() const { return accessPort_; }
    void setAccessPort(int port) { accessPort_ = port; }
    // The host is reached by the one of these two set last (the other when
    // that one is empty).
    QString HostName() const { return hostName_; }
    void setHostName(const QString &name);
    QString HostAddress() const { return hostAddress_; }
    void setHostAddress(const QString &address);
    QString LoginName() const { return loginName_; }
    void setLoginName(const QString &name) { loginName_ = name; }
    QString Password() const { return password_; }
    void setPassword(const QString &password) { password_ = password; }
    QString WorkingDirectory() const { return workingDirectory_; }
    void setWorkingDirectory(const QString &directory) { workingDirectory_ = directory; }
    // "A" or "I"; the bytes are moved unchanged in both.
    QString TransferType() const { return transferType_; }
    void setTransferType(const QString &type) { transferType_ = type; }
    QString LocalFileName() const { return localFileName_; }
    void setLocalFileName(const QString &path) { localFileName_ = path; }
    QString RemoteFileName() const { return remoteFileName_; }
    void setRemoteFileName(const QString &name) { remoteFileName_ = name; }
    // The name RNTO gives the file RNFR named.
    QString RenameToFileName() const { return renameToFileName_; }
    void setRenameToFileName(const QString &name) { renameToFileName_ = name; }

    // Opens the control connection; FtpControlConnected follows the greeting.
    void ConnectToAccessControlChannel();
    // Opens the data connection to the port of the last 227 reply.
    void OpenDataConnection();
    // Drops the data connection and any transfer under way.
    void CleanupDataConnection();

    // One method per command, sent with the property values.
    void User();
    void Pass();
    void Cwd();
    void Cdup();
    void Quit(); // the session ends with its 221: FtpControlClosed follows at once
    void Pasv();
    void Type();
    void Stor(); // sends LocalFileName as RemoteFileName
    void Appe();
    void Retr(); // writes RemoteFileName to LocalFileName
    void List(); // writes the listing to LocalFileName
    void Pwd();  // a 257 reply sets WorkingDirectory
    void Syst();
    void Rnfr(); // RemoteFileName
    void Rnto(); // RenameToFileName

signals:
    void ServerResponse(int code, const QString &text);
    void StateChanged(int state);
    void AccessControlPacketReceived(const QString &packet);
    void DataControlPacketReceived(const QByteArray &packet, int bytes);
    void DataControlPacketSent(int bytes);
    void InternetError(int number, const QString &text);
    void WSAError(int number);

private:
    enum class Sent { None, Pasv, Pwd, Quit, Upload, Download, Other };
    enum class Transfer { None, Upload, Download };

    bool send(const char *verb, const QString &argument, Sent kind);
    void onControlReadyRead();
    void onControlError(QAbstractSocket::SocketError error);
    void onControlDisconnected();
    void onReply(const FtpReply &reply);
    void onDataConnected();
    void onDataReadyRead();
    void onDataBytesWritten(qint64 bytes);
    void onDataError(QAbstractSocket::SocketError error);
    void onDataDisconnected();
    bool beginTransfer(Transfer kind);
    void writeNextChunk();
    void finishUploadWhenWritten();
    void endTransfer();
    // Ends the transfer on a local file's failure: the data connection is
    // dropped and the failure reported with `why`.
    void failTransfer(const QString &why);
    void reportSocketError(QAbstractSocket::SocketError error, const QString &text);
    void dropControl();
    bool dropData(); // true when a connected data connection was dropped

    int accessPort_ = 21;
    QString hostName_, hostAddress_;
    bool addressSetLast_ = false;
    QString loginName_, password_, workingDirectory_;
    QString transferType_ = QStringLiteral("A");
    QString localFileName_, remoteFileName_, renameToFileName_;

    QPointer<QTcpSocket> control_;
    FtpReplyReader reader_;
    bool controlUp_ = false; // the control socket connected (a greeting may still be due)
    bool greeted_ = false;
    Sent lastSent_ = Sent::None;
    quint16 dataPort_ = 0;

    QPointer<QTcpSocket> data_;
    bool dataConnected_ = false;
    Transfer transfer_ = Transfer::None;
    QFile file_;
    bool serverReady_ = false;  // the server said 1xx to the upload command
    bool uploadWhole_ = true;          // every byte of the last upload's file was written
    std::deque<qint64> queuedChunks_; // sizes of the chunks handed to the socket, oldest first
    qint64 writtenOfFirst_ = 0;        // bytes of the oldest of them already written
    bool fileSent_ = false;            // the whole file is queued
};

} // namespace platform
