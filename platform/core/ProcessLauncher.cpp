/*
 * Builds a program's path from the program folder and starts it detached, refusing names that
 * could reach outside that folder.
 */
#include "platform/core/ProcessLauncher.h"

#include "platform/core/ProgramFolder.h"

#include <QProcess>

QString ProgramPath(const QString &name)
{
    QString file = name;
    // "App.EXE" becomes "App".
    if (file.endsWith(QLatin1String(".exe"), Qt::CaseInsensitive))
        file.chop(4);
    return ProgramFolder() + '/' + file;
}

bool StartProgram(const QString &name, const QStringList &arguments, qint64 *pid)
{
    // Only programs that lie in the program folder itself are started.
    if (name.isEmpty() || name.contains('/') || name.contains('\\') || name == QLatin1String(".") ||
        name == QLatin1String(".."))
        return false;
    const QString program = ProgramPath(name);
    // A name of only ".exe" chops to nothing and would leave the folder itself as the program.
    if (program.endsWith('/'))
        return false;
    return QProcess::startDetached(program, arguments, QString(), pid);
}
