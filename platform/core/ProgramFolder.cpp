/*
 * Resolves the program folder in this order: a folder set by SetProgramFolder, then the
 * KLUBBIX_PROGRAM_DIR environment variable, then the executable's own folder.
 */
#include "platform/core/ProgramFolder.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString &overrideFolder()
{
    static QString folder;
    return folder;
}
} // namespace

QString ProgramFolder()
{
    if (!overrideFolder().isEmpty())
        return overrideFolder();
    if (const QByteArray env = qgetenv("KLUBBIX_PROGRAM_DIR"); !env.isEmpty())
        return QDir::cleanPath(QString::fromLocal8Bit(env));
    return QCoreApplication::applicationDirPath();
}

void SetProgramFolder(const QString &folder)
{
    // An empty folder clears the override, so the environment and the executable's folder count
    // again.
    overrideFolder() = folder.isEmpty() ? QString() : QDir::cleanPath(folder);
}

QString UnicodeExtensionPath()
{
    return ProgramFolder() + QStringLiteral("/libklubbixunicode.so");
}
