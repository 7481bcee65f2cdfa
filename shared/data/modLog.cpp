#include "shared/data/modLog.h"

#include "platform/core/Cp1252.h"
#include "platform/core/ProgramFolder.h"
#include "shared/data/modAccessHandler.h"

#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <memory>

#include <cerrno>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::unique_ptr<QFile> &logFile()
{
    static std::unique_ptr<QFile> file;
    return file;
}

// The path the open log was opened with; empty while none is open.
QString &logPath()
{
    static QString path;
    return path;
}

// How many programs of one host may keep a log for one setting at once
// (logins on one computer); more simply go without a log.
constexpr int kMaxLogsPerHost = 20;

QString withoutTrailingBlanks(const QString &path)
{
    QString trimmed = path;
    while (trimmed.endsWith(' '))
        trimmed.chop(1);
    return trimmed;
}

// This computer's name as it may stand in a file name.
QString hostPart()
{
    QString host = QSysInfo::machineHostName();
    for (QChar &c : host)
        if (!(c.isLetterOrNumber() || c == u'-' || c == u'.' || c == u'_'))
            c = u'_';
    return host.isEmpty() ? QStringLiteral("dator") : host;
}

// The `copy`th log of this host for the setting `path` (not empty): the
// host name, and from the second on the copy's number, before the name's
// ending.
QString hostLogPath(const QString &path, int copy)
{
    const QFileInfo info(path);
    const QString name = info.fileName();
    const qsizetype dot = name.lastIndexOf(u'.');
    const QString stem = dot > 0 ? name.left(dot) : name;
    const QString ending = dot > 0 ? name.mid(dot) : QString();
    QString file = stem + u'_' + hostPart();
    if (copy > 1)
        file += u'-' + QString::number(copy);
    const qsizetype slash = path.lastIndexOf(u'/');
    return (slash >= 0 ? path.left(slash + 1) : QString()) + file + ending;
}

// The path as the file system resolves it, also when the file does not exist
// yet (the folder resolved, the name kept).
QString resolved(const QString &path)
{
    const QFileInfo info(path);
    if (info.exists())
        return info.canonicalFilePath();
    const QString folder = QFileInfo(info.absolutePath()).canonicalFilePath();
    return folder.isEmpty() ? info.absoluteFilePath() : folder + '/' + info.fileName();
}

// Files of the system that a mistyped log path must never empty. A link or
// anything but a plain file (a device, a pipe) is never the log either:
// emptying it would empty what it leads to.
bool isProtected(const QString &path)
{
    const QFileInfo info(path);
    if (info.isSymLink() || (info.exists() && !info.isFile()))
        return true;
    const QString name = info.fileName();
    if (name.compare(QLatin1String("auktion.sav"), Qt::CaseInsensitive) == 0 ||
        name.compare(QLatin1String("lang.sav"), Qt::CaseInsensitive) == 0)
        return true;
    const QString target = resolved(path);
    QStringList database;
    if (const QString file = GetDatabaseFilePath(); !file.isEmpty()) {
        const QString base = QFileInfo(file).absolutePath() + '/' + QFileInfo(file).completeBaseName();
        database << file << file + "-wal" << file + "-shm" << base + ".ldb";
    }
    if (const QString folder = GetDatabaseFolder(); !folder.isEmpty())
        database << folder + "/KlubbaV2.mdb";
    database << ProgramFolder() + "/KlubbaV2.mdb";
    for (const QString &file : std::as_const(database))
        if (resolved(file) == target)
            return true;
    return false;
}

void writeLine(QFile &file, const QString &text)
{
    QByteArray line = ToCp1252(text);
    line += "\r\n";
    file.write(line);
    file.flush();
}

enum class Opened { Yes, HeldByAnother, No };

// Opens `path` as the log, locked for this program and emptied.
Opened openLogFile(const QString &path)
{
    if (isProtected(path))
        return Opened::No;
    // Opened without following a link and emptied only once it shows itself a
    // plain file, so that a link or a device put there after the check above
    // is never written through. Appending: whatever happens to the file
    // meanwhile, an entry never lands after a hole.
    const int fd = ::open(QFile::encodeName(path).constData(),
                          O_WRONLY | O_CREAT | O_APPEND | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0)
        return Opened::No;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(fd);
        return Opened::No;
    }
    // Another program of this host keeps its log there: it is not ours to
    // empty. A file system without locks leaves the host's own name to
    // keep the workstations apart.
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
        ::close(fd);
        return Opened::HeldByAnother;
    }
    auto file = std::make_unique<QFile>();
    if (::ftruncate(fd, 0) != 0 || !file->open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return Opened::No;
    }
    logFile() = std::move(file);
    logPath() = path;
    return Opened::Yes;
}

} // namespace

void OpenLog(const QString &path)
{
    const QString trimmed = withoutTrailingBlanks(path);
    if (trimmed.isEmpty() || isProtected(trimmed))
        return;
    for (int copy = 1; copy <= kMaxLogsPerHost; ++copy) {
        const QString candidate = hostLogPath(trimmed, copy);
        // Our own log opened again (the settings window's clearing): its
        // lock must go first, or we would find it held.
        if (!logPath().isEmpty() && resolved(candidate) == resolved(logPath()))
            CloseLog();
        switch (openLogFile(candidate)) {
        case Opened::Yes:
        case Opened::No:
            return;
        case Opened::HeldByAnother:
            break;
        }
    }
}

QString WorkstationLogPath(const QString &path)
{
    const QString trimmed = withoutTrailingBlanks(path);
    return trimmed.isEmpty() ? QString() : hostLogPath(trimmed, 1);
}

QString OpenLogPath() { return logFile() ? logPath() : QString(); }

bool IsProtectedLogPath(const QString &path)
{
    const QString trimmed = withoutTrailingBlanks(path);
    return !trimmed.isEmpty() && isProtected(trimmed);
}

void CloseLog()
{
    logFile().reset();
    logPath().clear();
}

void WriteLog(const QString &entry)
{
    QFile *file = logFile().get();
    if (!file)
        return;
    // An entry is one line: a line break in it (a description typed over
    // several lines) becomes a blank, so that no entry can pose as two.
    QString line = entry;
    line.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    line.replace(u'\r', u' ');
    line.replace(u'\n', u' ');
    // The text and the empty line are written separately; each may fail alone.
    writeLine(*file, line);
    writeLine(*file, QString());
}
