/*
 * Drives the FTP control one command at a time and turns its events into results and log lines.
 * Each operation is framed by bBeginFunction and EndFunction, and it sends commands through
 * bExecCmd. bExecCmd then runs a nested event loop in waitFor until a queued reply settles the
 * command. ForwardControlEvents must connect the control's signals, because replies, state changes
 * and data totals reach the class only through those handlers. Failures are kept as an error type
 * plus code, and sGetLastError turns them into text. bInit must succeed before any operation runs.
 */
#include "webpublish/ftp/clsFTP.h"

#include "webpublish/ftp/ErrorTexts.h"
#include "platform/ftp/FtpControl.h"
#include "platform/core/ProgramFolder.h"

#include <QCoreApplication>
#include <QLocale>
#include <QTimer>
#include <QWidget>

namespace klubbixftp {
namespace {

// Indexed by command number 1 to 15. Slot 0 is empty because bExecCmd rejects any number below 1
// before it reads this array.
const char *const kCommandNames[] = {nullptr, "USER", "PASS", "CWD",  "CDUP", "QUIT", "PASV", "TYPE",
                                     "STOR",  "RETR", "LIST", "APPE", "PWD",  "SYST", "RNFR", "RNTO"};
// Also the offset of the failure half of the reply table: the failure codes for command c sit in
// column 15 + c.
constexpr int kCommandCount = 15;

// Class error codes.
enum : qint32 {
    errRuntime = 1,
    errBadParameter = 2,
    errUser = 3,
    errNotInitialised = 4,
    errNegativeReply = 6,
    errControlDropped = 7,
    errTimeout = 8,
    errAborted = 10,
    errAbortIdle = 11,
    errNotConnected = 12,
};

// How often a wait wakes to look at its time-out when nothing else happens.
constexpr int kWakeMs = 100;
// A reply may be preceded by replies that settle nothing for at most this many
// time-outs, counted from the command (or the last data moved).
constexpr int kReplyLimitTimeouts = 3;

// The busy cursor goes on the control's parent widget. This returns null when there is no control
// or its parent is not a widget, and then the cursor is left unchanged.
QWidget *ParentWidget(platform::FtpControl *control)
{
    return control ? qobject_cast<QWidget *>(control->parent()) : nullptr;
}

} // namespace

clsFTP::clsFTP(QObject *parent) : QObject(parent) {}

// The control belongs to its window; the class only lets go of it.
clsFTP::~clsFTP() = default;

// Time stamp for the log's start and end lines, in the system locale's short format.
QString clsFTP::Now() { return QLocale::system().toString(QDateTime::currentDateTime(), QLocale::ShortFormat); }

// Every log line leaves through the logLine signal; the class keeps no log of its own.
void clsFTP::LogLine(const QString &text) { emit logLine(text); }

// ---- reply table and queue -------------------------------------------------

void clsFTP::InitReplyTables()
{
    LogLine(QStringLiteral("Initializing state machine..."));
    struct Row {
        int command;
        std::initializer_list<int> success, failure;
    };
    // Each row lists the reply codes that settle one command, successes first and failures second.
    const Row rows[] = {
        {cmdUSER, {230, 331}, {332, 530, 500, 501, 421}},
        {cmdPASS, {230, 202}, {332, 530, 500, 501, 503, 421}},
        {cmdCWD, {250}, {530, 500, 501, 502, 421, 550}},
        {cmdCDUP, {200}, {530, 500, 501, 502, 421, 550}},
        {cmdQUIT, {221}, {500}},
        {cmdPASV, {227}, {530, 500, 501, 502, 421}},
        {cmdTYPE, {200}, {530, 500, 501, 504, 421}},
        {cmdSTOR, {226, 250}, {425, 426, 450, 451, 551, 552, 532, 553, 452, 500, 501, 421, 530}},
        {cmdRETR, {226, 250}, {425, 426, 450, 451, 500, 501, 421, 530}},
        {cmdLIST, {226, 250}, {425, 426, 450, 451, 500, 501, 502, 421, 530}},
        {cmdAPPE, {226, 250}, {425, 426, 450, 451, 551, 552, 532, 553, 452, 500, 501, 421, 530, 550, 502}},
        {cmdPWD, {257}, {500, 501, 502, 421, 550}},
        {cmdSYST, {215}, {500, 501, 502, 421}},
        {cmdRNFR, {350}, {450, 550, 500, 501, 502, 421, 530}},
        {cmdRNTO, {250}, {532, 553, 500, 501, 502, 503, 421, 530}},
    };
    // Cleared first so every position a row leaves unfilled stays 0, which bWaitForReply reads as
    // no entry.
    iReplyTable_ = {};
    // Success codes go in column `command` and failure codes in column 15 + `command`, one code
    // per position row, starting at 1. For STOR, 226 goes to [1][cmdSTOR] and 250 to [2][cmdSTOR].
    // The longest list, APPE's 15 failures, needs at least 15 position rows.
    for (const Row &row : rows) {
        int position = 1;
        for (int code : row.success)
            iReplyTable_[position++][row.command] = code;
        position = 1;
        for (int code : row.failure)
            iReplyTable_[position++][kCommandCount + row.command] = code;
    }
}

// Slots run from 1 to kReplyQueueSize. When the queue is full, the count wraps to 1 and the next
// reply overwrites the first slot. From then on, scans see only the slots filled since the wrap.
void clsFTP::QueueReply(int iCode, const QString &sMsg)
{
    if (++iReplyCount_ > kReplyQueueSize)
        iReplyCount_ = 1;
    ReplyQueue_[iReplyCount_] = {iCode, sMsg};
}

// Empties only the slots the count covers, then resets the count. bExecCmd calls this before each
// command, so replies to an earlier command cannot settle the new one.
void clsFTP::ClearReplyQueue()
{
    for (int i = 1; i <= iReplyCount_; ++i)
        ReplyQueue_[i] = {};
    iReplyCount_ = 0;
}

// bLogin uses this to see whether USER drew 331.
bool clsFTP::bReplyQueued(int code) const
{
    for (int i = 1; i <= iReplyCount_; ++i)
        if (ReplyQueue_[i].iCode == code)
            return true;
    return false;
}

// Every queued reply text, each ended with CR LF. This is the error text shown for a negative
// reply.
QString clsFTP::sQueuedReplies() const
{
    QString texts;
    for (int i = 1; i <= iReplyCount_; ++i)
        texts += ReplyQueue_[i].sMsg + QStringLiteral("\r\n");
    return texts;
}

// ---- error record ------------------------------------------------------------

void clsFTP::SetError(qint32 code, ErrorType type)
{
    iErrorType_ = type;
    lErrorCode_ = code;
}

void clsFTP::ClearError()
{
    iErrorType_ = NoErrorType;
    lErrorCode_ = 0;
}

QString clsFTP::sClassErrorText() const
{
    // errNegativeReply reads the replies queued since the last command. Its text therefore changes
    // if another command is sent before the error is read.
    switch (lErrorCode_) {
    case errRuntime: return runtimeErrorDescription_;
    case errBadParameter: return QStringLiteral("Bad or Missing Parameter");
    case errUser: return QStringLiteral("User Error");
    case errNotInitialised:
        return QStringLiteral("Class not initialized.  bInit must be called before using any class module functions.");
    case errNegativeReply: return sQueuedReplies();
    case errControlDropped:
        return QStringLiteral("Access control channel dropped unexpectedly\r\n"
                              "You may have issued a command without successfully logging in");
    case errTimeout: return QStringLiteral("Timeout expired waiting for operation to complete");
    case errAborted: return QStringLiteral("Function was aborted (via bAbort) before completing");
    case errAbortIdle: return QStringLiteral("User called bAbort, but no function was executing");
    case errNotConnected: return QStringLiteral("Not connected to ftp server");
    default: return QStringLiteral("Unknown error (%1)").arg(lErrorCode_);
    }
}

QString clsFTP::sGetLastError() const
{
    // The type decides how lErrorCode_ is read: as a socket number, an internet number or a class
    // code. For example, SocketErrorType with code 61 gives "WSAError - Connection refused".
    switch (iErrorType_) {
    case NoErrorType: return QStringLiteral("No Error");
    case SocketErrorType: return QStringLiteral("WSAError - ") + SocketErrorText(lErrorCode_);
    case InternetErrorType: return QStringLiteral("InternetError - ") + InternetErrorText(lErrorCode_);
    case ClassErrorType: return sClassErrorText();
    }
    return QStringLiteral("Unknown Error Type!");
}

void clsFTP::NotConnectedError()
{
    LogLine(QStringLiteral("ERROR: Not connected to ftp server"));
    SetError(errNotConnected);
}

// The number and description are kept apart from lErrorCode_. lErrorCode_ becomes errRuntime, so
// sClassErrorText can return the stored description.
void clsFTP::HandleRuntimeError(int number, const QString &description)
{
    LogLine(QStringLiteral("ERROR (%1) - %2").arg(number).arg(description));
    iRuntimeErrorNumber_ = number;
    runtimeErrorDescription_ = description;
    SetError(errRuntime);
}

// ---- waiting -----------------------------------------------------------------

// Hands control to the event loop until `done`, an error recorded, or more than
// iTimeoutValue seconds since `since` (which the events may move forward), or
// more than `overallMs` since `overall` when one is given. The loop sleeps in
// the event loop; a short timer wakes it to look at the clock.
clsFTP::WaitEnd clsFTP::waitFor(const std::function<bool()> &done, const QElapsedTimer &since,
                                const QElapsedTimer *overall, qint64 overallMs)
{
    QTimer wake;
    // With no time-out set, the wake timer is not started and the loop waits on events alone, with
    // no limit.
    if (iTimeoutValue > 0)
        wake.start(kWakeMs);
    for (;;) {
        // Checked before `done`, so a recorded error wins over a condition met in the same pass.
        if (bErrorPending())
            return WaitEnd::Failed;
        if (done())
            return WaitEnd::Done;
        // Blocks until at least one event arrives. The wake timer supplies one every 100 ms, so
        // the clock checks below keep running during silence.
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        // For example, iTimeoutValue 30 ends the wait after more than 30000 ms since `since`. For
        // a reply wait, it also ends after more than 90000 ms since the last data moved.
        if (iTimeoutValue > 0 && (since.elapsed() > qint64(iTimeoutValue) * 1000 ||
                                  (overall && overall->elapsed() > overallMs))) {
            // One last look after the deadline, so a reply or error that arrived in the final pass
            // still counts.
            if (bErrorPending())
                return WaitEnd::Failed;
            return done() ? WaitEnd::Done : WaitEnd::TimedOut;
        }
    }
}

bool clsFTP::bExecCmd(int command)
{
    // Reset before sending, so a FileClosed event from an earlier transfer cannot end this
    // command's wait.
    bFileClosed_ = false;
    ClearReplyQueue();
    // An out-of-range number is reported as runtime error 5 and never reaches the control.
    if (command < 1 || command > kCommandCount) {
        LogLine(QStringLiteral("bExecCmd: ERROR - Unknown Command (%1)").arg(command));
        HandleRuntimeError(5, QStringLiteral("Invalid procedure call or argument"));
        return false;
    }
    LogLine(QStringLiteral("Calling %1...").arg(QLatin1String(kCommandNames[command])));
    switch (command) {
    case cmdUSER: objFTP_->User(); break;
    case cmdPASS: objFTP_->Pass(); break;
    case cmdCWD: objFTP_->Cwd(); break;
    case cmdCDUP: objFTP_->Cdup(); break;
    case cmdQUIT: objFTP_->Quit(); break;
    case cmdPASV: objFTP_->Pasv(); break;
    case cmdTYPE: objFTP_->Type(); break;
    case cmdSTOR: objFTP_->Stor(); break;
    case cmdRETR: objFTP_->Retr(); break;
    case cmdLIST: objFTP_->List(); break;
    case cmdAPPE: objFTP_->Appe(); break;
    case cmdPWD: objFTP_->Pwd(); break;
    case cmdSYST: objFTP_->Syst(); break;
    case cmdRNFR: objFTP_->Rnfr(); break;
    case cmdRNTO: objFTP_->Rnto(); break;
    }
    // The time-out counts from here.
    dtLastEvent_.start();
    // dtLastEvent_ measures silence; dtLastProgress_ bounds the whole wait for a settling reply.
    dtLastProgress_.start();
    return bWaitForReply(command);
}

// Scans every queued reply against this command's table column on each pass, then waits for the
// reply count to change. A listed success ends the wait, except that RETR and LIST go on to wait
// for the file to close. A listed failure, or any code of 400 or more, records errNegativeReply
// and closes the data channel. A code below 400 that is not listed, such as 150, is passed over.
bool clsFTP::bWaitForReply(int command)
{
    for (;;) {
        // Noted so the wait below can tell when a new reply has arrived.
        const int noted = iReplyCount_;
        for (int i = 1; i <= noted; ++i) {
            const int code = ReplyQueue_[i].iCode;
            const QString number = QString::number(code);
            for (int position = 1; position <= kReplyPositions; ++position) {
                const int success = iReplyTable_[position][command];
                const int failure = iReplyTable_[position][kCommandCount + command];
                if (success != 0 && code == success) {
                    LogLine(QStringLiteral("Server responded Affirmatively - ") + number);
                    if (command == cmdRETR || command == cmdLIST) {
                        LogLine(QStringLiteral("Waiting on FileClosed event to complete the command..."));
                        return bWaitForFileClosed();
                    }
                    return true;
                }
                if (failure != 0 && code == failure) {
                    LogLine(QStringLiteral("Server Responded Negatively! - ") + number);
                    SetError(errNegativeReply);
                    CloseDataChannel();
                    return false;
                }
                if (code >= 400) {
                    LogLine(QStringLiteral("Server responded with non-standard negative response code - ") + number);
                    LogLine(QStringLiteral("Requested command did not succeed."));
                    SetError(errNegativeReply);
                    CloseDataChannel();
                    return false;
                }
            }
        }
        if (noted > 0)
            LogLine(QStringLiteral("Server did not respond conclusively, waiting for more server responses..."));
        // For example, iTimeoutValue 20 gives 60000 ms. Each data packet restarts dtLastProgress_
        // and so extends this limit.
        const qint64 overallMs = qint64(kReplyLimitTimeouts) * iTimeoutValue * 1000;
        switch (waitFor([this, noted] { return iReplyCount_ != noted; }, dtLastEvent_, &dtLastProgress_, overallMs)) {
        case WaitEnd::Done:
            LogLine(QStringLiteral("Checking Response queue for new input..."));
            continue;
        case WaitEnd::TimedOut:
            LogLine(QStringLiteral("Timed out waiting for server response!"));
            SetError(errTimeout);
            return false;
        case WaitEnd::Failed:
            return false;
        }
    }
}

// The time-out counts from the affirmative reply, not from the command. A recorded error ends the
// wait and stays in place.
bool clsFTP::bWaitForFileClosed()
{
    QElapsedTimer start;
    start.start();
    if (waitFor([this] { return bFileClosed_; }, start) == WaitEnd::TimedOut) {
        LogLine(QStringLiteral("Timed out waiting for FileClosed event.  Request MAY NOT have completed"));
        SetError(errTimeout);
    }
    // Returns the flag itself, so a FileClosed event seen in the final pass still counts as
    // success.
    return bFileClosed_;
}

bool clsFTP::bConnectAccessChannel()
{
    // Already connected: bLogin on a live session goes straight on to USER.
    if (bConnected_)
        return true;
    QElapsedTimer start;
    start.start();
    LogLine(QStringLiteral("Calling ConnectToAccessControlChannel..."));
    objFTP_->ConnectToAccessControlChannel();
    const WaitEnd end = waitFor([this] { return bConnected_; }, start);
    // A connection that never came up must not read "No Error".
    if (end == WaitEnd::TimedOut)
        SetError(errTimeout);
    return end == WaitEnd::Done;
}

bool clsFTP::bOpenDataChannel()
{
    // Clears the error record so that an earlier error cannot end the waits below at once.
    ClearError();
    if (!bExecCmd(cmdPASV))
        return false;
    // Reset before asking for the connection, so only a DataConnected event after this point ends
    // the wait.
    bDataChannelOpen_ = false;
    QElapsedTimer start;
    start.start();
    objFTP_->OpenDataConnection();
    // An upload goes on at once: the control starts sending when both the data
    // connection and the server are ready.
    if (sCurrentFunction_ == QLatin1String("bPutFile"))
        return true;
    const WaitEnd end = waitFor([this] { return bDataChannelOpen_; }, start);
    if (end == WaitEnd::TimedOut)
        SetError(errTimeout);
    return end == WaitEnd::Done;
}

void clsFTP::CloseDataChannel()
{
    // Does nothing when no data connection is marked open, so every negative reply may call this
    // without a check first.
    if (!bDataChannelOpen_)
        return;
    LogLine(QStringLiteral("Closing data channel via CleanupDataConnection..."));
    objFTP_->CleanupDataConnection();
    bDataChannelOpen_ = false;
}

// ---- frame of an operation ------------------------------------------------------

bool clsFTP::bCheckInit()
{
    if (bInitialised_)
        return true;
    SetError(errNotInitialised);
    return false;
}

// Allows one operation at a time: sCurrentFunction_ acts as the lock, set here and cleared by
// EndFunction. Because every wait runs the event loop, a user action can call in while another
// operation waits, and that call is refused here.
bool clsFTP::bBeginFunction(const QString &name)
{
    if (!sCurrentFunction_.isEmpty()) {
        // Refused without touching the error record: the running operation's
        // wait goes on undisturbed.
        LogLine(QStringLiteral("Error user attempted to invoke '%1' while another function ('%2') was in progress")
                    .arg(name, sCurrentFunction_));
        return false;
    }
    sCurrentFunction_ = name;
    LogLine(QStringLiteral("\r\n============ %1 Started at %2 ============\r\n").arg(name, Now()));
    ClearError();
    // Kept for the log line written when the control channel drops.
    dtLastUserRequest_ = QDateTime::currentDateTime();
    if (!bCheckInit()) {
        LogLine(sGetLastError());
        // EndFunction still runs on this path so the name is released. It leaves the cursor alone
        // because bInitialised_ is false.
        EndFunction();
        return false;
    }
    if (QWidget *parent = ParentWidget(objFTP_))
        parent->setCursor(Qt::BusyCursor);
    return true;
}

void clsFTP::EndFunction()
{
    LogLine(QStringLiteral("\r\n=========== %1 Completed at %2 ===========\r\n").arg(sCurrentFunction_, Now()));
    sCurrentFunction_.clear();
    if (bInitialised_)
        if (QWidget *parent = ParentWidget(objFTP_))
            parent->unsetCursor();
}

// Writes the control's connection properties to the log. Login adds the login name and a masked
// password, Transfer adds the file names, and Listing adds neither.
void clsFTP::LogProperties(Properties which)
{
    LogLine(QStringLiteral("HostName = ") + objFTP_->HostName());
    LogLine(QStringLiteral("HostAddress = ") + objFTP_->HostAddress());
    LogLine(QStringLiteral("AccessPort = ") + QString::number(objFTP_->AccessPort()));
    if (which == Properties::Login) {
        LogLine(QStringLiteral("LoginName = ") + objFTP_->LoginName());
        // The password is never written out, nor its length.
        LogLine(QStringLiteral("Password = ********"));
    }
    LogLine(QStringLiteral("WorkingDirectory = ") + objFTP_->WorkingDirectory());
    if (which == Properties::Transfer) {
        LogLine(QStringLiteral("LocalFileName = ") + objFTP_->LocalFileName());
        LogLine(QStringLiteral("RemoteFileName = ") + objFTP_->RemoteFileName());
    }
    LogLine(QStringLiteral("\r\n"));
}

// ---- operations ------------------------------------------------------------------

bool clsFTP::bInit(platform::FtpControl *control)
{
    ClearError();
    dtLastUserRequest_ = QDateTime::currentDateTime();
    // A second call is refused with errUser and keeps the first control.
    if (bInitialised_) {
        SetError(errUser);
        LogLine(QStringLiteral("ERROR - bInit already called!"));
        return false;
    }
    if (!control) {
        SetError(errBadParameter);
        return false;
    }
    objFTP_ = control;
    InitReplyTables();
    bInitialised_ = true;
    return true;
}

bool clsFTP::bIsIPAddress(const QString &text)
{
    const QStringList parts = text.split(QLatin1Char('.'));
    if (parts.size() != 4)
        return false;
    for (const QString &part : parts) {
        if (part.isEmpty() || part.size() > 3)
            return false;
        for (QChar c : part)
            if (c < QLatin1Char('0') || c > QLatin1Char('9'))
                return false;
        if (part.toInt() > 255)
            return false;
    }
    return true;
}

bool clsFTP::bLogin(const std::optional<QString> &vntHostName, const std::optional<QString> &vntLoginName,
                    const std::optional<QString> &vntPassword, const std::optional<QString> &vntWorkingDirectory)
{
    if (!bBeginFunction(QStringLiteral("bLogin")))
        return false;
    // A new session: a dropped connection from here on is a fault again, even
    // after an earlier logout.
    bLoggingOut_ = false;
    // An argument left out keeps the control's current value, so a later login may pass only what
    // changed.
    if (vntHostName) {
        if (bIsIPAddress(*vntHostName))
            objFTP_->setHostAddress(*vntHostName);
        else
            objFTP_->setHostName(*vntHostName);
    }
    if (vntLoginName)
        objFTP_->setLoginName(*vntLoginName);
    if (vntPassword)
        objFTP_->setPassword(*vntPassword);
    if (vntWorkingDirectory)
        objFTP_->setWorkingDirectory(*vntWorkingDirectory);
    LogProperties(Properties::Login);

    if (objFTP_->HostName().isEmpty() && objFTP_->HostAddress().isEmpty()) {
        SetError(errBadParameter);
        LogLine(QStringLiteral("ERROR: HostName or HostAddress must be set"));
        EndFunction();
        return false;
    }

    // Each step runs only if the one before it succeeded. The first failure leaves its error in
    // place for sGetLastError.
    bool ok = bConnectAccessChannel() && bExecCmd(cmdUSER);
    // 331 among the replies to USER means the server wants a password; 230 alone means the login
    // needs none.
    if (ok && bReplyQueued(331)) {
        LogLine(QStringLiteral("Server needs PASS, sending..."));
        ok = bExecCmd(cmdPASS);
    }
    // CWD is sent only when a start directory is set; PWD follows in either case.
    if (ok && !objFTP_->WorkingDirectory().isEmpty())
        ok = bExecCmd(cmdCWD);
    if (ok)
        ok = bExecCmd(cmdPWD);
    EndFunction();
    return ok;
}

bool clsFTP::bGetDirectory(const std::optional<QString> &vntWorkingDirectory)
{
    if (!bBeginFunction(QStringLiteral("bGetDirectory")))
        return false;
    bool ok = false;
    if (!bConnected_) {
        NotConnectedError();
    } else {
        if (vntWorkingDirectory)
            objFTP_->setWorkingDirectory(*vntWorkingDirectory);
        objFTP_->setLocalFileName(ProgramFolder() + QStringLiteral("/$$FtpDir.tmp"));
        LogProperties(Properties::Listing);
        // Listings are fetched in ASCII type.
        objFTP_->setTransferType(QStringLiteral("A"));
        // The order matters: TYPE first, then PASV and the data connection, then CWD, then LIST,
        // which also waits for the file to close, and finally PWD.
        ok = bExecCmd(cmdTYPE) && bOpenDataChannel() && bExecCmd(cmdCWD) && bExecCmd(cmdLIST) && bExecCmd(cmdPWD);
    }
    EndFunction();
    return ok;
}

// Shared by upload and download, with the name deciding the direction. bOpenDataChannel also reads
// the name, through sCurrentFunction_, and skips its wait for an upload.
bool clsFTP::transfer(const QString &name, const std::optional<QString> &local, const std::optional<QString> &remote,
                      std::optional<bool> binary, std::optional<bool> append)
{
    if (!bBeginFunction(name))
        return false;
    const bool upload = name == QLatin1String("bPutFile");
    if (local)
        objFTP_->setLocalFileName(*local);
    if (remote)
        objFTP_->setRemoteFileName(*remote);
    // Append applies only to uploads. Binary defaults to true, so image type is used unless the
    // caller asks for ASCII.
    const bool appending = upload && append.value_or(false);
    const bool image = binary.value_or(true);
    LogProperties(Properties::Transfer);

    bool ok = false;
    if (!bConnected_) {
        NotConnectedError();
    } else if (objFTP_->RemoteFileName().isEmpty() || objFTP_->LocalFileName().isEmpty()) {
        LogLine(QStringLiteral("ERROR: Local and/or Remote File Name Not Specified"));
        SetError(errBadParameter);
    } else {
        objFTP_->setTransferType(image ? QStringLiteral("I") : QStringLiteral("A"));
        // A download uses RETR; an upload uses APPE when appending and STOR otherwise.
        const int command = !upload ? cmdRETR : appending ? cmdAPPE : cmdSTOR;
        ok = bExecCmd(cmdTYPE) && bOpenDataChannel() && bExecCmd(command);
        // The totals restart when the data connection comes up, so they count this transfer only.
        if (ok && upload)
            LogLine(QStringLiteral("Total bytes sent: ") + QString::number(totalOut_));
        else if (ok)
            LogLine(QStringLiteral("Total bytes received: ") + QString::number(totalIn_));
    }
    EndFunction();
    return ok;
}

bool clsFTP::bPutFile(const std::optional<QString> &vntLocalFileName, const std::optional<QString> &vntRemoteFileName,
                      std::optional<bool> vntBinaryFile, std::optional<bool> vntAppend)
{
    return transfer(QStringLiteral("bPutFile"), vntLocalFileName, vntRemoteFileName, vntBinaryFile, vntAppend);
}

bool clsFTP::bGetFile(const std::optional<QString> &vntLocalFileName, const std::optional<QString> &vntRemoteFileName,
                      std::optional<bool> vntBinaryFile)
{
    return transfer(QStringLiteral("bGetFile"), vntLocalFileName, vntRemoteFileName, vntBinaryFile, std::nullopt);
}

bool clsFTP::bRenameFile(const QString &vntFromName, const QString &vntToName)
{
    if (!bBeginFunction(QStringLiteral("bRenameFile")))
        return false;
    bool ok = false;
    if (!bConnected_) {
        NotConnectedError();
    } else if (vntFromName.isEmpty() || vntToName.isEmpty()) {
        LogLine(QStringLiteral("ERROR: Remote File Names Not Specified"));
        SetError(errBadParameter);
    } else {
        objFTP_->setRemoteFileName(vntFromName);
        objFTP_->setRenameToFileName(vntToName);
        LogLine(QStringLiteral("RenameFrom = ") + vntFromName);
        LogLine(QStringLiteral("RenameTo = ") + vntToName);
        // RNTO is sent only after RNFR drew 350.
        ok = bExecCmd(cmdRNFR) && bExecCmd(cmdRNTO);
    }
    EndFunction();
    return ok;
}

bool clsFTP::bLogout()
{
    if (!bBeginFunction(QStringLiteral("bLogout")))
        return false;
    bool ok = false;
    if (bConnected_) {
        // Set before QUIT, so the control channel closing afterwards is not recorded as a dropped
        // connection.
        bLoggingOut_ = true;
        ok = bExecCmd(cmdQUIT);
    } else {
        NotConnectedError();
    }
    EndFunction();
    return ok;
}

// Records errAborted, which ends the running operation's wait on its next pass. It skips
// bBeginFunction because it must run while another operation holds the lock.
bool clsFTP::bAbort()
{
    if (sCurrentFunction_.isEmpty()) {
        // With nothing running, it records errAbortIdle and reports failure.
        SetError(errAbortIdle);
        return false;
    }
    SetError(errAborted);
    if (bDataChannelOpen_) {
        LogLine(QStringLiteral("Operation terminated via bAbort, closing data channel..."));
        CloseDataChannel();
    }
    return true;
}

// ---- event entry points -----------------------------------------------------------

void clsFTP::ServerResponse(int iCode, const QString &sMsg)
{
    // Each reply restarts dtLastEvent_. A server that keeps sending replies that settle nothing is
    // then stopped only by the overall limit on dtLastProgress_.
    QueueReply(iCode, sMsg);
    dtLastEvent_.start();
}

void clsFTP::EventStateChanged(int iState)
{
    switch (iState) {
    case platform::FtpFileClosed:
        LogLine(QStringLiteral("File Closed"));
        bFileClosed_ = true;
        break;
    case platform::FtpSocketClosed:
        LogLine(QStringLiteral("Socket Closed"));
        break;
    case platform::FtpControlClosed:
        LogLine(QStringLiteral("AccessControlChannelClosed"));
        // During a logout the close is expected. Otherwise errControlDropped is recorded, which
        // ends any running wait.
        if (!bLoggingOut_) {
            LogLine(QStringLiteral("Timeout may have occured.  Access channel lost at ") + Now());
            LogLine(QStringLiteral("Last user request occured at ") +
                    QLocale::system().toString(dtLastUserRequest_, QLocale::ShortFormat));
            SetError(errControlDropped);
        }
        bConnected_ = false;
        break;
    case platform::FtpDataClosed:
        LogLine(QStringLiteral("Data control connection closed"));
        bDataChannelOpen_ = false;
        break;
    case platform::FtpControlConnected:
        LogLine(QStringLiteral("AccessControlChannelConnection"));
        bConnected_ = true;
        break;
    case platform::FtpDataConnected:
        LogLine(QStringLiteral("Data control connection established"));
        bDataChannelOpen_ = true;
        // The byte totals restart with each data connection.
        totalIn_ = 0;
        totalOut_ = 0;
        break;
    case platform::FtpDataPortSet:
        LogLine(QStringLiteral("DataPortSet"));
        break;
    case platform::FtpListBoxesPopulated:
        LogLine(QStringLiteral("List Boxes Populated"));
        break;
    default:
        LogLine(QStringLiteral("Unknown event state (%1)").arg(iState));
        break;
    }
    // Any state change counts as activity for the time-out.
    dtLastEvent_.start();
}

void clsFTP::AccessControlPacketReceived(const QString &packet)
{
    if (bDumpAccessPackets) {
        LogLine(QStringLiteral("+++ Access Packet Start +++"));
        LogLine(packet);
        LogLine(QStringLiteral("+++ Access Packet End +++\r\n"));
    } else {
        LogLine(QStringLiteral("AccessControlPacketReceived"));
    }
    // Not a sign of progress by itself: the reply it completes is.
}

void clsFTP::DataControlPacketReceived(const QByteArray &packet, int bytesIn)
{
    if (bDumpDataPackets) {
        LogLine(QStringLiteral("\r\n"));
        LogLine(QStringLiteral("--- Data Packet Start ---"));
        LogLine(QString::fromLatin1(packet));
        LogLine(QStringLiteral("--- Data Packet End [%1 bytes] ---\r\n").arg(bytesIn));
    } else {
        LogLine(QStringLiteral("DataControlPacketReceived (%1)").arg(bytesIn));
    }
    // Received data restarts both clocks, so a long download is not cut off while bytes keep
    // arriving.
    totalIn_ += bytesIn;
    dtLastEvent_.start();
    dtLastProgress_.start();
}

void clsFTP::DataControlPacketSent(int bytesOut)
{
    LogLine(QStringLiteral("DataControlPacketSent (%1)").arg(bytesOut));
    totalOut_ += bytesOut;
    dtLastEvent_.start();
    dtLastProgress_.start();
}

// The second argument is ignored; only the number is kept.
void clsFTP::InternetError(qint32 lErrorNumber, const QString &)
{
    LogLine(QStringLiteral("InternextError (%1) - %2").arg(lErrorNumber).arg(InternetErrorText(lErrorNumber)));
    SetError(lErrorNumber, InternetErrorType);
}

void clsFTP::WSAError(int iErrorNumber)
{
    // The control's no-error value is not recorded, so it cannot overwrite an earlier error.
    if (iErrorNumber == platform::kFtpSocketNoError)
        return;
    LogLine(QStringLiteral("WSAError (%1) - %2").arg(iErrorNumber).arg(SocketErrorText(iErrorNumber)));
    SetError(iErrorNumber, SocketErrorType);
}

// Without these connections no reply or state change reaches the class. Every wait would then end
// in a time-out, or never end when iTimeoutValue is 0.
void ForwardControlEvents(platform::FtpControl &control, clsFTP &ftp)
{
    using platform::FtpControl;
    QObject::connect(&control, &FtpControl::ServerResponse, &ftp, &clsFTP::ServerResponse);
    QObject::connect(&control, &FtpControl::StateChanged, &ftp, &clsFTP::EventStateChanged);
    QObject::connect(&control, &FtpControl::AccessControlPacketReceived, &ftp, &clsFTP::AccessControlPacketReceived);
    QObject::connect(&control, &FtpControl::DataControlPacketReceived, &ftp, &clsFTP::DataControlPacketReceived);
    QObject::connect(&control, &FtpControl::DataControlPacketSent, &ftp, &clsFTP::DataControlPacketSent);
    QObject::connect(&control, &FtpControl::InternetError, &ftp, &clsFTP::InternetError);
    QObject::connect(&control, &FtpControl::WSAError, &ftp, &clsFTP::WSAError);
}

} // namespace klubbixftp
