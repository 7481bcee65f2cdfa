#include "shared/ui/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

#include <sys/stat.h>
#include <unistd.h>

namespace {

// A folder that belongs to this user alone: owned by us and closed to the
// group and to everyone else.
bool isPrivateFolder(const QString &path)
{
    struct stat info {};
    if (path.isEmpty() || !QDir::isAbsolutePath(path) || ::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return false;
    return S_ISDIR(info.st_mode) && info.st_uid == ::geteuid() && (info.st_mode & 077) == 0;
}

} // namespace

QString InstanceLockFolder()
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (isPrivateFolder(runtime))
        return QDir::cleanPath(runtime);

    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty())
        return {};
    const QString folder = QDir::cleanPath(cache + QStringLiteral("/klubbix"));
    QDir().mkpath(cache);
    // Created private; an existing folder that is not private is made so
    // when it is ours, and refused when it is not.
    ::mkdir(QFile::encodeName(folder).constData(), 0700);
    struct stat info {};
    if (::lstat(QFile::encodeName(folder).constData(), &info) == 0 && S_ISDIR(info.st_mode) &&
        info.st_uid == ::geteuid() && (info.st_mode & 077) != 0)
        ::chmod(QFile::encodeName(folder).constData(), 0700);
    return isPrivateFolder(folder) ? folder : QString();
}

QString InstanceLockPath(const QString &programFile)
{
    const QString folder = InstanceLockFolder();
    if (folder.isEmpty())
        return {};
    const QString key = QDir::cleanPath(QFileInfo(programFile).absoluteFilePath());
    const QByteArray hash = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex().left(20);
    return folder + QStringLiteral("/klubbix-") + QString::fromLatin1(hash) + QStringLiteral(".lock");
}

SingleInstance::SingleInstance(const QString &programFile)
{
    const QString path = InstanceLockPath(programFile);
    // Without a private folder there is nothing to check against: the copy
    // starts, as it would if the check could not be made at all.
    if (path.isEmpty()) {
        qWarning("No private folder for the single-instance lock; the check is skipped");
        return;
    }
    lock_ = std::make_unique<QLockFile>(path);
    // Never stale by age: only a holder that no longer runs frees the lock.
    lock_->setStaleLockTime(0);
    running_ = !lock_->tryLock(0) && lock_->error() == QLockFile::LockFailedError;
}

SingleInstance::~SingleInstance() = default;
