#include "shared/data/modLog.h"

#include "platform/core/Cp1252.h"
#include "platform/core/ProgramFolder.h"
#include "shared/data/modAccessHandler.h"

#include <QFile>
#include <QFileInfo>

#include <memory>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::unique_ptr<QFile> &logFile()
{
    static std::unique_ptr<QFile> file;
    return file;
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

} // namespace

void OpenLog(const QString &path)
{
    QString trimmed = path;
    while (trimmed.endsWith(' '))
        trimmed.chop(1);
    if (trimmed.isEmpty() || isProtected(trimmed))
        return;
    // Opened without following a link and emptied only once it shows itself a
    // plain file, so that a link or a device put there after the check above
    // is never written through.
    const int fd = ::open(QFile::encodeName(trimmed).constData(),
                          O_WRONLY | O_CREAT | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0)
        return;
    struct stat status {};
    if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode) || ::ftruncate(fd, 0) != 0) {
        ::close(fd);
        return;
    }
    auto file = std::make_unique<QFile>();
    if (!file->open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return;
    }
    logFile() = std::move(file);
}

bool IsProtectedLogPath(const QString &path)
{
    QString trimmed = path;
    while (trimmed.endsWith(' '))
        trimmed.chop(1);
    return !trimmed.isEmpty() && isProtected(trimmed);
}

void CloseLog() { logFile().reset(); }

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
