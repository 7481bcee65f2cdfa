#include "platform/ui/Desktop.h"

#include "platform/ui/MessageBox.h"
#include "platform/core/PlatformText.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QTimer>
#include <QUrl>

#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <spawn.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

extern char **environ;

namespace {

std::function<bool(const QUrl &)> &fileOpener()
{
    static std::function<bool(const QUrl &)> opener;
    return opener;
}

// Watches the desktop's opener of one file (xdg-open). It ends at once when
// no program takes the file ("no method available", exit code 3 and the
// like), which is then said; with a program it may end only when that
// program does, hours later. So it is a process of its own that nothing of
// ours ends or waits for: when this program ends first, the watch goes
// without a word and the opener is left to the desktop, the document it
// shows still open.
class OpenerWatch : public QObject
{
public:
    OpenerWatch(pid_t opener, std::function<void()> notOpened)
        : QObject(QCoreApplication::instance()), opener_(opener), notOpened_(std::move(notOpened))
    {
        setObjectName(QString::fromLatin1(kDesktopOpenerWatchName));
        // Its end makes the descriptor readable; where the system has none
        // to give, a look twice a second will do.
        ended_ = int(::syscall(SYS_pidfd_open, opener_, 0));
        if (ended_ >= 0) {
            auto *notifier = new QSocketNotifier(ended_, QSocketNotifier::Read, this);
            connect(notifier, &QSocketNotifier::activated, this, &OpenerWatch::look);
        } else {
            auto *timer = new QTimer(this);
            connect(timer, &QTimer::timeout, this, &OpenerWatch::look);
            timer->start(500);
        }
    }
    ~OpenerWatch() override
    {
        if (ended_ >= 0)
            ::close(ended_);
    }
    OpenerWatch(const OpenerWatch &) = delete;
    OpenerWatch &operator=(const OpenerWatch &) = delete;

private:
    void look()
    {
        if (done_)
            return;
        int status = 0;
        pid_t ended;
        do {
            ended = ::waitpid(opener_, &status, WNOHANG);
        } while (ended < 0 && errno == EINTR);
        if (ended == 0)
            return;
        // Looked at once: a message box below runs the event loop.
        done_ = true;
        if (ended == opener_ && !(WIFEXITED(status) && WEXITSTATUS(status) == 0) && notOpened_)
            notOpened_();
        deleteLater();
    }

    pid_t opener_;
    std::function<void()> notOpened_;
    int ended_ = -1;
    bool done_ = false;
};

// Starts the desktop's opener for `url`, watched (see OpenerWatch); false
// when there is none or it could not be started.
bool openLocalFile(const QUrl &url, const std::function<void()> &notOpened)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty())
        return false;
    const QByteArray program = QFile::encodeName(opener);
    const QByteArray file = QFile::encodeName(url.toLocalFile());
    char *arguments[] = {const_cast<char *>(program.constData()), const_cast<char *>(file.constData()), nullptr};
    // Its output is the desktop's business, not this program's.
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
    posix_spawnattr_t attributes;
    posix_spawnattr_init(&attributes);
    sigset_t none;
    sigemptyset(&none);
    posix_spawnattr_setsigmask(&attributes, &none);
    posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK);
    pid_t pid = 0;
    const int failed = posix_spawn(&pid, program.constData(), &actions, &attributes, arguments, environ);
    posix_spawnattr_destroy(&attributes);
    posix_spawn_file_actions_destroy(&actions);
    if (failed != 0)
        return false;
    new OpenerWatch(pid, notOpened);
    return true;
}

} // namespace

bool OpenWithDesktop(const QUrl &url, const std::function<void()> &notOpened)
{
    if (url.isEmpty())
        return false;
    if (!url.isLocalFile())
        return QDesktopServices::openUrl(url);
    if (fileOpener())
        return fileOpener()(url);
    return openLocalFile(url, notOpened);
}

void SetDesktopFileOpener(std::function<bool(const QUrl &url)> opener)
{
    fileOpener() = std::move(opener);
}

QString FileNotOpenedText(const QString &path)
{
    return Worded(PlatformText::FileNotOpenedByDesktop) +
           u'\n' + QDir::toNativeSeparators(path);
}

bool OpenFileOrSay(const QString &path, QWidget *parent)
{
    QPointer<QWidget> over(parent);
    auto say = [over, path] { MsgBox(FileNotOpenedText(path), QMessageBox::Warning, QString(), QMessageBox::Ok, over); };
    if (OpenWithDesktop(QUrl::fromLocalFile(path), say))
        return true;
    say();
    return false;
}
