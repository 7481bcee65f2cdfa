#include "shared/ui/SingleInstance.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLockFile>

QString InstanceLockPath(const QString &programFile)
{
    const QString key = QDir::cleanPath(QFileInfo(programFile).absoluteFilePath());
    const QByteArray hash = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex().left(20);
    return QDir::tempPath() + QStringLiteral("/klubbix-") + QString::fromLatin1(hash) + QStringLiteral(".lock");
}

SingleInstance::SingleInstance(const QString &programFile)
    : lock_(std::make_unique<QLockFile>(InstanceLockPath(programFile)))
{
    // Never stale by age: only a holder that no longer runs frees the lock.
    lock_->setStaleLockTime(0);
    owned_ = lock_->tryLock(0);
}

SingleInstance::~SingleInstance() = default;
