#pragma once
// The FTP publisher's client class. It drives the FTP control one command at a
// time and turns its events into operations that run to their end and return
// true or false: each command is sent, then the class waits, letting the event
// loop run, until the replies the control delivers settle it against a table
// of expected reply codes, an error event arrives, or nothing has been heard
// for iTimeoutValue seconds. Whoever owns the control hands its events to the
// entry points below (ForwardControlEvents does it for all of them).

#include <QDateTime>
#include <QElapsedTimer>
#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <optional>

namespace platform {
class FtpControl;
}

namespace klubbixftp {

class clsFTP : public QObject
{
    Q_OBJECT
public:
    explicit clsFTP(QObject *parent = nullptr);
    ~clsFTP() override;

    // Seconds without a sign of life before a wait gives up; 0 or less: never.
    int iTimeoutValue = 10;
    // Log whole packets instead of one line per packet.
    bool bDumpAccessPackets = false;
    bool bDumpDataPackets = false;

    qint64 lTotalDataBytesIn() const { return totalIn_; }
    qint64 lTotalDataBytesOut() const { return totalOut_; }
    bool bLoggedIn() const { return bConnected_; }

    // Operations. Every argument is optional: one not given leaves the
    // control's property as it is.
    bool bInit(platform::FtpControl *control);
    bool bLogin(const std::optional<QString> &vntHostName = {}, const std::optional<QString> &vntLoginName = {},
                const std::optional<QString> &vntPassword = {},
                const std::optional<QString> &vntWorkingDirectory = {});
    bool bGetDirectory(const std::optional<QString> &vntWorkingDirectory = {});
    bool bPutFile(const std::optional<QString> &vntLocalFileName = {},
                  const std::optional<QString> &vntRemoteFileName = {},
                  std::optional<bool> vntBinaryFile = {}, std::optional<bool> vntAppend = {});
    bool bGetFile(const std::optional<QString> &vntLocalFileName = {},
                  const std::optional<QString> &vntRemoteFileName = {},
                  std::optional<bool> vntBinaryFile = {});
    // Gives the remote file vntFromName the name vntToName (RNFR, RNTO),
    // replacing a file of that name where the server allows it.
    bool bRenameFile(const QString &vntFromName, const QString &vntToName);
    bool bLogout();
    // Ends the operation under way at its next turn; false when none runs.
    bool bAbort();
    QString sGetLastError() const;

    // True for a dotted address of four numbers 0 to 255 (up to three digits
    // each); anything else is a host name.
    static bool bIsIPAddress(const QString &text);

    // Event entry points, one per event of the control.
    void ServerResponse(int iCode, const QString &sMsg);
    void EventStateChanged(int iState);
    void AccessControlPacketReceived(const QString &packet);
    void DataControlPacketReceived(const QByteArray &packet, int bytesIn);
    void DataControlPacketSent(int bytesOut);
    void InternetError(qint32 lErrorNumber, const QString &sErrorMsg);
    void WSAError(int iErrorNumber);

signals:
    // One line of the class's log (line breaks may be inside).
    void logLine(const QString &text);

private:
    enum Command : quint8 {
        cmdUSER = 1, cmdPASS, cmdCWD, cmdCDUP, cmdQUIT, cmdPASV, cmdTYPE,
        cmdSTOR, cmdRETR, cmdLIST, cmdAPPE, cmdPWD, cmdSYST, cmdRNFR, cmdRNTO
    };
    enum ErrorType : quint8 { NoErrorType = 0, SocketErrorType = 1, InternetErrorType = 2, ClassErrorType = 3 };
    enum class WaitEnd { Done, Failed, TimedOut };
    enum class Properties { Login, Listing, Transfer };
    struct ReplyEntry {
        int iCode = 0;
        QString sMsg;
    };
    static constexpr int kReplyPositions = 15;
    static constexpr int kReplyQueueSize = 10;

    bool bExecCmd(int command);
    bool bWaitForReply(int command);
    bool bWaitForFileClosed();
    bool bConnectAccessChannel();
    bool bOpenDataChannel();
    void CloseDataChannel();
    bool bBeginFunction(const QString &name);
    void EndFunction();
    bool bCheckInit();
    bool transfer(const QString &name, const std::optional<QString> &local, const std::optional<QString> &remote,
                  std::optional<bool> binary, std::optional<bool> append);
    WaitEnd waitFor(const std::function<bool()> &done, const QElapsedTimer &since,
                    const QElapsedTimer *overall = nullptr, qint64 overallMs = 0);

    void InitReplyTables();
    void QueueReply(int iCode, const QString &sMsg);
    void ClearReplyQueue();
    bool bReplyQueued(int code) const;
    QString sQueuedReplies() const;

    void SetError(qint32 code, ErrorType type = ClassErrorType);
    void ClearError();
    bool bErrorPending() const { return iErrorType_ != NoErrorType; }
    QString sClassErrorText() const;
    void NotConnectedError();
    void HandleRuntimeError(int number, const QString &description);

    void LogLine(const QString &text);
    void LogProperties(Properties which);
    static QString Now();

    platform::FtpControl *objFTP_ = nullptr;
    bool bInitialised_ = false;
    bool bConnected_ = false;
    bool bDataChannelOpen_ = false;
    bool bFileClosed_ = false;
    bool bLoggingOut_ = false;
    QString sCurrentFunction_;
    QDateTime dtLastUserRequest_;
    // Since the command was sent or the last sign of progress: a whole reply,
    // a connection state, data moved. The bytes of a reply still incomplete
    // are no progress, so a server that trickles them cannot keep a wait going.
    QElapsedTimer dtLastEvent_;
    // Since the command was sent or data last moved: whole replies that settle
    // nothing ("150", "120") restart the time-out only within this one.
    QElapsedTimer dtLastProgress_;

    // Column c (1 to 15) holds the success codes of command c, column 15 + c
    // its failures; 0 marks the positions behind the last code.
    std::array<std::array<int, 31>, kReplyPositions + 1> iReplyTable_{};
    std::array<ReplyEntry, kReplyQueueSize + 1> ReplyQueue_{};
    int iReplyCount_ = 0;

    ErrorType iErrorType_ = NoErrorType;
    qint32 lErrorCode_ = 0;
    int iRuntimeErrorNumber_ = 0;
    QString runtimeErrorDescription_;

    qint64 totalIn_ = 0;
    qint64 totalOut_ = 0;
};

// Hands every event of the control to the class's entry points.
void ForwardControlEvents(platform::FtpControl &control, clsFTP &ftp);

} // namespace klubbixftp
